/*
 * Keeps the current car's events and their view models in step with the server and carries a race
 * through its prepare, start and end requests. A sync arrives through the dispatcher: the events
 * get their names, the model list is rebuilt and listeners are told. StartRace needs a valid
 * prepare answer on the event, and EndRace a start answer. A sync may replace events while a
 * prepare is under way, so its callbacks look the event up again by id. RunRaceWithSuitableCar
 * guards the way into the race scene and sends none of those three requests itself.
 */
#include "events/game_event_manager.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "career/career_race_loader.h"
#include "cars/car_class_level_extensions.h"
#include "cars/dealer/cars_filter.h"
#include "cars/garage/car_select_screen.h"
#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/reflection.h"
#include "events/game_event_model.h"
#include "events/game_events_forgetter.h"
#include "events/restrictions/event_restrictions.h"
#include "events/tickets/event_tickets_manager.h"
#include "firstrun/privacy_screens.h"
#include "net/async_client.h"
#include "net/client.h"
#include "net/client_server_exception.h"
#include "net/error_handler.h"
#include "net/requests/requests_responses_formatter.h"
#include "player/catalogue/cars.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/session.h"
#include "player/settings.h"
#include "race/screens/repair_choice_screen.h"
#include "realtime/realtime_game_manager.h"
#include "services/analytics/funnel_analytics.h"
#include "social/tickers/tickers_manager.h"
#include "teams/teams_manager.h"
#include "tutorial/tutorials_manager.h"
#include "ui/screens/screen_type.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "upgrades/crew/crew_manager.h"
#include "wire/CarBooster.h"
#include "wire/CarClass.h"
#include "wire/CarClassLevel.h"
#include "wire/CarClassTier.h"
#include "wire/ChallengeEventSyncDetails.h"
#include "wire/ChallengeEventSyncRequest.h"
#include "wire/ChallengeEventSyncResponse.h"
#include "wire/ClanRaceStats.h"
#include "wire/ClanStatsRequest.h"
#include "wire/ClanStatsResponse.h"
#include "wire/Distance.h"
#include "wire/Event.h"
#include "wire/EventState.h"
#include "wire/EventType.h"
#include "wire/LeagueLeaderboardStats.h"
#include "wire/OpponentSelection.h"
#include "wire/Price.h"
#include "wire/PrizeCardOpenRequest.h"
#include "wire/PrizeCardOpenResponse.h"
#include "wire/RaceCacheSigned.h"
#include "wire/RaceDetails.h"
#include "wire/RaceEndRequest.h"
#include "wire/RaceEndResponse.h"
#include "wire/RacePrepareRequest.h"
#include "wire/RacePrepareResponse.h"
#include "wire/RaceStartRequest.h"
#include "wire/RaceStartResponse.h"
#include "wire/ResponseError.h"
#include "wire/RestrictionError.h"
#include "wire/RestrictionErrorCode.h"
#include "wire/ShortOpponentGames.h"
#include "wire/ShortTermLeaderboardStats.h"
#include "wire/SimpleRealtimeStatusResponse.h"
#include "wire/TeamEventRegisterResponse.h"
#include "wire/TeamEventRestrictions.h"
#include "wire/Tier.h"
#include "wire/Variant.h"
#include "wire/network_common_constants.h"

class UpgradeCategoriesScreen;
// Its type comes from its own source, so that this one needs none of its header.
extern template const TypeInfo& ScreenType<UpgradeCategoriesScreen>();

REFLECT(GameEventManager, Object);
SERVICE(GameEventManager)
REFLECT(GameEventsList, Object);

REFLECT(GameEventsForgetter, DeletedProfileEvents);
SERVICE(GameEventsForgetter)

void GameEventsForgetter::ForgetEvents() {
  // Resolved at the moment of the call, not held. ClearEvents works on the car that is current
  // then; other cars keep their events.
  DependencyInjector::Resolve<GameEventManager>()->ClearEvents();
}

namespace {

std::string Upper(std::string text) {
  // The parameter is unsigned because toupper is undefined for negative values, which bytes above
  // 127 would be where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The separator goes between parts, never at an end: "A" and "B" with ", " give "A, B", a single
// part stands alone and no parts give an empty text.
std::string Join(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) text += separator;
    text += parts[i];
  }
  return text;
}

// Starting and ending a race both react to this error by running CheckAndResetPrepares.
bool IsSynchronizationLost(const std::exception_ptr& failure) {
  return IsServerError(failure, wire::ResponseError::SYNCHRONIZATION_LOST);
}

// A failure may carry the server's answer. It counts here just when it is a race start answer with
// the reset flag; another kind of failure, or one without an answer, gives false.
bool ResetsOpponents(const std::exception_ptr& failure) {
  const auto* e = FailureAs<ClientServerException>(failure);
  auto answer = e ? Cast<wire::RaceStartResponse>(e->Response()) : nullptr;
  return answer && answer->ResetOpponents();
}

}  // namespace

GameEventManager::GameEventManager() = default;
GameEventManager::~GameEventManager() = default;

// Paired with the removal in Dispose. The dispatcher is how sync details get to this class,
// whichever request brought them.
void GameEventManager::PostConstruct() {
  dispatcher->OnGameEventsSync += {this, &GameEventManager::ProcessGameEventsSync};
}

void GameEventManager::Dispose() {
  if (dispatcher) dispatcher->OnGameEventsSync -= {this, &GameEventManager::ProcessGameEventsSync};
  // The models hold this service; letting go of them breaks the cycle.
  eventsList_ = nullptr;
}

const Ptr<GameEventsList>& GameEventManager::EventsList() {
  if (!eventsList_) {
    // New alone does not fill injected fields, so the list is injected by hand; without its
    // settings Current() would find no car and hand out the empty list.
    eventsList_ = New<GameEventsList>();
    DependencyInjector::InjectObject(*eventsList_);
  }
  return eventsList_;
}

// Null stands for no settings, no profile, no garage or an empty garage alike, so callers need one
// test. The count is checked before the current car is asked for.
Ptr<PlayerCar> GameEventManager::CurrentCar() const {
  if (!settings || !settings->Profile() || !settings->Profile()->PlayerCars) return nullptr;
  auto& cars = *settings->Profile()->PlayerCars;
  return cars.Count() > 0 ? cars.CurrentCar() : nullptr;
}

