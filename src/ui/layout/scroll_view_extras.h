// Two helpers on a toolkit scroll view: one scrolls its content upward by itself until all of
// it has passed (credits, news) and reports the end; the other moves it with the pad's left
// stick.
//
//   components:
//     TkScrollView: {movement: vertical}
//     UIScrollViewAutoScroller: {speed: 0.5, delayBeforeFinish: 5}
//
// Main thread only.
#pragma once

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"

class TkScrollView;

class UIScrollViewAutoScroller : public Component {
  REFLECTED;

 public:
  float speed = 0.5f;  // units per frame
  float delayBeforeFinish = 5;
  Event<> OnScrollFinish;
  float ToY() const { return to_y_; }

  void Start() override;

 private:
  Routine Scroll();
  Ref<TkScrollView> scroll_view_;
  float to_y_ = 0;
};

class UIScrollViewGamepadNavigation : public Component {
  REFLECTED;

 public:
  float coefficient = 5;
  bool invertX = false, invertY = false;

  void Awake() override;
  void Update() override;

 private:
  Ref<TkScrollView> scroll_view_;
};
