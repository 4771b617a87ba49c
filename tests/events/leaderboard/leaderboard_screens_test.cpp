// The weekly tournament's and the car introduction's standings as an offline player reaches
// them from their briefings: the top hundred, the player's neighbourhood after a gap row, the
// prize range colours and the awards of each place, the player's own row pinned while it is out
// of view, keys that walk the rows with the list following, and back to the briefing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "../event_lobby_fixture.h"
#include "platform/data_folders.h"
#include "platform/temp_folder.h"

#include "career/briefings/event_widgets.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_text.h"
#include "events/car_intro/event_car_intro_season_screen.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/leaderboard/leaderboard_elements.h"
#include "events/leaderboard/leaderboard_intro_screen.h"
#include "events/leaderboard/leaderboard_settings.h"
#include "events/leaderboard/leaderboard_weekly_prizes.h"
#include "events/leaderboard/leaderboard_weekly_screen.h"
#include "events/weekly/event_weekly_tournament_screen.h"
#include "offline/races/offline_leaderboard_manager.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "wire/CarIntroEventInfo.h"
#include "wire/CarIntroStats.h"
#include "wire/LeaderboardEntry.h"
#include "wire/PlacePrize.h"
#include "wire/Prize.h"
#include "wire/PrizeCardType.h"
#include "wire/PrizeCoupon.h"
#include "wire/ShortTermLeaderboardResponse.h"
#include "wire/WildCard.h"

