/*
 * Drives the live drag and drift race cards on the mode selection screen. Init leads to the
 * subclass's InitInternal, which asks for the event's state; the answer shows the card as locked,
 * upcoming or active, or leaves for the lobby when a league has completed. The league timer is
 * given InitInternal as its callback, so the card can load itself again. A press on the race
 * button goes through the shared engine and funds checks in StartRace before the subclass's
 * StartRaceInternal opens the opponent search. The views store the fee and the active leagues that
 * StartRace and ShowLeaderBoard use later.
 */
#include "realtime/modes/rtm_event_element.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "lobby/popups/popups_manager.h"
#include "wire/PlayerCar.h"
#include "wire/SimpleRealtimeStatusResponse.h"
#include "wire/TeamLogo.h"
#include "wire/Variant.h"

#include <cctype>

#include "core/log.h"
#include "drift/drift_manager.h"
#include "drift/drift_realtime_managers.h"
#include "engine/runtime/optional_reference.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/session.h"
#include "player/settings.h"
#include "race/rules/distance_utils.h"
#include "race/screens/repair_choice_screen.h"
#include "realtime/modes/rtm_leaderboard_screen.h"
#include "realtime/modes/rtm_select_screen.h"
#include "realtime/search_opponent_screen.h"
#include "shop/not_enough/not_enough_popup.h"
#include "social/tickers/tickers_manager.h"
#include "teams/screens/team_logo_views.h"
#include "teams/teams_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/planimator.h"
#include "ui/widgets/timer.h"
#include "wire/DriftRealtime.h"
#include "wire/DriftRealtimeStatusResponse.h"
#include "wire/EventType.h"
#include "wire/RaceTrack.h"
#include "wire/RealtimeBet.h"
#include "wire/RealtimeLeague.h"
#include "wire/RealtimeLeaguePlace.h"
#include "wire/UnixTimeInterval.h"
#include "wire/UnlockableContent.h"

REFLECT(RTMPlayerStats, Component, FIELD(playerPoints), FIELD(playerDivision), FIELD(infoTitle),
        OPTIONAL(logoController));
REFLECT(RTMEventElement, Component, FIELD(leagueTimer), FIELD(leagueTimerGo), FIELD(leagueName),
        FIELD(titleText), FIELD(bodyText), FIELD(buttonRacePrice), FIELD(altInfoGo),
        FIELD(playerStatsRoot), FIELD(personalRatingStats), FIELD(teamRatingStats),
        OPTIONAL(statsPlanimator), FIELD(mainButtonGo), FIELD(leagueUpcomingText),
        METHOD(StartRace), METHOD(ShowLeaderBoard), METHOD(OnLeagueCompleted));
REFLECT(RTMDragEventElement, RTMEventElement, FIELD(distancetimerGo), OPTIONAL(distanceSpite),
        OPTIONAL(distanceText), FIELD(distanceTimer));
REFLECT(RTMDriftEventElement, RTMEventElement, FIELD(driftUnavaliableGO),
        OPTIONAL(unlockPlanimator), FIELD(trackTimerGo), FIELD(dockDay), FIELD(dockNight),
        FIELD(trackDay), FIELD(trackNight), FIELD(trackDay_2), FIELD(trackNight_2),
        FIELD(driftNorthLapDay), FIELD(driftNorthLapNight), FIELD(trackTimer),
        METHOD(OnLockedClicked));

using RtmViews::ServerName;
using RtmViews::SetText;
using RtmViews::Show;

