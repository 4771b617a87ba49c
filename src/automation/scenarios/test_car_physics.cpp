/*
 * Replays recorded drag runs in a real race scene and compares finishing times, and can also
 * record those runs anew. A replacement event manager answers the race's start and end requests on
 * the spot and hands out the run held in its static `opponentGame`, so that field must be set
 * before a race is loaded. The race class reports each finish to the test, which waits on
 * `opponentFinished` and then reads `finishedTime`. Differences gather in `errorMessage` and fail
 * the test after the last car. Recording drives the same race with the player at the wheel and
 * stores his run together with the car's record.
 */
#include "automation/scenarios/test_car_physics.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "automation/test_registry.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_world.h"
#include "offline/races/offline_race_builders.h"
#include "player/catalogue/cars.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/drivers/drag_player_controller.h"
#include "race/hud/drag_hud.h"
#include "ui/screens/ui_manager.h"
#include "wire/Car.h"
#include "wire/Event.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/RaceAwards.h"
#include "wire/RaceCacheSigned.h"
#include "wire/RaceDetails.h"
#include "wire/RaceEndResponse.h"
#include "wire/RaceStartResponse.h"
#include "wire/RaceTrack.h"
#include "wire/ValidatePhysicsTestData.h"
#include "wire/ValidatePhysicsTestDataList.h"
#include "wire/codec.h"
#include "wire/serialization.h"

REFLECT(ValidatePhysicsRace, GameEventRace);
REFLECT(TestCarPhysics, UITestWithRaces, FIELD(isTestFailed), FIELD(finishedTime));
UI_TEST_FIXTURE(TestCarPhysics)
UI_SET_UP(TestCarPhysics, Init)
PHYSICS_TEST(TestCarPhysics, RunPhysicsTest)
PHYSICS_TEST(TestCarPhysics, RecordRuns)

namespace {

// A null car or race counts as not the opponent, so ReportFinish handles such a report as the
// player's finish.
bool IsOpponent(RacingCar* car, GameEventRace* race) {
  return car && race && car == race->RaceCarOpponent.get();
}

}  // namespace

// The test's callback fires before the base class handles the finish, so the test already has its
// result when the race begins to wind up.
void ValidatePhysicsRace::ReportFinish(RacingCar* car, float time) {
  if (IsOpponent(car, this)) {
    opponentFinished.Fire(time);
  } else {
    onPlayerFinished.Fire();
  }
  GameEventRace::ReportFinish(car, time);
}

// Answers the start request without a server: the response goes onto the event first, then success
// fires within the same call, so the listener finds the response in place. The failure callback is
// ignored. The opponent is whatever `opponentGame` holds at this moment.
void TestCarPhysics::MockGameEventManager::StartRace(const Ptr<GameEvent>& event,
                                                     Callback<> onSuccess, Callback<>) {
  auto start = New<wire::RaceStartResponse>();
  start->SetRepairCost(0);
  start->SetMaintenanceCost(0);
  start->SetRaceCacheSigned(
      DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateRaceCacheSigned(std::nullopt));
  start->SetOpponentGame(opponentGame);
  event->SetRaceStartResponse(start);
  onSuccess.Fire();
}

// Answers each race as won, whoever crossed the line first, because the test judges times and not
// the result. The verified time is copied from the race's own details and stays unset when there
// are none.
void TestCarPhysics::MockGameEventManager::EndRace(const Ptr<GameEvent>& event,
                                                   const Ptr<wire::RaceDetails>& details,
                                                   Callback<> onSuccess, Callback<>, bool, bool) {
  auto end = New<wire::RaceEndResponse>();
  end->SetWin(true);
  if (details) end->SetVerifiedRaceTime(details->RaceTime());
  event->SetRaceEndResponse(end);
  onSuccess.Fire();
}

