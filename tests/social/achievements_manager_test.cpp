/*
 * Drives the achievements manager against an in-memory fake of the platform's game services, so
 * that loads and reports can be counted. SetUp() installs the fakes and a profile with three
 * achievements, then resolves the manager; the tests change the fake's fields or the profile and
 * look at what arrives in reports. Server texts keyed by achievement type supply the platform ids
 * that join the two sides. The fake answers inside the call unless holdDescriptions is set, so
 * nothing has to wait. Services, activity and server texts are shared by the process, so
 * TearDown() puts them back or clears them.
 */
#include "social/achievements_manager.h"

#include <gtest/gtest.h>

#include "core/application_event_dispatcher.h"
#include "core/fake_activity.h"
#include "core/prefs_fixture.h"
#include "net/sign_in_helpers.h"
#include "platform/data_folders.h"
#include "platform/services/sign_in.h"
#include "platform/temp_folder.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "ui/text/localization.h"
#include "wire/Achievement.h"
#include "wire/AchievementType.h"
#include "wire/Profile.h"

namespace {

// Game services that answer from what the test sets, at once or when the test says so.
class FakeGameServices : public platform::GameServices {
 public:
  bool authenticated = true;
  std::vector<std::string> ids{"g-first", "g-brand"};
  std::map<std::string, double> progress{{"g-first", 100}};
  bool reportOk = true;
  bool holdDescriptions = false;
  int descriptionLoads = 0;
  // Holds a single callback: a second held load would replace the first, which would then never be
  // answered. The test releases it by calling it with the ids.
  std::function<void(std::vector<std::string>)> heldDescriptions;
  std::vector<std::pair<std::string, double>> reports;

  void PickAccount(bool, std::function<void(platform::SignInResult)> done) override { done({}); }
  std::string AccountId() override { return {}; }
  void SignOut() override {}
  void Authenticate(std::function<void(bool)> done) override { done(authenticated); }
  bool IsAuthenticated() override { return authenticated; }
  void LoadAchievementIds(std::function<void(std::vector<std::string>)> done) override {
    ++descriptionLoads;
    if (holdDescriptions) {
      heldDescriptions = std::move(done);
      return;
    }
    done(ids);
  }
  void LoadProgress(std::function<void(std::map<std::string, double>)> done) override {
    done(progress);
  }
  // Records the report but leaves progress as it is, so when a later sync sends nothing, that
  // comes from what the manager stored, not from this fake.
  void ReportProgress(const std::string& id, double percent,
                      std::function<void(bool)> done) override {
    reports.emplace_back(id, percent);
    done(reportOk);
  }
  bool ShowAchievements() override { return true; }
};

// An Object because callbacks are bound to an object and its method; tests hold the Ptr in a local
// until the calls have been counted.
struct Counter : Object {
  int calls = 0;
  void Hit() { ++calls; }
};

Ptr<wire::Achievement> Achievement(wire::AchievementType type, int32_t progress, int32_t max) {
  auto a = New<wire::Achievement>();
  a->SetType(type);
  a->SetProgress(progress);
  a->SetMaxProgress(max);
  return a;
}

class AchievementsTest : public PrefsTest {
 protected:
  // The order matters: folders, fakes and server texts come first, then the injector's cache is
  // cleared, so that the settings and manager resolved afterwards are new ones that find the
  // fakes.
  void SetUp() override {
    PrefsTest::SetUp();
    std::filesystem::create_directories(folder_ / "data");
    platform::SetCurrentFolders({folder_.path() / "data", folder_.path() / "cache"});
    // Install() takes ownership and hands back the previous services, kept for TearDown().
    // services_ is a bare pointer to the fake and must not be used once TearDown() has installed
    // the others again.
    previousServices_ = platform::Installed<platform::GameServices>::Install(
        std::unique_ptr<platform::GameServices>(services_ = new FakeGameServices));
    previousActivity_ = platform::Installed<platform::Activity>::Install(
        std::unique_ptr<platform::Activity>(new FakeActivity));
    Localization::SetServerTexts(
        [](::Language, std::string_view key) -> std::optional<std::string> {
          if (key == "CAR_FIRST_IN_GARAGE-google") return "g-first";
          if (key == "CAR_FIRST_OF_BRAND-google") return "g-brand";
          return std::nullopt;
        });
    DependencyInjector::ClearCache();
    settings_ = DependencyInjector::Resolve<Settings>();
    auto record = New<wire::Profile>();
    record->SetId(3);
    auto achievements = New<Set<Ptr<wire::Achievement>>>();
    // The shares are 1 of 1 = 100%, 1 of 4 = 25% and 0 of 2 = 0%. Tests reach the second one as
    // Items()[1], so this order must be kept.
    achievements->Add(Achievement(wire::AchievementType::CAR_FIRST_IN_GARAGE, 1, 1));
    achievements->Add(Achievement(wire::AchievementType::CAR_FIRST_OF_BRAND, 1, 4));
    achievements->Add(Achievement(wire::AchievementType::CAR_SECOND_OF_CLASS_RACE, 0, 2));
    record->SetAchievements(achievements);
    profile_ = New<Profile>(record, nullptr, settings_.get());
    settings_->SetProfile(profile_);
    manager_ = Cast<GoogleAchievements>(DependencyInjector::Resolve<AchievementsManager>());
  }
  void TearDown() override {
    DependencyInjector::ClearCache();
    Localization::SetServerTexts({});
    platform::Installed<platform::GameServices>::Install(std::move(previousServices_));
    platform::Installed<platform::Activity>::Install(std::move(previousActivity_));
    // The profile's saves reach the folder before it goes.
    Settings::Loader().Drain(std::chrono::seconds(5));
    PrefsTest::TearDown();
  }

