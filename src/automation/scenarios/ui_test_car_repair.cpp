#include "automation/scenarios/ui_test_car_repair.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "cars/garage/car_select_screen.h"
#include "cars/garage/garage_screen.h"
#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "offline/offline_mode_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/modes/game_event_race.h"
#include "race/screens/repair_choice_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "wire/PlayerCar.h"

REFLECT(UITestCarRepair, UITestWithRaces);
UI_TEST_FIXTURE(UITestCarRepair)
UI_TEST(UITestCarRepair, RepairFromCarSelect)
UI_TEST(UITestCarRepair, EngineStartIsLockedForBrokenCar)
UI_TEST(UITestCarRepair, RepairFromQuickSelectInLobby)
UI_TEST(UITestCarRepair, RepairFromQuickSelectInGarage)
UI_TEST(UITestCarRepair, RepairFromGarage)
UI_TEST(UITestCarRepair, RepairCarFromBriefing)
UI_SET_UP(UITestCarRepair, Init)

namespace {

// The label at the path (found as the scenarios find objects) shows the text.
Ptr<WaitCondition> LabelShows(const std::string& path, const std::string& text) {
  return New<Predicate>("LabelShows(" + path + ", " + text + ")", [path, text] {
    SceneObject* o = FindActiveObject(path);
    UiText* label = o ? o->GetComponent<UiText>() : nullptr;
    return label && label->Text() == text;
  });
}

}  // namespace

std::string UITestCarRepair::QuickSelect(int n) {
  return "Element-CarTile-QuickSelect-" + std::to_string(n);
}

Routine UITestCarRepair::Init() {
  settings_ = DependencyInjector::Resolve<Settings>();
  const Ptr<Profile>& profile = settings_->Profile();
  profile->Thrift()->SetFunds(1000000);
  profile->Thrift()->SetPremiumFunds(100);
  profile->PlayerCars = New<PlayerCars>(settings_->Cars());
  auto offline = DependencyInjector::Resolve<OfflineModeManager>();
  for (Ptr<PlayerCar>* car : {&firstCar_, &secondCar_, &thirdCar_}) {
    *car = offline->CreatePlayerCar(Ptr<Cars::Car>());
    profile->PlayerCars->Add(*car);
  }
  Ptr<PlayerCar> current = profile->PlayerCars->CurrentCar();
  current->SetEngineBlown(true);
  current->Thrift()->SetEngineBlownRepairCost(REPAIR_COST);
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
}

Routine UITestCarRepair::CheckRepairSuccessfulRepair() {
  co_await WaitScreenAppeared<RepairChoiceScreen>();
  co_await WaitFor(New<ObjectAppeared>("Screen-RepairChoice/Character"));
  co_await WaitFor(New<ObjectAppeared>("Screen-RepairChoice/InfoBody/Image-brokencar"));
  co_await WaitFor(
      LabelShows("Screen-RepairChoice/LowMenu/Button/Text",
                 Localize("engineRepairConfirmYes") + " ~" + std::to_string(REPAIR_COST)));
  co_await Press("Screen-RepairChoice/LowMenu/Button");
  co_await WaitScreenDisappeared<RepairChoiceScreen>();
  co_await WaitFor(New<ComponentAppeared<Ticker>>());
}

Routine UITestCarRepair::CheckBrokenCarIcon(std::string name, bool isActive) {
  if (isActive) {
    co_await WaitFor(New<ObjectAppeared>(name));
  } else {
    co_await WaitFor(New<ObjectDisappeared>(name));
  }
}

// The customization stays offered for a broken car: only the upgrade gives way to the repair.
Routine UITestCarRepair::CheckBrokenCarElementsInGarage() {
  co_await WaitFor(New<ObjectAppeared>("Btn-Customize"));
  co_await WaitFor(New<ObjectDisappeared>("Btn-Upgrade"));
  co_await WaitFor(New<ObjectAppeared>("Btn-Repair"));
}

Routine UITestCarRepair::CheckNonBrokenCarElementsInGarage() {
  co_await WaitFor(New<ObjectDisappeared>("Btn-Repair"));
  co_await WaitFor(New<ObjectAppeared>("Btn-Customize"));
}

Routine UITestCarRepair::OpenGarage() {
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-MyCars");
  co_await WaitScreenAppeared<GarageScreen>();
}

Routine UITestCarRepair::OpenCarSelect() {
  co_await Press("Button-CarInfo");
  co_await WaitScreenAppeared<CarSelectScreen>();
}

