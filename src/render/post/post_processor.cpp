/*
 * Runs the post-processing frame from three camera hooks. The main camera's pre-cull step builds
 * the chain when it is absent or has the wrong size and asks for the flares' light checks; its
 * post-render step turns the camera picture into a pre-composition; the quad camera's post-render
 * step writes the final image. `Activate` only prepares state and hooks, so no chain exists until
 * the first pre-cull. Pictures and materials made for the renderers are also kept in two lists,
 * which `ReleaseChain` empties.
 */
#include "render/post/post_processor.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/injector.h"
#include "core/log.h"
#include "customization/material_utils.h"
#include "engine/render/camera.h"
#include "engine/render/frame_passes.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_target_set.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "render/post/depth_of_field_renderer.h"
#include "render/post/gaussian_blur_renderer.h"
#include "render/post/gpu_visibility_checker.h"
#include "render/post/motion_blur_renderer.h"
#include "render/post/offscreen_flares_renderer.h"
#include "render/post/post_processor_car.h"
#include "render/post/post_processor_debugger.h"
#include "render/post/post_processor_renderers.h"
#include "render/quality_settings.h"
#include "render/render_textures_manager.h"

REFLECT(VignetteEffect, Component, FIELD(color), FIELD(beginRadius), FIELD(expandRadius),
        FIELD(intensityOverSpeed));
REFLECT(DepthOfFieldEffect, Component, FIELD(startDistance), FIELD(stopDistance),
        FIELD(circleOfConfusionRadius));
REFLECT(MotionBlurEffect, Component, FIELD(maxSpeedInKmh), FIELD(maxIntensity),
        FIELD(maxBlurRadius), FIELD(maxDistance), FIELD(intensityScale));
REFLECT(PostProcessor, Component, FIELD(bloomIntensity), FIELD(bloomTreshold), FIELD(bloomBoost),
        FIELD(bloomSaturationFactor), FIELD(bloomBlurSoftness), FIELD(hdrRange),
        FIELD(hdrLinearity), OPTIONAL(defaultColorCorrection), FIELD(effectsCrossFadeTime),
        FIELD(SaturationFactor));

float DepthOfFieldEffect::GaussianBlurRadius() const {
  return DepthOfFieldRenderer::GaussianBlurRadius(circleOfConfusionRadius);
}

// Depends on the circle of confusion alone. `RenderBlur` draws no blur at all when this is zero or
// less.
float DepthOfFieldEffect::EffectIntensity() const {
  return DepthOfFieldRenderer::EffectIntensity(circleOfConfusionRadius);
}

// The passes of one activation at one screen size.
struct PostProcessor::Chain {
  // Declared first, so it is destroyed last: the other passes go while the renderer giving out the
  // camera picture still exists.
  PostProcessorRenderer renderer;
  std::unique_ptr<SceneDownsampler> downsampler;
  BloomRenderer bloom;
  std::unique_ptr<OffscreenFlaresRenderer> flares;
  // Bloom-and-depth mode's blur: depth of field or motion blur, one a frame.
  std::unique_ptr<DepthOfFieldRenderer> depthOfField;
  // Null in bloom-only mode, as is `depthOfField`; `RenderBlur` checks both.
  std::unique_ptr<MotionBlurRenderer> motionBlur;
  RenderTexture* CameraRT() const { return renderer.CameraRT(); }
};

// Defined here because the header only forward-declares types held by `unique_ptr`, which must be
// complete where they may be destroyed.
PostProcessor::PostProcessor() = default;
// The flares free their IDs through the checker, which goes after them.
PostProcessor::~PostProcessor() {
  // Members are destroyed in reverse order of declaration, which would take `visibilityChecker_`
  // before `chain_`. The explicit reset turns that order round.
  chain_.reset();
}

// Activation

