/*
 * Checks which sounds count as played by passing play times in directly, with no frames run and no
 * audio listened to. CacheExpired starts a run by filling expired_, and Play then adds the sounds
 * that have come due. CacheExpired has to come first, because the tests dereference the optional
 * to call Play.
 */
#include <gtest/gtest.h>

#include "../../core/prefs_fixture.h"
#include "core/settings/options.h"
#include "engine/audio/audio_clip.h"
#include "ui/animation/anim_sound.h"

namespace {

class AnimSoundTest : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    Options::SetIsSoundEnabled(true);
    for (float t : {0.5f, 1.0f, 1.1f}) sounds_.push_back({1, t, New<AudioClip>(), nullptr});
  }
  std::vector<float> Played() const {
    std::vector<float> times;
    for (const AnimSound* s : *expired_) times.push_back(s->Time);
    return times;
  }
  // expired_ points into this vector, so it must not grow once CacheExpired has run.
  std::vector<AnimSound> sounds_;
  std::optional<std::vector<const AnimSound*>> expired_;
};

TEST_F(AnimSoundTest, EachSoundPlaysOncePerRun) {
  SoundUtils::CacheExpired(&sounds_, expired_);
  SoundUtils::Play(&sounds_, &*expired_, 1.0f);
  EXPECT_EQ(Played(), (std::vector<float>{0.5f, 1.0f}));
  SoundUtils::Play(&sounds_, &*expired_, 1.2f);
  EXPECT_EQ(Played(), (std::vector<float>{0.5f, 1.0f, 1.1f}));

  // A run that starts part-way skips what it has passed.
  SoundUtils::CacheExpired(&sounds_, expired_, 0.8f);
  EXPECT_EQ(Played(), (std::vector<float>{0.5f}));
  SoundUtils::Play(&sounds_, &*expired_, 1.0f);
  EXPECT_EQ(Played(), (std::vector<float>{0.5f, 1.0f}));

  SoundUtils::CacheExpired(nullptr, expired_);
  EXPECT_TRUE(expired_->empty());
}

TEST_F(AnimSoundTest, NothingWhileSoundIsOffOrWithoutAClip) {
  SoundUtils::CacheExpired(&sounds_, expired_);
  Options::SetIsSoundEnabled(false);
  SoundUtils::Play(&sounds_, &*expired_, 5.0f);
  EXPECT_TRUE(expired_->empty());
  Options::SetIsSoundEnabled(true);
  sounds_[0].Audio = nullptr;
  // Time 0.6 reaches only the sound at 0.5, the one whose clip was removed, so neither of the
  // others can enter the list.
  SoundUtils::Play(&sounds_, &*expired_, 0.6f);
  EXPECT_TRUE(expired_->empty());
}

}  // namespace
