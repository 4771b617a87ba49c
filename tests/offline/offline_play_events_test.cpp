// The events of a game played offline, as a player meets them from the lobby: the season is
// raced in the player's own car, and two rumbles are on offer under names he can read.
#include <gtest/gtest.h>

#include <set>
#include "../career/offline_lobby_fixture.h"
#include "automation/presets/offline_crew_presets.h"

#include "car_scene/car_drift_race.h"
#include "career/briefings/event_briefing_base.h"
#include "core/application_event_dispatcher.h"
#include "drift/drift_manager.h"
#include "drift/race/drift_race_timer.h"
#include "drift/race/drift_season_race.h"
#include "drift/tracking/drift_race_tracker.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/holiday/holiday_quest_views.h"
#include "events/holiday_manager.h"
#include "events/league/league_tournament_screen.h"
#include "events/restrictions/event_restrictions.h"
#include "events/rumble/random_rumble_screen.h"
#include "events/rumble_event_manager.h"
#include "events/season_manager.h"
#include "lobby/lobby_screen.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"
#include "offline/races/offline_rumble_event_manager.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/modes/league_tournament_race.h"
#include "social/tickers/tickers_manager.h"
#include "teams/screens/team_events_screen.h"
#include "teams/teams_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "upgrades/crew/crew_racer_screen.h"
#include "upgrades/mechanic/mechanic_screen.h"
#include "wire/Config.h"
#include "wire/EventRestrictions.h"
#include "wire/LeaderboardEntry.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/RaceDetails.h"
#include "wire/Rumble.h"
#include "wire/RumbleEnterResponse.h"
#include "wire/RumbleLeaderboard.h"
#include "wire/RumbleLeaderboardEntry.h"
#include "wire/RumbleQuest.h"
#include "wire/RumbleRaceEndResponse.h"
#include "wire/RumbleSet.h"
#include "wire/RumbleStatus.h"
#include "wire/RumbleStatusResponse.h"
#include "wire/Season.h"
#include "wire/SeasonStageInfo.h"
#include "wire/SpecialAppearance.h"
#include "wire/SpecialAppearanceConfig.h"
#include "wire/Team.h"

namespace {

// Shared fixture for the tests below. SetUp leaves the lobby shown with offline mode on, and the
// helpers open the season screen, look up the race in the loaded scene and check which ticker
// messages the player was sent.
class OfflinePlayEventsTest : public career_testing::OfflineLobbyTest {
 protected:
  void SetUp() override {
    OfflineLobbyTest::SetUp();
    // The game's own entry: the lobby car first, then the carried cars for the dealer.
    std::vector<std::string> cars{OfflineModeManager::LOBBY_TEST_CAR};
    for (const auto& name : OfflineModeManager::StockCarsForTesting()) cars.push_back(name);
    Ui().ClearOnlyForTests();
    DependencyInjector::Resolve<OfflineModeManager>()->EnableOfflineMode(
        cars, wire::CustomizationVariant::S);
    // The hook runs after offline mode is enabled and before the lobby loads, so an override can
    // change settings that offline mode has filled and the lobby still loads with the change.
    BeforeTheLobby();
    Ui().LoadScene(SceneName::Lobby);
    // A screen can exist before it is shown or takes input, so all three conditions are polled
    // together. A fatal failure here keeps the test body from running against a half-loaded lobby.
    ASSERT_TRUE(Until([&] {
      auto* lobby = Ui().GetScreen<LobbyScreen>();
      return lobby && lobby->Shown() && Ui().IsInputEnabled();
    }));
  }
  // Empty by default; the Christmas fixture overrides it to move the holiday onto the current day.
  virtual void BeforeTheLobby() {}
  LeagueTournamentScreen* OpenSeason(bool drift) {
    DependencyInjector::Resolve<SeasonManager>()->OpenLeagueTournamentScreen(drift);
    LeagueTournamentScreen* screen = nullptr;
    // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns a pointer. On a timeout the last lookup is handed back, which may be
    // null, so callers assert on the result before using it.
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<LeagueTournamentScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    return screen;
  }
  // Gives null while there is no active scene, no root object of that name or no race component on
  // it, so it can be polled through a scene change without further checks.
  LeagueTournamentRace* RaceInScene() {
    auto scene = runtime_.ActiveScene();
    SceneObject* root = scene ? scene->Find("LeagueTournamentRace") : nullptr;
    return root ? root->GetComponent<LeagueTournamentRace>() : nullptr;
  }
  // A message may already have moved from the queue to the display, so both places are searched.
  // The comparison is on localized text, not on the key, because a ticker carries only its final
  // message here.
  static bool Ticked(const std::string& key) {
    auto tickers = DependencyInjector::Resolve<TickersManager>();
    const std::string message = Localize(key);
    if (tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == message)
      return true;
    for (const auto& t : tickers->Queue())
      if (t.Message == message) return true;
    return false;
  }
};

}  // namespace

