// The rankings as the offline player opens them from the lobby: the board of the current
// distance with the player's row, the texts of a row, a board of a thousand entries that
// draws only the rows in view while it scrolls to its end, and keys that walk every row.
#include "teams/leaderboards/leaderboard_screen.h"

#include <gtest/gtest.h>

#include <functional>

#include "career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_theme.h"
#include "events/clan/event_club_info_popup_screen.h"
#include "lobby/top_panel.h"
#include "net/client_server_exception.h"
#include "offline/races/offline_leaderboard_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/short_profile_screen.h"
#include "social/ticker_told.h"
#include "teams/leaderboards/leaderboard_filter_screen.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/alert.h"
#include "ui/text/localization.h"
#include "wire/CarClassTier.h"
#include "wire/LeaderboardEntry.h"
#include "wire/LeaderboardResponse.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarRecords.h"
#include "wire/VipConfig.h"

// Answers a distance board as the test says: the offline one, a failure, an empty board or a
// board of others that names no player.
class ScriptedLeaderboardManager : public OfflineLeaderboardManager {
  REFLECTED;

 public:
  enum class Answer { Offline, Fail, Empty, Others };
  Answer answer = Answer::Offline;

  void GetLeaderboard(wire::Distance distance,
                      const Ptr<List<Ptr<wire::CarClassTier>>>& classAndTiers,
                      std::optional<int32_t> carId,
                      Callback<Ptr<wire::LeaderboardResponse>> onSuccess,
                      Callback<Failure> onFailure) override {
    if (answer == Answer::Offline) {
      OfflineLeaderboardManager::GetLeaderboard(distance, classAndTiers, carId, onSuccess,
                                                onFailure);
      return;
    }
    if (answer == Answer::Fail) {
      onFailure.Fire(
          std::make_exception_ptr(ClientServerException(wire::ResponseError::TECHNICAL_ERROR)));
      return;
    }
    auto response = New<wire::LeaderboardResponse>();
    auto list = New<List<Ptr<wire::LeaderboardEntry>>>();
    if (answer == Answer::Others)
      for (int32_t i = 0; i < 3; ++i) {
        auto entry = New<wire::LeaderboardEntry>();
        entry->SetRank(i);
        entry->SetUserId(900000 + i);
        entry->SetName("Other " + std::to_string(i + 1));
        entry->SetTimeInMillis(9000 + i);
        list->Add(entry);
      }
    response->SetLeaderboard(list);
    onSuccess.Fire(response);
  }
};
REFLECT(ScriptedLeaderboardManager, OfflineLeaderboardManager);

namespace {

class LeaderboardScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  VMLeaderboard* Open() {
    Ui().Open<VMLeaderboard>();
    VMLeaderboard* board = nullptr;
    EXPECT_TRUE(Until([&] {
      board = Ui().GetScreen<VMLeaderboard>();
      return board && board->Shown() && Ui().IsInputEnabled() && !board->Loading();
    }));
    return board;
  }
  // A reply of `count` racers: "Racer 1" on, each at its rank with a time of 9000 ms and on,
  // user ids from `firstUser` (none when 0); `shape` sets more of each entry, told its index.
  static Ptr<wire::LeaderboardResponse> Racers(
      int32_t count, int64_t firstUser = 0,
      const std::function<void(wire::LeaderboardEntry&, int32_t)>& shape = {}) {
    auto list = New<List<Ptr<wire::LeaderboardEntry>>>();
    for (int32_t i = 0; i < count; ++i) {
      auto entry = New<wire::LeaderboardEntry>();
      entry->SetRank(i);
      if (firstUser) entry->SetUserId(firstUser + i);
      entry->SetName("Racer " + std::to_string(i + 1));
      entry->SetTimeInMillis(9000 + i);
      if (shape) shape(*entry, i);
      list->Add(entry);
    }
    auto response = New<wire::LeaderboardResponse>();
    response->SetLeaderboard(list);
    return response;
  }
  static std::string Text(SceneObject* row, const char* path) {
    SceneObject* o = row->Find(path);
    return o && o->GetComponent<UiText>() ? o->GetComponent<UiText>()->Text() : "(none)";
  }
};

