// The drift configuration lookups, and the real-time drift requests against a recording client
// on the virtual clock.
#include <gtest/gtest.h>

#include "core/application_event_dispatcher.h"
#include "drift/drift_manager.h"
#include "drift/drift_realtime_managers.h"
#include "net/opponent_game_wrapper.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "shop/funds/product_manager.h"
#include "shop/service_fixture.h"
#include "wire/BoxQ.h"
#include "wire/DriftConfig.h"
#include "wire/DriftOpponentGame.h"
#include "wire/DriftRaceBonusPoint.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftRaceDetails.h"
#include "wire/DriftRacePointId.h"
#include "wire/DriftRealtime.h"
#include "wire/DriftRealtimeRace.h"
#include "wire/DriftRealtimeRaceEndRequest.h"
#include "wire/DriftRealtimeRaceEndResponse.h"
#include "wire/DriftRealtimeResult.h"
#include "wire/DriftRealtimeSearchOpponentRequest.h"
#include "wire/DriftRealtimeSearchOpponentResponse.h"
#include "wire/DriftReplayRaceData.h"
#include "wire/DriftScene.h"
#include "wire/DriftSceneKey.h"
#include "wire/DriftTickData.h"
#include "wire/EventRestrictions.h"
#include "wire/EventType.h"
#include "wire/InAppPurchaseOffer.h"
#include "wire/OfferType.h"
#include "wire/PlayerCar.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseProducts.h"
#include "wire/RaceTrack.h"
#include "wire/RealtimeLeague.h"
#include "wire/SpecialOffer.h"
#include "wire/TVersion.h"

namespace {

using shop_testing::ServiceTest;
using wire::Operation;

// Leaving the bounds out is how a test builds a stage's point: HasBounds then tells whether a
// point carries only its id or was completed from the scene.
Ptr<wire::DriftRaceBonusPoint> Bonus(wire::DriftRacePointId id, bool bounds) {
  auto p = New<wire::DriftRaceBonusPoint>();
  p->SetId(id);
  if (bounds) p->SetBounds(New<wire::BoxQ>());
  return p;
}

// Each id appears in one role alone: POINT_1 is a bonus point with bounds, POINT_2 a start point.
// A lookup that mixed the two lists up would therefore find something where the tests expect
// nothing. The respawn points are blank, as only their list matters.
Ptr<wire::DriftScene> Scene(int respawns) {
  auto scene = New<wire::DriftScene>();
  auto bonus = New<List<Ptr<wire::DriftRaceBonusPoint>>>();
  bonus->Add(Bonus(wire::DriftRacePointId::POINT_1, true));
  scene->SetBonusPoints(bonus);
  auto starts = New<List<Ptr<wire::DriftRaceCarPoint>>>();
  auto start = New<wire::DriftRaceCarPoint>();
  start->SetId(wire::DriftRacePointId::POINT_2);
  starts->Add(start);
  scene->SetCarStartPoints(starts);
  auto respawn = New<List<Ptr<wire::DriftRaceCarPoint>>>();
  for (int i = 0; i < respawns; ++i) respawn->Add(New<wire::DriftRaceCarPoint>());
  scene->SetCarRespawnPoints(respawn);
  return scene;
}

// Adds the three drift managers to the service fixture. Tests set up the profile directly, call a
// manager, run frames, and then read or answer what the recording client kept in client_->sent.
class DriftTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    DependencyInjector::Resolve<ApplicationEventDispatcher>();
    drift = DependencyInjector::Resolve<DriftManager>();
    game = DependencyInjector::Resolve<DriftRealtimeGameManager>();
    search = DependencyInjector::Resolve<DriftSearchOpponentManager>();
  }
  // The recorded requests hold callbacks that keep the client: let them go first.
  void TearDown() override {
    client_->sent.clear();
    ServiceTest::TearDown();
  }
  // Takes a frame as a sixtieth of a second and rounds to whole frames, so 0.5 runs 30 frames and
  // 29.8 runs 1788. The added 0.5 keeps the cast from losing a frame when the product lands just
  // under a whole number.
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) runtime_.Frame();
  }
  // Builds an end answer. Without a result it leaves the request unfinished; with one it carries
  // the league score 77, which the end request test looks for in the active league. The flag is
  // set only when asked for, so otherwise the field stays unset.
  static Ptr<wire::DriftRealtimeRaceEndResponse> End(bool result, bool dontSend = false) {
    auto r = New<wire::DriftRealtimeRaceEndResponse>();
    if (result) {
      auto res = New<wire::DriftRealtimeResult>();
      res->SetLeagueScoreNow(77);
      r->SetResult(res);
    }
    if (dontSend) r->SetDontSendDetails(true);
    return r;
  }
  Ptr<DriftManager> drift;
  Ptr<DriftRealtimeGameManager> game;
  Ptr<DriftSearchOpponentManager> search;
};

