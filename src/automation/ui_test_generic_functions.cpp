/*
 * Drives the lobby, the shop and the mechanic's trade for scenarios by chaining the base class's
 * waits and presses, and adds its own waits on reachability, animator state and interactable
 * flags. Init fills settings and uiManager and has to run before BuyPremiumWhenNotEnoughtPremium,
 * which reads the profile through settings. The lobby loaders all go through LoadLobbyPage.
 * Routines pass the caller's source location down, so a failure names the scenario's line and not
 * a line here. Picture capture is a separate loop, controlled by the flags screenshoting_ and
 * capturing_.
 */
#include "automation/ui_test_generic_functions.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "core/extensions/object_extensions.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/render/renderer.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_selectable.h"
#include "lobby/lobby_screen.h"
#include "offline/offline_settings.h"
#include "platform/data_folders.h"
#include "platform/window.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "shop/not_enough/no_enough_currency.h"
#include "shop/products/product_tile_currency.h"
#include "shop/products/shop_scroll_product_tiles.h"
#include "shop/screens/purchase_celebration_screen.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "shop/views/purchase_good_view.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/canvas/scroll_snap_rect.h"
#include "ui/screens/ui_manager.h"
#include "ui/widgets/planimator.h"
#include "upgrades/mechanic/mechanic_screen.h"
#include "wire/GoodPrice.h"
#include "wire/Price.h"
#include "wire/PurchaseGood.h"

REFLECT(UITestGenericFunctions, UITestWithRaces);

namespace {

// A null object, or a screen manager without an input module, counts as unreachable. So a wait or
// an assertion with `visible` false also passes for an object that is gone.
bool Raycastable(SceneObject* object) {
  CanvasInputModule* module = DependencyInjector::Resolve<UIManager>()->InputModule();
  return module && object && module->IsRaycastable(object);
}

const char* Bool(bool b) {
  return b ? "True" : "False";
}

}  // namespace

Routine UITestGenericFunctions::Init() {
  DependencyInjector::InjectObject(*this);
  // The cast gives null when the registered Settings is not an OfflineSettings; scenarios that use
  // the profile need the offline settings registered before this step.
  settings = dynamic_cast<OfflineSettings*>(DependencyInjector::Resolve<Settings>().get());
  uiManager = DependencyInjector::Resolve<UIManager>();
  // Nothing is awaited here, so this statement is what makes the function a routine.
  co_return;
}

Routine UITestGenericFunctions::LoadLobbyGarage(std::source_location where) {
  co_await LoadLobbyPage(2, where);
}

Routine UITestGenericFunctions::LoadLobbyHome(std::source_location where) {
  co_await LoadLobbyPage(3, where);
}

// Each step opens the next: the trade button brings up the confirmation, its OK leads to the
// reward popup, and the claim returns to the mechanic's screen. The last wait means that the
// caller continues only once that screen is shown.
Routine UITestGenericFunctions::TradeChosenCar(std::source_location where) {
  co_await Press("Buttons/Button-Trade", where);
  co_await Press("Background/Buttons/Button-OK", where);
  co_await WaitScreenAppeared<MultiRewardPopupScreen>(where);
  // The popup is fetched only after the wait has seen it, and its own path is used, so the press
  // does not depend on where the popup sits in the scene.
  auto* popup = CurrentUIManager().GetScreen<MultiRewardPopupScreen>();
  co_await Press(popup->GameObject()->Path() + "/Panel/Claim", where);
  co_await WaitScreenAppeared<MechanicScreen>(where);
}

