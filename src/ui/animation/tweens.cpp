/*
 * Runs timed property changes on the clock in AutoAnimation and writes the result through each
 * kind's Apply. Play sets timeSpent_ to 0 and applies the start value; Update then hands each
 * frame's step to Advance, which turns time into progress, progress into a curve value and passes
 * that to Apply. A negative timeSpent_ means idle. Kinds with curves per axis shape the value a
 * second time. Targets left empty are looked up on the object when first needed.
 */
#include "ui/animation/tweens.h"

#include "engine/runtime/optional_reference.h"
#include "ui/canvas/mesh_image.h"

#include <algorithm>

#include "engine/runtime/format.h"
#include "engine/runtime/random.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "ui/canvas/canvas_group.h"
#include "ui/text/ui_format.h"

REFLECT(IAnimation, Component);
REFLECT(LoopableAnimation, IAnimation, FIELD(animationName), FIELD(loop));
REFLECT(AutoAnimation, LoopableAnimation, FIELD(runOnStart), FIELD(ignoreTimeScale), FIELD(time),
        FIELD(changeCurve), FIELD(syncRandomDelay), FIELD(delay), FIELD(Sounds), METHOD(Stop));
REFLECT(AutoAlphaCanvas, AutoAnimation, FIELD(target), FIELD(from), FIELD(to));
REFLECT(AutoColor, AutoAnimation, FIELD(target), FIELD(grabColorFrom), FIELD(IgnoreAlpha),
        FIELD(from), FIELD(to), FIELD(algorithm));
REFLECT(AutoCount, AutoAnimation, FIELD(from), FIELD(to), FIELD(currency), FIELD(label));
REFLECT(AutoPosition, AutoAnimation, OPTIONAL(target), FIELD(from), FIELD(to), FIELD(xCurve),
        FIELD(yCurve));
REFLECT(AutoRotation, AutoAnimation, FIELD(target), FIELD(from), FIELD(to));
REFLECT(AutoScale, AutoAnimation, FIELD(target), FIELD(from), FIELD(to), FIELD(xCurve),
        FIELD(yCurve));
REFLECT(AutoTimeScale, AutoAnimation, FIELD(from), FIELD(to));
REFLECT(AutoAnimationCode, AutoAnimation);
REFLECT(AutoPosition3D, AutoAnimation, FIELD(From), FIELD(To), FIELD(xCurve), FIELD(yCurve),
        FIELD(zCurve));
REFLECT(AutoPositionBezier, AutoAnimation, FIELD(Path), METHOD(ResetPath));
REFLECT(AutoUV, AutoAnimation, FIELD(target), FIELD(from), FIELD(to));