TEST_F(OfflinePlayEventsTest, TheDragSeasonIsRacedInThePlayersOwnCar) {
  auto* screen = OpenSeason(false);
  ASSERT_TRUE(screen);
  ActiveLTStageTile* active = screen->ActiveTile();
  ASSERT_TRUE(active && active->Restrictions());
  // The car in use at this moment is tested against the stage's rules, which is what ties the test
  // to the player's own car.
  EXPECT_TRUE(
      active->Restrictions()->CurrentCarApplies(*DependencyInjector::Resolve<Settings>(), nullptr));
  // The one rule the stage keeps shows, passed.
  EXPECT_TRUE(active->stageRestrictions->potentialRankRestriction->GameObject()->ActiveSelf());
  EXPECT_TRUE(active->Restrictions()->CarCPRPassed);
  Frames(20);
  Click(active->raceButton->GameObject());
  ASSERT_TRUE(Until([&] { return RaceInScene() != nullptr; }));
  // The race component can be in the scene before its event type is set, so the type gets a wait
  // of its own. The race is looked up anew on every pass instead of keeping a pointer across
  // frames.
  EXPECT_TRUE(Until([&] {
    LeagueTournamentRace* race = RaceInScene();
    return race && race->RaceEventType == wire::EventType::SEASON;
  }));
}

// The drift stage's race button starts the season's drift race on the stage's track, which asks
// for its start, drives the stage's time from the stage's start point and reports the run.
TEST_F(OfflinePlayEventsTest, TheDriftSeasonsRaceButtonStartsTheDriftStage) {
  auto* screen = OpenSeason(true);
  ASSERT_TRUE(screen);
  ActiveLTStageTile* active = screen->ActiveTile();
  ASSERT_TRUE(active && active->IsDrift());
  Frames(20);
  Click(active->raceButton->GameObject());
  DriftSeasonRace* race = nullptr;
  // The lookup overwrites race on each pass, so after the wait it points at the component that met
  // the condition. Comparing with >= also accepts a race that has already moved past Initialized
  // between two polls.
  ASSERT_TRUE(Until([&] {
    auto scene = runtime_.ActiveScene();
    SceneObject* root = scene ? scene->Find("DriftSeasonRace") : nullptr;
    race = root ? root->GetComponent<DriftSeasonRace>() : nullptr;
    return race && race->RaceState() >= DriftRace::DriftRaceState::Initialized;
  }));
  EXPECT_EQ(race->RaceEventType, wire::EventType::DRIFT_SEASON);
  ASSERT_NE(race->Stage(), nullptr);
  EXPECT_GT(race->GetRaceTimeInSeconds(), 0);
  EXPECT_NE(race->GetRaceStartPoint(), nullptr);
  // Passes only if the message of this key is neither on display nor queued, so the button led to
  // a race and not to a notice.
  EXPECT_FALSE(Ticked("lobbyTileSoon"));
}

