/*
 * Walks the interface by object paths and screen types, awaiting each step before the next, so a
 * screen that fails to appear holds the routine at that step.
 */
#include "automation/scenarios/ui_test_holiday.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"

class EventBriefingHolidayController;
class LobbyScreen;

REFLECT(UITestHoliday, UITestGenericFunctions);
UI_TEST_FIXTURE(UITestHoliday)
UI_SET_UP(UITestHoliday, Init)
UI_TEST(UITestHoliday, OpenHolidayBriefingFromMoreEvents)

namespace {
constexpr const char* MORE_EVENTS = "NavigationButtons/Button-5";
constexpr const char* HOLIDAY_TILE = "Page-Career/Grid/Column-Holiday/EventTile-HOLIDAY";
}  // namespace

Routine UITestHoliday::OpenHolidayBriefingFromMoreEvents() {
  co_await LoadLobbyHome();
  co_await Press(MORE_EVENTS);
  co_await WaitFor(New<ObjectAppeared>(HOLIDAY_TILE));
  // The tile appears while its Loading child may still stand, so its presence alone does not make
  // it ready. The path is wrapped in a string because two character pointers cannot be added.
  co_await WaitFor(New<ObjectDisappeared>(std::string(HOLIDAY_TILE) + "/Loading"));
  // The tile sits on the screen, where a press at its middle reaches it.
  co_await WaitRaycastable(FindActiveObject(HOLIDAY_TILE), true);
  co_await Press(HOLIDAY_TILE);
  co_await WaitScreenAppeared<EventBriefingHolidayController>();
  co_await WaitFor(New<ObjectAppeared>("Footer/Button-Race"));
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
}
