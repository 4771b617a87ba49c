/*
 * Drives the event manager with hand-made event syncs and server answers, then reads back the tile
 * models, the events on the car and the callbacks. A sync passes through the car, which merges the
 * details, and then through the dispatcher, on which the manager rebuilds its list. Tests that
 * reach the server install a recording client that holds each request until the test answers or
 * fails it, so the state in between can be checked too. A full sync also marks its car for a reset
 * of prepare answers, and several tests spend that mark first to keep it out of their results.
 */
#include "events/game_event_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../shop/recording_client.h"
#include "cars/car_class_level_extensions.h"
#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/runtime.h"
#include "events/game_event_model.h"
#include "net/transport/transport_exception.h"
#include "platform/data_folders.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/local_state_fixture.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/text/localization.h"
#include "wire/Car.h"
#include "wire/CarClassLevel.h"
#include "wire/CarClassTier.h"
#include "wire/CarIntroEventInfo.h"
#include "wire/ChallengeEventSyncDetails.h"
#include "wire/ChallengeEventSyncResponse.h"
#include "wire/Config.h"
#include "wire/Distance.h"
#include "wire/Event.h"
#include "wire/EventState.h"
#include "wire/EventType.h"
#include "wire/EventTypeInfo.h"
#include "wire/LeaderboardEventGroup.h"
#include "wire/LeaderboardEventLeague.h"
#include "wire/LeagueLeaderboardStats.h"
#include "wire/LeagueLevelRating.h"
#include "wire/Opponent.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarRecords.h"
#include "wire/PlayerLeague.h"
#include "wire/PlayerLeagueLevel.h"
#include "wire/Price.h"
#include "wire/PrizeCard.h"
#include "wire/Profile.h"
#include "wire/RaceCacheSigned.h"
#include "wire/RaceDetails.h"
#include "wire/RaceEndRequest.h"
#include "wire/RaceEndResponse.h"
#include "wire/RacePrepareResponse.h"
#include "wire/RaceStartResponse.h"
#include "wire/ResponseError.h"
#include "wire/RestrictionError.h"
#include "wire/RestrictionErrorCode.h"
#include "wire/ShortOpponentGame.h"
#include "wire/ShortOpponentGames.h"
#include "wire/SimpleRealtimeStatusRequest.h"
#include "wire/SimpleRealtimeStatusResponse.h"
#include "wire/TeamConfig.h"
#include "wire/TeamEventRegisterRequest.h"
#include "wire/TeamEventRegisterResponse.h"
#include "wire/TeamEventRegistrationInfo.h"
#include "wire/TeamEventRestrictions.h"
#include "wire/TeamEventStage.h"

namespace {

using wire::EventType;

// Two owned cars over a two-car catalogue, the first current; syncs go the way the response
// handler sends them: the car merges the details, then the dispatcher raises the sync.
class GameEventManagerTest : public player_testing::LocalStateTest {
 protected:
  // Owned cars 11 and 12 are of catalogue models 100 and 200, whose brand ids are 1 and 2 (id /
  // 100). The three id ranges do not overlap, so code that mixes up an owned car's id with its
  // model's or brand's id finds nothing instead of passing by luck.
  void SetUp() override {
    LocalStateTest::SetUp();
    for (int32_t id : {100, 200}) {
      auto record = New<wire::Car>();
      record->SetId(id);
      record->SetModel(id == 100 ? "Vela GT" : "Orca RS");
      record->SetBrandId(id / 100);
      record->SetBrandName(id == 100 ? "Aldane" : "No Such Brand");
      settings_->Cars()->AddCar(New<Cars::Car>(record));
    }
    profile_ = UseProfile(1);
    for (int64_t id : {11, 12}) {
      auto record = New<wire::PlayerCar>();
      record->SetId(id);
      record->SetCarId(id == 11 ? 100 : 200);
      profile_->PlayerCars->Add(record);
    }
    manager_ = DependencyInjector::Resolve<GameEventManager>();
  }

  // Takes the id of the owned car, 11 or 12, not the catalogue id.
  Ptr<PlayerCar> Car(int64_t id) { return profile_->PlayerCars->GetCarById(id); }

  // Events come out started; a test that needs another state sets it on the record before the
  // sync.
  static Ptr<wire::Event> Record(int32_t id, EventType type) {
    auto e = New<wire::Event>();
    e->SetId(id);
    e->SetType(type);
    e->SetState(wire::EventState::STARTED);
    return e;
  }
  // A locked type is sent as a bare type without an event record. The list of locked types is set
  // even when it is empty, so only a test that passes null details leaves it out altogether.
  static Ptr<wire::ChallengeEventSyncDetails> AllEvents(std::vector<Ptr<wire::Event>> events,
                                                        std::vector<EventType> locked = {}) {
    auto details = New<wire::ChallengeEventSyncDetails>();
    details->SetAllEvents(New<List<Ptr<wire::Event>>>(std::move(events)));
    auto infos = New<List<Ptr<wire::EventTypeInfo>>>();
    for (EventType type : locked) {
      auto info = New<wire::EventTypeInfo>();
      info->SetEventType(type);
      infos->Add(info);
    }
    details->SetLockedEventTypes(infos);
    return details;
  }
  // The car has to merge the details before the event is raised, because the manager builds its
  // models from the events the car then holds. Raised the other way round, the list would be one
  // sync behind.
  void Sync(const Ptr<PlayerCar>& car, const Ptr<wire::ChallengeEventSyncDetails>& details) {
    car->Update(details);
    DependencyInjector::Resolve<ApplicationEventDispatcher>()->FireOnGameEventsSync(car, details);
  }
  // Keeps the order of the list, so comparing the result checks the order of the tiles as well as
  // their types and locks.
  std::vector<std::pair<EventType, bool>> Listed() {
    std::vector<std::pair<EventType, bool>> out;
    for (const auto& m : manager_->EventsList()->Items())
      out.emplace_back(m->EventType, m->IsLocked);
    return out;
  }
  // One opponent game, even a blank one, is enough for StartRace to take the answer as valid until
  // it grows stale. Each call makes a new object, so two events never share an answer.
  static Ptr<wire::RacePrepareResponse> Prepared() {
    auto games = New<List<Ptr<wire::ShortOpponentGame>>>();
    games->Add(New<wire::ShortOpponentGame>());
    auto offered = New<wire::ShortOpponentGames>();
    offered->SetGames(games);
    offered->SetTimeCreated(5);
    auto prepare = New<wire::RacePrepareResponse>();
    prepare->SetShortOpponentGames(offered);
    return prepare;
  }

