/*
 * Checks the profile, the server's config and the cross-session values to decide whether a popup
 * is due, then fills in its texts and opens a screen through the UI manager. Most gates go through
 * Cross() and IsUnlocked(), which answer null and locked while there is no profile. The two
 * leaderboard presentations share one body, as do the two drift mode popups, and differ only in
 * the parameters passed in. The clan offer and the drift events popup wait for requests first, so
 * their clean-up hangs on objects captured by the callbacks and also runs when those are dropped.
 */
#include "lobby/popups/popups_manager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/data/thrift_record_extensions.h"
#include "engine/runtime/format.h"
#include "events/car_intro/car_introduction_popup_controller.h"
#include "events/career_manager.h"
#include "events/game_event_manager.h"
#include "events/restrictions/event_restriction_checks.h"
#include "events/weekly/weekly_events_prizes_screen.h"
#include "lobby/lobby_requests_manager.h"
#include "lobby/lobby_tile.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/notification_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/game_events_popup.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "wire/ClanRaceStats.h"
#include "wire/Config.h"
#include "wire/EventRestrictions.h"
#include "wire/EventType.h"
#include "wire/LeaderboardEventGroup.h"
#include "wire/LeagueLeaderboardStats.h"
#include "wire/LobbySyncResponse.h"
#include "wire/NotificationConfig.h"
#include "wire/Profile.h"
#include "wire/ServerNotification.h"
#include "wire/ServerNotificationType.h"
#include "wire/ShortTermLeaderboardStats.h"
#include "wire/UnlockableContent.h"
#include "wire/Variant.h"

REFLECT(PopupsManager, Object);
SERVICE(PopupsManager)

namespace {

using wire::UnlockableContent;

// Both ways into the drift lesson, the tutorial offer and the tutorial button of a drift mode
// popup, load this same stage.
constexpr int kDriftTutorialStage = 1;

// A drift mode's first popup: its title, three lines, picture and button.
EventsPopupConfig DriftModeConfig(const char* title, std::initializer_list<const char*> lines,
                                  const char* background, const char* button) {
  // Only the parts common to both drift modes are set here; ShowDriftModePopup replaces the button
  // text and adds a second button while the lesson is unfinished.
  EventsPopupConfig config;
  config.Title = Localize(title);
  for (const char* line : lines) config.ListText.push_back(Localize(line));
  config.Background = background;
  config.ActionButtonText = Localize(button);
  return config;
}

}  // namespace

// Null without settings or a profile, so callers test the result before they read or write a flag.
Ptr<CrossSessionData> PopupsManager::Cross() const {
  // The conditional yields a temporary pointer; binding it to a const reference keeps it alive to
  // the end of the function. The same pattern recurs below.
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  return profile ? profile->CrossSessionData : nullptr;
}

// The content travels as a plain integer, so the header needs no wire enum; callers cast it and it
// is cast back here. A missing profile or server record counts as locked, which keeps the popups
// behind this gate closed until the data is there.
bool PopupsManager::IsUnlocked(int32_t content) const {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->Thrift()) return false;
  return Locks(profile->Thrift()->UnlockedContent())
      .IsUnlocked(static_cast<UnlockableContent>(content));
}

// --- the clan ---

