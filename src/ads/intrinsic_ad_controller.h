// In-scene ("intrinsic") ad surfaces: a visual in a scene (a UI graphic or a mesh renderer)
// that is visible only while an ad is loaded on it, the ads framework allows in-scene ads and
// the surface's provider is among the allowed ones.
//
// AIntrinsicAdController is one surface; a provider's subclass loads the ad and fires OnAdLoaded
// or OnAdLoadFailed. Its object is inactive while in-scene ads are off, its provider is not
// allowed, it was force-hidden at wake-up or the player's purchase rule applies; otherwise the
// visual is switched on and off with Show and Hide. A surface waits for the ads manager to be
// initialized with its object inactive, so where no ad network answers it is never seen.
// AggregateIntrinsicAdController shows the loaded surface of highest priority among several at
// one spot. IntrinsicAdsCamera names the camera that looks at the surfaces. Main thread only.
#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <vector>

#include "ads/ad_info.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"

class Camera;
class RenderComponent;
class UiGraphic;

class AIntrinsicAdController : public Component {
  REFLECTED;

 public:
  bool _autoShowOnLoaded = true;
  // The surface is scaled to fit this size, keeping its aspect ratio; a zero component: no fit.
  glm::vec2 _targetSize{0, 0};

  Event<> OnAdLoaded;
  Event<std::string> OnAdLoadFailed;
  Event<> OnHide;
  Event<> OnShow;

  virtual std::string ProviderName() const = 0;
  virtual std::optional<std::string> PlacementName() const { return std::nullopt; }
  virtual std::optional<std::string> AdUnitId() const { return std::nullopt; }
  virtual void Show();
  virtual void Hide();
  // An aggregate takes over: no automatic show.
  virtual void MarkAsBeingControlled() { _autoShowOnLoaded = false; }
  virtual AdInfo GetAdInfo() const;

  // Hides the surface and keeps it hidden until called with false.
  void ForceHide(bool hide);
  bool IsShown() const;
  bool IsLoaded() const { return isLoaded_; }
  bool AutoShowOnLoaded() const { return _autoShowOnLoaded; }
  void SetAutoShowOnLoaded(bool value) { _autoShowOnLoaded = value; }
  glm::vec2 TargetSize() const { return _targetSize; }
  void SetTargetSize(glm::vec2 size) { _targetSize = size; }
  // The scale that fits `scale` into `target` keeping x:y; `scale` itself without a target.
  static glm::vec3 FitScale(const glm::vec3& scale, glm::vec2 target);

  void Awake() override;
  void OnDestroy() override;

 protected:
  // In-scene ads were switched on again and this surface may show.
  virtual void OnIntrinsicAdsEnabled() {}
  // Starts the provider's side; the surface stays invisible until an ad is loaded.
  virtual void InitializeProvider() {}

 private:
  [[nodiscard]] Routine SetUp();
  bool ProviderAllowed() const;
  bool HiddenForPurchase() const;
  void OnAvailabilityChanged();
  void HandleAdLoaded();
  void HandleAdLoadFailed(std::string error);
  // False when the object has neither a graphic nor a renderer.
  bool SetVisible(bool visible);
  void FindVisual() const;

  bool isLoaded_ = false;
  bool forceHide_ = false;
  bool disabledByAvailability_ = false;
  bool forceHideRequested_ = false;
  bool disabledByProvider_ = false;
  bool showRequested_ = false;
  mutable bool visualLooked_ = false;
  mutable Ref<UiGraphic> graphic_;
  mutable Ref<RenderComponent> renderer_;
};

// A surface of the other in-scene provider; it loads nothing of its own.
class GoogleMobileAdsIntrinsicAdController : public AIntrinsicAdController {
  REFLECTED;

 public:
  std::string ProviderName() const override;
};

class AggregateIntrinsicAdController : public Component {
  REFLECTED;

 public:
  // In data: paths of the surfaces' objects below this object.
  std::vector<std::string> _intrinsicAdControllers;
  glm::vec2 _targetSize{0, 0};
  // The surfaces besides those named in data (code may add them before start).
  std::vector<Ref<AIntrinsicAdController>> controllers;
  Event<> OnShow;
  Event<> OnHide;

  // The surfaces in the order they are tried (after start).
  const std::vector<Ref<AIntrinsicAdController>>& Controllers() const { return controllers; }

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void MarkRefreshPending() { refreshPending_ = true; }
  void MarkRefreshPendingOnFailure(std::string) { refreshPending_ = true; }

  std::map<const AIntrinsicAdController*, int32_t> priorities_;
  bool refreshPending_ = false;
};

// Makes its camera the in-scene SDK's camera while enabled.
class IntrinsicAdsCamera : public Component {
  REFLECTED;

 public:
  Ref<Camera> _camera;

  void OnEnable() override;
  void OnDisable() override;
};
