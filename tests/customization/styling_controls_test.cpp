// The styling screens' controls on their own: the colour picker through real key events and
// slider drags, the decal editor's reading of fingers and its limits, and the rim profile's
// label.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "customization/screens/car_tap_area.h"
#include "customization/screens/rims_screens.h"
#include "customization/session/color_picker.h"
#include "customization/session/current_decal_editor.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_rect.h"
#include "ui/ui_test_fixture.h"
#include "wire/CustomizationAsset.h"
#include "wire/DecalLayer.h"

// A screen that counts the car views it is asked to open.
class TapProbeScreen : public Component {
  REFLECTED;

 public:
  int previews = 0;
  void PreviewCar() { ++previews; }
};
REFLECT(TapProbeScreen, Component, METHOD(PreviewCar));

namespace {

class ColorPickerTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    CopyGameFolder("customization");
    Ui();
    made_ = Resources::LoadTemplate("customization/color_picker")
                ->Instantiate(Ui().Canvas()->GameObject());
    made_->SetActive(true);
    Frames(2);
    picker_ = made_->GetComponent<ColorPicker>();
    picker_->OnChangedByUser += {picker_, [this] { ++userChanges_; }};
    picker_->OnChange += {picker_, [this] { ++changes_; }};
  }
  UiSlider* Slider(const char* name) { return made_->Find(name)->GetComponent<UiSlider>(); }

  Ptr<SceneObject> made_;
  ColorPicker* picker_ = nullptr;
  int userChanges_ = 0, changes_ = 0;
};

TEST_F(ColorPickerTest, ColourSetByCodeIsNoPlayersChangeAndComesBackWhole) {
  picker_->SetColor({1, 0, 0, 1});
  Frame();
  EXPECT_EQ(userChanges_, 0);
  EXPECT_GE(changes_, 1);
  const glm::vec4 c = picker_->Color();
  EXPECT_NEAR(c.r, 1, 0.01);
  EXPECT_NEAR(c.g, 0, 0.01);
  EXPECT_FLOAT_EQ(c.a, 1);
  // Hidden, the brightness stays where it was fixed for every colour the player picks.
  picker_->DisableBrightenssSlider(0.5f);
  EXPECT_FALSE(made_->Find("Brightness")->ActiveSelf());
  Slider("Hue")->SetValue(0.6f);
  Slider("Hue")->changed_by_user.Fire(0.6f);
  Frame();
  EXPECT_NEAR(HSBColor(picker_->Color()).b, 0.5f, 0.01);
}

TEST_F(ColorPickerTest, SlidersThePlayerMovesInOneFrameAreOneChangeWithBothValues) {
  picker_->SetColor({1, 1, 1, 1});
  Frame();
  glm::vec4 painted{0};
  picker_->OnChangedByUser += {picker_, [&] { painted = picker_->Color(); }};
  // Two drags in one frame, as two fingers would make them.
  Slider("Hue")->SetValue(0);
  Slider("Hue")->changed_by_user.Fire(0);
  Slider("Saturation")->SetValue(1);
  Slider("Saturation")->changed_by_user.Fire(1);
  Frame();
  EXPECT_EQ(userChanges_, 1);
  EXPECT_NEAR(painted.r, 1, 0.01);
  EXPECT_NEAR(painted.g, 0, 0.01);
  EXPECT_NEAR(painted.b, 0, 0.01);
}

TEST_F(ColorPickerTest, DraggingAKnobIsThePlayersChange) {
  picker_->SetColor({0.5f, 0.5f, 0.5f, 1});
  Frame();
  const float before = Slider("Brightness")->value;
  const glm::vec2 knob = CentreOf(made_->Find("Brightness/Knob"));
  Frame({Mouse(SDL_MOUSEMOTION, knob), Mouse(SDL_MOUSEBUTTONDOWN, knob)});
  Frame({Mouse(SDL_MOUSEMOTION, knob + glm::vec2(40, 0))});
  Frame({Mouse(SDL_MOUSEMOTION, knob + glm::vec2(80, 0))});
  Frame({Mouse(SDL_MOUSEBUTTONUP, knob + glm::vec2(80, 0))});
  Frame();
  EXPECT_GT(Slider("Brightness")->value, before);
  EXPECT_GE(userChanges_, 1);
  EXPECT_LE(userChanges_, 3);  // at most one a frame
}

TEST_F(ColorPickerTest, TheArrowKeysMoveTheFocusedSliderAsThePlayersChange) {
  picker_->SetColor({0.5f, 0.5f, 0.5f, 1});
  Frame();
  Ui().InputModule()->SetSelected(made_->Find("Brightness"));
  const float before = Slider("Brightness")->value;
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frame();
  EXPECT_GT(Slider("Brightness")->value, before);
  EXPECT_EQ(userChanges_, 1);
  EXPECT_EQ(Ui().InputModule()->Selected(), made_->Find("Brightness"));
}

// --- The open space over the car ---

class CarTapAreaTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    screen_ = SceneObject::Create("Screen", Ui().Canvas()->GameObject());
    screen_->AddComponent<UiRect>()->SetAnchor(Anchor::stretch);
    probe_ = screen_->AddComponent<TapProbeScreen>().get();
    area_ = SceneObject::Create("CarTapArea", screen_.get());
    auto rect = area_->AddComponent<UiRect>();
    rect->SetAnchor(Anchor::stretch);
    rect->blocks_pointer = true;
    area_->AddComponent<CarTapArea>();
    Frames(2);
  }
  Ptr<SceneObject> screen_, area_;
  TapProbeScreen* probe_ = nullptr;
};

TEST_F(CarTapAreaTest, ATapOnTheCarOpensTheCarViewAndADragTurnsItInstead) {
  Click(area_.get());
  Frame();
  EXPECT_EQ(probe_->previews, 1);
  const glm::vec2 at = CentreOf(area_.get());
  Frame({Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at)});
  Frame({Mouse(SDL_MOUSEMOTION, at + glm::vec2(60, 0))});
  Frame({Mouse(SDL_MOUSEMOTION, at + glm::vec2(120, 0))});
  Frame({Mouse(SDL_MOUSEBUTTONUP, at + glm::vec2(120, 0))});
  Frame();
  EXPECT_EQ(probe_->previews, 1);
}

// --- Fingers and limits of the decal editor ---

using Phase = DecalEditInputWrapper::Phase;

TEST(DecalEditInputTest, FingersMoveScaleTurnAndHandOverWithoutAJump) {
  DecalEditInputWrapper input(false);
  input.CheckTouchInput({{0, {100, 100}, Phase::Began}});
  input.CheckTouchInput({{0, {110, 100}, Phase::Moved}});
  glm::vec3 from, to;
  EXPECT_TRUE(input.Move(from, to));
  EXPECT_EQ(to.x - from.x, 10);
  // A second finger: the pair's spread and twist, no drag.
  input.CheckTouchInput({{0, {110, 100}, Phase::Stationary}, {1, {210, 100}, Phase::Began}});
  input.CheckTouchInput({{0, {110, 100}, Phase::Stationary}, {1, {110, 300}, Phase::Moved}});
  EXPECT_FALSE(input.Move(from, to));
  EXPECT_NEAR(input.Scale(), 2, 1e-4);
  EXPECT_NEAR(input.Rotate(), 90, 1e-3);
  // The first finger lifts: the second drags on from where it is.
  input.CheckTouchInput({{0, {110, 100}, Phase::Ended}, {1, {110, 300}, Phase::Stationary}});
  EXPECT_EQ(input.finger1Id, 1);
  EXPECT_EQ(input.previousPosition, input.finger1Position);
  input.CheckTouchInput({{1, {110, 300}, Phase::Stationary}});
  EXPECT_TRUE(input.Move(from, to));
  EXPECT_EQ(from, to);
}

class DecalLimitsTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    Ui();
    holder_ = SceneObject::Create("Editor");
    editor_ = holder_->AddComponent<CurrentDecalEditor>().get();
    context_ = VMDecalsEditorContext::Make();
    context_->CurrentSelectedCarSide = "RIGHT";
    context_->CurrentSelectedDecal = New<ViewDataDecal>();
    layer_ = New<wire::DecalLayer>();
    layer_->SetScale(500);
    layer_->SetX(650);
    layer_->SetY(500);
    context_->CurrentSelectedDecal->DecalLayer = layer_;
    editor_->Bind(context_);
  }
  void Pinch(float factor) {
    editor_->InputWrapper()->scale = factor;
    editor_->InputWrapper()->rotate = 0;
    editor_->InputWrapper()->move = false;
    editor_->PlacingStep();
  }

  Ptr<SceneObject> holder_;
  CurrentDecalEditor* editor_ = nullptr;
  Ptr<VMDecalsEditorContext> context_;
  Ptr<wire::DecalLayer> layer_;
};

// Pinched down, a decal stops at its smallest size, and grows again only once the pinch out has
// undone what went below it; pinched out, it stops at its largest and shrinks at once.
TEST_F(DecalLimitsTest, AScaleStopsAtItsLimitsAndGrowsOnlyOnceThePinchBelowIsUndone) {
  Frames(5);  // editing starts: the unrounded scale is the layer's
  ASSERT_EQ(editor_->State(), CurrentDecalEditor::DecalEditState::DoPlacing);
  Pinch(0.5f);  // 0.25
  Pinch(0.5f);  // 0.125
  Pinch(0.5f);  // 0.0625
  Pinch(0.5f);  // 0.03125
  Pinch(0.5f);  // 0.015625
  Pinch(0.5f);  // 0.0078125: below the smallest size
  EXPECT_EQ(layer_->Scale(), CurrentDecalEditor::kMinScale);
  Pinch(0.5f);  // 0.00390625
  Pinch(2.f);   // 0.0078125: still below
  EXPECT_EQ(layer_->Scale(), CurrentDecalEditor::kMinScale);
  Pinch(2.f);  // 0.015625
  EXPECT_EQ(layer_->Scale(), 15);
  for (int i = 0; i < 40; ++i) Pinch(1.5f);
  EXPECT_EQ(layer_->Scale(), CurrentDecalEditor::kMaxScale);
  Pinch(0.75f);
  EXPECT_EQ(layer_->Scale(), CurrentDecalEditor::kMaxScale * 3 / 4);
  Pinch(1.5f);
  EXPECT_EQ(layer_->Scale(), CurrentDecalEditor::kMaxScale);
  // A pinch that more than halves the spread in one frame is no pinch.
  Pinch(0.4f);
  EXPECT_EQ(layer_->Scale(), CurrentDecalEditor::kMaxScale);
}

