/*
 * Packs rectangles into a bin and spreads the border pixels of packed regions into the padding
 * round them. An insertion asks one of five search functions for the best free rectangle, then
 * PlaceRect cuts the node out of the free list, prunes the list and records the node as used. The
 * batch Insert uses ScoreRect to compare all waiting rectangles before each placement. Free
 * rectangles may overlap each other but not a used one. BleedEdges stands apart: it works on a
 * texture and touches no packer state.
 */
#include "customization/uv_packer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/texture.h"

namespace {
constexpr float kMax = std::numeric_limits<float>::max();
constexpr float kStartSide = 2147483648.f;
// The smallest positive float the platform keeps apart from 0.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

// The tolerance scales with the values, about 0.001 at 1024, because a free rectangle's far edge
// is rebuilt from sums and differences and may miss the bin side by a rounding error. The epsilon
// term keeps it above 0, so two zeros still match under the strict comparison.
bool Approximately(float a, float b) {
  return std::abs(a - b) < std::max(0.000001f * std::max(std::abs(a), std::abs(b)), kEpsilon * 8);
}

bool IsContainedIn(const UVPacker::Rect& a, const UVPacker::Rect& b) {
  return a.x >= b.x && a.y >= b.y && a.x + a.width <= b.x + b.width &&
         a.y + a.height <= b.y + b.height;
}

float CommonfloatervalLength(float i1start, float i1end, float i2start, float i2end) {
  if (i1end < i2start || i2end < i1start) return 0;
  return std::min(i1end, i2end) - std::max(i1start, i2start);
}
}  // namespace

void UVPacker::Init(float width, float height, bool rotations) {
  binWidth_ = width;
  binHeight_ = height;
  allowRotations_ = rotations;
  usedRectangles_.clear();
  freeRectangles_.clear();
  freeRectangles_.push_back({0, 0, width, height});
}

UVPacker::Rect UVPacker::Insert(float width, float height, FreeRectChoiceHeuristic method) {
  float score1 = kMax, score2 = 0;
  Rect node;
  switch (method) {
    case RectBestShortSideFit:
      score1 = kStartSide;
      node = FindPositionForNewNodeBestShortSideFit(width, height, score1, score2);
      break;
    case RectBestLongSideFit:
      score2 = kStartSide;
      node = FindPositionForNewNodeBestLongSideFit(width, height, score2, score1);
      break;
    case RectBestAreaFit:
      node = FindPositionForNewNodeBestAreaFit(width, height, score1, score2);
      break;
    case RectBottomLeftRule:
      node = FindPositionForNewNodeBottomLeft(width, height, score1, score2);
      break;
    case RectContactPointRule:
      score1 = -1;
      node = FindPositionForNewNodeContactPoint(width, height, score1);
      break;
    default:
      return {};
  }
  // Zero height is the sign for no fit, and a request of zero height ends here too; either way
  // both lists stay unchanged.
  if (node.height == 0) return node;
  PlaceRect(node);
  return node;
}

void UVPacker::PlaceRect(const Rect& node) {
  // Fixed before the loop: SplitFreeNode appends its pieces behind the original entries, and these
  // cannot overlap the node, so they need no test. After an erase the next entry slides into
  // position i, so i stays put.
  size_t count = freeRectangles_.size();
  for (size_t i = 0; i < count;) {
    if (SplitFreeNode(freeRectangles_[i], node)) {
      freeRectangles_.erase(freeRectangles_.begin() + static_cast<std::ptrdiff_t>(i));
      --count;
    } else {
      ++i;
    }
  }
  PruneFreeList();
  usedRectangles_.push_back(node);
}

UVPacker::Rect UVPacker::InsertWGrow(float width, float height, FreeRectChoiceHeuristic method,
                                     float padding) {
  if (width < kEpsilon || height < kEpsilon) return {};
  Rect placed = Insert(width + padding, height + padding, method);
  while (placed.height < kEpsilon) {
    // A bin whose far edges are covered gains nothing by growing: give up at the bound.
    if (binWidth_ * 2 > kLargestBin || binHeight_ * 2 > kLargestBin) return {};
    // Both sides double and placed rectangles stay where they are. A 300 by 40 request with
    // padding 2 in a 256 by 256 bin asks for 302 by 42, fails, and fits at 512 by 512.
    Grow(binWidth_ * 2, binHeight_ * 2);
    placed = Insert(width + padding, height + padding, method);
  }
  // Only the returned copy loses the padding; the used list keeps the padded size, which holds
  // neighbours off.
  placed.width -= padding;
  placed.height -= padding;
  return placed;
}

