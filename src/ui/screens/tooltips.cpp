/*
 * Places short messages beside widgets and takes them away again. ShowTooltip instantiates the
 * template under its target, SetSide turns the chosen side into edges that PlaceAxis writes to the
 * rectangle, and Init fills the text and starts ShowRoutine. Timed tooltips go on to FinishRoutine
 * by themselves, others through HideTooltip; both ways end in Deactivate, as does OnDisable, and
 * there the caller's callback fires. TooltipOnClickShower relies on that callback to accept the
 * next click. The tutorial hint runs apart from this, cancelling outdated waits by a ticket
 * number.
 */
#include "ui/screens/tooltips.h"

#include "core/input/input_wrapper.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "ui/animation/tweens.h"
#include "ui/canvas/canvas_group.h"
#include "ui/screens/screen_helpers.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"

REFLECT(TooltipSubcontroller, Component, FIELD(exactArrowDownRect), METHOD(HideTooltip));
REFLECT(TooltipOnClickShower, Component, FIELD(target), FIELD(side), FIELD(messageLocKey),
        FIELD(showDuration), METHOD(ShowTooltip));
REFLECT(TutorialTooltipController, Component, FIELD(startOnEnable), METHOD(Show));
REFLECT(UIPanelClipChangerFromRatio, Component, FIELD(ar_default_size), FIELD(ar_16_9_size),
        FIELD(ar_16_10_size), FIELD(ar_4_3_size), FIELD(ar_3_2_size), FIELD(ar_WVGA_800_480_size),
        FIELD(ar_FWVGA_854_480_size), FIELD(ar_WSVGA_1024_600_size), FIELD(ar_WXGA_1280_800_size));

using Side = TooltipSubcontroller::TooltipSide;

namespace {

struct Edge {
  float rel, off;
};

// One axis of a rectangle given by two edges relative to the target (0 its low edge, 1 its
// high edge) plus offsets in units. `down` is true for y: the layout's y grows downwards
// while the edges are given upwards.
void PlaceAxis(UiRect& r, int axis, Edge low, Edge high, bool down) {
  // Everything is read first and written back whole, so the axis not being placed passes through
  // with the values it had and SetSide can place x and y in turn.
  glm::vec2 amin = r.anchor_min, amax = r.anchor_max, pivot = r.pivot, pos = r.pos, size = r.size;
  glm::vec4 margin = r.margin;
  if (down) {
    // Upward edges to downward ones: the top edge is the low one.
    Edge top{1 - high.rel, -high.off}, bottom{1 - low.rel, -low.off};
    low = top;
    high = bottom;
  }
  // Both edges hang on one anchor, so position and size are explicit. For side Top at width 300
  // the y edges arrive here as {0, -275} and {0, 15}: pos is -275 and size 290, of which 15
  // overlap the target.
  if (low.rel == high.rel) {
    amin[axis] = amax[axis] = low.rel;
    pivot[axis] = 0;
    pos[axis] = low.off;
    size[axis] = high.off - low.off;
  } else {
    // The edges follow different anchors, so the box stretches with the target. Margins count
    // inwards, hence the negated offset at the high edge.
    amin[axis] = low.rel;
    amax[axis] = high.rel;
    margin[axis] = low.off;
    margin[axis + 2] = -high.off;
  }
  r.anchor = Anchor::custom;
  r.anchor_min = amin;
  r.anchor_max = amax;
  r.pivot = pivot;
  r.SetMargin(margin);
  r.SetSize(size);
  r.SetPos(pos);
}

}  // namespace

// Gives the name of the tooltip's child that is drawn for a side. The two exact sides share one
// box and differ only in the arrow, which SetSide switches.
const char* TooltipSubcontroller::SideName(Side side) {
  switch (side) {
    case Side::TopRight:
      return "TopRight";
    case Side::Left:
      return "Left";
    case Side::Right:
      return "Right";
    case Side::TopLeft:
      return "TopLeft";
    case Side::ExactNoArrow:
    case Side::ExactArrowDown:
      return "Exact";
    case Side::Top:
      return "Top";
    case Side::ResizableOneLine:
      return "ResizableOneLine";
    case Side::Bottom:
      return "Bottom";
  }
  return "Bottom";
}

