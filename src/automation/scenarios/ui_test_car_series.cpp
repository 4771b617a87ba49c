#include "automation/scenarios/ui_test_car_series.h"

#include "race/hud/drag_hud.h"

#include "automation/test_registry.h"
#include "automation/tests_runner.h"
#include "automation/wait_conditions.h"
#include "career/car_series_screen.h"
#include "career/rating_ladder_screen.h"
#include "cars/garage/car_select_screen.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "lobby/lobby_screen.h"
#include "offline/offline_mode_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "race/modes/car_series_race.h"
#include "race/results/race_result_screen.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/widgets/planimator.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/CarClassTier.h"
#include "wire/CarSeries.h"
#include "wire/CarSeriesData.h"
#include "wire/CarSeriesSeriePrizeData.h"
#include "wire/CarSeriesSet.h"
#include "wire/CarSeriesSets.h"
#include "wire/Distance.h"
#include "wire/EventRestrictions.h"
#include "wire/PrizeAwardResult.h"
#include "wire/SpecialSeries.h"
#include "wire/Tier.h"
#include "wire/codec.h"

REFLECT(UITestCarSeries, UITestCareer);
UI_TEST_FIXTURE(UITestCarSeries)
UI_SET_UP(UITestCarSeries, Init)
UI_TEST(UITestCarSeries, CheckStageListAndRaceList)
UI_TEST(UITestCarSeries, JustRace)
UI_TEST(UITestCarSeries, RaceTileActions)
UI_TEST(UITestCarSeries, RaceEndAnimation)
UI_TEST(UITestCarSeries, StageEndAnimation)
UI_TEST(UITestCarSeries, GroupMarker)
UI_TEST(UITestCarSeries, RatingLadderDistances)
UI_TEST(UITestCarSeries, RaceAndComeBack)

namespace {

UIManager& Ui() {
  return *DependencyInjector::Resolve<UIManager>();
}

Ptr<wire::CarSeries> Series(int index) {
  const auto& data = DependencyInjector::Resolve<Settings>()->Profile()->CarSeriesData;
  const auto& set = (*data->CarSeriesSets()->Sets())[static_cast<size_t>(data->CurrentSet())];
  return (*set->Series())[static_cast<size_t>(index)];
}

// The lobby's tiles are built in columns by their pages: found by name.
std::string LobbyTilePath(const std::string& tile) {
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  if (!lobby) return tile;
  for (LobbyTile* t : lobby->GameObject()->GetComponentsInChildren<LobbyTile>(true)) {
    if (t->GameObject()->Name() == tile) return t->GameObject()->Path();
  }
  return tile;
}

std::string SeriesTile(int s) {
  return Format("Element-CarSeries-StageTile-{0}", s);
}
std::string SeriesRaceTile(int s, int r) {
  return Format("Element-CarSeries-RaceTile-{0}-{1}", s, r);
}

Planimator* StateAnimator(SceneObject* o) {
  if (!o) return nullptr;
  if (auto* p = o->GetComponent<Planimator>()) return p;
  return o->GetComponentInChildren<Planimator>();
}

}  // namespace

SceneObject* UITestCarSeries::FindInSeries(const std::string& path) {
  auto* screen = Ui().GetScreen<CarSeriesScreen>();
  if (!screen) return nullptr;
  SceneObject* root = screen->GameObject();
  for (const char* holder : {"Content/StageList/Content/", "Content/RaceList/Content/",
                             "Content/Placeholder/", "Content/Footer/", ""}) {
    SceneObject* found = root->Find(std::string(holder) + path);
    if (found && found->ActiveInHierarchy()) return found;
  }
  return nullptr;
}

Routine UITestCarSeries::SeriesAppears(std::string path) {
  co_await WaitFor(
      New<Predicate>("Appeared(" + path + ")", [path] { return FindInSeries(path) != nullptr; }));
}

Routine UITestCarSeries::SeriesDisappears(std::string path) {
  co_await WaitFor(New<Predicate>("Disappeared(" + path + ")",
                                  [path] { return FindInSeries(path) == nullptr; }));
}

Routine UITestCarSeries::PressInSeries(std::string path) {
  co_await SeriesAppears(path);
  co_await Press(FindInSeries(path)->Path());
}