TEST_F(LeaderboardScreenTest, TheBoardShowsItsRacersAndThePlayersOwnRow) {
  VMLeaderboard* board = Open();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->EntryCount(), 10);
  SceneObject* first = board->RowObjects().front().get();
  ASSERT_TRUE(first->ActiveSelf());
  EXPECT_EQ(Text(first, "Position"), "1");
  EXPECT_EQ(Text(first, "Name"), "User_1");
  EXPECT_TRUE(board->playerEntryGO->ActiveSelf());
  EXPECT_EQ(Text(board->playerEntryGO.get(), "Position"), "1001");
  // A thousand places down is slower than the first place.
  EXPECT_NE(Text(board->playerEntryGO.get(), "Time"), Text(first, "Time"));
  Click(board->tab18.get());
  EXPECT_TRUE(Until([&] { return !board->Loading() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(VMLeaderboard::FilterData().Distance, wire::Distance::DISTANCE_1_8);
  // The clicked tab shows the chosen fill, with no focus ring for a mouse player; the one it
  // replaced is plain.
  auto* clicked = board->tab18->GetComponent<UiPlate>();
  EXPECT_EQ(clicked->fill, "selected");
  EXPECT_FALSE(clicked->ring);
  EXPECT_NE(board->tab14->GetComponent<UiPlate>()->fill, "selected");
}

// The player's own row is the player's own: the current car's best at the distance of the tab,
// not a time made up for the place.
TEST_F(LeaderboardScreenTest, ThePlayersRowShowsTheCarsOwnBestAtTheTabsDistance) {
  Ptr<PlayerCar> car = DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
  ASSERT_TRUE(car);
  const struct {
    wire::Distance distance;
    int32_t best;
  } records[] = {{wire::Distance::DISTANCE_1, 27771}, {wire::Distance::DISTANCE_1_8, 7456}};
  if (!car->Thrift()->Records())
    car->Thrift()->SetRecords(New<Map<wire::Distance, Ptr<wire::PlayerCarRecords>>>());
  for (const auto& r : records) {
    auto best = New<wire::PlayerCarRecords>();
    best->SetBestTime(r.best);
    (*car->Thrift()->Records())[r.distance] = best;
  }
  VMLeaderboard::FilterData().Distance = wire::Distance::DISTANCE_1;
  VMLeaderboard* board = Open();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->playerEntryGO->ActiveSelf());
  EXPECT_EQ(Text(board->playerEntryGO.get(), "Time").rfind("27.771", 0), 0u)
      << Text(board->playerEntryGO.get(), "Time");
  Frames(15);
  Click(board->tab18.get());
  ASSERT_TRUE(Until([&] { return !board->Loading() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(Text(board->playerEntryGO.get(), "Time").rfind("7.456", 0), 0u)
      << Text(board->playerEntryGO.get(), "Time");
}

// A tab clicked onto a board that fails, one that is empty and one without the player: a failed
// board is not called empty, an empty one says so, and the last board's own row never stays.
TEST_F(LeaderboardScreenTest, AFailedAnEmptyAndAPlayerlessBoardEachShowWhatTheyAre) {
  auto boards = New<ScriptedLeaderboardManager>();
  DependencyInjector::ReplaceComponent<LeaderboardManager>(boards);
  VMLeaderboard::FilterData().Distance = wire::Distance::DISTANCE_1;
  VMLeaderboard* board = Open();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->playerEntryGO->ActiveSelf());
  EXPECT_FALSE(board->emptyLabel->ActiveSelf());
  using A = ScriptedLeaderboardManager::Answer;
  struct Case {
    A answer;
    SceneObject* tab;
    int entries;
    bool emptySentence;
  } cases[] = {{A::Fail, board->tab18.get(), 0, false},
               {A::Empty, board->tab14.get(), 0, true},
               {A::Others, board->tab12.get(), 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    boards->answer = c.answer;
    Frames(15);
    Click(c.tab);
    ASSERT_TRUE(Until([&] { return !board->Loading() && Ui().IsInputEnabled(); }));
    Frames(2);
    EXPECT_EQ(board->EntryCount(), c.entries);
    EXPECT_EQ(board->emptyLabel->ActiveSelf(), c.emptySentence);
    if (c.emptySentence) {
      // A sentence, set as written: not in a capitalising type.
      const UiText* sentence = board->emptyLabel->GetComponent<UiText>();
      ASSERT_NE(sentence, nullptr);
      const UiTypeStyle* type = resources_->Theme().Type(sentence->type);
      ASSERT_NE(type, nullptr);
      EXPECT_FALSE(type->upper && sentence->upper) << "in capitals: " << sentence->type;
    }
    EXPECT_FALSE(board->playerEntryGO->ActiveSelf()) << "the last board's own row stayed";
    // Back to a board with the player before the next case; a press this soon after the last
    // release would be taken for a bounce.
    boards->answer = A::Offline;
    Frames(15);
    Click(board->tab1.get());
    ASSERT_TRUE(Until([&] {
      return !board->Loading() && Ui().IsInputEnabled() && board->playerEntryGO->ActiveSelf();
    }));
  }
}

TEST_F(LeaderboardScreenTest, ARowsPlaceAndTimeFollowTheEntry) {
  struct Case {
    std::optional<int32_t> rank;
    int32_t millis;
    const char* place;
    bool timeShown;
  };
  const Case cases[] = {{0, 12345, "1", true},
                        {1, 0, "2", false},
                        {-1, 1, "-", true},
                        {std::nullopt, 999, "-", true}};
  for (const Case& c : cases) {
    wire::LeaderboardEntry entry;
    if (c.rank) entry.SetRank(*c.rank);
    entry.SetTimeInMillis(c.millis);
    EXPECT_EQ(ViewDataContextLeaderboardEntry::RankText(entry), c.place);
    EXPECT_EQ(ViewDataContextLeaderboardEntry::TimeText(entry) != "---", c.timeShown) << c.millis;
  }
  wire::LeaderboardEntry timed;
  timed.SetTimeInMillis(12345);
  EXPECT_EQ(ViewDataContextLeaderboardEntry::TimeText(timed).rfind("12.345", 0), 0u);
}

// A racer without a team shows his club's logo in the logo's place, and every row that names a
// country shows its flag in a place of its own beside the logo; the club race's standings open
// where the player races a club tournament and are refused with an alert where he does not.
TEST_F(LeaderboardScreenTest,
       ARowShowsTheClubAndItsOwnCountryFlagAndTheClubStandingsTellWhenTheyCannotOpen) {
  VMLeaderboard* board = Open();
  ASSERT_NE(board, nullptr);
  auto response = Racers(3, 800000, [](wire::LeaderboardEntry& entry, int32_t i) {
    if (i < 2) entry.SetCountryId(7);
    if (i == 0) entry.SetClanId(3);
  });
  const auto& list = response->Leaderboard();
  board->OnLoaded(response);
  Frames(2);
  SceneObject* clubRow = board->RowObjects()[0].get();
  SceneObject* plainRow = board->RowObjects()[1].get();
  EXPECT_EQ(ViewDataContextLeaderboardEntry::ClanLogoSprite(*list->operator[](0)),
            "sprites/Main/Clanlogo3");
  EXPECT_EQ(ViewDataContextLeaderboardEntry::ClanLogoSprite(*list->operator[](1)), "");
  SceneObject* stateless = board->RowObjects()[2].get();
  EXPECT_TRUE(clubRow->Find("Logo/Clan")->ActiveSelf());
  EXPECT_FALSE(plainRow->Find("Logo/Clan")->ActiveSelf());
  // The flag stands beside the club's logo, not in its stead.
  for (SceneObject* row : {clubRow, plainRow}) {
    SceneObject* flag = row->Find("Country");
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->ActiveSelf());
    EXPECT_EQ(flag->GetComponent<UiPicture>()->Picture(), "sprites/Flags/country_7");
  }
  EXPECT_FALSE(stateless->Find("Country")->ActiveSelf());

  SceneObject* club = board->GameObject()->Find("Side/Button-ClubStandings");
  ASSERT_NE(club, nullptr);
  board->Context().RCAvailable = false;
  Click(club);
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(alert->message->Text(), Localize("errorLabelUnavailable"));
  Frames(20);
  Click(alert->positiveButton.get());
  ASSERT_TRUE(Until([&] { return !alert->Shown() && Ui().IsInputEnabled(); }));
  board->Context().RCAvailable = true;
  Frames(20);
  Click(club);
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<EventClubInfoPopupScreen>() != nullptr; }));
}

