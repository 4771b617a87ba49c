// The rate-us prompt's pacing: wins are counted toward the first ask, a postponement restarts the
// count and ends it under a permanent refusal, going to the store ends it for the device, a
// device without a touchscreen is never asked, and the prompt's answers are kept.
#include "lobby/popups/rate_us_manager.h"

#include <gtest/gtest.h>

#include "core/device/low_memory_handler.h"
#include "core/device/system_tools.h"
#include "core/settings/options.h"
#include "core/time/device_clock.h"
#include "engine/runtime/scene_object.h"
#include "lobby/popups/rate_us_popup_screen.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/ui_test_fixture.h"
#include "wire/Career.h"
#include "wire/Config.h"
#include "wire/PromotionConfig.h"

namespace {

// Stands in for the system tools so a test can switch the touchscreen off and count trips to the
// store without opening one.
class TouchscreenTools : public SystemTools {
  REFLECTED;

 public:
  bool touchscreen = true;
  int storeOpened = 0;
  bool IsTouchscreenPresent() override { return touchscreen; }
  void OpenAppInStore() override { ++storeOpened; }
};
REFLECT(TouchscreenTools, SystemTools);

class RateUsTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    // copy_file without options throws when the target already exists, so the base set-up has to
    // leave a root that doesn't hold this layout yet.
    std::filesystem::copy_file(ui::testing::SourceDir() + "/assets/lobby/Screen-RateUsPopup.yaml",
                               root_ / "test/Screen-RateUsPopup.yaml");
    tools = New<TouchscreenTools>();
    // The replacement is in place before RateUsManager is resolved at the end of SetUp, so the
    // manager finds this one whenever it looks its tools up.
    DependencyInjector::ReplaceComponent<SystemTools>(tools);
    // The flag is static and outlives the fixture. It is cleared here and again in TearDown, or a
    // test that rates would silence the prompt in the next one.
    Options::SetIsRatePressed(false);
    // Three wins for the first ask, two in a row after a postponement, no permanent refusal, an
    // hour's cooldown.
    Configure(3, 2, false, 60);
    auto settings = DependencyInjector::Resolve<Settings>();
    auto profile = New<Profile>(settings.get(), 11, "hash");
    profile->Career = New<wire::Career>();
    profile->Career->SetCurrentStageNr(2);  // the third stage
    settings->SetProfile(profile);
    Ui();
    rate = DependencyInjector::Resolve<RateUsManager>();
  }
  void TearDown() override {
    Options::SetIsRatePressed(false);
    UiScreensTest::TearDown();
  }
  // Replaces the whole configuration in the live Settings, so rules can change in mid-test. Values
  // that should stay as they were must be passed again.
  static void Configure(int first, int sequential, bool permanent, int cooldownMinutes) {
    auto config = New<wire::Config>();
    auto promotion = New<wire::PromotionConfig>();
    promotion->SetRatePopupFirstShowAfterWins(first);
    promotion->SetRatePopupShowAfterSequentialWins(sequential);
    promotion->SetRatePopupPermanentRefusal(permanent);
    promotion->SetRatePopupShowCooldownInMinutes(cooldownMinutes);
    config->SetPromotion(promotion);
    DependencyInjector::Resolve<Settings>()->Config()->Update(config);
  }
  void Races(std::initializer_list<bool> results) {
    for (bool won : results) rate->ProcessRaceResult(won);
  }
  // EXPECT_TRUE records a timeout but doesn't stop the test, so callers check the pointer before
  // using it.
  RateUsPopupScreen* Shown() {
    RateUsPopupScreen* popup = nullptr;
    EXPECT_TRUE(Until([&] {
      popup = Ui().GetScreen<RateUsPopupScreen>();
      return popup && popup->Shown();
    }));
    return popup;
  }
  // The time is kept in seconds while the clock gives milliseconds. 61 * 60 puts the last show
  // 3660 seconds back, one minute beyond the 60-minute cooldown.
  void PastTheCooldown() { rate->SetLastRateUsShowDT(DeviceUtcMs() / 1000 - 61 * 60); }

  Ptr<TouchscreenTools> tools;
  Ptr<RateUsManager> rate;
};

