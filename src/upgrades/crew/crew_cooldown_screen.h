// The popup shown when the player asks for a crew member who is resting: the premium price of
// waking them at once and the rest still to run, counted down each second. Activating closes it
// and pays through the activate callback; back, the cancel button or the end of the rest close
// it through the decline callback. Opened by the crew service. Main thread only.
#pragma once

#include <cstdint>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "ui/screens/screen_controller.h"
#include "wire/CrewSpeciality.h"

class Settings;
class UiButton;
class UiText;

class CrewCooldownScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};

  Ref<UiText> _priceLabel, _timerLabel;
  Ref<UiButton> _activateButton, _cancelButton;

  // `price` is whole premium funds; either callback may be empty.
  void Init(wire::CrewSpeciality crewSpeciality, int32_t price, Callback<> activate,
            Callback<> cancel);
  void Activate();
  void OnBackPressed() override;
  // The member's rest still to run at the current server time, in seconds.
  int64_t RemainingSeconds() const;

 protected:
  void OnDisable() override;

 private:
  [[nodiscard]] Routine Countdown(int64_t seconds, int generation);
  [[nodiscard]] Routine CloseWhenRested(int64_t seconds, int generation);

  wire::CrewSpeciality _crewSpeciality = wire::CrewSpeciality::PROMOTER;
  Callback<> _activate, _cancel;
  int generation_ = 0;  // a routine of an older generation ends at its next step
  bool forSale_ = true;
  bool closed_ = false;
};
