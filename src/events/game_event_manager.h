// The game-event service: the one place through which the game learns the events of the
// current player car and races them. It listens to the per-car event sync, names the events,
// keeps the per-car list of event models (`GameEventsList`) and drops cached race answers
// when a full sync asks for it; it sends the prepare, start and end requests of game events
// and keeps every answer on its event. Offline mode and the UI automation replace the virtual
// operations. A service; main thread only.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class Client;
class EventRestrictions;
class TypeInfo;
class GameEvent;
class GameEventModel;
class GameEventsList;
class GameLeagueLeaderboardEventModel;
class GameRealtimeBetEventModel;
class GameShortTermEventModel;
class GameTeamEventModel;
class PlayerCar;
class Settings;
class UIManager;

class GameEventManager : public Object {
  REFLECTED;

 public:
  GameEventManager();
  ~GameEventManager() override;

  // Raised after every processed sync with the car and the details (which may be null).
  Event<const Ptr<PlayerCar>&, const Ptr<wire::ChallengeEventSyncDetails>&> OnEventsSynced;
  // The opponent's time in seconds, which an event race sets just before its end request (the
  // largest float when the opponent had not finished). Only offline mode reads it: a server
  // replays the opponent itself.
  float OfflineModTimeForTests = 0;

  // The current car's event models; created and injected on first use.
  const Ptr<GameEventsList>& EventsList();

  // --- sync ---
  virtual void LoadEventsForCurrentCar(Callback<> callback);
  // Holds an input lock until the events of the current car are loaded.
  void ForceReloadEventsForCurrentCar(Callback<> callback);
  void ProcessGameEventsSync(const Ptr<PlayerCar>& car,
                             const Ptr<wire::ChallengeEventSyncDetails>& details);
  void SetEventsName(const std::vector<Ptr<GameEvent>>& events);
  void ClearEvents();
  // Drops every cached answer of the current car once a full sync has marked it.
  void CheckAndResetPrepares();
  void ResetRacePrepareCache(const Ptr<PlayerCar>& car,
                             const Ptr<List<wire::EventType>>& eventTypes);
  void ChangeUndergroudChallengeDistance(wire::Distance distance, bool prepare);
  bool IsMarkedForReset(int64_t playerCarId) const;

  // --- models ---
  Ptr<GameEventModel> CreateEventModel(wire::EventType type, const Ptr<GameEvent>& event);
  Ptr<GameEventModel> CreateLockedGameEventModel(wire::EventType type);
  Ptr<GameEventModel> CreateGameEventModel(const Ptr<GameEvent>& event);
  Ptr<GameEventModel> CreateFakeTrainingEvent();
  Ptr<GameLeagueLeaderboardEventModel> CreateFakeLeagueLeaderboardEvent(
      const Ptr<wire::LeagueLeaderboardStats>& stats);
  Ptr<GameTeamEventModel> CreateFakeTeamEvent(
      const Ptr<wire::TeamEventRegisterResponse>& registration);
  Ptr<GameShortTermEventModel> CreateFakeShortTermLeaderboardEvent(
      const Ptr<wire::ShortTermLeaderboardStats>& stats);

  // --- texts ---
  // The localized message of a failed restriction; empty for null.
  std::string GetRestrictionErrorMessage(const Ptr<wire::RestrictionError>& error) const;
  // The localized name of a team event from its restrictions.
  std::string GetTeamEventName(const Ptr<wire::TeamEventRestrictions>& restrictions) const;
  // True when team events cannot be joined now; `messageKey` is the reason's text key or empty.
  bool CheckTeamEventsLocked(std::string& messageKey);
  // The team-event name of a list of classes, by the class level of its first entry; empty for
  // no list, an empty one or an unknown level.
  static std::string GetTeamEventName(const Ptr<List<Ptr<wire::CarClassTier>>>& classes);
  // The team-event name of a class level; empty for an unknown level.
  static std::string GetTeamEventNameByLevel(wire::CarClassLevel level);
  // The allowed classes of a team event as text.
  std::string GetCarClasses(const Ptr<wire::TeamEventRestrictions>& restrictions) const;