// --- sync -----------------------------------------------------------------------------------

void GameEventManager::LoadEventsForCurrentCar(Callback<> callback) {
  LoadEvents(std::move(callback));
}

void GameEventManager::LoadEvents(Callback<> onDone) {
  // Whoever waits for the events (a tile that shows itself loading, a popup that holds the
  // input) hears back on every path: with nothing to load, when the sync fails and once it is
  // applied. A failure still goes on to the error handler's alert.
  if (!CurrentCar()) return onDone.Fire();
  // The success handler ignores the answer's content: the models are rebuilt in
  // ProcessGameEventsSync, called by the dispatcher, and this callback just tells the caller that
  // the wait is over.
  client->SendWithoutLock<wire::ChallengeEventSyncResponse>(
      wire::Operation::SYNC_CHALLENGE_EVENT, New<wire::ChallengeEventSyncRequest>(),
      {{Keep{this}, [onDone](const Ptr<wire::ChallengeEventSyncResponse>&) { onDone.Fire(); }}},
      {{Keep{this}, [onDone](Failure) {
          onDone.Fire();
          return false;
        }}});
}

void GameEventManager::ForceReloadEventsForCurrentCar(Callback<> callback) {
  Ptr<InputLock> lock = uiManager ? uiManager->LockInput() : nullptr;
  // The lock goes with the answer, or with the callback when a failed request (or a car-less
  // load, which asks nothing) drops it.
  std::shared_ptr<void> release(nullptr, [lock](void*) {
    // A shared_ptr made from nullptr still runs its deleter when the last copy goes. The callback
    // below holds a copy, so the input is freed even if that callback is dropped without being
    // fired. The validity test keeps this from unlocking a second time after the normal path has
    // already done it.
    if (lock && lock->IsValid()) lock->Unlock();
  });
  LoadEventsForCurrentCar({{Keep{this}, [lock, release, callback] {
                              // Unlocked before the caller's callback runs, so that what it opens
                              // or closes does not happen under this lock.
                              if (lock && lock->IsValid()) lock->Unlock();
                              callback.Fire();
                            }}});
}

// The order matters: events are named before the models are built from them, and listeners hear of
// the sync last, when the new list can be read. `car` decides whose events are named and may be
// null, while RefillEvents works on the current car.
void GameEventManager::ProcessGameEventsSync(const Ptr<PlayerCar>& car,
                                             const Ptr<wire::ChallengeEventSyncDetails>& details) {
  if (details) {
    // Only raised here, never lowered: a later sync without a change leaves the flag as it was.
    if (details->TeamTournamentStateChanged() && settings && settings->Profile() &&
        settings->Profile()->Session)
      settings->Profile()->Session->TeamEventStateChangedOnLastSync = true;
    // A full set of events makes the prepared races of this car outdated, but they are not dropped
    // now. The car's id waits until CheckAndResetPrepares runs with that car current. The test for
    // an existing mark keeps each id in the list once.
    if (details->HasAllEvents() && car && !IsMarkedForReset(car->Id()))
      carsToClearResponsesOnNextCheck_.push_back(car->Id());
  }
  if (car) SetEventsName(car->Events());
  EventsList()->RefillEvents(*this);
  OnEventsSynced.Fire(car, details);
}

bool GameEventManager::IsMarkedForReset(int64_t playerCarId) const {
  return std::find(carsToClearResponsesOnNextCheck_.begin(), carsToClearResponsesOnNextCheck_.end(),
                   playerCarId) != carsToClearResponsesOnNextCheck_.end();
}

// Picks the name from three sources in turn: a car introduction is titled after its car, another
// event takes the server's own text, and one without such text uses its type's enum name as the
// localization key.
void GameEventManager::SetEventsName(const std::vector<Ptr<GameEvent>>& events) {
  for (const auto& event : events) {
    if (!event) continue;
    if (event->Type() == wire::EventType::CAR_INTRODUCTION) {
      int32_t carId = 0;
      // The event's own car comes first and the current car is the fallback. The brand is looked
      // up by key, so a brand id of 12 reads the text "brand_12"; a car the catalogue lacks gives
      // empty brand and model.
      if (auto id = event->GetCarIntroCarId()) {
        carId = *id;
      } else if (auto current = CurrentCar()) {
        carId = current->CarId();
      }
      auto car = settings && settings->Cars() ? settings->Cars()->Item(carId) : nullptr;
      std::string brand = car ? Localize("brand_" + std::to_string(car->BrandId())) : "";
      std::string model = car ? car->ModelName() : "";
      event->Name = Upper(Format(Localize("labelCarIntro"), brand + " " + model));
    } else if (event->LocalizedName()) {
      event->Name = LocalizationExtensions::ParseServerLocalization(event->LocalizedName());
    } else {
      event->Name = Localize(std::string(wire::EnumName(event->Type())));
    }
  }
}

// Clears the car's events together with the models built on them, so no tile is left standing for
// an event that is gone. Without a car there is nothing to clear.
void GameEventManager::ClearEvents() {
  auto car = CurrentCar();
  if (!car) return;
  car->ClearEvents();
  EventsList()->Clear();
}

void GameEventManager::CheckAndResetPrepares() {
  auto car = CurrentCar();
  if (!car || !IsMarkedForReset(car->Id())) return;
  // The mark is taken off with the reset, so one full sync leads to one reset. Marks of other cars
  // stay until those cars are current.
  std::erase(carsToClearResponsesOnNextCheck_, car->Id());
  car->ClearAllEventsRaceResponces();
}

void GameEventManager::ResetRacePrepareCache(const Ptr<PlayerCar>& car,
                                             const Ptr<List<wire::EventType>>& eventTypes) {
  if (!car || !eventTypes) return;
  // Drops just the prepare answer of the listed types. The start and end answers stay, as EndRace
  // calls this right after storing the end answer.
  for (const auto& event : car->Events())
    if (eventTypes->Contains(event->Type())) event->SetRacePrepareResponse(nullptr);
}

