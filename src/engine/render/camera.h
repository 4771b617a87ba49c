#pragma once
// A camera: where the scene is drawn from, into which target, with which layers.
//
// Every enabled camera draws once a frame in the order of its `depth`, into its
// `targetTexture` or the screen. Drawing culls the render components by layer mask, per-layer
// cull distance and frustum, draws the opaque queues front to back and then the transparent
// ones back to front. Hooks: `preCull` before culling (reflections, per-camera set-up),
// `preRender` after the clear, `postRender` after the last draw, and `renderImage`, which when
// it has a handler receives the finished picture and writes the camera's output (the
// post-processing chain). A disabled camera draws only through `Render()`.
//
// A camera that draws to the screen may draw the scene at a fraction of it (`renderScale`) into
// a pooled picture of its own, which is then stretched onto the screen; what is drawn after the
// cameras, such as the UI, keeps the screen's full resolution.
// Screen points and rays stay in the screen's pixels whatever the scale.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/layers.h"
#include "engine/render/material.h"
#include "engine/render/render_component.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"

enum class CameraClear : std::uint8_t { Color, Depth, Nothing };

class Camera : public Component {
  REFLECTED;

 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the height
  float depth = 0.0f;
  std::uint32_t cullingMask = Layers::kEverything;
  CameraClear clearFlags = CameraClear::Color;
  glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 viewportRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as fractions
  // Samples of the camera's own picture when it has to make one (for `renderImage`).
  int msaaSamples = 1;
  Ptr<RenderTexture> targetTexture;
  // The fraction of the screen's sides drawn when drawing to the screen, in (0, 1]; 1 draws at
  // full resolution. Ignored with a `targetTexture`. The picture is copied onto the screen, sharp
  // when the scale is the reciprocal of a whole number (each drawn pixel then covers a whole
  // block of screen pixels, the picture's last row and column cut at the screen's edges where
  // the sides are no multiples of it), bilinear otherwise.
  float renderScale = 1.0f;
  // At most this many lines are drawn (0: no limit), whatever the screen; the scale is then the
  // reciprocal of a whole number.
  int renderMaxLines = 0;
  // Per layer, the distance beyond which its objects are not drawn; 0 uses the far plane.
  std::array<float, 32> layerCullDistances{};

  // Fired when any camera begins to draw, before its `preCull`. What matters only once it is
  // seen (a shadow mesh that follows its car) brings itself up to date here rather than in
  // every frame, so that headless runs that draw nothing never pay for it.
  static Event<>& AnyCameraDrawing();

  Event<Camera*> preCull;
  Event<Camera*> preRender;
  Event<Camera*> postRender;
  // (camera, source, destination): destination null means the screen.
  Event<Camera*, RenderTexture*, RenderTexture*> renderImage;

  void OnEnable() override;
  void OnDisable() override;

  // Draws now, whether enabled or not.
  void Render();

  // Size of the target in pixels, and of the viewport within it.
  int PixelWidth() const;
  int PixelHeight() const;
  IntRect PixelRect() const;
  float Aspect() const;
  // A fixed aspect instead of the viewport's; `ResetAspect` goes back.
  void SetAspect(float aspect) { aspect_ = aspect; }

  glm::mat4 WorldToCameraMatrix() const;
  // The world-to-camera matrix of a camera at `eye` looking along `forward` with `up`.
  static glm::mat4 LookAt(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& up);
  void SetWorldToCameraMatrix(const glm::mat4& m) { view_ = m; }
  glm::mat4 ProjectionMatrix() const;
  void SetProjectionMatrix(const glm::mat4& m) { projection_ = m; }

  // Screen points are in pixels from the bottom left, with z the distance in front.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // The ray from the camera through a screen point: origin and unit direction.
  void ScreenPointToRay(const glm::vec2& screen, glm::vec3* origin, glm::vec3* direction) const;

  // Queues a mesh for this camera's next draw only (effects that belong to one camera).
  void DrawMesh(Ptr<Mesh> mesh, const glm::mat4& model, Ptr<Material> material, int layer,
                int subMesh = 0);

  // The camera drawing now, or null.
  static Camera* Current();
  // The first enabled camera tagged "MainCamera".
  static Camera* Main();
  // Enabled cameras, by depth (stable).
  static std::vector<Camera*> AllCameras();
  // The same into a list the caller keeps (no allocation once it has grown).
  static void CollectCameras(std::vector<Camera*>& out);

  // Draw statistics of the last Render.
  int LastDrawCount() const { return lastDraws_; }
  int LastCulledCount() const { return lastCulled_; }

 private:
  struct Queued {
    Ptr<Mesh> mesh;
    glm::mat4 model;
    Ptr<Material> material;
    int layer;
    int subMesh;
  };
  void Collect();
  void DrawItems();
  bool Visible(const DrawItem& item, const glm::vec4 (&planes)[6], const glm::vec3& eye) const;
  // The scale this frame draws at: below 1 into a picture of its own instead of the screen.
  float EffectiveScale() const;
  // Where a picture drawn at `scale` lands on the screen: `size` is the picture's, `onScreen`
  // the rectangle it is stretched over (past the viewport's edges when the blocks do not fit
  // it), `sharp` whether each of its pixels fills a whole block.
  struct ScaledPicture {
    int width = 0, height = 0;
    IntRect onScreen;
    bool sharp = false;
  };
  ScaledPicture PlanScaledPicture(float scale) const;
  void Upscale(RenderTexture& scaled, const ScaledPicture& plan);

  std::optional<float> aspect_;
  std::optional<glm::mat4> view_;
  std::optional<glm::mat4> projection_;
  // Maps the viewport's clip space onto a scaled picture that reaches past its edges: identity
  // except while such a picture is drawn.
  glm::mat4 pictureFit_{1.0f};
  std::vector<Queued> queued_;
  std::vector<DrawItem> items_;
  std::vector<std::uint32_t> order_;
  int lastDraws_ = 0;
  int lastCulled_ = 0;
  int slot_ = -1;
};
