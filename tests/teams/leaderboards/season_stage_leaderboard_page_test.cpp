// A season stage's group standings as the offline player opens them from the season screen:
// the qualification group with the ranks that qualify for the first league (shown, not
// opened), then a league group with the ways to the leagues above and below, each view asked
// for once, and back to the stage tiles with the player's place in the header. The zones'
// ranges and the trends against the last visit are checked on their own.
#include "teams/leaderboards/season_stage_leaderboard_page.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../../career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_text.h"
#include "events/league/league_tournament_screen.h"
#include "events/season_manager.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "teams/leaderboards/season_stage_header_controller.h"
#include "ui/canvas/canvas_group.h"
#include "ui/pixels.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/planimator.h"
#include "wire/LeaderboardEntry.h"
#include "wire/Season.h"
#include "wire/SeasonGroup.h"
#include "wire/SeasonLeagueConfig.h"
#include "wire/SeasonStageInfo.h"

namespace {

using PageState = SeasonStageLeaderboardPage::PageState;

class SeasonStageLeaderboardPageTest : public career_testing::OfflineLobbyTest {
 protected:
  LeagueTournamentScreen* OpenSeason(bool drift = false) {
    DependencyInjector::Resolve<SeasonManager>()->OpenLeagueTournamentScreen(drift);
    LeagueTournamentScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<LeagueTournamentScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    return screen;
  }
  // The standings button, pressed with the mouse.
  SeasonStageLeaderboardPage* OpenStandings(LeagueTournamentScreen* screen) {
    EXPECT_TRUE(screen->leaderboardButtonRoot->ActiveInHierarchy());
    Click(screen->leaderboardButton->GameObject());
    SeasonStageLeaderboardPage* page = screen->leaderboardPage.get();
    EXPECT_TRUE(
        Until([&] { return page->GameObject()->ActiveInHierarchy() && !page->Rows().empty(); }));
    EXPECT_TRUE(Settled(page));
    Frames(2);
    return page;
  }
  // The view is filled and faded in: the page's fade has played out.
  bool Settled(SeasonStageLeaderboardPage* page) {
    return Until([&] { return page->planimator && !page->planimator->Playing(); });
  }
  static int Own(const std::vector<SeasonStageLeaderboardEntryController*>& rows) {
    const int64_t own = DependencyInjector::Resolve<Settings>()->Profile()->Id();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i]->UserId() == own) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(SeasonStageLeaderboardPageTest, TheQualificationShowsWhoQualifiesButDoesNotOpenTheLeague) {
  LeagueTournamentScreen* screen = OpenSeason();
  ASSERT_TRUE(screen);
  SeasonStageLeaderboardPage* page = OpenStandings(screen);
  auto seasons = DependencyInjector::Resolve<SeasonManager>();
  EXPECT_EQ(page->State(), PageState::Qualification);
  EXPECT_FALSE(screen->stagesRoot->ActiveSelf());
  auto rows = page->Rows();
  ASSERT_EQ(rows.size(), 100u);
  EXPECT_EQ(Own(rows), 59);
  // Only the next league is offered, with the ranks that qualify, and it stays shut.
  EXPECT_FALSE(page->previousLeagueController->Offered());
  ASSERT_TRUE(page->nextLeagueController->Offered());
  EXPECT_FALSE(page->nextLeagueController->Clickable());
  const auto up = seasons->GetLeagueOrQualificationUpRank(false, std::nullopt);
  ASSERT_TRUE(up && *up >= 0);
  EXPECT_EQ(page->nextLeagueController->rangeRanksText->Text(),
            *SeasonStageLeaderboardPage::UpRangeText(
                up, seasons->GetLeagueOrQualificationConfig(false, std::nullopt)));
  EXPECT_EQ(page->nextLeagueController->buttonText->Text(),
            SeasonManager::GetLeagueName(seasons->GetFirstLeague(false)));
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->LeagueUpHighlighted(), static_cast<int32_t>(i) <= *up) << i;
    EXPECT_FALSE(rows[i]->LeagueDownHighlighted()) << i;
  }
  // The next league's line runs down from its button to the middle of the qualifying rows.
  SceneObject* down = page->nextLeagueController->bottomLineRoot.get();
  EXPECT_TRUE(down->ActiveSelf());
  EXPECT_GT(down->GetComponent<UiRect>()->Size().y, 100);
  EXPECT_EQ(page->nextLeagueController->topLineRoot->GetComponent<UiRect>()->Size().y, 0);
  // The qualification's header: no league name, the player's place.
  EXPECT_FALSE(screen->headerController->leagueNameRoot->ActiveSelf());
  EXPECT_TRUE(screen->headerController->playerRoot->ActiveSelf());
  EXPECT_EQ(screen->headerController->playerRankText->Text(), "60");
  const int requests = page->Requests();
  Frames(15);
  Click(page->nextLeagueController->button->GameObject());
  Frames(3);
  EXPECT_EQ(page->State(), PageState::Qualification);
  EXPECT_EQ(page->Requests(), requests);

  // Back by keys: the tiles again, the header keeping the player's place.
  Escape();
  ASSERT_TRUE(Until([&] { return screen->stagesRoot->ActiveSelf(); }));
  EXPECT_FALSE(screen->leaderboardRoot->ActiveSelf());
  EXPECT_EQ(screen->headerController->playerRankText->Text(), "60");
  EXPECT_TRUE(screen->headerController->playerRoot->ActiveSelf());
}

