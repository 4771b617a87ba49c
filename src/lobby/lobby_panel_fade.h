// A panel of the lobby that fades in as the paged scroll nears one page, `homePageIdx`, and is
// fully there (and takes presses) only on it. The fade is computed every frame from the scroll
// view's horizontal position, so swipes and glides alike carry the panel with them. With
// `disableOnZeroAlpha` the panel's object is off while it is fully faded out; the component
// then belongs on an object that stays on, such as the scroll view. Main thread only.
#pragma once

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class CanvasGroup;
class ScrollSnapRect;
class UiScrollRect;

class LobbyPanelFade : public Component {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiScrollRect> scrollView;
  Ref<CanvasGroup> canvasGroup;
  bool disableOnZeroAlpha = false;
  int homePageIdx = 2;

  // The panel's alpha for a horizontal position x (0 at the first page, 1 at the last) of a
  // scroll of `pages` pages.
  static float AlphaFor(float x, int pages, int homePageIdx);

  void Start() override;
  void Update() override;

 private:
  Ref<ScrollSnapRect> snap_;
};