// "opponentGames" is the beginning of a file name and not a folder: for DISTANCE_1_2 the path ends
// in tests/validate_physics/opponentGames_1_2.bytes. A distance without a case of its own gets the
// _1_8 file.
std::string TestCarPhysics::DataPath(wire::Distance distance) {
  const char* suffix = "_1_8.bytes";
  switch (distance) {
    case wire::Distance::DISTANCE_1:
      suffix = "_1.bytes";
      break;
    case wire::Distance::DISTANCE_1_2:
      suffix = "_1_2.bytes";
      break;
    case wire::Distance::DISTANCE_1_4:
      suffix = "_1_4.bytes";
      break;
    default:
      break;
  }
  return (Resources::Root() / "tests/validate_physics/opponentGames").string() + suffix;
}

Ptr<wire::ValidatePhysicsTestDataList> TestCarPhysics::LoadOpponentGameFromFile(
    wire::Distance distance) {
  // Compact Thrift is binary, so the stream must not translate line ends. A file that can't be
  // opened throws with its path, before any decoding starts.
  std::ifstream in(DataPath(distance), std::ios::binary);
  if (!in) throw std::runtime_error("no recorded runs at " + DataPath(distance));
  return Serialization::ReadCompactThrift<wire::ValidatePhysicsTestDataList>(&in);
}

Routine TestCarPhysics::Init() {
  gameEventManager = New<MockGameEventManager>();
  // The replacement has to be in the container before a race is loaded, or the race would send its
  // start and end requests to the regular manager.
  DependencyInjector::ReplaceComponent<GameEventManager>(gameEventManager);
  co_await NextFrame{};
}

Routine TestCarPhysics::RunPhysicsTest() {
  co_await PhysicsTest();
}

void TestCarPhysics::SetPlayerFinished() {
  // A player who finishes first also ends the wait in CheckData. The time of 0 then makes the
  // comparison fail: against a recorded 11482 ms the difference is the full 11482 ms.
  finishedTime = 0;
  opponentFinished = true;
}

void TestCarPhysics::SetOpponentFinished(float time) {
  finishedTime = time;
  opponentFinished = true;
}

Routine TestCarPhysics::LoadRaceFor(Ptr<Cars::Car> stock, wire::Distance distance) {
  auto manager = DependencyInjector::Resolve<OfflineModeManager>();
  auto settings = DependencyInjector::Resolve<Settings>();
  Ptr<::PlayerCar> car =
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(stock);
  Ptr<::Profile> profile = settings->Profile();
  // The car must be the profile's current one and must carry the event before LoadRace is called
  // further down, since that call is given neither the car nor the event.
  profile->PlayerCars->Add(car);
  profile->PlayerCars->SetCurrentCar(car);
  auto event = New<wire::Event>();
  event->SetId(DependencyInjector::Resolve<OfflineWorld>()->NextId());
  event->SetType(wire::EventType::TRAINING);
  event->SetDistance(distance);
  auto game = New<GameEvent>(event);
  game->ManualDistance = distance;
  game->SetRaceTrack(wire::RaceTrack::AmsterdamNight);
  car->SetEvents({game});
  profile->CrossSessionData->SetLastPlayedEventType(
      static_cast<int32_t>(wire::EventType::TRAINING));
  CurrentUIManager().LoadRace("RaceAmsterdamNight", ValidatePhysicsRace::StaticType(), {});
  co_await WaitFor(New<Predicate>("a race scene", [] {
    // Between two scenes there may be no runtime or no active scene, so both are tested before the
    // name. A race scene still covered by the loading screen does not count.
    Runtime* rt = Runtime::Current();
    return rt && rt->ActiveScene() && rt->ActiveScene()->Name().starts_with("Race") &&
           !CurrentUIManager().IsLoadingShown();
  }));
}

// Presses nothing itself. It returns once the player's controller has its FirstAccelCallback set,
// which is the sign that the accelerator may be used; callers press it afterwards.
Routine TestCarPhysics::StartRace() {
  auto appeared = New<ComponentAppeared<DragPlayerController>>();
  co_await WaitFor(appeared);
  Ref<DragPlayerController> controller = appeared->Found();
  co_await WaitFor(New<Predicate>("the player may accelerate", [controller] {
    return controller && static_cast<bool>(controller->FirstAccelCallback);
  }));
}

