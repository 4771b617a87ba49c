/*
 * Follows an announced version from the remote record to a confirmed update, with a scripted store
 * that answers within each call. Check() writes the record, then builds and initialises a new
 * manager, which compares the announced version with the running one and asks the store only if it
 * is newer. The event names in logger_ show how far a check got, so store_->info has to be set
 * before Check().
 */
#include "services/in_app_update_manager.h"

#include <gtest/gtest.h>

#include "ads/ads_test_support.h"
#include "core/device/system_tools.h"

namespace {

class ScriptedStore : public platform::AppUpdate {
 public:
  // Left at its defaults, this counts as no update available, which is what the first check of the
  // confirmation test relies on.
  Info info;
  platform::AppUpdateError updateResult = platform::AppUpdateError::NoError;
  int updates = 0;
  void GetUpdateInfo(std::function<void(Info)> done) override { done(info); }
  void StartImmediateUpdate(const Info&,
                            std::function<void(platform::AppUpdateError)> done) override {
    ++updates;
    done(updateResult);
  }
};

class InAppUpdateTest : public ads_testing::AdsTest {
 protected:
  void SetUp() override {
    ads_testing::AdsTest::SetUp();
    auto store = std::make_unique<ScriptedStore>();
    store_ = store.get();
    previous_ = platform::Installed<platform::AppUpdate>::Install(std::move(store));
    version_ = DependencyInjector::Resolve<SystemTools>()->GetVersionName();
  }
  void TearDown() override {
    platform::Installed<platform::AppUpdate>::Install(std::move(previous_));
    ads_testing::AdsTest::TearDown();
  }
  // A fresh manager, checked with `record` as the remote value.
  Ptr<InAppUpdateManager> Check(const nlohmann::json& record) {
    // The remote value is a string, so the record goes in as JSON text.
    SetRemote({{InAppUpdateManager::RemoteKey, record.dump()}});
    auto manager = New<InAppUpdateManager>();
    // Has to be in place before Initialize(), which runs the whole check before it returns.
    manager->Settings = New<InAppUpdateSettings>();
    manager->Initialize();
    return manager;
  }
  ScriptedStore* store_ = nullptr;
  std::unique_ptr<platform::AppUpdate> previous_;
  std::string version_;
};

TEST_F(InAppUpdateTest, VersionsCompareByNumber) {
  // Compared as text, "1.2.10" would sort below "1.2.9"; by number 10 is greater than 9.
  EXPECT_TRUE(InAppUpdateManager::IsNewer("1.2.10", "1.2.9"));
  EXPECT_FALSE(InAppUpdateManager::IsNewer("1.2.9", "1.2.9"));
  EXPECT_TRUE(InAppUpdateManager::IsNewer("2.0", "1.9.9.9"));
  // A version that is not made of two to four numbers is never newer, however large it looks: here
  // a letter, a single part and five parts are refused.
  EXPECT_FALSE(InAppUpdateManager::IsNewer("1.2.x", "1.0"));
  EXPECT_FALSE(InAppUpdateManager::IsNewer("7", "1.0"));
  EXPECT_FALSE(InAppUpdateManager::IsNewer("1.2.3.4.5", "1.0"));
}

TEST_F(InAppUpdateTest, TheStoreMustConfirmAnAnnouncedUpdate) {
  auto manager = Check({{"LatestVersion", "999.0.0"}});
  EXPECT_TRUE(manager->IsInitialized());
  EXPECT_EQ(logger_->Names(),
            (std::vector<std::string>{"inappupdate_update_available",
                                      "inappupdate_android_check_update_unavailable"}));
  // The remote record alone is not enough: Announced stays empty until the store agrees.
  EXPECT_FALSE(manager->Announced);

  logger_->events.clear();
  store_->info = {true, platform::UpdateAvailability::UpdateAvailable,
                  platform::AppUpdateError::NoError};
  manager = Check({{"LatestVersion", "999.0.0"}, {"ForceUpgrade", true}});
  EXPECT_EQ(logger_->Names().back(), "inappupdate_android_check_update_available");
  ASSERT_TRUE(manager->Announced);
  EXPECT_TRUE(manager->Announced->ForceUpgrade);

  bool done = false;
  // The callback runs before StartUpdate() returns, so capturing the local by reference works and
  // done can be checked straight after.
  manager->StartUpdate([&](platform::AppUpdateError e) {
    done = true;
    EXPECT_EQ(e, platform::AppUpdateError::NoError);
  });
  EXPECT_TRUE(done);
  EXPECT_EQ(store_->updates, 1);
  EXPECT_EQ(logger_->Names().back(), "inappupdate_start_update");
}

TEST_F(InAppUpdateTest, NoNewerVersionOrNoRecordIsNoEvent) {
  // An equal version is not newer. The unreadable and the empty version are also refused before
  // any event, and ForceUpgrade does not change that.
  Check({{"LatestVersion", version_}});
  Check({{"ForceUpgrade", true}, {"LatestVersion", "not a version"}});
  Check({{"LatestVersion", ""}});
  EXPECT_TRUE(logger_->events.empty());
}

TEST_F(InAppUpdateTest, TheDesktopStoreAnswersAtOnceThatItIsNotThere) {
  // This drops the scripted store, so store_ must not be used in the rest of this test. TearDown
  // still puts previous_ back.
  platform::Installed<platform::AppUpdate>::Install(nullptr);  // the desktop's own
  auto manager = Check({{"LatestVersion", "999.0.0"}});
  EXPECT_EQ(logger_->Names().back(), "inappupdate_android_check_update_unavailable");
  std::optional<platform::AppUpdateError> result;
  manager->StartUpdate([&](platform::AppUpdateError e) { result = e; });
  // The comparison also fails if the callback never ran, because an empty optional equals no error
  // value.
  EXPECT_EQ(result, platform::AppUpdateError::ErrorApiNotAvailable);
  EXPECT_TRUE(Warned("Android in-app update error: ErrorApiNotAvailable"));
}

}  // namespace
