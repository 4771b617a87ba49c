// Founding a team by mouse against the test game server while it refuses the founding or
// applies it and loses the answer. A refusal leaves the form up with what was typed, and the
// next press founds the team; a founding that went through but whose answer was lost takes the
// form down once the player has read so, as an answer would, and nothing is sent twice.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "../../net/online_screens_fixture.h"
#include "../../ui/ui_test_fixture.h"
#include "core/device/server_utils.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "firstrun/login_manager.h"
#include "firstrun/privacy_policy_screen.h"
#include "lobby/lobby_screen.h"
#include "net/client.h"
#include "net/client_server_exception.h"
#include "net/test_server.h"
#include "platform/data_folders.h"
#include "platform/deployment.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "teams/screens/search_team_screen.h"
#include "teams/screens/team_create_screen.h"
#include "ui/screens/alert.h"
#include "ui/screens/scene_initializer.h"
#include "ui/screens/scene_name.h"
#include "ui/text/localization.h"
#include "wire/Config.h"
#include "wire/NetworkConfig.h"
#include "wire/Operation.h"
#include "wire/ResponseError.h"

namespace fs = std::filesystem;

namespace {

class TeamCreateOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  // Reads the alert that comes and closes it by its button; empty when none comes.
  std::string ReadAndCloseAlert() {
    std::string text;
    Alert* alert = nullptr;
    Await([&] {
      alert = ShownAlert();
      return alert && Ui().IsInputEnabled();
    });
    if (!alert) return text;
    text = alert->message->Text();
    Press(alert->positiveButton.get());
    return text;
  }
  template <class T>
  T* ShownIdle() {
    T* screen = nullptr;
    int idle = 0;
    Await([&] {
      screen = Ui().GetScreen<T>();
      const bool still = screen && screen->Shown() && Ui().IsInputEnabled() &&
                         !Client()->Active() && !(Ui().GetAlert() && Ui().GetAlert()->Shown());
      idle = still ? idle + 1 : 0;
      return idle >= 30;
    });
    return idle >= 30 ? screen : nullptr;
  }
  TeamCreateController* OpenCreate() {
    // The new player's popups go first, the rewards by their button and the rest by the back key,
    // until the lobby is on top and idle.
    int idle = 0;
    Await([&] {
      ScreenController* top = Ui().ActiveScreen();
      SceneObject* press = nullptr;
      if (auto* popup = dynamic_cast<MultiRewardPopupScreen*>(top))
        press = popup->_claimRewardsButton.get();
      if (press) {
        idle = 0;
        if (top->Shown() && Ui().IsInputEnabled()) Press(press);
        return false;
      }
      if (top && !dynamic_cast<LobbyScreen*>(top)) {
        // Any other popup, by the back key.
        idle = 0;
        if (top->Shown() && Ui().IsInputEnabled()) {
          Frames(15);
          Escape();
        }
        return false;
      }
      const bool still = dynamic_cast<LobbyScreen*>(top) && Ui().IsInputEnabled() &&
                         !Client()->Active() && !Ui().IsLoadingShown();
      idle = still ? idle + 1 : 0;
      return idle >= 30;
    });
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    SceneObject* tile = lobby ? lobby->GameObject()->FindDeep("Tile-Team") : nullptr;
    EXPECT_NE(tile, nullptr);
    if (!tile) return nullptr;
    lobby->GoToPageByType(LobbyPageType::Garage);
    Frames(30);
    Press(tile);
    auto* search = ShownIdle<SearchTeamController>();
    EXPECT_NE(search, nullptr);
    if (!search) return nullptr;
    Press(search->createTeamButton.get());
    return ShownIdle<TeamCreateController>();
  }
  void TypeInto(UiInputField* field, const std::string& text) {
    Press(field->GameObject());
    field->SetText("");
    field->Type(text);
  }
  int Sent(int op) {
    const nlohmann::json stats = server_->Control("stats");
    int copies = 0;
    for (const auto& request : stats["requests"]) copies += request["op"] == op ? 1 : 0;
    return copies;
  }
};

TEST_F(TeamCreateOnlineTest, ARefusedFoundingKeepsTheFormAndALostAnswerEndsItOnce) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  const int op = static_cast<int>(wire::Operation::TEAM_CREATE);
  TeamCreateController* create = OpenCreate();
  ASSERT_NE(create, nullptr);
  TypeInto(create->teamNameInput.get(), "Night Owls");
  TypeInto(create->teamDescriptionInput.get(), "We race after dark");

  // Refused with the errors a founding meets: the player reads why, and the form stays with
  // what was typed and takes the next press.
  int sent = 0;
  for (const wire::ResponseError code :
       {wire::ResponseError::TEAM_NAME_IN_USE, wire::ResponseError::FORBIDDEN_WORDS_DETECTED,
        wire::ResponseError::TECHNICAL_ERROR}) {
    const std::string name(ClientServerException::ErrorName(code));
    SCOPED_TRACE(name);
    server_->Control(fmt::format("fault error_op {}:{}", op, static_cast<int>(code)));
    Press(create->GameObject()->Find("Button-Create"));
    EXPECT_EQ(ReadAndCloseAlert(), Localize(name));
    EXPECT_EQ(ShownIdle<TeamCreateController>(), create);
    EXPECT_EQ(create->teamNameInput->Text(), "Night Owls");
    EXPECT_FALSE(Saves()->Profile()->HasTeam());
    EXPECT_EQ(Sent(op), ++sent);
  }

  // The server founds the team and the answer is lost: the player is told it went through,
  // leads the team, and the form is gone instead of offering to found it again.
  server_->Control(fmt::format("fault drop_after_apply_op {}", op));
  Press(create->GameObject()->Find("Button-Create"));
  EXPECT_EQ(ReadAndCloseAlert(), Localize("labelAnswerLostApplied"));
  EXPECT_TRUE(Await([&] { return !Ui().GetScreen<TeamCreateController>(); }));
  EXPECT_NE(ShownIdle<LobbyScreen>(), nullptr);
  EXPECT_TRUE(Saves()->Profile()->IsTeamLeader());
  EXPECT_EQ(Sent(op), sent + 1);
}

}  // namespace
