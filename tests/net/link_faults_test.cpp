// The link under faults, as a new player meets them: the test game server on loopback fails
// the registration in each of its ways (silent, a tampered or broken frame, a nonce of a
// wrong length, an answer that is no record, a connection that keeps closing), the game shows
// the network alert with its try again, no fault of the game covers it, and try again
// registers once the server behaves. A request later in the session fails the same way. A
// purchase whose answer is lost after the server applied it is charged once, however often the
// link drops and whatever the player presses: the game learns the outcome from a sync, holds
// and saves the server's funds and cars, and says that the purchase went through.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "../ui/ui_test_fixture.h"
#include "cars/car_purchase_manager.h"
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
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/goods/shop_scroll_manager.h"
#include "ui/screens/alert.h"
#include "ui/screens/scene_initializer.h"
#include "ui/text/localization.h"
#include "wire/CarCustomBuild.h"
#include "wire/Config.h"
#include "wire/NetworkConfig.h"
#include "wire/PurchaseCarResponse.h"
#include "wire/PurchaseGood.h"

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

  // A new install: an empty data folder, the server's deployment, the first scene. With
  // `keepData`, the next start of the same install.
  void Launch(bool keepData = false) {
    if (!keepData) fs::remove_all(root_ / "data");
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
  // A new player, registered, past the lobby sync and with nothing else on its way.
  void Register() {
    server_->Control("clear");
    Launch();
    PrivacyPolicyScreen* policy = nullptr;
    ASSERT_TRUE(Await([&] {
      policy = Ui().GetScreen<PrivacyPolicyScreen>();
      return policy && policy->Shown() && Ui().IsInputEnabled();
    }));
    Press(policy->GameObject()->Find("Panel/Btn-Accept"));
    auto login = DependencyInjector::Resolve<LoginManager>();
    auto client = DependencyInjector::Resolve<Client>();
    ASSERT_TRUE(Await([&] {
      return login->IsPlayerCreated() && Saves()->UsersOnline != 0 && !client->Active();
    }));
  }
  // Runs the game until the alert shows `key`, pressing the network alert's try again
  // whenever it is up; the number of presses.
  int AwaitAlertPressingTryAgain(const std::string& key) {
    int presses = 0;
    bool shown = Await(
        [&] {
          Alert* alert = Ui().GetAlert();
          if (!alert || !alert->Shown() || alert->Fading() || Ui().IsLoadingShown()) return false;
          if (alert->message->Text() == Localize(key)) return true;
          if (alert->message->Text() == Localize("networkError")) {
            Press(alert->positiveButton.get());
            ++presses;
          }
          return false;
        },
        90);
    EXPECT_TRUE(shown) << key;
    return presses;
  }
  // The operation codes the server received, from the `from`th request on.
  std::vector<int> OperationsSince(size_t from) {
    std::vector<int> ops;
    nlohmann::json requests = server_->Control("stats")["requests"];
    for (size_t i = from; i < requests.size(); ++i) ops.push_back(requests[i]["op"].get<int>());
    return ops;
  }
  size_t RequestCount() { return server_->Control("stats")["requests"].size(); }
  // What the server holds of the player, and what the game holds and has saved.
  struct Holdings {
    int funds = 0, premiumFunds = 0, cars = 0;
    bool operator==(const Holdings&) const = default;
    friend void PrintTo(const Holdings& h, std::ostream* os) {
      *os << h.funds << " funds, " << h.premiumFunds << " premium funds, " << h.cars << " cars";
    }
  };
  Holdings OnServer() {
    nlohmann::json player = server_->Control("player " + std::to_string(Saves()->Profile()->Id()));
    return {player["funds"].get<int>(), player["premiumFunds"].get<int>(),
            player["cars"].get<int>()};
  }
  static Holdings Of(const Profile& p) {
    return {p.Funds(), p.PremiumFunds(), p.PlayerCars ? p.PlayerCars->Count() : 0};
  }
  Holdings Saved() {
    EXPECT_TRUE(Settings::Loader().Drain(std::chrono::seconds(5)));
    Ptr<Settings> saved = SettingsLoader(Settings::Loader().SettingsFile().parent_path()).Load();
    EXPECT_TRUE(saved && saved->Profile());
    return saved && saved->Profile() ? Of(*saved->Profile()) : Holdings{};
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

// The purchase's answer is lost after the server applied it, `purchaseDrops` times if the game
// kept sending it; the sync that follows is lost `syncDrops` times, which, past the pump's own
// retries, brings the network alert and its try again.
struct LostAnswer {
  int purchaseDrops;
  int syncDrops;
  int tryAgains;
};

TEST_F(LinkFaultsTest, AGoodWhoseAnswerIsLostAfterThePurchaseIsChargedOnceAndTheGameSaysSo) {
  for (LostAnswer c : {LostAnswer{1, 0, 0}, LostAnswer{5, 5, 1}}) {
    SCOPED_TRACE(testing::Message() << c.purchaseDrops << " drops, " << c.syncDrops << " more");
    Register();
    Ptr<wire::PurchaseGood> pack =
        DependencyInjector::Resolve<ShopScrollManager>()->TryFindGood("online_cash_pack");
    ASSERT_NE(pack, nullptr);
    const Holdings before = OnServer();
    ASSERT_EQ(Of(*Saves()->Profile()), before);
    const size_t from = RequestCount();

    server_->Control("fault drop_after_apply_op 142 " + std::to_string(c.purchaseDrops));
    if (c.syncDrops) server_->Control("fault drop_after_apply_op 1 " + std::to_string(c.syncDrops));
    int bought = 0, failed = 0;
    auto owner = New<Object>();
    InAppPurchasingMediator::PurchaseCommonGood(pack, {{Keep{owner}, [&] { ++bought; }}},
                                                {{Keep{owner}, [&] { ++failed; }}});
    EXPECT_EQ(AwaitAlertPressingTryAgain("labelAnswerLostApplied"), c.tryAgains);
    Alert* alert = Ui().GetAlert();
    Press(alert->positiveButton.get());
    ASSERT_TRUE(
        Await([&] { return !alert->Shown() && !DependencyInjector::Resolve<Client>()->Active(); }));
    Frames(120);

    // One press, one purchase on the server, one charge of 10 premium funds for 500 funds.
    const std::vector<int> ops = OperationsSince(from);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), 142), 1);
    const Holdings after = OnServer();
    EXPECT_EQ(after.premiumFunds, before.premiumFunds - 10);
    EXPECT_EQ(after.funds, before.funds + 500);
    // The game holds and has saved what the server holds; the purchase's own step failed.
    EXPECT_EQ(Of(*Saves()->Profile()), after);
    EXPECT_EQ(Saved(), after);
    EXPECT_EQ(bought, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(ClientErrors().empty()) << ClientErrors()[0];
    Quit();
  }
}

