#pragma once
// The server side of a real-time match: status, bets, start, end (repeated until the server has
// a result), the league prize, the loading of the race, and a new search from the result
// screens. The drag and drift managers share the base.
//
// Main thread only. The end request repeats every 0.5 s, 60 times at most, one request of its
// operation in the client's queue at a time; the first answer with a result wins.

#include <optional>
#include <string>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "net/async_client.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class AttempsTimerExtended;
class Client;
class GameEvent;
class NetworkConnector;
class SceneObject;
class Settings;
class SmileController;
class UIManager;

class AbstractRealtimeGameManager : public Object {
  REFLECTED;

 public:
  static constexpr float RETRY_WAIT = 0.5f;  // seconds between attempts
  static constexpr int RETRY_ATTEMPTS = 60;

  AbstractRealtimeGameManager();
  ~AbstractRealtimeGameManager() override;

  Inject<Settings> settings{this};
  Inject<Client> client{this};
  Inject<NetworkConnector> networkConnector{this};
  Inject<UIManager> uiManager{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};

  // The operation of bet requests (95 drag, 140 drift).
  virtual wire::Operation BetOperation() const = 0;
  virtual void StartRace() = 0;
  // Ends the end request's repetition.
  virtual void Stop();
  // Sends a bet of `type` for the match `token`, holding the input lock; failures go to the
  // client's error handling, which tells the player. `onRefused` hears of a refusal by the
  // server first (a lost answer is the error handling's to send again).
  virtual void SendBetRequest(wire::RealtimeBetRequestType type, const std::string& token,
                              Callback<Ptr<wire::SimpleRealtimeBetResponse>> onSuccess,
                              Callback<> onRefused = {});
  // A new search from a finished race's screens.
  void RestartRtmRace(bool isDrift, bool hasCompletedLeague);

  // An instance of the "RealTimeSmiles" template under `parent`: the emojis' canvas, whose
  // "PlayerSmile" and "EnemySmile" emoji controllers it hands out (null when the template lacks
  // one). The instance draws them and lives as long as they are shown. None when the template
  // is missing.
  static Ptr<SceneObject> LoadSmiles(SmileController*& playerSmile, SmileController*& opponentSmile,
                                     SceneObject* parent = nullptr);

  bool RepetitionRunning() const;
  bool RaceEndResponseWasProcessed() const { return raceEndResponseWasProcessed_; }

 protected:
  void ConnectionAttemptsEnd(Callback<> callback);
  // Logs, stops, then calls back; counts the failure as handled.
  bool FailureCallback(Callback<> callback, const Failure& failure);
  void StartRepetition(Callback<> onAttempt, Callback<> onAttemptsEnded);

  Ptr<AttempsTimerExtended> timer_;
  bool raceEndResponseWasProcessed_ = false;

 private:
  [[nodiscard]] Routine Restart(bool isDrift, bool hasCompletedLeague);
};

class DragRealtimeGameManager : public AbstractRealtimeGameManager {
  REFLECTED;

 public:
  wire::Operation BetOperation() const override;
  // The match found by the search; a bot match when its opponent carries a recorded run.
  void GotOpponent(const Ptr<wire::SimpleRealtimeSearchOpponentResponse>& response);
  void StartRace() override;

  void SendRealtimeStatusRequest(Callback<Ptr<wire::SimpleRealtimeStatusResponse>> onSuccess,
                                 Callback<> onFailure);
  virtual void SendStartRequest(Callback<Ptr<wire::SimpleRealtimeRaceStartResponse>> onSuccess,
                                Callback<> onFailure);
  virtual void SendEngineStalled(Callback<Ptr<wire::SimpleRealtimeRaceEndResponse>> onSuccess,
                                 Callback<> onFailure);
  virtual void SendRaceEndRequest(Ptr<wire::RaceDetails> raceDetails, bool connectionLost,
                                  Callback<Ptr<wire::SimpleRealtimeRaceEndResponse>> onSuccess,
                                  Callback<Failure> onFailure, bool emojiShown);
  virtual void SendTakeLeaguePrizesRequest(
      const std::string& leagueId,
      Callback<Ptr<wire::RealtimeLeagueIWantMyPrizeResponse>> onSuccess);
  // The player left the race before it had a result (an interruption, a jump start). Nothing is
  // sent: the server settles a player who leaves by itself, who loses the stake as a fold does.
  virtual void LeftRace() {}