TEST_F(DriftTest, ScenesAreFoundByTrackWhateverTheirVersion) {
  auto config = New<wire::DriftConfig>();
  auto scenes = New<Map<Ptr<wire::DriftSceneKey>, Ptr<wire::DriftScene>>>();
  auto first = Scene(1), second = Scene(2);
  // Both keys name the same track and differ only in version, so the map holds two entries that a
  // lookup by track alone could return.
  for (auto [version, scene] : {std::pair{3, first}, std::pair{4, second}}) {
    auto key = New<wire::DriftSceneKey>();
    key->SetRaceTrack(wire::RaceTrack::DockDay);
    auto v = New<wire::TVersion>();
    v->SetMajor(version);
    key->SetVersion(v);
    scenes->Set(key, scene);
  }
  config->SetScenes(scenes);
  settings_->DriftConfig = config;

  // The entry added first wins, here version 3, not the highest version.
  EXPECT_EQ(drift->GetScene(wire::RaceTrack::DockDay), first);
  // A track that no key names gives null, and the lookups built on it give an empty result too
  // instead of throwing.
  EXPECT_EQ(drift->GetScene(wire::RaceTrack::Xmas), nullptr);
  EXPECT_EQ(drift->GetCarRespawnPoints(wire::RaceTrack::DockDay), first->CarRespawnPoints());
  EXPECT_TRUE(drift->GetCarStartPoint(wire::RaceTrack::DockDay, wire::DriftRacePointId::POINT_2));
  // POINT_1 does exist in this scene, but as a bonus point, so it must not be found among the
  // start points.
  EXPECT_FALSE(drift->GetCarStartPoint(wire::RaceTrack::DockDay, wire::DriftRacePointId::POINT_1));
  EXPECT_FALSE(drift->GetCarRespawnPoints(wire::RaceTrack::Xmas));

  auto stage = New<List<Ptr<wire::DriftRaceBonusPoint>>>();
  stage->Add(Bonus(wire::DriftRacePointId::POINT_1, false));
  stage->Add(Bonus(wire::DriftRacePointId::POINT_3, false));  // not in the scene: left out
  // Two stage points go in and one comes out: POINT_1 is matched by id and gets the scene's
  // bounds, while POINT_3 has no match.
  auto points = drift->CreateBonusPoints(wire::RaceTrack::DockDay, stage);
  ASSERT_EQ(points->size(), 1u);
  EXPECT_TRUE((*points)[0]->HasBounds());
  EXPECT_FALSE((*stage)[0]->HasBounds());  // a copy, the stage's own point untouched
}

TEST_F(DriftTest, WithoutAnEventNothingIsSentAndTheStatusFailsAtOnce) {
  // Both calls share this counter, so the 1 expected below means that just one of them reports a
  // failure: the status request. The search is dropped silently. No frame is run, so the callback
  // has to come from within the call itself.
  int failures = 0;
  game->SendDriftStatusRequest({}, Count<>(failures));
  search->SendSearchOpponentRequest({}, Count<>(failures));
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(client_->sent.empty());
  EXPECT_FALSE(search->Searching());
}

