// Animations over the clip player: a frame range of a clip played by advancing its state's
// time by hand and sampling every frame, its wrapper as an IAnimation with looping, the
// screen animator whose element triggers give a screen its show and hide, and sequences and
// shots that compose IAnimations one after another or all at once.
//
// AnimationFrame advances on the application hub's per-frame update (scaled time). A frame
// with no clip throws "Frame has no clip assigned" when it is played or sampled. Routines
// started here run on the component that owns the frame and end with it. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/application_event_dispatcher.h"
#include "engine/camera/clip_player.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "ui/animation/tweens.h"

// A range of a clip in frames, played over `length` seconds; no range (length 0 or less)
// is the whole clip at speed 1.
class AnimationRange : public Object {
  REFLECTED;

 public:
  Ptr<AnimationClip> clip;
  float startSample = 0;  // frames
  float endSample = 0;    // frames
  float length = 0;       // seconds

  bool HasRange() const { return length > 0; }
  float Start() const;
  void SetStart(float seconds);
  float End() const;
  void SetEnd(float seconds);
  float Speed() const;
  float Evaluate(float t) const;
  virtual void Play() {}

 protected:
  float FrameRate() const { return clip && clip->frameRate > 0 ? clip->frameRate : 30; }
};

class AnimationFrame : public AnimationRange {
  REFLECTED;

 public:
  ~AnimationFrame() override;

  Ref<ClipPlayer> animation;  // the player this frame drives

  void Play() override;
  void Stop();    // ends in the end pose
  void Cancel();  // ends where it is
  void Sample(float t);
  void SampleStart() { Sample(Start()); }
  void SampleEnd() { Sample(End()); }
  // Plays and ends when the frame has stopped.
  Routine PlayWait();
  bool IsPlaying() const { return state_ != nullptr; }
  ClipState* State() const { return state_; }

 private:
  void InitState(float t);
  void SampleState();
  void OnUpdate(float dt);
  void Unhook();

  ClipState* state_ = nullptr;
  Ptr<ApplicationEventDispatcher> hub_;  // set while subscribed
};

// One frame as an IAnimation: a finish callback, and looping with no callback after the
// first run until Stop or Cancel.
class UIAnimationLegacy : public LoopableAnimation {
  REFLECTED;

 public:
  UIAnimationLegacy();
  Ptr<AnimationFrame> frame;

  void Play(Callback<> callback) override;
  void Play() { Play({}); }
  void Stop() override;
  void Cancel();
  void SampleStart() { frame->SampleStart(); }
  bool IsPlaying() const { return frame->IsPlaying(); }
  void PlayFrame() { frame->Play(); }
  Routine PlayWait() { return frame->PlayWait(); }
  void CheckClipPaths(SceneObject*, AnimationClip*) {}
  bool Stopped() const { return stopped_; }

  void Awake() override;

 private:
  Routine Run();
  bool stopped_ = false;
  Callback<> callback_;
};

// Plays its items one after another, each started by the previous one's finish.
class UIAnimationSequence : public IAnimation {
  REFLECTED;

 public:
  std::vector<std::string> SequencePaths;  // in data: the items' paths below the object
  std::vector<Ref<IAnimation>> Sequence;
  Callback<> OnEnd;

  void Awake() override;

  std::string AnimationName() const override;
  void Play(Callback<> callback) override;
  void Stop() override;
  int Index() const { return index_; }

 private:
  void Step(int run);
  int index_ = -1;
  int run_ = 0;  // counts plays so that a late callback of a stopped play is passed by
};

// Plays its items all at once and ends when each has finished.
class UIAnimationShot : public IAnimation {
  REFLECTED;

 public:
  std::vector<std::string> ShotPaths;  // in data: the items' paths below the object
  std::vector<Ref<IAnimation>> Shot;
  Callback<> OnEnd;

  void Awake() override;

  std::string AnimationName() const override;
  void Play(Callback<> callback) override;
  void Stop() override;
  int Ended() const { return ended_; }

 private:
  int ended_ = 0;
};

// A frame with a delay before it starts.
class AppearanceFrame : public AnimationFrame {
  REFLECTED;

 public:
  float delay = 0;  // scaled seconds
};

class ScreenAnimator;

// An element's part of its screen's show and hide.
class UIAppearanceAnimation : public Component {
  REFLECTED;

 public:
  UIAppearanceAnimation();
  Ptr<AppearanceFrame> show;
  Ptr<AppearanceFrame> hide;

  void SampleShowStart();
  void Play(bool showing, Callback<> callback);
  void Stop();

  void Awake() override;

 private:
  void Bind();
  Routine Run(Ptr<AppearanceFrame> frame, Callback<> callback);
};

class ScreenAnimator : public Component {
  REFLECTED;

 public:
  std::vector<Ref<UIAppearanceAnimation>> triggers;

  // Collects every appearance animation below the screen, inactive ones too.
  void Initialize();
  void SampleShowStart();
  void Show(Callback<> callback) { Run(true, std::move(callback)); }
  void Hide(Callback<> callback) { Run(false, std::move(callback)); }
  void Stop();
  bool Playing() const { return playing_; }
  void Awake() override;
  int Finished() const { return finished_; }

 private:
  void Run(bool showing, Callback<> callback);
  void OneFinished(int run);
  int finished_ = 0;
  int run_ = 0;
  int expected_ = 0;
  bool playing_ = false;
  Callback<> onFinished_;
};