  bool BotRace = false;
  Ptr<wire::SimpleRealtimeSearchOpponentResponse> SearchResponse;
  // The seconds the race measured for a recorded (bot) opponent, set just before the end
  // request; the largest float when it had not crossed the line. Only offline mode reads it.
  float OfflineModTimeForTests = 0;

 protected:
  // The id of the current car's real-time bet event; none without one.
  std::optional<int32_t> EventId() const;
  std::string Token() const;

 private:
  void OnEndAnswer(const Ptr<wire::SimpleRealtimeRaceEndResponse>& response,
                   const Callback<Ptr<wire::SimpleRealtimeRaceEndResponse>>& onSuccess);
  Ptr<wire::SimpleRealtimeRaceEndRequest> endRequest_;
};

// -------------------------------------------------------------------------------------------------
// How it fits together: Real-time matches, drift, teams and social (`src/realtime/`, `src/drift/`,
// `src/teams/`, `src/social/`).
//
// - The peer link of a real-time race is `NetworkConnector` (a service) over `platform::PeerHost`
//   (`src/platform/peer_host.h`, the only file that includes ENet): one UDP socket, one peer, four
//   channels by delivery method, and unconnected datagrams for the hole-punch master server
//   (`realtime/master_messages.h`). The master server introduces the two players of a match token
//   (punch-through first, then its relay); its address and the shared connection key are the
//   deployment's `realtime` section. A host accepts an incoming connection only from the introduced
//   address and with the key. Everything is polled in the fixed step.
// - Received payloads wait in a bounded `ReceivedQueue`: a full queue drops its oldest packet that
//   came without reliable delivery, so the reliably sent start messages survive a flood of ticks.
//   `RaceData` (the 53-byte drag packet) refuses a packet of a length no sender writes, or one with
//   a number that is not finite, whole. `tests/fuzz/fuzz_peer.cpp` fuzzes these readers;
//   `tests/realtime/` runs two real endpoints and a master stand-in on loopback, whose relay can
//   lose, delay and repeat packets: the datagrams the test marks, chosen by their number, so what
//   the links send by the clock (acknowledgements, pings, resends) never shifts the faults.
//   `realtime_match_processes_test.cpp` there races two client processes against each other
//   through the test game server (`tests/server/realtime_server.py`: the search, bets, start,
//   results, and the master server with a relay that loses, repeats and delays datagrams).
// - The match services (`DragRealtimeGameManager`, `DragSearchOpponentManager`, and the drift ones
//   in `src/drift/`) repeat their search and end requests on an `AttempsTimerExtended` (0.5 s, 60
//   attempts), one request of an operation in the client's queue at a time. Offline mode replaces
//   them with bot matches and local answers (`src/offline/offline_realtime_*`).
// - `SearchOpponentScreen` (template "realtime/Screen-SearchOpponent") runs a search through the
//   mode's search manager, cycles the two `SearchOpponentRacer` cards until the match is connected,
//   then hands the screen to the bet exchange; the exchange's race loads `RaceRealTime`
//   (`src/realtime/race_real_time.h`), a `TwoCarRace` whose opponent is a `CarRealTimeOpponent`
//   ghost moved by the peer's `RaceData`, or the AI replaying a bot match's run. The race agrees
//   on one start moment with the peer, drops any packet that is unreadable, out of range, late or
//   repeated, and leaves for the lobby behind an alert when no result can be had.
// - `BetsController` (`src/realtime/bets_controller.h`, template "realtime/Element-BetsPanel") is
//   the bet exchange of the opponent search: it follows the server's latest `RealtimeBetStatus`
//   (buttons, status line, turn timer whose time-out acts once per exchange, polling during the
//   opponent's turn) and sends each action through the mode's real-time game manager; its popup
//   `BetResultController` is the leave confirmation and a fold's result. Bet amounts show through
//   `RealtimeBetLabel` (canvas) and `RTMBetLabelWidget` (toolkit). `LoadSmiles` hands out the two
//   cars' emoji controllers of the "race/RealTimeSmiles" template.
// - `DriftManager` reads the synced drift configuration; offline mode has one built-in scene.
// - `DriftTrackPeopleTribune` (`src/drift/`, template `assets/tracks/drift/people_tribune.yaml`) is
//   a drift track's crowd: a trigger that cheers ("crowd") as the player's car passes, drifting or
//   at twice the drift's minimum speed, else applauds ("crowd_quiet"); it reads the race tracker
//   through `IDriftCarReadings`.
// - `TeamsManager` keeps the logos of loaded teams by id and the player's team name in the session;
//   a profile update with a new team id loads that team, and then, like every profile switch,
//   reloads the active boosters of the player's team. Team-event leaderboards are one request in
//   flight with a queue of waiting callers.
// - `TeamChat` (`src/teams/team_chat.h`) lives in the profile and is saved with its local record
//   (never the session blob). Notifications whose time is ahead of the server clock wait in
//   `FutureTickers` and join the unshown lines when the count or the lines are read; a response
//   whose session names another team empties the chat first.
// - `LeaderboardManager` (`src/teams/leaderboards/`) caches car-introduction answers per event for
//   the configured period and season standings in the profile's session (`SeasonManager` empties
//   them on a new season or profile); season answers are completed from the current season and
//   always end in a prize at or below the last rank. Offline mode answers with made-up boards
//   (`OfflineLeaderboardManager`) and builds its own season (`OfflineSeasonManager`).
// - `TickersManager` (`src/social/tickers/`) is the one queue of banners shown on the UI root's
//   `Ticker`, with its gate (no loading overlay, no banner showing, no drag race running, no prize
//   box opening) and the tickers raised from profile updates. `TickersHelper` raises one
//   "labelLimitExceeded" banner per kit or booster that found no room; booster names come from the
//   settings asset `GameplaySettings/BoostersSettings`.
// - `ShortProfileScreen` (`src/social/`, `assets/ui/Screen-ShortProfile.yaml`) is a player's card,
//   opened by `ShortProfileManager::ShowProfileScreen`: a guest's view, the player's own card (hide
//   or show the profile for its price list entry, after a confirmation and the funds check) and a
//   team leader's view of a member of the own team (expel, promote; a ticker, then the card is
//   fetched again). `TeamRankData` (`src/teams/team_rank_data.h`) turns a team rating into its
//   league level, thresholds and icon names from the configuration's league table.
// - `AvatarLoader` fetches other players' portraits from the deployment's `avatars` services in a
//   fixed order into a 48-hour file cache; ids are percent-encoded, answers are capped in bytes and
//   pixels, and server-given names never become paths. A toolkit widget shows a portrait as a
//   picture made at run time under its own name ("@avatar/<widget>"), replaced in place when the
//   widget shows another. Emoji sets are the settings asset `assets/Emojis.yaml`; an opponent's
//   emoji from a pack this game does not know shows nothing.
// - Local notifications: `NotificationManager` (`src/player/notification_manager.h`) decides, and
//   its platform subclass puts them on the device. What it schedules lives in
//   `src/social/notifications/notification_schedules.cpp`: team events, the crew racer,
//   leaderboard, holiday and car-introduction events (after each game-event sync), the gold pass
//   (before each profile merge), season stages, season end and season tickets (after each lobby
//   sync) and the server's come-back reminders, whose next firing times stay in the profile's
//   cross-session data; race starts are followed in whichever profile is active (the service starts
//   before any sign-in). The pending list keeps each notice's id, start, delay, title and text
//   (`wire::NotificationInfoData`).
// - `FirebaseManager` sends the push token once per login through the `PushMessaging` outside
//   service, which the desktop does not have.