namespace {

Ptr<wire::PlacePrize> Place(int32_t place, std::optional<int32_t> color = std::nullopt) {
  auto prize = New<wire::PlacePrize>();
  prize->SetPlace(place);
  prize->SetPrize(New<wire::Prize>());
  if (color) prize->SetColor(*color);
  return prize;
}

Ptr<List<Ptr<wire::PlacePrize>>> Places(std::initializer_list<Ptr<wire::PlacePrize>> places) {
  auto list = New<List<Ptr<wire::PlacePrize>>>();
  for (const auto& p : places) list->Add(p);
  return list;
}

Ptr<wire::LeaderboardEntry> Entry(int32_t rank, int32_t millis, int64_t userId = 1000) {
  auto entry = New<wire::LeaderboardEntry>();
  entry->SetRank(rank);
  entry->SetName("Racer_" + std::to_string(rank));
  entry->SetTimeInMillis(millis);
  entry->SetUserId(userId + rank);
  return entry;
}

TEST(LeaderboardRowsTest, APlaceTakesTheColourOfTheFirstPrizeReachingIt) {
  auto prizes = Places({Place(1, 0x0000FF), Place(3, 0), Place(10), Place(50, 0x00FF00)});
  const auto color = [&](int32_t rank) {
    return LeaderboardWeeklyScreen::RewardColor(prizes, rank).rgba;
  };
  EXPECT_EQ(color(1), 0xFF0000FFu);   // red in the server's lowest byte
  EXPECT_EQ(color(2), 0xFFFFFFFFu);   // colour 0: white
  EXPECT_EQ(color(7), 0x00000000u);   // a prize without a colour: transparent
  EXPECT_EQ(color(50), 0x00FF00FFu);  // the last range's own end
  EXPECT_EQ(color(51), 0x00000000u);  // beyond the last prize
  EXPECT_EQ(LeaderboardWeeklyScreen::RewardColor(nullptr, 1).rgba, 0u);
}

// Texts read the data folder, so a test of them run alone gets one of its own.
class LeaderboardTimesTest : public testing::Test {
 protected:
  LeaderboardTimesTest() {
    platform::SetCurrentFolders({folder_.path(), folder_.path() / "cache"});
    platform::CurrentFolders().Create();
  }
  testing_support::TempFolder folder_;
};

TEST_F(LeaderboardTimesTest, OnlyASlowerPlaceBelowTheLeaderShowsItsGap) {
  ElementConfig config;
  config.TopTimeInMillis = 30000;
  config.Info = Entry(1, 30000);
  EXPECT_EQ(WeeklyTournamentElement::TimeText(config), "30.000 s");
  config.Info = Entry(2, 30000);  // as fast as the leader
  EXPECT_EQ(WeeklyTournamentElement::TimeText(config), "30.000 s");
  config.Info = Entry(3, 30412);
  EXPECT_EQ(WeeklyTournamentElement::TimeText(config), "<#E60000>+0.412</color> 30.412 s");
  config.Info = nullptr;  // the gap row
  EXPECT_EQ(WeeklyTournamentElement::TimeText(config), "0.000 s");
}

TEST(LeaderboardRowsTest, ACarIntroductionPlaceEarnsTheAwardOfTheFirstRangeReachingIt) {
  LeaderboardSettings looks;
  looks._wildBlueIcon = "wild-blue";
  looks._blueprintYellowIcon = "card-yellow";
  looks._couponIcon = "coupon";
  auto first = Place(1), third = Place(3), tenth = Place(10), fiftieth = Place(50);
  // Wild cards win over cards in the same prize.
  first->Prize()->SetWildCards(New<List<Ptr<wire::WildCard>>>());
  for (int i = 0; i < 2; ++i) {
    auto card = New<wire::WildCard>();
    card->SetType(wire::WildCardType::BLUEPRINT_BLUE);
    first->Prize()->WildCards()->Add(card);
  }
  first->Prize()->SetCards(New<List<wire::PrizeCardType>>());
  first->Prize()->Cards()->Add(wire::PrizeCardType::BLACK_CARD);
  third->Prize()->SetCards(New<List<wire::PrizeCardType>>());
  for (int i = 0; i < 3; ++i) third->Prize()->Cards()->Add(wire::PrizeCardType::YELLOW_CARD);
  tenth->Prize()->SetCoupons(New<List<Ptr<wire::PrizeCoupon>>>());
  tenth->Prize()->Coupons()->Add(New<wire::PrizeCoupon>());
  // 50 has a prize of nothing shown; 100 has no prize of exactly that place.
  const auto table = LeaderboardIntroScreen::BuildPlacePrizes(
      {1, 3, 10, 50, 100}, Places({tenth, first, third, fiftieth, Place(99)}));
  ASSERT_EQ(table.size(), 5u);
  EXPECT_EQ(table[4].second, nullptr);
  using A = std::pair<std::string, int32_t>;
  const auto award = [&](int32_t rank) {
    return LeaderboardIntroScreen::Award(table, rank, looks);
  };
  EXPECT_EQ(award(1), (A{"wild-blue", 2}));
  EXPECT_EQ(award(2), (A{"card-yellow", 3}));
  EXPECT_EQ(award(10), (A{"coupon", 1}));
  EXPECT_EQ(award(11), (A{"", 0}));
  EXPECT_EQ(award(99), (A{"", 0}));
  EXPECT_EQ(award(101), (A{"", 0}));  // beyond the last range
}

TEST(LeaderboardRowsTest, ARangeCardShowsWildCardsByTypeAndCashOnlyAboveZero) {
  wire::Prize prize;
  prize.SetWildCards(New<List<Ptr<wire::WildCard>>>());
  for (auto type : {wire::WildCardType::BLUEPRINT_BLUE, wire::WildCardType::BLUEPRINT_BLACK,
                    wire::WildCardType::BLUEPRINT_BLUE, wire::WildCardType::BLUEPRINT_BLUE}) {
    auto card = New<wire::WildCard>();
    card->SetType(type);
    prize.WildCards()->Add(card);
  }
  prize.SetFunds(0);
  auto items = RangeReward::Items(prize);
  ASSERT_EQ(items.size(), 2u);  // no cash view for 0
  auto* blue = dynamic_cast<wire::WildCard*>(items[0].get());
  auto* black = dynamic_cast<wire::WildCard*>(items[1].get());
  ASSERT_TRUE(blue && black);
  EXPECT_EQ(blue->Type(), wire::WildCardType::BLUEPRINT_BLUE);
  EXPECT_EQ(blue->Amount(), 3);
  EXPECT_EQ(black->Amount(), 1);
  prize.SetFunds(500);
  items = RangeReward::Items(prize);
  ASSERT_EQ(items.size(), 3u);
  auto* cash = dynamic_cast<PrizeViewWrappers::PrizeFunds*>(items[2].get());
  ASSERT_TRUE(cash);
  EXPECT_EQ(cash->Amount, 500);
}

// Answers the short-term boards from pages the test sets, and counts the near-player asks.
class PagedLeaderboards : public OfflineLeaderboardManager {
 public:
  Ptr<wire::ShortTermLeaderboardResponse> top, near;
  bool failTop = false;
  std::vector<int32_t> nearRanks;

