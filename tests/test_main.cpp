#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/injector.h"
#include "core/input/gamepad_input.h"
#include "core/settings/options.h"
#include "core/settings/player_prefs.h"
#include "engine/render/quality_preset.h"
#include "engine/runtime/runtime.h"
#include "offline/offline_mode_manager.h"
#include "platform/preference_store.h"
#include "services/analytics/onboarding_funnel_analytics.h"

namespace {

// Each test has a preference store of its own, so that nothing one test keeps on the device
// (a played tutorial, a pending deep link, the units picked) reaches the next. The options keep
// what they read of the store, so they read the new one afresh. A test may put its own in place.
class OwnPreferenceStore : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    file_ =
        std::filesystem::temp_directory_path() / ("strevo-test-prefs-" + std::to_string(getpid()) +
                                                  "-" + std::to_string(++count_) + ".json");
    PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(file_));
    Options::ResetForTests();
  }
  void OnTestEnd(const testing::TestInfo&) override {
    PlayerPrefs::Use(nullptr);
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
  }

 private:
  std::filesystem::path file_;
  int count_ = 0;
};

// Each test starts with the engine's default quality preset. A scene that sets up its graphics
// applies the preset of the player's quality level for the whole process, and pictures made in
// a later test would take its sampling: glyph pages filtered anisotropically no longer match
// what the UI's processor-side shading draws.
class DefaultQualityPreset : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override { EngineQuality::Apply({}, false); }
};

// Each test starts with no onboarding step held back. Steps taken while analytics is off (in
// offline mode) wait for the next step that goes out; one test's would go out before the next
// test's first step, and then count as sent already.
class NoHeldOnboardingSteps : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    OnboardingFunnelAnalytics::CachedEvents().clear();
  }
};

// Each test starts with no pad found and none used last. The pad layer keeps, for the whole
// process, whether the pad was the last input and when to look for pads again, timed by the
// runtime's clock. A test that pressed a pad's button would otherwise hand the next test, whose
// runtime's clock starts again at zero, a pad taken as present and in use for seconds of its
// own: its screens would open with the keys' ring already shown, and a first Return would press.
class NoPadInUse : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override { GamepadInput::ResetForTests(); }
};

// Each test leaves an empty injector to the next. A service a test resolved belongs to that
// test's runtime, which is gone once the test ends: a hub left behind would raise no frames and
// start no routine for the next test, and a store would hand over that test's player. The
// services go while the test's own preference store is still in place (end events run in reverse
// order), so that what they keep as they go is not written into the next test's.
class EmptyInjector : public testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const testing::TestInfo&) override { DependencyInjector::ClearCache(); }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new OwnPreferenceStore);
  testing::UnitTest::GetInstance()->listeners().Append(new DefaultQualityPreset);
  testing::UnitTest::GetInstance()->listeners().Append(new NoHeldOnboardingSteps);
  testing::UnitTest::GetInstance()->listeners().Append(new NoPadInUse);
  testing::UnitTest::GetInstance()->listeners().Append(new EmptyInjector);
  // A test's virtual clock without a start of its own begins at noon UTC on 20 December 2026,
  // the day the scenario entries pass with --date, so that no result depends on the day the
  // tests run.
  Runtime::SetDefaultVirtualStart(1'797'768'000'000);
  // A test's new offline player has played the tutorials unless the test gives him a
  // registration version.
  OfflineModeManager::NewPlayersHavePlayedTheTutorials = true;
  // ... and is in a club, unless the test takes him out of it.
  OfflineModeManager::NewPlayersAreClubMembers = true;
  return RUN_ALL_TESTS();
}
