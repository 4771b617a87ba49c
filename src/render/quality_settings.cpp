/*
 * Picks a graphics quality level from the device's names, memory and screen width, stores it in
 * the options and applies the matching engine preset. DetectQualitySettings asks Choose, which
 * sends Mali, Adreno and PowerVR chips to their own rules, and ends in ApplyQualityPreset; a level
 * the player chose stops it at the start. Current() reports a desktop, so detection without an
 * argument lands on Medium, and the chip rules serve only a device passed in with mobile set.
 * GpuInfo stands apart: it sorts the renderer name into family, series and model and has no say in
 * the level.
 */
#include "render/quality_settings.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <initializer_list>
#include <regex>

#include "core/injector.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/render/gpu.h"
#include "engine/render/render_texture.h"

REFLECT(GPUQualitySettings, Object, FIELD(PaintMapSize));
SERVICE(GPUQualitySettings)

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool Has(const std::string& s, std::initializer_list<const char*> parts) {
  for (const char* p : parts)
    if (s.find(p) != std::string::npos) return true;
  return false;
}

// The whole text must be a number: trailing characters or overflow give 0, which the chip rules
// below rate Low.
int ParseInt(std::string_view s) {
  int n = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  return ec == std::errc() && ptr == s.data() + s.size() ? n : 0;
}

const char* Name(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low:
      return "Low";
    case QualityLevel::Medium:
      return "Medium";
    case QualityLevel::High:
      return "High";
    case QualityLevel::Ultra:
      return "Ultra";
    case QualityLevel::SWPE:
      return "SWPE";
    case QualityLevel::SWOPE:
      return "SWOPE";
  }
  return "Unknown";
}

// Takes the first t or g followed by digits, so "mali-t760" gives 760 and High, and "mali-g72"
// gives 72 and Ultra. The name must already be lowercase; one without such a mark is Low.
QualityLevel Mali(const std::string& name) {
  std::smatch m;
  static const std::regex re("(t|g)\\d+");
  if (!std::regex_search(name, m, re)) return QualityLevel::Low;
  std::string match = m.str();
  Log::Info("Mali Regex.Match: " + match);
  std::string digits = match.substr(1);
  int n = ParseInt(digits);
  if (match[0] == 't' || match[0] == 'T') {
    Log::Info("Mali T: " + digits + "; Parse result: " + std::to_string(n));
    if ((n >= 624 && n <= 699) || (n >= 800 && n <= 830)) return QualityLevel::Medium;
    if (n >= 721 && n <= 799) return QualityLevel::High;
    if (n >= 831) return QualityLevel::Ultra;
    return QualityLevel::Low;
  }
  Log::Info("Mali G: " + digits + "; Parse result: " + std::to_string(n));
  if (n > 70) return QualityLevel::Ultra;
  if (n == 51 || n == 52) return QualityLevel::Medium;
  return QualityLevel::Low;
}

// The first three digits in a row are the model, 0 if there are none. "adreno (tm) 506" is Medium
// on a screen up to 1920 wide and Low on a wider one; 540 and anything from 630 up are Ultra
// whatever the width.
QualityLevel Adreno(const std::string& name, bool narrow) {
  std::smatch m;
  static const std::regex re("\\d{3}");
  int n = std::regex_search(name, m, re) ? ParseInt(m.str()) : 0;
  Log::Info("Adreno Parse result: " + std::to_string(n));
  for (int v : {330, 418, 420, 430, 506, 508, 509, 510, 512})
    if (n == v) return narrow ? QualityLevel::Medium : QualityLevel::Low;
  for (int v : {530, 610, 615, 620})
    if (n == v) return QualityLevel::High;
  if (n == 540 || n > 629) return QualityLevel::Ultra;
  return QualityLevel::Low;
}

// The lists are tried from the strongest down, so a name that matches two takes the higher level.
QualityLevel PowerVr(const std::string& name, int width) {
  QualityLevel level = QualityLevel::Low;
  if (Has(name, {"gm92", "ge92", "ge94", "gt85"}))
    level = QualityLevel::Ultra;
  else if (Has(name, {"gt76", "gt78", "gt79", "ge91", "ge90", "g66", "gx66"}))
    level = QualityLevel::High;
  else if (Has(name, {"gt74", "gt72", "ge82", "ge81", "ge83", "g62", "g64", "gx64"}))
    level = QualityLevel::Medium;
  // A wide screen costs one level, except that Ultra stays. The else keeps High from falling
  // twice. "ge8320" is Medium through "ge83", and Low at 2340 wide.
  if (width >= 1921) {
    if (level == QualityLevel::High)
      level = QualityLevel::Medium;
    else if (level == QualityLevel::Medium)
      level = QualityLevel::Low;
  }
  return level;
}

}  // namespace