TEST_F(OfflinePlayEventsTest, TwoRumblesAreOfferedUnderReadableNames) {
  auto rumbles = DependencyInjector::Resolve<RumbleEventManager>();
  ASSERT_TRUE(rumbles->IsActive());
  const auto& list = *rumbles->CurrentRumbleSet()->Rumbles();
  ASSERT_EQ(list.Count(), 2);
  for (const auto& rumble : list) {
    // The raw name goes through the server localization parser first, so the checks apply to the
    // text and not to its encoded form.
    const std::string name =
        LocalizationExtensions::ParseServerLocalization(rumble->LocalizedName());
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find("Test"), std::string::npos) << name;
  }
  // The rumble tile opens both groups, open for entry.
  Ui().Open<RandomRumbleScreen>();
  RandomRumbleScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<RandomRumbleScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled();
  }));
  // Null and inactive groups are skipped, so the count covers just the groups the player can see.
  // The final check then fails both when a rumble has no visible group and when a surplus group is
  // left showing.
  int open = 0;
  for (const auto& group : screen->Groups())
    if (group && group->GameObject()->ActiveSelf()) {
      EXPECT_TRUE(group->IsEventAvailable()) << group->Rumble()->Id();
      EXPECT_FALSE(group->lockState->lockPanel->ActiveSelf());
      ++open;
    }
  EXPECT_EQ(open, 2);
}

TEST_F(OfflinePlayEventsTest, AnEnteredRumbleFillsStartsAndCompletesOnTheClock) {
  auto rumbles = DependencyInjector::Resolve<RumbleEventManager>();
  Ptr<wire::RumbleStatus> status;
  // Sends one status request and returns the state it reports. The answer also stays in status, so
  // the checks after a poll read the same answer the state came from. Until a first answer has
  // arrived the state counts as PREPARATION.
  auto poll = [&] {
    rumbles->SendRumbleStatusRequest(
        0,
        {{Keep{rumbles}, [&status](Ptr<wire::RumbleStatusResponse> r) { status = r->Status(); }}},
        Callback<std::exception_ptr>{});
    return status ? status->State() : wire::RumbleState::PREPARATION;
  };
  // The balance has to cover the participation cost, since an entry the player cannot pay is
  // refused.
  DependencyInjector::Resolve<Settings>()->Profile()->Thrift()->SetFunds(5000);
  bool entered = false;
  rumbles->SendEnterRumbleRequest((*rumbles->CurrentRumbleSet()->Rumbles())[1],
                                  {{Keep{rumbles}, [&](auto) { entered = true; }}}, {});
  // Nothing waits between the request and this check, so the entry must be answered within the
  // call itself.
  ASSERT_TRUE(entered);
  EXPECT_EQ(poll(), wire::RumbleState::PREPARATION);
  // A fresh entry has to wait more than zero seconds and no longer than kPlayWaitSeconds.
  EXPECT_GT(status->CountdownInSeconds(), 0);
  EXPECT_LE(status->CountdownInSeconds(), OfflineRumbleEventManager::kPlayWaitSeconds);
  // The field fills while the countdown runs down, then the race starts.
  ASSERT_TRUE(Until([&] { return poll() == wire::RumbleState::STARTED; }));
  EXPECT_EQ(status->CountdownInSeconds(), 0);

  bool ended = false;
  // The details carry no race time, as this test follows only the states; times and ranks are
  // checked in the next test.
  rumbles->SendRaceEndRequest(New<wire::RaceDetails>(),
                              {{Keep{rumbles}, [&](auto) { ended = true; }}}, {});
  ASSERT_TRUE(ended);
  // Reporting the player's run does not finish the rumble at once. It stays STARTED for a while
  // and turns COMPLETED on a later poll, which is when the leaderboard is required.
  EXPECT_EQ(poll(), wire::RumbleState::STARTED);
  ASSERT_TRUE(Until([&] { return poll() == wire::RumbleState::COMPLETED; }));
  ASSERT_TRUE(status->Leaderboard());
}

