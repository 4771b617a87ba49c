/*
 * Runs toolkit tweens on TkTween's clock: each Begin finds or adds its tween on the object, stores
 * the end values and calls Restart, and OnUpdate turns the share of the run into an alpha, a
 * number, an offset or a fill. The end values must be stored before Restart, because a run without
 * time is sampled inside it. Begin reuses the tween of its kind already on the object, so a second
 * call redirects it instead of adding a rival.
 */
#include "ui/animation/toolkit_tweens.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "core/extensions/object_extensions.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_label.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_text.h"

REFLECT(TweenAlphaPingPong, TkTween, FIELD(count), FIELD(countPassed), FIELD(from), FIELD(to));
REFLECT(TweenLabelScaleAndDigits, TkTween, FIELD(label), FIELD(minScale), FIELD(maxScale),
        FIELD(scaleFactorPiece), FIELD(startNum), FIELD(targetNum));
REFLECT(TweenSpriteFillAmount, TkTween, FIELD(from), FIELD(to));
REFLECT(TweenPanelOffset, TkTween, FIELD(panel), FIELD(OffsetFrom), FIELD(OffsetTo));

namespace {

// Restarts a tween of type T on the object (reusing the one there), as the toolkit's own
// Begin does: from the start, once, forward; sampled at its end at once when it has no time.
template <class T>
T* Restart(SceneObject* object, float duration) {
  T* t = object->GetComponent<T>();
  if (!t) t = object->AddComponent<T>().get();
  t->duration = duration;
  t->style = TkTweenStyle::once;
  if (duration <= 0) {
    t->Sample(1, true);
    t->SetEnabled(false);
    return t;
  }
  t->Play(true);
  t->ResetToBeginning();
  return t;
}

}  // namespace

TweenAlphaPingPong* TweenAlphaPingPong::Begin(SceneObject* object, float step_duration, int count) {
  if (!object) return nullptr;
  auto* t = object->GetComponent<TweenAlphaPingPong>();
  if (!t) t = object->AddComponent<TweenAlphaPingPong>().get();
  t->count = count;
  t->from = 0;
  t->to = 1;
  return Restart<TweenAlphaPingPong>(object, static_cast<float>(count) * step_duration);
}

// The whole part of f * count is the step, the rest the way through it. In a first run with count
// 4 and f 0.3 that is 1.2: step 1 has swapped the ends to 1 and 0, so the alpha is 1 - 0.2 = 0.8.
void TweenAlphaPingPong::OnUpdate(float f, bool) {
  const float steps = f * static_cast<float>(count);
  const int step = static_cast<int>(std::floor(steps));
  if (step != countPassed) {
    countPassed = step;
    from = to;
    // Any `to` other than 1, such as 0.5, becomes 1 at its first swap.
    to = std::abs(to - 1) <= std::numeric_limits<float>::epsilon() ? 0.0f : 1.0f;
  }
  const float a = std::clamp(from + (to - from) * (steps - static_cast<float>(step)), 0.0f, 1.0f);
  if (!widget_) widget_ = GameObject()->GetComponent<TkWidget>();
  if (TkWidget* w = widget_.get()) w->SetAlpha(a);
}

namespace {

// `aim` sets one label and clears the other: a reused tween may still hold the other kind, and
// OnUpdate prefers the toolkit label.
TweenLabelScaleAndDigits* BeginCount(SceneObject* object, float total_duration,
                                     float scale_duration, float min_scale, float max_scale,
                                     int start, int target,
                                     const std::function<void(TweenLabelScaleAndDigits&)>& aim) {
  auto* t = object->GetComponent<TweenLabelScaleAndDigits>();
  if (!t) t = object->AddComponent<TweenLabelScaleAndDigits>().get();
  aim(*t);
  t->minScale = min_scale;
  t->maxScale = max_scale;
  t->startNum = start;
  t->targetNum = target;
  // 0.25 s of a 1 s run gives 0.25, so four swings fit. A total of 0 takes 1 to avoid dividing by
  // zero.
  t->scaleFactorPiece = total_duration != 0 ? scale_duration / total_duration : 1;
  return Restart<TweenLabelScaleAndDigits>(object, total_duration);
}

}  // namespace

TweenLabelScaleAndDigits* TweenLabelScaleAndDigits::Begin(TkLabel* label, float total_duration,
                                                          float scale_duration, float min_scale,
                                                          float max_scale, int start, int target) {
  if (!label) return nullptr;
  return BeginCount(label->GameObject(), total_duration, scale_duration, min_scale, max_scale,
                    start, target, [label](TweenLabelScaleAndDigits& t) {
                      t.label = label;
                      t.canvasLabel = nullptr;
                    });
}

