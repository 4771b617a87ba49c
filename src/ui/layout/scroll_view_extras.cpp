/*
 * Drives a toolkit scroll view from code in two ways. The auto scroller works out a target height
 * in Start and lets a routine step towards it once a frame; the gamepad helper reads the stick in
 * each Update and moves along the axes the view allows.
 */
#include "ui/layout/scroll_view_extras.h"

#include <cmath>
#include <limits>

#include "core/device/system_tools.h"
#include "core/injector.h"
#include "core/input/gamepad_input.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_scroll_view.h"
#include "ui/screens/ui_manager.h"

REFLECT(UIScrollViewAutoScroller, Component, FIELD(speed), FIELD(delayBeforeFinish));
REFLECT(UIScrollViewGamepadNavigation, Component, FIELD(coefficient), FIELD(invertX),
        FIELD(invertY));

void UIScrollViewAutoScroller::Start() {
  scroll_view_ = GameObject()->GetComponent<TkScrollView>();
  TkScrollView* s = scroll_view_.get();
  if (!s) return;
  const glm::vec4 b = s->Bounds();
  // The target is the content height less the starting y: bounds from -300 to 500 with a start at
  // 100 give 800 - 100 = 700.
  to_y_ = (b.w - b.y) - GameObject()->LocalPosition().y;
  StartRoutine(Scroll());
}

Routine UIScrollViewAutoScroller::Scroll() {
  // The loop ends when this object's y reaches the target, so speed has to carry it upwards. If
  // the scroll view goes away first, the routine stops without firing OnScrollFinish.
  while (GameObject()->LocalPosition().y < to_y_) {
    TkScrollView* s = scroll_view_.get();
    if (!s) co_return;
    s->MoveRelative({0, speed, 0});
    co_await NextFrame{};
  }
  if (delayBeforeFinish > 0) co_await Seconds{delayBeforeFinish};
  OnScrollFinish.Fire();
}

void UIScrollViewGamepadNavigation::Awake() {
  Ptr<SystemTools> tools = DependencyInjector::Resolve<SystemTools>();
  // The pad is looked for once, here: with none present the component removes itself, and one
  // connected later is not picked up.
  if (!tools || !tools->IsGamepadPresent()) {
    SetEnabled(false);
    Destroy(this);
    return;
  }
  scroll_view_ = GameObject()->GetComponent<TkScrollView>();
}

void UIScrollViewGamepadNavigation::Update() {
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  TkScrollView* s = scroll_view_.get();
  if (!s || !ui || !ui->IsInputEnabled()) return;
  glm::vec2 v = GamepadInput::GetLeftStickAxis();
  if (invertX) v.x = -v.x;
  if (invertY) v.y = -v.y;
  // The smallest positive float as threshold lets any non-zero stick value through, so no dead
  // zone is applied here.
  constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
  switch (s->movement) {
    case TkMovement::horizontal:
      // The step is per Update and not scaled by time: a stick at 0.4 with coefficient 5 moves the
      // view by 2.
      if (std::abs(v.x) >= kEpsilon) s->MoveRelative({v.x * coefficient, 0, 0});
      break;
    case TkMovement::vertical:
      if (std::abs(v.y) >= kEpsilon) {
        s->MoveRelative({0, v.y * coefficient, 0});
        s->RestrictWithinBounds(true);
      }
      break;
    default:
      if (std::abs(v.x) >= kEpsilon || std::abs(v.y) >= kEpsilon) {
        s->MoveRelative({v.x * coefficient, v.y * coefficient, 0});
      }
      break;
  }
}
