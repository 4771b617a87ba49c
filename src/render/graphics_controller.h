#pragma once
// Sets a scene that shows cars up for the stored quality level, once: the global keyword
// "HIGH_QUALITY", fog, the track's high-quality objects and the post-processing mode. The race
// variant adds per-layer cull distances and rain on wet tracks. A fog controller writes the
// fog globals; the under-glow applier tints the scene's light probes with the cars' glow.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/light.h"
#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "render/post/post_processor_car.h"
#include "wire/Surface.h"

class Camera;
struct DataNode;
class ParseContext;
class SceneObject;
class MeshRenderer;
class PostProcessor;
class RainController;

struct FogSettings {
  glm::vec4 FogColor{0, 0, 0, 1};
  float FogMinDistance = 0;
  float FogMaxDistance = 1000;
  float FogHeightKoef = 0;
  float FogMaxKoef = 1;
  static bool ParseData(const DataNode& node, FogSettings& out, ParseContext& ctx);
};

class FogController : public Component {
  REFLECTED;

 public:
  FogSettings originalSettings;
  FogSettings rainSettings;

  void Init(Camera* camera, std::optional<wire::Surface> surface);
  void OnDisable() override;
  void OnDestroy() override;
  const FogSettings* CurrentSettings() const { return current_; }

 private:
  void WriteGlobals();
  Ref<Camera> mainCamera_;
  glm::vec3 startCameraPosition_{0};
  const FogSettings* current_ = nullptr;
};

class GraphicsController : public Component {
  REFLECTED;

 public:
  static constexpr const char* kLightProbeMultiplier = "_LightProbeMultiplier";
  static constexpr const char* kHighQuality = "HIGH_QUALITY";
  // The car shaders' pass that draws the inside of the car shells: off (`PassSwitch`) while a
  // race at Low leaves it out, drawn in a race at the other levels only for a car that spans
  // at least `kCarShellInsideSmallestShare` of the picture's height, on in every other scene.
  static constexpr const char* kCarShellInsidePass = "Inside";
  static constexpr float kCarShellInsideSmallestShare = 0.45f;
  // A race car above Low draws its body with the cheaper model below the first share of the
  // picture's height, and with the full one again from the second.
  static constexpr float kCheaperCarBelowShare = 0.42f;
  static constexpr float kFullCarFromShare = 0.48f;

  Ref<FogController> fogController;
  Ref<Camera> quadCamera;
  Ref<Camera> mainCamera;
  Ref<Light> runtimeDirectionalLight;
  // The scene's post-processing chain (optional: the scene then draws without it).
  Ref<PostProcessor> postProcessor;

  void Awake() override;
  void OnEnable() override;

  // Sets the scene up by the stored level; only the first call does anything.
  virtual void Init(SceneObject* carContainer, std::optional<wire::Surface> surface,
                    IPostProcessorCar* car);
  // Post-processing follows another car (a replay switching cars).
  void ChangeCameraCar(IPostProcessorCar* car);
  bool Initialized() const { return initialized_; }

 protected:
  virtual void InitLow();
  void InitMedium(std::optional<wire::Surface> surface);
  void InitHigh(std::optional<wire::Surface> surface);
  // Whether enabling the component sets the scene up by itself.
  virtual bool InitOnEnable() const { return true; }

 private:
  bool initialized_ = false;
};

class CarShowroomGraphicsController : public GraphicsController {
  REFLECTED;

 protected:
  void InitLow() override;
};

struct LayerCullDistance {
  std::string layerName;
  int cullDistance = 0;
  static bool ParseData(const DataNode& node, LayerCullDistance& out, ParseContext& ctx);
};

class RaceGraphicsController : public GraphicsController {
  REFLECTED;

 public:
  Ref<MeshRenderer> rainQuad;
  std::vector<LayerCullDistance> layerCullDistances;
  const std::vector<std::string> reflectionLayersNames{"RaceReflection", "ReflectionRenderOnly",
                                                       "ReflectionNoCull"};

  void Init(SceneObject* carContainer, std::optional<wire::Surface> surface,
            IPostProcessorCar* car) override;
  void OnFinish(const glm::vec3& finishPoint);
  void Clear();
  RainController* Rain() const;

  // The 32 distances the main camera was given (0: its far plane).
  static std::array<float, 32> CullDistances(const std::vector<LayerCullDistance>& records,
                                             const std::vector<std::string>& reflectionLayers,
                                             int qualityLevel);

 protected:
  bool InitOnEnable() const override { return false; }

 private:
  Ref<RainController> rain_;
};

// Tints the scene's baked light probes with the under-glow of the player's and the opponent's
// car, always from the original probes, and puts the originals back when it goes.
class CarUnderglowLightProbesApplier : public Component {
  REFLECTED;

 public:
  std::vector<int> playerIndexes;
  std::vector<int> opponentIndexes;
  float playerIntensity = 3.5f;
  float opponentIntensity = 3.5f;

  void Awake() override;
  void OnDestroy() override;
  void Apply(std::optional<glm::vec4> playerColor, std::optional<glm::vec4> opponentColor);

 private:
  LightProbeGroup* Group() const;
  std::vector<SphericalHarmonicsL2> original_;
};