TEST_F(LinkFaultsTest, AGoodTheServerDroppedUnappliedIsBoughtByTryAgainAndChargedOnce) {
  Register();
  Ptr<wire::PurchaseGood> pack =
      DependencyInjector::Resolve<ShopScrollManager>()->TryFindGood("online_cash_pack");
  ASSERT_NE(pack, nullptr);
  const Holdings before = OnServer();
  const size_t from = RequestCount();
  int bought = 0, failed = 0;
  auto owner = New<Object>();
  InAppPurchasingMediator::PurchaseCommonGood(pack, {{Keep{owner}, [&] { ++bought; }}},
                                              {{Keep{owner}, [&] { ++failed; }}});
  // The notification is answered; the purchase that follows (a frame later at the soonest)
  // arrives, and the link drops before the server applies it.
  ASSERT_TRUE(Await([&] {
    nlohmann::json requests = server_->Control("stats")["requests"];
    return requests.size() > from && requests.back()["op"] == 143 &&
           requests.back().contains("answered");
  }));
  server_->Control("fault drop_before_response");
  // The sync finds nothing changed: the network alert, whose try again sends it once more.
  Alert* alert = AwaitNetworkAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(OnServer(), before);
  Press(alert->positiveButton.get());
  // Its answer arrives and is applied.
  ASSERT_TRUE(Await([&] { return Saves()->Profile()->PremiumFunds() != before.premiumFunds; }));
  const std::vector<int> ops = OperationsSince(from);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), 142), 2);
  const Holdings after = OnServer();
  EXPECT_EQ(after.premiumFunds, before.premiumFunds - 10);
  EXPECT_EQ(Of(*Saves()->Profile()), after);
  EXPECT_EQ(failed, 0);
}

