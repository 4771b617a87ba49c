// How every screen shows a car's acceleration: in metric units the time from a standstill to
// 100 km/h under "0-100 km/h", in imperial units the time to 60 mph under "0-60 mph". A run that
// never reached the speed has no figure: it is never shown as the time to some other speed.
#pragma once

namespace AccelerationFigure {

// The caption's text key; localized with its "-metric" variant in metric units.
inline constexpr const char* kCaptionKey = "labelCarAcceleration";
inline constexpr const char* kMetricCaptionKey = "labelCarAcceleration-metric";

inline const char* CaptionKey(bool metric) {
  return metric ? kMetricCaptionKey : kCaptionKey;
}

// The time shown, s, from the run's time to 60 mph and its time to 100 km/h (each not above 0
// when the run did not reach it): the one of the player's units, or -1 when that speed was not
// reached.
inline float Seconds(bool metric, float to60Mph, float to100Kmh) {
  const float shown = metric ? to100Kmh : to60Mph;
  return shown > 0 ? shown : -1.0f;
}

}  // namespace AccelerationFigure
