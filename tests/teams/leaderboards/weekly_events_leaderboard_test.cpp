// The weekly standings as an offline player reaches them: the league briefing's standings
// button opens the group's board with its five hundred places, the places past the transfer
// line marked in a league above bronze, and back returns to the briefing. Places take their
// prize colours and slower times show their gap to the best.
#include "teams/leaderboards/weekly_events_leaderboard_screen.h"

#include <gtest/gtest.h>

#include "../../race/race_scene_fixture.h"
#include "platform/data_folders.h"
#include "platform/temp_folder.h"

#include "career/briefings/event_briefing_base.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "lobby/lobby_screen.h"
#include "offline/races/offline_leaderboard_manager.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/short_profile_screen.h"
#include "teams/screens/team_logo_views.h"
#include "ui/screens/scene_initializer.h"
#include "wire/DecalLayer.h"
#include "wire/LeaderboardEntry.h"
#include "wire/LeaderboardEventLeague.h"
#include "wire/LeagueLeaderboardResponse.h"
#include "wire/PlacePrize.h"
#include "wire/TeamLogo.h"

namespace {

class WeeklyEventsLeaderboardTest : public race::testing::OfflineRaceSceneTest {
 protected:
  void SetUp() override {
    DependencyInjector::ClearCache();
    OfflineRaceSceneTest::SetUp();
    Ui().LoadScene(SceneName::Lobby);
    ASSERT_TRUE(Until([&] {
      auto* lobby = Ui().GetScreen<LobbyScreen>();
      return lobby && lobby->Shown() && Ui().IsInputEnabled();
    }));
    bool loaded = false;
    DependencyInjector::Resolve<GameEventManager>()->LoadEventsForCurrentCar(
        {{Keep{&Ui()}, [&loaded] { loaded = true; }}});
    ASSERT_TRUE(Until([&] { return loaded; }));
  }
};

TEST_F(WeeklyEventsLeaderboardTest, TheLeagueBriefingOpensTheGroupsStandingsAndBackReturns) {
  // The leaderboards' presentations were seen before.
  {
    auto& cross = *DependencyInjector::Resolve<Settings>()->Profile()->CrossSessionData;
    cross.SetShortTermPresentationPopupShown(true);
    cross.SetLeagueLeaderboardPresentationPopupShown(true);
  }
  auto* briefing = Ui().Open<EventBriefingLeagueLeaderboardController>();
  ASSERT_TRUE(Until([&] { return briefing->Shown() && Ui().IsInputEnabled(); }));
  // By keys, up from the race button goes to the standings button beside the place.
  SceneObject* race = briefing->GameObject()->FindDeep("Button-Race");
  SceneObject* standings = briefing->GameObject()->FindDeep("Button-Standings");
  ASSERT_TRUE(race && standings);
  if (standings->ActiveInHierarchy()) {
    Ui().InputModule()->SetSelected(race);
    Frames(2);
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    Frames(5);
    SceneObject* chosen = Ui().InputModule()->Selected();
    EXPECT_EQ(chosen, standings) << (chosen ? chosen->Name() : "nothing");
  } else {
    ADD_FAILURE() << "the standings button is hidden while the event is raced";
  }
  // The standings button shows once the event is over or no car may race it; what it does is
  // the same at any time.
  briefing->OnLeaderboardPressed();
  WeeklyEventsLeaderboardController* board = nullptr;
  ASSERT_TRUE(Until([&] {
    board = Ui().GetScreen<WeeklyEventsLeaderboardController>();
    return board && board->Shown() && !board->Loading();
  }));
  auto rows = board->Rows();
  ASSERT_EQ(rows.size(), size_t(WeeklyEventsLeaderboardController::LEAGUE_LEADERBOARD_SIZE));
  EXPECT_EQ(rows.front()->rankLabel->Text(), "1");
  EXPECT_EQ(rows.front()->nameLabel->Text(), "BOT_1");
  // The offline bots have race times, never zero.
  EXPECT_NE(rows.front()->timeLabel->Text().find("30"), std::string::npos)
      << rows.front()->timeLabel->Text();
  auto* model = dynamic_cast<GameLeagueLeaderboardEventModel*>(board->Model().get());
  ASSERT_NE(model, nullptr);
  // The offline group moves its upper half on: the rest is marked, except in bronze.
  const bool marks = model->League != wire::LeaderboardEventLeague::BRONZE;
  EXPECT_FALSE(rows[249]->backgroundDisqualifyGO->ActiveSelf());
  EXPECT_EQ(rows[250]->backgroundDisqualifyGO->ActiveSelf(), marks);
  EXPECT_TRUE(board->eventNameLeagueLabel->GameObject()->ActiveSelf());
  EXPECT_FALSE(board->eventNameLabel->GameObject()->ActiveSelf());
  // The header's texts stand apart and clear of the prizes button: the time left is right-aligned
  // in its box, so its ink runs from the box's right edge back by the text's width.
  {
    Ui().Canvas()->Rebuild();
    auto rect = [](UiText* t) { return t->GameObject()->GetComponent<UiRect>()->WorldRect(); };
    ui::Rect time = rect(board->timeLeftLabel.get());
    const float timeInk = time.x1 - board->timeLeftLabel->Measure(time.Width()).x;
    ui::Rect prizes =
        board->GameObject()->FindDeep("Button-Prizes")->GetComponent<UiRect>()->WorldRect();
    EXPECT_FALSE(board->timeLeftLabel->Text().empty());
    EXPECT_FALSE(board->timeLeftLabel->Mesh().truncated) << board->timeLeftLabel->Text();
    EXPECT_LE(time.x1, prizes.x0) << board->timeLeftLabel->Text()
                                  << " runs under the prizes button";
    for (UiText* left : {board->playersCountLabel.get(), board->leagueAndGroupLabel.get()}) {
      EXPECT_FALSE(left->Mesh().truncated) << left->Text();
      ui::Rect r = rect(left);
      EXPECT_LE(r.x0 + left->Measure(r.Width()).x, timeInk) << left->Text();
    }
  }
  // A row that showed a team's logo and then a player without one shows the default picture,
  // not the last team's layers.
  {
    WeeklyEventsLeaderboardEntrySubcontroller* row = rows[1];
    auto entry = New<wire::LeaderboardEntry>();
    entry->SetRank(2);
    entry->SetUserId(rows[1]->Entry()->UserId());
    entry->SetName("Racer");
    auto logo = New<wire::TeamLogo>();
    auto layers = New<List<Ptr<wire::DecalLayer>>>();
    layers->Add(New<wire::DecalLayer>());
    logo->SetLayers(layers);
    entry->SetTeamLogo(logo);
    row->Init(entry, 0, 0xFFFFFFFFu, false, 1);
    TeamLogoApplier* applier = row->teamLogoSprite.get();
    ASSERT_FALSE(applier->layers.empty());
    EXPECT_TRUE(applier->layers[0]->ActiveSelf());
    entry->SetTeamLogo(nullptr);
    row->Init(entry, 0, 0xFFFFFFFFu, false, 1);
    EXPECT_FALSE(applier->layers[0]->ActiveSelf()) << "the last team's logo stayed";
    UiPicture* own = applier->GameObject()->GetComponent<UiPicture>();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Picture(), TeamLogoApplier::DEFAULT_SPRITE);
  }
  // No row is the player's: nothing is pinned.
  Frames(3);
  EXPECT_FALSE(board->PlayerPinned());
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<WeeklyEventsLeaderboardController>(); }));
  EXPECT_TRUE(Until([&] { return briefing->Shown(); }));
}

