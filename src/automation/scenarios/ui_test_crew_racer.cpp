/*
 * Plays the crew racer's work on a seeded profile: starting it, finishing it early for gold,
 * cooling down, choosing, repairing and selling cars, and the tutorial. Init seeds the two works,
 * the money and three cars; a scenario then changes what it needs and opens the racer's screen, so
 * seeds go in before the screen is built. Three shared checks tell the states of the lower menu
 * apart by its buttons. The work configs and cars are kept as members, so a scenario can alter the
 * same objects that the settings and the profile hold.
 */
#include "automation/scenarios/ui_test_crew_racer.h"
#include "automation/presets/offline_crew_presets.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "cars/car_info_view.h"
#include "cars/garage/car_select_list_manager.h"
#include "cars/garage/car_select_screen.h"
#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_settings.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/completed_tutorials_validator.h"
#include "player/settings.h"
#include "race/screens/repair_choice_screen.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "shop/not_enough/no_enough_currency.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "tutorial/tutorial_element.h"
#include "tutorial/tutorials_manager.h"
#include "ui/screens/screen_helpers.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/ticker.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/crew/crew_racer_screen.h"
#include "upgrades/mechanic/mechanic_screen.h"
#include "upgrades/mechanic/mechanic_trade_car.h"
#include "wire/Car.h"
#include "wire/Config.h"
#include "wire/CrewRacerConfig.h"
#include "wire/CrewRacerWorkConfig.h"
#include "wire/LeagueLevelRating.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/TutorialType.h"
#include "wire/codec.h"

REFLECT(UITestCrewRacer, UITestGenericFunctions);
// Init is the set-up, and the tests are listed by name. Routines that are not listed, such as
// StartWork and OpenRacerScreen, are steps that the scenarios share.
UI_TEST_FIXTURE(UITestCrewRacer)
UI_SET_UP(UITestCrewRacer, Init)
UI_TEST(UITestCrewRacer, RacerLocked)
UI_TEST(UITestCrewRacer, StartRaceOne)
UI_TEST(UITestCrewRacer, ForceRaceOne)
UI_TEST(UITestCrewRacer, ForceRaceOneNotEnoughPremium)
UI_TEST(UITestCrewRacer, RaceOneByTime)
UI_TEST(UITestCrewRacer, CooldownRaceTwo)
UI_TEST(UITestCrewRacer, ChangeCar)
UI_TEST(UITestCrewRacer, CheckOneBrokenCar)
UI_TEST(UITestCrewRacer, CheckOnlyOneWorkingCar)
UI_TEST(UITestCrewRacer, CheckRacerCarInGarage)
UI_TEST(UITestCrewRacer, CheckSendCurrentCarToRacer)
UI_TEST(UITestCrewRacer, RepairCarFromRacer)
UI_TEST(UITestCrewRacer, CancelRepairCarFromRacer)
UI_TEST(UITestCrewRacer, CheckPrizeChances)
UI_TEST(UITestCrewRacer, CheckSoldCarInList)
UI_TEST(UITestCrewRacer, CheckSellLastNonRacerCar)
UI_TEST(UITestCrewRacer, RacerTutorial)

namespace {

// This is the key of the price in the settings, not the price itself; the amount seeded under it
// also happens to be 10.
constexpr int32_t kSpeedUpPriceId = 10;
// The buttons under this menu give the state of the chosen slot: START and ChangeCar when work can
// begin, Finish alone while it runs, and none of them when the other slot's work is in the way.
constexpr const char* kLowMenu = "Screen-CrewRacer/LowMenu";
constexpr const char* kStart = "Screen-CrewRacer/LowMenu/AdditionalBtns/Button_START";
constexpr const char* kFinish = "Screen-CrewRacer/LowMenu/AdditionalBtns/Button_Finish";
constexpr const char* kChangeCar = "Screen-CrewRacer/LowMenu/Button_ChangeCar";

// The label at the path (found as the scenarios find objects) shows the text.
std::string Tile(int n) {
  return "Element-CarTile-Racer-" + std::to_string(n);
}

}  // namespace

