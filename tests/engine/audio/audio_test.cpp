#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

namespace {

Ptr<AudioClip> Tone(float seconds, int frequency = 1000) {
  auto clip = AudioClip::Create("tone", int64_t(seconds * frequency), 1, frequency);
  std::vector<float> samples(size_t(clip->Samples()));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(float(i) * 0.3f) * 0.5f;
  clip->SetData(samples);
  return clip;
}

void Advance(AudioSystem& system, float seconds, float step = 0.1f) {
  for (float t = 0; t < seconds - 1e-4f; t += step) system.Update(step);
}

TEST(AudioClipTest, UnplayableSettingsGiveTheSilentStandIn) {
  struct Case {
    int64_t frames;
    int channels, frequency;
  };
  for (auto c : {Case{0, 1, 44100}, Case{10, 3, 44100}, Case{10, 1, 0}, Case{10, 1, 400000},
                 Case{AudioClip::kMaxFrames + 1, 1, 44100}}) {
    auto clip = AudioClip::Create("engine-loop", c.frames, c.channels, c.frequency);
    EXPECT_TRUE(clip->IsStandIn());
    EXPECT_EQ(clip->Name(), "engine-loop");
    EXPECT_NEAR(clip->Length(), 0.1f, 1e-6);
  }
}

TEST(AudioClipTest, DataIsClampedAndBounded) {
  auto clip = AudioClip::Create("stereo", 4, 2, 8000);
  EXPECT_FALSE(clip->IsStandIn());
  EXPECT_FLOAT_EQ(clip->Length(), 0.0005f);
  uint32_t version = clip->Version();
  EXPECT_TRUE(clip->SetData(std::vector<float>{2.f, -2.f, NAN, 0.25f}, 1));
  EXPECT_NE(clip->Version(), version);
  std::vector<float> out(8);
  EXPECT_TRUE(clip->GetData(out));
  EXPECT_EQ(out, (std::vector<float>{0, 0, 1, -1, 0, 0.25f, 0, 0}));
  // Writing past the end keeps what fits and says it did not all fit.
  EXPECT_FALSE(clip->SetData(std::vector<float>(6, 0.5f), 2));
  EXPECT_FALSE(clip->SetData(std::vector<float>(2, 0.5f), 4));
  EXPECT_FALSE(clip->GetData(out, -1));
}

TEST(AudioClipTest, AClipMadeOnUseIsMadeOnceWhenFirstReadAndClampedAsWritten) {
  int made = 0;
  auto clip = AudioClip::CreateMadeOnUse("loop", 3, 2, 8000, [&made] {
    ++made;
    return std::vector<float>{0.5f, 2.f, NAN, -3.f};  // short of the six samples the clip holds
  });
  // Its length is known at once, and nothing is made for it.
  EXPECT_FALSE(clip->IsStandIn());
  EXPECT_EQ(clip->Samples(), 3);
  EXPECT_FLOAT_EQ(clip->Length(), 3.f / 8000);
  EXPECT_FALSE(clip->HasSamples());
  const uint32_t version = clip->Version();
  EXPECT_EQ(made, 0);

  std::vector<float> out(6);
  EXPECT_TRUE(clip->GetData(out));
  EXPECT_EQ(out, (std::vector<float>{0.5f, 1, 0, -1, 0, 0}));
  EXPECT_TRUE(clip->HasSamples());
  EXPECT_EQ(clip->Version(), version);  // made is not rewritten: a device keeps its upload
  EXPECT_EQ(clip->Data().size(), 6u);
  EXPECT_EQ(made, 1);

  // Writing first makes it too, and what was written stands over what was made.
  auto written = AudioClip::CreateMadeOnUse("shot", 2, 1, 8000, [] {
    return std::vector<float>{0.25f, 0.75f, 0.5f};  // one too many: dropped
  });
  EXPECT_TRUE(written->SetData(std::vector<float>{-0.5f}, 1));
  EXPECT_EQ(std::vector<float>(written->Data().begin(), written->Data().end()),
            (std::vector<float>{0.25f, -0.5f}));
  EXPECT_NE(written->Version(), version);

  // Settings that cannot be played give the stand-in without making anything.
  auto broken = AudioClip::CreateMadeOnUse("broken", 0, 1, 8000, [&made] {
    ++made;
    return std::vector<float>(1);
  });
  EXPECT_TRUE(broken->IsStandIn());
  EXPECT_EQ(broken->Data().size(), 2205u);
  EXPECT_EQ(made, 1);
}

TEST(AudioClipTest, AClipReadFirstOnTwoThreadsIsMadeOnce) {
  std::atomic<int> made = 0;
  auto clip = AudioClip::CreateMadeOnUse("music", 20000, 2, 44100, [&made] {
    ++made;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::vector<float>(40000, 0.5f);
  });
  float seen = 0;
  std::thread other([&] { seen = clip->Data()[39999]; });
  EXPECT_EQ(clip->Data()[0], 0.5f);
  other.join();
  EXPECT_EQ(seen, 0.5f);
  EXPECT_EQ(made, 1);
}

class AudioSourceTest : public testing::Test {
 protected:
  Ptr<AudioSystem> system = AudioSystem::Open({.silent = true});
};

TEST_F(AudioSourceTest, PlaybackClockRunsWithoutADevice) {
  ASSERT_TRUE(system->Silent());
  auto source = New<AudioSource>();
  source->SetClip(Tone(1));
  source->Play();
  Advance(*system, 0.5f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.5f, 1e-4);
  EXPECT_EQ(source->TimeSamples(), 500);
  source->SetPitch(2);  // twice as fast
  Advance(*system, 0.2f);
  EXPECT_NEAR(source->Time(), 0.9f, 1e-4);
  Advance(*system, 0.1f);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0);

