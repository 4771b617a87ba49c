// The drift tutorial as a new player meets it: the first stage played by mouse and keyboard on
// the generated dock, the second stage's recorded run followed by keys at several frame rates,
// and the numbering of its messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "car_scene/car_drift_race.h"
#include "content/tracks/drift_track_plan.h"
#include "drift/controls/hud_controls_builder.h"
#include "drift/controls/touch_controls.h"
#include "drift/drift_manager.h"
#include "drift/drift_race_scene_fixture.h"
#include "drift/hud/drift_hud.h"
#include "drift/hud/hud_player_score.h"
#include "drift/hud/hud_tutorial.h"
#include "drift/race/drift_bonus_point_controller.h"
#include "drift/race/drift_input_collector.h"
#include "drift/race/drift_race_environment.h"
#include "drift/race/drift_race_timer.h"
#include "drift/race/drift_tick_models.h"
#include "drift/screens/drift_pause_screen.h"
#include "drift/track/drift_ghost_run.h"
#include "drift/track/drift_tracks.h"
#include "drift/track/drift_trampoline.h"
#include "drift/tracking/drift_race_tracker.h"
#include "drift/tracking/tracking_tick.h"
#include "drift/tutorial/drift_tutorial_popup_screen.h"
#include "drift/tutorial/drift_tutorial_race.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/vehicle/vehicle.h"
#include "player/settings.h"
#include "ui/animation/tweens.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/canvas/window_image.h"
#include "ui/text/localization_extensions.h"
#include "ui/virtual_pad.h"
#include "wire/DriftConfig.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftReplayPlayerData.h"
#include "wire/DriftScene.h"
#include "wire/DriftSceneKey.h"
#include "wire/DriftTickData.h"
#include "wire/Vector3I.h"
#include "wire/Vector4I.h"
#include "wire/codec.h"
#include "wire/thrift_extensions.h"

namespace {

using S = TutorialSequence;

// The recorded runs of the tutorial's replay stretches: the dock's recorded rival from the
// stage's start, with the controls the stage asks for on each stretch of the lap (full
// throttle; an arrow held from the start of a bend to the next), up to the centre point where
// the run ends. Stretches name the first centre point (6 m apart) they hold from.
struct Stretch {
  int from;
  float steering;  // +1 left, -1 right
};

// Stage 3's trampoline as its template places it: the middle of its foot on the road, the
// way it faces, and its size.
struct Ramp {
  glm::vec3 foot;
  float yaw;  // degrees round y
  float length, width, height;
};
constexpr Ramp kStage3Ramp{{38, 0, 0}, 90, 7, 5, 1};

// The run lifted over a ramp: the car rides its deck nose up, leaves the lip at its steepest
// and flies on along the line, falling as any body does, its nose dipping with its path, until
// it is back on the road, where its nose comes down over a few ticks.
void OverTheRamp(List<Ptr<wire::DriftTickData>>& ticks, const Ramp& ramp) {
  constexpr float kDt = 1.0f / 50, kGravity = 9.81f, kSettle = 6;
  const glm::vec3 ahead(std::sin(glm::radians(ramp.yaw)), 0, std::cos(glm::radians(ramp.yaw)));
  // The deck's rise per metre, from the height a step back.
  auto slope = [&](float along) {
    constexpr float kStep = 0.01f;
    return (DriftTrampoline::DeckHeight(ramp.length, ramp.height, along) -
            DriftTrampoline::DeckHeight(ramp.length, ramp.height, along - kStep)) /
           kStep;
  };
  const float lip = std::atan(slope(ramp.length));
  enum { Before, Flying, Landed } phase = Before;
  float lift = 0, climb = 0, flown = 0, pitch = 0, settled = 0;
  for (const Ptr<wire::DriftTickData>& t : ticks) {
    glm::vec3 at = ThriftExtensions::ToVector3(*t->CarPosition());
    glm::vec3 velocity = ThriftExtensions::ToVector3(*t->CarVelocity());
    const float speed = glm::length(glm::vec2(velocity.x, velocity.z));
    const float along = glm::dot(at - ramp.foot, ahead);
    if (phase == Before && along > ramp.length) {
      phase = Flying;
      lift = ramp.height;
      climb = speed * std::tan(lip);
    }
    if (phase == Before) {
      lift = DriftTrampoline::DeckHeight(ramp.length, ramp.height, along);
      climb = speed * slope(along);
      pitch = std::atan(slope(along));
    } else if (phase == Flying) {
      flown += kDt;
      lift += climb * kDt - 0.5f * kGravity * kDt * kDt;
      climb -= kGravity * kDt;
      pitch = glm::mix(lip, 0.55f * std::atan2(climb, speed), std::min(1.0f, flown / 0.4f));
      if (lift <= 0) {
        phase = Landed;
        lift = climb = 0;
      }
    } else {
      pitch *= std::max(0.0f, 1 - ++settled / kSettle);
    }
    if (lift == 0 && pitch == 0) continue;
    at.y += lift;
    velocity.y = climb;
    const glm::quat turned = ThriftExtensions::ToQuaternion(*t->CarRotation()) *
                             glm::angleAxis(-pitch, glm::vec3(1, 0, 0));
    t->SetCarPosition(ThriftExtensions::ToVector3I(at));
    t->SetCarVelocity(ThriftExtensions::ToVector3I(velocity));
    t->SetCarRotation(ThriftExtensions::ToVector4I(turned));
  }
}

Ptr<wire::DriftReplayPlayerData> TutorialRun(const std::vector<Stretch>& stretches, int end,
                                             const Ramp* ramp = nullptr) {
  Ptr<wire::DriftScene> scene = DriftTracks::CreateScene(DriftLayout::Dock);
  Ptr<wire::DriftRaceCarPoint> start;
  for (const auto& p : *scene->CarStartPoints())
    if (p->Id() == wire::DriftRacePointId::POINT_1) start = p;
  const DriftTrackPlan plan = PlanDriftTrack(DriftLayout::Dock);
  auto nearest = [&](const glm::vec3& at) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(plan.centre.size()); ++i) {
      const glm::vec2 d(plan.centre[i].x - at.x, plan.centre[i].z - at.z);
      const glm::vec2 b(plan.centre[best].x - at.x, plan.centre[best].z - at.z);
      if (glm::dot(d, d) < glm::dot(b, b)) best = i;
    }
    return best;
  };
  auto ticks = New<List<Ptr<wire::DriftTickData>>>();
  int reached = 0;
  for (const Ptr<wire::DriftTickData>& t : DriftGhostRun(wire::RaceTrack::DockDay, start, 90)) {
    // Past the last centre point of the lap the run is over: the nearest point only grows.
    reached = std::max(reached, nearest(ThriftExtensions::ToVector3(*t->CarPosition())));
    if (reached >= end) break;
    float steering = 0;
    for (const Stretch& st : stretches)
      if (reached >= st.from) steering = st.steering;
    t->SetAcceleration(ThriftExtensions::ToFixedFloat(1.0f));
    t->SetSteering(ThriftExtensions::ToFixedFloat(steering));
    t->SetAutoSteering(true);
    ticks->Add(t);
  }
  if (ramp) OverTheRamp(*ticks, *ramp);
  auto run = New<wire::DriftReplayPlayerData>();
  run->SetTicksData(ticks);
  return run;
}

// Stage 2: straight on, the long left sweeper (its prompt at respawn point 3), the right kink
// between the warehouses to the finish at respawn point 6. Stage 3: the start straight at full
// throttle over the trampoline, which is all it asks of the player, handed over before the
// first bend; the run drifts nowhere, so the free drive starts from a total of 0.
const std::vector<Stretch> kStage2{{0, 0}, {16, 1}, {55, -1}};
const std::vector<Stretch> kStage3{{0, 0}};
constexpr int kStage2End = 72, kStage3End = 14;

// The stored runs are the ones these stretches make on the dock as it is generated now: a
// changed track plan or recorded rival shows here. With STREVO_WRITE_TUTORIAL_RUNS set to a
// folder, the runs are written there instead, to be copied over the stored ones.
TEST(DriftTutorialRuns, TheStoredRunsAreTheRunsTheirStretchesMake) {
  struct Case {
    const char* asset;
    const std::vector<Stretch>& stretches;
    int end;
    const Ramp* ramp;
  } cases[] = {{"tutorials/DriftTutorial-Stage2-Run.bin", kStage2, kStage2End, nullptr},
               {"tutorials/DriftTutorial-Stage3-Run.bin", kStage3, kStage3End, &kStage3Ramp}};
  const char* out = std::getenv("STREVO_WRITE_TUTORIAL_RUNS");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asset);
    const wire::Bytes made = wire::Encode(*TutorialRun(c.stretches, c.end, c.ramp));
    if (out) {
      const auto path = std::filesystem::path(out) / std::filesystem::path(c.asset).filename();
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(made.data()),
                 static_cast<std::streamsize>(made.size()));
      continue;
    }
    std::ifstream in(std::string(STREVO_SOURCE_DIR) + "/assets/" + c.asset, std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(stored.size(), made.size());
    EXPECT_TRUE(stored == std::string(made.begin(), made.end()));
  }
}

