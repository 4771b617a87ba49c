// The tuning runs of the current car: the first run of a distance and surface goes alone and
// waits for the accelerator, the next races the best run kept, and a run that stops short is
// neither kept nor left as the last run.
#include "race/drivers/race_tuning.h"

#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "race/drag_race_environment.h"
#include "race/results/race_result_players_view.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_result_stats.h"
#include "race/results/race_statistics.h"
#include "race_scene_fixture.h"
#include "render/graphics_controller.h"
#include "ui/screens/scene_initializer.h"
#include "upgrades/tuning/tuning_manager.h"
#include "wire/OpponentGame.h"
#include "wire/RaceDetails.h"
#include "wire/TuningTestRaceData.h"
#include "wire/TuningTestRacesData.h"
#include "wire/TuningTestdriveKey.h"

namespace {

class TuningRaceTest : public race::testing::OfflineRaceSceneTest {
 protected:
  void SetUp() override {
    playedWorld = true;  // the career car and rivals the game itself races
    OfflineRaceSceneTest::SetUp();
    Ui().Init();
    // The runs kept on this device, not offline mode's made-up ones.
    tuning_ = New<TuningManager>();
    DependencyInjector::ReplaceComponent<TuningManager>(tuning_);
    tuning_->SetSelectedDistance(wire::Distance::DISTANCE_1_8);
    tuning_->SelectedSurface = wire::Surface::ASPHALT;
  }

  template <class T>
  T* LoadTuningRace() {
    T* race = nullptr;
    tuning_->LoadTuningRace();
    EXPECT_TRUE(Until([&] {
      SceneObject* root =
          runtime_.ActiveScene()
              ? runtime_.ActiveScene()->Find(std::string(T::StaticType().FullName()))
              : nullptr;
      race = root ? root->GetComponent<T>() : nullptr;
      return race != nullptr;
    }));
    return race;
  }
  Ptr<wire::TuningTestRacesData> Runs() {
    auto profile = DependencyInjector::Resolve<Settings>()->Profile();
    return profile->GetTuningTestRaces(profile->PlayerCars->CurrentCar()->Id());
  }
  bool UntilResult() {
    return Until([&] {
      auto* screen = Ui().GetScreen<RaceResultScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    });
  }

  // A tuning run's Continue goes back to the gearbox tuning, on its stats page, in the garage.
  bool UntilBackFromTheRun() {
    return Until([&] {
      ScreenController* top = Ui().ActiveScreen();
      return top && top->Shown() && !Ui().GetScreen<RaceResultScreen>() &&
             top->GameObject()->Name() == "Screen-Tuning" && Ui().IsInputEnabled();
    });
  }

