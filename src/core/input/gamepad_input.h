// The game controller as the race and the UI read it: presence (scanned at most every 5 s),
// buttons and triggers that went down or up this frame, sticks, and UI navigation with
// auto-repeat. Axes are the named axes of the input configuration, by controller layout. Reads
// the running game's input; without one nothing is pressed. Main thread only.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "engine/ui/ui_events.h"

enum class GamepadType { None = 0, Xbox = 1, Android = 2 };

namespace GamepadInput {

enum class Button {
  LeftTrigger = 0,
  RightTrigger = 1,
  LeftBumper = 2,
  RightBumper = 3,
  LeftStick = 4,
  RightStick = 5,
  A = 6,
  B = 7,
  X = 8,
  Y = 9,
};

// A trigger axis read as a button (pressed above 0.5).
class AxisButton {
 public:
  explicit AxisButton(std::string name) : name_(std::move(name)) {}
  bool Get() const;
  // Went down (up) since the last poll; the first poll after a gap of frames answers false.
  bool GetDown();
  bool GetUp();

 private:
  std::string name_;
  bool prevDown_ = false;
  int64_t prevDownFrame_ = -10;
  bool prevUp_ = false;
  int64_t prevUpFrame_ = -10;
};

// A navigation direction with auto-repeat: once at once, again after 0.5 s, then every 0.08 s.
class Control {
 public:
  static constexpr float DEAD_ZONE_SQR = 0.25f;
  static constexpr float FAST_FIRE_INITIAL_DELAY = 0.5f;
  static constexpr float FAST_FIRE_EACH_DELAY = 0.08f;
  Control(std::string axisX, std::string axisY)
      : axisX_(std::move(axisX)), axisY_(std::move(axisY)) {}
  glm::vec2 GetValue();

 private:
  std::string axisX_, axisY_;
  int64_t lastProcessedFrame_ = -1;
  glm::vec2 lastResult_{0};
  float inputRegistered_ = -1;
  float nextFireTime_ = -1;
};

bool IsPresent();
// A pad is present and was the last thing the player used: a pad button or stick moved after
// the last key, mouse button, mouse move or touch. Pad marks on controls show only then.
// Looked at once a frame.
bool IsActiveInput();
GamepadType Type();
// What a joystick name says about the layout.
GamepadType TypeOfName(const std::string& name, bool windowsPlatform);
bool GetDown(Button button);
bool GetUp(Button button);
AxisButton& GetLeftTrigger();
AxisButton& GetRightTrigger();
std::string GetSpriteName(Button button);
// The picture of a pad button given by its binding name ("a", "b", "x", "y") or its own name
// ("LeftBumper"); empty for a name no picture stands for.
std::string SpriteNameOf(std::string_view buttonName);

glm::vec2 GetAxisVector(const std::string& x, const std::string& y);
glm::vec2 GetLeftStickAxis();
glm::vec2 GetDrag();
glm::vec2 GetDrag2();
glm::vec2 GetRotationAxis();
glm::vec2 UINavigation();
glm::vec2 UINavigation2();

// Race controls; 0 without a controller.
float GetAcceleration();
float GetBrake();
float GetSteer();
float GetHandbrake();

// Forgets the scan and the per-frame states; for tests.
void ResetForTests();

}  // namespace GamepadInput

// An on-screen pedal: Value rises to 1 in 0.5 s while held and falls back as fast.
class TouchInputAxis : public UiEventHandler {
  REFLECTED;

 public:
  float Value = 0;
  bool hold = false;

  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;
  void Update() override;
};