// Replays one record. A mismatch is added to `errorMessage` and marked in `isTestFailed` instead
// of stopping the test, so the remaining records still get their turn. The first lines clear what
// the previous record left behind; a stale `opponentFinished` would end the wait at once.
Routine TestCarPhysics::CheckData(Ptr<wire::ValidatePhysicsTestData> data) {
  finishedTime = 0;
  opponentFinished = false;
  MockGameEventManager::opponentGame = data->OpponentGame();
  const auto& game = data->OpponentGame();
  const auto& stockRecord = data->StockCar();
  // The record must speak of one car: the opponent's car id and the stock car's id have to agree.
  // A record that breaks this is noted and skipped before a race is loaded for it.
  if (game->OpponentCar()->CarId() != stockRecord->Id()) {
    isTestFailed = true;
    errorMessage += "\n-----Opponent CarId and StockCar Id in thrift file dont match!-----";
    errorMessage += "\nvalidationData.OpponentGame.OpponentCar.CarId = " +
                    std::to_string(game->OpponentCar()->CarId());
    errorMessage += "\nvalidationData.StockCar.Id = " + std::to_string(stockRecord->Id());
    errorMessage += "\n----------------------------------------------";
    co_return;
  }
  auto settings = DependencyInjector::Resolve<Settings>();
  // The catalogue gets a copy, so the loaded record stays as it was read. The car is added before
  // the race is loaded because the opponent's game names its car by id.
  auto stock = New<Cars::Car>(wire::Clone(*stockRecord));
  stock->SetId(stockRecord->Id());
  settings->Cars()->AddCar(stock);
  // The player drives a plain test car of its own, so the recorded car races only as the
  // opponent whose run is replayed.
  OfflineStockCarOptions options;
  options.assetName = "alfa_gt_v6";
  options.modelName = "Test Car";
  options.carClass = wire::CarClass::STREET_RACER;
  options.tier = wire::Tier::STREET;
  Ptr<Cars::Car> testCar =
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreateStockCar(options);
  settings->Cars()->AddCar(testCar);
  co_await LoadRaceFor(testCar, game->RaceDetails()->Distance());
  auto raceAppeared = New<ComponentAppeared<ValidatePhysicsRace>>();
  co_await WaitFor(raceAppeared);
  ValidatePhysicsRace* race = raceAppeared->Found();
  // The callbacks are attached before the accelerator is touched, so neither finish can pass
  // unheard.
  race->opponentFinished = {{this, &TestCarPhysics::SetOpponentFinished}};
  race->onPlayerFinished = {{this, &TestCarPhysics::SetPlayerFinished}};
  co_await StartRace();
  co_await Seconds{3};
  // The player holds the accelerator and never shifts: the opponent's run finishes first.
  co_await PressControl(ScenePath(race->GetDragHud()->GameObject()) + "/Button-Accelerator");
  while (!opponentFinished) co_await NextFixedStep{};
  // The record counts milliseconds and the race reports seconds, so the comparison is made in
  // milliseconds. A recorded 11482 against a replayed 11.4825 s differs by 0.5 and passes; against
  // 11.484 s it differs by 2 and fails.
  float expected = game->RaceDetails()->RaceTime() / 1000.0f;
  float difference = std::abs(game->RaceDetails()->RaceTime() - finishedTime * 1000.0f);
  Log::Info(Format("{0}: recorded {1:0.000} s, replayed {2:0.000} s", stock->AssetName(), expected,
                   finishedTime));
  if (difference > 1.0f) {
    isTestFailed = true;
    errorMessage += "\nTest Failed for car: " + stock->AssetName();
    errorMessage += "\nExpected Race Time = " + Format("{0}", expected);
    errorMessage += "\nAchieved Race Time = " + Format("{0}", finishedTime);
    errorMessage += "\nTime Difference = " + Format("{0}", difference / 1000.0f);
    errorMessage += "\n--------------------------------------------";
  }
}