TEST_F(DriftTest, TheEndRequestDropsItsDetailsWhenToldAndTakesTheFirstResult) {
  auto event = New<wire::DriftRealtime>();
  event->SetEventId(12);
  // The result's score is written into this league, so the event needs one before the answer
  // arrives.
  event->SetActiveLeague(New<wire::RealtimeLeague>());
  settings_->Profile()->DriftRealtime = event;
  int results = 0, failures = 0;
  game->SendRaceEndRequest("tok", New<wire::DriftRaceDetails>(),
                           Count<Ptr<wire::DriftRealtimeRaceEndResponse>>(results),
                           Count<Failure>(failures));
  runtime_.Frame();
  auto sent = client_->Last<wire::DriftRealtimeRaceEndRequest>(Operation::DRIFT_REALTIME_RACE_END);
  ASSERT_TRUE(sent && sent->RaceDetails());
  // An answer without a result does not end the request: it goes on repeating, and only its
  // details are dropped. The check below works because sent points to the very request object that
  // is repeated.
  client_->Answer(End(false, true));
  EXPECT_FALSE(sent->RaceDetails());  // later sends carry the token and flag alone
  Run(0.5);
  Run(0.5);
  // Two results in a row stand for the answers to several repeated sends. The first ends the
  // repetition and the second must not reach the callback, hence a count of 1.
  client_->Answer(End(true));
  client_->Answer(End(true));
  EXPECT_EQ(results, 1);
  EXPECT_EQ(event->ActiveLeague()->Score(), 77);
  EXPECT_FALSE(game->RepetitionRunning());
  EXPECT_EQ(failures, 0);
}

TEST_F(DriftTest, TheSearchPollsUntilARaceComesAndGivesUpAfterSixtyAttempts) {
  auto event = New<wire::DriftRealtime>();
  event->SetEventId(12);
  settings_->Profile()->DriftRealtime = event;
  int found = 0, failures = 0, disconnects = 0;
  search->SetOnDisconnected(Count<>(disconnects));
  search->SendSearchOpponentRequest(Count<Ptr<OpponentGameWrapper>>(found), Count<>(failures));
  // A second search while one is running is ignored: the count below stays at one request.
  search->SendSearchOpponentRequest(Count<Ptr<OpponentGameWrapper>>(found), Count<>(failures));
  runtime_.Frame();
  ASSERT_EQ(client_->Count(Operation::DRIFT_REALTIME_SEARCH_OPPONENT), 1u);
  // Polling goes on in the background, so it must not lock the interface.
  EXPECT_FALSE(client_->sent.back().withUiLock);
  EXPECT_EQ(client_
                ->Last<wire::DriftRealtimeSearchOpponentRequest>(
                    Operation::DRIFT_REALTIME_SEARCH_OPPONENT)
                ->EventId(),
            12);

  // No opponent yet: the same request goes again half a second later.
  client_->Answer(New<wire::DriftRealtimeSearchOpponentResponse>());
  Run(0.5);
  EXPECT_EQ(client_->Count(Operation::DRIFT_REALTIME_SEARCH_OPPONENT), 2u);
  EXPECT_EQ(found, 0);

  // A race in the answer is what ends the search. The search manager keeps the token, and the
  // whole response is handed on to the game manager, where the race can read it.
  auto answer = New<wire::DriftRealtimeSearchOpponentResponse>();
  auto race = New<wire::DriftRealtimeRace>();
  race->SetToken("tok");
  race->SetOpponent(New<wire::DriftOpponentGame>());
  answer->SetRace(race);
  client_->Answer(answer);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(game->SearchResponse(), answer);
  EXPECT_EQ(search->Token(), "tok");
  EXPECT_FALSE(search->Searching());
  // The peer link has no master server here: its failure reaches the screen once.
  EXPECT_EQ(disconnects, 1);
  // Two seconds would be enough for four more polls at half a second each, so an unchanged count
  // shows that the repetition has really stopped.
  Run(2);
  EXPECT_EQ(client_->Count(Operation::DRIFT_REALTIME_SEARCH_OPPONENT), 2u);

  // A search nobody answers asks sixty times and fails about thirty seconds after it began.
  client_->sent.clear();
  search->SendSearchOpponentRequest(Count<Ptr<OpponentGameWrapper>>(found), Count<>(failures));
  // Sends go out at about 0, 0.5, 1 and so on up to 29.5 seconds, which makes 60 by now. The
  // failure is due one interval after the last send, at about 30 seconds, and the next half second
  // covers it.
  Run(29.8);
  EXPECT_EQ(client_->Count(Operation::DRIFT_REALTIME_SEARCH_OPPONENT), 60u);
  EXPECT_EQ(failures, 0);
  Run(0.5);
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(search->Searching());
  EXPECT_EQ(client_->Count(Operation::DRIFT_REALTIME_SEARCH_OPPONENT), 60u);
  EXPECT_EQ(found, 1);
}