// Takes the reward and ends on the racer's screen, whether the popup came from the finish button
// there or from the racer's icon in the lobby.
Routine UITestCrewRacer::ClaimRewardPopup() {
  co_await WaitFor(New<ScreenAppeared<MultiRewardPopupScreen>>());
  auto* popup = DependencyInjector::Resolve<UIManager>()->GetScreen<MultiRewardPopupScreen>();
  // The path starts from the popup's own object, so the Claim button pressed is the one inside
  // this popup.
  co_await Press(popup->GameObject()->Path() + "/Panel/Claim");
  co_await WaitFor(New<ScreenAppeared<CrewRacerScreen>>());
}

// Makes a new object on each call, so the two works can be changed apart. The cooldown is left to
// the caller, which gives the first work 0 seconds and the second 3600.
Ptr<wire::CrewRacerWorkConfig> UITestCrewRacer::CreateWorkConfig() {
  auto config = New<wire::CrewRacerWorkConfig>();
  config->SetWorkType(wire::CrewRacerWorkType::RACE_ONE);
  // Keys are car ratings and values are bonus percents, so the entry for 900 stands for 5 percent
  // and the one for 4000 for 20.
  auto byRating = New<Map<int32_t, int32_t>>();
  byRating->Set(900, 5);
  byRating->Set(1800, 10);
  byRating->Set(2800, 15);
  byRating->Set(4000, 20);
  config->SetBonusPercentByCarRating(byRating);
  config->SetFavoriteClassBonusPercent(10);
  config->SetPrizeboxProbability(10);
  config->SetSpeedUpPriceId(kSpeedUpPriceId);
  config->SetWorkTimeInSeconds(3600);
  return config;
}

void UITestCrewRacer::InitCrewRacerConfig() {
  crewManager = DependencyInjector::Resolve<CrewManager>();
  auto settings = DependencyInjector::Resolve<Settings>();
  // The scenarios count from these amounts: a declined repair must leave 100 cash, and an early
  // finish must bring 100 gold down to 90.
  ActiveProfile()->Thrift()->SetFunds(100);
  ActiveProfile()->Thrift()->SetPremiumFunds(100);
  auto racer = New<wire::CrewRacerConfig>();
  racer->SetWorksConfig(New<Map<wire::CrewRacerWorkType, Ptr<wire::CrewRacerWorkConfig>>>());
  settings->Config()->GetThriftData()->SetRacerConfig(racer);
  // Prices can be added to the offline settings only, so with any other kind the price stays
  // unseeded and the price check in ForceRaceOne depends on what those settings hold.
  if (auto* offline = dynamic_cast<OfflineSettings*>(settings.get())) {
    auto price = New<wire::Price>();
    price->SetPremiumAmount(10);
    offline->AddPrice(kSpeedUpPriceId, price);
  }
  workOneConfig = CreateWorkConfig();
  // With no cooldown the first slot can be started again as soon as its reward is claimed, which
  // ForceRaceOne checks right after the popup.
  workOneConfig->SetCooldownInSeconds(0);
  // The map and the member point to one config, so a later change through workOneConfig or
  // workTwoConfig reaches the settings as well.
  racer->WorksConfig()->Set(wire::CrewRacerWorkType::RACE_ONE, workOneConfig);
  workTwoConfig = CreateWorkConfig();
  workTwoConfig->SetCooldownInSeconds(3600);
  racer->WorksConfig()->Set(wire::CrewRacerWorkType::RACE_TWO, workTwoConfig);
}

// Replaces the profile's garage with exactly three cars. The order of adding matters: the
// scenarios take tile 0 of the racer's list for firstCar and tile 1 for secondCar.
void UITestCrewRacer::InitPlayerCars() {
  auto settings = DependencyInjector::Resolve<Settings>();
  const Ptr<Profile>& profile = ActiveProfile();
  profile->PlayerCars = New<PlayerCars>(settings->Cars());
  // The loop goes over the addresses of the members, so each new car is stored in its member as
  // well as in the garage.
  for (Ptr<PlayerCar>* car : {&firstCar, &secondCar, &thirdCar}) {
    *car = DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(Ptr<Cars::Car>());
    profile->PlayerCars->Add(*car);
  }
}

// The base set-up comes first, since the steps after it write into the active profile and the
// settings.
Routine UITestCrewRacer::Init() {
  co_await UITestGenericFunctions::Init();
  InitCrewRacerConfig();
  OfflineCrewPresets::InitCrewMemberRacer();
  InitPlayerCars();
}

