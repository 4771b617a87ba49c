// The weekly tournament's briefing as an offline player opens it from the lobby's tile: the
// distance and the countdown, the standing for a car that may race, and the standings with
// their prizes one press away; back returns to the lobby. The best time reads with its gap to
// the rival.
#include "events/weekly/event_weekly_tournament_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

#include "../event_lobby_fixture.h"
#include "platform/data_folders.h"
#include "platform/temp_folder.h"

#include "career/briefings/event_widgets.h"
#include "engine/runtime/scene_object.h"
#include "engine/text/text_layout.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_resources.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_theme.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/leaderboard/leaderboard_weekly_prizes.h"
#include "events/leaderboard/leaderboard_weekly_screen.h"
#include "events/restrictions/event_restrictions.h"
#include "lobby/top_panel.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/text/localization.h"

namespace {

// Texts read the data folder, so a test of them run alone gets one of its own.
class WeeklyTournamentTimesTest : public testing::Test {
 protected:
  WeeklyTournamentTimesTest() {
    platform::SetCurrentFolders({folder_.path(), folder_.path() / "cache"});
    platform::CurrentFolders().Create();
  }
  testing_support::TempFolder folder_;
};

TEST_F(WeeklyTournamentTimesTest, TheBestTimeShowsItsGapToTheRival) {
  const auto text = [](float best, float rival) {
    return AvailableWeeklyTournament::GetBestTime(best, rival, "none", "<#FF0000>+", "<#00FF00>",
                                                  "</color>");
  };
  EXPECT_EQ(text(38.512f, 38.1f), "38.512 s <#FF0000>+0.412 s</color>");
  EXPECT_EQ(text(37.9f, 38.1f), "37.9 s <#00FF00>-0.2 s</color>");
  EXPECT_EQ(text(38.512f, 0), "38.512 s");  // a rival without a time: no gap
  EXPECT_EQ(text(0, 38.1f), "none");
}

class EventWeeklyTournamentTest : public events::testing::EventLobbyTest {
 protected:
  // Whether a label drew its text as written: the glyphs of its type laid out without capitals.
  bool DrawnAsWritten(UiText* label) {
    Ui().Canvas()->Rebuild();
    const UiTypeStyle* type = resources_->Theme().Type(label->type);
    if (!type || !type->upper) return false;  // the check needs a capitalising type
    text::TextStyle style;
    style.font = resources_->Fonts().Find(type->font);
    style.size = type->size;
    style.markup = {.rich_tags = label->rich, .inline_codes = label->codes};
    text::TextMesh written;
    resources_->Layout().Build(label->Text(), style, 0, 0, written);
    const auto& drawn = label->Mesh().glyphs;
    if (drawn.size() != written.glyphs.size()) return false;
    for (size_t i = 0; i < drawn.size(); ++i) {
      if (drawn[i].uv0 != written.glyphs[i].uv0) return false;
    }
    return !drawn.empty();
  }
  // The short-term briefing opened from its tile for a car the event does not admit, with its
  // restrictions set by `restrict` before the briefing draws them; null when it did not open.
  EventWeeklyTournamentScreen* OpenRestricted(
      const std::function<void(EventRestrictions&)>& restrict = {}) {
    if (!OpenTile(wire::EventType::SHORT_TERM_LEADERBOARD)) return nullptr;
    auto* screen = UntilShown<EventWeeklyTournamentScreen>();
    if (!screen || !Until([&] { return !screen->loadingGO->ActiveSelf(); })) return nullptr;
    auto* model = dynamic_cast<GameShortTermEventModel*>(screen->EventModel.get());
    if (!model || !model->EventRestrictions) return nullptr;
    if (restrict) restrict(*model->EventRestrictions);
    model->IsRaceable = false;
    screen->InitBriefing();
    Frame({});
    return screen;
  }
};

// The countdown and the rival's time stand in capitals, and their units as the texts give
// them: "1h 59m 31s" and "39.9 s", as on every other screen.
TEST_F(EventWeeklyTournamentTest, TheCountdownAndTheRivalsTimeKeepTheirUnitsInSmallLetters) {
  ASSERT_TRUE(OpenTile(wire::EventType::SHORT_TERM_LEADERBOARD));
  auto* screen = UntilShown<EventWeeklyTournamentScreen>();
  ASSERT_TRUE(screen);
  UiText* countdown = screen->_eventTimer->timerText.get();
  UiText* rival = screen->_availableState->_opponentTimeLabel.get();
  ASSERT_TRUE(Until([&] { return !countdown->Text().empty() && !rival->Text().empty(); }));
  EXPECT_NE(countdown->Text().find("h "), std::string::npos) << countdown->Text();
  EXPECT_NE(rival->Text().find(" s"), std::string::npos) << rival->Text();
  EXPECT_TRUE(DrawnAsWritten(countdown)) << countdown->Text();
  EXPECT_TRUE(DrawnAsWritten(rival)) << rival->Text();
}

TEST_F(EventWeeklyTournamentTest, TheTileOpensTheStandingAndTheStandingsWithTheirPrizes) {
  ASSERT_TRUE(OpenTile(wire::EventType::SHORT_TERM_LEADERBOARD));
  auto* screen = UntilShown<EventWeeklyTournamentScreen>();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(Until([&] { return !screen->loadingGO->ActiveSelf(); }));
  auto* model = dynamic_cast<GameShortTermEventModel*>(screen->EventModel.get());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(screen->eventNameLabel->Text().empty(), false);
  EXPECT_FALSE(screen->_distanceText->Text().empty());
  EXPECT_FALSE(screen->_eventTimer->timerText->Text().empty());
  // The offline player's car may race it: the standing shows, the requirements do not.
  ASSERT_TRUE(model->IsRaceable);
  EXPECT_TRUE(screen->_availableState->_availablePanel->ActiveSelf());
  EXPECT_FALSE(screen->_unavailableState->_unavailablePanel->ActiveSelf());
  EXPECT_TRUE(screen->buttonRace->GameObject()->ActiveSelf());
  EXPECT_EQ(screen->_availableState->_yourRankLabel->Text(),
            model->YourPosition < 1 ? Localize("labelNA") : std::to_string(model->YourPosition));
  EXPECT_EQ(screen->_availableState->_opponentTimeTitleLabel->Text(),
            model->OpponentIsPlayer ? "Beat your best" : "Next rival");

  // The standings, and from there the prizes.
  Click(screen->_leaderboardButton->GameObject());
  auto* board = UntilShown<LeaderboardWeeklyScreen>();
  ASSERT_TRUE(board);
  ASSERT_TRUE(Until([&] { return !board->Loading(); }));
  Click(board->GameObject()->Find("Button-Prizes"));
  LeaderboardWeeklyPrizes* prizes = board->_weeklyPrizes.get();
  ASSERT_TRUE(prizes->IsOpen());
  EXPECT_EQ(prizes->Ranges().size(), 3u);
  Escape();  // the panel first
  EXPECT_FALSE(prizes->IsOpen());
  ASSERT_TRUE(UntilShown<LeaderboardWeeklyScreen>());
  Escape();
  ASSERT_TRUE(UntilShown<EventWeeklyTournamentScreen>());
  // Back by the close button returns to the lobby.
  Click(screen->_closeButton->GameObject());
  EXPECT_TRUE(UntilBackInLobby());
}

// The requirements of an event the car may not enter say which ones it fails by a sign, not by
// the caption's colour alone: a cross on each failed line, a tick on each passed one.
TEST_F(EventWeeklyTournamentTest, EachRequirementLineSignsWhetherTheCarPassesIt) {
  auto* screen = OpenRestricted([](EventRestrictions& restrictions) {
    restrictions.CarBrandPassed = false;
    restrictions.CarModelPassed = false;
    restrictions.CarClassPassed = true;
    restrictions.CarCPRPassed = true;
  });
  ASSERT_TRUE(screen);
  UnavailableWeeklyTournament& view = *screen->_unavailableState;
  const std::pair<RequirementCarParameter*, bool> lines[] = {{view._brandParameter.get(), false},
                                                             {view._modelParameter.get(), false},
                                                             {view._classParameter.get(), true},
                                                             {view._cprParameter.get(), true}};
  for (const auto& [line, passed] : lines) {
    ASSERT_NE(line, nullptr);
    SCOPED_TRACE(line->_header->Text());
    ASSERT_TRUE(line->_mark) << "the line has no sign";
    EXPECT_TRUE(line->_mark->GameObject()->ActiveInHierarchy());
    EXPECT_EQ(line->_mark->picture, passed ? line->_validMark : line->_invalidMark);
    EXPECT_NE(line->_validMark, line->_invalidMark);
  }
}

// A car the event does not admit hides RACE: the keys still reach every button the briefing
// shows, also after they went up to the top bar, and come back from it.
TEST_F(EventWeeklyTournamentTest, WithRaceHiddenTheKeysReachEveryButtonAndComeBackFromTheTopBar) {
  auto* screen = OpenRestricted();
  ASSERT_TRUE(screen);
  ASSERT_FALSE(screen->buttonRace->GameObject()->ActiveInHierarchy());
  SceneObject* dealer = screen->_unavailableState->_carDealerButton->GameObject();
  SceneObject* board = screen->_leaderboardButton->GameObject();
  SceneObject* close = screen->_closeButton->GameObject();
  ASSERT_TRUE(dealer->ActiveInHierarchy());
  CanvasInputModule* input = Ui().InputModule();
  auto selected = [&] { return input->Selected(); };
  auto onScreen = [&](SceneObject* o) {
    for (; o; o = o->Parent())
      if (o == screen->GameObject()) return true;
    return false;
  };
  const auto key = [&](SDL_Scancode code, SDL_Keycode sym) { Tap(code, sym); };
  key(SDL_SCANCODE_DOWN, SDLK_DOWN);
  ASSERT_TRUE(selected() && onScreen(selected()));
  // Left from the requirements' button is the top bar; down from there comes back.
  key(SDL_SCANCODE_LEFT, SDLK_LEFT);
  ASSERT_TRUE(selected());
  EXPECT_FALSE(onScreen(selected()));
  key(SDL_SCANCODE_DOWN, SDLK_DOWN);
  ASSERT_TRUE(selected());
  EXPECT_TRUE(onScreen(selected()));
  // From there every button is reached by the arrows.
  std::set<SceneObject*> seen{selected()};
  for (auto [code, sym] : {std::pair{SDL_SCANCODE_DOWN, SDLK_DOWN},
                           {SDL_SCANCODE_RIGHT, SDLK_RIGHT},
                           {SDL_SCANCODE_LEFT, SDLK_LEFT},
                           {SDL_SCANCODE_UP, SDLK_UP}}) {
    key(code, sym);
    seen.insert(selected());
  }
  EXPECT_TRUE(seen.count(dealer));
  EXPECT_TRUE(seen.count(board));
  EXPECT_TRUE(seen.count(close));
  // The way down from the bar belongs to the briefing: the lobby gets the bar back without it.
  Click(close);
  ASSERT_TRUE(UntilBackInLobby());
  auto* top = Ui().GetTopPanel<TopPanel>();
  ASSERT_TRUE(top && top->backButton);
  EXPECT_FALSE(top->backButton->nav_down);
}

}  // namespace
