#pragma once
// The post-processing chain of garage and race scenes: bloom, a tone curve, a speed-dependent
// vignette and colour correction that follows post-processing volumes.
//
// Once activated, the main camera draws into an off-screen camera picture ("CameraRT") instead
// of the screen. After it has drawn, the chain derives small pictures from it (bright pass,
// bloom, a low-resolution pre-composition with the vignette); when the scene's quad camera
// draws, the final composition writes the screen once. Bloom-only mode (quality Medium) and
// bloom-and-depth mode (High and above) differ in their intermediate pictures and in the
// global keyword the scene's shaders see ("WRITE_BLOOM_ONLY", "WRITE_BLOOM_AND_DEPTH").
//
// Pictures are made at the screen's size the first time the main camera draws, and made again
// when the screen changes size. A picture the device refuses switches the chain off: the main
// camera then draws to the screen as without post-processing.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/runtime/component.h"
#include "engine/runtime/curve.h"
#include "engine/runtime/reflection.h"
#include "render/post/color_correction.h"
#include "render/post/post_processor_renderers.h"
#include "render/post/render_maths.h"

class Camera;
class GpuVisibilityChecker;
class IPostProcessorCar;
class Material;
class Mesh;
class OffscreenFlaresRenderer;
class PostProcessorDebugger;
class RenderTargetSet;
class RenderTexture;
class RenderTexturesManager;

// Effects a designer places in a scene. The last one enabled of each kind is the active one;
// disabling any component of that kind clears it.
template <class T>
class PostProcessorEffect : public Component {
 public:
  static T* ActiveInstance() { return active_.get(); }
  static bool Active() { return active_.get() != nullptr; }
  void OnEnable() override { active_ = static_cast<T*>(this); }
  void OnDisable() override { active_ = nullptr; }

 private:
  static inline Ref<T> active_;
};

class VignetteEffect : public PostProcessorEffect<VignetteEffect> {
  REFLECTED;

 public:
  glm::vec4 color{0.0754717f, 0.0635761f, 0.0f, 0.8f};
  float beginRadius = 0.238f;
  float expandRadius = 0.446f;
  // Intensity by the followed car's speed in km/h; no keys means full intensity.
  AnimationCurve intensityOverSpeed;
};

class DepthOfFieldEffect : public PostProcessorEffect<DepthOfFieldEffect> {
  REFLECTED;

 public:
  float startDistance = 5;
  float stopDistance = 20;
  float circleOfConfusionRadius = 2;
  float GaussianBlurRadius() const;
  float EffectIntensity() const;
};

class MotionBlurEffect : public PostProcessorEffect<MotionBlurEffect> {
  REFLECTED;

 public:
  float maxSpeedInKmh = 200;
  float maxIntensity = 1;
  float maxBlurRadius = 0.0272f;
  float maxDistance = 129;
  float intensityScale = 1;
};

class PostProcessor : public Component {
  REFLECTED;

 public:
  PostProcessor();
  ~PostProcessor() override;

  float bloomIntensity = 1;
  float bloomTreshold = 0.2f;
  float bloomBoost = 2;
  float bloomSaturationFactor = 1;
  float bloomBlurSoftness = 2.5f;
  float hdrRange = 2;
  float hdrLinearity = 1;
  Ptr<ColorCorrectionAsset> defaultColorCorrection;
  float effectsCrossFadeTime = 0.2f;
  // The saturation of the final picture; the rain lowers it.
  float SaturationFactor = 1;

  static constexpr const char* kBloomOnly = "WRITE_BLOOM_ONLY";
  static constexpr const char* kBloomAndDepth = "WRITE_BLOOM_AND_DEPTH";
  // The global the scene's shaders pack their blur weight into the picture's alpha with.
  static constexpr const char* kDepthPackAlphaConst = "_DepthPackAlphaConst";
  static constexpr const char* kDefaultColorCorrectionPath =
      "GameplaySettings/Postprocessing/DefaultColorCorrection";

  // The photo finish that slows the motion blur down, told by the race: `find` gives the scene
  // part that holds it when the chain is activated (null outside a drag race), `runs` whether
  // it is on now. Unset, there is none.
  struct PhotoFinish {
    std::function<Component*()> find;
    std::function<bool(const Component&)> runs;
  };
  static inline PhotoFinish photoFinish;