  testing_support::TempFolder folder_;
  FakeGameServices* services_ = nullptr;
  std::unique_ptr<platform::GameServices> previousServices_;
  std::unique_ptr<platform::Activity> previousActivity_;
  Ptr<Settings> settings_;
  Ptr<Profile> profile_;
  Ptr<GoogleAchievements> manager_;
};

}  // namespace

TEST_F(AchievementsTest, SyncReportsOnlyMissingOrLowerProgressAndKeepsWhatSucceeded) {
  ASSERT_TRUE(manager_);
  auto done = New<Counter>();
  manager_->SyncAchievs(Callback<>({done.get(), &Counter::Hit}));
  // The cache was loaded first; "g-first" is at 100 already, the third has no platform id.
  EXPECT_EQ(done->calls, 1);
  ASSERT_EQ(services_->reports.size(), 1u);
  EXPECT_EQ(services_->reports[0], (std::pair<std::string, double>{"g-brand", 25.0}));
  manager_->SyncAchievs({});
  EXPECT_EQ(services_->reports.size(), 1u);  // stored after the report succeeded

  // A failed report is sent again at the next sync.
  (*profile_->AllAchievements()->Items()[1]).SetProgress(2);
  // The brand achievement is now at 2 of 4, 50% against the stored 25%, so it is due. Both syncs
  // send it, since a refused report isn't stored: 1 + 2 = 3 reports.
  services_->reportOk = false;
  manager_->SyncAchievs({});
  manager_->SyncAchievs({});
  EXPECT_EQ(services_->reports.size(), 3u);
}

