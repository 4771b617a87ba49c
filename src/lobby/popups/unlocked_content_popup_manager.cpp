/*
 * Compares the local profile with an incoming one, queues the content that is new, and later
 * empties that queue one popup at a time. The profile event handlers fill or clear the queue;
 * `ProcessUnlocksAndShowPopups` takes from its front and has `ShowPopup` pick the texts and
 * callbacks for each kind. The series is not a loop that waits: declining an event, tuning or
 * customization popup calls `ProcessUnlocksAndShowPopups` again with the same close callback.
 * Accepting an event popup goes through `SyncAndRecordBriefing` before its screen is loaded in the
 * lobby.
 */
#include "lobby/popups/unlocked_content_popup_manager.h"

#include <algorithm>
#include <utility>

#include "career/briefings/event_briefing_base.h"
#include "career/briefings/race_set_briefings.h"
#include "career/rating_ladder_screen.h"
#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "events/clan/event_club_tournament_screen.h"
#include "events/game_event_manager.h"
#include "events/rumble/random_rumble_screen.h"
#include "firstrun/informing_screen.h"
#include "lobby/lobby_requests_manager.h"
#include "lobby/popups/popups_manager.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/funnel_analytics.h"
#include "teams/screens/search_team_screen.h"
#include "teams/teams_manager.h"
#include "tutorial/tutorial_remote_config_manager.h"
#include "tutorial/tutorials_manager.h"
#include "ui/screens/game_events_popup.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/crew/promoter_controller.h"
#include "upgrades/crew/vm_crew_manager.h"
#include "upgrades/mechanic/mechanic_screen.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/LobbySyncResponse.h"
#include "wire/Profile.h"
#include "wire/TutorialType.h"

REFLECT(UnlockedContentPopupManager, Object);
SERVICE(UnlockedContentPopupManager)

namespace {

using wire::UnlockableContent;

// Content that the upgrade screens mark as new once it is unlocked.
bool IsUpgradeUnlock(int32_t value) {
  // The range test takes every value from UPGRADE_ENGINE to UPGRADE_NITRO, so it depends on the
  // numeric order of the wire enum: a kind numbered between the two counts as an upgrade without a
  // change here. Gearbox and suspension tuning are compared one by one.
  return value == static_cast<int32_t>(UnlockableContent::GEARBOX_TUNING) ||
         (value >= static_cast<int32_t>(UnlockableContent::UPGRADE_ENGINE) &&
          value <= static_cast<int32_t>(UnlockableContent::UPGRADE_NITRO)) ||
         value == static_cast<int32_t>(UnlockableContent::SUSPENSION_TUNING);
}

// "label1", "label2", ... up to `count`.
std::vector<std::string> Numbered(const std::string& label, int count) {
  // A count below 1 gives an empty list, which leaves a popup without lines of text.
  std::vector<std::string> keys;
  for (int i = 1; i <= count; ++i) keys.push_back(label + std::to_string(i));
  return keys;
}

}  // namespace

UnlockedContentPopupManager::~UnlockedContentPopupManager() {
  // Takes back both subscriptions from `Init` by owner, so the dispatcher keeps no callback into a
  // destroyed object. An event added in `Init` needs its removal here too.
  if (eventDispatcher) {
    eventDispatcher->BeforeProfileUpdate.RemoveOwner(this);
    eventDispatcher->OnProfileSwitched.RemoveOwner(this);
  }
}

void UnlockedContentPopupManager::Init() {
  // With no dispatcher the flag stays false, so a later call can still subscribe. Once set, it
  // prevents a second subscription, which could queue each unlock twice.
  if (initialized_ || !eventDispatcher) return;
  initialized_ = true;
  // The handler has to run before the update is applied: it finds what is new by comparing with
  // the unlocks the local profile still holds.
  eventDispatcher->BeforeProfileUpdate += {this, &UnlockedContentPopupManager::CollectUnlocks};
  eventDispatcher->OnProfileSwitched += {this, &UnlockedContentPopupManager::ForgetUnlocks};
}

