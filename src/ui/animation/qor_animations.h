// Small scripted animations of toolkit widgets with one protocol: play forward or backward,
// stop, one-shot finish events, and child animations that run as part of the parent.
//
//   auto* pop = card->GetComponent<QorAnimationScale>();
//   pop->Play(true, {this, &Screen::OnCardShown});   // called once, when it ends
//   pop->Stop();                                      // drops the pending call
//
//   - name: Button-Open                      # a button that plays its animation first
//     components:
//       QorAnimationAlpha: {Duration: 0.25, ValueStart: 1, ValueEnd: 0.3}
//       UIButtonAnimated: {}
//
// Kinds: QorAnimationAlpha (a fade, then its children), QorAnimationScale (a curve-driven pop),
// QorAnimationUCBooster (a countdown fill) and QorAnimationUCPrizeBox (the box opening).
// Times are seconds of game time. Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/curve.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "ui/binding/toolkit_binding_extended.h"

class TkSprite;
class TkWidget;
class ForwardBackwardUCBoosterAnimationBinding;

class QorAnimationAbstract : public Component {
  REFLECTED;

 public:
  std::vector<Ref<QorAnimationAbstract>> Children;

  bool Playing() const { return playing_; }
  Event<QorAnimationAbstract*> OnAnimationFinished;  // one play's, cleared before it is raised
  Event<> OnFinished;

  using AnimationHandler = Event<QorAnimationAbstract*>::Handler;

  void Play() { Play(true, std::nullopt, std::nullopt); }
  void Play(bool forward) { Play(forward, std::nullopt, std::nullopt); }
  void Play(bool forward, Event<>::Handler on_finished) {
    Play(forward, std::nullopt, std::move(on_finished));
  }
  // Each given handler is added to its finish event for this play.
  void Play(bool forward, std::optional<AnimationHandler> on_animation_finished,
            std::optional<Event<>::Handler> on_finished);
  // Ends the play without raising its finish events.
  void Stop();
  // Plays forward after half a second.
  void PlayMenu();
  TkWidget* Widget();

  void OnDestroy() override;

 protected:
  virtual void DoPlay(bool forward) = 0;
  virtual void DoStop() = 0;
  virtual void CacheChildren();
  // Reports the end of the play: raises and clears its finish events.
  void InvokeOnFinished();
  void PlayChildren(bool forward, Callback<QorAnimationAbstract*> on_finished);
  void StopChildren();
  void SetPlaying(bool v) { playing_ = v; }

 private:
  void ChildFinished();
  Routine DelayedPlay();

  bool playing_ = false;
  Callback<QorAnimationAbstract*> children_on_finish_;
  bool children_finish_locked_ = false;
  Ref<TkWidget> widget_;
};

enum class BehaviourEvents : int32_t {
  None = 0,
  Awake = 1,
  Enable = 2,
  Disable = 3,
  Start = 4,
  FirstUpdate = 5,
  FirstFixedUpdate = 6
};
REFLECT_ENUM(BehaviourEvents, None, Awake, Enable, Disable, Start, FirstUpdate, FirstFixedUpdate);

class QorAnimationAlpha : public QorAnimationAbstract {
  REFLECTED;

 public:
  Ref<SceneObject> targetRect;  // the widget or panel whose alpha changes; this object's
  float Delay = 0;              // its absolute value is waited first
  float Duration = 0.33f;
  float ValueStart = 0, ValueEnd = 1;
  AnimationCurve Curve = AnimationCurve::EaseInOut(0, 0, 1, 1);
  BehaviourEvents AutoPlayOn = BehaviourEvents::None;
  bool PlayChildAnimations = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;

 protected:
  void DoPlay(bool forward) override;
  void DoStop() override;

 private:
  SceneObject* Target();
  void SetAlpha(float a);
  void StartStep();
  void FadeStep();
  void Faded();
  Routine DelayedStart(uint64_t ticket);

  bool forward_ = true;
  bool first_update_ = true, first_fixed_update_ = true;
  uint64_t ticket_ = 0;
};

class QorAnimationScale : public QorAnimationAbstract {
  REFLECTED;

 public:
  AnimationCurve scaleCurve = AnimationCurve::EaseInOut(0, 1.5f, 1, 1);
  AnimationCurve alphaCurve = AnimationCurve::EaseInOut(0, 0, 0.5f, 1);
  float duration = 1;
  float time = 0;

  void ResetToStart() { Evaluate(0); }
  void ResetToEnd() { Evaluate(duration); }
  void Update() override;

 protected:
  void DoPlay(bool) override {}
  void DoStop() override {}

 private:
  void Evaluate(float t);
};

class QorAnimationUCBooster : public QorAnimationAbstract {
  REFLECTED;

 public:
  Ref<TkSprite> ProgressSprite;
  float Duration = 0.2f;

  void Awake() override;

 protected:
  void DoPlay(bool forward) override;
  void DoStop() override;

 private:
  Routine Empty();
};

class QorAnimationUCPrizeBox : public QorAnimationAbstract {
  REFLECTED;

 public:
  static constexpr float DurationOneFrame = 0.033333f;
  Ref<SceneObject> mainGO, shadowGO, labelGO, boxCenterGO, grayBoxGO, whitePartLeftGO,
      whitePartRightGO, whitePartTopGO, fillHexGO;
  Ref<QorAnimationAlpha> finalAlphaAnimation;
  Ref<TkSprite> fillHexSprite;

  void Awake() override;

 protected:
  void DoPlay(bool forward) override;
  void DoStop() override;

 private:
  Routine Open();
};

// A button that runs its actions before and after its animation; buttons under one parent
// block each other while one plays out.
class UIButtonAnimated : public Component {
  REFLECTED;

 public:
  Callback<> ActionsBeforeAnimation;
  Callback<> ActionsAfterAnimation;
  Ref<SceneObject> ParentTransform;
  Ref<SceneObject> OnPressVisibleGO;
  Ref<QorAnimationAbstract> Animation;

  // A click being played out. A button whose animation was stopped, or that went inactive,
  // is no longer in progress.
  bool InProgress();

  void OnPress(bool pressed);
  void OnClick();
  void Awake() override;
  void OnDisable() override;

 private:
  QorAnimationAbstract* Anim();
  void After();
  bool in_progress_ = false;
};

// Whether the booster plays forward: bit 1 (value 2) of a bound whole number is clear.
class ForwardBackwardUCBoosterAnimationBinding : public ToolkitBindingExtended {
  REFLECTED;

 public:
  bool Forward() const;

 protected:
  void Bind() override { property_ = FindProperty<int>(GetPath()); }
  void Unbind() override { property_.reset(); }

 private:
  MemberRef<Property<int>> property_;
};
