#pragma once

// Packs rectangles into an atlas by the maximal-rectangles method: the placed rectangles and the
// maximal free rectangles are kept; each new rectangle goes into the free rectangle one of five
// heuristics prefers, every free rectangle it overlaps is split, and free rectangles inside
// others are dropped. Coordinates are floats; the bin can grow by doubling, take padding round
// each rectangle and shrink to its content. BleedEdges copies the border pixels of packed regions
// into their padding, so that filtering at a region's edge never reaches its neighbour.
//
//   UVPacker packer(256, 256, false);
//   UVPacker::Rect r = packer.InsertWGrow(300, 40, UVPacker::RectBestAreaFit, 2);
//
// A rectangle that fits nowhere comes back as (0, 0, 0, 0) and changes nothing.

#include <vector>

#include <glm/vec4.hpp>

class Texture2D;

class UVPacker {
 public:
  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
  };
  enum FreeRectChoiceHeuristic {
    RectBestShortSideFit = 0,
    RectBestLongSideFit = 1,
    RectBestAreaFit = 2,
    RectBottomLeftRule = 3,
    RectContactPointRule = 4,
  };
  // InsertWGrow gives up rather than grow the bin beyond this side.
  static constexpr float kLargestBin = 16384;

  UVPacker(float width, float height, bool rotations) { Init(width, height, rotations); }
  void Init(float width, float height, bool rotations);
  UVPacker Clone() const { return *this; }

  Rect Insert(float width, float height, FreeRectChoiceHeuristic method);
  // Places width + padding by height + padding, doubling the bin until it fits; the result is
  // the rectangle without its padding, which lies beyond its far edges.
  Rect InsertWGrow(float width, float height, FreeRectChoiceHeuristic method, float padding);
  // Places the rectangles of `rects` best first into `dst`; those that fit nowhere stay.
  void Insert(std::vector<Rect>& rects, std::vector<Rect>& dst, FreeRectChoiceHeuristic method);
  // The placement step: splits the free rectangles `node` overlaps and records it as used.
  void PlaceRect(const Rect& node);
  void Grow(float width, float height);
  void ShrinkToFit(bool square);
  float Occupancy() const;

  // Copies the border pixels of each region (in texture coordinates 0..1) into the padding
  // round it: its edge pixels stretched outwards, or with `repeatingTextures` the region's
  // opposite side, as a repeating picture would continue.
  static void BleedEdges(Texture2D& texture, int padding, const std::vector<Rect>& texturePositions,
                         bool repeatingTextures);

  float BinWidth() const { return binWidth_; }
  const std::vector<Rect>& UsedRectangles() const { return usedRectangles_; }
  const std::vector<Rect>& FreeRectangles() const { return freeRectangles_; }

 private:
  Rect ScoreRect(float width, float height, FreeRectChoiceHeuristic method, float& score1,
                 float& score2) const;
  Rect FindPositionForNewNodeBestShortSideFit(float width, float height, float& bestShortSideFit,
                                              float& bestLongSideFit) const;
  Rect FindPositionForNewNodeBestLongSideFit(float width, float height, float& bestShortSideFit,
                                             float& bestLongSideFit) const;
  Rect FindPositionForNewNodeBestAreaFit(float width, float height, float& bestAreaFit,
                                         float& bestShortSideFit) const;
  Rect FindPositionForNewNodeBottomLeft(float width, float height, float& bestY,
                                        float& bestX) const;
  Rect FindPositionForNewNodeContactPoint(float width, float height, float& bestContactScore) const;
  float ContactPofloatScoreNode(float x, float y, float width, float height) const;
  // The free rectangle is taken by value: the splits append to the list it lives in.
  bool SplitFreeNode(Rect freeNode, const Rect& usedNode);
  void PruneFreeList();

  float binWidth_ = 0, binHeight_ = 0;
  bool allowRotations_ = false;
  std::vector<Rect> usedRectangles_;
  std::vector<Rect> freeRectangles_;
};
