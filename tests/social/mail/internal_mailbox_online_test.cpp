// The mailbox by mouse against the test game server while it refuses a claim or pays it and
// loses the answer. A refused claim leaves the mail and its claim button; a claim that was paid
// though its answer was lost ends as a claim does, once the player has read that it went
// through: the rewards are shown, the mail leaves the list, and it is paid once.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "../../net/online_screens_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "firstrun/player_manager.h"
#include "lobby/top_panel.h"
#include "player/profile.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "social/mail/internal_mail_notif_button.h"
#include "social/mail/internal_mailbox_screen.h"
#include "social/mail/mail_view.h"
#include "ui/text/localization.h"
#include "wire/Operation.h"
#include "wire/ResponseError.h"

namespace {

class InternalMailboxOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  int64_t ServerFunds() {
    return server_->Control("player " + std::to_string(Saves()->Profile()->Id()))["funds"];
  }
  SceneObject* Claim(InternalMailboxScreen* screen) {
    return screen->GameObject()->Find("Selected/Content/Buttons/Button-Claim");
  }
  // The screen once it is shown and nothing is on its way.
  InternalMailboxScreen* Idle() {
    InternalMailboxScreen* screen = nullptr;
    int idle = 0;
    Await([&] {
      screen = Ui().GetScreen<InternalMailboxScreen>();
      const bool still = screen && screen->Shown() && Ui().IsInputEnabled() &&
                         !Client()->Active() && !ShownAlert();
      idle = still ? idle + 1 : 0;
      return idle >= 30;
    });
    return idle >= 30 ? screen : nullptr;
  }
};

TEST_F(InternalMailboxOnlineTest, ARefusedClaimKeepsTheMailAndALostAnswerEndsTheClaimOnce) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  server_->Control(fmt::format("mail {} 750", Saves()->Profile()->Id()));
  bool synced = false;
  Ptr<Object> owner = New<Object>();
  DependencyInjector::Resolve<PlayerManager>()->Sync({{Keep{owner}, [&] { synced = true; }}},
                                                     nullptr);
  ASSERT_TRUE(Await([&] { return synced && !Client()->Active(); }));
  LobbyOnTop();
  TopPanel* panel = Ui().GetTopPanel<TopPanel>();
  ASSERT_TRUE(panel && panel->mailButton);
  panel->UpdatePanel(Ui().GetScreen<LobbyScreen>());
  ASSERT_TRUE(Await([&] { return panel->mailButton->GameObject()->ActiveInHierarchy(); }));
  Press(panel->mailButton->GameObject());
  InternalMailboxScreen* screen = Idle();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->MailViews().size(), 1u);
  ASSERT_TRUE(Claim(screen)->ActiveInHierarchy());
  const int64_t funds = ServerFunds();
  const int op = static_cast<int>(wire::Operation::CLAIM_MAIL_REWARD);

  server_->Control(fmt::format("fault error_op {}:{}", op,
                               static_cast<int>(wire::ResponseError::TECHNICAL_ERROR)));
  Press(Claim(screen));
  EXPECT_EQ(ReadAndCloseAlert(), Localize("TECHNICAL_ERROR"));
  EXPECT_EQ(Idle(), screen);
  EXPECT_EQ(screen->MailViews().size(), 1u);
  EXPECT_TRUE(Claim(screen)->ActiveInHierarchy());
  EXPECT_EQ(ServerFunds(), funds);
  EXPECT_EQ(Sent(op), 1);

  server_->Control(fmt::format("fault drop_after_apply_op {}", op));
  Press(Claim(screen));
  EXPECT_EQ(ReadAndCloseAlert(), Localize("labelAnswerLostApplied"));
  EXPECT_TRUE(Await([&] { return Ui().GetScreen<MultiRewardPopupScreen>() != nullptr; }));
  EXPECT_TRUE(screen->MailViews().empty());
  EXPECT_FALSE(Claim(screen)->ActiveInHierarchy());
  EXPECT_EQ(ServerFunds(), funds + 750);
  EXPECT_EQ(Saves()->Profile()->Funds(), funds + 750);
  EXPECT_EQ(Sent(op), 2);
}

}  // namespace
