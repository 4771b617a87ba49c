/*
 * Init gives each scenario the same garage: two cars, one yellow wild card, 100 premium funds and
 * a mechanic who is free. A scenario opens his screen from the lobby, presses its way through one
 * of his works and then checks both the screen and the inventory, cars or funds in the profile.
 * The presses are paced by the conditions in the unnamed namespace, since buttons come and go as
 * pages turn. Upgrade and redraw share one path, ImproveWith, and differ only in the improver used
 * and the result checked.
 */
#include "automation/scenarios/ui_test_mechanic.h"
#include "automation/presets/offline_crew_presets.h"

#include <algorithm>

#include "automation/test_registry.h"
#include "automation/tests_runner.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "core/settings/options.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"
#include "offline/shop/offline_shop_builders.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "rewards/views/reward_views.h"
#include "ui/layout/flip_page.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/ui_format.h"
#include "ui/widgets/ticker.h"
#include "upgrades/mechanic/mechanic_create_blueprint.h"
#include "upgrades/mechanic/mechanic_manage_blueprints.h"
#include "upgrades/mechanic/mechanic_screen.h"
#include "upgrades/mechanic/mechanic_trade_car.h"
#include "upgrades/mechanic/mechanic_welcome_state.h"
#include "upgrades/model/mechanic_inventory.h"
#include "upgrades/model/mechanic_manager.h"
#include "wire/CrewMechanicCreateBlueprintResponse.h"
#include "wire/InventoryItem.h"
#include "wire/Profile.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/WildCard.h"

REFLECT(UITestMechanic, UITestGenericFunctions);
UI_TEST_FIXTURE(UITestMechanic)
UI_SET_UP(UITestMechanic, Init)
UI_TEST(UITestMechanic, CreateBlueprintWithWildCard)
UI_TEST(UITestMechanic, CreateRandomBlueprint)
UI_TEST(UITestMechanic, BackWalksTheCreatePages)
UI_TEST(UITestMechanic, LockedWorksExplainThemselves)
UI_TEST(UITestMechanic, RestEndsForPremium)
UI_TEST(UITestMechanic, TradeCarForItsParts)
UI_TEST(UITestMechanic, UpgradeBlueprint)
UI_TEST(UITestMechanic, RedrawBlueprintAndKeepTheProposal)

namespace {

// The buttons that start a work lie under this path; those used within a work lie in the control
// panel under the next one.
constexpr const char* kWorks = "Screen-Mechanic/Content/Main/Works";
constexpr const char* kButtons =
    "Content/Point-ControlPanel/Element-MechanicScreen-ControlPanel(Clone)/Buttons";

// Turns a bare name such as Button-Next into its full path in the control panel.
std::string Button(const std::string& name) {
  return std::string(kButtons) + "/" + name;
}

// The create pages have stopped turning.
Ptr<WaitCondition> PagesStill() {
  // A missing screen, create state or flip page counts as not still, so the wait cannot pass
  // before the pages exist. It knows only the create pages and is of no use in the trade or manage
  // states.
  return New<Predicate>("PagesStill", [] {
    auto* ui = DependencyInjector::Resolve<UIManager>().get();
    auto* screen = ui->GetScreen<MechanicScreen>();
    auto* create = screen ? screen->CreateBlueprint() : nullptr;
    return create && create->FlipPage() && !create->FlipPage()->Animating;
  });
}

// Gives null when the mechanic's screen is not open. Most callers use the result directly, so they
// run only after OpenMechanic.
MechanicScreen* Screen() {
  return DependencyInjector::Resolve<UIManager>()->GetScreen<MechanicScreen>();
}

// The button at the path is shown and takes presses.
Ptr<WaitCondition> Pressable(const std::string& path) {
  // The path is searched on each poll, so a button that is created or enabled later is noticed.
  // Being visible is not enough, it must be interactable too.
  return New<Predicate>("Pressable(" + path + ")", [path] {
    SceneObject* o = FindActiveObject(path);
    auto* b = o ? o->GetComponent<UiButton>() : nullptr;
    return b && b->Interactable();
  });
}

Ptr<WaitCondition> TickerSays(const std::string& key) {
  // A closed ticker is ruled out first, so text left in its labels from an earlier message cannot
  // match. The key is localized at each poll, so the condition holds in any language.
  return New<Predicate>("Ticker(" + key + ")", [key] {
    Ticker* t = DependencyInjector::Resolve<UIManager>()->GetTicker();
    if (!t || t->GetState() == Ticker::State::Closed) return false;
    for (UiText* label : t->GameObject()->GetComponentsInChildren<UiText>())
      if (label->Text() == Localize(key)) return true;
    return false;
  });
}

}  // namespace

