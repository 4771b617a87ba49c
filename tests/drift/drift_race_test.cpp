// Whole drift races as the player meets them: the test race on a generated track in offline
// mode, driven by a recorded input schedule, with its tracking points, checksum and score
// pinned bit for bit whatever the frame rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "car_scene/car_drift_race.h"
#include "car_scene/looks/car_geometry.h"
#include "car_scene/physics/physics_car.h"
#include "car_scene/physics/wheel.h"
#include "core/injector.h"
#include "core/input/haptics_manager.h"
#include "core/settings/options.h"
#include "drift/controls/controls_editor_screen.h"
#include "drift/controls/drift_control_manager.h"
#include "drift/drift_manager.h"
#include "drift/drift_race_scene_fixture.h"
#include "drift/drift_recorded_run.h"
#include "drift/hud/drift_hud.h"
#include "drift/hud/hud_player_score.h"
#include "drift/race/drift_bonus_point_controller.h"
#include "drift/race/drift_race.h"
#include "drift/race/drift_race_environment.h"
#include "drift/race/drift_race_timer.h"
#include "drift/screens/drift_pause_screen.h"
#include "drift/screens/drift_race_result_screen_controller.h"
#include "drift/track/drift_track_utils.h"
#include "drift/track/drift_tracks.h"
#include "drift/tracking/drift_race_tracker.h"
#include "drift/tracking/drift_verifier.h"
#include "engine/camera/virtual_camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/vehicle/vehicle.h"
#include "net/error_handler.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/data_science_analytics.h"
#include "ui/animation/tweens.h"
#include "ui/screens/loading.h"
#include "ui/widgets/planimator.h"
#include "wire/BoxQ.h"
#include "wire/CarDetails.h"
#include "wire/DriftControlsConfig.h"
#include "wire/DriftRaceBonusPoint.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftRaceConfig.h"
#include "wire/DriftRaceDetails.h"
#include "wire/DriftRaceTrackingPoint.h"
#include "wire/DriftScene.h"
#include "wire/DriftVerificationDetails.h"
#include "wire/Tuple4Q.h"
#include "wire/codec.h"
#include "wire/thrift_extensions.h"

namespace {

using drift::testing::RecordedDriftTestRace;

// The game's analytics as they run online (offline mode's send nothing).
class ReportingAnalytics : public DataScienceAnalytics {
 public:
  bool IsAnalyticsAvaliable() override { return true; }
};

class EventRecorder : public IAnalyticsLogger {
 public:
  std::vector<std::pair<std::string, nlohmann::json>> events;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    events.emplace_back(name, attributes);
  }
};

// The recorded run with a score point on the start straight, 40 m ahead of the car.
class BonusPointDriftTestRace : public RecordedDriftTestRace {
  REFLECTED;

 public:
  std::vector<Ptr<wire::DriftRaceBonusPoint>> CreateBonusPoints() override {
    Ptr<wire::DriftRaceCarPoint> start = GetRaceStartPoint();
    if (!start) return {};
    const glm::vec3 at = FintExtensions::ToVector3(*start->Position());
    const glm::vec3 euler = FintExtensions::ToVector3(*start->EulerAngles());
    const glm::vec3 ahead = glm::quat(glm::radians(euler)) * glm::vec3(0, 0, 40);
    auto bounds = New<wire::BoxQ>();
    bounds->SetCenter(FintExtensions::ToTuple4Q(at + ahead));
    bounds->SetEulerAngles(FintExtensions::ToTuple4Q(euler));
    auto point = New<wire::DriftRaceBonusPoint>();
    point->SetId(wire::DriftRacePointId::POINT_3);
    point->SetBounds(bounds);
    point->SetBonusType(wire::DriftRaceBonusPointType::SCORE);
    point->SetBonusScore(250);
    return {point};
  }
  int collected = 0;
  void OnRaceBonusPointCollected() override { ++collected; }
};

// The recorded run on tyres of another grip, so that it slides, hits and banks elsewhere than
// the shipped car does.
class GripDriftTestRace : public RecordedDriftTestRace {
  REFLECTED;

 public:
  static inline float grip = 1;
  std::unique_ptr<DriftCarController> CreateRaceCarController() override {
    if (CarDriftRace* car = RaceCar(); car && car->PhysicsCarComponent) {
      vehicle::Vehicle& physics = car->PhysicsCarComponent->Car();
      vehicle::VehicleDesc desc = physics.Desc();
      desc.frontTyre.frictionMultiplier *= grip;
      desc.rearTyre.frictionMultiplier *= grip;
      physics.SetDesc(desc);
    }
    return RecordedDriftTestRace::CreateRaceCarController();
  }
};

// Counts the haptic ticks the HUD asks for.
class CountingHaptics : public HapticsManager {
  REFLECTED;

 public:
  void HapticFeedbackSuccess() override { ++success; }
  void HapticFeedbackFailure() override { ++failure; }
  void HapticFeedbackImpactLight() override { ++light; }
  int success = 0, failure = 0, light = 0;
};

}  // namespace

namespace drift::testing {
REFLECT(RecordedDriftTestRace, DriftTestRace);
}  // namespace drift::testing
REFLECT(CountingHaptics, HapticsManager);
REFLECT(BonusPointDriftTestRace, RecordedDriftTestRace);
REFLECT(GripDriftTestRace, RecordedDriftTestRace);