void UVPacker::Insert(std::vector<Rect>& rects, std::vector<Rect>& dst,
                      FreeRectChoiceHeuristic method) {
  dst.clear();
  while (!rects.empty()) {
    float bestScore1 = kMax, bestScore2 = kMax;
    int bestIndex = -1;
    Rect bestNode;
    for (size_t i = 0; i < rects.size(); ++i) {
      float score1 = kMax, score2 = kMax;
      Rect node = ScoreRect(rects[i].width, rects[i].height, method, score1, score2);
      if (score1 < bestScore1 || (score1 == bestScore1 && score2 < bestScore2)) {
        bestScore1 = score1;
        bestScore2 = score2;
        bestNode = node;
        bestIndex = static_cast<int>(i);
      }
    }
    // ScoreRect reports kMax twice for no fit, which never beats the starting scores, so -1 means
    // that nothing left fits and the rest stays in rects.
    if (bestIndex == -1) return;
    PlaceRect(bestNode);
    dst.push_back(bestNode);
    rects.erase(rects.begin() + bestIndex);
  }
}

UVPacker::Rect UVPacker::ScoreRect(float width, float height, FreeRectChoiceHeuristic method,
                                   float& score1, float& score2) const {
  score1 = kMax;
  score2 = kMax;
  Rect node;
  switch (method) {
    case RectBestShortSideFit:
      node = FindPositionForNewNodeBestShortSideFit(width, height, score1, score2);
      break;
    case RectBottomLeftRule:
      node = FindPositionForNewNodeBottomLeft(width, height, score1, score2);
      break;
    case RectContactPointRule:
      score1 = -1;
      node = FindPositionForNewNodeContactPoint(width, height, score1);
      score1 = -score1;  // more contact scores lower
      break;
    case RectBestLongSideFit:
      // The score arguments trade places so that score1 holds the long side, the main measure
      // here, since the batch Insert compares score1 first.
      node = FindPositionForNewNodeBestLongSideFit(width, height, score2, score1);
      break;
    case RectBestAreaFit:
      node = FindPositionForNewNodeBestAreaFit(width, height, score1, score2);
      break;
  }
  // A failed contact search leaves -1, which the negation turned into 1; this reset keeps it from
  // passing for a usable score.
  if (node.height == 0) {
    score1 = kMax;
    score2 = kMax;
  }
  return node;
}

void UVPacker::Grow(float width, float height) {
  // Only free rectangles that reach the old far edge are stretched, so the old bin size must stay
  // in place until the loop is done. Going from 256 to 512, one at x 100 with width 156 ends at
  // 256 and becomes 412 wide; one ending at 200 keeps its width.
  for (Rect& f : freeRectangles_) {
    if (Approximately(f.x + f.width, binWidth_)) f.width += width - binWidth_;
    if (Approximately(f.y + f.height, binHeight_)) f.height += height - binHeight_;
  }
  binWidth_ = width;
  binHeight_ = height;
}

void UVPacker::ShrinkToFit(bool square) {
  // Changes the bin size alone: free rectangles keep their extents, so call this after the last
  // insertion.
  float w = 0, h = 0;
  for (const Rect& r : usedRectangles_) {
    w = std::max(w, r.x + r.width);
    h = std::max(h, r.y + r.height);
  }
  if (square) w = h = std::max(w, h);
  binWidth_ = w;
  binHeight_ = h;
}

float UVPacker::Occupancy() const {
  float used = 0;
  for (const Rect& r : usedRectangles_) used += r.width * r.height;
  return used / (binWidth_ * binHeight_);
}

// Prefers the free rectangle whose smaller leftover is least; the larger leftover breaks ties. A
// 30 by 20 request leaves 70 and 5 in a 100 by 25 space, but 10 and 20 in a 40 by 40 one: 5 beats
// 10, so the flat space wins.
UVPacker::Rect UVPacker::FindPositionForNewNodeBestShortSideFit(float width, float height,
                                                                float& bestShortSideFit,
                                                                float& bestLongSideFit) const {
  Rect best;
  bestShortSideFit = kStartSide;
  auto consider = [&](const Rect& f, float w, float h) {
    float dx = std::abs(f.width - w), dy = std::abs(f.height - h);
    float shortSide = std::min(dx, dy), longSide = std::max(dx, dy);
    if (shortSide < bestShortSideFit ||
        (shortSide == bestShortSideFit && longSide < bestLongSideFit)) {
      best = {f.x, f.y, w, h};
      bestShortSideFit = shortSide;
      bestLongSideFit = longSide;
    }
  };
  for (const Rect& f : freeRectangles_) {
    if (f.width >= width && f.height >= height) consider(f, width, height);
    if (allowRotations_ && f.width >= height && f.height >= width) consider(f, height, width);
  }
  return best;
}

