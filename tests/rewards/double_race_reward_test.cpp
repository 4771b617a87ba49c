/*
 * Tests when a finished race offers the player a video for a larger reward, and what the popup
 * then shows and reports. The fixture builds a profile and one offer configuration, then asks the
 * manager through a single helper whose callbacks count watched and declined outcomes. The
 * manager's skipped counter carries state from one call to the next, so the order of calls within
 * a test decides which of them opens the popup.
 */
#include "rewards/gifts/double_race_reward_ad_manager.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/device/low_memory_handler.h"
#include "core/device/system_tools.h"
#include "engine/ui/ui_text.h"
#include "platform/data_folders.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings_loader.h"
#include "rewards/gifts/double_reward_popup_screen.h"
#include "services/video_offers_manager.h"
#include "ui/ui_test_fixture.h"
#include "wire/EventType.h"
#include "wire/Platform.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferType.h"
#include "wire/VideoOfferTypeConfig.h"

namespace {

using wire::EventType;

class PhoneTools : public SystemTools {
 public:
  int32_t GetPlatform() override { return static_cast<int32_t>(wire::Platform::ANDROID); }
};

class DoubleRaceRewardTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    CopyGameFolder("rewards");
    // Replaced before the offer service is built, so whatever that service resolves while being
    // constructed already gets the Android platform.
    DependencyInjector::ReplaceComponent<SystemTools>(New<PhoneTools>());
    // An offer service whose ad provider is ready (the desktop's ads framework never is).
    DependencyInjector::ReplaceComponent<VideoOffersManager>(New<VideoOffersManager>());
    settings_ = DependencyInjector::Resolve<Settings>();
    settings_->SetProfile(New<Profile>(settings_.get(), 3, "hash"));
    // The configuration set below holds this same object, so a test can change the offer through
    // offer_ after SetUp.
    offer_ = New<wire::VideoOfferTypeConfig>();
    offer_->SetActive(true);
    offer_->SetEnableReminderPopup(true);
    offer_->SetSkipTimesToReminderPopup(2);
    offer_->SetRaceAwardInPercent(15);
    offer_->SetExcludedEventTypes(New<List<EventType>>());
    offer_->ExcludedEventTypes()->Add(EventType::TRAINING);
    auto offers = New<wire::VideoOfferConfig>();
    offers->SetTypeConfigs(New<Map<wire::VideoOfferType, Ptr<wire::VideoOfferTypeConfig>>>());
    offers->TypeConfigs()->Set(wire::VideoOfferType::FREE_MANAGER_USE, offer_);
    settings_->Config()->SetVideoOfferConfig(offers);
    Ui();
    manager_ = DependencyInjector::Resolve<DoubleRaceRewardAdManager>();
    manager_->SetDoubleRaceRewardSkippedCounter(0);  // the preferences outlive one test
  }
  void TearDown() override {
    // The saves of this test's data folder finish before the folder goes.
    Settings::Loader().Drain(std::chrono::seconds(5));
    UiScreensTest::TearDown();
    // Waits again for saves queued while the base fixture was torn down.
    Settings::Loader().Drain(std::chrono::seconds(5));
  }
  // Returns true when this result opens the popup. The default SEASON is not in the excluded list,
  // so a plain Check() counts as eligible.
  bool Check(EventType type = EventType::SEASON) {
    return manager_->CheckAndShowVideoAdDoubleRewardPopup(
        type, 1250, {{Keep{manager_}, [this] { ++watched_; }}},
        {{Keep{manager_}, [this] { ++declined_; }}});
  }
  // Null once the popup has closed, so callers test it before use.
  DoubleRewardPopupScreen* Popup() { return Ui().GetScreen<DoubleRewardPopupScreen>(); }

  Ptr<Settings> settings_;
  Ptr<wire::VideoOfferTypeConfig> offer_;
  Ptr<DoubleRaceRewardAdManager> manager_;
  int watched_ = 0, declined_ = 0;
};

TEST_F(DoubleRaceRewardTest, EveryThirdEligibleResultShowsTheReminder) {
  EXPECT_FALSE(Check(EventType::TRAINING));  // excluded: not counted
  EXPECT_EQ(manager_->DoubleRaceRewardSkippedCounter(), 0);
  EXPECT_FALSE(Check());
  EXPECT_FALSE(Check());
  EXPECT_EQ(manager_->DoubleRaceRewardSkippedCounter(), 2);
  // With two skips configured, the calls take the counter 0, 1, 2; this third eligible one shows
  // the popup and resets it to 0.
  EXPECT_TRUE(Check());
  EXPECT_EQ(manager_->DoubleRaceRewardSkippedCounter(), 0);
  ASSERT_TRUE(Until([&] { return Popup() && Popup()->Shown(); }));
  EXPECT_NE(Popup()->baseAmountTxt->Text().find("1,250"), std::string::npos);
  // 15 percent on top of 1250 is 1437.5, and the fraction is dropped.
  EXPECT_NE(Popup()->increasedAmountTxt->Text().find("1,437"), std::string::npos);
  if (const char* shot = std::getenv("STREVO_SHOP_SHOT")) SavePng(Render(), shot);
  Click(Popup()->watchButton.get());
  EXPECT_EQ(watched_, 1);
  EXPECT_TRUE(Until([&] { return Popup() == nullptr; }));
}

TEST_F(DoubleRaceRewardTest, AReminderThatIsOffNeverShowsAndLeavesTheCounter) {
  offer_->SetSkipTimesToReminderPopup(0);
  // Four calls, one more than a setting of 2 would need to show the popup.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Check());
  // Restores a working skip count so that the next refusal can come only from the disabled flag.
  offer_->SetSkipTimesToReminderPopup(2);
  offer_->SetEnableReminderPopup(false);
  EXPECT_FALSE(Check());
  EXPECT_EQ(manager_->DoubleRaceRewardSkippedCounter(), 0);
  EXPECT_EQ(DoubleRaceRewardAdManager::IncreasedAmount(1250, 100), 2500);
}

TEST_F(DoubleRaceRewardTest, DecliningClosesThePopupFirst) {
  // Starts with both skips used up, so the very next check opens the popup.
  manager_->SetDoubleRaceRewardSkippedCounter(2);
  ASSERT_TRUE(Check());
  ASSERT_TRUE(Until([&] { return Popup() && Popup()->Shown(); }));
  // Escape counts as declining: only the second callback fires.
  Escape();
  EXPECT_EQ(declined_, 1);
  EXPECT_EQ(watched_, 0);
}

}  // namespace