void GameEventManager::ChangeUndergroudChallengeDistance(wire::Distance distance, bool prepare) {
  auto car = CurrentCar();
  if (!car) return;
  auto event = car->FindEventByType(wire::EventType::UNDERGROUND_CHALLENGE);
  auto model = EventsList()->GetGameEventData(wire::EventType::UNDERGROUND_CHALLENGE);
  if (!event || !model) return;
  event->ManualDistance = distance;
  // The stored answers belong to the former distance. They also have to go before the prepare
  // below, because PrepareByModel sends nothing while a valid prepare answer is there.
  event->ClearRaceResponces();
  if (prepare) PrepareGameEvent(model, nullptr);
  // Runs at once, without waiting for the prepare's answer; that answer updates the model again
  // when it comes.
  model->UpdateData(event);
}

// --- models ---------------------------------------------------------------------------------

Ptr<GameEventModel> GameEventManager::CreateEventModel(wire::EventType type,
                                                       const Ptr<GameEvent>& event) {
  // The class made here has to match the casts elsewhere: PrepareGameEvent and
  // CheckTeamEventsLocked expect a team tournament's model to be a GameTeamEventModel. Types
  // without a class of their own get the plain model. A null event is allowed and is how a locked
  // model is made.
  Ptr<GameEventModel> model;
  switch (type) {
    case wire::EventType::TEAM_TOURNAMENT:
      model = New<GameTeamEventModel>();
      break;
    case wire::EventType::UNDERGROUND_CHALLENGE:
      model = New<GameUCEventModel>();
      break;
    case wire::EventType::CAR_INTRODUCTION:
      model = New<GameCarIntroEventModel>();
      break;
    case wire::EventType::SHORT_TERM_LEADERBOARD:
      model = New<GameShortTermEventModel>();
      break;
    case wire::EventType::LEAGUE_LEADERBOARD:
      model = New<GameLeagueLeaderboardEventModel>();
      break;
    case wire::EventType::REALTIME_BET:
      model = New<GameRealtimeBetEventModel>();
      break;
    default:
      model = New<GameEventModel>();
      break;
  }
  model->Init(type, event);
  return model;
}

Ptr<GameEventModel> GameEventManager::CreateLockedGameEventModel(wire::EventType type) {
  return CreateEventModel(type, nullptr);
}

// The event must not be null, since its type is read here; for a type without an event use
// CreateLockedGameEventModel.
Ptr<GameEventModel> GameEventManager::CreateGameEventModel(const Ptr<GameEvent>& event) {
  return CreateEventModel(event->Type(), event);
}

// There is no event behind this model, so its fields are set by hand and Init is not called.
// IsFake makes PrepareGameEvent answer at once without a request.
Ptr<GameEventModel> GameEventManager::CreateFakeTrainingEvent() {
  auto model = New<GameEventModel>();
  model->EventType = wire::EventType::TRAINING;
  model->EventName = Localize("TRAINING");
  model->IsLocked = false;
  model->IsRaceable = true;
  model->IsFake = true;
  return model;
}

Ptr<GameLeagueLeaderboardEventModel> GameEventManager::CreateFakeLeagueLeaderboardEvent(
    const Ptr<wire::LeagueLeaderboardStats>& stats) {
  auto model = New<GameLeagueLeaderboardEventModel>();
  model->SetFakeData(stats);
  return model;
}

// The registration may be null, as it is when RefillEvents makes the tile. The real state then
// comes later, when PrepareGameEvent asks for the team's registration.
Ptr<GameTeamEventModel> GameEventManager::CreateFakeTeamEvent(
    const Ptr<wire::TeamEventRegisterResponse>& registration) {
  auto model = New<GameTeamEventModel>();
  model->SetFakeData();
  if (registration) model->UpdateFromRegisterResponse(registration);
  return model;
}

Ptr<GameShortTermEventModel> GameEventManager::CreateFakeShortTermLeaderboardEvent(
    const Ptr<wire::ShortTermLeaderboardStats>& stats) {
  auto model = New<GameShortTermEventModel>();
  model->SetFakeData(stats);
  return model;
}

// --- texts ----------------------------------------------------------------------------------

std::string GameEventManager::GetRestrictionErrorMessage(
    const Ptr<wire::RestrictionError>& error) const {
  using Code = wire::RestrictionErrorCode;
  // No error gives an empty text. Otherwise the switch collects the readable parts of the
  // restriction and the end of the method puts them, joined by commas, into the text for the
  // error's code.
  if (!error) return std::string();
  std::vector<std::string> parts;
  const auto& values = error->Restrictions();
  // Reads a number by position and gives 0 when the list is missing or too short, so a short
  // answer from the server cannot lead to a read past its end.
  auto value = [&](size_t i) { return values && i < values->size() ? (*values)[i] : 0; };
  switch (error->ErrorCode()) {
    case Code::INVALID_CAR_CLASS_TIER:
      if (const auto& tiers = error->CarClassTierRestrictions())
        for (const auto& t : *tiers)
          if (t)
            parts.push_back(
                Localize("CarClass_" + std::to_string(static_cast<int32_t>(t->CarClass()))) + "/" +
                Localize("CarTier_" + std::string(wire::EnumName(t->Tier()))));
      break;
    case Code::INVALID_CAR_COUNTRY:
      if (values)
        for (int32_t id : *values) parts.push_back(Localize("country_" + std::to_string(id)));
      break;
    case Code::INVALID_CAR_MARK:
      if (values)
        for (int32_t id : *values) parts.push_back(Localize("brand_" + std::to_string(id)));
      break;
    case Code::INVALID_CAR_MODEL:
      if (values && settings && settings->Cars())
        for (int32_t id : *values)
          if (auto car = settings->Cars()->Item(id)) parts.push_back(car->ModelName());
      break;
    case Code::INVALID_CAR_POWER:
      // A range of two values: 200 and 350 read "200-350".
      parts.push_back(std::to_string(value(0)) + "-" + std::to_string(value(1)));
      break;
    case Code::INVALID_CAR_ENGINE:
      if (values)
        for (int32_t id : *values) parts.push_back(std::to_string(id));
      break;
    case Code::INVALID_PLAYER_LICENSE:
      parts.push_back(std::to_string(value(0)));
      break;
    case Code::TICKET_REQUIRED:
      // Leaves early because the ticket text has its own key and lists no parts; its placeholder
      // is filled with nothing.
      return Format(Localize("labelShortTermTickets"), std::string());
    default:
      return "Unknown error.";
  }
  // The error code's enum name completes the key, so a code added to the switch also needs a text
  // under "Restriction_" plus that name. Engine values 6 and 8 fill its placeholder as "6, 8".
  std::string key = "Restriction_" + std::string(wire::EnumName(error->ErrorCode()));
  return Format(Localize(key), Join(parts, ", "));
}