// Compares the larger leftover first. For the same 30 by 20 request 20 beats 70, so here the 40 by
// 40 space wins.
UVPacker::Rect UVPacker::FindPositionForNewNodeBestLongSideFit(float width, float height,
                                                               float& bestShortSideFit,
                                                               float& bestLongSideFit) const {
  Rect best;
  bestLongSideFit = kStartSide;
  auto consider = [&](const Rect& f, float w, float h) {
    float dx = std::abs(f.width - w), dy = std::abs(f.height - h);
    float shortSide = std::min(dx, dy), longSide = std::max(dx, dy);
    if (longSide < bestLongSideFit ||
        (longSide == bestLongSideFit && shortSide < bestShortSideFit)) {
      best = {f.x, f.y, w, h};
      bestShortSideFit = shortSide;
      bestLongSideFit = longSide;
    }
  };
  for (const Rect& f : freeRectangles_) {
    if (f.width >= width && f.height >= height) consider(f, width, height);
    if (allowRotations_ && f.width >= height && f.height >= width) consider(f, height, width);
  }
  return best;
}

UVPacker::Rect UVPacker::FindPositionForNewNodeBestAreaFit(float width, float height,
                                                           float& bestAreaFit,
                                                           float& bestShortSideFit) const {
  Rect best;
  bestAreaFit = kMax;
  for (const Rect& f : freeRectangles_) {
    // The wasted area is the same for both orientations, so within one free rectangle the
    // short-side leftover decides which way round the request goes.
    float areaFit = f.width * f.height - width * height;
    auto consider = [&](float w, float h) {
      float shortSide = std::min(std::abs(f.width - w), std::abs(f.height - h));
      if (areaFit < bestAreaFit || (areaFit == bestAreaFit && shortSide < bestShortSideFit)) {
        best = {f.x, f.y, w, h};
        bestShortSideFit = shortSide;
        bestAreaFit = areaFit;
      }
    };
    if (f.width >= width && f.height >= height) consider(width, height);
    if (allowRotations_ && f.width >= height && f.height >= width) consider(height, width);
  }
  return best;
}

// Takes the position whose far edge in y is lowest, then the one with the smaller x. With
// rotations allowed, a 20 by 50 request is turned where it fits, as that lowers the edge from y +
// 50 to y + 20.
UVPacker::Rect UVPacker::FindPositionForNewNodeBottomLeft(float width, float height, float& bestY,
                                                          float& bestX) const {
  Rect best;
  bestY = kMax;
  auto consider = [&](const Rect& f, float w, float h) {
    float top = f.y + h;
    if (top < bestY || (top == bestY && f.x < bestX)) {
      best = {f.x, f.y, w, h};
      bestY = top;
      bestX = f.x;
    }
  };
  for (const Rect& f : freeRectangles_) {
    if (f.width >= width && f.height >= height) consider(f, width, height);
    if (allowRotations_ && f.width >= height && f.height >= width) consider(f, height, width);
  }
  return best;
}

// Adds up how much of the outline would touch the bin's sides or used rectangles. In an empty 256
// by 256 bin, 50 by 20 at the origin scores 20 for the side at x = 0 and 50 for the one at y = 0,
// so 70. Edges must match exactly, with no tolerance.
float UVPacker::ContactPofloatScoreNode(float x, float y, float width, float height) const {
  float score = 0;
  if (x == 0 || x + width == binWidth_) score += height;
  if (y == 0 || y + height == binHeight_) score += width;
  for (const Rect& u : usedRectangles_) {
    if (u.x == x + width || u.x + u.width == x) {
      score += CommonfloatervalLength(u.y, u.y + u.height, y, y + height);
    }
    if (u.y == y + height || u.y + u.height == y) {
      score += CommonfloatervalLength(u.x, u.x + u.width, x, x + width);
    }
  }
  return score;
}

