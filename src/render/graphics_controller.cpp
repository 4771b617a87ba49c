#include "render/graphics_controller.h"

#include <glm/mat4x4.hpp>

#include "core/log.h"
#include "core/settings/options.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/pass_switch.h"
#include "engine/render/property_block.h"
#include "engine/render/shader.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "render/batching/car_detail_level.h"
#include "render/location_render_settings.h"
#include "render/post/post_processor.h"
#include "render/quality_settings.h"
#include "render/render_layers.h"
#include "render/weather/rain_controller.h"
#include "ui/scene_extensions.h"

REFLECT(FogController, Component, FIELD(originalSettings), FIELD(rainSettings));
REFLECT(GraphicsController, Component, OPTIONAL(fogController), FIELD(quadCamera),
        FIELD(mainCamera), OPTIONAL(runtimeDirectionalLight), OPTIONAL(postProcessor));
REFLECT(CarShowroomGraphicsController, GraphicsController);
REFLECT(RaceGraphicsController, GraphicsController, FIELD(rainQuad), FIELD(layerCullDistances));
REFLECT(CarUnderglowLightProbesApplier, Component, FIELD(playerIndexes), FIELD(opponentIndexes),
        FIELD(playerIntensity), FIELD(opponentIntensity));

namespace {

bool ReadFloat(const DataNode& node, const char* key, float& out, ParseContext& ctx) {
  const DataNode* v = node.Find(key);
  return !v || detail::ParseFloats(*v, &out, 1, ctx);
}

// The part of the resource paths of the scene's own assets: the active scene's name.
// The track part of the scene's name: a track's day and night scenes share their extras.
std::string ScenePart() {
  return SceneExtensions::CurrentRaceSceneName();
}

bool IsWet(std::optional<wire::Surface> surface) {
  return surface && *surface == wire::Surface::WET_ASPHALT;
}

}  // namespace

bool FogSettings::ParseData(const DataNode& node, FogSettings& out, ParseContext& ctx) {
  if (!node.IsMap()) return false;
  if (const DataNode* c = node.Find("FogColor"))
    if (!detail::ParseFloats(*c, &out.FogColor[0], 4, ctx)) return false;
  return ReadFloat(node, "FogMinDistance", out.FogMinDistance, ctx) &&
         ReadFloat(node, "FogMaxDistance", out.FogMaxDistance, ctx) &&
         ReadFloat(node, "FogHeightKoef", out.FogHeightKoef, ctx) &&
         ReadFloat(node, "FogMaxKoef", out.FogMaxKoef, ctx);
}

bool LayerCullDistance::ParseData(const DataNode& node, LayerCullDistance& out, ParseContext& ctx) {
  if (!node.IsMap()) return false;
  if (const DataNode* n = node.Find("layerName")) out.layerName = n->scalar;
  if (const DataNode* d = node.Find("cullDistance")) {
    int64_t v = 0;
    if (!detail::ParseInt(*d, v, ctx)) return false;
    out.cullDistance = static_cast<int>(v);
  }
  return true;
}

// Fog

void FogController::Init(Camera* camera, std::optional<wire::Surface> surface) {
  mainCamera_ = camera;
  if (camera && camera->GameObject()) startCameraPosition_ = camera->GameObject()->Position();
  current_ = IsWet(surface) ? &rainSettings : &originalSettings;
  WriteGlobals();
  SetEnabled(true);
}

void FogController::WriteGlobals() {
  if (!current_) return;
  const FogSettings& s = *current_;
  float max = s.FogMaxDistance != 0 ? s.FogMaxDistance : 1.0f;
  Shader::SetGlobalVector("FogParams",
                          {s.FogMinDistance / max, 1.0f / max, s.FogHeightKoef, s.FogMaxKoef});
  Shader::SetGlobalVector("FogColor", s.FogColor);
  // The lit shaders read the engine's fog values.
  RenderSettings::Values& rs = RenderSettings::Current();
  rs.fog = RenderSettings::FogMode::Linear;
  rs.fogColor = s.FogColor;
  rs.fogStart = s.FogMinDistance;
  rs.fogEnd = s.FogMaxDistance;
}

void FogController::OnDisable() {
  RenderSettings::Current().fog = RenderSettings::FogMode::Off;
}

void FogController::OnDestroy() {
  RenderSettings::Current().fog = RenderSettings::FogMode::Off;
  Shader::SetGlobalVector("FogColor", glm::vec4(0));
  Shader::SetGlobalVector("FogParams", glm::vec4(0));
}

// Graphics controller