// Counts inventory entries that carry a blueprint. A profile without an inventory gives 0 and null
// entries are passed over.
int UITestMechanic::CountBlueprints() const {
  int n = 0;
  if (const auto& items = ActiveProfile()->Thrift()->InventoryItems())
    for (const auto& item : *items) n += item && item->UpgradeBlueprint() ? 1 : 0;
  return n;
}

// Counts entries that hold a wild card, in the same way; the set-up starts this count at 1.
int UITestMechanic::CountWildCards() const {
  int n = 0;
  if (const auto& items = ActiveProfile()->Thrift()->InventoryItems())
    for (const auto& item : *items) n += item && item->WildCard() ? 1 : 0;
  return n;
}

Routine UITestMechanic::Init() {
  // The base set-up runs first, and the lines below then replace what they need in the active
  // profile.
  co_await UITestGenericFunctions::Init();
  const Ptr<Profile>& profile = ActiveProfile();
  // A fresh collection leaves exactly the two cars added below, which the trade scenario's count
  // of one remaining car depends on.
  profile->PlayerCars = New<PlayerCars>(DependencyInjector::Resolve<Settings>()->Cars());
  firstCar =
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(Ptr<Cars::Car>());
  secondCar =
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(Ptr<Cars::Car>());
  profile->PlayerCars->Add(firstCar);
  profile->PlayerCars->Add(secondCar);
  // The first car is the current one, which leaves the second to be traded or removed.
  profile->PlayerCars->SetCurrentCar(firstCar);
  // The list is replaced, not extended: one yellow wild card and no blueprint. The scenarios'
  // counts and the locked manage work rest on this.
  profile->Thrift()->SetInventoryItems(
      DependencyInjector::Resolve<OfflineShopBuilders>()->CreateWildCards(
          {wire::WildCardType::BLUEPRINT_YELLOW}));
  // Enough for the price of 20 in the rest scenario, which then expects 80.
  profile->Thrift()->SetPremiumFunds(100);
  OfflineCrewPresets::AvailableMechanic();
}

Routine UITestMechanic::OpenMechanic() {
  // The lobby is loaded again, so changes a scenario made to the profile beforehand are in place
  // when the mechanic's screen opens.
  co_await ReloadLobby({"Navigation/NavigationButtons/Button-2", "Grid/Tile-Mechanic"});
  co_await WaitScreenAppeared<MechanicScreen>();
  // This button takes presses only while the mechanic is free, so the scenario with a resting
  // mechanic opens the screen by its own steps.
  co_await WaitFor(Pressable(std::string(kWorks) + "/Button-CreateNew"));
}

Routine UITestMechanic::CreateBlueprintWithWildCard() {
  co_await OpenMechanic();
  // Taken before the work begins, so the later check measures the gain and not a total.
  const int blueprints = CountBlueprints();
  co_await Press(std::string(kWorks) + "/Button-CreateNew");
  co_await WaitFor(Pressable(Button("Button-UseWildCard")));
  co_await Press(Button("Button-UseWildCard"));
  // The only colour the player owns is chosen for him.
  co_await WaitFor(Pressable(Button("Button-Next")));
  MechanicScreenCreateBlueprint* create = Screen()->CreateBlueprint();
  Check(create && create->Selected().WildCard == wire::WildCardType::BLUEPRINT_YELLOW,
        "the yellow wild card is chosen");
  // Next may already take presses while the page is still turning, so both waits are needed before
  // it is pressed. The same pair is repeated on the pages that follow.
  co_await WaitFor(PagesStill());
  co_await Press(Button("Button-Next"));
  co_await Press("Categories/Category-ENGINE");
  co_await WaitFor(Pressable(Button("Button-Next")));
  co_await WaitFor(PagesStill());
  co_await Press(Button("Button-Next"));
  co_await Press("Units/Unit-1");
  co_await WaitFor(Pressable(Button("Button-Next")));
  co_await WaitFor(PagesStill());
  co_await Press(Button("Button-Next"));
  co_await WaitFor(Pressable(Button("Button-Claim")));
  // Checked before Claim is pressed: the blueprint is stored as soon as the work is done, and
  // claiming only closes the result.
  Check(CountBlueprints() == blueprints + 1, "the new blueprint is in storage");
  Check(CountWildCards() == 0, "the wild card is spent");
  bool found = false;
  // The whole inventory is searched, as the new entry's position is not known. Category, unit and
  // plus points must match in one and the same blueprint.
  if (const auto& items = ActiveProfile()->Thrift()->InventoryItems())
    for (const auto& item : *items)
      if (const auto& bp = item ? item->UpgradeBlueprint() : nullptr)
        found = found || (bp->Category() == wire::UpgradeCategory::ENGINE &&
                          bp->Unit() == wire::UpgradeUnit::UNIT_1 && bp->PlusPoints() == 2);
  Check(found, "the blueprint is the engine's first unit with two plus points");
  co_await Press(Button("Button-Claim"));
  // The panel has to go as well as the state, or its buttons would still lie over the list of
  // works.
  co_await WaitFor(New<Predicate>("state and panel gone", [] {
    return !Screen()->CreateBlueprint() && !Screen()->ControlPanel();
  }));
  co_await WaitFor(New<ObjectAppeared>(std::string(kWorks) + "/Button-CreateNew"));
}

