// The highlight frame follows the control the keys or the pad chose, names the pad button that
// presses it, and hides itself (telling its listeners) once the control goes away.
#include "ui/widgets/button_highlighter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/device/low_memory_handler.h"
#include "core/device/system_tools.h"
#include "core/input/gamepad_input.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "ui/binding/toolkit_navigation.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/screen_controller.h"
#include "ui/ui_test_fixture.h"
#include "ui/virtual_pad.h"
#include "ui/widgets/gamepad_controls.h"

namespace {

class HighlightScreen : public ScreenController {
  REFLECTED;
};
REFLECT(HighlightScreen, ScreenController);

class EdgeScreen : public ScreenController {
  REFLECTED;
};
REFLECT(EdgeScreen, ScreenController);

class PadPresent : public SystemTools {
 public:
  bool IsGamepadPresent() override { return true; }
};

class ButtonHighlighterTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    DependencyInjector::ReplaceComponent<SystemTools>(New<PadPresent>());
    resources_->Pictures().SetFileReader([](std::string_view name) {
      return Resources::LoadBytes(std::string("ui/") + std::string(name) + ".svg");
    });
    Write("test/Screen-Highlight.yaml",
          "components:\n  UiRect: {anchor: stretch}\n  UiPlate: {fill: backdrop}\n"
          "  HighlightScreen: {}\nchildren:\n"
          "  - {name: Button-Go, use: ui/kit/button, anchor: top, pos: [0, 300], text: Go}\n"
          "  - name: Slider\n"
          "    components:\n"
          "      UiRect: {anchor: top, pos: [0, 560], size: [600, 80]}\n"
          "      UiPlate: {fill: control, radius: 6}\n"
          "      UiSlider: {}\n"
          "      GamepadSlider: {}\n"
          "  - {name: Kit-Slider, use: ui/kit/slider, anchor: top, pos: [0, 760]}\n");
    screen_ = Ui().Open<HighlightScreen>();
    ASSERT_TRUE(Until([&] { return screen_->Shown(); }));
    frame_ = Ui().InputModule()->buttonHighlighter.get();
    ASSERT_NE(frame_, nullptr);
    frame_->OnCurrentItemDisabled += {frame_, [this] { ++disabled_; }};
  }
  void TearDown() override {
    pad_ = nullptr;
    GamepadInput::ResetForTests();
    UiScreensTest::TearDown();
  }
  // The pad's marks show while a pad is in use: plug one in and press a button of no meaning.
  void UsePad() {
    pad_ = std::make_unique<ui::testing::VirtualPad>(*input_, runtime_);
    pad_->Press(SDL_CONTROLLER_BUTTON_GUIDE);
  }
  std::unique_ptr<ui::testing::VirtualPad> pad_;
  ui::Rect FrameRect() {
    Ui().Canvas()->Rebuild();
    return frame_->GetComponent<UiRect>()->WorldRect();
  }

  HighlightScreen* screen_ = nullptr;
  ButtonHighlighter* frame_ = nullptr;
  int disabled_ = 0;
};

TEST_F(ButtonHighlighterTest, TheFrameFollowsTheChoiceWithThePadButtonThatPressesIt) {
  SceneObject* go = screen_->GameObject()->Find("Button-Go");
  SceneObject* slider = screen_->GameObject()->Find("Slider");
  UsePad();
  Ui().InputModule()->SetSelected(go);
  Frame();
  ASSERT_TRUE(frame_->GameObject()->ActiveInHierarchy());
  ui::Rect button = go->GetComponent<UiRect>()->WorldRect();
  EXPECT_NEAR(FrameRect().Center().x, button.Center().x, 0.5f);
  EXPECT_NEAR(FrameRect().Center().y, button.Center().y, 0.5f);
  EXPECT_NEAR(FrameRect().Width(), button.Width(), 0.5f);
  // A kit button rings itself: the frame adds only the icon of the button that presses it.
  EXPECT_FALSE(frame_->GetComponent<UiPlate>()->Enabled());
  EXPECT_EQ(frame_->HelpIcon(), "gamepad-A");
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_button_highlighter.png");

  // A control that names its own help icon gets that one, and a ring of the frame's own.
  Ui().InputModule()->SetSelected(slider);
  Frame();
  EXPECT_EQ(frame_->HelpIcon(), "gamepad-RightStick");
  EXPECT_TRUE(frame_->GetComponent<UiPlate>()->Enabled());
  EXPECT_NEAR(FrameRect().Center().y, slider->GetComponent<UiRect>()->WorldRect().Center().y, 0.5f);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_button_highlighter_ring.png");
  EXPECT_EQ(disabled_, 0);

  // The control goes away: the frame hides and says so, once.
  slider->SetActive(false);
  Frame();
  EXPECT_FALSE(frame_->GameObject()->ActiveSelf());
  EXPECT_EQ(disabled_, 1);
  Frames(3);
  EXPECT_EQ(disabled_, 1);
}