// Queues what `incoming` unlocks and `local` does not have yet. If, say, the local profile holds
// contents 3 and 5 and the update brings 3, 5 and 7, just 7 is queued. Without a local profile
// there is nothing to compare with, so each unlocked value is queued and no upgrade is marked.
void UnlockedContentPopupManager::CollectUnlocks(const Ptr<Profile>& local,
                                                 const Ptr<wire::Profile>& incoming) {
  if (!incoming) return;
  // The first download of a profile brings everything it ever unlocked: nothing is new.
  if (local && local->Version() == 0 && incoming->Version() > 1) return;
  // A local version of 0 with an incoming version of 1 also gets here, and its unlocks are queued.
  // Wrapping the incoming list in `Locks` gives both sides of the comparison the same form.
  const Locks unlocked(incoming->UnlockedContent());
  for (int32_t value : unlocked.UnlockedContent()) {
    if (local && local->Locks().UnlockedContent().contains(value)) continue;
    recentlyUnlocked.push_back(static_cast<UnlockableContent>(value));
    // Upgrades are marked as soon as they are collected, not when a popup is shown, so the mark
    // does not depend on the queue being worked through.
    if (local && IsUpgradeUnlock(value)) local->UpgradesUnlocks->Add(value);
  }
}

void UnlockedContentPopupManager::ForgetUnlocks(const Ptr<Profile>&) {
  // Pending unlocks belong to the profile that was active when they were collected; kept over a
  // switch, they would be announced to the wrong one.
  recentlyUnlocked.clear();
}

bool UnlockedContentPopupManager::ProcessUnlocksAndShowPopups(Callback<> onClosed) {
  bool passedOver = false;
  // Goes round again just for content without a popup. A queue holding only SUSPENSION_TUNING
  // takes one turn, fires `onClosed` and returns true, whereas an empty queue fires `onClosed` and
  // returns false. True therefore does not say that `onClosed` is still to come: it may have run
  // already, so callers should continue from the callback and not from the result.
  while (!recentlyUnlocked.empty()) {
    const UnlockableContent content = recentlyUnlocked.front();
    // Removed before its popup opens, because declining, or a screen that cannot open, re-enters
    // this method; left in place, the same content would come up again without end.
    recentlyUnlocked.erase(recentlyUnlocked.begin());
    if (content == UnlockableContent::CUSTOMIZATION) {
      // The conditional makes a temporary `Ptr`; binding it to a const reference keeps it alive to
      // the end of the block, so the profile stays valid through the checks.
      const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
      // A tuning-atelier car cannot be dressed: the series ends here, the rest waits.
      if (profile && profile->PlayerCars && profile->PlayerCars->IsTuningAtelierCarSelected()) {
        // The customization entry is already off the queue, while those behind it stay. With
        // CUSTOMIZATION and then TEAM pending, this call ends the series and the next one shows
        // the TEAM popup.
        onClosed.Fire();
        return passedOver;
      }
    }
    if (ShowPopup(content, onClosed)) return true;
    passedOver = true;
  }
  // Also reached from the decline of the last popup, which is how the caller learns that the
  // series is over.
  onClosed.Fire();
  return passedOver;
}

