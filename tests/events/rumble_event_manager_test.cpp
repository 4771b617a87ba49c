/*
 * Checks how a finishing place finds its rumble prize, how the answer to an entry becomes stored
 * info, and what the enter, status, race end and leave requests carry. The request tests work in
 * two steps: the manager sends into a recording client, then the test answers or fails that
 * request and reads the success and failure counters. An entry has to be answered before the later
 * requests, because the token they send comes from that answer.
 */
#include "events/rumble_event_manager.h"

#include <gtest/gtest.h>

#include "../upgrades/garage_fixture.h"
#include "player/session.h"
#include "wire/PlacePrize.h"
#include "wire/Price.h"
#include "wire/RaceDetails.h"
#include "wire/Rumble.h"
#include "wire/RumbleEnterRequest.h"
#include "wire/RumbleEnterResponse.h"
#include "wire/RumbleLeaveRequest.h"
#include "wire/RumbleLeaveResponse.h"
#include "wire/RumbleQuest.h"
#include "wire/RumbleRaceEndRequest.h"
#include "wire/RumbleRaceEndResponse.h"
#include "wire/RumbleSet.h"
#include "wire/RumbleSets.h"
#include "wire/RumbleStatus.h"
#include "wire/RumbleStatusRequest.h"
#include "wire/RumbleStatusResponse.h"
#include "wire/Surface.h"

namespace {

TEST(RumbleEventManagerTest, PlacePrizesCoverPlacesDownToTheirOwn) {
  auto rumble = New<wire::Rumble>();
  auto prizes = New<List<Ptr<wire::PlacePrize>>>();
  for (int32_t place : {1, 3, 10}) {
    auto prize = New<wire::PlacePrize>();
    prize->SetPlace(place);
    prizes->Add(prize);
  }
  rumble->SetPlacePrizes(prizes);
  struct Case {
    int32_t place;
    int32_t prizePlace;  // 0: none
  };
  // A prize reaches from its own place up to just below the previous prize: with prizes at 1, 3
  // and 10, place 2 gets prize 3 and place 4 gets prize 10. Place 11 lies past the last prize and
  // 0 is no place at all, so both find none.
  for (Case c :
       {Case{1, 1}, Case{2, 3}, Case{3, 3}, Case{4, 10}, Case{10, 10}, Case{11, 0}, Case{0, 0}}) {
    auto prize = RumbleEventManager::GetRumblePlacePrize(rumble, c.place);
    EXPECT_EQ(prize ? prize->Place() : 0, c.prizePlace) << "place " << c.place;
  }
}

TEST(RumbleEventManagerTest, EnterAnswerWithoutSurfaceOrQuest) {
  wire::RumbleEnterResponse response;
  response.SetToken("t-1");
  response.SetCompetitionTimeInSeconds(90);
  // With no surface in the answer the info falls back to ASPHALT, and a missing quest reads as
  // inactive.
  RumbleInfo info(New<wire::Rumble>(), response);
  EXPECT_EQ(info.Surface, wire::Surface::ASPHALT);
  EXPECT_FALSE(info.IsQuestActive());
  EXPECT_EQ(info.Token, "t-1");
  response.SetQuest(New<wire::RumbleQuest>());
  // The presence of a quest, even an empty one, makes it active, and the info can be built with a
  // null rumble.
  EXPECT_TRUE(RumbleInfo(nullptr, response).IsQuestActive());
}

// The service against a recording client: what each request carries, which failures reach the
// caller and which the client's error handler shows.
class RumbleRequestsTest : public testing_garage::GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    rumbles = DependencyInjector::Resolve<RumbleEventManager>();
    // Different ids let the tests tell which set was used: requests must carry 7.
    for (int32_t setId : {7, 8}) {  // only the first set is offered
      auto set = New<wire::RumbleSet>();
      set->SetRumbleSetId(setId);
      set->SetRumbles(New<List<Ptr<wire::Rumble>>>());
      sets->Add(set);
    }
    // The session record holds the same list as the fixture, so a test that clears `sets` changes
    // what the manager sees without storing a new record.
    auto record = New<wire::RumbleSets>();
    record->SetSets(sets);
    profile_->Session->RumbleSets = record;
    rumble->SetId(31);
    auto cost = New<wire::Price>();
    cost->SetAmount(500);
    rumble->SetParticipationCost(cost);
  }
  void Enter() {
    rumbles->SendEnterRumbleRequest(
        rumble, {{Keep{rumbles}, [this](Ptr<wire::RumbleEnterResponse>) { ++successes; }}},
        {{Keep{rumbles}, [this] { ++failures; }}});
  }
  // Leaves the manager with a stored entry under token "tk" and puts the success count back to 0,
  // so a test counts just its own later answers.
  void Entered() {
    Enter();
    auto response = New<wire::RumbleEnterResponse>();
    response->SetToken("tk");
    client_->Answer(response);
    ASSERT_EQ(successes, 1);
    successes = 0;
  }
  Ptr<List<Ptr<wire::RumbleSet>>> sets = New<List<Ptr<wire::RumbleSet>>>();
  Ptr<wire::Rumble> rumble = New<wire::Rumble>();
  Ptr<RumbleEventManager> rumbles;
  int successes = 0;
  int failures = 0;
};

