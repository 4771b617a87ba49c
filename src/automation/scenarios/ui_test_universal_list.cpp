/*
 * Tests the scrolling of the market's list by sending pointer events to its rows and watching
 * where the list comes to rest. Each scenario starts in the lobby, has the offline market make a
 * given number of lots, opens the inventory and closes it again at the end. Positions are compared
 * with the list's own limits, to within one unit. The drag distance and the list position run in
 * opposite directions: a negative drag moves the list towards its end, where its position is
 * greatest.
 */
#include "automation/scenarios/ui_test_universal_list.h"

#include <algorithm>
#include <cmath>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_collider.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"
#include "lobby/lobby_screen.h"
#include "offline/shop/offline_market_manager.h"
#include "shop/market/market_manager.h"
#include "ui/layout/universal_list.h"
#include "ui/screens/ui_manager.h"
#include "upgrades/inventory/inventory_list.h"
#include "upgrades/inventory/vm_inventory.h"
#include "upgrades/model/inventory_item_model.h"

REFLECT(UITestUniversalList, UITest);
UI_TEST_FIXTURE(UITestUniversalList)
UI_SET_UP(UITestUniversalList, Init)
UI_TEST(UITestUniversalList, ListCenteredInInventoryWhenFitted)
UI_TEST(UITestUniversalList, ListAlignedLeftInInventory)
UI_TEST(UITestUniversalList, ListSpringTestInInventory)
UI_TEST(UITestUniversalList, ListMomentumTestInInventory)

namespace {

VMInventory* Screen() {
  return DependencyInjector::Resolve<UIManager>()->GetScreen<VMInventory>();
}

// Null while there is no inventory screen, which lets the waiting predicates call it before the
// screen is up.
UniversalList* ListOfScreen() {
  VMInventory* screen = Screen();
  return screen ? screen->list.get() : nullptr;
}

// The list's position on its axis: its first row's top at the window's top at the start, and
// growing as later rows come into view.
float ListY(const UniversalList& list) {
  return list.GameObject()->LocalPosition().y;
}

}  // namespace

Routine UITestUniversalList::Init() {
  // The cast yields something usable only when the offline market is running, so OpenInventory
  // checks the pointer before using it.
  offlineMarketManager = Cast<OfflineMarketManager>(DependencyInjector::Resolve<MarketManager>());
  co_return;
}

UniversalList* UITestUniversalList::List() const {
  return ListOfScreen();
}

// Only a row the screen can supply at the moment will do, so the scenarios pick low indexes near
// the top and high ones near the end.
SceneObject* UITestUniversalList::Row(int index) {
  VMInventory* screen = Screen();
  InventoryItemListElement* row = screen ? screen->RowOf(index) : nullptr;
  Check(row != nullptr, Format("the list shows Element-{0:D4}", index));
  return row ? row->GameObject() : nullptr;
}

// The height of the window the rows scroll in, taken from the list's parent and not from the list,
// or 0 without a list.
float UITestUniversalList::VisibleHeight() const {
  UniversalList* list = List();
  const UiRect* window = list ? list->GameObject()->Parent()->GetComponent<UiRect>() : nullptr;
  return window ? window->LocalRect().Size().y : 0.0f;
}

// The lower limit of the list's resting positions, in the same measure as ListY; BottomPosition
// gives the upper one. Both are read from the list on each call.
float UITestUniversalList::TopPosition() const {
  UniversalList* list = List();
  return list ? list->PanelMinMax().x : 0.0f;
}

float UITestUniversalList::BottomPosition() const {
  UniversalList* list = List();
  return list ? list->PanelMinMax().y : 0.0f;
}

Routine UITestUniversalList::OpenInventory(int count) {
  Check(offlineMarketManager != nullptr, "offline mode runs the offline market");
  // The lots are made before the screen opens, so that it loads this set.
  offlineMarketManager->RecreateMarketItems(false, count);
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-Market");
  co_await WaitScreenAppeared<VMInventory>();
  // The loading flag matters most for a count of 0, when an empty list that is still loading would
  // already match the count.
  co_await WaitFor(New<Predicate>(Format("the market lists {0} lots", count), [count] {
    VMInventory* screen = Screen();
    UniversalList* list = ListOfScreen();
    return screen && !screen->Loading() && list && list->Count() == count;
  }));
}

// Waits for the lobby as well, because the next OpenInventory starts by pressing the lobby's
// buttons.
Routine UITestUniversalList::CloseInventory() {
  co_await PressBack();
  co_await WaitScreenDisappeared<VMInventory>();
  co_await WaitScreenAppeared<LobbyScreen>();
}

// Performs a whole drag on one row, with dy in canvas units. Pointer positions are scaled, so on a
// canvas with scale 2 a dy of -100 moves the pointer by -200.
Routine UITestUniversalList::DragElement(SceneObject* row, float dy) {
  TkCollider* collider = row ? row->GetComponent<TkCollider>() : nullptr;
  Check(collider != nullptr, "the row takes the pointer");
  if (!collider) co_return;
  UiCanvas* canvas = row->GetComponentInParent<UiCanvas>();
  const float scale = canvas ? canvas->Scale() : 1.0f;
  const ui::Rect at = row->GetComponent<UiRect>()->WorldRect();
  UiPointer pointer;
  pointer.id = -1;
  pointer.position = at.Center() * scale;
  pointer.press_position = pointer.position;
  collider->OnEvent(UiEventKind::PointerDown, pointer);
  pointer.dragging = true;
  collider->OnEvent(UiEventKind::BeginDrag, pointer);
  // A frame passes between the start of the drag and its movement. The whole distance then comes
  // in a single event and the release follows at once, which makes the gesture a flick.
  co_await NextFrame{};
  pointer.delta = {0, dy * scale};
  pointer.position += pointer.delta;
  collider->OnEvent(UiEventKind::Drag, pointer);
  collider->OnEvent(UiEventKind::EndDrag, pointer);
  collider->OnEvent(UiEventKind::PointerUp, pointer);
}

