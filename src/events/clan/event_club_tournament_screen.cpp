/*
 * Fills the club tournament's briefing in one of two states, picked in InitBriefing by whether the
 * event model is raceable, and answers its buttons. The available state is drawn from the selected
 * opponent and copes with there being none. The unavailable state subscribes to the timer, whose
 * end asks the event manager for a forced reload and closes the screen once that reports back. The
 * subscription is dropped when the timer fires, when the state is set up again and when the screen
 * closes, so one countdown leads to one reload.
 */
#include "events/clan/event_club_tournament_screen.h"

#include "career/briefings/distance_icons_settings.h"
#include "career/briefings/event_widgets.h"
#include "career/briefings/opponent_view.h"
#include "career/race_awards_model.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/clan/event_club_info_popup_screen.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/text/ui_localize_extended.h"
#include "ui/widgets/planimator.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/crew/promoter_controller.h"
#include "wire/ClanRaceStats.h"

REFLECT(EventClubTournamentScreen, EventBriefingBaseV2, FIELD(_distanceIconsSettings),
        FIELD(_rewardsView), FIELD(_eventStages), FIELD(_eventTimer), FIELD(_opponent),
        FIELD(_planimator), FIELD(_availableState), FIELD(_unavailableState), FIELD(_closeButton),
        OPTIONAL(_raceButton), FIELD(_openStandingButton), FIELD(_refreshButton),
        FIELD(_distanceIcon), OPTIONAL(_distanceText), OPTIONAL(_pointsCaption), METHOD(StartRace),
        METHOD(OpenClanRaceStandings), METHOD(RefreshClanEvent));

namespace {

template <class T>
void ShowOf(const Ref<T>& c, bool shown) {
  // Switches the whole scene object, not just the component; an unset reference is skipped.
  if (T* component = c.get()) component->GameObject()->SetActive(shown);
}

}  // namespace

EventClubTournamentScreen::EventClubTournamentScreen() {
  eventType = wire::EventType::CLAN_TOURNAMENT;
}

void EventClubTournamentScreen::InitBriefing() {
  // Without a model neither state is entered: no animation plays and the timer gets no subscriber.
  if (!EventModel) return;
  SetRaceButtonActivity(EventModel->IsRaceable);
  if (EventModel->IsRaceable)
    InitAvailableState();
  else
    InitUnavailableState();
}

void EventClubTournamentScreen::InitAvailableState() {
  ShowOf(_refreshButton, false);
  _planimator->Play(_availableState);
  GameEventOpponentModel* opponent = EventModel->SelectedOpponent.get();
  if (NewRewardsView* rewards = _rewardsView.get())
    rewards->ApplyAwards(opponent ? opponent->Awards.get() : nullptr);
  InitPointsCaption(opponent ? opponent->Awards.get() : nullptr);
  // Both fillers take references, so each pointer has to be tested first. They run ahead of the
  // view's Init, which is handed the same opponent.
  if (opponent && settings) {
    OpponentModelFiller::FillCarTexture(*settings, *opponent);
    OpponentModelFiller::FillBrandIcon(*settings, *opponent);
  }
  if (OpponentView* view = _opponent.get()) {
    view->GameObject()->SetActive(opponent != nullptr);
    view->Init(opponent);
  }
  // Race() counts from 0 and the stages from 1: a Race() of 2 in a tournament of 10 goes in as 3
  // and 10.
  if (EventStages* stages = _eventStages.get(); stages && GameEvent)
    stages->UpdateStages(GameEvent->Race() + 1, GameEvent->RaceCount());
  // Loaded on first use and kept; a load that gave nothing is tried again on the next call.
  if (!icons_) icons_ = Resources::Load<DistanceIconsSettings>(_distanceIconsSettings);
  if (UiPicture* icon = _distanceIcon.get()) {
    const std::string name = icons_ ? icons_->IconOf(EventModel->Distance) : std::string();
    if (!name.empty()) icon->SetPicture(name);
  }
  if (UiText* distance = _distanceText.get())
    distance->SetText(LocalizationExtensions::Localize(EventModel->Distance));
  _eventTimer->Hide();
}

void EventClubTournamentScreen::InitPointsCaption(const RaceAwardsModel* awards) {
  UILocalizeExtended* caption = _pointsCaption.get();
  if (!caption || caption->entries.empty()) return;
  LocalizationEntry& entry = caption->entries.front();
  // The key is remembered before the line below overwrites it. Read afresh each time, an entry
  // already turned singular would get a second "One" on the next call.
  if (pointsCaptionKey_.empty()) pointsCaptionKey_ = entry.key;
  // "1 club point", as every count in the game: the singular where the texts have one.
  const std::string singular = pointsCaptionKey_ + "One";
  // Just a prize of exactly 1 takes the singular; 0, 2, no awards at all or a missing singular
  // text keep the plural.
  const bool one = awards && awards->TeamPointsPrize == 1 && Localization::Exists(singular);
  entry.key = one ? singular : pointsCaptionKey_;
  caption->SetValue(caption->Compose());
}

void EventClubTournamentScreen::InitUnavailableState() {
  ShowOf(_refreshButton, true);
  // The race button is gone: the keys start on the renewal.
  if (UiButton* refresh = _refreshButton.get()) UpdateGamepadSelected(refresh);
  _planimator->Play(_unavailableState);
  EventTimer* timer = _eventTimer.get();
  if (!timer) return;
  // Removed before it is added, so setting up this state twice leaves one subscription; the early
  // return below then leaves none.
  timer->Ended -= {this, &EventClubTournamentScreen::OnTimerEnded};
  if (!EventModel->NextActivationTime) {
    timer->Hide();
    return;
  }
  timer->Ended += {this, &EventClubTournamentScreen::OnTimerEnded};
  timer->Init(settings.get(), EventModel.get());
}

void EventClubTournamentScreen::OnTimerEnded() {
  // Unsubscribed before the reload starts, so the timer cannot ask for another while the answer is
  // awaited.
  if (EventTimer* timer = _eventTimer.get())
    timer->Ended -= {this, &EventClubTournamentScreen::OnTimerEnded};
  // LoadEvents reports back after a failed sync too, so the screen does not stay open on a
  // finished countdown.
  gameEventManager->ForceReloadEventsForCurrentCar({{this, [this] { CloseScreen(); }}});
}

void EventClubTournamentScreen::StartRace() {
  if (TryStartRace()) ProcessRace();
}

void EventClubTournamentScreen::OpenClanRaceStandings() {
  auto* popup = uiManager->Open<EventClubInfoPopupScreen>();
  if (!popup) return;
  // Any missing link gives a null car; the statistics are then requested without an event id.
  Ptr<PlayerCar> car = settings && settings->Profile() && settings->Profile()->PlayerCars
                           ? settings->Profile()->PlayerCars->CurrentCar()
                           : nullptr;
  gameEventManager->GetClanRaceStats(
      car, {{popup, [popup](Ptr<wire::ClanRaceStats> stats) { popup->InitLiveState(stats); }}});
}

void EventClubTournamentScreen::RefreshClanEvent() {
  // The callback belongs to the UI manager, not to this screen, because it runs as the screen goes
  // away.
  CloseScreen({{uiManager.get(),
                [] { PromoterController::OpenForEvent(wire::EventType::CLAN_TOURNAMENT); }}});
}

void EventClubTournamentScreen::OnClose() {
  if (EventTimer* timer = _eventTimer.get())
    timer->Ended -= {this, &EventClubTournamentScreen::OnTimerEnded};
}
