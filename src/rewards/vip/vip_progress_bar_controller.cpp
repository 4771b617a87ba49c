/*
 * Draws the player's VIP level and points as a bar and, after a purchase, animates it from the
 * values shown to the new ones. The current level and points are what the bar shows, the end level
 * and points are where the fill is heading, and Update moves the first towards the second one
 * level at a time. VipManager supplies the real figures and decides whether a requested popup
 * opens. Init has to run first, since it injects that service and the drawing depends on it.
 */
#include "rewards/vip/vip_progress_bar_controller.h"

#include <algorithm>
#include <string>

#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "rewards/vip/vip_manager.h"
#include "ui/text/localization.h"
#include "wire/VipLevelConfig.h"

REFLECT(VipProgressBarController, Component, FIELD(vipPointsAnimationSpeed), FIELD(progressBar),
        FIELD(pointsText), FIELD(currentLvlText), FIELD(nextLvlText), FIELD(nextLvlGo),
        OPTIONAL(button), OPTIONAL(tipsRoot), METHOD(OnPressed));

// Injection comes before SetMode, which reads vipManager to decide whether the bar is visible.
// With the animation flag cleared, SetMode goes straight to the player's values instead of filling
// up from zero.
void VipProgressBarController::Init(Mode mode) {
  DependencyInjector::InjectObject(*this);
  isAnimatingBar_ = false;
  currVipLevel_ = endVipLevel_ = 0;
  currVipPoints_ = 0;
  endVipPoints_ = 0;
  SetMode(mode);
}

// At the final level there is no further threshold, so the player's own points serve as the target
// and the fill ends there. A missing level configuration gives 0.
int32_t VipProgressBarController::NextLevelPoints(int32_t level) const {
  if (!vipManager) return 0;
  if (level >= vipManager->VipConfigLevelsCount()) return vipManager->CurrentVipPoints();
  auto next = vipManager->GetVipLevelConfig(level + 1);
  return next ? next->VipPoints() : 0;
}

void VipProgressBarController::SetBarInfo(int32_t points, int32_t level) {
  if (!vipManager) return;
  int32_t levels = vipManager->VipConfigLevelsCount();
  // At the final level the bar is full, the next level's label is hidden and the points stand
  // without a target.
  if (level >= levels) {
    SetProgress(1);
    nextLvlGo->SetActive(false);
    currentLvlText->SetText(Format(Localize("labelVipLevel"), levels));
    pointsText->SetText(std::to_string(points));
    return;
  }
  auto nextConfig = vipManager->GetVipLevelConfig(level + 1);
  int32_t next = nextConfig ? nextConfig->VipPoints() : 0;
  pointsText->SetText(Format("{0} / {1}", points, next));
  // With 150 points of 600 the bar stands at 0.25. A threshold below 1 gives an empty bar and
  // avoids a division by zero.
  SetProgress(next < 1 ? 0.0f : static_cast<float>(points) / static_cast<float>(next));
  currentLvlText->SetText(Format(Localize("labelVipLevel"), level));
  nextLvlText->SetText(Format(Localize("labelVipLevel"), level + 1));
}

// Makes shown and target values equal, so nothing is left to animate. Callers must have checked
// vipManager first; the same holds for Clamp.
void VipProgressBarController::FastForward() {
  currVipLevel_ = endVipLevel_ = vipManager->CurrentVipLevel();
  endVipPoints_ = vipManager->CurrentVipPoints();
  currVipPoints_ = static_cast<float>(endVipPoints_);
  SetBarInfo(endVipPoints_, currVipLevel_);
}

// Keeps what the bar shows and moves only the target, unless the shown values lie above the real
// ones and are pulled down. With level 2 shown and level 4 reached, the target is first the
// threshold of level 3; at equal levels it is the player's points.
void VipProgressBarController::Clamp() {
  int32_t current = vipManager->CurrentVipLevel();
  int32_t shown = currVipLevel_;
  currVipLevel_ = std::min(shown, current);
  endVipLevel_ = current;
  endVipPoints_ = shown < current ? NextLevelPoints(currVipLevel_) : vipManager->CurrentVipPoints();
  currVipPoints_ = std::min(currVipPoints_, static_cast<float>(endVipPoints_));
  SetBarInfo(static_cast<int32_t>(currVipPoints_), currVipLevel_);
}

void VipProgressBarController::SetButtonUsable(bool usable) {
  if (UiButton* b = button.get()) b->SetInteractable(usable);
  if (SceneObject* o = tipsRoot.get()) o->SetActive(usable);
}