TEST_F(OfflinePlayEventsTest, APlayedRumbleChargesItsFeeRanksItsFieldByTimeAndPaysTheShare) {
  auto rumbles = DependencyInjector::Resolve<RumbleEventManager>();
  const Ptr<wire::Profile>& player = DependencyInjector::Resolve<Settings>()->Profile()->Thrift();
  player->SetFunds(5000);
  const Ptr<wire::Rumble> rumble = (*rumbles->CurrentRumbleSet()->Rumbles())[1];
  const int32_t fee = rumble->ParticipationCost()->Amount();
  // With a fee of zero the balance checks below would hold even if nothing were charged, so a
  // positive fee is a precondition of the test.
  ASSERT_GT(fee, 0);
  Ptr<wire::RumbleEnterResponse> entry;
  rumbles->SendEnterRumbleRequest(
      rumble, {{Keep{rumbles}, [&](Ptr<wire::RumbleEnterResponse> r) { entry = r; }}}, {});
  ASSERT_TRUE(entry);
  // The fee is taken on entry, not at the end of the race. With a fee of 100, for example, the
  // balance would read 4900 here.
  EXPECT_EQ(player->Funds(), 5000 - fee);
  // The rumble's seats are filled by racers with names and cars of their own.
  const Ptr<wire::RumbleLeaderboard>& field = entry->Status()->Leaderboard();
  // All seats are taken in the entry's own answer, the player's row included, so no poll is needed
  // to see the full field.
  ASSERT_EQ(field->Entries()->Count(), rumble->MaxParticipants());
  for (const auto& row : *field->Entries()) {
    EXPECT_EQ(row->Entry()->Name().find("Test"), std::string::npos) << row->Entry()->Name();
    // Nobody has raced yet, so no row may carry a time; times are expected only once the rumble is
    // completed.
    EXPECT_FALSE(row->Entry()->HasTimeInMillis());
    EXPECT_TRUE(row->Entry()->HasCarId());
  }

  Ptr<wire::RumbleStatus> status;
  // Unlike the poll of the previous test this one has no fallback state, so it relies on the
  // status answer arriving before the send call returns.
  auto poll = [&] {
    rumbles->SendRumbleStatusRequest(
        0,
        {{Keep{rumbles}, [&status](Ptr<wire::RumbleStatusResponse> r) { status = r->Status(); }}},
        Callback<std::exception_ptr>{});
    return status->State();
  };
  ASSERT_TRUE(Until([&] { return poll() == wire::RumbleState::STARTED; }));
  auto details = New<wire::RaceDetails>();
  // The time is in milliseconds, 8.45 seconds, and is the centre around which the rivals' times
  // are checked below.
  details->SetRaceTime(8450);
  rumbles->SendRaceEndRequest(details, {{Keep{rumbles}, [](auto) {}}}, {});
  ASSERT_TRUE(Until([&] { return poll() == wire::RumbleState::COMPLETED; }));

  // Everyone raced a time near the player's, and the places follow the times.
  const auto& rows = *status->Leaderboard()->Entries();
  // last holds the time of the row before, starting at 0 so that the first row always has
  // something to compare with. shares sums what the whole field is paid, and own keeps the
  // player's part of it.
  int32_t last = 0, shares = 0, own = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& e = *rows[i]->Entry();
    // Rows must come sorted by rank without gaps: row 0 has rank 1, row 1 rank 2 and so on. Equal
    // times are allowed, because the next check uses >= and not >.
    EXPECT_EQ(e.Rank(), static_cast<int32_t>(i) + 1);
    EXPECT_GE(e.TimeInMillis(), last);
    // The allowed distance is a fraction of the player's time, plus one millisecond for rounding.
    // A spread of 0.1, for example, would give 845 + 1, so times from 7604 to 9296 would pass.
    EXPECT_NEAR(e.TimeInMillis(), 8450, 8450 * OfflineRumbleEventManager::kPlayRivalSpread + 1);
    last = e.TimeInMillis();
    const int32_t share = rows[i]->BankShare() ? rows[i]->BankShare()->Amount() : 0;
    // The comparison works in both directions: ranks 1 to 3 must be paid, and rank 4 or lower must
    // get nothing. A row without a share object counts as 0.
    EXPECT_EQ(share > 0, e.Rank() <= 3) << e.Rank();
    shares += share;
    // The player's row is found by identity, not by name, so Player() has to be the very object
    // that stands in the entries. A copy would leave own at 0.
    if (rows[i].get() == status->Leaderboard()->Player().get()) own = share;
  }
  EXPECT_GT(shares, 0);
  // The field cannot be paid more than it put in, which is the fee times the number of seats.
  EXPECT_LE(shares, fee * rumble->MaxParticipants());
  // The player's share is on his balance, once.
  EXPECT_EQ(player->Funds(), 5000 - fee + own);
  // The completed rumble is asked for once more, as a screen that keeps polling would do. The
  // share must not be added a second time.
  poll();
  EXPECT_EQ(player->Funds(), 5000 - fee + own);
}