Routine UITestCarSeries::WaitSeriesState(std::string path, std::string state) {
  co_await SeriesAppears(path);
  Ref<SceneObject> tile = FindInSeries(path);
  co_await WaitFor(New<Predicate>(Format("PlanimatorState({0}, {1})", path, state), [tile, state] {
    Planimator* p = StateAnimator(tile.get());
    return p && p->CurrentStateName() == state;
  }));
}

Routine UITestCarSeries::OpenCarSeries() {
  co_await Press(LobbyTilePath(LOBBY_TILE));
  co_await WaitFor(New<ScreenAppeared<CarSeriesScreen>>());
  co_await WaitSeconds(0.3f);
}

Routine UITestCarSeries::CheckStageListAndRaceList() {
  co_await LoadLobbyHome();
  co_await OpenCarSeries();
  // The offline car is a street racer: the C series is open, the D and B series are locked,
  // and the last series, which admits any class, is open too.
  co_await WaitSeriesState(SeriesTile(1), "Normal");
  co_await WaitSeriesState(SeriesTile(0), "Locked");
  co_await WaitSeriesState(SeriesTile(2), "Locked");
  co_await WaitSeriesState(SeriesTile(9), "Normal");
  co_await PressInSeries(SeriesTile(1));
  co_await WaitSeconds(0.5f);
  co_await SeriesAppears(SeriesTile(1) + "-RaceHeader");
  co_await SeriesDisappears(SeriesTile(0));
  co_await WaitSeriesState(SeriesRaceTile(1, 0), "Highlighted");
  for (int r = 1; r < 4; ++r) co_await WaitSeriesState(SeriesRaceTile(1, r), "Normal");
  co_await SeriesAppears("Element-CarSeries-RaceFooter");
  co_await WaitSeconds(0.3f);
  if (TestsRunner* runner = TestsRunner::Running()) runner->SavePictureOf("RaceList");
  co_await PressBack();
  co_await SeriesAppears(SeriesTile(0));
  co_await PressBack();
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
  // A finished series shows its tick and does not open.
  Series(1)->SetCurrentRaceNr(30);
  co_await Press(LobbyTilePath(LOBBY_TILE));
  co_await WaitFor(New<ScreenAppeared<CarSeriesScreen>>());
  co_await WaitSeriesState(SeriesTile(1), "Completed");
  // The list opens at the series that is due, far from the finished one: it is scrolled to
  // the tile first, as the player would.
  CareerScreenSkeleton* skeleton = Ui().GetScreen<CarSeriesScreen>()->screenSkeleton.get();
  skeleton->SnapToMinBound(skeleton->StageList.get(), FindInSeries(SeriesTile(1)), false);
  co_await PressInSeries(SeriesTile(1));
  co_await WaitSeconds(0.2f);
  co_await SeriesAppears(SeriesTile(9));
}

Routine UITestCarSeries::RaceEndAnimation() {
  auto session = DependencyInjector::Resolve<Settings>()->Profile()->Session;
  session->CarSeriesRaceCompleted = true;
  session->CurrentCarSeriesSetIndex = 0;
  session->CurrentCarSeriesStageIndex = 1;
  Series(1)->SetCurrentRaceNr(1);
  co_await LoadLobbyHome();
  co_await Press(LobbyTilePath(LOBBY_TILE));
  co_await WaitFor(New<BoolCondition>([] { return Ui().GetScreen<CarSeriesScreen>() != nullptr; }));
  Ui().GetScreen<CarSeriesScreen>()->InitAfterRace({});
  co_await SeriesAppears(SeriesTile(1) + "-RaceHeader");
  co_await WaitSeriesState(SeriesRaceTile(1, 0), "RaceComplete");
  co_await WaitSeriesState(SeriesRaceTile(1, 1), "Highlighted");
  co_await WaitSeriesState(SeriesRaceTile(1, 2), "Normal");
}