// A bot's row of the league's standings opens its card under the name and country the row
// shows, with the car it races, by mouse and by keys.
TEST_F(WeeklyEventsLeaderboardTest, ABotsRowOpensItsCardUnderItsOwnName) {
  {
    auto& cross = *DependencyInjector::Resolve<Settings>()->Profile()->CrossSessionData;
    cross.SetShortTermPresentationPopupShown(true);
    cross.SetLeagueLeaderboardPresentationPopupShown(true);
  }
  auto* briefing = Ui().Open<EventBriefingLeagueLeaderboardController>();
  ASSERT_TRUE(Until([&] { return briefing->Shown() && Ui().IsInputEnabled(); }));
  briefing->OnLeaderboardPressed();
  WeeklyEventsLeaderboardController* board = nullptr;
  ASSERT_TRUE(Until([&] {
    board = Ui().GetScreen<WeeklyEventsLeaderboardController>();
    return board && board->Shown() && !board->Loading() && Ui().IsInputEnabled();
  }));
  for (bool keys : {false, true}) {
    SCOPED_TRACE(keys ? "keys" : "mouse");
    WeeklyEventsLeaderboardEntrySubcontroller* row = board->Rows()[keys ? 1 : 0];
    ASSERT_NE(row->Entry(), nullptr);
    if (keys) {
      Ui().InputModule()->SetSelected(row->GameObject());
      Frames(2);
      Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    } else {
      Click(row->GameObject());
    }
    ShortProfileScreen* card = nullptr;
    ASSERT_TRUE(Until([&] {
      card = Ui().GetScreen<ShortProfileScreen>();
      return card && card->Shown() && Ui().IsInputEnabled();
    }));
    EXPECT_EQ(card->nameText->Text(), row->Entry()->Name());
    EXPECT_EQ(row->nameLabel->Text(), "BOT_" + std::to_string(keys ? 2 : 1));
    EXPECT_FALSE(card->countryFlag->Picture().empty());
    EXPECT_EQ(card->carsCountText->Text(), "1");
    Escape();
    ASSERT_TRUE(
        Until([&] { return !Ui().GetScreen<ShortProfileScreen>() && Ui().IsInputEnabled(); }));
  }
}