TEST_F(OfflinePlayEventsTest, EachPlayedRumbleMovesItsQuestOnByOne) {
  auto rumbles = DependencyInjector::Resolve<RumbleEventManager>();
  DependencyInjector::Resolve<Settings>()->Profile()->Thrift()->SetFunds(5000);
  const Ptr<wire::Rumble> rumble = (*rumbles->CurrentRumbleSet()->Rumbles())[1];
  // raced is the number of rumbles finished before this entry. The first pass expects progress 0
  // on entry and 1 on completion, the second 1 and then 2, so progress has to carry over between
  // rumbles.
  for (int32_t raced = 0; raced < 2; ++raced) {
    Ptr<wire::RumbleEnterResponse> entry;
    rumbles->SendEnterRumbleRequest(
        rumble, {{Keep{rumbles}, [&](Ptr<wire::RumbleEnterResponse> r) { entry = r; }}}, {});
    ASSERT_TRUE(entry && entry->Quest());
    EXPECT_EQ(entry->Quest()->CurrentProgress(), raced) << "the entry after " << raced;
    Ptr<wire::RumbleStatusResponse> answer;
    // Keeps the whole response and not just its status, because the quest hangs on the response.
    auto poll = [&] {
      rumbles->SendRumbleStatusRequest(
          0, {{Keep{rumbles}, [&answer](Ptr<wire::RumbleStatusResponse> r) { answer = r; }}},
          Callback<std::exception_ptr>{});
      return answer->Status()->State();
    };
    // Each wait is the rumble's own ten seconds, which may take a frame past one wait.
    auto until = [&](wire::RumbleState state) {
      return Until([&] { return poll() == state; }) || Until([&] { return poll() == state; });
    };
    ASSERT_TRUE(until(wire::RumbleState::STARTED));
    // While the race is on the answer has no quest; it comes only with the completed state.
    EXPECT_FALSE(answer->Quest());
    rumbles->SendRaceEndRequest(New<wire::RaceDetails>(), {{Keep{rumbles}, [](auto) {}}}, {});
    ASSERT_TRUE(until(wire::RumbleState::COMPLETED));
    // The completed answer carries the quest one rumble on, which the result's bar counts up to.
    ASSERT_TRUE(answer->Quest()) << "the completed answer of rumble " << raced + 1;
    EXPECT_EQ(answer->Quest()->CurrentProgress(), raced + 1);
    EXPECT_EQ(answer->Quest()->MaxProgress(), entry->Quest()->MaxProgress());
    // The entry's quest must be a separate object from the completed answer's. If both shared one,
    // finishing the rumble would raise this value to raced + 1 and the bar would have no distance
    // to count.
    EXPECT_EQ(entry->Quest()->CurrentProgress(), raced) << "the bar starts where the entry was";
  }
}

TEST_F(OfflinePlayEventsTest, ARumbleThePlayerCannotPayIsRefusedAndCostsNothing) {
  auto rumbles = DependencyInjector::Resolve<RumbleEventManager>();
  const Ptr<wire::Profile>& player = DependencyInjector::Resolve<Settings>()->Profile()->Thrift();
  const Ptr<wire::Rumble> rumble = (*rumbles->CurrentRumbleSet()->Rumbles())[1];
  // One below the fee is the tightest balance that must be refused; with a fee of 100 the player
  // would hold 99.
  player->SetFunds(rumble->ParticipationCost()->Amount() - 1);
  bool entered = false, refused = false;
  rumbles->SendEnterRumbleRequest(rumble, {{Keep{rumbles}, [&](auto) { entered = true; }}},
                                  {{Keep{rumbles}, [&] { refused = true; }}});
  // Both flags are checked, so a request that answers neither callback fails as well as one that
  // answers the wrong one. The refusal must come within the call, as nothing waits for it.
  EXPECT_FALSE(entered);
  EXPECT_TRUE(refused);
  EXPECT_EQ(player->Funds(), rumble->ParticipationCost()->Amount() - 1);
}

