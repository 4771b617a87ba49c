/*
 * Carries an underground challenge from the fee check through the prepare answer to the start of
 * the race. The functions hold no state of their own: fee and restriction error are written into
 * the event, where later steps read them. MayPay comes before the prepare request, AfterPrepare or
 * AfterPrepareFailed ends it, and MayStart turns a refusal into a message. Follow-up screens and
 * popups open from the callback of the closing screen, not beside it.
 */
#include "events/underground/underground_entry.h"

#include <memory>
#include <string>

#include "events/game_event_manager.h"
#include "net/error_handler.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "shop/not_enough/not_enough_popup.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/alert.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/EventType.h"
#include "wire/Price.h"
#include "wire/RacePrepareResponse.h"
#include "wire/ResponseError.h"
#include "wire/RestrictionError.h"
#include "wire/RestrictionErrorCode.h"
#include "wire/record.h"

namespace UndergroundEntry {

using namespace UndergroundChallengeRules;

namespace {

constexpr const char* kEngineBlownMessageKey = "CAR_ENGINE_BLOWN";
constexpr const char* kSyncLostMessageKey = "SYNCHRONIZATION_LOST";

}  // namespace

Ptr<::GameEvent> CurrentChallenge(const Settings* settings) {
  const auto& profile = settings ? settings->Profile() : nullptr;
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  return car ? car->FindEventByType(wire::EventType::UNDERGROUND_CHALLENGE) : nullptr;
}

std::optional<int32_t> MissingFee(::GameEvent& event, const ::Profile& profile) {
  // Changes the event: the recalculated cost is stored before MissingEntryFunds is given the
  // event, so even a mere check updates it.
  event.RecalculatedParticipationCost = RecalculatedParticipationCost(event);
  return MissingEntryFunds(event, profile);
}

bool MayPay(ScreenController& screen, ::GameEvent* event, const Settings* settings) {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!event || !profile) return false;
  std::optional<int32_t> missing = MissingFee(*event, *profile);
  if (!missing) return true;
  const int32_t amount = *missing;
  // The popup opens once the screen has closed, after this function has returned, so the amount is
  // captured by value.
  screen.CloseScreen({{screen.uiManager.ptr(), [amount] { OpenNotEnoughPopup(false, amount); }}});
  return false;
}

PrepareOutcome ReadPrepare(::GameEvent& event, TickersManager* tickers) {
  const auto& prepare = event.RacePrepareResponse();
  Ptr<wire::RestrictionError> error = prepare ? prepare->EventRestrictionCheckError() : nullptr;
  // Stored even when null, so an error left by an earlier prepare does not survive a good answer.
  // MayStart reads it back through FirstRestrictionError.
  event.SetFirstRestrictionError(error);
  PrepareOutcome outcome = EvaluatePrepare(error.get(), event.ManualDistance);
  if (outcome == PrepareOutcome::OpponentNotFound && tickers)
    tickers->ShowLocalizedMessage(Localize(OpponentNotFoundKey));
  return outcome;
}

void AfterPrepare(ScreenController& screen, Ptr<InputLock>& lock, ::GameEvent& event,
                  TickersManager* tickers, void (*openNext)()) {
  // The lock is released before the outcome is read, so no branch can leave the input blocked. The
  // parameter refers to the caller's own pointer; clearing it keeps the caller from unlocking the
  // same lock twice.
  if (lock) lock->Unlock();
  lock = nullptr;
  switch (ReadPrepare(event, tickers)) {
    case PrepareOutcome::OpponentNotFound:
      screen.OnBackPressed();
      return;
    case PrepareOutcome::StayOnConfirmation:
      return;
    case PrepareOutcome::OpenOpponents:
      screen.CloseScreen({{screen.uiManager.ptr(), [openNext] { openNext(); }}});
      return;
  }
}

void AfterPrepareFailed(ScreenController& screen, Ptr<InputLock>& lock, std::exception_ptr error) {
  // Released before the error is looked at, so input also returns when a network error leaves the
  // screen open.
  if (lock) lock->Unlock();
  lock = nullptr;
  if (!ErrorHandler::IsNetworkError(error)) screen.OnBackPressed();
}

void ReportSyncLost(Alert& alert, Object* owner, const Ptr<GameEventManager>& events,
                    Callback<> then) {
  alert.Message(kSyncLostMessageKey, "buttonLabelOk");
  // The flag is shared by every copy of the handler, which stays subscribed; a further OnClosed
  // therefore does not reload the events a second time.
  auto reloaded = std::make_shared<bool>(false);
  alert.OnClosed += {owner, [events, then, reloaded] {
                       if (*reloaded) return;
                       *reloaded = true;
                       events->ForceReloadEventsForCurrentCar(then);
                     }};
}

bool MayStart(StartRefusal refusal, ::GameEvent& event, Alert* alert, Object* owner,
              const Ptr<GameEventManager>& events, Callback<> toGarage, Callback<> leave) {
  // The alert may be null in every case: the message is then dropped, but the answer is still
  // false.
  switch (refusal) {
    // Declining carries an empty callback, so the player just stays where they are.
    case StartRefusal::EngineBlown:
      if (alert)
        alert->Confirm(kEngineBlownMessageKey, "buttonLabelGarage", std::move(toGarage), "labelNo",
                       {});
      return false;
    case StartRefusal::SyncLost:
      if (alert) ReportSyncLost(*alert, owner, events, std::move(leave));
      return false;
    // The error's enum name serves as the message key. The event must hold a prepare response
    // here, as it is read unchecked.
    case StartRefusal::PrepareError:
      if (alert)
        alert->Message(std::string(wire::EnumName(event.RacePrepareResponse()->Error())),
                       "buttonLabelOk");
      return false;
    case StartRefusal::RestrictionError: {
      Ptr<wire::RestrictionError> error = event.FirstRestrictionError();
      // The stored error is preferred. When there is none, or it only says
      // INVALID_RECORD_RACE_TIME, the error in the prepare response is shown instead.
      if (!error || error->ErrorCode() == wire::RestrictionErrorCode::INVALID_RECORD_RACE_TIME)
        error = event.RacePrepareResponse()->EventRestrictionCheckError();
      if (alert) alert->Message(events->GetRestrictionErrorMessage(error), "buttonLabelOk", false);
      return false;
    }
    // Refused without a message.
    case StartRefusal::NotRaceable:
      return false;
    case StartRefusal::Race:
      return true;
  }
  // Reached only by a value outside the listed cases, which counts as a refusal.
  return false;
}

}  // namespace UndergroundEntry