  // --- race requests ---
  // Prepares the event behind a model of the current car's list; a model that is no longer in
  // it (or none) is not prepared, and the callback fires at once.
  virtual void PrepareGameEvent(const Ptr<GameEventModel>& model, Callback<> callback);
  virtual void PrepareRace(const Ptr<GameEvent>& event, Callback<> onSuccess,
                           Callback<std::exception_ptr> onFailure);
  void GameEventPrepare(const Ptr<PlayerCar>& car, int32_t eventId, Callback<> onPrepareSuccess,
                        Callback<std::exception_ptr> onFailure);
  virtual void StartRace(const Ptr<GameEvent>& event, Callback<> onSuccess, Callback<> onFailure);
  // The start request of a prepared event: its signed race cache, the opponent picked and, for
  // an underground challenge, the boosters used and bought with what they cost.
  Ptr<wire::RaceStartRequest> CreateStartRequest(GameEvent& event) const;
  virtual void EndRace(const Ptr<GameEvent>& event, const Ptr<wire::RaceDetails>& details,
                       Callback<> onSuccess, Callback<> onFailure, bool cheatWin = false,
                       bool disqualified = false);

  // Opens a prize card; the first form hands over the whole answer.
  virtual void OpenPrizeCard(int32_t cardId, Callback<Ptr<wire::PrizeCardOpenResponse>> onSuccess,
                             Callback<> onFailure);
  void OpenPrizeCardForItem(int32_t cardId, Callback<int32_t> onSuccess, Callback<> onFailure);
  // The clan statistics of an event, or of the clan's current standing without one.
  virtual void GetClanStats(std::optional<int32_t> eventId,
                            Callback<Ptr<wire::ClanRaceStats>> onSuccess, Callback<> onFailure);
  // The clan statistics of the car's clan tournament; `onFailure` hears of a refusal (the
  // error handling has told the player).
  void GetClanRaceStats(const Ptr<PlayerCar>& car, Callback<Ptr<wire::ClanRaceStats>> callback,
                        Callback<> onFailure = {});

  // --- race entry ---
  // The entry check of a race on `track` whose scene gets race component `race`: the license, a
  // car that suits (else the dealer or the car choice), a sound engine and a ticket (else the
  // ticket shop, whose purchase runs the check again). True only when the race loads at once.
  bool RunRaceWithSuitableCar(const Ptr<EventRestrictions>& restrictions, wire::RaceTrack track,
                              wire::EventType type, const TypeInfo& race, int32_t raceIndex = 0);
  template <class T>
  bool RunRaceWithSuitableCar(const Ptr<EventRestrictions>& restrictions, wire::RaceTrack track,
                              wire::EventType type, int32_t raceIndex = 0) {
    return RunRaceWithSuitableCar(restrictions, track, type, T::StaticType(), raceIndex);
  }
  // Remembers the event type and race index, loads the track's scene with `race` and frees the
  // input at once.
  void LoadRace(wire::EventType type, wire::RaceTrack track, const TypeInfo& race,
                int32_t raceIndex);

  Inject<::Settings> settings{this};
  Inject<ApplicationEventDispatcher> dispatcher{this};
  Inject<::Client> client{this};
  Inject<UIManager> uiManager{this};

 protected:
  void PostConstruct();
  void Dispose();
  // Sends the event sync of the current car; nothing without a current car.
  virtual void LoadEvents(Callback<> onSuccess);
  // The real-time bet's league status, kept on the current car's event of that type.
  virtual void PrepareRealTime(const Ptr<GameEventModel>& model, Callback<> callback);

 private:
  void PrepareByModel(const Ptr<GameEventModel>& model, Callback<> callback);
  Ptr<PlayerCar> CurrentCar() const;

  Ptr<GameEventsList> eventsList_;
  std::vector<int64_t> carsToClearResponsesOnNextCheck_;
};

// The event models of each player car, rebuilt at every sync. Every operation works on the
// list of the car that is current when it is called.
class GameEventsList : public Object {
  REFLECTED;