TEST_F(OfflinePlayEventsTest, EverySeasonStageTileHasATitle) {
  auto* screen = OpenSeason(false);
  ASSERT_TRUE(screen);
  // A set drops repeated titles, so asking for more than one entry later catches tiles that all
  // fell back to the same text.
  std::set<std::string> titles;
  for (const auto& tile : screen->Tiles()) {
    if (!tile) continue;
    EXPECT_FALSE(tile->Title().empty());
    titles.insert(tile->Title());
  }
  EXPECT_GT(titles.size(), 1u);
  ASSERT_TRUE(screen->ActiveTile());
  EXPECT_FALSE(screen->ActiveTile()->Title().empty());
  // The drift stages are named too, from their own list.
  const Ptr<wire::Season>& season = DependencyInjector::Resolve<Settings>()->Profile()->Season;
  for (const auto& stage : *season->Stages())
    EXPECT_FALSE(SeasonManager::GetStageName(stage).empty());
  EXPECT_FALSE(SeasonManager::GetStageName(season->DriftQualification()).empty());
}

TEST_F(OfflinePlayEventsTest, AJoinedMemberReachesHisTeamsEventsFromTheTournamentBriefing) {
  auto events = DependencyInjector::Resolve<GameEventManager>();
  std::string key;
  // The lock is checked before joining, so that finding it open later shows the join made the
  // difference. The call also fills key, which the later check prints if the events are still
  // locked.
  EXPECT_TRUE(events->CheckTeamEventsLocked(key));
  bool joined = false;
  DependencyInjector::Resolve<TeamsManager>()->TeamJoin(
      DependencyInjector::Resolve<Settings>()->Profile().get(), 1, nullptr,
      {{Keep{events}, [&](auto) { joined = true; }}}, {});
  // The join may be answered some frames later, so it is waited for, unlike the rumble requests
  // above.
  ASSERT_TRUE(Until([&] { return joined; }));
  // The car holds no running tournament: the team's registration state decides.
  Ptr<GameEventModel> model =
      events->EventsList()->GetGameEventData(wire::EventType::TEAM_TOURNAMENT);
  ASSERT_TRUE(model && model->IsFake);

  auto* briefing = Ui().Open<EventBriefingTeamTournamentController>();
  ASSERT_TRUE(Until([&] { return briefing->Shown() && Ui().IsInputEnabled(); }));
  ASSERT_TRUE(briefing->TeamEvent());
  EXPECT_TRUE(briefing->TeamEvent()->Assignable);
  // Clicking a button that cannot be pressed would only show up as a timeout on the next screen;
  // asserting here fails at the cause.
  ASSERT_TRUE(briefing->eventsStartedButton->Interactable());
  EXPECT_FALSE(events->CheckTeamEventsLocked(key)) << key;
  Frames(20);
  Click(briefing->eventsStartedButton->GameObject());
  EXPECT_TRUE(Until([&] {
    auto* screen = Ui().GetScreen<TeamEventsController>();
    return screen && screen->Shown();
  }));
}

// The window is half open: the start second belongs to the holiday and the end second does not. It
// lasts 46 days, 31 in December and 15 in January, or 3974400 seconds between the two expected
// stamps. A date in January must resolve to the December of the year before.
TEST(OfflineChristmasTest, TheHolidayRunsFromTheFirstOfDecemberToTheFifteenthOfJanuary) {
  struct Case {
    int64_t now;
    int32_t starts, ends;  // 0: no holiday
  };
  const Case cases[] = {
      {1798588800, 1796083200, 1800057600},  // 2026-12-30: Dec 1 2026 to Jan 16 2027
      {1799452800, 1796083200, 1800057600},  // 2027-01-09
      {1800057599, 1796083200, 1800057600},  // the last second of Jan 15 2027
      {1800057600, 0, 0},                    // Jan 16
      {1796083199, 0, 0},                    // the last second of November
      {1783000000, 0, 0},                    // July
  };
  for (const Case& c : cases) {
    Ptr<wire::SpecialAppearanceConfig> config = OfflineModeManager::ChristmasAround(c.now);
    // A start of 0 marks a row where no config may be returned. The loop moves on at once, since
    // there is nothing to read dates from.
    if (c.starts == 0) {
      EXPECT_FALSE(config) << c.now;
      continue;
    }
    ASSERT_TRUE(config) << c.now;
    EXPECT_EQ(config->SpecialAppearance(), wire::SpecialAppearance::XMAS);
    EXPECT_EQ(config->StartDate(), c.starts) << c.now;
    EXPECT_EQ(config->EndDate(), c.ends) << c.now;
    EXPECT_GT(config->PointsLimit(), 0);
  }
}