  source->SetPitch(1);
  source->SetLoop(true);
  source->SetTime(0.75f);  // where the next play starts
  source->Play();
  Advance(*system, 0.5f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.25f, 1e-4);

  // Play while playing starts over; a new clip stops the source.
  source->Play();
  EXPECT_EQ(source->Time(), 0);
  source->SetClip(Tone(2));
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DelaysAndPauses) {
  auto source = New<AudioSource>();
  source->SetClip(Tone(1));
  source->PlayDelayed(0.3f);
  Advance(*system, 0.2f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0);
  Advance(*system, 0.2f);
  EXPECT_NEAR(source->Time(), 0.1f, 1e-4);

  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  Advance(*system, 0.5f);
  source->UnPause();
  EXPECT_NEAR(source->Time(), 0.1f, 1e-4);

  // The listener's pause holds every source except those that ignore it.
  auto music = New<AudioSource>();
  music->SetClip(Tone(1));
  music->SetIgnoreListenerPause(true);
  music->Play();
  system->SetListenerPaused(true);
  Advance(*system, 0.3f);
  EXPECT_NEAR(source->Time(), 0.1f, 1e-4);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(music->Time(), 0.3f, 1e-4);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEnd) {
  auto source = New<AudioSource>();
  source->PlayOneShot(Tone(0.2f));
  source->PlayOneShot(Tone(0.4f), 0.5f);
  EXPECT_TRUE(source->IsPlaying());
  Advance(*system, 0.3f);
  EXPECT_TRUE(source->IsPlaying());
  Advance(*system, 0.2f);
  EXPECT_FALSE(source->IsPlaying());
  source->PlayOneShot(Tone(1));
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DistanceAttenuationByRolloff) {
  struct Case {
    AudioRolloffMode mode;
    float distance, blend, gain;
  };
  const Case cases[] = {
      {AudioRolloffMode::Logarithmic, 5, 1, 1},
      {AudioRolloffMode::Logarithmic, 20, 1, 0.5f},
      {AudioRolloffMode::Logarithmic, 80, 1, 0.2f},  // held at the maximum distance
      {AudioRolloffMode::Logarithmic, 20, 0.5f, 0.75f},
      {AudioRolloffMode::Logarithmic, 20, 0, 1},
      {AudioRolloffMode::Linear, 10, 1, 1},
      {AudioRolloffMode::Linear, 30, 1, 0.5f},
      {AudioRolloffMode::Linear, 60, 1, 0},
  };
  auto source = New<AudioSource>();
  source->SetMinDistance(10);
  source->SetMaxDistance(50);
  source->SetVolume(0.8f);
  for (const auto& c : cases) {
    source->SetRolloffMode(c.mode);
    source->SetSpatialBlend(c.blend);
    source->SetPosition({0, 0, c.distance});
    system->Update(0);
    EXPECT_NEAR(source->AudibleGain(), 0.8f * c.gain, 1e-5) << c.distance << " " << c.blend;
  }
  system->SetListenerVolume(0.5f);
  system->Update(0);
  EXPECT_NEAR(source->AudibleGain(), 0, 1e-6);
  source->SetPosition({0, 0, 0});
  system->Update(0);
  EXPECT_NEAR(source->AudibleGain(), 0.4f, 1e-6);
  source->SetIgnoreListenerVolume(true);
  system->Update(0);
  EXPECT_NEAR(source->AudibleGain(), 0.8f, 1e-6);
  source->SetMute(true);
  system->Update(0);
  EXPECT_EQ(source->AudibleGain(), 0);
}