// A press on a racer's row opens that racer's short profile; a hidden racer's row tells that
// the profile is hidden and opens nothing.
TEST_F(LeaderboardScreenTest, ARowPressOpensTheRacersShortProfileUnlessItIsHidden) {
  VMLeaderboard* board = Open();
  ASSERT_NE(board, nullptr);
  board->OnLoaded(Racers(
      2, 800100, [](wire::LeaderboardEntry& entry, int32_t i) { entry.SetHiddenProfile(i == 1); }));
  Frames(2);

  Click(board->RowObjects()[1].get());
  Frames(5);
  EXPECT_TRUE(TickerTold(Localize("labelTickerProfileHidden")))
      << "a hidden racer's row tells nothing";
  EXPECT_EQ(Ui().GetScreen<ShortProfileScreen>(), nullptr);

  Click(board->RowObjects()[0].get());
  ShortProfileScreen* card = nullptr;
  EXPECT_TRUE(Until([&] {
    card = Ui().GetScreen<ShortProfileScreen>();
    return card && card->Shown();
  })) << "a press on a racer's row opens no short profile";
  if (card) EXPECT_EQ(card->ProfileId(), 800100);
}

// Offline, a racer's row opens that racer's card under the name the row gives, with the one car
// the racer is ranked in, by mouse and by keys.
TEST_F(LeaderboardScreenTest, AnOfflineRacersRowOpensItsCardUnderTheRowsName) {
  VMLeaderboard* board = Open();
  ASSERT_NE(board, nullptr);
  for (bool keys : {false, true}) {
    SCOPED_TRACE(keys ? "keys" : "mouse");
    SceneObject* row = board->RowObjects()[keys ? 1 : 0].get();
    if (keys) {
      Ui().InputModule()->SetSelected(row);
      Frames(2);
      Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    } else {
      Click(row);
    }
    ShortProfileScreen* card = nullptr;
    ASSERT_TRUE(Until([&] {
      card = Ui().GetScreen<ShortProfileScreen>();
      return card && card->Shown() && Ui().IsInputEnabled();
    }));
    EXPECT_EQ(card->nameText->Text(), Text(row, "Name"));
    EXPECT_EQ(card->nameText->Text(), keys ? "User_2" : "User_1");
    EXPECT_EQ(card->carsCountText->Text(), "1");
    Escape();
    ASSERT_TRUE(
        Until([&] { return !Ui().GetScreen<ShortProfileScreen>() && Ui().IsInputEnabled(); }));
  }
}

