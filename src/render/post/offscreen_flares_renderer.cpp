/*
 * Takes enabled lens flares over from the cameras, has the visibility checker measure each one and
 * draws them with the result. RequestChecks runs before the scene is drawn, since it places the
 * checks, and Render afterwards, when the picture can be read. Both share flares_, whose entries
 * tie a flare to its visibility ID and, if it uses the colour map, to a colour entry. Two
 * visibility maps alternate so that a frame can ease from the one before.
 */
#include "render/post/offscreen_flares_renderer.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/lens_flare.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/scene_object.h"
#include "render/post/gpu_visibility_checker.h"
#include "render/post/post_processor.h"

OffscreenFlaresRenderer::OffscreenFlaresRenderer() = default;
// Release still calls the checker, so the checker has to outlive this object.
OffscreenFlaresRenderer::~OffscreenFlaresRenderer() {
  Release();
}

void OffscreenFlaresRenderer::Activate(PostProcessor& pp, GpuVisibilityChecker* checker) {
  checker_ = checker;
  // Only drawn into while flares are followed: until then they cost no memory.
  offscreenFlares_ = pp.CreateRenderTexture("OffscreenFlares", 4, 4);
  visibilityMapA_ =
      pp.CreateRenderTextureFixedSize("VisibilityMapA", GpuVisibilityChecker::VisibilityMapWidth,
                                      GpuVisibilityChecker::VisibilityMapHeight);
  visibilityMapB_ =
      pp.CreateRenderTextureFixedSize("VisibilityMapB", GpuVisibilityChecker::VisibilityMapWidth,
                                      GpuVisibilityChecker::VisibilityMapHeight);
  colorMap_ = pp.CreateRenderTextureFixedSize("ColorMap", GpuVisibilityChecker::ColorMapWidth,
                                              GpuVisibilityChecker::ColorMapHeight);
  // Neighbouring texels belong to different flares, and smoother filtering would mix them.
  for (RenderTexture* t : {visibilityMapA_.get(), visibilityMapB_.get(), colorMap_.get()})
    t->SetFilter(FilterMode::Point);
  visibilityMapSelector_ = true;
  mapsCleared_ = false;
}

RenderTexture* OffscreenFlaresRenderer::CurrentVisibilityMap() const {
  return visibilityMapSelector_ ? visibilityMapA_.get() : visibilityMapB_.get();
}

// Picks the opposite of CurrentVisibilityMap from the same selector, so the visibility pass
// doesn't read the map it is drawing into.
RenderTexture* OffscreenFlaresRenderer::PreviousVisibilityMap() const {
  return visibilityMapSelector_ ? visibilityMapB_.get() : visibilityMapA_.get();
}

int OffscreenFlaresRenderer::VisibilityIdOf(const LensFlare* flare) const {
  for (const Followed& f : flares_)
    if (f.flare.get() == flare) return f.visibilityId;
  return -1;
}

// The flare may be gone already, in which case only the ID is released. FreeVisibilityID leaves -1
// behind, the mark by which RequestChecks removes the entry.
void OffscreenFlaresRenderer::Forget(Followed& f) {
  if (LensFlare* flare = f.flare.get()) {
    flare->drawnOffscreen = false;
    flare->visibilityMap = nullptr;
    flare->colorMap = nullptr;
  }
  GpuVisibilityChecker::FreeVisibilityID(f.visibilityId);
}

void OffscreenFlaresRenderer::Release() {
  for (Followed& f : flares_) Forget(f);
  flares_.clear();
  colorIds_.clear();
  if (checker_ && checker_->IsActive()) checker_->SetVisibilityIdForColorPass({}, 0);
}

// Entries are numbered without gaps in the order of flares_: with IDs 5, 6 and 7, where 6 does not
// use the colour map, they are 0, -1 and 1, and colorIds_ is {5, 7}. Render gathers the colours in
// the same order, and the two have to agree.
void OffscreenFlaresRenderer::AssignColorEntries() {
  colorIds_.clear();
  for (Followed& f : flares_) {
    LensFlare* flare = f.flare.get();
    f.colorEntry = -1;
    if (!flare || !flare->useColorMap ||
        static_cast<int>(colorIds_.size()) >= GpuVisibilityChecker::ColorMapMaxCount)
      continue;
    f.colorEntry = static_cast<int>(colorIds_.size());
    colorIds_.push_back(f.visibilityId);
  }
  checker_->SetVisibilityIdForColorPass(colorIds_, static_cast<int>(colorIds_.size()));
}

