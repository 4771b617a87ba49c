// The drift HUD's touch controls through real pointer events on the canvas: the default
// layout is built where its rectangles say, the mouse and fingers press its buttons, the first
// press dims the others, the wheel turns with a sideways drag, and a changed layout or setting
// rebuilds on the next show while an unchanged one does not; keys and a pad show the buttons of
// what they drive pressed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/input/gamepad_input.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "drift/controls/appearing_control_animator.h"
#include "drift/controls/drift_control_manager.h"
#include "drift/controls/hud_controls_builder.h"
#include "drift/controls/touch_controls.h"
#include "drift/hud/hud_tutorial.h"
#include "drift/race/drift_input_collector.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_test_fixture.h"
#include "wire/DriftControlsConfig.h"
#include "wire/DriftTickData.h"

namespace {

using K = wire::DriftHudControl;

class HudControlsTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    CopyGameFolder("HUD");
    Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
    settings->SetProfile(New<Profile>(settings.get(), 3, "hash"));
    Ui();
    race_ = SceneObject::Create("Race");
    collector_ = race_->AddComponent<DriftInputCollector>().get();
    Ptr<SceneObject> o = SceneObject::Create("TouchControls", Ui().Canvas()->GameObject());
    o->AddComponent<UiRect>()->SetAnchor(Anchor::stretch);
    builder_ = o->AddComponent<HudControlsBuilder>().get();
    builder_->SetInputCollector(collector_);
    builder_->Init();
    Frames(2);
  }
  void TearDown() override {
    Options::SetIsHideHud(false);
    race_ = nullptr;
    // A pad a test plugged in is forgotten by the next.
    GamepadInput::ResetForTests();
    UiScreensTest::TearDown();
  }
  wire::DriftControlsConfig& Config() {
    return *DependencyInjector::Resolve<DriftControlManager>()->DriftControlsConfig();
  }
  SceneObject* Area(K kind) {
    return builder_->GameObject()->Find(std::string("Control-Base-") + wire::EnumName(kind).data());
  }
  glm::vec2 AreaCentre(K kind) { return CentreOf(Area(kind)); }
  float AlphaOf(K kind) {
    return builder_->GetAppearingControl(kind)->GameObject()->GetComponent<UiRect>()->Alpha();
  }
  Ptr<SceneObject> race_;
  DriftInputCollector* collector_ = nullptr;
  HudControlsBuilder* builder_ = nullptr;
};

TEST_F(HudControlsTest, TheDefaultButtonsStandWhereTheLayoutSaysAndPointersPressThem) {
  ASSERT_EQ(builder_->BuiltControls().size(), 5u);
  // The accelerator's area, 290 units square, 370 units in from the right and 80 up.
  ASSERT_NE(Area(K::ACCELERATION_PEDAL), nullptr);
  const ui::Rect r = Area(K::ACCELERATION_PEDAL)->GetComponent<UiRect>()->WorldRect();
  EXPECT_FLOAT_EQ(r.x0, 1550);
  EXPECT_FLOAT_EQ(r.y1, 1080 - 80);
  EXPECT_FLOAT_EQ(r.Width(), 290);
  EXPECT_FLOAT_EQ(r.Height(), 290);
  // The mouse holds the accelerator; the others dim at the first press.
  const glm::vec2 gas = AreaCentre(K::ACCELERATION_PEDAL) + glm::vec2(40, 30);
  Frame({Mouse(SDL_MOUSEMOTION, gas), Mouse(SDL_MOUSEBUTTONDOWN, gas)});
  EXPECT_EQ(collector_->Acceleration(), 1);
  EXPECT_TRUE(builder_->GetAppearingControl(K::ACCELERATION_PEDAL)->Pressed());
  EXPECT_FLOAT_EQ(AlphaOf(K::ACCELERATION_PEDAL), AppearingTouchControl::HIGHLIGHT_ALPHA);
  EXPECT_FLOAT_EQ(AlphaOf(K::HANDBRAKE), AppearingTouchControl::FADE_ALPHA);
  // A finger on the left arrow at the same time steers left.
  Frame({Finger(SDL_FINGERDOWN, AreaCentre(K::LEFT_ARROW))});
  EXPECT_EQ(collector_->Steering(), 1);
  EXPECT_EQ(collector_->Acceleration(), 1);
  Frame({Finger(SDL_FINGERUP, AreaCentre(K::LEFT_ARROW))});
  EXPECT_EQ(collector_->Steering(), 0);
  Frame({Mouse(SDL_MOUSEBUTTONUP, gas)});
  Frames(30);
  EXPECT_EQ(collector_->Acceleration(), 0);
  EXPECT_FLOAT_EQ(AlphaOf(K::ACCELERATION_PEDAL), AppearingTouchControl::FADE_ALPHA);
  // The inputs sampled each frame, as a run records them, steer positive to the left.
  Frame({Finger(SDL_FINGERDOWN, AreaCentre(K::RIGHT_ARROW))});
  Frame();
  EXPECT_EQ(collector_->Inputs().steering, -1);
  Frame({Finger(SDL_FINGERUP, AreaCentre(K::RIGHT_ARROW))});
}