// Hands `onClosed` to the popups that can continue or finish the series. The chest tutorial and
// the informing screens get none: their single answer leads to the lobby, and entries still queued
// wait for another call. True means that the content was dealt with, not that a screen is open,
// since the helpers move on by themselves when theirs cannot be opened.
bool UnlockedContentPopupManager::ShowPopup(UnlockableContent content, const Callback<>& onClosed) {
  switch (content) {
    case UnlockableContent::EVENT_GROUP_RATING:
      ShowEventPopup({"RatingLadder_Big", wire::EventType::RATING_LADDER,
                      Numbered("labelRattingladderPoint", 3)},
                     {{this, [this] { OpenInLobby<EventRatingLadderScreen>(); }}}, onClosed);
      return true;
    case UnlockableContent::EVENT_GROUP_DAILY:
      ShowEventPopup(
          {"ClanTournament_Big", wire::EventType::CLAN_TOURNAMENT, Numbered("labelCTPoint", 3)},
          {{this, [this] { OpenInLobby<EventClubTournamentScreen>(); }}}, onClosed);
      return true;
    case UnlockableContent::GEARBOX_TUNING:
      ShowTuningPopup(onClosed);
      return true;
    // Accepting opens the crew member's own screen instead of loading the lobby, so the caller can
    // still be told: `onClosed` is tied to that screen's `OnClosed`. It is fired directly, not
    // through `ProcessUnlocksAndShowPopups`, so accepting ends the series even when more is
    // pending. The mechanic and the manager work the same way.
    case UnlockableContent::CREW_PROMOTER: {
      EventsPopupConfig config;
      config.Title = Localize("labelPromUnlock");
      config.PlainText = Localize("labelCrewPromoterPresent");
      config.Character = CharacterType::Promoter;
      ShowCrewPopup(config, true,
                    {{this,
                      [this, onClosed] {
                        auto* screen = uiManager->Open<PromoterController>();
                        if (screen) screen->OnClosed += {this, [onClosed] { onClosed.Fire(); }};
                      }}},
                    onClosed);
      return true;
    }
    case UnlockableContent::CREW_MECHANIC: {
      EventsPopupConfig config;
      config.Title = Localize("labelNewCrewMember");
      config.PlainText = Localize("labelMechanicUnlock");
      config.Character = CharacterType::Mechanic;
      ShowCrewPopup(config, true,
                    {{this,
                      [this, onClosed] {
                        auto* screen = uiManager->Open<MechanicScreen>();
                        if (screen) screen->OnClosed += {this, [onClosed] { onClosed.Fire(); }};
                      }}},
                    onClosed);
      return true;
    }
    case UnlockableContent::CREW_RACER: {
      EventsPopupConfig config;
      config.Title = Localize("labelTestDriverUnlock");
      config.PlainText = Localize("labelCrewTestDriverPresent");
      config.Character = CharacterType::Racer;
      // False leaves out the cancel button, so either answer runs the accept action. `onClosed` is
      // used here just when the popup cannot open.
      ShowCrewPopup(config, false,
                    {{this,
                      [this] {
                        // Serves both outcomes of the bonus load as well as a missing teams
                        // manager, so each path reaches the lobby.
                        Callback<> lobby{{this, [this] { LoadLobby(); }}};
                        // A refused reload keeps the boosters empty until the next one; the
                        // player still goes on to the lobby.
                        if (teamsManager)
                          teamsManager->LoadTeamActiveBonuses(lobby, lobby);
                        else
                          lobby.Fire();
                      }}},
                    onClosed);
      // Runs once the popup has been asked for, without waiting for the player's answer.
      if (tutorialsManager) tutorialsManager->StartTutorial(wire::TutorialType::RACER, 0);
      return true;
    }
    case UnlockableContent::CREW_MANAGER: {
      EventsPopupConfig config;
      config.Title = Localize("labelManagerUnlock");
      config.PlainText = Localize("labelCrewAgentPresent");
      config.Character = CharacterType::Agent;
      ShowCrewPopup(config, true,
                    {{this,
                      [this, onClosed] {
                        auto* screen = uiManager->Open<VMCrewManager>();
                        if (screen) screen->OnClosed += {this, [onClosed] { onClosed.Fire(); }};
                      }}},
                    onClosed);
      return true;
    }
    // The lines are written out because the third key does not follow the numbering that
    // `Numbered` builds.
    case UnlockableContent::EVENT_GROUP_SPECIAL:
      ShowEventPopup({"SpecialRaceSet_Big",
                      wire::EventType::SPECIAL_RACE_SET,
                      {"labelUSSEventPoint1", "labelUSSEventPoint2", "labelTournPoint3a"}},
                     {{this, [this] { OpenInLobby<EventDuziRaceSeriesScreen>(); }}}, onClosed);
      return true;
    case UnlockableContent::EVENT_GROUP_DAILY_NEW:
      ShowEventPopup({"DriversBattle_Big", wire::EventType::DRIVERS_BATTLE,
                      Numbered("labelDriverbattlePoint", 3)},
                     {{this, [this] { OpenInLobby<EventDriversBattleScreen>(); }}}, onClosed);
      return true;
    case UnlockableContent::TEAM:
      ShowEventPopup({"TeamTournament_Big", wire::EventType::TEAM_TOURNAMENT,
                      Numbered("labelTeamRacePoint", 3)},
                     {{this,
                       [this] {
                         // Membership is looked up when this opener runs, after the sync and the
                         // event load, so joining a team in the meantime can still count.
                         const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
                         if (profile && profile->IsInTeam())
                           OpenInLobby<EventBriefingTeamTournamentController>();
                         else
                           OpenInLobby<SearchTeamController>();
                       }}},
                     onClosed);
      return true;
    case UnlockableContent::UPGRADE_NITRO:
      ShowChestTutorial();
      return true;
    case UnlockableContent::CUSTOMIZATION:
      ShowCustomizationPopup(onClosed);
      return true;
    case UnlockableContent::EVENT_GROUP_REALTIME:
      ShowInforming("TutorialRTBHeader_1", "TutorialRTBBody_1",
                    {{this, [this] {
                        // The sync's failure handler loads the lobby as well, so success and
                        // failure end in the same place and differ in whether the briefing is
                        // recorded.
                        SyncAndRecordBriefing(wire::EventType::REALTIME_BET,
                                              {{this, [this] { LoadLobby(); }}});
                      }}});
      return true;
    case UnlockableContent::EVENT_GROUP_CAR_SERIES:
      CarSeriesFunnelAnalytics::SendDialogOpened();
      ShowInforming("CarSeriesUnlockHeader_1", "CarSeriesUnlockBody_1",
                    {{this, [this] {
                        LoadLobby();
                        CarSeriesFunnelAnalytics::SendDialogPressed();
                      }}});
      return true;
    // Brings its own title key, so the shared "labelEventUnlocked" heading is not used.
    case UnlockableContent::EVENT_GROUP_RUMBLE:
      ShowEventPopup({"Rumble_Big", wire::EventType::RUMBLE, Numbered("labelRRFeature", 4),
                      "labelRRUnlockHeader"},
                     {{this, [this] { OpenInLobby<RandomRumbleScreen>(); }}}, onClosed);
      return true;
    case UnlockableContent::DRIFT_RACE_TUTORIAL: {
      // Two tutorials in a chain: this callback is handed to the drift popup, and `onClosed` to
      // the suspension tutorial it starts. A missing manager is stepped over by firing the next
      // link at once, so with both missing `onClosed` runs before `ShowPopup` returns.
      Callback<> suspension{{this, [this, onClosed] {
                               if (suspensionManager)
                                 suspensionManager->ShowSuspensionTutorial(onClosed);
                               else
                                 onClosed.Fire();
                             }}};
      if (popupsManager)
        popupsManager->ShowDriftTutorialPopup(suspension);
      else
        suspension.Fire();
      return true;
    }
    default:
      // UPGRADE_ENGINE and SUSPENSION_TUNING, for instance, end here: they get no popup and are
      // announced just by the mark that `CollectUnlocks` sets.
      return false;
  }
}

