// Label effects: case and spacing, the typewriter's pace and its jump on input, and text
// change reports.
#include <gtest/gtest.h>
#include <utf8.h>

#include <map>

#include "core/input/input_wrapper.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_label.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/ui_fixture.h"
#include "ui/binding/label_effects.h"
#include "ui/text/ui_localize_extended.h"

namespace {

using ui::testing::UiFixture;

TEST(LabelEffectsTest, CaseSpacingAndTextChanges) {
  UiFixture f;
  auto o = SceneObject::Create("Caption", f.root());
  auto* label = o->AddComponent<TkLabel>().get();
  label->font_size = 40;
  label->SetText("Race now");
  auto* c = o->AddComponent<QorLabelChangeCase>().get();
  c->spacingVector = {-2.5f, 2.5f};
  c->Apply();
  EXPECT_EQ(label->Text(), "RACE NOW");
  // Halves go to the even neighbour, and the spacing replaces the type's.
  EXPECT_TRUE(label->spacing_set);
  EXPECT_FLOAT_EQ(label->spacing_x, -2);
  EXPECT_FLOAT_EQ(label->spacing_y, 2);
  const glm::vec2 tight = label->PrintedSize(0);
  label->spacing_set = false;
  const glm::vec2 own = label->PrintedSize(0);
  // "RACE NOW": seven gaps between eight characters, each 2 closer than none at all.
  EXPECT_GT(own.x, tight.x + 7 * 2 - 0.5f);
  label->spacing_set = true;
  auto* changes = o->AddComponent<UILabelOnTextChange>().get();
  int n = 0;
  changes->OnTextChange += {changes, [&n] { ++n; }};
  f.runtime().Frame();
  f.runtime().Frame();
  label->SetText("Go");
  f.runtime().Frame();
  EXPECT_EQ(n, 2);  // the first frame saw a new text too
}

TEST(LabelEffectsTest, ALocalizedToolkitLabelKeepsItsCaseChangerWhenItsTextChanges) {
  UiFixture f;
  auto o = SceneObject::Create("Caption", f.root());
  auto* label = o->AddComponent<TkLabel>().get();
  auto* changer = o->AddComponent<QorLabelChangeCase>().get();
  auto* localize = o->AddComponent<UILocalizeExtended>().get();
  localize->entries.push_back({.localize = false, .key = "Race now"});
  localize->UpdateQorLabelChangeCase = true;
  f.runtime().Frame();  // started: localized
  EXPECT_EQ(label->Text(), "RACE NOW");
  changer->upper = false;
  localize->UpdateQorLabelChangeCase = false;
  localize->SetEnabled(false);
  localize->SetEnabled(true);  // enabled again: localized again
  EXPECT_EQ(label->Text(), "Race now") << "without the flag the changer is left alone";
}

TEST(LabelEffectsTest, TypewriterPausesAtStopsAndJumpsOnInput) {
  UiFixture f;
  auto o = SceneObject::Create("Story", f.root());
  auto* label = o->AddComponent<TkLabel>().get();
  label->SetText("Hi. Welcome to the strip");
  auto* t = o->AddComponent<TypewriterEffect>().get();
  t->charsPerSecond = 60;  // one character a frame
  // The frame in which each length of text was first shown.
  std::map<size_t, int> first;
  for (int frame = 0; frame < 20; ++frame) {
    f.runtime().Frame();
    first.emplace(label->Text().find(TypewriterEffect::kInvisible), frame);
  }
  ASSERT_TRUE(first.count(2) && first.count(3) && first.count(4));
  // "Hi" then "." (the third character): the pause after the stop is four times as long.
  const int plain = first[3] - first[2];
  const int after_stop = first[4] - first[3];
  EXPECT_GE(after_stop, 3 * plain);
  InputWrapper::SetAnyInput(true);
  for (int i = 0; i < 6; ++i) f.runtime().Frame();
  InputWrapper::SetAnyInput(false);
  EXPECT_TRUE(t->Finished());
}

// Letters of more than one byte appear whole: every step of the text is valid UTF-8.
TEST(LabelEffectsTest, TypewriterRevealsWholeLetters) {
  UiFixture f;
  auto o = SceneObject::Create("Story", f.root());
  auto* label = o->AddComponent<TkLabel>().get();
  label->SetText("Señor Müller — 5 €");
  auto* t = o->AddComponent<TypewriterEffect>().get();
  t->charsPerSecond = 60;
  for (int frame = 0; frame < 40 && !t->Finished(); ++frame) {
    f.runtime().Frame();
    const std::string& text = label->Text();
    EXPECT_TRUE(utf8::is_valid(text.begin(), text.end())) << frame << ": " << text;
  }
  EXPECT_TRUE(t->Finished());
}

}  // namespace

namespace {

// A sprite placed in a typed text appears once the typing passes its symbol: the blanks the
// placer leaves are the typewriter's own text, not a new one to type from the start.
TEST(LabelEffectsTest, TypewriterShowsThePlacedSpriteOnceItTypesPastItsSymbol) {
  UiFixture f;
  auto o = SceneObject::Create("Story", f.root());
  auto* label = o->AddComponent<TkLabel>().get();
  label->SetText("Win {cup} today");
  auto icon = SceneObject::Create("Cup", o.get());
  auto* sprite = icon->AddComponent<TkSprite>().get();
  icon->SetActive(false);
  auto* placer = o->AddComponent<LabelSpritePlacer>().get();
  placer->symbol = "{cup}";
  placer->sprite = sprite;
  placer->widthInSpaces = 3;
  auto* t = o->AddComponent<TypewriterEffect>().get();
  t->charsPerSecond = 60;
  for (int frame = 0; frame < 60 && !t->Finished(); ++frame) {
    f.runtime().Frame();
    if (label->Text().find(TypewriterEffect::kInvisible) <= 4) EXPECT_FALSE(icon->ActiveSelf());
  }
  EXPECT_TRUE(t->Finished());
  EXPECT_TRUE(icon->ActiveSelf());
  EXPECT_EQ(label->Text().find("{cup}"), std::string::npos);
  EXPECT_EQ(label->Text().rfind("Win     today", 0), 0u) << label->Text();
}

}  // namespace
