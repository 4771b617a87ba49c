/*
 * Drives the engine repair through the UI as scripted coroutines, each of which presses objects by
 * name and waits for screens, objects or labels before going on. Init seeds the profile with money
 * and three cars, breaks the current one and loads the lobby, so the scenarios start from there
 * and two of them then move the damage to another car. The routes to the repair differ, but a
 * completed repair ends in CheckRepairSuccessfulRepair, which pays and checks the charge. The
 * scenarios then look at the screen they came from to see that the broken state has gone, or go on
 * to start a race or hand the car to the racer.
 */
#include "automation/scenarios/ui_test_car_repair.h"
#include "automation/presets/offline_crew_presets.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "cars/garage/car_select_screen.h"
#include "cars/garage/garage_screen.h"
#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/modes/game_event_race.h"
#include "race/screens/repair_choice_screen.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "upgrades/crew/crew_racer_screen.h"
#include "wire/PlayerCar.h"

REFLECT(UITestCarRepair, UITestWithRaces);
// Init is named as the set-up and the scenarios lean on it: none of them fills settings_ or
// creates the cars itself. Shared steps such as RepairFromQuickSelect are not listed here, since
// they run when a scenario awaits them.
UI_TEST_FIXTURE(UITestCarRepair)
UI_SET_UP(UITestCarRepair, Init)
UI_TEST(UITestCarRepair, RepairFromGarage)
UI_TEST(UITestCarRepair, RepairFromQuickSelectInGarage)
UI_TEST(UITestCarRepair, RepairFromQuickSelectInLobby)
UI_TEST(UITestCarRepair, EngineStartIsLockedForBrokenCar)
UI_TEST(UITestCarRepair, RepairFromCarSelect)
UI_TEST(UITestCarRepair, RepairFromUpgradeTile)
UI_TEST(UITestCarRepair, RepairFromCustomizationTile)
UI_TEST(UITestCarRepair, RepairCarFromRacer)
UI_TEST(UITestCarRepair, CancelRepairCarFromRacer)
UI_TEST(UITestCarRepair, RepairCarFromBriefing)

std::string UITestCarRepair::QuickSelect(int n) {
  return "Element-CarTile-QuickSelect-" + std::to_string(n);
}

// The icon's path hangs below the tile's own name, so 22 gives
// "Element-CarTile-QuickSelect-22/canvasGroup/Status-Layer/StatusBrokenCar". A change to the tile
// name in QuickSelect therefore carries over to the icon and to the Selector paths.
std::string UITestCarRepair::QuickSelectBrokenIcon(int n) {
  return QuickSelect(n) + "/canvasGroup/Status-Layer/StatusBrokenCar";
}

Routine UITestCarRepair::Init() {
  settings_ = DependencyInjector::Resolve<Settings>();
  const Ptr<Profile>& profile = settings_->Profile();
  profile->Thrift()->SetFunds(1000000);
  profile->Thrift()->SetPremiumFunds(100);
  // The new collection replaces the profile's before the cars are added, so the additions and the
  // CurrentCar call below all go to the same object.
  profile->PlayerCars = New<PlayerCars>(settings_->Cars());
  for (Ptr<PlayerCar>* car : {&firstCar_, &secondCar_, &thirdCar_}) {
    *car = DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(Ptr<Cars::Car>());
    profile->PlayerCars->Add(*car);
  }
  // The car to break is whichever one the collection reports as current, not firstCar_ by name, so
  // the lobby and garage checks follow the current car.
  Ptr<PlayerCar> current = profile->PlayerCars->CurrentCar();
  current->SetEngineBlown(true);
  current->Thrift()->SetEngineBlownRepairCost(REPAIR_COST);
  // The expected price is kept beside the car's own: CheckRepairSuccessfulRepair builds the button
  // label from repairCost_, so a scenario that prices another car sets both.
  repairCost_ = REPAIR_COST;
  // Profile and cars are complete before the lobby loads, so its screens come up over the seeded
  // state and need no refresh.
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
}