// Reloads the lobby each time, so a scenario may call it again after changing a car and meet a
// newly built screen. It leaves the Event3h slot chosen, which StartWork counts on when it presses
// START.
Routine UITestCrewRacer::OpenRacerScreen() {
  co_await ReloadLobby({"NavigationButtons/Button-3", "Panel-CREW/Racer"});
  co_await WaitScreenAppeared<CrewRacerScreen>();
  co_await Press("Event3h");
}

Routine UITestCrewRacer::StartWork() {
  co_await OpenRacerScreen();
  co_await CheckRaceIsAvailable();
  co_await Press("AdditionalBtns/Button_START");
  co_await CheckRaceIsRunning();
}

// The absence of the finish button is part of the check: without it, a menu still showing running
// work beside the start button would pass.
Routine UITestCrewRacer::CheckRaceIsAvailable() {
  co_await WaitFor(New<ObjectAppeared>(kLowMenu));
  co_await WaitFor(New<ObjectAppeared>("Screen-CrewRacer/LowMenu/AdditionalBtns"));
  co_await WaitFor(New<ObjectAppeared>(kStart));
  co_await WaitFor(New<ObjectAppeared>(kChangeCar));
  co_await WaitFor(CanvasLabelIs("Text-RacerHoldTheCar", Localize("labelCrewRacerTakeCar")));
  co_await WaitFor(New<ObjectDisappeared>(kFinish));
}

Routine UITestCrewRacer::CheckRaceIsRunning() {
  co_await WaitFor(New<ObjectAppeared>(kLowMenu));
  co_await WaitFor(New<ObjectAppeared>("Screen-CrewRacer/LowMenu/AdditionalBtns"));
  co_await WaitFor(New<ObjectAppeared>(kFinish));
  co_await WaitFor(New<ObjectDisappeared>(kChangeCar));
  co_await WaitFor(New<ObjectDisappeared>(kStart));
}

// Here all three buttons must be gone and the explaining text must stand in their place; a missing
// finish button alone would also fit a slot that is ready to start.
Routine UITestCrewRacer::CheckSecondRaceIsNotAvailable() {
  co_await WaitFor(New<ObjectAppeared>(kLowMenu));
  co_await WaitFor(New<ObjectDisappeared>(kFinish));
  co_await WaitFor(New<ObjectDisappeared>(kChangeCar));
  co_await WaitFor(New<ObjectDisappeared>(kStart));
  co_await WaitFor(New<ObjectAppeared>("Text-CanNotStartSecond"));
  co_await WaitFor(
      CanvasLabelIs("Text-CanNotStartSecond", Localize("labelCrewRacerCanNotStartSecond")));
}

// The names cross over: `carRank` is expected in the Car-CPR label and `rating` in the Car-Rank
// label. Swapping the arguments would compare each figure with the wrong label.
Routine UITestCrewRacer::CheckSelectedCar(Ptr<PlayerCar> playerCar, int32_t carRank,
                                          int32_t rating) {
  // A car may have no stock car; its brand label is then expected to be empty, while the model
  // name still comes from the player's car.
  Ptr<Cars::Car> stock = playerCar->StockCar();
  co_await WaitFor(CanvasLabelIs("CarName/Text-CarBrand",
                                 stock ? CarInfoView::BrandText(*stock) : std::string()));
  co_await WaitFor(CanvasLabelIs("CarName/Text-CarModel", playerCar->ModelName()));
  co_await WaitFor(CanvasLabelIs("Car-CPR/Text-CPR", std::to_string(carRank)));
  co_await WaitFor(CanvasLabelIs("Car-Rank/Text-Rank", std::to_string(rating)));
}

// Visits both slots while no work runs, to see that either could be started. Once Event3h is
// running, Event8h must refuse, so the refusal comes from the running work and not from the slot
// itself.
Routine UITestCrewRacer::StartRaceOne() {
  co_await OpenRacerScreen();
  co_await CheckRaceIsAvailable();
  co_await Press("Event8h");
  co_await CheckRaceIsAvailable();
  co_await Press("Event3h");
  co_await Press("AdditionalBtns/Button_START");
  co_await CheckRaceIsRunning();
  co_await WaitFor(New<ObjectAppeared>("EventContent/Event3h/EventImage/UnlockAnimation"));
  co_await Press("Event8h");
  co_await WaitFor(
      CanvasLabelIs("Text-CanNotStartSecond", Localize("labelCrewRacerCanNotStartSecond")));
  co_await CheckSecondRaceIsNotAvailable();
}