std::string GameEventManager::GetTeamEventName(
    const Ptr<wire::TeamEventRestrictions>& restrictions) const {
  if (!restrictions) return "NULL";
  // A required car model takes precedence over car classes: when both are set, the classes are not
  // looked at.
  if (restrictions->HasCarModel()) {
    auto car =
        settings && settings->Cars() ? settings->Cars()->Item(restrictions->CarModel()) : nullptr;
    return car ? Format(Localize("TEAM_BRANDWEEKEND"), car->ModelName())
               : Localize("TEAM_BRANDWEEKEND");
  }
  if (!restrictions->HasCarClassTiers()) return "Invalid restrictions";
  // The set's entries in its own order.
  Ptr<List<Ptr<wire::CarClassTier>>> classes;
  // The entries are copied into a list because the overload called below reads the first one by
  // position. With no set at all the list stays null and the name comes out empty.
  if (const auto& tiers = restrictions->CarClassTiers()) {
    classes = New<List<Ptr<wire::CarClassTier>>>();
    for (const auto& tier : *tiers) classes->Add(tier);
  }
  return GetTeamEventName(classes);
}

std::string GameEventManager::GetTeamEventName(const Ptr<List<Ptr<wire::CarClassTier>>>& classes) {
  // Just the first entry decides the name, so a null first entry gives an empty name even if
  // others follow.
  if (!classes || classes->Count() == 0 || !(*classes)[0]) return std::string();
  return GetTeamEventNameByLevel(CarClassLevelExtensions::ToCarClassLevel(*(*classes)[0]));
}

std::string GameEventManager::GetTeamEventNameByLevel(wire::CarClassLevel level) {
  // Joint levels such as D_C have a name of their own, not one put together from their classes.
  // There is no default, which lets a compiler warn about a level added later; a value outside the
  // list falls through to the empty text.
  switch (level) {
    case wire::CarClassLevel::D:
      return Localize("labelTeamEventHotHatch");
    case wire::CarClassLevel::C:
      return Localize("labelTeamEventTurfWars");
    case wire::CarClassLevel::B:
      return Localize("labelTeamEventTrackDay");
    case wire::CarClassLevel::B1:
      return Localize("labelTeamEventBigBlock");
    case wire::CarClassLevel::A_A1:
      return Localize("labelTeamEventBurnout");
    case wire::CarClassLevel::D_C:
      return Localize("labelTeamEventOutlaws");
    case wire::CarClassLevel::B_B1:
      return Localize("labelTeamEventUnlimited");
    case wire::CarClassLevel::A_A1_S:
      return Localize("labelTeamEventElite");
    case wire::CarClassLevel::S1:
      return Localize("labelTeamEventDiamond");
  }
  return std::string();
}

std::string GameEventManager::GetCarClasses(
    const Ptr<wire::TeamEventRestrictions>& restrictions) const {
  if (!restrictions) return "NULL";
  const auto& tiers = restrictions->CarClassTiers();
  if (!tiers || tiers->Count() == 0) return "Invalid restrictions";
  std::vector<std::string> parts;
  // Null entries are skipped. The class is localized, but the tier is shown by its enum name,
  // unlike in GetRestrictionErrorMessage, which localizes both.
  for (const auto& t : *tiers)
    if (t)
      parts.push_back(Localize("CarClass_" + std::to_string(static_cast<int32_t>(t->CarClass()))) +
                      " " + std::string(wire::EnumName(t->Tier())));
  return Join(parts, ", ");
}

// --- race requests --------------------------------------------------------------------------

void GameEventManager::PrepareGameEvent(const Ptr<GameEventModel>& model, Callback<> callback) {
  // A model that a sync has replaced stands for nothing to prepare, but whoever asked may hold
  // the input lock until the answer: it hears back at once and reads the model as it is.
  if (!model || !EventsList()->Contains(model)) {
    callback.Fire();
    return;
  }
  // A fake model has no server event to prepare. The team tile is the exception that still asks
  // the server, for its registration state; the others are answered at once, as is a team tile
  // without a profile to ask for.
  if (model->IsFake) {
    auto team = Cast<GameTeamEventModel>(model);
    if (model->EventType == wire::EventType::TEAM_TOURNAMENT && team && settings &&
        settings->Profile()) {
      // The team's registration state, not an entry into one event; the callback fires
      // whatever the answer.
      auto update = [team, callback](const Ptr<wire::TeamEventRegisterResponse>& response) {
        team->UpdateFromRegisterResponse(response);
        callback.Fire();
      };
      DependencyInjector::Resolve<TeamsManager>()->TeamEventsRegister(
          settings->Profile().get(), CurrentCar(), std::nullopt, {{Keep{this}, update}},
          Callback<Failure>{{Keep{this}, [callback](Failure) { callback.Fire(); }}},
          {{Keep{this}, update}});
      return;
    }
    callback.Fire();
    return;
  }
  // Realtime races ask for a status instead of a race prepare, so they never reach PrepareByModel.
  if (model->EventType == wire::EventType::REALTIME_BET) {
    PrepareRealTime(model, std::move(callback));
    return;
  }
  PrepareByModel(model, std::move(callback));
}

void GameEventManager::PrepareRealTime(const Ptr<GameEventModel>& model, Callback<> callback) {
  DependencyInjector::Resolve<DragRealtimeGameManager>()->SendRealtimeStatusRequest(
      {{Keep{this},
        [this, model, callback](const Ptr<wire::SimpleRealtimeStatusResponse>& response) {
          // The car is looked up when the answer arrives, not when it was asked for. If the event
          // is gone by then the model stays as it was, but the callback still fires.
          auto car = CurrentCar();
          if (auto event = car ? car->FindEventByType(model->EventType) : nullptr) {
            event->RealtimeStatusResponse = response;
            model->UpdateData(event);
          }
          callback.Fire();
        }}},
      callback);
}

