/*
 * Runs full-screen colour fades and timed hints, classifies the screen's shape and sends simulated
 * pointer events to UI objects. A fade advances on frame updates: its state and elapsed time give
 * a cover share, which tints a plate if the object has one and is otherwise drawn as a rectangle
 * after its camera has rendered. A hint plays one alpha animation forwards to appear and backwards
 * to leave, with a ticket number that disarms outdated waits. The pointer helpers aim at the
 * centre of the target's rectangle, and a drag is spread over many frames.
 */
#include "ui/screens/screen_helpers.h"

#include <cmath>

#include "engine/render/batch_2d.h"
#include "engine/render/camera.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "platform/window.h"
#include "ui/animation/tweens.h"
#include "ui/canvas/canvas_group.h"

REFLECT(ScreenFade, Component, FIELD(fadeInTime), FIELD(fadeWaitTime), FIELD(fadeOutTime),
        FIELD(fadeColor), OPTIONAL(plate), METHOD(StartFadeWithoutCallback),
        METHOD(StartUnfadeEffect));
REFLECT(Hint, Component, FIELD(anim), FIELD(dontHide), FIELD(hideDelay), METHOD(Show),
        METHOD(Hide));

namespace {

// Unpacks red from the top byte down to alpha in the lowest: 0xFF800040 gives about (1, 0.502, 0,
// 0.251).
glm::vec4 Channels(UiColor c) {
  return {((c.rgba >> 24) & 0xFF) / 255.0f, ((c.rgba >> 16) & 0xFF) / 255.0f,
          ((c.rgba >> 8) & 0xFF) / 255.0f, (c.rgba & 0xFF) / 255.0f};
}

// Without a runtime the step is 0, so a fade holds its place.
float UnscaledStep() {
  Runtime* rt = Runtime::Current();
  return rt ? static_cast<float>(rt->UnscaledDeltaTime()) : 0;
}

}  // namespace

// --- ScreenFade ---

ScreenFade::ScreenFade() = default;
ScreenFade::~ScreenFade() = default;

// A plate takes precedence over the camera, so an object with both is not covered twice.
void ScreenFade::OnEnable() {
  if (plate || GetComponent<UiPlate>()) return;
  camera_ = GetComponent<Camera>();
  if (Camera* camera = camera_.get()) camera->postRender += {this, &ScreenFade::DrawOverCamera};
}

void ScreenFade::OnDisable() {
  if (Camera* camera = camera_.get()) camera->postRender.RemoveOwner(this);
  camera_ = nullptr;
}

float ScreenFade::Share() const {
  if (state_ == State::Idle) return 0;
  return std::clamp((1 - shown_t_) * Channels(fadeColor).w, 0.0f, 1.0f);
}

void ScreenFade::DrawOverCamera(Camera* camera) {
  float share = Share();
  if (!camera || share <= 0) return;
  if (!batch_) batch_ = std::make_unique<Batch2D>();
  IntRect rect = camera->PixelRect();
  Color32 color{
      static_cast<uint8_t>(fadeColor.rgba >> 24), static_cast<uint8_t>(fadeColor.rgba >> 16),
      static_cast<uint8_t>(fadeColor.rgba >> 8), static_cast<uint8_t>(share * 255.0f + 0.5f)};
  // The camera's viewport, from the bottom left, in the batch's pixels from the top left.
  int height = camera->PixelHeight();
  batch_->Begin(camera->PixelWidth(), height);
  // The vertical flip in numbers: with a height of 1080, a viewport at y = 0 that is 540 high
  // starts 540 pixels from the top.
  batch_->AddRect(nullptr, nullptr, static_cast<float>(rect.x),
                  static_cast<float>(height - rect.y - rect.height), static_cast<float>(rect.width),
                  static_cast<float>(rect.height), color);
  batch_->End();
}