  void GetShortTermLeaderboard(int32_t, int32_t,
                               Callback<Ptr<wire::ShortTermLeaderboardResponse>> onSuccess,
                               Callback<Failure> onFailure) override {
    if (failTop) {
      onFailure.Fire(std::make_exception_ptr(std::runtime_error("no board")));
      return;
    }
    onSuccess.Fire(top);
  }
  void GetNearPlayerShortTermLeaderboard(
      int32_t, int32_t playerRank, Callback<Ptr<wire::ShortTermLeaderboardResponse>> onSuccess,
      Callback<Failure>) override {
    nearRanks.push_back(playerRank);
    onSuccess.Fire(near);
  }
};

Ptr<wire::ShortTermLeaderboardResponse> Page(int32_t from, int32_t to, int64_t playerId,
                                             int32_t playerRank) {
  auto page = New<wire::ShortTermLeaderboardResponse>();
  page->SetEntries(New<List<Ptr<wire::LeaderboardEntry>>>());
  for (int32_t rank = from; rank <= to; ++rank) {
    auto entry = Entry(rank, 30000 + 100 * (rank - 1));
    if (rank == playerRank) entry->SetUserId(playerId);
    page->Entries()->Add(entry);
  }
  page->SetTotalEntries(4000);
  return page;
}

class LeaderboardScreensTest : public events::testing::EventLobbyTest {
 protected:
  EventWeeklyTournamentScreen* OpenWeeklyBriefing() {
    if (!OpenTile(wire::EventType::SHORT_TERM_LEADERBOARD)) return nullptr;
    auto* briefing = UntilShown<EventWeeklyTournamentScreen>();
    if (briefing) Until([&] { return !briefing->loadingGO->ActiveSelf(); });
    return briefing;
  }
  // The board a paged server answers, opened from the briefing's button.
  LeaderboardWeeklyScreen* OpenPagedBoard(int32_t playerRank, int32_t nearFrom) {
    pages_ = New<PagedLeaderboards>();
    const int64_t me = Profile()->Id();
    pages_->top = Page(1, 100, me, playerRank);
    pages_->top->SetPlayer(Entry(playerRank, 60000, me - playerRank));
    pages_->near = Page(nearFrom, nearFrom + 6, me, playerRank);
    DependencyInjector::ReplaceComponent<LeaderboardManager>(pages_);
    return OpenWeeklyBoard();
  }
  // The board opened from the briefing's button, once its rows have loaded.
  LeaderboardWeeklyScreen* OpenWeeklyBoard() {
    auto* briefing = OpenWeeklyBriefing();
    if (!briefing) return nullptr;
    Click(briefing->_leaderboardButton->GameObject());
    auto* board = UntilShown<LeaderboardWeeklyScreen>();
    if (board) Until([&] { return !board->Loading(); });
    return board;
  }
  // The weekly board's prizes panel opened by mouse, once its opening clip has run.
  LeaderboardWeeklyPrizes* OpenWeeklyPrizes() {
    auto* board = OpenWeeklyBoard();
    if (!board || board->Loading()) return nullptr;
    Click(board->_prizesButton->GameObject());
    LeaderboardWeeklyPrizes* prizes = board->_weeklyPrizes.get();
    if (!prizes || !prizes->IsOpen()) return nullptr;
    UiRect* panel = prizes->GameObject()->Find("Panel")->GetComponent<UiRect>();
    return Until([&] { return panel->Alpha() == 1 && panel->ScaleX() == 1; }) ? prizes : nullptr;
  }
  static std::vector<std::string> Ranks(const CommonLeaderboardScreen& board) {
    std::vector<std::string> ranks;
    for (const Ref<Element>& row : board.Elements()) ranks.push_back(row->rankLabel->Text());
    return ranks;
  }
  static bool Pinned(const Ref<Element>& copy) { return copy->GameObject()->ActiveSelf(); }
  SceneObject* Selected() { return UiEventSystem::Current()->Selected(); }
  void Down() { Tap(SDL_SCANCODE_DOWN, SDLK_DOWN); }

