/*
 * Checks when a video offer is open to the player and how often its callbacks run. The first
 * fixture puts a fake clock, a fake platform and a fresh profile in place before it builds the
 * manager; tests then fill in the offer types and past uses that the manager reads on each
 * question. Two subclasses replace the showing of an ad with an immediate success, one without the
 * server and one that asks it to confirm. The last test answers those confirmations by hand, and
 * also repeats them, to show that a reward is delivered once.
 */
#include "services/video_offers_manager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "core/application_event_dispatcher.h"
#include "core/device/low_memory_handler.h"
#include "core/device/system_tools.h"
#include "platform/data_folders.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "services/analytics/analytics_manager.h"
#include "shop/service_fixture.h"
#include "ui/screens/ui_manager.h"
#include "wire/Career.h"
#include "wire/Platform.h"
#include "wire/Profile.h"
#include "wire/VideoOffer.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferOrderConfirmRequest.h"
#include "wire/VideoOfferOrderConfirmResponse.h"

namespace {

using wire::VideoOfferType;

class ClockSettings : public Settings {
 public:
  // Kept in seconds, while CurrentServerTime answers in milliseconds: 1'000'000'000 here is
  // reported as 1'000'000'000'000. Tests move the time by adding seconds.
  int64_t now = 1'000'000'000;
  int64_t CurrentServerTime() const override { return now * 1000; }
};

class PhoneTools : public SystemTools {
 public:
  int32_t platform = static_cast<int32_t>(wire::Platform::ANDROID);
  int32_t GetPlatform() override { return platform; }
};

class VideoOffersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetCurrentFolders({folder_, folder_ / "cache"});
    settings = New<ClockSettings>();
    // The replacements come before the manager is built at the end of SetUp, so that it meets the
    // fakes and not the real components.
    DependencyInjector::ReplaceComponent<Settings>(settings);
    tools = New<PhoneTools>();
    DependencyInjector::ReplaceComponent<SystemTools>(tools);
    profile = New<Profile>(settings.get(), 123456, "hash");
    profile->Career = New<wire::Career>();
    settings->SetProfile(profile);
    types = New<Map<VideoOfferType, Ptr<wire::VideoOfferTypeConfig>>>();
    auto offers = New<wire::VideoOfferConfig>();
    // The config holds this same map, so the types a test adds later are seen by the manager
    // without another call.
    offers->SetTypeConfigs(types);
    settings->Config()->SetVideoOfferConfig(offers);
    offers_ = New<VideoOffersManager>();
  }
  void TearDown() override {
    DependencyInjector::ClearCache();
    Settings::Loader().Drain(std::chrono::seconds(5));
  }
  // One folder for the suite: saved preferences keep the folder they were first opened in.
  static void SetUpTestSuite() {
    // A writable array, because mkdtemp replaces the X characters in place and returns the same
    // buffer.
    char pattern[] = "/tmp/strevo-offers-XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  static void TearDownTestSuite() {
    // With an error code the removal does not throw, so files that cannot be deleted do not fail
    // the suite.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // Returns the stored entry, so a test can still change it after it has been added, as with the
  // excluded event types.
  Ptr<wire::VideoOfferTypeConfig> AddType(VideoOfferType type, bool active, int32_t cooldown) {
    auto c = New<wire::VideoOfferTypeConfig>();
    c->SetActive(active);
    c->SetCooldownInSeconds(cooldown);
    types->Set(type, c);
    return c;
  }
  // Creates the map on the first use, as a fresh profile has none. The time is in seconds and is
  // stored as 32 bits; the clock's start value fits, being below 2'147'483'647.
  void Used(VideoOfferType type, int64_t at) {
    auto& record = profile->Thrift();
    if (!record->UsedVideoOffers())
      record->SetUsedVideoOffers(New<Map<VideoOfferType, Ptr<wire::VideoOffer>>>());
    auto use = New<wire::VideoOffer>();
    use->SetLastUseTime(static_cast<int32_t>(at));
    record->UsedVideoOffers()->Set(type, use);
  }
  static inline std::filesystem::path folder_;
  Ptr<ClockSettings> settings;
  Ptr<PhoneTools> tools;
  Ptr<Profile> profile;
  Ptr<Map<VideoOfferType, Ptr<wire::VideoOfferTypeConfig>>> types;
  Ptr<VideoOffersManager> offers_;
};