// --- the popups ---

void UnlockedContentPopupManager::ShowEventPopup(const EventPopup& popup, Callback<> open,
                                                 const Callback<>& onClosed) {
  EventsPopupConfig config;
  for (const std::string& key : popup.lines) config.ListText.push_back(Localize(key));
  // The wire name of the event type doubles as a text key, so an event presented without a title
  // of its own needs a text under that name.
  config.Title = popup.title ? Localize(popup.title)
                             : Format(Localize("labelEventUnlocked"),
                                      Localize(std::string(wire::EnumName(popup.type))));
  config.Background = std::string("EventTiles/") + popup.background;
  config.ActionButtonText = Localize("buttonLabelPlay");
  config.CancelButtonText = Localize("btnLabelLater");
  config.ShowCancelButton = true;
  auto* screen = uiManager ? uiManager->Open<GameEventsPopupScreen>() : nullptr;
  if (!screen) {
    // A popup that cannot open counts as declined, so the next content gets its turn. The
    // recursion ends because each entry has left the queue before its popup is tried.
    ProcessUnlocksAndShowPopups(onClosed);
    return;
  }
  // Copied out because `popup` refers to a temporary of the caller, which is gone when the player
  // answers; the lambda must not hold the reference.
  const wire::EventType type = popup.type;
  screen->Init(config, {{this, [this, type, open] { SyncAndRecordBriefing(type, open); }}},
               {{this, [this, onClosed] { ProcessUnlocksAndShowPopups(onClosed); }}});
}

// `config` is taken by value so that the settings common to crew popups can be added to the
// caller's title, text and character. `onClosed` serves the decline path; a caller that wants it
// after accepting builds it into `accept`.
void UnlockedContentPopupManager::ShowCrewPopup(EventsPopupConfig config, bool cancel,
                                                Callback<> accept, const Callback<>& onClosed) {
  config.ActionButtonText = Localize("labelCrewGoButton");
  config.EnableCrewIcon = true;
  config.ShowCancelButton = cancel;
  auto* screen = uiManager ? uiManager->Open<GameEventsPopupScreen>() : nullptr;
  if (!screen) {
    ProcessUnlocksAndShowPopups(onClosed);
    return;
  }
  // Without a cancel button the popup's back key accepts.
  Callback<> decline =
      cancel ? Callback<>{{this, [this, onClosed] { ProcessUnlocksAndShowPopups(onClosed); }}}
             : accept;
  // Where there is no cancel button `decline` already holds its own copy of `accept`, so moving
  // `accept` away does not empty it.
  screen->Init(config, std::move(accept), std::move(decline));
}

// Unlike the event popups, accepting skips the lobby sync and the briefing record and goes
// straight to the garage; `onClosed` is not run then.
void UnlockedContentPopupManager::ShowTuningPopup(const Callback<>& onClosed) {
  EventsPopupConfig config;
  config.Title = Localize("labelUpgTutor1");
  config.Character = CharacterType::Girl;
  config.ActionButtonText = Localize("buttonLabelTune");
  config.CancelButtonText = Localize("btnLabelLater");
  config.ShowCancelButton = true;
  config.IsTuningPopup = true;
  auto* screen = uiManager ? uiManager->Open<GameEventsPopupScreen>() : nullptr;
  if (!screen) {
    ProcessUnlocksAndShowPopups(onClosed);
    return;
  }
  screen->Init(
      config,
      {{this, [this] { uiManager->LoadScene<UpgradeCategoriesScreen>(SceneName::Garage); }}},
      {{this, [this, onClosed] { ProcessUnlocksAndShowPopups(onClosed); }}});
}