void PostProcessor::Activate(Camera* mainCamera, Camera* quadCamera, IPostProcessorCar* car,
                             bool isUltra) {
  // Must come before the camera fields are overwritten, since `Cleanup` unhooks and restores the
  // cameras of the previous activation through them.
  if (activated_) Cleanup();
  textures_ = DependencyInjector::Resolve<RenderTexturesManager>();
  photoFinishScene_ = photoFinish.find ? photoFinish.find() : nullptr;
  ChangeCameraCar(car);
  fullscreenMesh_ = FullscreenTriangle::Create("FullscreenTriangle");
  isUltraQuality_ = isUltra;
  // An asset that is already set is kept. One loaded here is flagged, so that `Cleanup` drops it
  // and the next activation loads it again.
  if (!defaultColorCorrection) {
    defaultColorCorrection = Resources::Load<ColorCorrectionAsset>(kDefaultColorCorrectionPath);
    colorCorrectionLoadedByCode_ = true;
  }
  blender_ = std::make_unique<ColorCorrectionBlender>(
      defaultColorCorrection ? defaultColorCorrection->Settings : fallbackSettings_);
  mainCamera_ = mainCamera;
  quadCamera_ = quadCamera;
  if (quadCamera && quadCamera->GameObject()) {
    quadCamera->GameObject()->SetActive(true);
    quadCamera->GameObject()->SetPosition({0, 1000, 0});
  }
  // The checker object is made once and survives `Cleanup`, which only calls its `Destroy`; each
  // activation sets it up again for the new camera.
  if (!visibilityChecker_) visibilityChecker_ = std::make_unique<GpuVisibilityChecker>();
  visibilityChecker_->Activate(this, mainCamera);
  // A refused picture blocks building until this is cleared, so activating again is the way to
  // retry.
  failed_ = false;
  activated_ = true;
  HookCameras();
  SetEnabled(true);
  // The keywords are global, so the one not wanted is switched off explicitly: with `isUltra`
  // true, "WRITE_BLOOM_AND_DEPTH" goes on and "WRITE_BLOOM_ONLY" off.
  Shader::EnableKeyword(isUltra ? kBloomAndDepth : kBloomOnly);
  Shader::DisableKeyword(isUltra ? kBloomOnly : kBloomAndDepth);
}

// Unhooks first, so a repeated call can't subscribe the same handler twice and run the chain twice
// a frame.
void PostProcessor::HookCameras() {
  UnhookCameras();
  if (Camera* c = mainCamera_.get()) {
    c->preCull += {this, &PostProcessor::RenderScenePreCull};
    c->postRender += {this, &PostProcessor::RenderChain};
  }
  if (Camera* q = quadCamera_.get()) q->postRender += {this, &PostProcessor::RenderFinal};
}

void PostProcessor::UnhookCameras() {
  if (Camera* c = mainCamera_.get()) {
    c->preCull.RemoveOwner(this);
    c->postRender.RemoveOwner(this);
  }
  if (Camera* q = quadCamera_.get()) q->postRender.RemoveOwner(this);
}

// Returns false for an empty screen size or a refused camera picture. After a refusal a partly
// built chain remains, which the caller must release.
bool PostProcessor::BuildChain() {
  ReleaseChain();
  RenderTexturesManager& m = *textures_;
  if (m.ScreenWidth() <= 0 || m.ScreenHeight() <= 0) return false;
  chain_ = std::make_unique<Chain>();
  Chain& c = *chain_;
  c.renderer.Activate(*this, isUltraQuality_);
  // Asks the device for the picture now, so that a refusal is known before the other passes are
  // made and before the main camera is redirected.
  if (!c.CameraRT()->Create()) {
    Log::Warning("The device refused the camera picture: post-processing is off");
    return false;
  }
  c.downsampler = SceneDownsampler::Create(*this, *c.CameraRT(), !isUltraQuality_);
  c.bloom.Activate(*this);
  c.flares = std::make_unique<OffscreenFlaresRenderer>();
  // The flares get a plain pointer, so the checker has to outlive the chain.
  c.flares->Activate(*this, visibilityChecker_.get());
  if (isUltraQuality_) {
    c.depthOfField = std::make_unique<DepthOfFieldRenderer>();
    c.depthOfField->Activate(*this);
    c.motionBlur = std::make_unique<MotionBlurRenderer>();
    c.motionBlur->Activate(*this);
  }
  // Comes after all passes are made, so a build that fails never leaves the camera drawing into a
  // picture nobody composes.
  if (Camera* main = mainCamera_.get()) main->targetTexture = c.renderer.CameraRTPtr();
  if (debugger_) debugger_->Activate(*this, renderTextures_);
  return true;
}

// Can be called before any chain exists: the debugger then waits, and `BuildChain` activates it
// with the new pictures.
void PostProcessor::SetDebugger(bool on) {
  if (!on) {
    debugger_.reset();
    return;
  }
  if (!debugger_) debugger_ = std::make_unique<PostProcessorDebugger>();
  if (chain_) debugger_->Activate(*this, renderTextures_);
}

// The camera's target is compared with the chain's picture, so this must happen before the chain
// is reset. A target set by someone else is left alone.
void PostProcessor::ReleaseChain() {
  if (Camera* main = mainCamera_.get())
    if (chain_ && main->targetTexture.get() == chain_->CameraRT()) main->targetTexture = nullptr;
  chain_.reset();
  if (debugger_) debugger_->Release();
  materials_.clear();
  // Each picture is released through the manager while the list still holds it; only then are the
  // references dropped.
  for (const Ptr<RenderTexture>& t : renderTextures_)
    RenderTexturesManager::ReleaseRenderTexture(t.get());
  renderTextures_.clear();
}