// Here t is how much of the picture shows: 1 is clear, 0 is full cover. States other than the two
// moving ones keep t at 0, so they hold full cover.
void ScreenFade::Recompute() {
  float t = 0;
  if (state_ == State::FadeIn) t = 1 - time_ / fadeInTime;
  if (state_ == State::FadeOut) t = time_ / fadeOutTime;
  shown_t_ = t;
  current_ = glm::vec4(t) + (1 - t) * Channels(fadeColor);
  Draw();
}

void ScreenFade::Draw() {
  if (!plate) plate = GetComponent<UiPlate>();
  if (!plate) return;
  // Multiplying the screen by `current_` is drawing the fade colour over it with the share
  // 1 - t of the way from white.
  uint32_t rgb = fadeColor.rgba & 0xFFFFFF00u;
  plate->SetColor(UiColor{rgb | static_cast<uint32_t>(Share() * 255.0f + 0.5f)});
}

// Channels outside 0 to 1 are clamped, and the half added rounds to the nearest byte: 0.5 becomes
// 128. This only stores the colour; a plate takes it at the next `Draw`.
void ScreenFade::SetFadeColor(glm::vec4 rgba) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  fadeColor = UiColor{byte(rgba.x) << 24 | byte(rgba.y) << 16 | byte(rgba.z) << 8 | byte(rgba.w)};
}

void ScreenFade::StartEffect(bool stopOnWait) {
  stopOnWait_ = stopOnWait;
  if (state_ == State::Idle || state_ == State::FadeWait) {
    time_ = 0;
  } else if (state_ == State::FadeOut) {
    // Turning back midway keeps the cover where it is. With fadeInTime 1, fadeOutTime 2 and 0.5
    // elapsed, t is 0.25; the new time is 0.75, and fading in from there also gives t = 0.25.
    time_ = fadeInTime * (1 - time_ / fadeOutTime);
  }
  state_ = State::FadeIn;
  Recompute();
}

// Goes to full cover at once from any state, Idle included, and then begins to clear.
void ScreenFade::StartUnfadeEffect() {
  state_ = State::FadeHalfOut;
  time_ = 0;
  Recompute();
}

void ScreenFade::Update() {
  if (state_ == State::Idle) return;
  // Drawn before the time advances, so a state that has just begun is shown from its starting
  // point.
  Recompute();
  time_ += UnscaledStep();
  switch (state_) {
    case State::FadeIn:
      if (time_ >= fadeInTime) {
        // This extra state gives `Recompute` one update with t at 0, so full cover is set before
        // the faded handlers run.
        state_ = State::FadeInLastFrame;
        time_ = 0;
      }
      break;
    case State::FadeInLastFrame: {
      state_ = State::FadeWait;
      // The state has already moved on and the handlers are taken out before firing, so a handler
      // may start another effect or add a handler for the next fade without either being undone
      // here.
      Event<> done = std::move(onFadedCallback);
      onFadedCallback.Clear();
      done.Fire();
      break;
    }
    case State::FadeWait:
      // A held fade stays covered until `StartUnfadeEffect` is called.
      if (stopOnWait_) {
        time_ = 0;
      } else if (time_ >= fadeWaitTime) {
        state_ = State::FadeHalfOut;
        time_ = 0;
      }
      break;
    case State::FadeHalfOut:
      // Full cover lasts another half of fadeOutTime before clearing starts, so a fadeOutTime of 1
      // takes about 1.5 seconds in all.
      if (time_ >= fadeOutTime / 2) {
        state_ = State::FadeOut;
        time_ = 0;
      }
      break;
    case State::FadeOut:
      if (time_ >= fadeOutTime) {
        state_ = State::Idle;
        time_ = 0;
        // `Recompute` will not run again in Idle, so the plate's last trace of colour is removed
        // here.
        Draw();
        Event<> done = std::move(onUnFadedCallback);
        onUnFadedCallback.Clear();
        done.Fire();
      }
      break;
    case State::Idle:
      break;
  }
}

// --- Hint ---

void Hint::Awake() {
  if (!anim) anim = GetComponent<AutoAlphaCanvas>();
  if (!anim) return;
  // Both ends are kept so that `Hide` can play the same animation in reverse.
  animFrom_ = anim->from;
  animTo_ = anim->to;
  anim->runOnStart = false;
  if (auto* g = anim->GetComponent<CanvasGroup>()) g->SetAlpha(0);
}