void GameEventManager::PrepareByModel(const Ptr<GameEventModel>& model, Callback<> callback) {
  auto car = CurrentCar();
  auto event = car ? car->FindEventByType(model->EventType) : nullptr;
  if (!event) {
    callback.Fire();
    return;
  }
  // Three cases need no request: the event already has a valid prepare answer, it cannot be raced,
  // or a team tournament is between two states. The model is refreshed all the same, so the caller
  // reads current data after the callback.
  if (event->IsRacePrepareResponseValid() || !event->IsRaceable() ||
      (event->Type() == wire::EventType::TEAM_TOURNAMENT &&
       event->TeamTournamentInIntermediateState)) {
    model->UpdateData(event);
    callback.Fire();
    return;
  }
  if (event->Type() == wire::EventType::UNDERGROUND_CHALLENGE) {
    // An underground challenge is prepared just while it is started, and not when its first
    // restriction error is about the record race time. In the other cases the caller gets the
    // refreshed model without a request.
    auto error = event->FirstRestrictionError();
    if (event->State() != wire::EventState::STARTED ||
        (error && error->ErrorCode() == wire::RestrictionErrorCode::INVALID_RECORD_RACE_TIME)) {
      model->UpdateData(event);
      callback.Fire();
      return;
    }
    event->ManualDistance.reset();
  }
  PrepareRace(event,
              {{Keep{this},
                [model, callback, car, id = event->Id()] {
                  // The caller's model is updated here although PrepareRace has updated the listed
                  // one: a sync during the request may have put a new model in the list while the
                  // caller still shows the old one.
                  if (auto fresh = car->GetGameEvent(id)) model->UpdateData(fresh);
                  callback.Fire();
                }}},
              // A refused or lost request calls back as well, with the event left unprepared:
              // the caller stops waiting and reads the event as it is.
              {{Keep{this}, [callback](std::exception_ptr) { callback.Fire(); }}});
}

// Wraps GameEventPrepare and brings the listed model up to date before reporting success. Without
// an event or a car the failure callback fires right away, before this method returns, so callers
// must be ready for it by then.
void GameEventManager::PrepareRace(const Ptr<GameEvent>& event, Callback<> onSuccess,
                                   Callback<std::exception_ptr> onFailure) {
  auto car = CurrentCar();
  if (!event || !car) {
    onFailure.Fire(std::make_exception_ptr(std::runtime_error("No event to prepare")));
    return;
  }
  wire::EventType type = event->Type();
  GameEventPrepare(car, event->Id(),
                   {{Keep{this},
                     [this, car, type, id = event->Id(), onSuccess, onFailure] {
                       // Looked up by type after the answer, because a sync may have rebuilt the
                       // list meanwhile. Passing true accepts a locked model too; with no model of
                       // the type at all the failure callback fires although the request itself
                       // went through.
                       auto model = EventsList()->GetGameEventData(type, true);
                       if (!model) {
                         onFailure.Fire(std::make_exception_ptr(std::runtime_error(
                             "Exception of type 'System.Exception' was thrown.")));
                         return;
                       }
                       if (auto fresh = car->GetGameEvent(id)) model->UpdateData(fresh);
                       onSuccess.Fire();
                     }}},
                   onFailure);
}

void GameEventManager::GameEventPrepare(const Ptr<PlayerCar>& car, int32_t eventId,
                                        Callback<> onPrepareSuccess,
                                        Callback<std::exception_ptr> onFailure) {
  // The event is found by id on the given car, which need not be the current one, and just the id
  // is kept for the answer.
  auto event = car ? car->GetGameEvent(eventId) : nullptr;
  if (!event) {
    onFailure.Fire(std::make_exception_ptr(std::runtime_error("No such event")));
    return;
  }
  auto request = New<wire::RacePrepareRequest>();
  request->SetEventId(eventId);
  if (event->ManualDistance) request->SetOpponentDistance(*event->ManualDistance);
  // A recalculated entry price is sent along as long as the entry is unpaid; once it is paid the
  // request carries none.
  if (!event->ParticipationCostPaid() && event->RecalculatedParticipationCost)
    request->SetEventParticipationCost(event->RecalculatedParticipationCost);
  client->SendWithoutLock<wire::RacePrepareResponse>(
      wire::Operation::RACE_PREPARE, request,
      {{Keep{this},
        [car, eventId, onPrepareSuccess](const Ptr<wire::RacePrepareResponse>& response) {
          // The sync the answer carried may have replaced the event.
          if (auto fresh = car->GetGameEvent(eventId)) {
            // Cleared first and stored second; the other way round the new prepare answer would be
            // wiped with the old ones. If the event no longer exists nothing is stored, yet
            // success is still reported.
            fresh->ClearRaceResponces();
            fresh->SetRacePrepareResponse(response);
          }
          onPrepareSuccess.Fire();
        }}},
      Client::FailureHandler{{Keep{this}, [onFailure](Failure failure) {
                                // The caller is told first; returning false then leaves the
                                // failure to the common error handling as well, as in LoadEvents.
                                onFailure.Fire(failure);
                                return false;
                              }}});
}