// Keeps the chain, its pictures and the hooks; the hooks return early while the component is
// disabled. `Cleanup` is what releases them.
void PostProcessor::Deactivate() {
  SetEnabled(false);
  Shader::DisableKeyword(kBloomOnly);
  Shader::DisableKeyword(kBloomAndDepth);
  Shader::SetGlobalVector(kDepthPackAlphaConst, glm::vec4(0));
  // Without the chain the main camera draws to the screen itself.
  if (Camera* main = mainCamera_.get())
    if (chain_ && main->targetTexture.get() == chain_->CameraRT()) main->targetTexture = nullptr;
}

void PostProcessor::Cleanup() {
  Shader::DisableKeyword(kBloomOnly);
  Shader::DisableKeyword(kBloomAndDepth);
  // The scene's shaders write the picture's alpha from this; without the chain nothing blurs.
  Shader::SetGlobalVector(kDepthPackAlphaConst, glm::vec4(0));
  if (colorCorrectionLoadedByCode_) {
    defaultColorCorrection = nullptr;
    colorCorrectionLoadedByCode_ = false;
  }
  // Hooks go before the chain, and the chain before the checker is destroyed further down, because
  // the flares free their IDs through it.
  UnhookCameras();
  ReleaseChain();
  // Unlike `ReleaseChain`, this clears whatever target the camera has.
  if (Camera* main = mainCamera_.get()) {
    main->targetTexture = nullptr;
    main->SetEnabled(true);
  }
  fullscreenMesh_ = nullptr;
  blender_.reset();
  activated_ = false;
  if (visibilityChecker_) visibilityChecker_->Destroy();
}

void PostProcessor::OnDisable() {
  // The cameras draw the flares again while the chain is off.
  if (chain_) chain_->flares->Release();
}

void PostProcessor::OnDestroy() {
  if (activated_) Cleanup();
}

// The interface pointer can't tell whether its car still exists, so a car that is also an `Object`
// is watched through `carOwner_`. Any other car must be kept alive by the caller, or replaced with
// null here. A null car gives a null cast and counts as no object.
void PostProcessor::ChangeCameraCar(IPostProcessorCar* car) {
  car_ = car;
  auto* object = dynamic_cast<Object*>(car);
  carIsObject_ = object != nullptr;
  carOwner_ = object;
}

OffscreenFlaresRenderer* PostProcessor::FlaresRenderer() const {
  return chain_ ? chain_->flares.get() : nullptr;
}

// Depth of field wins when both effects are enabled, the same order as in `RenderBlur` and
// `PreparePackAlphaConst`.
bool PostProcessor::IsMotionBlurActive() {
  return MotionBlurEffect::Active() && !DepthOfFieldEffect::Active();
}

bool PostProcessor::IsSlowMotionEffectActive() const {
  Component* scene = photoFinishScene_.get();
  return scene && photoFinish.runs && photoFinish.runs(*scene);
}

// Tests the watched object before touching `car_`, which would dangle once the car is gone.
// Without a car the speed is 0.
float PostProcessor::CarSpeedKMH() const {
  if (!car_ || (carIsObject_ && !carOwner_.get())) return 0.0f;
  return car_->SpeedKMH();
}

// Resources for the renderers

Ptr<Material> PostProcessor::CreateMaterial(const std::string& shaderName,
                                            bool isRenderToBackbuffer) {
  // A missing shader is only logged; a material is still made and the chain carries on with it.
  Ptr<Shader> shader = Shader::Find(shaderName);
  if (!shader || shader->IsStandIn()) Log::Error("Can't find shader: " + shaderName);
  auto material = New<Material>(shader);
  material->name = shaderName;
  float scaleOffset[4];
  // The vertex transform is fixed here by where the material will draw, so one made for the back
  // buffer shouldn't be used for an off-screen picture, or the reverse.
  GpuInfo::instance().GetTexScaleOffset(isRenderToBackbuffer, scaleOffset);
  material->SetVector(Snid::Get().VtxTransform,
                      {scaleOffset[0], scaleOffset[1], scaleOffset[2], scaleOffset[3]});
  materials_.push_back(material);
  return material;
}

Ptr<RenderTexture> PostProcessor::CreateCameraRenderTexture() {
  Ptr<RenderTexture> t = textures_->CreateCameraRT();
  renderTextures_.push_back(t);
  return t;
}

