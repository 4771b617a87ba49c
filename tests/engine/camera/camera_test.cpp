/*
 * Checks the animation and camera pieces that pose scene objects over time: weighted clip mixing,
 * clip players, mixers, virtual cameras and timelines. Nearly all of the animation checks use
 * Slide, a clip that moves one coordinate in a straight line, so that an expected x can be worked
 * out from time and weight. Time comes either from values set by hand or from Frames, which steps
 * a runtime on a virtual clock. Players, mixers and directors are advanced by those frames once
 * they have been started.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/camera_brain.h"
#include "engine/camera/clip_player.h"
#include "engine/camera/timeline.h"
#include "engine/camera/virtual_camera.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

namespace {

// A clip that moves localPosition.x from `from` to `to` over `seconds`.
Ptr<AnimationClip> Slide(std::string name, float from, float to, float seconds = 1) {
  auto clip = New<AnimationClip>();
  clip->name = std::move(name);
  clip->tracks.push_back(
      {"", "Transform", "localPosition.x", AnimationCurve::Linear(0, from, seconds, to)});
  return clip;
}

class CameraTest : public testing::Test {
 protected:
  // With the virtual clock a frame lasts 1/60 s however long the test really takes, so positions
  // can be compared with tight tolerances.
  CameraTest() { runtime.SetVirtualClock(true); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame();
  }
  Runtime runtime;
};

TEST_F(CameraTest, ClipsMixByWeight) {
  auto object = SceneObject::Create("Gauge");
  ClipPose pose;
  // The arguments after the object are time and weight: "a" at 1 s is 10, times 0.25 gives 2.5;
  // "b" stays at 100, times 0.75 gives 75; together 77.5.
  pose.Add(*Slide("a", 0, 10), *object, 1, 0.25f);
  pose.Add(*Slide("b", 100, 100), *object, 0.5f, 0.75f);
  pose.Add(*Slide("c", 5, 5), *object, 0, 0);  // no weight: no say
  pose.Apply();
  EXPECT_FLOAT_EQ(object->LocalPosition().x, 77.5f);

  auto frames = Slide("frames", 0, 1, 1.01f);
  frames->frameRate = 30;
  // 1.01 s at 30 frames a second is 30.3 frames, and the part frame counts as a whole one, giving
  // 31.
  EXPECT_EQ(frames->FrameCount(), 31);
  // Frame 15 lies at 15 / 30 s, whatever the length of the clip.
  EXPECT_FLOAT_EQ(frames->FrameTime(15), 0.5f);
}

TEST_F(CameraTest, PlayerStatesSampleAndPlay) {
  auto object = SceneObject::Create("Light");
  auto player = object->AddComponent<ClipPlayer>();
  player->clips = {Slide("show", 0, 30, 0.5f), Slide("hide", 30, 0)};
  // The state is the player's own, so time, speed and enabled set through this pointer take effect
  // in the player; an unknown name gives null.
  ClipState* show = player->State("show");
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(player->State("missing"), nullptr);
  // Sampled on demand at a chosen time.
  show->time = 0.25f;
  // Sample works from the enabled states, without Play: 0.25 s into a 0.5 s slide to 30 is 15.
  show->enabled = true;
  player->Sample();
  EXPECT_FLOAT_EQ(object->LocalPosition().x, 15);
  // Switched off again so that the next part shows Play starting the clip by itself.
  show->enabled = false;

  ASSERT_TRUE(player->Play("show"));
  Frames(15);  // a quarter second
  // The clip moves 1 unit a frame, so a tolerance of 0.1 does not allow the pose to lag by even
  // one frame.
  EXPECT_NEAR(object->LocalPosition().x, 15, 0.1f);
  // 45 frames make 0.75 s, past the clip's 0.5 s, so it has ended on its own.
  Frames(30);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FLOAT_EQ(object->LocalPosition().x, 30);  // the last pose stays

  player->State("hide")->speed = -1;  // played backwards from its end
  player->Play("hide");
  // No frame has run since Play, so Play itself must pose the object, at the clip's end where x is
  // 0.
  EXPECT_FLOAT_EQ(object->LocalPosition().x, 0);
}

TEST_F(CameraTest, MixerPosesWhilePlaying) {
  auto object = SceneObject::Create("Screen");
  auto mixer = New<AnimationMixer>(*object, 2);
  mixer->SetInputClip(0, Slide("show", 0, 10));
  mixer->SetInputClip(1, Slide("hide", 10, 20));
  mixer->SetInputWeight(0, 1);
  mixer->Play();
  Frames(30);
  // Each frame poses first and then moves the time on, so the 30th frame shows 29/60 s, about 4.83
  // rather than 5.
  EXPECT_NEAR(object->LocalPosition().x, 29 / 60.f * 10, 1e-3);  // posed, then moved on
  mixer->Pause();
  double held = mixer->InputTime(0);
  // Weights may change while paused; only the input times are held.
  mixer->SetInputWeight(0, 0.5f);
  mixer->SetInputWeight(1, 0.5f);
  Frames(3);
  EXPECT_EQ(mixer->InputTime(0), held);
  EXPECT_FLOAT_EQ(mixer->TotalWeight(), 1);
  mixer->Stop();
  // Moved to 0 so that a mixer still posing would show: the second input alone would add at least
  // 5.
  object->SetLocalPosition({0, 0, 0});
  Frames(2);
  EXPECT_EQ(object->LocalPosition().x, 0);  // stopped: no longer posed
  // Destroying goes further than Stop: the mixer is no longer valid afterwards.
  mixer->Destroy();
  EXPECT_FALSE(mixer->IsValid());
}

TEST_F(CameraTest, BrainShowsTheHighestPriorityAndBlends) {
  auto brainObject = SceneObject::Create("Main Camera");
  auto brain = brainObject->AddComponent<CameraBrain>();
  brain->defaultBlend = CameraBlendStyle::Linear;
  brain->defaultBlendTime = 1;
  std::vector<std::pair<VirtualCamera*, VirtualCamera*>> switches;
  // The brain owns its own handler, and the list it fills is a local of this test, so the brain
  // must not switch cameras after the test ends.
  brain->cameraActivated += {brain.get(), [&switches](VirtualCamera* now, VirtualCamera* before) {
                               switches.emplace_back(now, before);
                             }};

  auto startObject = SceneObject::Create("Start");
  auto start = startObject->AddComponent<VirtualCamera>();
  start->priority = 1;
  auto nitroObject = SceneObject::Create("Nitro");
  nitroObject->SetPosition({10, 0, 0});
  auto nitro = nitroObject->AddComponent<VirtualCamera>();
  nitro->priority = 0;  // switched off
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), start.get());
  EXPECT_FALSE(brain->IsBlending());  // nothing to blend from at first

  nitro->priority = 1;
  nitro->MoveToTopOfPrioritySubqueue();  // equal priority: the latest wins
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), nitro.get());
  EXPECT_EQ(brain->BlendFrom(), start.get());
  Frames(30);
  EXPECT_NEAR(brainObject->Position().x, 5, 0.2f);  // half way through a one-second blend
  // With the frames before, more than 70 have passed since the switch, beyond the 60 of a
  // one-second blend.
  Frames(40);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_NEAR(brainObject->Position().x, 10, 1e-4);
  // One entry for the first camera shown and one for the switch; the blend's progress and end add
  // none.
  ASSERT_EQ(switches.size(), 2u);
  EXPECT_EQ(switches[1], std::make_pair(nitro.get(), start.get()));

  // Manual update: nothing moves until asked.
  brain->manualUpdate = true;
  nitro->priority = 0;
  Frames(2);
  EXPECT_EQ(brain->ActiveVirtualCamera(), nitro.get());
  // Makes the choice that the two frames before it left alone, so the start camera is back at
  // once.
  brain->ManualUpdate();
  EXPECT_EQ(brain->ActiveVirtualCamera(), start.get());
}

TEST_F(CameraTest, FollowsLooksAtAndShakes) {
  auto car = SceneObject::Create("Car");
  car->SetPosition({100, 0, 0});
  car->SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));  // facing +x
  auto rig = SceneObject::Create("Chase");
  auto chase = rig->AddComponent<VirtualCamera>();
  chase->follow = Ref<SceneObject>(car.get());
  chase->lookAt = Ref<SceneObject>(car.get());
  chase->followOffset = {0, 2, -6};
  // No damping is set yet, so one update is enough to reach the full offset.
  chase->UpdateState(0.02f);
  EXPECT_NEAR(chase->StatePosition().x, 94, 1e-4);  // six metres behind along -x
  EXPECT_NEAR(chase->StatePosition().y, 2, 1e-4);
  glm::vec3 forward = chase->StateRotation() * glm::vec3(0, 0, 1);
  EXPECT_GT(forward.x, 0.9f);
  EXPECT_LT(forward.y, 0);  // looking down at the car

  auto noise = rig->AddComponent<CameraNoise>();
  noise->positionAmplitude = {1, 1, 1};
  noise->amplitudeGain = 0;
  Frames(7);
  chase->UpdateState(0.02f);
  EXPECT_NEAR(chase->StatePosition().x, 94, 1e-4);  // no gain, no shake
  noise->amplitudeGain = 1;
  chase->UpdateState(0.02f);
  // Measured against the unshaken position (94, 2, 0), since only the presence of a shake matters,
  // not its direction.
  EXPECT_GT(glm::length(chase->StatePosition() - glm::vec3(94, 2, 0)), 1e-4f);
  EXPECT_EQ(chase->Noise(), noise.get());

  // With damping the camera closes most of the gap within the damping time.
  chase->followDamping = 0.5f;
  car->SetPosition({110, 0, 0});
  // The steps total 0.5 s, equal to the damping time, and move the target from x = 94 to 104.
  for (int i = 0; i < 25; ++i) chase->UpdateState(0.02f);
  EXPECT_NEAR(rig->Position().x, 104, 0.15f);
}

TEST_F(CameraTest, TimelinePlaysEvaluatesAndStops) {
  auto intro = SceneObject::Create("Intro");
  auto flyer = SceneObject::Create("Flyer", intro.get());
  auto flash = SceneObject::Create("Flash", intro.get());
  auto timeline = New<Timeline>();
  timeline->tracks.push_back(
      {TimelineTrackKind::Animation, "Flyer", {{Slide("fly", 0, 10), 0.5, 0, 0, 1}}});
  timeline->tracks.push_back({TimelineTrackKind::Activation, "Flash", {{nullptr, 1.0, 0.25}}});
  // The slide starts at 0.5 s and, with its length given as 0, runs for the clip's own 1 s, ending
  // at 1.5; the flash ends earlier, at 1.25.
  EXPECT_DOUBLE_EQ(timeline->Duration(), 1.5);

  auto director = intro->AddComponent<TimelineDirector>();
  director->timeline = timeline;
  int stops = 0;
  director->stopped += {director.get(), [&stops] { ++stops; }};
  director->SetTime(1);
  director->Evaluate();  // a pose without playing
  // At 1 s the slide is 0.5 s in, hence 5, and the flash is active from the very start of its
  // span.
  EXPECT_FLOAT_EQ(flyer->LocalPosition().x, 5);
  EXPECT_TRUE(flash->ActiveSelf());
  director->SetTime(0);
  director->Evaluate();
  EXPECT_FALSE(flash->ActiveSelf());

  director->Play();
  Frames(45);
  EXPECT_TRUE(director->IsPlaying());
  // 45 frames reach 0.75 s, which is 0.25 s into the slide; the tolerance of 0.2 leaves room for
  // one frame, about 0.17.
  EXPECT_NEAR(flyer->LocalPosition().x, 2.5f, 0.2f);
  director->Pause();
  Frames(30);
  EXPECT_NEAR(director->Time(), 0.75, 1e-6);
  director->Resume();
  // Another full second would lead to 1.75 s, past the end at 1.5, so the director stops by itself
  // and reports it once.
  Frames(60);
  EXPECT_EQ(director->State(), DirectorState::Stopped);
  EXPECT_EQ(stops, 1);
  EXPECT_FLOAT_EQ(flyer->LocalPosition().x, 10);  // the end pose was shown

  director->wrapMode = DirectorWrapMode::Loop;
  director->Play();
  // 100 frames are about 1.67 s, longer than the timeline, so the time has wrapped; wrapping does
  // not count as a stop.
  Frames(100);
  EXPECT_TRUE(director->IsPlaying());
  EXPECT_LT(director->Time(), 1.5);
  EXPECT_EQ(stops, 1);
  // An explicit stop raises the same event as running out, and sets the time back to 0.
  director->Stop();
  EXPECT_EQ(stops, 2);
  EXPECT_EQ(director->Time(), 0);
}

}  // namespace
