#pragma once

// How smoothly a race runs on the player's device: the average frame rate, the longest frame
// and the share of frames longer than 33 ms, from the unscaled frame times between Start and
// Stop. The races send the three figures with their finish analytics.
//
// Lifetime: a component on the race's object; starting again starts the totals afresh.

#include "engine/runtime/component.h"

class RaceFpsSampler : public Component {
  REFLECTED;

 public:
  static constexpr float kSlowFrameSeconds = 0.033f;

  void StartSampling();
  void StopSampling() { running_ = false; }
  bool Running() const { return running_; }
  // Counts one frame of `seconds` while sampling; frames of no length are not counted.
  void Sample(float seconds);

  float GetAverageFps() const;
  float GetMaxFrameMs() const { return maxFrameTime_ * 1000.0f; }
  float GetSlowFramePct() const;

  void Update() override;

 private:
  double totalTime_ = 0;
  int frameCount_ = 0;
  float maxFrameTime_ = 0;
  int slowFrameCount_ = 0;
  bool running_ = false;
};
