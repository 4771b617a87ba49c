// A window draws its vector pictures on a thread of their own: a picture asked for draws nothing
// until it is made, then shows where it was asked for, exactly as one drawn at once.
#include <gtest/gtest.h>

#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_picture.h"

namespace {

using ui::testing::UiFixture;

int Lit(const ui::Image& img) {
  int lit = 0;
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) lit += img.At(x, y) != 0x000000FFu;
  return lit;
}

TEST(UiPictureBackground, AVectorPictureShowsOnceItIsDrawn) {
  // The same icon drawn at once, for the picture it must give.
  ui::Image expected;
  {
    UiFixture ui({1280, 720});
    auto o = ui.Element("Icon", nullptr, Anchor::top_left, {0, 0}, {96, 96});
    o->AddComponent<UiPicture>()->SetPicture("cash");
    expected = ui.Render(0x000000FF);
  }
  ASSERT_GT(Lit(expected), 500);

  UiFixture ui({1280, 720});
  UiPictureAtlas& pictures = ui.resources().Pictures();
  pictures.DrawInBackground(true);
  auto o = ui.Element("Icon", nullptr, Anchor::top_left, {0, 0}, {96, 96});
  o->AddComponent<UiPicture>()->SetPicture("cash");
  ui::Image img = ui.Render(0x000000FF);
  EXPECT_EQ(Lit(img), 0);  // asked for: nothing until it is made
  EXPECT_EQ(pictures.DrawingCount(), 1u);

  ASSERT_TRUE(pictures.TakeDrawn(true));
  EXPECT_EQ(pictures.DrawingCount(), 0u);
  ui.canvas().MarkMeshDirty();
  img = ui.Render(0x000000FF);
  int differing = 0;
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) differing += img.At(x, y) != expected.At(x, y);
  EXPECT_EQ(differing, 0);
  EXPECT_FALSE(pictures.TakeDrawn(true));  // nothing more to take in

  // Its width over height, which text lays out by, is known at once.
  EXPECT_FLOAT_EQ(pictures.Aspect("gold"), 1.0f);
  EXPECT_EQ(pictures.DrawingCount(), 0u);
}

}  // namespace
