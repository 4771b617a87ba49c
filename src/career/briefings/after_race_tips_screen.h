// The debrief popup after a lost race of the first career stage: one tip (upgrade the car,
// shift better, launch better) with its difficulty, and one or two buttons whose actions run
// once the popup has closed. Also the one-page help about wild cards.
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/texture.h"
#include "engine/runtime/delegate.h"
#include "ui/screens/screen_controller.h"
#include "wire/OpponentComplexity.h"
#include "wire/wire_fwd.h"

class AutoCount;
class Planimator;
class UiButton;
class UiPicture;
class UiText;

// Which tip; each name is also the popup's animation state for it.
enum class TipType : int32_t { UpgradeCar = 0, ShiftTime = 1, StartTime = 2 };
REFLECT_ENUM(TipType, UpgradeCar, ShiftTime, StartTime);

// One tip, its texts already localized.
class RaceDebriefPopupConfig : public Object {
 public:
  TipType Type = TipType::UpgradeCar;
  std::string Title, Message, AdditionalBtnLabel, PrimaryBtnLabel;
  int32_t PlayerCarRank = 0, OpponentCarRank = 0;
  bool ShowAdditionalButton = false;
  uint8_t Priority = 0;             // lower first
  Ptr<Texture2D> PlayerCarTexture;  // the player's car; null keeps the popup's own picture
  wire::OpponentComplexity OpponentComplexity = wire::OpponentComplexity::NORMAL;
  Callback<> OnAdditionalButtonPressed;  // after a close by the second button or back
  Callback<> OnPrimaryButtonPressed;     // after a close by the main button
};

class AfterRaceTipsScreen : public ScreenController {
  REFLECTED;

 public:
  Ref<UiText> headerText, footerText, difficultyText, primaryButtonText, additionalButtonText;
  Ref<SceneObject> additionalButtonGO;
  Ref<UiButton> primaryButton, additionalButton;
  Ref<AutoCount> footerCountUp;
  Ref<Planimator> stateAnimator;
  Ref<UiPicture> playerCarPicture;

  void Init(const RaceDebriefPopupConfig& config);
  TipType ShownTip() const { return type_; }

  // The active profile's career, and its current stage and race counted from 1.
  Ptr<wire::Career> Career() const;
  int32_t CurrentStage() const;
  int32_t CurrentRace() const;

  void OnPrimaryButtonPressed();
  void OnAdditionalButtonPressed();
  void OnBackPressed() override;

 protected:
  void OnShow() override;

 private:
  void CloseThen(Callback<> action);
  TipType type_ = TipType::UpgradeCar;
  Callback<> on_primary_, on_additional_;
  bool closing_ = false;
};

class WildCardHelpController : public ScreenController {
  REFLECTED;

 public:
  Ref<UiText> titleText;
  Ref<UiButton> closeButton;
  void OnBackPressed() override;

 protected:
  void OnAwake() override;
};
