// The game's sound tools: one-shots at the global volume, random clips without repeats, the
// music's start points and its hand-over between scenes, and the generated tracks.
#include "core/audio/audio_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#include "car_scene/audio/music_controller.h"
#include "car_scene/audio/sound_manager.h"
#include "car_scene/audio/ui_sound_player.h"
#include "content/sounds/game_sounds.h"
#include "core/settings/options.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/random.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_dropdown.h"
#include "engine/ui/ui_rect.h"
#include "shop/service_fixture.h"

namespace {

using AudioToolsTest = shop_testing::ServiceTest;

// The one-shot source is made on the listener's own object when the first audible sound plays, so
// the presence of an AudioSource there tells whether anything was played.
TEST_F(AudioToolsTest, OneShotsPlayAtTheGlobalVolumeThroughTheListener) {
  auto ears = SceneObject::Create("Camera");
  ears->AddComponent<AudioListener>();
  runtime_.Frame();
  AudioTools::SetSoundVolume(0.8f);
  auto click = GameSounds::Interface("click");
  // A missing clip has to end the test here, since the silence expected next would otherwise prove
  // nothing.
  ASSERT_TRUE(click);
  // The global volume multiplies the requested one: 0.8 * 0.01 = 0.008, under the 0.01 limit. The
  // next call gives 0.8 * 0.5 = 0.4 and is heard.
  AudioTools::PlaySound(click, 0.01f);  // below 1 % of full volume: nothing
  EXPECT_EQ(ears->GetComponent<AudioSource>(), nullptr);
  AudioTools::PlaySound(click, 0.5f);
  ASSERT_NE(ears->GetComponent<AudioSource>(), nullptr);
  EXPECT_TRUE(ears->GetComponent<AudioSource>()->IsPlaying());
  // The fallback of -1 lies outside the volume range, so a setting that was never stored cannot
  // pass for a stored one.
  EXPECT_FLOAT_EQ(PlayerPrefs::Store().GetFloat("Sound", -1), 0.8f);
  // The volume is a global setting, so it is put back to full.
  AudioTools::SetSoundVolume(1);
}

TEST_F(AudioToolsTest, ARandomListNeverRepeatsItsLastClip) {
  // Two clips are the tightest case: with the last one ruled out a single choice is left, so the
  // indices must alternate.
  std::vector<Ptr<AudioClip>> two = {GameSounds::Interface("click"),
                                     GameSounds::Interface("toggle")};
  AudioTools::Randomer randomer;
  int last = randomer.GetNextIdx(two);
  for (int i = 0; i < 20; ++i) {
    int next = randomer.GetNextIdx(two);
    EXPECT_NE(next, last);
    last = next;
  }
}

TEST(MusicStartPointsTest, EveryStartPointOnceBeforeAnyRepeats) {
  MusicControllerUtil::StartPointsHistory history(3);
  // No index is -1, so the first round passes the comparison with the round before it.
  int previousLast = -1;
  for (int round = 0; round < 20; ++round) {
    std::set<int> seen;
    int first = -1, last = -1;
    for (int i = 0; i < 3; ++i) {
      last = history.GetNextStartPointIndex();
      if (i == 0) first = last;
      seen.insert(last);
    }
    // Three draws giving three different indices mean that the round used up the whole set, for
    // example 2, 0, 1.
    EXPECT_EQ(seen.size(), 3u);
    // The order is drawn again between rounds, and the join is checked too: a round ending on 1
    // must not be followed by one that starts on 1.
    EXPECT_NE(first, previousLast);
    previousLast = last;
  }
}

TEST(MusicStartPointsTest, TheOrderComesFromTheGamesSeededSource) {
  auto orderAfterSeed = [] {
    // The shared source is seeded before the history is built, so numbers drawn during
    // construction are covered as well.
    Random::Shared().Seed(9);
    MusicControllerUtil::StartPointsHistory history(12);
    std::vector<int> order;
    // 24 draws from 12 start points make two full rounds, so the reordering between rounds has to
    // be repeatable too.
    for (int i = 0; i < 24; ++i) order.push_back(history.GetNextStartPointIndex());
    return order;
  };
  EXPECT_EQ(orderAfterSeed(), orderAfterSeed());
}

TEST_F(AudioToolsTest, TheSameMusicGoesOnAndOtherMusicFadesOut) {
  auto first = SceneObject::Create("Music");
  auto lobby = first->AddComponent<MusicController>();
  // The clip name is set before the first frame and Init, which picks the music by it.
  lobby->musicClipName = "Lobby";
  runtime_.Frame();
  lobby->Init();
  ASSERT_TRUE(lobby->Music() && lobby->Music()->IsPlaying());
  EXPECT_EQ(lobby->Music()->Clip()->Channels(), 2);
  // The SoundManager remembers the controller in charge; this is what later controllers are
  // measured against.
  EXPECT_EQ(DependencyInjector::Resolve<SoundManager>()->CurrentMusicController(), lobby.get());

  // Another scene with the same music: the new controller goes, the music plays on.
  auto again = SceneObject::Create("Music2");
  auto same = again->AddComponent<MusicController>();
  same->musicClipName = "Lobby";
  runtime_.Frame();
  // Init destroys the controller's own scene object when the current music has the same name, so
  // same must not be used after this call.
  same->Init();
  EXPECT_FALSE(again);  // destroyed
  EXPECT_TRUE(lobby->Music()->IsPlaying());

  // Other music: the lobby's fades out and is destroyed.
  auto race = SceneObject::Create("Music3");
  auto racing = race->AddComponent<MusicController>();
  racing->musicClipName = "Race";
  runtime_.Frame();
  racing->Init();
  EXPECT_TRUE(lobby->Fading());
  // The loop stops as soon as the pointer to the destroyed object tests false. The 120 frames are
  // an upper bound on the fade, not its expected length.
  for (int i = 0; i < 120 && first; ++i) runtime_.Frame();
  EXPECT_FALSE(first);
  EXPECT_TRUE(race);
}

TEST_F(AudioToolsTest, AToggleSoundsOnlyWhenSwitchedOn) {
  auto ears = SceneObject::Create("Camera");
  ears->AddComponent<AudioListener>();
  auto control = SceneObject::Create("Toggle");
  control->AddComponent<UiRect>();
  auto toggle = control->AddComponent<UiToggle>();
  auto player = control->AddComponent<UISoundPlayer>();
  player->sound = "toggle";
  runtime_.Frame();
  // Setting the value it already has must not count as a change, so no source appears on the
  // listener.
  toggle->SetIsOn(false);  // already off
  EXPECT_EQ(ears->GetComponent<AudioSource>(), nullptr);
  toggle->SetIsOn(true);
  toggle->SetIsOn(false);
  ASSERT_NE(ears->GetComponent<AudioSource>(), nullptr);
  EXPECT_TRUE(ears->GetComponent<AudioSource>()->IsPlaying());
}

TEST_F(AudioToolsTest, ADropdownSoundsWhenAnotherOptionIsChosenAndNotWhenShown) {
  auto ears = SceneObject::Create("Camera");
  ears->AddComponent<AudioListener>();
  auto control = SceneObject::Create("Dropdown");
  control->AddComponent<UiRect>();
  auto dropdown = control->AddComponent<UiDropdown>();
  // The options are filled in before the first frame, when the control is first shown. The
  // selection starts at index 0, which is why setting 0 below changes nothing.
  dropdown->options = {"Metric", "Imperial"};
  auto player = control->AddComponent<UISoundPlayer>();
  player->sound = "click";
  runtime_.Frame();
  EXPECT_EQ(ears->GetComponent<AudioSource>(), nullptr);  // shown: silent
  dropdown->SetValue(0);                                  // the same option
  EXPECT_EQ(ears->GetComponent<AudioSource>(), nullptr);
  dropdown->SetValue(1);
  ASSERT_NE(ears->GetComponent<AudioSource>(), nullptr);
  EXPECT_TRUE(ears->GetComponent<AudioSource>()->IsPlaying());
}

TEST(GameSoundsTest, TracksLoopOnWholeBarsAndUnknownNamesGiveNothing) {
  const auto started = std::chrono::steady_clock::now();
  auto lobby = Resources::Load<AudioClip>("Music/Lobby");
  ASSERT_TRUE(lobby);
  // The expected length is 8 * 4 * 60 / 110 = 1920 / 110, about 17.45, and may be off by 0.01 at
  // most.
  EXPECT_NEAR(lobby->Length(), 8 * 4 * 60.0 / 110, 0.01);
  EXPECT_EQ(Resources::Load<AudioClip>("Music/Nothing"), nullptr);
  EXPECT_EQ(Resources::Load<AudioClip>("Sounds/nothing"), nullptr);
  // Both ends of the loop are silent, so it repeats without a click.
  std::vector<float> ends(4);
  lobby->GetData(ends, 0);
  for (float v : ends) EXPECT_NEAR(v, 0, 1e-3);
  (void)started;
}

TEST(GameSoundsTest, ATrackMadeAheadIsMadeOnceAndHandedOverWhole) {
  // "Race" is made on a thread of its own; asking for it waits for it and gives one clip
  // from then on. Preparing it again, or an unknown name, does nothing.
  GameSounds::PrepareMusic("Race");
  GameSounds::PrepareMusic("Race");
  GameSounds::PrepareMusic("Nothing");
  Ptr<AudioClip> race = GameSounds::Music("Race");
  ASSERT_TRUE(race);
  // Here the same formula gives 1920 / 128 = 15.
  EXPECT_NEAR(race->Length(), 8 * 4 * 60.0 / 128, 0.01);
  EXPECT_EQ(race->Channels(), 2);
  GameSounds::PrepareMusic("Race");
  // Comparing the pointers shows that preparing a finished track again does not replace its clip.
  EXPECT_EQ(GameSounds::Music("Race"), race);
  EXPECT_EQ(GameSounds::Music("Nothing"), nullptr);
  // Its samples are there, not a silent clip of the right length.
  std::vector<float> bar(2 * 44100);
  // The buffer has room for 44100 samples in each of the two channels, and the read starts at
  // offset 44100, away from the silent start of the loop. The vector begins as zeros, so data that
  // was never written would fail the loudness check below.
  ASSERT_TRUE(race->GetData(bar, 44100));
  float loudest = 0;
  for (float v : bar) loudest = std::max(loudest, std::abs(v));
  EXPECT_GT(loudest, 0.01f);
}

}  // namespace
