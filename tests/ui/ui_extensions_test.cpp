#include <gtest/gtest.h>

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

TEST(UIExtensionsText, SplitLargeText) {
  EXPECT_TRUE(UIExtensions::SplitLargeText(nullptr).empty());
  std::string short_text(2799, 'a');
  EXPECT_EQ(UIExtensions::SplitLargeText(&short_text).size(), 1u);
  std::string flat(6000, 'a');
  auto pieces = UIExtensions::SplitLargeText(&flat);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].size(), 2800u);
  EXPECT_EQ(pieces[1].size(), 2800u);
  EXPECT_EQ(pieces[2].size(), 400u);
  std::string broken(6000, 'b');
  broken[2100] = '\n';
  pieces = UIExtensions::SplitLargeText(&broken);
  ASSERT_GE(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].size(), 2100u);  // cut at the break, which is dropped
  EXPECT_EQ(pieces[1][0], 'b');
}

}  // namespace
