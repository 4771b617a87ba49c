/*
 * Steps emoji pictures through lists of frames with timed routines, each held in a slot that ends
 * its previous routine when a new one starts. The looping animator sets its picture itself, while
 * the one-shot player only fires events. The path view listens to those events to swap its picture
 * and to hide at the end, and hides a still emoji by a timer instead. Player and view each
 * remember the kind on show, and a kind left behind in either makes a repeat of it ignored.
 */
#include "social/emojis/emoji_animation.h"

#include <stdexcept>

#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_picture.h"

REFLECT(EmojiAnimation, Component, FIELD(smileType), FIELD(emojiIcon), FIELD(speedPerFrame));
REFLECT(EmojiAnimationSystem, Object, FIELD(timePerFrame));
REFLECT(EmojiOnPathView, Object);

// ---- RoutineSlot ----

void RoutineSlot::Start(Routine routine) {
  Stop();
  Runtime* runtime = Runtime::Current();
  if (!runtime) return;
  // The token is a fresh owner key for this one routine, so StopAll on it ends nothing else the
  // runtime is running.
  token_ = New<::Object>();
  runtime->Routines().Start(std::move(routine), token_.get());
}

void RoutineSlot::Stop() {
  if (token_ && Runtime::Current()) Runtime::Current()->Routines().StopAll(token_.get());
  token_ = nullptr;
}

bool RoutineSlot::Running() const {
  return token_ != nullptr;
}

// ---- EmojiAnimation ----

void EmojiAnimation::Init(const std::string& firstFrame, std::vector<std::string> frames) {
  emojiIcon->SetPicture(firstFrame);
  frames_ = std::move(frames);
}

void EmojiAnimation::Play() {
  if (frames_.empty()) return;
  routine_.Start(Loop());
}

void EmojiAnimation::Stop() {
  routine_.Stop();
}

Routine EmojiAnimation::Loop() {
  for (;;) {
    // The index outlives Stop, so Play resumes where the loop was, and Init may have put in a
    // shorter list since: index 5 with 3 frames starts again at 0.
    if (frameIndex_ >= frames_.size()) frameIndex_ = 0;
    if (UiPicture* icon = emojiIcon.get()) icon->SetPicture(frames_[frameIndex_]);
    co_await Seconds{speedPerFrame};
    frameIndex_ = (frameIndex_ + 1) % frames_.size();
  }
}

void EmojiAnimationsInitializer::Init(const std::vector<EmojiData>& data) {
  for (const EmojiData& entry : data) {
    for (const Ref<EmojiAnimation>& animation : emojisAnimations) {
      if (EmojiAnimation* a = animation.get(); a && a->smileType == entry.type) {
        // When the data lists a kind twice, the later entry wins here, since each match overwrites
        // the one before.
        a->Init(entry.icon, entry.animationFrames);
      }
    }
  }
}

void EmojiAnimationsInitializer::Play() {
  for (const Ref<EmojiAnimation>& animation : emojisAnimations) {
    if (EmojiAnimation* a = animation.get()) a->Play();
  }
}

// ---- EmojiAnimationSystem ----

void EmojiAnimationSystem::Init(float timePerFrameSeconds) {
  if (timePerFrameSeconds > 0) timePerFrame = timePerFrameSeconds;
}

void EmojiAnimationSystem::Start(SmileType type, std::vector<std::string> frames) {
  if (type == lastEmojiType_) return;
  lastEmojiType_ = type;
  frames_ = std::move(frames);
  frameIndex_ = 0;
  routine_.Start(Play());
}

void EmojiAnimationSystem::Stop() {
  routine_.Stop();
}

void EmojiAnimationSystem::Cancel() {
  routine_.Stop();
  lastEmojiType_ = SmileType::None;
}

Routine EmojiAnimationSystem::Play() {
  while (frameIndex_ < frames_.size()) {
    FrameChanged.Fire(frames_[frameIndex_]);
    co_await Seconds{timePerFrame};
    ++frameIndex_;
  }
  // Cleared before the event, so that a listener may start the same kind again without Start
  // ignoring it.
  lastEmojiType_ = SmileType::None;
  AnimationEnded.Fire();
}

// ---- EmojiOnPathView ----

EmojiOnPathView::EmojiOnPathView(SceneObject* emoji) : emoji_(emoji) {
  if (emoji) icon_ = emoji->GetComponent<UiPicture>();
  animation_ = New<EmojiAnimationSystem>();
  animation_->FrameChanged += {this, &EmojiOnPathView::SetPicture};
  animation_->AnimationEnded += {this, &EmojiOnPathView::Hide};
}

void EmojiOnPathView::Init(float singleEmojiShowTime, float animatedEmojiShowTimePerFrame) {
  singleEmojiShowTime_ = singleEmojiShowTime;
  animation_->Init(animatedEmojiShowTimePerFrame);
}

bool EmojiOnPathView::Shown() const {
  return emoji_ && emoji_->ActiveSelf();
}

void EmojiOnPathView::SetPicture(const std::string& picture) {
  if (UiPicture* icon = icon_.get()) icon->SetPicture(picture);
}

bool EmojiOnPathView::ShowEmoji(SmileType type, const std::vector<std::string>& frames) {
  // Thrown before any state changes, so an emoji already on show carries on.
  if (frames.empty()) throw std::invalid_argument("Animated emoji frames is empty! (frames)");
  if (type == lastEmojiType_) return false;
  lastEmojiType_ = type;
  SetPicture(frames.front());
  if (frames.size() == 1) {
    // A still emoji cuts an animated one short; that one shown again must play and go.
    animation_->Cancel();
    singleTimer_.Start(HideLater(singleEmojiShowTime_));
  } else {
    // A still emoji's timer left running would hide this one early: with 3 seconds to show and an
    // animation begun after 2, it would vanish 1 second in.
    singleTimer_.Stop();
    animation_->Start(type, frames);
  }
  if (SceneObject* e = emoji_.get()) e->SetActive(true);
  return true;
}

Routine EmojiOnPathView::HideLater(float seconds) {
  co_await Seconds{seconds};
  Hide();
}

void EmojiOnPathView::Hide() {
  if (SceneObject* e = emoji_.get()) e->SetActive(false);
  lastEmojiType_ = SmileType::None;
}

void EmojiOnPathView::Dispose() {
  singleTimer_.Stop();
  animation_->Stop();
  animation_->FrameChanged.Clear();
  animation_->AnimationEnded.Clear();
}

// When the template does not load, the view is still made, around a null object: ShowEmoji keeps
// its timing and answers true, but Shown stays false.
Ptr<EmojiOnPathView> EmojiOnPathFactory::CreateEmojiOnPath(const std::string& emojiTemplate,
                                                           SceneObject* parent) {
  Ptr<SceneObject> emoji;
  if (Ptr<Template> t = Resources::LoadTemplate(emojiTemplate)) emoji = t->Instantiate(parent);
  if (emoji) emoji->SetActive(false);
  return New<EmojiOnPathView>(emoji.get());
}
