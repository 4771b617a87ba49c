/*
 * Counts taps behind a gate that closes on an accepted tap and opens when the animation ends. The
 * count belongs to the instance but the completion flag is static, so a new instance starts at
 * zero taps and still shows the completion from `Awake`.
 */
#include "events/holiday/valentines_quest.h"

#include "core/audio/audio_tools.h"
#include "engine/audio/audio_clip.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "ui/animation/tweens.h"

REFLECT(ValentinesQuest, Component, FIELD(maxFirstStepClicks), OPTIONAL(firstStepAnimation),
        FIELD(firstStepCompleted), FIELD(sound), METHOD(OnFirstStepClicked));

void ValentinesQuest::Awake() {
  if (!sound.empty()) clip_ = Resources::Load<AudioClip>("Sounds/" + sound);
  if (firstStepAnimationOn_) firstStepCompleted->SetActive(true);
}

void ValentinesQuest::OnFirstStepClicked() {
  if (delayInput_) return;
  if (clip_) AudioTools::PlaySound(clip_, 1, 1);
  // Must be set before the animation branch: without an animation `OnAnimationEnded` runs at once,
  // and setting the flag after it would block all further taps.
  delayInput_ = true;
  ++firstStepClicks_;
  if (AutoAnimation* animation = firstStepAnimation.get())
    animation->Play({{this, &ValentinesQuest::OnAnimationEnded}});
  else
    OnAnimationEnded();
  // With a maximum of 3, the third accepted tap gives 3 >= 3 and shows the completion without
  // waiting for the animation.
  if (firstStepClicks_ >= maxFirstStepClicks && !firstStepAnimationOn_) {
    firstStepAnimationOn_ = true;
    firstStepCompleted->SetActive(true);
  }
}

void ValentinesQuest::OnAnimationEnded() {
  delayInput_ = false;
}
