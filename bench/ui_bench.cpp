// The UI's cost per frame: an unchanged screen of 500 elements, and one that changes.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_canvas_renderer.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_resources.h"
#include "engine/ui/ui_text.h"

namespace {

// Times canvas work on one fixed screen of plates and labels. Screen builds the tree on its own
// Runtime and runs one frame, so the loops start from a canvas that has already been through a
// frame. The benchmarks then repeat a bare Rebuild, a Rebuild with DrawAll, a whole runtime frame,
// or a Rebuild after one label's text changes. The theme comes from the source tree, whose folder
// the environment variable can override.
std::string Theme() {
  const char* env = std::getenv("STREVO_SOURCE_DIR");
  std::ifstream in(std::string(env ? env : STREVO_SOURCE_DIR) + "/assets/ui/theme.yaml");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Screen {
  Runtime runtime;
  // Declared after the runtime and before the scene objects, so it is destroyed after them and
  // before the runtime.
  UiResources resources{Theme(), "ui/theme.yaml", {"/usr/share/fonts/truetype"}};
  Ptr<SceneObject> root = SceneObject::Create("Canvas");
  Ptr<UiCanvas> canvas;
  std::vector<Ptr<UiText>> labels;

  // 250 plates each with a label: 500 elements.
  Screen() {
    runtime.SetVirtualClock(true);
    root->AddComponent<UiRect>()->SetAnchor(Anchor::stretch);
    canvas = root->AddComponent<UiCanvas>();
    canvas->SetScreen({1920, 1080});
    for (int i = 0; i < 250; ++i) {
      auto tile = SceneObject::Create("Tile" + std::to_string(i), root.get());
      auto r = tile->AddComponent<UiRect>();
      r->SetAnchor(Anchor::top_left);
      // Lays out 25 columns by 10 rows: tile 249 sits at (1824, 900) and ends at (1896, 990),
      // inside the 1920x1080 screen.
      r->SetPos({float(i % 25) * 76, float(i / 25) * 100});
      r->SetSize({72, 90});
      auto plate = tile->AddComponent<UiPlate>();
      plate->fill = i % 3 ? "control" : "go";
      plate->lean = 12;
      plate->radius = 6;
      plate->border = 2;
      plate->border_color = 0xFFFFFF40;
      auto label = SceneObject::Create("Label", tile.get());
      label->AddComponent<UiRect>()->SetAnchor(Anchor::stretch);
      auto t = label->AddComponent<UiText>();
      t->type = "value";
      t->text = std::to_string(i * 37 % 1000);
      labels.push_back(t);
    }
    runtime.Frame();
  }
};

void BM_UiUnchangedScreen500(benchmark::State& state) {
  Screen s;
  // Read after the constructor's frame, so the layouts and meshes counters show only what the loop
  // causes.
  uint64_t layouts = s.canvas->LayoutCount(), meshes = s.canvas->MeshCount();
  for (auto _ : state) {
    s.canvas->Rebuild();  // what the frame loop's late update does
    benchmark::DoNotOptimize(s.canvas->DrawList().vertices.data());
  }
  state.counters["layouts"] = static_cast<double>(s.canvas->LayoutCount() - layouts);
  state.counters["meshes"] = static_cast<double>(s.canvas->MeshCount() - meshes);
  state.counters["draws"] = static_cast<double>(s.canvas->DrawList().batches.size());
  state.counters["vertices"] = static_cast<double>(s.canvas->DrawList().vertices.size());
}
BENCHMARK(BM_UiUnchangedScreen500);

// The same screen through the canvas drawing's frame step (without a GL context it stops
// before the draw calls, which the renderer's benchmarks measure).
void BM_UiUnchangedScreenDrawn500(benchmark::State& state) {
  Screen s;
  // One draw before the loop keeps first-time work out of the timing.
  UiCanvasRenderer::DrawAll(1920, 1080);
  for (auto _ : state) {
    s.canvas->Rebuild();
    UiCanvasRenderer::DrawAll(1920, 1080);
  }
  state.counters["draws"] = static_cast<double>(s.canvas->DrawList().batches.size());
}
BENCHMARK(BM_UiUnchangedScreenDrawn500);

void BM_UiFullFrame500(benchmark::State& state) {
  Screen s;
  for (auto _ : state) s.runtime.Frame();
}
BENCHMARK(BM_UiFullFrame500);

void BM_UiOneLabelChanges500(benchmark::State& state) {
  Screen s;
  int n = 0;
  for (auto _ : state) {
    // Label 0 already reads "0", so the first pass sets the same text; later passes change it,
    // wrapping from "999" to "0".
    s.labels[0]->SetText(std::to_string(n++ % 1000));
    s.canvas->Rebuild();
  }
}
BENCHMARK(BM_UiOneLabelChanges500);

}  // namespace
