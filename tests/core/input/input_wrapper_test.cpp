/*
 * Plays synthetic touch events through the engine's input and checks the drag, pinch and any-input
 * values that the wrapper derives. One call of Frame is one whole game frame, so a test names the
 * events of that frame and then reads the wrapper. Finger positions are fractions of a 1000 by
 * 1000 screen: a move of 0.1 reads as 100.
 */
#include "core/input/input_wrapper.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "core/fake_activity.h"
#include "core/injector.h"
#include "core/prefs_fixture.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "platform/window.h"
#include "support/headless_screen.h"

namespace {

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class InputWrapperTest : public PrefsTest {
 protected:
  InputWrapperTest() : input(InputBindings::Parse("axes: []\n", "none.yaml")) {
    input.SetScreenSize(1000, 1000);
    runtime.SetVirtualClock(true, 1700000000000);
  }
  void TearDown() override {
    DependencyInjector::ClearCache();
    PrefsTest::TearDown();
  }
  void Frame(std::initializer_list<SDL_Event> events = {}) {
    runtime.Frame();
    input.BeginFrame();
    for (const auto& e : events) input.HandleEvent(e);
    // The wrapper has to come last, once the input has taken in this frame's events.
    input.Update(1.0f / 60);
    wrapper->Update();
  }
  testing_support::HeadlessScreenSize screen{1000, 1000};
  ActivityScope activity;  // a touch device, so the mouse is not read
  Runtime runtime;
  Input input;
  Ptr<InputWrapper> wrapper = New<InputWrapper>();
};

}  // namespace

TEST_F(InputWrapperTest, OneFingerDragsAndTwoPinch) {
  Frame({Finger(SDL_FINGERDOWN, 1, 0.1f, 0.5f)});
  Frame({Finger(SDL_FINGERMOTION, 1, 0.2f, 0.5f)});
  EXPECT_NEAR(wrapper->Dx(), 100, 1);
  Frame({Finger(SDL_FINGERDOWN, 2, 0.4f, 0.5f)});
  EXPECT_TRUE(wrapper->IsZoomGesture());
  Frame({Finger(SDL_FINGERMOTION, 2, 0.6f, 0.5f)});
  // Finger 1 rests at 200 while finger 2 goes from 400 to 600, so the gap grows from 200 to 400;
  // Dz is read after one more, empty frame.
  Frame();
  EXPECT_NEAR(wrapper->Dz(), 200, 1);  // the fingers moved apart
  EXPECT_EQ(wrapper->Dx(), 0);         // no drag while pinching

  Frame({Finger(SDL_FINGERDOWN, 3, 0.9f, 0.9f)});  // a third finger is ignored
  Frame({Finger(SDL_FINGERUP, 1, 0.2f, 0.5f)});
  EXPECT_FALSE(wrapper->IsZoomGesture());
  // Measured from this finger's own last place: 650 - 600 is 50, where the lifted finger at 200
  // would give 450.
  Frame({Finger(SDL_FINGERMOTION, 2, 0.65f, 0.5f)});
  EXPECT_NEAR(wrapper->Dx(), 50, 1);  // the second finger carries on, without a jump
}

TEST_F(InputWrapperTest, AnyInputSetForTheNextFrameOnly) {
  Frame();
  // Held back until the next wrapper update, then shown for one frame.
  InputWrapper::SetAnyInput(true);
  EXPECT_FALSE(InputWrapper::AnyInput());
  Frame();
  EXPECT_TRUE(InputWrapper::AnyInput());
  Frame();
  EXPECT_FALSE(InputWrapper::AnyInput());
  Frame({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)});
  EXPECT_TRUE(InputWrapper::AnyInput());
}
