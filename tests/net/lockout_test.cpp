// What a server's answer must never do to a device account, played against the test game server:
// a configuration whose time-outs are far too long, a profile that names another player, a
// session taken over by another device, a login that asks for the privacy policy before a
// request and an error code the game does not know. Each time the player is told what happened,
// requests still go through, and the next start logs in.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <chrono>
#include <filesystem>
#include <string>

#include "firstrun/login_manager.h"
#include "firstrun/player_manager.h"
#include "firstrun/privacy_policy_screen.h"
#include "firstrun/welcome_screen.h"
#include "net/client.h"
#include "net/error_handler.h"
#include "online_screens_fixture.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "ui/screens/alert.h"
#include "ui/text/localization.h"
#include "wire/Config.h"
#include "wire/NetworkConfig.h"
#include "wire/Operation.h"

namespace {

class LockoutTest : public net::testing::OnlineScreensTest {
 protected:
  // The next start of this install: logged in as `id` and idle.
  bool LogsInAgainAs(int64_t id) {
    return Await([&] {
      if (Alert* alert = ShownAlert()) Press(alert->positiveButton.get());
      return Saves()->Profile() && Saves()->Profile()->Id() == id && Client()->IsSessionValid(id) &&
             !Client()->Active() && Saves()->UsersOnline != 0;
    });
  }
  // The device account as the files hold it once every save is written.
  Ptr<Settings> SavedAccount() {
    EXPECT_TRUE(Settings::Loader().Drain(std::chrono::seconds(5)));
    return SettingsLoader(Settings::Loader().SettingsFile().parent_path()).Load();
  }
};

// About 25 days: a value in milliseconds typed into the seconds field passes it. Multiplied by
// 1000 in 32 bits it wraps negative.
constexpr int kHugeTimeout = 2147484;

TEST_F(LockoutTest, AHugeTimeOutInTheConfigurationTimesNoRequestOutAndTheNextStartLogsIn) {
  server_->Control(fmt::format("network {}", kHugeTimeout));
  Register();
  ASSERT_EQ(Saves()->Config()->Network()->ReadTimeoutInSeconds(), kHugeTimeout);
  const int64_t id = Saves()->Profile()->Id();
  EXPECT_TRUE(SyncNow());
  Quit();

  // The saved configuration still says so when the game starts again, even once the server
  // has been put right.
  server_->Control("network 10");
  Launch(true);
  auto network = New<wire::NetworkConfig>();
  network->SetConnectionTimeoutInSeconds(kHugeTimeout);
  network->SetReadTimeoutInSeconds(kHugeTimeout);
  network->SetWriteTimeoutInSeconds(kHugeTimeout);
  Saves()->Config()->GetThriftData()->SetNetwork(network);
  EXPECT_TRUE(LogsInAgainAs(id));
  EXPECT_TRUE(SyncNow());
}

TEST_F(LockoutTest, AnAnswerWhoseProfileNamesAnotherPlayerIsRefusedAndTheAccountKeepsItsId) {
  Register();
  const int64_t id = Saves()->Profile()->Id();
  const std::string credential = Saves()->Profile()->PasswordHash();
  // The next sync's profile carries another id; a sync asks for the whole profile.
  Saves()->Profile()->SetVersion(0);
  server_->Control(
      fmt::format("fault foreign_profile_op {}", static_cast<int>(wire::Operation::SYNC)));
  EXPECT_FALSE(SyncNow());
  EXPECT_EQ(ReadAndCloseAlert(), Localize("TECHNICAL_ERROR"));
  EXPECT_EQ(Saves()->Profile()->Id(), id);
  EXPECT_EQ(Saves()->Profile()->PasswordHash(), credential);
  EXPECT_TRUE(SyncNow());
  Ptr<Settings> saved = SavedAccount();
  ASSERT_TRUE(saved && saved->Profile());
  EXPECT_EQ(saved->Profile()->Id(), id);
  EXPECT_EQ(saved->Profiles().size(), 1u);
  Quit();

  Launch(true);
  EXPECT_TRUE(LogsInAgainAs(id));
}

TEST_F(LockoutTest, BackToTheLobbyAfterAnotherDeviceTookTheAccountOverLogsInAgain) {
  Register();
  ASSERT_TRUE(TakeFirstCar());
  const int64_t id = Saves()->Profile()->Id();
  server_->Control(fmt::format("takeover {}", id));
  EXPECT_FALSE(SyncNow(5));
  // The garage's welcome screen, with the alert over it.
  EXPECT_EQ(ReadAndCloseAlert(), Localize("clientSessionInvalidated"));
  WelcomeScreen* welcome = nullptr;
  ASSERT_TRUE(Await([&] {
    welcome = Ui().GetScreen<WelcomeScreen>();
    return welcome && welcome->Shown() && Ui().IsInputEnabled() && !ShownAlert();
  }));
  const int logins = Sent(static_cast<int>(wire::Operation::LOGIN));
  Press(welcome->startGameButton.get());
  ASSERT_TRUE(Await([&] {
    return Ui().CurrentSceneName() == "Lobby" && !Ui().IsLoadingShown() && Ui().IsInputEnabled() &&
           !Client()->Active();
  }));
  EXPECT_EQ(Sent(static_cast<int>(wire::Operation::LOGIN)), logins + 1);
  EXPECT_TRUE(Client()->IsSessionValid(id));
  // Requests go through again.
  EXPECT_TRUE(SyncNow());
}

// A request whose session has gone logs in first; a login that asks for the privacy policy
// drops the request, and the input lock it holds goes with it: the policy comes up with
// nothing over it, and the player can answer.
TEST_F(LockoutTest, ARequestDroppedForThePrivacyPolicyLeavesThePolicyFreeToAnswer) {
  Register();
  Client()->ResetTransportState();
  server_->Control("privacy 2000000000");
  auto owner = New<Object>();
  DependencyInjector::Resolve<PlayerManager>()->Sync(nullptr, {{Keep{owner}, [](Failure) {}}});
  ASSERT_TRUE(Await([&] {
    auto* policy = Ui().GetScreen<PrivacyPolicyScreen>();
    return policy && policy->Shown() && !Client()->Active();
  }));
  Frames(30);
  EXPECT_EQ(ShownAlert(), nullptr);
  EXPECT_TRUE(Ui().IsInputEnabled());
}

TEST_F(LockoutTest, AnErrorCodeTheGameDoesNotKnowShowsTheServersErrorWithTheCode) {
  Register();
  server_->Control(fmt::format("fault error_op {}:9999", static_cast<int>(wire::Operation::SYNC)));
  EXPECT_FALSE(SyncNow());
  EXPECT_EQ(ReadAndCloseAlert(), Localize("TECHNICAL_ERROR") + " (9999)");
  EXPECT_TRUE(SyncNow());
}

}  // namespace
