// The canvas drawn on the GPU, offscreen, against the software rasteriser that shares its
// shading: the showcase must come out alike, in few draws, and follow new glyphs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/offscreen_fixture.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas_renderer.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_text.h"

namespace ui {
namespace {

using testing::UiFixture;

struct Difference {
  double mean = 0;      // mean of the largest channel difference, 0..255
  double outliers = 0;  // share of pixels off by more than 32 in a channel
};

// `gpu` rows count from the bottom, `cpu` rows from the top.
Difference Compare(const Texture2D& gpu, const Image& cpu) {
  Difference d;
  const size_t n = static_cast<size_t>(cpu.width) * cpu.height;
  for (int y = 0; y < cpu.height; ++y) {
    for (int x = 0; x < cpu.width; ++x) {
      Color32 g = gpu.GetPixel(x, cpu.height - 1 - y);
      uint32_t c = cpu.At(x, y);
      int off = std::max({std::abs(g.r - static_cast<int>(c >> 24)),
                          std::abs(g.g - static_cast<int>((c >> 16) & 0xFF)),
                          std::abs(g.b - static_cast<int>((c >> 8) & 0xFF))});
      d.mean += off;
      if (off > 32) d.outliers += 1;
    }
  }
  d.mean /= static_cast<double>(n);
  d.outliers /= static_cast<double>(n);
  return d;
}

class UiGpuTest : public render_testing::OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    std::string error;
    Renderer::Start(render_testing::SharedContext(&error), false);
    Resources::SetRoot(testing::SourceDir() + "/assets");
    UiCanvasRenderer::Attach();
  }
  void TearDown() override {
    Renderer::Stop();
    OffscreenTest::TearDown();
  }

  void Check(UiFixture& f, const std::string& name) {
    const glm::ivec2 size = f.canvas().ScreenPixels();
    Image cpu = f.Render(0x000000FF);
    Ptr<Texture2D> gpu = Renderer::Capture(size.x, size.y);
    ASSERT_TRUE(gpu);
    std::vector<uint8_t> png = gpu->EncodeToPNG();
    std::string file = std::string(STREVO_BINARY_DIR) + "/ui_gpu_" + name + ".png";
    if (FILE* out = std::fopen(file.c_str(), "wb")) {
      std::fwrite(png.data(), 1, png.size(), out);
      std::fclose(out);
    }
    Difference d = Compare(*gpu, cpu);
    EXPECT_LT(d.mean, 1.5) << name;
    EXPECT_LT(d.outliers, 0.005) << name;
    EXPECT_EQ(UiCanvasRenderer::LastDrawCount(),
              static_cast<int>(f.canvas().DrawList().batches.size()));
    EXPECT_LE(UiCanvasRenderer::LastDrawCount(), 20) << name;
  }
};

TEST_F(UiGpuTest, ShowcaseMatchesTheSoftwareRasteriser) {
  for (glm::ivec2 size : {glm::ivec2{1280, 720}, glm::ivec2{1024, 768}}) {
    UiFixture f(size);
    auto screen = Resources::LoadTemplate("ui/showcase")->Instantiate(f.root(), true);
    f.runtime().Frame();
    Check(f, std::to_string(size.x) + "x" + std::to_string(size.y));
  }
}

TEST_F(UiGpuTest, NewGlyphsAndChangedTextReachTheGpu) {
  UiFixture f({1280, 720});
  auto screen = Resources::LoadTemplate("ui/showcase")->Instantiate(f.root(), true);
  f.runtime().Frame();
  Check(f, "before");
  // Letters the showcase has not used yet land in the glyph page after it was uploaded.
  screen->Find("Alert/Message")->GetComponent<UiText>()->SetText("Qzx Жёлтый 9876 ¿Ñ?");
  f.runtime().Frame();
  Check(f, "after");
}

}  // namespace
}  // namespace ui
