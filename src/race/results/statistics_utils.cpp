/*
 * Grades an rpm by testing thresholds from the top down, and derives the launch bounds and nitro
 * count.
 */
#include "race/results/statistics_utils.h"

#include "race/results/race_statistics.h"

#include <cmath>

namespace StatisticsUtils {

// With an optimal rpm of 7000 and a window of 200, 7000 is OVERREV, 6800 PERFECT, 6600 GOOD and
// 6599 EARLY.
Grade CalculateRpmGrade(float rpm, float optimalRpm, float windowWidth) {
  if (std::isnan(rpm)) return Grade::EARLY;
  if (rpm >= optimalRpm) return Grade::OVERREV;
  if (rpm >= optimalRpm - windowWidth) return Grade::PERFECT;
  if (rpm >= optimalRpm - 2 * windowWidth) return Grade::GOOD;
  return Grade::EARLY;
}

float MinOptimalLaunchRpm(float optimalLaunchRpm) {
  return optimalLaunchRpm / PERFECT_START_COEF + 0.1f;
}

float MaxOptimalLaunchRpm(float optimalLaunchRpm) {
  return optimalLaunchRpm - 0.1f;
}

int CountNitroActivations(const List<Ptr<SwitchData>>& switches) {
  int n = 0;
  for (const auto& s : switches.Items()) {
    if (s && s->Type == SwitchType::NITRO) ++n;
  }
  return n;
}

}  // namespace StatisticsUtils
