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
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_sprite.h"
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
    // A batch draws as a few runs, one per kind of quad that can be drawn together; text laid
    // over plates that lie over other text takes a run of its own each time, and so does the
    // flat inside of a large plate laid over other plates.
    EXPECT_GE(UiCanvasRenderer::LastDrawCount(),
              static_cast<int>(f.canvas().DrawList().batches.size()));
    EXPECT_LE(UiCanvasRenderer::LastDrawCount(), 64) << name;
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

TEST_F(UiGpuTest, CanvasesShareTheGlyphsTheyBothUse) {
  UiFixture f({640, 360});
  auto make_label = [&](SceneObject* parent, glm::vec2 pos) {
    auto o = f.Element("Label", parent, Anchor::top_left, pos, {600, 120});
    auto t = o->AddComponent<UiText>();
    t->SetText("Start");
    return t;
  };
  auto first = make_label(f.root(), {20, 20});
  // A second canvas above the first, with its own label.
  auto top = SceneObject::Create("Top");
  top->AddComponent<UiRect>()->SetAnchor(Anchor::stretch);
  auto top_canvas = top->AddComponent<UiCanvas>();
  top_canvas->order = 1;
  top_canvas->SetScreen({640, 360});
  auto second = make_label(top.get(), {20, 200});
  f.runtime().Frame();
  ASSERT_TRUE(Renderer::Capture(640, 360));
  // Both take up letters neither had: the first canvas's upload must not hide them from the
  // second.
  first->SetText("Quick jazz 1984");
  second->SetText("Quick jazz 1984");
  f.runtime().Frame();
  Image cpu = f.Render(0x000000FF);
  top_canvas->Rebuild();
  RasteriseDrawList(top_canvas->DrawList(), f.resources().Fonts().Atlas(), f.resources().Pictures(),
                    cpu);
  Ptr<Texture2D> gpu = Renderer::Capture(640, 360);
  ASSERT_TRUE(gpu);
  Difference d = Compare(*gpu, cpu);
  EXPECT_LT(d.outliers, 0.0002) << "missing letters come to about 0.001";
  EXPECT_EQ(UiCanvasRenderer::LastDrawCount(), 2);
}

TEST_F(UiGpuTest, SoftClipsFadeAlike) {
  UiFixture f({640, 360});
  auto panel_object = SceneObject::Create("Panel", f.root());
  auto panel = panel_object->AddComponent<TkPanel>();
  panel->clipping = TkClipping::soft_clip;
  panel->clip_softness = {40, 40};
  panel->SetBaseClipRegion({0, 0, 800, 400});
  auto box = SceneObject::Create("Box", panel_object.get())->AddComponent<TkSprite>();
  box->SetDimensions(1200, 600);
  box->SetColor(0xFFCC00FF);
  f.runtime().Frame();
  Image cpu = f.Render(0x000000FF);
  Ptr<Texture2D> gpu = Renderer::Capture(640, 360);
  ASSERT_TRUE(gpu);
  Difference d = Compare(*gpu, cpu);
  EXPECT_LT(d.outliers, 0.001);
  EXPECT_LT(d.mean, 1.0);
}

}  // namespace
}  // namespace ui
