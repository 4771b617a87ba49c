/*
 * Runs the wake-up popup from Init until one of its two callbacks fires. Init starts two routines
 * with the same remaining time: one rewrites the timer label each second, the other closes the
 * popup when the rest ends. Both carry the generation they were started with, and raising the
 * number makes them stop. closed_ lets just one of Activate and OnBackPressed act.
 */
#include "upgrades/crew/crew_cooldown_screen.h"

#include "core/extensions/game_domain_extensions.h"
#include "engine/runtime/routine.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/price_labels.h"
#include "ui/text/date_utils.h"
#include "ui/text/ui_format.h"
#include "wire/CrewMember.h"

REFLECT(CrewCooldownScreen, PlanimatedScreen, FIELD(_priceLabel), FIELD(_timerLabel),
        FIELD(_activateButton), FIELD(_cancelButton), METHOD(Activate));

void CrewCooldownScreen::Init(wire::CrewSpeciality crewSpeciality, int32_t price,
                              Callback<> activate, Callback<> cancel) {
  _crewSpeciality = crewSpeciality;
  _activate = std::move(activate);
  _cancel = std::move(cancel);
  // A wake-up the server priced below zero is not for sale: only declining is left.
  forSale_ = price >= 0;
  if (_priceLabel)
    _priceLabel->SetText(forSale_ ? std::string(UiFormat::GOLD_ICON) + std::to_string(price)
                                  : PriceLabels::NotForSale());
  if (_activateButton) _activateButton->SetInteractable(forSale_);
  const int64_t remaining = RemainingSeconds();
  // A second Init raises the number from 1 to 2, so routines started with 1 end at their next
  // check and do not write the label or close the popup.
  const int generation = ++generation_;
  StartRoutine(Countdown(remaining, generation));
  StartRoutine(CloseWhenRested(remaining, generation));
}

int64_t CrewCooldownScreen::RemainingSeconds() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  Ptr<wire::CrewMember> member = profile ? profile->GetCrewMember(_crewSpeciality) : nullptr;
  // No member counts as no rest, so the popup closes on the next frame.
  if (!member) return 0;
  const double since = CrewMemberExtension::GetTimeSinceLastUsage(
      *member, static_cast<double>(settings->CurrentServerTimestamp()));
  // The cast drops the fraction: 59.8 seconds left become 59.
  return static_cast<int64_t>(member->CooldownInSeconds() - since);
}

Routine CrewCooldownScreen::Countdown(int64_t seconds, int generation) {
  while (generation == generation_) {
    if (_timerLabel)
      _timerLabel->SetText(
          DateUtils::FormatTime(static_cast<int32_t>(seconds), DateUtils::TimeFormat::DHMS, false));
    co_await Seconds{1};
    // The generation may have changed during the wait, so it is checked before the label is
    // touched.
    if (generation != generation_) co_return;
    seconds -= 1;
    if (seconds <= 0) {
      if (_timerLabel) _timerLabel->SetText("");
      co_return;
    }
  }
}

Routine CrewCooldownScreen::CloseWhenRested(int64_t seconds, int generation) {
  // A rest already over closes on the next frame.
  if (seconds > 0)
    co_await Seconds{static_cast<float>(seconds)};
  else
    co_await NextFrame{};
  // Ends as a decline: the cancel callback fires, not the activate one.
  if (generation == generation_) OnBackPressed();
}

void CrewCooldownScreen::OnDisable() {
  // Stops both routines when the screen is disabled by something other than its own closing.
  ++generation_;
  PlanimatedScreen::OnDisable();
}

void CrewCooldownScreen::Activate() {
  if (closed_ || !forSale_) return;
  // Set before CloseScreen and the callback, so a call that comes back in from either returns at
  // the first line.
  closed_ = true;
  ++generation_;
  CloseScreen();
  _activate.Fire();
}

void CrewCooldownScreen::OnBackPressed() {
  if (closed_) return;
  closed_ = true;
  ++generation_;
  CloseScreen();
  _cancel.Fire();
}