Routine UITestMechanic::CreateRandomBlueprint() {
  co_await OpenMechanic();
  const int blueprints = CountBlueprints();
  co_await Press(std::string(kWorks) + "/Button-CreateNew");
  // The random draw needs no colour, category or unit, so the claim button follows directly
  // without any pages.
  co_await Press(Button("Button-CreateRandom"));
  co_await WaitFor(Pressable(Button("Button-Claim")));
  Check(CountBlueprints() == blueprints + 1, "the drawn blueprint is in storage");
  // The wild card from the set-up is still there, which tells this draw from the one paid with a
  // card.
  Check(CountWildCards() == 1, "no wild card is spent");
  // With --screenshots, the drawn blueprint and what it changes on the car.
  co_await Seconds{0.6f};
  if (TestsRunner* runner = TestsRunner::Running()) runner->SavePictureOf("Drawn");
  co_await Press(Button("Button-Claim"));
  // He rests after his work.
  co_await WaitFor(New<ObjectAppeared>("Screen-Mechanic/Content/Cooldown/Rest"));
  Check(DependencyInjector::Resolve<MechanicManager>()->InCooldown(), "the mechanic rests");
}

Routine UITestMechanic::BackWalksTheCreatePages() {
  co_await OpenMechanic();
  co_await Press(std::string(kWorks) + "/Button-CreateNew");
  co_await Press(Button("Button-UseWildCard"));
  // Going forward one page gives the back button two pages to walk: the categories and the
  // colours.
  co_await WaitFor(Pressable(Button("Button-Next")));
  co_await WaitFor(PagesStill());
  co_await Press(Button("Button-Next"));
  co_await WaitFor(New<ObjectAppeared>("Categories/Category-ENGINE"));
  co_await WaitFor(PagesStill());
  // Back is pressed four times in all: from categories to colours, from colours to the start, from
  // there to the list of works, and finally out of the screen.
  co_await PressBack();
  co_await WaitFor(PagesStill());
  co_await WaitFor(New<ObjectAppeared>("Colours/Yellow"));
  // The colour's appearance does not mean the turn has ended, so stillness is awaited once more
  // before the next press.
  co_await WaitFor(PagesStill());
  co_await PressBack();
  co_await WaitFor(Pressable(Button("Button-UseWildCard")));
  // The create state is still open at this point, so it can be asked for its selection; the next
  // back press removes it.
  Check(!Screen()->CreateBlueprint()->Selected().WildCard,
        "going back to the start forgets the colour");
  co_await WaitFor(PagesStill());
  co_await PressBack();
  co_await WaitFor(
      New<Predicate>("create state gone", [] { return !Screen()->CreateBlueprint(); }));
  co_await WaitFor(New<ObjectAppeared>(std::string(kWorks) + "/Button-CreateNew"));
  co_await PressBack();
  co_await WaitScreenDisappeared<MechanicScreen>();
}