// The button to the next league shows that league's icon on a ground of the league's own
// colour, the colour its range of qualifying ranks is drawn in.
TEST_F(SeasonStageLeaderboardPageTest, TheNextLeaguesIconStandsOnTheLeaguesColour) {
  LeagueTournamentScreen* screen = OpenSeason();
  ASSERT_TRUE(screen);
  SeasonStageLeaderboardPage* page = OpenStandings(screen);
  SeasonStageLeaderboardLeagueController* next = page->nextLeagueController.get();
  ASSERT_TRUE(next && next->Offered());
  ASSERT_TRUE(next->iconBackgroundImage) << "the league's icon has no ground";
  const auto league = DependencyInjector::Resolve<SeasonManager>()->GetFirstLeague(false);
  const UiColor colour = screen->headerController->GetLeagueOrQualificationColor(league);
  EXPECT_EQ(next->iconBackgroundImage->Color(), colour);
  EXPECT_EQ(next->rangeRanksImage->Color(), colour);
  Frames(5);
  const ui::Image frame = Render();
  ui::SavePng(frame, std::string(STREVO_BINARY_DIR) + "/ui_season_stage_league_ground.png");
  // Drawn: beside the icon, inside the ground, the league's colour.
  const ui::Rect ground =
      next->iconBackgroundImage->GameObject()->GetComponent<UiRect>()->WorldRect();
  const float scale = Ui().Canvas()->Scale();
  const int x = static_cast<int>((ground.x0 + 3) * scale),
            y = static_cast<int>((ground.y0 + ground.y1) / 2 * scale);
  ASSERT_TRUE(x >= 0 && y >= 0 && x < frame.width && y < frame.height);
  const uint32_t p = frame.At(x, y);
  EXPECT_LE(ui::testing::ChannelGap(p, colour.rgba), 12)
      << std::hex << p << " against " << colour.rgba;
}

