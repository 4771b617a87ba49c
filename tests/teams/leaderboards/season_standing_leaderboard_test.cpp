// The season's standings as an offline player reaches them: the lobby's season tile opens the
// season's prize blocks and racers, the player's own row and block pinned at the bottom until
// they are scrolled into view and at the top once past; the previous season's button shows the
// finished season without trends and the current season's button comes back without a new
// request. Rows tell teams from clans and clan-less racers.
#include "teams/leaderboards/season_standing_leaderboard_screen.h"

#include <gtest/gtest.h>

#include "../../ui/ui_test_fixture.h"
#include "core/settings/player_prefs.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_screen.h"
#include "lobby/side_panels.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_screens_fixture.h"
#include "platform/preference_store.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/canvas/running_line.h"
#include "ui/screens/scene_initializer.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/planimator.h"
#include "wire/LeaderboardEntry.h"
#include "wire/PlacePrize.h"
#include "wire/Prize.h"
#include "wire/SeasonLeaderboard.h"
#include "wire/SeasonLeaderboardResponse.h"
#include "wire/TeamLogo.h"

namespace {

class SeasonStandingLeaderboardTest : public offline_testing::OfflineScreensTest {
 protected:
  void SetUp() override {
    OfflineScreensTest::SetUp();
    SceneInitializer::AppStartInitialized = true;
  }

  // The season's top tile of the lobby opened on its seasons page; null without the page.
  LobbySeasonLeaderboardTile* SeasonsTile() {
    DependencyInjector::Resolve<Settings>()->LastLobbyPageIndex = 1;
    LobbyScreen* lobby = Ui().Open<LobbyScreen>();
    EXPECT_TRUE(Until([&] { return lobby->Shown() && lobby->InitCompleted(); }));
    lobby->GoToPageByType(LobbyPageType::Seasons);
    auto* seasons = dynamic_cast<LobbyPageSeasons*>(lobby->GetLobbyPage(LobbyPageType::Seasons));
    EXPECT_NE(seasons, nullptr);
    return seasons ? seasons->seasonLeaderboardTile.get() : nullptr;
  }
  // The strip of the season's top on the lobby's seasons page, once its tile is shown.
  RunningLine* OpenTheSeasonStrip() {
    LobbySeasonLeaderboardTile* tile = SeasonsTile();
    if (!tile) return nullptr;
    EXPECT_TRUE(Until([&] { return tile->Shown() != nullptr; }));
    RunningLine* line = tile->topRunningLine.get();
    EXPECT_TRUE(line && line->mask);
    return line && line->mask ? line : nullptr;
  }

  // The lobby's seasons page, and the standings opened from its tile by a click.
  SeasonStandingLeaderboardScreen* OpenFromTheLobby() {
    LobbySeasonLeaderboardTile* tile = SeasonsTile();
    if (!tile) return nullptr;
    EXPECT_TRUE(Until([&] { return tile->Shown() != nullptr && Ui().IsInputEnabled(); }));
    Frames(30);
    Click(tile->GameObject());
    SeasonStandingLeaderboardScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<SeasonStandingLeaderboardScreen>();
      return screen && screen->Shown() && !screen->Loading() && Ui().IsInputEnabled();
    }));
    EXPECT_TRUE(ListSettled(screen));
    Frames(2);
    return screen;
  }

  // The standings are filled and faded in: the list's fade has played out.
  bool ListSettled(SeasonStandingLeaderboardScreen* screen) {
    return Until([&] {
      Planimator* animator = screen ? screen->GetPlanimator() : nullptr;
      return animator && !animator->Playing();
    });
  }

  static int PlayerIndex(const std::vector<SeasonLeaderboardEntryController*>& rows) {
    const int64_t own = DependencyInjector::Resolve<Settings>()->Profile()->Id();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i]->UserId() == own) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(SeasonStandingLeaderboardTest, TheSeasonTileDrawsTheSeasonPointMarkAsItsIcon) {
  LobbySeasonLeaderboardTile* tile = SeasonsTile();
  ASSERT_NE(tile, nullptr);
  ASSERT_TRUE(Until([&] { return tile->Shown() != nullptr; }));
  UiRect* content = tile->topRunningLine->ContentRoot();
  ASSERT_NE(content, nullptr);
  int rows = 0;
  for (const auto& child : content->GameObject()->Children()) {
    auto* row = child->GetComponent<SeasonTileLeaderboardEntryController>();
    if (!row) continue;
    ++rows;
    // The mark is a picture of the game's fonts only when the label reads its marks; else a
    // stray letter stands before the number.
    const std::string points = row->seasonPointsText->Text();
    EXPECT_EQ(points.rfind("ª", 0), 0u) << points;
    EXPECT_TRUE(row->seasonPointsText->codes);
    EXPECT_FALSE(row->nameText->codes);
  }
  EXPECT_GE(rows, 5);
}