void GameEventManager::StartRace(const Ptr<GameEvent>& event, Callback<> onSuccess,
                                 Callback<> onFailure) {
  // CreateStartRequest dereferences the prepare answer without a test of its own, so this check
  // has to stand before it. An unprepared event is logged with its full dump, which names the
  // reason; a null event fails without a log line.
  if (!event || !event->IsRacePrepareResponseValid()) {
    if (event)
      Log::Warning("Event " + std::to_string(event->Id()) + " is not prepared.\n" +
                   LoggingExtensions::Dump(event.get()));
    onFailure.Fire();
    return;
  }
  Ptr<wire::RaceStartRequest> request = CreateStartRequest(*event);
  auto car = CurrentCar();
  client->Send<wire::RaceStartResponse>(
      wire::Operation::RACE_START, request,
      {{Keep{this},
        [car, event, onSuccess](const Ptr<wire::RaceStartResponse>& response) {
          // The reset comes before the new answer is stored, since it clears the race answers of
          // the car's events and would take this one along.
          if (response->ResetOpponents() && car) car->ClearAllEventsRaceResponces();
          event->SetRaceStartResponse(response);
          onSuccess.Fire();
        }}},
      Callback<Failure>{{Keep{this},
                         [this, car, onFailure](Failure failure) {
                           // An error answer may still say that every opponent was replaced.
                           if (ResetsOpponents(failure) && car) car->ClearAllEventsRaceResponces();
                           // When the server and the game disagree, prepared races marked by an
                           // earlier full sync are dropped, so the next attempt prepares anew. A
                           // car without a mark keeps its answers.
                           if (IsSynchronizationLost(failure)) CheckAndResetPrepares();
                           onFailure.Fire();
                         }}},
      true);
}

Ptr<wire::RaceStartRequest> GameEventManager::CreateStartRequest(GameEvent& event) const {
  // Must not be null here; StartRace has made sure of it.
  const auto& prepare = event.RacePrepareResponse();
  auto request = New<wire::RaceStartRequest>();
  request->SetEventId(event.Id());
  if (prepare->RaceCacheSigned()) request->SetRaceCacheSigned(prepare->RaceCacheSigned());
  auto selection = New<wire::OpponentSelection>();
  // The rival is normally the one at the current race's position. An underground challenge
  // replaces this below with the rival the player picked.
  selection->SetOpponentIndex(event.Race());
  if (prepare->ShortOpponentGames())
    selection->SetOpponentCreationTime(prepare->ShortOpponentGames()->TimeCreated());
  if (event.Type() == wire::EventType::UNDERGROUND_CHALLENGE) {
    selection->SetOpponentIndex(event.OpponentIndex);
    request->SetUseCarBoosters(event.UseCarBoosters());
    request->SetPurchaseCarBoosters(event.PurchaseCarBoosters());
    // What the boosters to buy cost: their price-list entries added up.
    auto price = New<wire::Price>();
    for (wire::CarBooster booster : *event.PurchaseCarBoosters()) {
      // A booster without a price-list id gives 0 and adds nothing, and so does an id without a
      // price entry. Two boosters at 500 and 300 of one currency make 800. The loop dereferences
      // the booster list, so it has to exist, if only empty, for this event type.
      int32_t id = wire::network_commonConstants::CAR_BOOSTER_PRICELIST()->Get(booster, 0);
      if (auto entry = id ? settings->GetPrice(id) : nullptr) price->Add(*entry);
    }
    request->SetPurchaseCarBoostersPrice(price);
  }
  request->SetOpponentSelection(selection);
  return request;
}

void GameEventManager::EndRace(const Ptr<GameEvent>& event, const Ptr<wire::RaceDetails>& details,
                               Callback<> onSuccess, Callback<> onFailure, bool cheatWin,
                               bool disqualified) {
  // A race that was never started cannot be ended: the signed cache sent below comes from the
  // start answer, not from the prepare answer.
  if (!event || !event->RaceStartResponse()) {
    onFailure.Fire();
    return;
  }
  auto request = New<wire::RaceEndRequest>();
  request->SetEventId(event->Id());
  if (event->RaceStartResponse()->RaceCacheSigned())
    request->SetRaceCacheSigned(event->RaceStartResponse()->RaceCacheSigned());
  // The details and both flags are set just when they apply, so an ordinary finish leaves the
  // flags out of the request altogether.
  if (details) request->SetRaceDetails(details);
  if (disqualified) request->SetDisqualified(true);
  if (cheatWin) request->SetCheatWin(true);
  auto car = CurrentCar();
  client->Send<wire::RaceEndResponse>(
      wire::Operation::RACE_END, request,
      {{Keep{this},
        [this, car, event, onSuccess](const Ptr<wire::RaceEndResponse>& response) {
          event->SetRaceEndResponse(response);
          if (const auto& start = event->RaceStartResponse()) start->SetRequestEvents(false);
          // The server names the event types whose prepared rivals no longer hold. They are
          // dropped before the success callback, so whatever it opens next does not offer them.
          if (response->HasResetRacePrepareCacheForEventTypes())
            ResetRacePrepareCache(car, response->ResetRacePrepareCacheForEventTypes());
          onSuccess.Fire();
        }}},
      Client::FailureHandler{{Keep{this},
                              [this, onFailure](Failure failure) {
                                if (IsSynchronizationLost(failure)) CheckAndResetPrepares();
                                // A network error stays with the error handler, whose retry
                                // sends the same end again.
                                if (!ErrorHandler::IsNetworkError(failure)) onFailure.Fire();
                                return false;
                              }}},
      true);
}

void GameEventManager::OpenPrizeCard(int32_t cardId,
                                     Callback<Ptr<wire::PrizeCardOpenResponse>> onSuccess,
                                     Callback<> onFailure) {
  auto request = New<wire::PrizeCardOpenRequest>();
  request->SetPrizeCardId(cardId);
  client->Send<wire::PrizeCardOpenResponse>(
      wire::Operation::PRIZE_CARD_OPEN, request, std::move(onSuccess),
      Callback<Failure>{{Keep{this}, [onFailure](Failure) { onFailure.Fire(); }}});
}

void GameEventManager::OpenPrizeCardForItem(int32_t cardId, Callback<int32_t> onSuccess,
                                            Callback<> onFailure) {
  OpenPrizeCard(cardId,
                {{Keep{this},
                  [onSuccess](const Ptr<wire::PrizeCardOpenResponse>& response) {
                    // 0 stands for an answer that did not come with a record; callers should not
                    // take it for an item's id.
                    onSuccess.Fire(response ? response->InventoryItemId() : 0);
                  }}},
                std::move(onFailure));
}