RenderScale RenderScaleOf(QualityLevel level) {
  switch (level) {
    // Without post-processing: the main camera stretches its picture in sharp blocks.
    case QualityLevel::Low:
      return {0.5f, 360};
    // With post-processing the chain's pictures are drawn at the scale and its final
    // composition fills the screen.
    case QualityLevel::Medium:
      // On a 1440-line screen 0.75 would give 1080 lines, so the limit of 720 decides; on a
      // 900-line screen the 675 lines pass under it.
      return {0.75f, 720};
    case QualityLevel::High:
      return {0.8f, 900};
    case QualityLevel::Ultra:
      return {0.85f, 1080};
    case QualityLevel::SWPE:
    case QualityLevel::SWOPE:
      break;
  }
  // SWPE, SWOPE and stored values outside the enum end here: full size with no line limit.
  return {};
}

// The rows must stay in the order of QualityLevel, since the level's number is the index. Clamping
// turns -1 into Low and 9 into SWOPE.
const QualityPreset& QualityPresetAt(int index) {
  static const QualityPreset presets[kQualityPresetCount] = {
      {"Low", 1}, {"Medium", 2}, {"High", 4}, {"Ultra", 8}, {"SWPE", 4}, {"SWOPE", 4},
  };
  return presets[std::clamp(index, 0, kQualityPresetCount - 1)];
}

void ApplyQualityPreset(int index) {
  // Checked here because QualityPresetAt would clamp a bad index and a preset nobody asked for
  // would be applied silently.
  if (index < 0 || index >= kQualityPresetCount) {
    Log::Warning("Quality preset " + std::to_string(index) + " does not exist; keeping " +
                 EngineQuality::Current().name);
    return;
  }
  EngineQuality::Apply(QualityPresetAt(index), true);
}

QualityLevel CurrentQualityLevel() {
  return static_cast<QualityLevel>(Options::QualityLevelIndex());
}

GraphicsDevice GraphicsDevice::Current() {
  GraphicsDevice d;
  d.renderer = Gpu::Device().RendererName();
  d.vendor = Gpu::Device().VendorName();
  long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
  // sysconf gives -1 for a value it cannot tell; the memory then stays 0 and counts as a small
  // device. The product is taken in 64 bits since it can exceed a 32-bit long: 2097152 pages of
  // 4096 bytes give 8192 MB.
  if (pages > 0 && size > 0)
    d.systemMemoryMb = static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
  d.mobile = false;  // the game runs on desktops here
  d.screenWidth = RenderTexture::ScreenWidth();
  d.screenHeight = RenderTexture::ScreenHeight();
  return d;
}

void GPUQualitySettings::PostConstruct() {
  SetUpFor(GraphicsDevice::Current());
}

void GPUQualitySettings::SetUpFor(const GraphicsDevice& device) {
  PaintMapSize = device.systemMemoryMb <= 1024 ? 1024 : 2048;
}

QualityLevel GPUQualitySettings::Choose(const GraphicsDevice& device) {
  std::string name = Lower(device.renderer), vendor = Lower(device.vendor);
  bool narrow = device.screenWidth <= 1920;
  if (!device.mobile) return QualityLevel::Medium;
  // Memory is judged before the chip, so a strong GPU with 1024 MB or less still gets Low.
  if (device.systemMemoryMb <= 1024) return QualityLevel::Low;
  if (Has(name, {"intel"}))
    return Has(name, {"x5", "x7"}) && narrow ? QualityLevel::Medium : QualityLevel::Low;
  if (Has(name, {"tegra"}) || Has(vendor, {"nvidia"})) {
    if (Has(name, {"tegra 1", "tegra 2", "tegra 3", "tegra 4"})) return QualityLevel::Low;
    return narrow ? QualityLevel::Medium : QualityLevel::Low;
  }
  if (Has(name, {"mali"}) || Has(vendor, {"arm"})) return Mali(name);
  if (Has(name, {"adreno"}) || Has(vendor, {"qualcomm"})) return Adreno(name, narrow);
  if (Has(name, {"sgx", "powervr"}) || Has(vendor, {"imagination"}))
    return PowerVr(name, device.screenWidth);
  return QualityLevel::Medium;
}

void GPUQualitySettings::DetectQualitySettings() {
  DetectQualitySettings(GraphicsDevice::Current());
}

// After a player's choice this returns before anything is stored, applied or logged, and
// GraphicsDeviceName() keeps its old value.
void GPUQualitySettings::DetectQualitySettings(const GraphicsDevice& device) {
  // The target frame rate (30 when Options::FramerateIsLimited(), else 60) needs no setting
  // here: the frame loop reads the option on every frame.
  if (Options::IsQualityLevelSettedByPlayer()) return;
  graphicsDeviceName_ = Lower(device.renderer);
  QualityLevel level = Choose(device);
  Options::SetQualityLevelIndex(static_cast<int32_t>(level));
  Log::ReleaseInfo(std::string("Quality level: ") + Name(level) +
                   "; Resolution: " + std::to_string(device.screenWidth) + " x " +
                   std::to_string(device.screenHeight));
  Log::ReleaseInfo("GraphicsDeviceName: " + graphicsDeviceName_ +
                   "; GraphicsDeviceVendor: " + Lower(device.vendor));
  ApplyQualityPreset(static_cast<int32_t>(level));
}

