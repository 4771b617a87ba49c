/*
 * Gives interface animations one play protocol and builds fades, scaling, a booster fill, a prize
 * box opening and an animated button on it. Play stores the handlers, sets the playing flag and
 * calls DoPlay; a run that reaches its end calls InvokeOnFinished, which clears the flag and fires
 * the stored handlers. Stop ends a run as well but drops the handlers first, so whoever waits for
 * the finish hears nothing. A parent can play its children and learn of their end through
 * ChildFinished, and the button fires its actions before and after an animation.
 */
#include "ui/animation/qor_animations.h"

#include <cmath>

#include "core/extensions/object_extensions.h"
#include "core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/toolkit/tk_tween.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "ui/animation/toolkit_tweens.h"

REFLECT(QorAnimationAbstract, Component, METHOD(PlayMenu), METHOD(Stop));
REFLECT(QorAnimationAlpha, QorAnimationAbstract, FIELD(targetRect), FIELD(Delay), FIELD(Duration),
        FIELD(ValueStart), FIELD(ValueEnd), FIELD(Curve), FIELD(AutoPlayOn),
        FIELD(PlayChildAnimations));
REFLECT(QorAnimationScale, QorAnimationAbstract, FIELD(scaleCurve), FIELD(alphaCurve),
        FIELD(duration));
REFLECT(QorAnimationUCBooster, QorAnimationAbstract, FIELD(ProgressSprite), FIELD(Duration));
REFLECT(QorAnimationUCPrizeBox, QorAnimationAbstract, FIELD(mainGO), FIELD(shadowGO),
        FIELD(labelGO), FIELD(boxCenterGO), FIELD(grayBoxGO), FIELD(whitePartLeftGO),
        FIELD(whitePartRightGO), FIELD(whitePartTopGO), FIELD(fillHexGO),
        FIELD(finalAlphaAnimation), FIELD(fillHexSprite));
REFLECT(UIButtonAnimated, Component, FIELD(ParentTransform), FIELD(OnPressVisibleGO),
        FIELD(Animation), METHOD(OnPress), METHOD(OnClick));
REFLECT(ForwardBackwardUCBoosterAnimationBinding, ToolkitBindingExtended);