Routine UITestCrewRacer::ForceRaceOne() {
  co_await StartWork();
  // Finishing early costs the seeded speed-up price of 10 gold for each hour left, rounded up:
  // with seconds of work left, one hour.
  Ptr<wire::Price> price =
      DependencyInjector::Resolve<Settings>()->GetPrice(workOneConfig->SpeedUpPriceId());
  Check(price && price->PremiumAmount() == 10, "the speed-up is priced as seeded");
  co_await WaitFor(CanvasLabelIs("AdditionalBtns/Button_Finish/PriceInside/Sv-Price", "10"));
  // The gold is read before the press, so the check measures what this finish took: from the
  // seeded 100 it must come to 90.
  const int32_t gold = ActiveProfile()->Thrift()->PremiumFunds();
  co_await Press("AdditionalBtns/Button_Finish");
  co_await ClaimRewardPopup();
  co_await CheckRaceIsAvailable();
  Check(ActiveProfile()->Thrift()->PremiumFunds() == gold - 10,
        "finishing early took 10 gold: " + std::to_string(gold) + " became " +
            std::to_string(ActiveProfile()->Thrift()->PremiumFunds()));
}

// The gold is emptied before the work starts, so the finish button, priced at 10, leads to the
// popup. The work must still be running afterwards and the gold still be 0.
Routine UITestCrewRacer::ForceRaceOneNotEnoughPremium() {
  ActiveProfile()->Thrift()->SetPremiumFunds(0);
  co_await StartWork();
  co_await Press("AdditionalBtns/Button_Finish");
  co_await WaitScreenAppeared<NotEnoughPremiumScreen>();
  // The popup's way to the shop, and back from the shop to the racer.
  co_await Press("Panel/Shop");
  co_await WaitScreenAppeared<ShopScrollMainScreen>();
  co_await PressBack();
  // One press of back has to leave both the shop and the popup, since the racer's screen is
  // expected next without another press.
  co_await WaitScreenDisappeared<NotEnoughPremiumScreen>();
  co_await WaitScreenAppeared<CrewRacerScreen>();
  co_await CheckRaceIsRunning();
  Check(ActiveProfile()->Thrift()->PremiumFunds() == 0, "the unpaid finish took no gold");
}

Routine UITestCrewRacer::CooldownRaceTwo() {
  // Replaces the hour set by Init with 3 seconds, before the screen opens, so that the scenario
  // can wait the cooldown out.
  workTwoConfig->SetCooldownInSeconds(3);
  co_await OpenRacerScreen();
  co_await CheckRaceIsAvailable();
  co_await Press("Event8h");
  co_await CheckRaceIsAvailable();
  co_await Press("AdditionalBtns/Button_START");
  co_await CheckRaceIsRunning();
  co_await Press("AdditionalBtns/Button_Finish");
  co_await ClaimRewardPopup();
  co_await WaitFor(
      New<ObjectAppeared>("EventContent/Event8h/EventImage/UnlockAnimation/LockContent"));
  SceneObject* slot = FindActiveObject("Event8h");
  Ref<UiToggle> raceTwoToggle = slot ? slot->GetComponent<UiToggle>() : nullptr;
  // The lock picture alone does not show that the slot refuses presses, so the toggle must also be
  // off. If the slot or its toggle was not found, the condition never holds and the wait cannot
  // pass.
  co_await WaitFor(New<BoolCondition>(
      [raceTwoToggle] { return raceTwoToggle && !raceTwoToggle->Interactable(); }));
  // A full cooldown is waited after the lock has been seen. It had already begun by then, so it
  // should be over when the slot is pressed.
  co_await Seconds{static_cast<float>(workTwoConfig->CooldownInSeconds())};
  co_await Press("Event8h");
  co_await CheckRaceIsAvailable();
}

