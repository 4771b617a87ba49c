/*
 * Puts one picture of the post-processing chain on the screen in place of the usual result, with
 * optional buttons to choose the picture and the mode. `Activate` stores the pictures and a
 * material, `Step` and `NextDebugMode` move the index and the mode, and `Render` reads both. The
 * buttons call those same two methods, which then rewrite the labels through `RefreshControls`.
 * `Release` drops pictures, material and controls but keeps the mode, so a later `Activate` starts
 * at the first picture in the same mode.
 */
#include "render/post/post_processor_debugger.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "render/post/post_processor.h"
#include "ui/ui_extensions.h"

namespace {

UiText* TextAt(SceneObject* root, const char* path) {
  SceneObject* o = root ? root->Find(path) : nullptr;
  return o ? o->GetComponent<UiText>() : nullptr;
}

}  // namespace

// The click handlers capture `this`, so the controls must not outlive the debugger.
PostProcessorDebugger::~PostProcessorDebugger() {
  HideControls();
}

void PostProcessorDebugger::Activate(PostProcessor& pp, std::vector<Ptr<RenderTexture>> textures) {
  pp_ = &pp;
  material_ = pp.CreateMaterial("Postprocess/Debug", true);
  textures_ = std::move(textures);
  selected_ = 0;
}

void PostProcessorDebugger::Release() {
  textures_.clear();
  material_ = nullptr;
  selected_ = 0;
  HideControls();
}

void PostProcessorDebugger::NextDebugMode() {
  mode_ = static_cast<DebugMode>((static_cast<int>(mode_) + 1) % 3);
  RefreshControls();
}

void PostProcessorDebugger::Step(int direction) {
  const int n = static_cast<int>(textures_.size());
  if (n == 0) return;
  // The remainder of a negative number is negative in C++, hence the added `n`: from 0 with
  // direction -1 and 5 pictures, -1 % 5 is -1, plus 5 gives 4, the last picture.
  selected_ = ((selected_ + direction) % n + n) % n;
  RefreshControls();
}

std::string PostProcessorDebugger::SelectedName() const {
  RenderTexture* t = Selected();
  if (!t) return "-";
  return "#" + std::to_string(selected_) + "  " + std::to_string(t->Width()) + " x " +
         std::to_string(t->Height());
}

void PostProcessorDebugger::ShowControls(SceneObject* canvasRoot) {
  // Taking down an earlier set first keeps a second call from leaving two on the canvas.
  HideControls();
  Ptr<Template> t = canvasRoot ? Resources::LoadTemplate("render/pp_debugger_controls") : nullptr;
  if (!t) return;
  controls_ = t->Instantiate(canvasRoot);
  if (!controls_) return;
  controls_->SetName("PostProcessorDebugger");
  // The debugger is no component above its controls, so `on_click` cannot reach it.
  if (SceneObject* o = controls_->Find("Previous"))
    UIExtensions::ListenClick(*o, {o, [this] { Step(-1); }});
  if (SceneObject* o = controls_->Find("Next"))
    UIExtensions::ListenClick(*o, {o, [this] { Step(1); }});
  if (SceneObject* o = controls_->Find("Mode"))
    UIExtensions::ListenClick(*o, {o, [this] { NextDebugMode(); }});
  RefreshControls();
}

void PostProcessorDebugger::HideControls() {
  if (controls_) Destroy(controls_.get());
  controls_ = nullptr;
}

void PostProcessorDebugger::RefreshControls() {
  if (!controls_) return;
  if (UiText* name = TextAt(controls_.get(), "Name")) name->SetText(SelectedName());
  if (UiText* mode = TextAt(controls_.get(), "Mode/Label")) mode->SetText(ModeName(mode_));
}

RenderTexture* PostProcessorDebugger::Selected() const {
  if (selected_ < 0 || selected_ >= static_cast<int>(textures_.size())) return nullptr;
  return textures_[static_cast<size_t>(selected_)].get();
}

const char* PostProcessorDebugger::ModeName(DebugMode mode) {
  switch (mode) {
    case DebugMode::Color:
      return "Color";
    case DebugMode::Alpha:
      return "Alpha";
    case DebugMode::None:
      break;
  }
  return "None";
}

bool PostProcessorDebugger::Render() {
  RenderTexture* t = Selected();
  if (mode_ == DebugMode::None || !t || !pp_ || !material_) return false;
  // The picture belongs to the chain, whose own passes rely on its filter, so the bilinear one
  // used for this draw must not stay on it.
  const FilterMode own = t->Filter();
  pp_->Blit(nullptr, t, *material_, FilterMode::Bilinear, mode_ == DebugMode::Color ? 0 : 1);
  t->SetFilter(own);
  return true;
}
