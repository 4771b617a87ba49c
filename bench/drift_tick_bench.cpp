// The drift race's tick alone, as a server replays it: the car's controller and simulation,
// the physics step, the tracker with its scoring and the tenth-tick tracking points, on the
// recorded run of the pinned drift test, in the race scene of offline mode on the dock by day.
// Between two ticks a frame without time runs the rest of the game (HUD, camera, smoke,
// sound) untimed, so that each tick meets the caches as a frame of the game leaves them.

#include <benchmark/benchmark.h>

#include <chrono>

#include "../tests/drift/drift_recorded_run.h"
#include "drift/race/drift_race.h"
#include "drift/tracking/drift_race_tracker.h"
#include "engine/physics/physics_world.h"
#include "offline_game.h"

namespace drift::testing {
REFLECT(RecordedDriftTestRace, DriftTestRace);
}  // namespace drift::testing

namespace {

using drift::testing::RecordedDriftTestRace;

// The race's steps are 50 a second; a frame of that length holds exactly one.
constexpr double kTick = Runtime::kFixedDeltaTime;

void BM_DriftTick(benchmark::State& state) {
  bench::OfflineGame game;
  Ptr<PhysicsWorld> world = PhysicsWorld::Open();
  world->Attach(game.runtime);
  game.runtime.SetVirtualClock(false);
  RecordedDriftTestRace* race = nullptr;
  game.ui->LoadRace("RaceDockDay", RecordedDriftTestRace::StaticType(),
                    {{Keep{game.ui.get()},
                      [&](Component* c) { race = dynamic_cast<RecordedDriftTestRace*>(c); }}});
  for (int i = 0; i < 3000 && !race; ++i) game.Frame(kTick);
  if (!race) {
    state.SkipWithError("the drift race did not load");
    return;
  }
  race->raceSeconds = 120;
  for (int i = 0; i < 3000 && !race->IsRaceDriving(); ++i) game.Frame(kTick);
  if (!race->IsRaceDriving()) {
    state.SkipWithError("the drift race never started");
    return;
  }
  using Clock = std::chrono::steady_clock;
  int ticks = 0;
  for (auto _ : state) {
    if (!race->IsRaceDriving()) {
      state.SkipWithError("the recorded run ended before the benchmark");
      break;
    }
    // What a frame's fixed step runs, in its order: the components' fixed updates (the race's
    // is the tick's only one), the physics world, then the routines waiting for the step (the
    // tracker's late tick).
    const Clock::time_point start = Clock::now();
    race->FixedUpdate();
    game.runtime.fixed_step.Fire();
    game.runtime.Routines().RunFixedStep();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    ++ticks;
    game.Frame(0);
  }
  state.counters["ticks"] = ticks;
  if (DriftRaceTracker* tracker = race->RaceTracker())
    state.counters["score"] = tracker->TotalScore();
  game.runtime.fixed_step.RemoveOwner(world.get());
  game.runtime.SetVirtualClock(true);
}
// 5,000 ticks of a 120-second run: the recorded drift comes back every 600.
BENCHMARK(BM_DriftTick)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