// Takes away one layer at a time: the list's entries, the field, the record, then the whole
// profile. At each step the manager has to answer inactive instead of reading through a null.
TEST_F(RumbleRequestsTest, OfferedOnlyWhileTheFirstSetIsThere) {
  ASSERT_TRUE(rumbles->IsActive());
  EXPECT_EQ(rumbles->CurrentRumbleSet()->RumbleSetId(), 7);
  sets->clear();
  EXPECT_FALSE(rumbles->IsActive());
  EXPECT_FALSE(rumbles->CurrentRumbleSet());
  profile_->Session->RumbleSets = New<wire::RumbleSets>();  // no sets field
  EXPECT_FALSE(rumbles->IsActive());
  profile_->Session->RumbleSets = nullptr;
  EXPECT_FALSE(rumbles->IsActive());
  settings_->SetProfile(nullptr);
  EXPECT_FALSE(rumbles->IsActive());
  EXPECT_FALSE(rumbles->CurrentRumbleInfo());
}

TEST_F(RumbleRequestsTest, EnteringPaysTheFeeAndKeepsTheRumbleForTheLaterRequests) {
  Entered();
  auto enter = client_->sent.front();
  auto request = Cast<wire::RumbleEnterRequest>(enter.request);
  ASSERT_TRUE(request);
  EXPECT_TRUE(enter.withUiLock);
  // With this flag off a broken link stays with the client's error handler, while the race end
  // request below is sent with it on.
  EXPECT_FALSE(enter.useFailureHandlerForNetworkError);
  EXPECT_EQ(request->RumbleId(), 31);
  EXPECT_EQ(request->RumbleSetId(), 7);
  EXPECT_EQ(request->ProfileVersion(), profile_->Version());
  EXPECT_EQ(request->ParticipationCost()->Amount(), 500);
  ASSERT_TRUE(rumbles->CurrentRumbleInfo());
  EXPECT_EQ(rumbles->CurrentRumbleInfo()->Rumble, rumble);

  rumbles->SendRumbleStatusRequest(4, Callback<Ptr<wire::RumbleStatusResponse>>{},
                                   Callback<std::exception_ptr>{});
  auto status = client_->Last<wire::RumbleStatusRequest>(wire::Operation::RUMBLE_STATUS);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->RumbleId(), 31);
  EXPECT_EQ(status->RumbleSetId(), 7);
  EXPECT_EQ(status->Token(), "tk");
  EXPECT_EQ(status->EmoticonId(), 4);
  client_->Answer(New<wire::RumbleStatusResponse>());

  rumbles->SendRaceEndRequest(New<wire::RaceDetails>(), {}, {});
  auto end = client_->Last<wire::RumbleRaceEndRequest>(wire::Operation::RUMBLE_RACE_END);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->Token(), "tk");
  EXPECT_EQ(end->RumbleId(), 31);
  EXPECT_TRUE(end->RaceDetails());
  EXPECT_TRUE(client_->sent.back().useFailureHandlerForNetworkError);
  EXPECT_TRUE(client_->sent.back().withUiLock);
}

