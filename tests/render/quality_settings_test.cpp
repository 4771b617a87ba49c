// Quality levels: the detection rules by device, the player's choice kept, the paint texture
// size by memory, the GPU classification and the clip-space transform.
#include <gtest/gtest.h>

#include "core/prefs_fixture.h"
#include "core/settings/options.h"
#include "render/quality_settings.h"

namespace {

// Builds a mobile device whose defaults (1920 wide, 4096 MB, no vendor) sit on the favourable side
// of the limits tested below, so a case that gives only a renderer tests the name rule alone.
GraphicsDevice Phone(std::string renderer, int width = 1920, std::string vendor = "",
                     int memory = 4096) {
  GraphicsDevice d;
  d.renderer = std::move(renderer);
  d.vendor = std::move(vendor);
  d.mobile = true;
  d.systemMemoryMb = memory;
  d.screenWidth = width;
  d.screenHeight = 1080;
  return d;
}

TEST(QualityLevelTest, RulesByDevice) {
  struct Case {
    GraphicsDevice device;
    QualityLevel level;
  };
  // Same renderer as the 1025 MB row that gets Ultra, with only the mobile flag cleared, so Medium
  // here comes from that flag and not from the name.
  GraphicsDevice desktop = Phone("Adreno 640");
  desktop.mobile = false;
  // Paired rows pin the limits from both sides. 1024 MB still forces Low on an Adreno 640 and 1025
  // MB lets it reach Ultra; an Adreno 506 keeps Medium at 1920 wide and drops to Low at 1921. A
  // higher model number need not mean a higher level: Mali-G52 gets Medium, Mali-G57 Low.
  const Case cases[] = {
      {desktop, QualityLevel::Medium},
      {Phone("Adreno 640", 1920, "", 1024), QualityLevel::Low},
      {Phone("Adreno 640", 1920, "", 1025), QualityLevel::Ultra},
      {Phone("Mali-T720"), QualityLevel::Low},
      {Phone("Mali-T760"), QualityLevel::High},
      {Phone("Mali-T830"), QualityLevel::Medium},
      {Phone("Mali-T880"), QualityLevel::Ultra},
      {Phone("Mali-G52"), QualityLevel::Medium},
      {Phone("Mali-G57"), QualityLevel::Low},
      {Phone("Mali-G72"), QualityLevel::Ultra},
      {Phone("Adreno (TM) 506", 1920), QualityLevel::Medium},
      {Phone("Adreno (TM) 506", 1921), QualityLevel::Low},
      {Phone("Adreno 540"), QualityLevel::Ultra},
      {Phone("Adreno 630"), QualityLevel::Ultra},
      {Phone("Adreno 616"), QualityLevel::Low},
      {Phone("Adreno"), QualityLevel::Low},
      {Phone("PowerVR Rogue GX6650", 1920), QualityLevel::High},
      {Phone("PowerVR Rogue GX6650", 1921), QualityLevel::Medium},
      {Phone("PowerVR SGX 544MP"), QualityLevel::Low},
      {Phone("Intel HD x7", 1920), QualityLevel::Medium},
      {Phone("Intel HD x7", 2400), QualityLevel::Low},
      {Phone("NVIDIA Tegra 3"), QualityLevel::Low},
      {Phone("K1", 1920, "NVIDIA"), QualityLevel::Medium},
      {Phone("Something new"), QualityLevel::Medium},
  };
  // The message gives renderer and width but not memory, so the two Adreno 640 phone rows can be
  // told apart only by the expected level.
  for (const Case& c : cases)
    EXPECT_EQ(GPUQualitySettings::Choose(c.device), c.level)
        << c.device.renderer << " at " << c.device.screenWidth;
}

// Detection stores its result in the options, hence the preferences fixture; the rule table above
// calls the static Choose and needs none.
class QualityDetectionTest : public PrefsTest {};

TEST_F(QualityDetectionTest, StoresTheLevelUnlessThePlayerChoseOne) {
  GPUQualitySettings settings;
  settings.DetectQualitySettings(Phone("Mali-G72"));
  EXPECT_EQ(Options::QualityLevelIndex(), 3);
  EXPECT_EQ(CurrentQualityLevel(), QualityLevel::Ultra);
  EXPECT_EQ(settings.GraphicsDeviceName(), "mali-g72");

  // Level 1 differs from the 3 this phone was just given, so a second detection that ignored the
  // player's flag would show.
  Options::SetQualityLevelIndex(1);
  Options::SetIsQualityLevelSettedByPlayer(true);
  settings.DetectQualitySettings(Phone("Mali-G72"));
  EXPECT_EQ(Options::QualityLevelIndex(), 1);
}

TEST(QualityLevelTest, PaintTexturesFollowTheMemory) {
  GPUQualitySettings settings;
  settings.SetUpFor(Phone("x", 1920, "", 1024));
  EXPECT_EQ(settings.PaintMapSize, 1024);
  settings.SetUpFor(Phone("x", 1920, "", 1025));
  EXPECT_EQ(settings.PaintMapSize, 2048);
}

TEST(GpuInfoTest, ClassifiesByRendererName) {
  GpuInfo a = GpuInfo::Classify("Adreno (TM) 530");
  EXPECT_EQ(a.family, GpuFamily::ADRENO);
  EXPECT_EQ(a.model, 530);
  EXPECT_EQ(a.series, GpuSeries::Adreno_new);
  EXPECT_TRUE(a.tiled);
  GpuInfo m = GpuInfo::Classify("Mali-T628 MP6");
  EXPECT_EQ(m.family, GpuFamily::MALI);
  EXPECT_EQ(m.model, 6286);  // the digits left once "Mali-T" and "MP" are gone
  EXPECT_EQ(m.series, GpuSeries::Mali_Midgard);
  GpuInfo p = GpuInfo::Classify("PowerVR Rogue G6200");
  EXPECT_EQ(p.series, GpuSeries::PowerVR_6);
  // The chip and core-count marks go in any case; the maker's name only as written.
  for (const char* name : {"PowerVR SGX 544MP", "PowerVR sgx544mp2"}) {
    // Unlike the Mali above, the core count must not run into the model: "sgx544mp2" gives 544,
    // not 5442.
    GpuInfo x = GpuInfo::Classify(name);
    EXPECT_EQ(x.model, 544) << name;
    EXPECT_EQ(x.series, GpuSeries::PowerVR_5_XT) << name;
  }
  EXPECT_EQ(GpuInfo::Classify("POWERVR SGX 540").model, 0);
  // With no number in the name, the model falls back to 2.
  GpuInfo t = GpuInfo::Classify("NVIDIA Tegra");
  EXPECT_EQ(t.series, GpuSeries::Tegra_2);
  EXPECT_EQ(t.model, 2);
  EXPECT_FALSE(t.tiled);
  // An unknown renderer gets model -1 even though its name holds digits.
  GpuInfo g = GpuInfo::Classify("llvmpipe (LLVM 15.0.6, 256 bits)");
  EXPECT_EQ(g.family, GpuFamily::GENERIC);
  EXPECT_EQ(g.model, -1);
  float v[4];
  // As scale and offset, 2 and -1 take 0..1 to -1..1.
  g.GetTexScaleOffset(false, v);
  EXPECT_EQ(v[1], 2);
  EXPECT_EQ(v[3], -1);
}

}  // namespace