Routine UITestCrewRacer::ChangeCar() {
  // The garage's cars are alike but for the rank and the rating given here, so that the panel
  // can only show them for the car that was chosen.
  auto ratings = New<Map<int64_t, Ptr<wire::LeagueLevelRating>>>();
  // The four figures all differ, so a label showing the other car's figure, or the rank in place
  // of the rating, cannot pass. The third car gets no entry because it is not chosen here.
  const std::pair<Ptr<PlayerCar>, std::pair<int32_t, int32_t>> seeded[] = {
      {firstCar, {317, 1240}}, {secondCar, {562, 2085}}};
  for (const auto& [car, figures] : seeded) {
    // The two figures live in different places: the rank on the car itself, the rating in the
    // profile's map under the car's id.
    car->SetCarRank(figures.first);
    // The starting league's rating record, with the points changed.
    Ptr<wire::LeagueLevelRating> rating = wire::Clone(*wire::LeagueLevelRating::Initial());
    rating->SetRating(figures.second);
    ratings->Set(car->Id(), rating);
  }
  ActiveProfile()->Thrift()->SetPlayerCarRatings(ratings);
  co_await OpenRacerScreen();
  co_await CheckRaceIsAvailable();
  co_await Press("Button_ChangeCar");
  co_await Press(Tile(0));
  co_await CheckSelectedCar(firstCar, 317, 1240);
  co_await Press("Button_ChangeCar");
  co_await Press(Tile(1));
  co_await CheckSelectedCar(secondCar, 562, 2085);
  co_await Press("Button_ChangeCar");
}

// A car with a blown engine must stay in the list: three tiles are expected both before and after
// thirdCar breaks. The screen is opened anew in between, so the second count is of a list made
// after the change.
Routine UITestCrewRacer::CheckOneBrokenCar() {
  co_await OpenRacerScreen();
  co_await CheckRaceIsAvailable();
  co_await Press("Button_ChangeCar");
  for (int n : {0, 1, 2}) co_await WaitFor(New<ObjectAppeared>(Tile(n)));
  thirdCar->SetEngineBlown(true);
  co_await OpenRacerScreen();
  co_await Press("Button_ChangeCar");
  for (int n : {0, 1, 2}) co_await WaitFor(New<ObjectAppeared>(Tile(n)));
}

Routine UITestCrewRacer::CheckOnlyOneWorkingCar() {
  // Breaking the first and third cars leaves secondCar as the one that can drive, and the screen
  // must then show the one-car hint.
  firstCar->SetEngineBlown(true);
  thirdCar->SetEngineBlown(true);
  co_await OpenRacerScreen();
  co_await WaitFor(CanvasLabelIs("Text-WrongCar", Localize("labelCrewRacerOneCarHint")));
}

Routine UITestCrewRacer::CheckSendCurrentCarToRacer() {
  co_await OpenRacerScreen();
  co_await Press("Button_ChangeCar");
  co_await Press(Tile(0));
  co_await CheckRaceIsAvailable();
  co_await Press("Event3h");
  co_await Press("AdditionalBtns/Button_START");
  co_await CheckRaceIsRunning();
}

Routine UITestCrewRacer::RepairCarFromRacer() {
  // The car is taken from the profile by its id, so the break and the later engine check are made
  // on the garage's own entry.
  Ptr<PlayerCar> car = ActiveProfile()->PlayerCars->GetCarById(secondCar->Id());
  car->Thrift()->SetEngineBlownRepairCost(66);
  car->SetEngineBlown(true);
  co_await OpenRacerScreen();
  co_await Press("Button_ChangeCar");
  co_await Press(Tile(1));
  co_await WaitScreenAppeared<RepairChoiceScreen>();
  co_await WaitFor(New<ObjectAppeared>("Screen-RepairChoice/Character"));
  co_await WaitFor(New<ObjectAppeared>("Screen-RepairChoice/InfoBody/Image-brokencar"));
  co_await WaitFor(
      CanvasLabelIs("Screen-RepairChoice/InfoBody/Text", Localize("CAR_ENGINE_BLOWN")));
  // The seeded cost is part of the button's text, so this also shows that the price offered is the
  // car's own 66 and not a general one.
  co_await WaitFor(CanvasLabelIs("Screen-RepairChoice/LowMenu/Button/Text",
                                 Localize("engineRepairConfirmYes") + " ~66"));
  // Read before the confirming press; with the seeded 100 cash the repair must leave 34.
  const int32_t funds = ActiveProfile()->Funds();
  co_await Press("Screen-RepairChoice/LowMenu/Button");
  co_await WaitScreenDisappeared<RepairChoiceScreen>();
  co_await WaitFor(New<ComponentAppeared<Ticker>>());
  co_await WaitFor(CanvasLabelIs("Ticker/BG-Ticker/Text", Localize("labelRepairTicker")));
  Check(ActiveProfile()->Funds() == funds - 66,
        "the repair took its seeded 66 cash: " + std::to_string(funds) + " became " +
            std::to_string(ActiveProfile()->Funds()));
  Check(!car->EngineBlown(), "the repaired car's engine is whole");
  // The repaired car must be usable at once, without choosing it again: START is back and the work
  // begins with it.
  co_await CheckRaceIsAvailable();
  co_await Press("AdditionalBtns/Button_START");
  co_await CheckRaceIsRunning();
}