TEST_F(AudioSourceTest, DirectionFollowsPanAndListener) {
  auto source = New<AudioSource>();
  source->SetPanStereo(-1);
  system->Update(0);
  EXPECT_NEAR(source->AudibleDirection().x, -1, 1e-5);
  // Fully 3D: a sound at +x with the listener turned to face +x comes from straight ahead.
  source->SetSpatialBlend(1);
  source->SetPosition({10, 0, 0});
  system->SetListenerPose({0, 0, 0}, glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
  system->Update(0);
  EXPECT_NEAR(source->AudibleDirection().z, 1, 1e-5);
  system->SetListenerPose({0, 0, 0}, glm::quat(1, 0, 0, 0));
  system->Update(0);
  EXPECT_NEAR(source->AudibleDirection().x, 1, 1e-5);
}

TEST_F(AudioSourceTest, DopplerRaisesApproachingSounds) {
  auto source = New<AudioSource>();
  source->SetSpatialBlend(1);
  source->SetPosition({100, 0, 0});
  source->SetVelocity({-34.3f, 0, 0});  // toward the listener at a tenth of sound's speed
  system->Update(0);
  EXPECT_NEAR(source->AudiblePitch(), 343.f / (343.f - 34.3f), 1e-4);
  source->SetVelocity({34.3f, 0, 0});
  system->Update(0);
  EXPECT_LT(source->AudiblePitch(), 1);
  source->SetDopplerLevel(0);
  system->Update(0);
  EXPECT_EQ(source->AudiblePitch(), 1);
  source->SetDopplerLevel(1);
  source->SetSpatialBlend(0);  // 2D sounds have no doppler
  system->Update(0);
  EXPECT_EQ(source->AudiblePitch(), 1);
}

TEST_F(AudioSourceTest, ComponentsFollowTheirObjects) {
  Runtime runtime;
  runtime.SetVirtualClock(true);
  system->Attach(runtime);
  auto ears = SceneObject::Create("Camera");
  ears->AddComponent<AudioListener>();
  auto car = SceneObject::Create("Car");
  auto engine = car->AddComponent<AudioSource>();
  engine->SetClip(Tone(10));
  engine->SetLoop(true);
  engine->SetSpatialBlend(1);
  engine->SetPlayOnAwake(true);
  car->SetActive(false);
  car->SetActive(true);  // enabled with a clip: it starts
  EXPECT_TRUE(engine->IsPlaying());

  ears->SetPosition({0, 0, -10});
  for (int i = 1; i <= 3; ++i) {
    car->SetPosition({0, 0, float(i)});  // one metre a frame toward +z
    runtime.Frame();
  }
  EXPECT_EQ(system->ListenerPosition(), glm::vec3(0, 0, -10));
  EXPECT_EQ(engine->Position(), glm::vec3(0, 0, 3));
  EXPECT_NEAR(engine->Velocity().z, 60, 1e-3);  // 1 m per 1/60 s
  EXPECT_LT(engine->AudiblePitch(), 1);         // driving away
  // The clip runs at the shifted pitch: less than three frames' worth.
  float played = engine->Time();
  EXPECT_GT(played, 2 / 60.f);
  EXPECT_LT(played, 3 / 60.f);

  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::Pause());
  runtime.Frame();
  EXPECT_EQ(engine->Time(), played);
  AudioListener::SetPause(false);

  // The game going away holds every sound.
  runtime.SetPaused(true);
  EXPECT_TRUE(system->ApplicationPaused());
  runtime.Frame();
  EXPECT_EQ(engine->Time(), played);
  runtime.SetPaused(false);

  car->SetActive(false);  // disabled: it stops
  EXPECT_FALSE(engine->IsPlaying());
}

