// The in-scene advertising SDK's side of the in-scene ad surfaces.
//
// InSceneAdPlacement is the SDK's placement on a surface: the channel whose ads it plays, and
// the notices that playback started or the channel is empty. AnzuAdController turns those into
// the surface's loaded and failed events and reports the placement's paid impressions;
// AnzuClickable turns a tap on a clickable surface into an interaction; AnzuInitializer starts
// the SDK once per run with the settings of AnzuSettings. Where no SDK answers, a placement's
// channel is empty and the surface stays hidden. Main thread only.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "ads/intrinsic_ad_controller.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "platform/services/in_scene_ads.h"

// The SDK's settings as the layout sets them; the keys of other platforms are kept but unused.
class AnzuSettings : public Component {
  REFLECTED;

 public:
  std::string iosProductionAppKey;
  std::string iosStagingAppKey;
  std::string androidProductionAppKey;
  std::string androidStagingAppKey;

  std::string AppKey() const { return androidProductionAppKey; }
  std::string AppIdentifier() const;
  int32_t LogLevel() const { return 4; }
  // The stored flag is kept for the layout; the SDK always runs without debugging.
  bool IsDebug() const { return false; }
  void SetIsDebug(bool value) { isDebug = value; }
  platform::InSceneAdsSettings PlatformSettings() const;

  // The last enabled settings, or null.
  static AnzuSettings* Current();
  void OnEnable() override;
  void OnDisable() override;

  bool isDebug = false;
};

class InSceneAdPlacement : public Component {
  REFLECTED;

 public:
  // The channel's name; empty when the placement has none.
  std::string channel;
  bool clickable = false;

  Event<> PlaybackStarted;
  Event<> ChannelEmpty;

  bool HasChannel() const { return !channel.empty(); }
  bool ChannelAllowsInteraction() const {
    return sdkPlacement_ && sdkPlacement_->ChannelAllowsInteraction();
  }
  // Opens the SDK's placement once; its notices may come at once.
  void Open();
  void SetRendering(bool on);
  void Interact();
  void OnDestroy() override;

 private:
  std::unique_ptr<platform::InSceneAds::Placement> sdkPlacement_;
};

class AnzuAdController : public AIntrinsicAdController {
  REFLECTED;

 public:
  Ref<InSceneAdPlacement> _anzuAd;
  // The SDK's statistics on the surface; removed at start.
  Ref<Component> _anzuStats;
  std::string _schema = "anzu.ferrowin";

  std::string ProviderName() const override;
  std::optional<std::string> PlacementName() const override;
  void Show() override;
  void Hide() override;
  void MarkAsBeingControlled() override;

  // A paid impression of the placement; null data is an error line.
  static void LogAdRevenuePaidEvent(const platform::InSceneAds::Arguments* arguments);

  void Start() override;
  void OnDestroy() override;

 protected:
  void InitializeProvider() override;

 private:
  void HandlePlaybackStarted();
  void HandleChannelEmpty();
};

namespace AnzuInitializer {
void Initialize();
// Forgets that the SDK was started (at the start of a run).
void Reset();
}  // namespace AnzuInitializer

// A tap on the surface: pressed and released on its collider within the radius and the time.
class AnzuClickable : public Component {
  REFLECTED;

 public:
  float _maxDistanceClickRadius = 40;  // screen pixels
  float _releaseTimeout = 0.5f;        // seconds

  void Awake() override;
  void Update() override;

 private:
  bool PointerHitsSurface() const;

  Ref<InSceneAdPlacement> placement_;
  Ref<AnzuAdController> controller_;
  bool clickInProgress_ = false;
  float timeoutTimer_ = 0;
  glm::vec2 clickPosition_{0};
};
