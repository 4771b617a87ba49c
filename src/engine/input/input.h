#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_bindings.h"
#include "engine/input/keys.h"
#include "engine/runtime/object.h"

union SDL_Event;

// The game's view of mouse, touches, keyboard, text entry, pads and motion sensors, one frame at
// a time. The window feeds every event it pumps into HandleEvent; tests feed theirs the same way.
//
// Each frame: BeginFrame, then HandleEvent for each pending event, then Update with the
// frame's unscaled time. Queries answer for the frame between two BeginFrame calls. A frame
// holds at most one press of each key or mouse button: a second press arriving in the same
// frame (and every event after it) is held back for the next frame, so that no press is lost
// when frames come slower than the presses. A press and its release inside one frame read as
// both edges of that frame.
//
// Screen positions are pixels with the origin at the lower-left corner, y up.

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;  // the smallest id not used by another finger when it went down
  glm::vec2 position{0};
  glm::vec2 deltaPosition{0};  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

enum class ScreenKeyboardKind : uint8_t { Default, NumberPad };
enum class ScreenKeyboardStatus : uint8_t { Visible, Done, Canceled, LostFocus };

// Text entry opened for a field. Where the device has no on-screen keyboard the physical one
// types into it: characters append, backspace removes the last character, return ends the
// entry (Done) and escape cancels it.
class ScreenKeyboard : public Object {
 public:
  std::string text;
  ScreenKeyboardKind kind = ScreenKeyboardKind::Default;
  ScreenKeyboardStatus status = ScreenKeyboardStatus::Visible;

  bool Visible() const { return status == ScreenKeyboardStatus::Visible; }
  bool Done() const { return status == ScreenKeyboardStatus::Done; }
  // Ends the entry as if the player had closed it.
  void Close() {
    if (Visible()) status = ScreenKeyboardStatus::Done;
  }
};

// The codes of the editing keys in `Input::InputString`, beside the typed letters. None of them is
// a character a field takes.
namespace TypedKey {
inline constexpr char kErase = '\b';  // backspace: the character before the caret
inline constexpr char kEnter = '\n';
inline constexpr char kHome = 0x01;
inline constexpr char kLeft = 0x02;
inline constexpr char kEnd = 0x05;
inline constexpr char kRight = 0x06;
inline constexpr char kDelete = 0x7F;  // the character after the caret
}  // namespace TypedKey

class Input {
 public:
  explicit Input(InputBindings bindings);
  ~Input();

  // The input of the running game: the last made that is still alive (tests make their own).
  static Input* Current();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Starts the platform's pad and motion-sensor layers, so that pads plugged in (before or
  // after) arrive as events; they are stopped again with the input. False when they cannot
  // start (the game then runs with keyboard, mouse and touches).
  bool OpenDevices();

  // The drawable size in pixels and the pixels per window point (above 1 on high-DPI screens).
  void SetScreenSize(int width, int height, float pixelsPerPoint = 1);

  // Frame protocol.
  void BeginFrame();
  void HandleEvent(const SDL_Event& event);
  void Update(float unscaledDeltaTime);
  // Lets go of every key, button and touch (the window lost focus, the game paused).
  void ReleaseAll();

  // Keys and buttons, joystick and mouse buttons included: held, went down, went up this frame.
  bool GetKey(Key key) const { return held_[size_t(key)]; }
  bool GetKeyDown(Key key) const { return down_[size_t(key)]; }
  bool GetKeyUp(Key key) const { return up_[size_t(key)]; }
  bool AnyKeyDown() const { return down_.any(); }

  // Named axes: the smoothed value and the raw one (keys read -1, 0 or 1 at once). An unknown
  // name reads 0 and is logged once.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;

  // Mouse: 0 left, 1 right, 2 middle.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  glm::vec2 MousePosition() const { return mousePosition_; }
  glm::vec2 MouseDelta() const { return mouseDelta_; }
  glm::vec2 MouseScrollDelta() const { return scrollDelta_; }
  bool MousePresent() const { return mousePresent_; }
  void SetMousePresent(bool present) { mousePresent_ = present; }

