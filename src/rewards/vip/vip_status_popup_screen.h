// The VIP popup: a new VIP level (one press per level reached, each level's rewards in the
// multi-reward popup on the way) or the activation of the paid VIP status. The VIP service opens
// it and calls Init; with VIP off it closes itself when shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/injector.h"
#include "ui/screens/screen_controller.h"

class Timer;
class UiPicture;
class UiText;
class VipManager;

class VipStatusPopupScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  enum class PopupMode : int32_t { NewVipLevel = 0, VipStatusActivated = 1 };

  Inject<VipManager> vipManager{this};

  // Set from the template.
  Ref<UiPicture> levelGraphics1, levelGraphics2;
  std::vector<std::string> graphics1Variance, graphics2Variance;
  Ref<UiText> levelText, descriptionText;
  Ref<SceneObject> statusRoot;
  Ref<Timer> statusTimer;

  void Init(PopupMode popupMode, int32_t startVipLevel, int32_t endVipLevel);
  void OnPressed();
  void OnBackPressed() override { OnPressed(); }
  // A key that continues (Return, Space, the pad's A) does what a tap does, whether or not the
  // keys have chosen the popup yet.
  void Update() override;
  bool IsNewVipLevelMode() const { return popupMode_ == PopupMode::NewVipLevel; }

 protected:
  void OnAwake() override;
  void OnShow() override;
  void OnHide() override { UpdateView(); }

 private:
  void UpdateView();
  PopupMode popupMode_ = PopupMode::NewVipLevel;
  int32_t currVipLevel_ = 0, endVipLevel_ = 0;
  // The frame of the last press: a key that continues and the press the keys' choice gets from
  // it are one step.
  int64_t pressedFrame_ = -1;
};
REFLECT_ENUM(VipStatusPopupScreen::PopupMode, NewVipLevel, VipStatusActivated);
