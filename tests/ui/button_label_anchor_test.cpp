// A toolkit button's caption laid out inside it: capitals, shrunk until one line fits, and an
// icon centred together with the caption.
#include <gtest/gtest.h>

#include "engine/ui/toolkit/tk_label.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "ui/binding/label_effects.h"
#include "ui/text/ui_localize_extended.h"
#include "ui_test_fixture.h"

namespace {

class ButtonLabelAnchorTest : public ui::testing::UiScreensTest {
 protected:
  // A button 360 x 100 with a caption and, when asked, a 60 x 60 icon.
  QorButtonLabelAnchor* Button(const std::string& text, bool withIcon, float x = 0) {
    SceneObject* layer = Ui().Root()->Find("Canvas/Content/Toolkit");
    Ptr<SceneObject> b = SceneObject::Create("Button", layer);
    auto* widget = b->AddComponent<TkSprite>().get();
    widget->SetDimensions(360, 100);
    widget->SetLocalPosition({x, 0, 0});
    b->AddComponent<UiPlate>()->SetFill("control");
    auto caption = SceneObject::Create("Label", b.get());
    auto* label = caption->AddComponent<TkLabel>().get();
    label->font = "label";
    label->SetText(text);
    auto* anchor = b->AddComponent<QorButtonLabelAnchor>().get();
    anchor->label = label;
    if (withIcon) {
      auto i = SceneObject::Create("Icon", b.get());
      auto* icon = i->AddComponent<TkSprite>().get();
      icon->SetDimensions(60, 60);
      i->AddComponent<UiPlate>()->SetFill("volt");
      anchor->icon = icon;
    }
    auto hot = SceneObject::Create("Sprite-Hotspot", b.get());
    hot->AddComponent<TkSprite>()->SetDimensions(360, 100);
    buttons_.push_back(b);
    return anchor;
  }
  std::vector<Ptr<SceneObject>> buttons_;
};

TEST_F(ButtonLabelAnchorTest, ACaptionShrinksUntilItFitsAndAnIconCentresWithIt) {
  QorButtonLabelAnchor* shortOne = Button("Race", false, -420);
  QorButtonLabelAnchor* longOne = Button("Upgrade the gearbox and race again", false, 0);
  QorButtonLabelAnchor* withIcon = Button("Buy", true, 420);
  Frame();
  // Capitals, the full size when it fits, the smallest size at most when it does not.
  EXPECT_EQ(shortOne->label->Text(), "RACE");
  EXPECT_FLOAT_EQ(shortOne->label->font_size, 40);
  EXPECT_FLOAT_EQ(longOne->label->font_size, 33);
  EXPECT_EQ(longOne->label->Width(), 324);  // 0.9 of the button
  // The hotspot is all but invisible.
  EXPECT_NEAR(shortOne->hotspot->Alpha(), 40 / 255.0f, 1e-6);

  // Icon and caption as one group: the gap left of the icon equals the gap right of the caption.
  TkWidget* icon = withIcon->icon.get();
  TkLabel* caption = withIcon->label.get();
  const float iconLeft = icon->LocalPosition().x - icon->Width() / 2.0f;
  const float captionRight = caption->LocalPosition().x + caption->Width() / 2.0f;
  EXPECT_NEAR(iconLeft, -captionRight, 1);
  EXPECT_NEAR(caption->LocalPosition().x - caption->Width() / 2.0f - (iconLeft + icon->Width()), 15,
              1);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_button_label_anchor.png");
}

TEST_F(ButtonLabelAnchorTest, ANewCaptionIsLaidOutAgainOnlyWhenAsked) {
  QorButtonLabelAnchor* polled = Button("Go", false);
  polled->canBeUpdated = true;
  Frame();
  polled->label->SetText("Go now, the lights are green and the strip is yours");
  Frame();
  EXPECT_FLOAT_EQ(polled->label->font_size, 33) << "the changed text was laid out again";
  EXPECT_EQ(polled->label->Text(), "GO NOW, THE LIGHTS ARE GREEN AND THE STRIP IS YOURS");

  QorButtonLabelAnchor* localized = Button("Go", false);
  auto* localize = localized->label->GameObject()->AddComponent<UILocalizeExtended>().get();
  localize->entries.push_back({.localize = false, .key = "Start"});
  Frame();
  EXPECT_FALSE(localized->Enabled()) << "not polled every frame";
  EXPECT_EQ(localized->label->Text(), "START");
  // The next localization lays the caption out again.
  localize->entries[0].key = "Finish";
  localize->SetEnabled(false);
  localize->SetEnabled(true);
  EXPECT_EQ(localized->label->Text(), "FINISH");
}

// A button or an icon given another size lays its caption out again.
TEST_F(ButtonLabelAnchorTest, AResizedButtonOrIconLaysItsCaptionOutAgain) {
  QorButtonLabelAnchor* plain = Button("Race", false, -420);
  QorButtonLabelAnchor* withIcon = Button("Buy", true, 420);
  Frame();
  plain->GetComponent<TkWidget>()->SetDimensions(200, 100);
  EXPECT_EQ(plain->label->Width(), 180);  // 0.9 of the new width
  TkWidget* icon = withIcon->icon.get();
  icon->SetDimensions(90, 90);
  const float iconRight = icon->LocalPosition().x + icon->Width() / 2.0f;
  const float captionLeft = withIcon->label->LocalPosition().x - withIcon->label->Width() / 2.0f;
  EXPECT_NEAR(captionLeft - iconRight, 15, 1);
  const float iconLeft = icon->LocalPosition().x - icon->Width() / 2.0f;
  const float captionRight = withIcon->label->LocalPosition().x + withIcon->label->Width() / 2.0f;
  EXPECT_NEAR(iconLeft, -captionRight, 1) << "the group stays centred";
}

// The caption's letters and lines sit 3 units closer than the type's own spacing gives,
// unless the anchor is told to leave the spacing alone.
TEST_F(ButtonLabelAnchorTest, TheCaptionsLettersAndLinesAreSetCloser) {
  QorButtonLabelAnchor* tight = Button("Race\nagain", false, -420);
  QorButtonLabelAnchor* loose = Button("Race\nagain", false, 420);
  loose->dontOverrideSpacing = true;
  Frame();
  ASSERT_FLOAT_EQ(tight->label->font_size, loose->label->font_size);
  const glm::vec2 t = tight->label->PrintedSize(0), l = loose->label->PrintedSize(0);
  // "AGAIN", the wider line, has four gaps between its letters; the type's tracking is 1.
  EXPECT_NEAR(l.x - t.x, 4 * (1 + 3), 0.5);
  EXPECT_NEAR(l.y - t.y, 3, 0.5);
}

}  // namespace