void OffscreenFlaresRenderer::RequestChecks(Camera& camera) {
  if (!checker_ || !checker_->IsActive()) return;
  bool changed = false;
  // Flares gone, disabled or no longer seen by this camera's layers.
  for (Followed& f : flares_) {
    LensFlare* flare = f.flare.get();
    SceneObject* o = flare ? flare->GameObject() : nullptr;
    if (!flare || !flare->IsActiveAndEnabled() || !o ||
        (camera.cullingMask & (1u << o->Layer())) == 0) {
      // Forget reaches the flare through f.flare, so the reference is cleared only afterwards.
      Forget(f);
      f.flare = nullptr;
      changed = true;
    } else if (flare->useColorMap != (f.colorEntry >= 0)) {
      changed = true;
    }
  }
  if (changed) std::erase_if(flares_, [](const Followed& f) { return f.visibilityId < 0; });
  // New flares take an ID; when none is left the cameras keep drawing them as before.
  for (LensFlare* flare : LensFlare::Enabled()) {
    SceneObject* o = flare->GameObject();
    // drawnOffscreen also says that a flare is already followed, which keeps it from taking a
    // second ID.
    if (flare->drawnOffscreen || !o || (camera.cullingMask & (1u << o->Layer())) == 0) continue;
    int id = GpuVisibilityChecker::AllocateVisibilityID();
    if (id < 0) break;
    flare->drawnOffscreen = true;
    flares_.push_back({Ref<LensFlare>(flare), id, -1});
    changed = true;
  }
  if (changed) AssignColorEntries();
  checker_->UpdateCameraTransform();
  glm::vec3 screen, viewport;
  const glm::vec3 eye = camera.GameObject() ? camera.GameObject()->Position() : glm::vec3(0);
  for (Followed& f : flares_) {
    // A lamp's light sits inside its glass: the check is made a little in front of it.
    glm::vec3 at = f.flare->GameObject()->Position();
    glm::vec3 toEye = eye - at;
    float d = glm::length(toEye);
    // Scaling by kCheckPointLift / d moves the point by exactly kCheckPointLift. The distance test
    // keeps it from passing the eye and rules out dividing by zero.
    if (d > kCheckPointLift * 2) at += toEye * (kCheckPointLift / d);
    checker_->FastTransform(screen, viewport, at);
    // Points behind the camera come back with z = -1000 and are dropped here. A flare skipped this
    // way makes no request, so its visibility fades.
    if (viewport.z <= 0 || viewport.x < 0 || viewport.x > 1 || viewport.y < 0 || viewport.y > 1)
      continue;
    checker_->RequestVisibilityCheck(screen, f.visibilityId);
  }
}

void OffscreenFlaresRenderer::Render(RenderTexture& sceneImage, RenderTexture* target,
                                     Camera& camera) {
  if (!checker_ || !checker_->IsActive() || flares_.empty()) return;
  RenderTexture* previousTarget = RenderTexture::Active();
  if (!mapsCleared_) {
    // The first frame eases from nothing.
    for (RenderTexture* t : {visibilityMapA_.get(), visibilityMapB_.get(), colorMap_.get()}) {
      RenderTexture::SetActive(t);
      Graphics::Clear(true, false, glm::vec4(0, 0, 0, 1));
    }
    mapsCleared_ = true;
  }
  RenderTexture* current = CurrentVisibilityMap();
  RenderTexture::SetActive(current);
  checker_->UpdateVisibilityTexture(&sceneImage, PreviousVisibilityMap());
  if (!colorIds_.empty()) {
    colors_.clear();
    for (const Followed& f : flares_) {
      if (f.colorEntry < 0) continue;
      // Adding 0.5 before the cut to a byte rounds to the nearest value: 0.5 gives 127.5 + 0.5 =
      // 128, and 1 gives 255.5, cut to 255.
      glm::vec4 c = glm::clamp(f.flare->color, 0.0f, 1.0f) * 255.0f + 0.5f;
      colors_.push_back({static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                         static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)});
    }
    RenderTexture::SetActive(colorMap_.get());
    checker_->SetColorsForColorPass(colors_);
    // Reads the map drawn just above, so the colours carry this frame's visibility.
    checker_->UpdateColorTexture(current);
  }
  RenderTexture::SetActive(target);
  for (const Followed& f : flares_) {
    LensFlare* flare = f.flare.get();
    if (!flare) continue;
    if (f.colorEntry >= 0) {
      flare->visibilityMap = nullptr;
      flare->colorMap = colorMap_;
      flare->colorTexcoord = checker_->GetColorMapTexcoord(f.colorEntry);
    } else {
      flare->colorMap = nullptr;
      flare->visibilityMap = Ptr<Texture>(current);
      flare->visibilityTexcoord = checker_->GetVisibilityIdTexcoord(f.visibilityId);
    }
    flare->DrawNow(camera);
  }
  // The swap waits until the flares are drawn; this frame's map then serves as the previous one
  // next time.
  SwapVisibilityMaps();
  RenderTexture::SetActive(previousTarget);
}