Routine UITestMechanic::LockedWorksExplainThemselves() {
  // The set-up's inventory holds only a wild card, so the manage work has no blueprint to offer.
  co_await OpenMechanic();
  // Nothing to improve: no blueprint meets an improver.
  co_await Press(std::string(kWorks) + "/Button-Manage");
  co_await WaitFor(TickerSays("labelCrewMechanic_ManageBlueprintLocked_Ticker"));
  Check(Screen() && !Screen()->Busy(), "the manage state does not open");
  // Two cars and the racer idle: trading one is allowed.
  co_await WaitFor(Pressable(std::string(kWorks) + "/Button-TradeCar"));
  // Leaves one car in the garage, which turns the trade from allowed to locked.
  ActiveProfile()->PlayerCars->RemoveCar(secondCar->Id());
  // The car was removed directly in the profile, so the welcome state is told to look at it again.
  Screen()
      ->GameObject()
      ->GetComponentInChildren<MechanicScreenWelcomeState>()
      ->UpdateWelcomeScreen();
  co_await WaitFor(New<Predicate>("trade car locked", [] {
    SceneObject* o = FindActiveObject(std::string(kWorks) + "/Button-TradeCar");
    auto* b = o ? o->GetComponent<UiButton>() : nullptr;
    return b && !b->Interactable();
  }));
  // The button no longer takes presses as a normal one, yet pressing it must still bring up the
  // explanation.
  co_await Press(FindActiveObject(std::string(kWorks) + "/Button-TradeCar"));
  co_await WaitFor(TickerSays("labelCrewMechanic_TradeCarLocked_Ticker"));
}

Routine UITestMechanic::RestEndsForPremium() {
  // The rest is 5400 seconds, one and a half hours, and is set before the lobby loads. It counts
  // as two started hours, and 20 for two hours makes 10 an hour.
  OfflineCrewPresets::CooldownMechanic(5400);
  co_await ReloadLobby({"Navigation/NavigationButtons/Button-2", "Grid/Tile-Mechanic"});
  co_await WaitScreenAppeared<MechanicScreen>();
  co_await WaitFor(New<ObjectAppeared>("Screen-Mechanic/Content/Cooldown/Rest"));
  // An hour and a half left costs two hours, priced beside the button's caption.
  co_await WaitFor(New<Predicate>("price", [] {
    SceneObject* o = FindActiveObject("Cooldown/Rest/Buttons/Button-Reset/Price");
    auto* t = o ? o->GetComponent<UiText>() : nullptr;
    return t && t->Text() == "№20";
  }));
  co_await Press("Cooldown/Rest/Buttons/Button-Reset");
  co_await WaitFor(Pressable(std::string(kWorks) + "/Button-CreateNew"));
  // 100 from the set-up less the price of 20 shown on the button.
  Check(ActiveProfile()->Thrift()->PremiumFunds() == 80, "the rest is paid in premium funds");
}

Routine UITestMechanic::TradeCarForItsParts() {
  co_await OpenMechanic();
  // Copied as a number before the trade, because the profile's own value changes with it.
  const int32_t funds = ActiveProfile()->Thrift()->Funds();
  co_await Press(std::string(kWorks) + "/Button-TradeCar");
  // The tile is named after the owned car's id, which tells two cars of the same model apart.
  const std::string tile = "Content/Element-CarTile-" + std::to_string(secondCar->Id());
  co_await Press(tile);
  // What the mechanic gives is asked for and shown: the offline mechanic pays 1 cash a car.
  const std::string offer = std::string(UiFormat::CASH_ICON_SDF) + "1";
  // The offer arrives after the tile is pressed, so each link down to the label may still be null
  // and is tested. The label and the state's own number must agree on 1.
  co_await WaitFor(New<Predicate>("the offer of 1 cash shown", [offer] {
    auto* trade = Screen()->TradeCar();
    SceneObject* root = trade ? trade->rewardRoot.get() : nullptr;
    auto* mini = root ? root->GetComponentInChildren<MiniRewardController>() : nullptr;
    UiText* label = mini ? mini->moneyOrBrand.get() : nullptr;
    return label && label->Text() == offer && trade->ShownFunds() == 1;
  }));
  co_await TradeChosenCar();
  co_await WaitFor(New<Predicate>("trade state gone", [] { return !Screen()->TradeCar(); }));
  Check(ActiveProfile()->PlayerCars->Count() == 1, "the traded car has left the garage");
  // The count alone would also fit if the wrong car had gone. The field still holds the traded
  // car, so its id can be asked for here.
  Check(!ActiveProfile()->PlayerCars->GetCarById(secondCar->Id()), "it is the chosen car");
  Check(ActiveProfile()->Thrift()->Funds() == funds + 1,
        "the mechanic paid the 1 cash it offered: " + std::to_string(funds) + " became " +
            std::to_string(ActiveProfile()->Thrift()->Funds()));
}