void Hint::Show() {
  if (!anim || anim->Playing() || state_ == State::Shown) return;
  state_ = State::Shown;
  uint64_t ticket = ++ticket_;
  // The wait starts only when the appearing animation is done, so hideDelay counts from full view.
  anim->Play(animFrom_, animTo_, {{this, [this, ticket] {
                                     if (!dontHide) StartRoutine(HideLater(ticket));
                                   }}});
}

Routine Hint::HideLater(uint64_t ticket) {
  co_await Seconds{hideDelay};
  // A later `Show` or `Hide` raises the ticket. If a hint is shown (1), hidden (2) and shown again
  // (3), the first wait wakes with 1, finds 3 and leaves the new showing alone.
  if (ticket == ticket_) Hide();
}

void Hint::Hide() {
  if (!anim || state_ == State::Hidden) return;
  ++ticket_;
  if (anim->Playing()) anim->Cancel(false);
  // The state stays Shown until this animation ends, so a `Show` during it does nothing.
  anim->Play(animTo_, animFrom_, {{this, [this] { state_ = State::Hidden; }}});
}

// --- AspectRatioManager ---

namespace AspectRatioManager {
namespace {
AspectRatio g_class = AspectRatio::Unknown;
}

AspectRatio Classify(float width, float height) {
  if (height <= 0) return AspectRatio::Unknown;
  float r = width / height;
  struct Row {
    float ratio;
    AspectRatio cls;
  } rows[] = {{16.0f / 9, AspectRatio::Ar_16_9},
              {1.6f, AspectRatio::Ar_16_10},
              {4.0f / 3, AspectRatio::Ar_4_3},
              {1.5f, AspectRatio::Ar_3_2},
              {5.0f / 3, AspectRatio::Ar_WVGA_800_480},
              {854.0f / 480, AspectRatio::Ar_FWVGA_854_480},
              {1024.0f / 600, AspectRatio::Ar_WSVGA_1024_600},
              {1280.0f / 800, AspectRatio::Ar_WXGA_1280_800}};
  // The first row within 0.01 wins, so the order matters: 854 by 480 is about 1.779 and returns
  // Ar_16_9. Portrait sizes fall below every row and give Unknown.
  for (const Row& row : rows) {
    if (std::fabs(r - row.ratio) <= 0.01f) return row.cls;
  }
  return AspectRatio::Unknown;
}

AspectRatio aspectRatio() {
  // The first known class is kept from then on, while Unknown is worked out again at the next
  // call. `IsAspectRatio` reads the current size each time instead.
  if (g_class == AspectRatio::Unknown) {
    glm::ivec2 size{platform::Screen::Width(), platform::Screen::Height()};
    g_class = Classify(static_cast<float>(size.x), static_cast<float>(size.y));
  }
  return g_class;
}

bool IsAspectRatio(float width, float height) {
  glm::ivec2 size{platform::Screen::Width(), platform::Screen::Height()};
  if (height <= 0 || size.y <= 0) return false;
  return std::fabs(width / height - static_cast<float>(size.x) / static_cast<float>(size.y)) <=
         0.01f;
}
}  // namespace AspectRatioManager

// --- SelectableExtensions ---