TEST_F(HudControlsTest, AChangedLayoutOrSettingRebuildsOnShowAndTheWheelTurnsWithADrag) {
  EXPECT_EQ(builder_->BuildCount(), 1);
  builder_->Show();
  EXPECT_EQ(builder_->BuildCount(), 1);
  Config().SetSensitivityMultiplyer(3);
  builder_->Show();
  EXPECT_EQ(builder_->BuildCount(), 2);
  DependencyInjector::Resolve<DriftControlManager>()->SwapSteeringControl(K::WHEEL);
  builder_->Show();
  Frames(2);
  ASSERT_NE(Area(K::WHEEL), nullptr);
  EXPECT_EQ(Area(K::LEFT_ARROW), nullptr);
  const glm::vec2 at = AreaCentre(K::WHEEL);
  Frame({Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at)});
  EXPECT_EQ(collector_->Steering(), 0);
  // Dragged right by the wheel's full turn: full lock to the right.
  Frame({Mouse(SDL_MOUSEMOTION, at + glm::vec2(110, 0))});
  Frame({Mouse(SDL_MOUSEMOTION, at + glm::vec2(220, 0))});
  EXPECT_FLOAT_EQ(collector_->Steering(), -1);
  Frame({Mouse(SDL_MOUSEBUTTONUP, at + glm::vec2(220, 0))});
  EXPECT_EQ(collector_->Steering(), 0);
  // With the HUD hidden by the option, no control is there to press.
  Options::SetIsHideHud(true);
  Config().SetAutoSteering(false);
  builder_->Show();
  EXPECT_FALSE(builder_->GameObject()->ActiveSelf());
}