// The offline group's board with the player in it, at place 41, as a live server ranks a player
// who raced the event.
class BoardWithPlayer : public OfflineLeaderboardManager {
  REFLECTED;

 public:
  void GetLeagueLeaderboard(int32_t eventId, int32_t leaderboardSize,
                            const Ptr<wire::LeaderboardEventGroup>& eventGroup,
                            Callback<Ptr<wire::LeagueLeaderboardResponse>> onSuccess,
                            Callback<Failure> onFailure) override {
    const int64_t own = DependencyInjector::Resolve<Settings>()->Profile()->Id();
    OfflineLeaderboardManager::GetLeagueLeaderboard(
        eventId, leaderboardSize, eventGroup,
        {{Keep{this},
          [own, onSuccess](Ptr<wire::LeagueLeaderboardResponse> response) {
            if (response && response->Entries() && response->Entries()->Count() > 40)
              (*response->Entries())[40]->SetUserId(own);
            onSuccess.Fire(response);
          }}},
        onFailure);
  }
};
REFLECT(BoardWithPlayer, OfflineLeaderboardManager);

class WeeklyBoardWithPlayerTest : public WeeklyEventsLeaderboardTest {
 protected:
  // The league briefing's standings with the player at place 41, pinned to the bottom edge.
  WeeklyEventsLeaderboardController* OpenBoard() {
    DependencyInjector::ReplaceComponent<LeaderboardManager>(New<BoardWithPlayer>());
    auto& cross = *DependencyInjector::Resolve<Settings>()->Profile()->CrossSessionData;
    cross.SetShortTermPresentationPopupShown(true);
    cross.SetLeagueLeaderboardPresentationPopupShown(true);
    auto* briefing = Ui().Open<EventBriefingLeagueLeaderboardController>();
    if (!Until([&] { return briefing->Shown() && Ui().IsInputEnabled(); })) return nullptr;
    briefing->OnLeaderboardPressed();
    WeeklyEventsLeaderboardController* board = nullptr;
    if (!Until([&] {
          board = Ui().GetScreen<WeeklyEventsLeaderboardController>();
          return board && board->Shown() && !board->Loading() && Ui().IsInputEnabled();
        }))
      return nullptr;
    return Until([&] { return board->PlayerPinned(); }) ? board : nullptr;
  }
};

// The player's own row, pinned to the board's edge while it is scrolled out of view, keeps its
// place, name, car and time in the columns of the rows above it.
TEST_F(WeeklyBoardWithPlayerTest, ThePinnedOwnRowLinesUpWithTheBoardsColumns) {
  WeeklyEventsLeaderboardController* board = OpenBoard();
  ASSERT_NE(board, nullptr) << "the board with the own row pinned never showed";
  Frames(2);
  SceneObject* pinned = board->GameObject()->Find("Pinned/Row");
  ASSERT_NE(pinned, nullptr);
  WeeklyEventsLeaderboardEntrySubcontroller* top = board->Rows().front();
  EXPECT_EQ(pinned->GetComponent<WeeklyEventsLeaderboardEntrySubcontroller>()->rankLabel->Text(),
            "41");
  Ui().Canvas()->Rebuild();
  auto left = [](UiText* text) { return text->GameObject()->GetComponent<UiRect>()->WorldRect(); };
  auto* own = pinned->GetComponent<WeeklyEventsLeaderboardEntrySubcontroller>();
  for (auto [mine, theirs] : {std::pair{own->rankLabel.get(), top->rankLabel.get()},
                              std::pair{own->nameLabel.get(), top->nameLabel.get()},
                              std::pair{own->carModelNameLabel.get(), top->carModelNameLabel.get()},
                              std::pair{own->timeLabel.get(), top->timeLabel.get()}}) {
    SCOPED_TRACE(mine->GameObject()->Name());
    EXPECT_NEAR(left(mine).x0, left(theirs).x0, 1.0f);
    EXPECT_NEAR(left(mine).x1, left(theirs).x1, 1.0f);
  }
}

