/*
 * Walks the lobby's paged scroll from Home to Garage, back to Home, on to Career and back again,
 * checking that the current page changes only when the glide ends. Each leg presses a button or
 * goes back, then waits on one shared condition, so the next press starts from a page at rest.
 * Pictures are saved along the first leg.
 */
#include "automation/scenarios/ui_test_lobby_paging.h"

#include <string>

#include "automation/test_registry.h"
#include "automation/tests_runner.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "lobby/lobby_screen.h"
#include "ui/canvas/scroll_snap_rect.h"
#include "ui/screens/ui_manager.h"

REFLECT(UITestLobbyPaging, UITestCareer);
UI_TEST_FIXTURE(UITestLobbyPaging)
UI_TEST(UITestLobbyPaging, NavigationBarGlidesBetweenPages)

namespace {

LobbyScreen* Lobby() {
  return DependencyInjector::Resolve<UIManager>()->GetScreen<LobbyScreen>();
}

void Picture(const std::string& label) {
  // With no runner active the picture is skipped and the scenario carries on.
  if (TestsRunner* runner = TestsRunner::Running()) runner->SavePictureOf(label);
}

// The scroll has come to rest and the lobby shows the page.
Ptr<WaitCondition> RestingOn(LobbyPageType type) {
  return New<Predicate>("LobbyRestsOn(" + std::string(EnumName(type)) + ")", [type] {
    // Looked up inside the predicate, so a lobby or scroll that is absent counts as not resting.
    LobbyScreen* lobby = Lobby();
    ScrollSnapRect* scroll = lobby ? lobby->scrollSnapRect.get() : nullptr;
    return lobby && scroll && !scroll->Gliding() && lobby->CurrentLobbyPageType() == type;
  });
}

}  // namespace

Routine UITestLobbyPaging::NavigationBarGlidesBetweenPages() {
  co_await LoadLobbyHome();
  LobbyScreen* lobby = Lobby();
  Check(lobby != nullptr && lobby->scrollSnapRect, "the lobby has its paged scroll");
  // Both the navigation bar and the Home hub hold a NavigationButtons node, so full paths keep
  // their buttons apart.
  const std::string root = lobby->GameObject()->Path();
  co_await WaitFor(RestingOn(LobbyPageType::Home));
  Picture("hub");

  // A slow frame may cover the whole glide, so the picture of the way there slows it down.
  ScrollSnapRect* scroll = lobby->scrollSnapRect.get();
  const float rate = scroll->decelerationRate;
  scroll->decelerationRate = 1;
  co_await Press(root + "/Navigation/NavigationButtons/Button-2");
  // Mid-way both pages are in view and the lobby has not snapped yet.
  Check(scroll->Gliding(), "the pages glide towards the garage");
  Check(lobby->CurrentLobbyPageType() == LobbyPageType::Home, "the snap waits for the arrival");
  Picture("gliding");
  // Restored before the wait, or the rest of the glide would run at the slowed rate.
  scroll->decelerationRate = rate;
  co_await WaitFor(RestingOn(LobbyPageType::Garage));
  Picture("garage");

  co_await Press(root + "/Navigation/NavigationButtons/Button-3");
  co_await WaitFor(RestingOn(LobbyPageType::Home));
  co_await Press(root + "/Pages/Page-Home/Hub/NavigationButtons/Button-5");
  co_await WaitFor(RestingOn(LobbyPageType::Career));
  // Back from Career must land on the Home page within the lobby.
  co_await PressBack();
  co_await WaitFor(RestingOn(LobbyPageType::Home));
}
