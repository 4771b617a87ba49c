/*
 * Checks the UI canvas from screen scaling and layout through to meshes, batches and drawn pixels,
 * and which resource set counts as current. The canvas tests build a fixture, add elements under
 * its root and run a rebuild, a frame or a render before they read results. Rectangles are
 * compared in canvas units with y down, while the drawing test samples pixels. Two tests guard the
 * cost of idle frames: they note the layout and mesh counters after a first pass and require them
 * to stay put.
 */
#include "engine/ui/ui_canvas.h"

#include <gtest/gtest.h>

#include "engine/render/allocation_counter.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas_renderer.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"

namespace ui {
namespace {

using testing::UiFixture;

TEST(UiCanvas, ScalesTheReferenceToTheScreen) {
  struct Case {
    glm::ivec2 screen;
    float scale;
    glm::vec2 size;
  } cases[] = {
      {{1280, 720}, 1280 / 1920.0f, {1920, 1080}},
      {{3840, 2160}, 2.0f, {1920, 1080}},
      {{2340, 1080}, 1.0f, {2340, 1080}},           // wider than 1.8: the wide reference
      {{1024, 768}, 1024 / 1920.0f, {1920, 1440}},  // 4:3 gets the extra height
  };
  UiFixture f;
  for (const Case& c : cases) {
    // One canvas goes through all the screens in turn, so a case also fails if something of the
    // previous size lingers. The canvas size is the screen divided by the scale: 768 / (1024 /
    // 1920) gives 1440 units of height.
    f.canvas().SetScreen(c.screen);
    EXPECT_NEAR(f.canvas().Scale(), c.scale, 1e-4) << c.screen.x;
    EXPECT_NEAR(f.canvas().CanvasSize().x, c.size.x, 0.01f);
    EXPECT_NEAR(f.canvas().CanvasSize().y, c.size.y, 0.01f);
  }
}

TEST(UiCanvas, AnchorsMarginsAndSafeArea) {
  UiFixture f;
  auto bottom = f.Element("Bottom", nullptr, Anchor::bottom_right, {-48, -32}, {200, 100});
  auto bar = f.Element("Bar", nullptr, Anchor::stretch_top, {0, 0}, {0, 104});
  bar->GetComponent<UiRect>()->SetMargin({10, 0, 20, 0});
  auto safe = f.Element("Safe", nullptr, Anchor::stretch, {0, 0}, {0, 0});
  safe->GetComponent<UiRect>()->safe_area = true;
  // The safe area is in pixels. At 2/3 of a pixel per unit its edges 40 and 1240 become 60 and
  // 1860 units. The bar is not flagged, so it must still span 10 to 1900.
  f.canvas().SetScreen({1280, 720}, {40, 0, 1240, 720});
  f.canvas().Rebuild();
  EXPECT_EQ(bottom->GetComponent<UiRect>()->LocalRect(),
            (Rect{1920 - 48 - 200, 1080 - 32 - 100, 1920 - 48, 1080 - 32}));
  EXPECT_EQ(bar->GetComponent<UiRect>()->LocalRect(), (Rect{10, 0, 1900, 104}));
  EXPECT_NEAR(safe->GetComponent<UiRect>()->LocalRect().x0, 60, 0.01f);
  EXPECT_NEAR(safe->GetComponent<UiRect>()->LocalRect().x1, 1860, 0.01f);
}

TEST(UiCanvas, RowLayoutFitsItsContent) {
  UiFixture f;
  auto row = f.Element("Row", nullptr, Anchor::top_left, {100, 100}, {0, 96});
  auto layout = row->AddComponent<UiLayout>();
  layout->kind = LayoutKind::row;
  layout->gap = 24;
  layout->padding = {40, 0, 40, 0};
  layout->fit = LayoutFit::width;
  auto a = f.Element("A", row.get(), Anchor::top_left, {0, 0}, {100, 50});
  auto b = f.Element("B", row.get(), Anchor::top_left, {0, 0}, {60, 80});
  f.canvas().Rebuild();
  EXPECT_NEAR(row->GetComponent<UiRect>()->LocalRect().Width(), 40 + 100 + 24 + 60 + 40, 0.01f);
  // LocalRect includes the row's own position: A starts at 100 + 40 padding, B at 240 + 24 gap.
  // Children are centred across the row, so A's top is 100 + (96 - 50) / 2 = 123.
  EXPECT_EQ(a->GetComponent<UiRect>()->LocalRect(), (Rect{140, 123, 240, 173}));
  EXPECT_EQ(b->GetComponent<UiRect>()->LocalRect(), (Rect{264, 108, 324, 188}));
  // An inactive child leaves the row.
  b->SetActive(false);
  f.canvas().Rebuild();
  // The gap goes along with the child: 40 + 100 + 40.
  EXPECT_NEAR(row->GetComponent<UiRect>()->LocalRect().Width(), 180, 0.01f);
}

TEST(UiCanvas, UnchangedFramesDoNoWork) {
  UiFixture f;
  for (int i = 0; i < 50; ++i) {
    auto e = f.Element("E" + std::to_string(i), nullptr, Anchor::top_left,
                       {float(i % 10) * 150, float(i / 10) * 100}, {140, 90});
    e->AddComponent<UiPlate>()->fill = "control";
  }
  f.canvas().Rebuild();
  uint64_t layouts = f.canvas().LayoutCount(), meshes = f.canvas().MeshCount();
  for (int i = 0; i < 10; ++i) f.runtime().Frame();
  EXPECT_EQ(f.canvas().LayoutCount(), layouts);
  EXPECT_EQ(f.canvas().MeshCount(), meshes);
  EXPECT_EQ(f.canvas().DrawList().batches.size(), 1u);
  // A change redraws once.
  f.root()->Find("E3")->GetComponent<UiPlate>()->SetFill("go");
  // The second frame would raise the counters again if the change stayed marked after being
  // handled.
  f.runtime().Frame();
  f.runtime().Frame();
  EXPECT_EQ(f.canvas().MeshCount(), meshes + 1);
  EXPECT_EQ(f.canvas().LayoutCount(), layouts);
}

TEST(UiCanvas, DrawsPlatesAndText) {
  UiFixture f;
  auto button = f.Element("Button", nullptr, Anchor::top_left, {100, 100}, {300, 96});
  auto plate = button->AddComponent<UiPlate>();
  plate->fill = "go";
  plate->lean = 12;
  plate->radius = 6;
  auto label = f.Element("Label", button.get(), Anchor::stretch, {0, 0}, {0, 0});
  auto t = label->AddComponent<UiText>();
  t->type = "heading";
  t->color = 0x07081AFF;
  t->text = "Race";
  Image img = f.Render();
  SavePng(img, STREVO_BINARY_DIR "/ui_canvas_plate.png");
  // Inside the plate, away from the text: the go gradient's lime.
  uint32_t inside = img.At(static_cast<int>(110 / 1.5f) + 10, static_cast<int>(105 / 1.5f));
  glm::vec4 c = Unpack(inside);
  EXPECT_GT(c.y, 0.8f);  // green-yellow
  EXPECT_LT(c.z, 0.5f);
  // The text is dark on it: some pixels in the middle are ink.
  int dark = 0;
  // Row 99 is the button's middle in pixels, and the scan stays within its span of 67 to 267, so a
  // dark background cannot be counted as text.
  for (int x = 100; x < 170; ++x) {
    glm::vec4 p = Unpack(img.At(x, 99));
    if (p.x < 0.3f && p.y < 0.3f) ++dark;
  }
  EXPECT_GT(dark, 3);
}

TEST(UiCanvas, AnUnchangedFrameNeitherLaysOutNorAllocates) {
  Resources::SetRoot(testing::SourceDir() + "/assets");
  UiFixture f;
  auto screen = Resources::LoadTemplate("ui/showcase")->Instantiate(f.root(), true);
  // One full frame and draw come first, so that one-time work falls outside the counted part.
  f.runtime().Frame();
  UiCanvasRenderer::DrawAll(1280, 720);
  const uint64_t layouts = f.canvas().LayoutCount(), meshes = f.canvas().MeshCount();
  const uint64_t version = f.canvas().DrawList().version;
  size_t allocations = 0;
  {
    render_testing::AllocationCounter counter;
    for (int i = 0; i < 3; ++i) {
      f.canvas().Rebuild();
      UiCanvasRenderer::DrawAll(1280, 720);
    }
    // The count is taken out before the scope closes, which keeps the expectations below out of
    // it.
    allocations = counter.Count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(f.canvas().LayoutCount(), layouts);
  EXPECT_EQ(f.canvas().MeshCount(), meshes);
  EXPECT_EQ(f.canvas().DrawList().version, version);
  EXPECT_LE(f.canvas().DrawList().batches.size(), 20u);
}

TEST(UiResources, AnOlderSetGoingFirstLeavesNoDanglingCurrent) {
  const std::string theme = testing::ReadFile(testing::SourceDir() + "/assets/ui/theme.yaml");
  UiResources* before = UiResources::Current();
  auto older = std::make_unique<UiResources>(theme, "ui/theme.yaml", std::vector<std::string>{});
  auto newer = std::make_unique<UiResources>(theme, "ui/theme.yaml", std::vector<std::string>{});
  EXPECT_EQ(UiResources::Current(), newer.get());
  // The older set goes while the newer is still current, so removing the newer must skip the dead
  // one and return to whatever was current before the test.
  older.reset();
  newer.reset();
  EXPECT_EQ(UiResources::Current(), before);
}

}  // namespace
}  // namespace ui