namespace {

// Christmas running today, whatever the date.
class OfflineChristmasQuestTest : public OfflinePlayEventsTest {
 protected:
  // The config is built from a fixed date inside the holiday, because asking for today would
  // return nothing for most of the year. Its window is then moved to one day either side of the
  // server time: a now of 1798600000 gives 1798513600 to 1798686400.
  void BeforeTheLobby() override {
    auto settings = DependencyInjector::Resolve<Settings>();
    const int64_t now = settings->CurrentServerTimestamp();
    auto config = OfflineModeManager::ChristmasAround(1798588800);
    config->SetStartDate(static_cast<int32_t>(now - 86400));
    config->SetEndDate(static_cast<int32_t>(now + 86400));
    settings->Config()->GetThriftData()->SetSpecialAppearanceConfig(config);
  }
  // The racer's present hides on the crew racer's screen, the mechanic's on the trade-car view.
  HolidayQuestNode* Node(const char* name) {
    for (Scene* scene : {runtime_.ActiveScene(), runtime_.PersistentScene()}) {
      if (!scene) continue;
      for (const auto& root : scene->Roots())
        if (SceneObject* o = root->FindDeep(name); o && o->ActiveInHierarchy())
          if (auto* node = o->GetComponent<HolidayQuestNode>()) return node;
    }
    return nullptr;
  }
  void OpenRacer() {
    CrewRacerScreen::Launch();
    // A failed ASSERT in this helper leaves only the helper, not the test that called it. The
    // callers therefore wait for the present with an ASSERT of their own.
    ASSERT_TRUE(Until([&] {
      auto* racer = Ui().GetScreen<CrewRacerScreen>();
      return racer && racer->Shown() && Ui().IsInputEnabled();
    }));
  }
  void OpenTradeCar() {
    // The mechanic trades a car only while the garage holds another one to drive.
    auto profile = DependencyInjector::Resolve<Settings>()->Profile();
    // The car has to be in the garage, and the mechanic available, before the screen is launched
    // and its trade button clicked.
    profile->PlayerCars->Add(
        DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(Ptr<Cars::Car>()));
    OfflineCrewPresets::AvailableMechanic();
    MechanicScreen::Launch();
    MechanicScreen* screen = nullptr;
    ASSERT_TRUE(Until([&] {
      screen = Ui().GetScreen<MechanicScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled() && !screen->Busy();
    }));
    Frames(10);
    Click(screen->GameObject()->Find("Content/Main/Works/Button-TradeCar"));
    // The click starts work that runs over several frames, so both the trade-car view and the end
    // of the busy state are awaited before the helper returns.
    ASSERT_TRUE(Until([&] { return screen->TradeCar() && !screen->Busy(); }));
  }
};

}  // namespace