// Without an event id the field is left unset, which asks for the club statistics without tying
// them to one event.
void GameEventManager::GetClanStats(std::optional<int32_t> eventId,
                                    Callback<Ptr<wire::ClanRaceStats>> onSuccess,
                                    Callback<> onFailure) {
  auto request = New<wire::ClanStatsRequest>();
  if (eventId) request->SetEventId(*eventId);
  client->Send<wire::ClanStatsResponse>(
      wire::Operation::GET_CURRENT_CLAN_STATS, request,
      {{Keep{this},
        [onSuccess](const Ptr<wire::ClanStatsResponse>& response) {
          // The statistics may be null in a successful answer, so the receiver has to test them.
          onSuccess.Fire(response ? response->Stats() : nullptr);
        }}},
      Callback<Failure>{{Keep{this}, [onFailure](Failure) { onFailure.Fire(); }}});
}

void GameEventManager::GetClanRaceStats(const Ptr<PlayerCar>& car,
                                        Callback<Ptr<wire::ClanRaceStats>> callback,
                                        Callback<> onFailure) {
  // The id comes from the car's own club tournament. No car, or a car without that event, still
  // sends the request, with no event id.
  std::optional<int32_t> eventId;
  if (car)
    if (auto clan = car->FindEventByType(wire::EventType::CLAN_TOURNAMENT)) eventId = clan->Id();
  GetClanStats(eventId, std::move(callback), std::move(onFailure));
}

// True means the team events cannot be entered. The message key is filled just for the first two
// reasons, group not unlocked and tournament already present on the car; a true result with an
// empty key is possible and means there is no text to show.
bool GameEventManager::CheckTeamEventsLocked(std::string& messageKey) {
  messageKey.clear();
  if (settings && settings->Profile() &&
      !settings->Profile()->Locks().IsUnlocked(wire::UnlockableContent::EVENT_GROUP_TEAM)) {
    messageKey = "errorTeamEventsLocked";
    return true;
  }
  auto car = CurrentCar();
  if (car && car->HasEventOfType(wire::EventType::TEAM_TOURNAMENT)) {
    messageKey = "labelTeamEventsCurrentlyStarted";
    return true;
  }
  auto model = EventsList()->GetGameEventData(wire::EventType::TEAM_TOURNAMENT);
  // What remains depends on the team tile: it has to be a team model whose event can be assigned.
  // A missing model counts as locked.
  if (auto team = Cast<GameTeamEventModel>(model))
    return !(team->TeamEvent && team->TeamEvent->Assignable);
  return true;
}

// --- the per-car list -----------------------------------------------------------------------

GameEventsList::GameEventsList() = default;
GameEventsList::~GameEventsList() = default;

// Finds the current car's own list, comparing cars by identity, and adds an empty one for a car
// seen for the first time. The reference belongs to the car that is current now, so fetch it again
// after a change of car.
std::vector<Ptr<GameEventModel>>& GameEventsList::Current() {
  Ptr<PlayerCar> car;
  if (settings && settings->Profile() && settings->Profile()->PlayerCars &&
      settings->Profile()->PlayerCars->Count() > 0)
    car = settings->Profile()->PlayerCars->CurrentCar();
  if (!car) {
    // Emptied on each use: callers get a list they may write to, and what one of them put in must
    // not show up for the next.
    none_.clear();
    return none_;
  }
  for (auto& [owner, models] : lists_)
    if (owner.get() == car.get()) return models;
  lists_.emplace_back(Ref<PlayerCar>(car), std::vector<Ptr<GameEventModel>>());
  return lists_.back().second;
}

int32_t GameEventsList::Count() {
  return static_cast<int32_t>(Current().size());
}

// Compares by identity, not by type: after a sync the old model of an event is no longer
// contained, even though a new one of the same type is. PrepareGameEvent relies on this to
// recognise replaced models.
bool GameEventsList::Contains(const Ptr<GameEventModel>& model) {
  const auto& models = Current();
  return std::any_of(models.begin(), models.end(),
                     [&](const auto& m) { return m.get() == model.get(); });
}

Ptr<GameEventModel> GameEventsList::GetGameEventData(wire::EventType type, bool allowLocked) {
  // The first match wins. RefillEvents adds the car's real events before the locked and fake ones,
  // so a real event is found first when a type occurs twice.
  for (const auto& model : Current())
    if (model->EventType == type && (allowLocked || !model->IsLocked)) return model;
  return nullptr;
}

const std::vector<Ptr<GameEventModel>>& GameEventsList::Items() {
  return Current();
}

void GameEventsList::Clear() {
  Current().clear();
}

bool GameEventsList::HasUnlocked(wire::EventType type) {
  return static_cast<bool>(GetGameEventData(type, false));
}

bool GameEventsList::HasAny(wire::EventType type) {
  return static_cast<bool>(GetGameEventData(type, true));
}

void GameEventsList::RefillEvents(GameEventManager& maker) {
  auto& models = Current();
  // Emptied ahead of the checks, so a missing profile or car leaves an empty list and not the
  // models of an earlier sync.
  models.clear();
  if (!settings || !settings->Profile() || !settings->Profile()->PlayerCars ||
      settings->Profile()->PlayerCars->Count() == 0)
    return;
  auto car = settings->Profile()->PlayerCars->CurrentCar();
  if (!car) return;
  for (const auto& event : car->Events()) models.push_back(maker.CreateGameEventModel(event));
  for (int32_t locked : car->LockedEvents()) {
    auto type = static_cast<wire::EventType>(locked);
    // A type that is both running and listed as locked keeps its real model. With an event of type
    // A and locked types A and B, just B gets a locked model.
    if (!HasUnlocked(type)) models.push_back(maker.CreateEventModel(type, nullptr));
  }
  // Training is added when the list has no training model of any kind, so a locked one prevents
  // it. The league tile below is tested against unlocked models, so a locked league model does not
  // stand in its way.
  if (!HasAny(wire::EventType::TRAINING)) models.push_back(maker.CreateFakeTrainingEvent());
  const auto& league = settings->Profile()->LeagueLeaderboardStats;
  if (league && !HasUnlocked(wire::EventType::LEAGUE_LEADERBOARD))
    models.push_back(maker.CreateFakeLeagueLeaderboardEvent(league));
  // A player in a team whose team events are unlocked sees the team tile ready to register;
  // anyone else a locked one.
  const auto& player = settings->Profile();
  const bool teamEvents = player &&
                          player->Locks().IsUnlocked(wire::UnlockableContent::EVENT_GROUP_TEAM) &&
                          player->IsInTeam();
  if (!HasUnlocked(wire::EventType::TEAM_TOURNAMENT)) {
    if (teamEvents) {
      // Made without a registration; see PrepareGameEvent, which fetches it when the tile is
      // prepared.
      models.push_back(maker.CreateFakeTeamEvent(nullptr));
    } else {
      models.push_back(maker.CreateEventModel(wire::EventType::TEAM_TOURNAMENT, nullptr));
    }
  }
}

