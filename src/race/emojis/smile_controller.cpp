/*
 * Floats one emoji picture over a car and takes it away again when its time is up. SetEmoji and
 * SetSingleSmile both go through Set, which records the kind and raises the event. After that an
 * animation feeds frames to SetIcon, or StillTimer counts down a still picture. LateUpdate places
 * the picture each frame and has the last word on whether it is drawn: it needs both visible_ and
 * a car in view. AttachTo has to name a car before anything can appear.
 */
#include "race/emojis/smile_controller.h"

#include "car_scene/looks/car_geometry.h"
#include "core/log.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_world_point.h"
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
  // Raising the number makes a waiting StillTimer see that it is out of date and end, instead of
  // hiding the picture later.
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
  // The point is in the car's own space. With a centre height of 0.7, a half height of 0.6 and no
  // offset it lies at 1.3, on the roof line.
  origin_ = {b.centre.x + offset.x, b.centre.y + b.extents.y + offset.y, b.centre.z + offset.z};
  car_ = car->GameObject();
  Hide();
}

void SmileController::LateUpdate() {
  // The picture is drawn on the emojis' canvas, standing on the point above the car as the
  // race camera sees it; a car behind the camera shows none.
  bool inView = false;
  SceneObject* car = car_.get();
  UiRect* rect = GetComponent<UiRect>();
  UiCanvas* canvas = rect ? rect->Canvas() : nullptr;
  Camera* camera = Camera::Main();
  if (car && canvas && camera && canvas->Scale() > 0) {
    const CanvasPoint at = WorldToCanvas(*camera, *canvas, car->TransformPoint(origin_));
    inView = at.inFront;
    if (inView) {
      const glm::vec2 foot = at.units;
      const ui::Rect now = rect->WorldRect();
      // Canvas y grows downwards, so half a height is subtracted to stand the picture's lower edge
      // on the point.
      const glm::vec2 centre(foot.x, foot.y - now.Height() / 2);
      rect->SetPos(rect->pos + (centre - now.Center()));
    }
  }
  if (UiPicture* p = picture.get()) p->SetEnabled(visible_ && inView);
}

void SmileController::Set(std::optional<wire::EmojiPackType> pack, SmileType type) {
  currentSmile_ = type;
  visible_ = type != SmileType::None;
  if (!visible_) {
    shownPicture_.clear();
    picture->SetEnabled(false);
  }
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
    animation_->Cancel();
    return;
  }
  if (frames.size() > 1) {
    // A still timer left running would clear the animated emoji before its last frame.
    ++timerRun_;
    animation_->Start(type, frames);
    return;
  }
  // A still emoji replaces an animated one: its frames must not run on over the picture, nor
  // hide it when they end; that animated kind sent again plays anew.
  animation_->Cancel();
  RestartStillTimer();
  SetIcon(frames.front());
}

void SmileController::SetSingleSmile(std::optional<wire::EmojiPackType> pack, SmileType type) {
  // The kind already shown is ignored, so asking for it again does not extend its three seconds.
  if (type == currentSmile_) return;
  animation_->Cancel();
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
  // Each timer takes a new number; an older one no longer matches after its next frame and stops.
  int run = ++timerRun_;
  float shown = 0;
  while (shown < SingleSmileShowTime) {
    co_await NextFrame{};
    if (run != timerRun_) co_return;
    shown += static_cast<float>(Time::deltaTime());
  }
  if (run == timerRun_) SetSingleSmile(std::nullopt, SmileType::None);
}