// The tutorial's recorded stretch makes the buttons it presses pulse while the player does not
// press them: the accelerator pulses until the mouse holds it, then stays bright; the left arrow
// pulses only while the recording steers left; stopping the replay ends every pulse.
TEST_F(HudControlsTest, TheRecordedRunsButtonsPulseUntilThePlayerPressesThem) {
  auto tick = New<wire::DriftTickData>();
  tick->SetTick(0);
  tick->SetAcceleration(1000);
  tick->SetSteering(0);
  HudTutorialReplayInput replay;
  Ptr<Object> owner = New<Object>();
  replay.Init([tick] { return tick; },
              [this] {
                return std::pair<float, float>{collector_->Acceleration(), collector_->Steering()};
              },
              {{owner, [] {}}}, {{owner, [](int, int) {}}});
  replay.AddPulses(*builder_, *collector_);
  ASSERT_EQ(replay.PulseCount(), 3u);
  auto pulse = [&](K kind) {
    return builder_->GetAppearingControl(kind)
        ->GameObject()
        ->GetComponent<AppearingControlAnimator>();
  };
  // Every control fades; the accelerator then runs from faded to bright, again and again.
  EXPECT_FLOAT_EQ(AlphaOf(K::HANDBRAKE), AppearingTouchControl::FADE_ALPHA);
  Frames(2);
  EXPECT_TRUE(pulse(K::ACCELERATION_PEDAL)->Playing());
  EXPECT_FALSE(pulse(K::LEFT_ARROW)->Playing());
  EXPECT_FALSE(pulse(K::RIGHT_ARROW)->Playing());
  const float early = AlphaOf(K::ACCELERATION_PEDAL);
  Frames(15);
  EXPECT_GT(AlphaOf(K::ACCELERATION_PEDAL), early);
  EXPECT_LE(AlphaOf(K::ACCELERATION_PEDAL), AppearingTouchControl::HIGHLIGHT_ALPHA);
  Frames(30);
  EXPECT_LT(AlphaOf(K::ACCELERATION_PEDAL), AppearingTouchControl::HIGHLIGHT_ALPHA);

  // The player holds the accelerator: the pulse stops and the button stays bright.
  const glm::vec2 gas = AreaCentre(K::ACCELERATION_PEDAL);
  Frame({Mouse(SDL_MOUSEMOTION, gas), Mouse(SDL_MOUSEBUTTONDOWN, gas)});
  Frames(2);
  EXPECT_FALSE(pulse(K::ACCELERATION_PEDAL)->Playing());
  EXPECT_FLOAT_EQ(AlphaOf(K::ACCELERATION_PEDAL), AppearingTouchControl::HIGHLIGHT_ALPHA);

  // The recording steers left: the left arrow pulses, the right one does not.
  tick->SetSteering(1000);
  Frames(2);
  EXPECT_TRUE(pulse(K::LEFT_ARROW)->Playing());
  EXPECT_FALSE(pulse(K::RIGHT_ARROW)->Playing());
  Frame({Mouse(SDL_MOUSEBUTTONUP, gas)});

  // The pulses end while the comparison goes on; stopping ends that too.
  replay.RemoveReplayHook();
  Frame();
  EXPECT_EQ(replay.PulseCount(), 0u);
  EXPECT_EQ(pulse(K::LEFT_ARROW), nullptr);
  EXPECT_TRUE(replay.Running());
  replay.Stop();
  EXPECT_FALSE(replay.Running());
}