// Expects the not-enough-premium popup to be open or about to open. Cash is topped up only when it
// is below the pack's price: with 200 held and a price of 500 it becomes 500, while 800 stays as
// it is.
Routine UITestGenericFunctions::BuyPremiumWhenNotEnoughtPremium(std::source_location where) {
  co_await WaitScreenAppeared<NotEnoughPremiumScreen>(where);
  co_await Press("Screen-NotEnoughPremium/Panel/Shop", where);
  // The shop opens on its gold packs; the one sold for funds is bought through its price button.
  co_await WaitScreenAppeared<ShopScrollMainScreen>(where);
  const std::string pricePath = std::string(kGoldPackTile) + "/View/Price";
  // Looks the tile up anew on each call, because the shop may not have built it yet when the
  // screen appears. The same lookup serves the wait and the press.
  auto priceButton = [pricePath]() -> UiButton* {
    SceneObject* price = FindActiveObject(pricePath);
    return price ? price->GetComponentInChildren<UiButton>() : nullptr;
  };
  co_await WaitFor(New<Predicate>(pricePath + " has a price button",
                                  [priceButton] { return priceButton() != nullptr; }),
                   where);
  // The pack is sold for street cash, which a new player may not hold yet; the cash stands in for
  // the payment a phone store would take.
  if (SceneObject* tile = FindActiveObject(kGoldPackTile))
    if (auto* view = tile->GetComponentInChildren<PurchaseGoodView>(); view && view->Good())
      if (const auto& price = view->Good()->Price(); price && price->Price())
        if (const auto& profile = settings->Profile();
            profile && profile->Funds() < price->Price()->Amount())
          profile->SetFunds(price->Price()->Amount());
  UiButton* button = priceButton();
  // Read before the press, so that the check after the purchase compares against the balance
  // without the pack.
  const int32_t before = settings->Profile() ? settings->Profile()->PremiumFunds() : 0;
  // The press runs as a routine of its own, so this one is already waiting for the celebration
  // screen while the press goes through its own waits.
  StartRoutine(Press(button->GameObject(), where));
  co_await WaitScreenAppeared<PurchaseCelebrationScreen>(where);
  // Only a rise is required, not the pack's exact amount: from 50, a balance of 51 passes and 50
  // fails.
  Check(settings->Profile() && settings->Profile()->PremiumFunds() > before,
        "the gold pack is credited", where);
  // The first back closes the celebration and the second the shop. Waiting for each screen to go
  // keeps the second press from landing on the celebration.
  co_await PressBack(where);
  co_await WaitScreenDisappeared<PurchaseCelebrationScreen>(where);
  co_await PressBack(where);
  co_await WaitScreenDisappeared<ShopScrollMainScreen>(where);
}

Routine UITestGenericFunctions::LoadLobbySeasons(std::source_location where) {
  co_await LoadLobbyPage(4, where);
}

// `button` is the number in the navigation button's name. For 4 with no such button active, button
// 3 is pressed first to reach the home page, and the press on button 4 then waits for it to
// appear.
Routine UITestGenericFunctions::LoadLobbyPage(int button, std::source_location where) {
  co_await LoadScene(SceneName::Lobby, where);
  co_await WaitScreenAppeared<LobbyScreen>(where);
  // The lobby comes back on the page it was left on. A page reached from the home page (the
  // seasons) hides the bar until the top bar's back leads home; the buttons past the bar's
  // three are tiles of the home page.
  if (!FindActiveObject("NavigationButtons/Button-3")) co_await PressBack(where);
  const std::string path = "NavigationButtons/Button-" + std::to_string(button);
  if (button > 3 && !FindActiveObject(path)) co_await Press("NavigationButtons/Button-3", where);
  co_await Press(path, where);
  // The pages glide there; the lobby takes the page once the scroll comes to rest.
  co_await WaitFor(
      New<Predicate>("LobbyPagesAtRest",
                     [] {
                       // Resolved afresh at each test of the condition, so no pointer to the lobby
                       // is kept across frames. Without a lobby or a scroll there is nothing to
                       // wait for, and the condition holds.
                       auto* lobby =
                           DependencyInjector::Resolve<UIManager>()->GetScreen<LobbyScreen>();
                       ScrollSnapRect* scroll = lobby ? lobby->scrollSnapRect.get() : nullptr;
                       return !scroll || !scroll->Gliding();
                     }),
      where);
}

void UITestGenericFunctions::Screenshoting(bool on) {
  screenshoting_ = on;
  // The loop notices a switch-off only at its next pass. If capture is turned on again before
  // that, capturing_ is still true and the old loop simply goes on; a second one would save every
  // frame twice.
  if (on && !capturing_) StartRoutine(CaptureEveryFrame());
}

Routine UITestGenericFunctions::CaptureEveryFrame() {
  capturing_ = true;
  while (screenshoting_) {
    // Started and not awaited, since CaptureFrame sleeps until the end of the frame while this
    // loop has to keep its pace of one picture a frame.
    StartRoutine(CaptureFrame());
    co_await NextFrame{};
  }
  capturing_ = false;
}

