#include "render/post/post_processor.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "core/injector.h"
#include "core/log.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "race/drag_race_environment.h"
#include "render/post/depth_of_field_renderer.h"
#include "render/post/gaussian_blur_renderer.h"
#include "render/post/gpu_visibility_checker.h"
#include "render/post/motion_blur_renderer.h"
#include "render/post/offscreen_flares_renderer.h"
#include "render/post/post_processor_car.h"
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
        FIELD(hdrLinearity), FIELD(defaultColorCorrection), FIELD(effectsCrossFadeTime),
        FIELD(SaturationFactor));

float DepthOfFieldEffect::GaussianBlurRadius() const {
  return DepthOfFieldRenderer::GaussianBlurRadius(circleOfConfusionRadius);
}

float DepthOfFieldEffect::EffectIntensity() const {
  return DepthOfFieldRenderer::EffectIntensity(circleOfConfusionRadius);
}

namespace {

glm::vec4 TexelSize(const RenderTexture& t) {
  return {1.0f / static_cast<float>(std::max(t.Width(), 1)),
          1.0f / static_cast<float>(std::max(t.Height(), 1)), 0.0f, 0.0f};
}

}  // namespace

// The pictures and materials of one activation at one screen size.
struct PostProcessor::Chain {
  // Scene picture and composition.
  Ptr<RenderTexture> cameraRT, precomposeRT;
  Ptr<Material> precompose, finalCompose;
  MaterialKeywordWrapper precomposeBlur;
  FilterMode cameraRtFilterMode = FilterMode::Point;
  // Downsampling: bloom-only has the 4×4 bright pass; bloom-and-depth all four.
  Ptr<RenderTexture> colorDepth4x2, brightpass4x2, colorDepth4x4, brightpass4x4;
  Ptr<Material> downsample4x4Simple, downsample4x2, downsample2x2Simple;
  MaterialKeywordWrapper motionBlurSwitch, depthOfFieldSwitch;
  // Bloom.
  Ptr<RenderTexture> bloom0, bloom1;
  Ptr<Material> bloomDownsample;
  std::unique_ptr<GaussianBlurRenderer> bloomBlur;
  // Bloom-and-depth mode's blur: depth of field or motion blur, one a frame.
  std::unique_ptr<DepthOfFieldRenderer> depthOfField;
  std::unique_ptr<MotionBlurRenderer> motionBlur;
  // The lens flares and the visibility checker's maps.
  std::unique_ptr<OffscreenFlaresRenderer> flares;
};

PostProcessor::PostProcessor() = default;
// The flares free their IDs through the checker, which goes after them.
PostProcessor::~PostProcessor() {
  chain_.reset();
}

// Activation

void PostProcessor::Activate(Camera* mainCamera, Camera* quadCamera, IPostProcessorCar* car,
                             bool isUltra) {
  if (activated_) Cleanup();
  textures_ = DependencyInjector::Resolve<RenderTexturesManager>();
  dragRaceEnvironment_ = DragRaceEnvironment::Find();
  ChangeCameraCar(car);
  fullscreenMesh_ = FullscreenTriangle::Create("FullscreenTriangle");
  isUltraQuality_ = isUltra;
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
  if (!visibilityChecker_) visibilityChecker_ = std::make_unique<GpuVisibilityChecker>();
  visibilityChecker_->Activate(this, mainCamera);
  failed_ = false;
  activated_ = true;
  HookCameras();
  SetEnabled(true);
  Shader::EnableKeyword(isUltra ? kBloomAndDepth : kBloomOnly);
  Shader::DisableKeyword(isUltra ? kBloomOnly : kBloomAndDepth);
}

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

