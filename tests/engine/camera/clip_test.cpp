/*
 * Poses scene objects from short linear clips in four ways: straight through a pose, by a
 * component's named states, by a weighted mixer and by a timeline. Expected positions follow from
 * the slope of a clip and the time reached. The runtime runs on a virtual clock at 60 frames a
 * second, so a count of frames stands for an exact time. Where a test changes a position or a time
 * by hand, the next frame or Evaluate shows whether the player still has hold of the object.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/clip_player.h"
#include "engine/camera/timeline.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

namespace {

// A clip that moves localPosition.x from `from` to `to` over `seconds`.
Ptr<AnimationClip> Slide(std::string name, float from, float to, float seconds = 1) {
  // The curve runs from (0, from) to (seconds, to). The track's empty path means the object the
  // clip is played on, and the name is what ClipPlayer looks a state up by.
  auto clip = New<AnimationClip>();
  clip->name = std::move(name);
  clip->tracks.push_back(
      {"", "Transform", "localPosition.x", AnimationCurve::Linear(0, from, seconds, to)});
  return clip;
}

// A component member for clips to animate.
class ClipDial : public Component {
  REFLECTED;

 public:
  float needle = 0;
};
// Tracks name this component and its member as strings, "ClipDial" and "needle", so a rename here
// has to be made in the tracks too.
REFLECT(ClipDial, Component, FIELD(needle));

class ClipTest : public testing::Test {
 protected:
  // Set before any frame runs, so that 15 frames are a quarter second however slow the machine is.
  ClipTest() { runtime.SetVirtualClock(true); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame();
  }
  Runtime runtime;
};

TEST_F(ClipTest, ClipsMixByWeight) {
  auto object = SceneObject::Create("Gauge");
  ClipPose pose;
  // Each value counts by its weight: 10 * 0.25 + 100 * 0.75 = 77.5.
  pose.Add(*Slide("a", 0, 10), *object, 1, 0.25f);
  pose.Add(*Slide("b", 100, 100), *object, 0.5f, 0.75f);
  pose.Add(*Slide("c", 5, 5), *object, 0, 0);  // no weight: no say
  pose.Apply();
  EXPECT_FLOAT_EQ(object->LocalPosition().x, 77.5f);

  auto frames = Slide("frames", 0, 1, 1.01f);
  frames->frameRate = 30;
  // 1.01 s at 30 frames a second is 30.3 frames, and the part frame counts as one more. Frame 15
  // lies at 15 / 30 = 0.5 s.
  EXPECT_EQ(frames->FrameCount(), 31);
  EXPECT_FLOAT_EQ(frames->FrameTime(15), 0.5f);
}

// A pose binds its clip's tracks once, and follows their objects as they come, go and are
// replaced by others of the same name, and the clip as its tracks change.
TEST_F(ClipTest, APoseFollowsItsTracksObjectsAsTheyComeAndGo) {
  auto root = SceneObject::Create("Dash");
  auto clip = Slide("sweep", 0, 10);
  clip->tracks[0].path = "Arm";
  clip->tracks.push_back({"Arm", "ClipDial", "needle", AnimationCurve::Linear(0, 0, 1, 100)});
  ClipPose pose;
  // The same pose serves every call, so what it bound in an earlier frame is still there to go
  // stale.
  auto frame = [&](float time) {
    pose.Clear();
    pose.Add(*clip, *root, time, 1);
    pose.Apply();
  };
  frame(0.5f);  // nothing to pose yet
  auto arm = SceneObject::Create("Arm", root.get());
  frame(0.5f);
  EXPECT_FLOAT_EQ(arm->LocalPosition().x, 5);
  // The needle track had no component to bind to until now, while its neighbour on the same path
  // was already working.
  auto dial = arm->AddComponent<ClipDial>();
  frame(0.25f);
  EXPECT_FLOAT_EQ(arm->LocalPosition().x, 2.5f);
  EXPECT_FLOAT_EQ(dial->needle, 25);

  Destroy(arm.get());
  auto second = SceneObject::Create("Arm", root.get());
  auto secondDial = second->AddComponent<ClipDial>();
  frame(1);
  EXPECT_FLOAT_EQ(second->LocalPosition().x, 10);
  EXPECT_FLOAT_EQ(secondDial->needle, 100);
  EXPECT_FLOAT_EQ(arm.raw()->LocalPosition().x, 2.5f);  // the destroyed arm is left alone

  // Here only the component is replaced; its object stays the same.
  Destroy(secondDial.get());
  auto thirdDial = second->AddComponent<ClipDial>();
  frame(0.5f);
  EXPECT_FLOAT_EQ(thirdDial->needle, 50);

  // The pose has already bound two tracks of this clip. Halfway from 1 to 3 the scale is 2.
  clip->tracks.push_back({"", "Transform", "localScale.y", AnimationCurve::Linear(0, 1, 1, 3)});
  frame(0.5f);
  EXPECT_FLOAT_EQ(root->LocalScale().y, 2);
  EXPECT_FLOAT_EQ(second->LocalPosition().x, 5);
}

TEST_F(ClipTest, PlayerStatesSampleAndPlay) {
  auto object = SceneObject::Create("Light");
  auto player = object->AddComponent<ClipPlayer>();
  player->clips = {Slide("show", 0, 30, 0.5f), Slide("hide", 30, 0)};
  ClipState* show = player->State("show");
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(player->State("missing"), nullptr);
  // Sampled on demand at a chosen time.
  show->time = 0.25f;
  show->enabled = true;
  player->Sample();
  EXPECT_FLOAT_EQ(object->LocalPosition().x, 15);
  show->enabled = false;

  ASSERT_TRUE(player->Play("show"));
  // The clip covers 30 units in 30 frames, so one frame too many or too few would miss by 1, well
  // outside the tolerance.
  Frames(15);  // a quarter second
  EXPECT_NEAR(object->LocalPosition().x, 15, 0.1f);
  Frames(30);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FLOAT_EQ(object->LocalPosition().x, 30);  // the last pose stays

  player->State("hide")->speed = -1;  // played backwards from its end
  player->Play("hide");
  // No frame has run since Play, so Play itself applies the first pose. At the end of "hide" x is
  // 0.
  EXPECT_FLOAT_EQ(object->LocalPosition().x, 0);
}

TEST_F(ClipTest, MixerPosesWhilePlaying) {
  auto object = SceneObject::Create("Screen");
  auto mixer = New<AnimationMixer>(*object, 2);
  mixer->SetInputClip(0, Slide("show", 0, 10));
  mixer->SetInputClip(1, Slide("hide", 10, 20));
  mixer->SetInputWeight(0, 1);
  mixer->Play();
  Frames(30);
  // The 30th frame shows time 29 / 60, as the first one showed time 0.
  EXPECT_NEAR(object->LocalPosition().x, 29 / 60.f * 10, 1e-3);  // posed, then moved on
  mixer->Pause();
  double held = mixer->InputTime(0);
  mixer->SetInputWeight(0, 0.5f);
  mixer->SetInputWeight(1, 0.5f);
  Frames(3);
  EXPECT_EQ(mixer->InputTime(0), held);
  EXPECT_FLOAT_EQ(mixer->TotalWeight(), 1);
  mixer->Stop();
  // Input 1 never goes below 10 and has half the weight, so a mixer still posing would put x at 5
  // or more.
  object->SetLocalPosition({0, 0, 0});
  Frames(2);
  EXPECT_EQ(object->LocalPosition().x, 0);  // stopped: no longer posed
  mixer->Destroy();
  EXPECT_FALSE(mixer->IsValid());
}

TEST_F(ClipTest, TimelinePlaysEvaluatesAndStops) {
  auto intro = SceneObject::Create("Intro");
  auto flyer = SceneObject::Create("Flyer", intro.get());
  auto flash = SceneObject::Create("Flash", intro.get());
  auto timeline = New<Timeline>();
  timeline->tracks.push_back(
      {TimelineTrackKind::Animation, "Flyer", {{Slide("fly", 0, 10), 0.5, 0, 0, 1}}});
  timeline->tracks.push_back({TimelineTrackKind::Activation, "Flash", {{nullptr, 1.0, 0.25}}});
  // The flight starts at 0.5 and its clip lasts 1 s, which outlasts the flash ending at 1.25.
  EXPECT_DOUBLE_EQ(timeline->Duration(), 1.5);

  auto director = intro->AddComponent<TimelineDirector>();
  director->timeline = timeline;
  int stops = 0;
  director->stopped += {director.get(), [&stops] { ++stops; }};
  // Time 1 is 0.5 s into the flight, hence x = 5, and is also the very start of the flash, which
  // counts as inside.
  director->SetTime(1);
  director->Evaluate();  // a pose without playing
  EXPECT_FLOAT_EQ(flyer->LocalPosition().x, 5);
  EXPECT_TRUE(flash->ActiveSelf());
  director->SetTime(0);
  director->Evaluate();
  EXPECT_FALSE(flash->ActiveSelf());

  director->Play();
  Frames(45);
  EXPECT_TRUE(director->IsPlaying());
  // At 0.75 s the flight is 0.25 s old. The tolerance leaves room for one frame, about 0.17 units.
  EXPECT_NEAR(flyer->LocalPosition().x, 2.5f, 0.2f);
  director->Pause();
  Frames(30);
  EXPECT_NEAR(director->Time(), 0.75, 1e-6);
  director->Resume();
  // 0.75 s and another second pass the end at 1.5.
  Frames(60);
  EXPECT_EQ(director->State(), DirectorState::Stopped);
  EXPECT_EQ(stops, 1);
  EXPECT_FLOAT_EQ(flyer->LocalPosition().x, 10);  // the end pose was shown

  director->wrapMode = DirectorWrapMode::Loop;
  director->Play();
  // 100 frames are about 1.67 s, so the time has wrapped once. Wrapping does not raise stopped.
  Frames(100);
  EXPECT_TRUE(director->IsPlaying());
  EXPECT_LT(director->Time(), 1.5);
  EXPECT_EQ(stops, 1);
  // An explicit Stop raises stopped as reaching the end does, and rewinds.
  director->Stop();
  EXPECT_EQ(stops, 2);
  EXPECT_EQ(director->Time(), 0);
}

}  // namespace