// Divisors become fractions of the screen: 4 and 2 give 0.25 of the width and 0.5 of the height.
// Neither may be zero.
Ptr<RenderTexture> PostProcessor::CreateRenderTexture(const std::string& name, int widthDivisor,
                                                      int heightDivisor) {
  Ptr<RenderTexture> t = textures_->CreateOffscreenRenderTexture(
      name, 1.0f / static_cast<float>(widthDivisor), 1.0f / static_cast<float>(heightDivisor));
  renderTextures_.push_back(t);
  return t;
}

// The size ignores the screen, yet these pictures are still remade with the rest when the screen
// changes size, because `ReleaseChain` empties the whole list.
Ptr<RenderTexture> PostProcessor::CreateRenderTextureFixedSize(const std::string& name, int width,
                                                               int height) {
  Ptr<RenderTexture> t = textures_->CreateOffscreenRenderTextureFixedSize(name, width, height);
  renderTextures_.push_back(t);
  return t;
}

// The first match wins, so names should be unique within a chain.
RenderTexture* PostProcessor::FindRenderTexture(const std::string& name) const {
  for (const Ptr<RenderTexture>& t : renderTextures_)
    if (t->name == name) return t.get();
  return nullptr;
}

// Leaves `destination` active; `RenderChain` puts the earlier target back once, after all its
// passes.
void PostProcessor::Blit(RenderTexture* destination, Texture* source, Material& material,
                         FilterMode filter, int pass, Mesh* mesh) {
  RenderTexture::SetActive(destination);
  BlitRenderMesh(source, material, filter, pass, mesh);
}

bool PostProcessor::Blit(RenderTargetSet& destination, Texture* source, Material& material,
                         FilterMode filter, int pass, Mesh* mesh) {
  if (!RenderTargetSet::SetActive(destination)) return false;
  BlitRenderMesh(source, material, filter, pass, mesh);
  return true;
}

void PostProcessor::BlitRenderMesh(Texture* source, Material& material, FilterMode filter, int pass,
                                   Mesh* mesh) {
  // Wipes the active target to opaque red before drawing, so nothing can be added onto existing
  // content through here, and pixels the mesh misses stay red.
  Graphics::Clear(true, true, {1, 0, 0, 1});
  // With a null source the material keeps the main texture it already has.
  if (source) MaterialSetupUtils::SetTexture(material, Snid::Get().MainTex, source, filter);
  Mesh* m = mesh ? mesh : fullscreenMesh_.get();
  if (m) Graphics::DrawMeshNow(*m, glm::mat4(1.0f), material, pass);
}

// Colour correction

PostProcessorVolume* PostProcessor::GetActivePostProcessorVolume() const {
  // The point is the car's position, else the main camera's, else the origin.
  glm::vec3 point(0);
  if (car_ && (!carIsObject_ || carOwner_.get())) {
    point = car_->Position();
  } else if (Camera* c = mainCamera_.get(); c && c->GameObject()) {
    point = c->GameObject()->Position();
  }
  return PostProcessorVolume::GetActiveVolume(point);
}

// The target settings are the active volume's if it has any, else the default asset's, else the
// built-in fallback. A volume without a colour correction therefore changes nothing.
const ColorCorrectionSettings& PostProcessor::ProcessVolumes(float dt) {
  const ColorCorrectionSettings* settings =
      defaultColorCorrection ? &defaultColorCorrection->Settings : &fallbackSettings_;
  if (PostProcessorVolume* v = GetActivePostProcessorVolume())
    if (const ColorCorrectionSettings* s = v->ColorCorrection()) settings = s;
  // Covers calls made before activation or after `Cleanup`, when there is no blender.
  if (!blender_) blender_ = std::make_unique<ColorCorrectionBlender>(*settings);
  return blender_->Blend(*settings, dt, effectsCrossFadeTime);
}

// The frame

void PostProcessor::RenderScenePreCull(Camera* camera) {
  if (!activated_ || failed_ || !IsActiveAndEnabled() || camera != mainCamera_.get()) return;
  // Pictures follow the screen: made on the first frame drawn, again when its size changes.
  glm::ivec2 size =
      RenderTexturesManager::SceneSize(RenderTexture::ScreenWidth(), RenderTexture::ScreenHeight());
  int w = size.x, h = size.y;
  // With an empty size the existing chain is kept untouched.
  if (w <= 0 || h <= 0) return;
  if (!chain_ || chain_->CameraRT()->Width() != w || chain_->CameraRT()->Height() != h) {
    // The manager must drop the size it remembers first, since `BuildChain` reads the screen size
    // from it. For example, a 1920×1080 camera picture and a new scene size of 1280×720 lead here
    // and rebuild everything.
    textures_->ForgetScreenSize();
    if (!BuildChain()) {
      ReleaseChain();
      // Stops a refused picture from being asked for again every frame.
      failed_ = true;
      return;
    }
  }
  // Light-visibility markers go into this drawing of the scene.
  chain_->flares->RequestChecks(*camera);
  // Follows `RequestChecks`, so the markers drawn include this frame's requests.
  if (visibilityChecker_)
    visibilityChecker_->RenderVisibilityMeshes(chain_->CameraRT(), camera,
                                               GameObject() ? GameObject()->Layer() : 0);
  if (isUltraQuality_) Shader::SetGlobalVector(kDepthPackAlphaConst, PreparePackAlphaConst());
}