// Expects that the caller has already triggered the repair choice, and returns with that screen
// closed and the repair paid. Callers that have waited for RepairChoiceScreen themselves may still
// call it, because it only waits for the same screen again.
Routine UITestCarRepair::CheckRepairSuccessfulRepair() {
  co_await WaitScreenAppeared<RepairChoiceScreen>();
  co_await WaitFor(New<ObjectAppeared>("Screen-RepairChoice/Character"));
  co_await WaitFor(New<ObjectAppeared>("Screen-RepairChoice/InfoBody/Image-brokencar"));
  co_await AssertLabel("Screen-RepairChoice/InfoBody/Text", Localize("CAR_ENGINE_BLOWN"));
  co_await AssertLabel("Screen-RepairChoice/LowMenu/Button/Text",
                       Localize("engineRepairConfirmYes") + " ~" + std::to_string(repairCost_));
  // Read just before the confirming press so that the difference covers this repair alone: at a
  // cost of 50, a reading of 1000000 must become 999950.
  const int32_t funds = settings_->Profile()->Funds();
  co_await Press("Screen-RepairChoice/LowMenu/Button");
  co_await WaitScreenDisappeared<RepairChoiceScreen>();
  // The ticker is awaited before the funds are compared, so the comparison comes after the UI has
  // announced the repair.
  co_await WaitFor(New<ComponentAppeared<Ticker>>());
  co_await AssertLabel("Ticker/BG-Ticker/Text", Localize("labelRepairTicker"));
  // The repair is charged once, at the cost the broken car was given.
  Check(settings_->Profile()->Funds() == funds - REPAIR_COST,
        "the repair took " + std::to_string(REPAIR_COST) + " cash: " + std::to_string(funds) +
            " became " + std::to_string(settings_->Profile()->Funds()));
}

// The name is taken by value, so the coroutine frame owns its copy while the wait is suspended. It
// is the full path of the icon, and false waits for the icon to be gone.
Routine UITestCarRepair::CheckBrokenCarIcon(std::string name, bool isActive) {
  if (isActive) {
    co_await WaitFor(New<ObjectAppeared>(name));
  } else {
    co_await WaitFor(New<ObjectDisappeared>(name));
  }
}

// The garage keeps its customization button for a broken car (the garage shows it always): only
// the upgrade gives way to the repair.
Routine UITestCarRepair::CheckBrokenCarElementsInGarage() {
  co_await WaitFor(New<ObjectAppeared>("Btn-Customize"));
  co_await WaitFor(New<ObjectDisappeared>("Btn-Upgrade"));
  co_await WaitFor(New<ObjectAppeared>("Btn-Repair"));
}

// The counterpart of the broken check, with Btn-Repair and Btn-Upgrade swapped. Btn-Customize is
// expected in both.
Routine UITestCarRepair::CheckNonBrokenCarElementsInGarage() {
  co_await WaitFor(New<ObjectDisappeared>("Btn-Repair"));
  co_await WaitFor(New<ObjectAppeared>("Btn-Upgrade"));
  co_await WaitFor(New<ObjectAppeared>("Btn-Customize"));
}

Routine UITestCarRepair::OpenGarage() {
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-MyCars");
  co_await WaitScreenAppeared<GarageScreen>();
}

// Relies only on Button-CarInfo being in reach, which is why it serves both the garage and the
// lobby's garage page.
Routine UITestCarRepair::OpenCarSelect() {
  co_await Press("Button-CarInfo");
  co_await WaitScreenAppeared<CarSelectScreen>();
}

Routine UITestCarRepair::OpenCrewRacer() {
  co_await Press("NavigationButtons/Button-3");
  co_await Press("Panel-CREW/Racer");
  co_await WaitScreenAppeared<CrewRacerScreen>();
}

// The broken mark sits on a car select tile while the repair button sits in the garage, so the
// route goes into car select, back out to repair, and in again to see the mark gone.
Routine UITestCarRepair::RepairFromGarage() {
  co_await OpenGarage();
  co_await OpenCarSelect();
  co_await CheckBrokenCarIcon(QuickSelectBrokenIcon(22), true);
  co_await PressBack();
  co_await WaitScreenAppeared<GarageScreen>();
  co_await CheckBrokenCarElementsInGarage();
  co_await Press("Btn-Repair");
  co_await CheckRepairSuccessfulRepair();
  co_await OpenCarSelect();
  co_await CheckBrokenCarIcon(QuickSelectBrokenIcon(22), false);
  co_await PressBack();
  co_await WaitScreenAppeared<GarageScreen>();
  co_await CheckNonBrokenCarElementsInGarage();
}

// Starts wherever Button-CarInfo can be pressed and ends with car select still open, so the caller
// has to press back itself.
Routine UITestCarRepair::RepairFromQuickSelect() {
  co_await OpenCarSelect();
  co_await CheckBrokenCarIcon(QuickSelectBrokenIcon(22), true);
  co_await Press(QuickSelect(23));
  // The repair takes two presses: the first on the tile brings up its Selector, the second on the
  // Selector opens the repair choice. Without this wait the label check and second press could
  // come before the Selector exists.
  co_await WaitFor(New<ObjectAppeared>(QuickSelect(23) + "/Selector"));
  co_await AssertLabel(QuickSelect(23) + "/Selector/Button/Text", Localize("labelEngineRepair"));
  co_await Press(QuickSelect(23) + "/Selector");
  co_await WaitScreenAppeared<RepairChoiceScreen>();
  co_await CheckRepairSuccessfulRepair();
}