TweenLabelScaleAndDigits* TweenLabelScaleAndDigits::Begin(UiText* label, float total_duration,
                                                          float scale_duration, float min_scale,
                                                          float max_scale, int start, int target) {
  if (!label) return nullptr;
  return BeginCount(label->GameObject(), total_duration, scale_duration, min_scale, max_scale,
                    start, target, [label](TweenLabelScaleAndDigits& t) {
                      t.label = nullptr;
                      t.canvasLabel = label;
                    });
}

void TweenLabelScaleAndDigits::OnUpdate(float f, bool is_finished) {
  TkLabel* l = label.get();
  UiText* c = canvasLabel.get();
  if (!l && !c) return;
  SceneObject* o = l ? l->GameObject() : c->GameObject();
  auto setScale = [o, l](float s) {
    if (l) {
      TransformExtensions::SetLocalXYScale(o, s);
    } else {
      tk::SetScaleOf(*o, {s, s, 1});
    }
  };
  auto setText = [l, c](const std::string& text) {
    if (l) {
      l->SetText(text);
    } else {
      c->SetText(text);
    }
  };
  // Writes the exact end state; an odd number of swings would otherwise leave the label at
  // maxScale.
  if (is_finished) {
    setScale(minScale);
    setText(std::to_string(targetNum));
    return;
  }
  const float share = std::clamp(f, 0.0f, 1.0f);
  // Rounded to the nearest whole number: 10 to 250 at a share of 0.5 shows 130.
  const double shown = std::nearbyint(static_cast<double>(startNum) +
                                      static_cast<double>(targetNum - startNum) * share);
  setText(std::to_string(static_cast<long long>(shown)));
  // No swing length means no pulsing, and the division below needs a positive one.
  if (scaleFactorPiece <= 0) return;
  // Even swings go from minScale to maxScale, odd ones back. With a piece of 0.25, scales 1 and
  // 1.2 and f 0.3, k is 1, within is 0.2 and the scale is 1.2 - 0.2 * 0.2 = 1.16.
  const int k = static_cast<int>(std::floor(f / scaleFactorPiece));
  const float within = std::clamp((f - k * scaleFactorPiece) / scaleFactorPiece, 0.0f, 1.0f);
  setScale(k % 2 == 0 ? minScale + (maxScale - minScale) * within
                      : maxScale + (minScale - maxScale) * within);
}

TweenPanelOffset* TweenPanelOffset::Begin(TkPanel* p, float duration, glm::vec2 target) {
  if (!p) return nullptr;
  SceneObject* object = p->GameObject();
  auto* t = object->GetComponent<TweenPanelOffset>();
  // Lets a caller repeat a request every frame without restarting the move; the new duration is
  // ignored then.
  if (t && t->Enabled() && t->OffsetTo == target) return t;
  if (!t) t = object->AddComponent<TweenPanelOffset>().get();
  t->panel = p;
  // Starts from the panel's present offset, so a new target in mid-run causes no jump.
  t->OffsetFrom = p->ClipOffset();
  t->OffsetTo = target;
  return Restart<TweenPanelOffset>(object, duration);
}

TweenPanelOffset* TweenPanelOffset::Begin(SceneObject* object, float duration, glm::vec2 target) {
  return object ? Begin(object->GetComponent<TkPanel>(), duration, target) : nullptr;
}

void TweenPanelOffset::OnUpdate(float f, bool is_finished) {
  TkPanel* p = panel.get();
  if (!p) return;
  const glm::vec2 offset =
      is_finished ? OffsetTo : OffsetFrom + (OffsetTo - OffsetFrom) * std::clamp(f, 0.0f, 1.0f);
  p->SetClipOffset(offset);
  // Must go with the clip offset to keep the window in place: an offset of {0, 300} puts the
  // object at {0, -300}. Its z becomes 0.
  p->GameObject()->SetLocalPosition({-offset.x, -offset.y, 0});
}

TweenSpriteFillAmount* TweenSpriteFillAmount::Begin(SceneObject* object, float duration,
                                                    float fill) {
  if (!object) return nullptr;
  auto* sprite = object->GetComponent<TkSprite>();
  auto* t = object->GetComponent<TweenSpriteFillAmount>();
  if (!t) t = object->AddComponent<TweenSpriteFillAmount>().get();
  // Starts from the fill on show. Without a sprite the tween still runs, but OnUpdate changes
  // nothing.
  t->from = sprite ? sprite->FillAmount() : 0;
  t->to = fill;
  return Restart<TweenSpriteFillAmount>(object, duration);
}

void TweenSpriteFillAmount::OnUpdate(float f, bool) {
  if (auto* sprite = GameObject()->GetComponent<TkSprite>()) {
    sprite->SetFillAmount(from + (to - from) * std::clamp(f, 0.0f, 1.0f));
  }
}
