// Button colours: the ping-pong between the animated and default colour over game time, on
// the button's sprite and (with recoursive) its child widgets, and the blinking background.
#include "ui/animation/button_colors.h"

#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_fixture.h"

namespace {

using ui::testing::UiFixture;

class ButtonColorsTest : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) f_.runtime().Frame();
  }
  UiFixture f_;
};

TEST_F(ButtonColorsTest, ColoursPingPongOverGameTime) {
  EXPECT_EQ(LerpColor(0x000000FF, 0xFF80FFFF, 0.5f).rgba, 0x804080FFu);
  auto o = SceneObject::Create("Button", f_.root());
  o->SetActive(false);
  o->AddComponent<TkSprite>();
  auto label = SceneObject::Create("Label", o.get());
  label->AddComponent<TkWidget>();
  auto* a = o->AddComponent<ButtonColorAnimation>().get();
  a->animatedColor = 0xFF0000FF;
  a->defaultColor = 0x0000FFFF;
  a->recoursive = true;
  o->SetActive(true);
  EXPECT_EQ(a->Widgets().size(), 2u);

  struct Case {
    float time;
    uint32_t color;
  };
  for (Case c : {Case{0, 0xFF0000FF}, Case{0.5f, 0x800080FF}, Case{1, 0x0000FFFF},
                 Case{1.5f, 0x800080FF}, Case{2, 0xFF0000FF}, Case{3, 0x0000FFFF}}) {
    EXPECT_EQ(a->ColorAt(c.time).rgba, c.color) << c.time;
  }
  a->repeatSpeed = 2;  // the weight stays at 1 for the middle of a longer swing
  EXPECT_EQ(a->ColorAt(2).rgba, 0x0000FFFFu);
  EXPECT_EQ(a->ColorAt(4).rgba, 0xFF0000FFu);
  a->repeatSpeed = 1;

  Frames(30);
  const UiColor now = a->ColorAt(float(Time::time()));
  EXPECT_EQ(o->GetComponent<TkSprite>()->Color(), now);
  EXPECT_EQ(label->GetComponent<TkWidget>()->Color(), now);
}

TEST_F(ButtonColorsTest, TheHighlighterBlinksForAsLongAsItLives) {
  auto o = SceneObject::Create("Back", f_.root());
  auto* sprite = o->AddComponent<TkSprite>().get();
  o->AddComponent<ButtonColorHighlighter>();
  // Each half-second tween ends on its colour exactly; the ends alternate.
  std::vector<uint32_t> ends;
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    const uint32_t c = sprite->Color().rgba;
    if ((c == ButtonColorHighlighter::kLit.rgba || c == ButtonColorHighlighter::kDark.rgba) &&
        (ends.empty() || ends.back() != c))
      ends.push_back(c);
  }
  EXPECT_EQ(ends, (std::vector<uint32_t>{
                      ButtonColorHighlighter::kLit.rgba, ButtonColorHighlighter::kDark.rgba,
                      ButtonColorHighlighter::kLit.rgba, ButtonColorHighlighter::kDark.rgba}));
}

}  // namespace
