// Colours along a list, a random picture that gives up when it has no other, and a key that
// presses a control only while the control can be reached.
#include "ui/widgets/small_widgets.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "cars/widgets/loading_indicator_fade.h"
#include "core/application_event_dispatcher.h"
#include "core/device/low_memory_handler.h"
#include "core/device/system_tools.h"
#include "engine/input/input.h"
#include "engine/ui/toolkit/tk_collider.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "ui/screens/alert.h"
#include "ui/ui_test_fixture.h"
#include "ui/widgets/random_object_rotator.h"

namespace {

TEST(ColorGradient, HueSpreadsAndWrapsAndFewElementsTakeTheMinimum) {
  Ptr<SceneObject> o = SceneObject::Create("Gradient");
  auto g = o->AddComponent<ColorGradient>();
  // The share of the interval is index / (count - 1): the last of three elements gets 2 / 2 of the
  // way to 1/3, which is green. One element would make that divisor 0, hence the rows that expect
  // the minimum.
  struct {
    float min, max;
    int index, count;
    glm::vec4 want;
  } cases[] = {
      {0, 1.0f / 3, 0, 3, {1, 0, 0, 1}},     // red
      {0, 1.0f / 3, 2, 3, {0, 1, 0, 1}},     // green
      {0, 1.0f / 3, 5, 1, {1, 0, 0, 1}},     // one element: the minimum
      {0, 1.0f / 3, -1, 4, {1, 0, 0, 1}},    // a negative index too
      {2.0f / 3, 0.0f, 1, 2, {1, 0, 0, 1}},  // blue through to red: wraps at 1
  };
  // One component serves all rows, so GetColor must work from the interval as it stands at the
  // call and keep nothing from the row before.
  for (const auto& c : cases) {
    g->intervalMin = c.min;
    g->intervalMax = c.max;
    glm::vec4 got = g->GetColor(c.index, c.count);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], c.want[k], 1e-4) << c.index << "/" << c.count;
  }
}

TEST(ImageRandomizer, PicksAnotherPictureOrGivesUp) {
  Ptr<SceneObject> o = SceneObject::Create("Picture");
  o->AddComponent<UiRect>();
  auto p = o->AddComponent<UiPicture>();
  p->SetPicture("trophy");
  auto r = o->AddComponent<ImageRandomizer>();
  // The one candidate is the picture already shown, so there is nothing to change to and the call
  // must return false.
  r->sprites = {"trophy"};
  EXPECT_FALSE(r->ChangeSprite());
  r->sprites = {"trophy", "flag", ""};
  // The choice is random, so it is drawn ten times, each draw starting from the picture the last
  // one left.
  for (int i = 0; i < 10; ++i) {
    // The name is copied before the change, because the picture component itself is what
    // ChangeSprite alters.
    std::string before = p->Picture();
    ASSERT_TRUE(r->ChangeSprite());
    EXPECT_NE(p->Picture(), before);
  }
}

class ButtonTriggerTest : public ui::testing::UiScreensTest {};

TEST_F(ButtonTriggerTest, AKeyPressesTheControlWhileItCanBeReached) {
  // The button sits in the screens layer, so that the alert opened later can lie over it.
  SceneObject* layer = Ui().Root()->Find("Canvas/Content/Screens");
  Ptr<SceneObject> o = SceneObject::Create("Button-Nitro", layer);
  auto* rect = o->AddComponent<UiRect>().get();
  rect->SetSize({200, 200});
  rect->blocks_pointer = true;
  auto button = o->AddComponent<UiButton>();
  int presses = 0;
  button->clicked += {button.get(), [&] { ++presses; }};
  auto trigger = o->AddComponent<ButtonTrigger>();
  trigger->keyboardButton = "space";
  // A frame passes before the first key, so the new button is laid out and its trigger is running
  // when the tap comes.
  Frame();
  Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
  EXPECT_EQ(presses, 1);
  // Covered by the alert's scrim, the control is out of reach.
  Ui().GetAlert()->Message("TECHNICAL_ERROR");
  // Twenty frames give the alert time to come up. The second tap must then leave the count at 1,
  // although the button itself is still active.
  Frames(20);
  Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
  EXPECT_EQ(presses, 1);
}