namespace {
std::string DisplayName(const Component* c) {
  return c ? c->GameObject()->Name() + " (" + std::string(c->Type().Name()) + ")" : "none";
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Protocol

TkWidget* QorAnimationAbstract::Widget() {
  if (!widget_) widget_ = GameObject()->GetComponent<TkWidget>();
  return widget_.get();
}

void QorAnimationAbstract::Play(bool forward, std::optional<AnimationHandler> on_animation_finished,
                                std::optional<Event<>::Handler> on_finished) {
  // Stop clears the handlers, so it has to come before the new ones are added.
  if (playing_) Stop();
  if (on_animation_finished) OnAnimationFinished += std::move(*on_animation_finished);
  if (on_finished) OnFinished += std::move(*on_finished);
  // Set before DoPlay, which may finish the run before it returns.
  playing_ = true;
  DoPlay(forward);
}

void QorAnimationAbstract::Stop() {
  StopAllRoutines();
  // Cleared before DoStop, because the fade's DoStop calls InvokeOnFinished, which must then find
  // nothing to fire.
  OnAnimationFinished.Clear();
  OnFinished.Clear();
  playing_ = false;
  DoStop();
}

void QorAnimationAbstract::OnDestroy() {
  Stop();
}

void QorAnimationAbstract::InvokeOnFinished() {
  // The flag drops before the handlers run: a parent's ChildFinished, called from here, tests
  // Playing() on its children, this one included.
  playing_ = false;
  if (OnAnimationFinished)
    Event<QorAnimationAbstract*>::ClearAndCallCopy(OnAnimationFinished, this);
  if (OnFinished) Event<>::ClearAndCallCopy(OnFinished);
}

Routine QorAnimationAbstract::DelayedPlay() {
  co_await Seconds{0.5};
  Play(true);
}

void QorAnimationAbstract::PlayMenu() {
  // A Stop within the half second calls the play off, as it ends the routines.
  StartRoutine(DelayedPlay());
}

void QorAnimationAbstract::CacheChildren() {
  for (const auto& c : Children) {
    // One dead reference discards the whole list, and the lookup below starts afresh.
    if (!c.get()) {
      Children.clear();
      break;
    }
  }
  if (!Children.empty()) return;
  // The lookup adds a single child, so several play together only when Children was filled
  // elsewhere.
  auto* first = static_cast<QorAnimationAbstract*>(ObjectExtensions::SlowlyGetFirstChildByType(
      GameObject(), QorAnimationAbstract::StaticType(), true));
  if (first) Children.emplace_back(first);
}

void QorAnimationAbstract::PlayChildren(bool forward, Callback<QorAnimationAbstract*> on_finished) {
  CacheChildren();
  if (Children.empty()) {
    on_finished.Fire(this);
    return;
  }
  children_on_finish_ = std::move(on_finished);
  // While this is set, a child that finishes inside its own Play cannot end the group before its
  // siblings have started.
  children_finish_locked_ = true;
  const std::vector<Ref<QorAnimationAbstract>> children = Children;
  for (const auto& c : children) {
    QorAnimationAbstract* child = c.get();
    if (!child) continue;
    Log::Info(" *** QorAnimation[" + DisplayName(this) + "] playing child [" + DisplayName(child) +
              "]");
    child->Play(forward, std::nullopt,
                Event<>::Handler{this, &QorAnimationAbstract::ChildFinished});
  }
  children_finish_locked_ = false;
  bool any = false;
  // Finishes during the lock were ignored, so when no child is left playing the end is announced
  // here.
  for (const auto& c : Children) any = any || (c.get() && c->Playing());
  if (!any) ChildFinished();
}

void QorAnimationAbstract::ChildFinished() {
  if (!IsActiveAndEnabled() || !children_on_finish_ || children_finish_locked_) return;
  // Each child reports here, and the callback goes out once none of them is still playing.
  for (const auto& c : Children) {
    if (c.get() && c->Playing()) return;
  }
  Log::Info(" ### QorAnimation[" + DisplayName(this) + "] children finished {" + DisplayName(this) +
            "}");
  Callback<QorAnimationAbstract*>::ClearAndCallCopy(children_on_finish_, this);
}

void QorAnimationAbstract::StopChildren() {
  CacheChildren();
  for (const auto& c : Children) {
    if (QorAnimationAbstract* child = c.get()) child->Stop();
  }
}

// ---------------------------------------------------------------------------------------------
// Alpha

SceneObject* QorAnimationAlpha::Target() {
  if (!targetRect) targetRect = GameObject();
  return targetRect.get();
}

void QorAnimationAlpha::SetAlpha(float a) {
  if (SceneObject* t = Target()) tk::SetAlphaOf(*t, a);
}

void QorAnimationAlpha::Awake() {
  // The start value shows from Awake on, even when the fade itself begins much later.
  SetAlpha(ValueStart);
  if (AutoPlayOn == BehaviourEvents::Awake) Play(true);
}

void QorAnimationAlpha::OnEnable() {
  if (AutoPlayOn == BehaviourEvents::Enable) Play(true);
}

void QorAnimationAlpha::OnDisable() {
  if (AutoPlayOn == BehaviourEvents::Enable) Stop();
  if (AutoPlayOn == BehaviourEvents::Disable) Play(true);
}

void QorAnimationAlpha::Update() {
  if (first_update_ && AutoPlayOn == BehaviourEvents::FirstUpdate) Play(true);
  // Dropped after the first update whether or not it started a run, so enabling the object again
  // does not replay it.
  first_update_ = false;
}

void QorAnimationAlpha::FixedUpdate() {
  if (first_fixed_update_ && AutoPlayOn == BehaviourEvents::FirstFixedUpdate) Play(true);
  first_fixed_update_ = false;
}

void QorAnimationAlpha::DoPlay(bool forward) {
  forward_ = forward;
  SetPlaying(true);
  SetAlpha(forward ? ValueStart : ValueEnd);
  // The ticket grows at each play, at the end of each fade and at each stop. Delays and callbacks
  // compare the one they took with the current one, so those left over from an earlier phase do
  // nothing.
  const uint64_t ticket = ++ticket_;
  // The sign of Delay is ignored: -0.5 waits as long as 0.5.
  if (std::abs(Delay) > 0) {
    StartRoutine(DelayedStart(ticket));
  } else {
    StartStep();
  }
}

Routine QorAnimationAlpha::DelayedStart(uint64_t ticket) {
  co_await Seconds{std::abs(Delay)};
  if (ticket == ticket_) StartStep();
}

void QorAnimationAlpha::StartStep() {
  // Forwards, this object fades first and Faded then plays the children. Backwards, the children
  // play back first and this object fades after them.
  if (forward_ || !PlayChildAnimations) {
    FadeStep();
    return;
  }
  const uint64_t ticket = ticket_;
  PlayChildren(false,
               Event<QorAnimationAbstract*>::Handler{this, [this, ticket](QorAnimationAbstract*) {
                                                       if (ticket == ticket_) FadeStep();
                                                     }});
}

void QorAnimationAlpha::FadeStep() {
  SceneObject* t = Target();
  if (!t) return;
  TkTweenAlpha* tween = TkTweenAlpha::Begin(t, Duration, forward_ ? ValueEnd : ValueStart);
  if (!tween) return;
  tween->method = TkEase::curve;
  tween->curve = Curve;
  const uint64_t ticket = ticket_;
  tween->AddOnFinished(Event<>::Handler{this,
                                        [this, ticket] {
                                          if (ticket == ticket_) Faded();
                                        }},
                       true);
  // Faded takes a new ticket, so the tween's own callback, should it still come, is dropped.
  if (!tween->Enabled()) Faded();  // no duration: the fade is already at its end
}

void QorAnimationAlpha::Faded() {
  const uint64_t ticket = ++ticket_;
  if (forward_ && PlayChildAnimations) {
    PlayChildren(true,
                 Event<QorAnimationAbstract*>::Handler{this, [this, ticket](QorAnimationAbstract*) {
                                                         if (ticket == ticket_) DoStop();
                                                       }});
    return;
  }
  DoStop();
}

// Both the normal end of a fade and the last step of Stop. From Faded the handlers are still
// stored and InvokeOnFinished fires them; after Stop they are already gone.
void QorAnimationAlpha::DoStop() {
  ++ticket_;
  // Reads targetRect directly, so that a stop, which OnDestroy makes too, does not assign a
  // target.
  if (SceneObject* t = targetRect.get()) {
    if (auto* tween = t->GetComponent<TkTweenAlpha>()) tween->SetEnabled(false);
  }
  InvokeOnFinished();
}

// ---------------------------------------------------------------------------------------------
// Scale

void QorAnimationScale::Evaluate(float t) {
  // A canvas mark grows and fades through its rectangle, a widget through itself.
  const float s = scaleCurve.Evaluate(t);
  tk::SetScaleOf(*GameObject(), {s, s, s});
  tk::SetAlphaOf(*GameObject(), alphaCurve.Evaluate(t));
}

void QorAnimationScale::Update() {
  if (!Playing()) {
    time = 0;
    return;
  }
  time += static_cast<float>(Time::deltaTime());
  // The curves are read at elapsed seconds, not at a 0..1 share: with a duration of 0.5 they are
  // read from the start to just past 0.5. The last reading comes before the test below, so the
  // object is left in the pose past the duration.
  Evaluate(time);
  if (time > duration) InvokeOnFinished();
}

// ---------------------------------------------------------------------------------------------
// Booster

void QorAnimationUCBooster::Awake() {
  if (TkSprite* s = ProgressSprite.get()) {
    s->GameObject()->SetActive(false);
    s->SetFillAmount(1);
  }
}

void QorAnimationUCBooster::DoPlay(bool forward) {
  // A binding on the same object overrides the direction the caller asked for.
  if (auto* b = GameObject()->GetComponent<ForwardBackwardUCBoosterAnimationBinding>()) {
    forward = b->Forward();
  }
  if (!forward) {
    // The finish goes out before Stop, which would clear its handlers. Backwards there is nothing
    // to show, so the run ends inside Play.
    InvokeOnFinished();
    Stop();
    return;
  }
  SetPlaying(true);
  TkSprite* s = ProgressSprite.get();
  if (!s) {
    InvokeOnFinished();
    Stop();
    return;
  }
  s->GameObject()->SetActive(true);
  s->SetFillAmount(1);
  TweenSpriteFillAmount::Begin(s->GameObject(), Duration, 0);
  StartRoutine(Empty());
}

Routine QorAnimationUCBooster::Empty() {
  TkSprite* s = ProgressSprite.get();
  Ref<TweenSpriteFillAmount> tween =
      s ? s->GameObject()->GetComponent<TweenSpriteFillAmount>() : nullptr;
  // A tween that is missing, destroyed or switched off counts as finished.
  co_await WaitUntil{[tween] { return !tween || !tween->Enabled(); }};
  // The handlers fire first; Stop then clears them, hides the sprite and ends this component's
  // routines.
  InvokeOnFinished();
  Stop();
}

void QorAnimationUCBooster::DoStop() {
  if (TkSprite* s = ProgressSprite.get()) s->GameObject()->SetActive(false);
  SetPlaying(false);
}

bool ForwardBackwardUCBoosterAnimationBinding::Forward() const {
  Property<int>* p = property_.get();
  // Tests the bit of value 2 alone: 0, 1, 4 and 5 mean forward, while 2, 3, 6 and 7 do not.
  // Without a property the answer is false.
  return p && ((*p)() & 2) == 0;
}

// ---------------------------------------------------------------------------------------------
// Prize box

void QorAnimationUCPrizeBox::Awake() {
  if (!fillHexSprite && fillHexGO) fillHexSprite = fillHexGO->GetComponent<TkSprite>();
}

void QorAnimationUCPrizeBox::DoPlay(bool) {
  SetPlaying(true);
  StartRoutine(Open());
}

namespace {
// The tweens are held by reference: a part destroyed while the box opens reads as done.
Ref<TkTween> MoveBy(SceneObject* o, glm::vec3 by, int frames) {
  if (!o) return nullptr;
  // The target is counted from where the object is at the call, so moves started one after another
  // add up.
  return TkTweenPosition::Begin(o, frames * QorAnimationUCPrizeBox::DurationOneFrame,
                                o->LocalPosition() + by);
}
Ref<TkTween> MoveTo(SceneObject* o, glm::vec3 to, int frames) {
  if (!o) return nullptr;
  return TkTweenPosition::Begin(o, frames * QorAnimationUCPrizeBox::DurationOneFrame, to);
}
Ref<TkTween> ScaleTo(SceneObject* o, glm::vec3 to, int frames) {
  if (!o) return nullptr;
  return TkTweenScale::Begin(o, frames * QorAnimationUCPrizeBox::DurationOneFrame, to);
}
Ref<TkTween> FillTo(SceneObject* o, float fill, int frames) {
  if (!o) return nullptr;
  return TweenSpriteFillAmount::Begin(o, frames * QorAnimationUCPrizeBox::DurationOneFrame, fill);
}
bool AllDone(std::initializer_list<Ref<TkTween>> tweens) {
  for (const Ref<TkTween>& t : tweens) {
    // A helper given no object returns an empty reference, which counts as done, so a box without
    // some of its parts still runs through.
    if (t && t->Enabled()) return false;
  }
  return true;
}
void Off(SceneObject* o) {
  if (o) o->SetActive(false);
}
}  // namespace

Routine QorAnimationUCPrizeBox::Open() {
  co_await NextFrame{};
  // Each stage starts its tweens and waits for the ones it keeps in a to d. The waits capture
  // copies, so the variables can be reused for the next stage.
  Ref<TkTween> a = MoveBy(shadowGO.get(), {-10, 5, 0}, 3);
  Ref<TkTween> b = MoveBy(mainGO.get(), {0, -5, 0}, 3);
  co_await WaitUntil{[a, b] { return AllDone({a, b}); }};
  Off(labelGO.get());
  a = FillTo(fillHexGO.get(), 1, 18);
  co_await WaitUntil{[a] { return AllDone({a}); }};
  a = MoveTo(boxCenterGO.get(), {0, 10, 0}, 3);
  co_await WaitUntil{[a] { return AllDone({a}); }};
  // These two undo the first moves and are not waited for. By frame counts, the next stages take 3
  // and 5 of their 12 frames, so they are still running when the parts begin to shrink.
  MoveBy(shadowGO.get(), {10, -5, 0}, 12);
  MoveBy(mainGO.get(), {0, 5, 0}, 12);
  a = MoveTo(whitePartLeftGO.get(), {-65, -55, 0}, 3);
  b = MoveTo(whitePartRightGO.get(), {65, -55, 0}, 3);
  Ref<TkTween> c = MoveTo(whitePartTopGO.get(), {0, 70, 0}, 3);
  co_await WaitUntil{[a, b, c] { return AllDone({a, b, c}); }};
  a = ScaleTo(fillHexGO.get(), {0.3f, 0.3f, 1}, 5);
  co_await WaitUntil{[a] { return AllDone({a}); }};
  if (TkSprite* s = fillHexSprite.get()) s->SetAlpha(1);
  a = ScaleTo(whitePartLeftGO.get(), {0.3f, 0.3f, 1}, 10);
  b = ScaleTo(whitePartRightGO.get(), {0.3f, 0.3f, 1}, 10);
  c = ScaleTo(whitePartTopGO.get(), {0.3f, 0.3f, 1}, 10);
  Ref<TkTween> d = ScaleTo(fillHexGO.get(), {1, 1, 1}, 10);
  co_await WaitUntil{[a, b, c, d] { return AllDone({a, b, c, d}); }};
  for (SceneObject* o :
       {grayBoxGO.get(), whitePartLeftGO.get(), whitePartRightGO.get(), whitePartTopGO.get()}) {
    Off(o);
  }
  a = FillTo(fillHexGO.get(), 0, 14);
  co_await WaitUntil{[a] { return AllDone({a}); }};
  if (QorAnimationAlpha* final = finalAlphaAnimation.get()) {
    final->Play(true);
    // The animation is looked up again at each check, so one destroyed meanwhile ends the wait.
    co_await WaitUntil{[this] {
      QorAnimationAlpha* f = finalAlphaAnimation.get();
      return !f || !f->Playing();
    }};
  }
  // The finish is announced before DoStop switches off whatever tweens are left.
  InvokeOnFinished();
  DoStop();
}

void QorAnimationUCPrizeBox::DoStop() {
  SetPlaying(false);
  // Tweens of a stopped opening are switched off; their finish callbacks belong to no one.
  for (TkTween* t : GameObject()->GetComponentsInChildren<TkTween>(true)) t->SetEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Animated button

QorAnimationAbstract* UIButtonAnimated::Anim() {
  if (!Animation) Animation = GameObject()->GetComponent<QorAnimationAbstract>();
  return Animation.get();
}

bool UIButtonAnimated::InProgress() {
  // A click whose animation was stopped (its after step will never come) no longer counts.
  if (in_progress_) {
    QorAnimationAbstract* a = Anim();
    if (a && !a->Playing()) in_progress_ = false;
  }
  return in_progress_;
}

void UIButtonAnimated::Awake() {
  if (SceneObject* o = OnPressVisibleGO.get()) o->SetActive(false);
}

void UIButtonAnimated::OnDisable() {
  // After does nothing on a disabled button, so the click in progress is forgotten here.
  in_progress_ = false;
}

void UIButtonAnimated::OnPress(bool pressed) {
  if (pressed) {
    if (SceneObject* o = OnPressVisibleGO.get()) o->SetActive(true);
  }
}

void UIButtonAnimated::OnClick() {
  if (SceneObject* o = OnPressVisibleGO.get()) o->SetActive(false);
  QorAnimationAbstract* a = Anim();
  // Refuses the click however the animation was started, be it by a click or by other code.
  if (a && a->Playing()) return;
  if (!ParentTransform) ParentTransform = GameObject()->Parent();
  if (SceneObject* parent = ParentTransform.get()) {
    // Active buttons below one parent share a lock: a click in progress on one of them refuses
    // clicks on the others. This button lies below the parent as well and is tested with them when
    // that parent is its own.
    for (UIButtonAnimated* b : parent->GetComponentsInChildren<UIButtonAnimated>(false)) {
      if (b->InProgress()) return;
    }
  } else if (InProgress()) {
    return;
  }
  in_progress_ = true;
  ActionsBeforeAnimation.Fire();
  // Without an animation both sets of actions fire within the click.
  if (!a) {
    After();
    return;
  }
  // After is a finish handler, so stopping the animation drops it and ActionsAfterAnimation does
  // not fire.
  a->Play(true, Event<>::Handler{this, &UIButtonAnimated::After});
}

void UIButtonAnimated::After() {
  if (!IsActiveAndEnabled()) return;
  in_progress_ = false;
  ActionsAfterAnimation.Fire();
}