TEST(DriftTutorialSteps, MessagesAreNumberedWithinTheirStage) {
  struct Case {
    S step;
    int number, count, stage;
  } cases[] = {
      {S::Stage1_2_MessageAccelerateControl, 1, 3, 1},  {S::Stage1_4_MessageBonusPoint, 3, 3, 1},
      {S::Stage2_1_BigPopupWelcome, 1, 5, 2},  // not a message: 1 of its stage's count
      {S::Stage2_5_MessageRaceLeftTurnFinish, 4, 5, 2}, {S::Stage2_7_BigPopupFinish, 1, 5, 2},
      {S::Stage3_4_MessageFreeRace, 3, 3, 3},           {S::Stage3_6_BigPopupTutorEnd, 1, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SeqExtension::Name(c.step));
    EXPECT_EQ(SeqExtension::NumerateMessages(c.step), std::make_pair(c.number, c.count));
    EXPECT_EQ(SeqExtension::StageOf(c.step), c.stage);
  }
  EXPECT_EQ(SeqExtension::Name(S::Stage1_3_MessageSteeringControl),
            "Stage1_3_MessageSteeringControl");
  // The steering prompt needs more than a quarter of the lock.
  EXPECT_FALSE(DriftTutorialRace::SteeringPasses(0.25f));
  EXPECT_TRUE(DriftTutorialRace::SteeringPasses(0.26f));
  EXPECT_TRUE(DriftTutorialRace::SteeringPasses(-0.26f));
}

// The replay input against a recorded run: a mismatch is reported once a recorded tick with the
// recorded controls in thousandths, a match once after each run of mismatches; steering within a
// full unit of the record passes, the throttle must be the record's exactly; the tick current at
// the start is not reported, and nothing is reported once it is stopped.
TEST(DriftTutorialReplayInput, ReportsAMismatchOnceATickAndAMatchOnceAfterThem) {
  Ptr<wire::DriftTickData> newest;
  auto record = [&](int tick, float accel, float steer) {
    newest = New<wire::DriftTickData>();
    newest->SetTick(static_cast<int16_t>(tick));
    newest->SetAcceleration(ThriftExtensions::ToFixedFloat(accel));
    newest->SetSteering(ThriftExtensions::ToFixedFloat(steer));
  };
  std::pair<float, float> live{0, 0};
  std::vector<std::pair<int, int>> mismatches;
  int matches = 0;
  Object owner;
  HudTutorialReplayInput input;
  record(0, 1, 0);
  input.Init([&] { return newest; }, [&] { return live; }, {{&owner, [&] { ++matches; }}},
             {{&owner, [&](int a, int s) { mismatches.emplace_back(a, s); }}});
  input.Update();  // tick 0 was current at the start
  EXPECT_TRUE(mismatches.empty());
  record(1, 1, 0);
  input.Update();
  input.Update();  // the same tick again
  ASSERT_EQ(mismatches, (std::vector<std::pair<int, int>>{{1000, 0}}));
  live = {1, 0.9f};  // the throttle as recorded, the steering less than a unit off
  input.Update();
  EXPECT_EQ(matches, 1);
  input.Update();
  EXPECT_EQ(matches, 1);
  record(2, 1, -1);
  live = {1, 0};  // a unit off the recorded right turn
  input.Update();
  EXPECT_EQ(mismatches.back(), std::make_pair(1000, -1000));
  record(3, 0.5f, 0);
  live = {0.49f, 0};
  input.Update();
  EXPECT_EQ(mismatches.size(), 3u);
  input.Stop();
  record(4, 1, 1);
  input.Update();
  EXPECT_EQ(mismatches.size(), 3u);
  EXPECT_FALSE(input.Running());
}

class DriftTutorialTest : public drift::testing::DriftRaceSceneTest {
 protected:
  DriftTutorialRace* Race() { return FindInScene<DriftTutorialRace>(); }
  bool AtStep(S step) {
    return Until([&] { return Race() && Race()->CurrentStep() == step; });
  }
  void Hold(SDL_Scancode code, SDL_Keycode sym, bool down) { Frame({Key(code, sym, down)}); }
  // Opens the first lesson and takes it by keys to its steering prompt: Return on the welcome,
  // then the throttle pressed and let go.
  void KeysToTheSteeringPrompt() {
    Ui().LoadDriftRaceTutorial(1);
    ASSERT_TRUE(Until([&] {
      auto* popup = Ui().GetScreen<DriftTutorialPopupScreen>();
      return popup && Ui().IsInputEnabled() && popup->GameObject()->Find("Dialog/btn-restart");
    }));
    Frames(30);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    ASSERT_TRUE(AtStep(S::Stage1_2_MessageAccelerateControl));
    Hold(SDL_SCANCODE_W, SDLK_w, true);
    Hold(SDL_SCANCODE_W, SDLK_w, false);
    ASSERT_TRUE(AtStep(S::Stage1_3_MessageSteeringControl));
  }
};

// Every big popup of the tutorial shows an emblem in the round slot left of its text, not only
// the one whose step carries the steering-wheel marker: a welcome to stage 2 or 3, a stage's
// end and the times-up notice would otherwise open with an empty hole beside the title.
TEST_F(DriftTutorialTest, EveryBigPopupDrawsAnEmblemInItsSlot) {
  struct Case {
    S step;
    bool marker;
  };
  for (const Case& c :
       {Case{S::Stage1_1_BigPopupWelcome, true}, Case{S::Stage1_6_BigPopupStageEnd, false},
        Case{S::Stage2_1_BigPopupWelcome, false}, Case{S::Stage3_1_BigPopupWelcome, false},
        Case{S::Stage3_6_BigPopupTutorEnd, false}}) {
    SCOPED_TRACE(SeqExtension::Name(c.step));
    auto* popup = Ui().Open<DriftTutorialPopupScreen>();
    ASSERT_TRUE(popup);
    popup->Init(c.step);
    Frames(2);
    SceneObject* dialog = popup->GameObject()->Find("Dialog");
    SceneObject* title = popup->GameObject()->Find("Dialog/Title");
    ASSERT_TRUE(dialog && title);
    const ui::Rect box = dialog->GetComponent<UiRect>()->WorldRect();
    const ui::Rect text = title->GetComponent<UiRect>()->WorldRect();
    // The slot: the dialog's left part, up to where the title begins.
    int drawn = 0;
    for (UiPicture* p : dialog->GetComponentsInChildren<UiPicture>()) {
      if (p->picture.empty() || !p->GameObject()->ActiveInHierarchy()) continue;
      const ui::Rect r = p->GameObject()->GetComponent<UiRect>()->WorldRect();
      if (!r.Empty() && r.x0 >= box.x0 && r.x1 <= text.x0 && r.y0 >= box.y0) ++drawn;
    }
    EXPECT_GE(drawn, 1);
    SceneObject* marker = popup->GameObject()->Find("Dialog/Marker");
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->ActiveInHierarchy(), c.marker);
    popup->Retry();
    Frames(30);
  }
}

// Stage 1 by mouse and keyboard: the welcome popup's button starts it; the throttle, then the
// steering, move the script on while time stands still; Enter takes the bonus ring's prompt;
// driving through the ring ends the stage, whose popup leads to stage 2.
TEST_F(DriftTutorialTest, TheFirstStageIsPlayedByMouseAndKeysAndLeadsToTheSecond) {
  Ui().LoadDriftRaceTutorial(1);
  ASSERT_TRUE(Until([&] {
    auto* popup = Ui().GetScreen<DriftTutorialPopupScreen>();
    return popup && Ui().IsInputEnabled() && popup->GameObject()->Find("Dialog/btn-restart");
  }));
  EXPECT_EQ(Ui().GetScreen<DriftTutorialPopupScreen>()->TextShown(),
            Localize("Stage1_1_BigPopupWelcome"));
  Frames(30);
  Click(Ui().GetScreen<DriftTutorialPopupScreen>()->GameObject()->Find("Dialog/btn-restart"));

  ASSERT_TRUE(AtStep(S::Stage1_2_MessageAccelerateControl));
  // The HUD is back at once when the popup closes, not fading in behind the first message.
  ASSERT_TRUE(Race()->Hud());
  EXPECT_EQ(Race()->Hud()->GameObject()->GetComponent<UiRect>()->Alpha(), 1);
  HudTutorial* tutor = Race()->Tutor();
  ASSERT_TRUE(tutor);
  EXPECT_EQ(tutor->TextShown(), Localize("Stage1_2_MessageAccelerateControl"));
  EXPECT_FALSE(tutor->CanSkip());
  EXPECT_EQ(Runtime::Current()->TimeScale(), 0);
  Hold(SDL_SCANCODE_W, SDLK_w, true);
  Hold(SDL_SCANCODE_W, SDLK_w, false);
  ASSERT_TRUE(AtStep(S::Stage1_3_MessageSteeringControl));
  Hold(SDL_SCANCODE_D, SDLK_d, true);
  ASSERT_TRUE(AtStep(S::Stage1_4_MessageBonusPoint));
  Hold(SDL_SCANCODE_D, SDLK_d, false);
  // The ring's prompt comes up once the view has turned to it.
  EXPECT_TRUE(Until([&] { return tutor->CanSkip(); }));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(AtStep(S::Stage1_5_Race));
  EXPECT_EQ(Runtime::Current()->TimeScale(), 1);
  ASSERT_EQ(Race()->BonusPoints().size(), 2u);

  // The tutorial hands the camera its car alone: backing up turns it to the rear shot, and
  // driving on turns it back.
  DriftRaceEnvironment* env = DriftRaceEnvironment::Find();
  ASSERT_TRUE(env && env->CameraController());
  DriftCameraController* camera = env->CameraController();
  EXPECT_FALSE(camera->RearShot());
  Hold(SDL_SCANCODE_S, SDLK_s, true);
  EXPECT_TRUE(Until([&] { return Race()->RaceCar()->Gear() < 0 && camera->RearShot(); }));
  Hold(SDL_SCANCODE_S, SDLK_s, false);

  // Full throttle down the straight until the first ring is taken.
  Hold(SDL_SCANCODE_W, SDLK_w, true);
  EXPECT_TRUE(Until([&] { return Race()->RaceCar()->Gear() > 0 && !camera->RearShot(); }));
  bool ended = false;
  for (int i = 0; i < 4 && !ended; ++i) ended = AtStep(S::Stage1_6_BigPopupStageEnd);
  Hold(SDL_SCANCODE_W, SDLK_w, false);
  ASSERT_TRUE(ended);
  EXPECT_EQ(Race()->BonusPoints().size(), 1u);
  ASSERT_TRUE(Until([&] {
    auto* popup = Ui().GetScreen<DriftTutorialPopupScreen>();
    return popup && popup->TextShown() == Localize("Stage1_6_BigPopupStageEnd") &&
           Ui().IsInputEnabled();
  }));
  Frames(30);
  Click(Ui().GetScreen<DriftTutorialPopupScreen>()->GameObject()->Find("Dialog/btn-restart"));
  EXPECT_TRUE(
      Until([&] { return Race() && Race()->CurrentStep() == S::Stage2_1_BigPopupWelcome; }));
}