// Builds a slider with two fills that start at a common point, then reads their widths after the
// value changes. The members hold the slider beyond Make, since the tests go on using it.
class SliderFillTest : public ui::testing::UiScreensTest {
 protected:
  // A slider 400 wide whose fills meet at a share `centre` of it.
  SliderDirectionFill* Make(float centre) {
    SceneObject* layer = Ui().Root()->Find("Canvas/Content/Screens");
    root_ = SceneObject::Create("Slider", layer);
    root_->AddComponent<UiRect>()->SetSize({400, 40});
    slider_ = root_->AddComponent<UiSlider>().get();
    auto fills = SceneObject::Create("Fills", root_.get());
    // Stretched over the slider, this parent gives the fills the slider's own 400 units to be
    // placed in.
    fills->AddComponent<UiRect>()->SetAnchor(Anchor::stretch);
    // Both fills start with no width at 400 * centre. The pivot decides which way they grow: with
    // x at 1 the right edge stays put and the fill widens to the left, with x at 0 it widens to
    // the right.
    auto fill = [&](const char* name, glm::vec2 pivot) {
      auto o = SceneObject::Create(name, fills.get());
      auto* r = o->AddComponent<UiRect>().get();
      r->SetAnchor(Anchor::left);
      r->pivot = pivot;
      r->SetPos({400 * centre, 0});
      r->SetSize({0, 20});
      return r;
    };
    auto* fill_ = root_->AddComponent<SliderDirectionFill>().get();
    fill_->leftDownRect = fill("Fill-Left", {1, 0.5f});
    fill_->rightUpRect = fill("Fill-Right", {0, 0.5f});
    // The frame comes after both fills are assigned, so the component first runs with its
    // references in place.
    Frame();
    return fill_;
  }
  float Width(UiRect* r) { return r->Size().x; }
  Ptr<SceneObject> root_;
  UiSlider* slider_ = nullptr;
};

TEST_F(SliderFillTest, TheFillsGrowFromTheCentreTowardsTheKnob) {
  SliderDirectionFill* fill = Make(0.5f);
  EXPECT_FLOAT_EQ(fill->CenterPoint(), 0.5f);
  // The width is the distance from value to centre times the length: (0.5 - 0.25) * 400 = 100 on
  // the left, and later (1 - 0.5) * 400 = 200 on the right. The other fill must fall back to 0,
  // also when the knob jumps across the centre. No frame is run in between, so the widths follow
  // within SetValue.
  slider_->SetValue(0.25f);
  EXPECT_FLOAT_EQ(Width(fill->leftDownRect.get()), 100);  // a quarter of the length
  EXPECT_FLOAT_EQ(Width(fill->rightUpRect.get()), 0);
  slider_->SetValue(1);
  EXPECT_FLOAT_EQ(Width(fill->leftDownRect.get()), 0);
  EXPECT_FLOAT_EQ(Width(fill->rightUpRect.get()), 200);  // half of the length
  // Balance moves the slider's value to the centre, which leaves both fills without width.
  fill->Balance();
  EXPECT_FLOAT_EQ(slider_->Value(), 0.5f);
  EXPECT_FLOAT_EQ(Width(fill->leftDownRect.get()), 0);
  EXPECT_FLOAT_EQ(Width(fill->rightUpRect.get()), 0);
}

TEST_F(SliderFillTest, ACentreAtAnEndHasOneWingOnly) {
  // With the centre at 0 the left wing has no length, and a share of it would be 0 / 0; the answer
  // must be a plain 0. The right wing then covers the whole slider: 0.75 * 400 = 300.
  SliderDirectionFill* fill = Make(0);
  slider_->SetValue(0.75f);
  EXPECT_FLOAT_EQ(fill->LeftWingNormalized(), 0);
  EXPECT_FLOAT_EQ(Width(fill->rightUpRect.get()), 300);
}