  // Touches of this frame in the order their fingers went down; a lifted finger is reported
  // once more as Ended or Canceled. With multi-touch off only the first finger is reported.
  const std::vector<Touch>& Touches() const { return visibleTouches_; }
  int TouchCount() const { return int(visibleTouches_.size()); }
  bool MultiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool enabled);

  // Text typed this frame as UTF-8; a backspace adds '\b' and the return key '\n', and the keys
  // that move a text field's caret or erase after it add the `TypedKey` codes, so that they stay
  // in order with the letters typed around them (a key held down adds its repeats).
  const std::string& InputString() const { return inputString_; }
  // Switches the platform's text entry (composition, on-screen keyboard) on or off.
  void StartTextInput();
  void StopTextInput();
  bool TextInputActive() const { return textInput_; }
  // Opens text entry for a field; the one open before ends as LostFocus.
  Ptr<ScreenKeyboard> OpenScreenKeyboard(std::string text,
                                         ScreenKeyboardKind kind = ScreenKeyboardKind::Default);

  // Pads in slots: a slot keeps an empty name after its pad is unplugged and is reused by the
  // next pad.
  const std::vector<std::string>& JoystickNames() const { return joystickNames_; }
  // Counts the pads plugged in and unplugged: a change tells that JoystickNames changed.
  uint64_t PadChanges() const { return padChanges_; }
  // The pad axis of the pad that reads the most, after the binding's dead zone.
  float PadAxisValue(PadAxis axis) const;

  void SetGyroscopeEnabled(bool enabled);
  bool GyroscopeEnabled() const { return gyroEnabled_; }
  glm::vec3 Gravity() const { return gravity_; }                    // in g, device axes
  glm::vec3 RotationRate() const { return rotationRate_; }          // radians per second
  glm::vec3 UserAcceleration() const { return userAcceleration_; }  // in g, gravity removed

  const InputBindings& Bindings() const { return bindings_; }

 private:
  struct Pad;
  struct TrackedTouch {
    int64_t device = 0;
    int64_t finger = 0;
    Touch touch;
    bool endPending = false;  // lifted in the frame it went down: reported Ended next frame
    TouchPhase endPhase = TouchPhase::Ended;
  };

  void Press(Key key);
  void Release(Key key);
  // True for a press of a key or mouse button that already went down or up this frame.
  bool PressesAgain(const SDL_Event& event) const;
  void OnPadAdded(int deviceIndex);
  void OnPadRemoved(int instanceId);
  void OnPadButton(int instanceId, int button, bool pressed);
  void OnPadAxis(int instanceId, int axis, int16_t value);
  void OnFinger(const SDL_Event& event);
  void OnSensor(const SDL_Event& event);
  glm::vec2 FromWindowPoint(float x, float y) const;
  void RefreshVisibleTouches();
  float KeyTarget(const AxisBinding& axis) const;
  float DirectValue(const AxisBinding& axis) const;
  int AxisIndex(std::string_view name) const;
  Pad* FindPad(int instanceId);

  InputBindings bindings_;
  std::vector<float> smoothed_;  // per axis of bindings_, the key part
  mutable std::vector<std::string> unknownNames_;

  std::bitset<size_t(Key::Count)> held_, down_, up_;
  std::vector<SDL_Event> backlog_;  // events held back for the next frame, in order
  std::vector<int> keyHolders_;     // per key: how many pads or keys hold it

  int width_ = 1, height_ = 1;
  float pixelsPerPoint_ = 1;

  glm::vec2 mousePosition_{0}, mouseDelta_{0}, scrollDelta_{0};
  bool mousePresent_ = true;

  std::vector<TrackedTouch> touches_;
  std::vector<Touch> visibleTouches_;
  bool multiTouch_ = true;

  std::string inputString_;
  bool textInput_ = false;

  std::vector<std::unique_ptr<Pad>> pads_;
  std::vector<std::string> joystickNames_;
  uint64_t padChanges_ = 0;

  bool gyroEnabled_ = false;
  struct Sensors;
  std::unique_ptr<Sensors> sensors_;
  glm::vec3 gravity_{0}, rotationRate_{0}, userAcceleration_{0};
  Input* previous_ = nullptr;
  bool devicesOpen_ = false;
  Ptr<ScreenKeyboard> keyboard_;
  void TypeIntoKeyboard();
};

