// The top panel's slot for the banner ad: sized to the banner (plus room for its close button)
// while one is shown, hidden otherwise, with the panel's safe-area group switched along. A
// banner taller than the panel makes the panel as tall as the banner. Sizes arrive in screen
// pixels and are turned into layout units by the canvas scale. Main thread only.
#pragma once

#include <glm/vec2.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class BannerSafeAreaLayoutGroup;
class UiRect;

class BannerAdLayoutController : public Component {
  REFLECTED;

 public:
  // Extra width for the banner's close button, in pixels.
  static constexpr float Banner_Close_Banner_Offset = 30;

  // Set from the template. The content and safe-area group may be left out.
  Ref<UiRect> contentRect;
  Ref<UiRect> topPanelRect;
  Ref<BannerSafeAreaLayoutGroup> bannerSafeAreaLayoutGroup;
  Ref<UiRect> bannerObject;

  // The banner is shown at this size (pixels); a zero size keeps the slot hidden.
  void ResizeBanner(glm::vec2 bannerSize);
  void HideBanner();

 private:
  float ScaleFactor() const;
  void SetSafeAreaEnabled(bool enabled);
};
