// The VIP progress bar: the current level, the next one, the points towards it and a fill.
// Informational (the VIP info screen): it shows the player's values. Interactive (the shop's
// screens): after a purchase it fills towards the new values level by level, asking the VIP
// service for each level's popup on the way, and its button opens the VIP screens.
//
// The carrying screen calls Init when it starts, OnShow when it is shown and OnPurchaseSuccess
// after a purchase. Main thread only.
#pragma once

#include <cstdint>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class UiButton;
class UiSlider;
class UiText;
class VipManager;

class VipProgressBarController : public Component {
  REFLECTED;

 public:
  enum class Mode : int32_t { Informational = 0, Interactive = 1 };

  Inject<VipManager> vipManager{this};

  // Set from the template; button and tipsRoot may be absent.
  float vipPointsAnimationSpeed = 0.25f;  // share of a level's points added per second
  Ref<UiSlider> progressBar;
  Ref<UiText> pointsText, currentLvlText, nextLvlText;
  Ref<SceneObject> nextLvlGo;
  Ref<UiButton> button;
  Ref<SceneObject> tipsRoot;

  void Init(Mode mode);
  void SetMode(Mode mode);
  void OnShow();
  void OnPurchaseSuccess();
  void OnPressed();
  void StopBarFillAnimation();
  void SetProgress(float progress);
  bool IsInteractiveMode() const { return mode_ == Mode::Interactive; }
  bool IsInformationalMode() const { return mode_ == Mode::Informational; }
  void SetActive(bool isActive);
  bool IsActive() const;
  bool IsAnimating() const { return isAnimatingBar_; }

  void Update() override;

 private:
  void SetBarInfo(int32_t points, int32_t level);
  // The points that lead from `level` to the next; at or past the final level the player's.
  int32_t NextLevelPoints(int32_t level) const;
  void FastForward();
  void Clamp();
  void SetButtonUsable(bool usable);
  void StartFill();
  void FinishFill();

  Mode mode_ = Mode::Informational;
  bool isAnimatingBar_ = false;
  int32_t currVipLevel_ = 0, endVipLevel_ = 0;
  float currVipPoints_ = 0;
  int32_t endVipPoints_ = 0;
};
REFLECT_ENUM(VipProgressBarController::Mode, Informational, Interactive);
