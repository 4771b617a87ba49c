#pragma once
// The special prize of a top place in an ended car introduction, as a popup of its own: what
// the place was (won, top 5, top 25 or top 100), the prize's count and its big item view, a wild
// card or, without one, the first coupon worth something.
//
//   uiManager->Open<CarIntroTopRewardController>();
//
// The popup reads the active profile's final statistics when it starts and records their event
// as the one whose top prize was shown. Back closes it. Main thread only.

#include <cstdint>
#include <string>

#include "ui/screens/screen_controller.h"

class CarAssetManager;
class UiText;

class CarIntroTopRewardController : public ScreenController {
  REFLECTED;

 public:
  Inject<CarAssetManager> carAssetManager{this};

  // Set from the template.
  Ref<UiText> specialRewardsText, amountText;
  Ref<SceneObject> wildCardParent, couponParent;

  // The place's text: the win for 1, top 5, 25 or 100 below that, nothing past 100 or below 1.
  static std::string PlaceText(int32_t rank);

 protected:
  void OnStart() override;
};