// After the refusal the broken car is still the chosen one, so the menu offers another car but no
// start, and the hint says why.
Routine UITestCrewRacer::CancelRepairCarFromRacer() {
  firstCar->SetEngineBlown(true);
  co_await OpenRacerScreen();
  co_await Press("Button_ChangeCar");
  co_await Press(Tile(0));
  co_await WaitScreenAppeared<RepairChoiceScreen>();
  co_await Press(TopPanelButtonBack);
  co_await WaitScreenDisappeared<RepairChoiceScreen>();
  co_await WaitFor(New<ObjectAppeared>(kLowMenu));
  co_await WaitFor(New<ObjectDisappeared>(kFinish));
  co_await WaitFor(New<ObjectAppeared>(kChangeCar));
  co_await WaitFor(New<ObjectDisappeared>(kStart));
  co_await WaitFor(New<ObjectAppeared>("Text-WrongCar"));
  co_await WaitFor(CanvasLabelIs("Text-WrongCar", Localize("labelCrewRacerOneCarHintBr")));
  // The 100 is the cash given by InitCrewRacerConfig; changing that seed means changing this check
  // too.
  Check(firstCar->EngineBlown() && ActiveProfile()->Funds() == 100,
        "a declined repair leaves the car broken and the seeded 100 cash untouched");
}

// The two slots are told apart by their chests: the first has the wooden one and no silver, the
// second the silver one and no wooden. Each absence shows that the prizes were exchanged and not
// just added to.
Routine UITestCrewRacer::CheckPrizeChances() {
  co_await OpenRacerScreen();
  co_await WaitFor(New<ObjectAppeared>("Money-1/Text"));
  co_await WaitFor(New<ObjectAppeared>("chest-wood/Text"));
  co_await WaitFor(New<ObjectAppeared>("chest-star/Text"));
  co_await WaitFor(New<ObjectDisappeared>("chest-silver"));
  co_await Press("Event8h");
  co_await WaitFor(New<ObjectAppeared>("chest-silver/Text"));
  co_await WaitFor(New<ObjectDisappeared>("chest-wood"));
}