Routine TestCarPhysics::PhysicsTest() {
  Ptr<wire::ValidatePhysicsTestDataList> list =
      LoadOpponentGameFromFile(wire::Distance::DISTANCE_1_2);
  // An empty list would let the loop below pass without a single race, so it fails here.
  Check(list && list->DataList() && list->DataList()->Count() > 0, "recorded runs to replay");
  for (const auto& data : *list->DataList()) {
    Log::Info("---------------\nChecking car: " + data->StockCar()->AssetName());
    co_await CheckData(data);
  }
  // Every difference is reported at once, and a difference fails the test.
  if (isTestFailed) Log::Warning(errorMessage);
  Check(!isTestFailed, "every recorded run replays to the millisecond");
}

// Drives each offline test car over the DISTANCE_1_2 race and collects the runs in memory; the
// file is written once, after the last car. Cars the catalogue lacks are created on the way.
Routine TestCarPhysics::RecordRuns() {
  auto settings = DependencyInjector::Resolve<Settings>();
  const std::vector<std::string>& names = OfflineModeManager::StockCarsForTesting();
  auto list = New<wire::ValidatePhysicsTestDataList>();
  list->SetDataList(New<List<Ptr<wire::ValidatePhysicsTestData>>>());
  for (const std::string& name : names) {
    Ptr<Cars::Car> stock;
    // The search does not stop at a match, so the last catalogue car with this asset name is
    // taken.
    for (const auto& car : settings->Cars()->All()) {
      if (car->AssetName() == name) stock = car;
    }
    if (!stock) {
      // The builder's result is not returned here; the second search picks the new car out of the
      // catalogue.
      DependencyInjector::Resolve<OfflineGarageBuilders>()->InitStockCar(name);
      for (const auto& car : settings->Cars()->All()) {
        if (car->AssetName() == name) stock = car;
      }
    }
    Check(stock != nullptr, "the test car " + name);
    // The player races the built-in run and shifts on the perfect moments; that run is kept.
    MockGameEventManager::opponentGame =
        DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateOpponentGame(nullptr, nullptr);
    // The player's run is kept at the distance of the opponent's.
    MockGameEventManager::opponentGame->RaceDetails()->SetDistance(wire::Distance::DISTANCE_1_2);
    co_await LoadRaceFor(stock, wire::Distance::DISTANCE_1_2);
    auto raceAppeared = New<ComponentAppeared<ValidatePhysicsRace>>();
    co_await WaitFor(raceAppeared);
    Ref<ValidatePhysicsRace> race = raceAppeared->Found();
    co_await StartRace();
    co_await RunRaceOnPerfects();
    // A race that has gone away also ends the wait; the check after it then fails instead of
    // reading details that no longer exist.
    co_await WaitFor(New<Predicate>("the player's run", [race] {
      return !race || (race->RaceDetails && race->RaceDetails->HasRaceTime());
    }));
    Check(race && !race->RaceDetails->Dnf(), "a finished run of " + name);
    auto game = New<wire::OpponentGame>();
    auto car = New<wire::OpponentCar>();
    // The id is the same one the stock record below carries, which is what CheckData demands
    // before it replays a run.
    car->SetCarId(stock->Id());
    game->SetOpponentCar(car);
    // The run is copied because the race keeps its own details and the next car loads another
    // race.
    game->SetRaceDetails(wire::Clone(*race->RaceDetails));
    auto data = New<wire::ValidatePhysicsTestData>();
    data->SetOpponentGame(game);
    // The car's record is stored beside its run, so a replay uses the car as it was when recorded
    // even if the catalogue changes later.
    data->SetStockCar(wire::Clone(*stock->Thrift()));
    list->DataList()->Add(data);
    Log::Info(Format("{0}: {1} ms ", name, race->RaceDetails->RaceTime()) +
              race->RaceDetails->ToString());
  }
  std::string path = DataPath(wire::Distance::DISTANCE_1_2);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // Truncation replaces an earlier recording as a whole; runs from two recordings are not mixed in
  // one file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  wire::Bytes bytes = Serialization::WriteCompactThrift(list.get());
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A stream that failed to open stays bad through the write, so this one check covers the opening
  // as well.
  Check(out.good(), "the runs written to " + path);
  Log::Info("recorded " + std::to_string(list->DataList()->Count()) + " runs in " + path);
}