  Ptr<PagedLeaderboards> pages_;
};

TEST_F(LeaderboardScreensTest, APlayerFarDownSeesTheTopAGapAndHisNeighbourhoodPinnedBelow) {
  auto* board = OpenPagedBoard(250, 247);
  ASSERT_TRUE(board);
  EXPECT_EQ(pages_->nearRanks, std::vector<int32_t>{250});
  const auto ranks = Ranks(*board);
  ASSERT_EQ(ranks.size(), 108u);  // 100, the gap, 247..253
  EXPECT_EQ(ranks[99], "100");
  EXPECT_EQ(ranks[100], "· · ·");
  EXPECT_EQ(ranks[101], "247");
  EXPECT_EQ(ranks[107], "253");
  EXPECT_EQ(board->_playersCountLabel->Text(), "Racers: 4000");
  ASSERT_EQ(board->PlayerElement(), board->Elements()[104].get());
  // The player's row is far below the view: its copy is pinned at the bottom, not at the top.
  Frames(2);
  EXPECT_TRUE(Pinned(board->_playerBelowInfo));
  EXPECT_FALSE(Pinned(board->_playerAboveInfo));
  EXPECT_EQ(board->_playerBelowInfo->rankLabel->Text(), "250");
  // At the end of the list the row is in view and neither copy shows.
  board->_elementsViewport->SetNormalizedPosition({0, 1});
  Frames(2);
  EXPECT_FALSE(Pinned(board->_playerBelowInfo));
  EXPECT_FALSE(Pinned(board->_playerAboveInfo));
  // Back at the top, the copy is pinned below again.
  board->_elementsViewport->SetNormalizedPosition({0, 0});
  Frames(2);
  EXPECT_TRUE(Pinned(board->_playerBelowInfo));
}

// The trophy beside a row takes its place prize's colour in the picture: red for the winner's
// range, white for a range whose colour is 0, and none for a range without a colour.
TEST_F(LeaderboardScreensTest, ARowsTrophyTakesItsPrizesColourInThePicture) {
  auto place = [](int32_t at, std::optional<int32_t> color) {
    auto prize = New<wire::PlacePrize>();
    prize->SetPlace(at);
    prize->SetPrize(New<wire::Prize>());
    if (color) prize->SetColor(*color);
    return prize;
  };
  auto prizes = New<List<Ptr<wire::PlacePrize>>>();
  prizes->Add(place(1, 0x0000FF));  // red in the server's lowest byte
  prizes->Add(place(2, 0));
  prizes->Add(place(3, std::nullopt));
  pages_ = New<PagedLeaderboards>();
  const int64_t me = Profile()->Id();
  pages_->top = Page(1, 100, me, 57);
  DependencyInjector::ReplaceComponent<LeaderboardManager>(pages_);
  auto* briefing = OpenWeeklyBriefing();
  ASSERT_TRUE(briefing);
  auto model = Cast<GameShortTermEventModel>(
      DependencyInjector::Resolve<GameEventManager>()->EventsList()->GetGameEventData(
          wire::EventType::SHORT_TERM_LEADERBOARD));
  ASSERT_TRUE(model);
  model->PlacePrizes = prizes;
  Click(briefing->_leaderboardButton->GameObject());
  auto* board = UntilShown<LeaderboardWeeklyScreen>();
  ASSERT_TRUE(board);
  ASSERT_TRUE(Until([&] { return !board->Loading(); }));
  Frames(10);
  const ui::Image image = Render();
  // How many pixels of the row's trophy box are red, and how many white.
  auto count = [&](int row, bool red) {
    SceneObject* icon = board->Elements()[row]->GameObject()->Find("Reward/Icon");
    const ui::Rect r = icon->GetComponent<UiRect>()->WorldRect();
    const float scale = Ui().Canvas()->Scale();
    int n = 0;
    for (int y = static_cast<int>(r.y0 * scale); y < static_cast<int>(r.y1 * scale); ++y)
      for (int x = static_cast<int>(r.x0 * scale); x < static_cast<int>(r.x1 * scale); ++x) {
        const uint32_t p = image.At(x, y);
        const int cr = (p >> 24) & 0xFF, cg = (p >> 16) & 0xFF, cb = (p >> 8) & 0xFF;
        n += red ? (cr > 180 && cg < 90 && cb < 90) : (cr > 200 && cg > 200 && cb > 200);
      }
    return n;
  };
  EXPECT_GT(count(0, true), 20);
  EXPECT_GT(count(1, false), 20);
  EXPECT_EQ(count(2, true), 0);
  EXPECT_LT(count(2, false), count(1, false) / 4);
}

// A long board switches its rows off far from the view and on again as the list scrolls to
// them: every row that the view shows is there, at the top and at the end of the list.
TEST_F(LeaderboardScreensTest, EveryRowInViewIsShownWhereverTheListIsScrolled) {
  auto* board = OpenPagedBoard(250, 247);
  ASSERT_TRUE(board);
  ASSERT_EQ(board->Elements().size(), 108u);
  const ui::Rect view = board->_elementsViewport->GameObject()->GetComponent<UiRect>()->WorldRect();
  auto rowsInView = [&] {
    Ui().Canvas()->Rebuild();
    int shown = 0;
    for (const Ref<Element>& row : board->Elements()) {
      const ui::Rect r = row->GameObject()->Parent()->GetComponent<UiRect>()->WorldRect();
      if (r.y1 <= view.y0 || r.y0 >= view.y1) continue;
      EXPECT_TRUE(row->GameObject()->ActiveInHierarchy()) << row->rankLabel->Text();
      ++shown;
    }
    return shown;
  };
  Frames(2);
  EXPECT_GT(rowsInView(), 4);
  EXPECT_TRUE(board->Elements().front()->GameObject()->ActiveSelf());
  EXPECT_FALSE(board->Elements().back()->GameObject()->ActiveSelf());
  board->_elementsViewport->SetNormalizedPosition({0, 1});
  Frames(2);
  EXPECT_GT(rowsInView(), 4);
  EXPECT_TRUE(board->Elements().back()->GameObject()->ActiveSelf());
  EXPECT_FALSE(board->Elements().front()->GameObject()->ActiveSelf());
}

TEST_F(LeaderboardScreensTest, ANeighbourhoodRightAfterTheTopNeedsNoGapAndSkipsWhatTheTopHas) {
  // The player at 102 with a near page of 99..105: no gap, and 99 and 100 are not repeated.
  auto* board = OpenPagedBoard(102, 99);
  ASSERT_TRUE(board);
  const auto ranks = Ranks(*board);
  ASSERT_EQ(ranks.size(), 105u);
  EXPECT_EQ(ranks[99], "100");
  EXPECT_EQ(ranks[100], "101");
  EXPECT_EQ(ranks[104], "105");
}

TEST_F(LeaderboardScreensTest, AFailedLoadClosesTheBoardAndLeavesTheBriefing) {
  pages_ = New<PagedLeaderboards>();
  pages_->failTop = true;
  DependencyInjector::ReplaceComponent<LeaderboardManager>(pages_);
  auto* briefing = OpenWeeklyBriefing();
  ASSERT_TRUE(briefing);
  Click(briefing->_leaderboardButton->GameObject());
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<LeaderboardWeeklyScreen>(); }));
  EXPECT_TRUE(UntilShown<EventWeeklyTournamentScreen>());
}

