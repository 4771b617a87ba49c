// The club tournament's briefing as the offline player meets it from the lobby's career page:
// the rival, the race count and the distance while the car may race; the standings by mouse
// and by keys; raced out, the countdown and the promoter's renewal.
#include "events/clan/event_club_tournament_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "career/briefings/event_widgets.h"
#include "career/briefings/opponent_view.h"
#include "career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
#include "events/clan/event_club_info_popup_screen.h"
#include "events/game_event_model.h"
#include "lobby/event_tiles.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_screen.h"
#include "player/profile/game_event.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/drawn_glyphs.h"
#include "upgrades/crew/promoter_controller.h"

namespace {

class EventClubTournamentScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  template <class T>
  bool Gone() {
    return Until([&] { return !Ui().GetScreen<T>(); });
  }
  EventClubTournamentScreen* OpenFromTheCareerPage() {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    if (!lobby) return nullptr;
    Click(lobby->GameObject()->Find("Pages/Page-Home/Hub/NavigationButtons/Button-5"));
    Frames(40);
    EventTile* tile = lobby->GetEventTile(LobbyPageType::Career, wire::EventType::CLAN_TOURNAMENT);
    if (!tile) return nullptr;
    Click(tile->GameObject());
    return WaitShown<EventClubTournamentScreen>();
  }
  SceneObject* Selected() { return Ui().InputModule()->Selected(); }
};

}  // namespace

TEST_F(EventClubTournamentScreenTest, FromTheTileTheRivalAndRaceShowAndTheStandingsOpenByMouse) {
  EventClubTournamentScreen* screen = OpenFromTheCareerPage();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->EventModel && screen->GameEvent);
  ASSERT_TRUE(screen->EventModel->IsRaceable);
  EXPECT_TRUE(screen->_opponent->GameObject()->ActiveInHierarchy());
  EXPECT_TRUE(screen->buttonRace->Interactable());
  EXPECT_FALSE(screen->_refreshButton->GameObject()->ActiveSelf());
  EXPECT_NE(
      screen->_eventStages->stageText->Text().find(std::to_string(screen->GameEvent->Race() + 1)),
      std::string::npos);
  EXPECT_FALSE(screen->_distanceText->Text().empty());

  Frames(30);
  Click(screen->_openStandingButton->GameObject());
  auto* popup = WaitShown<EventClubInfoPopupScreen>();
  ASSERT_TRUE(popup);
  // The offline clubs' standings: club 4 leads with 666 of 1300 points, club 1 has 234.
  ASSERT_TRUE(Until([&] { return !popup->_timeLeft->Text().empty(); }));
  EXPECT_EQ(popup->Bars().at(4)->_progressPercent->Text(), "51.2%");
  EXPECT_EQ(popup->Bars().at(1)->_progressPercent->Text(), "18%");
  Frames(30);
  Click(popup->GameObject()->Find("Dialog/Positive"));
  EXPECT_TRUE(Gone<EventClubInfoPopupScreen>());
  ASSERT_EQ(WaitShown<EventClubTournamentScreen>(), screen);
  Frames(30);
  Click(screen->_closeButton->GameObject());
  EXPECT_TRUE(Gone<EventClubTournamentScreen>());
}

// The standings' title starts inside the dialog's leaning left edge, clear of it, in the white
// of the other dialogs' titles: lime is the close button's alone.
TEST_F(EventClubTournamentScreenTest, TheStandingsTitleLiesInsideTheDialogsLeaningEdge) {
  ASSERT_TRUE(Ui().Open<EventClubTournamentScreen>());
  EventClubTournamentScreen* screen = WaitShown<EventClubTournamentScreen>();
  ASSERT_TRUE(screen);
  Frames(30);
  Click(screen->_openStandingButton->GameObject());
  auto* popup = WaitShown<EventClubInfoPopupScreen>();
  ASSERT_TRUE(popup);
  Frames(30);
  SceneObject* dialog = popup->GameObject()->Find("Dialog");
  const UiText* title = dialog->Find("Title")->GetComponent<UiText>();
  ASSERT_FALSE(title->Text().empty());
  EXPECT_EQ(ui::testing::GlyphCornersOff(*title, *dialog->GetComponent<UiPlate>(), 12), 0);
  EXPECT_EQ(title->Color(), UiColor{0xFFFFFFFF});
}