UVPacker::Rect UVPacker::FindPositionForNewNodeContactPoint(float width, float height,
                                                            float& bestContactScore) const {
  Rect best;
  bestContactScore = -1;
  auto consider = [&](const Rect& f, float w, float h) {
    float score = ContactPofloatScoreNode(f.x, f.y, w, h);
    if (score > bestContactScore) {
      best = {f.x, f.y, w, h};
      bestContactScore = score;
    }
  };
  for (const Rect& f : freeRectangles_) {
    if (f.width >= width && f.height >= height) consider(f, width, height);
    if (allowRotations_ && f.width >= height && f.height >= width) consider(f, height, width);
  }
  return best;
}

// Touching edges are no overlap. Otherwise up to four strips are appended, each spanning the full
// width or height of f, so they may overlap. Cutting 30 by 20 at the origin out of 100 by 100
// leaves (0, 20, 100, 80) and (30, 0, 70, 100); the caller erases the original.
bool UVPacker::SplitFreeNode(Rect f, const Rect& n) {
  if (n.x >= f.x + f.width || n.x + n.width <= f.x || n.y >= f.y + f.height ||
      n.y + n.height <= f.y) {
    return false;
  }
  if (n.x < f.x + f.width && n.x + n.width > f.x) {
    if (n.y > f.y && n.y < f.y + f.height)
      freeRectangles_.push_back({f.x, f.y, f.width, n.y - f.y});
    if (n.y + n.height < f.y + f.height) {
      freeRectangles_.push_back({f.x, n.y + n.height, f.width, f.y + f.height - (n.y + n.height)});
    }
  }
  if (n.y < f.y + f.height && n.y + n.height > f.y) {
    if (n.x > f.x && n.x < f.x + f.width)
      freeRectangles_.push_back({f.x, f.y, n.x - f.x, f.height});
    if (n.x + n.width < f.x + f.width) {
      freeRectangles_.push_back({n.x + n.width, f.y, f.x + f.width - (n.x + n.width), f.height});
    }
  }
  return true;
}

void UVPacker::PruneFreeList() {
  for (size_t i = 0; i < freeRectangles_.size(); ++i) {
    for (size_t j = i + 1; j < freeRectangles_.size(); ++j) {
      if (IsContainedIn(freeRectangles_[i], freeRectangles_[j])) {
        freeRectangles_.erase(freeRectangles_.begin() + static_cast<std::ptrdiff_t>(i));
        // At i = 0 this wraps the unsigned index and the loop's ++i brings it back to 0, so the
        // entry that moved up is examined too.
        --i;
        break;
      }
      if (IsContainedIn(freeRectangles_[j], freeRectangles_[i])) {
        freeRectangles_.erase(freeRectangles_.begin() + static_cast<std::ptrdiff_t>(j));
        --j;
      }
    }
  }
}

// ---- Bleeding edges

namespace {
struct Block {
  int width = 0, height = 0;
  std::vector<Color32> pixels;
};

int OffsetPos(int v, int size) {
  if (v < 0) return v + size;
  if (v > size) return v - size;
  return v;
}

void SetPixels(Texture2D& texture, int x, int y, const Block& block) {
  // Cuts off what would pass the far texture borders: a block 4 wide at x 254 of 256 writes 2
  // columns.
  int w = std::min(block.width, texture.Width() - x);
  int h = std::min(block.height, texture.Height() - y);
  if (w <= 0 || h <= 0) return;
  std::vector<Color32> cut(static_cast<size_t>(w) * h);
  for (int row = 0; row < h; ++row) {
    std::copy_n(block.pixels.begin() + static_cast<std::ptrdiff_t>(row) * block.width, w,
                cut.begin() + static_cast<std::ptrdiff_t>(row) * w);
  }
  texture.SetPixelBlock(x, y, w, h, cut);
}

Block Read(const Texture2D& texture, int x, int y, int w, int h) {
  Block b{w, h, {}};
  texture.GetPixelBlock(x, y, w, h, &b.pixels);
  // SetPixels copies rows by the block's width and height, so the vector must have the full size
  // even if fewer pixels came back.
  if (b.pixels.size() != static_cast<size_t>(w) * h) b.pixels.resize(static_cast<size_t>(w) * h);
  return b;
}

Block Solid(Color32 c, int w, int h) {
  return {w, h, std::vector<Color32>(static_cast<size_t>(w) * h, c)};
}

// A row repeated `padding` times.
Block StretchPaddingH(const std::vector<Color32>& row, int padding) {
  Block b{static_cast<int>(row.size()), padding, {}};
  for (int i = 0; i < padding; ++i) b.pixels.insert(b.pixels.end(), row.begin(), row.end());
  return b;
}

// Each pixel of a column repeated `padding` times across.
Block StretchPaddingV(const std::vector<Color32>& column, int padding) {
  Block b{padding, static_cast<int>(column.size()), {}};
  for (Color32 c : column) b.pixels.insert(b.pixels.end(), static_cast<size_t>(padding), c);
  return b;
}
}  // namespace