// One load at a time, and it answers everyone who waited: the profile page's activation holds
// the input until its callback, and a sync that the login starts meanwhile asks for the same
// load; the page's callback must still come, or the input stays locked.
TEST_F(AchievementsTest, OneLoadAtATimeAndEveryWaitingCallbackFires) {
  services_->holdDescriptions = true;
  auto page = New<Counter>(), second = New<Counter>();
  manager_->Activate(Callback<>({page.get(), &Counter::Hit}));
  manager_->SyncAchievs({});
  manager_->LoadPlatformAndCache(Callback<>({second.get(), &Counter::Hit}));
  // Three requests are open by now, and the later two joined the load that Activate() began.
  EXPECT_EQ(services_->descriptionLoads, 1);
  services_->heldDescriptions(services_->ids);
  EXPECT_EQ(page->calls, 1);
  EXPECT_EQ(second->calls, 1);
  EXPECT_TRUE(manager_->CacheAvailable());
  // The sync that waited ran once the cache came.
  EXPECT_EQ(services_->reports.size(), 1u);

  // Signed out: no load, the callback at once.
  services_->authenticated = false;
  auto third = New<Counter>();
  manager_->LoadPlatformAndCache(Callback<>({third.get(), &Counter::Hit}));
  EXPECT_EQ(third->calls, 1);
  EXPECT_EQ(services_->descriptionLoads, 1);
}

TEST_F(AchievementsTest, ProfileUpdatesSyncOnNewCompletionsOrANewLevel) {
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  manager_->LoadPlatformAndCache({});
  services_->reports.clear();
  (*profile_->AllAchievements()->Items()[1]).SetProgress(1);
  services_->progress["g-brand"] = 25;
  // Brings the manager to 25% for the brand, so nothing is due any more and a report seen later
  // can only come from the changes below.
  manager_->SyncAchievs({});
  services_->reports.clear();

  auto same = New<wire::Profile>();
  dispatcher->FireBeforeProfileUpdate(profile_, same, false);
  EXPECT_TRUE(services_->reports.empty());

  // A level change on a profile of version 0 does not count.
  profile_->SetAchievementLevel(1);
  auto level = New<wire::Profile>();
  level->SetAchievementLevel(2);
  (*profile_->AllAchievements()->Items()[1]).SetProgress(4);
  // At 4 of 4 the brand is due with 100% against 25%, so the silence here comes from version 0
  // alone. The same call after SetVersion(3) sends that one report.
  dispatcher->FireBeforeProfileUpdate(profile_, level, false);
  EXPECT_TRUE(services_->reports.empty());
  profile_->SetVersion(3);
  dispatcher->FireBeforeProfileUpdate(profile_, level, false);
  EXPECT_EQ(services_->reports.size(), 1u);
}

TEST_F(AchievementsTest, ActivationStoresTheOutcomeAndGameCenterIsUnavailable) {
  auto done = New<Counter>();
  services_->authenticated = false;
  // The callback has to come even when sign-in fails, and the outcome is stored as the autoconnect
  // option either way.
  manager_->Activate(Callback<>({done.get(), &Counter::Hit}));
  EXPECT_EQ(done->calls, 1);
  EXPECT_FALSE(Options::IsGooglePlayGameServiceAutoconnect());
  services_->authenticated = true;
  manager_->Activate(Callback<>({done.get(), &Counter::Hit}));
  EXPECT_EQ(done->calls, 2);
  EXPECT_TRUE(Options::IsGooglePlayGameServiceAutoconnect());
  EXPECT_TRUE(manager_->CacheAvailable());

  auto center = DependencyInjector::Resolve<GameCenterManager>();
  // value starts as true so that the false checked at the end can only have been written by the
  // callback.
  bool answered = false, value = true;
  struct Answer : Object {
    // Points into the test's locals, so the callbacks must not run after the test returns.
    bool* answered;
    bool* value;
    void Got(bool v) {
      *answered = true;
      *value = v;
    }
  };
  auto answer = New<Answer>();
  answer->answered = &answered;
  answer->value = &value;
  center->AuthenticateAndConnect(Callback<bool>({answer.get(), &Answer::Got}));
  EXPECT_FALSE(answered);  // authentication fails, so connecting is never asked
  center->Disconnect(Callback<bool>({answer.get(), &Answer::Got}));
  EXPECT_TRUE(answered);
  EXPECT_FALSE(value);
  EXPECT_FALSE(center->PlayerLoggedInOniOSBugSequence());
}