// The strip of the season's top runs round: long after the page opened, its entries still pass
// through the window, and none is lost on the way.
TEST_F(SeasonStandingLeaderboardTest, TheSeasonStripRunsRoundAndNeverEmpties) {
  RunningLine* line = OpenTheSeasonStrip();
  ASSERT_NE(line, nullptr);
  SceneObject* content = line->ContentRoot()->GameObject();
  const size_t items = content->Children().size();
  ASSERT_GE(items, 6u);
  auto visible = [&] {
    const ui::Rect m = line->mask->WorldRect();
    int n = 0;
    for (const auto& child : content->Children()) {
      const ui::Rect r = child->GetComponent<UiRect>()->WorldRect();
      if (r.x1 > m.x0 && r.x0 < m.x1) ++n;
    }
    return n;
  };
  // A minute and a half at the strip's speed: several times round.
  for (int second = 0; second < 90; ++second) {
    Frames(60);
    ASSERT_GT(visible(), 0) << "after " << second + 1 << " s";
  }
  EXPECT_EQ(content->Children().size(), items);
}

// Entries come into the strip and leave it fading: a name cut at the window's edge never stands
// there as a stray letter or two.
TEST_F(SeasonStandingLeaderboardTest, TheSeasonStripFadesItsEntriesAtBothEnds) {
  RunningLine* line = OpenTheSeasonStrip();
  ASSERT_NE(line, nullptr);
  const float scale = Ui().Canvas()->Scale();
  int bright = 0;
  // Eight seconds of the strip, every tenth of a second: letters pass both ends many times.
  for (int step = 0; step < 80; ++step) {
    Frames(6);
    const ui::Image picture = Render();
    const ui::Rect m = line->mask->ClipWorldRect();
    const int y0 = static_cast<int>(m.Center().y * scale) - 12;
    for (int x : {static_cast<int>(m.x0 * scale) + 1, static_cast<int>(m.x1 * scale) - 2}) {
      for (int y = y0; y < y0 + 24; ++y) {
        // The tile behind is pink to violet: white, ice and gold letters are the green ones.
        if (((picture.At(x, y) >> 16) & 0xFF) > 150) ++bright;
      }
    }
  }
  // Cut hard, the ends show letters in several hundred of these pixels; faded, a flag's
  // brightest edge may still show in a handful.
  EXPECT_LT(bright, 24) << "letters drawn whole at the strip's ends";
}

TEST_F(SeasonStandingLeaderboardTest, TheSeasonTileOpensTheStandingsWithThePlayerPinnedUntilSeen) {
  SeasonStandingLeaderboardScreen* screen = OpenFromTheLobby();
  ASSERT_NE(screen, nullptr);
  SeasonLeaderboardList* list = screen->list.get();
  auto rows = list->Rows();
  // The offline season rewards the top five and the top hundred: two blocks hold all rows.
  ASSERT_EQ(rows.size(), 100u);
  EXPECT_EQ(rows[0]->rankText->Text(), "1");
  EXPECT_EQ(rows[0]->Parent(), rows[4]->Parent());
  EXPECT_NE(rows[4]->Parent(), rows[5]->Parent());
  EXPECT_EQ(rows[5]->Parent(), rows[99]->Parent());
  const int own = PlayerIndex(rows);
  ASSERT_EQ(own, 59);
  EXPECT_EQ(rows[own]->backgroundImage->Color(), list->backgroundPlayerEntryColor);
  // Backgrounds alternate over the whole list, across the blocks.
  EXPECT_EQ(rows[4]->backgroundImage->Color(), list->backgroundEvenEntryColor);
  EXPECT_EQ(rows[5]->backgroundImage->Color(), list->backgroundOddEntryColor);
  EXPECT_EQ(screen->headerNameNumberText->Text(), Localize("labelSeasonNumber", 1));
  EXPECT_TRUE(screen->headerPrefixTimeLeftRoot->ActiveSelf());
  EXPECT_TRUE(screen->previousSeasonButtonRoot->ActiveSelf());
  EXPECT_FALSE(screen->currentSeasonButtonRoot->ActiveSelf());
  // Far below: the player's row and its prize block sit pinned at the bottom edge.
  EXPECT_TRUE(list->BottomPlayerEntryShown());
  EXPECT_FALSE(list->TopPlayerEntryShown());
  EXPECT_TRUE(list->BottomPlayerPlacePrizeShown());
  // Rows far out of view are off.
  EXPECT_TRUE(rows[0]->IsVisible());
  EXPECT_FALSE(rows[99]->IsVisible());

  // Dragged to the end with the mouse: the player's row went by and is pinned at the top.
  UiRect* board = list->Viewport();
  for (int pass = 0; pass < 24; ++pass) {
    glm::vec2 from = CentreOf(board->GameObject()) + glm::vec2(0, 120);
    Frame({Mouse(SDL_MOUSEMOTION, from), Mouse(SDL_MOUSEBUTTONDOWN, from)});
    for (int step = 1; step <= 8; ++step)
      Frame({Mouse(SDL_MOUSEMOTION, from - glm::vec2(0, 30.0f * step))});
    Frame({Mouse(SDL_MOUSEBUTTONUP, from - glm::vec2(0, 240))});
  }
  Frames(120);
  EXPECT_TRUE(rows[99]->IsVisible());
  EXPECT_FALSE(rows[0]->IsVisible());
  EXPECT_TRUE(list->TopPlayerEntryShown());
  EXPECT_FALSE(list->BottomPlayerEntryShown());
  EXPECT_FALSE(list->BottomPlayerPlacePrizeShown());
}