bool PostProcessor::BuildChain() {
  ReleaseChain();
  RenderTexturesManager& m = *textures_;
  if (m.ScreenWidth() <= 0 || m.ScreenHeight() <= 0) return false;
  chain_ = std::make_unique<Chain>();
  Chain& c = *chain_;
  const Snid& id = Snid::Get();
  // The scene's picture and the composition.
  c.cameraRT = CreateCameraRenderTexture();
  if (!c.cameraRT->Create()) {
    Log::Warning("The device refused the camera picture: post-processing is off");
    return false;
  }
  c.precomposeRT = isUltraQuality_ ? CreateRenderTexture("Precomposed_4x2", 4, 2)
                                   : CreateRenderTexture("Precomposed_4x4", 4, 4);
  c.cameraRtFilterMode = c.cameraRT->Width() == RenderTexture::ScreenWidth() &&
                                 c.cameraRT->Height() == RenderTexture::ScreenHeight()
                             ? FilterMode::Point
                             : FilterMode::Bilinear;
  c.precompose = CreateMaterial("Postprocess/PreCompose", false);
  c.finalCompose = CreateMaterial("Postprocess/Compose", true);
  if (c.cameraRtFilterMode == FilterMode::Point) c.finalCompose->EnableKeyword("CAMERA_RT_EXACT");
  c.precomposeBlur = MaterialKeywordWrapper(c.precompose, "_BLUR", false);
  // Downsampling.
  if (isUltraQuality_) {
    c.colorDepth4x2 = CreateRenderTexture("ColorDepth_4x2", 4, 2);
    c.brightpass4x2 = CreateRenderTexture("BrightPass_4x2", 4, 2);
    c.colorDepth4x4 = CreateRenderTexture("ColorDepth_4x4", 4, 4);
    c.brightpass4x4 = CreateRenderTexture("BrightPass_4x4", 4, 4);
    c.downsample4x2 = CreateMaterial("Postprocess/Downsample_4x2", false);
    c.downsample4x2->SetVector(id.TexelSize, TexelSize(*c.cameraRT));
    c.downsample2x2Simple = CreateMaterial("Postprocess/Downsample_2x2_Simple", false);
    c.downsample2x2Simple->SetVector(id.TexelSize, TexelSize(*c.brightpass4x2));
    c.motionBlurSwitch = MaterialKeywordWrapper(c.downsample4x2, "MOTION_BLUR", false);
    c.depthOfFieldSwitch = MaterialKeywordWrapper(c.downsample2x2Simple, "DEPTH_OF_FIELD", false);
    c.depthOfField = std::make_unique<DepthOfFieldRenderer>();
    c.depthOfField->Activate(*this);
    c.motionBlur = std::make_unique<MotionBlurRenderer>();
    c.motionBlur->Activate(*this);
  } else {
    c.brightpass4x4 = CreateRenderTexture("BrightPass_4x4", 4, 4);
    c.downsample4x4Simple = CreateMaterial("Postprocess/Downsample_4x4_Simple", false);
    c.downsample4x4Simple->SetVector(id.TexelSize, TexelSize(*c.cameraRT));
  }
  // Bloom, 128 lines high whatever the screen.
  constexpr int kBloomHeight = 128;
  int w = RenderTexture::ScreenWidth(), h = std::max(RenderTexture::ScreenHeight(), 1);
  int bloomWidth = std::max(w * kBloomHeight / h, 1);
  c.bloom0 = CreateRenderTextureFixedSize("Bloom0_tinyRes", bloomWidth, kBloomHeight);
  c.bloom1 = CreateRenderTextureFixedSize("Bloom1_tinyRes", bloomWidth, kBloomHeight);
  c.bloomDownsample = CreateMaterial("Postprocess/Downsample_8x4_bloom", false);
  c.bloomDownsample->SetVector(id.TexelSize, TexelSize(*c.bloom0));
  c.bloomBlur = std::make_unique<GaussianBlurRenderer>(*this, 9);
  // The lens flares with the visibility checker's maps.
  c.flares = std::make_unique<OffscreenFlaresRenderer>();
  c.flares->Activate(*this, visibilityChecker_.get());
  if (Camera* main = mainCamera_.get()) main->targetTexture = c.cameraRT;
  return true;
}

void PostProcessor::ReleaseChain() {
  if (Camera* main = mainCamera_.get())
    if (chain_ && main->targetTexture == chain_->cameraRT) main->targetTexture = nullptr;
  chain_.reset();
  materials_.clear();
  for (const Ptr<RenderTexture>& t : renderTextures_)
    RenderTexturesManager::ReleaseRenderTexture(t.get());
  renderTextures_.clear();
}

