/*
 * Plays through the car-series screen from the lobby: its list of series, the race list inside a
 * series, whole races and the way back from them, and also the distance choice of the rating
 * ladder. Scenarios write progress, restrictions or session flags straight into the profile and
 * then open the screen, whose tiles are found by names built from the series and race numbers.
 * Series and races count from zero, and a series' current race number is the index of the race due
 * next. RaceSeriesRace takes a race from the list to the result screen's continue button, after
 * which the caller waits for the series screen.
 */
#include "automation/scenarios/ui_test_car_series.h"

#include "race/hud/drag_hud.h"

#include "automation/test_registry.h"
#include "automation/tests_runner.h"
#include "automation/wait_conditions.h"
#include "career/car_series_screen.h"
#include "career/rating_ladder_screen.h"
#include "cars/dealer/car_shop_screen.h"
#include "cars/garage/car_select_screen.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "offline/offline_mode_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "race/modes/car_series_race.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_result_stats.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/planimator.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/CarClassTier.h"
#include "wire/CarSeries.h"
#include "wire/CarSeriesData.h"
#include "wire/CarSeriesRace.h"
#include "wire/CarSeriesSeriePrizeData.h"
#include "wire/CarSeriesSet.h"
#include "wire/CarSeriesSets.h"
#include "wire/Distance.h"
#include "wire/EventRestrictions.h"
#include "wire/Opponent.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCarRecords.h"
#include "wire/PrizeAwardResult.h"
#include "wire/ShortOpponentGame.h"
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
UI_TEST(UITestCarSeries, NewRecordAgainstOwnBest)

namespace {

// Series `index` of the first set.
Ptr<wire::CarSeries> FirstSetSeries(int index) {
  // Stays with set 0 whichever set is current, unlike Series below. The object returned belongs to
  // the profile, so setting a value on it changes the player's progress. The index must lie within
  // the set.
  const auto& data = DependencyInjector::Resolve<Settings>()->Profile()->CarSeriesData;
  const auto& set = (*data->CarSeriesSets()->Sets())[0];
  return (*set->Series())[static_cast<size_t>(index)];
}

// Series `index` of the current set.
Ptr<wire::CarSeries> Series(int index) {
  const auto& data = DependencyInjector::Resolve<Settings>()->Profile()->CarSeriesData;
  const auto& set = (*data->CarSeriesSets()->Sets())[static_cast<size_t>(data->CurrentSet())];
  return (*set->Series())[static_cast<size_t>(index)];
}

// SeriesTile(3) is "Element-CarSeries-StageTile-3". The race list's header uses the same name with
// "-RaceHeader" added.
std::string SeriesTile(int s) {
  return Format("Element-CarSeries-StageTile-{0}", s);
}
// The series comes first and the race second, both from zero: SeriesRaceTile(0, 29) is the
// thirtieth race of the first series.
std::string SeriesRaceTile(int s, int r) {
  return Format("Element-CarSeries-RaceTile-{0}-{1}", s, r);
}

// Null while the screen is not open. The pointer does not own the skeleton, so it should be
// fetched again after the screen has been closed and reopened.
CareerScreenSkeleton* SeriesSkeleton() {
  auto* screen = CurrentUIManager().GetScreen<CarSeriesScreen>();
  return screen ? screen->screenSkeleton.get() : nullptr;
}

// The stage list scrolled at once to its end, its last tile at the list's far edge.
void SnapStageListToEnd() {
  if (CareerScreenSkeleton* skeleton = SeriesSkeleton(); skeleton && skeleton->StageList)
    skeleton->StageList->SetNormalizedPosition({1, 0});
}

}  // namespace

// Looked up afresh on each call, because races and back presses close the screen and open it
// again. Null while it is closed.
SceneObject* UITestCarSeries::ListScreen() const {
  auto* screen = CurrentUIManager().GetScreen<CarSeriesScreen>();
  return screen ? screen->GameObject() : nullptr;
}

void UITestCarSeries::ResetWorld() {
  // The base reset goes first, so that the car is given to the world in which the scenario then
  // runs.
  UITestGenericFunctions::ResetWorld();
  GiveStreetCompact();
}

// Ends when the screen has appeared. Scenarios that look at the tiles right away pause a little
// longer for the list.
Routine UITestCarSeries::OpenCarSeries() {
  co_await Press(LOBBY_TILE);
  co_await WaitFor(New<ScreenAppeared<CarSeriesScreen>>());
}