// A racer who wears the VIP frame shows it round his avatar while the VIP programme runs; a
// hidden profile shows its locked avatar and never the frame.
TEST_F(LeaderboardScreenTest, TheVipFrameShowsOnVisibleRacersWhoWearItWhileVipRuns) {
  auto settings = DependencyInjector::Resolve<Settings>();
  settings->VipConfig = New<wire::VipConfig>();
  settings->VipConfig->SetActive(true);
  VMLeaderboard* board = Open();
  ASSERT_NE(board, nullptr);
  struct Case {
    bool hidden, framed, frameShown;
  } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
  auto response = Racers(3, 700000, [&](wire::LeaderboardEntry& entry, int32_t i) {
    entry.SetHiddenProfile(cases[i].hidden);
    entry.SetVipAvatarFrameActive(cases[i].framed);
  });
  board->OnLoaded(response);
  Frames(2);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    SceneObject* row = board->RowObjects()[i].get();
    ASSERT_NE(row->Find("Avatar/Vip"), nullptr);
    EXPECT_EQ(row->Find("Avatar/Vip")->ActiveSelf(), cases[i].frameShown);
    EXPECT_EQ(row->Find("Avatar/Hidden")->ActiveSelf(), cases[i].hidden);
  }
  // Without the programme nobody wears it.
  settings->VipConfig->SetActive(false);
  board->OnLoaded(response);
  Frames(2);
  EXPECT_FALSE(board->RowObjects()[0]->Find("Avatar/Vip")->ActiveSelf());
}