// Down walks the board's rows one place at a time, the list scrolling on under the pinned own
// row; the pinned copy, which a press does nothing on, is never where the keys land.
TEST_F(WeeklyBoardWithPlayerTest, DownWalksTheRowsPastThePinnedOwnRow) {
  WeeklyEventsLeaderboardController* board = OpenBoard();
  ASSERT_NE(board, nullptr) << "the board with the own row pinned never showed";
  SceneObject* pinned = board->GameObject()->Find("Pinned/Row");
  ASSERT_NE(pinned, nullptr);
  auto rankOf = [](SceneObject* o) -> std::string {
    for (; o; o = o->Parent())
      if (auto* row = o->GetComponent<WeeklyEventsLeaderboardEntrySubcontroller>())
        return row->rankLabel->Text();
    return "";
  };
  // The keys come onto the board and go down to its first place.
  for (int i = 0; i < 6 && rankOf(Ui().InputModule()->Selected()) != "1"; ++i) {
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(15);
  }
  ASSERT_EQ(rankOf(Ui().InputModule()->Selected()), "1");
  for (int place = 2; place <= 14; ++place) {
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(15);
    SceneObject* chosen = Ui().InputModule()->Selected();
    ASSERT_NE(chosen, pinned) << "Down " << place - 1 << " went onto the pinned own row";
    ASSERT_EQ(rankOf(chosen), std::to_string(place))
        << "Down " << place - 1 << " went to " << (chosen ? chosen->Name() : "nothing");
    EXPECT_TRUE(Ui().InputModule()->IsRaycastable(chosen)) << "place " << place << " is covered";
  }
  EXPECT_TRUE(board->PlayerPinned());
}

// The board's keys start on its prizes button: the first Down goes to its first place rather
// than to the top bar's back button.
TEST_F(WeeklyBoardWithPlayerTest, TheKeysStartOnThePrizesAndDownReachesTheFirstPlace) {
  WeeklyEventsLeaderboardController* board = OpenBoard();
  ASSERT_NE(board, nullptr) << "the board with the own row pinned never showed";
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(15);
  std::string rank = "none";
  for (SceneObject* o = Ui().InputModule()->Selected(); o; o = o->Parent())
    if (auto* row = o->GetComponent<WeeklyEventsLeaderboardEntrySubcontroller>()) {
      rank = row->rankLabel->Text();
      break;
    }
  SceneObject* chosen = Ui().InputModule()->Selected();
  EXPECT_EQ(rank, "1") << "the first Down went to " << (chosen ? chosen->Path() : "nothing");
}

// Texts and settings read the data folder, so a test of them run alone gets one of its own.
class WeeklyEventsLeaderboardRowsTest : public testing::Test {
 protected:
  WeeklyEventsLeaderboardRowsTest() {
    platform::SetCurrentFolders({folder_.path(), folder_.path() / "cache"});
    platform::CurrentFolders().Create();
  }
  testing_support::TempFolder folder_;
};

TEST_F(WeeklyEventsLeaderboardRowsTest, PlacesTakeTheirPrizeColourAndSlowerTimesTheirGap) {
  auto prizes = New<List<Ptr<wire::PlacePrize>>>();
  for (auto [place, color] : {std::pair{1, 0x0000FF}, {3, 0x00FF00}, {10, 0}}) {
    auto prize = New<wire::PlacePrize>();
    prize->SetPlace(place);
    prize->SetColor(color);
    prizes->Add(prize);
  }
  using W = WeeklyEventsLeaderboardController;
  EXPECT_EQ(W::RankColor(prizes, 1), 0xFF0000FFu);  // red in the server's lowest byte
  EXPECT_EQ(W::RankColor(prizes, 2), 0x00FF00FFu);
  EXPECT_EQ(W::RankColor(prizes, 4), 0xFFFFFFFFu);  // a prize without a colour
  EXPECT_EQ(W::RankColor(prizes, 11), 0xFFFFFFFFu);
  EXPECT_EQ(W::RankColor(nullptr, 1), 0xFFFFFFFFu);

  wire::LeaderboardEntry entry;
  entry.SetRank(5);
  entry.SetTimeInMillis(20500);
  const std::string slower = WeeklyEventsLeaderboardEntrySubcontroller::TimeText(entry, 19900);
  EXPECT_EQ(slower.rfind("[e60000]+0.600[-]  ", 0), 0u) << slower;
  entry.SetRank(1);
  entry.SetTimeInMillis(19900);
  EXPECT_EQ(WeeklyEventsLeaderboardEntrySubcontroller::TimeText(entry, 19900).find('['),
            std::string::npos);
}

}  // namespace
