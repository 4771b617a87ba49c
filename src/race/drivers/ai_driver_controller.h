#pragma once

// An opponent that drives by rules, without a recording: it holds the rpm at the top of the
// launch window, shifts at the optimal points and fires nitro in a fixed gear. The test drive
// races against it.

#include "race/drivers/ai_controller.h"

class AiDriverController : public AiController {
  REFLECTED;

 public:
  void FixedTick(int tick) override;
  using AiController::SetRaceData;
  void SetRaceData(const std::vector<float>& launchAndShiftPoints, float launchWidth,
                   wire::Distance distance) override;

  bool HasNitro() const { return hasNitro_; }
  int StartNitro() const { return startNitro_; }

 private:
  std::vector<float> launchAndShiftPoints_;
  float optimalLaunchWidthInRpm_ = 750;
  wire::Distance raceDistance_ = wire::Distance::DISTANCE_1_4;
  bool hasNitro_ = false;
  int startNitro_ = 0;
  int endNitro_ = 0;
};