namespace {

class DriftRaceTest : public drift::testing::DriftRaceSceneTest {
 protected:
  // Runs the race at a frame rate of the game's own clock until it has ended.
  template <class R = RecordedDriftTestRace>
  Ptr<wire::DriftRaceDetails> RunAt(double fps, int seconds, R** out = nullptr,
                                    const std::function<void(R&)>& eachFrame = {}) {
    runtime_.SetVirtualClock(false);
    R* race = nullptr;
    Ui().LoadRace("RaceDockDay", R::StaticType(),
                  {{Keep{&Ui()}, [&](Component* c) { race = dynamic_cast<R*>(c); }}});
    for (int i = 0; i < 2000 && !race; ++i) Step(fps);
    if (!race) return nullptr;
    if (out) *out = race;
    race->raceSeconds = seconds;
    const int frames = static_cast<int>(fps * (seconds + 30));
    for (int i = 0; i < frames && !race->details; ++i) {
      Step(fps);
      if (eachFrame) eachFrame(*race);
    }
    return race->details;
  }
  void Step(double fps) {
    input_->BeginFrame();
    input_->Update(static_cast<float>(1 / fps));
    runtime_.Frame(1 / fps);
  }
};

// The pinned run: a change to the tracking, the scoring, the car or the track shows here. Every
// frame rate gives the same points, score, checksum and record, to the byte.
class DriftRaceAtFrameRate : public DriftRaceTest, public ::testing::WithParamInterface<double> {};

TEST_P(DriftRaceAtFrameRate, ARecordedRunGivesThePinnedPointsChecksumAndScore) {
  Ptr<wire::DriftRaceDetails> details = RunAt(GetParam(), 20);
  ASSERT_TRUE(details);
  ASSERT_TRUE(details->TrackingPoints());
  EXPECT_EQ(details->TrackingPoints()->size(), 20u * 5 + 2);
  EXPECT_EQ(details->RaceTrack(), wire::RaceTrack::DockDay);
  EXPECT_EQ(details->TotalScore(), 240);
  EXPECT_EQ(details->VerifiableTrackChecksum(), -315945682);
  const wire::Bytes bytes = wire::Encode(*details);
  EXPECT_EQ(bytes.size(), 2416u);
  uint32_t hash = 2166136261u;  // FNV-1a of the record's bytes
  for (uint8_t b : bytes) hash = (hash ^ b) * 16777619u;
  EXPECT_EQ(hash, 3453173719u);
}

INSTANTIATE_TEST_SUITE_P(Fps, DriftRaceAtFrameRate, ::testing::Values(20.0, 60.0, 144.0),
                         [](const auto& info) { return std::to_string(int(info.param)); });

// The HUD writes the current drift and the banked total as drift points, with their mark.
TEST_F(DriftRaceTest, TheHudWritesTheScoresWithTheDriftMark) {
  RecordedDriftTestRace* race = nullptr;
  std::vector<std::string> drifts;
  Ptr<wire::DriftRaceDetails> details = RunAt(60, 20, &race);
  ASSERT_TRUE(details && race && race->Hud());
  HudPlayerScore* score = race->Hud()->playerScore.get();
  ASSERT_TRUE(score && score->totalScoreCount && score->currentScoreCount);
  for (int i = 0; i < 120; ++i) Step(60);  // the last banking counts up
  EXPECT_EQ(score->totalScoreCount->Shown(), "\u00AC" + std::to_string(details->TotalScore()));
  EXPECT_EQ(score->currentScoreCount->Shown().rfind("\u00AC", 0), 0u);
}

// Through the recorded run the score panel shows what the tracker holds: both combo fills,
// the multiplier with one decimal or "MAX", the air badge exactly while the car flies; the
// drift counts up to each new score, and each drift's start, loss and banking gives its tick.
TEST_F(DriftRaceTest, TheScorePanelFollowsTheTrackerAndCountsUpToWhatItBanks) {
  Ptr<CountingHaptics> haptics = New<CountingHaptics>();
  DependencyInjector::ReplaceComponent<HapticsManager>(haptics);
  int starts = 0, bonuses = 0, lost = 0, banked = 0, scoringFrames = 0, countingFrames = 0;
  bool subscribed = false;
  RecordedDriftTestRace* race = nullptr;
  auto details = RunAt<RecordedDriftTestRace>(60, 20, &race, [&](RecordedDriftTestRace& r) {
    DriftRaceTracker* tracker = r.RaceTracker();
    HudPlayerScore* score = r.Hud() ? r.Hud()->playerScore.get() : nullptr;
    if (!tracker || !score) return;
    if (!subscribed) {
      subscribed = true;
      tracker->Scoring() +=
          {Keep{haptics.get()}, [&](DriftScoringType type, float) {
             using T = DriftScoringType;
             starts += type == T::AnyStarting;
             bonuses += type == T::BonusScoreCollected || type == T::BonusScoreMultiplierCollected;
             lost += type == T::AllLost;
             banked += type == T::TotalScoreAccumulated;
           }};
    }
    EXPECT_EQ(score->trickRoot->ActiveSelf(), tracker->IsCarFlight());
    // The speed reads dim while the car is too slow to score.
    EXPECT_FLOAT_EQ(r.Hud()->speedText->GameObject()->GetComponent<UiRect>()->Alpha(),
                    r.Hud()->DriftIndicatorLit() ? 1.0f : 47.0f / 255.0f);
    // and then its outline keeps its digits legible.
    EXPECT_EQ(r.Hud()->speedOutline->GameObject()->ActiveSelf(), !r.Hud()->DriftIndicatorLit());
    EXPECT_EQ(r.Hud()->speedOutline->Text(), r.Hud()->speedText->Text());
    if (!score->ScoreTracking()) return;
    ++scoringFrames;
    EXPECT_FLOAT_EQ(score->comboFillSmall->scale.x,
                    tracker->DriftScoreMultiplierCooldownProgress());
    EXPECT_FLOAT_EQ(score->comboFillBig->scale.x, tracker->DriftScoreMultiplierProgress());
    const float m = tracker->ScoreMultiplier();
    const std::string multiplier =
        m == tracker->DriftMaxScoreMultiplier() ? "MAX" : Format("x{0:0.0}", m);
    EXPECT_EQ(score->comboMultiplierText->Text(), multiplier);
    if (score->currentScoreCount->Shown() != "\u00AC" + std::to_string(score->ScoreShown()))
      ++countingFrames;
  });
  ASSERT_TRUE(details && race);
  HudPlayerScore* score = race->Hud()->playerScore.get();
  EXPECT_GT(scoringFrames, 60);
  EXPECT_GT(countingFrames, 0) << "the drift's score is counted up, not set";
  EXPECT_GT(starts, 0);
  EXPECT_GT(banked, 0);
  EXPECT_EQ(haptics->light, starts + bonuses);
  EXPECT_EQ(haptics->failure, lost);
  EXPECT_EQ(haptics->success, banked);
  for (int i = 0; i < 120; ++i) Step(60);
  EXPECT_EQ(score->TotalShown(), details->TotalScore());
  EXPECT_EQ(score->totalScoreCount->Shown(), "\u00AC" + std::to_string(details->TotalScore()));
}

// With imperial units the HUD gives the speed in mph, while the drift lamp still weighs the
// speed in km/h against the tracker's least drift speed.
TEST_F(DriftRaceTest, InImperialUnitsTheHudReadsMphAndTheLampStillWeighsKmh) {
  Options::SetIsMetric(false);
  int moving = 0;
  RecordedDriftTestRace* race = nullptr;
  RunAt<RecordedDriftTestRace>(60, 5, &race, [&](RecordedDriftTestRace& r) {
    DriftHud* hud = r.Hud();
    CarDriftRace* car = r.RaceCar();
    DriftRaceTracker* tracker = r.RaceTracker();
    if (!hud || !car || !tracker || !r.IsRaceDriving()) return;
    const float kmh = car->SpeedKMH();
    moving += kmh > 20;
    EXPECT_EQ(hud->speedText->Text(), std::to_string(static_cast<int>(kmh * 0.6213712f)));
    EXPECT_EQ(hud->DriftIndicatorLit(), kmh >= tracker->DriftMinSpeedMetersPerSecond() * 3.6f);
  });
  Options::SetIsMetric(true);
  ASSERT_TRUE(race);
  EXPECT_GT(moving, 0);
}

// The panel's answer to each scoring event, told by hand on a standing car: trick messages one
// at a time with the highest first, a perfect drift in place of those waiting, the multiplier
// bonus's amount, a lost drift that drops what waits, a banked one, each with its tick.
TEST_F(DriftRaceTest, TheScorePanelAnswersEachScoringEvent) {
  Ptr<CountingHaptics> haptics = New<CountingHaptics>();
  DependencyInjector::ReplaceComponent<HapticsManager>(haptics);
  DriftTestRace* race = nullptr;
  Ui().LoadRace("RaceDockDay", DriftTestRace::StaticType(),
                {{Keep{&Ui()}, [&](Component* c) { race = dynamic_cast<DriftTestRace*>(c); }}});
  ASSERT_TRUE(Until([&] { return race && race->IsRaceDriving(); }));
  HudPlayerScore* score = race->Hud()->playerScore.get();
  ASSERT_TRUE(score && score->scorePlanimator && score->trickMessagePlanimator);
  ASSERT_EQ(score->trickTexts.size(), 1u);
  const auto& scoring = race->RaceTracker()->Scoring();
  using T = DriftScoringType;
  SceneObject* panel = score->scoreRect->GameObject();
  Planimator* state = score->scorePlanimator.get();
  auto trick = [&] { return score->trickTexts[0]->Text(); };
  auto trickPlaying = [&] { return score->trickMessagePlanimator->Playing(); };

  EXPECT_FALSE(panel->ActiveSelf());
  scoring.Fire(T::AnyStarting, 0);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_TRUE(state->IsCurrentState("Show"));
  EXPECT_EQ(haptics->light, 1);

  // Two in one frame: the slip angle's message first, then the speed's.
  scoring.Fire(T::DriftHighSpeed, 0);
  scoring.Fire(T::DriftSlipAngle, 0);
  Frame();
  EXPECT_EQ(trick(), "Full angle!");
  EXPECT_TRUE(trickPlaying());
  EXPECT_TRUE(Until([&] { return trick() == "High speed!"; }));

  // A perfect drift takes the place of every message waiting.
  scoring.Fire(T::DriftHighSpeed, 0);
  scoring.Fire(T::DriftClippingPoint, 0);
  scoring.Fire(T::PerfectDrift, 0);
  EXPECT_TRUE(Until([&] { return trick() == "Perfect drift!"; }));
  EXPECT_TRUE(Until([&] { return !trickPlaying(); }));
  Frames(5);
  EXPECT_FALSE(trickPlaying());

  scoring.Fire(T::BonusScoreMultiplierCollected, 0.5f);
  EXPECT_EQ(score->multiplierBonusLabel->Text(), "+0.5");
  EXPECT_TRUE(state->IsCurrentState("Multiplier Bonus"));
  scoring.Fire(T::BonusScoreCollected, 100);
  EXPECT_EQ(haptics->light, 3);

  // A lost drift: what waited is dropped, the panel goes once "Lost" has played.
  scoring.Fire(T::DriftSlipAngle, 0);
  scoring.Fire(T::AllLost, 0);
  EXPECT_TRUE(state->IsCurrentState("Lost"));
  EXPECT_EQ(haptics->failure, 1);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_TRUE(Until([&] { return !panel->ActiveSelf(); }));
  EXPECT_FALSE(trickPlaying());
  EXPECT_EQ(trick(), "Perfect drift!");

  scoring.Fire(T::AnyStarting, 0);
  scoring.Fire(T::TotalScoreAccumulated, 0);
  EXPECT_TRUE(state->IsCurrentState("Completed"));
  EXPECT_EQ(haptics->success, 1);
  EXPECT_TRUE(Until([&] { return !panel->ActiveSelf(); }));
  EXPECT_EQ(score->totalScoreCount->Shown(), "\u00AC0");
  // A drift begun while the banking still plays banks the total at once.
  Frames(60);
  ASSERT_FALSE(score->totalScoreJump->Playing());
  scoring.Fire(T::AnyStarting, 0);
  scoring.Fire(T::TotalScoreAccumulated, 0);
  scoring.Fire(T::AnyStarting, 0);
  EXPECT_TRUE(state->IsCurrentState("Show"));
  EXPECT_TRUE(score->totalScoreJump->Playing());
}

// The key hint names the pause key only while the pause button is there to press (a release
// build's tutorial hides it), and the camera key only with the camera button.
TEST_F(DriftRaceTest, TheKeyHintNamesOnlyTheButtonsShown) {
  Ptr<SceneObject> object =
      Resources::LoadTemplate("HUD/DriftHud")->Instantiate(Ui().Canvas()->GameObject());
  DriftHud* hud = object->GetComponent<DriftHud>();
  ASSERT_TRUE(hud && hud->controlsHint);
  Frame();
  auto hint = [&] { return hud->controlsHint->Text(); };
  EXPECT_EQ(hint().find("pause"), std::string::npos) << hint();
  EXPECT_NE(hint().find("C camera"), std::string::npos) << hint();
  hud->EnablePause({});
  EXPECT_NE(hint().find("Esc pause"), std::string::npos) << hint();
  hud->cameraBtn->SetActive(false);
  hud->pauseBtn->SetActive(false);
  hud->SetDevice("Gamepad");
  EXPECT_EQ(hint(), "RT gas \u00B7 LT brake \u00B7 Stick steer \u00B7 X handbrake");
  DestroyImmediate(object.get());
}

// The speed's unit follows the units the player chose: "km/h" or "mp/h".
TEST_F(DriftRaceTest, TheSpeedUnitFollowsTheUnitOption) {
  const bool metric = Options::IsMetric();
  for (const auto& [isMetric, unit] : {std::pair{true, "km/h"}, std::pair{false, "mp/h"}}) {
    Options::SetIsMetric(isMetric);
    Ptr<SceneObject> object =
        Resources::LoadTemplate("HUD/DriftHud")->Instantiate(Ui().Canvas()->GameObject());
    DriftHud* hud = object->GetComponent<DriftHud>();
    ASSERT_TRUE(hud && hud->speedUnits);
    EXPECT_EQ(hud->speedUnits->Text(), unit);
    DestroyImmediate(object.get());
  }
  Options::SetIsMetric(metric);
}

// A score point on the start straight is taken once as the car passes: its marker shows "250"
// in gold, the point's id and bonus go into the tracking points, and the marker goes.
TEST_F(DriftRaceTest, ABonusPointOnTheLineIsCollectedOnceAndReported) {
  BonusPointDriftTestRace* race = nullptr;
  SceneObject* marker = nullptr;
  DriftBonusPointController* point = nullptr;
  Ui().LoadRace(
      "RaceDockDay", BonusPointDriftTestRace::StaticType(),
      {{Keep{&Ui()}, [&](Component* c) { race = dynamic_cast<BonusPointDriftTestRace*>(c); }}});
  ASSERT_TRUE(Until([&] { return race && !race->BonusPoints().empty(); }));
  point = race->BonusPoints().front().get();
  marker = point->GameObject();
  EXPECT_EQ(marker->Name(), "BONUS_POINT_3");
  EXPECT_EQ(point->Text(), "250");
  EXPECT_EQ(point->Color(), point->scoreColor);
  EXPECT_EQ(point->BonusScore(), 250);
  Ref<SceneObject> watched = marker;
  race->raceSeconds = 8;
  ASSERT_TRUE(Until([&] { return race->collected > 0; }));
  EXPECT_TRUE(race->BonusPoints().empty());
  // The marker stays for its claim: it swells and fades through the "DriftBonus-Claim" state,
  // then goes.
  ASSERT_TRUE(watched.get());
  auto* claim = watched->GetComponent<Planimator>();
  ASSERT_TRUE(claim);
  EXPECT_TRUE(claim->IsCurrentState("DriftBonus-Claim"));
  Frames(6);
  ASSERT_TRUE(watched.get());
  EXPECT_GT(watched->LocalScale().x, 1.05f);
  EXPECT_LT(point->Color().a, 1.0f);
  ASSERT_TRUE(Until([&] { return race->details != nullptr; }));
  EXPECT_EQ(race->collected, 1);
  EXPECT_FALSE(watched.get());
  int withBonus = 0;
  for (const Ptr<wire::DriftRaceTrackingPoint>& p : *race->details->TrackingPoints())
    if (p->BonusPointIds() != 0) ++withBonus;
  EXPECT_EQ(withBonus, 1);
}

// The race's start is reported with the rank of the car being raced.
TEST_F(DriftRaceTest, TheStartIsReportedWithTheRankOfTheRacedCar) {
  auto recorder = New<EventRecorder>();
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(recorder);
  const Ptr<::Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  ASSERT_TRUE(profile && profile->PlayerCars && profile->PlayerCars->CurrentCar());
  profile->PlayerCars->CurrentCar()->SetCarRank(321);
  RecordedDriftTestRace* race = nullptr;
  Ui().LoadRace(
      "RaceDockDay", RecordedDriftTestRace::StaticType(),
      {{Keep{&Ui()}, [&](Component* c) {
          race = dynamic_cast<RecordedDriftTestRace*>(c);
          DependencyInjector::ReplaceComponent<DataScienceAnalytics>(New<ReportingAnalytics>());
        }}});
  ASSERT_TRUE(Until([&] { return race && race->IsRaceDriving(); }));
  ASSERT_TRUE(race->Car());
  ASSERT_EQ(race->Car()->CarRank(), 321);
  int starts = 0;
  for (const auto& [name, attributes] : recorder->events) {
    if (name != "race_start") continue;
    ++starts;
    EXPECT_EQ(attributes.value("car_rank", -1), race->Car()->CarRank());
    EXPECT_EQ(attributes.value("opponent_id", 0), -1);
  }
  EXPECT_EQ(starts, 1);
}

// A stored camera choice beyond the follow cameras starts the race on the first; the HUD's
// camera button then walks them in turn and round again, and the choice stays on the profile.
// A new car to follow is cut to, with the follow camera on.
TEST_F(DriftRaceTest, TheCameraButtonWalksTheFollowCamerasFromAStoredChoiceOutOfRange) {
  CrossSessionData* cross =
      DependencyInjector::Resolve<Settings>()->Profile()->CrossSessionData.get();
  ASSERT_TRUE(cross);
  cross->SetDriftCameraIndex(5);
  RecordedDriftTestRace* race = nullptr;
  Ui().LoadRace(
      "RaceDockDay", RecordedDriftTestRace::StaticType(),
      {{Keep{&Ui()}, [&](Component* c) { race = dynamic_cast<RecordedDriftTestRace*>(c); }}});
  ASSERT_TRUE(Until([&] { return race && race->IsRaceDriving() && Ui().IsInputEnabled(); }));
  DriftCameraController* camera = DriftRaceEnvironment::Find()->CameraController();
  ASSERT_TRUE(camera && camera->followCamera);
  ASSERT_EQ(camera->followCameras.size(), 3u);
  EXPECT_EQ(camera->CameraIndex(), 0);
  EXPECT_EQ(cross->DriftCameraIndex(), 0);
  EXPECT_EQ(camera->TrackingCar(), race->RaceCar());
  EXPECT_TRUE(camera->followCamera->Enabled());
  Frames(30);
  for (int want : {1, 2, 0, 1}) {
    Frames(20);
    Click(race->Hud()->cameraBtn.get());
    EXPECT_EQ(camera->CameraIndex(), want);
    EXPECT_EQ(cross->DriftCameraIndex(), want);
  }
  camera->SetActiveForFollowCameras(false);
  EXPECT_FALSE(camera->followCamera->Enabled());
  camera->SetTrackingCar(race->RaceCar());
  EXPECT_TRUE(camera->followCamera->Enabled());
  EXPECT_EQ(camera->CameraIndex(), 1);
}

// The HUD's pause button answers a mouse click as the Escape key does, and the pause screen's
// resume goes back to the race.
TEST_F(DriftRaceTest, AClickOnThePauseButtonPausesAndResumeGoesOn) {
  RecordedDriftTestRace* race = nullptr;
  Ui().LoadRace(
      "RaceDockDay", RecordedDriftTestRace::StaticType(),
      {{Keep{&Ui()}, [&](Component* c) { race = dynamic_cast<RecordedDriftTestRace*>(c); }}});
  ASSERT_TRUE(Until([&] { return race && race->IsRaceDriving() && Ui().IsInputEnabled(); }));
  Frames(30);
  ASSERT_TRUE(race->Hud());
  Click(race->Hud()->pauseBtn.get());
  ASSERT_TRUE(race->IsPaused());
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<DriftPauseScreen>() && Ui().IsInputEnabled(); }));
  SceneObject* resume =
      Ui().GetScreen<DriftPauseScreen>()->GameObject()->Find("Panel/Actions/Resume");
  ASSERT_TRUE(resume);
  Click(resume);
  EXPECT_TRUE(Until([&] { return !race->IsPaused(); }));
}