Routine UITestCarSeries::CheckStageListAndRaceList() {
  co_await LoadLobbyHome();
  co_await OpenCarSeries();
  co_await WaitSeconds(0.3f);
  CareerScreenSkeleton* skeleton = SeriesSkeleton();
  // The street compact opens the first series, the street racer the second; the last one
  // admits any class.
  co_await WalkStageList(skeleton, SeriesTile, {0, 3, 6, 8}, [](int i) {
    // Tiles 0, 1 and 9 are open and 2 to 8 are locked, for the reasons given above. Another car in
    // the starting garage would change this line.
    const bool open = i == 0 || i == 1 || i == 9;
    return open ? "Normal" : "Locked";
  });
  co_await EndOfFrame{};
  co_await PressIn(SeriesTile(0));
  co_await WaitSeconds(0.5f);
  co_await Appears(SeriesTile(0) + "-RaceHeader");
  // Entering a series replaces the list of series by its races, so the tiles of the series have to
  // go.
  for (int s = 0; s < 9; ++s) co_await Disappears(SeriesTile(s));
  // The walker knows only race numbers, so the lambda fixes the series at 0.
  co_await WalkRaceList(skeleton, [](int race) { return SeriesRaceTile(0, race); });
  // The street racer is current: the due race opens the car choice.
  co_await PressIn(SeriesRaceTile(0, 0) + "/RaceContent");
  co_await WaitScreenAppeared<CarSelectScreen>();
  // Three steps lead out: from the car choice to the race list, from there to the list of series,
  // and then to the lobby, where the series tile is pressed again.
  for (int back = 0; back < 3; ++back) co_await PressBack();
  // A series past its last race counts as completed and does not open.
  Series(0)->SetCurrentRaceNr(100);
  co_await Press(LOBBY_TILE);
  co_await WaitSeconds(0.5f);
  // A completed series is looked for at the far end of the list, so the list is scrolled there
  // before tile 0 is expected.
  SnapStageListToEnd();
  co_await WaitTileState(SeriesTile(0), "Completed");
  co_await PressIn(SeriesTile(0));
  co_await WaitSeconds(0.2f);
  // Opening a series hides the tiles of the others, as seen above. Tiles 7 and 8 still being there
  // after the press shows that the completed series did not open.
  co_await Appears(SeriesTile(7));
  co_await Appears(SeriesTile(8));
}

Routine UITestCarSeries::RaceEndAnimation() {
  auto session = DependencyInjector::Resolve<Settings>()->Profile()->Session;
  // No race is run here: the session is made to look as if one had just ended in the first series
  // of the first set.
  session->CarSeriesRaceCompleted = true;
  session->CurrentCarSeriesSetIndex = 0;
  session->CurrentCarSeriesStageIndex = 0;
  // Race 1 being due means that race 0 is the one just finished, which is the tile whose
  // completion is expected below.
  FirstSetSeries(0)->SetCurrentRaceNr(1);
  co_await LoadLobbyHome();
  co_await Press(LOBBY_TILE);
  while (!CurrentUIManager().GetScreen<CarSeriesScreen>()) co_await EndOfFrame{};
  // The screen is caught in the first frame in which it exists and told to start as after a race.
  // That is why the scenario polls each frame itself and does not use OpenCarSeries.
  CurrentUIManager().GetScreen<CarSeriesScreen>()->InitAfterRace({});
  // The screen must go straight to the race list, without stopping at the list of series.
  for (int s = 0; s < 9; ++s) co_await Disappears(SeriesTile(s));
  co_await Appears(SeriesTile(0) + "-RaceHeader");
  // The finished race's own animator, not one of its parts', plays the completion.
  co_await Appears(SeriesRaceTile(0, 0));
  // The tile is found once and the wait then reads the animator on that very object. The reference
  // is tested on each check, as the tile may go away meanwhile.
  Ref<SceneObject> finished = FindInCareer(SeriesRaceTile(0, 0));
  co_await WaitFor(
      New<Predicate>("PlanimatorState(" + SeriesRaceTile(0, 0) + ", RaceComplete)", [finished] {
        Planimator* p = finished ? finished->GetComponent<Planimator>() : nullptr;
        return p && p->CurrentStateName() == "RaceComplete";
      }));
  // After the completion the next race is marked as due, while the one after it stays plain.
  co_await WaitTileState(SeriesRaceTile(0, 1), "Highlighted");
  co_await WaitTileState(SeriesRaceTile(0, 2), "Normal");
}