// -------------------------------------------------------------------------------------------------
// How it fits together: Input, sound, rigid bodies and camera rigs
// (`src/engine/input|audio|physics|camera/`).
//
// - `Input` (`input.h`): one per game (`Input::Current()`). Each frame `BeginFrame()`, then the
//   window's event handler passes every SDL event to `HandleEvent` (tests build SDL events and pass
//   them the same way), then `Update(unscaledDt)`. Keys, mouse and joystick buttons share one code
//   space (`Key`, joystick button n = 330 + n); named axes (`GetAxis`, `GetAxisRaw`) come from
//   `assets/input/bindings.yaml`, where every pad axis also has keys. Screen positions are pixels
//   from the lower-left corner; `SetScreenSize` on resize; `ReleaseAll` on pause. `OpenDevices()`
//   starts pads and sensors; `OpenScreenKeyboard` gives a field text entry (typed on the physical
//   keyboard where there is no on-screen one).
// - Sound: `AudioSystem::Open()` (silent with `--headless` or without a device: playback times and
//   states run the same), `Attach(runtime)` runs it after LateUpdate and holds every sound while
//   the game is paused. `AudioClip` holds PCM floats filled by code; `AudioSource` and
//   `AudioListener` are components. Pan, distance, doppler and priority are worked out per source;
//   the device only places and plays voices.
// - The game's music and interface sounds are generated (`src/content/sounds/game_sounds.h`) and
//   served as `Music/NAME` and `Sounds/NAME` clips; the start-up has the menus' track made on a
//   thread of its own while the window opens (`GameSounds::PrepareMusic`). `MusicController` on a
//   scene's `Music` object starts its track at one of its start points and hands music over between
//   scenes (the same track plays on, another one fades out); `SoundManager` mutes everything around
//   videos. `AudioTools::PlaySound` plays one-shots at the player's effects volume ("Sound"), and
//   the kit's buttons, toggles and tabs carry a `UISoundPlayer`.
// - Race sounds (`src/race/sounds/`): `EnvironmentSound` points along the strip start as the player
//   passes them, at the countdown or on an overtake, under an `EnvironmentSoundGroup` that the race
//   end stops (sources tagged `MuteAtRaceEnd` are muted); the drag race makes a `FinishSound` (win,
//   lose, a stalled engine, the photo-finish close-up that mutes the music for a second);
//   `ViewCarSound` swooshes when the garage podium turns.
// - Rigid bodies: `PhysicsWorld::Open()` and `Attach(runtime)` step it at every fixed step.
//   `Rigidbody` with `BoxCollider`/`MeshCollider` on its object and below; colliders without a body
//   stand still. Components that also derive from `CollisionReceiver` hear collisions and triggers.
//   Queries take masks of `Layers` (`engine/render/layers.h`). `Rigidbody` is the car simulation's
//   `vehicle::VehicleBody`; `PhysicsRayTracer` finds the road for its wheels.
// - Camera rigs: `VirtualCamera` (+ `CameraNoise`) placements, a `CameraBrain` on the real camera
//   shows the highest priority and blends; `TimelineDirector` plays a `Timeline` of
//   `AnimationClip`s (keyframe clips with a frame rate; tracks may also move the transform and
//   switch objects on). `ClipPlayer` keeps a play state per clip; `AnimationMixer` mixes weighted
//   clip inputs onto an object.
