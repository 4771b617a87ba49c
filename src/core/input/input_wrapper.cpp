/*
 * Collects one frame of drag, zoom and gyroscope input from touches, mouse and pad. Update clears
 * the drag and zoom, measures the pinch, lets touches or else the mouse write their movement, and
 * adds the pad and zoom axes last. Touch and mouse share the two finger slots, where an id of -1
 * means free. The static queries stand apart and use a flag tied to a runtime and a frame.
 */
#include "core/input/input_wrapper.h"

#include <glm/geometric.hpp>

#include "core/device/system_tools.h"
#include "core/input/gamepad_input.h"
#include "core/settings/options.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "platform/window.h"

namespace {
// The frame of the runtime it was set in: frame numbers start again in a new runtime.
int64_t fakeInputFrame = -1;
Ref<Runtime>& FakeInputRuntime() {
  static Ref<Runtime> runtime;
  return runtime;
}
Input* In() {
  return Input::Current();
}
int64_t FrameNumber() {
  return Runtime::Current() ? Time::frameCount() : 0;
}
}  // namespace

InputWrapper::InputWrapper() {
  filterRect_ = {0, 0, static_cast<float>(platform::Screen::Width()),
                 static_cast<float>(platform::Screen::Height())};
}

// The right and far edges are outside: with a width of 1920, x = 0 passes and x = 1920 does not.
bool InputWrapper::InFilter(glm::vec2 p) const {
  return p.x >= filterRect_.xMin && p.x < filterRect_.xMin + filterRect_.width &&
         p.y >= filterRect_.yMin && p.y < filterRect_.yMin + filterRect_.height;
}

void InputWrapper::Update() {
  // The tools are injected after construction, so they are asked at the first update.
  if (!mousePresent_) mousePresent_ = systemTools ? systemTools->IsMousePresent() : false;
  dz_ = 0;
  dxy_ = glm::vec2(0);
  // Uses the positions stored by the previous Update, so a pinch shows one update late: fingers
  // going from 100 to 120 apart give 20 the next time.
  if (finger1Id_ >= 0 && finger2Id_ >= 0) {
    float distance = glm::distance(finger1Position_, finger2Position_);
    dz_ = distance - distance_;
    distance_ = distance;
  }
  ProcessTouches();
  // Runs after the touches because they set isTouched_; the mouse is ignored until no touch is
  // left.
  if (*mousePresent_ && !isTouched_) ProcessMouse();
  // Added after the drag is written, since touches and mouse assign dxy_ and would overwrite it.
  dxy_ += GamepadInput::GetRotationAxis() * 10.0f;
  if (In()) dz_ += In()->GetAxis("Zoom") * 10.0f;
}

void InputWrapper::ProcessTouches() {
  Input* input = In();
  if (!input) return;
  for (const Touch& touch : input->Touches()) {
    isTouched_ = true;
    bool tracked = touch.fingerId == finger1Id_ || touch.fingerId == finger2Id_;
    // A finger that began outside the filter, or as a third one, never gets a slot, so its later
    // moves are ignored even inside the rectangle.
    if (touch.phase != TouchPhase::Began && !tracked) continue;
    switch (touch.phase) {
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (touch.fingerId == finger1Id_) {
          if (finger2Id_ < 0) {
            finger1Id_ = -1;
            dxy_ = touch.position - finger1Position_;
          } else {
            // The second finger carries on as the first, without a jump.
            finger1Id_ = finger2Id_;
            finger1Position_ = finger2Position_;
            finger2Id_ = -1;
          }
        } else if (touch.fingerId == finger2Id_) {
          finger2Id_ = -1;
        }
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        // Only a lone finger drags; with two down, the movement counts for the pinch alone.
        if (finger2Id_ < 0 && touch.fingerId == finger1Id_) {
          dxy_ = touch.position - finger1Position_;
        }
        if (touch.fingerId == finger1Id_) {
          finger1Position_ = touch.position;
        } else {
          finger2Position_ = touch.position;
        }
        break;
      case TouchPhase::Began:
        if (!InFilter(touch.position)) break;
        if (finger1Id_ < 0) {
          finger1Id_ = touch.fingerId;
          finger1Position_ = touch.position;
        } else if (finger2Id_ < 0) {
          finger2Id_ = touch.fingerId;
          finger2Position_ = touch.position;
          // Sets the starting distance, so the pinch begins at zero instead of jumping by the
          // whole gap between the fingers.
          distance_ = glm::distance(finger1Position_, finger2Position_);
        }
        break;
    }
  }
  // Frees both slots once the list is empty, even if no Ended phase arrived for a finger.
  if (input->Touches().empty() && isTouched_) {
    isTouched_ = false;
    finger1Id_ = finger2Id_ = -1;
  }
  if (Options::IsGyroscopeEnabled()) {
    float dt = static_cast<float>(Time::deltaTime());
    glm::vec3 rate = input->RotationRate();
    // Rates are multiplied by the frame time to give a turn for this frame, with x and y swapped:
    // rate.y of 1.5 over 0.02 s gives 0.03 in gyro_.x.
    gyro_ = {rate.y * dt, rate.x * dt, dt * input->UserAcceleration().z * -10.0f};
  }
}

// One branch runs per frame, and the left button's drag comes before the right button's zoom. A
// press outside the filter takes no slot, so the movement after it does nothing.
void InputWrapper::ProcessMouse() {
  Input* input = In();
  if (!input) return;
  glm::vec2 mouse = input->MousePosition();
  if (input->GetMouseButtonDown(0) && InFilter(mouse)) {
    finger1Id_ = 0;
    finger1Position_ = mouse;
  } else if (input->GetMouseButtonUp(0) && finger1Id_ >= 0) {
    finger1Id_ = -1;
    dxy_ = mouse - finger1Position_;
  } else if (input->GetMouseButton(0) && finger1Id_ >= 0) {
    dxy_ = mouse - finger1Position_;
    finger1Position_ = mouse;
  } else if (input->GetMouseButtonDown(1) && InFilter(mouse)) {
    finger2Id_ = 0;
    finger2Position_ = mouse;
  } else if (input->GetMouseButtonUp(1) && finger2Id_ >= 0) {
    finger2Id_ = -1;
    dz_ = (mouse.x - finger2Position_.x) + (mouse.y - finger2Position_.y);
  } else if (input->GetMouseButton(1) && finger2Id_ >= 0) {
    // Both directions add up: a move of (3, -1) zooms by 2.
    dz_ = (mouse.x - finger2Position_.x) + (mouse.y - finger2Position_.y);
    finger2Position_ = mouse;
  }
}

bool InputWrapper::AnyInput() {
  Runtime* current = Runtime::Current();
  if (current && FakeInputRuntime().get() == current && fakeInputFrame == FrameNumber())
    return true;
  Input* input = In();
  return input && (input->AnyKeyDown() || input->TouchCount() > 0 || input->GetMouseButtonDown(0));
}

void InputWrapper::SetAnyInput(bool value) {
  // Passing false does not withdraw an earlier true.
  if (!value) return;
  fakeInputFrame = FrameNumber() + 1;
  FakeInputRuntime() = Ref<Runtime>(Runtime::Current());
}

bool InputWrapper::UISelect() {
  Input* input = In();
  return (input && input->GetKeyUp(Key::Return)) || GamepadInput::GetUp(GamepadInput::Button::A);
}
