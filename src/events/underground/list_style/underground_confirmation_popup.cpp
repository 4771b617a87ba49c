/*
 * Shows the player's car with the entry fee and turns a confirmation into one prepare of the
 * event. The fee is read once when the screen wakes, while the event itself is looked up again at
 * the moment of confirming. Confirming and changing car share the flag `confirmed`, so whichever
 * takes effect first shuts out the other. The helpers in UndergroundEntry decide on the payment
 * and take over both answers of the prepare.
 */
#include "events/underground/list_style/underground_confirmation_popup.h"

#include "cars/car_asset_manager.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/restrictions/underground_challenge_rules.h"
#include "events/underground/list_style/event_briefing_underground_challenge_controller.h"
#include "events/underground/list_style/underground_list_contexts.h"
#include "events/underground/list_style/underground_ready_room.h"
#include "events/underground/underground_entry.h"
#include "player/player_cars.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "ui/scene_extensions.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/EventType.h"
#include "wire/Price.h"
#include "wire/RacePrepareResponse.h"
#include "wire/RestrictionError.h"

REFLECT(VMUndergroundConfirmationPopup, ViewModelWithContextAbstract, FIELD(entryFeeLabel),
        FIELD(carCard), METHOD(OnConfirm), METHOD(OnChangeCar), METHOD(OnBackPressed));

namespace {
UIManager& Screens() {
  return *DependencyInjector::Resolve<UIManager>();
}
}  // namespace

ViewDataUndergroundOpponent* VMUndergroundConfirmationPopup::Card() const {
  return dynamic_cast<ViewDataUndergroundOpponent*>(Context());
}

void VMUndergroundConfirmationPopup::OnAwake() {
  const auto& list = gameEventManager ? gameEventManager->EventsList() : nullptr;
  model_ = list ? list->GetGameEventData(wire::EventType::UNDERGROUND_CHALLENGE, true) : nullptr;
  auto card = New<ViewDataUndergroundOpponent>();
  // Without a model the fee reads "0" and the label "~0". The card is filled before it is shown,
  // so its first drawing already has the prompt and the car.
  const std::string fee = model_ ? model_->EntranceFee : std::string("0");
  card->UpperPrompt.Set(Format(Localize(PromptKey), fee));
  if (settings) FillPlayerCarCard(*card, *settings);
  SetContext(card);
  carCard->Show(card);
  entryFeeLabel->SetText("~" + fee);
}

Ptr<::GameEvent> VMUndergroundConfirmationPopup::CurrentEvent() const {
  return UndergroundEntry::CurrentChallenge(settings.get());
}

void VMUndergroundConfirmationPopup::OnConfirm() {
  if (confirmed) return;
  Ptr<::GameEvent> event = CurrentEvent();
  // The flag is still unset here, so a refusal by MayPay leaves the button open for another press.
  if (UndergroundEntry::MayPay(*this, event.get(), settings.get())) PrepareRace(event);
}

void VMUndergroundConfirmationPopup::PrepareRace(const Ptr<::GameEvent>& event) {
  if (confirmed) return;
  // Set before the request goes out, so a second press cannot send a second prepare. The lock is a
  // member because the answer arrives later, in OnPrepared or OnPrepareFailed, which pass it on.
  confirmed = true;
  lock_ = uiManager->LockInput();
  gameEventManager->PrepareRace(event, {{this, [this, event] { OnPrepared(event); }}},
                                {{this, &VMUndergroundConfirmationPopup::OnPrepareFailed}});
}

void VMUndergroundConfirmationPopup::OnPrepared(const Ptr<::GameEvent>& event) {
  UndergroundEntry::AfterPrepare(*this, lock_, *event, tickersManager.get(),
                                 [] { Screens().Open<VMUndergroundReadyRoom>(); });
}

void VMUndergroundConfirmationPopup::OnPrepareFailed(std::exception_ptr error) {
  UndergroundEntry::AfterPrepareFailed(*this, lock_, error);
}

void VMUndergroundConfirmationPopup::OnChangeCar() {
  if (confirmed) return;
  confirmed = true;
  uiManager->LoadScene(SceneName::Garage);
}

void VMUndergroundConfirmationPopup::OnBackPressed() {
  // The callback captures nothing of the popup, which is closing, and finds the UI manager through
  // Screens().
  CloseScreen(
      {{uiManager.ptr(), [] { Screens().Open<EventBriefingUndergroundChallengeController>(); }}});
}