TEST_F(VideoOffersTest, SwitchesExclusionsAndPlatforms) {
  AddType(VideoOfferType::FREE_GOLD, true, 0);
  AddType(VideoOfferType::FREE_CASH, false, 0);
  auto repair = AddType(VideoOfferType::FREE_ENGINE_REPAIR, true, 0);
  auto excluded = New<List<wire::EventType>>();
  excluded->Add(wire::EventType::CAREER);
  repair->SetExcludedEventTypes(excluded);
  AddType(VideoOfferType::FREE_MANAGER_USE, true, 0);

  EXPECT_TRUE(offers_->IsActive(VideoOfferType::FREE_GOLD));
  EXPECT_FALSE(offers_->IsActive(VideoOfferType::FREE_CASH));
  EXPECT_FALSE(offers_->IsActive(VideoOfferType::RACE_RESULT));  // no entry
  EXPECT_TRUE(offers_->IsTurnOn(VideoOfferType::FREE_ENGINE_REPAIR));
  // The same offer is on when no event type is given, so the exclusion applies only to a question
  // that names the career.
  EXPECT_FALSE(offers_->IsTurnOn(VideoOfferType::FREE_ENGINE_REPAIR, wire::EventType::CAREER));

  // The manager offer in a career race only once the career has a current race.
  EXPECT_FALSE(offers_->IsTurnOn(VideoOfferType::FREE_MANAGER_USE));
  EXPECT_FALSE(offers_->IsTurnOn(VideoOfferType::FREE_MANAGER_USE, wire::EventType::CAREER));
  profile->Career->SetCurrentRaceNr(2);
  EXPECT_TRUE(offers_->IsTurnOn(VideoOfferType::FREE_MANAGER_USE, wire::EventType::CAREER));

  // The manager was built while the platform was Android and the gold offer was active above.
  // Changing the platform alone turns it off, so the platform is asked again on each call and must
  // not be remembered.
  for (auto p :
       {wire::Platform::STANDALONE, wire::Platform::AMAZON, wire::Platform::ANDROID_HUAWEI}) {
    tools->platform = static_cast<int32_t>(p);
    EXPECT_FALSE(offers_->IsSupported());
    EXPECT_FALSE(offers_->IsActive(VideoOfferType::FREE_GOLD));
  }
}

TEST_F(VideoOffersTest, CooldownCountsFromTheLastUseInServerTime) {
  AddType(VideoOfferType::FREE_GOLD, true, 600);
  // An offer that was never used has no cooldown to wait for: 0, not the configured 600.
  EXPECT_EQ(offers_->GetCooldown(VideoOfferType::FREE_GOLD), 0);
  Used(VideoOfferType::FREE_GOLD, settings->now - 100);
  // 600 seconds of cooldown less the 100 since the last use. After another 500 the rest is exactly
  // 0, which already counts as active.
  EXPECT_DOUBLE_EQ(offers_->GetCooldown(VideoOfferType::FREE_GOLD), 500);
  EXPECT_FALSE(offers_->IsActive(VideoOfferType::FREE_GOLD));
  settings->now += 500;
  EXPECT_TRUE(offers_->IsActive(VideoOfferType::FREE_GOLD));
  settings->now += 10;
  // The rest is not held at zero but goes on below it, so a caller must treat any value up to 0 as
  // ready.
  EXPECT_DOUBLE_EQ(offers_->GetCooldown(VideoOfferType::FREE_GOLD), -10);
}

TEST_F(VideoOffersTest, WithoutAnAdTheOfferFailsOnceWithItsRequest) {
  AddType(VideoOfferType::FREE_GOLD, true, 0);
  int failures = 0, successes = 0;
  VideoOfferDetails details;
  // The three optional fields behave differently in the request: a rent car id of 0 is still sent,
  // an amount of 0 is left out, and the player car that was never set is left out too.
  details.stockCarId = 17;
  details.amount = 0;
  details.rentCarId = 0;
  offers_->Activate(
      VideoOfferType::FREE_GOLD,
      VideoOffersManager::SuccessCallback::Handler(
          offers_, [&](const Ptr<wire::VideoOfferOrderConfirmResponse>&) { ++successes; }),
      details, Callback<>::Handler(offers_, [&] { ++failures; }));
  // No frame has run: the failure arrives inside Activate when there is no ad to show. The request
  // is built all the same and can be read afterwards.
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(successes, 0);
  const auto& request = offers_->ConfirmRequest();
  ASSERT_TRUE(request);
  // The order id joins the player id given to the profile in SetUp and the name of the offer type.
  EXPECT_EQ(request->OrderId(), "123456_FREE_GOLD");
  EXPECT_EQ(request->CarId(), 17);
  EXPECT_TRUE(request->HasRentCarId());
  EXPECT_FALSE(request->HasRequiredAmount());
  EXPECT_FALSE(request->HasPlayerCarId());
  EXPECT_EQ(VideoOfferTypeExtension::GetPlacementName(VideoOfferType::FREE_GOLD, 3), "FREE_GOLD_3");
}

