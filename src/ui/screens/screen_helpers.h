// Small helpers of the screens: the full-screen colour fade, a hint that shows and hides
// itself, the display's aspect-ratio class, and presses and drags simulated through the
// event system (tutorials, the gamepad, automation).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "engine/ui/ui_color.h"

class AutoAlphaCanvas;
class Batch2D;
class Camera;
class UiPlate;
class UiSelectable;

// Fades the whole screen to a colour and back. On a UI object the colour is drawn by a plate
// over the screen (white, no fade, is a transparent plate); on a camera without a plate it is
// one quad over the camera's picture, drawn after the camera's last draw and so below the UI.
class ScreenFade : public Component {
  REFLECTED;

 public:
  ScreenFade();
  ~ScreenFade() override;

  enum class State : int32_t { Idle, FadeIn, FadeInLastFrame, FadeWait, FadeHalfOut, FadeOut };

  float fadeInTime = 0.5f, fadeWaitTime = 0.1f, fadeOutTime = 0.5f;
  UiColor fadeColor{0x000000FF};
  Ref<UiPlate> plate;  // the plate that draws the colour (this object's when unset)

  Event<> onFadedCallback, onUnFadedCallback;

  // The colour faded to, from channels 0..1.
  void SetFadeColor(glm::vec4 rgba);
  void StartEffect(bool stopOnWait);
  void StartFadeWithoutCallback() { StartEffect(true); }
  void StartUnfadeEffect();
  void StartUnfadeWithoutCallback() { StartUnfadeEffect(); }
  bool isActive() const { return state_ != State::Idle; }
  State state() const { return state_; }
  // The colour the screen is multiplied by now: white is no fade.
  glm::vec4 CurrentColor() const { return current_; }

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Recompute();
  void Draw();
  float Share() const;
  void DrawOverCamera(Camera* camera);
  Ref<Camera> camera_;
  std::unique_ptr<Batch2D> batch_;
  State state_ = State::Idle;
  float time_ = 0;
  bool stopOnWait_ = true;
  glm::vec4 current_{1, 1, 1, 1};
  float shown_t_ = 1;
};

// A hint panel that fades in, stays a while and fades out.
class Hint : public Component {
  REFLECTED;

 public:
  enum class State : int32_t { Hidden = 0, Shown = 1 };
  Ref<AutoAlphaCanvas> anim;
  bool dontHide = false;
  float hideDelay = 3;

  void Show();
  void Hide();
  State GetState() const { return state_; }

  void Awake() override;

 private:
  Routine HideLater(uint64_t ticket);
  State state_ = State::Hidden;
  float animFrom_ = 0, animTo_ = 1;
  uint64_t ticket_ = 0;
};

namespace AspectRatioManager {
enum class AspectRatio : int32_t {
  Unknown,
  Ar_16_9,
  Ar_16_10,
  Ar_4_3,
  Ar_3_2,
  Ar_WVGA_800_480,
  Ar_FWVGA_854_480,
  Ar_WSVGA_1024_600,
  Ar_WXGA_1280_800,
};
// The class of a display of that size; an unknown one is classed again on every call.
AspectRatio Classify(float width, float height);
// The class of the current display.
AspectRatio aspectRatio();
bool IsAspectRatio(float width, float height);
}  // namespace AspectRatioManager

namespace SelectableExtensions {
// A pointer down and then a click on the control's object.
void SimulatePress(UiSelectable* control);
// With `press` a pointer down; without, a pointer up and then a click.
void SimulatePress(UiSelectable* control, bool press);
void SimulatePointerDown(SceneObject* object);
void SimulatePointerUp(SceneObject* object);
// Drags `object` by `drag` (reference units, scaled to the screen) in 50 steps, one per
// frame; then ends the drag when asked.
[[nodiscard]] Routine SimulateDrag(Ref<SceneObject> object, glm::vec2 drag, bool executeDragEnd);
void SimulateEndDrag(SceneObject* object, glm::vec2 drag);
// The control that navigation in a direction (right and up positive) reaches: the control's
// neighbour set for that direction, or else the nearest control that way (none past a control
// that keeps to its set neighbours); with `reachable`, only among the controls it accepts.
UiSelectable* FindNextSelectable(UiSelectable* control, glm::vec2 direction,
                                 const std::function<bool(SceneObject*)>& reachable = {});
// The explicit neighbour in the dominant direction, or null.
SceneObject* GetExplicitSelectable(const UiSelectable* control, glm::vec2 direction);
}  // namespace SelectableExtensions