// The school's rings are the track's own: a synced drift configuration whose DockDay scene
// carries start points alone, as a server may send, still gives stage 1 its two rings, and
// driving through the first ends the stage.
TEST_F(DriftTutorialTest, TheFirstStageHasItsRingsWhateverSceneTheConfigurationCarries) {
  auto scene = New<wire::DriftScene>();
  const auto starts =
      DriftTracks::CreateScene(*DriftTracks::LayoutOf(wire::RaceTrack::DockDay))->CarStartPoints();
  scene->SetCarStartPoints(starts);
  scene->SetCarRespawnPoints(starts);
  auto key = New<wire::DriftSceneKey>();
  key->SetRaceTrack(wire::RaceTrack::DockDay);
  auto scenes = New<Map<Ptr<wire::DriftSceneKey>, Ptr<wire::DriftScene>>>();
  scenes->Set(key, scene);
  // The configuration the game holds, with that scene in place of the track's.
  DependencyInjector::Resolve<DriftManager>()->GetScene(wire::RaceTrack::DockDay);
  Ptr<wire::DriftConfig>& held = DependencyInjector::Resolve<Settings>()->DriftConfig;
  ASSERT_TRUE(held);
  auto config = wire::Clone(held);
  config->SetScenes(scenes);
  held = config;

  KeysToTheSteeringPrompt();
  ASSERT_FALSE(HasFatalFailure());
  Hold(SDL_SCANCODE_D, SDLK_d, true);
  ASSERT_TRUE(AtStep(S::Stage1_4_MessageBonusPoint));
  Hold(SDL_SCANCODE_D, SDLK_d, false);
  HudTutorial* tutor = Race()->Tutor();
  ASSERT_TRUE(tutor);
  EXPECT_TRUE(Until([&] { return tutor->CanSkip(); }));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(AtStep(S::Stage1_5_Race));
  ASSERT_EQ(Race()->BonusPoints().size(), 2u);
  Hold(SDL_SCANCODE_W, SDLK_w, true);
  bool ended = false;
  for (int i = 0; i < 4 && !ended; ++i) ended = AtStep(S::Stage1_6_BigPopupStageEnd);
  Hold(SDL_SCANCODE_W, SDLK_w, false);
  EXPECT_TRUE(ended);
}

// The bonus ring's message turns the view to the ring: the rig blends from the chase view to
// a camera up behind the car with the ring down the road in the upper middle of the picture,
// while time stands still; Enter takes the message and the rig blends back to the chase view.
// The car stays in the picture all the way there and back: the view never sweeps over its roof.
TEST_F(DriftTutorialTest, TheCameraTurnsToTheBonusRingAndBackToTheCar) {
  KeysToTheSteeringPrompt();
  ASSERT_FALSE(HasFatalFailure());
  Hold(SDL_SCANCODE_D, SDLK_d, true);
  Hold(SDL_SCANCODE_D, SDLK_d, false);

  DriftCameraController* rig = DriftRaceEnvironment::Find()->CameraController();
  ASSERT_TRUE(rig && rig->camera && rig->followCamera);
  SceneObject* view = rig->camera->GameObject();
  SceneObject* chase = rig->followCamera->GameObject();
  SceneObject* ring = nullptr;
  for (const Ref<DriftBonusPointController>& p : Race()->BonusPoints())
    if (p && p->GameObject()->Name() == "BONUS_POINT_1")
      ring = p->GameObject()->Find("Symbol/TubeCircle");
  ASSERT_TRUE(ring);
  // Where the ring is in the picture (0..1 across and up) and how far off the view stands.
  auto ringInView = [&] { return glm::vec2(rig->camera->WorldToViewportPoint(ring->Position())); };
  // Where the car is in the picture, each frame of a stretch: it must stay inside it.
  auto carStaysInView = [&](int frames) {
    int out = 0;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      const glm::vec3 at = Race()->RaceCar()->GameObject()->Position() + glm::vec3(0, 0.7f, 0);
      const glm::vec3 p = rig->camera->WorldToViewportPoint(at);
      out += p.z <= 0 || p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1;
    }
    return out;
  };

  ASSERT_TRUE(AtStep(S::Stage1_4_MessageBonusPoint));
  ASSERT_EQ(Runtime::Current()->TimeScale(), 0);
  EXPECT_EQ(carStaysInView(40), 0) << "frames of the turn without the car in the picture";
  // Part way through the turn the view has left the chase view and has not yet arrived.
  const glm::vec3 during = view->Position();
  EXPECT_GT(glm::length(during - chase->Position()), 1) << "the view stayed behind the car";
  EXPECT_EQ(carStaysInView(100), 0);
  EXPECT_GT(glm::length(view->Position() - during), 1) << "the view stopped half way";
  // Across the middle, and above it, clear of the message along the bottom; the car below.
  EXPECT_NEAR(ringInView().x, 0.5f, 0.03f);
  EXPECT_GT(ringInView().y, 0.55f);
  EXPECT_LT(ringInView().y, 0.7f);

  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(AtStep(S::Stage1_5_Race));
  EXPECT_EQ(carStaysInView(40), 0) << "frames of the way back without the car in the picture";
  EXPECT_GT(glm::length(view->Position() - chase->Position()), 1) << "the view cut back";
  EXPECT_EQ(carStaysInView(100), 0);
  EXPECT_LT(glm::length(view->Position() - chase->Position()), 0.01f);
  EXPECT_LT(
      glm::length(view->Rotation() * glm::vec3(0, 0, 1) - chase->Rotation() * glm::vec3(0, 0, 1)),
      0.01f);
}

// The tutorial can always be left. While a step waits for the throttle (a message that the
// back key cannot skip), Escape opens the drift pause with the lobby and without tuning or
// the control editor; Escape again resumes where it was, the pad's Start pauses as
// well, and the pause button by mouse, then the pause's Lobby, lead to the lobby.
TEST_F(DriftTutorialTest, TheTutorialIsLeftForTheLobbyByKeysPadAndMouse) {
  Ui().LoadDriftRaceTutorial(1);
  ASSERT_TRUE(Until([&] {
    auto* popup = Ui().GetScreen<DriftTutorialPopupScreen>();
    return popup && Ui().IsInputEnabled() && popup->GameObject()->Find("Dialog/btn-restart");
  }));
  Frames(30);
  Click(Ui().GetScreen<DriftTutorialPopupScreen>()->GameObject()->Find("Dialog/btn-restart"));
  ASSERT_TRUE(AtStep(S::Stage1_2_MessageAccelerateControl));
  ASSERT_FALSE(Race()->Tutor()->CanSkip());
  Frames(10);

  auto paused = [&] {
    auto* pause = Ui().GetScreen<DriftPauseScreen>();
    return pause && pause->Shown() && Ui().IsInputEnabled();
  };
  Escape();
  ASSERT_TRUE(Until(paused));
  DriftPauseScreen* pause = Ui().GetScreen<DriftPauseScreen>();
  auto shown = [](const Ref<SceneObject>& o) { return o && o->ActiveInHierarchy(); };
  EXPECT_TRUE(shown(pause->lobbyBtn));
  // The help opens the build's help page; a build that names none shows no help button.
  EXPECT_FALSE(shown(pause->helpshiftBtn));
  EXPECT_TRUE(shown(pause->restartBtn));
  EXPECT_FALSE(shown(pause->tuningBtn));
  EXPECT_FALSE(shown(pause->controlEditorBtn));
  EXPECT_FALSE(Race()->InputCollector()->enable);
  EXPECT_EQ(Runtime::Current()->TimeScale(), 0);
  Frames(10);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<DriftPauseScreen>() && Ui().IsInputEnabled(); }));
  EXPECT_TRUE(Race()->InputCollector()->enable);
  EXPECT_EQ(Race()->CurrentStep(), S::Stage1_2_MessageAccelerateControl);
  Frames(10);

  {
    ui::testing::VirtualPad pad(*input_, runtime_);
    ASSERT_TRUE(pad.Attached());
    pad.Frame();
    pad.Press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(Until(paused));
    Frames(10);
    pad.Press(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(
        Until([&] { return !Ui().GetScreen<DriftPauseScreen>() && Ui().IsInputEnabled(); }));
  }
  Frames(10);

  // The message dims the screen over the HUD's own pause button; the overlay has one above.
  SceneObject* button = Race()->Tutor()->GameObject()->Find("Root/Button-Pause");
  ASSERT_TRUE(button && button->ActiveInHierarchy());
  Click(button);
  ASSERT_TRUE(Until(paused));
  Frames(30);
  Click(Ui().GetScreen<DriftPauseScreen>()->lobbyBtn.get());
  EXPECT_TRUE(Until(
      [&] { return Ui().CurrentSceneName() == "Lobby" && !FindInScene<DriftTutorialRace>(); }));
}

