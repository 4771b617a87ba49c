/*
 * Stands in for the server in event races: each method builds the wire records a server would
 * answer with, mostly through `offlineModeManager`, and fires its success callback before
 * returning. Prepare, start and end answers are kept on the `GameEvent` itself, so the event
 * carries the state from one step of a race to the next. Event syncs, profile changes after a race
 * and opened prize cards go through `responseHandler` instead, the way a received answer would.
 * Failure callbacks are never fired.
 */
#include "offline/offline_game_event_manager.h"

#include <utility>

#include "events/game_event.h"
#include "events/game_event_model.h"
#include "net/response_handler.h"
#include "offline/offline_mode_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/ChallengeEventSyncDetails.h"
#include "wire/ChallengeEventSyncRequest.h"
#include "wire/ChallengeEventSyncResponse.h"
#include "wire/ClanRaceStats.h"
#include "wire/InventoryItem.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PrizeCard.h"
#include "wire/PrizeCardOpenResponse.h"
#include "wire/Profile.h"
#include "wire/RaceAwards.h"
#include "wire/RaceCacheSigned.h"
#include "wire/RaceDetails.h"
#include "wire/RaceEndResponse.h"
#include "wire/RacePrepareResponse.h"
#include "wire/RaceStartResponse.h"
#include "wire/ShortOpponentGame.h"
#include "wire/ShortOpponentGames.h"

REFLECT(OfflineGameEventManager, GameEventManager);

// Null when there are no settings, no profile or no cars; the count is checked first so that
// `CurrentCar` is not asked of an empty garage. Callers must handle null.
Ptr<::PlayerCar> OfflineGameEventManager::Current() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->PlayerCars && profile->PlayerCars->Count() > 0
             ? profile->PlayerCars->CurrentCar()
             : nullptr;
}

void OfflineGameEventManager::LoadEvents(Callback<> onSuccess) {
  Ptr<::PlayerCar> car = Current();
  auto details = New<wire::ChallengeEventSyncDetails>();
  details->SetVersion(1);
  // Events are built only while the car's sync version is 0. At any other version, or without a
  // car, the details go out with version 1 and no event list.
  if (car && car->ChallengeEventSyncVersion() == 0) {
    details->SetAllEvents(offlineModeManager->CreateThriftEvents());
  }
  // The request is never sent. It is built so that the handler gets the answer paired with the car
  // id it belongs to; without a car the id stays unset.
  auto request = New<wire::ChallengeEventSyncRequest>();
  if (car) request->SetPlayerCarId(car->Id());
  auto response = New<wire::ChallengeEventSyncResponse>();
  response->SetSyncDetails(details);
  responseHandler->Handle(request, response, {});
  onSuccess.Fire();
}

void OfflineGameEventManager::InitPrepareResponse(const Ptr<GameEvent>& event) {
  // This guard makes the method repeatable: `StartRace` after `PrepareRace` finds the first answer
  // and keeps it, so the opponents offered earlier are not drawn again. A null event is ignored,
  // which lets callers pass one on unchecked.
  if (!event || event->RacePrepareResponse()) return;
  auto prepare = New<wire::RacePrepareResponse>();
  prepare->SetRaceCacheSigned(offlineModeManager->CreateRaceCacheSigned());
  auto offered = New<wire::ShortOpponentGames>();
  offered->SetTimeCreated(settings->CurrentServerTimestamp());
  auto games = New<List<Ptr<wire::ShortOpponentGame>>>();
  // One opponent is added per race, so an event with a `RaceCount` of 3 gets three games, and one
  // with 0 gets an empty list rather than a null one.
  for (int32_t i = 0; i < event->RaceCount(); ++i) {
    games->Add(offlineModeManager->CreateShortOpponentGame(event->ManualOpponentCar,
                                                           event->ManualDistance));
  }
  offered->SetGames(games);
  prepare->SetShortOpponentGames(offered);
  // Answers left from an earlier race are cleared before the new one is set; in the reverse order
  // the clearing could take the new answer with it.
  event->ClearRaceResponces();
  event->SetRacePrepareResponse(prepare);
}

void OfflineGameEventManager::PrepareGameEvent(const Ptr<GameEventModel>& model,
                                               Callback<> callback) {
  // TODO(OfflineGameEventManager.PrepareRealTime): the real-time bet event's league status
  // answer; it is prepared as any other event until the real-time league exists.
  Ptr<::PlayerCar> car = Current();
  // Without a car, a model or an event of that type the model is left as it was, and the callback
  // still fires, so a caller cannot tell from it that an event was found.
  Ptr<GameEvent> event = car && model ? car->FindEventByType(model->EventType) : nullptr;
  if (event) {
    // The prepare answer has to be on the event before the model is updated from it.
    InitPrepareResponse(event);
    model->UpdateData(event);
  }
  callback.Fire();
}