// The pause's actions stand down their column at one width, whatever their labels: a short
// "Resume" as wide as "Leave to the lobby", their sides in line.
// The pause's actions and its control rows are stacked plates: each column keeps one width and
// shares the panel's slanted edge, every row moving left along the lean as it goes down, so the
// lowest rows stay inside the leaning panel; a setting's value is written in the values' ice.
// The title has the twin stripe of the screen titles.
TEST_F(DriftRaceTest, ThePausesColumnsShareThePanelsSlantedEdgeAtOneWidth) {
  RecordedDriftTestRace* race = nullptr;
  Ui().LoadRace(
      "RaceDockDay", RecordedDriftTestRace::StaticType(),
      {{Keep{&Ui()}, [&](Component* c) { race = dynamic_cast<RecordedDriftTestRace*>(c); }}});
  ASSERT_TRUE(Until([&] { return race && race->IsRaceDriving() && Ui().IsInputEnabled(); }));
  Frames(30);
  Click(race->Hud()->pauseBtn.get());
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<DriftPauseScreen>() && Ui().IsInputEnabled(); }));
  Frames(2);
  SceneObject* pause = Ui().GetScreen<DriftPauseScreen>()->GameObject();
  SceneObject* panel = pause->Find("Panel");
  ASSERT_TRUE(panel);
  const ui::Rect box = panel->GetComponent<UiRect>()->WorldRect();
  const float scale = box.Width() / panel->GetComponent<UiRect>()->LocalRect().Width();
  const float lean = std::tan(12.0f * 3.14159265f / 180.0f);
  for (const char* column : {"Panel/Actions", "Panel/Controls"}) {
    SCOPED_TRACE(column);
    SceneObject* stack = pause->Find(column);
    ASSERT_TRUE(stack);
    std::vector<ui::Rect> shown;
    for (const auto& child : stack->Children())
      if (child->ActiveInHierarchy() && child->GetComponent<UiPlate>())
        shown.push_back(child->GetComponent<UiRect>()->WorldRect());
    ASSERT_GE(shown.size(), 3u);
    for (const ui::Rect& r : shown) {
      EXPECT_NEAR(r.Width(), shown.front().Width(), 1);
      EXPECT_NEAR(r.Center().x,
                  shown.front().Center().x - lean * (r.Center().y - shown.front().Center().y),
                  1.5f);
      // The row's lower right corner, leaning with it, against the panel's right edge there.
      const float corner = r.x1 - lean * r.Height() / 2;
      const float edge = box.x1 + lean * (box.Center().y - r.y1);
      EXPECT_LE(corner, edge - 24 * scale)
          << "ends " << (corner - edge) / scale << " units from the panel's edge";
    }
  }
  UiColor ice;
  ASSERT_TRUE(UiColor::Parse("ice", ice));
  for (const char* row : {"TractionControl", "Sensitivity", "Gravity", "AccelUp", "AccelDown"}) {
    SceneObject* value = pause->Find(std::string("Panel/Controls/") + row + "/Value");
    ASSERT_TRUE(value) << row;
    EXPECT_EQ(value->GetComponent<UiText>()->Color(), ice) << row;
  }
  // The steering and throttle choices write their names at one size, selected or not, short
  // or long, and none of them is cut.
  std::vector<std::pair<std::string, float>> sizes;
  for (const char* row : {"Steering", "Throttle"})
    for (const auto& tab :
         pause->Find(std::string("Panel/Controls/") + row + "/Choices")->Children())
      if (SceneObject* label = tab->Find("Label")) {
        const text::TextMesh& mesh = label->GetComponent<UiText>()->Mesh();
        sizes.emplace_back(tab->Name(), mesh.font_size);
        EXPECT_FALSE(mesh.truncated) << tab->Name();
      }
  ASSERT_EQ(sizes.size(), 7u);
  for (const auto& [name, size] : sizes)
    EXPECT_FLOAT_EQ(size, sizes.front().second) << name << " against " << sizes.front().first;
  // The rows' captions down the column are written at one size, none of them cut.
  std::vector<std::pair<std::string, float>> captions;
  for (const auto& row : pause->Find("Panel/Controls")->Children())
    if (SceneObject* label = row->GetComponent<UiPlate>() ? row->Find("Label") : nullptr) {
      const text::TextMesh& mesh = label->GetComponent<UiText>()->Mesh();
      captions.emplace_back(row->Name(), mesh.font_size);
      EXPECT_FALSE(mesh.truncated) << row->Name();
    }
  ASSERT_EQ(captions.size(), 8u);
  for (const auto& [name, size] : captions)
    EXPECT_FLOAT_EQ(size, captions.front().second) << name << " against " << captions.front().first;
  // Their letters stand nearly as tall as their row's caption beside them, and no smaller than
  // the smallest text.
  auto capitals = [](SceneObject* label) {
    float tallest = 0;
    for (const text::GlyphQuad& g : label->GetComponent<UiText>()->Mesh().glyphs)
      tallest = std::max(tallest, g.corner[3].y - g.corner[0].y);
    return tallest;
  };
  for (const char* row : {"Steering", "Throttle"}) {
    SceneObject* line = pause->Find(std::string("Panel/Controls/") + row);
    const float caption = capitals(line->Find("Label"));
    ASSERT_GT(caption, 0) << row;
    for (const auto& tab : line->Find("Choices")->Children()) {
      SceneObject* label = tab->Find("Label");
      EXPECT_GE(label->GetComponent<UiText>()->Mesh().font_size, 24) << tab->Name();
      EXPECT_GE(capitals(label), 0.85f * caption)
          << row << "/" << tab->Name() << " stands " << capitals(label) << " beside " << caption;
    }
  }
  // "PAUSED" is led by the screen titles' twin stripe.
  SceneObject* stripe = pause->Find("Panel/Title/Stripe");
  ASSERT_TRUE(stripe && stripe->ActiveInHierarchy());
  EXPECT_LT(stripe->GetComponent<UiRect>()->WorldRect().x1,
            pause->Find("Panel/Title/Label")->GetComponent<UiRect>()->WorldRect().x0);
}