void PopupsManager::ShowJoinClanPopup(Callback<> onClosed) {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // A second call during an offer is not queued behind the first: its own callback fires at once
  // and the first offer goes on undisturbed.
  if (alreadyRequestedForClanPopup_ || !profile || profile->IsClanMember() ||
      !IsUnlocked(static_cast<int32_t>(UnlockableContent::EVENT_GROUP_DAILY))) {
    onClosed.Fire();
    return;
  }
  // Set before the request goes out, so that a call made while the sync is still running is
  // already turned away.
  alreadyRequestedForClanPopup_ = true;
  // Shared by the closing of the offer and by refused statistics. The flag is cleared before the
  // callback fires, so a callback that asks for the offer again is not turned away by its own
  // predecessor.
  auto done = [this, onClosed] {
    alreadyRequestedForClanPopup_ = false;
    onClosed.Fire();
  };
  // A failed sync drops the callback: the flag goes with it, and `onClosed` is not run.
  auto answered = std::make_shared<bool>(false);
  // This pointer owns nothing; what counts is its deleter, which runs when the last copy goes,
  // together with the callback that captured it. That also happens after a successful sync, so
  // `answered` tells the two cases apart: without it the flag would be cleared while the
  // statistics request or the offer is still open.
  std::shared_ptr<void> clearOnDrop(nullptr, [self = Ptr<PopupsManager>(this), answered](void*) {
    if (!*answered) self->alreadyRequestedForClanPopup_ = false;
  });
  // The game-event sync (which offline mode answers locally), with the input locked until
  // the answer; then the current car's clan statistics.
  gameEventManager->ForceReloadEventsForCurrentCar(
      {{Keep{this}, [this, done, answered, clearOnDrop] {
          *answered = true;
          // Looked up only once the sync has answered, so the statistics are asked for the car
          // that is current then, not the one at the time of the call.
          Ptr<PlayerCar> car = settings->Profile() && settings->Profile()->PlayerCars
                                   ? settings->Profile()->PlayerCars->CurrentCar()
                                   : nullptr;
          // Refused statistics leave nothing to offer: the error handling has told the player,
          // and whatever waits on the offer (the career results) goes on.
          gameEventManager->GetClanRaceStats(car,
                                             {{Keep{this},
                                               [this, done](Ptr<wire::ClanRaceStats> stats) {
                                                 // The offer receives `done` as its callback, so the
                                                 // under-way flag stays set past this call until that
                                                 // callback runs.
                                                 careerManager->ShowJoinClanPopup(
                                                     CareerManager::ForcedClanJoinMessageId(), "",
                                                     {{Keep{this}, done}}, stats);
                                               }}},
                                             {{Keep{this}, done}});
        }}});
}

// --- the leaderboards ---

bool PopupsManager::ShowShortTermPresentationPopup() {
  // The content value gates the popup, the event type picks the event from the current car's list,
  // and the last value chooses between the short-term and the league flag, texts and picture.
  return ShowLeaderboardPresentation(
      {static_cast<int32_t>(UnlockableContent::EVENT_GROUP_SHORT_TERM),
       static_cast<int32_t>(wire::EventType::SHORT_TERM_LEADERBOARD), false});
}

bool PopupsManager::ShowLeagueLeaderboardPresentationPopup() {
  return ShowLeaderboardPresentation(
      {static_cast<int32_t>(UnlockableContent::EVENT_GROUP_LEAGUE_LEADERBOARD),
       static_cast<int32_t>(wire::EventType::LEAGUE_LEADERBOARD), true});
}

// Has two stages. The first call that passes the gates opens the presentation and returns true;
// later calls return false and at most leave a ticker message, so false does not mean that the
// player was told nothing.
bool PopupsManager::ShowLeaderboardPresentation(const Presentation& which) {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  Ptr<CrossSessionData> cross = Cross();
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  if (!cross || !car || !IsUnlocked(which.content)) return false;
  Ptr<GameEvent> event =
      ThriftExtensions::GetEvent(car->Events(), static_cast<wire::EventType>(which.eventType));
  // An event without a next start leaves here before the once-only flag is written, so the
  // presentation stays due for a later call.
  if (!event || !event->NextActivationTime()) return false;
  const bool shown = which.league ? cross->LeagueLeaderboardPresentationPopupShown()
                                  : cross->ShortTermPresentationPopupShown();
  if (!shown) {
    if (which.league)
      cross->SetLeagueLeaderboardPresentationPopupShown(true);
    else
      cross->SetShortTermPresentationPopupShown(true);
    const std::string name =
        LocalizationExtensions::ParseServerLocalization(event->LocalizedName());
    EventsPopupConfig config;
    // The distance ("1 mile") is one name: the title may wrap around it, never within it.
    std::string distance = LocalizationExtensions::Localize(event->Distance());
    // Each plain space becomes a non-breaking one. The search resumes at the same index, and since
    // the inserted character is no plain space it is not found again, so the loop ends: in "1
    // mile" the space at index 1 is replaced and the next search finds nothing.
    for (size_t at = distance.find(' '); at != std::string::npos; at = distance.find(' ', at))
      distance.replace(at, 1, "\u00A0");
    // The league text takes the event's name and its distance, the short-term text the name alone.
    config.Title = which.league ? Format(Localize("labelStWeeklyIsAvail"), name, distance)
                                : Format(Localize("labelWEeventReady"), name);
    // The keys are this stem with 1 to 4 added, such as labelWEFeature1 to labelWEFeature4, so
    // both stems need four texts in the localization.
    const std::string line = which.league ? "labelStWeeklyFeature" : "labelWEFeature";
    for (int i = 1; i <= 4; ++i) config.ListText.push_back(Localize(line + std::to_string(i)));
    config.Background =
        which.league ? "EventTiles/LeagueLeaderboard_Big" : "EventTiles/ShortTermLeaderBoard_Big";
    config.ActionButtonText = Localize("buttonLabelOk");
    auto* popup = uiManager ? uiManager->Open<GameEventsPopupScreen>() : nullptr;
    if (!popup) return false;
    popup->Init(config);
    return true;
  }
  // Shown before: a player whose cars all miss the event's fixed rules hears why he cannot race.
  Ptr<wire::EventRestrictions> rules = event->Restrictions();
  if (which.league && !event->LeagueLeaderboardGroup()) return false;
  // Without restrictions there is nothing a car could fail, so no message is due. No flag limits
  // this message: each later call that finds no suitable car shows it again.
  if (rules && EventRestrictionChecks::GetAllPartialSuitableCars(*rules, *profile).empty() &&
      tickersManager)
    tickersManager->ShowMessage(which.league ? "labelStWeeklyNotCar" : "labelWENotCar");
  // A ticker is no popup, so the caller has nothing to wait for.
  return false;
}