  Ptr<Profile> profile_;
  Ptr<GameEventManager> manager_;
};

TEST_F(GameEventManagerTest, RefillListsEventsLockedTypesThenTheFakeOnes) {
  int synced = 0;
  Ptr<wire::ChallengeEventSyncDetails> seen;
  manager_->OnEventsSynced +=
      {manager_, [&](const Ptr<PlayerCar>&, const Ptr<wire::ChallengeEventSyncDetails>& d) {
         ++synced;
         seen = d;
       }};
  // The underground challenge is sent both as an event and as a locked type. The event wins and
  // the type is not listed twice, so there are two events, one locked type (RUMBLE) and two fake
  // entries: five in all.
  auto details = AllEvents(
      {Record(1, EventType::UNDERGROUND_CHALLENGE), Record(2, EventType::CAR_INTRODUCTION)},
      {EventType::UNDERGROUND_CHALLENGE, EventType::RUMBLE});
  Sync(Car(11), details);

  using P = std::pair<EventType, bool>;
  EXPECT_EQ(Listed(),
            (std::vector<P>{P{EventType::UNDERGROUND_CHALLENGE, false},
                            P{EventType::CAR_INTRODUCTION, false}, P{EventType::RUMBLE, true},
                            P{EventType::TRAINING, false}, P{EventType::TEAM_TOURNAMENT, true}}));
  EXPECT_EQ(synced, 1);
  // The subscriber gets the very object that was synced, not a copy.
  EXPECT_EQ(seen, details);
  auto* challenge = dynamic_cast<GameUCEventModel*>(manager_->EventsList()->Items()[0].get());
  ASSERT_TRUE(challenge);
  // The challenge tile shows the current car's brand logo.
  ASSERT_TRUE(challenge->BrandImage);
  EXPECT_EQ(challenge->BrandImage->PictureName(), "sprites/Brands/Aldane");
  EXPECT_TRUE(dynamic_cast<GameCarIntroEventModel*>(manager_->EventsList()->Items()[1].get()));
  EXPECT_TRUE(manager_->EventsList()->Items()[3]->IsFake);

  // Null details still rebuild the list and are passed on.
  Sync(Car(11), nullptr);
  EXPECT_EQ(synced, 2);
  EXPECT_FALSE(seen);
  // Still five: a sync without details takes away neither the events nor the locked types the car
  // already had.
  EXPECT_EQ(manager_->EventsList()->Count(), 5);
}

// An offline catalogue car names its maker by id only: the challenge tile still wears its logo.
TEST_F(GameEventManagerTest, TheChallengeTileShowsTheLogoOfAnOfflineCarsMaker) {
  // The logo's picture name is taken from localised text here, so the language has to be settled
  // before the sync builds the tile.
  Localization::SetLanguage(Language::English);
  settings_->Cars()->Item(100)->Thrift()->SetBrandName("");
  Sync(Car(11), AllEvents({Record(1, EventType::UNDERGROUND_CHALLENGE)}));
  auto* challenge = dynamic_cast<GameUCEventModel*>(manager_->EventsList()->Items()[0].get());
  ASSERT_TRUE(challenge);
  // Brand id 1 leads to the text key brand_1, and that text names the picture. Pinning the text
  // first means that a changed translation fails on this line and not as a puzzling picture
  // mismatch further down.
  ASSERT_EQ(Localize("brand_1"), "Falke");
  ASSERT_TRUE(challenge->BrandImage) << "no logo for a maker known by its id";
  EXPECT_EQ(challenge->BrandImage->PictureName(), "sprites/Brands/Falke");
}

TEST_F(GameEventManagerTest, LockedTrainingSuppressesTheFakeOneButLeagueStatsStillAddTheirs) {
  auto stats = New<wire::LeagueLeaderboardStats>();
  stats->SetEventId(77);
  // The stats are set before the sync because the list is built during it; they alone are enough
  // to add a league entry, with no league event in the details.
  profile_->LeagueLeaderboardStats = stats;
  Sync(Car(11), AllEvents({}, {EventType::TRAINING, EventType::LEAGUE_LEADERBOARD}));

  using P = std::pair<EventType, bool>;
  EXPECT_EQ(Listed(),
            (std::vector<P>{P{EventType::TRAINING, true}, P{EventType::LEAGUE_LEADERBOARD, true},
                            P{EventType::LEAGUE_LEADERBOARD, false},
                            P{EventType::TEAM_TOURNAMENT, true}}));
  auto list = manager_->EventsList();
  // Without the second argument the lookup passes over locked models. Of the two league entries it
  // therefore returns the fake one that carries the event id of the stats, and for the team
  // tournament, which is only there locked, it returns nothing until locked ones are asked for.
  auto league = list->GetGameEventData(EventType::LEAGUE_LEADERBOARD);
  ASSERT_TRUE(league);
  EXPECT_TRUE(league->IsFake);
  EXPECT_TRUE(league->IsCompleted);
  EXPECT_EQ(league->EventId, 77);
  EXPECT_FALSE(list->GetGameEventData(EventType::TEAM_TOURNAMENT));
  EXPECT_TRUE(list->GetGameEventData(EventType::TEAM_TOURNAMENT, true));
}

TEST_F(GameEventManagerTest, AFullSyncMarksTheCarAndTheNextCheckClearsItsAnswersOnce) {
  Sync(Car(11), AllEvents({Record(1, EventType::TRAINING)}));
  auto event = Car(11)->GetGameEvent(1);
  ASSERT_TRUE(event);
  // Put on after the first sync, so that the second sync meets an event that already holds an
  // answer.
  event->SetRacePrepareResponse(Prepared());

  // The next full sync keeps the event object and its answer...
  Sync(Car(11), AllEvents({Record(1, EventType::TRAINING)}));
  EXPECT_EQ(Car(11)->GetGameEvent(1), event);
  EXPECT_TRUE(event->RacePrepareResponse());
  EXPECT_TRUE(manager_->IsMarkedForReset(11));

  // ...until a check while that car is current.
  manager_->CheckAndResetPrepares();
  EXPECT_FALSE(event->RacePrepareResponse());
  EXPECT_FALSE(manager_->IsMarkedForReset(11));
  event->SetRacePrepareResponse(Prepared());
  // The earlier check used up the mark, so this one leaves the new answer in place. If the mark
  // stayed, every check would throw away answers that had just been fetched.
  manager_->CheckAndResetPrepares();
  EXPECT_TRUE(event->RacePrepareResponse());
}

// Marks are kept per owned car, and a check looks only at the current one. Car 12 keeps both its
// answer and its mark here, so a later check can still act on it.
TEST_F(GameEventManagerTest, ACheckWithAnotherCarCurrentLeavesTheMarkedCarAlone) {
  Sync(Car(12), AllEvents({Record(3, EventType::TRAINING)}));
  auto event = Car(12)->GetGameEvent(3);
  event->SetRacePrepareResponse(Prepared());
  manager_->CheckAndResetPrepares();  // car 11 is current
  EXPECT_TRUE(event->RacePrepareResponse());
  EXPECT_TRUE(manager_->IsMarkedForReset(12));
}

TEST_F(GameEventManagerTest, CarIntroductionEventsAreNamedAfterTheirCar) {
  auto named = Record(5, EventType::CAR_INTRODUCTION);
  auto error = New<wire::RestrictionError>();
  error->SetErrorCode(wire::RestrictionErrorCode::INVALID_CAR_MODEL);
  // The event does not name its car directly: the model error's restriction values are catalogue
  // ids, and 200 leads to Orca RS, which goes into the name in capitals.
  error->SetRestrictions(New<List<int32_t>>(std::initializer_list<int32_t>{200}));
  named->SetRestrictionErrors(New<List<Ptr<wire::RestrictionError>>>(
      std::initializer_list<Ptr<wire::RestrictionError>>{error}));
  Sync(Car(11), AllEvents({named}));
  EXPECT_NE(Car(11)->GetGameEvent(5)->Name.find("ORCA RS"), std::string::npos);

  // With no model error to read, the name falls back to the car that was synced: owned car 11 is
  // of model 100, the Vela GT.
  Sync(Car(11), AllEvents({Record(6, EventType::CAR_INTRODUCTION)}));
  EXPECT_NE(Car(11)->GetGameEvent(6)->Name.find("VELA GT"), std::string::npos);
}

// A model that a sync has replaced (or none at all) is prepared by nobody, but its caller, who
// may hold the input lock for the answer, still hears back at once.
TEST_F(GameEventManagerTest, PreparingAFakeOrStaleModelAnswersAtOnceAndSendsNothing) {
  auto client = shop_testing::RecordingClient::Install();
  Sync(Car(11), AllEvents({Record(4, EventType::UNDERGROUND_CHALLENGE)}));
  auto training = manager_->EventsList()->GetGameEventData(EventType::TRAINING);
  auto challenge = manager_->EventsList()->GetGameEventData(EventType::UNDERGROUND_CHALLENGE);
  ASSERT_TRUE(training && challenge);
  int called = 0;
  // A fake model has no event record to prepare, yet the callback runs before the call returns.
  manager_->PrepareGameEvent(training, {{manager_, [&] { ++called; }}});
  EXPECT_EQ(called, 1);

  Sync(Car(11), AllEvents({Record(4, EventType::UNDERGROUND_CHALLENGE)}));  // new models
  // Cleared so that the emptiness check covers just the three calls below. The second sync has
  // replaced both held models, and the third entry is null; with the callback above that makes 1 +
  // 3 = 4.
  client->sent.clear();
  for (const auto& stale : {training, challenge, Ptr<GameEventModel>()})
    manager_->PrepareGameEvent(stale, {{manager_, [&] { ++called; }}});
  EXPECT_EQ(called, 4);
  EXPECT_TRUE(client->sent.empty());
}

TEST_F(GameEventManagerTest, ListsBelongToTheCarThatIsCurrent) {
  Sync(Car(11), AllEvents({Record(1, EventType::UNDERGROUND_CHALLENGE)}));
  EXPECT_TRUE(manager_->EventsList()->GetGameEventData(EventType::UNDERGROUND_CHALLENGE));
  profile_->PlayerCars->SetCurrentCar(Car(12));
  // Car 12 has had no sync, so it shows an empty list, without even the fake entries, which are
  // added only when a sync builds the list. Switching back to car 11 brings its own list up again
  // without a new sync.
  EXPECT_EQ(manager_->EventsList()->Count(), 0);
  profile_->PlayerCars->SetCurrentCar(Car(11));
  EXPECT_TRUE(manager_->EventsList()->GetGameEventData(EventType::UNDERGROUND_CHALLENGE));

  // Clearing reaches past the list of models to the car itself: its events go and its sync version
  // returns to 0, so the car does not claim a version whose events it no longer holds.
  manager_->ClearEvents();
  EXPECT_EQ(manager_->EventsList()->Count(), 0);
  EXPECT_TRUE(Car(11)->Events().empty());
  EXPECT_EQ(Car(11)->ChallengeEventSyncVersion(), 0);
}

TEST_F(GameEventManagerTest, StartWithoutValidPrepareAndEndWithoutStartFailAtOnce) {
  Sync(Car(11), AllEvents({Record(1, EventType::TRAINING)}));
  auto event = Car(11)->GetGameEvent(1);
  int failed = 0, succeeded = 0;
  Callback<> ok{{manager_, [&] { ++succeeded; }}};
  Callback<> fail{{manager_, [&] { ++failed; }}};
  // Four calls that must fail without a request: an event with no prepare answer, no event at all,
  // a race end with no start answer before it, and, further down, a start on a stale prepare
  // answer.
  manager_->StartRace(event, ok, fail);
  manager_->StartRace(nullptr, ok, fail);
  manager_->EndRace(event, nullptr, ok, fail);
  // A prepare answer that has gone stale counts as none.
  event->SetRacePrepareResponse(Prepared());
  // The clock counts milliseconds, so 6 * 60'000 = 360'000 puts it six minutes past the base time.
  // That is long enough for the answer set just above to lose its validity.
  runtime_.SetVirtualClock(true, 1'800'000'000'000 + 6 * 60'000);
  manager_->StartRace(event, ok, fail);
  EXPECT_EQ(failed, 4);
  EXPECT_EQ(succeeded, 0);
  EXPECT_FALSE(event->RaceStartResponse());
}

// A start answer that replaced every opponent drops the answers of all the car's events, even
// when it comes as an error; a lost synchronisation stores nothing and fails the start.
TEST_F(GameEventManagerTest, AStartAnswerThatResetsOpponentsClearsTheCarsOtherEvents) {
  auto client = shop_testing::RecordingClient::Install();
  Sync(Car(11),
       AllEvents({Record(1, EventType::TRAINING), Record(2, EventType::SHORT_TERM_LEADERBOARD)}));
  auto raced = Car(11)->GetGameEvent(1);
  auto other = Car(11)->GetGameEvent(2);
  manager_->CheckAndResetPrepares();  // the sync's own mark is spent
  int failed = 0, succeeded = 0;
  Callback<> ok{{manager_, [&] { ++succeeded; }}};
  Callback<> fail{{manager_, [&] { ++failed; }}};
  struct Case {
    bool error;
    bool reset;
  };
  for (Case c : {Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}}) {
    SCOPED_TRACE(testing::Message() << "error " << c.error << " reset " << c.reset);
    failed = succeeded = 0;
    // Both answers are put back in each round, since a round with a reset drops them and the next
    // one could not start its race without one.
    raced->SetRacePrepareResponse(Prepared());
    other->SetRacePrepareResponse(Prepared());
    manager_->StartRace(raced, ok, fail);
    ASSERT_EQ(client->Pending(), 1u);
    EXPECT_TRUE(client->sent.back().withUiLock);
    auto answer = New<wire::RaceStartResponse>();
    // The error travels inside an ordinary answer and not through the client's Fail, because the
    // reset flag has to arrive along with it.
    if (c.error) answer->SetError(wire::ResponseError::SYNCHRONIZATION_LOST);
    answer->SetResetOpponents(c.reset);
    client->Answer(answer);
    EXPECT_EQ(succeeded, c.error ? 0 : 1);
    EXPECT_EQ(failed, c.error ? 1 : 0);
    // The reset flag alone decides this, whether the start worked or not: the other event keeps
    // its answer in the two rounds without a reset and loses it in the two with one.
    EXPECT_EQ(static_cast<bool>(other->RacePrepareResponse()), !c.reset);
    // Compared by pointer with this round's answer, so a start answer left on the event by an
    // earlier round cannot pass for the new one.
    EXPECT_EQ(raced->RaceStartResponse() == answer, !c.error);
  }
  client->sent.clear();
}

TEST_F(GameEventManagerTest, RestrictionMessagesByCode) {
  using Code = wire::RestrictionErrorCode;
  struct Case {
    Code code;
    std::vector<int32_t> values;
    std::string text;
  };
  // Model values are catalogue ids, named in the order given; 999 is in no catalogue entry and is
  // left out of the text. Power takes two values as its range. The weight code with its single
  // value ends in the general text.
  for (const Case& c :
       {Case{Code::INVALID_CAR_MODEL, {200, 999, 100}, "Only for: Orca RS, Vela GT"},
        Case{Code::INVALID_CAR_POWER, {150, 300}, "Power must be 150-300"},
        Case{Code::INVALID_PLAYER_LICENSE, {3}, "Needs licence 3"},
        Case{Code::INVALID_CAR_WEIGHT, {1}, "Unknown error."},
        Case{Code::TICKET_REQUIRED, {}, "No tickets left"}}) {
    auto error = New<wire::RestrictionError>();
    error->SetErrorCode(c.code);
    error->SetRestrictions(New<List<int32_t>>(c.values));
    EXPECT_EQ(manager_->GetRestrictionErrorMessage(error), c.text);
  }
  EXPECT_EQ(manager_->GetRestrictionErrorMessage(nullptr), "");
  // The typed null selects the overload for restrictions, which answers "NULL"; the overload for a
  // list of class tiers answers an empty name for null instead.
  EXPECT_EQ(manager_->GetTeamEventName(Ptr<wire::TeamEventRestrictions>()), "NULL");
  EXPECT_EQ(GameEventManager::GetTeamEventNameByLevel(wire::CarClassLevel::S1), "Diamond");
}

TEST_F(GameEventManagerTest, TeamEventsAreLockedWhileTheCarRacesOneOrNoneIsOpen) {
  // The key is an output that each call overwrites; the odd starting value shows that the first
  // call really writes it.
  std::string key = "stale";
  Sync(Car(11), AllEvents({}));
  EXPECT_TRUE(manager_->CheckTeamEventsLocked(key));  // the team events are not unlocked
  EXPECT_EQ(key, "errorTeamEventsLocked");
  profile_->Thrift()->SetUnlockedContent(
      Locks::ToBits({static_cast<int32_t>(wire::UnlockableContent::EVENT_GROUP_TEAM)}));
  EXPECT_TRUE(manager_->CheckTeamEventsLocked(key));  // only a locked team model
  // Locked, but with no text to show. A caller has to go by the returned flag and must not read an
  // empty key as unlocked.
  EXPECT_EQ(key, "");
  // Record() gives the event the started state, which is what selects the message about a team
  // event under way.
  Sync(Car(11), AllEvents({Record(4, EventType::TEAM_TOURNAMENT)}));
  EXPECT_TRUE(manager_->CheckTeamEventsLocked(key));
  EXPECT_EQ(key, "labelTeamEventsCurrentlyStarted");
}

TEST_F(GameEventManagerTest, ATeamMemberWithTeamEventsUnlockedSeesTheTeamTileReady) {
  Sync(Car(11), AllEvents({}));
  auto team = Cast<GameTeamEventModel>(
      manager_->EventsList()->GetGameEventData(EventType::TEAM_TOURNAMENT));
  // The lookup skips locked models, so the team entry of this sync is not found and the cast gives
  // null; the test accepts that as well as an entry that is not fake.
  EXPECT_FALSE(team && team->IsFake);  // locked: no team events, no team
  profile_->Thrift()->SetUnlockedContent(
      Locks::ToBits({static_cast<int32_t>(wire::UnlockableContent::EVENT_GROUP_TEAM)}));
  profile_->Thrift()->SetTeamId(77);
  // The unlock and the team id are read while the list is being built, so it takes another sync
  // for them to show in the tile.
  Sync(Car(11), AllEvents({}));
  team = Cast<GameTeamEventModel>(
      manager_->EventsList()->GetGameEventData(EventType::TEAM_TOURNAMENT));
  ASSERT_TRUE(team);
  // Still fake, as no team event was synced, but now returned by a lookup that leaves locked
  // entries out.
  EXPECT_TRUE(team->IsFake);
}

TEST_F(GameEventManagerTest, AnUndergroundChallengeTooFastForTheCarsRecordIsLocked) {
  auto records = New<Map<wire::Distance, Ptr<wire::PlayerCarRecords>>>();
  auto best = New<wire::PlayerCarRecords>();
  best->SetBestTime(30'000);
  records->Set(wire::Distance::DISTANCE_1_4, best);
  Car(11)->Thrift()->SetRecords(records);
  auto record = Record(8, EventType::UNDERGROUND_CHALLENGE);
  auto error = New<wire::RestrictionError>();
  error->SetErrorCode(wire::RestrictionErrorCode::INVALID_RECORD_RACE_TIME);
  // The two lists run in parallel: the half mile goes with 20'000 and the quarter mile with
  // 25'000. The car has a record for the quarter mile only, and its 30'000 is slower than the
  // 25'000 asked for. That pair therefore locks the event, and the model takes its distance.
  error->SetRestrictedDistances(New<List<wire::Distance>>(std::initializer_list<wire::Distance>{
      wire::Distance::DISTANCE_1_2, wire::Distance::DISTANCE_1_4}));
  error->SetRestrictions(New<List<int32_t>>(std::initializer_list<int32_t>{20'000, 25'000}));
  record->SetRestrictionErrors(New<List<Ptr<wire::RestrictionError>>>(
      std::initializer_list<Ptr<wire::RestrictionError>>{error}));
  record->SetState(wire::EventState::ASSIGNED);
  Sync(Car(11), AllEvents({record}));
  auto model = manager_->EventsList()->GetGameEventData(EventType::UNDERGROUND_CHALLENGE);
  ASSERT_TRUE(model);
  EXPECT_FALSE(model->IsRaceable);
  EXPECT_EQ(model->Distance, wire::Distance::DISTANCE_1_4);

  // Lower is faster: 24'000 beats the 25'000 that is asked for. The car's records hold this same
  // object, so the new time counts without being set again, and the check is made afresh against
  // the car and not read from the model.
  best->SetBestTime(24'000);  // fast enough now
  auto fresh = dynamic_cast<GameUCEventModel*>(model.get());
  EXPECT_FALSE(fresh->CheckUndergroundLocked(Car(11)->GetGameEvent(8)));
}

}  // namespace

TEST_F(GameEventManagerTest, RankIconsComeFromTheCarsAndTheOpponentsLeagueRatings) {
  auto rating = [](wire::PlayerLeague league, wire::PlayerLeagueLevel level) {
    auto r = New<wire::LeagueLevelRating>();
    r->SetPlayerLeague(league);
    r->SetPlayerLeagueLevel(level);
    return r;
  };
  auto ratings = New<Map<int64_t, Ptr<wire::LeagueLevelRating>>>();
  // Ratings are keyed by the owned car's id, not by its model. League and level together make the
  // icon's name: silver and two give League_silver_two.
  ratings->Set(11, rating(wire::PlayerLeague::SILVER, wire::PlayerLeagueLevel::TWO));
  profile_->Thrift()->SetPlayerCarRatings(ratings);
  profile_->PlayerCars->SetCurrentCar(Car(11));
  Sync(Car(11), AllEvents({Record(1, EventType::TRAINING)}));
  auto event = Car(11)->GetGameEvent(1);
  ASSERT_TRUE(event);
  auto prepare = Prepared();
  auto rated = New<wire::ShortOpponentGame>();
  rated->SetOpponent(New<wire::Opponent>());
  rated->Opponent()->SetLeagueLevelRating(
      rating(wire::PlayerLeague::GOLD, wire::PlayerLeagueLevel::ONE));
  auto unrated = New<wire::ShortOpponentGame>();
  unrated->SetOpponent(New<wire::Opponent>());
  // Replaces the blank game that Prepared() puts in, so the rated opponent stands at index 0 and
  // the unrated one at index 1.
  prepare->ShortOpponentGames()->SetGames(New<List<Ptr<wire::ShortOpponentGame>>>());
  prepare->ShortOpponentGames()->Games()->Add(rated);
  prepare->ShortOpponentGames()->Games()->Add(unrated);
  event->SetRacePrepareResponse(prepare);

  // This model is made by the test and not by the manager, so its dependencies have to be injected
  // before Init uses them.
  auto model = New<GameEventModel>();
  DependencyInjector::InjectObject(*model);
  model->Init(EventType::TRAINING, event);
  EXPECT_EQ(model->Player->RankIcon, "League_silver_two");
  ASSERT_GE(model->Opponents->Count(), 2);
  EXPECT_EQ((*model->Opponents)[0]->RankIcon, "League_gold_one");
  EXPECT_EQ((*model->Opponents)[1]->RankIcon, "League_bronze_one");  // none yet: the initial one

  // A car without a rating of its own shows the initial one too.
  profile_->PlayerCars->SetCurrentCar(Car(12));
  // Running Init again on the same model replaces the player's icon; nothing of car 11's silver
  // rating carries over to car 12.
  model->Init(EventType::TRAINING, event);
  EXPECT_EQ(model->Player->RankIcon, "League_bronze_one");
}

TEST_F(GameEventManagerTest, PreparingTheFakeTeamTournamentAsksForTheTeamsRegistration) {
  auto client = shop_testing::RecordingClient::Install();
  profile_->Thrift()->SetUnlockedContent(
      Locks::ToBits({static_cast<int32_t>(wire::UnlockableContent::EVENT_GROUP_TEAM)}));
  profile_->Thrift()->SetTeamId(77);
  Sync(Car(11), AllEvents({}));
  auto team = Cast<GameTeamEventModel>(
      manager_->EventsList()->GetGameEventData(EventType::TEAM_TOURNAMENT));
  ASSERT_TRUE(team && team->IsFake);
  int called = 0;
  manager_->PrepareGameEvent(team, {{manager_, [&] { ++called; }}});
  // A fake model normally sends nothing; the team tournament is the exception, because the team's
  // registration is worth asking for before any event exists.
  auto request = client->Last<wire::TeamEventRegisterRequest>(wire::Operation::TEAM_EVENT_REGISTER);
  ASSERT_TRUE(request);
  EXPECT_FALSE(request->HasEventId());  // the team's state, not an entry
  EXPECT_EQ(called, 0);
  // Even an answer with no fields set counts: the callback runs and the model is marked as
  // updated.
  client->Answer(New<wire::TeamEventRegisterResponse>());
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(team->UpdatedFromRegisterResponse);

  // A failed request still lets the caller go on.
  manager_->PrepareGameEvent(team, {{manager_, [&] { ++called; }}});
  client->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(called, 2);
  client->sent.clear();
}

// A forced reload holds the UI's input from the call until its answer has been applied; the
// request itself takes no second lock.
TEST_F(GameEventManagerTest, AForcedReloadHoldsInputUntilItsAnswer) {
  auto client = shop_testing::RecordingClient::Install();
  auto ui = DependencyInjector::Resolve<UIManager>();
  // The count is compared with this starting value and not with zero, so locks held from elsewhere
  // do not disturb the test.
  const size_t before = ui->InputLockCount();
  int called = 0;
  manager_->ForceReloadEventsForCurrentCar({{manager_, [&] { ++called; }}});
  ASSERT_EQ(client->Count(wire::Operation::SYNC_CHALLENGE_EVENT), 1u);
  EXPECT_FALSE(client->sent.back().withUiLock);
  // The request is still waiting here, so exactly one lock must be held and the callback must not
  // have run yet. A second lock, or one released early, would show at this point.
  EXPECT_EQ(ui->InputLockCount(), before + 1);
  EXPECT_EQ(called, 0);
  client->Answer(New<wire::ChallengeEventSyncResponse>());
  EXPECT_EQ(called, 1);
  EXPECT_EQ(ui->InputLockCount(), before);
  client->sent.clear();
}

// A registration answer: the first registered entry names the team's tournament and what it asks
// for; registration stays open for the configured time after the first day starts, and a server
// between two days is asked again after the refresh time.
TEST_F(GameEventManagerTest, ARegistrationAnswerFillsTheTeamTournamentFromItsRegisteredEntry) {
  const int64_t now = settings_->CurrentServerTimestamp();
  auto team = New<wire::TeamConfig>();
  // The extra registration time is in seconds, as are the server timestamps below it.
  team->SetTeamEventAdditionalRegistrationEndTimeInSeconds(600);
  auto config = New<wire::Config>();
  config->SetTeam(team);
  settings_->Config()->Update(config);

  // Every figure follows from the team count, so the entry that was chosen can be told from the
  // result: 7 teams give 70 users, where the neighbouring entries would give 10 or 90.
  auto entry = [](bool registered, int32_t teams) {
    auto e = New<wire::TeamEventRegistrationInfo>();
    e->SetRegistered(registered);
    e->SetTeams(teams);
    e->SetUsers(teams * 10);
    e->SetTeamMembers(4);
    e->SetDistance(wire::Distance::DISTANCE_1_2);
    e->SetRestrictions(New<wire::TeamEventRestrictions>());
    e->Restrictions()->SetCarModel(100);
    return e;
  };
  auto response = New<wire::TeamEventRegisterResponse>();
  response->SetTeamEventsRegistrationInfo(New<List<Ptr<wire::TeamEventRegistrationInfo>>>());
  response->TeamEventsRegistrationInfo()->Add(entry(false, 1));
  response->TeamEventsRegistrationInfo()->Add(entry(true, 7));
  response->TeamEventsRegistrationInfo()->Add(entry(true, 9));  // later ones are ignored
  response->SetTeamEventStage(wire::TeamEventStage::DAY_1);
  response->SetStartTime(static_cast<int32_t>(now + 3600));

  auto model = manager_->CreateFakeTeamEvent(nullptr);
  model->UpdateFromRegisterResponse(response);
  const auto& info = *model->TeamEvent;
  EXPECT_TRUE(info.Assignable);
  EXPECT_TRUE(info.IsAssigned);
  EXPECT_EQ(info.TeamsCount, 7);
  EXPECT_EQ(info.ParticipantsCount, 70);
  EXPECT_EQ(info.MembersCount, 4);
  EXPECT_EQ(info.RequireCarId, 100);
  EXPECT_EQ(model->Distance, wire::Distance::DISTANCE_1_2);
  // The start is 3600 seconds ahead, more than the 600 of extra registration, so those 600 come
  // off and leave now + 3000. With a start exactly 600 ahead, as tested next, nothing is taken
  // off.
  EXPECT_EQ(info.NextDayStartTime, now + 3600 - 600);
  EXPECT_TRUE(model->UpdatedFromRegisterResponse);

  // At the boundary the start time stays; between two days the refresh time is added.
  response->SetStartTime(static_cast<int32_t>(now + 600));
  model->UpdateFromRegisterResponse(response);
  EXPECT_EQ(model->TeamEvent->NextDayStartTime, now + 600);
  // The flag adds the refresh time on top of the unchanged start time, so the model's next time
  // lies after the moment the server gave.
  response->SetTeamTournamentInIntermediateState(true);
  model->UpdateFromRegisterResponse(response);
  EXPECT_TRUE(model->TeamEvent->IsServerInProgress);
  EXPECT_EQ(model->TeamEvent->NextDayStartTime,
            now + 600 + GameTeamEventModel::TEAM_TOURNAMENT_IN_INTERMEDIATE_STATE_REFRESH_TIMER);
}

TEST_F(GameEventManagerTest, ATeamEventOfClassesIsNamedAfterTheLevelOfItsFirstClass) {
  auto restrictions = New<wire::TeamEventRestrictions>();
  restrictions->SetCarClassTiers(New<Set<Ptr<wire::CarClassTier>>>());
  // Turns a level into its class and tier pairs; GetTeamEventName goes the other way, from the
  // first pair back to a level and its name. Checking that the list is not empty keeps the index
  // below in range.
  auto pairs = CarClassLevelExtensions::ToClassTierKeysList(wire::CarClassLevel::C, false);
  ASSERT_FALSE(pairs->empty());
  restrictions->CarClassTiers()->Add((*pairs)[0]);
  EXPECT_EQ(manager_->GetTeamEventName(restrictions),
            GameEventManager::GetTeamEventNameByLevel(wire::CarClassLevel::C));
  // Guards against a name that comes out the same for every level, which the comparison before it
  // would not notice.
  EXPECT_NE(manager_->GetTeamEventName(restrictions),
            GameEventManager::GetTeamEventNameByLevel(wire::CarClassLevel::D));

  // The list form: its first entry decides; no list or an empty one has no name.
  auto elite = CarClassLevelExtensions::ToClassTierKeysList(wire::CarClassLevel::A_A1_S, false);
  ASSERT_FALSE(elite->empty());
  auto list = New<List<Ptr<wire::CarClassTier>>>();
  // The elite pair goes in first and the level C pair second, so the elite name shows that
  // position decides and not the lowest class.
  list->Add((*elite)[0]);
  list->Add((*pairs)[0]);
  EXPECT_EQ(GameEventManager::GetTeamEventName(list), Localize("labelTeamEventElite"));
  EXPECT_EQ(GameEventManager::GetTeamEventName(New<List<Ptr<wire::CarClassTier>>>()), "");
  EXPECT_EQ(GameEventManager::GetTeamEventName(Ptr<List<Ptr<wire::CarClassTier>>>()), "");
}

TEST_F(GameEventManagerTest, PreparingTheRealTimeBetKeepsItsStatusOnTheEvent) {
  auto client = shop_testing::RecordingClient::Install();
  Sync(Car(11), AllEvents({Record(9, EventType::REALTIME_BET)}));
  auto model = manager_->EventsList()->GetGameEventData(EventType::REALTIME_BET);
  ASSERT_TRUE(model && !model->IsFake);
  int called = 0;
  manager_->PrepareGameEvent(model, {{manager_, [&] { ++called; }}});
  // The real-time bet asks for its status with its own operation instead of an ordinary race
  // prepare, and the request names the event by its id.
  auto request =
      client->Last<wire::SimpleRealtimeStatusRequest>(wire::Operation::REALTIME_SIMPLE_STATUS);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->EventId(), 9);
  EXPECT_EQ(called, 0);
  auto status = New<wire::SimpleRealtimeStatusResponse>();
  client->Answer(status);
  EXPECT_EQ(called, 1);
  // The answer is kept on the car's event and not only on the model, which the next sync replaces.
  EXPECT_EQ(Car(11)->GetGameEvent(9)->RealtimeStatusResponse, status);

  manager_->PrepareGameEvent(model, {{manager_, [&] { ++called; }}});
  // The failure runs the callback as well, so a caller that waits for it is not left hanging.
  client->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(called, 2);
  client->sent.clear();
}

// Whoever waits for a reload hears back on every path: a failed sync calls back (after which the
// error handler shows its alert) and lets the forced reload's input go, and a profile without a
// current car, which has nothing to load, calls back at once.
TEST_F(GameEventManagerTest, AReloadCallsBackWhenItsSyncFailsAndWhenThereIsNoCar) {
  auto client = shop_testing::RecordingClient::Install();
  auto ui = DependencyInjector::Resolve<UIManager>();
  const size_t before = ui->InputLockCount();
  std::vector<std::string> errors;
  // Collects logged errors about input locks, so a lock released twice or out of turn is noticed
  // even when the count comes out right in the end. The observer refers to a local vector and
  // therefore has to be removed before the test returns.
  const int observer = LogSink::AddObserver([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error && text.find("Input lock") != std::string_view::npos)
      errors.emplace_back(text);
  });
  int called = 0;
  manager_->ForceReloadEventsForCurrentCar({{manager_, [&] { ++called; }}});
  EXPECT_EQ(ui->InputLockCount(), before + 1);
  EXPECT_EQ(called, 0);
  client->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(ui->InputLockCount(), before);
  // The plain load goes through after the failure, which shows that the failed sync did not leave
  // the manager believing a reload was still under way.
  manager_->LoadEventsForCurrentCar({{manager_, [&] { ++called; }}});
  client->Answer(New<wire::ChallengeEventSyncResponse>());
  EXPECT_EQ(called, 2) << "a later reload runs after the failed one";
  client->sent.clear();
  LogSink::RemoveObserver(observer);
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(errors.empty()) << errors.front();