// One picture of the drawn frame, named by the second it was taken in (day, hour on the
// 12-hour clock, minute, second), in the data folder's "captures"; a second picture in the
// same second takes the place of the first.
Routine UITestGenericFunctions::CaptureFrame() {
  // The picture is read back from the renderer, so it has to wait until this frame has been drawn.
  co_await EndOfFrame{};
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  // On the 5th at 14:07:09 the stamp is "05_02_07_09" and the file "test05_02_07_09.png"; 02:07:09
  // that day gives the same name.
  std::strftime(stamp, sizeof stamp, "%d_%I_%M_%S", &local);
  std::filesystem::path folder = platform::CurrentFolders().data / "captures";
  // Passing an error code keeps a folder that cannot be made from throwing; the save below then
  // reports its own failure.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  std::string error;
  if (!Renderer::SaveScreenshot(folder / (std::string("test") + stamp + ".png"),
                                platform::Screen::Width(), platform::Screen::Height(), &error)) {
    // Without a picture to read (headless, no GL) there is nothing to capture.
    Log::Warning("No picture of the frame: " + error);
    // Ends CaptureEveryFrame at its next pass, instead of repeating the warning for each frame.
    screenshoting_ = false;
  }
}

// Does not wait for the object to exist: a missing root or name fails at once. Scenarios wait for
// the screen that holds it first.
Routine UITestGenericFunctions::WaitRaycastable(std::string objectName, bool visible,
                                                std::source_location where) {
  SceneObject* root = FindActiveObject("UI");
  if (!root) Fail("There is no UI root to find " + objectName + " in", where);
  SceneObject* object = TransformExtensions::FindRecursive(root, objectName);
  if (!object) Fail("There is no " + objectName + " below the UI root", where);
  co_await WaitRaycastable(object, visible, where);
}

Routine UITestGenericFunctions::WaitRaycastable(SceneObject* object, bool visible,
                                                std::source_location where) {
  // Held as a Ref because the object may be destroyed during the wait; it then reads as null,
  // which counts as unreachable.
  Ref<SceneObject> target = object;
  std::string description = ObjectExtensions::GetFullName(object, "/", false) +
                            "\t was expected to be visible " + Bool(visible) +
                            " but found otherwise. \t " + Where(where);
  co_await WaitFor(
      New<Predicate>(description,
                     [target, visible] { return Raycastable(target.get()) == visible; }),
      where);
}

// Tests once, in the current frame, with no wait. A null object passes when `visible` is false and
// is named "NULL" in the failure otherwise.
void UITestGenericFunctions::AssertVisible(SceneObject* object, bool visible,
                                           std::source_location where) {
  const bool answer = Raycastable(object);
  if (answer == visible) return;
  Fail("Assert Visible: " + (object ? object->Name() : std::string("NULL")) + " is visible " +
           Bool(answer) + ". expected otherwise. \n Trace: ",
       where);
}

Routine UITestGenericFunctions::WaitPlanimatorState(Planimator* planimator, std::string state,
                                                    std::source_location where) {
  Ref<Planimator> animator = planimator;
  // The text is put together before the wait begins, so the actual state it names is the one at
  // the start. A null animator gives an empty state here and never satisfies the condition.
  std::string description = Format(
      "Wait Planiamtor State failed. Expected state:{0} \t actual state {1} \t full object name "
      "{2}",
      state, animator ? animator->CurrentStateName() : std::string(),
      ObjectExtensions::GetFullName(animator ? animator->GameObject() : nullptr, "/", false));
  co_await WaitFor(New<Predicate>(description,
                                  [animator, state] {
                                    return animator && animator->CurrentStateName() == state;
                                  }),
                   where);
}

// `name` is an object path. The control is looked up once, after the object has appeared, and must
// sit on that very object, not on a child.
Routine UITestGenericFunctions::CheckInteractable(std::string name, bool interactable,
                                                  std::source_location where) {
  co_await WaitFor(New<ObjectAppeared>(name), where);
  SceneObject* object = FindActiveObject(name);
  Ref<UiSelectable> control = object ? object->GetComponent<UiSelectable>() : nullptr;
  if (!control) Fail("No selectable control at " + name, where);
  co_await WaitFor(
      New<Predicate>(
          std::string("Interactable(") + name + ") == " + Bool(interactable),
          [control, interactable] { return control && control->Interactable() == interactable; }),
      where);
}