// The pause's Restart loads the first stage again, from its welcome, with the clock running.
TEST_F(DriftTutorialTest, ThePausesRestartStartsTheFirstStageAgain) {
  Ui().LoadDriftRaceTutorial(1);
  auto welcome = [&] {
    auto* popup = Ui().GetScreen<DriftTutorialPopupScreen>();
    return popup && Ui().IsInputEnabled() && !Ui().IsLoadingShown() &&
           popup->GameObject()->Find("Dialog/btn-restart");
  };
  ASSERT_TRUE(Until(welcome));
  Frames(30);
  Click(Ui().GetScreen<DriftTutorialPopupScreen>()->GameObject()->Find("Dialog/btn-restart"));
  ASSERT_TRUE(AtStep(S::Stage1_2_MessageAccelerateControl));
  Frames(10);
  Escape();
  ASSERT_TRUE(Until([&] {
    auto* pause = Ui().GetScreen<DriftPauseScreen>();
    return pause && pause->Shown() && Ui().IsInputEnabled();
  }));
  Frames(30);
  Click(Ui().GetScreen<DriftPauseScreen>()->restartBtn.get());
  ASSERT_TRUE(Until(welcome));
  EXPECT_EQ(Race()->CurrentStep(), S::Stage1_1_BigPopupWelcome);
}

// What a stage did on its race clock: each step with the tick it began on, and the score.
struct StageRun {
  std::vector<std::pair<S, int>> steps;
  int endScore = -1;
  // "7@11 8@372 ... | score 600", for a readable difference.
  std::string Text() const {
    std::string out;
    for (const auto& [step, tick] : steps)
      out += std::to_string(int(step)) + "@" + std::to_string(tick) + " ";
    return out + "| score " + std::to_string(endScore);
  }
};

class DriftTutorialAtFrameRate : public DriftTutorialTest {
 protected:
  void StepAt(double fps, std::vector<SDL_Event> events = {}) {
    input_->BeginFrame();
    for (const SDL_Event& e : events) input_->HandleEvent(e);
    input_->Update(static_cast<float>(1 / fps));
    runtime_.Frame(1 / fps);
  }
  bool UntilAt(double fps, const std::function<bool()>& done, double seconds = 30) {
    for (int i = 0; i < fps * seconds; ++i) {
      if (done()) return true;
      StepAt(fps);
    }
    return done();
  }
  void ClickAt(double fps, SceneObject* o) {
    const glm::vec2 at = CentreOf(o);
    StepAt(fps, {Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at)});
    StepAt(fps, {Mouse(SDL_MOUSEBUTTONUP, at)});
  }
  DriftTutorialPopupScreen* Popup() {
    auto* p = Ui().GetScreen<DriftTutorialPopupScreen>();
    return p && p->GameObject()->ActiveInHierarchy() && Ui().IsInputEnabled() ? p : nullptr;
  }
  bool PopupSays(double fps, S step) {
    return UntilAt(
        fps, [&] { return Popup() && Popup()->TextShown() == Localize(SeqExtension::Name(step)); });
  }
  // Lets `seconds` pass at 60 frames a second, as a player reading the screen does.
  void Wait(double seconds) {
    UntilAt(60, [] { return false; }, seconds);
  }
  // Return pressed and let go, a frame each.
  void ReturnAt(double fps) {
    StepAt(fps, {DriftTutorialTest::Key(SDL_SCANCODE_RETURN, SDLK_RETURN, true)});
    StepAt(fps, {DriftTutorialTest::Key(SDL_SCANCODE_RETURN, SDLK_RETURN, false)});
  }
  // Read every tenth of a second through the view's turn that `step` starts: the car's
  // outline never under the message panel while it is drawn, the panel fading in without a
  // flash once the view has turned, and the dimmed screen's window where it stays.
  void ExpectTheCarClearOfThePanelThroughTheTurn(S step);
  // The trampoline's prompt up, once the view has turned to the ramp.
  bool UntilTrampolinePrompt() {
    return UntilAt(60, [&] {
      return Race() && Race()->CurrentStep() == S::Stage3_2_MessageHighlightTrampoline &&
             Race()->Tutor() && Race()->Tutor()->CanSkip();
    });
  }
  // A stage loaded and its welcome taken by the popup's button, or by Return.
  bool StartLastStage(bool byReturn = false) { return StartStage(3, byReturn); }
  bool StartStage(int stage, bool byReturn = false) {
    Ui().LoadDriftRaceTutorial(stage);
    if (!PopupSays(60, stage == 2 ? S::Stage2_1_BigPopupWelcome : S::Stage3_1_BigPopupWelcome))
      return false;
    Wait(0.5);
    if (byReturn) {
      ReturnAt(60);
    } else {
      ClickAt(60, Popup()->GameObject()->Find("Dialog/btn-restart"));
    }
    return true;
  }
  // Time stands still for the controls: the buttons among `kinds` that pulse while they are
  // watched for a second.
  std::set<wire::DriftHudControl> PulsingControls(const HudControlsBuilder& builder,
                                                  const std::vector<wire::DriftHudControl>& kinds) {
    std::map<wire::DriftHudControl, std::pair<float, float>> range;
    for (int i = 0; i < 60; ++i) {
      for (wire::DriftHudControl kind : kinds)
        if (AppearingTouchControl* c = builder.GetAppearingControl(kind)) {
          auto [it, fresh] = range.try_emplace(kind, c->Alpha(), c->Alpha());
          it->second = {std::min(it->second.first, c->Alpha()),
                        std::max(it->second.second, c->Alpha())};
        }
      StepAt(60);
    }
    std::set<wire::DriftHudControl> pulsing;
    for (const auto& [kind, r] : range)
      if (r.second - r.first > 0.15f) pulsing.insert(kind);
    return pulsing;
  }

  // Plays the stage on to step `last`: the race runs while nothing waits, each prompt that can
  // be skipped goes to `takePrompt` after a moment's reading, and each stop for the controls to
  // `atStop` with its number. Returns the number of stops; a fatal failure ends it.
  int PlayStageByItsPrompts(
      S last, const std::function<void(HudTutorial&)>& takePrompt,
      const std::function<void(DriftTutorialRace&, HudTutorial&, int)>& atStop) {
    int stops = 0;
    for (int frame = 0; frame < 60 * 120 && !HasFatalFailure(); ++frame) {
      DriftTutorialRace* race = Race();
      if (race && race->CurrentStep() == last) break;
      HudTutorial* tutor = race ? race->Tutor() : nullptr;
      if (!tutor || Runtime::Current()->TimeScale() != 0 || !tutor->MessageShown()) {
        StepAt(60);
      } else if (tutor->CanSkip()) {
        Wait(0.3);
        takePrompt(*tutor);
      } else {
        atStop(*race, *tutor, ++stops);
      }
    }
    return stops;
  }

  // A stage played by a player who does what its prompts ask: the popup's button, Return on a
  // prompt that can be skipped, and, whenever the stage stops for the controls, the keys that
  // the recorded tick holds (W, and A or D). It ends when the stage reaches `last`. Without
  // `load` the stage is the one the last stage's popup led to.
  StageRun PlayStage(double fps, int stage, S welcome, S last, bool load = true) {
    StageRun run;
    runtime_.SetVirtualClock(false);
    if (load) Ui().LoadDriftRaceTutorial(stage);
    EXPECT_TRUE(PopupSays(fps, welcome));
    UntilAt(fps, [] { return false; }, 0.5);
    if (Popup()) ClickAt(fps, Popup()->GameObject()->Find("Dialog/btn-restart"));
    S seen = welcome;
    bool gas = false, left = false, right = false;
    auto hold = [&](bool& held, SDL_Scancode code, SDL_Keycode sym, bool want,
                    std::vector<SDL_Event>& events) {
      if (held != want) events.push_back(DriftTutorialTest::Key(code, sym, want));
      held = want;
    };
    for (int frame = 0; frame < fps * 120 && seen != last; ++frame) {
      DriftTutorialRace* race = Race();
      if (race && race->CurrentStep() != seen) {
        seen = race->CurrentStep();
        run.steps.emplace_back(seen, race->RaceTimer()->FixedTicksCount());
      }
      HudTutorial* tutor = race ? race->Tutor() : nullptr;
      std::vector<SDL_Event> events;
      if (tutor && Runtime::Current()->TimeScale() == 0 && tutor->CanSkip()) {
        // Return pressed and let go within one frame: the frame after it is already the next
        // step's.
        UntilAt(fps, [] { return false; }, 0.3);
        events.push_back(DriftTutorialTest::Key(SDL_SCANCODE_RETURN, SDLK_RETURN, true));
        events.push_back(DriftTutorialTest::Key(SDL_SCANCODE_RETURN, SDLK_RETURN, false));
      } else if (tutor && Runtime::Current()->TimeScale() == 0 && race->PlayerTicks()) {
        if (Ptr<wire::DriftTickData> t = race->PlayerTicks()->LatestTickData()) {
          hold(gas, SDL_SCANCODE_W, SDLK_w, t->Acceleration() > 0, events);
          hold(left, SDL_SCANCODE_A, SDLK_a, t->Steering() > 0, events);
          hold(right, SDL_SCANCODE_D, SDLK_d, t->Steering() < 0, events);
        }
      }
      StepAt(fps, events);
    }
    EXPECT_EQ(seen, last);
    run.endScore = Race() ? Race()->TotalScore() : -1;
    std::vector<SDL_Event> release;
    hold(gas, SDL_SCANCODE_W, SDLK_w, false, release);
    hold(left, SDL_SCANCODE_A, SDLK_a, false, release);
    hold(right, SDL_SCANCODE_D, SDLK_d, false, release);
    StepAt(fps, release);
    return run;
  }
};

