/*
 * Plays clips by moving a clip state's time by hand and sampling the pose, and builds larger
 * animations on top. A frame's Play subscribes it to the hub; OnUpdate advances it to its end,
 * where Stop unsubscribes, samples the end pose and clears the state, which is what PlayWait waits
 * for. Appearance animations add a delay, and ScreenAnimator counts their finishes. Finish
 * callbacks can come late or from inside a Stop, so sequences and the screen animator number their
 * runs and ignore callbacks of older ones.
 */
#include "ui/animation/clip_animations.h"

#include <algorithm>
#include <stdexcept>

#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "engine/runtime/scene_object.h"

REFLECT(AnimationRange, Object, FIELD(clip), FIELD(startSample), FIELD(endSample), FIELD(length));
REFLECT(AnimationFrame, AnimationRange, FIELD(animation));
REFLECT(UIAnimationLegacy, LoopableAnimation, FIELD(frame), METHOD(Stop), METHOD(Cancel));
REFLECT(UIAnimationSequence, IAnimation, FIELD(SequencePaths), METHOD(Stop));
REFLECT(UIAnimationShot, IAnimation, FIELD(ShotPaths), METHOD(Stop));
REFLECT(AppearanceFrame, AnimationFrame, FIELD(delay));
REFLECT(UIAppearanceAnimation, Component, FIELD(show), FIELD(hide), METHOD(SampleShowStart),
        METHOD(Stop));
REFLECT(ScreenAnimator, Component, METHOD(Initialize), METHOD(SampleShowStart), METHOD(Stop));

// --- AnimationRange ---

float AnimationRange::Start() const {
  return HasRange() ? startSample / FrameRate() : 0;
}

void AnimationRange::SetStart(float seconds) {
  startSample = seconds * FrameRate();
}

float AnimationRange::End() const {
  if (HasRange()) return endSample / FrameRate();
  return clip ? clip->Length() : 0;
}

void AnimationRange::SetEnd(float seconds) {
  endSample = seconds * FrameRate();
}

float AnimationRange::Speed() const {
  // Clip seconds per played second: samples 0 to 60 at 30 frames a second over a length of 4 give
  // 2 / 4 = 0.5. An end before the start gives a negative speed, and the range plays backwards.
  return HasRange() ? (End() - Start()) / length : 1;
}

float AnimationRange::Evaluate(float t) const {
  // With no range the result is the end of the clip, whatever t is.
  const float k = length > 0 ? std::clamp(t / length, 0.0f, 1.0f) : 1.0f;
  return Start() + (End() - Start()) * k;
}

// --- AnimationFrame ---

AnimationFrame::~AnimationFrame() {
  Unhook();
}

void AnimationFrame::InitState(float t) {
  if (!clip) throw std::runtime_error("Frame has no clip assigned");
  ClipPlayer* player = animation.get();
  // Cleared first, so that without a player the frame counts as not playing instead of keeping an
  // earlier state.
  state_ = nullptr;
  if (!player) return;
  player->clip = clip;
  ClipState* s = player->State(clip->name);
  // States are looked up by name, so one that holds a different clip under the same name does not
  // count.
  if (!s || s->clip != clip) s = &player->AddClip(clip, clip->name);
  s->speed = Speed();
  s->time = t;
  state_ = s;
}

void AnimationFrame::SampleState() {
  ClipPlayer* player = animation.get();
  if (!player || !state_) return;
  // The state has full weight for this one sample and is switched off again; OnUpdate is what
  // moves its time.
  state_->enabled = true;
  state_->weight = 1;
  player->Sample();
  state_->enabled = false;
}

void AnimationFrame::Sample(float t) {
  // InitState overwrites state_, so whether a run was on is noted first. During a run, sampling
  // moves that run to t, as both use the same state.
  ClipState* playing = state_;
  InitState(t);
  SampleState();
  // Sampling a frame that is not playing leaves it idle.
  if (!playing || !hub_) state_ = nullptr;
}

void AnimationFrame::Play() {
  InitState(Start());
  if (!state_) return;
  // A second Play during a run restarts the time but keeps the one subscription; two would advance
  // the frame twice per update.
  if (!hub_) {
    hub_ = DependencyInjector::Resolve<ApplicationEventDispatcher>();
    hub_->OnUpdate += {this, &AnimationFrame::OnUpdate};
  }
}

void AnimationFrame::OnUpdate(float dt) {
  ClipPlayer* player = animation.get();
  if (player && state_) {
    state_->time += state_->speed * dt;
    const float end = End();
    const bool within = state_->speed > 0 ? state_->time <= end : state_->time >= end;
    // A range of speed 0 never moves: it ends at once rather than waiting for ever.
    if (within && state_->speed != 0) {
      SampleState();
      return;
    }
  }
  // Reached past the end of the range, or when the player or state is gone. The overshot time is
  // never sampled, as Stop poses the exact end.
  Stop();
}