TEST_F(RateUsTest, ThreeWinsMakeTheFirstAskDueAndLossesBeforeAnyAnswerDoNotReset) {
  // Two wins around a loss make 2, still under 3. The next loss and win bring it to 3, so neither
  // loss took anything away.
  Races({true, false, true});
  EXPECT_FALSE(rate->IsDue());
  Races({false, true});
  EXPECT_EQ(rate->RateUsPopupRacesCount(), 3);
  EXPECT_TRUE(rate->IsDue());
  int closed = 0;
  ASSERT_TRUE(rate->ShowRateUsPopup({{Keep{rate}, [&closed] { ++closed; }}}));
  RateUsPopupScreen* popup = Shown();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(rate->RateUsPopupRacesCount(), 0) << "showing restarts the count";
  EXPECT_FALSE(rate->IsDue()) << "the cooldown runs";
  popup->OnBackPressed();
  EXPECT_TRUE(Until([&] { return closed == 1; }));
  EXPECT_FALSE(rate->IsRateLaterPressed()) << "back is no answer";
}

TEST_F(RateUsTest, AfterLaterALossOrARaceInTheCooldownRestartsTheCount) {
  // Sets up a postponement made just now directly, without going through the popup.
  rate->SetIsRateLaterPressed(true);
  rate->SetLastRateUsShowDT(DeviceUtcMs() / 1000);
  Races({true, true});
  EXPECT_EQ(rate->RateUsPopupRacesCount(), 0) << "within the cooldown";
  PastTheCooldown();
  // The win counts 1 and the loss drops it back to 0, so the two wins that follow have to reach 2
  // by themselves.
  Races({true, false});
  EXPECT_EQ(rate->RateUsPopupRacesCount(), 0);
  Races({true, true});
  EXPECT_EQ(rate->RateUsPopupRacesCount(), 2);
  EXPECT_TRUE(rate->IsDue()) << "two sequential wins after a postponement";
  // Count and cooldown are unchanged; only the refusal flag differs, so it alone turns the ask
  // off.
  Configure(3, 2, true, 60);
  EXPECT_FALSE(rate->IsDue()) << "a permanent refusal";
}

TEST_F(RateUsTest, TheGatesThatKeepThePromptAway) {
  // Starts from a prompt that is due. Each gate is then closed and opened again before the next,
  // so a failure points to a single gate.
  Races({true, true, true});
  ASSERT_TRUE(rate->IsDue());
  tools->touchscreen = false;
  EXPECT_FALSE(rate->IsDue()) << "no touchscreen";
  tools->touchscreen = true;
  DependencyInjector::Resolve<Settings>()->Profile()->Career->SetCurrentStageNr(1);
  EXPECT_FALSE(rate->IsDue()) << "the second stage";
  DependencyInjector::Resolve<Settings>()->Profile()->Career->SetCurrentStageNr(2);
  // The first threshold of 3 is still met and nothing was postponed, yet a 0 in the sequential
  // setting is enough to stop the ask.
  Configure(3, 0, false, 60);
  EXPECT_FALSE(rate->IsDue()) << "a setting at 0";
  Configure(3, 2, false, 60);
  Options::SetIsRatePressed(true);
  EXPECT_FALSE(rate->IsDue()) << "rated once on this device";
  // If these wins counted, the total would be 6.
  Races({true, true, true});
  EXPECT_EQ(rate->RateUsPopupRacesCount(), 3) << "nothing counts after rating";
}

TEST_F(RateUsTest, TheAnswersAreKept) {
  Races({true, true, true});
  ASSERT_TRUE(rate->ShowRateUsPopup({}));
  RateUsPopupScreen* popup = Shown();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->blockQuestion->ActiveSelf());
  // This only swaps the question for the next block; the store opens, and the rating is recorded,
  // in GoToStore.
  popup->RateNow();
  EXPECT_TRUE(popup->blockRateNow->ActiveSelf());
  EXPECT_FALSE(popup->blockQuestion->ActiveSelf());
  popup->GoToStore();
  EXPECT_TRUE(Options::IsRatePressed());
  EXPECT_EQ(tools->storeOpened, 1);
  EXPECT_NE(Ui().GetScreen<RateUsPopupScreen>(), nullptr) << "stays over the store";
  popup->RateCancel();
  EXPECT_TRUE(rate->IsRateLaterPressed());
  EXPECT_TRUE(popup->blockNoThanks->ActiveSelf());
  // RateCancel has already recorded the postponement and left the popup open; this call closes it,
  // so the pointer must not be used afterwards.
  popup->RateLater();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<RateUsPopupScreen>(); }));
}

}  // namespace
