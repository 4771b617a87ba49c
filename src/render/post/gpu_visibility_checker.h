#pragma once
// How much of a light the scene leaves uncovered, measured on the GPU with no read-back.
//
// A lens flare takes a visibility ID once, then each frame projects its light (`FastTransform`)
// and asks for a check at that screen point. Three passes follow:
// - the marker pass stamps a faint 8×8 checker pattern at each point, at the point's depth, as
//   part of the scene camera's own drawing, so the scene's depth test hides what is covered;
// - the visibility pass reads each stamp back out of the finished scene picture into one texel
//   of a 128×8 visibility map (one per ID), eased towards it from the previous frame's map;
// - the colour pass fills a 128×16 colour map, each entry a colour weighted by the visibility of
//   the ID it follows; flare shaders sample it at `GetColorMapTexcoord`.
// IDs not requested in a frame are read outside the picture and fade out.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/texture.h"
#include "engine/runtime/object.h"

class Camera;
class DynamicMesh;
class Material;
class PostProcessor;
class RenderTexture;

// 2D transforms as (scale x, scale y, offset x, offset y).
namespace PixelToPixel {
// Pixels of a width × height target to clip space (y up under OpenGL coordinates, else down).
glm::vec4 PixelToClipSpace(float width, float height);
glm::vec4 TexelToTexcoord(float width, float height);
// t1 then t2.
glm::vec4 CombineTransforms(const glm::vec4& t1, const glm::vec4& t2);
glm::vec2 ApplyTransform(const glm::vec4& t, float x, float y);
inline glm::vec2 ApplyTransform(const glm::vec4& t, const glm::vec2& v) {
  return ApplyTransform(t, v.x, v.y);
}
}  // namespace PixelToPixel

class GpuVisibilityChecker {
 public:
  static constexpr int VisibilityIdMaxCount = 1024;
  static constexpr int ColorMapMaxCount = 2048;
  static constexpr int VisibilityMapWidth = 128;
  static constexpr int VisibilityMapHeight = 8;
  static constexpr int ColorMapWidth = 128;
  static constexpr int ColorMapHeight = 16;
  static constexpr int PatternTextureSize = 8;
  static constexpr float PatternTextureSizeHalf = 4.0f;
  static constexpr float PatternUvOffset = -3.0f;
  static constexpr const char* kIdLimitExceeded = "Lens flares visibilityID limit exceeded";

  // Visibility IDs, shared by every checker for the whole process: the lowest free one, or -1
  // (logged) when all are taken. Freeing sets the caller's variable to -1 whatever it held.
  static int AllocateVisibilityID();
  static void FreeVisibilityID(int& visibilityId);

  GpuVisibilityChecker();
  ~GpuVisibilityChecker();

  // Builds the passes and caches the camera's transform and size.
  void Activate(PostProcessor* postProcessor, Camera* camera);
  // Takes the camera's transform and size again: the camera moves, and its target is the scene
  // picture only once the chain has made it. Run before a frame's requests.
  void UpdateCameraTransform();
  void Destroy();
  bool IsActive() const { return markerMaterial_ != nullptr; }

  float VisibilityFactor() const { return visibilityFactor_; }
  void SetVisibilityFactor(float f) { visibilityFactor_ = f; }

  // A world point in pixels (z the depth the marker is drawn at) and in the viewport (0..1,
  // z the distance); a point at or behind the camera is (-100, -100).
  void FastTransform(glm::vec3& screen, glm::vec3& viewport, const glm::vec3& world) const;
  // Asks for `screen` (rounded in place, halves to even) to be checked in the coming frame.
  void RequestVisibilityCheck(glm::vec3& screen, int visibilityId);
  // Queues this frame's markers on the scene camera; requests are then cleared.
  void RenderVisibilityMeshes(RenderTexture* sceneImage, Camera* sceneCamera, int layer);
  // Draw into the active render target: the visibility map of this frame, then the colour map.
  void UpdateVisibilityTexture(RenderTexture* sceneImage, Texture* previousVisibilityMap);
  void UpdateColorTexture(Texture* visibilityMap);

  glm::vec2 GetVisibilityIdTexcoord(int visibilityId) const;
  glm::vec2 GetColorMapTexcoord(int entry) const;
  // Which ID each colour entry follows (kept until changed) and the colours of the next update.
  void SetVisibilityIdForColorPass(std::span<const int> visibilityIds, int length);
  void SetColorsForColorPass(std::span<const Color32> colors);

  // The visibility pass's time factor: 1 outside play mode, else dt / (time scale × 0.1).
  static float TimeFactor(bool playing, float deltaTime, float timeScale);

  // For tests: what the passes hold.
  int VisibilityCheckCount() const { return checkCount_; }
  std::span<const glm::vec3> MarkerVertices() const { return markerVertices_; }
  std::span<const glm::vec2> VisibilityTexcoords() const { return visTexcoord_; }
  std::span<const glm::vec2> ColorTexcoords() const { return colorTexcoord_; }
  std::span<const glm::vec4> Colors() const { return colors_; }
  Material* MarkerMaterial() const { return markerMaterial_.get(); }
  Material* VisibilityMaterial() const { return visibilityMaterial_.get(); }
  static Ptr<Texture2D> CreatePatternTexture();
  // The pattern's texels, row by row from the bottom.
  static std::vector<Color32> PatternPixels();

 private:
  void BuildColorPass();
  void BuildVisibilityPass();
  void BuildMarkerPass();

  PostProcessor* postProcessor_ = nullptr;
  Ref<Camera> camera_;
  glm::mat4 cameraMatrix_{1.0f};
  float pixelWidth_ = 0, pixelHeight_ = 0;

  // Marker pass: four vertices per ID, at the origin when unused.
  Ptr<Texture2D> pattern_;
  Ptr<Material> markerMaterial_;
  std::unique_ptr<DynamicMesh> markerMesh_;
  std::vector<glm::vec3> markerVertices_;
  int checkCount_ = 0;
  RenderTexture* markerSceneImage_ = nullptr;

  // Visibility pass: per ID the pixel to read and its texel in the visibility map. Each ID is
  // one texel-sized quad (four vertices) so the texel is covered exactly.
  Ptr<Material> visibilityMaterial_;
  std::unique_ptr<DynamicMesh> visibilityMesh_;
  std::vector<glm::vec2> visTexcoord_;           // per ID
  std::vector<glm::vec2> visTexcoordVertices_;   // per vertex
  std::vector<glm::vec2> visibilityIdTexcoord_;  // per ID
  RenderTexture* visibilitySceneImage_ = nullptr;
  float visibilityFactor_ = 1.0f;

  // Colour pass: per entry its texel in the colour map, the visibility texel it follows and its
  // colour.
  Ptr<Material> colorMaterial_;
  std::unique_ptr<DynamicMesh> colorMesh_;
  std::vector<glm::vec2> colorSampleTexcoord_;
  std::vector<glm::vec2> colorTexcoord_;  // per entry
  std::vector<glm::vec4> colors_;         // per entry
  std::vector<glm::vec2> colorTexcoordVertices_;
  std::vector<glm::vec4> colorVertices_;
  int texcoordSize_ = 0, colorsSize_ = 0;
};