  Ptr<TuningManager> tuning_;
};

TEST_F(TuningRaceTest, TheFirstRunGoesAloneAndTheNextRacesTheRunKept) {
  auto* alone = LoadTuningRace<RaceTuningAlone>();
  ASSERT_NE(alone, nullptr);
  ASSERT_TRUE(UntilInControl(alone));
  // Until the accelerator, the car idles and the race has not begun.
  Frames(120);
  EXPECT_FALSE(alone->PhysicsEnabled);
  EXPECT_EQ(alone->Tick(), 0);
  DriveByKeys(alone, [&] { return alone->ResultShown(); });
  ASSERT_TRUE(UntilResult());
  ASSERT_NE(tuning_->LastRace, nullptr);
  ASSERT_NE(Runs(), nullptr);
  Ptr<wire::TuningTestRaceData> first =
      Runs()->GetBest(wire::Distance::DISTANCE_1_8, wire::Surface::ASPHALT);
  ASSERT_EQ(first, tuning_->LastRace);
  ASSERT_NE(first->OpponentGame(), nullptr);
  ASSERT_NE(first->OpponentGame()->RaceDetails(), nullptr);
  EXPECT_GT(first->OpponentGame()->RaceDetails()->RaceTime(), 3000);
  EXPECT_GT(first->Time60(), 0);
  // The racer's card shows the raced car, as after any other race.
  auto current = DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
  RaceResultPlayerInfo* card =
      Ui().GetScreen<RaceResultScreen>()->raceResultPlayersView->playerResultInfo.get();
  EXPECT_EQ(card->carName->Text(), current->VisualName());
  EXPECT_EQ(alone->PlayerStatistics->PlayerCar->Id(), current->Id());
  Ui().GetScreen<RaceResultScreen>()->OnContinue();
  ASSERT_TRUE(UntilBackFromTheRun());

  auto* against = LoadTuningRace<RaceTuning>();
  ASSERT_NE(against, nullptr);
  ASSERT_TRUE(UntilInControl(against));
  EXPECT_EQ(against->bestTestRaceData, first);
  EXPECT_EQ(against->OpponentGame, first->OpponentGame());
  EXPECT_NEAR(against->OpponentStatistics->Time,
              first->OpponentGame()->RaceDetails()->RaceTime() / 1000.0f, 1e-3);
  DriveByKeys(against, [&] { return against->ResultShown(); });
  ASSERT_TRUE(UntilResult());
  EXPECT_NE(tuning_->LastRace, first);
  auto key = New<wire::TuningTestdriveKey>();
  key->SetDistance(wire::Distance::DISTANCE_1_8);
  key->SetSurface(wire::Surface::ASPHALT);
  ASSERT_NE(Runs()->GetRacesList(key), nullptr);
  EXPECT_EQ(Runs()->GetRacesList(key)->Count(), 2);
  // The result offers another run in place of continuing, and the way to the tuning.
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  EXPECT_TRUE(screen->restartButton->ActiveSelf());
  EXPECT_TRUE(screen->tuningButton->ActiveSelf());
  EXPECT_FALSE(screen->continueButton->ActiveSelf());
  Ref<RaceTuning> previous = against;
  Click(screen->restartButton.get());
  ASSERT_TRUE(Until([&] {
    auto scene = runtime_.ActiveScene();
    SceneObject* root = scene ? scene->Find("RaceTuning") : nullptr;
    return !previous && root && root->GetComponent<RaceTuning>();
  }));
}

// The lone run's car lights the probes of its lane with its underglow, as a two-car race's do.
TEST_F(TuningRaceTest, TheLoneRunsLaneLightProbesTakeItsUnderglow) {
  auto* alone = LoadTuningRace<RaceTuningAlone>();
  ASSERT_NE(alone, nullptr);
  ASSERT_TRUE(UntilInControl(alone));
  DragRaceEnvironment* env = DragRaceEnvironment::Find();
  ASSERT_TRUE(env);
  CarUnderglowLightProbesApplier* applier = env->carUnderglowLightProbesApplier.get();
  ASSERT_TRUE(applier);
  EXPECT_FALSE(applier->playerIndexes.empty());
}

TEST_F(TuningRaceTest, AStalledRunIsNotKeptAndShowsTheNotFinishedResultLater) {
  auto* alone = LoadTuningRace<RaceTuningAlone>();
  ASSERT_NE(alone, nullptr);
  ASSERT_TRUE(UntilInControl(alone));
  Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
  ASSERT_TRUE(Until([&] { return alone->PhysicsEnabled && alone->Tick() > 300; }));
  alone->PlayerRaceCar()->StopEngine();
  ASSERT_TRUE(Until([&] { return alone->PlayerController->IsEnded(); }));
  Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
  ASSERT_TRUE(UntilResult());
  EXPECT_TRUE(alone->PlayerStatistics->DNF);
  EXPECT_EQ(tuning_->LastRace, nullptr);
  EXPECT_TRUE(!Runs() || !Runs()->GetBest(wire::Distance::DISTANCE_1_8, wire::Surface::ASPHALT));
  // The next run goes alone again: nothing was kept to race against.
  Ui().GetScreen<RaceResultScreen>()->OnContinue();
  ASSERT_TRUE(UntilBackFromTheRun());
  EXPECT_NE(LoadTuningRace<RaceTuningAlone>(), nullptr);
}

}  // namespace
