#include "ads/ads_race_result.h"

#include <gtest/gtest.h>

#include "core/device/system_tools.h"
#include "core/settings/player_prefs.h"
#include "offline/offline_world_fixture.h"
#include "platform/preference_store.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferOrderConfirmResponse.h"
#include "wire/VideoOfferTypeConfig.h"

namespace {

// Shows every ad it is asked for and ends it at once, or fails when told to.
class InstantOffers : public VideoOffersManager {
 public:
  bool IsSupported() override { return true; }
  bool failShows = false;
  int shows = 0;

 protected:
  void ActivateInternal() override {
    ++shows;
    if (failShows) {
      OnFailure("no ad", VideoOfferType(), false, true);
      return;
    }
    auto success = onSuccess_;
    Reset(true);
    success.Fire(New<wire::VideoOfferOrderConfirmResponse>());
  }
};

class RaceResultAdsTest : public offline_testing::OfflineWorldTest {
 protected:
  void SetUp() override {
    OfflineWorldTest::SetUp();
    offers_ = New<InstantOffers>();
    DependencyInjector::ReplaceComponent<VideoOffersManager>(offers_);
    entry_ = settings_->Config()->VideoOfferConfig()->TypeConfigs()->Get(
        wire::VideoOfferType::RACE_RESULT);
    entry_->SetInterstitial(true);
    entry_->SetActionPerRaces(3);
    entry_->SetCooldownInSeconds(0);
    SetCounted(0);
  }
  void TearDown() override {
    // The counter is a device preference: the store must not outlive this test's folder.
    PlayerPrefs::Save();
    PlayerPrefs::Use(nullptr);
    OfflineWorldTest::TearDown();
  }
  int32_t Counted() { return settings_->Profile()->CrossSessionData->RacesForAdEnded(); }
  void SetCounted(int32_t n) { settings_->Profile()->CrossSessionData->SetRacesForAdEnded(n); }

  // Leaves a result screen as the screens do: the ad when due, the count reset after it.
  std::string Leave(bool winner, std::optional<wire::EventType> type = wire::EventType::CAREER) {
    std::string outcome = "none";
    AdsInvoker::InvokeRaceResultInterstitial(
        type, winner,
        Callback<>::Handler{Keep{offers_},
                            [&outcome, this] {
                              outcome = "ad";
                              SetCounted(0);
                            }},
        Callback<>::Handler{Keep{offers_}, [&outcome] { outcome = "continue"; }});
    return outcome;
  }

  Ptr<InstantOffers> offers_;
  Ptr<wire::VideoOfferTypeConfig> entry_;
};

TEST_F(RaceResultAdsTest, EveryThirdCountedRaceShowsTheAd) {
  ASSERT_TRUE(AdsInvoker::IsInterstitialAvailable(*settings_));
  std::vector<std::string> outcomes;
  for (int race = 1; race <= 6; ++race) {
    AdsRaceResult::IncreaseAdsProgress(true, wire::EventType::CAREER);
    outcomes.push_back(Leave(true));
  }
  EXPECT_EQ(outcomes,
            (std::vector<std::string>{"continue", "continue", "ad", "continue", "continue", "ad"}));
  EXPECT_EQ(offers_->shows, 2);

  // A failed show keeps the count, so the next screen tries again.
  SetCounted(3);
  offers_->failShows = true;
  EXPECT_EQ(Leave(true), "continue");
  EXPECT_EQ(Counted(), 3);
  offers_->failShows = false;
  EXPECT_EQ(Leave(true), "ad");

  // With a threshold of 0 every counted race's screen shows one.
  entry_->SetActionPerRaces(0);
  SetCounted(0);
  EXPECT_EQ(Leave(true), "ad");
}

TEST_F(RaceResultAdsTest, LostAndExcludedRacesNeitherCountNorShow) {
  entry_->SetWinOnly(true);
  entry_->ExcludedEventTypes()->Add(wire::EventType::RUMBLE);
  SetCounted(5);
  AdsRaceResult::IncreaseAdsProgress(false, wire::EventType::CAREER);
  AdsRaceResult::IncreaseAdsProgress(true, wire::EventType::RUMBLE);
  AdsRaceResult::IncreaseAdsProgress(true, std::nullopt);
  EXPECT_EQ(Counted(), 5);
  EXPECT_EQ(Leave(false), "continue");
  EXPECT_EQ(Leave(true, wire::EventType::RUMBLE), "continue");
  EXPECT_EQ(offers_->shows, 0);
  AdsRaceResult::IncreaseAdsProgress(true, wire::EventType::CAREER);
  EXPECT_EQ(Counted(), 6);

  // Races still count while the entry exists but asks for no interstitials.
  entry_->SetInterstitial(false);
  EXPECT_FALSE(AdsInvoker::IsInterstitialAvailable(*settings_));
  AdsRaceResult::IncreaseAdsProgress(true, wire::EventType::CAREER);
  EXPECT_EQ(Counted(), 7);

  // Without the entry nothing counts and nothing shows.
  settings_->Config()->VideoOfferConfig()->TypeConfigs()->Erase(wire::VideoOfferType::RACE_RESULT);
  AdsRaceResult::IncreaseAdsProgress(true, wire::EventType::CAREER);
  EXPECT_EQ(Counted(), 7);
  EXPECT_FALSE(AdsInvoker::IsInterstitialAvailable(*settings_));
  EXPECT_EQ(Leave(true), "continue");
}

}  // namespace
