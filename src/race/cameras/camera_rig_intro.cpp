/*
 * Runs a timeline with a completion callback. Play stores the callback, switches the object on and
 * starts both the timeline and a routine that waits for its length. The routine and the input
 * check in Update both end in Stop, where running_ lets the first through and drops the second.
 */
#include "race/cameras/camera_rig_intro.h"

#include "core/injector.h"
#include "core/input/input_wrapper.h"
#include "engine/camera/timeline.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "ui/screens/ui_manager.h"

REFLECT(CameraRigIntro, Component, OPTIONAL(playableDirector));

TimelineDirector* CameraRigIntro::Director() const {
  if (TimelineDirector* d = playableDirector.get()) return d;
  return GameObject() ? GameObject()->GetComponent<TimelineDirector>() : nullptr;
}

void CameraRigIntro::Awake() {
  SetEnabled(false);
  if (TimelineDirector* d = Director()) d->Evaluate();
}

void CameraRigIntro::Play(Callback<> onCompleted) {
  onCompleted_ = std::move(onCompleted);
  playing_ = running_ = true;
  GameObject()->SetActive(true);
  SetEnabled(true);
  // With Play in frame 100, Update ignores input in frames 100 and 101 and reads it from 102 on.
  playFrame_ = Time::frameCount();
  TimelineDirector* d = Director();
  if (d) d->Play();
  StartRoutine(StopAfterTimeline(d ? d->Duration() : 0));
}

Routine CameraRigIntro::StopAfterTimeline(double seconds) {
  // Without a director the length is 0: the wait is skipped and the callback still fires.
  if (seconds > 0) co_await Seconds{static_cast<float>(seconds)};
  Stop();
}

void CameraRigIntro::Update() {
  // Any input skips the fly-over, once the screens let input through; the press that started
  // the race's loading does not count.
  if (!running_ || Time::frameCount() <= playFrame_ + 1) return;
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  if (InputWrapper::AnyInput() && (!ui || ui->IsInputEnabled())) Stop();
}

void CameraRigIntro::Stop() {
  if (!running_) return;
  running_ = false;
  // Moved out first and fired last, so a callback that calls Play again finds the old run fully
  // closed and its new callback is kept.
  Callback<> done = std::move(onCompleted_);
  onCompleted_ = {};
  if (TimelineDirector* d = Director()) d->Stop();
  StopAllRoutines();
  SetEnabled(false);
  GameObject()->SetActive(false);
  done.Fire();
}