TEST_F(DriftTest, AFailedOrUnansweredEndRequestStopsItsRepetitionBeforeItCallsBack) {
  // No event is set in the profile here: unlike the search, the end request is sent without one.
  int results = 0, failures = 0;
  auto end = [&] {
    game->SendRaceEndRequest("tok", New<wire::DriftRaceDetails>(),
                             Count<Ptr<wire::DriftRealtimeRaceEndResponse>>(results),
                             Count<Failure>(failures));
  };
  end();
  runtime_.Frame();
  ASSERT_EQ(client_->Count(Operation::DRIFT_REALTIME_RACE_END), 1u);
  EXPECT_FALSE(client_->sent.back().withUiLock);
  // An error answer ends the request at the first failure, with no further attempt, though a
  // missing answer is retried.
  client_->Fail(wire::ResponseError::RACE_TIMEOUT);
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(game->RepetitionRunning());
  Run(1);
  EXPECT_EQ(client_->Count(Operation::DRIFT_REALTIME_RACE_END), 1u);

  // A new end request may start at once; unanswered, it asks sixty times and then fails.
  client_->sent.clear();
  end();
  end();  // ignored while the first one repeats
  Run(29.8);
  EXPECT_EQ(client_->Count(Operation::DRIFT_REALTIME_RACE_END), 60u);
  // This 1 is still the failure of the first request; the repeated one has not given up yet.
  EXPECT_EQ(failures, 1);
  Run(0.5);
  // One more failure, not two: the ignored second call never gets its callback called.
  EXPECT_EQ(failures, 2);
  EXPECT_FALSE(game->RepetitionRunning());
  EXPECT_EQ(results, 0);
}

TEST_F(DriftTest, AReplayIsKeptOnlyWhenTheOpponentSentTicks) {
  auto race = New<wire::DriftRealtimeRace>();
  auto result = New<wire::DriftRealtimeResult>();
  auto mine = New<List<Ptr<wire::DriftTickData>>>();
  mine->Add(New<wire::DriftTickData>());
  // The opponent's list is the third argument and is empty here. The result is kept even so; only
  // the replay needs ticks from the other side.
  game->SaveReplayRaceData(race, mine, New<List<Ptr<wire::DriftTickData>>>(), result);
  EXPECT_EQ(game->DriftRealtimeResult(), result);
  EXPECT_FALSE(game->DriftReplayRaceData());
  game->SaveReplayRaceData(race, mine, mine, result);
  ASSERT_TRUE(game->DriftReplayRaceData());
  EXPECT_EQ(game->DriftReplayRaceData()->DriftRealtimeRace(), race);
}

}  // namespace