Routine UITestCarRepair::RepairFromQuickSelectInGarage() {
  co_await OpenGarage();
  co_await CheckBrokenCarElementsInGarage();
  co_await RepairFromQuickSelect();
  co_await PressBack();
  co_await CheckNonBrokenCarElementsInGarage();
}

Routine UITestCarRepair::RepairFromQuickSelectInLobby() {
  co_await Press("NavigationButtons/Button-2");
  co_await CheckBrokenCarIcon("Tile-Upgrades/BrokenCar", true);
  co_await CheckBrokenCarIcon("Tile-Customization/BrokenCar", true);
  co_await RepairFromQuickSelect();
  co_await CheckBrokenCarIcon("Tile-Upgrades/BrokenCar", false);
  co_await CheckBrokenCarIcon("Tile-Customization/BrokenCar", false);
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
  // With the car repaired, one press of Button-Race has to lead straight into the race; no repair
  // choice is handled on this path, unlike in RepairCarFromBriefing.
  co_await Press("NavigationButtons/Button-5");
  co_await Seconds{1};
  co_await Press("EventTile-SPECIAL_RACE_SET");
  co_await Press("Button-Race");
  co_await WaitFor(New<SceneLoadedStartsWith>("Race"));
  // The scene wait matches by prefix, so any scene whose name starts with "Race" passes it; the
  // component wait confirms that the event race itself is running.
  co_await WaitFor(New<ComponentAppeared<GameEventRace>>());
}

// Start and Share must both be absent while the car is broken. After the repair only Start is
// awaited.
Routine UITestCarRepair::EngineStartIsLockedForBrokenCar() {
  co_await OpenGarage();
  co_await WaitFor(New<ObjectDisappeared>("EngineSoundTest/Button-Start"));
  co_await WaitFor(New<ObjectDisappeared>("EngineSoundTest/Button-Share"));
  co_await Press("Btn-Repair");
  co_await CheckRepairSuccessfulRepair();
  co_await WaitFor(New<ObjectAppeared>("EngineSoundTest/Button-Start"));
}

Routine UITestCarRepair::RepairFromCarSelect() {
  // The current car is mended before the second is broken. In this order the second car ends up
  // broken even if it happens to be the current one.
  settings_->Profile()->PlayerCars->CurrentCar()->SetEngineBlown(false);
  Ptr<PlayerCar> second = settings_->Profile()->PlayerCars->GetCarById(secondCar_->Id());
  second->Thrift()->SetEngineBlownRepairCost(REPAIR_COST);
  repairCost_ = REPAIR_COST;
  second->SetEngineBlown(true);
  co_await OpenGarage();
  co_await OpenCarSelect();
  // Checking an unmarked tile next to the marked one shows that the mark follows the broken car
  // and is not put on every tile.
  co_await CheckBrokenCarIcon(QuickSelectBrokenIcon(20), false);
  co_await CheckBrokenCarIcon(QuickSelectBrokenIcon(21), true);
  co_await Press(QuickSelect(21));
  co_await Seconds{1};
  co_await Press(QuickSelect(21) + "/Selector");
  co_await WaitScreenAppeared<RepairChoiceScreen>();
  co_await CheckRepairSuccessfulRepair();
  co_await PressBack();
  co_await WaitScreenAppeared<GarageScreen>();
  co_await OpenCarSelect();
  co_await CheckBrokenCarIcon(QuickSelectBrokenIcon(20), false);
  co_await CheckBrokenCarIcon(QuickSelectBrokenIcon(21), false);
}

// The tile name serves twice: as the object to press and as the parent of its icon, so
// "Tile-Upgrades" is checked at "Tile-Upgrades/BrokenCar". Pressing the tile of a broken car must
// open the repair choice directly.
Routine UITestCarRepair::RepairFromLobbyTile(std::string tile) {
  co_await Press("NavigationButtons/Button-2");
  co_await CheckBrokenCarIcon(tile + "/BrokenCar", true);
  co_await Press(tile);
  co_await CheckRepairSuccessfulRepair();
  co_await CheckBrokenCarIcon(tile + "/BrokenCar", false);
}

Routine UITestCarRepair::RepairFromUpgradeTile() {
  co_await RepairFromLobbyTile("Tile-Upgrades");
}

Routine UITestCarRepair::RepairFromCustomizationTile() {
  co_await RepairFromLobbyTile("Tile-Customization");
}