  // The new profile has no cars, hence no current one. The callback runs before the call returns,
  // no sync is sent, and the lock count is back at its starting value.
  UseProfile(2);
  manager_->ForceReloadEventsForCurrentCar({{manager_, [&] { ++called; }}});
  EXPECT_EQ(called, 3);
  EXPECT_EQ(client->Count(wire::Operation::SYNC_CHALLENGE_EVENT), 0u);
  EXPECT_EQ(ui->InputLockCount(), before);
}

TEST_F(GameEventManagerTest, AnUndergroundChallengeWithPrizeCardsToOpenCountsAsCompleted) {
  Sync(Car(11), AllEvents({Record(3, EventType::UNDERGROUND_CHALLENGE)}));
  auto model = manager_->EventsList()->GetGameEventData(EventType::UNDERGROUND_CHALLENGE);
  ASSERT_TRUE(model);
  EXPECT_FALSE(model->IsCompleted);  // started, no cards
  // The card names the car as the player named it, else by its model.
  EXPECT_EQ(model->CarName, "Vela GT");
  Car(11)->SetName("Night Runner");
  // The cards belong to the profile and not to the event. One waiting card makes the challenge
  // count as completed although the event itself is still in the started state.
  profile_->UCPrizeCards()->Add(New<wire::PrizeCard>());
  // The model holds copies of what it shows, so neither the new car name nor the card appears in
  // it until UpdateData reads them again.
  model->UpdateData(Car(11)->GetGameEvent(3));
  EXPECT_TRUE(model->IsCompleted);
  EXPECT_EQ(model->CarName, "Night Runner");
}

