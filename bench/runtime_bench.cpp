/*
 * Times two costs of the scene runtime: stepping a large scene in which nothing happens, and
 * building then destroying a tree of objects from a template. The template is written to a
 * temporary folder that becomes the resource root and is removed at the end.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/runtime/component.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/template.h"

namespace {

class BenchIdle : public Component {
  REFLECTED;

 public:
  int value = 0;
};
REFLECT(BenchIdle, Component, FIELD(value));

// A frame of 5,000 scene objects whose components do nothing per frame.
void FrameOfIdleObjects(benchmark::State& state) {
  Runtime runtime;
  runtime.SetVirtualClock(true);
  for (int i = 0; i < 5000; ++i) SceneObject::Create("Idle")->AddComponent<BenchIdle>();
  for (auto _ : state) runtime.Frame();
}
BENCHMARK(FrameOfIdleObjects)->Unit(benchmark::kMicrosecond);

// Instantiating a cached template of 200 objects, each with a component and a field.
void InstantiateTemplate200(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "strevo-bench-templates";
  std::filesystem::create_directories(dir);
  {
    std::ofstream out(dir / "big.yaml");
    out << "children:\n";
    // 20 rows plus 20 x 9 cells make the 200 objects, all under the template's root.
    for (int i = 0; i < 20; ++i) {
      out << "  - name: Row" << i << "\n    components: {BenchIdle: {value: " << i
          << "}}\n    children:\n";
      for (int j = 0; j < 9; ++j) {
        out << "      - {name: Cell" << j << ", components: {BenchIdle: {value: " << j << "}}}\n";
      }
    }
  }
  Resources::SetRoot(dir);
  Runtime runtime;
  // Loaded once before the loop, so reading the file is not timed.
  auto t = Resources::LoadTemplate("big");
  for (auto _ : state) {
    auto root = t->Instantiate();
    // Inside the timed loop, so the figure covers teardown as well as instantiation.
    DestroyImmediate(root.get());
  }
  runtime.Frame();
  Resources::ClearCache();
  std::filesystem::remove_all(dir);
}
BENCHMARK(InstantiateTemplate200)->Unit(benchmark::kMicrosecond);

}  // namespace
