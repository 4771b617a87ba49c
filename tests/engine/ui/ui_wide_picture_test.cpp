// A vector picture that, drawn at its height, would be wider than an atlas page is drawn as wide
// as a page allows, keeping its shape, instead of pages being added for it without end.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_pictures.h"

namespace {

using ui::testing::UiFixture;

TEST(UiWidePicture, AWideVectorPictureIsDrawnAsWideAsAPageAllows) {
  UiFixture ui({1280, 720});
  UiPictureAtlas& pictures = ui.resources().Pictures();
  // Ten times as wide as it is high: drawn 512 high, it would be 5120 wide.
  const std::string wide =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"100\" "
      "viewBox=\"0 0 1000 100\"><rect width=\"1000\" height=\"100\" fill=\"#20A0F0\"/></svg>";
  pictures.SetFileReader([&](std::string_view name) -> std::optional<std::vector<uint8_t>> {
    if (name != "wide") return std::nullopt;
    return std::vector<uint8_t>(wide.begin(), wide.end());
  });
  const size_t pages = pictures.Pages().size();
  const UiPictureEntry& e = pictures.Get("wide", 600);
  ASSERT_EQ(e.kind, UiPictureEntry::Kind::Image);
  EXPECT_LE(e.uv1.x - e.uv0.x, UiPictureAtlas::kPageSize - 4);
  EXPECT_NEAR(e.aspect, 10.0f, 0.2f);
  EXPECT_LE(pictures.Pages().size(), pages + 1);
}

}  // namespace
