#include "race/emojis/smile_controller.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "car_scene/looks/car_geometry.h"
#include "core/log.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "social/emojis/emoji_animation.h"
#include "ui/sprites/sprite_manager.h"

REFLECT(SmileController, Component, FIELD(offset), FIELD(picture));

void SmileController::Awake() {
  animation_ = New<EmojiAnimationSystem>();
  animation_->Init();
  animation_->FrameChanged += {this, [this](const std::string& frame) { SetIcon(frame); }};
  animation_->AnimationEnded += {this, [this]() {
                                   Hide();
                                   currentSmile_ = SmileType::None;
                                 }};
  Hide();
}

void SmileController::OnDestroy() {
  ++timerRun_;
  if (animation_) {
    animation_->Stop();
    animation_->FrameChanged.RemoveOwner(this);
    animation_->AnimationEnded.RemoveOwner(this);
  }
}

void SmileController::AttachTo(CarGeometry* car) {
  if (!car || !car->GameObject()) return;
  const CarBounds& b = car->Bounds;
  origin_ = {b.centre.x + offset.x, b.centre.y + b.extents.y + offset.y, b.centre.z + offset.z};
  Hide();
  GameObject()->SetParent(car->GameObject(), false);
  GameObject()->SetLocalPosition(origin_);
  GameObject()->SetLocalRotation(glm::quat(1, 0, 0, 0));
}

void SmileController::LateUpdate() {
  // The picture faces the race camera, world up kept up.
  Camera* camera = Camera::Main();
  if (!camera || !camera->GameObject()) return;
  glm::vec3 look = GameObject()->Position() - camera->GameObject()->Position();
  if (glm::length(look) < 1e-4f) return;
  GameObject()->SetRotation(glm::quatLookAt(glm::normalize(look), glm::vec3(0, 1, 0)));
}

void SmileController::Set(std::optional<wire::EmojiPackType> pack, SmileType type) {
  currentSmile_ = type;
  visible_ = type != SmileType::None;
  picture->SetEnabled(visible_);
  if (!visible_) shownPicture_.clear();
  OnOpponentSmileUsed.Fire(pack, type);
}

void SmileController::SetEmoji(std::optional<wire::EmojiPackType> pack, SmileType type,
                               const std::vector<std::string>& frames) {
  if (type != SmileType::None && frames.empty()) {
    // A set without pictures for this kind: nothing is shown and nothing changes.
    Log::Error(std::string("Animated emoji frames is empty! (frames, ") +
               std::string(EnumName(type)) + ")");
    return;
  }
  Set(pack, type);
  if (type == SmileType::None) {
    ++timerRun_;
    animation_->Stop();
    return;
  }
  if (frames.size() > 1) {
    ++timerRun_;
    animation_->Start(type, frames);
    return;
  }
  // A still emoji replaces an animated one: its frames must not run on over the picture, nor
  // hide it when they end.
  animation_->Stop();
  RestartStillTimer();
  SetIcon(frames.front());
}

void SmileController::SetSingleSmile(std::optional<wire::EmojiPackType> pack, SmileType type) {
  if (type == currentSmile_) return;
  animation_->Stop();
  Set(pack, type);
  if (type == SmileType::None) {
    ++timerRun_;
    return;
  }
  RestartStillTimer();
  if (Ptr<UiSprite> sprite = spriteManager->GetSmileSprite(type)) {
    SetIcon(sprite->PictureName());
  }
}

void SmileController::SetIcon(const std::string& name) {
  shownPicture_ = name;
  picture->SetPicture(name);
  // The picture stands on the car.
  GameObject()->SetLocalPosition(origin_);
}

void SmileController::Hide() {
  visible_ = false;
  shownPicture_.clear();
  picture->SetEnabled(false);
}

void SmileController::RestartStillTimer() {
  StartRoutine(StillTimer());
}

Routine SmileController::StillTimer() {
  int run = ++timerRun_;
  float shown = 0;
  while (shown < SingleSmileShowTime) {
    co_await NextFrame{};
    if (run != timerRun_) co_return;
    shown += static_cast<float>(Time::deltaTime());
  }
  if (run == timerRun_) SetSingleSmile(std::nullopt, SmileType::None);
}
