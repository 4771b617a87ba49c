// Scene components through which screens control the banner without code: ShowBanner asks for
// it while enabled, PauseBanner keeps it away while enabled, and BannerSafeAreaLayoutGroup keeps
// its children out of the area the displayed banner covers. They work through the ads
// manager's request count, so any number may be active at once. Main thread only.
#pragma once

#include <glm/vec4.hpp>

#include "ads/ad_provider.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class ShowBanner : public Component {
  REFLECTED;

 public:
  BannerPosition bannerPosition = BannerPosition::Top;
  BannerSize bannerSize = BannerSize::Standard;
  glm::vec4 bannerBackgroundColor{0, 0, 0, 0};

  void Show() { SetEnabled(true); }
  void Hide() { SetEnabled(false); }
  // Moves the banner: the request is withdrawn and made again at the new place (whether or
  // not the component is enabled), so the count stays the same.
  void UpdateBannerPosition(BannerPosition position);
  void UpdateBannerPosition(int32_t position) {
    UpdateBannerPosition(static_cast<BannerPosition>(position));
  }
  // True is the bottom, false the top.
  void UpdateBannerPosition(bool bottom) {
    UpdateBannerPosition(bottom ? BannerPosition::Bottom : BannerPosition::Top);
  }

  void OnEnable() override;
  void OnDisable() override;
};

class PauseBanner : public Component {
  REFLECTED;

 public:
  void Pause() { SetEnabled(true); }
  void Resume() { SetEnabled(false); }

  void OnEnable() override;
  void OnDisable() override;
};

// On a stretched rectangle in the safe area: its margins become the banner's insets (in layout
// units) while a banner is displayed, and nothing otherwise.
class BannerSafeAreaLayoutGroup : public Component {
  REFLECTED;

 public:
  // The margins that leave the banner's area free; zero while no banner is displayed.
  glm::vec4 BannerMargins() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Relayout();
};
