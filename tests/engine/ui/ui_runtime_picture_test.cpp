// Pictures made at run time (a rendered car) shown by a canvas picture, drawn by the software
// rasteriser the way the GPU program draws them.
#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_picture.h"

namespace {

using ui::testing::UiFixture;

// A 64 x 32 texture: the left half red, the right half blue, and its top quarter green.
// Textures count rows from the bottom, so the green rows are the last ones.
Ptr<Texture2D> Quarters(uint8_t alpha = 255) {
  auto t = New<Texture2D>(64, 32);
  std::vector<Color32> pixels(64 * 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      Color32 c = x < 32 ? Color32{255, 0, 0, alpha} : Color32{0, 0, 255, alpha};
      if (y >= 24) c = {0, 255, 0, alpha};
      pixels[static_cast<size_t>(y) * 64 + x] = c;
    }
  }
  t->SetPixels32(pixels);
  t->Apply(false, false);
  return t;
}

uint8_t R(uint32_t p) {
  return p >> 24;
}
uint8_t G(uint32_t p) {
  return (p >> 16) & 0xFF;
}
uint8_t B(uint32_t p) {
  return (p >> 8) & 0xFF;
}

TEST(UiRuntimePicture, ShowsTheTextureUprightAndKeepsItsAspect) {
  UiFixture ui({1920, 1080});
  auto o = ui.Element("Thumb", nullptr, Anchor::top_left, {0, 0}, {400, 100});
  auto picture = o->AddComponent<UiPicture>();
  Ptr<Texture2D> texture = Quarters();
  picture->SetTexture("cars/one", texture.get());
  EXPECT_EQ(picture->Picture(), UiPictureAtlas::RuntimeName("cars/one"));

  ui::Image img = ui.Render(0x000000FF);
  // Contained: 200 x 100 centred in the 400 x 100 box.
  EXPECT_EQ(img.At(90, 60), 0x000000FFu);   // left of the picture
  EXPECT_GT(R(img.At(150, 60)), 200);       // left half red
  EXPECT_GT(B(img.At(250, 60)), 200);       // right half blue
  EXPECT_GT(G(img.At(200, 10)), 200);       // the texture's last rows are the picture's top
  EXPECT_EQ(img.At(310, 60), 0x000000FFu);  // right of the picture
}

TEST(UiRuntimePicture, ShowingAgainUnderTheKeyReplacesThePictureInPlace) {
  UiFixture ui({1920, 1080});
  auto o = ui.Element("Thumb", nullptr, Anchor::top_left, {0, 0}, {200, 100});
  auto picture = o->AddComponent<UiPicture>();
  picture->SetTexture("cars/two", Quarters().get());
  ui.Render();
  const size_t pages = ui.resources().Pictures().Pages().size();

  // A car drawn anew many times takes no more atlas space.
  auto green = New<Texture2D>(64, 32);
  std::vector<Color32> pixels(64 * 32, Color32{0, 255, 0, 255});
  green->SetPixels32(pixels);
  green->Apply(false, false);
  ui::Image img;
  for (int i = 0; i < 40; ++i) {
    picture->SetTexture("cars/two", (i % 2 == 0 ? Quarters() : green).get());
    img = ui.Render(0x000000FF);
  }
  EXPECT_EQ(ui.resources().Pictures().Pages().size(), pages);
  EXPECT_GT(G(img.At(50, 60)), 200);  // the last one shown, all green
  EXPECT_LT(R(img.At(50, 60)), 30);
}

TEST(UiRuntimePicture, ALargePictureIsScaledDownToTheDrawnHeight) {
  UiFixture ui({1920, 1080});
  auto o = ui.Element("Thumb", nullptr, Anchor::top_left, {0, 0}, {200, 100});
  auto picture = o->AddComponent<UiPicture>();
  auto big = New<Texture2D>(1024, 512);
  big->SetPixels32(std::vector<Color32>(1024 * 512, Color32{10, 200, 30, 255}));
  big->Apply(false, false);
  picture->SetTexture("cars/big", big.get());
  ui.Render();
  const UiPictureEntry& e = ui.resources().Pictures().Get(picture->Picture(), 100);
  ASSERT_EQ(e.kind, UiPictureEntry::Kind::Image);
  EXPECT_LE(e.uv1.y - e.uv0.y, 128);
  EXPECT_FLOAT_EQ(e.aspect, 2);
  // Averaging keeps the colour of a flat picture.
  const UiPicturePage& page = ui.resources().Pictures().Pages()[e.page];
  uint32_t texel = page.texels[static_cast<size_t>(e.uv0.y + 5) * UiPictureAtlas::kPageSize +
                               static_cast<size_t>(e.uv0.x + 5)];
  EXPECT_EQ(texel, 0x0AC81EFFu);
}

TEST(UiRuntimePicture, TransparentTexelsDoNotDarkenTheEdgeAndNullShowsNothing) {
  UiFixture ui({1920, 1080});
  auto o = ui.Element("Thumb", nullptr, Anchor::top_left, {0, 0}, {20, 10});
  auto picture = o->AddComponent<UiPicture>();
  // White texels beside fully transparent black ones, scaled down 2:1.
  auto t = New<Texture2D>(64, 32);
  std::vector<Color32> pixels(64 * 32);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = i % 2 ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 0};
  t->SetPixels32(pixels);
  t->Apply(false, false);
  picture->SetTexture("cars/edge", t.get());
  const UiPictureEntry& e = ui.resources().Pictures().Get(picture->Picture(), 16);
  ASSERT_EQ(e.kind, UiPictureEntry::Kind::Image);
  const UiPicturePage& page = ui.resources().Pictures().Pages()[e.page];
  uint32_t texel = page.texels[static_cast<size_t>(e.uv0.y) * UiPictureAtlas::kPageSize +
                               static_cast<size_t>(e.uv0.x)];
  EXPECT_EQ(texel >> 8, 0xFFFFFFu);  // white, half covered
  EXPECT_NEAR(static_cast<int>(texel & 0xFF), 128, 1);

  picture->SetTexture("cars/edge", nullptr);
  EXPECT_TRUE(picture->Picture().empty());
}

// A car's picture that is drawn some frames after it was asked for: every element already
// showing its key shows the new pixels at the next frame, without being set or filled again.
TEST(UiRuntimePicture, APictureSetAgainAtItsSizeShowsWhereverItIsShownWithoutARefill) {
  UiFixture ui({1920, 1080});
  auto a = ui.Element("TileA", nullptr, Anchor::top_left, {0, 0}, {200, 100});
  auto b = ui.Element("TileB", nullptr, Anchor::top_left, {300, 0}, {200, 100});
  auto first = a->AddComponent<UiPicture>();
  auto second = b->AddComponent<UiPicture>();
  Ptr<Texture2D> pending = Quarters();
  first->SetTexture("cars/later", pending.get());
  second->SetPicture(UiPictureAtlas::RuntimeName("cars/later"));
  ui::Image img = ui.Render(0x000000FF);
  ASSERT_GT(R(img.At(50, 60)), 200);  // the placeholder's red half

  pending->SetPixels32(std::vector<Color32>(64 * 32, Color32{0, 255, 0, 255}));
  pending->Apply(false, false);
  ASSERT_TRUE(UiPicture::MakeRuntimePicture("cars/later", *pending));
  img = ui.Render(0x000000FF);
  for (int x : {50, 350}) {
    EXPECT_GT(G(img.At(x, 60)), 200) << x;
    EXPECT_LT(R(img.At(x, 60)), 30) << x;
  }
}

}  // namespace