TEST_F(SeasonStandingLeaderboardTest, KeysSwitchToThePreviousSeasonAndBackWithoutAnotherRequest) {
  SeasonStandingLeaderboardScreen* screen = OpenFromTheLobby();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->Requests(), 1);
  // The running season shows the server's trends.
  auto rows = screen->list->Rows();
  int marked = 0;
  for (auto* row : rows) marked += row->Trend() != '*';
  EXPECT_GT(marked, 0);

  // Down walks the rows and keeps the selected one in view.
  Ui().InputModule()->SetSelected(rows[0]->GameObject());
  for (int i = 0; i < 12; ++i) {
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(10);
  }
  Frames(2);
  ASSERT_EQ(Ui().InputModule()->Selected(), rows[12]->GameObject());
  Ui().Canvas()->Rebuild();
  const ui::Rect view = screen->list->Viewport()->WorldRect();
  const ui::Rect row = rows[12]->RectTransform()->WorldRect();
  EXPECT_GE(row.y0, view.y0 - 1);
  EXPECT_LE(row.y1, view.y1 + 1);

  // The previous season's button by keys.
  Ui().InputModule()->SetSelected(screen->previousSeasonButton->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] {
    return !screen->Loading() &&
           screen->Response(SeasonStandingLeaderboardScreen::ScreenMode::PreviousSeason);
  }));
  ASSERT_TRUE(ListSettled(screen));
  Frames(2);
  EXPECT_EQ(screen->Mode(), SeasonStandingLeaderboardScreen::ScreenMode::PreviousSeason);
  EXPECT_EQ(screen->Requests(), 2);
  EXPECT_FALSE(screen->previousSeasonButtonRoot->ActiveSelf());
  EXPECT_TRUE(screen->currentSeasonButtonRoot->ActiveSelf());
  // A finished season: no countdown, no trends.
  EXPECT_EQ(screen->headerTimeLeftText->Text(), Localize("labelSeasonOver"));
  EXPECT_FALSE(screen->headerPrefixTimeLeftRoot->ActiveSelf());
  for (auto* r : screen->list->Rows()) EXPECT_EQ(r->Trend(), '*');

  Ui().InputModule()->SetSelected(screen->currentSeasonButton->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(3);
  ASSERT_TRUE(ListSettled(screen));
  EXPECT_EQ(screen->Mode(), SeasonStandingLeaderboardScreen::ScreenMode::CurrentSeason);
  EXPECT_EQ(screen->Requests(), 2);
  EXPECT_TRUE(screen->previousSeasonButtonRoot->ActiveSelf());
  marked = 0;
  for (auto* r : screen->list->Rows()) marked += r->Trend() != '*';
  EXPECT_GT(marked, 0);

  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<SeasonStandingLeaderboardScreen>(); }));
}