// What each answer to a race end does: a good one is kept and drops the prepare answers of the
// types it names on the car that raced, even after a switch of cars; a lost synchronisation
// stores nothing, clears a car that a full sync marked and fails; another error fails; a broken
// connection leaves the failure to the error handler's retry.
TEST_F(GameEventManagerTest, EachAnswerToARaceEndKeepsFailsOrWaitsForTheRetry) {
  auto client = shop_testing::RecordingClient::Install();
  enum class Answer { Good, SynchronizationLost, OtherError, NetworkError };
  struct Case {
    Answer answer;
    int succeeded, failed;
    bool stored, undergroundPrepareKept;
  };
  for (Case c : {Case{Answer::Good, 1, 0, true, false},
                 Case{Answer::SynchronizationLost, 0, 1, false, false},
                 Case{Answer::OtherError, 0, 1, false, true},
                 Case{Answer::NetworkError, 0, 0, false, true}}) {
    SCOPED_TRACE(testing::Message() << "answer " << static_cast<int>(c.answer));
    // The first round leaves car 12 current, so each round begins by going back to the car that
    // races.
    profile_->PlayerCars->SetCurrentCar(Car(11));
    // A full sync marks the car; the lost synchronisation's check then clears it.
    Sync(Car(11),
         AllEvents({Record(1, EventType::TRAINING), Record(2, EventType::UNDERGROUND_CHALLENGE)}));
    // Only the lost synchronisation round keeps the mark that the sync has made. Its underground
    // answer then disappears through that mark, while in the other rounds the mark is spent before
    // the answer is put on.
    if (c.answer != Answer::SynchronizationLost) manager_->CheckAndResetPrepares();
    auto raced = Car(11)->GetGameEvent(1);
    auto underground = Car(11)->GetGameEvent(2);
    auto start = New<wire::RaceStartResponse>();
    // The signed cache from the start answer goes back to the server in the race end request,
    // which is why a race end needs a start answer on the event.
    start->SetRaceCacheSigned(New<wire::RaceCacheSigned>());
    start->SetRequestEvents(true);
    raced->SetRaceStartResponse(start);
    underground->SetRacePrepareResponse(Prepared());
    int succeeded = 0, failed = 0;
    // Of the two flags at the end, the first is false and leaves the cheat win field out of the
    // request altogether; the second is true and arrives as a disqualification.
    manager_->EndRace(raced, New<wire::RaceDetails>(), {{manager_, [&] { ++succeeded; }}},
                      {{manager_, [&] { ++failed; }}}, false, true);
    ASSERT_EQ(client->Pending(), 1u);
    auto request = client->Last<wire::RaceEndRequest>(wire::Operation::RACE_END);
    EXPECT_TRUE(client->sent.back().withUiLock);
    EXPECT_EQ(request->EventId(), 1);
    EXPECT_EQ(request->RaceCacheSigned(), start->RaceCacheSigned());
    EXPECT_TRUE(request->HasDisqualified() && request->Disqualified());
    EXPECT_FALSE(request->HasCheatWin());
    if (c.answer == Answer::Good) {
      profile_->PlayerCars->SetCurrentCar(Car(12));  // the player moved on meanwhile
      auto answer = New<wire::RaceEndResponse>();
      // The answer names the type but no car. With car 12 current, the underground answer that
      // must go is the one on car 11, the car that raced.
      answer->SetResetRacePrepareCacheForEventTypes(
          New<List<EventType>>(std::initializer_list<EventType>{EventType::UNDERGROUND_CHALLENGE}));
      client->Answer(answer);
    } else if (c.answer == Answer::SynchronizationLost) {
      auto answer = New<wire::RaceEndResponse>();
      answer->SetError(wire::ResponseError::SYNCHRONIZATION_LOST);
      client->Answer(answer);
    } else if (c.answer == Answer::OtherError) {
      client->Fail(wire::ResponseError::INVALID_EVENT_STATE);
    } else {
      // The failure handler is fired directly with a transport exception, as a broken connection
      // would do it, so the request has to be marked as answered by hand.
      auto& sent = client->sent.back();
      sent.answered = true;
      sent.failureHandler.Fire(std::make_exception_ptr(
          TransportException(TransportException::Kind::TimedOut, "timed out")));
    }
    // In the network round both counts stay at zero: the outcome of the race is still open, and
    // calling the failure callback would close it while a retry can still succeed.
    EXPECT_EQ(succeeded, c.succeeded);
    EXPECT_EQ(failed, c.failed);
    EXPECT_EQ(static_cast<bool>(raced->RaceEndResponse()), c.stored);
    // The start answer's ask for the events is spent once its race has ended.
    EXPECT_TRUE(start->HasRequestEvents());
    // The field stays present and turns false after a good answer. In the other three rounds it is
    // still true, so the ask for events is not lost along with the failed race end.
    EXPECT_EQ(start->RequestEvents(), !c.stored);
    EXPECT_EQ(static_cast<bool>(underground->RacePrepareResponse()), c.undergroundPrepareKept);
    EXPECT_FALSE(manager_->IsMarkedForReset(11));
    client->sent.clear();
  }
}

