#pragma once
// The graphics quality level: picked once at start from the graphics device, the memory and the
// screen unless the player chose one, and stored in the options, where every scene reads it.

#include <cstdint>
#include <string>

#include "engine/render/quality_preset.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

enum class QualityLevel { Low = 0, Medium = 1, High = 2, Ultra = 3, SWPE = 4, SWOPE = 5 };
REFLECT_ENUM(QualityLevel, Low, Medium, High, Ultra, SWPE, SWOPE);

// The stored level (a value outside the table reads as it is stored).
QualityLevel CurrentQualityLevel();

// How much of the screen a level draws the scene at: the lower levels draw fewer pixels, and at
// most a set number of lines. Low's camera stretches its picture onto the screen in sharp
// blocks; the levels with post-processing draw the chain's pictures at the scale and its final
// composition fills the screen. The UI always draws at the screen's own resolution.
struct RenderScale {
  float fraction = 1.0f;  // of the screen's sides, in (0, 1]
  int maxLines = 0;       // drawn lines at most, whatever the screen; 0 for no limit
};
RenderScale RenderScaleOf(QualityLevel level);

// The engine's quality presets, one per level in the order of `QualityLevel`: the levels with
// more to spend filter slanted surfaces more sharply. Anti-aliasing is the render targets'
// (see RenderTexturesManager), since the screen's own buffer is fixed when the window opens.
inline constexpr int kQualityPresetCount = 6;
const QualityPreset& QualityPresetAt(int index);
// Applies the preset at a stored level index, the pictures already loaded too. An index outside
// the table keeps the current preset and says so in the log.
void ApplyQualityPreset(int index);

// What the detection looks at.
struct GraphicsDevice {
  std::string renderer;  // as the driver names it
  std::string vendor;
  int systemMemoryMb = 0;
  bool mobile = false;
  int screenWidth = 0;
  int screenHeight = 0;

  // The device this process runs on.
  static GraphicsDevice Current();
};

class GPUQualitySettings : public Object {
  REFLECTED;

 public:
  // Side in pixels of the square paint and decal textures of the car customization.
  int PaintMapSize = 2048;

  // Sets the frame-rate cap and, unless the player chose a level, picks and stores one.
  void DetectQualitySettings();
  void DetectQualitySettings(const GraphicsDevice& device);

  // The level the rules give for a device, without storing it.
  static QualityLevel Choose(const GraphicsDevice& device);

  const std::string& GraphicsDeviceName() const { return graphicsDeviceName_; }
  // Sizes the paint textures by the device's memory.
  void SetUpFor(const GraphicsDevice& device);

 protected:
  void PostConstruct();

 private:
  std::string graphicsDeviceName_;
};

enum class GpuFamily { GENERIC = 0, ADRENO = 1, TEGRA = 2, MALI = 3, POWERVR = 4 };
REFLECT_ENUM(GpuFamily, GENERIC, ADRENO, TEGRA, MALI, POWERVR);
enum class GpuSeries {
  Adreno_2xx,
  Adreno_3xx,
  Adreno_4xx,
  Adreno_new,
  Tegra_2,
  Tegra_3,
  Tegra_4,
  Tegra_new,
  Mali_Utgard,
  Mali_Midgard,
  PowerVR_5,
  PowerVR_5_XT,
  PowerVR_6,
  PowerVR_new,
  Unknown
};
REFLECT_ENUM(GpuSeries, Adreno_2xx, Adreno_3xx, Adreno_4xx, Adreno_new, Tegra_2, Tegra_3, Tegra_4,
             Tegra_new, Mali_Utgard, Mali_Midgard, PowerVR_5, PowerVR_5_XT, PowerVR_6, PowerVR_new,
             Unknown);

// The GPU classified for the render log, and the clip-space convention of the graphics API.
class GpuInfo {
 public:
  static const GpuInfo& instance();
  // Classifies a renderer name (the instance uses the device's).
  static GpuInfo Classify(const std::string& renderer);

  GpuFamily family = GpuFamily::GENERIC;
  GpuSeries series = GpuSeries::Unknown;
  int model = -1;
  int mpcount = 1;
  bool tiled = false;

  // The game draws through GL ES only.
  bool isOpenGlCoords = true;
  bool isVulkanApi = false;
  bool isMetalApi = false;
  bool isDX11Api = false;

  // Scale x, y and offset x, y from a full-screen quad's 0..1 corners to clip space.
  void GetTexScaleOffset(bool isRenderToBackbuffer, float out[4]) const;
};
