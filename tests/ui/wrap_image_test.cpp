// A picture inside a text: the key's glyphs give way to the picture, which sits where they
// were, as high and as opaque as they were.
#include "ui/canvas/wrap_image.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "ui_test_fixture.h"

namespace {

class WrapImageTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    resources_->Pictures().SetFileReader([](std::string_view name) {
      return Resources::LoadBytes(std::string("ui/") + std::string(name) + ".svg");
    });
    label_ = SceneObject::Create("Label", Ui().Canvas()->GameObject());
    auto* rect = label_->AddComponent<UiRect>().get();
    rect->SetAnchor(Anchor::center);
    rect->SetSize({900, 120});
    text_ = label_->AddComponent<UiText>().get();
    text_->type = "title";
    text_->rich = false;
    text_->upper = false;
    auto gold = SceneObject::Create("Gold", label_.get());
    gold->AddComponent<UiRect>();
    picture_ = gold->AddComponent<UiPicture>().get();
    picture_->SetPicture("sprites/Main/gamepad-Y");
    wrap_ = label_->AddComponent<WrapImage>().get();
    wrap_->keys.push_back({.key = "{Y}", .target = "Gold"});
  }
  Ptr<SceneObject> label_;
  UiText* text_ = nullptr;
  UiPicture* picture_ = nullptr;
  WrapImage* wrap_ = nullptr;
};

TEST_F(WrapImageTest, ThePictureTakesThePlaceAndOpacityOfItsKey) {
  text_->SetText("Press {Y} to race");
  text_->SetColor(0xFFFFFF80);
  Render();  // the text is laid out, the key's glyphs left out
  ASSERT_TRUE(wrap_->Bounds().has_value());
  const WrapImage::AlphaBounds b = (*wrap_->Bounds())[0];
  EXPECT_GT(b.extents.y, 10);
  EXPECT_NEAR(b.alpha, 0x80 / 255.0f, 1e-3);
  Frame();  // placed on the next frame
  ui::Image img = Render();
  ui::SavePng(img, std::string(STREVO_BINARY_DIR) + "/ui_wrap_image.png");
  UiRect* r = picture_->GetComponent<UiRect>();
  EXPECT_FLOAT_EQ(r->Size().y, 2 * b.extents.y);
  EXPECT_FLOAT_EQ(r->Size().x, 2 * b.extents.y);  // the picture is square
  const ui::Rect label = label_->GetComponent<UiRect>()->WorldRect();
  const ui::Rect pic = r->WorldRect();
  EXPECT_NEAR(pic.Center().x - label.x0, b.center.x, 0.5f);
  EXPECT_NEAR(pic.Center().y - label.y0, b.center.y, 0.5f);
  // "Press " comes before it: the picture sits right of the text's start.
  EXPECT_GT(pic.x0, label.Center().x - 300);
  EXPECT_EQ(picture_->Color().rgba & 0xFF, 0x80u);
}

TEST_F(WrapImageTest, ATextWithoutTheKeyKeepsItsGlyphsAndHidesThePicture) {
  text_->SetText("Press to race");
  Render();
  ASSERT_TRUE(wrap_->Bounds().has_value());
  EXPECT_EQ((*wrap_->Bounds())[0].alpha, 0);
  Frame();
  EXPECT_EQ(picture_->Color().rgba & 0xFF, 0u);
}

// Tags before the key print nothing: the key is found among the printed letters, so its own
// glyphs give way, at the place a plain text puts them, however the typing hides the rest.
TEST_F(WrapImageTest, TagsBeforeTheKeyDoNotMoveItsPlace) {
  text_->SetText("Press now {Y} to race");
  Render();
  ASSERT_TRUE(wrap_->Bounds().has_value());
  const WrapImage::AlphaBounds plain = (*wrap_->Bounds())[0];
  ASSERT_GT(plain.extents.y, 10);

  text_->rich = true;
  text_->SetText("P<color=#FFFFFF>ress now</color> {Y}<color=#0000> to race</color>");
  Render();
  ASSERT_TRUE(wrap_->Bounds().has_value());
  const WrapImage::AlphaBounds tagged = (*wrap_->Bounds())[0];
  EXPECT_NEAR(tagged.center.x, plain.center.x, 0.5f);
  EXPECT_NEAR(tagged.extents.x, plain.extents.x, 0.5f);
  EXPECT_NEAR(tagged.alpha, 1, 1e-3);
}

}  // namespace
