// The race requests of the car series and the league tournament: what each one sends, and that
// a refused answer reaches the caller's failure callback.

#include "lobby/lobby_requests_manager.h"

#include <gtest/gtest.h>

#include "player/cross_session_data.h"
#include "upgrades/garage_fixture.h"
#include "wire/CarSeries.h"
#include "wire/CarSeriesData.h"
#include "wire/CarSeriesRaceEndRequest.h"
#include "wire/CarSeriesRaceStartRequest.h"
#include "wire/CarSeriesSet.h"
#include "wire/CarSeriesSetUITheme.h"
#include "wire/CarSeriesSets.h"
#include "wire/DriftRaceDetails.h"
#include "wire/EventsVersions.h"
#include "wire/RaceDetails.h"
#include "wire/SeasonRaceEndRequest.h"
#include "wire/SeasonRaceStartRequest.h"
#include "wire/SeasonRaceStartResponse.h"

namespace {

using testing_garage::GarageTest;

// Drives the lobby's request methods against the garage fixture's client, which records what is
// sent and answers only when a test tells it to. Each test prepares the shared profile first,
// calls the manager, then reads the recorded request back by its operation and checks which fields
// are present as well as their values. The manager is resolved anew through the injector on each
// call, so state carries from step to step in the profile and the client.
class LobbyRaceRequestsTest : public GarageTest {
 protected:
  Ptr<LobbyRequestsManager> lobby() { return DependencyInjector::Resolve<LobbyRequestsManager>(); }

  // Two sets of two series each; the player is on the second series of the second set.
  void GiveCarSeries() {
    auto sets = New<List<Ptr<wire::CarSeriesSet>>>();
    for (int s = 0; s < 2; ++s) {
      auto set = New<wire::CarSeriesSet>();
      set->SetCarSeriesSetId(100 + s);
      auto series = New<List<Ptr<wire::CarSeries>>>();
      for (int i = 0; i < 2; ++i) {
        auto one = New<wire::CarSeries>();
        // Ids encode the position: set 100 holds series 10 and 11, set 101 holds 20 and 21, so a
        // mixed-up set or series shows in the number.
        one->SetId(10 * (s + 1) + i);
        series->Add(one);
      }
      set->SetSeries(series);
      sets->Add(set);
    }
    auto holder = New<wire::CarSeriesSets>();
    holder->SetSets(sets);
    profile_->CarSeriesData->SetCarSeriesSets(holder);
    // Both positions count from zero, so 1 and 1 pick set 101 and its series 21.
    profile_->CarSeriesData->SetCurrentSet(1);
    profile_->CarSeriesData->SetCurrentSerie(1);
  }
};

TEST_F(LobbyRaceRequestsTest, CarSeriesStartNamesTheCurrentSeriesAndSet) {
  GiveCarSeries();
  lobby()->StartRaceCarSeries(nullptr, nullptr);
  auto request =
      client_->Last<wire::CarSeriesRaceStartRequest>(wire::Operation::CAR_SERIES_RACE_START);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->CarSeriesSetId(), 101);
  EXPECT_EQ(request->CarSeriesId(), 21);
  // The series travels by its id; its position in the set is left out of the request.
  EXPECT_FALSE(request->HasCarSeriesZeroBasedNr());
  EXPECT_TRUE(client_->sent.back().withUiLock);
}