TEST_F(LinkFaultsTest, ACarWhoseAnswersAreLostIsBoughtOnceAndTheGameHoldsTheServersFundsAndCars) {
  Register();
  auto purchases = DependencyInjector::Resolve<CarPurchaseManager>();
  auto owner = New<Object>();
  Ptr<wire::PurchaseCarResponse> first;
  purchases->PurchaseCar(Saves()->Cars()->Item(1), nullptr, "", wire::PriceCurrency::Soft,
                         {{Keep{owner}, [&](Ptr<wire::PurchaseCarResponse> r) { first = r; }}},
                         Client::FailureHandler{{Keep{owner}, [](Failure) { return false; }}});
  ASSERT_TRUE(Await([&] { return first != nullptr; }));
  // Funds for two cars at the dealer's price, not three.
  const Holdings before = OnServer();
  ASSERT_EQ(before.cars, 1);
  ASSERT_EQ(Of(*Saves()->Profile()), before);
  const size_t from = RequestCount();

  server_->Control("fault drop_after_apply_op 4 2");
  bool answered = false;
  Failure failure;
  purchases->PurchaseCar(Saves()->Cars()->Item(2), nullptr, "", wire::PriceCurrency::Soft,
                         {{Keep{owner}, [&](Ptr<wire::PurchaseCarResponse>) { answered = true; }}},
                         Client::FailureHandler{{Keep{owner}, [&](Failure f) {
                                                   failure = f;
                                                   return false;
                                                 }}});
  AwaitAlertPressingTryAgain("labelAnswerLostApplied");
  const std::vector<int> ops = OperationsSince(from);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), 4), 1);
  const Holdings after = OnServer();
  EXPECT_EQ(after.cars, 2);
  EXPECT_EQ(after.funds, before.funds - 500);
  EXPECT_EQ(Of(*Saves()->Profile()), after);
  EXPECT_EQ(Saved(), after);
  EXPECT_FALSE(answered);
  EXPECT_TRUE(failure);
}

TEST_F(LinkFaultsTest, ANewPasswordTheServerTookThoughItsAnswerWasLostSignsInAtTheNextStart) {
  Register();
  const int64_t id = Saves()->Profile()->Id();
  const std::string before = Saves()->Profile()->PasswordHash();
  server_->Control("fault drop_after_apply_op 3 1");
  int changed = 0;
  auto owner = New<Object>();
  DependencyInjector::Resolve<PlayerManager>()->ChangePassword("new secret", nullptr,
                                                               {{Keep{owner}, [&] { ++changed; }}});
  EXPECT_EQ(AwaitAlertPressingTryAgain("labelAnswerLostApplied"), 0);
  Alert* alert = Ui().GetAlert();
  Press(alert->positiveButton.get());
  ASSERT_TRUE(Await([&] { return !alert->Shown(); }));
  EXPECT_EQ(changed, 0);

  // The server holds the new password, and so do the game and its files.
  const std::string held = Saves()->Profile()->PasswordHash();
  EXPECT_NE(held, before);
  nlohmann::json player = server_->Control("player " + std::to_string(id));
  std::string hex;
  for (unsigned char c : held) hex += fmt::format("{:02x}", c);
  EXPECT_EQ(player["hash"].get<std::string>(), hex);
  EXPECT_TRUE(Settings::Loader().Drain(std::chrono::seconds(5)));
  Ptr<Settings> saved = SettingsLoader(Settings::Loader().SettingsFile().parent_path()).Load();
  ASSERT_TRUE(saved && saved->Profile());
  EXPECT_EQ(saved->Profile()->PasswordHash(), held);

  // The next start signs in with it.
  Quit();
  const size_t from = RequestCount();
  Launch(true);
  auto client = DependencyInjector::Resolve<Client>();
  ASSERT_TRUE(Await([&] {
    return Saves()->UsersOnline != 0 && client->IsSessionValid(id) && !client->Active();
  }));
  nlohmann::json requests = server_->Control("stats")["requests"];
  int logins = 0;
  for (size_t i = from; i < requests.size(); ++i)
    if (requests[i]["op"] == 0 && requests[i]["request"].value("userId", int64_t{0}) == id)
      ++logins;
  EXPECT_EQ(logins, 1) << requests.dump();
  EXPECT_TRUE(ClientErrors().empty()) << ClientErrors()[0];
}

}  // namespace