// A slider's knob stands half past its track at either end: the ring goes round the knob too.
TEST_F(ButtonHighlighterTest, TheRingOfASliderTakesInItsKnobAtEitherEnd) {
  SceneObject* object = screen_->GameObject()->Find("Kit-Slider");
  ASSERT_NE(object, nullptr);
  auto* slider = object->GetComponent<UiSlider>();
  SceneObject* knob = object->Find("Knob");
  ASSERT_TRUE(slider && knob);
  UsePad();
  for (float value : {slider->min, slider->max}) {
    slider->SetValue(value);
    Ui().InputModule()->SetSelected(object);
    Frame();
    ASSERT_TRUE(frame_->GameObject()->ActiveInHierarchy());
    const ui::Rect ring = FrameRect();
    const ui::Rect k = knob->GetComponent<UiRect>()->WorldRect();
    EXPECT_LE(ring.x0, k.x0 + 0.5f) << "at " << value;
    EXPECT_GE(ring.x1, k.x1 - 0.5f) << "at " << value;
    EXPECT_LE(ring.y0, k.y0 + 0.5f) << "at " << value;
    EXPECT_GE(ring.y1, k.y1 - 0.5f) << "at " << value;
  }
}

TEST_F(ButtonHighlighterTest, HighlightingNothingHidesAtTheLateUpdateAndTurningNavigationOffHides) {
  SceneObject* go = screen_->GameObject()->Find("Button-Go");
  frame_->Highlight(go);
  frame_->Highlight(nullptr);
  EXPECT_TRUE(frame_->GameObject()->ActiveSelf()) << "up for the rest of this frame";
  Frame();
  EXPECT_FALSE(frame_->GameObject()->ActiveSelf());
  EXPECT_EQ(disabled_, 1);
  Ui().InputModule()->SetSelected(go);
  ASSERT_TRUE(frame_->GameObject()->ActiveSelf());
  Ui().InputModule()->SetEnableKeyboardAndGamepadNavigation(false);
  EXPECT_FALSE(frame_->GameObject()->ActiveSelf());
  EXPECT_EQ(disabled_, 1);
}

TEST_F(ButtonHighlighterTest, TheToolkitNavigationDrivesTheSameFrame) {
  auto* root = ToolkitNavigationRoot::Instance();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->highlight.get(), frame_);
  root->HideHighlight();
  SceneObject* go = screen_->GameObject()->Find("Button-Go");
  frame_->Highlight(go);
  EXPECT_TRUE(frame_->GameObject()->ActiveSelf());
  root->HideHighlight();
  EXPECT_FALSE(frame_->GameObject()->ActiveSelf());
}

}  // namespace

// A control flush with an edge of the canvas (the top bar's back arrow) gets its whole ring: the
// line is drawn inside the canvas on every side, pulled in over the control where the edge
// leaves no room outside it.
// A control that changes its shape while chosen (a card turned over stands upright) keeps a
// ring of its new shape, not the one it had when the keys came to it.
TEST_F(ButtonHighlighterTest, TheRingTakesTheNewShapeOfTheChosenControl) {
  Write("test/Screen-Edge.yaml",
        "components:\n  UiRect: {anchor: stretch}\n  EdgeScreen: {}\nchildren:\n"
        "  - name: Card\n"
        "    components:\n"
        "      UiRect: {anchor: center, size: [300, 420]}\n"
        "      UiPlate: {fill: plate_hi, lean: 12, radius: 10}\n"
        "      UiButton: {}\n");
  auto* edge = Ui().Open<EdgeScreen>();
  ASSERT_TRUE(Until([&] { return edge->Shown(); }));
  SceneObject* card = edge->GameObject()->Find("Card");
  Ui().InputModule()->SetSelected(card);
  Frames(2);
  auto* ring = frame_->GetComponent<UiPlate>();
  ASSERT_TRUE(ring->Enabled());
  EXPECT_EQ(ring->lean, 12.0f);
  auto* plate = card->GetComponent<UiPlate>();
  plate->lean = 0;
  plate->radius = 4;
  plate->Changed();
  Frames(2);
  EXPECT_EQ(ring->lean, 0.0f) << "the ring still leans round an upright control";
  EXPECT_EQ(ring->radius, 4.0f);
}