TEST_F(SeasonStageLeaderboardPageTest, ALeagueGroupStepsUpAndBackWithoutAskingTwice) {
  // Past the drift qualification, in the third bronze group; the offline drift stage runs
  // today, and its leagues are bronze and silver.
  auto seasons = DependencyInjector::Resolve<SeasonManager>();
  auto season = seasons->Season();
  season->SetDriftQualification(nullptr);
  season->DriftGroup()->SetLeague(wire::SeasonLeague::BRONZE);
  season->DriftGroup()->SetGroupNumber(3);
  Frames(20);
  LeagueTournamentScreen* screen = OpenSeason(/*drift=*/true);
  ASSERT_TRUE(screen);
  SeasonStageLeaderboardPage* page = OpenStandings(screen);
  ASSERT_EQ(page->State(), PageState::PlayerLeague);
  EXPECT_EQ(page->CurrentLeagueOrQualification(), wire::SeasonLeague::BRONZE);
  EXPECT_EQ(screen->headerController->playerGroupText->Text(), Localize("labelSeasonGroup", 3));
  EXPECT_FALSE(page->previousLeagueController->Offered());
  EXPECT_TRUE(page->nextLeagueController->Clickable());
  // A row never carries both marks.
  for (auto* row : page->Rows())
    EXPECT_FALSE(row->LeagueUpHighlighted() && row->LeagueDownHighlighted());
  EXPECT_EQ(page->Requests(), 1);

  // Up with the mouse: the league above, without the player's place or a pinned row of his.
  // A press right after the last one is taken for a double tap and dropped.
  Frames(15);
  Click(page->nextLeagueController->button->GameObject());
  ASSERT_TRUE(Until([&] { return page->State() == PageState::LeagueUp && !page->Rows().empty(); }));
  ASSERT_TRUE(Settled(page));
  Frames(2);
  EXPECT_EQ(page->Requests(), 2);
  EXPECT_EQ(page->CurrentLeagueOrQualification(), wire::SeasonLeague::SILVER);
  EXPECT_FALSE(screen->headerController->playerRoot->ActiveSelf());
  EXPECT_FALSE(page->list->TopPlayerEntryShown());
  EXPECT_FALSE(page->list->BottomPlayerEntryShown());
  EXPECT_TRUE(page->previousLeagueController->Clickable());
  EXPECT_FALSE(page->nextLeagueController->Offered());

  // Back down by keys: the stored group again, no new request. Right after the mouse the first
  // Return only shows the ring on the button.
  Ui().InputModule()->SetSelected(page->previousLeagueController->button->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(3);
  EXPECT_EQ(page->State(), PageState::LeagueUp);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(3);
  ASSERT_TRUE(Settled(page));
  EXPECT_EQ(page->State(), PageState::PlayerLeague);
  EXPECT_EQ(page->Requests(), 2);
  EXPECT_TRUE(screen->headerController->playerRoot->ActiveSelf());
}

// The league button pressed by the keys is gone in the group it opens: the keys stand on the
// button that leads back, never on a hidden one, so Return goes up and back again.
TEST_F(SeasonStageLeaderboardPageTest, TheKeysStepUpAndBackOnTheLeagueButtons) {
  auto season = DependencyInjector::Resolve<SeasonManager>()->Season();
  season->SetDriftQualification(nullptr);
  season->DriftGroup()->SetLeague(wire::SeasonLeague::BRONZE);
  season->DriftGroup()->SetGroupNumber(3);
  Frames(20);
  LeagueTournamentScreen* screen = OpenSeason(/*drift=*/true);
  ASSERT_TRUE(screen);
  SeasonStageLeaderboardPage* page = OpenStandings(screen);
  ASSERT_EQ(page->State(), PageState::PlayerLeague);
  CanvasInputModule* input = Ui().InputModule();
  SceneObject* up = page->nextLeagueController->button->GameObject();
  SceneObject* back = page->previousLeagueController->button->GameObject();
  input->SetSelected(up);
  Frames(15);
  // Chosen before any key, the button wears no ring: the first Return shows it.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(3);
  EXPECT_EQ(page->State(), PageState::PlayerLeague);
  Frames(15);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return page->State() == PageState::LeagueUp && !page->Rows().empty(); }));
  ASSERT_TRUE(Settled(page));
  Frames(2);
  EXPECT_FALSE(up->ActiveInHierarchy());
  EXPECT_EQ(input->Selected(), back) << "the keys stand on a hidden button";
  Frames(15);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return page->State() == PageState::PlayerLeague; }));
  ASSERT_TRUE(Settled(page));
  Frames(2);
  EXPECT_EQ(input->Selected(), up);
}

// Back from the standings, where the keys stood on a league button, they stand on the button
// that opened them: the next Return opens the standings again instead of finding no control.
TEST_F(SeasonStageLeaderboardPageTest, BackFromTheStandingsTheKeysStandOnTheirButton) {
  auto season = DependencyInjector::Resolve<SeasonManager>()->Season();
  season->SetDriftQualification(nullptr);
  season->DriftGroup()->SetLeague(wire::SeasonLeague::BRONZE);
  season->DriftGroup()->SetGroupNumber(3);
  Frames(20);
  LeagueTournamentScreen* screen = OpenSeason(/*drift=*/true);
  ASSERT_TRUE(screen);
  SeasonStageLeaderboardPage* page = OpenStandings(screen);
  CanvasInputModule* input = Ui().InputModule();
  input->SetSelected(page->nextLeagueController->button->GameObject());
  Frames(15);
  Tap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  ASSERT_TRUE(Until([&] { return screen->stagesRoot->ActiveInHierarchy(); }));
  Frames(2);
  EXPECT_EQ(input->Selected(), screen->leaderboardButton->GameObject());
  Frames(15);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return screen->leaderboardRoot->ActiveInHierarchy(); }))
      << "Return found no control";
}

