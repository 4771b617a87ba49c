// Leaving the offline game from the lobby: the question says that nothing of the run is kept.
#include <gtest/gtest.h>

#include "../career/offline_lobby_fixture.h"
#include "engine/ui/ui_text.h"
#include "ui/screens/alert.h"
#include "ui/text/localization.h"

namespace {

using OfflineLobbyQuitTest = career_testing::OfflineLobbyTest;

TEST_F(OfflineLobbyQuitTest, TheLeaveQuestionSaysTheOfflineGameKeepsNothing) {
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  ASSERT_NE(lobby, nullptr);
  ASSERT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Home);
  Frames(20);
  Escape();
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  const std::string asked = alert->message->Text();
  EXPECT_EQ(asked, Localize("labelConfirmExitOffline"));
  EXPECT_NE(asked.find("keeps nothing"), std::string::npos) << asked;
  Click(alert->negativeButton.get());
  ASSERT_TRUE(Until([&] { return !alert->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_FALSE(runtime_.QuitRequested());
}

}  // namespace