// Returns null when there is no target or the template lacks this component; onFinish is then
// dropped without firing. The tooltip destroys itself when it ends, so whoever keeps the result
// must let go of it by then, as TooltipOnClickShower does in its callback.
TooltipSubcontroller* TooltipSubcontroller::ShowTooltip(UiRect* target, Side side,
                                                        const std::string& message, float duration,
                                                        Callback<> onFinish, int fontSize,
                                                        int overrideWidth) {
  if (!target || !target->GameObject()) return nullptr;
  Ptr<SceneObject> made = Resources::LoadTemplate(kTemplate)->Instantiate(target->GameObject());
  made->SetName("Tooltip");
  auto* tip = made->GetComponent<TooltipSubcontroller>();
  if (!tip) {
    Destroy(made.get());
    return nullptr;
  }
  // Drawn above the target's siblings.
  if (auto* r = made->GetComponent<UiRect>()) r->SetDepth(target->depth + 100);
  // SetSide only switches the chosen box on, so the boxes must all be off before it runs, or
  // others the template left active would show too.
  for (const auto& child : made->Children()) child->SetActive(false);
  tip->SetSide(target, side, overrideWidth);
  tip->Init(message, duration, std::move(onFinish), fontSize);
  return tip;
}

void TooltipSubcontroller::SetSide(UiRect* target, Side side, int overrideWidth) {
  float w = static_cast<float>(overrideWidth > 0 ? overrideWidth : 300);
  // Halved as an integer: a width of 301 gives 150 to each side, a box 300 wide.
  float half = static_cast<float>(static_cast<int>(w) / 2);
  if (SceneObject* box = GameObject()->Find(SideName(side))) box->SetActive(true);
  if (exactArrowDownRect) {
    exactArrowDownRect->GameObject()->SetActive(side == Side::ExactArrowDown);
  }
  UiRect* r = GetComponent<UiRect>();
  // These are the edges for Bottom, and cases below replace only what differs; TopRight keeps this
  // x. At width 300, x runs from 25 left of the target's centre to 275 right of it, and y from 275
  // below its bottom edge to 15 above. The width therefore sets the height as well.
  Edge l{0.5f, -25}, rt{0.5f, w - 25}, b{0, 25 - w}, t{0, 15};
  switch (side) {
    case Side::TopRight:
      b = {1, -15};
      t = {1, w - 25};
      break;
    case Side::Left:
      l = {0, 25 - w};
      rt = {0, 15};
      b = {0.5f, 25 - w};
      t = {0.5f, 25};
      break;
    case Side::Right:
      l = {1, -15};
      rt = {1, w - 25};
      b = {0.5f, 25 - w};
      t = {0.5f, 25};
      break;
    case Side::TopLeft:
      l = {0.5f, 25 - w};
      rt = {0.5f, 25};
      b = {1, -15};
      t = {1, w - 25};
      break;
    // Covers the target exactly, so overrideWidth has no effect here.
    case Side::ExactNoArrow:
    case Side::ExactArrowDown:
      l = {0, 0};
      rt = {1, 0};
      b = {0, 0};
      t = {1, 0};
      break;
    case Side::Top:
    case Side::ResizableOneLine:
      l = {0.5f, -half};
      rt = {0.5f, half};
      b = {1, -15};
      t = {1, w - 25};
      break;
    case Side::Bottom:
      break;
  }
  PlaceAxis(*r, 0, l, rt, false);
  PlaceAxis(*r, 1, b, t, true);
}

void TooltipSubcontroller::Init(const std::string& message, float duration, Callback<> onFinish,
                                int fontSize) {
  onFinish_ = std::move(onFinish);
  duration_ = duration;
  for (UiText* label : GameObject()->GetComponentsInChildren<UiText>(true)) {
    // Texts with other names keep what the template gave them.
    if (label->GameObject()->Name() != "Label") continue;
    label->SetText(message);
    if (fontSize != -1) label->size = static_cast<float>(fontSize);
  }
  StartRoutine(ShowRoutine());
}

// The duration counts from the end of the fade in, so 2 seconds means about 2.66 on screen with
// both fades. Zero goes straight on to the fade out.
Routine TooltipSubcontroller::ShowRoutine() {
  CanvasGroup* g = GetComponent<CanvasGroup>();
  if (!g) g = GameObject()->AddComponent<CanvasGroup>().get();
  g->SetAlpha(0);
  CanvasGroupExtension::CrossFadeAlpha(g, 0, 1, kFade, 0, {});
  // The threshold spares the wait from needing an exact 1, and a group that has gone ends it
  // instead of holding it for ever.
  co_await WaitUntil{[this] {
    auto* group = GetComponent<CanvasGroup>();
    return !group || group->Alpha() >= 0.99f;
  }};
  if (duration_ < 0) co_return;
  co_await Seconds{duration_};
  co_await FinishRoutine();
}

Routine TooltipSubcontroller::FinishRoutine() {
  if (finishing_) co_return;
  finishing_ = true;
  CanvasGroup* g = GetComponent<CanvasGroup>();
  // Starts from the alpha reached so far, so hiding during the fade in causes no jump to full.
  if (g) CanvasGroupExtension::CrossFadeAlpha(g, g->Alpha(), 0, kFade, 0, {});
  co_await WaitUntil{[this] {
    auto* group = GetComponent<CanvasGroup>();
    return !group || group->Alpha() <= 0.01f;
  }};
  Deactivate();
}