TEST_F(ButtonHighlighterTest, TheRingOfAControlAtTheCanvasEdgeIsDrawnWhole) {
  Write("test/Screen-Edge.yaml",
        "components:\n  UiRect: {anchor: stretch}\n  EdgeScreen: {}\nchildren:\n"
        "  - name: Corner\n"
        "    components:\n"
        "      UiRect: {anchor: top_left, pos: [0, 0], size: [140, 104]}\n"
        "      UiPlate: {fill: plate_hi, lean: 12}\n"
        "      UiButton: {}\n"
        "  - name: Middle\n"
        "    components:\n"
        "      UiRect: {anchor: center, size: [140, 104]}\n"
        "      UiPlate: {fill: plate_hi, lean: 12}\n"
        "      UiButton: {}\n");
  auto* edge = Ui().Open<EdgeScreen>();
  ASSERT_TRUE(Until([&] { return edge->Shown(); }));
  UiCanvas* canvas = Ui().Canvas();
  const float scale = canvas->Scale();
  // The rows of the ring's line across the middle of a side: pixels of the ring's own white.
  auto white = [](uint32_t c) {
    return (c >> 24) > 235 && ((c >> 16) & 0xFF) > 235 && ((c >> 8) & 0xFF) > 235;
  };
  auto lineAcross = [&](const ui::Image& img, int x, int y0, int y1) {
    int rows = 0;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y) rows += white(img.At(x, y));
    return rows;
  };
  // The rows of the glow beyond a line: pixels the ring changed, other than the line's white.
  Ui().InputModule()->SetSelected(nullptr);
  Frames(2);
  const ui::Image bare = Render();
  auto glowAcross = [&](const ui::Image& img, int x, int y0, int y1) {
    int rows = 0;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y) {
      const uint32_t p = img.At(x, y), q = bare.At(x, y);
      bool changed = false;
      for (int shift = 8; shift < 32; shift += 8)
        changed = changed || std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                      static_cast<int>((q >> shift) & 0xFF)) > 6;
      rows += changed && !white(p);
    }
    return rows;
  };
  for (const char* name : {"Middle", "Corner"}) {
    SCOPED_TRACE(name);
    SceneObject* control = edge->GameObject()->Find(name);
    Ui().InputModule()->SetSelected(control);
    Frames(2);
    ASSERT_TRUE(frame_->GetComponent<UiPlate>()->Enabled());
    const ui::Image img = Render();
    const ui::Rect r = control->GetComponent<UiRect>()->WorldRect();
    const int x = static_cast<int>(r.Center().x * scale);
    const int top = static_cast<int>(r.y0 * scale), bottom = static_cast<int>(r.y1 * scale);
    const int reach = static_cast<int>(24 * scale) + 1;
    const int topRows = lineAcross(img, x, top - reach, top + reach);
    const int bottomRows = lineAcross(img, x, bottom - reach, bottom + reach);
    // The top line is as thick as the bottom one: none of it lies past the canvas.
    EXPECT_GE(bottomRows, 2) << "no line under the control";
    EXPECT_GE(topRows, bottomRows) << "the top line shows " << topRows << " rows of " << bottomRows;
    // Beyond each line its glow fades out: above the top line as well as below the bottom one,
    // at least in half the depth, and not cut off by the canvas's edge.
    int topLine = top + reach, bottomLine = bottom - reach;
    for (int y = std::max(0, top - reach); y < top + reach; ++y)
      if (white(img.At(x, y))) topLine = std::min(topLine, y);
    for (int y = bottom - reach; y < std::min(img.height, bottom + reach); ++y)
      if (white(img.At(x, y))) bottomLine = std::max(bottomLine, y);
    const int glowReach = static_cast<int>(30 * scale);
    const int above = glowAcross(img, x, topLine - glowReach, topLine);
    const int below = glowAcross(img, x, bottomLine + 1, bottomLine + 1 + glowReach);
    EXPECT_GE(below, static_cast<int>(8 * scale)) << "no glow under the control";
    EXPECT_GE(above * 2, below) << "the glow above shows " << above << " rows of " << below;
  }
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_button_highlighter_edge.png");
}