// --- race entry ---------------------------------------------------------------------------

bool GameEventManager::RunRaceWithSuitableCar(const Ptr<EventRestrictions>& restrictions,
                                              wire::RaceTrack track, wire::EventType type,
                                              const TypeInfo& race, int32_t raceIndex) {
  // Without restrictions the licence and car checks are skipped, and the engine and tickets are
  // still checked. The method returns true just when the race load has begun; false means a
  // message, the shop, the car selection, a repair or the ticket shop took its place, and some of
  // these lead to the race later.
  if (restrictions) {
    // The licence comes first because no car the player could choose or buy would make up for it.
    if (!restrictions->CarLicensePassed) {
      DependencyInjector::Resolve<TickersManager>()->ShowMessage("labelNoStageLisence");
      return false;
    }
    if (!restrictions->HavePartialApplicablePlayerCars()) {
      // The dealer lists the cars that meet every one of the stage's requirement lists: its own
      // filters would let through a car that meets any one of them (the class of a model the
      // stage does not admit, say).
      Ptr<CarsFilter> filter = DependencyInjector::Resolve<CarsFilter>();
      filter->ChangeFilterConditions(New<EventsFilterConditions>());
      filter->SetEventRestriction(*restrictions);
      uiManager->LoadScene(SceneName::Shop);
      return false;
    }
    auto crew = DependencyInjector::Resolve<CrewManager>();
    if (!restrictions->CurrentCarApplies(*settings, crew.get())) {
      // The callbacks run after this method has returned, so they keep a pointer to the race type.
      // The TypeInfo passed in must therefore outlive the call.
      const TypeInfo* raceType = &race;
      auto after = [this, restrictions, track, type, raceType, raceIndex] {
        // The crew and the fit are looked up again, since closing the selection does not mean that
        // a suitable car was chosen.
        auto crewNow = DependencyInjector::Resolve<CrewManager>();
        if (!restrictions->CurrentCarApplies(*settings, crewNow.get())) {
          // The car still does not fit: the garage opens on the upgrade categories.
          uiManager->LoadScene(SceneName::Garage, &ScreenType<UpgradeCategoriesScreen>(), {}, false,
                               {});
          return;
        }
        auto tickets = DependencyInjector::Resolve<EventTicketsManager>();
        if (tickets->CheckIfEnoughTickets(type)) {
          LoadRace(type, track, *raceType, raceIndex);
          return;
        }
        // After the ticket shop the whole chain of checks runs again, as the car may have changed
        // and tickets may still be short.
        tickets->OpenTicketsShop(type, {{this, [this, restrictions, track, type, raceType] {
                                           RunRaceWithSuitableCar(restrictions, track, type,
                                                                  *raceType, 0);
                                         }}});
      };
      if (auto* select = uiManager->Open<CarSelectScreen>())
        select->InitCustomFilter(restrictions, {{this, after}});
      return false;
    }
  }
  auto car = CurrentCar();
  // Checked once the car is known to fit, so the repair is offered for the car that will race.
  // After it the checks start over from the top.
  if (car && car->EngineBlown()) {
    const TypeInfo* raceType = &race;
    RepairChoiceScreen::Open(
        *uiManager,
        {{this, [this, restrictions, track, type,
                 raceType] { RunRaceWithSuitableCar(restrictions, track, type, *raceType, 0); }}},
        {});
    return false;
  }
  // Tickets are the last hurdle, so the player is not sent to buy them for a race the car or
  // licence would still rule out.
  auto tickets = DependencyInjector::Resolve<EventTicketsManager>();
  if (tickets->CheckIfEnoughTickets(type)) {
    LoadRace(type, track, race, raceIndex);
    return true;
  }
  const TypeInfo* raceType = &race;
  tickets->OpenTicketsShop(type, {{this, [this, restrictions, track, type, raceType] {
                                     RunRaceWithSuitableCar(restrictions, track, type, *raceType,
                                                            0);
                                   }}});
  return false;
}

void GameEventManager::LoadRace(wire::EventType type, wire::RaceTrack track, const TypeInfo& race,
                                int32_t raceIndex) {
  // The name test comes first, so the tutorials service is resolved just for a car series race.
  // The result is kept, so the "loading" and "loaded" reports are sent as a pair even if the
  // tutorial ends between them.
  const bool carSeriesTutorial =
      race.Name() == "CarSeriesRace" &&
      DependencyInjector::Resolve<TutorialsManager>()->IsTutorialActiveByType(
          wire::TutorialType::CAR_SERIES);
  if (carSeriesTutorial) CarSeriesFunnelAnalytics::SendLoadingRace(raceIndex);
  if (const auto& profile = settings->Profile()) {
    if (profile->CrossSessionData)
      profile->CrossSessionData->SetLastPlayedEventType(static_cast<int32_t>(type));
    // Written before the load is requested, so the race scene finds the index in the session when
    // it starts.
    if (profile->Session) profile->Session->CurrentRaceIndex = raceIndex;
  }
  // Stays empty outside the tutorial; just the tutorial reports that the scene has loaded.
  Callback<Component*> loaded;
  if (carSeriesTutorial)
    loaded = {
        {this, [raceIndex](Component*) { CarSeriesFunnelAnalytics::SendRaceLoaded(raceIndex); }}};
  uiManager->LoadRace(CareerRaceLoader::SceneOfTrack(track), race, std::move(loaded));
  // Locks taken by the screens being left behind are dropped here, as they would otherwise go on
  // blocking the input after the change of scene.
  uiManager->ClearInputLocks();
}
