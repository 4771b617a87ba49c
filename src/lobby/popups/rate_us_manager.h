// The prompt that asks the player to rate the game in the store after a run of won races. Every
// two-car race reports its result; the lobby's popup queue asks whether the prompt is due. The
// numbers come from the server's promotion settings; the answers are kept: going to the store
// ends the asking on this device, postponing restarts the count and, when the settings say so,
// ends it for the profile. Only a device with a touchscreen is asked. All state lives in the
// preference store. A service; main thread only.
#pragma once

#include <cstdint>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

class CrossSessionData;
class FullPlayerStatistics;
class Settings;
class SystemTools;
class UIManager;

class RateUsManager : public Object {
  REFLECTED;

 public:
  static constexpr int32_t FirstShowOnThirdStage = 3;

  Inject<UIManager> uiManager{this};
  Inject<Settings> settings{this};
  Inject<SystemTools> systemTools{this};

  // Counts a race: see the rules in the .cpp.
  void ProcessRaceResults(const FullPlayerStatistics& stats);
  void ProcessRaceResult(bool won);
  // Opens the prompt when it is due and hands it the callback for its closing; false (and the
  // callback dropped) otherwise.
  bool ShowRateUsPopup(Callback<> onClosed);
  bool IsDue();
  bool IsRateUsPopupOnCooldown();

  bool IsRatePressed() const;
  void SetIsRatePressed(bool value);
  bool IsRateLaterPressed();
  void SetIsRateLaterPressed(bool value);
  int32_t RateUsPopupRacesCount();
  void SetRateUsPopupRacesCount(int32_t value);
  // Unix seconds; 0 when never shown.
  int64_t LastRateUsShowDT();
  void SetLastRateUsShowDT(int64_t unixSeconds);

  // The promotion settings; 0 or false without them.
  int32_t RatePopupFirstShowAfterWins() const;
  int32_t RatePopupShowAfterSequentialWins() const;
  bool RatePopupPermanentRefusal() const;
  int32_t RatePopupShowCooldownInMinuts() const;

 private:
  CrossSessionData* Data() const;
};