// A pause that closes while the loading overlay covers the race (a scene change under way)
// leaves the HUD hidden; with the overlay down it comes back.
TEST_F(DriftRaceTest, APauseClosedUnderTheLoadingOverlayLeavesTheHudHidden) {
  RecordedDriftTestRace* race = nullptr;
  Ui().LoadRace(
      "RaceDockDay", RecordedDriftTestRace::StaticType(),
      {{Keep{&Ui()}, [&](Component* c) { race = dynamic_cast<RecordedDriftTestRace*>(c); }}});
  ASSERT_TRUE(Until([&] { return race && race->IsRaceDriving() && Ui().IsInputEnabled(); }));
  Frames(30);
  for (const bool underOverlay : {true, false}) {
    SCOPED_TRACE(underOverlay);
    race->OnPause();
    ASSERT_TRUE(race->IsPaused());
    ASSERT_FALSE(race->Hud()->Shown());
    if (underOverlay) Ui().GetLoading()->ShowDefault();
    race->OnPauseClosed();
    EXPECT_FALSE(race->IsPaused());
    EXPECT_EQ(race->Hud()->Shown(), !underOverlay);
    if (underOverlay) Ui().GetLoading()->Hide();
    ASSERT_TRUE(Until([&] { return !Ui().GetLoading()->Shown(); }));
    if (auto* pause = Ui().GetScreen<DriftPauseScreen>()) pause->CloseScreen();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<DriftPauseScreen>(); }));
  }
}

