#pragma once
// A flat reflecting surface (a wet road, a garage floor, water).
//
// Before the main camera culls, a hidden reflection camera mirrors it in the surface's plane,
// clips away everything below the plane with an oblique near plane, and draws the layers it
// reflects into a picture at a fraction of the screen's size, published to every shader as
// "global_PlanarReflectionTex" (stored upside down: the mirror and a flip of clip space's
// vertical axis together keep the triangles' winding, so a shader reads it at the screen
// position with v turned over). With `applyHdrCompression` the picture is darkened by
// `DynamicRange` and "global_PlanarReflectionDecompressFactor" tells the shaders to brighten it
// back. The component's own object, with the surface that shows the picture, goes on the layer
// "GarageEnvironmentWater", which no reflection draws. It is switched off at the lowest quality
// level; switching it off releases the picture and the camera.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/layers.h"
#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class Camera;
class Material;
class Mesh;
class RenderTexture;
class RenderTexturesManager;
class Shader;
class StreakyLightsRenderer;

// The mirror and oblique-clip maths of the reflection camera.
namespace PlanarReflectionMath {
// The reflection about the plane (a, b, c, d): points p with a·x + b·y + c·z + d = 0 stay.
void CalculateReflectionMatrix(glm::mat4& out, const glm::vec4& plane);
// The plane through `position` with `normal` in `camera`'s space, facing `sideSign`.
glm::vec4 CameraSpacePlane(const Camera& camera, const glm::vec3& position, const glm::vec3& normal,
                           float sideSign);
// Gives `reflectionCamera` the projection of `camera` with its near plane on the surface, and
// clip space's vertical axis turned over.
void CalculateObliqueMatrix(const Camera& camera, Camera& reflectionCamera,
                            const glm::vec3& position, const glm::vec3& normal);
float Sgn(float x);
}  // namespace PlanarReflectionMath

// A mirroring sheet for a round floor: each run of rings (radius, height, strength in the
// vertex colour's alpha) is a band of flat annuli facing up, centred on the object.
namespace PlanarReflectionSurface {
Ptr<Mesh> Rings(const std::vector<std::vector<glm::vec3>>& runs, int steps);
}  // namespace PlanarReflectionSurface

class PlanarReflection : public Component {
  REFLECTED;

 public:
  static constexpr float DynamicRange = 8.0f;
  static constexpr const char* kReflectionTex = "global_PlanarReflectionTex";
  static constexpr const char* kDecompressFactor = "global_PlanarReflectionDecompressFactor";

  // The layer only the reflection camera draws (its HDR quad, the streaks).
  struct Layers {
    static int ReflectionRenderOnly();
  };

  float resolutionFactor = 0.5f;
  // In data, a list of layer names; empty reflects every layer. The water layers never.
  std::vector<std::string> reflectLayerNames;
  std::uint32_t reflectLayers = ::Layers::kEverything;
  // The plane lies this far below the object.
  float offsetY = 0.5f;
  // How far the reflection reaches, in metres (0: as far as the camera sees). A wet road
  // mirrors what is near; far scenery would cost as much again for a few pixels.
  float maxDistance = 0;
  bool applyHdrCompression = false;
  // The camera whose view is mirrored; unset, the scene's main camera (as race cameras take
  // turns).
  Ref<Camera> reflectedCamera;
  // Light streaks drawn into the reflection (none: no streaks).
  Ref<StreakyLightsRenderer> streakyLightsRenderer;
  // The mirroring surface drawn over what lies at the plane (a wet road's sheen): a flat strip
  // of `surfaceSize` metres (along x, along z) centred at `surfaceCenter` in the object's
  // frame, drawn with `surfaceMaterial`, which reads the picture. Without a material the object
  // keeps an empty mesh and the scene's own shaders read the picture.
  std::string surfaceMaterial;
  glm::vec2 surfaceSize{0, 0};
  glm::vec3 surfaceCenter{0, 0, 0};

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // The render step for `camera`, run from its pre-cull hook.
  void HandlePreCull(Camera* camera);
  // Sets the reflection camera up for the camera drawing now (Camera::Current).
  void PrepareRender(const glm::vec3& planePosition, const glm::vec3& planeNormal);
  virtual void UpdateCameraModes(const Camera& source, Camera& destination);
  void ProcessHdr(Camera& camera);
  void ProcessStreakyLights(Camera& camera);

  void UpdateReflectionResources();
  void SetLayerMasks();
  // A reflection of "ReflectionCar" draws the race cars' cheaper models in place of the cars'
  // own layers where the quality asks for them, and the cars themselves elsewhere.
  void SelectCarLayers();
  void ValidateMeshRenderer();
  void UpdateEditorParameters();

  Camera* ReflectionCamera() const;
  RenderTexture* ReflectionTexture() const { return reflectionTexture_.get(); }
  // The camera whose pre-cull hook runs the render step.
  Camera* HookedCamera() const { return hooked_.get(); }

 private:
  Camera* MirroredCamera() const;
  void CreateRenderTexture();
  void CreateReflectionCamera();
  void Hook(Camera* camera);
  void Release();

  Ptr<RenderTexturesManager> renderTexturesManager_;
  Ptr<RenderTexture> reflectionTexture_;
  Ptr<SceneObject> reflectionCameraObject_;
  Ptr<Mesh> fullscreenQuad_;
  Ptr<Material> hdrCompressMaterial_;
  Ref<Camera> hooked_;
};
