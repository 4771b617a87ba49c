#pragma once

// Tick numbers and lengths of a drag race that the server shares: the race loop counts fixed
// steps from 0, the countdown begins at 75 and the green light is at 225.

namespace RaceRules {

inline constexpr int PRECOUNTDOWN_TICKS = 75;
inline constexpr int PREPARATION_TICKS = 150;
inline constexpr int NUMBER_OF_SEMAPHORE_LIGHTS = 4;
inline constexpr int START_TICK = 225;
inline constexpr int HIGHEST_NUMBER_IN_COUNDOWN = 3;
inline constexpr int SEMAPHORE_LIGHT_LENGTH_IN_TICKS = 37;
inline constexpr int COUNTDOWN_INTERVAL_IN_TICKS = 50;

#ifdef STREVO_DEVELOPMENT
inline constexpr bool kDevelopmentBuild = true;
#else
inline constexpr bool kDevelopmentBuild = false;
#endif

}  // namespace RaceRules