// Grants the reward of whatever it is asked to show.
class GrantingOffers : public VideoOffersManager {
 protected:
  // Stands for a network that reports a watched ad: the local result is set first, then the
  // success path runs within the same call.
  void ActivateInternal() override {
    lastAdLocalVerificationResult_ = true;
    OnSuccessWithNoServerValidation();
  }
};

TEST_F(VideoOffersTest, AnOfferWithoutServerConfirmationSucceedsOnTheNetworksWord) {
  auto offers = New<GrantingOffers>();
  int successes = 0;
  offers->ActivateWithNoServerVerification(Callback<>::Handler(offers, [&] { ++successes; }));
  EXPECT_EQ(successes, 1);
  // The total becomes 2 and not 3, so the callback of the first offer is not run again by the
  // second.
  offers->ActivateWithNoServerVerification(Callback<>::Handler(offers, [&] { ++successes; }));
  EXPECT_EQ(successes, 2) << "each offer once";

  tools->platform = static_cast<int32_t>(wire::Platform::STANDALONE);
  offers->ActivateWithNoServerVerification(Callback<>::Handler(offers, [&] { ++successes; }));
  EXPECT_EQ(successes, 2) << "not supported: nothing starts";
}

// Asks the server to confirm every offer it is asked to show, as after a watched ad.
class ConfirmingOffers : public VideoOffersManager {
 protected:
  // ClaimPrize is a coroutine and does nothing until it is started; the dispatcher then carries it
  // on from frame to frame, which is why the test below has to run frames.
  void ActivateInternal() override {
    lastAdLocalVerificationResult_ = true;
    DependencyInjector::Resolve<ApplicationEventDispatcher>()->StartCoroutine(
        ClaimPrize("confirming", {}));
  }
};

class AdEvents : public IAnalyticsLogger {
 public:
  int completed = 0;
  void LogEvent(const std::string& name, const nlohmann::json&) override {
    // The comparison adds 1 for the one event name of interest and 0 for the others.
    completed += name == "ad_event";
  }
};

using VideoOfferConfirmationTest = shop_testing::ServiceTest;

// The watched ad is rewarded once: the same answer again calls the offer back no more. An
// answer that carries the reward after the checks gave up still reaches the caller, since the
// server has granted it.
TEST_F(VideoOfferConfirmationTest, AConfirmationAnsweredTwiceRewardsOnce) {
  auto events = New<AdEvents>();
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(events);
  auto offers = New<ConfirmingOffers>();
  DependencyInjector::InjectObject(*offers);
  int successes = 0, failures = 0;
  auto activate = [&] {
    offers->Activate(
        VideoOfferType::FREE_GOLD,
        VideoOffersManager::SuccessCallback::Handler(
            offers, [&](const Ptr<wire::VideoOfferOrderConfirmResponse>&) { ++successes; }),
        VideoOfferDetails{}, Callback<>::Handler(offers, [&] { ++failures; }));
  };
  activate();
  // The request is out before any frame has run, so the test can answer it at once.
  ASSERT_EQ(client_->Count(wire::Operation::VIDEO_OFFER_ORDER_CONFIRM), 1u);
  auto rewarded = New<wire::VideoOfferOrderConfirmResponse>();
  // The profile is what makes an answer carry the reward. The empty responses further down have
  // none and count as unconfirmed.
  rewarded->SetProfile(New<wire::Profile>());
  client_->Answer(rewarded);
  client_->sent[0].onSuccess.Fire(rewarded);  // the link delivers it once more
  // Gives the coroutine time to finish, so that the next delivery meets an offer that is already
  // done. The count below also shows that it sent no second request.
  for (int i = 0; i < 150; ++i) runtime_.Frame();
  client_->sent[0].onSuccess.Fire(rewarded);  // and once after the offer was done
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(events->completed, 1);
  EXPECT_EQ(client_->Count(wire::Operation::VIDEO_OFFER_ORDER_CONFIRM), 1u);

  // Unanswered confirmations fail the offer after the last attempt; the reward that arrives
  // later is the caller's all the same, once.
  activate();
  // 1500 frames, or 25 seconds at sixty a second, enough for the last attempt to fail. The inner
  // loop answers whatever is pending without a reward, so the attempts run out instead of waiting
  // for a reply.
  for (int i = 0; i < 60 * 25; ++i) {
    while (client_->Pending() > 0) client_->Answer(New<wire::VideoOfferOrderConfirmResponse>());
    runtime_.Frame();
  }
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(successes, 1);
  // The failure callback has already run for this offer, so a caller can hear a failure and later
  // a success for the same activation and must cope with both.
  client_->sent.back().onSuccess.Fire(rewarded);
  EXPECT_EQ(successes, 2);
  EXPECT_EQ(events->completed, 2);
  client_->sent.back().onSuccess.Fire(rewarded);
  EXPECT_EQ(successes, 2);
}

}  // namespace
