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
#include <map>
#include <mutex>
#include <thread>

#include "../ui/ui_test_fixture.h"
#include "cars/car_purchase_manager.h"
#include "core/application_event_dispatcher.h"
#include "core/device/low_memory_handler.h"
#include "core/device/server_utils.h"
#include "core/device/system_tools.h"
#include "core/settings/player_prefs.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "firstrun/login_manager.h"
#include "firstrun/player_manager.h"
#include "firstrun/privacy_policy_screen.h"
#include "lobby/deep_link_manager.h"
#include "lobby/lobby_requests_manager.h"
#include "net/client.h"
#include "net/client_server_exception.h"
#include "net/resend_rule.h"
#include "net/test_server.h"
#include "online_screens_fixture.h"
#include "platform/data_folders.h"
#include "platform/deployment.h"
#include "platform/preference_store.h"
#include "player/catalogue/cars.h"
#include "player/catalogue/upgrades.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "rewards/crates/crates.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/goods/shop_scroll_manager.h"
#include "ui/screens/alert.h"
#include "ui/screens/scene_initializer.h"
#include "ui/text/localization.h"
#include "upgrades/model/car_upgrades_manager.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/model/upgrade_parameters.h"
#include "upgrades/tuning/tuning_manager.h"
#include "wire/CarCustomBuild.h"
#include "wire/Career.h"
#include "wire/CareerRaceStartResponse.h"
#include "wire/ClientAcknowledgementResponse.h"
#include "wire/Config.h"
#include "wire/DeleteUserRequest.h"
#include "wire/GearboxTuning.h"
#include "wire/NetworkConfig.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/Price.h"
#include "wire/PurchaseCarResponse.h"
#include "wire/PurchaseGood.h"
#include "wire/ResponseError.h"
#include "wire/RumbleEnterResponse.h"
#include "wire/UpdateProfileRequest.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/schema.h"

namespace fs = std::filesystem;

namespace {

class LinkFaultsTest : public net::testing::OnlineScreensTest {
 protected:
  void SetUp() override {
    OnlineScreensTest::SetUp();
    observer_ = LogSink::AddObserver([this](LogLevel, std::string_view line) {
      if (line.find("Presented technicalErrorClient") == std::string_view::npos) return;
      std::lock_guard lock(mutex_);
      clientErrors_.emplace_back(line);
    });
  }
  void TearDown() override {
    LogSink::RemoveObserver(observer_);
    OnlineScreensTest::TearDown();
  }

