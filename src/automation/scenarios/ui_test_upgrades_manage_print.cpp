/*
 * Drives the blueprint screen with real presses and waits, while flags on the offline mechanic
 * decide how its requests end. A scenario that needs the mechanic in a certain state sets it
 * before OpenManageScreen walks from the lobby to the screen; TakeControls then fetches the
 * widgets to press. Progress is judged by conditions that are tested until they hold, such as an
 * animator state, a button that takes presses or a screen that has appeared. The mechanic and the
 * controls live in members, so the shared steps ImproveAndRedo and AnalyseAndTakeResult work on
 * what the running scenario set up.
 */
#include "automation/scenarios/ui_test_upgrades_manage_print.h"
#include "automation/presets/offline_crew_presets.h"

#include <set>
#include <string>

#include "automation/test_registry.h"
#include "automation/tests_runner.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_tile.h"
#include "offline/garage/offline_mechanic_manager.h"
#include "offline/offline_mode_manager.h"
#include "offline/shop/offline_shop_builders.h"
#include "offline/shop/offline_vip_manager.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/vip/vip_manager.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/ui_format.h"
#include "ui/widgets/planimator.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/screens/upgrades_screen_controller.h"
#include "wire/Profile.h"
#include "wire/UnlockableContent.h"

REFLECT(UITestUpgradesManagePrint, UITestGenericFunctions);
UI_TEST_FIXTURE(UITestUpgradesManagePrint)
UI_SET_UP(UITestUpgradesManagePrint, Init)
UI_TEST(UITestUpgradesManagePrint, LockedMechanic)
UI_TEST(UITestUpgradesManagePrint, AnalysePrint)
UI_TEST(UITestUpgradesManagePrint, SellPrint)
UI_TEST(UITestUpgradesManagePrint, TradePrint)
UI_TEST(UITestUpgradesManagePrint, Redraw)
UI_TEST(UITestUpgradesManagePrint, Upgrade)
UI_TEST(UITestUpgradesManagePrint, CooldownUpgrade)
UI_TEST(UITestUpgradesManagePrint, ModifyPrices)

namespace {

ManageBlueprintScreen* Screen() {
  return DependencyInjector::Resolve<UIManager>()->GetScreen<ManageBlueprintScreen>();
}

// The condition keeps its own reference and tests it each time, so a null animator counts as not
// yet in the state instead of being dereferenced.
Ptr<WaitCondition> InState(Planimator* animator, std::string state) {
  Ref<Planimator> a = animator;
  return New<Predicate>("the blueprint screen shows " + state,
                        [a, state] { return a && a->IsCurrentState(state); });
}

// Being interactable is not enough: a button under an inactive parent would pass that test while
// the player cannot see it, so the whole hierarchy has to be active too.
Ptr<WaitCondition> Interactable(UiButton* button, std::string what) {
  Ref<UiButton> b = button;
  return New<Predicate>(what + " takes presses", [b] {
    return b && b->GameObject()->ActiveInHierarchy() && b->Interactable();
  });
}

// A missing label counts as hidden. With shown false the condition therefore holds for a null
// label as well as for an inactive one; with shown true it needs a label that is really on screen.
Ptr<WaitCondition> Shown(UiText* text, bool shown, std::string what) {
  Ref<UiText> t = text;
  return New<Predicate>(what + (shown ? " shows" : " is hidden"), [t, shown] {
    const bool on = t && t->GameObject()->ActiveInHierarchy();
    return on == shown;
  });
}

// The label shows the seeded price of the mechanic's work, 1 gold, as a plain amount.
Ptr<WaitCondition> ShowsOneGold(UiText* text, std::string what) {
  Ref<UiText> t = text;
  // The text is compared whole, so "10" after the icon, or an amount with a suffix, does not pass.
  return New<Predicate>(what + " reads 1 gold", [t] {
    return t && t->GameObject()->ActiveInHierarchy() &&
           t->Text() == std::string(UiFormat::GOLD_ICON) + "1";
  });
}

Ptr<WaitCondition> InputFree() {
  return New<Predicate>("the input is free",
                        [] { return DependencyInjector::Resolve<UIManager>()->IsInputEnabled(); });
}

}  // namespace

Routine UITestUpgradesManagePrint::Init() {
  co_await UITestGenericFunctions::Init();
  // The scenarios set flags through this pointer without testing it, so the fixture has to run
  // where the injected manager is the offline one; with another type the cast gives null.
  mechanic =
      dynamic_cast<OfflineMechanicManager*>(DependencyInjector::Resolve<MechanicManager>().get());
  DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprintsAndImporvers();
  DependencyInjector::Resolve<OfflineShopBuilders>()->FillBlueprintMarketPrice();
}