// The drift car offer is due once the drift tutorials are done and a running drift offer sells a
// product of the player's catalogue.
TEST_F(DriftTest, TheDriftOfferNeedsTheTutorialsAndAProductOfTheCatalogue) {
  auto offer = New<wire::SpecialOffer>();
  offer->SetType(wire::OfferType::DRIFT);
  offer->SetExpirationTime(static_cast<int32_t>(ProductManager::Now() + 3600));
  offer->SetInAppPurchaseOffer(New<wire::InAppPurchaseOffer>());
  offer->InAppPurchaseOffer()->SetProductIds(New<List<std::string>>());
  // Only the second id will be sold, so the offer has to count as soon as one of its products is
  // in the catalogue, wherever that stands in the list.
  offer->InAppPurchaseOffer()->ProductIds()->Add("not-sold");
  offer->InAppPurchaseOffer()->ProductIds()->Add("drift-pack");
  Record()->SetSpecialOffers(New<List<Ptr<wire::SpecialOffer>>>());
  Record()->SpecialOffers()->Add(offer);
  auto catalogue = New<wire::PurchaseProducts>();
  catalogue->SetProducts(New<List<Ptr<wire::PurchaseProduct>>>());
  settings_->Profile()->PurchaseProducts = catalogue;
  auto products = DependencyInjector::Resolve<ProductManager>();

  Record()->SetDriftRacesCompleted(true);
  EXPECT_FALSE(drift->HasValidDriftOffer());  // the catalogue does not sell it
  auto product = New<wire::PurchaseProduct>();
  product->SetId("drift-pack");
  // The profile shares this catalogue object, so the new product is seen at the next call without
  // setting anything again.
  catalogue->Products()->Add(product);
  EXPECT_TRUE(drift->HasValidDriftOffer());
  auto pending = products->GetPendingDriftCareerOffer();
  ASSERT_TRUE(pending);
  EXPECT_EQ(pending->Offer, offer);
  EXPECT_FALSE(products->GetPendingCareerOffer());  // another type

  // Either sign of finished tutorials is enough: with the record's flag off the offer is gone, and
  // the cross-session flag alone brings it back.
  Record()->SetDriftRacesCompleted(false);
  EXPECT_FALSE(drift->HasValidDriftOffer());
  settings_->Profile()->CrossSessionData->SetDriftTutorialCompleted(true);
  EXPECT_TRUE(drift->HasValidDriftOffer());
  // Everything else still holds at this point, so only the expiry, one second in the past, can
  // turn the offer down.
  offer->SetExpirationTime(static_cast<int32_t>(ProductManager::Now() - 1));
  EXPECT_FALSE(drift->HasValidDriftOffer());
}

TEST_F(DriftTest, TheRealTimeUnlockPlaysUntilItsBriefingWasOpened) {
  Ptr<CrossSessionData> cross = settings_->Profile()->CrossSessionData;
  EXPECT_FALSE(drift->ShouldShowDriftRTMUnlockAnimation());
  cross->SetShowTutorialDriftRealtime(true);
  // Opening the briefing of another event type must not end the animation; only the DRIFT_REALTIME
  // briefing does.
  cross->AddEventTypeIntToOpenedEventBriefings(static_cast<int32_t>(wire::EventType::CAREER));
  EXPECT_TRUE(drift->ShouldShowDriftRTMUnlockAnimation());
  cross->AddEventTypeIntToOpenedEventBriefings(
      static_cast<int32_t>(wire::EventType::DRIFT_REALTIME));
  EXPECT_FALSE(drift->ShouldShowDriftRTMUnlockAnimation());
}

TEST_F(DriftTest, TheRealTimeEventTakesOnlyACurrentCarThatSuitsItsRestrictions) {
  auto realtime = New<wire::DriftRealtime>();
  settings_->Profile()->DriftRealtime = realtime;
  // Without restrictions the answer is yes even though no current car is set yet. With them, a
  // missing car means no.
  EXPECT_TRUE(game->IsDriftAvaliableForCurrentCar());  // no restrictions
  auto restrictions = New<wire::EventRestrictions>();
  restrictions->SetCarModels(New<Set<int32_t>>());
  restrictions->CarModels()->Add(100);
  realtime->SetRestrictions(restrictions);
  EXPECT_FALSE(game->IsDriftAvaliableForCurrentCar());  // no current car
  auto record = New<wire::PlayerCar>();
  // The two ids differ on purpose: 5 is the player's own record, by which GetCarById finds it, and
  // 200 is the model that the restrictions are compared with.
  record->SetId(5);
  record->SetCarId(200);
  settings_->Profile()->PlayerCars->Add(record);
  settings_->Profile()->PlayerCars->SetCurrentCar(settings_->Profile()->PlayerCars->GetCarById(5));
  EXPECT_FALSE(game->IsDriftAvaliableForCurrentCar());
  // The set is changed in place and the answer follows at once, so the check reads the
  // restrictions anew at each call.
  restrictions->CarModels()->Add(200);
  EXPECT_TRUE(game->IsDriftAvaliableForCurrentCar());
}