// The recorded runs drive the car through stages 2 and 3 while the player holds what each
// prompt asks; at 20, 60 and 144 frames a second each stage goes through the same steps, each
// begun on the same tick of the race clock, and reaches the same score.
TEST_F(DriftTutorialAtFrameRate, TheRecordedRunsPlayTheSameAtEveryFrameRate) {
  auto stage2 = [&](double fps) {
    StageRun run = PlayStage(fps, 2, S::Stage2_1_BigPopupWelcome, S::Stage2_7_BigPopupFinish);
    // The finish leads on to the last stage, whose welcome waits.
    EXPECT_TRUE(PopupSays(fps, S::Stage2_7_BigPopupFinish));
    UntilAt(fps, [] { return false; }, 0.5);
    if (Popup()) ClickAt(fps, Popup()->GameObject()->Find("Dialog/btn-restart"));
    EXPECT_TRUE(PopupSays(fps, S::Stage3_1_BigPopupWelcome));
    return run;
  };
  auto stage3 = [&](double fps) {
    return PlayStage(fps, 3, S::Stage3_1_BigPopupWelcome, S::Stage3_4_MessageFreeRace, false);
  };
  const StageRun two = stage2(60), three = stage3(60);
  std::vector<S> steps;
  for (const auto& [step, tick] : two.steps) steps.push_back(step);
  EXPECT_EQ(steps, (std::vector<S>{S::Stage2_2_MessageRaceForward, S::Stage2_3_MessageRaceLeftTurn,
                                   S::Stage2_4_MessageBonus, S::Stage2_5_MessageRaceLeftTurnFinish,
                                   S::Stage2_6_MessageRaceRightTurn, S::Stage2_7_BigPopupFinish}));
  EXPECT_GT(two.endScore, 0);
  ASSERT_FALSE(three.steps.empty());
  EXPECT_EQ(three.steps.back().first, S::Stage3_4_MessageFreeRace);
  for (double fps : {20.0, 144.0}) {
    SCOPED_TRACE(fps);
    EXPECT_EQ(stage2(fps).Text(), two.Text());
    EXPECT_EQ(stage3(fps).Text(), three.Text());
  }
}

// The last stage counts its total against the target from its welcome on: the recorded run
// scores nothing, so the free drive starts from "0/1000", and the first drift the player banks
// keeps that form instead of a bare number.
TEST_F(DriftTutorialAtFrameRate, TheLastStagesTotalIsShownAgainstItsTarget) {
  // Played up to the free drive's prompt, which is taken at once.
  PlayStage(60, 3, S::Stage3_1_BigPopupWelcome, S::Stage3_4_MessageFreeRace);
  ASSERT_EQ(Race()->CurrentStep(), S::Stage3_5_RaceFree);
  HudPlayerScore* score = Race()->Hud()->playerScore.get();
  ASSERT_TRUE(score && score->totalScoreCount.get() && score->totalScoreCount->label.get());
  EXPECT_EQ(score->totalScoreCount->label->Text(), "0/1000");
  // The first score of the free drive: a ring of 200 passed on the throttle, banked once the
  // car runs on clean.
  StepAt(60, {DriftTutorialTest::Key(SDL_SCANCODE_W, SDLK_w, true)});
  Race()->RaceTracker()->AddBonusPoint({5, 200, {}});
  const bool banked = UntilAt(60, [&] { return Race()->TotalScore() > 0; }, 5);
  StepAt(60, {DriftTutorialTest::Key(SDL_SCANCODE_W, SDLK_w, false)});
  ASSERT_TRUE(banked);
  const std::string expected =
      std::to_string(Race()->TotalScore()) + "/" + std::to_string(Race()->targetScore);
  UntilAt(60, [&] { return score->totalScoreCount->label->Text() == expected; }, 3);
  EXPECT_EQ(score->totalScoreCount->label->Text(), expected);
}

// The second stage's bonus prompt comes in the sweeper, between the run's scores: the ring's
// score has banked and the next ring is still ahead. It points at the drift's score all the
// same: the panel stands in sight with the last score it counted, the dimmed screen's one
// window over it, and goes again with the prompt, as it does between drifts.
TEST_F(DriftTutorialAtFrameRate, TheBonusPromptPointsAtTheDriftsScoreBetweenDrifts) {
  ASSERT_TRUE(StartStage(2, true));
  // Return on each prompt, and at each stop for the controls the keys the recorded run holds.
  std::map<SDL_Scancode, bool> held;
  PlayStageByItsPrompts(
      S::Stage2_4_MessageBonus, [&](HudTutorial&) { ReturnAt(60); },
      [&](DriftTutorialRace& race, HudTutorial&, int) {
        Ptr<wire::DriftTickData> tick =
            race.PlayerTicks() ? race.PlayerTicks()->LatestTickData() : nullptr;
        ASSERT_TRUE(tick);
        std::vector<SDL_Event> events;
        for (auto [code, sym, want] : {std::tuple{SDL_SCANCODE_W, SDLK_w, tick->Acceleration() > 0},
                                       std::tuple{SDL_SCANCODE_A, SDLK_a, tick->Steering() > 0},
                                       std::tuple{SDL_SCANCODE_D, SDLK_d, tick->Steering() < 0}})
          if (held[code] != want)
            events.push_back(DriftTutorialTest::Key(code, sym, held[code] = want));
        StepAt(60, events);
      });
  ASSERT_EQ(Race()->CurrentStep(), S::Stage2_4_MessageBonus);
  Wait(0.5);
  HudPlayerScore* score = Race()->Hud()->playerScore.get();
  HudTutorial* tutor = Race()->Tutor();
  ASSERT_TRUE(score && score->scoreRect && tutor && tutor->windowImage);
  EXPECT_FALSE(score->ScoreTracking()) << "the prompt came during a drift";
  EXPECT_GT(Race()->TotalScore(), 0) << "no score had banked before the prompt";
  UiRect* panel = score->scoreRect.get();
  EXPECT_TRUE(panel->GameObject()->ActiveInHierarchy());
  EXPECT_GT(panel->FinalAlpha(), 0.99f);
  SceneObject* content = panel->GameObject()->Find("Content");
  ASSERT_TRUE(content);
  EXPECT_GT(content->GetComponent<UiRect>()->FinalAlpha(), 0.99f);
  EXPECT_EQ(score->currentScoreCount->Shown(), "\u00AC200");
  const std::vector<Ref<UiRect>>& windows = tutor->windowImage->SpawnedWindows();
  ASSERT_EQ(windows.size(), 1u);
  ASSERT_TRUE(windows[0] && windows[0]->GameObject()->ActiveInHierarchy());
  const ui::Rect window = windows[0]->WorldRect(), drawn = panel->WorldRect();
  // The window frames the panel, its slant and a margin round it.
  EXPECT_TRUE(window.x0 <= drawn.x0 && window.y0 <= drawn.y0 && window.x1 >= drawn.x1 &&
              window.y1 >= drawn.y1 && window.Width() < drawn.Width() + 60 &&
              window.Height() < drawn.Height() + 30)
      << "the window from " << window.x0 << ", " << window.y0 << " to " << window.x1 << ", "
      << window.y1 << "; the panel from " << drawn.x0 << ", " << drawn.y0 << " to " << drawn.x1
      << ", " << drawn.y1;
  ReturnAt(60);
  ASSERT_EQ(Race()->CurrentStep(), S::Stage2_5_MessageRaceLeftTurnFinish);
  StepAt(60);
  EXPECT_FALSE(panel->GameObject()->ActiveInHierarchy());
}