// Takes the one unlock out of the profile's set and writes the rest back as bits, so the other
// unlocks stay as they were. If the mechanic is locked already, the erase changes nothing.
// LockedMechanic calls it before the screen opens.
void UITestUpgradesManagePrint::LockMechanic() {
  const Ptr<Profile> profile = ActiveProfile();
  std::set<int32_t> open = Locks(profile->Thrift()->UnlockedContent()).UnlockedContent();
  open.erase(static_cast<int32_t>(wire::UnlockableContent::CREW_MECHANIC));
  profile->Thrift()->SetUnlockedContent(Locks::ToBits(open));
}

// Without a screen this returns an empty set of controls rather than calling through null. It has
// to be called again after the screen is reopened, as ModifyPrices does.
ManageBlueprintScreen::TestSubjects UITestUpgradesManagePrint::TakeControls() {
  ManageBlueprintScreen* screen = Screen();
  Check(screen != nullptr, "the blueprint screen is open");
  return screen ? screen->UITest() : ManageBlueprintScreen::TestSubjects{};
}

// elemIndex is the row in the engine list and must be a single digit, since it is appended to a
// fixed "000": 1 gives "List/Element-0001", while 10 would give five digits. Each new screen is
// waited for first and free input second, so that no press lands while the screen is still taking
// none.
Routine UITestUpgradesManagePrint::OpenManageScreen(int elemIndex) {
  co_await LoadLobbyGarage();
  // A tile opened since the last visit plays its unlock first.
  co_await WaitFor(New<Predicate>("the upgrades tile is open", [] {
    SceneObject* tile = FindUIElement("Tile-Upgrades");
    auto* lobbyTile = tile ? tile->GetComponent<LobbyTile>() : nullptr;
    return lobbyTile && !lobbyTile->IsLocked();
  }));
  co_await Press("Tile-Upgrades");
  co_await WaitFor(New<ScreenAppeared<UpgradeCategoriesScreen>>());
  co_await WaitFor(InputFree());
  co_await Press("Categories/ENGINE");
  co_await WaitFor(New<ScreenAppeared<UpgradesScreenController>>());
  co_await WaitFor(InputFree());
  co_await Press("List/Element-000" + std::to_string(elemIndex));
  co_await Press("Button-Manage");
  co_await WaitFor(New<ScreenAppeared<ManageBlueprintScreen>>());
  co_await WaitFor(InputFree());
}

Routine UITestUpgradesManagePrint::LockedMechanic() {
  LockMechanic();
  co_await OpenManageScreen(0);
  controls = TakeControls();
}

Routine UITestUpgradesManagePrint::SellPrint() {
  co_await OpenManageScreen(0);
  controls = TakeControls();
  co_await Press(controls.Sell->GameObject());
  co_await WaitFor(New<ScreenAppeared<UpgradesScreenController>>());
}

// Trading takes two presses: the first only switches the screen to its market page, and the button
// on that page makes the trade.
Routine UITestUpgradesManagePrint::TradePrint() {
  co_await OpenManageScreen(0);
  controls = TakeControls();
  co_await Press(controls.MarketTrade->GameObject());
  co_await WaitFor(InState(controls.Planimator, "MarketTrade"));
  co_await Press("TradeMarket/Button-MarketTrade");
  co_await WaitFor(New<ScreenAppeared<UpgradesScreenController>>());
}

// Runs three analyses on one visit: a refused request that ends in an alert, one without a new
// item that returns to the main state, and one with a new item that has to be claimed. The flags
// are switched between the presses, so each must be set before the press it is meant for.
Routine UITestUpgradesManagePrint::AnalysePrint() {
  OfflineCrewPresets::AvailableMechanic();
  if (auto* vip =
          dynamic_cast<OfflineVipManager*>(DependencyInjector::Resolve<VipManager>().get())) {
    vip->InitVipConfing(true, true, true);
    vip->SetCurrentVipLevelAndPoints(1, 1, true, false);
  }
  co_await OpenManageScreen(1);
  controls = TakeControls();
  mechanic->FailRequests = true;
  co_await Press(controls.AnalyseNow->GameObject());
  co_await WaitFor(New<ComponentAppeared<Alert>>());
  co_await Press(AlertOk);
  mechanic->FailRequests = false;
  mechanic->AnalyseYieldsNewItem = false;
  co_await AnalyseAndTakeResult("the analysis's answer");
  co_await WaitFor(InState(controls.Planimator, "Main"));
  mechanic->AnalyseYieldsNewItem = true;
  co_await AnalyseAndTakeResult("the analysis's redraw");
  co_await WaitFor(Interactable(controls.Claim, "Claim"));
  co_await Press(controls.Claim->GameObject());
  co_await WaitFor(New<ScreenAppeared<UpgradesScreenController>>());
}

