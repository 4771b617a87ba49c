#include "customization/screens/rim_thumbnail.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/cars/car_table.h"

namespace RimThumbnail {

namespace {

// The designs' lengths are in metres on a rim of about this radius.
constexpr float kRimRadius = 0.22f;
constexpr float kHubRadius = 0.2f;  // of the rim's radius
constexpr float kTau = 2 * std::numbers::pi_v<float>;
// Samples per pixel along each axis: smooth edges at the size of a list icon.
constexpr int kSamples = 2;

struct Rgb {
  float r, g, b;
};
constexpr Rgb kMetal{0.80f, 0.82f, 0.85f};
constexpr Rgb kBarrel{0.09f, 0.10f, 0.13f};
constexpr Rgb kCap{0.30f, 0.32f, 0.36f};

// Distance in metres from the nearest spoke's edge (negative inside it) at radius r (0..1 of
// the rim) and angle a.
float SpokeDistance(const carshape::RimDesign& d, float r, float a) {
  const float spokes = std::max(d.spokes, 1.0f);
  const float pitch = kTau / spokes;
  // The twist turns the spokes' outer ends.
  const float turned = a - d.twist * (r - kHubRadius) / (1 - kHubRadius);
  float off = std::remainder(turned, pitch);
  const float across = std::abs(off) * r * kRimRadius;  // metres from the spoke's middle line
  const float half = std::max(d.width, 0.008f) * 0.8f;
  if (d.split <= 0) return across - half;
  // Twin spokes part at `fork` of the way out and lie `split` apart at the lip.
  const float t = std::clamp((r - kHubRadius) / (1 - kHubRadius), 0.0f, 1.0f);
  const float part = t <= d.fork ? 0 : (t - d.fork) / std::max(1 - d.fork, 0.01f);
  const float apart = d.split * 0.5f * part;
  return std::abs(across - apart) - half * 0.7f;
}

Rgb Shade(Rgb c, float angle) {
  // Light from the top left: faces towards it are brighter.
  const float light = 0.82f + 0.18f * std::cos(angle - 0.75f * std::numbers::pi_v<float>);
  return {c.r * light, c.g * light, c.b * light};
}

// The colour and cover of one sample at (x, y), -1..1 from the middle, y up.
bool Sample(const carshape::RimDesign& d, float x, float y, Rgb& out) {
  const float r = std::sqrt(x * x + y * y);
  if (r > 1) return false;
  const float a = std::atan2(y, x);
  const float lipWidth = std::clamp(0.07f + d.lip * 2.5f, 0.07f, 0.2f);
  if (r > 1 - lipWidth) {
    out = Shade(kMetal, a);
    // A thin groove where the lip meets the face.
    if (r < 1 - lipWidth + 0.02f) out = {out.r * 0.6f, out.g * 0.6f, out.b * 0.6f};
    return true;
  }
  if (r < kHubRadius * 0.45f) {
    out = kCap;
    return true;
  }
  if (r < kHubRadius || SpokeDistance(d, r, a) < 0) {
    out = Shade(kMetal, a + std::numbers::pi_v<float>);
    // A dished face looks deeper towards the middle.
    const float depth = 1 - std::clamp(d.dish, 0.0f, 0.05f) * 4 * (1 - r);
    out = {out.r * depth, out.g * depth, out.b * depth};
    return true;
  }
  out = kBarrel;
  return true;
}

}  // namespace

std::vector<Color32> Draw(const carshape::RimDesign& design, int size) {
  std::vector<Color32> pixels(static_cast<size_t>(size) * size, Color32{0, 0, 0, 0});
  if (size <= 0) return pixels;
  const float step = 2.0f / static_cast<float>(size);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0;
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const float x = -1 + (static_cast<float>(px) + (sx + 0.5f) / kSamples) * step;
          const float y = -1 + (static_cast<float>(py) + (sy + 0.5f) / kSamples) * step;
          Rgb c;
          if (!Sample(design, x, y, c)) continue;
          r += c.r, g += c.g, b += c.b;
          ++covered;
        }
      if (covered == 0) continue;
      auto byte = [covered](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v / covered, 0.0f, 1.0f) * 255));
      };
      pixels[static_cast<size_t>(py) * size + px] = {
          byte(r), byte(g), byte(b),
          static_cast<std::uint8_t>(covered * 255 / (kSamples * kSamples))};
    }
  return pixels;
}

Ptr<Texture2D> Get(std::string_view rimName, int size) {
  const carshape::RimDesign* design = CarContent::FindRim(rimName);
  if (!design) return nullptr;
  auto texture = New<Texture2D>(size, size);
  texture->SetPixels32(Draw(*design, size));
  return texture;
}

}  // namespace RimThumbnail