TEST_F(LeaderboardScreensTest, TheOfflineWeeklyBoardIsWalkedByKeysAndLeftByEscape) {
  auto* board = OpenWeeklyBoard();
  ASSERT_TRUE(board);
  ASSERT_FALSE(board->Loading());
  ASSERT_EQ(board->ElementsCount(), 100);
  const auto& rows = board->Elements();
  // The podium's markers take their designed colours; the rest none.
  EXPECT_NE(rows[0]->placeMarker->Color().rgba, 0u);
  EXPECT_EQ(rows[3]->placeMarker->Color().rgba, 0u);
  EXPECT_NE(rows[0]->background->Color(), rows[1]->background->Color());  // even and odd places
  // From the prizes button, Down steps onto the rows; a row below the view brings the list along.
  UiEventSystem::Current()->SetSelected(board->_prizesButton->GameObject());
  Down();
  EXPECT_EQ(Selected(), rows[0]->GameObject());
  UiRect* view = board->_elementsViewport->GameObject()->GetComponent<UiRect>();
  for (int i = 0; i < 12; ++i) Down();
  Frames(2);
  ASSERT_EQ(Selected(), rows[12]->GameObject());
  const ui::Rect r = rows[12]->Rect()->WorldRect(), v = view->WorldRect();
  EXPECT_GE(r.y0, v.y0);
  EXPECT_LE(r.y1, v.y1);
  // The prizes by mouse: a toggle per range over the strip of cards, the first chosen.
  Click(board->_prizesButton->GameObject());
  LeaderboardWeeklyPrizes* prizes = board->_weeklyPrizes.get();
  ASSERT_TRUE(prizes->IsOpen());
  // The panel comes in faint and a little small, and is whole once its clip has run.
  UiRect* panel = prizes->GameObject()->Find("Panel")->GetComponent<UiRect>();
  Frames(1);
  EXPECT_LT(panel->Alpha(), 1);
  EXPECT_LT(panel->ScaleX(), 1);
  ASSERT_TRUE(Until([&] { return panel->Alpha() == 1 && panel->ScaleX() == 1; }));
  const auto& ranges = prizes->Ranges();
  ASSERT_EQ(ranges.size(), 3u);
  EXPECT_EQ(ranges[0].first->_rangeLabel->Text(), "1-1");
  EXPECT_EQ(ranges[1].first->_rangeLabel->Text(), "2-2");
  EXPECT_EQ(ranges[2].first->_rangeLabel->Text(), "3-3");  // a single place reads as a range
  const LeaderboardSettings& looks = board->LeaderboardSettings();
  EXPECT_EQ(ranges[0].first->_background->Color(), looks._oddToggleColor);
  EXPECT_EQ(ranges[1].first->_background->Color(), looks._evenToggleColor);
  EXPECT_EQ(ranges[2].first->_background->Color(), looks._oddToggleColor);
  EXPECT_EQ(prizes->LastSelected(), ranges[0].first.get());
  EXPECT_TRUE(ranges[0].first->IsHighlighted());
  EXPECT_EQ(ranges[0].second->_background->Color(), ranges[0].second->_selectColor);
  EXPECT_GT(ranges[0].second->RewardCount(), 0);
  EXPECT_EQ(Selected(), ranges[0].first->GameObject());  // the keys start on the panel
  // Another range by mouse moves the highlight and the card colours.
  Frames(30);
  Click(ranges[2].first->GameObject());
  EXPECT_EQ(prizes->LastSelected(), ranges[2].first.get());
  EXPECT_FALSE(ranges[0].first->IsHighlighted());
  EXPECT_TRUE(ranges[2].first->IsHighlighted());
  EXPECT_EQ(ranges[0].second->_background->Color(), ranges[0].second->_unselectColor);
  EXPECT_EQ(ranges[2].second->_background->Color(), ranges[2].second->_selectColor);
  // By keys: left to the middle range and Return picks it; down reaches the close button.
  UiEventSystem::Current()->SetSelected(ranges[2].first->GameObject());
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  EXPECT_EQ(Selected(), ranges[1].first->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(prizes->LastSelected(), ranges[1].first.get());
  Down();
  EXPECT_EQ(Selected(), prizes->_closeButton->GameObject());
  // Escape closes the panel and empties it, a second one the standings.
  Escape();
  EXPECT_FALSE(prizes->IsOpen());
  // It goes out the way it came, and only then empties.
  Frames(1);
  EXPECT_TRUE(prizes->GameObject()->ActiveSelf());
  EXPECT_LT(panel->Alpha(), 1);
  ASSERT_TRUE(Until([&] { return !prizes->GameObject()->ActiveSelf(); }));
  EXPECT_TRUE(prizes->Ranges().empty());
  EXPECT_TRUE(Ui().GetScreen<LeaderboardWeeklyScreen>());
  EXPECT_EQ(Selected(), board->_prizesButton->GameObject());
  Escape();
  EXPECT_TRUE(UntilShown<EventWeeklyTournamentScreen>());
  EXPECT_FALSE(Ui().GetScreen<LeaderboardWeeklyScreen>());
}

// The offline weekly board's racers each stand beside their country's flag, as on the
// car-introduction board, where every bot showed the globe of no country.
TEST_F(LeaderboardScreensTest, TheOfflineWeeklyBoardsRacersShowTheirCountrysFlags) {
  auto* board = OpenWeeklyBoard();
  ASSERT_TRUE(board);
  ASSERT_FALSE(board->Loading());
  ASSERT_GE(board->ElementsCount(), 10);
  std::set<std::string> flags;
  for (int i = 0; i < 10; ++i) {
    const std::string& picture = board->Elements()[i]->flag->Picture();
    EXPECT_EQ(picture.rfind("sprites/Flags/country_", 0), 0u) << picture;
    EXPECT_NE(picture, "sprites/Flags/country_0") << "place " << i + 1;
    flags.insert(picture);
  }
  EXPECT_GT(flags.size(), 5u);
}

// Each row's car name ends before its time and gap begin, so a long name never runs into the
// gap to the leader.
TEST_F(LeaderboardScreensTest, EachRowsCarNameEndsBeforeItsTimeBegins) {
  auto* board = OpenWeeklyBoard();
  ASSERT_TRUE(board);
  ASSERT_FALSE(board->Loading());
  ASSERT_GE(board->ElementsCount(), 2);
  for (int i = 0; i < 2; ++i) {
    SceneObject* row = board->Elements()[i]->GameObject();
    SceneObject* car = row->Find("Car");
    SceneObject* time = row->Find("Time");
    ASSERT_TRUE(car && time);
    const ui::Rect c = car->GetComponent<UiRect>()->WorldRect();
    const ui::Rect t = time->GetComponent<UiRect>()->WorldRect();
    EXPECT_LE(c.x1, t.x0) << "place " << i + 1 << ": the car name runs " << c.x1 - t.x0
                          << " into the time";
  }
}

// The prizes' strip shows the chosen range's card alone: the next range's card does not peek in
// at the strip's edge, at the first range nor after another is chosen.
TEST_F(LeaderboardScreensTest, ThePrizesStripShowsTheChosenRangesCardAlone) {
  LeaderboardWeeklyPrizes* prizes = OpenWeeklyPrizes();
  ASSERT_TRUE(prizes);
  const auto& ranges = prizes->Ranges();
  ASSERT_EQ(ranges.size(), 3u);
  const ui::Rect strip =
      prizes->GameObject()->Find("Panel/Strip")->GetComponent<UiRect>()->ClipWorldRect();
  for (size_t chosen : {size_t{0}, size_t{1}}) {
    SCOPED_TRACE(ranges[chosen].first->_rangeLabel->Text());
    if (chosen) Click(ranges[chosen].first->GameObject());
    Frames(90);
    for (size_t i = 0; i < ranges.size(); ++i) {
      ui::Rect card = ranges[i].second->GameObject()->GetComponent<UiRect>()->WorldRect();
      // The card's plate leans, so its corners stand out of its rectangle by about a twentieth
      // of its height.
      card.x0 -= 0.06f * card.Height();
      card.x1 += 0.06f * card.Height();
      EXPECT_EQ(!card.Intersect(strip).Empty(), i == chosen)
          << "card " << ranges[i].first->_rangeLabel->Text() << " at " << card.x0 << ".." << card.x1
          << " in the strip " << strip.x0 << ".." << strip.x1;
    }
  }
}

// The prize cards of a range stand upright side by side, as the look keeps item cards: each
// card's plate and its dark band stand straight, and a card's drawn edges stay clear of its
// neighbour's, where the leaning cards overlapped by about a tenth of their width.
TEST_F(LeaderboardScreensTest, ThePrizeCardsOfARangeStandUprightWithoutOverlapping) {
  LeaderboardWeeklyPrizes* prizes = OpenWeeklyPrizes();
  ASSERT_TRUE(prizes);
  Frames(30);
  const auto& ranges = prizes->Ranges();
  ASSERT_FALSE(ranges.empty());
  SceneObject* rewards = ranges[0].second->_rewardParent.get();
  ASSERT_TRUE(rewards);
  std::vector<ui::Rect> drawn;
  for (const Ptr<SceneObject>& view : rewards->Children()) {
    if (!view->ActiveSelf()) continue;
    SceneObject* card = view->Find("Card");
    ASSERT_TRUE(card) << view->Name();
    const UiPlate* plate = card->GetComponent<UiPlate>();
    ASSERT_TRUE(plate);
    EXPECT_EQ(plate->lean, 0) << view->Name() << "'s card leans";
    for (const char* band : {"Car/Info", "Items/Band", "Currency/Band"}) {
      SceneObject* b = card->Find(band);
      ASSERT_TRUE(b) << band;
      EXPECT_EQ(b->GetComponent<UiPlate>()->lean, 0) << band << " leans";
    }
    // A leaning plate's corners stand out of its rectangle by half its height times the slant.
    ui::Rect r = card->GetComponent<UiRect>()->WorldRect();
    const float out = r.Height() / 2 * std::tan(plate->lean * 3.14159265f / 180);
    r.x0 -= out;
    r.x1 += out;
    drawn.push_back(r);
  }
  ASSERT_GE(drawn.size(), 2u) << "the first range pays one item";
  std::sort(drawn.begin(), drawn.end(),
            [](const ui::Rect& a, const ui::Rect& b) { return a.x0 < b.x0; });
  for (size_t i = 1; i < drawn.size(); ++i)
    EXPECT_LE(drawn[i - 1].x1, drawn[i].x0)
        << "card " << i << " overlaps the card before it by " << drawn[i - 1].x1 - drawn[i].x0;
}

TEST_F(LeaderboardScreensTest, WhenTheWeekRunsOutTheBoardReloadsTheEventsAndCloses) {
  auto* briefing = OpenWeeklyBriefing();
  ASSERT_TRUE(briefing);
  Click(briefing->_leaderboardButton->GameObject());
  auto* board = UntilShown<LeaderboardWeeklyScreen>();
  ASSERT_TRUE(board && board->EventModel());
  ASSERT_TRUE(Until([&] { return !board->Loading(); }));
  board->EventModel()->NextActivationTime =
      DependencyInjector::Resolve<::Settings>()->CurrentServerTimestamp() + 1;
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<LeaderboardWeeklyScreen>(); }));
  EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
}