// A prepare that fails keeps whatever the event held; the race's caller hears of the failure,
// the model's caller is called back with the event still unprepared.
TEST_F(GameEventManagerTest, AFailedPrepareKeepsTheEventsAnswersAndTellsTheCaller) {
  auto client = shop_testing::RecordingClient::Install();
  Sync(Car(11), AllEvents({Record(1, EventType::SHORT_TERM_LEADERBOARD)}));
  manager_->CheckAndResetPrepares();
  auto event = Car(11)->GetGameEvent(1);
  // Put on beforehand so the test can tell whether a failed prepare wipes what the event already
  // holds.
  auto start = New<wire::RaceStartResponse>();
  event->SetRaceStartResponse(start);
  auto model = manager_->EventsList()->GetGameEventData(EventType::SHORT_TERM_LEADERBOARD);
  ASSERT_TRUE(model);
  int answered = 0, raced = 0, failed = 0;
  // Two prepares of the same event, one through its model and one through the race. They are not
  // merged: each sends its own request and reports to its own caller.
  manager_->PrepareGameEvent(model, {{manager_, [&] { ++answered; }}});
  manager_->PrepareRace(event, {{manager_, [&] { ++raced; }}},
                        {{manager_, [&](std::exception_ptr) { ++failed; }}});
  ASSERT_EQ(client->Count(wire::Operation::RACE_PREPARE), 2u);
  EXPECT_FALSE(client->sent.front().withUiLock);
  client->Fail(wire::ResponseError::INVALID_EVENT_STATE);
  // The model's caller stops waiting: a briefing drops its loading mark, a screen its lock.
  EXPECT_EQ(answered, 1);
  // The first failure went to the model's request, sent first; this one reaches the race's, whose
  // caller hears it through the failure callback and not the success one.
  client->Fail(wire::ResponseError::INVALID_EVENT_STATE);
  EXPECT_EQ(raced, 0);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(event->RaceStartResponse(), start);
  EXPECT_FALSE(event->RacePrepareResponse());
  client->sent.clear();
}