Routine UITestCarSeries::GroupMarker() {
  Series(9)->SetCurrentRaceNr(30);
  co_await LoadLobbyHome();
  co_await OpenCarSeries();
  co_await SeriesAppears("Element-CarSeries-SpecialMarker-InProgress");
  co_await SeriesAppears("Element-CarSeries-SpecialMarker-Restricted");
  co_await SeriesAppears("Element-CarSeries-SpecialMarker-Completed");
  co_await PressBack();
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
  Series(0)->SetSpecialSeries(wire::SpecialSeries::SpecialSeries_1);
  Series(1)->SetSpecialSeries(wire::SpecialSeries::SpecialSeries_2);
  co_await Press(LobbyTilePath(LOBBY_TILE));
  co_await WaitFor(New<ScreenAppeared<CarSeriesScreen>>());
  co_await SeriesAppears("Element-CarSeries-SpecialMarker-SpecialSeries_1");
  co_await SeriesAppears("Element-CarSeries-SpecialMarker-SpecialSeries_2");
}

Routine UITestCarSeries::RatingLadderDistances() {
  co_await LoadLobbyHome();
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  co_await Press(lobby->GameObject()->Path() + "/Pages/Page-Home/Hub/NavigationButtons/Button-5");
  co_await Press(LobbyTilePath("EventTile-RATING_LADDER"));
  co_await WaitFor(New<ScreenAppeared<EventRatingLadderScreen>>());
  auto* ladder = Ui().GetScreen<EventRatingLadderScreen>();
  std::string row = ladder->GameObject()->Path() + "/Distance/";
  Check(ladder->distanceRanges->Toggles().size() == 4, "a toggle per ladder distance");
  Check(ladder->distanceRanges->Selected() &&
            ladder->distanceRanges->Selected()->Distance() == wire::Distance::DISTANCE_1,
        "the mile at first");
  co_await Press(row + "01-Radio-1-8");
  Check(ladder->LastDistance() == wire::Distance::DISTANCE_1_8, "the chosen distance is kept");
  co_await PressBack();
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
  co_await Press(LobbyTilePath("EventTile-RATING_LADDER"));
  co_await WaitFor(New<ScreenAppeared<EventRatingLadderScreen>>());
  ladder = Ui().GetScreen<EventRatingLadderScreen>();
  Check(ladder->distanceRanges->Selected()->Distance() == wire::Distance::DISTANCE_1_8,
        "the ladder opens at the distance last chosen");
}

// Races race `race` of series `series` from the car-series screen and continues from the
// result screen.
Routine UITestCarSeries::RaceSeriesRace(int series, int race) {
  co_await PressInSeries(SeriesTile(series));
  co_await PressInSeries(SeriesRaceTile(series, race) + "/RaceContent");
  co_await WaitFor(New<ComponentAppeared<CarSeriesRace>>());
  co_await RunRaceOnPerfects();
  co_await CloseRewardBoxes();
  co_await WaitFor(New<ScreenAppeared<RaceResultScreen>>());
  auto* result = Ui().GetScreen<RaceResultScreen>();
  co_await Press(result->GameObject()->Path() + "/Footer/" + ResultButtonContinue);
}

Routine UITestCarSeries::RaceAndComeBack() {
  co_await LoadLobbyHome();
  co_await OpenCarSeries();
  Series(9)->SetCurrentRaceNr(0);
  co_await RaceSeriesRace(9, 0);
  // The race comes back to its series' race list, one race further.
  co_await WaitFor(New<ScreenAppeared<CarSeriesScreen>>());
  co_await SeriesAppears(SeriesTile(9) + "-RaceHeader");
  Check(Series(9)->CurrentRaceNr() == 1, "the series moved on by one race");
  co_await WaitSeriesState(SeriesRaceTile(9, 0), "RaceComplete");
  co_await WaitSeriesState(SeriesRaceTile(9, 1), "Highlighted");
  // Back twice: the series list, then the lobby.
  co_await PressBack();
  co_await SeriesAppears(SeriesTile(0));
  co_await PressBack();
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
  Check(Ui().IsInputEnabled(), "input is unlocked");
}