Routine UITestUniversalList::ScrollListToEnd() {
  UniversalList* list = List();
  Check(list != nullptr, "the market's list");
  if (!list) co_return;
  const float bottom = BottomPosition();
  // Drags by exactly the distance that is left: from position 0 with the end at 1200 the drag is
  // -1200. Row 1 has to be available, so this is meant to start near the top.
  co_await DragElement(Row(1), -std::abs(bottom - ListY(*list)));
  co_await WaitForVerticalShift(bottom);
}

// Waits until the list is within one unit of the position, at the first frame where that holds.
// Running out of time only logs a warning, so the scenarios check the position themselves
// afterwards. The list must stay open throughout, as its pointer is kept across frames.
Routine UITestUniversalList::WaitForVerticalShift(float position, double budget) {
  UniversalList* list = List();
  Check(list != nullptr, "the market's list");
  if (!list) co_return;
  // A spring-back or a momentum run takes a few of the list's scroll times.
  if (std::abs(budget) < 1e-6)
    budget = 4 * std::max(0.25, static_cast<double>(list->ScrollSpringDuration()));
  // A budget of zero has been replaced by now: a spring duration of 0.5 gives 2 seconds, and
  // anything under 0.25 gives 1 second.
  double clock = 0;
  while (clock < budget) {
    co_await NextFrame{};
    if (std::abs(ListY(*list) - position) < 1) co_return;
    clock += Time::deltaTime();
  }
  Log::Warning(
      Format("the list stands at {0} after {1}s, not at {2}", ListY(*list), budget, position));
}

Routine UITestUniversalList::ListCenteredInInventoryWhenFitted() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  // A short list keeps its top in view, whether its rows fit or run past the fold.
  for (int n = 0; n <= 6; ++n) {
    // Each round makes new lots and opens the screen anew, beginning with an empty market.
    co_await OpenInventory(n);
    co_await WaitForVerticalShift(TopPosition());
    Check(std::abs(ListY(*List()) - TopPosition()) < 1, "the list stays at its top");
    co_await CloseInventory();
  }
}

Routine UITestUniversalList::ListAlignedLeftInInventory() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await OpenInventory(20);
  // Makes sure the list really can scroll; otherwise resting at the top would say nothing about a
  // long list.
  Check(BottomPosition() > TopPosition(), "twenty rows overflow the list");
  co_await WaitForVerticalShift(TopPosition());
  Check(std::abs(ListY(*List()) - TopPosition()) < 1, "the list opens at its top");
  co_await CloseInventory();
}

Routine UITestUniversalList::ListSpringTestInInventory() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await OpenInventory(20);
  co_await Seconds{1};
  // Pull distances are taken from the window's height, so the test does not depend on the screen
  // size. At a height of 600 the list is pulled 300 past its limit.
  const float visible = VisibleHeight();
  co_await WaitForVerticalShift(TopPosition());
  // Pulled past its top, it springs back there.
  co_await DragElement(Row(2), visible / 2);
  co_await WaitForVerticalShift(TopPosition());
  Check(std::abs(ListY(*List()) - TopPosition()) < 1, "the list springs back to its top");
  co_await Seconds{1};
  // The list has to be at its end first, so that row 19 is there to be pulled and the pull goes
  // past the limit.
  co_await ScrollListToEnd();
  co_await Seconds{1};
  // Pulled past its end, it springs back to the end.
  co_await DragElement(Row(19), -visible / 2);
  co_await WaitForVerticalShift(BottomPosition());
  Check(std::abs(ListY(*List()) - BottomPosition()) < 1, "the list springs back to its end");
  co_await CloseInventory();
}

Routine UITestUniversalList::ListMomentumTestInInventory() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await OpenInventory(20);
  co_await Seconds{1};
  const float visible = VisibleHeight();
  SceneObject* row = Row(3);
  co_await WaitForVerticalShift(TopPosition());
  co_await Seconds{1};
  // A short flick carries it all the way down, and another all the way up.
  co_await DragElement(row, -visible / 4);
  // The drag covers only a quarter of the window and momentum must do the rest, hence a longer
  // budget than the default.
  co_await WaitForVerticalShift(BottomPosition(), 10);
  Check(std::abs(ListY(*List()) - BottomPosition()) < 1, "the flick carries it to the end");
  co_await Seconds{1};
  // Row 15 is used because the list now stands at its end. The positive distance sends it back up.
  co_await DragElement(Row(15), visible / 4);
  co_await WaitForVerticalShift(TopPosition(), 10);
  Check(std::abs(ListY(*List()) - TopPosition()) < 1, "the flick carries it to the top");
  co_await CloseInventory();
}