class LoadingIndicatorTest : public ui::testing::UiScreensTest {
 protected:
  // The widget goes on before the fade, so the fade finds it on the same object when it is added.
  LoadingIndicatorFade* Make() {
    SceneObject* layer = Ui().Root()->Find("Canvas/Content/Toolkit");
    object_ = SceneObject::Create("Loading-Indicator", layer);
    widget_ = object_->AddComponent<TkWidget>().get();
    return object_->AddComponent<LoadingIndicatorFade>().get();
  }
  Ptr<SceneObject> object_;
  TkWidget* widget_ = nullptr;
};

TEST_F(LoadingIndicatorTest, AFadeHoldsTheInputAndCallsBackOnce) {
  LoadingIndicatorFade* fade = Make();
  // No frame has run and no fade was asked for, yet the indicator must already be invisible.
  EXPECT_FLOAT_EQ(widget_->Alpha(), 0);
  int calls = 0;
  // The first flag asks for the indicator and the second gives the direction: true ends at alpha
  // 1, false ends with the object inactive.
  fade->Fade(true, true, {{fade, [&] { ++calls; }}});
  Frame();
  EXPECT_FALSE(Ui().IsInputEnabled());
  ASSERT_TRUE(Until([&] { return calls == 1; }));
  EXPECT_FLOAT_EQ(widget_->Alpha(), 1);
  // Input is free again by the time the callback has been seen, so whoever reacts to it is not
  // left with a locked UI.
  EXPECT_TRUE(Ui().IsInputEnabled());
  fade->Fade(true, false, {{fade, [&] { ++calls; }}});
  ASSERT_TRUE(Until([&] { return calls == 2; }));
  EXPECT_FALSE(object_->ActiveSelf());
  // Without the indicator: at once.
  fade->Fade(false, false, {{fade, [&] { ++calls; }}});
  // No frame lies between the call and this check: without the indicator the callback runs inside
  // Fade itself.
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(object_->ActiveSelf());
}

TEST_F(LoadingIndicatorTest, AFadeCutShortReleasesTheInput) {
  LoadingIndicatorFade* fade = Make();
  fade->Fade(true, true, {});
  Frame();
  EXPECT_FALSE(Ui().IsInputEnabled());
  // The object goes inactive in the middle of the fade, so the fade cannot reach its normal end.
  // The input has to be released by the deactivation, or the UI would stay locked.
  object_->SetActive(false);
  Frame();
  EXPECT_TRUE(Ui().IsInputEnabled());
}

class IntValueInputTest : public ui::testing::UiScreensTest {
 protected:
  IntValueInputOnClick* Make() {
    SceneObject* layer = Ui().Root()->Find("Canvas/Content/Toolkit");
    object_ = SceneObject::Create("Input-Members", layer);
    object_->AddComponent<TkWidget>();
    return object_->AddComponent<IntValueInputOnClick>().get();
  }
  // Runs one frame of the per-frame update that the input listens to.
  void Tick() { DependencyInjector::Resolve<ApplicationEventDispatcher>()->OnUpdate.Fire(0.016f); }
  Ptr<SceneObject> object_;
};