void UVPacker::BleedEdges(Texture2D& texture, int padding,
                          const std::vector<Rect>& texturePositions, bool repeatingTextures) {
  if (padding == 0) return;
  // Each side of a region gets half the padding. A padding of 1 halves to 0 and nothing is done.
  const int W = texture.Width(), H = texture.Height(), p = padding / 2;
  if (p == 0) return;
  auto cx = [W](float v) { return std::clamp(static_cast<int>(v), 0, W - 1); };
  auto cy = [H](float v) { return std::clamp(static_cast<int>(v), 0, H - 1); };
  for (const Rect& r : texturePositions) {
    int x0 = cx(r.x * W), y0 = cy(r.y * H), x1 = cx((r.x + r.width) * W),
        y1 = cy((r.y + r.height) * H), bw = cx(r.width * W), bh = cy(r.height * H);
    if (bw <= 0 || bh <= 0) continue;
    Block farY, nearY, farX, nearX, cNearXFarY, cFarXFarY, cNearXNearY, cFarXNearY;
    if (repeatingTextures) {
      // The strip beyond the far edge comes from the region's near edge and the other way round.
      // All eight blocks are read before the first write, so a region's own bleeding is not picked
      // up as its source.
      farY = Read(texture, x0, y0, bw, p);
      nearY = Read(texture, x0, OffsetPos(y1 - p, H), bw, p);
      farX = Read(texture, x0, y0, p, bh);
      nearX = Read(texture, OffsetPos(x1 - p, W), y0, p, bh);
      cNearXFarY = Read(texture, OffsetPos(x1 - p, W), y0, p, p);
      cFarXFarY = Read(texture, x0, y0, p, p);
      cNearXNearY = Read(texture, OffsetPos(x1 - p, W), OffsetPos(y1 - p, H), p, p);
      cFarXNearY = Read(texture, x0, OffsetPos(y1 - p, H), p, p);
    } else {
      std::vector<Color32> top, bottom, right, left;
      texture.GetPixelBlock(x0, y1 - 1, bw, 1, &top);
      texture.GetPixelBlock(x0, y0, bw, 1, &bottom);
      texture.GetPixelBlock(x1 - 1, y0, 1, bh, &right);
      texture.GetPixelBlock(x0, y0, 1, bh, &left);
      if (top.empty() || bottom.empty() || right.empty() || left.empty()) continue;
      farY = StretchPaddingH(top, p);
      nearY = StretchPaddingH(bottom, p);
      farX = StretchPaddingV(right, p);
      nearX = StretchPaddingV(left, p);
      // A corner has no edge row to stretch, so it is filled with the region's nearest corner
      // pixel.
      cNearXFarY = Solid(top.front(), p, p);
      cFarXFarY = Solid(top.back(), p, p);
      cNearXNearY = Solid(bottom.front(), p, p);
      cFarXNearY = Solid(bottom.back(), p, p);
    }
    // Near strips that would start below 0 wrap to the opposite side: x0 = 0 with p = 2 and W =
    // 256 writes at 254. Far strips are clipped by SetPixels instead.
    SetPixels(texture, x0, y1, farY);
    SetPixels(texture, x0, OffsetPos(y0 - p, H), nearY);
    SetPixels(texture, x1, y0, farX);
    SetPixels(texture, OffsetPos(x0 - p, W), y0, nearX);
    SetPixels(texture, OffsetPos(x0 - p, W), y1, cNearXFarY);
    SetPixels(texture, x1, y1, cFarXFarY);
    SetPixels(texture, OffsetPos(x0 - p, W), OffsetPos(y0 - p, H), cNearXNearY);
    SetPixels(texture, x1, OffsetPos(y0 - p, H), cFarXNearY);
  }
  texture.Apply(false);
}
