#pragma once
// Emoji animators: a looping one for pack views and tiles, a one-shot one for the races, and
// the emoji shown over a racer's path.

#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "social/emojis/emoji_settings.h"

class UiPicture;
class SceneObject;

// Runs one routine at a time for an owner; starting another or stopping ends the last.
class RoutineSlot {
 public:
  void Start(Routine routine);
  void Stop();
  bool Running() const;

 private:
  Ptr<Object> token_;
};

// A looping animation of one emoji kind on a picture (pack views, shop tiles).
class EmojiAnimation : public Component {
  REFLECTED;

 public:
  SmileType smileType = SmileType::None;
  Ref<UiPicture> emojiIcon;
  float speedPerFrame = 0.12f;  // seconds a frame is shown

  void Init(const std::string& firstFrame, std::vector<std::string> frames);
  void Play();
  void Stop();
  size_t FrameIndex() const { return frameIndex_; }

 private:
  [[nodiscard]] Routine Loop();
  std::vector<std::string> frames_;
  size_t frameIndex_ = 0;
  RoutineSlot routine_;
};

// The animations of a view, each matched to the data of its kind.
struct EmojiAnimationsInitializer {
  std::vector<Ref<EmojiAnimation>> emojisAnimations;
  void Init(const std::vector<EmojiData>& data);
  void Play();
};

// Plays the frames of one emoji once.
class EmojiAnimationSystem : public Object {
  REFLECTED;

 public:
  float timePerFrame = 0.1f;
  Event<const std::string&> FrameChanged;
  Event<> AnimationEnded;

  void Init(float timePerFrameSeconds = 0);
  // Ignored while the same kind is playing.
  void Start(SmileType type, std::vector<std::string> frames);
  // Keeps the kind: the same kind started again is still ignored.
  void Stop();
  // Stops and forgets the kind, for an animation that another emoji has cut short: that kind
  // started again plays from its first frame.
  void Cancel();
  SmileType LastEmojiType() const { return lastEmojiType_; }

 private:
  [[nodiscard]] Routine Play();
  SmileType lastEmojiType_ = SmileType::None;
  std::vector<std::string> frames_;
  size_t frameIndex_ = 0;
  RoutineSlot routine_;
};

// The emoji shown over one racer's path: a still one for a while, an animated one to its end.
class EmojiOnPathView : public Object {
  REFLECTED;

 public:
  explicit EmojiOnPathView(SceneObject* emoji);

  void Init(float singleEmojiShowTime, float animatedEmojiShowTimePerFrame);
  // False when that kind is already shown. Empty frames throw std::invalid_argument.
  bool ShowEmoji(SmileType type, const std::vector<std::string>& frames);
  void Dispose();

  SceneObject* EmojiObject() const { return emoji_.get(); }
  bool Shown() const;
  SmileType LastEmojiType() const { return lastEmojiType_; }

 private:
  [[nodiscard]] Routine HideLater(float seconds);
  void Hide();
  void SetPicture(const std::string& picture);

  Ref<SceneObject> emoji_;
  Ref<UiPicture> icon_;
  float singleEmojiShowTime_ = 3;
  SmileType lastEmojiType_ = SmileType::None;
  Ptr<EmojiAnimationSystem> animation_;
  RoutineSlot singleTimer_;
};

namespace EmojiOnPathFactory {
// A hidden copy of `emojiTemplate` (a template path) under `parent`.
Ptr<EmojiOnPathView> CreateEmojiOnPath(const std::string& emojiTemplate, SceneObject* parent);
}  // namespace EmojiOnPathFactory