 public:
  GameEventsList();
  ~GameEventsList() override;

  int32_t Count();
  bool Contains(const Ptr<GameEventModel>& model);
  // The first model of that type that is not locked (or may be, when allowed); null if none.
  Ptr<GameEventModel> GetGameEventData(wire::EventType type, bool allowLocked = false);
  const std::vector<Ptr<GameEventModel>>& Items();
  void RefillEvents(GameEventManager& maker);
  void Clear();

  Inject<::Settings> settings{this};

 private:
  std::vector<Ptr<GameEventModel>>& Current();
  bool HasUnlocked(wire::EventType type);
  bool HasAny(wire::EventType type);

  std::vector<std::pair<Ref<PlayerCar>, std::vector<Ptr<GameEventModel>>>> lists_;
  std::vector<Ptr<GameEventModel>> none_;
};

// -------------------------------------------------------------------------------------------------
// How it fits together: Game events (`src/events/`).
//
// - A `PlayerCar` keeps its `GameEvent`s in sync order. A `GameEvent` wraps the server's
//   `wire::Event` and holds what the client learns between syncs: the prepare, start and end
//   answers, hand-picked distance, surface and boosters, the display name. A sync swaps only the
//   wrapped record (`Update`), so the cached answers outlive it. A prepare answer counts for 5
//   minutes of the device clock, and once it is stale every opponent view falls back to the record.
// - `GameEventManager` (a service) listens to `ApplicationEventDispatcher::OnGameEventsSync`. It
//   names the events, rebuilds the current car's `GameEventsList` and raises `OnEventsSynced`.
//   Models are new objects after every sync, so look them up again. A full sync marks the car, and
//   `CheckAndResetPrepares` drops that car's answers the next time it is current.
// - `GameEventModel` and its per-type subclasses (`CreateEventModel`) are the view data of the
//   tiles and briefings. `EventRestrictions` turns failed-check codes into pass flags and texts.
// - `EventTicketsManager::OpenTicketsShop` opens `BuyTicketsPopupScreen`
//   (`assets/events/Screen-BuyTicketsPopup.yaml`): one ticket for premium currency or a rewarded
//   video, the caller's callback again once one is obtained, and the lobby with a ticker when the
//   season, the stage or the ticket state went stale meanwhile. `EventTicketsController`
//   (`Element-EventTickets`) is its ticket widget, a count or a countdown.
// - League leaderboard models name their league's logo "sprites/GameEvents/weekly_<league>"
//   (`LeagueLogoPicture`), which the briefing shows; those logos and the class badges
//   "sprites/CarClasses/<class>" (`GameplaySettings/CarClassCareerIconsSettings`: the badges of a
//   class level, one per class it spans) are written by `tools/event_pictures.py`, and so are the
//   profile card's class and tier badges "sprites/Main/Class_<class name>-<tier>" (the class's
//   English name in lower case, as `CarClassLevelExtensions::GetIconName` builds it; street, race
//   and pro forms of the theme's `class_badge`).
// - The underground screens' opponent replacement tables are
//   `UndergroundChallengeRules::GameEventCache` (`ListStyle()`, `EventScreens()`): the four games
//   each event showed last, held by weak reference for the program's life; `Replaced` names the
//   cards a new showing must swap.
// - The underground challenge's booster table is the settings asset
//   `GameplaySettings/BoostersSettings` (names, short descriptions, pictures); the rules take only
//   the price ids, from the wire table `CAR_BOOSTER_PRICELIST`.
// - `HolidayConfigLoader::SaveFile` writes a node table ("Holiday/CONFIG-NODES", compact protocol);
//   the game ships none yet, so no holiday quest is drawn.
// - Offline mode and the automation replace the manager's virtual operations (`LoadEvents`,
//   `PrepareRace`, `StartRace`, `EndRace`, `PrepareGameEvent`, `GetClanStats`, `OpenPrizeCard`),
//   and offline mode also replaces `EventTicketsManager::PurchaseTickets`.
