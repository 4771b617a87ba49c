// The popups that present a feature once: the offer to join a clan, the drift tutorial, the
// drift season and the live drift mode, and the presentation of a newly introduced car. Each checks
// its own gate (content unlocked, not yet shown) and either opens its popup or calls back at once.
// What makes a popup once-only lives in the profile's cross-session values, so it holds across
// restarts. A service; main thread.
//
// Callers: the lobby's popup queue (join clan, drift tutorial), the career race results (join
// clan), the drift season tile, the live drift event and the car introduction's briefing.
#pragma once

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

class CareerManager;
class CrossSessionData;
class GameEventManager;
class InputLock;
class LobbyRequestsManager;
class NotificationManager;
class Settings;
class TickersManager;
class UIManager;
struct EventsPopupConfig;

class PopupsManager : public Object {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};
  Inject<Settings> settings{this};
  Inject<CareerManager> careerManager{this};
  Inject<GameEventManager> gameEventManager{this};
  Inject<LobbyRequestsManager> lobbyRequestsManager{this};
  Inject<TickersManager> tickersManager{this};
  Inject<NotificationManager> notificationManager{this};

  // The presentation of the short-term (league) leaderboard, once per profile, when its event
  // group is open and the current car's event has a next start; true when it opened. Once it
  // has been shown, a player without a car that fits the event hears so on a ticker.
  bool ShowShortTermPresentationPopup();
  bool ShowLeagueLeaderboardPresentationPopup();
  // The final prizes of the finished short-term (league) leaderboard, once per event, with
  // `onClosed` attached to the prizes screen; true when it opened. A league that paid nothing
  // is told on a ticker, once per event.
  bool ShowShortTermLeaderboardFinalStats(Callback<> onClosed);
  bool ShowLeagueLeaderboardFinalStats(Callback<> onClosed);
  // The presentation of the car of the first car-introduction notification that has started,
  // has not expired, was not shown before and names a car of the catalogue; the notification
  // is then recorded as shown. True when it opened.
  bool ShowCarIntroPresentationPopup();

  // The forced offer to join a clan, after a game-event sync and the car's clan statistics.
  // `onClosed` runs when the offer closes, or at once when there is nothing to offer (in a
  // clan, daily events locked, or an offer already under way). A failed sync drops it, so a
  // caller waiting on it does not go on; the error handler reports the failure.
  void ShowJoinClanPopup(Callback<> onClosed);
  // Offers the drift lesson once, to a player who has raced no drift race; accepting it loads
  // the lesson, not now runs `onDismissed`, which also runs at once when it is not due.
  void ShowDriftTutorialPopup(Callback<> onDismissed);
  // The drift season's presentation, once after the drift tutorial offer; both buttons run
  // `onClosed` (or the lesson, while it has not been finished), and it runs at once when not due.
  void ShowDriftSeasonPopup(Callback<> onClosed);
  // Once the suspension tutorial is done and live drift is open, while neither drift event's
  // briefing has been opened: after a lobby sync and a reload of the car's events, presents the
  // drift events; its button opens the live mode's selection. The input is locked meanwhile;
  // a failed sync shows nothing and releases it.
  void ShowDriftEventsPopups();
  // The same for the live drift mode. Not due: nothing happens and `onClosed` does not run.
  void ShowDriftRTMPopup(Callback<> onClosed);

  bool ClanOfferUnderWay() const { return alreadyRequestedForClanPopup_; }

 private:
  Ptr<CrossSessionData> Cross() const;
  bool IsUnlocked(int32_t content) const;
  void ShowDriftModePopup(EventsPopupConfig config, Callback<> onClosed);
  // A drift mode's first popup, once its content is unlocked and while the cross-session flag
  // (`due`, cleared by `setDue`) says it has not been shown; false when it is not due.
  bool ShowDriftModePopupOnce(int32_t content, bool (CrossSessionData::*due)(),
                              void (CrossSessionData::*setDue)(bool), EventsPopupConfig config,
                              Callback<> onClosed);
  void ShowDriftEventsPopup(const Ptr<InputLock>& lock);
  struct Presentation {
    int32_t content;
    int32_t eventType;
    bool league;
  };
  bool ShowLeaderboardPresentation(const Presentation& which);

  bool alreadyRequestedForClanPopup_ = false;
};