// The trampoline's message: the view turns to the ramp on the start straight while time stands
// still, and the screen is dimmed round it; Return takes the message, the view turns back to the
// car, and the recorded run, the player on the throttle as it asks, drives up the ramp, leaves
// the ground at its lip and lands on the straight before it hands the car over.
TEST_F(DriftTutorialAtFrameRate, TheLastStageShowsTheTrampolineAndItsRunJumpsIt) {
  ASSERT_TRUE(StartLastStage(true));
  ASSERT_TRUE(UntilAt(60, [&] {
    return Race() && Race()->CurrentStep() == S::Stage3_2_MessageHighlightTrampoline;
  }));
  SceneObject* ramp = Race()->trampoline.get();
  ASSERT_TRUE(ramp) << "stage 3 has no trampoline";
  auto* shape = ramp->GetComponent<DriftTrampoline>();
  auto* look = ramp->GetComponent<MeshRenderer>();
  ASSERT_TRUE(shape && look && ramp->ActiveInHierarchy());
  // The run's jump was made over the ramp where it stands, which is on the stage's line.
  const glm::vec3 ahead = ramp->Rotation() * glm::vec3(0, 0, 1);
  const Ramp& made = kStage3Ramp;
  EXPECT_LT(glm::length(ramp->Position() - made.foot), 0.01f);
  EXPECT_NEAR(glm::degrees(std::atan2(ahead.x, ahead.z)), made.yaw, 0.1f);
  EXPECT_EQ(std::make_tuple(shape->length, shape->width, shape->height),
            std::make_tuple(made.length, made.width, made.height));
  const DriftTrackPlan plan = PlanDriftTrack(DriftLayout::Dock);
  EXPECT_GT(glm::dot(DriftTracks::HeadingAt(plan, ramp->Position()), glm::vec2(ahead.x, ahead.z)),
            0.99f);
  float offLine = 1e9f;
  for (const glm::vec3& c : plan.centre)
    offLine = std::min(offLine,
                       glm::length(glm::vec2(c.x - ramp->Position().x, c.z - ramp->Position().z)));
  EXPECT_LT(offLine, 3.5f);

  DriftCameraController* rig = DriftRaceEnvironment::Find()->CameraController();
  ASSERT_TRUE(rig && rig->camera && rig->followCamera);
  SceneObject* view = rig->camera->GameObject();
  SceneObject* chase = rig->followCamera->GameObject();
  const glm::vec3 middle = look->WorldBounds().center;
  ASSERT_EQ(Runtime::Current()->TimeScale(), 0);
  // The car stays in the picture while the view turns round behind it to the ramp.
  int carOutOfView = 0;
  auto carInView = [&] {
    const glm::vec3 at = Race()->RaceCar()->GameObject()->Position() + glm::vec3(0, 0.7f, 0);
    const glm::vec3 p = rig->camera->WorldToViewportPoint(at);
    carOutOfView += p.z <= 0 || p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1;
    return false;
  };
  UntilAt(60, carInView, 0.66);
  const glm::vec3 during = view->Position();
  EXPECT_GT(glm::length(during - chase->Position()), 1) << "the view stayed behind the car";
  UntilAt(60, carInView, 2);
  EXPECT_GT(glm::length(view->Position() - during), 1) << "the view stopped half way";
  EXPECT_EQ(carOutOfView, 0) << "frames of the turn without the car in the picture";
  const glm::vec3 seen = rig->camera->WorldToViewportPoint(middle);
  EXPECT_NEAR(seen.x, 0.5f, 0.05f);
  EXPECT_GT(seen.y, 0.5f);
  EXPECT_LT(seen.y, 0.75f);
  // The dimmed screen's window: the trampoline's size, over the ramp as the picture shows it.
  HudTutorial* tutor = Race()->Tutor();
  ASSERT_TRUE(tutor && tutor->cutoutSceneObject && tutor->cutoutSceneObject->Rect());
  EXPECT_TRUE(tutor->cutoutSceneObject->GameObject()->ActiveInHierarchy());
  const ui::Rect window = tutor->cutoutSceneObject->Rect()->WorldRect();
  const glm::vec2 screen = Ui().Canvas()->ScreenPixels();
  const glm::vec2 onCanvas =
      glm::vec2(seen.x * screen.x, (1 - seen.y) * screen.y) / Ui().Canvas()->Scale();
  EXPECT_NEAR(window.Size().x, 1035, 1);
  EXPECT_NEAR(window.Size().y, 635, 1);
  EXPECT_TRUE(window.Contains(onCanvas))
      << "the ramp at " << onCanvas.x << ", " << onCanvas.y << "; the window from " << window.x0
      << ", " << window.y0 << " to " << window.x1 << ", " << window.y1;
  // The car in the turned view stands clear of the message panel, beside it or above it, as
  // in the ring's turn, not at the bottom edge under it with only its roof showing.
  ASSERT_TRUE(tutor->messagePanel);
  const ui::Rect panel = tutor->messagePanel->WorldRect();
  const glm::vec3 carSeen = rig->camera->WorldToViewportPoint(
      Race()->RaceCar()->GameObject()->Position() + glm::vec3(0, 0.7f, 0));
  const glm::vec2 carOnCanvas =
      glm::vec2(carSeen.x * screen.x, (1 - carSeen.y) * screen.y) / Ui().Canvas()->Scale();
  EXPECT_TRUE(carOnCanvas.x < panel.x0 || carOnCanvas.y < panel.y0)
      << "the car at " << carOnCanvas.x << ", " << carOnCanvas.y << "; the panel from " << panel.x0
      << ", " << panel.y0 << " to " << panel.x1 << ", " << panel.y1;
  EXPECT_GT(carSeen.y, 0.15f) << "the car at the picture's bottom edge";

  ReturnAt(60);
  ASSERT_TRUE(UntilAt(60, [&] { return Race()->CurrentStep() == S::Stage3_3_RaceTrampoline; }));
  StepAt(60, {DriftTutorialTest::Key(SDL_SCANCODE_W, SDLK_w, true)});
  // The wheels along the run: on the ramp's deck, then all off the ground past the lip, then
  // all on the road again, further down the straight.
  CarDriftRace* car = Race()->RaceCar();
  ASSERT_TRUE(car && car->PhysicsCarComponent && car->PhysicsCarComponent->HasCar());
  DriftRaceTracker* tracker = Race()->RaceTracker();
  ASSERT_TRUE(tracker);
  bool onDeck = false;
  float airborne = 0, highest = 0, landedAt = -1;
  // The jump scores as a flight: the running score at the lip and its most while flying.
  int atLip = -1, inFlight = -1;
  while (Race()->CurrentStep() == S::Stage3_3_RaceTrampoline && !HasFailure()) {
    const int was = Race()->RaceTimer()->FixedTicksCount();
    if (!UntilAt(60, [&] { return Race()->RaceTimer()->FixedTicksCount() != was; }, 2)) break;
    int touching = 0, onRamp = 0;
    for (int w = 0; w < 4; ++w) {
      const vehicle::WheelReading& r = car->PhysicsCarComponent->Car().Wheel(w);
      touching += r.patch.contact;
      onRamp += r.patch.contact && r.trace.point.y > 0.05;
    }
    const float along = glm::dot(car->GameObject()->Position() - ramp->Position(), ahead);
    onDeck |= onRamp >= 2 && along < shape->length;
    if (along > shape->length && atLip < 0) atLip = tracker->Score();
    if (tracker->IsCarFlight()) inFlight = std::max(inFlight, tracker->Score());
    if (touching == 0 && along > shape->length && car->GameObject()->Position().y > made.height) {
      airborne += 1.0f / 50;
      highest = std::max(highest, car->GameObject()->Position().y);
    }
    if (airborne > 0 && touching == 4 && landedAt < 0) landedAt = along;
  }
  StepAt(60, {DriftTutorialTest::Key(SDL_SCANCODE_W, SDLK_w, false)});
  EXPECT_TRUE(onDeck) << "the car never drove up the ramp";
  EXPECT_GT(airborne, 0.6f) << "seconds in the air";
  EXPECT_GT(highest, made.height + 0.5f);
  EXPECT_GT(landedAt, shape->length + 10) << "metres past the ramp's foot";
  EXPECT_GT(inFlight, atLip) << "the flight scored nothing";
  EXPECT_EQ(Race()->CurrentStep(), S::Stage3_4_MessageFreeRace);
}

// Through the view's turn to the ramp, read every tenth of a second: the car's outline in the
// picture never lies under the message panel while the panel is drawn, and the panel with its
// prompt is up once the view has turned.
TEST_F(DriftTutorialAtFrameRate, TheCarStaysClearOfTheMessagePanelThroughTheTurnToTheRamp) {
  ASSERT_TRUE(StartLastStage(true));
  ASSERT_TRUE(UntilAt(60, [&] {
    return Race() && Race()->CurrentStep() == S::Stage3_2_MessageHighlightTrampoline;
  }));
  ExpectTheCarClearOfThePanelThroughTheTurn(S::Stage3_2_MessageHighlightTrampoline);
}

// The same through the first stage's turn to the bonus ring.
TEST_F(DriftTutorialAtFrameRate, TheCarStaysClearOfTheMessagePanelThroughTheTurnToTheRing) {
  Ui().LoadDriftRaceTutorial(1);
  ASSERT_TRUE(PopupSays(60, S::Stage1_1_BigPopupWelcome));
  Wait(0.5);
  ReturnAt(60);
  ASSERT_TRUE(UntilAt(
      60, [&] { return Race() && Race()->CurrentStep() == S::Stage1_2_MessageAccelerateControl; }));
  StepAt(60, {DriftTutorialTest::Key(SDL_SCANCODE_W, SDLK_w, true)});
  StepAt(60, {DriftTutorialTest::Key(SDL_SCANCODE_W, SDLK_w, false)});
  ASSERT_TRUE(
      UntilAt(60, [&] { return Race()->CurrentStep() == S::Stage1_3_MessageSteeringControl; }));
  StepAt(60, {DriftTutorialTest::Key(SDL_SCANCODE_D, SDLK_d, true)});
  StepAt(60, {DriftTutorialTest::Key(SDL_SCANCODE_D, SDLK_d, false)});
  ASSERT_TRUE(UntilAt(60, [&] { return Race()->CurrentStep() == S::Stage1_4_MessageBonusPoint; }));
  ExpectTheCarClearOfThePanelThroughTheTurn(S::Stage1_4_MessageBonusPoint);
}