void VipProgressBarController::StopBarFillAnimation() {
  // The button is switched back on only if a fill was really running. Without this check, a call
  // on an idle bar would enable the button that informational mode has switched off.
  if (!isAnimatingBar_) return;
  isAnimatingBar_ = false;
  SetButtonUsable(true);
}

void VipProgressBarController::SetMode(Mode mode) {
  mode_ = mode;
  bool shown = vipManager && vipManager->IsVipConfigActive();
  SetActive(shown);
  if (!shown) {
    StopBarFillAnimation();
    return;
  }
  if (mode_ == Mode::Interactive) {
    // A fill already under way gets a new target and goes on from where it is; an idle bar jumps
    // to the player's values.
    if (isAnimatingBar_)
      Clamp();
    else
      FastForward();
  } else {
    // Stopping a fill enables the button again, so the button has to be switched off after it, as
    // the last step.
    StopBarFillAnimation();
    FastForward();
    SetButtonUsable(false);
  }
}

void VipProgressBarController::OnShow() {
  SetMode(mode_);
  if (mode_ == Mode::Interactive && vipManager) vipManager->ShowVipProgressPopup({});
}

// The new level and points are read from vipManager, so the profile must already hold the
// purchase's result when this is called.
void VipProgressBarController::OnPurchaseSuccess() {
  if (!IsActive() || !vipManager) return;
  if (!vipManager->IsVipConfigActive()) {
    SetActive(false);
    return;
  }
  if (mode_ == Mode::Informational) {
    FastForward();
    return;
  }
  Clamp();
  StartFill();
}

void VipProgressBarController::StartFill() {
  // A further purchase during a fill needs no restart, as Clamp has already moved the target.
  if (isAnimatingBar_) return;
  isAnimatingBar_ = true;
  SetButtonUsable(false);
}

// The VIP screen follows whether or not a level popup was shown, so the callback leaves its
// argument unused. Presses during a fill are ignored.
void VipProgressBarController::OnPressed() {
  if (isAnimatingBar_ || !vipManager) return;
  vipManager->ShowNewVipLevelPopup(currVipLevel_, {{this, [this](bool) {
                                                      if (vipManager) vipManager->ShowVipScreen({});
                                                    }}});
}

void VipProgressBarController::SetProgress(float progress) {
  progressBar->SetValue(progress);
}

void VipProgressBarController::SetActive(bool isActive) {
  GameObject()->SetActive(isActive);
}

bool VipProgressBarController::IsActive() const {
  return GameObject()->ActiveSelf();
}

void VipProgressBarController::Update() {
  if (!isAnimatingBar_ || !vipManager) return;
  int32_t next = NextLevelPoints(currVipLevel_);
  // The speed scales with the level's threshold, so each level takes equally long: at 0.25 a
  // threshold of 400 fills by 100 points a second, four seconds from empty. The cap keeps a long
  // frame from overshooting the target.
  currVipPoints_ = std::min(currVipPoints_ + static_cast<float>(Time::deltaTime()) *
                                                 static_cast<float>(next) * vipPointsAnimationSpeed,
                            static_cast<float>(endVipPoints_));
  SetBarInfo(static_cast<int32_t>(currVipPoints_), currVipLevel_);
  if (currVipPoints_ < static_cast<float>(endVipPoints_)) return;
  // A full level with more to go starts the next one from zero. Going from level 1 to 3, reaching
  // 2 asks for its popup and aims at the threshold of 3; reaching 3 aims at the player's points
  // and leaves the popup to FinishFill.
  if (currVipPoints_ >= static_cast<float>(next) && currVipLevel_ < endVipLevel_) {
    currVipPoints_ = 0;
    ++currVipLevel_;
    if (currVipLevel_ < endVipLevel_) {
      endVipPoints_ = NextLevelPoints(currVipLevel_);
      vipManager->ShowNewVipLevelPopup(currVipLevel_, {});
    } else {
      endVipPoints_ = vipManager->CurrentVipPoints();
    }
    return;
  }
  FinishFill();
}

void VipProgressBarController::FinishFill() {
  // Comes before the popups, so the bar is idle and its button usable again by the time one of
  // them opens.
  StopBarFillAnimation();
  // The fill can end below the target level when its points fall short of the threshold; then just
  // the activation popup is asked for, with the level shown.
  if (currVipLevel_ < endVipLevel_) {
    vipManager->ShowVipStatusActivatedPopup(currVipLevel_, {});
    return;
  }
  int32_t level = endVipLevel_;
  vipManager->ShowNewVipLevelPopup(level, {{this, [this, level](bool shown) {
                                              if (!vipManager) return;
                                              if (shown)
                                                vipManager->ShowVipScreen({});
                                              else
                                                vipManager->ShowVipStatusActivatedPopup(level, {});
                                            }}});
}