TEST_F(IntValueInputTest, AClickEditsDigitsOnlyAndReportsTheClampedNumberWhenItChanges) {
  IntValueInputOnClick* in = Make();
  std::vector<int> changed;
  // The numbers are the starting value, the minimum and the maximum.
  in->Init(5, 1, 40, {{in, [&](int v) { changed.push_back(v); }}});
  // The toolkit's click reaches the component by name.
  ASSERT_TRUE(tk::SendMessageUpwards(object_.get(), "OnClick"));
  ASSERT_TRUE(in->InputStarted());
  ScreenKeyboard* k = in->Keyboard();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->kind, ScreenKeyboardKind::NumberPad);
  EXPECT_EQ(k->text, "5");
  // The sign, the letter and the point all go, and the digits left on both sides join to 72. This
  // happens at the next update, while the keyboard is open, and reports nothing yet.
  k->text = "7-a.2";
  Tick();
  EXPECT_EQ(k->text, "72");
  EXPECT_TRUE(changed.empty());
  // Closing does not report by itself; the next update notices it. 72 is above the maximum, so 40
  // is stored and reported.
  k->Close();
  Tick();
  EXPECT_FALSE(in->InputStarted());
  EXPECT_EQ(changed, (std::vector<int>{40}));
  EXPECT_EQ(in->intValue, 40);

  // The same number again reports nothing; an emptied text is 0, clamped to the minimum.
  struct Case {
    const char* typed;
    std::vector<int> reported;
  };
  // The rows depend on their order, since the list of reports is never cleared and the value
  // carries over: 40 equals the stored number, the empty text then brings it to 1. The last text
  // does not fit an int and adds no report, so it is not treated as a large number to be clamped
  // to 40.
  for (const Case& c : {Case{"40", {40}}, Case{"", {40, 1}}, Case{"99999999999", {40, 1}}}) {
    in->OnClick();
    ASSERT_NE(in->Keyboard(), nullptr);
    in->Keyboard()->text = c.typed;
    Tick();
    in->Keyboard()->Close();
    Tick();
    EXPECT_EQ(changed, c.reported) << c.typed;
  }
  // Ended inputs stop listening: further frames change nothing.
  Tick();
  EXPECT_EQ(changed.size(), 2u);
}

TEST_F(IntValueInputTest, NoValueOrADisabledInputOpensNoKeyboard) {
  IntValueInputOnClick* in = Make();
  int changed = 0;
  in->Init(std::nullopt, 0, 9, {{in, [&](int) { ++changed; }}});
  in->OnClick();
  EXPECT_FALSE(in->InputStarted());
  // The same component gets a value this time, so the disabled state alone must keep the keyboard
  // shut.
  in->Init(3, 0, 9, {{in, [&](int) { ++changed; }}});
  in->SetEnabled(false);
  in->OnClick();
  EXPECT_FALSE(in->InputStarted());
  EXPECT_EQ(in->Keyboard(), nullptr);
  EXPECT_EQ(changed, 0);
}

class PadPresenceTest : public ui::testing::UiScreensTest {
 protected:
  // Stands in for the device, with both answers set by the test.
  class Tools : public SystemTools {
   public:
    bool pad = false, touch = false;
    bool IsGamepadPresent() override { return pad; }
    bool IsTouchscreenPresent() override { return touch; }
  };
  void SetUp() override {
    UiScreensTest::SetUp();
    // The replacement follows the base set-up and precedes the first object, so the components
    // resolve this one.
    DependencyInjector::ReplaceComponent<SystemTools>(tools_);
  }
  template <class T>
  bool ActiveWith(bool pad, bool touch) {
    // The answers are set before the component is added, and the active state is read right after
    // without a frame: the components must decide as they are added. A new object is made for each
    // call, so no earlier decision carries over.
    tools_->pad = pad;
    tools_->touch = touch;
    Ptr<SceneObject> o = SceneObject::Create("Hint", Ui().Canvas()->GameObject());
    o->AddComponent<UiRect>();
    o->AddComponent<T>();
    bool active = o->ActiveSelf();
    Destroy(o.get());
    return active;
  }
  Ptr<Tools> tools_ = New<Tools>();
};

TEST_F(PadPresenceTest, ObjectsShowByWhatTheDeviceHas) {
  // The last row has both devices, where the pad decides: the touchscreen variant stays hidden
  // although there is a touchscreen.
  struct Row {
    bool pad, touch, without, with, touchOnly;
  } rows[] = {{false, false, true, false, false},
              {false, true, true, false, true},
              {true, true, false, true, false}};
  for (const Row& r : rows) {
    EXPECT_EQ(ActiveWith<ActivateWithoutGamepad>(r.pad, r.touch), r.without) << r.pad << r.touch;
    EXPECT_EQ(ActiveWith<ActivateWithGamepad>(r.pad, r.touch), r.with) << r.pad << r.touch;
    EXPECT_EQ(ActiveWith<ActivateWithoutGamepadAndWithTouchscreen>(r.pad, r.touch), r.touchOnly)
        << r.pad << r.touch;
  }
}