TEST_F(LeaderboardScreenTest, AThousandEntriesScrollWithAScreenfulOfRows) {
  VMLeaderboard* board = Open();
  ASSERT_NE(board, nullptr);
  board->OnLoaded(Racers(1000));
  Frames(2);
  EXPECT_EQ(board->EntryCount(), 1000);
  EXPECT_LT(board->RowObjects().size(), 20u);
  board->listScroll->SetNormalizedPosition({0, 1});
  Frames(3);
  EXPECT_GT(board->FirstShownIndex(), 980);
  bool lastShown = false;
  for (const Ref<SceneObject>& row : board->RowObjects())
    if (row->ActiveSelf() && Text(row.get(), "Position") == "1000") lastShown = true;
  EXPECT_TRUE(lastShown);
  // The player's row stays as it was: this reply names no player and the player is not in it.
  EXPECT_FALSE(board->playerEntryGO->ActiveSelf());
}

// Down by Down the keys walk the whole board: the list scrolls to keep the chosen row and the
// one after it in view, and the last entry is reached before the player's own row.
TEST_F(LeaderboardScreenTest, TheKeysWalkEveryRowAndTheListFollowsThem) {
  VMLeaderboard* board = Open();
  ASSERT_NE(board, nullptr);
  board->OnLoaded(Racers(30));
  Frames(2);
  auto* input = Ui().InputModule();
  input->SetSelected(board->RowObjects().front().get());
  Frames(2);
  const ui::Rect view = board->listScroll->GameObject()->GetComponent<UiRect>()->WorldRect();
  // The chosen row's ring, grown with the row, lies whole inside the list's cut.
  auto expectRingWhole = [&](SceneObject* now, int place) {
    const UiRect* rect = now->GetComponent<UiRect>();
    const UiPlate* plate = now->GetComponent<UiPlate>();
    ASSERT_TRUE(plate && plate->ring) << place;
    const ui::Rect row = rect->WorldRect();
    const ui::Rect& cut = rect->ClipRect();
    const float reach = plate->ring_outset;
    EXPECT_GE(row.x0 - reach, cut.x0) << place;
    EXPECT_LE(row.x1 + reach, cut.x1) << place;
    EXPECT_GE(row.y0 - reach, cut.y0) << place;
    EXPECT_LE(row.y1 + reach, cut.y1) << place;
  };
  Ui().Canvas()->Rebuild();
  expectRingWhole(input->Selected(), 1);
  for (int place = 2; place <= 30; ++place) {
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(2);
    SceneObject* now = input->Selected();
    ASSERT_NE(now, nullptr);
    ASSERT_EQ(Text(now, "Position"), std::to_string(place)) << now->Path();
    Ui().Canvas()->Rebuild();
    const ui::Rect row = now->GetComponent<UiRect>()->WorldRect();
    EXPECT_GE(row.y0, view.y0 - 1) << place;
    EXPECT_LE(row.y1, view.y1 + 1) << place;
    expectRingWhole(now, place);
  }
  // And back up to the top.
  for (int place = 29; place >= 1; --place) {
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    Frames(2);
    SceneObject* now = input->Selected();
    ASSERT_NE(now, nullptr);
    ASSERT_EQ(Text(now, "Position"), std::to_string(place)) << now->Path();
  }
}