// What the tiles read off the models in the cases where the record leaves a value out or the
// clock has moved on: the league's group text, a short-term event past its activation, an
// underground fee of nothing and the race count within a car-introduction stage.
TEST_F(GameEventManagerTest, ModelsShowGroupsPassedActivationsFreeEntryAndStageRaces) {
  auto league = Record(1, EventType::LEAGUE_LEADERBOARD);
  auto group = New<wire::LeaderboardEventGroup>();
  group->SetLeague(wire::LeaderboardEventLeague::SILVER);
  // A group number of 0 means no group yet, so the text stays empty even though the league is set.
  group->SetGroupNumber(0);
  league->SetLeaderboardEventGroup(group);
  auto shortTerm = Record(2, EventType::SHORT_TERM_LEADERBOARD);
  // Sixty seconds before the server's present time, so the activation has already passed. The
  // model then counts as completed, cannot be raced and has no next activation to count down to.
  shortTerm->SetResyncEventTimestamp(
      static_cast<int32_t>(settings_->CurrentServerTimestamp() - 60));
  auto challenge = Record(3, EventType::UNDERGROUND_CHALLENGE);
  // A price with no amounts set, as opposed to no price at all; the tile shows no fee for it.
  challenge->SetParticipationCost(New<wire::Price>());
  auto intro = Record(4, EventType::CAR_INTRODUCTION);
  intro->SetRace(6);
  intro->SetRaceCount(10);
  // The numbers are the last races of the stages, and the current stage counts from zero. Stage 2
  // ends at race 9 and follows the one ending at 5, so it has 9 - 5 = 4 races, and race 6 is
  // number 6 - 5 = 1 of them: "1/4". The event's total of 10 plays no part.
  intro->SetEventStagesNumbers(New<List<int32_t>>(std::initializer_list<int32_t>{2, 5, 9}));
  auto introInfo = New<wire::CarIntroEventInfo>();
  introInfo->SetCurrentEventStage(2);
  intro->SetCarIntroInfo(introInfo);
  Sync(Car(11), AllEvents({league, shortTerm, challenge, intro}));
  const auto& list = manager_->EventsList();

  auto leagueModel =
      Cast<GameLeagueLeaderboardEventModel>(list->GetGameEventData(EventType::LEAGUE_LEADERBOARD));
  ASSERT_TRUE(leagueModel);
  EXPECT_EQ(leagueModel->LeagueGroupNumber, "");
  // The synced event shares this group object, so changing it here is enough; UpdateData then
  // reads the new league and number into the model.
  group->SetLeague(wire::LeaderboardEventLeague::GOLD);
  group->SetGroupNumber(3);
  leagueModel->UpdateData(Car(11)->GetGameEvent(1));
  EXPECT_EQ(leagueModel->LeagueGroupNumber, Localize("labelStWeeklyGroupGold"));

  // Asks for locked models too, so the entry is found whatever its lock says and its state can be
  // checked.
  auto shortModel = list->GetGameEventData(EventType::SHORT_TERM_LEADERBOARD, true);
  ASSERT_TRUE(shortModel);
  EXPECT_TRUE(shortModel->IsCompleted);
  EXPECT_FALSE(shortModel->IsRaceable);
  EXPECT_FALSE(shortModel->NextActivationTime);

  auto challengeModel = list->GetGameEventData(EventType::UNDERGROUND_CHALLENGE);
  ASSERT_TRUE(challengeModel);
  EXPECT_EQ(challengeModel->EntranceFee, "");

  auto introModel = list->GetGameEventData(EventType::CAR_INTRODUCTION);
  ASSERT_TRUE(introModel);
  EXPECT_EQ(introModel->NumRacesLeft, "1/4");
}