void AnimationFrame::Unhook() {
  if (!hub_) return;
  hub_->OnUpdate -= {this, &AnimationFrame::OnUpdate};
  hub_ = nullptr;
}

void AnimationFrame::Stop() {
  Unhook();
  // InitState throws without a clip, so a frame that has none is stopped without sampling.
  if (animation && clip) SampleEnd();
  state_ = nullptr;
}

void AnimationFrame::Cancel() {
  Unhook();
  state_ = nullptr;
}

Routine AnimationFrame::PlayWait() {
  Play();
  while (state_) co_await NextFrame{};
}

// --- UIAnimationLegacy ---

UIAnimationLegacy::UIAnimationLegacy() : frame(New<AnimationFrame>()) {}

void UIAnimationLegacy::Awake() {
  if (!frame) frame = New<AnimationFrame>();
  frame->animation = GetComponent<ClipPlayer>();
}

void UIAnimationLegacy::Play(Callback<> callback) {
  stopped_ = false;
  callback_ = std::move(callback);
  StartRoutine(Run());
}

Routine UIAnimationLegacy::Run() {
  co_await frame->PlayWait();
  // Emptied before it fires, so it comes once per Play and the loops go on without it. Stop still
  // leads here, because PlayWait ends when the frame's state is cleared; Cancel has emptied the
  // callback by then.
  Callback<> done = std::exchange(callback_, {});
  if (done) done.Fire();
  if (loop && !stopped_) Play({});
}

void UIAnimationLegacy::Stop() {
  stopped_ = true;
  frame->Stop();
}

void UIAnimationLegacy::Cancel() {
  callback_ = {};
  stopped_ = true;
  // This outlasts the cancelled run: a later Play runs once unless loop is set again.
  loop = false;
  frame->Cancel();
}

namespace {
// Items named in data by their paths below the composing object.
void ResolveItems(SceneObject* root, const std::vector<std::string>& paths,
                  std::vector<Ref<IAnimation>>& out) {
  if (!root) return;
  for (const std::string& path : paths) {
    // A path that finds nothing still takes a slot, as an empty reference, which the players of
    // the list pass by.
    SceneObject* o = path.empty() ? root : root->Find(path);
    out.emplace_back(o ? o->GetComponent<IAnimation>() : nullptr);
  }
}
}  // namespace

// --- UIAnimationSequence ---

void UIAnimationSequence::Awake() {
  ResolveItems(GameObject(), SequencePaths, Sequence);
}

std::string UIAnimationSequence::AnimationName() const {
  return GameObject() ? GameObject()->Name() : std::string();
}

void UIAnimationSequence::Play(Callback<> callback) {
  // A Play during a run is ignored together with its callback.
  if (index_ != -1) return;
  index_ = 0;
  OnEnd = std::move(callback);
  Step(++run_);
}

void UIAnimationSequence::Step(int run) {
  // index_ is the next item to start, with -1 for idle.
  if (index_ == -1 || run != run_) return;
  if (index_ >= int(Sequence.size())) {
    // Idle before OnEnd fires, or a Play from inside the handler would be ignored.
    index_ = -1;
    if (OnEnd) OnEnd.Fire();
    return;
  }
  IAnimation* item = Sequence[size_t(index_++)].get();
  if (!item) {
    Step(run);
    return;
  }
  item->Play({{this, [this, run] { Step(run); }}});
}

void UIAnimationSequence::Stop() {
  if (index_ == -1) return;
  // index_ already points past the item in progress. Going idle before that item is stopped makes
  // Step drop the finish callback it may fire, so OnEnd comes from here alone.
  const int running = index_ - 1;
  index_ = -1;
  if (running >= 0 && running < int(Sequence.size())) {
    if (IAnimation* item = Sequence[size_t(running)].get()) item->Stop();
  }
  if (OnEnd) OnEnd.Fire();
}

// --- UIAnimationShot ---

void UIAnimationShot::Awake() {
  ResolveItems(GameObject(), ShotPaths, Shot);
}

std::string UIAnimationShot::AnimationName() const {
  return GameObject() ? GameObject()->Name() : std::string();
}

