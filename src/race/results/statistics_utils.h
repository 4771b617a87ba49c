#pragma once

// The grade of an rpm against an optimal rpm, shared by the player controller, the HUD and
// the race statistics, and the bounds of the launch window.

#include "engine/runtime/containers.h"
#include "engine/runtime/reflection.h"

class SwitchData;

// Declared in the order of its values, which the race details carry as max(0, grade - 1).
enum class Grade { EARLY = 0, OVERREV = 1, GOOD = 2, PERFECT = 3 };
REFLECT_ENUM(Grade, EARLY, OVERREV, GOOD, PERFECT);

namespace StatisticsUtils {

inline constexpr float PERFECT_START_COEF = 1.22f;

// OVERREV at or above the optimal rpm, PERFECT within one window below it, GOOD within two,
// EARLY otherwise (and for an rpm that is not a number).
Grade CalculateRpmGrade(float rpm, float optimalRpm, float windowWidth);
float MinOptimalLaunchRpm(float optimalLaunchRpm);
float MaxOptimalLaunchRpm(float optimalLaunchRpm);
int CountNitroActivations(const List<Ptr<SwitchData>>& switches);

}  // namespace StatisticsUtils