// A pause whose screen cannot open (the stack is full) gives the race back at once: time
// runs again and the HUD with its pause button is shown, so the player is not left stranded.
TEST_F(DriftRaceTest, APauseScreenThatCannotOpenLeavesTheRaceRunning) {
  RecordedDriftTestRace* race = nullptr;
  Ui().LoadRace(
      "RaceDockDay", RecordedDriftTestRace::StaticType(),
      {{Keep{&Ui()}, [&](Component* c) { race = dynamic_cast<RecordedDriftTestRace*>(c); }}});
  ASSERT_TRUE(Until([&] { return race && race->IsRaceDriving() && Ui().IsInputEnabled(); }));
  Frames(30);
  ASSERT_TRUE(race->Hud()->Shown());
  while (Ui().Screens().size() < UIManager::kMaxScreens) Ui().Open<ControlsEditorScreen>({}, true);
  EXPECT_THROW(race->OnPause(), ErrorHandler::TooManyScreensException);
  EXPECT_FALSE(race->IsPaused());
  EXPECT_EQ(Runtime::Current()->TimeScale(), 1);
  EXPECT_TRUE(race->Hud()->Shown());
  EXPECT_FALSE(Ui().GetScreen<DriftPauseScreen>());
}

// By keys: Escape pauses, the control editor opened from the pause is left by Escape, and a
// further Escape goes back to the race.
TEST_F(DriftRaceTest, EscapeLeavesTheControlEditorThenThePause) {
  RecordedDriftTestRace* race = nullptr;
  Ui().LoadRace(
      "RaceDockDay", RecordedDriftTestRace::StaticType(),
      {{Keep{&Ui()}, [&](Component* c) { race = dynamic_cast<RecordedDriftTestRace*>(c); }}});
  ASSERT_TRUE(Until([&] { return race && race->IsRaceDriving() && Ui().IsInputEnabled(); }));
  Frames(30);
  Escape();
  ASSERT_TRUE(Until([&] {
    auto* pause = Ui().GetScreen<DriftPauseScreen>();
    return race->IsPaused() && pause && pause->Shown() && Ui().IsInputEnabled();
  }));
  Frames(30);
  Ui().GetScreen<DriftPauseScreen>()->OnConstructor();
  ASSERT_TRUE(Until([&] {
    auto* editor = Ui().GetScreen<ControlsEditorScreen>();
    return editor && editor->Shown() && Ui().IsInputEnabled();
  }));
  Frames(30);
  Escape();
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<ControlsEditorScreen>() == nullptr; }));
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  Frames(60);
  EXPECT_TRUE(race->IsPaused());
  Escape();
  EXPECT_TRUE(Until([&] { return !race->IsPaused(); }));
}