  // Sets the chain up; `car` may be null (the main camera's position stands in for it).
  void Activate(Camera* mainCamera, Camera* quadCamera, IPostProcessorCar* car, bool isUltra);
  // Switches the chain off and both global keywords with it.
  void Deactivate();
  // Lets go of every picture and material; the main camera draws to the screen again.
  void Cleanup();
  void ChangeCameraCar(IPostProcessorCar* car);

  static bool IsMotionBlurActive();
  bool IsSlowMotionEffectActive() const;
  // This frame's "_DepthPackAlphaConst": by the active depth-of-field effect, else the active
  // motion-blur effect, else zero.
  glm::vec4 PreparePackAlphaConst() const;
  float CarSpeedKMH() const;

  // The colour correction of this frame (after `ProcessVolumes`).
  const ColorCorrectionSettings& ProcessVolumes(float dt);
  PostProcessorVolume* GetActivePostProcessorVolume() const;

  // For the chain's renderers: what they make through here is released at clean-up.
  Ptr<Material> CreateMaterial(const std::string& shaderName, bool isRenderToBackbuffer);
  Ptr<RenderTexture> CreateCameraRenderTexture();
  Ptr<RenderTexture> CreateRenderTexture(const std::string& name, int widthDivisor,
                                         int heightDivisor);
  Ptr<RenderTexture> CreateRenderTextureFixedSize(const std::string& name, int width, int height);
  // Draws `source` through `material` into `destination` (null: the screen).
  void Blit(RenderTexture* destination, Texture* source, Material& material, FilterMode filter,
            int pass = 0, Mesh* mesh = nullptr);
  // Draws into both pictures of `destination` at once, through a pass with two outputs; false,
  // with nothing drawn, when the device refuses the pair.
  bool Blit(RenderTargetSet& destination, Texture* source, Material& material, FilterMode filter,
            int pass = 0, Mesh* mesh = nullptr);
  void BlitRenderMesh(Texture* source, Material& material, FilterMode filter, int pass = 0,
                      Mesh* mesh = nullptr);

  // The pictures made so far, by name (tests and the debug view); null when absent.
  RenderTexture* FindRenderTexture(const std::string& name) const;
  const std::vector<Ptr<RenderTexture>>& RenderTextures() const { return renderTextures_; }
  const std::vector<Ptr<Material>>& Materials() const { return materials_; }
  // The light-visibility check lens flares use; made at the first activation.
  GpuVisibilityChecker* VisibilityChecker() const { return visibilityChecker_.get(); }

  // The steps of a frame, called from the cameras' hooks (and by tests).
  void RenderScenePreCull(Camera* camera);
  void RenderChain(Camera* camera);
  void RenderFinal(Camera* camera);

  void OnDisable() override;
  void OnDestroy() override;

  // The developer's view of the chain's pictures, which replaces the final composition while its
  // mode is not None; made or dropped here, stepped through `Debugger()`.
  void SetDebugger(bool on);
  PostProcessorDebugger* Debugger() const { return debugger_.get(); }

  // The lens flares the chain draws (null before the first drawn frame).
  OffscreenFlaresRenderer* FlaresRenderer() const;

  struct Chain;

 private:
  bool BuildChain();
  RenderTexture* RenderBlur(Camera& camera, const SceneDownsampler::Output& scene,
                            RenderTexture& bloom);
  void ReleaseChain();
  void HookCameras();
  void UnhookCameras();

  Ptr<RenderTexturesManager> textures_;
  std::unique_ptr<Chain> chain_;
  Ref<Camera> mainCamera_;
  Ref<Camera> quadCamera_;
  IPostProcessorCar* car_ = nullptr;
  Ref<Object> carOwner_;  // set when the car is an object: the car reads null once it is gone
  bool carIsObject_ = false;
  bool isUltraQuality_ = false;
  bool activated_ = false;
  bool colorCorrectionLoadedByCode_ = false;
  bool failed_ = false;
  std::unique_ptr<ColorCorrectionBlender> blender_;
  ColorCorrectionSettings fallbackSettings_;
  Ptr<Mesh> fullscreenMesh_;
  std::vector<Ptr<Material>> materials_;
  std::vector<Ptr<RenderTexture>> renderTextures_;
  Ref<Component> photoFinishScene_;
  std::unique_ptr<GpuVisibilityChecker> visibilityChecker_;
  std::unique_ptr<PostProcessorDebugger> debugger_;
};