// How much the standings' area of a picture differs from another picture of it.
double ListDifference(const ui::Image& a, const ui::Image& b, const ui::Rect& area, float scale) {
  double sum = 0;
  int n = 0;
  for (int y = static_cast<int>(area.y0 * scale); y < static_cast<int>(area.y1 * scale); y += 4)
    for (int x = static_cast<int>(area.x0 * scale); x < static_cast<int>(area.x1 * scale); x += 4) {
      if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
      const uint32_t p = a.At(x, y), q = b.At(x, y);
      for (int shift = 8; shift < 32; shift += 8)
        sum +=
            std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
      ++n;
    }
  return n ? sum / n : 0;
}

TEST_F(SeasonStandingLeaderboardTest, AnotherSeasonsStandingsFadeOutAndInByMouse) {
  SeasonStandingLeaderboardScreen* screen = OpenFromTheLobby();
  ASSERT_NE(screen, nullptr);
  auto* fade = screen->list->GameObject()->GetComponent<CanvasGroup>();
  ASSERT_NE(fade, nullptr);
  ASSERT_TRUE(Until([&] { return fade->Alpha() == 1.0f; }));
  const ui::Rect area = screen->list->GameObject()->GetComponent<UiRect>()->WorldRect();
  const float scale = Ui().Canvas()->Scale();
  const ui::Image before = Render();
  ui::SavePng(before, std::string(STREVO_BINARY_DIR) + "/ui_season_standings_before.png");

  Click(screen->previousSeasonButton->GameObject());
  // The list fades away while the other season's standings come, and back once they are in.
  float lowest = 1;
  double darkest = 0;
  for (int frame = 0; frame < 60; ++frame) {
    Frame();
    if (fade->Alpha() < lowest) {
      lowest = fade->Alpha();
      const ui::Image during = Render();
      darkest = ListDifference(before, during, area, scale);
      if (lowest < 0.5f)
        ui::SavePng(during, std::string(STREVO_BINARY_DIR) + "/ui_season_standings_fading.png");
    }
  }
  EXPECT_LT(lowest, 0.2f);
  EXPECT_GT(darkest, 8.0) << "the fade shows in the picture";
  ASSERT_TRUE(Until([&] { return fade->Alpha() == 1.0f && !screen->Loading(); }));
  EXPECT_EQ(screen->Mode(), SeasonStandingLeaderboardScreen::ScreenMode::PreviousSeason);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_season_standings_previous.png");
}

// A list filled by hand: teams, clans and neither; a player given only apart from the list;
// ranks below the last prize; no prizes at all.
TEST_F(SeasonStandingLeaderboardTest, RowsTellTeamsFromClansAndThePlayerOutsideStaysAtTheBottom) {
  auto* screen = Ui().Open<SeasonStandingLeaderboardScreen>();
  ASSERT_TRUE(Until([&] { return screen->Shown() && !screen->Loading(); }));
  SeasonLeaderboardList* list = screen->list.get();
  auto entry = [](int rank, int64_t user) {
    auto e = New<wire::LeaderboardEntry>();
    e->SetRank(rank);
    e->SetUserId(user);
    e->SetName("Racer <b>" + std::to_string(rank) + "</b>");
    return e;
  };
  auto board = New<wire::SeasonLeaderboard>();
  auto entries = New<List<Ptr<wire::LeaderboardEntry>>>();
  auto team = entry(1, 11);
  team->SetTeamId(5);
  team->SetTeamName("Night Owls");
  auto logoless = entry(2, 12);
  logoless->SetTeamId(6);
  logoless->SetTeamName("Bare");
  logoless->SetSeasonPoints(420);
  auto clan = entry(3, 13);
  clan->SetClanId(7);
  auto none = entry(4, 14);
  none->SetHiddenProfile(true);
  team->SetTeamLogo(New<wire::TeamLogo>());
  for (auto& e : {team, logoless, clan, none}) entries->Add(e);
  board->SetLeaderboard(entries);
  const int64_t own = DependencyInjector::Resolve<Settings>()->Profile()->Id();
  auto player = entry(900, own);
  board->SetPlayer(player);
  auto prizes = New<List<Ptr<wire::PlacePrize>>>();
  auto prize = New<wire::PlacePrize>();
  prize->SetPlace(2);
  prizes->Add(prize);

  auto content = list->Init<SeasonStandingLeaderboardEntryController>(prizes, board);
  ASSERT_EQ(content.EntriesControllers.size(), 4u);
  // A single prize block takes every row, even those ranked below its place.
  EXPECT_EQ(content.EntriesControllers[0]->Parent(), content.EntriesControllers[3]->Parent());
  auto* rows = content.EntriesControllers.data();
  EXPECT_TRUE(rows[0]->teamLogoRoot->ActiveSelf());
  EXPECT_EQ(rows[0]->teamOrClanNameText->Text(), "Night Owls");
  EXPECT_FALSE(rows[1]->teamLogoRoot->ActiveSelf());
  EXPECT_EQ(rows[1]->teamOrClanNameText->Text(), "Bare");
  EXPECT_EQ(rows[1]->seasonPointsText->Text(), "ª420");
  EXPECT_EQ(rows[2]->teamOrClanNameText->Text(), Localize("clan7"));
  EXPECT_FALSE(rows[2]->teamLogoRoot->ActiveSelf());
  EXPECT_EQ(rows[3]->teamOrClanNameText->Text(), Localize("labelNotAClanMember"));
  EXPECT_EQ(rows[3]->seasonPointsText->Text(), "");
  // Names are shown as typed: markup draws nothing.
  EXPECT_FALSE(rows[0]->nameText->rich);
  EXPECT_FALSE(rows[0]->nameText->codes);
  EXPECT_FALSE(rows[0]->teamOrClanNameText->rich);
  // The player apart from the list: one copy, pinned at the bottom for good.
  EXPECT_EQ(content.PlayerEntry, player);
  EXPECT_EQ(content.TopPlayerEntryController, nullptr);
  ASSERT_NE(content.BottomPlayerEntryController, nullptr);
  EXPECT_TRUE(list->BottomPlayerEntryShown());
  EXPECT_FALSE(list->BottomPlayerPlacePrizeShown());
  EXPECT_EQ(content.BottomPlayerEntryController->rankText->Text(), "900");

  // Without prizes nothing is listed; the player's own standing still shows.
  auto bare = list->Init<SeasonStandingLeaderboardEntryController>(nullptr, board);
  EXPECT_TRUE(bare.EntriesControllers.empty());
  EXPECT_TRUE(list->BottomPlayerEntryShown());
}