// Opened from the season screen the board goes when the event ends; opened from the final
// result, where the event is already over, it stays until the player leaves it.
TEST_F(LeaderboardScreensTest, AnEndingCarIntroductionClosesTheBoardOnlyWhenItWasAskedTo) {
  ASSERT_TRUE(OpenTile(wire::EventType::CAR_INTRODUCTION));
  auto* season = UntilShown<EventCarIntroSeasonScreen>();
  ASSERT_TRUE(season);
  ASSERT_TRUE(Until([&] { return !season->loadingGO->ActiveSelf(); }));
  Click(season->leaderboardButton->GameObject());
  auto* board = UntilShown<LeaderboardIntroScreen>();
  ASSERT_TRUE(board && board->EventModel());
  ASSERT_TRUE(Until([&] { return board->Loaded(); }));
  const auto model = board->EventModel();
  const auto saved = model->NextActivationTime;
  model->NextActivationTime =
      DependencyInjector::Resolve<::Settings>()->CurrentServerTimestamp() + 1;
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<LeaderboardIntroScreen>(); }));
  model->NextActivationTime = saved;

  auto* kept = Ui().Open<LeaderboardIntroScreen>();
  ASSERT_TRUE(kept);
  auto config = New<RaceCarIntroPopupConfig>();
  config->EventModel = Cast<GameCarIntroEventModel>(model);
  kept->InitForceCloseState(false)->Init(config);
  model->NextActivationTime =
      DependencyInjector::Resolve<::Settings>()->CurrentServerTimestamp() + 1;
  Frames(240);
  EXPECT_EQ(Ui().GetScreen<LeaderboardIntroScreen>(), kept);
  model->NextActivationTime = saved;
}

