// Fixed advances on a canvas text: a right-aligned "1.5" ends its glyphs at x max, x max - 20
// and x max - 30; letters keep their widths unless every character is spaced; left and
// centred texts start at the left edge and round the middle.
#include "ui/layout/monospaced_text.h"

#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace {

using ui::testing::UiFixture;

class MonospacedTextTest : public ::testing::Test {
 protected:
  // The glyphs of `s` as the text draws them, laid in a 300-wide box.
  std::vector<text::GlyphQuad> Laid(const std::string& s, text::HAlign align, bool digitsOnly,
                                    bool rich = true) {
    auto o = f_.Element("Label", nullptr, Anchor::center, {0, 0}, {300, 60});
    auto* t = o->AddComponent<UiText>().get();
    t->text = s;
    t->rich = rich;
    t->align = align;
    t->size = 40;
    auto* mono = o->AddComponent<MonospacedText>().get();
    mono->applyOnlyToDigits = digitsOnly;
    f_.Render();  // lays the text out
    std::vector<text::GlyphQuad> glyphs = t->Mesh().glyphs;
    mono->ModifyGlyphs(*t, {300, 60}, glyphs);
    return glyphs;
  }
  static float Width(const text::GlyphQuad& g) { return g.corner[1].x - g.corner[0].x; }
  UiFixture f_;
};

TEST_F(MonospacedTextTest, RightAlignedDigitsAndPointEndOnFixedSteps) {
  auto g = Laid("1.5", text::HAlign::Right, true);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_FLOAT_EQ(g[2].corner[1].x, 300);
  EXPECT_FLOAT_EQ(g[1].corner[1].x, 280);
  EXPECT_FLOAT_EQ(g[0].corner[1].x, 270);
}

// Tags print nothing: each glyph is spaced by the character it draws, so a coloured figure
// steps as a plain one does, and a text shown without tags spaces its brackets as punctuation.
TEST_F(MonospacedTextTest, TagsDoNotShiftTheCharactersTheGlyphsAreSpacedBy) {
  auto tagged = Laid("<color=#FF0000>1</color>.5", text::HAlign::Left, true);
  ASSERT_EQ(tagged.size(), 3u);
  EXPECT_FLOAT_EQ(tagged[0].corner[0].x, 0);
  EXPECT_FLOAT_EQ(tagged[1].corner[0].x, 20);
  EXPECT_FLOAT_EQ(tagged[2].corner[0].x, 30);

  auto shown = Laid("<1>", text::HAlign::Left, true, false);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_FLOAT_EQ(shown[1].corner[0].x, 10);
  EXPECT_FLOAT_EQ(shown[2].corner[0].x, 30);
}

TEST_F(MonospacedTextTest, LettersKeepTheirWidthsUnlessEveryCharacterIsSpaced) {
  auto kept = Laid("W1i", text::HAlign::Left, true);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_FLOAT_EQ(kept[0].corner[0].x, 0);
  EXPECT_FLOAT_EQ(kept[1].corner[0].x, Width(kept[0]));
  EXPECT_FLOAT_EQ(kept[2].corner[0].x, Width(kept[0]) + 20);

  auto all = Laid("W 1i", text::HAlign::Left, false);  // the blank draws no glyph
  ASSERT_EQ(all.size(), 3u);
  EXPECT_FLOAT_EQ(all[1].corner[0].x, 20);
  EXPECT_FLOAT_EQ(all[2].corner[0].x, 40);

  auto centred = Laid("12", text::HAlign::Center, true);
  EXPECT_FLOAT_EQ(centred[0].corner[0].x, 130);
  EXPECT_FLOAT_EQ(centred[1].corner[0].x, 150);
}

TEST_F(MonospacedTextTest, TheTextDrawsThroughItsEnabledEffects) {
  auto o = f_.Element("Label", nullptr, Anchor::center, {0, 0}, {300, 60});
  auto* t = o->AddComponent<UiText>().get();
  t->text = "1.5";
  t->align = text::HAlign::Left;
  t->size = 40;
  auto xs = [this] {
    f_.Render();
    std::vector<float> out;
    for (const auto& v : f_.canvas().DrawList().vertices) out.push_back(v.pos.x);
    return out;
  };
  const std::vector<float> plain = xs();
  auto* mono = o->AddComponent<MonospacedText>().get();
  mono->charWidth = 60;
  t->SetText("1.5 ");  // marks the text for rebuilding
  t->SetText("1.5");
  const std::vector<float> spaced = xs();
  ASSERT_EQ(spaced.size(), plain.size());
  EXPECT_NE(spaced, plain);
  EXPECT_EQ(t->Mesh().glyphs.size(), 3u);  // the laid-out mesh itself is left as it was
  mono->SetEnabled(false);
  t->SetText("1.5 ");
  t->SetText("1.5");
  EXPECT_EQ(xs(), plain);
}

}  // namespace
