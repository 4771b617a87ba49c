#include "render/post/post_processor_debugger.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "render/post/post_processor.h"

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
}

void PostProcessorDebugger::NextDebugMode() {
  mode_ = static_cast<DebugMode>((static_cast<int>(mode_) + 1) % 3);
}

void PostProcessorDebugger::Step(int direction) {
  const int n = static_cast<int>(textures_.size());
  if (n == 0) return;
  selected_ = ((selected_ + direction) % n + n) % n;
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
  const FilterMode own = t->Filter();
  pp_->Blit(nullptr, t, *material_, FilterMode::Bilinear, mode_ == DebugMode::Color ? 0 : 1);
  t->SetFilter(own);
  return true;
}