TEST_F(LeaderboardScreenTest, TheFilterPicksClassesOrTheCurrentCarAndBackKeepsItAsItWas) {
  // The filter lives for the run: this test starts from it as a new game has it.
  LeaderboardFilterData& filter = VMLeaderboard::FilterData();
  filter.SetFilterCarId(std::nullopt);
  filter.SetFilterClasses(nullptr);
  filter.FilterByCarLevel = true;
  VMLeaderboard* board = Open();
  ASSERT_NE(board, nullptr);
  // The board starts on the classes of the current car's level.
  ASSERT_TRUE(filter.FilterClasses() && !filter.FilterClasses()->empty());
  EXPECT_TRUE(board->TopPanelCustomButtonHightlighted());
  auto openFilter = [&]() -> VMLeaderboardFilterScreen* {
    TopPanel* panel = Ui().GetTopPanel();
    if (!panel || !panel->customButton) return nullptr;
    Click(panel->customButton->GameObject());
    VMLeaderboardFilterScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<VMLeaderboardFilterScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    return screen;
  };
  auto backOnBoard = [&] {
    return Until([&] {
      return !Ui().GetScreen<VMLeaderboardFilterScreen>() && board->Shown() && !board->Loading();
    });
  };
  VMLeaderboardFilterScreen* screen = openFilter();
  ASSERT_NE(screen, nullptr);
  const auto& items = screen->Items();
  ASSERT_GE(items.size(), 3u);
  EXPECT_FALSE(items[0].classTier || items[1].classTier);
  EXPECT_FALSE(items[1].selected);
  // The level's classes are marked; a press on a class turns its mark over.
  const auto marked =
      std::count_if(items.begin(), items.end(), [](const auto& i) { return i.selected; });
  EXPECT_EQ(marked, filter.FilterClasses()->Count());
  const size_t last = items.size() - 1;
  const ClassTier chosen = *items[last].classTier;
  const bool wasMarked = items[last].selected;
  Click(items[last].object.get());
  Frames(10);
  EXPECT_NE(items[last].selected, wasMarked);
  EXPECT_NE(items[last].object->Find("Mark")->ActiveSelf(), wasMarked);
  // Back keeps the filter as it was.
  const int before = filter.FilterClasses()->Count();
  Escape();
  ASSERT_TRUE(backOnBoard());
  EXPECT_EQ(filter.FilterClasses()->Count(), before);
  EXPECT_TRUE(filter.FilterByCarLevel);

  // Only the chosen class: unmark the rest, then Apply.
  screen = openFilter();
  ASSERT_NE(screen, nullptr);
  for (size_t i = 2; i < screen->Items().size(); ++i) {
    const auto& item = screen->Items()[i];
    if (item.selected != (item.classTier && *item.classTier == chosen)) {
      Click(item.object.get());
      Frames(4);
    }
  }
  Click(screen->GameObject()->Find("Button-Apply"));
  ASSERT_TRUE(backOnBoard());
  ASSERT_EQ(filter.FilterClasses()->Count(), 1);
  EXPECT_EQ((*filter.FilterClasses())[0]->CarClass(), chosen.carClass);
  EXPECT_EQ((*filter.FilterClasses())[0]->Tier(), chosen.tier);
  EXPECT_FALSE(filter.FilterCarId());
  EXPECT_FALSE(filter.FilterByCarLevel);

  // The current car by keys: its item, then Return.
  screen = openFilter();
  ASSERT_NE(screen, nullptr);
  Ui().InputModule()->SetSelected(screen->Items()[1].object.get());
  Frames(2);
  // Right after the mouse the first Return only shows the ring on the item.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(5);
  EXPECT_EQ(Ui().GetScreen<VMLeaderboardFilterScreen>(), screen);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(backOnBoard());
  EXPECT_TRUE(filter.FilterCarId());
  EXPECT_FALSE(filter.FilterClasses());
  EXPECT_TRUE(board->TopPanelCustomButtonHightlighted());

  // All classes: no filter at all.
  screen = openFilter();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->Items()[1].selected);
  // Marking a class takes the current car's mark away: applying classes ends the car's filter.
  Click(screen->Items()[2].object.get());
  Frames(4);
  EXPECT_TRUE(screen->Items()[2].selected);
  EXPECT_FALSE(screen->Items()[1].selected);
  EXPECT_FALSE(screen->Items()[1].object->Find("Mark")->ActiveSelf());
  Click(screen->Items()[0].object.get());
  ASSERT_TRUE(backOnBoard());
  EXPECT_FALSE(filter.FilterCarId());
  ASSERT_TRUE(filter.FilterClasses());
  EXPECT_TRUE(filter.FilterClasses()->empty());
  EXPECT_FALSE(board->TopPanelCustomButtonHightlighted());

  // The filter lives for the run: later tests start as the game does.
  filter.SetFilterCarId(std::nullopt);
  filter.SetFilterClasses(nullptr);
  filter.FilterByCarLevel = true;
}