void PostProcessor::Deactivate() {
  SetEnabled(false);
  Shader::DisableKeyword(kBloomOnly);
  Shader::DisableKeyword(kBloomAndDepth);
  Shader::SetGlobalVector(kDepthPackAlphaConst, glm::vec4(0));
  // Without the chain the main camera draws to the screen itself.
  if (Camera* main = mainCamera_.get())
    if (chain_ && main->targetTexture == chain_->cameraRT) main->targetTexture = nullptr;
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
  UnhookCameras();
  ReleaseChain();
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

void PostProcessor::ChangeCameraCar(IPostProcessorCar* car) {
  car_ = car;
  auto* object = dynamic_cast<Object*>(car);
  carIsObject_ = object != nullptr;
  carOwner_ = object;
}

OffscreenFlaresRenderer* PostProcessor::FlaresRenderer() const {
  return chain_ ? chain_->flares.get() : nullptr;
}

Camera* PostProcessor::GetCamera() const {
  return mainCamera_.get();
}

bool PostProcessor::IsMotionBlurActive() {
  return MotionBlurEffect::Active() && !DepthOfFieldEffect::Active();
}

bool PostProcessor::IsSlowMotionEffectActive() const {
  DragRaceEnvironment* e = dragRaceEnvironment_.get();
  return e && e->IsPhotoFinish();
}

float PostProcessor::CarSpeedKMH() const {
  if (!car_ || (carIsObject_ && !carOwner_.get())) return 0.0f;
  return car_->SpeedKMH();
}

// Resources for the renderers

Ptr<Material> PostProcessor::CreateMaterial(const std::string& shaderName,
                                            bool isRenderToBackbuffer) {
  Ptr<Shader> shader = Shader::Find(shaderName);
  if (!shader || shader->IsStandIn()) Log::Error("Can't find shader: " + shaderName);
  auto material = New<Material>(shader);
  material->name = shaderName;
  float scaleOffset[4];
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

Ptr<RenderTexture> PostProcessor::CreateRenderTexture(const std::string& name, int widthDivisor,
                                                      int heightDivisor) {
  Ptr<RenderTexture> t = textures_->CreateOffscreenRenderTexture(
      name, 1.0f / static_cast<float>(widthDivisor), 1.0f / static_cast<float>(heightDivisor));
  renderTextures_.push_back(t);
  return t;
}

Ptr<RenderTexture> PostProcessor::CreateRenderTextureFixedSize(const std::string& name, int width,
                                                               int height) {
  Ptr<RenderTexture> t = textures_->CreateOffscreenRenderTextureFixedSize(name, width, height);
  renderTextures_.push_back(t);
  return t;
}

RenderTexture* PostProcessor::FindRenderTexture(const std::string& name) const {
  for (const Ptr<RenderTexture>& t : renderTextures_)
    if (t->name == name) return t.get();
  return nullptr;
}

void PostProcessor::Blit(RenderTexture* destination, Texture* source, Material& material,
                         FilterMode filter, int pass, Mesh* mesh) {
  RenderTexture::SetActive(destination);
  BlitRenderMesh(source, material, filter, pass, mesh);
}

void PostProcessor::BlitRenderMesh(Texture* source, Material& material, FilterMode filter, int pass,
                                   Mesh* mesh) {
  Graphics::Clear(true, true, {1, 0, 0, 1});
  if (source) {
    if (source->Filter() != filter) source->SetFilter(filter);
    material.SetTexture(Snid::Get().MainTex, Ptr<Texture>(source));
  }
  Mesh* m = mesh ? mesh : fullscreenMesh_.get();
  if (m) Graphics::DrawMeshNow(*m, glm::mat4(1.0f), material, pass);
}

// Colour correction

PostProcessorVolume* PostProcessor::GetActivePostProcessorVolume() const {
  glm::vec3 point(0);
  if (car_ && (!carIsObject_ || carOwner_.get())) {
    point = car_->Position();
  } else if (Camera* c = mainCamera_.get(); c && c->GameObject()) {
    point = c->GameObject()->Position();
  }
  return PostProcessorVolume::GetActiveVolume(point);
}

const ColorCorrectionSettings& PostProcessor::ProcessVolumes(float dt) {
  const ColorCorrectionSettings* settings =
      defaultColorCorrection ? &defaultColorCorrection->Settings : &fallbackSettings_;
  if (PostProcessorVolume* v = GetActivePostProcessorVolume())
    if (const ColorCorrectionSettings* s = v->ColorCorrection()) settings = s;
  if (!blender_) blender_ = std::make_unique<ColorCorrectionBlender>(*settings);
  return blender_->Blend(*settings, dt, effectsCrossFadeTime);
}

// The frame

void PostProcessor::RenderScenePreCull(Camera* camera) {
  if (!activated_ || failed_ || !IsActiveAndEnabled() || camera != mainCamera_.get()) return;
  // Pictures follow the screen: made on the first frame drawn, again when its size changes.
  int w = RenderTexturesManager::AdjustOffscreenDimension(RenderTexture::ScreenWidth());
  int h = RenderTexturesManager::AdjustOffscreenDimension(RenderTexture::ScreenHeight());
  if (w <= 0 || h <= 0) return;
  if (!chain_ || chain_->cameraRT->Width() != w || chain_->cameraRT->Height() != h) {
    textures_->ForgetScreenSize();
    if (!BuildChain()) {
      ReleaseChain();
      failed_ = true;
      return;
    }
  }
  // Light-visibility markers go into this drawing of the scene.
  chain_->flares->RequestChecks(*camera);
  if (visibilityChecker_)
    visibilityChecker_->RenderVisibilityMeshes(chain_->cameraRT.get(), camera,
                                               GameObject() ? GameObject()->Layer() : 0);
  if (isUltraQuality_) Shader::SetGlobalVector(kDepthPackAlphaConst, PreparePackAlphaConst());
}

glm::vec4 PostProcessor::PreparePackAlphaConst() const {
  if (DepthOfFieldEffect* dof = DepthOfFieldEffect::ActiveInstance())
    return DepthOfFieldRenderer::PreparePackAlphaConst(*dof);
  if (MotionBlurEffect* mb = MotionBlurEffect::ActiveInstance())
    return MotionBlurRenderer::PreparePackAlphaConst(*mb, !IsSlowMotionEffectActive());
  return glm::vec4(0);
}

RenderTexture* PostProcessor::RenderBlur(Camera& camera) {
  Chain& c = *chain_;
  if (!c.depthOfField || !c.motionBlur) return nullptr;
  if (DepthOfFieldEffect* dof = DepthOfFieldEffect::ActiveInstance()) {
    if (dof->EffectIntensity() <= 0.0f) return nullptr;
    return c.depthOfField->Render(*c.colorDepth4x4, *c.brightpass4x4, *c.bloom0, *dof);
  }
  if (MotionBlurEffect* mb = MotionBlurEffect::ActiveInstance()) {
    // At rest (or with time stopped) there is nothing to streak.
    if (MotionBlurRenderer::Strength(*mb, CarSpeedKMH(), static_cast<float>(Time::timeScale())) *
            mb->maxIntensity <=
        0.0f)
      return nullptr;
    return c.motionBlur->Render(*c.colorDepth4x2, *c.brightpass4x2, *c.bloom0, CarSpeedKMH(),
                                camera, *mb);
  }
  return nullptr;
}

void PostProcessor::RenderChain(Camera* camera) {
  if (!activated_ || !chain_ || !IsActiveAndEnabled() || camera != mainCamera_.get()) return;
  Chain& c = *chain_;
  const Snid& id = Snid::Get();
  RenderTexture* previous = RenderTexture::Active();
  // Downsampling: the bright pass (and in bloom-and-depth mode the scene at a quarter).
  if (isUltraQuality_) {
    c.motionBlurSwitch.set_enabled(IsMotionBlurActive());
    c.depthOfFieldSwitch.set_enabled(DepthOfFieldEffect::Active());
    c.downsample4x2->SetFloat(id.BloomThreshold, bloomTreshold);
    c.downsample4x2->SetFloat(id.BloomIntensity, bloomIntensity * 0.25f);
    Blit(c.colorDepth4x2.get(), c.cameraRT.get(), *c.downsample4x2, FilterMode::Point, 0);
    Blit(c.brightpass4x2.get(), c.cameraRT.get(), *c.downsample4x2, FilterMode::Point, 1);
    c.downsample2x2Simple->SetTexture(id.BrightpassTex, c.brightpass4x2);
    Blit(c.colorDepth4x4.get(), c.colorDepth4x2.get(), *c.downsample2x2Simple, FilterMode::Bilinear,
         0);
    Blit(c.brightpass4x4.get(), c.colorDepth4x2.get(), *c.downsample2x2Simple, FilterMode::Bilinear,
         1);
  } else {
    c.downsample4x4Simple->SetFloat(id.BloomThreshold, bloomTreshold);
    c.downsample4x4Simple->SetFloat(id.BloomIntensity, bloomIntensity * 0.25f);
    Blit(c.brightpass4x4.get(), c.cameraRT.get(), *c.downsample4x4Simple, FilterMode::Bilinear);
  }
  // Bloom: the bright pass at 128 lines, blurred twice.
  c.bloomDownsample->SetFloat(id.BloomSaturationFactor, bloomSaturationFactor);
  Blit(c.bloom0.get(), c.brightpass4x4.get(), *c.bloomDownsample, FilterMode::Bilinear);
  c.bloomBlur->ApplyBlur(*this, *c.bloom0, *c.bloom1, *c.bloom0, bloomBlurSoftness, bloomBoost,
                         true);
  RenderTexture* blur = isUltraQuality_ ? RenderBlur(*camera) : nullptr;
  // Pre-composition: bloom, tone curve and vignette at low resolution.
  if (VignetteEffect* v = VignetteEffect::ActiveInstance()) {
    float i =
        v->intensityOverSpeed.Keys().empty() ? 1.0f : v->intensityOverSpeed.Evaluate(CarSpeedKMH());
    float f = 0.0f;
    if (SceneObject* o = camera->GameObject()) f = std::abs(o->Forward().x);
    float b = v->beginRadius, e = v->expandRadius;
    float span = (b + e) * (b + e) - b * b;
    float k = span != 0.0f ? f * i * v->color.a / span : 0.0f;
    c.precompose->SetVector(id.VignetteConst, {k, -k * b * b, 0, 0});
    c.precompose->SetVector(id.VignetteColor, v->color);
  } else {
    c.precompose->SetVector(id.VignetteConst, glm::vec4(0));
    c.precompose->SetVector(id.VignetteColor, {0, 0, 0, 1});
  }
  c.precomposeBlur.set_enabled(blur != nullptr);
  if (blur) c.precompose->SetTexture(id.BlurTex, Ptr<Texture>(blur));
  const float r = hdrRange != 0.0f ? hdrRange : 1.0f, l = hdrLinearity;
  const float x = -1.0f / (r * r) + (1.0f / (r * r)) * l;
  const float y = 2.0f / r + (1.0f - 2.0f / r) * l;
  c.precompose->SetVector(id.HdrConst, {x, y, r, 0});
  c.bloom0->SetFilter(FilterMode::Bilinear);
  c.precompose->SetTexture(id.BloomTex, c.bloom0);
  Blit(c.precomposeRT.get(), isUltraQuality_ ? c.colorDepth4x2.get() : nullptr, *c.precompose,
       FilterMode::Point);
  // Lens flares, faded by what covers their lights, are added into the pre-composition.
  c.flares->Render(*c.cameraRT, c.precomposeRT.get(), *camera);
  RenderTexture::SetActive(previous);
}

void PostProcessor::RenderFinal(Camera* camera) {
  if (!activated_ || !chain_ || !IsActiveAndEnabled() || camera != quadCamera_.get()) return;
  Chain& c = *chain_;
  const Snid& id = Snid::Get();
  const ColorCorrectionSettings& s = ProcessVolumes(static_cast<float>(Time::deltaTime()));
  const float sat = s.saturation * SaturationFactor;
  const glm::vec4 &shadow = s.shadowColor, &highlight = s.highlightColor;
  c.finalCompose->SetVector(id.ColorCorrectionConst1,
                            {sat * (shadow.r + 0.5f), sat * (shadow.g + 0.5f),
                             sat * (shadow.b + 0.5f), 2.0f * s.splitToningBalance - 1.0f});
  c.finalCompose->SetVector(id.ColorCorrectionConst2,
                            {sat * (highlight.r - shadow.r), sat * (highlight.g - shadow.g),
                             sat * (highlight.b - shadow.b), 1.0f - sat});
  c.precomposeRT->SetFilter(FilterMode::Bilinear);
  c.finalCompose->SetTexture(id.PreComposeTex, c.precomposeRT);
  Blit(nullptr, c.cameraRT.get(), *c.finalCompose, c.cameraRtFilterMode);
}