TEST_F(OfflineChristmasQuestTest, ThePresentsOnTheCrewScreensAreFoundOneByOneAndPayTheAward) {
  auto holidays = DependencyInjector::Resolve<HolidayManager>();
  ASSERT_TRUE(holidays->IsQuestConfigured());
  EXPECT_EQ(holidays->TotalNodes(), 2);
  OpenRacer();
  HolidayQuestNode* racer = nullptr;
  // The node may appear before its button does. Waiting for both makes the later reads of the
  // button valid.
  ASSERT_TRUE(Until([&] { return (racer = Node("Holiday-Racer")) && racer->Button(); }));
  {
    // The present stands beside the panel of the racer's car, not over its corner.
    auto* screen = Ui().GetScreen<CrewRacerScreen>();
    SceneObject* car = screen ? screen->GameObject()->Find("Car") : nullptr;
    ASSERT_NE(car, nullptr);
    // Both rectangles are taken in world space, so they can be compared although the two objects
    // have different parents.
    const ui::Rect panel = car->GetComponent<UiRect>()->WorldRect();
    const ui::Rect present = racer->GameObject()->GetComponent<UiRect>()->WorldRect();
    EXPECT_TRUE(panel.Intersect(present).Empty())
        << "the present (" << present.x0 << "," << present.y0 << ")-(" << present.x1 << ","
        << present.y1 << ") overlaps the car panel from y " << panel.y0;
  }
  // The mechanic's waits, unshown, for its screen.
  EXPECT_TRUE(holidays->CanShowNode("mechanic_trade_car"));
  // The first node stays the longest.
  EXPECT_FLOAT_EQ(HolidayQuestNode::VisibleSeconds(0, 2), HolidayQuestNode::maxWaitTime);
  EXPECT_FLOAT_EQ(HolidayQuestNode::VisibleSeconds(1, 2), HolidayQuestNode::minWaitTime);
  Frames(30);
  HolidayQuestButton* button = racer->Button();
  Click(button->Button->GameObject());
  ASSERT_TRUE(racer->Clicked());
  // One present of two is found, so the button shows its progress part. The second find below must
  // show the finished part instead.
  EXPECT_EQ(button->foundCount->text, "1/2");
  EXPECT_TRUE(button->inProgressRoot->ActiveSelf());
  EXPECT_TRUE(Until([&] { return Node("Holiday-Racer") == nullptr; }));
  EXPECT_EQ(holidays->FinishedNodes(), 1);

  Frames(20);
  Ui().GetScreen<CrewRacerScreen>()->CloseScreen();
  // The racer's screen must be gone and input back before the mechanic is opened, or later clicks
  // could meet a closing screen.
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<CrewRacerScreen>() && Ui().IsInputEnabled(); }));
  OpenTradeCar();
  HolidayQuestNode* mechanic = nullptr;
  ASSERT_TRUE(Until([&] { return (mechanic = Node("Holiday-Mechanic")) && mechanic->Button(); }));
  Frames(20);
  HolidayQuestButton* last = mechanic->Button();
  auto profile = DependencyInjector::Resolve<Settings>()->Profile();
  // The balance is read and the listener attached before the click, because the award is paid and
  // announced during it.
  const int32_t gold = profile->PremiumFunds();
  int updates = 0;
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->OnProfileUpdate +=
      {Keep{holidays}, [&updates](const Ptr<Profile>&) { ++updates; }};
  Click(last->Button->GameObject());
  EXPECT_TRUE(last->finishedRoot->ActiveSelf());
  EXPECT_TRUE(holidays->IsQuestDone());
  EXPECT_TRUE(holidays->IsAwardReceived(wire::SpecialAppearance::XMAS));
  // The award shown is paid, and the wallet hears of it.
  EXPECT_EQ(profile->PremiumFunds(), gold + 1);
  EXPECT_GE(updates, 1);
}

TEST_F(OfflineChristmasQuestTest, AnUntappedPresentHidesWhenItsTimeIsUpAndStaysAwayThisRun) {
  OpenRacer();
  ASSERT_TRUE(Until([&] { return Node("Holiday-Racer") && Node("Holiday-Racer")->Button(); }));
  // Ten seconds of game time, then the hide.
  Frames(60 * 9);
  EXPECT_TRUE(Node("Holiday-Racer"));
  EXPECT_TRUE(Until([&] { return Node("Holiday-Racer") == nullptr; }));
  auto holidays = DependencyInjector::Resolve<HolidayManager>();
  // Hiding is not finding: the finished count stays at 0, yet the node may not be shown again.
  EXPECT_EQ(holidays->FinishedNodes(), 0);
  EXPECT_FALSE(holidays->CanShowNode("crew_racer"));
}