Routine UITestCarSeries::GroupMarker() {
  // A race number equal to the count lies past the last race and makes the series complete: with
  // 30 races the last index is 29, and 30 is beyond it.
  FirstSetSeries(0)->SetCurrentRaceNr(FirstSetSeries(0)->Races()->Count());
  co_await LoadLobbyHome();
  co_await OpenCarSeries();
  co_await WaitSeconds(0.3f);
  co_await Appears("Element-CarSeries-SpecialMarker-InProgress");
  co_await Appears("Element-CarSeries-SpecialMarker-Restricted");
  // Completed series stand at the end of the list, so their marker is looked for only after
  // scrolling there.
  SnapStageListToEnd();
  co_await Appears("Element-CarSeries-SpecialMarker-Completed");
  co_await PressBack();
  // Changed while the screen is closed, so that the reopened list groups by the new values. Series
  // 0 is still complete, yet its special marker is expected without scrolling to the end.
  FirstSetSeries(0)->SetSpecialSeries(wire::SpecialSeries::SpecialSeries_1);
  FirstSetSeries(1)->SetSpecialSeries(wire::SpecialSeries::SpecialSeries_2);
  co_await OpenCarSeries();
  co_await WaitSeconds(0.3f);
  co_await Appears("Element-CarSeries-SpecialMarker-SpecialSeries_1");
  co_await Appears("Element-CarSeries-SpecialMarker-SpecialSeries_2");
}

Routine UITestCarSeries::RatingLadderDistances() {
  co_await LoadLobbyHome();
  auto* lobby = CurrentUIManager().GetScreen<LobbyScreen>();
  co_await Press(lobby->GameObject()->Path() + "/Pages/Page-Home/Hub/NavigationButtons/Button-5");
  co_await Press(LobbyTilePath("EventTile-RATING_LADDER"));
  co_await WaitFor(New<ScreenAppeared<EventRatingLadderScreen>>());
  auto* ladder = CurrentUIManager().GetScreen<EventRatingLadderScreen>();
  // The screen's full path is put in front so that the press finds this screen's own distance
  // buttons.
  std::string row = ladder->GameObject()->Path() + "/Distance/";
  Check(ladder->distanceRanges->Toggles().size() == 4, "a toggle per ladder distance");
  // The selection is tested for null first, so that a ladder with nothing selected fails the check
  // instead of crashing the run.
  Check(ladder->distanceRanges->Selected() &&
            ladder->distanceRanges->Selected()->Distance() == wire::Distance::DISTANCE_1,
        "the mile at first");
  co_await Press(row + "01-Radio-1-8");
  Check(ladder->LastDistance() == wire::Distance::DISTANCE_1_8, "the chosen distance is kept");
  co_await PressBack();
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
  co_await Press(LobbyTilePath("EventTile-RATING_LADDER"));
  co_await WaitFor(New<ScreenAppeared<EventRatingLadderScreen>>());
  // The ladder was closed and opened again, so the earlier pointer may no longer be valid and the
  // screen is fetched anew.
  ladder = CurrentUIManager().GetScreen<EventRatingLadderScreen>();
  Check(ladder->distanceRanges->Selected()->Distance() == wire::Distance::DISTANCE_1_8,
        "the ladder opens at the distance last chosen");
}

// Races race `race` of series `series` from the car-series screen and continues from the
// result screen.
Routine UITestCarSeries::RaceSeriesRace(int series, int race) {
  // The list of series must be showing and the race must be the one due, with a current car that
  // the series admits, since no car choice is handled here.
  co_await PressIn(SeriesTile(series));
  co_await PressIn(SeriesRaceTile(series, race) + "/RaceContent");
  co_await WaitFor(New<ComponentAppeared<CarSeriesRace>>());
  co_await RunRaceOnPerfects();
  // Reward boxes come up before the result screen and have to be closed for it to appear.
  co_await CloseRewardBoxes();
  co_await WaitFor(New<ScreenAppeared<RaceResultScreen>>());
  auto* result = CurrentUIManager().GetScreen<RaceResultScreen>();
  co_await Press(result->GameObject()->Path() + "/Footer/" + ResultButtonContinue);
}