// Puts one blueprint and a matching improver into the inventory and has the mechanic work on them;
// true upgrades the blueprint, false redraws it. Callers check the resulting blueprint themselves.
Routine UITestMechanic::ImproveWith(bool upgrade) {
  // For the first car's model, the engine's first unit, with one plus point; the upgrade scenario
  // expects this to become two.
  auto blueprint = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      firstCar->CarId(), wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 1);
  // The improver is made from this very blueprint so that the two fit each other.
  auto improver =
      upgrade
          ? DependencyInjector::Resolve<OfflineShopBuilders>()->CreateImproverUpgradeForBlueprint(
                *blueprint->UpgradeBlueprint())
          : DependencyInjector::Resolve<OfflineShopBuilders>()->CreateImproverRedrawForBlueprint(
                *blueprint->UpgradeBlueprint());
  const auto& items = ActiveProfile()->Thrift()->InventoryItems();
  // Both go in before the screen opens, since the manage work stays locked until a blueprint meets
  // an improver.
  items->Add(blueprint);
  items->Add(improver);
  co_await OpenMechanic();
  co_await Press(std::string(kWorks) + "/Button-Manage");
  // The state exists before its list is ready, so the wait also asks for an idle screen and a
  // selected blueprint.
  co_await WaitFor(New<Predicate>("manage loaded", [] {
    auto* manage = Screen()->ManageBlueprints();
    return manage && !Screen()->Busy() && manage->SelectedItem();
  }));
  if (upgrade) {
    // The grouping button cycles the stored grouping and the list is made again.
    co_await Press("Tools/Button-Filter");
    Check(Options::MechanicFilterMode() == 1, "the list is grouped by category");
    // Grouping anew rebuilds the list, and the selection must land on its first blueprint before
    // the button is pressed again.
    co_await WaitFor(New<Predicate>("reselected", [] {
      auto* manage = Screen()->ManageBlueprints();
      return manage && manage->SelectedItem() == manage->Blueprints().front();
    }));
    // The grouping has three values: the first press went from 0 to 1, and these two go on through
    // the third and back to 0. That also leaves the stored option as it was at the start.
    co_await Press("Tools/Button-Filter");
    co_await Press("Tools/Button-Filter");
    Check(Options::MechanicFilterMode() == 0, "three presses come back to the grouping by car");
  }
  co_await Press(Button(upgrade ? "Button-Upgrade" : "Button-Modify"));
  // Both garage cars are of the blueprint's model: the player picks one.
  if (Screen()->ManageBlueprints()->CurrentPage() ==
      MechanicScreenManageBlueprints::Page::CarSelection) {
    // A car is already chosen when the page opens, so it is enough to wait for Next and press it.
    co_await WaitFor(Pressable(Button("Button-Next")));
    co_await Press(Button("Button-Next"));
  }
  co_await WaitFor(Pressable(Button("Button-Claim")));
  // The result has to be there before it is claimed, as claiming closes the state that holds it.
  Check(Screen()->ManageBlueprints()->NewBlueprint() != nullptr, "the mechanic's work came back");
  co_await Press(Button("Button-Claim"));
  co_await WaitFor(
      New<Predicate>("manage state gone", [] { return !Screen()->ManageBlueprints(); }));
  bool improverLeft = false;
  // Searched by id, because another improver of the same kind would otherwise be taken for this
  // one. The local pointer keeps the id readable after the item has left the inventory.
  for (const auto& item : *ActiveProfile()->Thrift()->InventoryItems())
    improverLeft = improverLeft || (item && item->Id() == improver->Id());
  Check(!improverLeft, "the improver is spent");
}

Routine UITestMechanic::UpgradeBlueprint() {
  co_await ImproveWith(true);
  // The highest value among all blueprints is taken, so the check does not depend on whether the
  // old entry was changed or replaced. One point at the start and one gained make 2.
  int best = 0;
  for (const auto& item : *ActiveProfile()->Thrift()->InventoryItems())
    if (item && item->UpgradeBlueprint())
      best = std::max(best, item->UpgradeBlueprint()->PlusPoints());
  Check(best == 2, "the blueprint has gained a plus point");
}

Routine UITestMechanic::RedrawBlueprintAndKeepTheProposal() {
  co_await ImproveWith(false);
  // The set-up has no blueprint and ImproveWith adds one, so a count of 2 would mean the old one
  // stayed beside the proposal.
  Check(CountBlueprints() == 1, "the proposal has replaced the old blueprint");
  Check(DependencyInjector::Resolve<MechanicManager>()->InCooldown(), "the mechanic rests");
}