// Uses the same popup screen as the events but not `ShowEventPopup`, since there is no event type
// to name, sync or record.
void UnlockedContentPopupManager::ShowCustomizationPopup(const Callback<>& onClosed) {
  EventsPopupConfig config;
  config.Title = Localize("labelCustomUnlockHeader");
  for (const std::string& key : Numbered("labelCustomUnlock", 3))
    config.ListText.push_back(Localize(key));
  config.Background = "EventTiles/BodySets";
  config.ActionButtonText = Localize("buttonLabelCustomize");
  config.ShowCancelButton = true;
  auto* screen = uiManager ? uiManager->Open<GameEventsPopupScreen>() : nullptr;
  if (!screen) {
    ProcessUnlocksAndShowPopups(onClosed);
    return;
  }
  screen->Init(config, {{this, [this] { uiManager->LoadScene(SceneName::Customization); }}},
               {{this, [this, onClosed] { ProcessUnlocksAndShowPopups(onClosed); }}});
}

void UnlockedContentPopupManager::ShowChestTutorial() {
  // A missing remote config counts as a disabled tutorial. The player then goes to the lobby
  // without a popup, and as `ShowPopup` still returns true, the series ends here.
  if (!tutorialRemoteConfigManager ||
      !tutorialRemoteConfigManager->IsTutorialEnabled(wire::TutorialType::UPGRADE_NITRO)) {
    LoadLobby();
    return;
  }
  UpgradeFunnelAnalytics::SendChestTutorDialogOpened();
  ShowInforming("TutorialCrateHeader_1", "TutorialCrateBody_1",
                {{this, [this] {
                    UpgradeFunnelAnalytics::SendChestTutorDialogPressed();
                    LoadLobby();
                  }}});
}

void UnlockedContentPopupManager::ShowInforming(const char* header, const char* text,
                                                Callback<> action) {
  auto* screen = uiManager ? uiManager->Open<InformingScreen>() : nullptr;
  if (!screen) {
    // There is no decline here, so a screen that cannot open is treated as if continue had been
    // pressed. In the event and crew popups the same failure counts as a decline.
    action.Fire();
    return;
  }
  screen->Init(Localize(header), Localize(text), std::move(action));
}

// --- leading into the feature ---

void UnlockedContentPopupManager::SyncAndRecordBriefing(wire::EventType type, Callback<> opener) {
  if (!lobbyRequestsManager) return;
  // For an accepted DRIVERS_BATTLE popup the steps are: sync, events of the current car, prepares
  // reset, briefing recorded, then the lobby with the drivers battle screen. After a failed sync
  // the lobby is loaded without that screen.
  lobbyRequestsManager->LobbySync(
      {{this,
        [this, type, opener](const Ptr<wire::LobbySyncResponse>&) {
          Callback<> recorded{{this, [this, type, opener] {
                                 if (gameEventManager) gameEventManager->CheckAndResetPrepares();
                                 const Ptr<::Profile>& profile =
                                     settings ? settings->Profile() : nullptr;
                                 // Recorded before the opener runs, so the screen it opens can
                                 // already find the briefing counted. Without a profile or its
                                 // cross-session data the record is skipped and the opener runs
                                 // all the same.
                                 if (profile && profile->CrossSessionData)
                                   profile->CrossSessionData->AddEventTypeIntToOpenedEventBriefings(
                                       static_cast<int32_t>(type));
                                 opener.Fire();
                               }}};
          if (gameEventManager)
            gameEventManager->LoadEventsForCurrentCar(recorded);
          else
            recorded.Fire();
        }}},
      // The error handling tells why; the briefing stays unopened and the player goes on to
      // the lobby rather than stay where the popup was.
      {{this, [this] { LoadLobby(); }}});
}

// Defined in this source file, which works because its uses are here too; a call from another file
// would need the definition in the header. `T` must be a complete type, hence the includes of the
// event screens.
template <class T>
void UnlockedContentPopupManager::OpenInLobby() {
  if (uiManager) uiManager->LoadScene<T>(SceneName::Lobby);
}

void UnlockedContentPopupManager::LoadLobby() {
  if (uiManager) uiManager->LoadScene(SceneName::Lobby);
}