Routine UITestCrewRacer::RacerLocked() {
  const Ptr<Profile>& profile = ActiveProfile();
  profile->CrossSessionData->SetCrewMemberRacerReadyMark(false);
  profile->CrossSessionData->SetCrewMemberRacerSleepOnLastCheck(false);
  // The unlocked content is kept as bits, so it is turned into a set, loses the racer alone, and
  // is turned back; the other unlocked content stays as it was.
  std::set<int32_t> open = Locks(profile->Thrift()->UnlockedContent()).UnlockedContent();
  open.erase(static_cast<int32_t>(wire::UnlockableContent::CREW_RACER));
  profile->Thrift()->SetUnlockedContent(Locks::ToBits(open));
  co_await ReloadLobby({"NavigationButtons/Button-3"});
  co_await WaitFor(New<ObjectAppeared>("Panel-CREW/Racer"));
  co_await WaitFor(New<ObjectAppeared>("Panel-CREW/Racer/Icon"));
  co_await WaitFor(New<ObjectAppeared>("Panel-CREW/Racer/Lock"));
  co_await WaitFor(New<ObjectDisappeared>("Panel-CREW/Racer/Progress"));
  co_await WaitFor(New<ObjectDisappeared>("Panel-CREW/Racer/Ready"));
  co_await Press("Panel-CREW/Racer");
  // The condition is kept in a variable because it also holds the ticker it found, whose path is
  // needed to read the message.
  auto ticker = New<ComponentAppeared<Ticker>>();
  co_await WaitFor(ticker);
  co_await WaitFor(CanvasLabelIs(
      ticker->Found()->GameObject()->Path() + "/BG-Ticker/Text",
      LocalizationExtensions::LocalizeUnlockMessage(*DependencyInjector::Resolve<Settings>(),
                                                    "labelDriverUnlockTicker",
                                                    wire::UnlockableContent::CREW_RACER)));
  co_await WaitFor(
      New<Predicate>("the ticker has gone", [] { return !FindActiveComponent<Ticker>(); }));
  // Checked after the ticker has gone, so a screen that opens a little after the press is caught
  // too.
  Check(!DependencyInjector::Resolve<UIManager>()->GetScreen<CrewRacerScreen>(),
        "a locked racer opens no screen");
  co_await WaitScreenAppeared<LobbyScreen>();
}

// Ends the work without the finish button: the lobby's icon must show progress first and the ready
// badge later. Pressing the ready icon then brings the reward popup before the racer's screen.
Routine UITestCrewRacer::RaceOneByTime() {
  co_await StartWork();
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await WaitFor(New<ObjectAppeared>("Panel-CREW"));
  co_await WaitFor(New<ObjectDisappeared>("Panel-CREW/Racer/Ready"));
  co_await WaitFor(New<ObjectAppeared>("Panel-CREW/Racer/Progress"));
  // The racer's work takes five seconds.
  co_await WaitFor(New<ObjectAppeared>("Panel-CREW/Racer/Ready"));
  co_await Press("Panel-CREW/Racer");
  co_await ClaimRewardPopup();
  co_await CheckRaceIsAvailable();
}

Routine UITestCrewRacer::CheckRacerCarInGarage() {
  co_await OpenRacerScreen();
  co_await CheckRaceIsAvailable();
  // The chosen car is read before the start, while the screen is up, and is compared at the end
  // with the car that the crew manager reports as away.
  Ptr<PlayerCar> away =
      DependencyInjector::Resolve<UIManager>()->GetScreen<CrewRacerScreen>()->SelectedCar();
  co_await Press("AdditionalBtns/Button_START");
  co_await CheckRaceIsRunning();
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await Press("Button-CarInfo");
  co_await WaitScreenAppeared<CarSelectScreen>();
  // Only the car away with the racer carries the racer's mark.
  co_await WaitFor(New<Predicate>("one racer mark", [] {
    int marks = 0;
    // Looks at every tile of the pool, and an inactive mark is not found. Requiring exactly one
    // fails both when no car is marked and when a second one is.
    for (int i = 0; i < CarSelectListManager::PoolSize; ++i) {
      SceneObject* mark = FindActiveObject("Element-CarTile-QuickSelect-" + std::to_string(i) +
                                           "/canvasGroup/Status-Layer/Racer");
      if (mark) ++marks;
    }
    return marks == 1;
  }));
  Check(away && crewManager->CrewRacerActiveCarId() == away->Id(),
        "the racer holds the chosen car");
}

// Starts from the lobby and ends when the tile of firstCar is in the trade row, so a caller can
// press that tile at once.
Routine UITestCrewRacer::OpenMechanicTradeCar() {
  co_await Press("Navigation/NavigationButtons/Button-2");
  co_await Press("Grid/Tile-Mechanic");
  co_await WaitScreenAppeared<MechanicScreen>();
  co_await Press("Screen-Mechanic/Content/Main/Works/Button-TradeCar");
  co_await WaitFor(
      New<ObjectAppeared>("Cars/Content/Element-CarTile-" + std::to_string(firstCar->Id())));
}