void DriftTutorialAtFrameRate::ExpectTheCarClearOfThePanelThroughTheTurn(S step) {
  DriftCameraController* rig = DriftRaceEnvironment::Find()->CameraController();
  HudTutorial* tutor = Race()->Tutor();
  CarDriftRace* car = Race()->RaceCar();
  ASSERT_TRUE(rig && rig->camera && tutor && tutor->messagePanel && car);
  std::vector<MeshRenderer*> body = car->GameObject()->GetComponentsInChildren<MeshRenderer>();
  ASSERT_FALSE(body.empty());
  const glm::vec2 screen = Ui().Canvas()->ScreenPixels();
  const float scale = Ui().Canvas()->Scale();
  // The car's outline on the canvas: the corners of its meshes' own boxes, turned with the
  // car, as the live camera sees them (the shadow on the road left out).
  auto carOutline = [&] {
    ui::Rect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (MeshRenderer* m : body) {
      SceneObject* o = m->GameObject();
      if (!o->ActiveInHierarchy() || !m->mesh || o->Name() == "CarShadow") continue;
      const Bounds b = m->mesh->GetBounds();
      for (int c = 0; c < 8; ++c) {
        const glm::vec3 corner =
            b.center + b.extents * glm::vec3(c & 1 ? 1 : -1, c & 2 ? 1 : -1, c & 4 ? 1 : -1);
        const glm::vec3 p =
            rig->camera->WorldToViewportPoint(glm::vec3(o->LocalToWorld() * glm::vec4(corner, 1)));
        const glm::vec2 at = glm::vec2(p.x * screen.x, (1 - p.y) * screen.y) / scale;
        r.x0 = std::min(r.x0, at.x), r.y0 = std::min(r.y0, at.y);
        r.x1 = std::max(r.x1, at.x), r.y1 = std::max(r.y1, at.y);
      }
    }
    return r;
  };
  auto panelDrawn = [&] {
    UiRect* p = tutor->messagePanel.get();
    return p->GameObject()->ActiveInHierarchy() && p->FinalAlpha() > 0.01f;
  };
  std::vector<std::string> covered;
  // Once up (the step's prompt, not the one before it fading out), the panel fades in
  // without a flash of its full self first, and the dimmed
  // screen's window stands over the ramp from its first frame.
  std::vector<float> fade;
  std::vector<float> windowAt;
  for (int frame = 0; frame <= 150; ++frame) {
    if (panelDrawn() && frame % 6 == 0) {
      const ui::Rect c = carOutline();
      const ui::Rect p = tutor->messagePanel->WorldRect();
      if (c.x0 < p.x1 && p.x0 < c.x1 && c.y0 < p.y1 && p.y0 < c.y1)
        covered.push_back(std::to_string(frame / 60.0).substr(0, 3) + " s: the car from " +
                          std::to_string(int(c.x0)) + ", " + std::to_string(int(c.y0)) + " to " +
                          std::to_string(int(c.x1)) + ", " + std::to_string(int(c.y1)) +
                          "; the panel from " + std::to_string(int(p.x0)) + ", " +
                          std::to_string(int(p.y0)) + " to " + std::to_string(int(p.x1)) + ", " +
                          std::to_string(int(p.y1)));
    }
    if (tutor->CanSkip() && fade.size() < 10) fade.push_back(tutor->messagePanel->FinalAlpha());
    if (tutor->cutoutSceneObject->GameObject()->ActiveInHierarchy() && windowAt.size() < 10)
      windowAt.push_back(tutor->cutoutSceneObject->Rect()->WorldRect().x0);
    StepAt(60);
  }
  ASSERT_FALSE(fade.empty());
  EXPECT_LT(fade.front(), 0.5f) << ::testing::PrintToString(fade);
  EXPECT_TRUE(std::is_sorted(fade.begin(), fade.end())) << ::testing::PrintToString(fade);
  ASSERT_FALSE(windowAt.empty());
  for (float x : windowAt) EXPECT_NEAR(x, windowAt.back(), 2) << ::testing::PrintToString(windowAt);
  EXPECT_TRUE(covered.empty()) << ::testing::PrintToString(covered);
  EXPECT_TRUE(panelDrawn()) << "no prompt once the view has turned";
  EXPECT_TRUE(tutor->CanSkip());
  EXPECT_TRUE(tutor->cutoutSceneObject->GameObject()->ActiveInHierarchy());
  EXPECT_EQ(Race()->CurrentStep(), step);
}

// Escape on a prompt that can be skipped is its skip, and only that, even when the key goes
// down and up within one frame: the prompt goes, the script moves on, and no pause opens over
// the next step.
TEST_F(DriftTutorialAtFrameRate, AQuickEscapeOnAPromptSkipsItWithoutPausing) {
  ASSERT_TRUE(StartLastStage(true));
  ASSERT_TRUE(UntilTrampolinePrompt());
  Wait(0.5);
  StepAt(60, {DriftTutorialTest::Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true),
              DriftTutorialTest::Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false)});
  Wait(0.5);
  EXPECT_EQ(Race()->CurrentStep(), S::Stage3_3_RaceTrampoline);
  auto* pause = Ui().GetScreen<DriftPauseScreen>();
  EXPECT_FALSE(pause && pause->Shown()) << "the skip opened the pause as well";
}

// The trampoline is solid road to a car the player drives: set on the straight before it at
// the speed the recorded run has there, the car on the throttle climbs the deck, leaves the lip
// with every wheel off the ground and comes down on its wheels past it.
TEST_F(DriftTutorialAtFrameRate, TheTrampolineLaunchesACarThePlayerDrives) {
  PlayStage(60, 3, S::Stage3_1_BigPopupWelcome, S::Stage3_5_RaceFree);
  ASSERT_EQ(Race()->CurrentStep(), S::Stage3_5_RaceFree);
  SceneObject* ramp = Race()->trampoline.get();
  ASSERT_TRUE(ramp);
  const float length = ramp->GetComponent<DriftTrampoline>()->length;
  const glm::vec3 ahead = ramp->Rotation() * glm::vec3(0, 0, 1);
  CarDriftRace* car = Race()->RaceCar();
  car->ForceStabilizeOneCar(ramp->Position() - ahead * 30.0f + glm::vec3(0, 0.3f, 0),
                            ramp->Rotation(), false);
  car->Body->SetVelocity(ahead * 17.0f);
  car->Body->SetAngularVelocity(glm::vec3(0));
  StepAt(60, {DriftTutorialTest::Key(SDL_SCANCODE_W, SDLK_w, true)});
  bool onDeck = false, upright = false;
  float airborne = 0, landedAt = -1;
  for (int frame = 0; frame < 60 * 6 && landedAt < 0; ++frame) {
    StepAt(60);
    int touching = 0, onRamp = 0;
    for (int w = 0; w < 4; ++w) {
      const vehicle::WheelReading& r = car->PhysicsCarComponent->Car().Wheel(w);
      touching += r.patch.contact;
      onRamp += r.patch.contact && r.trace.point.y > 0.05;
    }
    const float along = glm::dot(car->GameObject()->Position() - ramp->Position(), ahead);
    onDeck |= onRamp >= 2 && along < length;
    if (touching == 0 && along > length) airborne += 1.0f / 60;
    if (airborne > 0 && touching == 4) {
      landedAt = along;
      upright = (car->GameObject()->Rotation() * glm::vec3(0, 1, 0)).y > 0.9f;
    }
  }
  StepAt(60, {DriftTutorialTest::Key(SDL_SCANCODE_W, SDLK_w, false)});
  EXPECT_TRUE(onDeck) << "the car never drove up the ramp";
  EXPECT_GT(airborne, 0.4f) << "seconds in the air";
  EXPECT_GT(landedAt, length + 5) << "metres past the ramp's foot";
  EXPECT_TRUE(upright);
}

// The last stage hands the car to the player on the start straight, already at speed and
// heading along the road: a player who keeps the throttle down stays clear of the barriers
// for the first second and a half.
TEST_F(DriftTutorialAtFrameRate, TheCarTakenOverInTheLastStageHeadsAlongTheRoad) {
  PlayStage(60, 3, S::Stage3_1_BigPopupWelcome, S::Stage3_5_RaceFree);
  ASSERT_EQ(Race()->CurrentStep(), S::Stage3_5_RaceFree);
  CarDriftRace* car = Race()->RaceCar();
  const glm::vec3 v = car->Body->Velocity();
  const glm::vec2 heading =
      DriftTracks::HeadingAt(PlanDriftTrack(DriftLayout::Dock), car->GameObject()->Position());
  const glm::vec2 flat = glm::normalize(glm::vec2(v.x, v.z));
  EXPECT_GT(glm::dot(flat, heading), std::cos(glm::radians(4.0f)))
      << "velocity " << v.x << ", " << v.z << " against the track's " << heading.x << ", "
      << heading.y;
  EXPECT_NEAR(glm::length(glm::vec2(v.x, v.z)), 29.4f, 2.0f);
  StepAt(60, {DriftTutorialTest::Key(SDL_SCANCODE_W, SDLK_w, true)});
  int penalties = 0;
  for (int frame = 0; frame < 90; ++frame) {
    StepAt(60);
    const TrackingTick& t = Race()->RaceTracker()->LastTick();
    if (t.ContainsTrackingType(TrackingTick::Type::SCORE_PENALTY_COLLISION)) ++penalties;
  }
  StepAt(60, {DriftTutorialTest::Key(SDL_SCANCODE_W, SDLK_w, false)});
  EXPECT_EQ(penalties, 0);
}

// The stages a recorded run drives, the step each is played to and the least number of stops
// for the controls on the way: the second stage's turns stop for the arrows, the last stage
// only for the throttle.
struct ReplayStage {
  int stage;
  S last;
  int stops;
};
const ReplayStage kReplayStages[] = {{3, S::Stage3_4_MessageFreeRace, 1},
                                     {2, S::Stage2_7_BigPopupFinish, 2}};