const GpuInfo& GpuInfo::instance() {
  static const GpuInfo info = [] {
    std::string renderer = Gpu::Device().RendererName();
    GpuInfo i = Classify(renderer);
    Log::ReleaseInfo("GL_RENDERER: " + renderer);
    Log::ReleaseInfo("Gpu family:  " + std::string(EnumName(i.family)) + "\nGpu series:  " +
                     std::string(EnumName(i.series)) + "\nGpu model:   " + std::to_string(i.model) +
                     "\nGpu mpcount: " + std::to_string(i.mpcount));
    return i;
  }();
  return info;
}

GpuInfo GpuInfo::Classify(const std::string& renderer) {
  GpuInfo i;
  auto stripped = [&](const char* pattern, std::regex::flag_type flags = std::regex::ECMAScript) {
    return std::regex_replace(renderer, std::regex(pattern, flags), "");
  };
  // White space is dropped anywhere in the text and the rest must be a number to its last
  // character. On failure the model becomes 0 and the series stays Unknown.
  auto parse = [&](const std::string& s, bool* ok) {
    std::string t = s;
    t.erase(std::remove_if(t.begin(), t.end(), [](unsigned char c) { return std::isspace(c); }),
            t.end());
    int n = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    *ok = !t.empty() && ec == std::errc() && ptr == t.data() + t.size();
    return *ok ? n : 0;
  };
  bool ok = false;
  std::string lower = Lower(renderer);
  if (renderer.find("Adreno") != std::string::npos) {
    i.family = GpuFamily::ADRENO;
    i.model = parse(stripped("Adreno|\\(TM\\)", std::regex::icase), &ok);
    if (ok)
      i.series = i.model < 300   ? GpuSeries::Adreno_2xx
                 : i.model < 400 ? GpuSeries::Adreno_3xx
                 : i.model < 500 ? GpuSeries::Adreno_4xx
                                 : GpuSeries::Adreno_new;
  } else if (renderer.find("NVIDIA") != std::string::npos) {
    i.family = GpuFamily::TEGRA;
    // The bare name is compared whole, because "NVIDIA Tegra 3" contains it too.
    if (renderer == "NVIDIA Tegra") {
      i.series = GpuSeries::Tegra_2, i.model = 2;
    } else if (renderer.find("NVIDIA Tegra 3") != std::string::npos) {
      i.series = GpuSeries::Tegra_3, i.model = 3;
    } else {
      i.series = GpuSeries::Tegra_4, i.model = 4;
    }
  } else if (renderer.find("Mali") != std::string::npos) {
    i.family = GpuFamily::MALI;
    i.model = parse(stripped("Mali-T?|MP"), &ok);
    if (ok) i.series = i.model < 451 ? GpuSeries::Mali_Utgard : GpuSeries::Mali_Midgard;
  } else if (lower.find("powervr") != std::string::npos) {
    i.family = GpuFamily::POWERVR;
    if (lower.find("rogue") != std::string::npos) {
      i.series = GpuSeries::PowerVR_6;
    } else {
      // "PowerVR" is matched as written, the chip and core-count marks in any case.
      std::string s = std::regex_replace(renderer, std::regex("PowerVR"), "");
      // The core count must go along with its mark: "PowerVR SGX 544MP3" has to read as 544, a
      // PowerVR_5_XT, and not as 5443.
      s = std::regex_replace(s, std::regex("SGX|MP[0-9]*", std::regex::icase), "");
      i.model = parse(s, &ok);
      if (ok)
        i.series = i.model < 543   ? GpuSeries::PowerVR_5
                   : i.model < 600 ? GpuSeries::PowerVR_5_XT
                                   : GpuSeries::PowerVR_6;
    }
  }
  i.tiled = i.family == GpuFamily::ADRENO || i.family == GpuFamily::MALI ||
            i.family == GpuFamily::POWERVR;
  return i;
}

void GpuInfo::GetTexScaleOffset(bool isRenderToBackbuffer, float out[4]) const {
  // A corner v becomes v * scale + offset. In the flat case 0 and 1 go to -1 and 1 on both axes;
  // otherwise y runs from 1 down to -1, which turns the picture over. While isOpenGlCoords keeps
  // its default of true, both kinds of target take the flat case.
  bool flat = isRenderToBackbuffer || isOpenGlCoords;
  out[0] = 2;
  out[1] = flat ? 2 : -2;
  out[2] = -1;
  out[3] = flat ? -1 : 1;
}