TEST_F(EventClubTournamentScreenTest, ByKeysTheStandingsOpenAndCloseAndEscapeLeaves) {
  ASSERT_TRUE(Ui().Open<EventClubTournamentScreen>());
  EventClubTournamentScreen* screen = WaitShown<EventClubTournamentScreen>();
  ASSERT_TRUE(screen);
  // From the race button the arrows go left to the close button, then to the standings.
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  EXPECT_EQ(Selected(), screen->_closeButton->GameObject());
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  ASSERT_EQ(Selected(), screen->_openStandingButton->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  auto* popup = WaitShown<EventClubInfoPopupScreen>();
  ASSERT_TRUE(popup);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Gone<EventClubInfoPopupScreen>());
  ASSERT_EQ(WaitShown<EventClubTournamentScreen>(), screen);
  Escape();
  EXPECT_TRUE(Gone<EventClubTournamentScreen>());
}

TEST_F(EventClubTournamentScreenTest, RacedOutTheCountdownShowsAndRenewOpensThePromotersClubRace) {
  ASSERT_TRUE(Ui().Open<EventClubTournamentScreen>());
  EventClubTournamentScreen* screen = WaitShown<EventClubTournamentScreen>();
  ASSERT_TRUE(screen && screen->EventModel);
  screen->EventModel->IsRaceable = false;
  screen->EventModel->NextActivationTime =
      DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp() + 3600;
  screen->InitBriefing();
  Frames(20);
  EXPECT_FALSE(screen->buttonRace->GameObject()->ActiveSelf());
  EXPECT_TRUE(screen->_refreshButton->GameObject()->ActiveInHierarchy());
  EXPECT_FALSE(screen->_eventTimer->timerText->Text().empty());
  Frames(30);
  Click(screen->_refreshButton->GameObject());
  EXPECT_TRUE(Gone<EventClubTournamentScreen>());
  auto* promoter = WaitShown<PromoterController>();
  ASSERT_TRUE(promoter);
  EXPECT_EQ(promoter->SelectedTab(), PromoterController::PromoterTab::UnlockEvents);
  EXPECT_EQ(promoter->SelectedEvent(), wire::EventType::CLAN_TOURNAMENT);
}

TEST_F(EventClubTournamentScreenTest, TheRewardsStripShowsWhatTheRaceAgainstTheRivalPays) {
  EventClubTournamentScreen* screen = OpenFromTheCareerPage();
  ASSERT_TRUE(screen && screen->EventModel && screen->EventModel->IsRaceable);
  NewRewardsView* rewards = screen->_rewardsView.get();
  ASSERT_TRUE(rewards);
  // The offline race pays a hundred in funds and, to a club member, one club point.
  ASSERT_TRUE(rewards->fundsText && rewards->teamPointsObject && rewards->teamPointsText);
  EXPECT_TRUE(rewards->fundsText->GameObject()->ActiveInHierarchy());
  EXPECT_NE(rewards->fundsText->Text().find("100"), std::string::npos)
      << rewards->fundsText->Text();
  EXPECT_TRUE(rewards->teamPointsObject->ActiveInHierarchy());
  EXPECT_EQ(rewards->teamPointsText->Text(), "1");
  // One point is "1 club point", not "1 club points".
  SceneObject* caption = rewards->teamPointsObject->Find("Caption");
  ASSERT_TRUE(caption && caption->GetComponent<UiText>());
  EXPECT_EQ(caption->GetComponent<UiText>()->Text(), "club point");
}