void OfflineGameEventManager::PrepareRace(const Ptr<GameEvent>& event, Callback<> onSuccess,
                                          Callback<std::exception_ptr>) {
  InitPrepareResponse(event);
  onSuccess.Fire();
}

void OfflineGameEventManager::StartRace(const Ptr<GameEvent>& event, Callback<> onSuccess,
                                        Callback<>) {
  // Covers a start that no prepare call preceded; after one it does nothing.
  InitPrepareResponse(event);
  auto start = New<wire::RaceStartResponse>();
  start->SetRepairCost(0);
  start->SetMaintenanceCost(0);
  start->SetRaceCacheSigned(offlineModeManager->CreateRaceCacheSigned());
  start->SetOpponentGame(
      offlineModeManager->CreateOpponentGame(event ? event->ManualOpponentCar : nullptr, event));
  // The event is the only place the start answer goes: it is not passed to `responseHandler`, and
  // the callback carries no data. With a null event the answer is dropped and success is still
  // reported.
  if (event) event->SetRaceStartResponse(start);
  onSuccess.Fire();
}

void OfflineGameEventManager::EndRace(const Ptr<GameEvent>& event,
                                      const Ptr<wire::RaceDetails>& details, Callback<> onSuccess,
                                      Callback<>, bool, bool) {
  const auto& profile = settings->Profile();
  auto end = New<wire::RaceEndResponse>();
  Ptr<wire::Profile> record = profile ? profile->Thrift() : nullptr;
  // Stays empty without an event, so the awards builder can tell "no type" from a real event type.
  std::optional<wire::EventType> type;
  if (event) type = event->Type();
  auto awards = offlineModeManager->CreateRaceAwards(Current(), type);
  end->SetAwards(awards);
  if (record) {
    auto items = New<List<Ptr<wire::InventoryItem>>>();
    if (awards && awards->CollectedInventoryItems()) {
      for (const auto& item : *awards->CollectedInventoryItems()) items->Add(item);
    }
    record->SetInventoryItems(items);
    end->SetProfile(record);
  }
  // The client's own time is taken as verified, since nothing replays the run here; missing
  // details count as 0.
  end->SetVerifiedRaceTime(details ? details->RaceTime() : 0);
  // Without an event the answer has nowhere to be kept; the profile still takes it.
  if (event) event->SetRaceEndResponse(end);
  if (record) {
    // The handler gets a second answer holding just the profile, while the full one stays on the
    // event. Both point to the same profile record, so a later change to it shows in either.
    auto answer = New<wire::RaceEndResponse>();
    answer->SetProfile(record);
    responseHandler->Handle(nullptr, answer, {});
  }
  onSuccess.Fire();
}

void OfflineGameEventManager::OpenPrizeCard(int32_t cardId,
                                            Callback<Ptr<wire::PrizeCardOpenResponse>> onSuccess,
                                            Callback<>) {
  const auto& profile = settings->Profile();
  auto delta = New<wire::Profile>();
  if (profile && profile->Thrift()) {
    // The delta is one version ahead of the held profile and lists the cards that remain. With
    // version 7 and cards 3, 5 and 9, opening card 5 gives version 8 with cards 3 and 9. An
    // unknown id removes nothing but still raises the version. Without a profile the delta stays
    // blank.
    delta->SetVersion(profile->Thrift()->Version() + 1);
    auto cards = New<List<Ptr<wire::PrizeCard>>>();
    if (const auto& held = profile->Thrift()->PrizeCards()) {
      for (const auto& card : *held) {
        // The remaining cards are collected in a new list, so the held list is not altered while
        // it is being walked; null entries are dropped on the way.
        if (card && card->Id() != cardId) cards->Add(card);
      }
    }
    delta->SetPrizeCards(cards);
  }
  auto response = New<wire::PrizeCardOpenResponse>();
  response->SetInventoryItemId(1);
  response->SetProfile(delta);
  // The profile change is handed over before the callback fires, so the caller is told of the
  // opened card only after the handler has had the new card list.
  responseHandler->Handle(nullptr, response, {});
  onSuccess.Fire(response);
}

void OfflineGameEventManager::GetClanStats(std::optional<int32_t>,
                                           Callback<Ptr<wire::ClanRaceStats>> onSuccess,
                                           Callback<>) {
  // The event id is ignored: the same builder call answers for any event.
  onSuccess.Fire(offlineModeManager->CreateClanRaceStats());
}