Routine UITestCarRepair::RepairCarFromRacer() {
  const Ptr<PlayerCars>& cars = settings_->Profile()->PlayerCars;
  Ptr<PlayerCar> third = cars->GetCarById(thirdCar_->Id());
  third->Thrift()->SetEngineBlownRepairCost(REPAIR_COST);
  repairCost_ = REPAIR_COST;
  // As in RepairFromCarSelect, the old damage is cleared before the new is set, so the third car
  // is left broken whichever car is current.
  cars->CurrentCar()->SetEngineBlown(false);
  third->SetEngineBlown(true);
  // The crew preset is applied before the racer screen opens, so the screen is built over it.
  OfflineCrewPresets::InitCrewMemberRacer();
  co_await OpenCrewRacer();
  co_await Press("Button_ChangeCar");
  co_await CheckBrokenCarIcon(
      "PlayerCars/SupportObject/Content/Element-CarTile-Racer-2/Icons-Layer/BrokenCar", true);
  co_await Press("Element-CarTile-Racer-2");
  co_await CheckRepairSuccessfulRepair();
  // No second press on the tile is made: once the repair is paid, the racer must hold the car and
  // offer the start at once.
  co_await WaitFor(New<ObjectAppeared>("Screen-CrewRacer/LowMenu/AdditionalBtns/Button_START"));
  co_await AssertLabel("Text-RacerHoldTheCar", Localize("labelCrewRacerTakeCar"));
  co_await Press("Button_START");
  co_await WaitScreenAppeared<MultiRewardPopupScreen>();
  // The popup is claimed by its button; the screen takes no press on the whole of it.
  co_await Press("Screen-MultiRewardPopup/Panel/Claim");
  co_await WaitScreenAppeared<CrewRacerScreen>();
}

// The choice closed without a repair leaves the racer without a car it can take.
Routine UITestCarRepair::CancelRepairCarFromRacer() {
  // Taken before anything is opened, so the comparison at the end covers the whole visit, not just
  // the closing of the choice.
  const int32_t funds = settings_->Profile()->Funds();
  co_await OpenCrewRacer();
  co_await Press("Button_ChangeCar");
  co_await Press("Element-CarTile-Racer-0");
  co_await WaitScreenAppeared<RepairChoiceScreen>();
  co_await Press(TopPanelButtonBack);
  co_await WaitScreenDisappeared<RepairChoiceScreen>();
  // The menu is awaited first, so that the buttons below it are found absent from a menu that is
  // showing. Button_START is the one RepairCarFromRacer expects after a paid repair.
  co_await WaitFor(New<ObjectAppeared>("Screen-CrewRacer/LowMenu"));
  co_await WaitFor(New<ObjectDisappeared>("Screen-CrewRacer/LowMenu/AdditionalBtns/Button_Finish"));
  co_await WaitFor(New<ObjectAppeared>("Screen-CrewRacer/LowMenu/Button_ChangeCar"));
  co_await WaitFor(New<ObjectDisappeared>("Screen-CrewRacer/LowMenu/AdditionalBtns/Button_START"));
  co_await WaitFor(New<ObjectAppeared>("Text-WrongCar"));
  co_await AssertLabel("Text-WrongCar", Localize("labelCrewRacerOneCarHintBr"));
  // Closing the choice repairs nothing and charges nothing.
  Check(settings_->Profile()->PlayerCars->CurrentCar()->EngineBlown(),
        "the seeded car stays broken when the repair choice is closed");
  // Equality catches a refund as well as a charge; the message gives the amount taken, which would
  // be negative for a refund.
  Check(settings_->Profile()->Funds() == funds,
        "closing the repair choice took " + std::to_string(funds - settings_->Profile()->Funds()) +
            " cash");
}

Routine UITestCarRepair::RepairCarFromBriefing() {
  co_await Press("NavigationButtons/Button-5");
  co_await Seconds{1};
  co_await Press("EventTile-SPECIAL_RACE_SET");
  co_await Press("Button-Race");
  co_await CheckRepairSuccessfulRepair();
  // The briefing runs its race check again once the repair succeeds, so the race may start
  // without the second press. The briefing stays in sight under the repair choice, so its
  // button shows while that start is on its way: give the start a moment, and press only a
  // briefing that is still waiting for it.
  auto ui = DependencyInjector::Resolve<UIManager>();
  // This condition is polled once through Satisfied() rather than awaited, since at this point the
  // race may rightly not have loaded yet.
  auto race = New<SceneLoadedStartsWith>("Race");
  co_await Seconds{1};
  // The press is skipped if the race scene is loaded, if a load is under way, or if the button has
  // gone. For example, a start that began during the second shows up as a loading operation, and
  // the routine goes straight to the waits below.
  if (!race->Satisfied() && !ui->HasSceneLoadingOperation() &&
      FindActiveObject("Button-Race") != nullptr)
    co_await Press("Button-Race");
  co_await WaitFor(New<SceneLoadedStartsWith>("Race"));
  co_await WaitFor(New<ComponentAppeared<GameEventRace>>());
}