// Does nothing for a timed tooltip, which leaves by its own clock.
void TooltipSubcontroller::HideTooltip() {
  if (duration_ < 0) StartRoutine(FinishRoutine());
}

void TooltipSubcontroller::Deactivate() {
  // Ends once: by itself or when its screen goes, whichever comes first.
  if (gone_) return;
  // Must be set before SetActive(false), which runs OnDisable and so enters this method again.
  gone_ = true;
  // Taken into a local because the object is destroyed before the callback fires.
  Callback<> done = std::move(onFinish_);
  onFinish_.Clear();
  if (SceneObject* o = GameObject()) {
    o->SetActive(false);
    Destroy(o);
  }
  done.Fire();
}

// When the object is switched off from outside, the tooltip ends without a fade, and onFinish
// still fires.
void TooltipSubcontroller::OnDisable() {
  Deactivate();
}

// --- TooltipOnClickShower ---

void TooltipOnClickShower::Awake() {
  // Joins whatever button it is put on, beside that button's own `on_click`.
  UIExtensions::ListenClick(*GameObject(), {this, &TooltipOnClickShower::ShowTooltip});
}

void TooltipOnClickShower::ShowTooltip() {
  // Clicks are ignored while a tooltip is up; its finish callback clears the reference.
  if (tooltip_) return;
  if (!target) target = GetComponent<UiRect>();
  tooltip_ =
      TooltipSubcontroller::ShowTooltip(target.get(), side, Localize(messageLocKey), showDuration,
                                        {{this, [this] { tooltip_ = nullptr; }}}, -1, 300);
}

// --- TutorialTooltipController ---

void TutorialTooltipController::Awake() {
  tween_ = GetComponent<AutoAlphaCanvas>();
  if (tween_) {
    // Kept from playing by itself; FadeOut enables it when the hint has to go.
    tween_->runOnStart = false;
    tween_->SetEnabled(false);
  }
}

void TutorialTooltipController::OnEnable() {
  if (startOnEnable) StartRoutine(HideLater(++ticket_));
}

void TutorialTooltipController::Show() {
  SceneObject* o = GameObject();
  if (o->ActiveSelf()) return;
  o->SetActive(true);
  // With startOnEnable, activation may already have begun a wait through OnEnable. If that one
  // holds ticket 1, this takes 2, and the first wakes to find 1 is no longer current and leaves.
  StartRoutine(HideLater(++ticket_));
}

Routine TutorialTooltipController::HideLater(uint64_t ticket) {
  waiting_ = true;
  co_await Seconds{LIFETIME};
  if (ticket != ticket_) co_return;
  waiting_ = false;
  FadeOut();
}

void TutorialTooltipController::FadeOut() {
  // Input on later frames must not restart a fade under way. Without a tween the hint is not
  // hidden here at all.
  if (!tween_ || tween_->Playing()) return;
  tween_->SetEnabled(true);
  tween_->Play({{this, [this] {
                   if (SceneObject* o = GameObject()) o->SetActive(false);
                 }}});
}

void TutorialTooltipController::Update() {
  if (!InputWrapper::AnyInput()) return;
  ++ticket_;  // the wait is dropped
  waiting_ = false;
  FadeOut();
}

// --- UIPanelClipChangerFromRatio ---

void UIPanelClipChangerFromRatio::Awake() {
  auto* r = GetComponent<UiRect>();
  if (!r) return;
  using AspectRatioManager::AspectRatio;
  // Remains the choice for an unknown class. The size is picked only here, so a later change of
  // the display's shape does not alter it.
  glm::vec2 size = ar_default_size;
  switch (AspectRatioManager::aspectRatio()) {
    case AspectRatio::Ar_16_9:
      size = ar_16_9_size;
      break;
    case AspectRatio::Ar_16_10:
      size = ar_16_10_size;
      break;
    case AspectRatio::Ar_4_3:
      size = ar_4_3_size;
      break;
    case AspectRatio::Ar_3_2:
      size = ar_3_2_size;
      break;
    case AspectRatio::Ar_WVGA_800_480:
      size = ar_WVGA_800_480_size;
      break;
    case AspectRatio::Ar_FWVGA_854_480:
      size = ar_FWVGA_854_480_size;
      break;
    case AspectRatio::Ar_WSVGA_1024_600:
      size = ar_WSVGA_1024_600_size;
      break;
    case AspectRatio::Ar_WXGA_1280_800:
      size = ar_WXGA_1280_800_size;
      break;
    case AspectRatio::Unknown:
      break;
  }
  // The centre stays: with a centred pivot a new size grows around it.
  r->clip = true;
  r->SetSize(size);
}