// Picks the effect in the same order as `RenderBlur`, so the weight the scene packs into alpha
// belongs to the blur that will read it.
glm::vec4 PostProcessor::PreparePackAlphaConst() const {
  if (DepthOfFieldEffect* dof = DepthOfFieldEffect::ActiveInstance())
    return DepthOfFieldRenderer::PreparePackAlphaConst(*dof);
  if (MotionBlurEffect* mb = MotionBlurEffect::ActiveInstance())
    return MotionBlurRenderer::PreparePackAlphaConst(*mb, !IsSlowMotionEffectActive());
  return glm::vec4(0);
}

// Null means no blur this frame, and `PreCompose` is given that null. An enabled depth of field
// with no intensity also returns null, so it still keeps motion blur from running.
RenderTexture* PostProcessor::RenderBlur(Camera& camera, const SceneDownsampler::Output& scene,
                                         RenderTexture& bloom) {
  Chain& c = *chain_;
  if (!c.depthOfField || !c.motionBlur) return nullptr;
  if (DepthOfFieldEffect* dof = DepthOfFieldEffect::ActiveInstance()) {
    if (dof->EffectIntensity() <= 0.0f) return nullptr;
    return c.depthOfField->Render(*scene.colorDepth_4x4, *scene.brightpass_4x4, bloom, *dof);
  }
  if (MotionBlurEffect* mb = MotionBlurEffect::ActiveInstance()) {
    // At rest (or with time stopped) there is nothing to streak.
    if (MotionBlurRenderer::Strength(*mb, CarSpeedKMH(), static_cast<float>(Time::timeScale())) *
            mb->maxIntensity <=
        0.0f)
      return nullptr;
    return c.motionBlur->Render(*scene.colorDepth_4x2, *scene.brightpass_4x2, bloom, CarSpeedKMH(),
                                camera, *mb);
  }
  return nullptr;
}

void PostProcessor::RenderChain(Camera* camera) {
  if (!activated_ || !chain_ || !IsActiveAndEnabled() || camera != mainCamera_.get()) return;
  Chain& c = *chain_;
  RenderTexture* previous = RenderTexture::Active();
  // `emplace` ends the previous scope before it starts the next, so the named passes follow one
  // another without nesting.
  std::optional<frame_passes::Scope> pass(std::in_place, "downsampling");
  const SceneDownsampler::Output scene = c.downsampler->Render(bloomTreshold, bloomIntensity);
  pass.emplace("bloom");
  RenderTexture* bloom =
      c.bloom.Render(*scene.brightpass_4x4, bloomSaturationFactor, bloomBoost, bloomBlurSoftness);
  pass.emplace("blur");
  RenderTexture* blur = isUltraQuality_ ? RenderBlur(*camera, scene, *bloom) : nullptr;
  pass.emplace("pre-composition");
  // Has to precede the flares, which are added on top of its result.
  c.renderer.PreCompose(scene.colorDepth_4x2, blur, *bloom, VignetteEffect::ActiveInstance(),
                        CarSpeedKMH(), *camera, hdrRange, hdrLinearity);
  // Lens flares, faded by what covers their lights, are added into the pre-composition.
  pass.emplace("lens flares");
  c.flares->Render(*c.CameraRT(), c.renderer.PrecomposeRT(), *camera);
  pass.reset();
  RenderTexture::SetActive(previous);
}

void PostProcessor::RenderFinal(Camera* camera) {
  if (!activated_ || !chain_ || !IsActiveAndEnabled() || camera != quadCamera_.get()) return;
  // Runs before the debugger check, so the colour cross-fade keeps advancing while a debug view
  // replaces the final composition.
  const ColorCorrectionSettings& s = ProcessVolumes(static_cast<float>(Time::deltaTime()));
  if (debugger_ && debugger_->Render()) return;
  frame_passes::Scope pass("final composition");
  chain_->renderer.FinalCompose(s, SaturationFactor);
}