void UIAnimationShot::Play(Callback<> callback) {
  ended_ = 0;
  OnEnd = std::move(callback);
  const int count = int(Shot.size());
  if (count == 0) {
    if (OnEnd) OnEnd.Fire();
    return;
  }
  for (const Ref<IAnimation>& item : Shot) {
    if (!item) {
      // A missing item counts as ended at once, or the count would never be reached.
      ++ended_;
      continue;
    }
    item->Play({{this, [this, count] {
                   if (++ended_ == count && OnEnd) OnEnd.Fire();
                 }}});
  }
  if (ended_ == count && OnEnd) OnEnd.Fire();
}

void UIAnimationShot::Stop() {
  const int count = int(Shot.size());
  for (const Ref<IAnimation>& item : Shot) {
    if (item) item->Stop();
  }
  // Stopping items fires their callbacks, which may have ended the shot already; the end is
  // announced once.
  if (ended_ < count && OnEnd) OnEnd.Fire();
  ended_ = count;
}

// --- UIAppearanceAnimation ---

UIAppearanceAnimation::UIAppearanceAnimation()
    : show(New<AppearanceFrame>()), hide(New<AppearanceFrame>()) {}

void UIAppearanceAnimation::Awake() {
  Bind();
}

void UIAppearanceAnimation::Bind() {
  // An element that was inactive when its screen was made has not woken up yet; its screen
  // still samples and plays it.
  if (!show) show = New<AppearanceFrame>();
  if (!hide) hide = New<AppearanceFrame>();
  if (show->animation && hide->animation) return;
  ClipPlayer* player = GetComponent<ClipPlayer>();
  show->animation = player;
  hide->animation = player;
}

void UIAppearanceAnimation::SampleShowStart() {
  Bind();
  show->SampleStart();
}

void UIAppearanceAnimation::Play(bool showing, Callback<> callback) {
  Bind();
  StartRoutine(Run(showing ? show : hide, std::move(callback)));
}

Routine UIAppearanceAnimation::Run(Ptr<AppearanceFrame> frame, Callback<> callback) {
  // Stop leaves both frames in their end poses; SampleStart then sets the start pose, which is
  // what shows during the delay.
  Stop();
  frame->SampleStart();
  if (frame->delay > 0) co_await Seconds{frame->delay};
  co_await frame->PlayWait();
  frame->SampleEnd();
  co_await NextFrame{};
  co_await NextFrame{};
  if (callback) callback.Fire();
}

void UIAppearanceAnimation::Stop() {
  Bind();
  show->Stop();
  hide->Stop();
}

// --- ScreenAnimator ---

void ScreenAnimator::Awake() {
  // The designer's list is the screen's own appearance animations: gathered when the screen
  // is made.
  if (triggers.empty()) Initialize();
}

void ScreenAnimator::Initialize() {
  triggers.clear();
  for (UIAppearanceAnimation* a :
       GameObject()->GetComponentsInChildren<UIAppearanceAnimation>(true))
    triggers.emplace_back(a);
}

void ScreenAnimator::SampleShowStart() {
  for (const Ref<UIAppearanceAnimation>& t : triggers) {
    if (t) t->SampleShowStart();
  }
}

void ScreenAnimator::Run(bool showing, Callback<> callback) {
  // An earlier play is ended first, and its callback fires before the new one is stored.
  Stop();
  onFinished_ = std::move(callback);
  finished_ = 0;
  playing_ = true;
  const int run = ++run_;
  expected_ = 0;
  for (const Ref<UIAppearanceAnimation>& t : triggers) {
    if (!t) continue;
    // Counting inside the loop works because an appearance animation waits two frames after its
    // end pose before calling back, so no finish arrives while triggers are still being started.
    ++expected_;
    t->Play(showing, {{this, [this, run] { OneFinished(run); }}});
  }
  // Screens wait for this callback to finish showing or hiding: with nothing to play it
  // comes at once.
  if (expected_ == 0) OneFinished(run);
}

void ScreenAnimator::OneFinished(int run) {
  // A trigger of a stopped play still calls back later; it does not count for a newer one.
  if (run != run_ || !playing_) return;
  if (++finished_ < expected_) return;
  finished_ = 0;
  playing_ = false;
  // The play is closed and its callback taken out before it fires, since the callback may start
  // the next Show or Hide, which sets these fields anew.
  Callback<> done = std::exchange(onFinished_, {});
  if (done) done.Fire();
}

void ScreenAnimator::Stop() {
  if (!playing_) return;
  for (const Ref<UIAppearanceAnimation>& t : triggers) {
    if (t) t->Stop();
  }
  finished_ = 0;
  playing_ = false;
  // Finishes still to come from the stopped triggers now carry an old number.
  ++run_;
  // A stopped play reports its finish too, so whoever waits on Show or Hide goes on.
  Callback<> done = std::exchange(onFinished_, {});
  if (done) done.Fire();
}