bool PopupsManager::ShowCarIntroPresentationPopup() {
  const Ptr<Config>& config = settings ? settings->Config() : nullptr;
  const auto& data = config ? config->GetThriftData() : nullptr;
  const auto& notifications = data ? data->Notification() : nullptr;
  const Ptr<::Cars>& cars = settings ? settings->Cars() : nullptr;
  if (!notifications || !notifications->ServerNotifications() || !cars) return false;
  const int64_t now = settings->CurrentServerTimestamp();
  // The list is taken in the server's order and the first notification that passes every test
  // wins; the others wait for later calls.
  for (const Ptr<wire::ServerNotification>& notification : *notifications->ServerNotifications()) {
    if (!notification || notification->Type() != wire::ServerNotificationType::CAR_INTRO_POPUP)
      continue;
    const auto& parameters = notification->Parameters();
    // The first parameter holds the car's id. A missing or empty list gives null here, and the
    // notification is then skipped because it names no car.
    const auto& first = parameters && !parameters->empty() ? parameters->Items().front() : nullptr;
    Ptr<Cars::Car> car = first ? cars->Item(first->Value_i32()) : nullptr;
    if (!car || notificationManager->ServerNotifAlreadyShown(*notification)) continue;
    // A time of 0 leaves that end of the window open. The start belongs to the window and the
    // expiry does not: with 100 and 200, the notification is valid from 100 to 199.
    if (notification->StartTime() != 0 && notification->StartTime() > now) continue;
    if (notification->ExpirationTime() != 0 && notification->ExpirationTime() <= now) continue;
    auto* popup = uiManager->Open<CarIntroductionPopupController>();
    if (!popup) return false;
    popup->Init(car);
    // Recorded only once the popup exists, so a screen that failed to open leaves the notification
    // due for the next call.
    notificationManager->ShowServerNotif(notification);
    return true;
  }
  return false;
}

// When this returns false `onClosed` has not been run and will not be, so the caller has to go on
// by itself.
bool PopupsManager::ShowShortTermLeaderboardFinalStats(Callback<> onClosed) {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  Ptr<CrossSessionData> cross = Cross();
  const Ptr<wire::ShortTermLeaderboardStats> stats = profile ? profile->ShortTermStats : nullptr;
  // Both a place in the top and a prize are required. Comparing the event id with the stored one
  // stops a repeat for the same event, while the next event's id differs and passes.
  if (!cross || !stats || !stats->IsInTop() || !stats->WonSomething() ||
      stats->EventId() == cross->ShortTermFinalStatsShownEventId())
    return false;
  // The popup stores the event id as shown when it starts.
  auto* popup = uiManager ? uiManager->Open<WeeklyEventsPrizesController>() : nullptr;
  if (!popup) return false;
  popup->InitFinal(*stats);
  popup->OnClosed += {this, [onClosed]() mutable { onClosed.Fire(); }};
  return true;
}

