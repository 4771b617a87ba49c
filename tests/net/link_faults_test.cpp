// The link under faults, as a new player meets them: the test game server on loopback fails
// the registration in each of its ways (silent, a tampered or broken frame, a nonce of a
// wrong length, an answer that is no record, a connection that keeps closing), the game shows
// the network alert with its try again, no fault of the game covers it, and try again
// registers once the server behaves. A request later in the session fails the same way.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "../ui/ui_test_fixture.h"
#include "core/device/server_utils.h"
#include "engine/runtime/log_sink.h"
#include "engine/ui/ui_text.h"
#include "firstrun/login_manager.h"
#include "firstrun/player_manager.h"
#include "firstrun/privacy_policy_screen.h"
#include "net/client.h"
#include "net/test_server.h"
#include "platform/data_folders.h"
#include "platform/deployment.h"
#include "player/config.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "ui/screens/alert.h"
#include "ui/screens/scene_initializer.h"
#include "ui/text/localization.h"
#include "wire/Config.h"
#include "wire/NetworkConfig.h"

namespace fs = std::filesystem;

namespace {

class LinkFaultsTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    Resources::SetRoot(ui::testing::SourceDir() + "/assets");
    Resources::ClearCache();
    server_ = std::make_unique<TestServer>(TestServer::Options{.records = true});
    observer_ = LogSink::AddObserver([this](LogLevel, std::string_view line) {
      if (line.find("Presented technicalErrorClient") == std::string_view::npos) return;
      std::lock_guard lock(mutex_);
      clientErrors_.emplace_back(line);
    });
  }
  void TearDown() override {
    LogSink::RemoveObserver(observer_);
    Quit();
    server_.reset();
    // The deployment names the server just stopped: later tests must not find it set.
    platform::SetCurrentDeployment(std::nullopt);
    UiScreensTest::TearDown();
  }

  // A new install: an empty data folder, the server's deployment, the first scene.
  void Launch() {
    fs::remove_all(root_ / "data");
    fs::create_directories(root_ / "data/cache");
    platform::SetCurrentFolders({root_ / "data", root_ / "data/cache"});
    platform::SetCurrentDeployment(platform::Deployment::Load(server_->DeploymentFile()));
    ServerUtils::InitServerHost();
    runtime_.LoadScene("First");
    Frame();
    Ui();
    // Until the first sync brings the server's own, requests wait two seconds for an answer.
    auto network = New<wire::NetworkConfig>();
    network->SetConnectionTimeoutInSeconds(2);
    network->SetReadTimeoutInSeconds(2);
    network->SetWriteTimeoutInSeconds(2);
    network->SetKeepAliveInSeconds(50);
    Saves()->Config()->GetThriftData()->SetNetwork(network);
  }
  void Quit() {
    Settings::Loader().Drain(std::chrono::seconds(5));
    if (ui_) ui_->ClearOnlyForTests();
    ui_ = nullptr;
    runtime_.Frame();
    DependencyInjector::ClearCache();
    UIManager::SetPreventBlockInput(false);
    SceneInitializer::AppStartInitialized = false;
    SceneInitializer::OfflineModeEntered = false;
  }
  Ptr<Settings> Saves() { return DependencyInjector::Resolve<Settings>(); }

  // Frames at the pace of the real server's answers, for at most `seconds` of real time.
  bool Await(const std::function<bool()>& done, double seconds = 30) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // A press within 0.2 s of the last release is taken for a double tap and dropped.
  void Press(SceneObject* o) {
    Frames(15);
    Click(o);
  }
  // The network alert, up and done fading in.
  Alert* AwaitNetworkAlert() {
    Alert* alert = nullptr;
    bool shown = Await([&] {
      alert = Ui().GetAlert();
      return alert && alert->Shown() && !alert->Fading() && !Ui().IsLoadingShown() &&
             alert->message->Text() == Localize("networkError");
    });
    return shown ? alert : nullptr;
  }
  std::vector<std::string> ClientErrors() {
    std::lock_guard lock(mutex_);
    return clientErrors_;
  }

  std::unique_ptr<TestServer> server_;
  int observer_ = -1;
  std::mutex mutex_;
  std::vector<std::string> clientErrors_;
};

TEST_F(LinkFaultsTest, EachFailedRegistrationOffersTryAgainWhichRegistersOnceTheServerBehaves) {
  const char* faults[] = {
      "silent",         "tamper",  "oversize", "short_frame", "nonce_length 4",
      "nonce_length 0", "garbage", "bad_pack", "empty",       "drop_on_handshake 5",
  };
  for (const char* fault : faults) {
    SCOPED_TRACE(fault);
    server_->Control("clear");
    server_->Control(std::string("fault ") + fault);
    Launch();
    auto* policy = Ui().GetScreen<PrivacyPolicyScreen>();
    ASSERT_TRUE(Await([&] {
      policy = Ui().GetScreen<PrivacyPolicyScreen>();
      return policy && policy->Shown() && Ui().IsInputEnabled();
    }));
    Press(policy->GameObject()->Find("Panel/Btn-Accept"));
    Alert* alert = AwaitNetworkAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->positiveButtonLabel->Text(), Localize("tryAgainBtn"));
    // A while later it is still the network alert: nothing took its try again away.
    Frames(60);
    EXPECT_TRUE(alert->Shown());
    EXPECT_EQ(alert->message->Text(), Localize("networkError"));

    server_->Control("clear");
    Press(alert->positiveButton.get());
    auto login = DependencyInjector::Resolve<LoginManager>();
    ASSERT_TRUE(Await([&] { return login->IsPlayerCreated(); }));
    ASSERT_TRUE(Saves()->Profile());
    EXPECT_TRUE(ClientErrors().empty()) << ClientErrors()[0];
    Quit();
  }
}

TEST_F(LinkFaultsTest, ARequestLaterInTheSessionFailsIntoTheSameAlertAndItsTryAgainSendsItAgain) {
  server_->Control("clear");
  Launch();
  PrivacyPolicyScreen* policy = nullptr;
  ASSERT_TRUE(Await([&] {
    policy = Ui().GetScreen<PrivacyPolicyScreen>();
    return policy && policy->Shown() && Ui().IsInputEnabled();
  }));
  Press(policy->GameObject()->Find("Panel/Btn-Accept"));
  auto login = DependencyInjector::Resolve<LoginManager>();
  // Once the new player's lobby sync is in, nothing else is on its way.
  auto client = DependencyInjector::Resolve<Client>();
  ASSERT_TRUE(Await(
      [&] { return login->IsPlayerCreated() && Saves()->UsersOnline != 0 && !client->Active(); }));

  server_->Control("fault tamper");
  bool synced = false;
  auto owner = New<Object>();
  DependencyInjector::Resolve<PlayerManager>()->Sync({{Keep{owner}, [&] { synced = true; }}},
                                                     nullptr);
  Alert* alert = AwaitNetworkAlert();
  ASSERT_NE(alert, nullptr);
  Frames(60);
  EXPECT_EQ(alert->message->Text(), Localize("networkError"));
  EXPECT_FALSE(synced);
  Press(alert->positiveButton.get());
  ASSERT_TRUE(Await([&] { return synced; }));
  EXPECT_TRUE(ClientErrors().empty()) << ClientErrors()[0];
}

}  // namespace
