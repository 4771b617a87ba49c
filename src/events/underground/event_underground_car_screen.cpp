/*
 * Guides one confirmation from button press to the opponents screen. ValidateEvent refreshes the
 * event model, the confirm button and the player's card, on opening and again after a reload.
 * Confirm looks up the event, lets UndergroundEntry judge whether it may be paid, and PrepareRace
 * then locks input and sends the request. The lock and the outcome go back to UndergroundEntry,
 * which handles both success and failure.
 */
#include "events/underground/event_underground_car_screen.h"

#include "career/briefings/opponent_view.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/restrictions/underground_challenge_rules.h"
#include "events/underground/event_underground_opponents_screen.h"
#include "events/underground/event_underground_screen.h"
#include "events/underground/underground_entry.h"
#include "lobby/top_panel.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/Price.h"
#include "wire/RacePrepareResponse.h"
#include "wire/RestrictionError.h"
#include "wire/ShortOpponentGame.h"
#include "wire/record.h"

REFLECT(EventUndergroundCarScreen, PlanimatedScreen, FIELD(_playerCar), FIELD(_eventType),
        FIELD(_entryFeeLabel), FIELD(_closeButton), FIELD(_changeCarButton), FIELD(_confirmButton),
        METHOD(ChangeCar), METHOD(Confirm), METHOD(OnBackPressed));

namespace {

void OpenUndergroundScreen() {
  DependencyInjector::Resolve<UIManager>()->Open<EventUndergroundScreen>();
}

void OpenOpponentsScreen() {
  DependencyInjector::Resolve<UIManager>()->Open<EventUndergroundOpponentsScreen>();
}

}  // namespace

void EventUndergroundCarScreen::OnAwake() {
  // Validation has to come first because it fills _eventModel, which the fee label reads on the
  // next line. Without a model the label shows a fee of 0.
  ValidateEvent();
  _entryFeeLabel->SetText("~" + (_eventModel ? _eventModel->EntranceFee : std::string("0")));
}

void EventUndergroundCarScreen::OnShow() {
  // The first showing needs no reload, since OnAwake has already validated the event.
  if (_firstShow) {
    _firstShow = false;
    return;
  }
  // Back from the car selection: the new car's events decide whether it may enter.
  _confirmButton->SetInteractable(false);
  // The button stays off until the reload calls ValidateEvent, so the player cannot confirm with
  // the previous car's event.
  _gameEventManager->ForceReloadEventsForCurrentCar(
      {{this, &EventUndergroundCarScreen::ValidateEvent}});
}

Ptr<::GameEvent> EventUndergroundCarScreen::CurrentEvent() const {
  // The challenge has its own lookup in UndergroundEntry; any other type is searched among the
  // events of the current car, giving null when the profile or car is missing.
  if (_eventType == wire::EventType::UNDERGROUND_CHALLENGE)
    return UndergroundEntry::CurrentChallenge(settings.get());
  const auto& profile = settings ? settings->Profile() : nullptr;
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  return car ? car->FindEventByType(_eventType) : nullptr;
}

void EventUndergroundCarScreen::ValidateEvent() {
  const auto& list = _gameEventManager ? _gameEventManager->EventsList() : nullptr;
  _eventModel = list ? list->GetGameEventData(_eventType, true) : nullptr;
  _confirmButton->SetInteractable(_eventModel && _eventModel->IsRaceable);
  // The card is filled on each validation, so it follows a change of car even when no event model
  // is found.
  if (settings) _playerCar->Init(OpponentModelFiller::FillPlayer(*settings).get());
}

void EventUndergroundCarScreen::ChangeCar() {
  if (TopPanel* panel = uiManager->GetTopPanel()) panel->OpenCarSelect();
}

void EventUndergroundCarScreen::Confirm() {
  // A confirmation already accepted on this screen does nothing more, and reports nothing.
  if (_confirmed) return;
  Ptr<::GameEvent> event = CurrentEvent();
  // MayPay is asked before _confirmed is set, so a refusal here does not use up the screen's
  // single confirmation.
  if (UndergroundEntry::MayPay(*this, event.get(), settings.get())) PrepareRace(event);
}

void EventUndergroundCarScreen::PrepareRace(const Ptr<::GameEvent>& event) {
  // PrepareRace is public and can be reached without Confirm, so it repeats the guard. _confirmed
  // is not lowered again, which keeps the request to one per screen.
  if (_confirmed || !event) return;
  _confirmed = true;
  // The lock is kept in a member because it must outlive this call: both result handlers hand it
  // to UndergroundEntry.
  lock_ = uiManager->LockInput();
  // The balance before the fee, for the spending report once the entry is accepted.
  const auto& profile = settings ? settings->Profile() : nullptr;
  Spend spend{event->ParticipationCost(), profile ? profile->Funds() : 0,
              profile ? profile->PremiumFunds() : 0};
  // The event and the spend are captured by value, so the report shows the balance from before the
  // request, whatever the profile holds when the answer arrives. The fee is reported before
  // OnPrepared moves on to the next screen.
  _gameEventManager->PrepareRace(event,
                                 {{this,
                                   [this, event, spend] {
                                     ReportFee(spend);
                                     OnPrepared(event);
                                   }}},
                                 {{this, &EventUndergroundCarScreen::OnPrepareFailed}});
}

void EventUndergroundCarScreen::ReportFee(const Spend& spend) {
  // An entry without a participation cost spent nothing and sends no report.
  if (!dataScienceAnalytics || !spend.cost) return;
  dataScienceAnalytics->TrackSpendVirtualCurrency(
      spend.cost, "gameplay", Format("enter_fee_{0}", wire::EnumName(_eventType)),
      {{"funds", spend.funds}, {"premium_funds", spend.premium}});
}

void EventUndergroundCarScreen::OnPrepared(const Ptr<::GameEvent>& event) {
  UndergroundEntry::AfterPrepare(*this, lock_, *event, _tickersManager.get(), &OpenOpponentsScreen);
}

void EventUndergroundCarScreen::OnPrepareFailed(std::exception_ptr error) {
  UndergroundEntry::AfterPrepareFailed(*this, lock_, error);
}

void EventUndergroundCarScreen::OnBackPressed() {
  // The callback is bound to the UI manager rather than to this screen, which is the one being
  // closed.
  CloseScreen({{uiManager.ptr(), [] { OpenUndergroundScreen(); }}});
}
