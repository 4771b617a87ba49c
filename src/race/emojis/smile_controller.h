#pragma once

// The emoji above one car in a race: a flat picture that stands on the top of the car as the
// race camera sees it and shows a still emoji for three seconds or an animated one to its
// end, and tells of every emoji it is given. An emoji of a kind that has no pictures shows
// nothing.
//
// Lifetime: a scene component of the race on a canvas of its own ("race/RealTimeSmiles");
// AttachTo names the car it follows, which may go before it.

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "social/emojis/emoji_settings.h"
#include "wire/EmojiPackType.h"

class CarGeometry;
class SceneObject;
class EmojiAnimationSystem;
class SpriteManager;
class UiPicture;

class SmileController : public Component {
  REFLECTED;

 public:
  static constexpr float SingleSmileShowTime = 3.0f;  // s a still emoji stays

  Inject<SpriteManager> spriteManager{this};
  glm::vec3 offset{0};     // added to the top centre of the car's bounds
  Ref<UiPicture> picture;  // the picture it shows; set in the scene

  // Raised for every emoji set, None included when a still one goes.
  Event<std::optional<wire::EmojiPackType>, SmileType> OnOpponentSmileUsed;

  SmileType CurrentSmile() const { return currentSmile_; }
  bool SmileShown() const { return currentSmile_ != SmileType::None; }
  // The picture shown now; empty while hidden.
  const std::string& ShownPicture() const { return shownPicture_; }

  void AttachTo(CarGeometry* car);
  void SetEmoji(std::optional<wire::EmojiPackType> pack, SmileType type,
                const std::vector<std::string>& frames);
  void SetSingleSmile(std::optional<wire::EmojiPackType> pack, SmileType type);

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Set(std::optional<wire::EmojiPackType> pack, SmileType type);
  void SetIcon(const std::string& name);
  void Hide();
  void RestartStillTimer();
  [[nodiscard]] Routine StillTimer();

  Ptr<EmojiAnimationSystem> animation_;
  SmileType currentSmile_ = SmileType::None;
  std::string shownPicture_;
  Ref<SceneObject> car_;  // the car geometry's object; origin_ is in its space
  glm::vec3 origin_{0};
  bool visible_ = false;
  int timerRun_ = 0;
};