namespace {

// Works byte by byte. The cast is needed because toupper is undefined for a negative char, which a
// byte of a non-ASCII UTF-8 letter can be.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A missing bet counts as a fee of 0, so the card still gets a price and StartRace finds nothing
// to pay.
int32_t CashOf(const Ptr<wire::RealtimeBet>& bet) {
  return bet ? bet->Cash() : 0;
}

bool HasScore(const Ptr<wire::RealtimeLeague>& league) {
  return league && league->HasScore();
}

// Null without a profile, without its car list or without a current car; callers test the result.
Ptr<PlayerCar> CurrentCarOf(Settings& settings) {
  const Ptr<::Profile>& profile = settings.Profile();
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

}  // namespace

// --- statistics block ---

void RTMPlayerStats::Enable() {
  GameObject()->SetActive(true);
}

void RTMPlayerStats::Disable() {
  GameObject()->SetActive(false);
}

// Fills the block and turns it on, so callers need no Enable of their own. A null logo hides the
// logo view, which keeps an earlier team's logo from staying beside the new text; the personal
// rating passes null for this reason.
void RTMPlayerStats::SetInfo(int32_t points, const std::string& division, const std::string& title,
                             const Ptr<wire::TeamLogo>& logo) {
  SetText(playerPoints, std::to_string(points));
  SetText(playerDivision, division);
  SetText(infoTitle, title);
  if (TeamLogoController* view = logoController.get()) {
    view->GameObject()->SetActive(static_cast<bool>(logo));
    if (logo) view->Init(logo);
  }
  Enable();
}

void RTMPlayerStats::ClearView() {
  SetText(playerPoints, "");
  SetText(playerDivision, "");
  SetText(infoTitle, "");
}

// --- the card ---

void RTMEventElement::Init(RTMSelectScreen* screen) {
  // Injection comes first because InitInternal uses the injected managers at once. The screen is
  // stored before the load starts, since a completed league makes the answer call LeaveToLobby on
  // it. Clearing in between keeps old contents off the card while a request runs.
  DependencyInjector::InjectObject(*this);
  mainScreen = screen;
  ClearView();
  InitInternal();
}

// Resets what the league views fill in, but leaves bodyText, the main button, the stored fee and
// the stored leagues as they were. A view that calls this must do so before it shows its own
// parts.
void RTMEventElement::ClearView() {
  SetText(leagueName, "");
  SetText(buttonRacePrice, "");
  SetText(titleText, "");
  if (RTMPlayerStats* stats = personalRatingStats.get()) stats->Disable();
  if (RTMPlayerStats* stats = teamRatingStats.get()) stats->Disable();
  Show(playerStatsRoot, false);
  Show(altInfoGo, false);
  Show(leagueTimerGo, false);
  Show(leagueUpcomingText, false);
  if (Timer* timer = leagueTimer.get()) timer->StopAndClear();
}

void RTMEventElement::ShowFee(int32_t fee) {
  SetText(buttonRacePrice, "~" + std::to_string(fee));
}

// The timestamp is the moment to count to: a league's start in the upcoming view, its end in the
// active one. The callback loads the whole card again, which is how an upcoming league turns into
// an active one without reopening the screen.
void RTMEventElement::StartTimers(int32_t serverTimestamp) {
  Show(leagueTimerGo, true);
  if (Timer* timer = leagueTimer.get()) {
    timer->Init(serverTimestamp, {{this, [this] { InitInternal(); }}}, "", "");
  }
}

void RTMEventElement::UpdateUpcomingLeagueInfo(int32_t fee,
                                               const Ptr<wire::RealtimeLeague>& league) {
  // Must come first: it hides the upcoming text, the info block and the timer that are shown again
  // below.
  ClearView();
  betEntryFee = fee;
  ShowFee(fee);
  // The fee is already stored and shown here, so without a league the card keeps its price and
  // nothing else from this view.
  if (!league) return;
  Show(leagueUpcomingText, true);
  Show(altInfoGo, true);
  SetText(bodyText, Localize("labelDriftRTMNotActive"));
  SetText(leagueName, ServerName(league->LocalizedName()));
  // A league without an interval passes 0, which the timer takes as no end to count to.
  StartTimers(league->ActiveInterval() ? league->ActiveInterval()->Starts() : 0);
  Show(mainButtonGo, true);
}

// The personal league leads: when there is one, it gives the card its name and countdown, and the
// team league does so when it stands alone. With neither, the card announces the next league. For
// example, a personal league ending at 5000 and a team league ending at 4000 start the countdown
// to 5000.
void RTMEventElement::UpdateActiveLeagueInfo(int32_t fee, const Ptr<wire::RealtimeLeague>& personal,
                                             const Ptr<wire::RealtimeLeague>& team) {
  betEntryFee = fee;
  activePersonalLeagueData = personal;
  activeTeamLeagueData = team;
  // Both calls also write leagueName and stop the league timer, the team's last. The branches
  // below must therefore follow them, or the card would carry the team league's name and no
  // countdown.
  SetRatingStats(personal, false);
  SetRatingStats(team, true);
  Show(altInfoGo, false);
  Show(mainButtonGo, true);
  Show(leagueUpcomingText, false);
  if (personal) {
    SetText(leagueName, ServerName(personal->LocalizedName()));
    if (HasScore(personal)) {
      Show(playerStatsRoot, true);
    } else {
      // The explanation appears when the player has no score in either league; a score in the team
      // league keeps it hidden.
      if (!HasScore(team)) Show(altInfoGo, true);
      SetText(titleText, Localize("labelDriftRTMActive_1"));
      SetText(bodyText, Localize("labelDriftRTMActive_2"));
    }
    StartTimers(personal->ActiveInterval() ? personal->ActiveInterval()->Ends() : 0);
  } else if (team) {
    Show(playerStatsRoot, true);
    SetText(leagueName, ServerName(team->LocalizedName()));
    StartTimers(team->ActiveInterval() ? team->ActiveInterval()->Ends() : 0);
  } else {
    // Undoes what was set above, and also blanks the price and hides the statistics, so the fee is
    // written after the branches and the animation step at the end is skipped.
    ClearView();
    Show(altInfoGo, true);
    Show(leagueTimerGo, true);
    // No end: the timer shows its disabled text and runs no countdown.
    if (Timer* timer = leagueTimer.get())
      timer->Init(0, {}, "", Lower(Localize("labelSuspIsComing")));
    SetText(leagueName, Upper(Localize(NextLeagueTextKey())));
    SetText(bodyText, Localize("labelDriftRTMNotActive"));
  }
  // Stays after the branches because the one without leagues has just cleared the price.
  ShowFee(fee);
  SceneObject* root = playerStatsRoot.get();
  // The animator is touched while the statistics are on show. With both leagues it plays the clip;
  // with one it is set to the start of the state named after that league, a still pose.
  if (root && root->ActiveSelf()) {
    if (Planimator* animator = statsPlanimator.get()) {
      if (personal && team) {
        animator->Play("RatingInfo");
      } else if (personal) {
        animator->Sample01("personal", 0);
      } else if (team) {
        animator->Sample01("team", 0);
      }
    }
  }
}

// Fills one of the two rating blocks. The block is turned off without a league, and for the team
// league also when the player is in no team. Past those checks the league's name and the timer are
// affected even if the block itself is unset.
void RTMEventElement::SetRatingStats(const Ptr<wire::RealtimeLeague>& league, bool team) {
  RTMPlayerStats* block = team ? teamRatingStats.get() : personalRatingStats.get();
  if (!league) {
    if (block) block->Disable();
    return;
  }
  const Ptr<::Profile>& profile = settings->Profile();
  if (team && (!profile || !profile->IsInTeam())) {
    if (block) block->Disable();
    return;
  }
  SetText(leagueName, ServerName(league->LocalizedName()));
  if (Timer* timer = leagueTimer.get()) timer->StopAndClear();
  // Without a score the block shows 0 points and the not-qualified text.
  int32_t points = 0;
  std::string division = Localize("labelSharedNotQualified");
  if (league->HasScore()) {
    points = league->Score();
    const auto& places = league->Places();
    // Place is an index into Places, counted from 0. With three places, 2 reads the last entry,
    // while 3 or -1 keeps the not-qualified text and still shows the points. An entry that is null
    // leaves the division empty.
    if (league->HasPlace() && places && league->Place() >= 0 && league->Place() < places->Count()) {
      const Ptr<wire::RealtimeLeaguePlace>& place = (*places)[league->Place()];
      division = place ? ServerName(place->LocalizedName()) : std::string();
    }
  }
  if (!block) return;
  if (!team) {
    block->SetInfo(points, division, profile ? profile->Thrift()->Username() : std::string(),
                   nullptr);
    return;
  }
  // The profile can be used without a test here: a team league with no profile has already
  // returned above.
  const std::string teamName = profile->Session ? profile->Session->TeamName() : std::string();
  block->SetInfo(points, division, teamName,
                 teamsManager ? teamsManager->GetTeamLogo(profile->TeamId()) : nullptr);
}

// Shared part of the locked look. It takes the main button away, and the upcoming and active views
// put it back, so a locked card cannot start a race from that button.
void RTMEventElement::InitLocked() {
  Show(altInfoGo, true);
  Show(mainButtonGo, false);
  SetText(leagueName, Upper(Localize(NextLeagueTextKey())));
  SetText(bodyText, Localize("labelDriftRTMCrash_2"));
}

// The order decides what the player is told: a blown engine opens the repair choice even if the
// money is short too. No current car skips that step, and no profile counts as no funds.
void RTMEventElement::StartRace() {
  Ptr<PlayerCar> car = CurrentCarOf(*settings);
  if (car && car->Thrift()->EngineBlown()) {
    RepairChoiceScreen::Open(*uiManager, {}, {});
    return;
  }
  const Ptr<::Profile>& profile = settings->Profile();
  const int32_t funds = profile ? profile->Funds() : 0;
  // Funds equal to the fee are enough. With a fee of 500 and funds of 300 the popup is asked for
  // the missing 200.
  if (funds >= betEntryFee) {
    StartRaceInternal();
    return;
  }
  OpenNotEnoughPopup(false, betEntryFee - funds);
}

void RTMEventElement::ShowLeaderBoard() {
  // Until the active view has stored a league there is nothing to rank, and the press does
  // nothing. One of the two may still be null when the board opens.
  if (!activePersonalLeagueData && !activeTeamLeagueData) return;
  if (auto* board = uiManager->Open<RTMLeaderboardScreen>())
    board->Init(activePersonalLeagueData, activeTeamLeagueData, IsDrift());
}

void RTMEventElement::OnLeagueCompleted() {
  if (RTMSelectScreen* screen = mainScreen.get()) screen->LeaveToLobby();
}

// --- drag ---

void RTMDragEventElement::InitInternal() {
  // The league timer and the distance timer both call this, and they may fire close together; the
  // second call is dropped while the first one's answer is awaited.
  if (IsUpdateInProgress()) return;
  Ptr<GameEventModel> model =
      gameEventManager->EventsList()->GetGameEventData(wire::EventType::REALTIME_BET);
  eventModel_ = Cast<GameRealtimeBetEventModel>(model);
  // No event of this type in the list means a locked card. This path leaves before the flag and
  // the lock are taken, so there is nothing to release.
  if (!eventModel_) {
    InitLocked();
    Show(distancetimerGo, false);
    return;
  }
  // The flag and the lock are set before the request, so that a callback arriving within the call
  // would still find them to undo.
  SetUpdateInProgress(true);
  lock_.Take(uiManager.get());
  // A failed request still calls back: the card goes on with what the model held before.
  gameEventManager->PrepareGameEvent(eventModel_, {{this, &RTMDragEventElement::OnPrepared}});
}

void RTMDragEventElement::OnPrepared() {
  // Released before any of the returns below; a return ahead of these two lines would leave the
  // interface locked and later updates refused.
  lock_.Release();
  SetUpdateInProgress(false);
  const Ptr<GameRealtimeBetEventModel>& model = eventModel_;
  if (!model) return;
  // One completed league is enough to leave, even if the other is still running, and the card is
  // then not filled.
  if (model->CompletedLeague || model->CompletedTeamLeague) {
    if (RTMSelectScreen* screen = mainScreen.get()) screen->LeaveToLobby();
    return;
  }
  const int32_t fee = CashOf(model->BetEntryFee);
  // An upcoming league goes before an active one, and the personal one before the team's. If the
  // personal league is upcoming while the team's is active, the card shows the upcoming view.
  if (model->UpcomingLeague || model->UpcomingTeamLeague) {
    UpdateUpcomingLeagueInfo(
        fee, model->UpcomingLeague ? model->UpcomingLeague : model->UpcomingTeamLeague);
  } else {
    UpdateActiveLeagueInfo(fee, model->ActiveLeague, model->ActiveTeamLeague);
  }
  Show(distancetimerGo, true);
  if (UiPicture* picture = distanceSpite.get()) {
    picture->GameObject()->SetActive(true);
    Ptr<UiSprite> sprite =
        uiAssetManager->LoadSpriteFromAtlas(DistanceUtils::GetSpriteName(model->Distance), "Main");
    // If the atlas has no sprite for the distance, the picture keeps the one it had.
    if (sprite) sprite->ApplyTo(picture);
  }
  SetText(distanceText, LocalizationExtensions::Localize(model->Distance));
  if (Timer* timer = distanceTimer.get()) {
    // When the distance changes, the whole card is loaded again, not just the picture, through the
    // same guarded InitInternal.
    timer->Init(model->NextDistanceTime, {{this, [this] { InitInternal(); }}}, "", "");
  }
}

void RTMDragEventElement::InitLocked() {
  RTMEventElement::InitLocked();
}

// Reached through StartRace, once the engine and the funds have passed. The event type is recorded
// before the search screen opens.
void RTMDragEventElement::StartRaceInternal() {
  const Ptr<::Profile>& profile = settings->Profile();
  if (profile && profile->CrossSessionData)
    profile->CrossSessionData->SetLastPlayedEventType(
        static_cast<int32_t>(wire::EventType::REALTIME_BET));
  if (Ptr<PlayerCar> car = CurrentCarOf(*settings)) {
    // Drops the status kept on the car's event, so that the new search does not begin with the
    // answer from an earlier one.
    if (Ptr<GameEvent> event = car->FindEventByType(wire::EventType::REALTIME_BET))
      event->RealtimeStatusResponse = nullptr;
  }
  if (auto* search = uiManager->Open<SearchOpponentScreen>()) search->Init(false);
}

// --- drift ---

void RTMDriftEventElement::InitInternal() {
  // Each way out of the load must clear this flag again: the career lock below, the failed
  // request, and every return in OnStatus.
  SetUpdateInProgress(true);
  const Ptr<::Profile>& profile = settings->Profile();
  const bool unlocked = profile && Locks(profile->Thrift()->UnlockedContent())
                                       .IsUnlocked(wire::UnlockableContent::DRIFT_REALTIME);
  const auto& careerUnlocks = settings->CareerUnlocks;
  // Locked needs both: the player has not unlocked the content, and the career table lists it.
  // Content the table does not list is not locked here, even if the profile is missing.
  driftLocked_ = !unlocked && careerUnlocks &&
                 careerUnlocks->Contains(wire::UnlockableContent::DRIFT_REALTIME);
  if (driftLocked_) {
    // driftLocked_ has to be set by now, since InitLocked reads it to choose the text. No request
    // is sent for a career-locked card.
    InitLocked();
    SetUpdateInProgress(false);
    return;
  }
  driftRealtimeGameManager->SendDriftStatusRequest({{this, &RTMDriftEventElement::OnStatus}},
                                                   {{this, [this] {
                                                       // A failed request shows the locked card too, but
                                                       // with driftLocked_ false, so the general text stays
                                                       // instead of the career one.
                                                       InitLocked();
                                                       SetUpdateInProgress(false);
                                                     }}});
}

// The response itself is not read: the state comes from the manager's event, and a null event
// locks the card.
void RTMDriftEventElement::OnStatus(const Ptr<wire::DriftRealtimeStatusResponse>&) {
  Ptr<wire::DriftRealtime> event = driftRealtimeGameManager->DriftRealtimeEvent();
  if (!event) {
    InitLocked();
    SetUpdateInProgress(false);
    return;
  }
  const int32_t fee = CashOf(event->EntryFee());
  if (event->CompletedLeague() || event->CompletedTeamLeague()) {
    // The flag is cleared before leaving, so the card is not left marked as updating.
    SetUpdateInProgress(false);
    if (RTMSelectScreen* screen = mainScreen.get()) screen->LeaveToLobby();
    return;
  }
  // Same order as on the drag card: upcoming before active, personal before team.
  if (event->UpcomingLeague() || event->UpcomingTeamLeague()) {
    UpdateUpcomingLeagueInfo(
        fee, event->UpcomingLeague() ? event->UpcomingLeague() : event->UpcomingTeamLeague());
  } else {
    UpdateActiveLeagueInfo(fee, event->ActiveLeague(), event->ActiveTeamLeague());
  }
  // The cover lies over the card for two reasons: the current car cannot drift, or it can but the
  // unlock animation has yet to be shown. OnLockedClicked tells the two apart.
  Show(driftUnavaliableGO, !driftRealtimeGameManager->IsDriftAvaliableForCurrentCar() ||
                               driftManager->ShouldShowDriftRTMUnlockAnimation());
  // Sends a status request of its own for the track, so the update flag below is cleared without
  // waiting for that answer.
  RefreshTrackTimer();
  SetUpdateInProgress(false);
}

// Picks the picture for a track. A track without one gives null, which hides all the pictures in
// RefreshTrackTimer.
SceneObject* RTMDriftEventElement::TrackImage(wire::RaceTrack track) const {
  using T = wire::RaceTrack;
  switch (track) {
    case T::DockDay:
      return dockDay.get();
    case T::DockNight:
      return dockNight.get();
    case T::DriftTrack01Day:
      return trackDay.get();
    case T::DriftTrack01Night:
      return trackNight.get();
    case T::DriftTrack02Day:
      return trackDay_2.get();
    case T::DriftTrack02Night:
      return trackNight_2.get();
    case T::DriftNorthLapDay:
      return driftNorthLapDay.get();
    case T::DriftNorthLapNight:
      return driftNorthLapNight.get();
    default:
      return nullptr;
  }
}

// Asks for the current track and gives the timer this method as its callback, so each track change
// fetches the next one without reloading the leagues. A failed request locks the card; an empty
// response leaves the track and its timer as they were.
void RTMDriftEventElement::RefreshTrackTimer() {
  driftRealtimeGameManager->SendDriftStatusRequest(
      {{this,
        [this](const Ptr<wire::DriftRealtimeStatusResponse>& response) {
          if (!response) return;
          Show(trackTimerGo, true);
          SceneObject* shown = TrackImage(response->RaceTrack());
          for (const Ref<SceneObject>* image :
               {&dockDay, &dockNight, &trackDay, &trackNight, &trackDay_2, &trackNight_2,
                &driftNorthLapDay, &driftNorthLapNight}) {
            // Goes through all the pictures, so the previous track's is turned off in the same
            // pass that turns the new one on. Unset pictures are skipped.
            if (SceneObject* o = image->get()) o->SetActive(o == shown);
          }
          if (Timer* timer = trackTimer.get()) {
            timer->GameObject()->SetActive(true);
            // NextTime is a span, not a moment, in thousandths of the timestamp's unit. With a
            // server time of 1000000, a NextTime of 90500 gives 1000090; the division drops the
            // remainder.
            const int64_t end = settings->CurrentServerTimestamp() + response->NextTime() / 1000;
            timer->Init(static_cast<int32_t>(end), {{this, [this] { RefreshTrackTimer(); }}}, "",
                        "");
          }
        }}},
      {{this, [this] { InitLocked(); }}});
}

void RTMDriftEventElement::InitLocked() {
  RTMEventElement::InitLocked();
  Show(driftUnavaliableGO, true);
  // Comes after the base call, which writes the general text into the same field; the career text
  // replaces it when that is the cause.
  if (driftLocked_) SetText(bodyText, CareerUnlockText());
  Show(trackTimerGo, false);
}

std::string RTMDriftEventElement::CareerUnlockText() const {
  return LocalizationExtensions::LocalizeUnlockMessage(*settings, "labelUnlockNotifEventLobby",
                                                       wire::UnlockableContent::DRIFT_REALTIME);
}

// A press on the cover answers by its cause. The career lock explains how to unlock; an existing
// event with a fitting car means the cover was just waiting for its animation, which now plays;
// the rest gets a message, one for a car that cannot take part and one for no event.
void RTMDriftEventElement::OnLockedClicked() {
  const bool exists = driftRealtimeGameManager->EventExists();
  if (driftLocked_) {
    // CareerUnlockText is already localized, unlike the label keys given to ShowMessage below.
    tickersManager->ShowLocalizedMessage(CareerUnlockText());
  } else if (exists && driftRealtimeGameManager->IsDriftAvaliableForCurrentCar()) {
    ShowUnlockAnimation();
  } else {
    tickersManager->ShowMessage(exists ? "labelDriftNoEvents" : "labelDriftRTMCrash_2");
  }
}

void RTMDriftEventElement::ShowUnlockAnimation() {
  if (!driftRealtimeGameManager->EventExists()) return;
  const Ptr<::Profile>& profile = settings->Profile();
  if (profile && profile->CrossSessionData)
    profile->CrossSessionData->AddEventTypeIntToOpenedEventBriefings(
        static_cast<int32_t>(wire::EventType::DRIFT_REALTIME));
  if (Planimator* animator = unlockPlanimator.get()) {
    // The input lock lasts for the clip and is released in its end callback. Without an animator
    // no lock is taken and the cover just goes.
    unlockLock_.TakeWhileOn(uiManager.get(), this);
    animator->PlayDefault({{this, [this] {
                              unlockLock_.Release();
                              Show(driftUnavaliableGO, false);
                              // The clip ends with the cover faded out: it is put back whole, so
                              // that a card closed again later shows it.
                              if (Planimator* a = unlockPlanimator.get(); a && !a->States.empty())
                                a->Sample01(a->States.front().StateName(), 0);
                            }}});
  } else {
    Show(driftUnavaliableGO, false);
  }
}

void RTMDriftEventElement::StartRaceInternal() {
  // The event can be gone by the time the button is pressed, so it is checked again before
  // anything is recorded.
  if (!driftRealtimeGameManager->EventExists()) {
    tickersManager->ShowMessage("labelDriftRTMCrash_2");
    return;
  }
  const Ptr<::Profile>& profile = settings->Profile();
  if (profile && profile->CrossSessionData) {
    profile->CrossSessionData->SetLastPlayedEventType(
        static_cast<int32_t>(wire::EventType::DRIFT_REALTIME));
    if (profile->CrossSessionData->ShowTutorialDriftRealtime()) {
      // The live drift presentation first, then the search when it closes.
      DependencyInjector::Resolve<PopupsManager>()->ShowDriftRTMPopup(
          {{this, &RTMDriftEventElement::OpenSearch}});
      // The search is left to the popup's callback; going on from here would open it at once as
      // well. Without a profile or its session data the presentation is skipped.
      return;
    }
  }
  OpenSearch();
}

// The true marks the search as drift, where the drag card passes false. Called directly or when
// the presentation closes.
void RTMDriftEventElement::OpenSearch() {
  if (auto* search = uiManager->Open<SearchOpponentScreen>()) search->Init(true);
}