void GraphicsController::Awake() {
  RenderLayers::DefineAll();
  Shader::SetGlobalFloat(kLightProbeMultiplier, 1.0f);
  Shader::SetGlobalMatrix("_ZeroMatrix", glm::mat4(0.0f));
  // Slot 0 of the location's light globals is the run-time light.
  Light* light = runtimeDirectionalLight.get();
  glm::vec4 color(0, 0, 0, 1), direction(0);
  if (light && light->GameObject()) {
    color = light->color * light->intensity;
    glm::vec3 f = light->GameObject()->Forward();
    direction = {-f.x, -f.y, -f.z, 0};
  }
  Shader::Globals().SetVector(LocationRenderSettings::GlobalLightColorId()[0], color);
  Shader::Globals().SetVector(LocationRenderSettings::GlobalLightDirectionId()[0], direction);
}

void GraphicsController::OnEnable() {
  if (InitOnEnable()) Init(nullptr, std::nullopt, nullptr);
}

void GraphicsController::Init(SceneObject* carContainer, std::optional<wire::Surface> surface,
                              IPostProcessorCar* car) {
  if (initialized_) return;
  initialized_ = true;
  ApplyQualityPreset(Options::QualityLevelIndex());
  PassSwitch::SetOff(kCarShellInsidePass, false);
  PassSwitch::SetSmallestShare(kCarShellInsidePass, 0.0f);
  CarDetailLevel::SetShares(0.0f, 0.0f);
  switch (CurrentQualityLevel()) {
    case QualityLevel::Low:
      InitLow();
      if (PostProcessor* p = postProcessor.get()) p->Deactivate();
      break;
    case QualityLevel::Medium:
      InitMedium(surface);
      if (PostProcessor* p = postProcessor.get())
        p->Activate(mainCamera.get(), quadCamera.get(), car, false);
      break;
    case QualityLevel::High:
    case QualityLevel::Ultra:
    case QualityLevel::SWPE:
    case QualityLevel::SWOPE:
      InitHigh(surface);
      if (PostProcessor* p = postProcessor.get())
        p->Activate(mainCamera.get(), quadCamera.get(), car, true);
      break;
  }
  (void)carContainer;
}

void GraphicsController::ChangeCameraCar(IPostProcessorCar* car) {
  if (PostProcessor* p = postProcessor.get()) p->ChangeCameraCar(car);
}

void GraphicsController::InitLow() {
  Shader::DisableKeyword(kHighQuality);
  // Without the post-processing chain the main camera draws to the screen itself, scaled.
  if (Camera* c = mainCamera.get()) {
    RenderScale scale = RenderScaleOf(QualityLevel::Low);
    c->renderScale = scale.fraction;
    c->renderMaxLines = scale.maxLines;
  }
  if (Camera* q = quadCamera.get()) q->GameObject()->SetActive(false);
  if (FogController* f = fogController.get()) f->SetEnabled(false);
}

void GraphicsController::InitMedium(std::optional<wire::Surface> surface) {
  Shader::EnableKeyword(kHighQuality);
  if (FogController* f = fogController.get()) f->Init(mainCamera.get(), surface);
}

void GraphicsController::InitHigh(std::optional<wire::Surface> surface) {
  InitMedium(surface);
  if (Camera* q = quadCamera.get()) q->GameObject()->SetActive(true);
  std::string path = "scenes/" + ScenePart() + "/HighQualityObjs";
  if (Resources::Exists(path + ".yaml")) {
    if (Ptr<Template> t = Resources::LoadTemplate(path)) t->Instantiate(GameObject()->Parent());
  }
}

void CarShowroomGraphicsController::InitLow() {
  GraphicsController::InitLow();
  if (Camera* c = mainCamera.get()) c->SetEnabled(true);
}

// Race

std::array<float, 32> RaceGraphicsController::CullDistances(
    const std::vector<LayerCullDistance>& records, const std::vector<std::string>& reflection,
    int level) {
  std::array<float, 32> out{};
  float scale = level == static_cast<int>(QualityLevel::Ultra)    ? 2.0f
                : level == static_cast<int>(QualityLevel::High)   ? 1.75f
                : level == static_cast<int>(QualityLevel::Medium) ? 1.5f
                                                                  : 1.0f;
  for (const LayerCullDistance& r : records) {
    int layer = Layers::NameToLayer(r.layerName);
    if (layer < 0) {
      Log::Error("Can't find layer name: " + r.layerName);
      continue;
    }
    bool isReflection = false;
    for (const std::string& name : reflection) isReflection |= name == r.layerName;
    out[static_cast<size_t>(layer)] =
        (isReflection ? 1.0f : scale) * static_cast<float>(r.cullDistance);
  }
  return out;
}