namespace {

// Red is the top byte and alpha the lowest, so 0x000000FF gives {0, 0, 0, 1}.
glm::vec4 Channels(UiColor c) {
  return {((c.rgba >> 24) & 0xFF) / 255.0f, ((c.rgba >> 16) & 0xFF) / 255.0f,
          ((c.rgba >> 8) & 0xFF) / 255.0f, (c.rgba & 0xFF) / 255.0f};
}

// Clamping keeps a sum such as 0.8 + 0.5 at 255, so it cannot spill into the next channel. Adding
// 0.5 rounds to the nearest byte.
UiColor Pack(glm::vec4 v) {
  auto b = [](float f) { return static_cast<uint32_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return UiColor{(b(v.x) << 24) | (b(v.y) << 16) | (b(v.z) << 8) | b(v.w)};
}

}  // namespace

// --- AutoAnimation ---

void AutoAnimation::Start() {
  StartHook();
}

void AutoAnimation::StartHook() {
  if (runOnStart) Play({});
}

void AutoAnimation::Play(Callback<> onFinish) {
  callback_ = std::move(onFinish);
  // One draw from 0 to `delay` goes to every AutoAnimation on the object, this one included,
  // replacing their own delays so they begin together. Clearing the flags keeps the next Play from
  // drawing again.
  if (syncRandomDelay) {
    float drawn = Random::Shared().Range(0.0f, delay);
    for (AutoAnimation* a : GameObject()->GetComponents<AutoAnimation>()) {
      a->delay = drawn;
      a->syncRandomDelay = false;
    }
  }
  timeSpent_ = 0;
  SoundUtils::CacheExpired(&Sounds, playedSounds_);
  // The start value shows at once, even while a delay is still running.
  Apply(changeCurve.Evaluate(0));
}

// The clock goes idle before the callback fires, so a Play made inside the callback stays in
// force. Called while idle, it still applies the end value and fires a pending callback.
void AutoAnimation::Stop() {
  Apply(changeCurve.Evaluate(1));
  timeSpent_ = -1;
  FireCallback();
}

void AutoAnimation::Cancel(bool finalize) {
  if (finalize) Apply(changeCurve.Evaluate(1));
  timeSpent_ = -1;
}

void AutoAnimation::Sample(float progress) {
  Apply(changeCurve.Evaluate(progress));
}

// The callback leaves the member before it runs, so it fires once and may call Play with a new
// callback that is not cleared afterwards.
void AutoAnimation::FireCallback() {
  Callback<> c = std::move(callback_);
  callback_.Clear();
  c.Fire();
}

// Leaves out the name, sounds, callback and run state. The delay copied is what remains of it,
// since Advance counts it down in place.
void AutoAnimation::CopyProps(const AutoAnimation& o) {
  changeCurve = o.changeCurve;
  runOnStart = o.runOnStart;
  time = o.time;
  delay = o.delay;
  loop = o.loop;
  syncRandomDelay = o.syncRandomDelay;
  ignoreTimeScale = o.ignoreTimeScale;
}

void AutoAnimation::Update() {
  Runtime* rt = Runtime::Current();
  if (!rt) return;
  Advance(static_cast<float>(ignoreTimeScale ? rt->UnscaledDeltaTime() : rt->DeltaTime()));
}

void AutoAnimation::Advance(float step) {
  if (step >= 0.2f) step = 0.03f;
  // The step that uses up the delay does not count towards the run: with a delay of 0.05 s and
  // steps of 0.03 s, the run's clock first moves on the third step.
  if (delay > 0) {
    delay -= step;
    return;
  }
  if (timeSpent_ < 0) return;
  timeSpent_ += step;
  float progress = time > 0 ? std::clamp(timeSpent_ / time, 0.0f, 1.0f) : 1.0f;
  Apply(changeCurve.Evaluate(progress));
  SoundUtils::Play(&Sounds, playedSounds_ ? &*playedSounds_ : nullptr, timeSpent_);
  if (timeSpent_ >= time) {
    const bool again = loop && time > 0;
    // A loop keeps the overshoot: 0.51 s spent of 0.5 s leaves 0.01 s for the next round.
    timeSpent_ = again ? timeSpent_ - time : -1;
    if (again) SoundUtils::CacheExpired(&Sounds, playedSounds_);
    // Comes last so that a Play from the callback is not undone. In a loop it fires after the
    // first round; later rounds find it cleared unless a new one was set.
    FireCallback();
  }
}

// --- AutoAlphaCanvas ---

CanvasGroup* AutoAlphaCanvas::Target() {
  if (!target) target = GetComponent<CanvasGroup>();
  // Even Current, which only reads the alpha, may add a component this way.
  if (!target && GameObject()) target = GameObject()->AddComponent<CanvasGroup>().get();
  return target.get();
}

void AutoAlphaCanvas::Play(float fromAlpha, float toAlpha, Callback<> onFinish) {
  from = fromAlpha;
  to = toAlpha;
  AutoAnimation::Play(std::move(onFinish));
}

float AutoAlphaCanvas::Current() {
  CanvasGroup* g = Target();
  return g ? g->Alpha() : 0;
}

void AutoAlphaCanvas::Apply(float k) {
  if (CanvasGroup* g = Target()) g->SetAlpha(LerpUnclamped(from, to, k));
}

// --- AutoColor ---

UiGraphic* AutoColor::Target() {
  if (!target) target = GetComponent<UiGraphic>();
  return target.get();
}

// Both colours are read before the base hook, which may Play and so Apply at once; read later,
// `original` could be a colour this animation wrote.
void AutoColor::StartHook() {
  if (grabColorFrom) {
    from = grabColorFrom->Color();
    if (IgnoreAlpha) from.rgba |= 0xFF;
  }
  if (UiGraphic* g = Target()) original = g->Color();
  AutoAnimation::StartHook();
}

// Mixes with `original`, not the colour on show, so frames do not pile up. With Multiply, an
// original channel of 0.4 and ends of 1 and 0.5 run from 0.4 to 0.2, alpha included.
void AutoColor::Apply(float k) {
  UiGraphic* g = Target();
  if (!g) return;
  glm::vec4 f = Channels(from), t = Channels(to), o = Channels(original);
  glm::vec4 a = f, b = t;
  if (algorithm == ColorAlgorithm::Add) {
    a = f + o;
    b = t + o;
  } else if (algorithm == ColorAlgorithm::Multiply) {
    a = f * o;
    b = t * o;
  }
  float c = std::clamp(k, 0.0f, 1.0f);
  g->SetColor(Pack(a + (b - a) * c));
}

// --- AutoCount ---

UiText* AutoCount::Label() {
  if (!label) label = GetComponent<UiText>();
  return label.get();
}

AutoCount* AutoCount::Count(int fromValue, int toValue) {
  from = fromValue;
  to = toValue;
  // Called for its lookup: Shown is const and cannot search for the label itself.
  Label();
  return this;
}

AutoCount* AutoCount::CountAsCurrency(int fromValue, int toValue, CountCurrency c) {
  Count(fromValue, toValue);
  currency = c;
  // Pattern and currency exclude each other, and Apply tests the currency first.
  format_.reset();
  return this;
}

void AutoCount::SetNumericFormat(std::string integral, std::string fractional) {
  format_ = std::make_unique<NumericString>(integral, fractional);
  currency = CountCurrency::None;
}

const std::string& AutoCount::Shown() const {
  static const std::string empty;
  return label ? label->Text() : empty;
}

void AutoCount::Apply(float k) {
  UiText* t = Label();
  if (!t) return;
  // In double: single precision would end a count above 16,777,216 (a rich player's balance)
  // on a neighbouring number instead of the amount itself.
  const double share = k;
  // Cut towards zero, not rounded: 0 to 10 at 0.59 shows 5.
  auto n = static_cast<int64_t>((1 - share) * from + share * to);
  if (currency != CountCurrency::None) {
    const char* mark =
        currency == CountCurrency::CASH ? UiFormat::CASH_ICON_SDF : UiFormat::GOLD_ICON_SDF;
    t->SetText(std::string(mark) + " " + Format(UiFormat::PRICE_FORMAT, n));
  } else if (format_) {
    format_->SetValue(n);
    t->SetText(format_->ToString(&t->Text()));
  } else {
    t->SetText(std::to_string(n));
  }
}

// --- Positions, rotation, scale, time scale ---

UiRect* AutoPosition::Target() {
  if (!target) target = GetComponent<UiRect>();
  return target.get();
}

void AutoPosition::Init(UiRect* rect, glm::vec2 fromPos, glm::vec2 toPos, float duration) {
  target = rect;
  from = fromPos;
  to = toPos;
  // The default of -1 keeps the time already set, while 0 makes the run end in one step.
  if (duration >= 0) time = duration;
}

void AutoPosition::InitWorldPositions(UiRect* fromPlace, UiRect* toPlace) {
  UiRect* t = Target();
  if (!t || !fromPlace || !toPlace) return;
  if (UiCanvas* canvas = t->Canvas()) canvas->Rebuild();
  // A move of the position turns into a move on the canvas through the parent's scale and
  // rotation alone.
  ui::Affine parent = t->ParentRect() ? t->ParentRect()->ToCanvas() : ui::Affine{};
  // Only differences between centres go through the inverse, so the parent's place must not be
  // added. Under a parent scaled by 2, a centre 100 units to the right moves the position by 50.
  parent.tx = parent.ty = 0;
  const ui::Affine back = parent.Inverse();
  const glm::vec2 centre = t->WorldRect().Center();
  auto place = [&](const UiRect& r) {
    return t->Pos() + back.Apply(r.WorldRect().Center() - centre);
  };
  from = place(*fromPlace);
  to = place(*toPlace);
}

void AutoPosition::Apply(float k) {
  if (UiRect* r = Target()) {
    r->SetPos({LerpUnclamped(from.x, to.x, xCurve.Evaluate(k)),
               LerpUnclamped(from.y, to.y, yCurve.Evaluate(k))});
  }
}

void AutoRotation::Apply(float k) {
  if (!target) target = GetComponent<UiRect>();
  if (target) target->SetRotation(LerpUnclamped(from, to, k));
}

void AutoScale::Apply(float k) {
  if (!target) target = GetComponent<UiRect>();
  if (target) {
    target->SetScale({LerpUnclamped(from.x, to.x, xCurve.Evaluate(k)),
                      LerpUnclamped(from.y, to.y, yCurve.Evaluate(k))});
  }
}

void AutoPosition3D::Apply(float k) {
  GameObject()->SetPosition({LerpUnclamped(From.x, To.x, xCurve.Evaluate(k)),
                             LerpUnclamped(From.y, To.y, yCurve.Evaluate(k)),
                             LerpUnclamped(From.z, To.z, zCurve.Evaluate(k))});
}

void AutoPositionBezier::Awake() {
  if (Path.PointsCount() == 0) ResetPath();
}

void AutoPositionBezier::ResetPath() {
  // The path is laid out in the space that Apply writes to, so both must choose between rectangle
  // and world position alike.
  if (UiRect* r = GetComponent<UiRect>()) {
    Path.ResetPath({r->Pos(), 0}, 50);
  } else {
    Path.ResetPath(GameObject()->Position(), 1);
  }
}

void AutoPositionBezier::Apply(float k) {
  const glm::vec3 p = Path.Lerp01(k);
  if (UiRect* r = GetComponent<UiRect>()) {
    r->SetPos({p.x, p.y});
  } else {
    GameObject()->SetPosition(p);
  }
}

void AutoUV::Apply(float k) {
  if (!target) target = GetComponent<MeshImage>();
  if (MeshImage* image = target.get()) {
    image->SetSpriteRect({LerpUnclamped(from.x, to.x, k), LerpUnclamped(from.y, to.y, k),
                          LerpUnclamped(from.z, to.z, k), LerpUnclamped(from.w, to.w, k)});
  }
}

AutoTimeScale* AutoTimeScale::Init(float fromScale, float toScale) {
  from = fromScale;
  to = toScale;
  return this;
}

// The clamp holds an overshooting curve within the two scales: from 1 to 0, a value of 1.1 gives
// 0, not -0.1. Unless ignoreTimeScale is set, the run is timed by the clock it changes.
void AutoTimeScale::Apply(float k) {
  if (Runtime* rt = Runtime::Current())
    rt->SetTimeScale(from + std::clamp(k, 0.0f, 1.0f) * (to - from));
}