TEST(SeasonLeaderboardPrizesTest, ItemsComeInTheirKindsOrderAfterEveryOtherKind) {
  // The order of kinds, each kind keeping the order it came in.
  auto prize = New<wire::Prize>();
  prize->SetPremiumFunds(5);
  prize->SetFunds(100);
  prize->SetSeasonPoints(3);
  auto items = SeasonLeaderboardPlacePrizeController::ExtractPrizes(prize);
  ASSERT_EQ(items->size(), 3u);
  EXPECT_NE(dynamic_cast<PrizeViewWrappers::PrizeFunds*>((*items)[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<PrizeViewWrappers::SeasonPoint*>((*items)[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<PrizeViewWrappers::PrizePremiumFunds*>((*items)[2].get()), nullptr);
  EXPECT_TRUE(SeasonLeaderboardPlacePrizeController::ExtractPrizes(nullptr)->empty());
}

}  // namespace

// A keys-only player reaches the previous season's button: up from the list's first row, or
// right from there, leads to it (the arrows once stopped on the first row); it opens the season
// it names.
TEST_F(SeasonStandingLeaderboardTest, ArrowsReachThePreviousSeasonsButtonFromTheList) {
  SeasonStandingLeaderboardScreen* screen = OpenFromTheLobby();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->previousSeasonButtonRoot->ActiveSelf());
  auto rows = screen->list->Rows();
  ASSERT_FALSE(rows.empty());
  Ui().InputModule()->SetSelected(rows[0]->GameObject());
  Frames(2);
  SceneObject* button = screen->previousSeasonButton->GameObject();
  const std::string label = screen->previousSeasonButtonText->Text();
  bool reached = false;
  for (auto [scancode, key] :
       {std::pair{SDL_SCANCODE_UP, SDLK_UP}, std::pair{SDL_SCANCODE_RIGHT, SDLK_RIGHT}}) {
    Tap(scancode, key);
    Frames(10);
    if (Ui().InputModule()->Selected() == button) {
      reached = true;
      break;
    }
  }
  EXPECT_TRUE(reached) << "selected: "
                       << (Ui().InputModule()->Selected() ? Ui().InputModule()->Selected()->Name()
                                                          : "nothing");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] {
    return screen->Mode() == SeasonStandingLeaderboardScreen::ScreenMode::PreviousSeason &&
           !screen->Loading();
  }));
  ASSERT_TRUE(ListSettled(screen));
  // The season the button named is the one shown, and the keys stay on the button that leads
  // back.
  EXPECT_EQ(screen->headerNameNumberText->Text(), label);
  EXPECT_EQ(Ui().InputModule()->Selected(), screen->currentSeasonButton->GameObject());
}