namespace SelectableExtensions {
namespace {

glm::vec2 PointerOf(SceneObject* object) {
  auto* rect = object ? object->GetComponent<UiRect>() : nullptr;
  UiCanvas* canvas = rect ? rect->Canvas() : nullptr;
  if (!canvas) return {0, 0};
  // Rebuilt before the rectangle is read, so that the centre matches the current layout.
  canvas->Rebuild();
  return canvas->ToPixels(rect->WorldRect().Center());
}

UiPointer Fresh(SceneObject* object) {
  UiPointer p;
  p.position = p.press_position = PointerOf(object);
  return p;
}

}  // namespace

void SimulatePointerDown(SceneObject* object) {
  if (!object) return;
  UiPointer p = Fresh(object);
  UiEventSystem::Send(object, UiEventKind::PointerDown, p);
}

void SimulatePointerUp(SceneObject* object) {
  if (!object) return;
  UiPointer p = Fresh(object);
  UiEventSystem::Send(object, UiEventKind::PointerUp, p);
}

void SimulatePress(UiSelectable* control) {
  if (!control || !control->GameObject()) return;
  SceneObject* o = control->GameObject();
  UiPointer p = Fresh(o);
  UiEventSystem::Send(o, UiEventKind::PointerDown, p);
  p.eligible_for_click = true;
  UiEventSystem::Send(o, UiEventKind::Click, p);
}

// Splits a press in two, so a caller can hold the control down between calls: true sends the down,
// false the up and then the click.
void SimulatePress(UiSelectable* control, bool press) {
  if (!control || !control->GameObject()) return;
  SceneObject* o = control->GameObject();
  UiPointer p = Fresh(o);
  if (press) {
    UiEventSystem::Send(o, UiEventKind::PointerDown, p);
  } else {
    UiEventSystem::Send(o, UiEventKind::PointerUp, p);
    UiEventSystem::Send(o, UiEventKind::Click, p);
  }
}

// The drag is given for a 1920 by 1080 screen and scaled to the real one: 300 across becomes 200
// pixels at 1280 by 720. The object is held by `Ref` and tested after each wait, since it may be
// destroyed between frames.
Routine SimulateDrag(Ref<SceneObject> object, glm::vec2 drag, bool executeDragEnd) {
  glm::ivec2 screen{platform::Screen::Width(), platform::Screen::Height()};
  drag *= glm::vec2(static_cast<float>(screen.x) / 1920.0f, static_cast<float>(screen.y) / 1080.0f);
  if (!object) co_return;
  UiPointer p = Fresh(object.get());
  UiEventSystem::Send(object.get(), UiEventKind::PointerDown, p);
  co_await EndOfFrame{};
  if (!object) co_return;
  p.delta = drag * 0.01f;
  p.drag = p.entered = p.press = p.raw_press = object.get();
  p.dragging = true;
  UiEventSystem::Send(object.get(), UiEventKind::BeginDrag, p);
  co_await EndOfFrame{};
  for (int i = 1; i <= 50; ++i) {
    if (!object) co_return;
    // Fifty equal steps, one a frame: a 200 pixel drag is 4 pixels along at step 1, 100 at step 25
    // and 200 at step 50.
    glm::vec2 offset = drag * (static_cast<float>(i) / 50.0f);
    p.position = p.press_position + offset;
    p.delta = offset;
    UiEventSystem::Send(object.get(), UiEventKind::Drag, p);
    co_await EndOfFrame{};
  }
  if (executeDragEnd && object) SimulateEndDrag(object.get(), drag);
}

// Takes the drag in real pixels; `SimulateDrag` has already scaled what it passes.
void SimulateEndDrag(SceneObject* object, glm::vec2 drag) {
  if (!object) return;
  UiPointer p = Fresh(object);
  p.position = p.press_position + drag;
  UiEventSystem::Send(object, UiEventKind::EndDrag, p);
  UiEventSystem::Send(object, UiEventKind::PointerUp, p);
}

// The larger axis decides, and a tie counts as vertical: (0.5, 0.5) follows `nav_up`. A zero
// direction follows `nav_down`.
SceneObject* GetExplicitSelectable(const UiSelectable* control, glm::vec2 d) {
  if (!control) return nullptr;
  if (std::fabs(d.x) > std::fabs(d.y)) {
    return d.x > 0 ? control->nav_right.get() : control->nav_left.get();
  }
  return d.y > 0 ? control->nav_up.get() : control->nav_down.get();
}

UiSelectable* FindNextSelectable(UiSelectable* control, glm::vec2 direction,
                                 const std::function<bool(SceneObject*)>& reachable) {
  return control ? control->FindNeighbour(direction, reachable) : nullptr;
}

}  // namespace SelectableExtensions