Routine UITestCarRepair::RepairFromGarage() {
  co_await OpenGarage();
  co_await OpenCarSelect();
  co_await CheckBrokenCarIcon(QuickSelect(22) + "/canvasGroup/Status-Layer/StatusBrokenCar", true);
  co_await PressBack();
  co_await WaitScreenAppeared<GarageScreen>();
  co_await CheckBrokenCarElementsInGarage();
  co_await Press("Btn-Repair");
  co_await CheckRepairSuccessfulRepair();
  co_await OpenCarSelect();
  co_await CheckBrokenCarIcon(QuickSelect(22) + "/canvasGroup/Status-Layer/StatusBrokenCar", false);
  co_await PressBack();
  co_await WaitScreenAppeared<GarageScreen>();
  co_await CheckNonBrokenCarElementsInGarage();
}

Routine UITestCarRepair::RepairFromQuickSelectInGarage() {
  co_await OpenGarage();
  co_await CheckBrokenCarElementsInGarage();
  co_await OpenCarSelect();
  co_await CheckBrokenCarIcon(QuickSelect(22) + "/canvasGroup/Status-Layer/StatusBrokenCar", true);
  co_await Press(QuickSelect(23));
  co_await WaitFor(New<ObjectAppeared>(QuickSelect(23) + "/Selector"));
  co_await WaitFor(
      LabelShows(QuickSelect(23) + "/Selector/Button/Text", Localize("labelEngineRepair")));
  co_await Press(QuickSelect(23) + "/Selector");
  co_await CheckRepairSuccessfulRepair();
  co_await PressBack();
  co_await WaitScreenAppeared<GarageScreen>();
  co_await CheckNonBrokenCarElementsInGarage();
}

Routine UITestCarRepair::RepairFromQuickSelectInLobby() {
  co_await OpenCarSelect();
  co_await CheckBrokenCarIcon(QuickSelect(22) + "/canvasGroup/Status-Layer/StatusBrokenCar", true);
  co_await Press(QuickSelect(23));
  co_await WaitFor(
      LabelShows(QuickSelect(23) + "/Selector/Button/Text", Localize("labelEngineRepair")));
  co_await Press(QuickSelect(23) + "/Selector");
  co_await CheckRepairSuccessfulRepair();
  Check(!settings_->Profile()->PlayerCars->CurrentCar()->EngineBlown(), "the car is repaired");
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
}

Routine UITestCarRepair::EngineStartIsLockedForBrokenCar() {
  co_await OpenGarage();
  co_await WaitFor(New<ObjectDisappeared>("EngineSoundTest/Engine/Button-Start"));
  co_await WaitFor(New<ObjectDisappeared>("EngineSoundTest/Button-Share"));
  co_await Press("Btn-Repair");
  co_await CheckRepairSuccessfulRepair();
  co_await WaitFor(New<ObjectAppeared>("EngineSoundTest/Engine/Button-Start"));
}

Routine UITestCarRepair::RepairFromCarSelect() {
  settings_->Profile()->PlayerCars->CurrentCar()->SetEngineBlown(false);
  Ptr<PlayerCar> second = settings_->Profile()->PlayerCars->GetCarById(secondCar_->Id());
  second->Thrift()->SetEngineBlownRepairCost(REPAIR_COST);
  second->SetEngineBlown(true);
  co_await OpenGarage();
  co_await OpenCarSelect();
  co_await CheckBrokenCarIcon(QuickSelect(20) + "/canvasGroup/Status-Layer/StatusBrokenCar", false);
  co_await CheckBrokenCarIcon(QuickSelect(21) + "/canvasGroup/Status-Layer/StatusBrokenCar", true);
  co_await Press(QuickSelect(21));
  co_await Seconds{1};
  co_await Press(QuickSelect(21) + "/Selector");
  co_await CheckRepairSuccessfulRepair();
  co_await PressBack();
  co_await WaitScreenAppeared<GarageScreen>();
  co_await OpenCarSelect();
  co_await CheckBrokenCarIcon(QuickSelect(20) + "/canvasGroup/Status-Layer/StatusBrokenCar", false);
  co_await CheckBrokenCarIcon(QuickSelect(21) + "/canvasGroup/Status-Layer/StatusBrokenCar", false);
}

Routine UITestCarRepair::RepairCarFromBriefing() {
  co_await Press("NavigationButtons/Button-5");
  co_await Seconds{1};
  co_await Press("EventTile-SPECIAL_RACE_SET");
  co_await Press("Button-Race");
  co_await CheckRepairSuccessfulRepair();
  // The repaired car goes on to the race by itself; a briefing still showing is started again.
  auto ui = DependencyInjector::Resolve<UIManager>();
  auto race = New<SceneLoadedStartsWith>("Race");
  co_await WaitFor(New<Predicate>("RaceOrItsButton", [ui, race] {
    return race->Satisfied() || ui->HasSceneLoadingOperation() ||
           FindActiveObject("Button-Race") != nullptr;
  }));
  if (!race->Satisfied() && !ui->HasSceneLoadingOperation()) co_await Press("Button-Race");
  co_await WaitFor(New<SceneLoadedStartsWith>("Race"));
  co_await WaitFor(New<ComponentAppeared<GameEventRace>>());
}
