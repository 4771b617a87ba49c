// Hiding the own profile by mouse against the test game server while it refuses the change or
// makes it and loses the answer. The server charges every copy it receives, so a change whose
// answer was lost is not sent again: the sync that follows tells that it went through, the
// card shows the profile as the server has it, and the price is paid once.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "../net/online_screens_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "player/profile.h"
#include "social/short_profile_manager.h"
#include "social/short_profile_screen.h"
#include "ui/text/localization.h"
#include "wire/Operation.h"
#include "wire/Price.h"
#include "wire/ResponseError.h"
#include "wire/ShortProfile.h"
#include "wire/ShortTeam.h"
#include "wire/network_common_constants.h"

namespace {

class ProfileVisibilityOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  // Reads the alert that comes up and presses its positive button.
  std::string ReadAndAgree() {
    Alert* alert = nullptr;
    Await([&] {
      alert = ShownAlert();
      return alert && Ui().IsInputEnabled();
    });
    if (!alert) return {};
    std::string text = alert->message->Text();
    Press(alert->positiveButton.get());
    return text;
  }
  // The card idle: shown, nothing under way and no alert up.
  bool Idle(ShortProfileScreen* screen) {
    int idle = 0;
    Await([&] {
      const bool still = screen->Shown() && Ui().IsInputEnabled() && !Client()->Active() &&
                         !ShownAlert() && !Ui().IsLoadingShown();
      idle = still ? idle + 1 : 0;
      return idle >= 30;
    });
    return idle >= 30;
  }
  static bool Active(const Ref<SceneObject>& object) { return object && object->ActiveSelf(); }
};

TEST_F(ProfileVisibilityOnlineTest, ARefusalKeepsTheCardAndALostAnswerIsPaidOnceAndShown) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  // The server's price list: 7 premium funds to hide, 3 to show again.
  ASSERT_TRUE(Saves()->GetPrice(wire::network_commonConstants::HIDE_PROFILE_PRICE_ID));
  EXPECT_EQ(
      Saves()->GetPrice(wire::network_commonConstants::HIDE_PROFILE_PRICE_ID)->PremiumAmount(), 7);

  const int64_t me = Saves()->Profile()->Id();
  auto card = New<wire::ShortProfile>();
  card->SetUsername("Me");
  auto* screen = Ui().Open<ShortProfileScreen>();
  ASSERT_NE(screen, nullptr);
  screen->Init(me, TopPanelType::Normal, card, nullptr);
  ASSERT_TRUE(Idle(screen));
  ASSERT_TRUE(screen->IsProfileViewMode());
  ASSERT_TRUE(Active(screen->hideButtonRoot));
  const int64_t premium = Player()["premiumFunds"];
  const int op = static_cast<int>(wire::Operation::HIDE_PROFILE);

  server_->Control(fmt::format("fault error_op {}:{}", op,
                               static_cast<int>(wire::ResponseError::TECHNICAL_ERROR)));
  Press(screen->hideButtonRoot.get());
  EXPECT_EQ(ReadAndAgree(), Localize("labelHideProfileTxt"));
  EXPECT_EQ(ReadAndAgree(), Localize("TECHNICAL_ERROR"));
  ASSERT_TRUE(Idle(screen));
  EXPECT_TRUE(Active(screen->hideButtonRoot));
  EXPECT_FALSE(Active(screen->unhideButtonRoot));
  EXPECT_FALSE(Player()["hidden"].get<bool>());
  EXPECT_EQ(Player()["premiumFunds"], premium);
  EXPECT_EQ(Sent(op), 1);

  server_->Control(fmt::format("fault drop_after_apply_op {}", op));
  Press(screen->hideButtonRoot.get());
  EXPECT_EQ(ReadAndAgree(), Localize("labelHideProfileTxt"));
  EXPECT_EQ(ReadAndAgree(), Localize("labelAnswerLostApplied"));
  ASSERT_TRUE(Idle(screen));
  EXPECT_TRUE(Saves()->Profile()->IsHidden());
  EXPECT_FALSE(Active(screen->hideButtonRoot));
  EXPECT_TRUE(Active(screen->unhideButtonRoot));
  EXPECT_TRUE(Active(screen->hiddenProfileRoot));
  EXPECT_TRUE(Player()["hidden"].get<bool>());
  EXPECT_EQ(Player()["visibilityChanges"], 1);
  EXPECT_EQ(Player()["premiumFunds"], premium - 7);
  EXPECT_EQ(Sent(op), 2);

  // Shown again, answered, for the other price.
  Press(screen->unhideButtonRoot.get());
  EXPECT_EQ(ReadAndAgree(), Localize("labelUnHideProfileTxt"));
  ASSERT_TRUE(Idle(screen));
  EXPECT_FALSE(Saves()->Profile()->IsHidden());
  EXPECT_TRUE(Active(screen->hideButtonRoot));
  EXPECT_FALSE(Player()["hidden"].get<bool>());
  EXPECT_EQ(Player()["premiumFunds"], premium - 10);
  EXPECT_EQ(Sent(op), 3);
}

// A press on another racer's leaderboard row asks the server for their card: a racer who plays
// on no device here comes back with the name the board shows, one nobody holds with no card,
// which opens nothing and puts up no alert.
TEST_F(ProfileVisibilityOnlineTest, AnotherRacersCardComesFromTheServer) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  const int64_t racer = server_->Control("board_time Quick Nick 1 12000")["user"];
  const int op = static_cast<int>(wire::Operation::GET_SHORT_PROFILE);
  auto profiles = DependencyInjector::Resolve<ShortProfileManager>();

  profiles->ShowProfileScreen(racer, {});
  ShortProfileScreen* screen = nullptr;
  ASSERT_TRUE(Await([&] {
    screen = Ui().GetScreen<ShortProfileScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(screen->nameText->Text(), "Quick Nick");
  EXPECT_EQ(ShownAlert(), nullptr);
  EXPECT_EQ(Sent(op), 1);
  // The card is gone once closed: it is looked up afresh rather than kept.
  const auto cardShown = [&] {
    auto* card = Ui().GetScreen<ShortProfileScreen>();
    return card && card->Shown();
  };
  Escape();
  ASSERT_TRUE(Await([&] { return !cardShown() && Ui().IsInputEnabled(); }));

  bool done = false;
  profiles->ShowProfileScreen(racer + 1000, {{profiles.get(), [&done] { done = true; }}});
  ASSERT_TRUE(Await([&] { return done && !Client()->Active(); }));
  EXPECT_FALSE(cardShown());
  EXPECT_EQ(ShownAlert(), nullptr);
  EXPECT_EQ(Sent(op), 2);
}

}  // namespace