// The tutorial's message window: a step's own text when it is given none, its number within its
// stage, the place its entry names (the centre without one, an error for an unknown place), the
// controls shown or not as the step says, and a skip that runs once whether the mouse presses
// the button or the back key is let go.
TEST_F(HudControlsTest, TheTutorialMessageShowsItsStepAndItsSkipRunsOnce) {
  using S = TutorialSequence;
  Ptr<SceneObject> overlay = Resources::LoadTemplate("HUD/Element-DriftTutorialHud")
                                 ->Instantiate(Ui().Canvas()->GameObject());
  HudTutorial* tutor = overlay->GetComponent<HudTutorial>();
  ASSERT_NE(tutor, nullptr);
  EXPECT_FALSE(tutor->root->ActiveSelf());
  std::vector<bool> controls;
  tutor->OnMessageShown = {{overlay.get(), [&](bool c) { controls.push_back(c); }}};

  tutor->Message(S::Stage1_2_MessageAccelerateControl, {}, true);
  EXPECT_TRUE(tutor->root->ActiveSelf());
  EXPECT_EQ(tutor->messageText->Text(), Localize("Stage1_2_MessageAccelerateControl"));
  const auto [number, count] = SeqExtension::NumerateMessages(S::Stage1_2_MessageAccelerateControl);
  EXPECT_EQ(tutor->stepIndicator->Text(), std::to_string(number) + "/" + std::to_string(count));
  EXPECT_FALSE(tutor->skipMessage->ActiveSelf());
  EXPECT_EQ(tutor->messagePanel->pos, tutor->messageCenter);
  EXPECT_EQ(controls, std::vector<bool>{true});

  tutor->sequencePosition = {"Stage1_3_MessageSteeringControl:Left", "Stage1_5_Race:Up"};
  EXPECT_EQ(tutor->PanelPositionFor(S::Stage1_3_MessageSteeringControl), tutor->messageLeft);
  EXPECT_EQ(tutor->PanelPositionFor(S::Stage1_4_MessageBonusPoint), tutor->messageCenter);
  EXPECT_THROW(tutor->PanelPositionFor(S::Stage1_5_Race), std::out_of_range);

  int skipped = 0;
  tutor->Message(S::Stage1_3_MessageSteeringControl, {{overlay.get(), [&] { ++skipped; }}}, false,
                 std::string("Steer"));
  EXPECT_EQ(tutor->messageText->Text(), "Steer");
  EXPECT_EQ(tutor->messagePanel->pos, tutor->messageLeft);
  EXPECT_EQ(controls, (std::vector<bool>{true, false}));
  ASSERT_TRUE(tutor->skipMessage->ActiveSelf());
  Frames(2);
  Click(tutor->skipMessage.get());
  EXPECT_EQ(skipped, 1);
  Escape();
  EXPECT_EQ(skipped, 1);

  tutor->Message(S::Stage1_4_MessageBonusPoint, {{overlay.get(), [&] { ++skipped; }}}, false);
  Escape();
  EXPECT_EQ(skipped, 2);
  DestroyImmediate(overlay.get());
}