TEST_F(RumbleRequestsTest, AFailedEntryIsShownAndStoresNothing) {
  Enter();
  client_->AnswerError(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(client_->errorHandlerCalls, 1);
  // The entry was sent with the UI lock, so 0 shows that the failure released it.
  EXPECT_EQ(client_->locksHeld, 0);
  EXPECT_FALSE(rumbles->CurrentRumbleInfo());
  // A broken link is the error handler's to retry; the caller does not hear of it.
  Enter();
  client_->FailNetwork();
  EXPECT_EQ(failures, 1);
}

TEST_F(RumbleRequestsTest, AnEntryAnsweredAfterTheProfileWasTakenOverStoresNothing) {
  Enter();
  // The profile goes away between request and answer. The caller's success callback still runs,
  // but the entry must not be kept, as it belonged to the profile that is gone.
  settings_->SetProfile(nullptr);
  client_->sent.back().onSuccess.Fire(New<wire::RumbleEnterResponse>());
  EXPECT_EQ(successes, 1);
  EXPECT_FALSE(rumbles->CurrentRumbleInfo());
}

TEST_F(RumbleRequestsTest, ALeaveErrorThatCarriesTheStatusIsAnAnswerAndNoLeaveErrorIsShown) {
  Entered();
  auto leave = [&] {
    rumbles->SendRumbleLeaveRequest(
        {{Keep{rumbles}, [this](Ptr<wire::RumbleLeaveResponse> r) { successes += r != nullptr; }}},
        {{Keep{rumbles}, [this] { ++failures; }}});
    auto request = client_->Last<wire::RumbleLeaveRequest>(wire::Operation::RUMBLE_LEAVE);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Token(), "tk");
    EXPECT_EQ(request->RumbleSetId(), 7);
  };
  leave();
  auto started = New<wire::RumbleLeaveResponse>();
  started->SetStatus(New<wire::RumbleStatus>());
  client_->sent.back().answered = true;
  EXPECT_TRUE(client_->sent.back().failureHandler.Fire(std::make_exception_ptr(
      ClientServerException(wire::ResponseError::INVALID_EVENT_STATE, started))));
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(failures, 0);

  // A second leave still expects token "tk", so an answer that carries a status has to keep the
  // stored entry. The same error code without a status then counts as a failure, again without the
  // client's error handler.
  leave();
  client_->AnswerError(wire::ResponseError::INVALID_EVENT_STATE);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(client_->errorHandlerCalls, 0);
}

TEST_F(RumbleRequestsTest, ALeaveWhoseAnswerWasLostEndsByWhatTheSyncFound) {
  Entered();
  int left = 0;
  auto leave = [&] {
    rumbles->SendRumbleLeaveRequest(
        {{Keep{rumbles}, [&left](Ptr<wire::RumbleLeaveResponse>) { ++left; }}},
        {{Keep{rumbles}, [this] { ++failures; }}});
  };
  // The server took it: the player is out of the rumble with the fee back, as after an answer
  // without a status, and the waiting room says so itself.
  leave();
  client_->FailAnswerLost(AnswerLost::Outcome::Applied);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(client_->errorHandlerCalls, 0);
  // Nothing tells: the room stays, and the player hears that it may have gone through.
  leave();
  client_->FailAnswerLost(AnswerLost::Outcome::Unknown);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(failures, 1);
  // An unknown outcome runs both the caller's failure callback and the client's error handler,
  // where an applied one ran neither.
  EXPECT_EQ(client_->errorHandlerCalls, 1);
  EXPECT_EQ(client_->locksHeld, 0);
}

}  // namespace
