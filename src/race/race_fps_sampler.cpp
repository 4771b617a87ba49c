/*
 * StartSampling clears the totals, Update feeds each frame's unscaled time through Sample, and the
 * getters work out their figures on request.
 */
#include "race/race_fps_sampler.h"

#include "engine/runtime/runtime.h"

REFLECT(RaceFpsSampler, Component);

void RaceFpsSampler::StartSampling() {
  totalTime_ = 0;
  frameCount_ = 0;
  maxFrameTime_ = 0;
  slowFrameCount_ = 0;
  running_ = true;
}

void RaceFpsSampler::Sample(float seconds) {
  if (!running_ || seconds <= 0) return;
  ++frameCount_;
  totalTime_ += seconds;
  if (seconds > maxFrameTime_) maxFrameTime_ = seconds;
  if (seconds > kSlowFrameSeconds) ++slowFrameCount_;
}

void RaceFpsSampler::Update() {
  Sample(static_cast<float>(Time::unscaledDeltaTime()));
}

float RaceFpsSampler::GetAverageFps() const {
  // Frames over summed time, so long frames weigh by their length: 90 frames in 2 seconds give 45.
  return totalTime_ > 0 ? static_cast<float>(frameCount_ / totalTime_) : 0.0f;
}

float RaceFpsSampler::GetSlowFramePct() const {
  return frameCount_ > 0 ? static_cast<float>(slowFrameCount_) * 100.0f / frameCount_ : 0.0f;
}
