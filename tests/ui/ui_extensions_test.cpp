#include <gtest/gtest.h>

#include <algorithm>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "ui/text/ui_format.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/numeric_string.h"
#include "wire/CurrencyType.h"
#include "wire/Price.h"

namespace {

class UIExtensionsTest : public ::testing::Test {
 protected:
  UiText& Label() {
    auto o = SceneObject::Create("Label", root_.get());
    return *o->AddComponent<UiText>();
  }
  Runtime runtime_;
  Ptr<SceneObject> root_ = SceneObject::Create("Root");
};

TEST_F(UIExtensionsTest, SingleCurrency) {
  auto price = New<wire::Price>();
  price->SetAmount(1234567);
  UiText& plain = Label();
  UIExtensions::ShowSingleCurrency(plain, price.get());
  EXPECT_EQ(plain.text, "~1,234,567");
  EXPECT_EQ(plain.Color(), UiFormat::CASH_COLOR);
  // A template's label need not ask for the marks: "~" is drawn as the cash icon all the same.
  EXPECT_TRUE(plain.codes);
  UiText& rich = Label();
  UIExtensions::ShowSingleCurrency(rich, price.get(), std::nullopt, true);
  // The same grouping as the plain label and the top bar's wallet.
  EXPECT_EQ(rich.text, "<sprite name=\"cash\"> 1,234,567");
  EXPECT_FALSE(rich.codes);

  UIExtensions::ShowSingleCurrency(plain, -50, wire::CurrencyType::CASH);
  EXPECT_EQ(plain.text, "-~50");
  // Both amounts and no forced currency: gold, as the premium amount is not 0.
  price->SetPremiumAmount(7);
  UIExtensions::ShowSingleCurrency(plain, price.get());
  EXPECT_EQ(plain.text, std::string(UiFormat::GOLD_ICON) + "7");
  EXPECT_EQ(plain.Color(), UiFormat::GOLD_COLOR);
  EXPECT_THROW(UIExtensions::ShowSingleCurrency(plain, 5, static_cast<wire::CurrencyType>(9)),
               std::out_of_range);
  UIExtensions::ShowSingleCurrency(plain, nullptr);  // nothing
  EXPECT_EQ(plain.text, std::string(UiFormat::GOLD_ICON) + "7");

  UiText& rank = Label();
  UIExtensions::FormatCpr(rank, -120);
  EXPECT_EQ(rank.text, "^120");
  EXPECT_TRUE(rank.codes);
  EXPECT_EQ(rank.Color(), UiFormat::CPR_COLOR);

  NumericString formatter;
  UIExtensions::SetNumber(plain, formatter, int64_t{42});
  EXPECT_EQ(plain.text, "42");
}

TEST_F(UIExtensionsTest, DepthsMoveAsOneTree) {
  auto* root = root_->AddComponent<TkWidget>().get();
  root->SetDepth(5);
  auto a = SceneObject::Create("A", root_.get());
  auto* wa = a->AddComponent<TkWidget>().get();
  wa->SetDepth(6);
  auto b = SceneObject::Create("B", a.get());
  b->SetActive(false);  // inactive ones move too
  auto* wb = b->AddComponent<TkWidget>().get();
  wb->SetDepth(9);
  UIExtensions::UpdateDepthes(*root, 20);
  EXPECT_EQ(root->Depth(), 20);
  EXPECT_EQ(wa->Depth(), 21);
  EXPECT_EQ(wb->Depth(), 24);
}

TEST_F(UIExtensionsTest, TogglesOffAndSilently) {
  auto* group = root_->AddComponent<UiToggleGroup>().get();
  std::vector<UiToggle*> toggles;
  int changes = 0;
  for (int i = 0; i < 2; ++i) {
    auto o = SceneObject::Create("Toggle", root_.get());
    auto* t = o->AddComponent<UiToggle>().get();
    t->group = group;
    t->changed += {t, [&changes](bool) { ++changes; }};
    toggles.push_back(t);
  }
  UIExtensions::SwitchSilently(*toggles[1], true);
  EXPECT_TRUE(toggles[1]->IsOn());
  EXPECT_EQ(changes, 0);
  toggles[0]->SetIsOn(true);
  UIExtensions::TurnOffAllToggles(*group);
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_FALSE(toggles[1]->IsOn());
  EXPECT_FALSE(group->allow_switch_off);  // the group's own setting is back
}

TEST_F(UIExtensionsTest, ListenClickHearsPressesOfAnInteractableButtonWhileItsOwnerLives) {
  auto o = SceneObject::Create("Row", root_.get());
  o->AddComponent<UiRect>();
  auto* button = o->AddComponent<UiButton>().get();
  auto plain = SceneObject::Create("Plain", root_.get());
  auto owner = SceneObject::Create("Owner", root_.get());
  int presses = 0;
  EXPECT_TRUE(UIExtensions::ListenClick(*o, {owner.get(), [&] { ++presses; }}));
  EXPECT_FALSE(UIExtensions::ListenClick(*plain, {owner.get(), [&] { presses += 100; }}));
  UiPointer p;
  UiEventSystem::Send(o.get(), UiEventKind::Click, p);
  UiEventSystem::Send(o.get(), UiEventKind::Submit, p);
  EXPECT_EQ(presses, 2);
  button->interactable = false;
  UiEventSystem::Send(o.get(), UiEventKind::Click, p);
  EXPECT_EQ(presses, 2);
  button->interactable = true;
  Destroy(owner.get());
  UiEventSystem::Send(o.get(), UiEventKind::Click, p);
  EXPECT_EQ(presses, 2);
}

TEST_F(UIExtensionsTest, AlwaysListenClickHearsAButtonThatTakesNoPresses) {
  auto o = SceneObject::Create("Button", root_.get());
  o->AddComponent<UiRect>();
  auto* button = o->AddComponent<UiButton>().get();
  int own = 0, always = 0;
  button->clicked += {button, [&] { ++own; }};
  UIExtensions::AlwaysListenClick(*button, {{button, [&] { ++always; }}});
  UiPointer p;
  UiEventSystem::Send(o.get(), UiEventKind::Click, p);
  EXPECT_EQ(own, 1);
  EXPECT_EQ(always, 1);
  button->interactable = false;
  UiEventSystem::Send(o.get(), UiEventKind::Click, p);
  EXPECT_EQ(own, 1);
  EXPECT_EQ(always, 2);
  // A second listener joins the same trigger.
  UIExtensions::AlwaysListenClick(*button, {{button, [&] { always += 10; }}});
  UiEventSystem::Send(o.get(), UiEventKind::Click, p);
  EXPECT_EQ(always, 13);
  EXPECT_EQ(o->GetComponents<UiEventTrigger>().size(), 1u);
}

// The text of `letters` copies of `letter`, with a line break in place of the letters at
// `breaks`.
std::string Letters(const std::string& letter, size_t letters, std::vector<size_t> breaks = {}) {
  std::string text;
  for (size_t i = 0; i < letters; ++i)
    text += std::find(breaks.begin(), breaks.end(), i) != breaks.end() ? "\n" : letter;
  return text;
}

size_t LetterCount(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

TEST(UIExtensionsText, SplitLargeTextCountsLettersWhateverTheirBytes) {
  EXPECT_TRUE(UIExtensions::SplitLargeText(nullptr).empty());
  struct Case {
    const char* letter;  // one letter of one, two, three or four bytes
    size_t letters;
    std::vector<size_t> breaks;
    std::vector<size_t> pieces;  // the letters of each piece
    size_t dropped = 0;          // the breaks cut at, which no piece keeps
  };
  const Case cases[] = {
      {"a", 2799, {}, {2799}},
      {"\xC3\xA9", 2799, {}, {2799}},  // é: 5598 bytes, still one piece
      {"\xE2\x82\xAC", 2799, {}, {2799}},
      {"a", 6000, {}, {2800, 2800, 400}},
      {"\xC3\xA9", 6000, {}, {2800, 2800, 400}},
      {"\xF0\x9F\x9A\x97", 6000, {}, {2800, 2800, 400}},  // a car: four bytes
      // Cut at the first break from letter 2000 on, which is dropped.
      {"b", 6000, {2100}, {2100, 2800, 1099}, 1},
      {"\xD0\x96", 6000, {2100}, {2100, 2800, 1099}, 1},
      // A break before letter 2000 is kept inside the piece.
      {"\xD0\x96", 3000, {1500}, {2800, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.letter) + " x " + std::to_string(c.letters));
    const std::string text = Letters(c.letter, c.letters, c.breaks);
    std::vector<std::string> pieces = UIExtensions::SplitLargeText(&text);
    std::vector<size_t> sizes;
    std::string joined;
    for (const std::string& piece : pieces) {
      sizes.push_back(LetterCount(piece));
      joined += piece;
      // Every piece starts and ends on whole letters.
      EXPECT_NE(static_cast<unsigned char>(piece.front()) & 0xC0, 0x80);
    }
    EXPECT_EQ(sizes, c.pieces);
    // Nothing is lost but the breaks cut at.
    EXPECT_EQ(joined.size() + c.dropped, text.size());
  }
}

}  // namespace