TEST_F(DecalLimitsTest, AKeypadTapWithinOneFrameStillNudgesTheDecal) {
  Frames(5);
  ASSERT_EQ(editor_->State(), CurrentDecalEditor::DecalEditState::DoPlacing);
  // Pressed and let go before the frame reads the keys: never seen held.
  Frame({Key(SDL_SCANCODE_KP_6, SDLK_KP_6, true), Key(SDL_SCANCODE_KP_6, SDLK_KP_6, false)});
  glm::vec3 previous, current;
  ASSERT_TRUE(editor_->InputWrapper()->Move(previous, current));
  EXPECT_GT(current.x - previous.x, 10);
  EXPECT_EQ(current.y, previous.y);
  Frame({Key(SDL_SCANCODE_KP_2, SDLK_KP_2, true), Key(SDL_SCANCODE_KP_2, SDLK_KP_2, false)});
  ASSERT_TRUE(editor_->InputWrapper()->Move(previous, current));
  EXPECT_LT(current.y - previous.y, -10);
  // Nothing pressed: the decal stays.
  Frame();
  editor_->InputWrapper()->Move(previous, current);
  EXPECT_EQ(current, previous);
}

// Moving, scaling or turning the decal plays the editor's edit sound; the decals editor names its
// sound, and a step that changes nothing is silent.
TEST_F(DecalLimitsTest, EditingTheDecalPlaysTheEditSound) {
  std::ifstream file(ui::testing::SourceDir() + "/assets/customization/View-DecalsEditor.yaml");
  const std::string text{std::istreambuf_iterator<char>(file), {}};
  std::smatch named;
  ASSERT_TRUE(
      std::regex_search(text, named, std::regex(R"(CurrentDecalEditor: \{[^}]*sound: (\w+))")));
  editor_->sound = named[1];
  auto ears = SceneObject::Create("Camera");
  ears->AddComponent<AudioListener>();
  Frames(5);
  ASSERT_EQ(editor_->State(), CurrentDecalEditor::DecalEditState::DoPlacing);
  auto playing = [&] {
    AudioSource* source = ears->GetComponent<AudioSource>();
    return source && source->IsPlaying();
  };
  Pinch(1.f);  // no change: no sound
  EXPECT_FALSE(playing());
  Pinch(1.5f);
  ASSERT_TRUE(playing());
  EXPECT_NE(editor_->audioClip, nullptr);
}

// The mirror image stands where the decal would on the other side of the car: across the view's
// middle, turned the other way and flipped; mirrored again, the same image moves. The other side
// is shown for two seconds.
TEST_F(DecalLimitsTest, TheMirrorImageStandsAcrossTheMiddleAndTheOtherSideShowsAWhile) {
  ViewDataDecal& decal = *context_->CurrentSelectedDecal;
  decal.DecalInfo = New<wire::CustomizationAsset>();
  auto mirrored = New<wire::DecalLayer>();
  mirrored->SetId(5);
  decal.DecalLayerMirrored = mirrored;
  struct Case {
    int x, expected;
  };
  for (const Case& c : {Case{300, 700}, Case{650, 350}, Case{100, 900}, Case{0, 1000}}) {
    layer_->SetX(c.x);
    layer_->SetAngle(1500);
    layer_->SetColor(0x123456);
    editor_->Mirror();
    ASSERT_EQ(decal.DecalLayerMirrored, mirrored);
    EXPECT_EQ(mirrored->X(), c.expected) << c.x;
    EXPECT_EQ(mirrored->Y(), 500);
    EXPECT_EQ(mirrored->Scale(), 500);
    EXPECT_EQ(mirrored->Angle(), -1500);
    EXPECT_TRUE(mirrored->Flipped());
    EXPECT_EQ(mirrored->Color(), 0x123456);
    EXPECT_FALSE(mirrored->HasId());
    EXPECT_EQ(context_->CurrentSelectedCarSide, "LEFT");
    Frames(130);
    EXPECT_EQ(context_->CurrentSelectedCarSide, "RIGHT");
  }
}

TEST(RimsProfileTest, TheLabelGreysTheSizeNotFittedAndSizesRoundFromTheLocator) {
  EXPECT_EQ(VMRims::RimDiameter(0.2413f), 17);
  EXPECT_EQ(VMRims::ProfileLabel(false, 17, 19), "17\u2033  |  [555555]19\u2033[-]");
  EXPECT_EQ(VMRims::ProfileLabel(true, 17, 19), "[555555]17\u2033[-]  |  19\u2033");
}

}  // namespace