TEST_F(LeaderboardScreensTest, TheCarIntroductionsBoardShowsEachPlacesAwardAndThePlayersRow) {
  ASSERT_TRUE(OpenTile(wire::EventType::CAR_INTRODUCTION));
  auto* season = UntilShown<EventCarIntroSeasonScreen>();
  ASSERT_TRUE(season);
  ASSERT_TRUE(Until([&] { return !season->loadingGO->ActiveSelf(); }));
  ASSERT_TRUE(season->leaderboardButton->GameObject()->ActiveSelf());
  // Offline the player stands at the place his event names: a run ranked him seventh.
  auto* model = dynamic_cast<GameCarIntroEventModel*>(season->EventModel.get());
  ASSERT_TRUE(model && model->CarIntroInfo);
  model->CarIntroInfo->SetRank(7);
  Click(season->leaderboardButton->GameObject());
  auto* board = UntilShown<LeaderboardIntroScreen>();
  ASSERT_TRUE(board);
  ASSERT_TRUE(Until([&] { return board->Loaded(); }));
  ASSERT_EQ(board->ElementsCount(), 100);
  EXPECT_EQ(board->Table().size(), board->LeaderboardSettings().MaxPlaces().size());
  // The offline event's prizes are a black wild card for place 1, a yellow for 2 and a blue for
  // 3; the ranges end at places 1, 3, 10, 50 and 100, and a range takes the prize of its last
  // place: the first place's black card, the blue card for places 2 and 3, nothing from 4 on.
  struct Row {
    int place;
    const char* award;  // empty for none
  };
  const Row rows[] = {{1, "sprites/Main/Reward-WildCard-BLUEPRINT_BLACK"},
                      {2, "sprites/Main/Reward-WildCard-BLUEPRINT_BLUE"},
                      {3, "sprites/Main/Reward-WildCard-BLUEPRINT_BLUE"},
                      {4, ""},
                      {60, ""}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.place);
    auto* row = dynamic_cast<CarIntroElement*>(board->Elements()[r.place - 1].get());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->rankLabel->Text(), std::to_string(r.place));
    const bool award = *r.award != '\0';
    EXPECT_EQ(row->awardIcon->GameObject()->ActiveSelf(), award);
    if (!award) continue;
    EXPECT_EQ(row->awardIcon->Picture(), r.award);
    EXPECT_EQ(row->awardCount->Text(), "1");
  }
  auto* first = dynamic_cast<CarIntroElement*>(board->Elements()[0].get());
  EXPECT_EQ(first->timeLabel->Text(), "30.000 s");
  // The player's row is his place's, marked as his own.
  ASSERT_TRUE(board->PlayerElement());
  EXPECT_EQ(board->PlayerElement(), board->Elements()[6].get());
  EXPECT_EQ(board->PlayerElement()->rankLabel->Text(), "7");
  EXPECT_EQ(board->PlayerElement()->nameLabel->Text(),
            DependencyInjector::Resolve<::Settings>()->Profile()->Username());
  EXPECT_TRUE(board->PlayerElement()->ownMark->ActiveSelf());
  Escape();
  EXPECT_TRUE(UntilShown<EventCarIntroSeasonScreen>());
}

