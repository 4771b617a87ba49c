#pragma once
// The tap counter of a Valentine's screen: each accepted tap plays the tap sound and the step's
// animation; taps while that animation plays are ignored and not counted. Once the designed
// number of taps is reached the step's completion shows, here and on every later instance for
// the rest of the run.
//
//   ValentinesQuest: {maxFirstStepClicks: 3, firstStepAnimation: Heart, firstStepCompleted: Done,
//                     sound: click}
//
// Main thread only.

#include <cstdint>
#include <string>

#include "engine/runtime/component.h"

class AudioClip;
class AutoAnimation;

class ValentinesQuest : public Component {
  REFLECTED;

 public:
  int32_t maxFirstStepClicks = 1;
  Ref<AutoAnimation> firstStepAnimation;  // optional
  Ref<SceneObject> firstStepCompleted;
  std::string sound;  // a generated sound's name under "Sounds/"; empty for none

  // Bound to the step's control in the template.
  void OnFirstStepClicked();

  int32_t FirstStepClicks() const { return firstStepClicks_; }
  bool DelayInput() const { return delayInput_; }
  // Shared by every instance until the program ends.
  static bool FirstStepAnimationOn() { return firstStepAnimationOn_; }
  static void ResetForTests() { firstStepAnimationOn_ = false; }

  void Awake() override;

 private:
  void OnAnimationEnded();

  Ptr<AudioClip> clip_;
  int32_t firstStepClicks_ = 0;
  bool delayInput_ = false;
  static inline bool firstStepAnimationOn_ = false;
};