Routine UITestCarSeries::StageEndAnimation() {
  co_await LoadLobbyHome();
  co_await OpenCarSeries();
  Series(9)->SetCurrentRaceNr(29);
  co_await RaceSeriesRace(9, 29);
  // The series prize shows in the rewards popup before the series screen; claiming takes it.
  co_await WaitFor(New<ScreenAppeared<MultiRewardPopupScreen>>());
  Check(Series(9)->CurrentRaceNr() == 30, "the series is complete");
  const auto& prize = DependencyInjector::Resolve<Settings>()->Profile()->CarSeriesSeriePrizeData;
  Check(prize && prize->SeriePrizeAwardResult(), "the series prize waits to be shown");
  auto* popup = Ui().GetScreen<MultiRewardPopupScreen>();
  co_await Press(popup->GameObject()->Path() + "/Panel/Claim");
  co_await WaitFor(New<ScreenAppeared<CarSeriesScreen>>());
  Check(!prize || !prize->SeriePrizeAwardResult(), "the series prize was taken");
  co_await WaitFor(New<BoolCondition>([] { return Ui().IsInputEnabled(); }));
}

Routine UITestCarSeries::JustRace() {
  // The series that admits any class races the offline car as it is.
  co_await LoadLobbyHome();
  co_await OpenCarSeries();
  co_await PressInSeries(SeriesTile(9));
  co_await PressInSeries(SeriesRaceTile(9, 0) + "/RaceContent");
  co_await WaitFor(New<ComponentAppeared<DragHud>>());
}

Routine UITestCarSeries::RaceTileActions() {
  // The first series admits street compact cars only, and none is owned: its due race leads
  // to the car dealer.
  auto& cars = *DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars;
  std::vector<Ptr<PlayerCar>> owned = cars.Items();
  for (const auto& car : owned) {
    if (car->Tier() == wire::Tier::STREET && car->Class() == wire::CarClass::COMPACT_SPORTS) {
      cars.RemoveCar(car->Id());
    }
  }
  auto restrictions = New<wire::EventRestrictions>();
  auto tiers = New<Set<Ptr<wire::CarClassTier>>>();
  auto pair = New<wire::CarClassTier>();
  pair->SetTier(wire::Tier::STREET);
  pair->SetCarClass(wire::CarClass::COMPACT_SPORTS);
  tiers->Add(pair);
  restrictions->SetCarClassTiers(tiers);
  Series(0)->SetRestrictions(restrictions);
  co_await LoadLobbyHome();
  co_await OpenCarSeries();
  co_await PressInSeries(SeriesTile(0));
  co_await PressInSeries(SeriesRaceTile(0, 0) + "/RaceContent");
  co_await WaitFor(New<Predicate>("ActiveScene(Shop)", [] {
    Runtime* runtime = Runtime::Current();
    return runtime && runtime->ActiveScene() && runtime->ActiveScene()->Name() == "Shop";
  }));
  co_await PressBack();
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
  // With a street compact owned beside the current car, the due race opens the car select on
  // its allowed cars; that car's button races it.
  auto settings = DependencyInjector::Resolve<Settings>();
  Ptr<wire::Car> record = wire::Clone(cars.CurrentCar()->StockCar()->Thrift());
  record->SetId(record->Id() + 7000);
  record->SetTier(wire::Tier::STREET);
  record->SetCls(wire::CarClass::COMPACT_SPORTS);
  auto compact = New<Cars::Car>(record);
  settings->Cars()->AddCar(compact);
  Ptr<PlayerCar> suitable =
      DependencyInjector::Resolve<OfflineModeManager>()->CreatePlayerCar(compact);
  cars.Add(suitable);
  co_await OpenCarSeries();
  co_await PressInSeries(SeriesTile(0));
  co_await PressInSeries(SeriesRaceTile(0, 0) + "/RaceContent");
  co_await WaitScreenAppeared<CarSelectScreen>();
  const std::string place =
      Format("List/Element-Category-Allowed/Element-CarTile-Placeholder-{0}", suitable->Id());
  co_await WaitFor(New<Predicate>("TileIn(" + place + ")", [place] {
    SceneObject* p = FindActiveObject(place);
    return p && p->ChildCount() > 0;
  }));
  co_await Press(FindActiveObject(place)->Child(0));
  co_await Press(place + "/" + FindActiveObject(place)->Child(0)->Name() + "/Selector");
  co_await WaitFor(New<ComponentAppeared<DragHud>>());
  if (cars.CurrentCar() != suitable) Fail("the race did not take the chosen car");
}