// By keys alone: Escape pauses, and Return alone goes back to the race, with no arrow pressed
// first to choose Resume.
TEST_F(DriftRaceTest, EscapePausesAndReturnAloneResumes) {
  RecordedDriftTestRace* race = nullptr;
  Ui().LoadRace(
      "RaceDockDay", RecordedDriftTestRace::StaticType(),
      {{Keep{&Ui()}, [&](Component* c) { race = dynamic_cast<RecordedDriftTestRace*>(c); }}});
  ASSERT_TRUE(Until([&] { return race && race->IsRaceDriving() && Ui().IsInputEnabled(); }));
  Frames(30);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Escape();
    ASSERT_TRUE(Until([&] { return Ui().GetScreen<DriftPauseScreen>() && Ui().IsInputEnabled(); }));
    ASSERT_TRUE(race->IsPaused());
    Frames(10);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_TRUE(Until([&] { return !race->IsPaused() && !Ui().GetScreen<DriftPauseScreen>(); }));
    Frames(10);
  }
}

// A stored control configuration that lacks some settings gets only those when the pause opens,
// with the pause's own values for the steering rates; what was stored stays.
TEST_F(DriftRaceTest, ThePauseFillsOnlyTheMissingControlSettings) {
  RecordedDriftTestRace* race = nullptr;
  Ui().LoadRace(
      "RaceDockDay", RecordedDriftTestRace::StaticType(),
      {{Keep{&Ui()}, [&](Component* c) { race = dynamic_cast<RecordedDriftTestRace*>(c); }}});
  ASSERT_TRUE(Until([&] { return race && race->IsRaceDriving() && Ui().IsInputEnabled(); }));
  const Ptr<Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  ASSERT_TRUE(profile && profile->DriftControlsConfig);
  auto stored = New<wire::DriftControlsConfig>();
  stored->SetControls(profile->DriftControlsConfig->Controls());
  stored->SetAutoSteering(false);
  stored->SetAccelUpMultiplyer(7);
  profile->DriftControlsConfig = stored;
  Frames(30);
  Click(race->Hud()->pauseBtn.get());
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<DriftPauseScreen>() && Ui().IsInputEnabled(); }));
  const wire::DriftControlsConfig& c = *profile->DriftControlsConfig;
  EXPECT_FALSE(c.AutoSteering());
  EXPECT_EQ(c.AccelUpMultiplyer(), 7);
  EXPECT_TRUE(c.HasTractionControlLevel());
  EXPECT_EQ(c.TractionControlLevel(), 0);
  EXPECT_EQ(c.AccelDownMultiplyer(), 5);
  EXPECT_EQ(c.GravityMultiplyer(), 4);
  EXPECT_EQ(c.SensitivityMultiplyer(), 4);

  // With nothing stored, the controls service's own defaults stand: every rate 5.
  Click(Ui().GetScreen<DriftPauseScreen>()->GameObject()->Find("Panel/Actions/Resume"));
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<DriftPauseScreen>() && Ui().IsInputEnabled(); }));
  profile->DriftControlsConfig = nullptr;
  Frames(30);
  Click(race->Hud()->pauseBtn.get());
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<DriftPauseScreen>() && Ui().IsInputEnabled(); }));
  ASSERT_TRUE(profile->DriftControlsConfig);
  const wire::DriftControlsConfig& made = *profile->DriftControlsConfig;
  EXPECT_TRUE(made.AutoSteering());
  EXPECT_EQ(made.TractionControlLevel(), 0);
  for (double rate : {made.AccelUpMultiplyer(), made.AccelDownMultiplyer(),
                      made.GravityMultiplyer(), made.SensitivityMultiplyer()})
    EXPECT_EQ(rate, 5);
}