// The replay stages by keys alone, played by someone who reads the screen: Return on each
// prompt, and whenever time stops for the controls, the keys of the buttons that pulse (W for
// the throttle, A and D for the arrows), found by watching them. Each stop leaves those buttons
// in sight of the message, and the stage runs on: the second through its turns to its finish,
// the last, which asks only for the throttle, to its free drive.
TEST_F(DriftTutorialAtFrameRate, TheReplayStagesArePlayedByTheKeysOfTheButtonsThatPulse) {
  using K = wire::DriftHudControl;
  const std::pair<K, std::pair<SDL_Scancode, SDL_Keycode>> keys[] = {
      {K::ACCELERATION_PEDAL, {SDL_SCANCODE_W, SDLK_w}},
      {K::LEFT_ARROW, {SDL_SCANCODE_A, SDLK_a}},
      {K::RIGHT_ARROW, {SDL_SCANCODE_D, SDLK_d}}};
  runtime_.SetVirtualClock(false);
  for (const ReplayStage& c : kReplayStages) {
    SCOPED_TRACE(c.stage);
    ASSERT_TRUE(StartStage(c.stage, true));
    std::map<K, bool> held;
    // Time stands still: watch the buttons for a second and hold the keys of those that pulse.
    const int stops = PlayStageByItsPrompts(
        c.last, [&](HudTutorial&) { ReturnAt(60); },
        [&](DriftTutorialRace& race, HudTutorial& tutor, int stop) {
          HudControlsBuilder* builder = race.Hud()->controlsBuilder.get();
          ASSERT_TRUE(builder);
          const std::set<K> pulsing =
              PulsingControls(*builder, {K::ACCELERATION_PEDAL, K::LEFT_ARROW, K::RIGHT_ARROW});
          ASSERT_EQ(Runtime::Current()->TimeScale(), 0) << "stop " << stop;
          const ui::Rect panel = tutor.messagePanel.get()->WorldRect();
          std::map<K, bool> pulses;
          for (const auto& [kind, key] : keys) {
            pulses[kind] = pulsing.contains(kind);
            if (!pulses[kind]) continue;
            const ui::Rect button = builder->GetAppearingControl(kind)
                                        ->GameObject()
                                        ->GetComponent<UiRect>()
                                        ->WorldRect();
            EXPECT_TRUE(panel.Intersect(button).Empty())
                << "stop " << stop << ": the message covers control " << static_cast<int>(kind);
          }
          // The throttle is kept once asked for; an arrow that pulses is taken in place of the
          // other, and when nothing pulses the run goes straight on: both arrows are let go.
          std::map<K, bool> want = held;
          want[K::ACCELERATION_PEDAL] =
              held[K::ACCELERATION_PEDAL] || pulses[K::ACCELERATION_PEDAL];
          if (pulses[K::LEFT_ARROW] || pulses[K::RIGHT_ARROW]) {
            want[K::LEFT_ARROW] = pulses[K::LEFT_ARROW];
            want[K::RIGHT_ARROW] = pulses[K::RIGHT_ARROW];
          } else if (!pulses[K::ACCELERATION_PEDAL]) {
            want[K::LEFT_ARROW] = want[K::RIGHT_ARROW] = false;
          }
          std::vector<SDL_Event> events;
          for (const auto& [kind, key] : keys) {
            if (held[kind] != want[kind])
              events.push_back(DriftTutorialTest::Key(key.first, key.second, want[kind]));
            held[kind] = want[kind];
          }
          ASSERT_FALSE(events.empty()) << "stop " << stop << ": time stands still for keys held";
          StepAt(60, events);
        });
    std::vector<SDL_Event> release;
    for (const auto& [kind, key] : keys)
      if (held[kind]) release.push_back(DriftTutorialTest::Key(key.first, key.second, false));
    StepAt(60, release);
    ASSERT_TRUE(Race());
    EXPECT_EQ(Race()->CurrentStep(), c.last);
    EXPECT_GE(stops, c.stops);
  }
}

// The replay stages by mouse alone: one pointer holds one button. The player clicks each
// prompt's button, and whenever time stops for the controls, presses and holds the button that
// pulses (the accelerator first), letting go of the one held before. The accelerator once
// pressed stays held for the stretch, so the mouse is free for the arrows and the stage runs on.
TEST_F(DriftTutorialAtFrameRate, TheReplayStagesArePlayedByMouseAloneHoldingOneButtonAtATime) {
  using K = wire::DriftHudControl;
  const K kinds[] = {K::ACCELERATION_PEDAL, K::LEFT_ARROW, K::RIGHT_ARROW};
  runtime_.SetVirtualClock(false);
  for (const ReplayStage& c : kReplayStages) {
    SCOPED_TRACE(c.stage);
    ASSERT_TRUE(StartStage(c.stage));
    std::optional<glm::vec2> holding;
    const int stops = PlayStageByItsPrompts(
        c.last,
        [&](HudTutorial& tutor) {
          // The button held is let go to click the prompt.
          if (holding) StepAt(60, {Mouse(SDL_MOUSEBUTTONUP, *holding)});
          holding.reset();
          ClickAt(60, tutor.skipMessage.get());
        },
        [&](DriftTutorialRace& race, HudTutorial&, int stop) {
          ASSERT_LT(stop, 40) << "time keeps stopping for one pointer";
          HudControlsBuilder* builder = race.Hud()->controlsBuilder.get();
          ASSERT_TRUE(builder);
          const std::set<K> pulsing =
              PulsingControls(*builder, {std::begin(kinds), std::end(kinds)});
          ASSERT_EQ(Runtime::Current()->TimeScale(), 0) << "stop " << stop;
          std::optional<K> press;
          for (K kind : kinds)
            if (!press && pulsing.contains(kind)) press = kind;
          // The held button is let go a frame before the next is pressed, as a hand does.
          ASSERT_TRUE(holding || press) << "stop " << stop << ": nothing to press or let go";
          if (holding) StepAt(60, {Mouse(SDL_MOUSEBUTTONUP, *holding)});
          holding.reset();
          std::vector<SDL_Event> events;
          if (press) {
            const glm::vec2 at = CentreOf(builder->GetAppearingControl(*press)->GameObject());
            events.push_back(Mouse(SDL_MOUSEMOTION, at));
            events.push_back(Mouse(SDL_MOUSEBUTTONDOWN, at));
            holding = at;
          }
          StepAt(60, events);
        });
    if (holding) StepAt(60, {Mouse(SDL_MOUSEBUTTONUP, *holding)});
    ASSERT_TRUE(Race());
    EXPECT_EQ(Race()->CurrentStep(), c.last);
    EXPECT_GE(stops, c.stops);
  }
}

// Return takes each of the last stage's prompts and nothing else: no button of the HUD behind
// it is chosen for the keys when the key is let go.
TEST_F(DriftTutorialAtFrameRate, ReturnOnAPromptTakesThePromptAndChoosesNoButton) {
  ASSERT_TRUE(StartLastStage());
  ASSERT_TRUE(UntilTrampolinePrompt());
  Wait(0.5);
  StepAt(60, {DriftTutorialTest::Key(SDL_SCANCODE_RETURN, SDLK_RETURN, true)});
  EXPECT_EQ(Race()->CurrentStep(), S::Stage3_3_RaceTrampoline);
  StepAt(60, {DriftTutorialTest::Key(SDL_SCANCODE_RETURN, SDLK_RETURN, false)});
  Wait(0.5);
  SceneObject* chosen = UiEventSystem::Current()->Selected();
  EXPECT_EQ(chosen, nullptr) << chosen->Path();
  // The keys still move through a screen once the key is up.
  CanvasInputModule* module = Ui().InputModule();
  ASSERT_TRUE(module);
  EXPECT_TRUE(module->enableKeyboardAndGamepadNavigation);
}

// The tutorial shows of the HUD only what its step is about: never the camera button or the
// race time, the total against the stage's target while it points at it, and the controls while
// the recorded run asks for them.
TEST_F(DriftTutorialAtFrameRate, TheTutorialShowsOnlyThePartsOfTheHudItsStepIsAbout) {
  ASSERT_TRUE(StartLastStage());
  ASSERT_TRUE(UntilAt(60, [&] {
    return Race() && Race()->CurrentStep() == S::Stage3_2_MessageHighlightTrampoline;
  }));
  // From the first frame of the view's turn to the ramp, before its prompt is up.
  StepAt(60);
  DriftHud* hud = Race()->Hud();
  ASSERT_TRUE(hud);
  auto shown = [](const Ref<SceneObject>& o) { return o && o->ActiveInHierarchy(); };
  EXPECT_FALSE(shown(hud->cameraBtn));
  EXPECT_FALSE(shown(hud->timePanelRoot));
  EXPECT_FALSE(shown(hud->tahometerRoot));
  EXPECT_FALSE(shown(hud->playerTotalScoreRoot));
  EXPECT_TRUE(shown(hud->pauseBtn));  // in every build: the way out
  EXPECT_FALSE(hud->controlsBuilder && hud->controlsBuilder->GameObject()->ActiveInHierarchy());
  // The total's text is read against the target, without the drift mark.
  const std::string total = hud->playerScore->totalScoreCount->Shown();
  EXPECT_EQ(total.rfind("0/", 0), 0u) << total;
  ASSERT_TRUE(UntilTrampolinePrompt());
  ReturnAt(60);
  ASSERT_EQ(Race()->CurrentStep(), S::Stage3_3_RaceTrampoline);
  EXPECT_TRUE(hud->controlsHint && hud->controlsHint->GameObject()->ActiveInHierarchy());
  EXPECT_FALSE(shown(hud->cameraBtn));
  // With the camera button hidden, the key hint leaves the camera key out and the key does
  // nothing.
  std::string hint = hud->controlsHint->Text();
  std::transform(hint.begin(), hint.end(), hint.begin(), ::tolower);
  EXPECT_EQ(hint.find("camera"), std::string::npos) << hint;
  EXPECT_NE(hint.find("pause"), std::string::npos) << hint;
  DriftCameraController* camera = DriftRaceEnvironment::Find()->CameraController();
  ASSERT_TRUE(camera);
  const int before = camera->CameraIndex();
  StepAt(60, {DriftTutorialTest::Key(SDL_SCANCODE_C, SDLK_c, true)});
  StepAt(60, {DriftTutorialTest::Key(SDL_SCANCODE_C, SDLK_c, false)});
  EXPECT_EQ(camera->CameraIndex(), before);
}

}  // namespace