TEST_F(AudioSourceTest, AnIdleSourceIsWhereItsObjectIsWhenItStarts) {
  Runtime runtime;
  runtime.SetVirtualClock(true);
  system->Attach(runtime);
  auto car = SceneObject::Create("Car");
  auto horn = car->AddComponent<AudioSource>();
  horn->SetClip(Tone(1));
  horn->SetSpatialBlend(1);
  for (int i = 1; i <= 3; ++i) {
    car->SetPosition({float(i), 0, 0});
    runtime.Frame();
  }
  car->SetPosition({5, 0, 0});
  horn->Play();
  runtime.Frame();
  EXPECT_EQ(horn->Position(), glm::vec3(5, 0, 0));
  car->SetPosition({6, 0, 0});
  runtime.Frame();
  EXPECT_EQ(horn->Position(), glm::vec3(6, 0, 0));
  EXPECT_NEAR(horn->Velocity().x, 60, 1e-3);  // 1 m per 1/60 s, from the frame it started
}

// The null output of the sound library stands in for a sound card.
TEST(AudioDeviceTest, VoicesGoToTheMostImportantSounds) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  auto system = AudioSystem::Open({.voices = 2});
  if (system->Silent()) GTEST_SKIP() << "no null sound output";
  ASSERT_EQ(system->VoiceCount(), 2);
  auto clip = Tone(1);
  std::vector<Ptr<AudioSource>> sources;
  for (int priority : {200, 10, 128}) {
    auto source = New<AudioSource>();
    source->SetClip(clip);
    source->SetPriority(priority);
    source->Play();
    sources.push_back(source);
  }
  system->Update(0.05f);
  EXPECT_FALSE(sources[0]->Heard());
  EXPECT_TRUE(sources[1]->Heard());
  EXPECT_TRUE(sources[2]->Heard());
  sources[1]->Stop();
  system->Update(0.05f);
  EXPECT_TRUE(sources[0]->Heard());
  EXPECT_NEAR(sources[0]->Time(), 0.1f, 1e-4);  // it played on, unheard
  // A rewritten clip is uploaded again without stopping what plays.
  clip->SetData(std::vector<float>(100, 0.1f));
  system->Update(0.05f);
  EXPECT_TRUE(sources[0]->IsPlaying());
  EXPECT_EQ(system->VoicesInUse(), 2);
  sources.clear();
  system->Update(0.05f);
  EXPECT_EQ(system->VoicesInUse(), 0);
}

// A clip made on use that nothing has made yet is made off the frame: the frame that first wants
// it goes on at once, and the sound is heard from the frame after it is ready, at the time its
// source has reached meanwhile.
TEST(AudioDeviceTest, AClipStillToBeMadeDoesNotHoldUpTheFrame) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  auto system = AudioSystem::Open({.voices = 2});
  if (system->Silent()) GTEST_SKIP() << "no null sound output";
  std::mutex mutex;
  std::condition_variable changed;
  bool released = false, waitedInVain = false;
  std::thread::id madeOn;
  auto clip = AudioClip::CreateMadeOnUse("track", 44100, 1, 44100, [&] {
    std::unique_lock lock(mutex);
    madeOn = std::this_thread::get_id();
    // Bounded, so that a frame that waits for it fails the test instead of hanging it.
    waitedInVain = !changed.wait_for(lock, std::chrono::seconds(20), [&] { return released; });
    return std::vector<float>(44100, 0.25f);
  });
  auto source = New<AudioSource>();
  source->SetClip(clip);
  source->SetLoop(true);
  source->Play();
  system->Update(0.05f);
  EXPECT_FALSE(source->Heard());
  {
    std::lock_guard lock(mutex);
    released = true;
  }
  changed.notify_all();
  for (int frame = 0; frame < 2000 && !source->Heard(); ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    system->Update(0.005f);
  }
  EXPECT_TRUE(source->Heard());
  EXPECT_FALSE(waitedInVain) << "the frame waited for the clip to be made";
  EXPECT_NE(madeOn, std::this_thread::get_id());
}

}  // namespace