void RaceGraphicsController::Init(SceneObject* carContainer, std::optional<wire::Surface> surface,
                                  IPostProcessorCar* car) {
  if (Initialized()) return;
  GraphicsController::Init(carContainer, surface, car);
  RenderLayers::DefineAll();
  // The lowest level's race cars are small and quick on the screen: what shows of their shells'
  // inside through the windows is a few dark pixels, and drawing it costs each car's triangles
  // a second time. At the other levels it is drawn for a car seen large (the followed car under
  // way, the intro's close views) and left out for one on the start line or far ahead.
  if (CurrentQualityLevel() == QualityLevel::Low)
    PassSwitch::SetOff(kCarShellInsidePass, true);
  else
    PassSwitch::SetSmallestShare(kCarShellInsidePass, kCarShellInsideSmallestShare);
  // Above the lowest level (whose race cars are all built from the cheaper model) a race car
  // small in the picture (waiting on the start line, a rival far ahead) draws its body with the
  // cheaper model, and one seen large (the intro's close views, mostly the followed car) with
  // the full one; the gap between the two shares keeps a car from switching back and forth.
  if (CurrentQualityLevel() != QualityLevel::Low)
    CarDetailLevel::SetShares(kCheaperCarBelowShare, kFullCarFromShare);
  // The cars' reflection models are for the wet road's reflection only.
  if (Camera* c = mainCamera.get()) c->cullingMask &= ~(1u << RenderLayers::kReflectionCar);
  if (!layerCullDistances.empty())
    if (Camera* c = mainCamera.get())
      c->layerCullDistances =
          CullDistances(layerCullDistances, reflectionLayersNames, Options::QualityLevelIndex());
  MeshRenderer* quad = rainQuad.get();
  if (quad) quad->GameObject()->SetActive(false);
  if (IsWet(surface)) {
    std::string path = "scenes/" + ScenePart() + "/Rain_Scene";
    Ptr<Template> t = Resources::Exists(path + ".yaml") ? Resources::LoadTemplate(path) : nullptr;
    // Placed where the track's template puts it, then kept there under the controller.
    Ptr<SceneObject> rain = t ? t->Instantiate(nullptr) : nullptr;
    if (rain) {
      rain->SetParent(GameObject(), true);
      if (quad) quad->GameObject()->SetActive(true);
      rain_ = rain->GetComponent<RainController>();
      if (RainController* r = rain_.get()) r->Init(carContainer, postProcessor.get(), quad);
    }
  }
}

RainController* RaceGraphicsController::Rain() const {
  return rain_.get();
}

void RaceGraphicsController::OnFinish(const glm::vec3& finishPoint) {
  if (RainController* r = rain_.get()) r->OnFinish(finishPoint);
}

void RaceGraphicsController::Clear() {
  // The rain first: it gives the post-processor back its saturation.
  if (RainController* r = rain_.get()) r->Clear();
  rain_ = nullptr;
  if (PostProcessor* p = postProcessor.get()) {
    p->Cleanup();
    if (SceneObject* o = p->GameObject(); o && o != GameObject()) Destroy(o);
  }
  postProcessor = nullptr;
}

// Under-glow

LightProbeGroup* CarUnderglowLightProbesApplier::Group() const {
  SceneObject* root = GameObject() ? GameObject()->Root() : nullptr;
  return root ? root->GetComponentInChildren<LightProbeGroup>(true) : nullptr;
}

void CarUnderglowLightProbesApplier::Awake() {
  if (LightProbeGroup* g = Group()) original_ = g->probes;
}

void CarUnderglowLightProbesApplier::OnDestroy() {
  LightProbeGroup* g = Group();
  if (g && !original_.empty()) g->probes = original_;
}

void CarUnderglowLightProbesApplier::Apply(std::optional<glm::vec4> playerColor,
                                           std::optional<glm::vec4> opponentColor) {
  LightProbeGroup* g = Group();
  if (original_.empty() && g) original_ = g->probes;
  if (!g || original_.empty()) return;
  std::vector<SphericalHarmonicsL2> probes = original_;
  auto tint = [&](const std::vector<int>& indexes, const std::optional<glm::vec4>& color,
                  float intensity) {
    if (!color) return;
    glm::vec3 c = glm::vec3(*color) * 2.0f * intensity;
    for (int i : indexes)
      if (i >= 0 && i < static_cast<int>(probes.size()))
        probes[static_cast<size_t>(i)].AddDirectionalLight({0, -1, 0}, c);
  };
  tint(playerIndexes, playerColor, playerIntensity);
  tint(opponentIndexes, opponentColor, opponentIntensity);
  g->probes = std::move(probes);
}
