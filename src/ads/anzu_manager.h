// In-scene ads: starts the in-scene advertising SDK once per run, tells it after every scene
// load which camera looks at the scene, and reports the SDK's paid impressions to analytics.
// A service; the login flow calls Init after each player sync and only the first call acts.
// Main thread only.
#pragma once

#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "platform/services/in_scene_ads.h"
#include "services/analytics/analytics_manager.h"

class Scene;

class AnzuManager : public Object {
  REFLECTED;

 public:
  static constexpr const char* Schema = "anzu.ferrowin";

  bool IsSupported() const { return true; }
  void Init();
  bool IsInitialized() const { return isInitialized_; }
  // Turns the SDK's per-texture statistics on or off (development builds).
  void SetDebugStatsEnable(bool enabled) { isDebugStatsEnabled_ = enabled; }
  // A paid impression as the SDK reports it; null data is an error line.
  static void LogAdRevenuePaidEvent(const platform::InSceneAds::Arguments* arguments);
  // The impression that the SDK's report arguments describe, with the ad network taken from
  // "adv_domain" or, without `networkFromArguments`, named as the SDK.
  static AdImpressionData ImpressionFromArguments(const platform::InSceneAds::Arguments& arguments,
                                                  bool networkFromArguments);

 protected:
  void Dispose();

 private:
  void Instantiate();
  void HandleScene(Scene* scene);
  void HandleCamera();

  bool isInitialized_ = false;
  bool isDebugStatsEnabled_ = false;
};

// An empty component that offline scenes may carry where the in-scene ad service's object is.
class OfflineAnzuManager : public Component {
  REFLECTED;
};