Routine UITestUpgradesManagePrint::AnalyseAndTakeResult(std::string result) {
  co_await WaitFor(Interactable(controls.AnalyseNow, "Analyse"));
  co_await Press(controls.AnalyseNow->GameObject());
  co_await WaitFor(InState(controls.Planimator, "Result"));
  co_await WaitFor(Interactable(controls.AnalyseResult, result));
  co_await Press(controls.AnalyseResult->GameObject());
}

// Both kinds of work share this path from the press to the claim. Only a redraw goes through the
// extra round with the redo button; an upgrade is claimed straight from its first result.
Routine UITestUpgradesManagePrint::ImproveAndRedo(bool upgrade) {
  mechanic->CanRedoAgain = true;
  OfflineCrewPresets::AvailableMechanic();
  co_await OpenManageScreen(1);
  controls = TakeControls();
  co_await Press((upgrade ? controls.Upgrade : controls.Redraw)->GameObject());
  co_await WaitPlanimatorState(controls.Planimator, "Result");
  if (!upgrade) {
    // A redraw's proposal can be redrawn once more before it is claimed.
    co_await WaitFor(Interactable(controls.RedoAgain, "Redraw again"));
    co_await Press(controls.RedoAgain->GameObject());
    co_await WaitFor(New<ScreenAppeared<ManageBlueprintScreen>>());
  }
  co_await WaitFor(Interactable(controls.Claim, "Claim"));
  co_await Press(controls.Claim->GameObject());
  co_await WaitFor(New<ScreenAppeared<UpgradesScreenController>>());
}

Routine UITestUpgradesManagePrint::Redraw() {
  co_await ImproveAndRedo(false);
}

Routine UITestUpgradesManagePrint::Upgrade() {
  co_await ImproveAndRedo(true);
}

// Unlike ImproveAndRedo, the mechanic is put on cooldown before the screen opens, so the upgrade
// press leads to the cooldown state and not to a result. The result comes only after the rest has
// been ended.
Routine UITestUpgradesManagePrint::CooldownUpgrade() {
  OfflineCrewPresets::CooldownMechanic(30);
  co_await OpenManageScreen(1);
  controls = TakeControls();
  co_await Press(controls.Upgrade->GameObject());
  co_await WaitPlanimatorState(controls.Planimator, "Cooldown");
  // Ending the rest costs premium funds that the player lacks: a gold pack is bought first. The
  // rest's check of funds does not run again once the shop closes, so the rest is ended by a
  // second press, now paid for.
  co_await Press("BtnActivateMechanic");
  co_await BuyPremiumWhenNotEnoughtPremium();
  co_await WaitFor(New<ScreenAppeared<ManageBlueprintScreen>>());
  co_await WaitFor(InputFree());
  co_await Press("BtnActivateMechanic");
  co_await WaitFor(New<ScreenAppeared<ManageBlueprintScreen>>());
  co_await WaitPlanimatorState(controls.Planimator, "Result");
  co_await WaitFor(Interactable(controls.Claim, "Claim"));
  // With --screenshots, the new blueprint and what it changes on the car.
  co_await Seconds{0.6f};
  if (TestsRunner* runner = TestsRunner::Running()) runner->SavePictureOf("Result");
  co_await Press(controls.Claim->GameObject());
  co_await WaitFor(New<ScreenAppeared<UpgradesScreenController>>());
}

// Opens the same blueprint twice with the flag on, then off. The flag is changed while the screen
// is closed, and the controls are taken anew, because the hidden prices have to be looked for on
// the screen that was opened last.
Routine UITestUpgradesManagePrint::ModifyPrices() {
  mechanic->ModifyBpForCash = true;
  OfflineCrewPresets::AvailableMechanic();
  co_await OpenManageScreen(1);
  controls = TakeControls();
  co_await WaitFor(ShowsOneGold(controls.RedrawPrice, "the redraw price"));
  co_await WaitFor(ShowsOneGold(controls.UpgradePrice, "the upgrade price"));
  co_await PressBack();
  co_await WaitFor(New<ScreenAppeared<UpgradesScreenController>>());
  co_await WaitFor(InputFree());
  mechanic->ModifyBpForCash = false;
  co_await Press("Button-Manage");
  co_await WaitFor(New<ScreenAppeared<ManageBlueprintScreen>>());
  controls = TakeControls();
  co_await WaitFor(Shown(controls.RedrawPrice, false, "the redraw price"));
  co_await WaitFor(Shown(controls.UpgradePrice, false, "the upgrade price"));
}