TEST_F(SeasonStageLeaderboardPageTest, AnotherLeaguesStandingsFadeOutAndIn) {
  auto season = DependencyInjector::Resolve<SeasonManager>()->Season();
  season->SetDriftQualification(nullptr);
  season->DriftGroup()->SetLeague(wire::SeasonLeague::BRONZE);
  season->DriftGroup()->SetGroupNumber(3);
  Frames(20);
  LeagueTournamentScreen* screen = OpenSeason(/*drift=*/true);
  ASSERT_TRUE(screen);
  SeasonStageLeaderboardPage* page = OpenStandings(screen);
  auto* fade = page->list->GameObject()->GetComponent<CanvasGroup>();
  ASSERT_NE(fade, nullptr);
  ASSERT_TRUE(Until([&] { return fade->Alpha() == 1.0f; }));
  Frames(15);
  Click(page->nextLeagueController->button->GameObject());
  // The group fades away while the league above comes, and back once its rows are in.
  float lowest = 1;
  for (int frame = 0; frame < 60; ++frame) {
    Frame();
    lowest = std::min(lowest, fade->Alpha());
  }
  EXPECT_LT(lowest, 0.2f);
  ASSERT_TRUE(Until([&] { return fade->Alpha() == 1.0f; }));
  EXPECT_EQ(page->CurrentLeagueOrQualification(), wire::SeasonLeague::SILVER);
  EXPECT_FALSE(page->Rows().empty());
}

TEST(SeasonStageLeaderboardRangesTest, ZonesReadAsTheRanksThatMove) {
  auto config = New<wire::SeasonLeagueConfig>();
  config->SetGroupSize(50);
  using P = SeasonStageLeaderboardPage;
  struct Case {
    std::optional<int32_t> up, down;
    std::optional<std::string> upText, downText;
  } cases[] = {
      {4, 40, "1-5", "41-50"},               // top 10 %, tail 20 %
      {0, 49, "1", "50"},                    // one rises, one drops
      {-1, 50, std::nullopt, std::nullopt},  // nobody moves
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(P::UpRangeText(c.up, config), c.upText);
    EXPECT_EQ(P::DownRangeText(c.down, config), c.downText);
  }
  EXPECT_EQ(P::UpRangeText(4, nullptr), std::nullopt);
}

TEST(SeasonStageLeaderboardTrendsTest, ARacerWhoClimbedOrFellSinceTheLastVisitIsMarked) {
  auto entries = New<List<Ptr<wire::LeaderboardEntry>>>();
  auto add = [&](int rank, int64_t user, std::optional<bool> server) {
    auto e = New<wire::LeaderboardEntry>();
    e->SetRank(rank);
    e->SetUserId(user);
    if (server) e->SetRankImproved(*server);
    entries->Add(e);
    return e;
  };
  auto climbed = add(5, 70, std::nullopt);  // 7th last time
  auto same = add(6, 60, false);            // 6th both times: the server's mark stays
  auto fell = add(7, 20, std::nullopt);     // 2nd last time
  auto fresh = add(8, 99, std::nullopt);    // not seen before
  SeasonStageLeaderboardPage::ApplyTrends({10, 20, 30, 40, 50, 60, 70}, entries);
  ASSERT_TRUE(climbed->HasRankImproved());
  EXPECT_TRUE(climbed->RankImproved());
  EXPECT_TRUE(same->HasRankImproved());
  EXPECT_FALSE(same->RankImproved());
  ASSERT_TRUE(fell->HasRankImproved());
  EXPECT_FALSE(fell->RankImproved());
  EXPECT_FALSE(fresh->HasRankImproved());
}

}  // namespace
