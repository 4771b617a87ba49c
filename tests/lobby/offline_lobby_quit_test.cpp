// Leaving the offline game from the lobby: the question says that nothing of the run is kept.
#include <gtest/gtest.h>

#include "../career/offline_lobby_fixture.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "lobby/offline_leaving.h"
#include "offline/offline_mode_manager.h"
#include "tutorial/tutorials_manager.h"
#include "ui/screens/alert.h"
#include "ui/text/localization.h"
#include "wire/CustomizationVariant.h"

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

// Closing the window offline asks the same question first; closing again while it is up leaves.
TEST_F(OfflineLobbyQuitTest, ClosingTheWindowOfflineAsksFirstAndASecondCloseLeaves) {
  Frames(20);
  Alert* alert = Ui().GetAlert();
  ASSERT_FALSE(alert->Shown());
  EXPECT_TRUE(OfflineLeaving::AskBeforeClosing());
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  EXPECT_EQ(alert->message->Text(), Localize("labelConfirmExitOffline"));
  EXPECT_FALSE(OfflineLeaving::AskBeforeClosing());
  // Staying: the question goes and the game runs on.
  Click(alert->negativeButton.get());
  ASSERT_TRUE(Until([&] { return !alert->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_FALSE(runtime_.QuitRequested());
  // Asked again, the leave button quits.
  EXPECT_TRUE(OfflineLeaving::AskBeforeClosing());
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  Click(alert->positiveButton.get());
  ASSERT_TRUE(Until([&] { return runtime_.QuitRequested(); }));
}

// A new offline player is told once, when the lobby first comes up, that nothing is kept; the
// notice goes with its button and does not come back when the lobby is shown again.
TEST_F(OfflineLobbyQuitTest, ANewOfflinePlayerIsToldOnceThatNothingIsKept) {
  struct Played {
    ~Played() { OfflineModeManager::NewPlayersHavePlayedTheTutorials = true; }
  } restore;
  OfflineModeManager::NewPlayersHavePlayedTheTutorials = false;
  OfflineLeaving::ResetStartNotice();
  Alert* alert = Ui().GetAlert();
  auto lobbyUp = [&] {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    return lobby && lobby->Shown();
  };
  Ui().LoadScene(SceneName::Lobby);
  ASSERT_TRUE(Until([&] { return lobbyUp() && alert->Shown() && !alert->Fading(); }));
  const std::string told = alert->message->Text();
  EXPECT_EQ(told, Localize("labelOfflineProgressNotKept"));
  EXPECT_NE(told.find("keeps nothing"), std::string::npos) << told;
  Click(alert->positiveButton.get());
  ASSERT_TRUE(Until([&] { return !alert->Shown() && Ui().IsInputEnabled(); }));
  Ui().LoadScene(SceneName::Lobby);
  ASSERT_TRUE(Until([&] { return lobbyUp() && Ui().IsInputEnabled(); }));
  Frames(30);
  EXPECT_FALSE(alert->Shown());
}

// While the lobby's first tutorial holds the screen, the leave question asked by closing the
// window still takes a click; once it goes the tutorial has the screen again.
TEST_F(OfflineLobbyQuitTest, TheLeaveQuestionIsAnsweredByClickWhileATutorialRuns) {
  struct Played {
    ~Played() { OfflineModeManager::NewPlayersHavePlayedTheTutorials = true; }
  } restore;
  OfflineModeManager::NewPlayersHavePlayedTheTutorials = false;
  DependencyInjector::Resolve<OfflineModeManager>()->EnableOfflineMode(
      std::nullopt, wire::CustomizationVariant::S);
  OfflineLeaving::ResetStartNotice();
  Alert* alert = Ui().GetAlert();
  auto tutorials = DependencyInjector::Resolve<TutorialsManager>();
  Ui().LoadScene(SceneName::Lobby);
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  Click(alert->positiveButton.get());
  ASSERT_TRUE(Until([&] { return tutorials->IsTutorialActive() && !Ui().IsInputEnabled(); }));
  Frames(30);
  EXPECT_TRUE(OfflineLeaving::AskBeforeClosing());
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  Click(alert->negativeButton.get());
  ASSERT_TRUE(Until([&] { return !alert->Shown(); }));
  EXPECT_FALSE(runtime_.QuitRequested());
  Frames(5);
  EXPECT_TRUE(tutorials->IsTutorialActive());
  EXPECT_FALSE(Ui().IsInputEnabled()) << "the tutorial holds the screen again";
}

}  // namespace