// Once the event is over the board is opened with its final statistics and no event: it shows
// no time left at all, not the caption without a time beneath it.
TEST_F(LeaderboardScreensTest, AnEndedCarIntroductionsBoardShowsNoTimeLeft) {
  auto* board = Ui().Open<LeaderboardIntroScreen>();
  ASSERT_TRUE(board);
  auto config = New<RaceCarIntroPopupConfig>();
  config->CarIntroStats = New<wire::CarIntroStats>();
  config->CarIntroStats->SetEventId(7);
  board->Init(config);
  ASSERT_EQ(UntilShown<LeaderboardIntroScreen>(), board);
  Frames(30);
  for (const char* part :
       {"Header/TimeLeft/Icon", "Header/TimeLeft/Caption", "Header/TimeLeft/Value"})
    EXPECT_FALSE(board->GameObject()->Find(part)->ActiveInHierarchy()) << part;
  board->CloseScreen();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<LeaderboardIntroScreen>(); }));
  // Bound to a running event again, the time left comes back.
  ASSERT_TRUE(OpenTile(wire::EventType::CAR_INTRODUCTION));
  auto* season = UntilShown<EventCarIntroSeasonScreen>();
  ASSERT_TRUE(season);
  ASSERT_TRUE(Until([&] { return !season->loadingGO->ActiveSelf(); }));
  config = New<RaceCarIntroPopupConfig>();
  config->EventModel = Cast<GameCarIntroEventModel>(season->EventModel);
  auto* running = Ui().Open<LeaderboardIntroScreen>();
  running->Init(config);
  ASSERT_EQ(UntilShown<LeaderboardIntroScreen>(), running);
  EXPECT_TRUE(running->GameObject()->Find("Header/TimeLeft/Caption")->ActiveInHierarchy());
  EXPECT_FALSE(running->_eventTimer->timerText->Text().empty());
}

}  // namespace