// The keys drive what the buttons drive, and each key shows its button pressed while it is down:
// the first key dims the others as a first press on the screen does, and a button held by its
// key stays bright when the mouse lets go of it.
TEST_F(HudControlsTest, AKeyShowsTheButtonOfWhatItDrivesPressed) {
  struct Case {
    SDL_Scancode code;
    SDL_Keycode sym;
    K kind;
  } const cases[] = {{SDL_SCANCODE_W, SDLK_w, K::ACCELERATION_PEDAL},
                     {SDL_SCANCODE_S, SDLK_s, K::BRAKE_PEDAL},
                     {SDL_SCANCODE_A, SDLK_a, K::LEFT_ARROW},
                     {SDL_SCANCODE_D, SDLK_d, K::RIGHT_ARROW},
                     {SDL_SCANCODE_SPACE, SDLK_SPACE, K::HANDBRAKE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(wire::EnumName(c.kind));
    ASSERT_NE(builder_->GetAppearingControl(c.kind), nullptr);
    Frame({Key(c.code, c.sym, true)});
    EXPECT_TRUE(builder_->GetAppearingControl(c.kind)->Pressed());
    EXPECT_FLOAT_EQ(AlphaOf(c.kind), AppearingTouchControl::HIGHLIGHT_ALPHA);
    for (const Case& other : cases)
      if (other.kind != c.kind)
        EXPECT_FLOAT_EQ(AlphaOf(other.kind), AppearingTouchControl::FADE_ALPHA)
            << wire::EnumName(other.kind);
    Frame({Key(c.code, c.sym, false)});
    EXPECT_FALSE(builder_->GetAppearingControl(c.kind)->Pressed());
    EXPECT_FLOAT_EQ(AlphaOf(c.kind), AppearingTouchControl::FADE_ALPHA);
  }
  // W and the mouse on the accelerator together: letting go of one leaves it held by the other.
  Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
  const glm::vec2 gas = AreaCentre(K::ACCELERATION_PEDAL);
  Frame({Mouse(SDL_MOUSEMOTION, gas), Mouse(SDL_MOUSEBUTTONDOWN, gas)});
  Frame({Mouse(SDL_MOUSEBUTTONUP, gas)});
  EXPECT_TRUE(builder_->GetAppearingControl(K::ACCELERATION_PEDAL)->Pressed());
  EXPECT_FLOAT_EQ(AlphaOf(K::ACCELERATION_PEDAL), AppearingTouchControl::HIGHLIGHT_ALPHA);
  EXPECT_EQ(collector_->Acceleration(), 1);
  Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
  EXPECT_FLOAT_EQ(AlphaOf(K::ACCELERATION_PEDAL), AppearingTouchControl::FADE_ALPHA);
  EXPECT_EQ(collector_->Acceleration(), 0);
}

// A pad plugged in drives the car as every race reads a pad: a trigger pressed past half way is
// the full pedal and less is none, the stick steers, and X is the handbrake. The HUD shows the
// accelerator, the left arrow and the handbrake pressed as long as each is held.
TEST_F(HudControlsTest, APadShowsTheButtonsOfWhatItDrivesPressed) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (!input_->OpenDevices()) GTEST_SKIP() << "no pads on this machine";
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Test Gamepad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr);
  // The pad is looked for again at once rather than at the next scan.
  GamepadInput::ResetForTests();
  // A frame with what the pad sent, as the window hands it over.
  auto padFrame = [&] {
    input_->BeginFrame();
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) input_->HandleEvent(e);
    input_->Update(1 / 60.0f);
    runtime_.Frame();
  };
  // A virtual trigger's full range is -32768..32767: at rest it is all the way down.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  padFrame();
  padFrame();
  auto pressed = [&](K kind) { return builder_->GetAppearingControl(kind)->Pressed(); };
  EXPECT_FALSE(pressed(K::ACCELERATION_PEDAL));
  // A trigger pressed a third of the way and the A button drive nothing.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768 + 65535 / 3);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  for (int i = 0; i < 10; ++i) padFrame();
  EXPECT_EQ(collector_->Acceleration(), 0);
  EXPECT_EQ(collector_->HandBrake(), 0);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32767);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, 1);
  padFrame();
  padFrame();
  EXPECT_EQ(collector_->Acceleration(), 1);
  EXPECT_GT(collector_->Steering(), 0.5f);
  EXPECT_EQ(collector_->HandBrake(), 1);
  EXPECT_TRUE(pressed(K::ACCELERATION_PEDAL));
  EXPECT_TRUE(pressed(K::LEFT_ARROW));
  EXPECT_FALSE(pressed(K::RIGHT_ARROW));
  EXPECT_TRUE(pressed(K::HANDBRAKE));
  EXPECT_FALSE(pressed(K::BRAKE_PEDAL));
  EXPECT_FLOAT_EQ(AlphaOf(K::LEFT_ARROW), AppearingTouchControl::HIGHLIGHT_ALPHA);
  EXPECT_FLOAT_EQ(AlphaOf(K::BRAKE_PEDAL), AppearingTouchControl::FADE_ALPHA);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, 0);
  padFrame();
  padFrame();
  EXPECT_FALSE(pressed(K::ACCELERATION_PEDAL));
  EXPECT_FALSE(pressed(K::LEFT_ARROW));
  EXPECT_FALSE(pressed(K::HANDBRAKE));
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  padFrame();
}

// A builder whose control manager went missing (the services cleared since it was made) finds
// it again, says so, and builds the controls.
TEST_F(HudControlsTest, ABuilderWithoutItsControlManagerFindsItAgainAndSaysSo) {
  std::vector<std::string> warnings;
  const auto observer = LogSink::AddObserver([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  builder_->controlManager.Clear();
  Config().SetSensitivityMultiplyer(3);
  builder_->RebuildControls();
  LogSink::RemoveObserver(observer);
  EXPECT_TRUE(builder_->controlManager);
  EXPECT_EQ(builder_->BuildCount(), 2);
  EXPECT_EQ(builder_->BuiltControls().size(), 5u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Control manager is empty, didn't call Init before"),
            std::string::npos)
      << warnings[0];
}

}  // namespace
