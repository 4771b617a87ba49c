// A runtime, the theme and fonts, and a canvas at a chosen screen size.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_resources.h"
#include "engine/ui/ui_software_raster.h"
#include "support/source_dir.h"

namespace ui::testing {

using testing_support::SourceDir;

// Sets up a canvas that UI tests can fill with elements and draw in software. The UiFixture
// constructor loads the theme through ReadFile and stretches a root UiRect beneath the canvas;
// tests then hang elements from that root, and Render turns them into an image.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  // A file that cannot be opened inserts nothing, so the caller gets an empty string, not an
  // error.
  s << in.rdbuf();
  return s.str();
}

class UiFixture {
 public:
  explicit UiFixture(glm::ivec2 screen = {1280, 720})
      : resources_(ReadFile(SourceDir() + "/assets/ui/theme.yaml"), "ui/theme.yaml",
                   {"/usr/share/fonts/truetype"}) {
    runtime_.SetVirtualClock(true);
    canvas_object_ = SceneObject::Create("Canvas");
    canvas_object_->AddComponent<UiRect>()->SetAnchor(Anchor::stretch);
    canvas_ = canvas_object_->AddComponent<UiCanvas>();
    canvas_->SetScreen(screen);
  }

  // A child element with a rectangle.
  Ptr<SceneObject> Element(const std::string& name, SceneObject* parent, Anchor anchor,
                           glm::vec2 pos, glm::vec2 size) {
    // A null parent puts the element directly under the canvas root.
    auto o = SceneObject::Create(name, parent ? parent : canvas_object_.get());
    auto r = o->AddComponent<UiRect>();
    r->SetAnchor(anchor);
    r->SetPos(pos);
    r->SetSize(size);
    return o;
  }

  // The background packs red in the top byte and alpha in the lowest, so the default is red 15,
  // green 18, blue 51, opaque.
  Image Render(uint32_t background = 0x0F1233FF) {
    // Rebuilding comes first because the draw list is read below.
    canvas_->Rebuild();
    Image img;
    img.Resize(canvas_->ScreenPixels().x, canvas_->ScreenPixels().y, background);
    RasteriseDrawList(canvas_->DrawList(), resources_.Fonts().Atlas(), resources_.Pictures(), img);
    return img;
  }

  Runtime& runtime() { return runtime_; }
  UiCanvas& canvas() { return *canvas_; }
  SceneObject* root() { return canvas_object_.get(); }
  UiResources& resources() { return resources_; }

 private:
  // Declared first, so it is destroyed last, after the canvas pointers are released.
  Runtime runtime_;
  UiResources resources_;
  Ptr<SceneObject> canvas_object_;
  Ptr<UiCanvas> canvas_;
};

}  // namespace ui::testing
