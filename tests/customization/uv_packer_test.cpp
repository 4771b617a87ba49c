// The rectangle packer: the heuristics' choices, splitting and pruning of free space, growth,
// padding, and the bleeding of regions' edges into their padding.
#include <gtest/gtest.h>

#include "customization/uv_packer.h"
#include "engine/render/texture.h"

using Rect = UVPacker::Rect;

TEST(UVPackerTest, PlacingSplitsFreeSpaceAndTheShortSideFitPicksTheFirstOfEqualFits) {
  UVPacker packer(10, 10, false);
  packer.PlaceRect({4, 4, 6, 6});
  EXPECT_EQ(packer.FreeRectangles(), (std::vector<Rect>{{0, 0, 10, 4}, {0, 0, 4, 10}}));
  EXPECT_EQ(packer.Insert(3, 3, UVPacker::RectBestShortSideFit), (Rect{0, 0, 3, 3}));
  // Two rectangles that fill the bin leave no free space.
  UVPacker full(10, 10, false);
  full.Insert(10, 4, UVPacker::RectBestAreaFit);
  full.Insert(10, 6, UVPacker::RectBestAreaFit);
  EXPECT_TRUE(full.FreeRectangles().empty());
  EXPECT_FLOAT_EQ(full.Occupancy(), 1);
  // What fits nowhere comes back empty and changes nothing.
  EXPECT_EQ(full.Insert(1, 1, UVPacker::RectBottomLeftRule), Rect{});
  EXPECT_EQ(full.UsedRectangles().size(), 2u);
}

TEST(UVPackerTest, HeuristicsChooseTheirFreeRectangle) {
  // Free space: a wide strip along the bottom and a tall one on the left, both 4 across.
  struct Case {
    UVPacker::FreeRectChoiceHeuristic method;
    Rect expected;
  };
  const Case cases[] = {
      {UVPacker::RectBestShortSideFit, {0, 0, 4, 2}},  // either strip: short leftover 0
      {UVPacker::RectBestLongSideFit, {0, 0, 4, 2}},
      {UVPacker::RectBestAreaFit, {0, 0, 4, 2}},
      {UVPacker::RectBottomLeftRule, {0, 0, 4, 2}},
      {UVPacker::RectContactPointRule, {0, 0, 4, 2}},  // the bin's corner
  };
  for (const Case& c : cases) {
    UVPacker packer(10, 10, false);
    packer.PlaceRect({4, 4, 6, 6});
    EXPECT_EQ(packer.Insert(4, 2, c.method), c.expected) << c.method;
  }
  // A turned rectangle is taken when rotations are allowed and it fits only turned.
  UVPacker turning(10, 4, true);
  EXPECT_EQ(turning.Insert(3, 8, UVPacker::RectBestShortSideFit), (Rect{0, 0, 8, 3}));
  UVPacker upright(10, 4, false);
  EXPECT_EQ(upright.Insert(3, 8, UVPacker::RectBestShortSideFit), Rect{});
  // The contact point rule prefers the bin's corner to a place beside a rectangle in the middle.
  UVPacker contact(10, 10, false);
  contact.PlaceRect({4, 4, 2, 2});
  EXPECT_EQ(contact.Insert(2, 2, UVPacker::RectContactPointRule), (Rect{0, 0, 2, 2}));
}

TEST(UVPackerTest, GrowingDoublesTheBinAndPaddingLiesBeyondTheFarEdges) {
  UVPacker packer(8, 8, false);
  Rect r = packer.InsertWGrow(10, 10, UVPacker::RectBestAreaFit, 2);
  EXPECT_EQ(r, (Rect{0, 0, 10, 10}));
  EXPECT_EQ(packer.BinWidth(), 16);
  ASSERT_EQ(packer.UsedRectangles().size(), 1u);
  EXPECT_EQ(packer.UsedRectangles()[0], (Rect{0, 0, 12, 12}));
  packer.ShrinkToFit(false);
  EXPECT_EQ(packer.BinWidth(), 12);
  EXPECT_EQ(packer.InsertWGrow(0, 5, UVPacker::RectBestAreaFit, 2), Rect{});
  // A bin whose far edges are taken gains nothing by growing: the insert gives up.
  UVPacker covered(4, 4, false);
  covered.Insert(4, 4, UVPacker::RectBestAreaFit);
  EXPECT_EQ(covered.InsertWGrow(1, 1, UVPacker::RectBestAreaFit, 0), Rect{});
}

TEST(UVPackerTest, BatchInsertPlacesTheBestFirstAndLeavesWhatDoesNotFit) {
  UVPacker packer(10, 10, false);
  std::vector<Rect> rects{{0, 0, 3, 3}, {0, 0, 10, 7}, {0, 0, 11, 1}};
  std::vector<Rect> placed;
  packer.Insert(rects, placed, UVPacker::RectBestAreaFit);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0], (Rect{0, 0, 10, 7}));  // the tightest fit goes first
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].width, 11);
}

TEST(UVPackerTest, BleedingCopiesEdgesOrTheOppositeSideIntoThePadding) {
  // An 8 x 8 picture with a 4 x 4 region at (2, 2) whose columns are coloured by x.
  auto make = [] {
    auto t = New<Texture2D>(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) t->SetPixel(x, y, {0, 0, 0, 0});
    for (int y = 2; y < 6; ++y)
      for (int x = 2; x < 6; ++x) t->SetPixel(x, y, {static_cast<uint8_t>(x * 10), 0, 0, 255});
    return t;
  };
  std::vector<Rect> region{{0.25f, 0.25f, 0.5f, 0.5f}};
  Ptr<Texture2D> clamp = make();
  UVPacker::BleedEdges(*clamp, 4, region, false);
  EXPECT_EQ(clamp->GetPixel(7, 3).r, 50);  // the last column, stretched outwards
  EXPECT_EQ(clamp->GetPixel(0, 3).r, 20);  // the first column
  EXPECT_EQ(clamp->GetPixel(3, 7).r, 30);  // the last row
  Ptr<Texture2D> repeat = make();
  UVPacker::BleedEdges(*repeat, 4, region, true);
  EXPECT_EQ(repeat->GetPixel(6, 3).r, 20);  // beyond the far edge: the region's first columns
  EXPECT_EQ(repeat->GetPixel(7, 3).r, 30);
  Ptr<Texture2D> none = make();
  UVPacker::BleedEdges(*none, 0, region, false);
  EXPECT_EQ(none->GetPixel(7, 3).a, 0);
}