bool PopupsManager::ShowLeagueLeaderboardFinalStats(Callback<> onClosed) {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  Ptr<CrossSessionData> cross = Cross();
  const Ptr<wire::LeagueLeaderboardStats> stats =
      profile ? profile->LeagueLeaderboardStats : nullptr;
  if (!cross || !stats) return false;
  // The two outcomes are remembered separately: a win by one stored event id, as for the
  // short-term prizes, and a league without a prize by a list of ids.
  if (stats->WonSomething()) {
    if (stats->EventId() == cross->LeagueFinalStatsShownEventId()) return false;
    auto* popup = uiManager ? uiManager->Open<WeeklyEventsPrizesController>() : nullptr;
    if (!popup) return false;
    popup->InitFinal(*stats);
    popup->OnClosed += {this, [onClosed]() mutable { onClosed.Fire(); }};
    return true;
  }
  // Nothing won: the end of the league is told once, on a ticker.
  const auto& told = cross->LeagueLeaderboardFinalStatsNotInTopTickersShownEventIds();
  if (std::find(told.begin(), told.end(), stats->EventId()) != told.end()) return false;
  // The id joins the list as the ticker is sent, so later calls for this event stop at the search
  // above.
  cross->AddEventIdToLeagueLeaderboardNotInTopTickersShownEventIds(stats->EventId());
  if (tickersManager)
    tickersManager->ShowLocalizedMessage(
        Format(Localize("labelStWeeklyFinishedTik"),
               LocalizationExtensions::ParseServerLocalization(stats->EventLocalizedName())));
  // Only the ticker was used, so `onClosed` is not run here either.
  return false;
}

// --- drift ---

void PopupsManager::ShowDriftTutorialPopup(Callback<> onDismissed) {
  Ptr<CrossSessionData> cross = Cross();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (!cross || !profile || cross->DriftTutorialShown() ||
      !IsUnlocked(static_cast<int32_t>(UnlockableContent::DRIFT_RACE_TUTORIAL)) ||
      profile->DriftRacesCompleted()) {
    onDismissed.Fire();
    return;
  }
  cross->SetDriftTutorialShown(true);
  // This arms the two drift mode popups: each flag means that its popup is due, and
  // ShowDriftModePopupOnce reads and later clears it. With live drift open and the seasons still
  // locked, the first becomes true and the second false.
  cross->SetShowTutorialDriftRealtime(
      IsUnlocked(static_cast<int32_t>(UnlockableContent::DRIFT_REALTIME)));
  cross->SetShowTutorialDriftSeason(
      IsUnlocked(static_cast<int32_t>(UnlockableContent::DRIFT_SEASONS)));
  auto* popup = uiManager->Open<GameEventsPopupScreen>();
  if (!popup) {
    onDismissed.Fire();
    return;
  }
  EventsPopupConfig config;
  config.Title = Localize("labelDrift_UnlockH");
  config.PlainText = Localize("labelDrift_UnlockText");
  config.Background = "EventTiles/RTM-DriftRace_Big";
  config.ActionButtonText = Localize("btnPlayDriftTutor");
  config.CancelButtonText = Localize("buttonLabelNotNow");
  config.ShowCancelButton = true;
  // Accepting leaves for the lesson without running `onDismissed`; only the cancel side carries
  // it.
  popup->Init(config, {{this, [this] { uiManager->LoadDriftRaceTutorial(kDriftTutorialStage); }}},
              std::move(onDismissed));
}

void PopupsManager::ShowDriftEventsPopups() {
  Ptr<CrossSessionData> cross = Cross();
  if (!cross || !IsUnlocked(static_cast<int32_t>(UnlockableContent::DRIFT_REALTIME))) return;
  const std::vector<int32_t>& opened = cross->OpenedEventBriefings();
  // One opened briefing of either type is enough to stop here, before the input is locked or a
  // request is sent.
  for (wire::EventType type : {wire::EventType::DRIFT_REALTIME, wire::EventType::DRIFT_SEASON}) {
    if (std::find(opened.begin(), opened.end(), static_cast<int32_t>(type)) != opened.end()) return;
  }
  Ptr<InputLock> lock = uiManager->LockInput();
  // The lock goes with the answer, or with the callbacks when a failed sync drops them.
  std::shared_ptr<void> release(nullptr, [lock](void*) {
    if (lock && lock->IsValid()) lock->Unlock();
  });
  lobbyRequestsManager->LobbySync(
      {{Keep{this},
        [this, lock, release](Ptr<wire::LobbySyncResponse>) {
          // The events are loaded only after the lobby sync has answered, and the popup opens only
          // after they are in.
          gameEventManager->LoadEventsForCurrentCar({{Keep{this}, [this, lock, release] {
                                                        gameEventManager->CheckAndResetPrepares();
                                                        ShowDriftEventsPopup(lock);
                                                      }}});
        }}},
      {{Keep{this}, [lock] {
          if (lock && lock->IsValid()) lock->Unlock();
        }}});
}