Routine UITestCarSeries::RaceAndComeBack() {
  co_await LoadLobbyHome();
  co_await OpenCarSeries();
  // Series 9 admits any class, so the current car can race it. Its progress is set before its tile
  // is pressed, which is when the race list is shown.
  Series(9)->SetCurrentRaceNr(0);
  co_await RaceSeriesRace(9, 0);
  // The race comes back to its series' race list, one race further.
  co_await WaitFor(New<ScreenAppeared<CarSeriesScreen>>());
  co_await Appears(SeriesTile(9) + "-RaceHeader");
  // The profile is checked as well as the tiles: the due race went from 0 to 1, so tile 0 is
  // complete and tile 1 is highlighted.
  Check(Series(9)->CurrentRaceNr() == 1, "the series moved on by one race");
  co_await WaitTileState(SeriesRaceTile(9, 0), "RaceComplete");
  co_await WaitTileState(SeriesRaceTile(9, 1), "Highlighted");
  // Back twice: the series list, then the lobby.
  co_await PressBack();
  co_await Appears(SeriesTile(0));
  co_await PressBack();
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
  // The return from a race plays animations, and this makes sure that input has not stayed locked
  // after them.
  Check(CurrentUIManager().IsInputEnabled(), "input is unlocked");
}

Routine UITestCarSeries::StageEndAnimation() {
  SuitableCar();
  Ptr<wire::CarSeries> first = FirstSetSeries(0);
  // Leaves just the last race to be run: with 30 races the due one is 29, the number used in the
  // tile names below. A different race count would need those names changed too.
  first->SetCurrentRaceNr(first->Races()->Count() - 1);
  co_await LoadLobbyHome();
  co_await OpenCarSeries();
  co_await PressIn(SeriesTile(0));
  co_await PressIn(SeriesRaceTile(0, 29) + "/RaceContent");
  co_await StartRaceScene();
  co_await RunRaceOnPerfects();
  // A car-series race ends on the newer result screen, its prizes popped up before it.
  co_await CloseRewardBoxes();
  co_await WaitFor(New<ScreenAppeared<RaceResultScreen>>());
  co_await Press(CurrentUIManager().GetScreen<RaceResultScreen>()->GameObject()->Path() +
                 "/Footer/" + ResultButtonContinue);
  // Finishing the whole series brings one more reward popup after the result screen, and the
  // series screen returns only once it has been claimed.
  co_await WaitFor(New<ScreenAppeared<MultiRewardPopupScreen>>());
  co_await Press("Screen-MultiRewardPopup/Panel/Claim");
  co_await WaitFor(New<ScreenAppeared<CarSeriesScreen>>());
  // The order matters: the race list comes back first with its last race completed, then it closes
  // without any press and the list of series takes its place.
  co_await Appears(SeriesTile(0) + "-RaceHeader");
  co_await WaitTileState(SeriesRaceTile(0, 29), "RaceComplete");
  co_await Disappears(SeriesTile(0) + "-RaceHeader");
  co_await Appears(SeriesTile(0));
  // The completed series now stands near the end of the list, so the tiles around it are the later
  // ones.
  for (int s : {5, 6, 7, 8}) co_await Appears(SeriesTile(s));
}

Routine UITestCarSeries::JustRace() {
  // With a suitable car in use the due race starts directly. CheckStageListAndRaceList shows the
  // other case, where the press opens the car choice.
  SuitableCar();
  co_await LoadLobbyHome();
  co_await OpenCarSeries();
  co_await WaitSeconds(0.3f);
  co_await PressIn(SeriesTile(0));
  co_await PressIn(SeriesRaceTile(0, 0) + "/RaceContent");
  // The racing display appearing is enough to show that the race has started, and the race itself
  // is not run.
  co_await WaitFor(New<ComponentAppeared<DragHud>>());
}