// Sells firstCar and looks at the racer's list again. The mechanic's tiles are named by car id but
// the racer's by position, so after the sale tiles 0 and 1 remain, now for the other two cars, and
// tile 2 is gone.
Routine UITestCrewRacer::CheckSoldCarInList() {
  OfflineCrewPresets::AvailableMechanic();
  co_await OpenRacerScreen();
  co_await CheckRaceIsAvailable();
  co_await Press("Button_ChangeCar");
  for (int n = 0; n < 3; ++n) co_await WaitFor(New<ObjectAppeared>(Tile(n)));
  // The car list is closed first, so that the back press leaves the racer's screen.
  co_await Press("Button-CloseCarsList");
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await OpenMechanicTradeCar();
  co_await Press("Cars/Content/Element-CarTile-" + std::to_string(firstCar->Id()));
  co_await TradeChosenCar();
  co_await Seconds{1};
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
  // Enters from the lobby that is already up instead of through OpenRacerScreen, so no reload
  // comes between the sale and the list, and the slot has to be chosen here.
  co_await Press("Panel-CREW/Racer");
  co_await WaitScreenAppeared<CrewRacerScreen>();
  co_await Press("Event3h");
  co_await CheckRaceIsAvailable();
  co_await Press("Button_ChangeCar");
  co_await WaitFor(New<ObjectAppeared>(Tile(0)));
  co_await WaitFor(New<ObjectAppeared>(Tile(1)));
  co_await WaitFor(New<ObjectDisappeared>(Tile(2)));
}

Routine UITestCrewRacer::CheckSellLastNonRacerCar() {
  OfflineCrewPresets::AvailableMechanic();
  // The work is started first, so one car is already away with the racer when the trade row opens.
  co_await StartWork();
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await OpenMechanicTradeCar();
  Check(FindActiveObject("Cars/Content") != nullptr, "the mechanic's trade row stands");
}

// Presses an object only once the tutorial points at it: the object must be active and have an
// active tutorial element among its children. An object that is merely on the screen does not do.
Routine UITestCrewRacer::PressFramed(std::string path) {
  // The search starts afresh on each call, since the object or its frame may not exist yet when
  // the wait begins. The path is captured by value, so the lambda keeps its own copy.
  auto framed = [path]() -> TutorialElement* {
    SceneObject* found = FindActiveObject(path);
    if (!found) return nullptr;
    for (TutorialElement* element : found->GetComponentsInChildren<TutorialElement>())
      if (element->IsActive()) return element;
    return nullptr;
  };
  co_await WaitFor(
      New<Predicate>("Framed(" + path + ")", [framed] { return framed() != nullptr; }));
  Ref<SceneObject> target = framed()->GameObject();
  co_await TapFramed(target, true);
}

Routine UITestCrewRacer::RacerTutorial() {
  using TT = wire::TutorialType;
  const Ptr<Profile>& profile = ActiveProfile();
  // Every lobby tutorial before the racer's is played, and the player registered with this
  // client.
  PassTutorials(*profile, {TT::FIRST_CAREER_RACE, TT::UPGRADE_NITRO, TT::CAR_SERIES,
                           TT::UPGRADE_CAR, TT::FIRST_SWITCH_CAR, TT::RTB_EVENT});
  auto tutorials = DependencyInjector::Resolve<TutorialsManager>();
  // The lobby is loaded after the earlier tutorials are marked as played, so that the racer's
  // tutorial is the one to come up.
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  // Each step waits for its own frame, so these presses also check the tutorial's order: racer,
  // slot, car list, car, start. A step framed out of turn would leave the wait unmet.
  co_await PressFramed("Navigation/Panel-CREW/Racer");
  co_await WaitScreenAppeared<CrewRacerScreen>();
  co_await PressFramed("EventContent/Event3h");
  co_await PressFramed("LowMenu/Button_ChangeCar");
  // A car that the current career stage does not ask for.
  co_await PressFramed("PlayerCars/SupportObject");
  co_await PressFramed("LowMenu/AdditionalBtns/Button_START");
  // Both parts are needed: the tutorial must be recorded as completed, and none may still be
  // active when the menu is checked.
  co_await WaitFor(New<Predicate>("the racer's tutorial is over", [tutorials] {
    return tutorials->IsTutorialCompleted(TT::RACER) && !tutorials->IsTutorialActive();
  }));
  co_await CheckRaceIsRunning();
}