TEST_F(LobbyRaceRequestsTest, EndRequestsCarryOnlyWhatIsGiven) {
  lobby()->EndRaceCarSeries("t1", nullptr, false, nullptr, nullptr);
  auto series = client_->Last<wire::CarSeriesRaceEndRequest>(wire::Operation::CAR_SERIES_RACE_END);
  ASSERT_TRUE(series);
  EXPECT_EQ(series->Token(), "t1");
  EXPECT_FALSE(series->HasRaceDetails());
  // A false cheat flag is absent from the request, not sent as false.
  EXPECT_FALSE(series->HasCheatWin());

  // The race details come before the drift details; the one passed as null must stay absent, which
  // tells the two kinds of race apart.
  lobby()->EndRaceLeagueTournament("t2", nullptr, New<wire::DriftRaceDetails>(), false, nullptr,
                                   nullptr);
  auto drift = client_->Last<wire::SeasonRaceEndRequest>(wire::Operation::SEASON_RACE_END);
  ASSERT_TRUE(drift);
  EXPECT_TRUE(drift->HasDriftRaceDetails());
  EXPECT_FALSE(drift->HasRaceDetails());
  EXPECT_FALSE(drift->HasCheatWin());

  lobby()->EndRaceLeagueTournament("t3", New<wire::RaceDetails>(), nullptr, true, nullptr, nullptr);
  auto drag = client_->Last<wire::SeasonRaceEndRequest>(wire::Operation::SEASON_RACE_END);
  ASSERT_TRUE(drag);
  EXPECT_TRUE(drag->HasRaceDetails());
  EXPECT_FALSE(drag->HasDriftRaceDetails());
  EXPECT_TRUE(drag->CheatWin());
}

TEST_F(LobbyRaceRequestsTest, LeagueStartAlwaysSendsDriftAndReportsRefusals) {
  int failures = 0, successes = 0;
  lobby()->StartRaceLeagueTournament(
      false, {{Keep{profile_}, [&](Ptr<wire::SeasonRaceStartResponse>) { ++successes; }}},
      {{Keep{profile_}, [&] { ++failures; }}});
  auto request = client_->Last<wire::SeasonRaceStartRequest>(wire::Operation::SEASON_RACE_START);
  ASSERT_TRUE(request);
  // Unlike the cheat flag, drift is present even when false, so presence and value are checked
  // separately.
  EXPECT_TRUE(request->HasDrift());
  EXPECT_FALSE(request->Drift());
  client_->AnswerError(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(successes, 0);
  // A refusal must also give back the lock taken for the request.
  EXPECT_EQ(client_->locksHeld, 0);

  lobby()->StartRaceLeagueTournament(
      true, {{Keep{profile_}, [&](Ptr<wire::SeasonRaceStartResponse>) { ++successes; }}}, nullptr);
  // An empty response still counts as a success; the counter goes from 0 to 1.
  client_->Answer(New<wire::SeasonRaceStartResponse>());
  EXPECT_EQ(successes, 1);
}

TEST_F(LobbyRaceRequestsTest, OverdriveGiftIsAskedForOnceUnlockedUntilReceived) {
  GiveCarSeries();
  // A reference to the profile's own list, so the themes set below are what the manager reads; it
  // needs the two sets given just before.
  auto& sets = *profile_->CarSeriesData->CarSeriesSets()->Sets();
  sets[0]->SetUiTheme(wire::CarSeriesSetUITheme::OVERDRIVE);
  sets[1]->SetUiTheme(wire::CarSeriesSetUITheme::OVERDRIVE);
  auto& values = *profile_->CrossSessionData;

  EXPECT_FALSE(lobby()->BuildEventsVersions()->HasCarSeriesSetIdsToGiftCarIfNeeded());
  values.SetOverdriveUnlocked(true);
  auto asked = lobby()->BuildEventsVersions()->CarSeriesSetIdsToGiftCarIfNeeded();
  ASSERT_TRUE(asked);
  // Both sets carry the theme, yet just one id is asked for: 100, the set at position 0, while the
  // player stands on 101.
  ASSERT_EQ(asked->Count(), 1);
  EXPECT_EQ((*asked)[0], 100);
  values.SetOverdriveGiftCarReceived(true);
  // Once the car is received the field is absent again, though the unlock flag is still on.
  EXPECT_FALSE(lobby()->BuildEventsVersions()->HasCarSeriesSetIdsToGiftCarIfNeeded());
}

}  // namespace
