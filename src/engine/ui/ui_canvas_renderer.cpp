#include "engine/ui/ui_canvas_renderer.h"

#include <memory>
#include <vector>

#include "engine/render/canvas_drawer.h"
#include "engine/render/frame_passes.h"
#include "engine/render/gpu.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_resources.h"

namespace UiCanvasRenderer {

namespace {

struct CanvasGpu {
  Ref<UiCanvas> canvas;
  std::unique_ptr<CanvasDrawer> drawer;
};

struct State {
  bool attached = false;
  std::vector<CanvasGpu> canvases;
  std::vector<CanvasGpu*> order;
  // Drawers and pages belong to one GL context and one set of UI resources: they are made
  // again when the shader library was emptied (the renderer stopped) or the resources changed.
  Ptr<Shader> shader;
  uint64_t resources_generation = 0;
  Ptr<CanvasPages> pages;
  int draws = 0;
};

State& S() {
  static State state;
  return state;
}

void OnOverlay(int width, int height) {
  DrawAll(width, height);
}

void CheckGeneration(State& s, UiResources& resources) {
  Ptr<Shader> shader = Shader::Find("UI/Canvas");
  if (s.pages && shader == s.shader && resources.Generation() == s.resources_generation) return;
  s.shader = shader;
  s.resources_generation = resources.Generation();
  s.pages = New<CanvasPages>();
  for (CanvasGpu& c : s.canvases) c.drawer.reset();
}

}  // namespace

void Attach() {
  State& s = S();
  if (s.attached) return;
  s.attached = true;
  Renderer::ScreenOverlay() += &OnOverlay;
}

void Register(UiCanvas* canvas) {
  State& s = S();
  for (CanvasGpu& c : s.canvases)
    if (c.canvas.get() == canvas) return;
  CanvasGpu entry;
  entry.canvas = canvas;
  s.canvases.push_back(std::move(entry));
}

void Unregister(UiCanvas* canvas) {
  std::erase_if(S().canvases, [canvas](const CanvasGpu& c) {
    return !c.canvas.get() || c.canvas.get() == canvas;
  });
}

void DrawAll(int width, int height) {
  State& s = S();
  s.draws = 0;
  UiResources* resources = UiResources::Current();
  if (width <= 0 || height <= 0 || s.canvases.empty() || !resources) return;
  if (Gpu::Device().Live()) CheckGeneration(s, *resources);
  // Pictures drawn in the background since the last frame show where they were asked for.
  if (resources->Pictures().TakeDrawn()) MarkAllMeshesDirty();
  s.order.clear();
  for (CanvasGpu& c : s.canvases) {
    UiCanvas* canvas = c.canvas.get();
    if (!canvas || !canvas->Enabled() || !canvas->GameObject()->ActiveInHierarchy()) continue;
    s.order.push_back(&c);
  }
  // Insertion sort: stable, allocates nothing, and there are few canvases.
  for (size_t i = 1; i < s.order.size(); ++i) {
    CanvasGpu* v = s.order[i];
    size_t j = i;
    while (j > 0 && s.order[j - 1]->canvas.get()->order > v->canvas.get()->order) {
      s.order[j] = s.order[j - 1];
      --j;
    }
    s.order[j] = v;
  }
  const bool live = Gpu::Device().Live();
  for (CanvasGpu* c : s.order) {
    UiCanvas& canvas = *c->canvas.get();
    canvas.FollowScreen({width, height});
    {
      frame_passes::Scope pass("ui layout");
      canvas.Rebuild();
    }
    // Without GL nothing is drawn, and nothing is made that a later context would inherit.
    if (!live) continue;
    if (!c->drawer) c->drawer = std::make_unique<CanvasDrawer>(s.pages);
    frame_passes::Scope pass("ui draw");
    c->drawer->Draw(canvas.DrawList(), resources->Fonts().Atlas(), resources->Pictures(), width,
                    height);
    s.draws += c->drawer->LastDrawCount();
  }
}

void MarkAllMeshesDirty() {
  for (CanvasGpu& c : S().canvases)
    if (UiCanvas* canvas = c.canvas.get()) canvas->MarkMeshDirty();
}

int LastDrawCount() {
  return S().draws;
}

}  // namespace UiCanvasRenderer