  // The network alert, up and done fading in.
  // The alert of a failed exchange with its try again: `key` is "networkError" when the server
  // could not be reached, and the server's own error when it answered with broken bytes.
  Alert* AwaitNetworkAlert(const char* key = "networkError") {
    Alert* alert = nullptr;
    bool shown = Await([&] {
      alert = Ui().GetAlert();
      return alert && alert->Shown() && !alert->Fading() && !Ui().IsLoadingShown() &&
             alert->message->Text() == Localize(key);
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
    auto client = DependencyInjector::Resolve<::Client>();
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
    int funds = 0, premiumFunds = 0, cars = 0, parts = 0;
    bool operator==(const Holdings&) const = default;
    friend void PrintTo(const Holdings& h, std::ostream* os) {
      *os << h.funds << " funds, " << h.premiumFunds << " premium funds, " << h.cars << " cars, "
          << h.parts << " parts";
    }
  };
  Holdings OnServer() {
    nlohmann::json player = server_->Control("player " + std::to_string(Saves()->Profile()->Id()));
    return {player["funds"].get<int>(), player["premiumFunds"].get<int>(),
            player["cars"].get<int>(), player["parts"].get<int>()};
  }
  static Holdings Of(const Profile& p) {
    Holdings h{p.Funds(), p.PremiumFunds(), p.PlayerCars ? p.PlayerCars->Count() : 0};
    if (p.PlayerCars)
      for (const auto& car : p.PlayerCars->Items())
        if (car->Thrift() && car->Thrift()->PurchasedUpgrades())
          for (const auto& [category, units] : *car->Thrift()->PurchasedUpgrades())
            if (units)
              for (const auto& [unit, parts] : *units) h.parts += parts ? parts->Count() : 0;
    return h;
  }
  // The message of the first alert that is up and done fading in.
  std::string AwaitAlertMessage() {
    std::string text;
    Await([&] {
      Alert* alert = Ui().GetAlert();
      if (!alert || !alert->Shown() || alert->Fading() || Ui().IsLoadingShown()) return false;
      text = alert->message->Text();
      return true;
    });
    return text;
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

  // Changes the password while its answer is lost, `taken` by the server or dropped unapplied
  // while a payout raises the profile's version, then starts the game again.
  void ChangePasswordAndLoseTheAnswer(bool taken) {
    Register();
    const int64_t id = Saves()->Profile()->Id();
    const std::string before = Saves()->Profile()->PasswordHash();
    if (taken) {
      server_->Control("fault drop_after_apply_op 3 1");
    } else {
      server_->Control("bump profile");
      server_->Control("fault drop_before_apply_op 3 1");
    }
    int changed = 0;
    auto owner = New<Object>();
    DependencyInjector::Resolve<PlayerManager>()->ChangePassword(
        "new secret", nullptr, {{Keep{owner}, [&] { ++changed; }}});
    EXPECT_EQ(AwaitAlertPressingTryAgain("labelAnswerLostUnknown"), 0);
    Alert* alert = Ui().GetAlert();
    Press(alert->positiveButton.get());
    ASSERT_TRUE(Await([&] { return !alert->Shown(); }));
    EXPECT_EQ(changed, 0);

    // The game and its files hold the new password; the server holds it when it took it.
    const std::string held = Saves()->Profile()->PasswordHash();
    EXPECT_NE(held, before);
    nlohmann::json player = server_->Control("player " + std::to_string(id));
    std::string hex;
    for (unsigned char c : (taken ? held : before)) hex += fmt::format("{:02x}", c);
    EXPECT_EQ(player["hash"].get<std::string>(), hex);
    EXPECT_TRUE(Settings::Loader().Drain(std::chrono::seconds(5)));
    Ptr<Settings> saved = SettingsLoader(Settings::Loader().SettingsFile().parent_path()).Load();
    ASSERT_TRUE(saved && saved->Profile());
    EXPECT_EQ(saved->Profile()->PasswordHash(), held);

    // The next start signs in, with the old password's copy where the new one is refused.
    Quit();
    const size_t from = RequestCount();
    Launch(true);
    auto client = DependencyInjector::Resolve<::Client>();
    ASSERT_TRUE(Await([&] {
      return Saves()->UsersOnline != 0 && client->IsSessionValid(id) && !client->Active();
    }));
    nlohmann::json requests = server_->Control("stats")["requests"];
    int logins = 0;
    for (size_t i = from; i < requests.size(); ++i)
      if (requests[i]["op"] == 0 && requests[i]["request"].value("userId", int64_t{0}) == id)
        ++logins;
    EXPECT_EQ(logins, taken ? 1 : 2) << requests.dump();
    EXPECT_TRUE(ClientErrors().empty()) << ClientErrors()[0];
  }

  int observer_ = -1;
  std::mutex mutex_;
  std::vector<std::string> clientErrors_;
};

TEST_F(LinkFaultsTest, EachFailedRegistrationOffersTryAgainWhichRegistersOnceTheServerBehaves) {
  // What the player is told: the link failed, or the server answered with what is no answer
  // (bytes that are no record, a packing that does not open, a frame too short to hold an
  // answer, a registration without its ids), which is the server's fault and not the
  // connection's. A frame whose seal fails or whose length is out of bounds is the link's.
  struct Fault {
    const char* fault;
    const char* told;
  };
  const Fault faults[] = {
      {"silent", "networkError"},         {"tamper", "networkError"},
      {"oversize", "networkError"},       {"short_frame", "networkError"},
      {"tiny_frame", "TECHNICAL_ERROR"},  {"bare_seal", "TECHNICAL_ERROR"},
      {"nonce_length 4", "networkError"}, {"nonce_length 0", "networkError"},
      {"garbage", "TECHNICAL_ERROR"},     {"bad_pack", "TECHNICAL_ERROR"},
      {"empty", "TECHNICAL_ERROR"},       {"drop_on_handshake 5", "networkError"},
  };
  for (auto [fault, told] : faults) {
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
    Alert* alert = AwaitNetworkAlert(told);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->positiveButtonLabel->Text(), Localize("tryAgainBtn"));
    // A while later it is still the same alert: nothing took its try again away.
    Frames(60);
    EXPECT_TRUE(alert->Shown());
    EXPECT_EQ(alert->message->Text(), Localize(told));

    server_->Control("clear");
    Press(alert->positiveButton.get());
    auto login = DependencyInjector::Resolve<LoginManager>();
    // Past the lobby sync with nothing out: a request of this launch still on its way would
    // take the next case's fault in place of that launch's registration.
    ASSERT_TRUE(Await([&] {
      return login->IsPlayerCreated() && Saves()->UsersOnline != 0 && !Client()->Active();
    }));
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
  auto client = DependencyInjector::Resolve<::Client>();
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
    ASSERT_TRUE(Await(
        [&] { return !alert->Shown() && !DependencyInjector::Resolve<::Client>()->Active(); }));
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

// A new password whose answer is lost: nothing the game reads tells whether the server took
// it, so the player is told that it may have gone through, and the game keeps the new one while
// the saves' previous copy keeps the old. Taken or not, the next start signs in.
TEST_F(LinkFaultsTest, ANewPasswordTheServerTookThoughItsAnswerWasLostSignsInAtTheNextStart) {
  ChangePasswordAndLoseTheAnswer(true);
}

TEST_F(LinkFaultsTest, ANewPasswordDroppedDuringAPayoutWithItsAnswerSignsInAtTheNextStart) {
  ChangePasswordAndLoseTheAnswer(false);
}

// A returning player whose start leads past the lobby (a stored deep link that may run, or a
// configuration that sends early players straight into their career race) while the server
// refuses its lobby syncs: the refusal is shown, and closing it leads to the lobby, as a plain
// start would, rather than leaving the player on the start-up scene. A link is dropped either way.
TEST_F(LinkFaultsTest, AStartPastTheLobbyWhoseLobbySyncIsRefusedLeadsToTheLobby) {
  struct Case {
    const char* name;
    const char* link;  // empty: none
    bool skipCareerLobby;
    int stageNr;  // from 0
  };
  // "garage" may run past the first career stage; the career race comes first until the
  // second race of the first stage is won.
  for (const Case& c : {Case{"a deep link", "garage", false, 3},
                        Case{"straight into the career race", "", true, 0}}) {
    SCOPED_TRACE(c.name);
    Register();
    ASSERT_TRUE(TakeFirstCar());
    if (!Saves()->Profile()->Career) Saves()->Profile()->Career = New<wire::Career>();
    Saves()->Profile()->Career->SetCurrentStageNr(c.stageNr);
    Saves()->Config()->SetSkipCareerLobby(c.skipCareerLobby);
    Saves()->Persist();
    Quit();
    // The login's own lobby sync and the one that leads on.
    server_->Control(fmt::format("fault error_op {}:{} 2",
                                 static_cast<int>(wire::Operation::LOBBY_SYNC),
                                 static_cast<int>(wire::ResponseError::TECHNICAL_ERROR)));
    Launch(true);
    if (*c.link) PlayerPrefs::Store().SetString(DeepLinkManager::kPreferenceKey, c.link);
    ASSERT_EQ(Saves()->Profile()->Career->CurrentStageNr(), c.stageNr);
    ASSERT_EQ(Saves()->Config()->SkipCareerLobby(), c.skipCareerLobby);
    const int page = Saves()->LastLobbyPageIndex;
    const bool inLobby = Await([&] {
      if (Alert* alert = ShownAlert()) Press(alert->positiveButton.get());
      return Ui().CurrentSceneName() == "Lobby" && !Ui().IsLoadingShown() && Ui().IsInputEnabled();
    });
    EXPECT_TRUE(inLobby) << "left in " << Ui().CurrentSceneName();
    EXPECT_FALSE(PlayerPrefs::Store().HasKey(DeepLinkManager::kPreferenceKey));
    EXPECT_EQ(Saves()->LastLobbyPageIndex, page) << "the link's action ran without its sync";
    EXPECT_TRUE(ClientErrors().empty()) << ClientErrors()[0];
    Quit();
  }
}

// Each kind of purchase whose answer is lost, in both orders that the versions cannot tell
// apart: dropped unapplied while a payout raises the profile's and the cars' versions (the
// network alert's try again buys it once), and applied by a server that raises no version (the
// game says that it went through and sends nothing again). Either way it is charged once and
// the game holds the server's funds, cars and parts.
struct PurchaseKind {
  const char* name;
  int operation;
  // What one purchase does to the server's holdings.
  int funds, premiumFunds, cars, parts;
};

TEST_F(LinkFaultsTest, APurchaseWhoseAnswerIsLostIsToldAsTheServerHoldsItNotByItsVersions) {
  const PurchaseKind kinds[] = {
      {"a good for premium funds", 142, 500, -10, 0, 0},
      {"a car", 4, -500, 0, 1, 0},
      {"a part", 23, -40, 0, 0, 1},
      {"a free crate", 162, 100, 0, 0, 0},
  };
  for (const PurchaseKind& kind : kinds) {
    for (bool applied : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << kind.name
                   << (applied ? ", applied unversioned" : ", dropped during a payout"));
      Register();
      // The first car, which a new player gets free, for the part to go on.
      auto purchases = DependencyInjector::Resolve<CarPurchaseManager>();
      auto owner = New<Object>();
      Ptr<wire::PurchaseCarResponse> first;
      purchases->PurchaseCar(Saves()->Cars()->Item(1), nullptr, "", wire::PriceCurrency::Soft,
                             {{Keep{owner}, [&](Ptr<wire::PurchaseCarResponse> r) { first = r; }}},
                             Client::FailureHandler{{Keep{owner}, [](Failure) { return false; }}});
      ASSERT_TRUE(Await([&] { return first != nullptr; }));
      Saves()->Profile()->PlayerCars->SetCurrentCar(
          Saves()->Profile()->PlayerCars->GetCarById(first->PlayerCarId()));
      if (applied) {
        server_->Control(fmt::format("fault unversioned_op {}", kind.operation));
        server_->Control(fmt::format("fault drop_after_apply_op {}", kind.operation));
      } else {
        // A payout reaches the profile and the cars on the server, unseen by the game yet.
        server_->Control("bump profile");
        server_->Control("bump playercars");
        server_->Control(fmt::format("fault drop_before_apply_op {}", kind.operation));
      }
      const Holdings before = OnServer();
      const size_t from = RequestCount();

      int bought = 0, failed = 0;
      Ptr<SceneObject> crates;
      if (kind.operation == 142) {
        Ptr<wire::PurchaseGood> pack =
            DependencyInjector::Resolve<ShopScrollManager>()->TryFindGood("online_cash_pack");
        ASSERT_NE(pack, nullptr);
        InAppPurchasingMediator::PurchaseCommonGood(pack, {{Keep{owner}, [&] { ++bought; }}},
                                                    {{Keep{owner}, [&] { ++failed; }}});
      } else if (kind.operation == 4) {
        purchases->PurchaseCar(Saves()->Cars()->Item(2), nullptr, "", wire::PriceCurrency::Soft,
                               {{Keep{owner}, [&](Ptr<wire::PurchaseCarResponse>) { ++bought; }}},
                               Client::FailureHandler{{Keep{owner}, [&](Failure) {
                                                         ++failed;
                                                         return false;
                                                       }}});
      } else if (kind.operation == 162) {
        // The crate button, with no crate opened yet: the free crate. Its failures go to the
        // error handler alone.
        crates = SceneObject::Create("Crates");
        crates->AddComponent<Crates::Crates>()->BuyCrate(
            {{Keep{owner}, [&](Crates::Crates::Rewards, bool) { ++bought; }}});
        failed = applied ? 1 : 0;
      } else {
        auto model = New<UpgradeItemDataModel>();
        model->DefaultUpgradeSchema = Upgrades::Schema_A;
        // At the catalogue's price of a new part.
        const auto car = Saves()->Profile()->PlayerCars->CurrentCar();
        DependencyInjector::Resolve<CarUpgradesManager>()->Upgrade(
            car, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1,
            Upgrade::GetUpgradePrice(*Saves(), *car->StockCar(), wire::UpgradeCategory::ENGINE,
                                     wire::UpgradeUnit::UNIT_1, wire::UpgradeBlueprintType::WHITE),
            model, {{Keep{owner}, [&] { ++bought; }}}, {{Keep{owner}, [&] { ++failed; }}});
      }
      const std::string told = AwaitAlertMessage();
      Alert* alert = Ui().GetAlert();
      ASSERT_NE(alert, nullptr);
      EXPECT_EQ(told, Localize(applied ? "labelAnswerLostApplied" : "networkError"));
      if (told != Localize(applied ? "labelAnswerLostApplied" : "networkError")) {
        if (crates) Destroy(crates.get());
        Quit();
        continue;
      }
      Press(alert->positiveButton.get());
      // Bought: the server's holdings have moved and the game has nothing more on its way (a
      // good's celebration may still be up, and its step runs once that closes).
      ASSERT_TRUE(Await([&] {
        return !(OnServer() == before) && !DependencyInjector::Resolve<::Client>()->Active() &&
               !(Ui().GetAlert() && Ui().GetAlert()->Shown());
      }));
      Frames(60);

      const std::vector<int> ops = OperationsSince(from);
      EXPECT_EQ(std::count(ops.begin(), ops.end(), kind.operation), applied ? 1 : 2);
      const Holdings after = OnServer();
      EXPECT_EQ(after, (Holdings{before.funds + kind.funds, before.premiumFunds + kind.premiumFunds,
                                 before.cars + kind.cars, before.parts + kind.parts}));
      EXPECT_EQ(Of(*Saves()->Profile()), after);
      if (applied) EXPECT_EQ(bought, 0);
      EXPECT_EQ(failed, applied ? 1 : 0);
      EXPECT_TRUE(ClientErrors().empty()) << ClientErrors()[0];
      if (crates) Destroy(crates.get());
      Quit();
    }
  }
}

// A request that the versions alone would judge, with its answer lost in both orders that they
// cannot tell apart: dropped unapplied while a payout raises the profile's and the cars'
// versions, and applied. Judged by what it makes (the saved gearbox, the profile's new name),
// the dropped one meets the network alert, whose try again sends it, and the applied one is
// told that it went through; a career race start makes nothing the game reads, so the player
// is told that it may have gone through, never that it went through.
struct MadeKind {
  const char* name;
  wire::Operation operation;
  bool readable;  // what it makes shows in the profile or the cars
};

TEST_F(LinkFaultsTest, ARequestJudgedByVersionsIsToldByWhatItMadeNotByTheVersions) {
  const MadeKind kinds[] = {
      {"a gearbox save", wire::Operation::PLAYER_CAR_GEARBOX_TUNING, true},
      {"a new name", wire::Operation::UPDATE_PROFILE, true},
      {"a career race start", wire::Operation::CAREER_RACE_START, false},
  };
  for (const MadeKind& kind : kinds) {
    for (bool applied : {false, true}) {
      if (applied && !kind.readable) continue;
      SCOPED_TRACE(testing::Message()
                   << kind.name << (applied ? ", applied" : ", dropped during a payout"));
      Register();
      auto owner = New<Object>();
      // The first car, free, made current: the gearbox is saved on it and it races.
      Ptr<wire::PurchaseCarResponse> first;
      DependencyInjector::Resolve<CarPurchaseManager>()->PurchaseCar(
          Saves()->Cars()->Item(1), nullptr, "", wire::PriceCurrency::Soft,
          {{Keep{owner}, [&](Ptr<wire::PurchaseCarResponse> r) { first = r; }}},
          Client::FailureHandler{{Keep{owner}, [](Failure) { return false; }}});
      ASSERT_TRUE(Await([&] { return first != nullptr; }));
      Saves()->Profile()->PlayerCars->SetCurrentCar(
          Saves()->Profile()->PlayerCars->GetCarById(first->PlayerCarId()));
      const int op = static_cast<int>(kind.operation);
      if (applied) {
        server_->Control(fmt::format("fault drop_after_apply_op {}", op));
      } else {
        server_->Control("bump profile");
        server_->Control("bump playercars");
        server_->Control(fmt::format("fault drop_before_apply_op {}", op));
      }
      const size_t from = RequestCount();

      int done = 0;
      auto tuning = DependencyInjector::Resolve<TuningManager>();
      std::function<bool()> made;
      if (kind.operation == wire::Operation::PLAYER_CAR_GEARBOX_TUNING) {
        tuning->Init();
        tuning->CurrentGearbox()->SetFinalDrive(4360);
        tuning->Save({{Keep{owner}, [&] { ++done; }}}, {});
        made = [this] {
          auto car = Saves()->Profile()->PlayerCars->CurrentCar();
          return car && car->Thrift()->ActiveTuning() &&
                 car->Thrift()->ActiveTuning()->FinalDrive() == 4360;
        };
      } else if (kind.operation == wire::Operation::UPDATE_PROFILE) {
        // Each player asks for a name of his own: the server refuses one another player has,
        // and the try again of the dropped request gave the first player his.
        const std::string name = applied ? "Night Rider" : "Night Racer";
        auto request = New<wire::UpdateProfileRequest>();
        request->SetUsername(name);
        DependencyInjector::Resolve<PlayerManager>()->UpdateProfile(
            request, {{Keep{owner}, [&] { ++done; }}}, {});
        made = [this, name] { return Saves()->Profile()->Username() == name; };
      } else {
        DependencyInjector::Resolve<LobbyRequestsManager>()->StartRaceCareer(
            -1, {{Keep{owner}, [&](Ptr<wire::CareerRaceStartResponse>) { ++done; }}}, {});
      }
      const std::string told = AwaitAlertMessage();
      const char* expected = !kind.readable ? "labelAnswerLostUnknown"
                             : applied      ? "labelAnswerLostApplied"
                                            : "networkError";
      EXPECT_EQ(told, Localize(expected));
      Alert* alert = Ui().GetAlert();
      ASSERT_NE(alert, nullptr);
      const bool tryAgain = told == Localize("networkError");
      Press(alert->positiveButton.get());
      // The try again's copy is answered, and its step runs.
      ASSERT_TRUE(Await([&] {
        return (!tryAgain || done == 1) && !(Ui().GetAlert() && Ui().GetAlert()->Shown()) &&
               !DependencyInjector::Resolve<::Client>()->Active();
      }));
      Frames(30);
      const std::vector<int> ops = OperationsSince(from);
      // Sent again only by the try again of a game that found it not applied.
      EXPECT_EQ(std::count(ops.begin(), ops.end(), op), tryAgain ? 2 : 1);
      if (made) EXPECT_TRUE(made());
      tuning->Clear();
      EXPECT_TRUE(ClientErrors().empty()) << ClientErrors()[0];
      Quit();
    }
  }
}

// Every operation of the interface's table, as the client sends it: refused with each error
// code that its own description names and with each generic one, and with its
// answer lost after the server applied it. The player is told (an alert or a ticker, or nothing
// where the error handler leaves the code to the screen that asked), no request that spends or
// changes the player's state reaches the server twice unless the game found the first copy not
// applied, and afterwards the game takes input and syncs. A new operation joins the table by
// being declared.
class StoreTools : public SystemTools {
  REFLECTED;

 public:
  int opened = 0;
  void OpenAppInStore() override { ++opened; }
};
REFLECT(StoreTools, SystemTools);

TEST_F(LinkFaultsTest, EveryRequestRefusedOrWithItsAnswerLostTellsThePlayerAndLeavesTheGameUsable) {
  using enum wire::ResponseError;
  using O = wire::Operation;
  using Codes = std::vector<wire::ResponseError>;
  // The codes each request's description names. A code may name another request of the same
  // description; the error handler's answer to it is the same whichever request it refuses.
  const std::map<O, Codes> own = {
      {O::SYNC,
       {UPDATE_PROFILE_FACEBOOK_ID_IN_USE, UPDATE_PROFILE_EMAIL_INVALID,
        UPDATE_PROFILE_GOOGLE_ID_IN_USE, UPDATE_PROFILE_APPLE_ID_IN_USE}},
      {O::SYNC_CHALLENGE_EVENT, {SYNCHRONIZATION_LOST}},
      {O::UPDATE_PROFILE,
       {UPDATE_PROFILE_FACEBOOK_ID_IN_USE, UPDATE_PROFILE_EMAIL_INVALID,
        UPDATE_PROFILE_GOOGLE_ID_IN_USE, UPDATE_PROFILE_GAME_CENTER_PLAYER_ID_IN_USE,
        UPDATE_PROFILE_APPLE_ID_IN_USE}},
      {O::GET_CURRENT_CLAN_STATS, {SYNCHRONIZATION_LOST}},
      {O::PASSWORD_RECOVERY,
       {UPDATE_PROFILE_FACEBOOK_ID_IN_USE, UPDATE_PROFILE_EMAIL_INVALID,
        UPDATE_PROFILE_GOOGLE_ID_IN_USE, PRIVACY_POLICY_NOT_AGREED,
        UPDATE_PROFILE_APPLE_ID_IN_USE}},
      {O::PLAYER_CAR_UPGRADE_SALE, {MARKET_ITEM_SOLD}},
      {O::INVENTORY_PURCHASE_SLOT, {MARKET_ITEM_SOLD}},
      {O::INVENTORY_SALE, {MARKET_ITEM_SOLD}},
      {O::MARKET_ADS, {MARKET_ITEM_SOLD}},
      {O::MARKET_PURCHASE, {MARKET_ITEM_SOLD}},
      {O::MARKET_SALE, {MARKET_ITEM_SOLD}},
      {O::MARKET_PURCHASE_SLOT, {MARKET_ITEM_SOLD}},
      {O::GET_SHORT_PROFILE, {UPDATE_PROFILE_EMAIL_INVALID}},
      {O::MARKET_RECALL, {MARKET_ITEM_SOLD}},
      {O::SOCIALIZE,
       {UPDATE_PROFILE_FACEBOOK_ID_IN_USE, UPDATE_PROFILE_EMAIL_INVALID,
        UPDATE_PROFILE_GOOGLE_ID_IN_USE, UPDATE_PROFILE_APPLE_ID_IN_USE}},
      {O::TEAM_CREATE,
       {TEAM_MEMBER_RESTRICTION_VIOLATED, TEAM_IS_FULL, TEAM_NOT_FOUND, FORBIDDEN_WORDS_DETECTED,
        TEAM_NAME_IN_USE}},
      {O::TEAM_EDIT,
       {TEAM_MEMBER_RESTRICTION_VIOLATED, TEAM_IS_FULL, TEAM_NOT_FOUND, FORBIDDEN_WORDS_DETECTED,
        TEAM_NAME_IN_USE}},
      {O::TEAM_GET,
       {TEAM_MEMBER_RESTRICTION_VIOLATED, TEAM_IS_FULL, TEAM_NOT_FOUND, FORBIDDEN_WORDS_DETECTED,
        TEAM_NAME_IN_USE}},
      {O::TEAM_FIND,
       {TEAM_MEMBER_RESTRICTION_VIOLATED, TEAM_IS_FULL, TEAM_NOT_FOUND, FORBIDDEN_WORDS_DETECTED,
        TEAM_NAME_IN_USE}},
      {O::TEAM_JOIN,
       {TEAM_MEMBER_RESTRICTION_VIOLATED, TEAM_IS_FULL, TEAM_NOT_FOUND, FORBIDDEN_WORDS_DETECTED,
        TEAM_NAME_IN_USE}},
      {O::TEAM_ABANDON,
       {TEAM_MEMBER_RESTRICTION_VIOLATED, TEAM_IS_FULL, TEAM_NOT_FOUND, FORBIDDEN_WORDS_DETECTED,
        TEAM_NAME_IN_USE}},
      {O::TEAM_JOIN_MEMBER,
       {TEAM_MEMBER_RESTRICTION_VIOLATED, TEAM_IS_FULL, TEAM_NOT_FOUND, FORBIDDEN_WORDS_DETECTED,
        TEAM_NAME_IN_USE}},
      {O::TEAM_ABANDON_MEMBER,
       {TEAM_MEMBER_RESTRICTION_VIOLATED, TEAM_IS_FULL, TEAM_NOT_FOUND, FORBIDDEN_WORDS_DETECTED,
        TEAM_NAME_IN_USE}},
      {O::TEAM_CHAT, {TEAM_EVENT_TEAM_NOT_REGISTERED}},
      {O::TEAM_BONUS, {TEAM_EVENT_TEAM_NOT_REGISTERED}},
      {O::TEAM_LEADERBOARD, {TEAM_EVENT_TEAM_NOT_REGISTERED}},
      {O::HIDE_PROFILE, {UPDATE_PROFILE_EMAIL_INVALID}},
      {O::TEAM_EVENT_REGISTER, {SYNCHRONIZATION_LOST, TEAM_EVENT_TEAM_NOT_REGISTERED}},
      {O::TEAM_ASSIGN_LEADER,
       {TEAM_MEMBER_RESTRICTION_VIOLATED, TEAM_IS_FULL, TEAM_NOT_FOUND, FORBIDDEN_WORDS_DETECTED,
        TEAM_NAME_IN_USE}},
      {O::TEAM_EVENT_UNREGISTER, {TEAM_EVENT_TEAM_NOT_REGISTERED}},
      {O::RACE_PREPARE, {SYNCHRONIZATION_LOST}},
      {O::RACE_START, {SYNCHRONIZATION_LOST}},
      {O::RACE_END, {SYNCHRONIZATION_LOST}},
      {O::PRIZE_CARD_OPEN, {SYNCHRONIZATION_LOST, CAR_ENGINE_BLOWN}},
      {O::CLIENT_ACKNOWLEDGEMENT,
       {UPDATE_PROFILE_FACEBOOK_ID_IN_USE, UPDATE_PROFILE_EMAIL_INVALID,
        UPDATE_PROFILE_GOOGLE_ID_IN_USE, UPDATE_PROFILE_APPLE_ID_IN_USE}},
      {O::TEAM_EVENTS_LEADERBOARD, {TEAM_EVENT_TEAM_NOT_REGISTERED}},
      {O::SPECIAL_OFFER_PURCHASE, {MARKET_ITEM_SOLD}},
      {O::APPLY_WILD_CARD, {MARKET_ITEM_SOLD}},
      {O::REALTIME_SIMPLE_SEARCH_OPPONENT, {RACE_TIMEOUT}},
      {O::REALTIME_SIMPLE_RACE_START, {RACE_TIMEOUT}},
      {O::REALTIME_SIMPLE_RACE_END, {RACE_TIMEOUT}},
      {O::REALTIME_SIMPLE_STATUS, {SYNCHRONIZATION_LOST, RACE_TIMEOUT}},
      {O::TEAM_GET_ACTIVE_BONUSES, {TEAM_EVENT_TEAM_NOT_REGISTERED}},
      {O::RUMBLE_ENTER, {CLIENT_MISBEHAVE_ERROR}},
      {O::RUMBLE_LEAVE, {CLIENT_MISBEHAVE_ERROR}},
      {O::RUMBLE_STATUS, {CLIENT_MISBEHAVE_ERROR}},
      {O::RUMBLE_RACE_END, {CLIENT_MISBEHAVE_ERROR}},
      {O::USER_DELETE, {PRIVACY_POLICY_NOT_AGREED}},
      {O::PLAYER_CAR_SUSPENSION_TUNING, {CLIENT_MISBEHAVE_ERROR}},
      {O::PLAYER_CAR_SELECT,
       {UPDATE_PROFILE_FACEBOOK_ID_IN_USE, UPDATE_PROFILE_EMAIL_INVALID,
        UPDATE_PROFILE_GOOGLE_ID_IN_USE, UPDATE_PROFILE_APPLE_ID_IN_USE}},
      {O::PURCHASE_EVENT_TICKET, {INVALID_EVENT_STATE, SYNCHRONIZATION_LOST}},
      {O::SYNC_ML_OFFERS,
       {UPDATE_PROFILE_FACEBOOK_ID_IN_USE, UPDATE_PROFILE_EMAIL_INVALID,
        UPDATE_PROFILE_GOOGLE_ID_IN_USE, UPDATE_PROFILE_APPLE_ID_IN_USE}},
      {O::SEND_TOKEN, {PRIVACY_POLICY_NOT_AGREED}},
  };
  // Any request may be refused as from a client too old, or by a server that failed.
  // A code this game does not know (a newer server's) is its generic error, with the code.
  constexpr auto kUnknownCode = static_cast<wire::ResponseError>(9999);
  const Codes generic = {TECHNICAL_ERROR, UNSUPPORTED_CLIENT_VERSION, TECHNICAL_SERVER_MAINTENANCE,
                         TECHNICAL_SERVER_FAILURE, kUnknownCode};
  // What the player is shown of a code: an alert, by the code's name unless it has a text of
  // its own, a ticker, or nothing. The outdated client's alert opens the store, and a lost
  // synchronization's loads the lobby.
  struct Told {
    std::string key;  // empty: nothing
    bool ticker = false;
    std::string beside;  // shown after the key's text
  };
  auto toldOf = [&](wire::ResponseError code) -> Told {
    if (code == kUnknownCode) return {"TECHNICAL_ERROR", false, " (9999)"};
    switch (code) {
      case UPDATE_PROFILE_FACEBOOK_ID_IN_USE:
      case UPDATE_PROFILE_GOOGLE_ID_IN_USE:
      case UPDATE_PROFILE_GAME_CENTER_PLAYER_ID_IN_USE:
      case UPDATE_PROFILE_APPLE_ID_IN_USE:
      case TEAM_NOT_FOUND:
      case RACE_TIMEOUT:
        return {};
      case MARKET_ITEM_SOLD:
        return {"labelItemBeenSold", true};
      case TEAM_IS_FULL:
        return {"labelTeamMemberLimit", true};
      case TECHNICAL_SERVER_MAINTENANCE:
        return {"labelTechnicalServerMaintenance"};
      case TECHNICAL_SERVER_FAILURE:
        return {"labelTechnicalServerFailure"};
      default:
        return {std::string(ClientServerException::ErrorName(code))};
    }
  };
  auto store = New<StoreTools>();
  DependencyInjector::ReplaceComponent<SystemTools>(store);
  int synchronizationLost = 0;
  auto lostOwner = New<Object>();
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->OnSynchronizationLost +=
      {Keep{lostOwner}, [&] { ++synchronizationLost; }};
  std::vector<std::string> presented;
  std::mutex presentedMutex;
  const int watch = LogSink::AddObserver([&](LogLevel, std::string_view line) {
    constexpr std::string_view kPresented = "Presented ";
    const size_t at = line.find(kPresented);
    if (at == std::string_view::npos) return;
    std::lock_guard lock(presentedMutex);
    presented.emplace_back(line.substr(at + kPresented.size()));
  });
  struct Unwatch {
    int id;
    ~Unwatch() { LogSink::RemoveObserver(id); }
  } unwatch{watch};
  auto wasTold = [&](const std::string& key) {
    std::lock_guard lock(presentedMutex);
    return std::find(presented.begin(), presented.end(), key) != presented.end();
  };

  Register();
  server_->Control("answer_unknown on");
  auto client = DependencyInjector::Resolve<::Client>();
  auto owner = New<Object>();
  // Presses whatever alert is up (the network alert's try again, an error's OK) until the
  // game is idle with no alert; the number of presses.
  auto settle = [&] {
    int presses = 0, idle = 0;
    EXPECT_TRUE(Await([&] {
      Alert* alert = Ui().GetAlert();
      if (alert && alert->Shown()) {
        idle = 0;
        if (alert->Fading() || Ui().IsLoadingShown()) return false;
        Press(alert->positiveButton.get());
        ++presses;
        return false;
      }
      // A try again is sent once its alert has gone, under the loading overlay where one was
      // up: idle only once nothing has moved for some frames.
      if (client->Active() || !Ui().IsInputEnabled() || Ui().IsLoadingShown()) {
        idle = 0;
        return false;
      }
      return ++idle >= 10;
    }));
    return presses;
  };

  const wire::EnumInfo& operations = wire::Describe(wire::Operation{});
  for (uint32_t i = 0; i < operations.count; ++i) {
    const auto operation = static_cast<wire::Operation>(operations.entries[i].value);
    const int op = operations.entries[i].value;
    // The login goes through its own exchange, whose refusals the registration tests hold.
    if (operation == wire::Operation::LOGIN) continue;
    SCOPED_TRACE(std::string(operations.entries[i].name));
    const ResendRule rule = ResendRules::Of(op);
    int answered = 0, failedCalls = 0;
    Failure failure;
    // The operation's callbacks end with its row, so that nothing of it late counts for the next.
    auto caller = New<Object>();
    auto send = [&] {
      answered = failedCalls = 0;
      failure = nullptr;
      Callback<Failure> failed{{Keep{caller}, [&](Failure f) {
                                  ++failedCalls;
                                  failure = f;
                                }}};
      // The rumble's entry answers with its token before its error: read as any other answer,
      // a refusal of it would come as an answer without one.
      if (operation == O::RUMBLE_ENTER) {
        client->Send<wire::RumbleEnterResponse>(
            operation, New<wire::DeleteUserRequest>(),
            {{Keep{caller}, [&](Ptr<wire::RumbleEnterResponse>) { ++answered; }}}, failed);
        return;
      }
      client->Send<wire::ClientAcknowledgementResponse>(
          operation, New<wire::DeleteUserRequest>(),
          {{Keep{caller}, [&](Ptr<wire::ClientAcknowledgementResponse>) { ++answered; }}}, failed);
    };

    // Refused: the caller hears the code, the player is told, and nothing is sent again.
    // An operation with codes of its own may still be refused with any of the generic ones.
    Codes codes = generic;
    if (const auto named = own.find(operation); named != own.end())
      codes.insert(codes.begin(), named->second.begin(), named->second.end());
    for (const wire::ResponseError code : codes) {
      const Told told = toldOf(code);
      SCOPED_TRACE(std::string(ClientServerException::ErrorName(code)));
      // An answer without an error field cannot carry a refusal.
      if (!server_->Control(fmt::format("refusable {}", op))["refusable"].get<bool>()) break;
      server_->Control("clear");
      server_->Control(fmt::format("fault error_op {}:{}", op, static_cast<int>(code)));
      const size_t from = RequestCount();
      {
        std::lock_guard lock(presentedMutex);
        presented.clear();
      }
      const int storeOpened = store->opened, lost = synchronizationLost;
      send();
      if (told.key.empty() || told.ticker) {
        ASSERT_TRUE(Await([&] { return failedCalls > 0 && !client->Active(); }));
        if (told.key.empty()) {
          Frames(5);
          EXPECT_FALSE(Ui().GetAlert() && Ui().GetAlert()->Shown());
        }
      } else {
        const std::string message = AwaitAlertMessage();
        EXPECT_EQ(message, Localize(told.key) + told.beside);
        EXPECT_NE(message, told.key) << "no text";
      }
      if (!told.key.empty()) EXPECT_TRUE(wasTold(told.key));
      EXPECT_EQ(failedCalls, 1);
      EXPECT_EQ(answered, 0);
      const auto* refused = FailureAs<ClientServerException>(failure);
      ASSERT_NE(refused, nullptr);
      EXPECT_EQ(refused->Error(), code);
      settle();
      EXPECT_EQ(store->opened - storeOpened, code == UNSUPPORTED_CLIENT_VERSION ? 1 : 0);
      const bool toLobby = code == SYNCHRONIZATION_LOST || code == CAR_ENGINE_BLOWN;
      EXPECT_EQ(synchronizationLost - lost, toLobby ? 1 : 0);
      if (toLobby) EXPECT_TRUE(Await([&] { return Ui().CurrentSceneName() == "Lobby"; }));
      const std::vector<int> ops = OperationsSince(from);
      EXPECT_EQ(std::count(ops.begin(), ops.end(), op), 1);
    }

    // Its answer lost once the server applied it: a request that a copy would repeat reaches
    // the server once, and again only by the try again of a game that found it not applied.
    server_->Control("clear");
    server_->Control(fmt::format("fault drop_after_apply_op {}", op));
    const size_t from = RequestCount();
    {
      std::lock_guard lock(presentedMutex);
      presented.clear();
    }
    send();
    // What the player was told first of the outcomes of a lost answer, if anything.
    auto outcome = [&]() -> std::string {
      std::lock_guard lock(presentedMutex);
      for (const std::string& key : presented)
        if (key == "networkError" || key == "labelAnswerLostApplied" ||
            key == "labelAnswerLostUnknown")
          return key;
      return {};
    };
    ASSERT_TRUE(Await([&] {
      if (client->Active()) return false;
      // A copy that is sent again by itself may end in its answer or in a refusal of its own.
      return answered || !outcome().empty() || (rule == ResendRule::Free && failedCalls);
    }));
    const std::string message = outcome();
    std::vector<int> ops = OperationsSince(from);
    const auto copies = std::count(ops.begin(), ops.end(), op);
    if (rule == ResendRule::Free) {
      EXPECT_GE(copies, 1);
    } else {
      EXPECT_EQ(copies, 1);
      // Not sent again by itself, so the player is told what became of it.
      EXPECT_FALSE(message.empty());
      if (rule == ResendRule::Never) EXPECT_EQ(message, "labelAnswerLostUnknown");
      if (!message.empty()) EXPECT_EQ(AwaitAlertMessage(), Localize(message));
    }
    const bool tryAgain = message == "networkError";
    settle();
    ops = OperationsSince(from);
    if (rule != ResendRule::Free)
      EXPECT_LE(std::count(ops.begin(), ops.end(), op), copies + (tryAgain ? 1 : 0));

    // Dropped unapplied while another change raises the profile's and the cars' versions:
    // versions that moved cannot tell that it went through, so the player is never told so.
    if (rule == ResendRule::AfterSync) {
      server_->Control("clear");
      server_->Control("bump profile");
      server_->Control("bump playercars");
      server_->Control(fmt::format("fault drop_before_apply_op {}", op));
      {
        std::lock_guard lock(presentedMutex);
        presented.clear();
      }
      send();
      ASSERT_TRUE(Await([&] { return !client->Active() && (!outcome().empty() || answered); }));
      EXPECT_NE(outcome(), "labelAnswerLostApplied");
      settle();
    }

    // Still usable: a sync goes through.
    bool synced = false;
    DependencyInjector::Resolve<PlayerManager>()->Sync({{Keep{owner}, [&] { synced = true; }}},
                                                       nullptr);
    ASSERT_TRUE(Await([&] { return synced; }));
    if (HasFatalFailure()) break;
  }
  EXPECT_TRUE(ClientErrors().empty()) << ClientErrors()[0];
}

}  // namespace