Routine UITestCarSeries::RaceTileActions() {
  // No street compact car owned, and the first series admits only them: its due race leads to
  // the car dealer.
  RemoveSuitableCars();
  auto restrictions = New<wire::EventRestrictions>();
  auto tiers = New<Set<Ptr<wire::CarClassTier>>>();
  auto pair = New<wire::CarClassTier>();
  // Tier and class are set on one pair, so a car must match both together: a street car of another
  // class is not admitted.
  pair->SetTier(wire::Tier::STREET);
  pair->SetCarClass(wire::CarClass::COMPACT_SPORTS);
  tiers->Add(pair);
  restrictions->SetCarClassTiers(tiers);
  // Written into the profile before the lobby loads, so that the screen already opens with this
  // restriction.
  FirstSetSeries(0)->SetRestrictions(restrictions);
  co_await LoadLobbyHome();
  co_await OpenCarSeries();
  co_await WaitSeconds(0.3f);
  co_await PressIn(SeriesTile(0));
  co_await PressIn(SeriesRaceTile(0, 0) + "/RaceContent");
  co_await WaitScreenAppeared<CarShopScreen>();
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
  // A street compact owned beside the current car: the due race opens the car choice on the
  // allowed cars, and the last of them races.
  AddSuitableCarBesideCurrent();
  co_await Press("NavigationButtons/Button-3");
  co_await OpenCarSeries();
  co_await WaitSeconds(0.3f);
  co_await PressIn(SeriesTile(0));
  co_await PressIn(SeriesRaceTile(0, 0) + "/RaceContent");
  co_await ChooseAllowedCar(true);
  co_await WaitFor(New<ComponentAppeared<DragHud>>());
}

Routine UITestCarSeries::NewRecordAgainstOwnBest() {
  co_await LoadLobbyHome();
  co_await OpenCarSeries();
  Series(9)->SetCurrentRaceNr(0);
  // The car is held for the whole scenario so that its records before and after both races are
  // read from the same object.
  Ptr<::PlayerCar> car =
      DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
  auto distance = [](int race) {
    const auto& opponent = (*Series(9)->Races())[static_cast<size_t>(race)]->Opponent();
    // A race whose opponent is missing or has no distance is taken as a quarter mile.
    return opponent && opponent->HasDistance() ? opponent->Distance()
                                               : wire::Distance::DISTANCE_1_4;
  };
  auto best = [car](wire::Distance d) {
    Ptr<wire::PlayerCarRecords> record = car->GetRecord(d);
    // 0 stands for no record and not for a time, which is what the checks around the first race
    // rely on.
    return record ? record->BestTime() : 0;
  };
  // The second run can only be compared with the first if both count toward the same record.
  Check(distance(0) == distance(1), "the series' first two races are of one distance");
  // A car that has not raced the distance has no best there to beat.
  Check(best(distance(0)) == 0, "a new car has no best time at the distance");
  co_await RaceSeriesRace(9, 0);
  co_await WaitFor(New<ScreenAppeared<CarSeriesScreen>>());
  // The car's best at the distance raced is the first run made there.
  const int32_t first = best(distance(0));
  Check(first > 0, "the car keeps its first run as its best of the distance raced");
  // The race list is already open after the first race and the result screen must stay open for
  // the checks, so the steps are written out here and RaceSeriesRace is not used.
  co_await PressIn(SeriesRaceTile(9, 1) + "/RaceContent");
  co_await WaitFor(New<ComponentAppeared<CarSeriesRace>>());
  co_await RunRaceOnPerfects();
  co_await CloseRewardBoxes();
  co_await WaitFor(New<ScreenAppeared<RaceResultScreen>>());
  co_await WaitSeconds(0.5f);
  auto* info = FindActiveComponent<RaceResultPlayerInfo>();
  Check(info != nullptr, "the result shows the player's card");
  const int32_t second = best(distance(1));
  // The badge may exist but be hidden, so it counts only when active. A first run of 12500 ms and
  // a best of 12340 ms afterwards make a gain of 160 ms, given to the formatter as 0.16 seconds
  // with a minus sign in front.
  if (info->newRecord && info->newRecord->GameObject()->ActiveInHierarchy()) {
    // A record is the gain on the first run.
    std::string expected =
        "-" + LocalizationExtensions::ToLocalizedSec((first - second) / 1000.0f, 3, true);
    // The formatted time may contain spaces which the badge does not show, so they are removed
    // before comparing.
    std::erase(expected, ' ');
    Check(info->newRecord->Text() == expected,
          "the record badge reads " + info->newRecord->Text() + ", the gain is " + expected);
  } else {
    // Without a badge the best time must be unchanged, so an improvement that goes unannounced
    // fails here.
    Check(second == first, "no record shown: the second run did not beat the first");
  }
}