TEST_F(PadPresenceTest, AHelpMessageRunsOnItsPadButtonOnlyWhileTheUiTakesInput) {
  // A virtual pad of SDL's own, read through the real pad layer.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  ASSERT_TRUE(input_->OpenDevices());
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Test Gamepad";
  int index = SDL_JoystickAttachVirtualEx(&desc);
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  // The order matters: SDL reads the pad, its events are handled, the input state is updated, and
  // then the runtime frame lets components look at it. Running the frame earlier would show them
  // the previous state.
  auto padFrame = [&] {
    input_->BeginFrame();
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) input_->HandleEvent(e);
    input_->Update(1 / 60.0f);
    runtime_.Frame();
  };
  // Press and release need a frame each. SDL compares the virtual button with its last state when
  // it updates, so setting 1 and then 0 before one update would produce no event.
  auto press = [&] {
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, 1);
    padFrame();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, 0);
    padFrame();
  };
  // The first frame lets the input layer take in the attached pad before a button is pressed.
  padFrame();
  // The hint's visibility follows this answer and its presses come from the SDL pad, so the test
  // needs both.
  tools_->pad = true;
  Ptr<SceneObject> o = SceneObject::Create("Hint-Back", Ui().Canvas()->GameObject());
  auto* hint = o->AddComponent<GamepadHelpMessage>().get();
  hint->gamepadButton = GamepadInput::Button::X;
  int runs = 0;
  hint->pressed += {hint, [&] { ++runs; }};
  ASSERT_TRUE(o->ActiveSelf());
  press();
  EXPECT_EQ(runs, 1);
  // The press made under the lock must be lost, not saved up: after unlocking, one more press
  // brings the count to 2 and not 3.
  Ptr<InputLock> lock = Ui().LockInput();
  press();
  EXPECT_EQ(runs, 1);
  lock->Unlock();
  press();
  EXPECT_EQ(runs, 2);
  // The joystick is closed before its device is detached, while the index is still valid.
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
}

}  // namespace

namespace {

TEST(RandomObjectRotatorTest, TurnsToOneOfItsVariantsOrLeavesTheRotationAlone) {
  Runtime runtime;
  runtime.NewScene("S");
  // Made inactive, so the rotator wakes with the fields the test gave it.
  auto make = [](const glm::quat& r, bool randomize) {
    Ptr<SceneObject> o = SceneObject::Create("Deco");
    o->SetActive(false);
    o->SetLocalRotation(r);
    auto* rotator = o->AddComponent<RandomObjectRotator>().get();
    rotator->randomizeZ = randomize;
    rotator->variantsZ = {0, 90, 180, 270};
    o->SetActive(true);
    return o;
  };
  for (int i = 0; i < 20; ++i) {
    // The y angle of 20 is well inside 90 degrees, so the conversion back to Euler angles gives
    // the same x of 10 and a clean z.
    Ptr<SceneObject> o = make(glm::quat(glm::radians(glm::vec3(10, 20, 0))), true);
    const glm::vec3 e = glm::degrees(glm::eulerAngles(o->LocalRotation()));
    // The conversion may return 270 as -90; adding 360 and taking the remainder brings it to 270,
    // and leaves 90 at 90.
    const float z = std::fmod(e.z + 360.0f, 360.0f);
    EXPECT_NEAR(z, std::round(z / 90.0f) * 90.0f, 0.01f);
    EXPECT_NEAR(e.x, 10, 0.01f);
  }
  // 33 is none of the variants, so any turn would show. The comparison is exact because the
  // rotation must not even be rewritten through angles.
  const glm::quat r = glm::quat(glm::radians(glm::vec3(0, 0, 33)));
  EXPECT_EQ(make(r, false)->LocalRotation(), r);
}

}  // namespace