// The pause's scheme toggles show the stored controls: a click on one swaps the control in the
// stored layout, a click on the chosen one keeps it, and coming back from the control editor
// they show what the editor left.
TEST_F(DriftRaceTest, ThePauseSchemeTogglesSwapTheStoredControls) {
  RecordedDriftTestRace* race = nullptr;
  Ui().LoadRace(
      "RaceDockDay", RecordedDriftTestRace::StaticType(),
      {{Keep{&Ui()}, [&](Component* c) { race = dynamic_cast<RecordedDriftTestRace*>(c); }}});
  ASSERT_TRUE(Until([&] { return race && race->IsRaceDriving() && Ui().IsInputEnabled(); }));
  auto controls = DependencyInjector::Resolve<DriftControlManager>();
  controls->ResetPlacements();
  ASSERT_TRUE(controls->Contains(wire::DriftHudControl::LEFT_ARROW));
  Frames(30);
  Click(race->Hud()->pauseBtn.get());
  DriftPauseScreen* pause = nullptr;
  ASSERT_TRUE(
      Until([&] { return (pause = Ui().GetScreen<DriftPauseScreen>()) && Ui().IsInputEnabled(); }));
  EXPECT_TRUE(pause->arrowsScheme->IsOn());
  EXPECT_FALSE(pause->wheelScheme->IsOn());
  EXPECT_TRUE(pause->pedalScheme->IsOn());
  Press(pause->wheelScheme->GameObject());
  EXPECT_TRUE(controls->Contains(wire::DriftHudControl::WHEEL));
  EXPECT_FALSE(controls->Contains(wire::DriftHudControl::LEFT_ARROW));
  EXPECT_TRUE(pause->wheelScheme->IsOn());
  EXPECT_FALSE(pause->arrowsScheme->IsOn());
  Press(pause->wheelScheme->GameObject());  // the chosen one stays chosen
  EXPECT_TRUE(pause->wheelScheme->IsOn());
  EXPECT_TRUE(controls->Contains(wire::DriftHudControl::WHEEL));
  Press(pause->autoAccelerationScheme->GameObject());
  EXPECT_TRUE(controls->Contains(wire::DriftHudControl::AUTO_ACCELERATION));
  EXPECT_FALSE(controls->Contains(wire::DriftHudControl::ACCELERATION_PEDAL));
  EXPECT_FALSE(pause->pedalScheme->IsOn());
  // The editor chooses the slider; back on the pause the toggles follow.
  pause->OnConstructor();
  ControlsEditorScreen* editor = nullptr;
  ASSERT_TRUE(Until(
      [&] { return (editor = Ui().GetScreen<ControlsEditorScreen>()) && Ui().IsInputEnabled(); }));
  Press(editor->steeringSliderToggle->GameObject());
  ASSERT_TRUE(controls->Contains(wire::DriftHudControl::STEERING_SLIDER));
  editor->Back();
  ASSERT_TRUE(
      Until([&] { return !Ui().GetScreen<ControlsEditorScreen>() && Ui().IsInputEnabled(); }));
  EXPECT_TRUE(pause->steeringSliderScheme->IsOn());
  EXPECT_FALSE(pause->wheelScheme->IsOn());
}

// The suspension's test drive: two minutes, never interrupted by the application's pause; its
// result offers a restart, which loads the tuning race again, and the way back to the tuning.
TEST_F(DriftRaceTest, ATuningRaceEndsOnARestartAndTheWayBackToTheTuning) {
  DriftTuningRace* race = nullptr;
  Ui().LoadRace("RaceDockDay", DriftTuningRace::StaticType(),
                {{Keep{&Ui()}, [&](Component* c) { race = dynamic_cast<DriftTuningRace*>(c); }}});
  ASSERT_TRUE(Until([&] { return race && race->IsRaceDriving(); }));
  EXPECT_NEAR(race->RaceTimer()->SecondsLeft(), 120, 0.5);
  EXPECT_TRUE(race->ShouldSkipApplicationPause());
  // The result screen waits hidden from the race's start, out of the screens' stack, and is the
  // one that opens at the end.
  DriftRaceResultScreenController* waiting = race->ResultScreen();
  ASSERT_TRUE(waiting);
  EXPECT_FALSE(waiting->GameObject()->ActiveSelf());
  EXPECT_EQ(Ui().GetScreen<DriftRaceResultScreenController>(), nullptr);
  DriftRaceResultScreenController* result = nullptr;
  for (int i = 0; i < 16 && !result; ++i) {
    Until([&] { return (result = Ui().GetScreen<DriftRaceResultScreenController>()) != nullptr; });
  }
  ASSERT_TRUE(result);
  EXPECT_EQ(result, waiting);
  EXPECT_TRUE(result->GameObject()->ActiveSelf());
  EXPECT_EQ(race->ResultScreen(), result);
  EXPECT_TRUE(result->restartBtn->ActiveSelf());
  EXPECT_TRUE(result->tuningBtn->ActiveSelf());
  EXPECT_FALSE(result->continueBtn->ActiveSelf());
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  Frames(30);
  // Held, so that the new race cannot take the old one's place in memory.
  Ptr<DriftTuningRace> old(race);
  Click(result->restartBtn.get());
  DriftTuningRace* again = nullptr;
  EXPECT_TRUE(Until([&] {
    again = FindInScene<DriftTuningRace>();
    return again && again != race;
  }));
}

TEST(DriftTracks, EveryTrackHasAScenePlannedFromItsLayout) {
  EXPECT_EQ(DriftTracks::DRIFT_RACE_TRACKS().size(), 8u);
  for (wire::RaceTrack track : DriftTracks::DRIFT_RACE_TRACKS()) {
    SCOPED_TRACE(DriftTracks::SceneName(track));
    ASSERT_TRUE(DriftTracks::LayoutOf(track));
    Ptr<wire::DriftScene> scene = DriftTracks::CreateScene(*DriftTracks::LayoutOf(track));
    EXPECT_FALSE(scene->Roads()->empty());
    EXPECT_FALSE(scene->Obstacles()->empty());
    EXPECT_EQ(scene->Boundaries()->size(), 5u);
    EXPECT_EQ(scene->CarStartPoints()->size(), 1u);
    EXPECT_EQ(scene->CarRespawnPoints()->size(), 8u);
    EXPECT_EQ(scene->BonusPoints()->size(), 5u);
  }
  EXPECT_FALSE(DriftTracks::LayoutOf(wire::RaceTrack::Xmas));
  EXPECT_EQ(DriftTracks::SceneName(wire::RaceTrack::DriftNorthLapNight), "RaceDriftNorthLapNight");
}

}  // namespace