void PopupsManager::ShowDriftEventsPopup(const Ptr<InputLock>& lock) {
  // Freed before the popup opens, so that its button can be pressed without waiting for the
  // callbacks to be destroyed.
  if (lock && lock->IsValid()) lock->Unlock();
  auto* popup = uiManager->Open<GameEventsPopupScreen>();
  if (!popup) return;
  EventsPopupConfig config;
  config.Title = Localize("labelDriftUnlock_1");
  config.PlainText = Localize("labelDriftUnlock_2");
  config.Background = "EventTiles/Drift_Big";
  config.ActionButtonText = Localize("buttonLabelOk");
  popup->Init(config, {{this, [] { LobbyTile::OpenScreenByName("RTMSelectScreen"); }}});
}

void PopupsManager::ShowDriftModePopup(EventsPopupConfig config, Callback<> onClosed) {
  Ptr<CrossSessionData> cross = Cross();
  // Both buttons begin with the caller's callback, so a finished lesson leaves the popup as the
  // caller set it up, and either way out goes on.
  Callback<> action = onClosed;
  Callback<> cancel = onClosed;
  // While the lesson is unfinished, the main button offers it and the caller's text, such as
  // btnTryNow, is overwritten. `onClosed` then remains on the race button alone, so choosing the
  // lesson does not run it.
  if (cross && !cross->DriftTutorialCompleted()) {
    config.ActionButtonText = Localize("btnPlayDriftTutor");
    config.CancelButtonText = Localize("buttonLabelRace");
    config.ShowCancelButton = true;
    action = {{this, [this] {
                 // The data is fetched again when the button is pressed, as the profile may have
                 // changed since the popup opened. Marking the tutorial offer as shown keeps
                 // ShowDriftTutorialPopup from offering the same lesson afterwards.
                 if (Ptr<CrossSessionData> c = Cross()) c->SetDriftTutorialShown(true);
                 uiManager->LoadDriftRaceTutorial(kDriftTutorialStage);
               }}};
  }
  auto* popup = uiManager->Open<GameEventsPopupScreen>();
  if (!popup) {
    // With no screen there will be no button press, so the callback runs here and the caller is
    // not left waiting.
    onClosed.Fire();
    return;
  }
  popup->Init(config, std::move(action), std::move(cancel));
}

bool PopupsManager::ShowDriftModePopupOnce(int32_t content, bool (CrossSessionData::*due)(),
                                           void (CrossSessionData::*setDue)(bool),
                                           EventsPopupConfig config, Callback<> onClosed) {
  Ptr<CrossSessionData> cross = Cross();
  // `due` and `setDue` must be the getter and setter of the same flag; a mixed pair would clear
  // the other mode's popup and leave this one due. The flag is cleared before the popup opens, so
  // a repeated call finds it no longer due.
  if (!cross || !IsUnlocked(content) || !((*cross).*due)()) return false;
  ((*cross).*setDue)(false);
  ShowDriftModePopup(std::move(config), std::move(onClosed));
  // True means that `onClosed` has been handed on, so the caller must not fire it as well.
  return true;
}

void PopupsManager::ShowDriftSeasonPopup(Callback<> onClosed) {
  // The callback is passed as a copy because it is still needed below when the popup is not due;
  // ShowDriftRTMPopup has no such use and moves it.
  if (!ShowDriftModePopupOnce(
          static_cast<int32_t>(UnlockableContent::DRIFT_SEASONS),
          &CrossSessionData::ShowTutorialDriftSeason, &CrossSessionData::SetShowTutorialDriftSeason,
          DriftModeConfig("labelDriftEventS_H",
                          {"labelDriftEventS_B1", "labelDriftEventS_B2", "labelDriftEventS_B3"},
                          "EventTiles/DriftSeason_Big", "buttonLabelNext"),
          onClosed))
    onClosed.Fire();
}

void PopupsManager::ShowDriftRTMPopup(Callback<> onClosed) {
  // Not due, it calls nothing back.
  ShowDriftModePopupOnce(
      static_cast<int32_t>(UnlockableContent::DRIFT_REALTIME),
      &CrossSessionData::ShowTutorialDriftRealtime, &CrossSessionData::SetShowTutorialDriftRealtime,
      DriftModeConfig("labelTutorEventLM_H",
                      {"labelTutorEventLM_B1", "labelTutorEventLM_B2", "labelTutorEventLM_B3"},
                      "EventTiles/RealtimeBet_Big", "btnTryNow"),
      std::move(onClosed));
}