// By the arrows alone: down from any class ends on Apply, up from Apply comes back to the
// classes, and Return there keeps the classes marked by keys.
TEST_F(LeaderboardScreenTest, ByArrowsTheFilterReachesApplyFromTheClasses) {
  LeaderboardFilterData& filter = VMLeaderboard::FilterData();
  filter.SetFilterCarId(std::nullopt);
  filter.SetFilterClasses(nullptr);
  filter.FilterByCarLevel = true;
  VMLeaderboard* board = Open();
  ASSERT_NE(board, nullptr);
  Click(Ui().GetTopPanel()->customButton->GameObject());
  VMLeaderboardFilterScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<VMLeaderboardFilterScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled();
  }));
  const auto& items = screen->Items();
  ASSERT_GE(items.size(), 3u);
  SceneObject* apply = screen->GameObject()->Find("Button-Apply");
  auto* input = Ui().InputModule();
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(items[i].object->Name());
    input->SetSelected(items[i].object.get());
    Frames(2);
    // Down through the rows below, if any, ends on Apply.
    for (int n = 0; n < 4 && input->Selected() != apply; ++n) {
      Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
      Frames(2);
    }
    EXPECT_EQ(input->Selected(), apply);
  }
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  Frames(2);
  SceneObject* back = input->Selected();
  ASSERT_TRUE(back && std::any_of(items.begin(), items.end(),
                                  [&](const auto& i) { return i.object.get() == back; }));
  // Mark the last class by keys, then apply by keys.
  const size_t last = items.size() - 1;
  input->SetSelected(items[last].object.get());
  Frames(2);
  const bool wasMarked = items[last].selected;
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(4);
  ASSERT_NE(items[last].selected, wasMarked);
  const int marked = static_cast<int>(
      std::count_if(items.begin(), items.end(), [](const auto& i) { return i.selected; }));
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(2);
  ASSERT_EQ(input->Selected(), apply);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(
      Until([&] { return !Ui().GetScreen<VMLeaderboardFilterScreen>() && board->Shown(); }));
  ASSERT_TRUE(filter.FilterClasses());
  EXPECT_EQ(filter.FilterClasses()->Count(), marked);

  filter.SetFilterCarId(std::nullopt);
  filter.SetFilterClasses(nullptr);
  filter.FilterByCarLevel = true;
}

}  // namespace

TEST_F(LeaderboardScreenTest, TheKeysStartOnThePickedDistancesTab) {
  VMLeaderboard::FilterData().Distance = wire::Distance::DISTANCE_1;
  auto* input = Ui().InputModule();
  // The player comes by keys: the ring shows on the lobby before the rankings open.
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(2);
  VMLeaderboard* board = Open();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(input->Selected(), board->tab1.get());
  // Left twice and Return picks 1/4 mile; shown again, the board starts the keys there.
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Frames(2);
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Frames(2);
  ASSERT_EQ(input->Selected(), board->tab14.get());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !board->Loading() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(VMLeaderboard::FilterData().Distance, wire::Distance::DISTANCE_1_4);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMLeaderboard>(); }));
  board = Open();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(input->Selected(), board->tab14.get());
  VMLeaderboard::FilterData().Distance = wire::Distance::DISTANCE_1;
}