namespace {

// The server's check of a run, done here: the recorded run's points re-scored alone give the
// score the race reported, and re-encode to the same points.
TEST_F(DriftRaceTest, ARecordedRunReScoresFromItsPointsToTheReportedScore) {
  Ptr<wire::DriftRaceDetails> details = RunAt(60, 20);
  ASSERT_TRUE(details && details->TrackingPoints());
  auto verification = New<wire::DriftVerificationDetails>();
  verification->SetRaceDetails(wire::Clone(details));
  verification->SetDriftConfig(DependencyInjector::Resolve<DriftManager>()->RaceConfig());
  const std::vector<TrackingTick> ticks = DriftVerifier::DebugDetails(*verification);
  ASSERT_EQ(ticks.size(), details->TrackingPoints()->size());
  EXPECT_EQ(verification->RaceDetails()->TotalScore(), details->TotalScore());
  // Positions decode to the same path the points encode.
  const auto& again = *verification->RaceDetails()->TrackingPoints();
  auto same = [](const Ptr<wire::Tuple4Q>& a, const Ptr<wire::Tuple4Q>& b) {
    return (!a && !b) || (a && b && *a == *b);
  };
  for (size_t i = 0; i < again.size(); ++i)
    EXPECT_TRUE(same(again[i]->CarPosition(), (*details->TrackingPoints())[i]->CarPosition())) << i;

  // The final point is taken after the race banked its score: a crash caught there costs
  // nothing. An interrupted run scores -1 whatever its points hold.
  for (bool interrupted : {false, true}) {
    SCOPED_TRACE(interrupted ? "interrupted" : "crash at the end");
    auto run = New<wire::DriftVerificationDetails>();
    run->SetRaceDetails(wire::Clone(details));
    run->SetDriftConfig(DependencyInjector::Resolve<DriftManager>()->RaceConfig());
    auto& points = *run->RaceDetails()->TrackingPoints();
    auto& last = points[points.size() - 1];
    last->SetTrackingTypes(
        TrackingTick::AddFlag(TrackingTick::AddFlag(0, int(wire::DriftRaceTrackingType::CAR_CRASH)),
                              int(wire::DriftRaceTrackingType::SCORE_PENALTY_COLLISION)));
    if (interrupted) run->RaceDetails()->SetTotalScore(-1);
    DriftVerifier::DebugDetails(*run);
    EXPECT_EQ(run->RaceDetails()->TotalScore(), interrupted ? -1 : details->TotalScore());
  }
}

// On other tyres the run slides, touches obstacles and banks at other ticks; whatever it did,
// its points re-score to the score the race reported.
class DriftRaceOnGrip : public DriftRaceTest, public ::testing::WithParamInterface<float> {};

TEST_P(DriftRaceOnGrip, ARecordedRunReScoresToItsReportedScore) {
  GripDriftTestRace::grip = GetParam();
  Ptr<wire::DriftRaceDetails> details = RunAt<GripDriftTestRace>(60, 20);
  GripDriftTestRace::grip = 1;
  ASSERT_TRUE(details && details->TrackingPoints());
  auto verification = New<wire::DriftVerificationDetails>();
  verification->SetRaceDetails(wire::Clone(details));
  verification->SetDriftConfig(DependencyInjector::Resolve<DriftManager>()->RaceConfig());
  DriftVerifier::DebugDetails(*verification);
  EXPECT_GT(details->TotalScore(), 0);
  EXPECT_EQ(verification->RaceDetails()->TotalScore(), details->TotalScore());
}

INSTANTIATE_TEST_SUITE_P(Grip, DriftRaceOnGrip, ::testing::Values(0.95f, 1.1f, 1.2f, 1.3f, 1.5f),
                         [](const auto& info) { return std::to_string(int(info.param * 100)); });

// The verification scene's component: the scene's boxes in their colours, the re-scored run,
// and the car box stepped through the ticks with the arrow keys, its flags on the overlay.
TEST_F(DriftRaceTest, TheVerifierShowsTheSceneAndStepsThroughTheRunByArrowKeys) {
  Ptr<wire::DriftRaceDetails> details = RunAt(60, 4);
  ASSERT_TRUE(details && details->TrackingPoints());
  Ptr<wire::DriftScene> scene =
      DependencyInjector::Resolve<DriftManager>()->GetScene(wire::RaceTrack::DockDay);
  ASSERT_TRUE(scene && scene->Roads() && !scene->Roads()->empty());
  auto verification = New<wire::DriftVerificationDetails>();
  verification->SetRaceDetails(wire::Clone(details));
  verification->SetDriftConfig(DependencyInjector::Resolve<DriftManager>()->RaceConfig());
  auto car = New<wire::CarDetails>();
  car->SetWidth(1800), car->SetHeight(1300), car->SetLength(4500), car->SetCenterY(600);
  verification->SetCarDetails(car);
  // One point marks a crash and the front left wheel off the road.
  auto& flagged = (*verification->RaceDetails()->TrackingPoints())[2];
  flagged->SetTrackingTypes(
      TrackingTick::AddFlag(TrackingTick::AddFlag(0, int(wire::DriftRaceTrackingType::CAR_CRASH)),
                            int(wire::DriftRaceTrackingType::CAR_FRONT_LEFT_WHEEL_ABOVE_ROAD)));

  Ptr<SceneObject> root = SceneObject::Create("Verifier");
  auto verifier = root->AddComponent<DriftVerifier>();
  verifier->Build(scene.get(), verification.get());
  SceneObject* road = root->Find("Roads/road_0");
  ASSERT_TRUE(road);
  EXPECT_TRUE(root->Find("Obstacles/obstacle_" + std::to_string(scene->Obstacles()->size() - 1)));
  EXPECT_TRUE(root->Find("Boundaries/boundary_0"));
  const wire::BoxQ& box = *(*scene->Roads())[0];
  EXPECT_LT(glm::distance(road->Position(), FintExtensions::ToVector3(*box.Center())), 1e-3f);
  EXPECT_LT(glm::distance(road->LocalScale(), FintExtensions::ToVector3(*box.Size())), 1e-3f);
  ASSERT_EQ(verifier->Ticks().size(), details->TrackingPoints()->size());
  EXPECT_EQ(verification->RaceDetails()->TotalScore(), details->TotalScore());
  ASSERT_TRUE(verifier->Car());
  SceneObject* shape = verifier->Car()->Find("Shape");
  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->LocalScale(), glm::vec3(1.8f, 1.3f, 4.5f));
  EXPECT_EQ(verifier->TickIndex(), 0);
  EXPECT_EQ(verifier->Car()->Position(), verifier->Ticks()[0].CarPosition.ToVector3());

  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(20);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_EQ(verifier->TickIndex(), 2);
  EXPECT_EQ(verifier->Car()->Position(), verifier->Ticks()[2].CarPosition.ToVector3());
  const std::string text = verifier->OverlayText();
  EXPECT_EQ(text.substr(0, 8), "TICK: 2\n");
  EXPECT_NE(text.find("CAR_CRASH: True"), std::string::npos) << text;
  EXPECT_NE(text.find("FRONT_LEFT_WHEEL_ABOVE_ROAD: True"), std::string::npos) << text;
  EXPECT_NE(text.find("CAR_COLLISION: False"), std::string::npos) << text;
  Frames(20);
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  EXPECT_EQ(verifier->TickIndex(), 1);
  // Past the first tick nothing moves.
  verifier->ShowTick(0);
  Frames(20);
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  EXPECT_EQ(verifier->TickIndex(), 0);
}

}  // namespace
