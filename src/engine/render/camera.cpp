/*
 * Turns a camera's settings into matrices, picks and sorts what it sees, and draws it into the
 * screen or a texture. Enabled cameras register in one shared list, from which they are handed out
 * in depth order. Render drives the frame: it plans the target, clears it, sets the matrices and
 * lights, then runs Collect to fill items_ and DrawItems to cull, sort and draw them. When the
 * picture is drawn smaller than its viewport, pictureFit_ adjusts clip space for the duration of
 * Render, and Upscale or an image effect carries the result to the final target. The conversions
 * between world, viewport and screen use the same view and projection but leave pictureFit_ out.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/matrix.hpp>
#include <limits>
#include <utility>

#include "engine/render/frame_passes.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/pass_switch.h"
#include "engine/render/shader.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"

REFLECT(Camera, Component, FIELD(fieldOfView), FIELD(nearClipPlane), FIELD(farClipPlane),
        FIELD(orthographic), FIELD(orthographicSize), FIELD(depth), FIELD(cullingMask),
        FIELD(clearFlags), FIELD(backgroundColor), FIELD(viewportRect), FIELD(msaaSamples),
        FIELD(renderScale), FIELD(renderMaxLines), OPTIONAL(targetTexture));
REFLECT_ENUM(CameraClear, Color, Depth, Nothing);

namespace {

// A function-local static is built on first use, so it is ready however early a camera is enabled.
std::vector<Camera*>& EnabledCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

Camera* current = nullptr;

// Frustum planes (inward normals) from a view-projection matrix.
void ExtractPlanes(const glm::mat4& m, glm::vec4 (&planes)[6]) {
  // After the transpose t[i] is row i of the matrix. A point is inside when -w <= x <= w, and
  // likewise for y and z, so each plane is the w row plus or minus another row.
  glm::mat4 t = glm::transpose(m);
  planes[0] = t[3] + t[0];
  planes[1] = t[3] - t[0];
  planes[2] = t[3] + t[1];
  planes[3] = t[3] - t[1];
  planes[4] = t[3] + t[2];
  planes[5] = t[3] - t[2];
  for (auto& p : planes) {
    float length = glm::length(glm::vec3(p));
    // With unit normals the plane equation gives true distances, which the box test in Visible
    // compares with box extents.
    if (length > 0) p /= length;
  }
}

constexpr int kOpaqueLimit = kQueueTransparent - 500;  // queues below are drawn front to back

// Inverting the bits reverses the order: 1.0 is 0x3F800000 and 2.0 is 0x40000000, but inverted
// they are 0xC07FFFFF and 0xBFFFFFFF, so the farther one sorts first.
std::uint32_t DistanceBits(float d, bool backToFront) {
  // Distances are positive; their float bits sort as integers.
  float clamped = std::max(0.0f, d);
  std::uint32_t bits;
  std::memcpy(&bits, &clamped, 4);
  return backToFront ? ~bits : bits;
}

}  // namespace

void Camera::OnEnable() {
  slot_ = static_cast<int>(EnabledCameras().size());
  EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
  auto& list = EnabledCameras();
  std::erase(list, this);
  slot_ = -1;
}

Camera* Camera::Current() {
  return current;
}

// The list is sorted by depth, so among several tagged cameras the one with the lowest depth wins.
// Returns null when none is tagged.
Camera* Camera::Main() {
  for (Camera* c : AllCameras()) {
    if (c->GameObject() && c->GameObject()->Tag() == "MainCamera") return c;
  }
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> list;
  CollectCameras(list);
  return list;
}

void Camera::CollectCameras(std::vector<Camera*>& list) {
  list.clear();
  for (Camera* c : EnabledCameras()) {
    if (IsAlive(c) && c->IsActiveAndEnabled()) list.push_back(c);
  }
  // Insertion sort: stable, and there are only a few cameras.
  for (size_t i = 1; i < list.size(); ++i) {
    // The strict comparison leaves cameras of equal depth in the order they were enabled.
    for (size_t j = i; j > 0 && list[j]->depth < list[j - 1]->depth; --j)
      std::swap(list[j], list[j - 1]);
  }
}

int Camera::PixelWidth() const {
  return targetTexture ? targetTexture->Width() : RenderTexture::ScreenWidth();
}
int Camera::PixelHeight() const {
  return targetTexture ? targetTexture->Height() : RenderTexture::ScreenHeight();
}

// Rounds the edges rather than the sizes, so that adjoining viewports meet without gap or overlap:
// on a width of 101, two halves cover 0..51 and 51..101.
IntRect Camera::PixelRect() const {
  float w = static_cast<float>(PixelWidth()), h = static_cast<float>(PixelHeight());
  auto x0 = static_cast<int>(std::lround(viewportRect.x * w));
  auto y0 = static_cast<int>(std::lround(viewportRect.y * h));
  auto x1 = static_cast<int>(std::lround((viewportRect.x + viewportRect.z) * w));
  auto y1 = static_cast<int>(std::lround((viewportRect.y + viewportRect.w) * h));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

float Camera::Aspect() const {
  if (aspect_) return *aspect_;
  IntRect r = PixelRect();
  // An empty viewport has no ratio; 1 avoids the division by zero.
  return r.height > 0 ? static_cast<float>(r.width) / static_cast<float>(r.height) : 1.0f;
}

glm::mat4 Camera::WorldToCameraMatrix() const {
  if (view_) return *view_;
  SceneObject* o = GameObject();
  if (!o) return glm::mat4(1.0f);
  // The camera looks along its object's +z; GL's eye space looks along -z.
  glm::mat4 world = glm::translate(glm::mat4(1.0f), o->Position()) * glm::toMat4(o->Rotation());
  // Only position and rotation enter, so the object's scale does not affect the view. A point 5
  // ahead of the camera has z = 5 in its frame and -5 in eye space.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

// Neither vector needs unit length, but forward must not be zero or parallel to up, or the cross
// product vanishes and cannot be normalised.
glm::mat4 Camera::LookAt(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& up) {
  glm::vec3 f = glm::normalize(forward);
  glm::vec3 r = glm::normalize(glm::cross(up, f));  // left-handed: right = up × forward
  glm::vec3 u = glm::cross(f, r);
  glm::mat4 world(glm::vec4(r, 0), glm::vec4(u, 0), glm::vec4(f, 0), glm::vec4(eye, 1));
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
  if (projection_) return *projection_;
  float aspect = Aspect();
  if (orthographic) {
    // orthographicSize is half the height: a size of 5 with aspect 2 shows 20 by 10 units.
    float h = orthographicSize, w = h * aspect;
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  glm::vec4 eye = WorldToCameraMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = ProjectionMatrix() * eye;
  // In perspective w is zero for points in the camera's own plane, which have no position on the
  // picture.
  if (clip.w == 0.0f) return {0, 0, -eye.z};
  glm::vec3 ndc = glm::vec3(clip) / clip.w;
  // Maps -1..1 to 0..1 from the bottom left. The z returned is the distance along the view
  // direction, negative behind the camera.
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec3 v = WorldToViewportPoint(world);
  IntRect r = PixelRect();
  return {r.x + v.x * static_cast<float>(r.width), r.y + v.y * static_cast<float>(r.height), v.z};
}

// Here v.z is a distance in front of the camera, as WorldToViewportPoint returns it, not a depth
// buffer value.
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
  glm::mat4 projection = ProjectionMatrix();
  // The depth in clip space of a point `v.z` in front of the camera.
  glm::vec4 eyePoint(0, 0, -v.z, 1);
  // With the projections built by ProjectionMatrix, depth depends on eye z alone, so a point on
  // the view axis gives the depth for any x and y.
  glm::vec4 clip = projection * eyePoint;
  float ndcZ = clip.w != 0.0f ? clip.z / clip.w : 0.0f;
  glm::vec4 ndc(v.x * 2 - 1, v.y * 2 - 1, ndcZ, 1);
  glm::vec4 world = glm::inverse(projection * WorldToCameraMatrix()) * ndc;
  // Dividing by w undoes the perspective.
  return world.w != 0.0f ? glm::vec3(world) / world.w : glm::vec3(world);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
  IntRect r = PixelRect();
  // An empty viewport counts as one pixel, to keep the division defined.
  float w = r.width > 0 ? static_cast<float>(r.width) : 1.0f;
  float h = r.height > 0 ? static_cast<float>(r.height) : 1.0f;
  return ViewportToWorldPoint({(s.x - r.x) / w, (s.y - r.y) / h, s.z});
}

void Camera::ScreenPointToRay(const glm::vec2& screen, glm::vec3* origin,
                              glm::vec3* direction) const {
  // Taking one point on the near plane and one on the far plane gives the right direction for both
  // perspective and orthographic cameras. The ray starts on the near plane, not at the eye.
  glm::vec3 nearPoint = ScreenToWorldPoint({screen, nearClipPlane});
  glm::vec3 farPoint = ScreenToWorldPoint({screen, farClipPlane});
  *origin = nearPoint;
  glm::vec3 d = farPoint - nearPoint;
  float length = glm::length(d);
  *direction = length > 0 ? d / length : glm::vec3(0, 0, 1);
}

// The request lasts for one Render, which clears the queue after drawing; a mesh wanted every
// frame must be queued every frame.
void Camera::DrawMesh(Ptr<Mesh> mesh, const glm::mat4& model, Ptr<Material> material, int layer,
                      int subMesh) {
  if (!mesh || !material) return;
  queued_.push_back({std::move(mesh), model, std::move(material), layer, subMesh});
}

bool Camera::Visible(const DrawItem& item, const glm::vec4 (&planes)[6],
                     const glm::vec3& eye) const {
  if (!Layers::InMask(cullingMask, item.layer)) return false;
  // An item that opts out of culling still obeys the layer mask, but skips the distance and
  // frustum tests.
  if (!item.cull) return true;
  const Bounds& b = item.worldBounds;
  float limit = item.layer >= 0 && item.layer < 32 ? layerCullDistances[item.layer] : 0.0f;
  // Measures to the near side of the bounding sphere: a centre 120 away with radius 10 is 110 off,
  // so a limit of 100 drops it. A limit of 0 means none.
  if (limit > 0.0f && glm::length(b.center - eye) - glm::length(b.extents) > limit) return false;
  for (const auto& p : planes) {
    glm::vec3 n(p);
    // r is how far the box reaches along the plane's normal. The box is dropped only when even its
    // innermost corner lies outside; one near a frustum corner may pass without being visible.
    float r = glm::dot(glm::abs(n), b.extents);
    if (glm::dot(n, b.center) + p.w + r < 0.0f) return false;
  }
  return true;
}

void Camera::Collect() {
  items_.clear();
  for (RenderComponent* r : RenderComponent::All()) {
    if (IsAlive(r) && r->IsActiveAndEnabled()) r->CollectDraws(*this, items_);
  }
  for (const Queued& q : queued_) {
    DrawItem item;
    // Items hold raw pointers, which queued_ keeps alive; it may be cleared only after DrawItems.
    item.mesh = q.mesh.get();
    item.subMesh = q.subMesh;
    item.material = q.material.get();
    item.model = q.model;
    item.worldBounds = q.mesh->GetBounds().Transformed(q.model);
    item.layer = q.layer;
    items_.push_back(item);
  }
}

void Camera::DrawItems() {
  const glm::mat4 view = WorldToCameraMatrix();
  // pictureFit_ is included so that culling matches the area really drawn, which can reach
  // slightly past the viewport.
  const glm::mat4 viewProjection = pictureFit_ * ProjectionMatrix() * view;
  glm::vec4 planes[6];
  ExtractPlanes(viewProjection, planes);
  // The last column of the inverse view is the camera's position in the world.
  const glm::vec3 eye = glm::vec3(glm::inverse(view)[3]);

  order_.clear();
  lastCulled_ = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    DrawItem& item = items_[i];
    if (!item.mesh || !item.material || !Visible(item, planes, eye)) {
      ++lastCulled_;
      continue;
    }
    item.queue = item.material->RenderQueue();
    item.distance = glm::length(item.worldBounds.center - eye);
    const bool transparent = item.queue >= kOpaqueLimit;
    // Queue, then (opaque) shader and material to keep state changes few, then distance.
    std::uint64_t key = static_cast<std::uint64_t>(std::clamp(item.queue, 0, 0xffff)) << 48;
    // The queue fills the top 16 bits of the key, so it outranks everything else. Below it,
    // transparent items carry sorting order and then inverted distance, while opaque ones carry
    // shader bits and then distance.
    if (transparent) {
      // The offset makes signed orders sort as unsigned: -1 becomes 0x7FFF, below 0 at 0x8000.
      // Orders outside -32768..32767 wrap round.
      key |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(item.sortingOrder + 0x8000))
             << 32;
      key |= DistanceBits(item.distance, true);
    } else {
      // Part of the shader's address serves only to group equal shaders; the order between shaders
      // carries no meaning. Two shaders with the same bits merely get mixed, which costs state
      // changes.
      auto shaderBits = static_cast<std::uint64_t>(
          reinterpret_cast<std::uintptr_t>(item.material->GetShader().get()) >> 4 & 0xffff);
      key |= shaderBits << 32;
      key |= DistanceBits(item.distance, false) >> 8;
    }
    item.sortKey = key;
    order_.push_back(static_cast<std::uint32_t>(i));
  }
  std::sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
    // std::sort is not stable, so equal keys fall back to the order of collection; otherwise items
    // at the same distance could swap between frames.
    if (items_[a].sortKey != items_[b].sortKey) return items_[a].sortKey < items_[b].sortKey;
    return a < b;
  });
  lastDraws_ = 0;
  // Passes that only an object seen large needs are left out of the draws of smaller ones, by
  // the share of the picture's height that the object's bounding sphere spans.
  const bool limited = PassSwitch::AnyShareLimits();
  const glm::mat4 projection = limited ? ProjectionMatrix() : glm::mat4(1.0f);
  // This element is -1 in a perspective matrix, where w comes from depth, and 0 in an orthographic
  // one.
  const bool perspective = projection[2][3] != 0.0f;
  // The scale is 1 / tan(fov / 2) in perspective and 1 / orthographicSize otherwise. At 60 degrees
  // it is about 1.73, so a sphere of radius 1 at distance 10 spans 0.17 of the height.
  const float heightScale = std::abs(projection[1][1]);
  for (std::uint32_t i : order_) {
    DrawItem& item = items_[i];
    const Shader* shader = item.material->GetShader().get();
    // Stays infinite when the eye is inside the bounding sphere, where the division would give no
    // useful share.
    float share = std::numeric_limits<float>::infinity();
    if (limited) {
      const float radius = glm::length(item.worldBounds.extents);
      if (!perspective)
        share = radius * heightScale;
      else if (item.distance > radius)
        share = radius * heightScale / item.distance;
    }
    // A material that reports no passes is still drawn once.
    int passes = std::max(1, item.material->PassCount());
    for (int p = 0; p < passes; ++p) {
      if (limited && shader && PassSwitch::SkipsAt(*shader, p, share)) continue;
      Graphics::DrawMeshNow(*item.mesh, item.model, *item.material, p, item.subMesh,
                            item.overrides);
    }
    // Counts items, not passes.
    ++lastDraws_;
  }
}

Event<>& Camera::AnyCameraDrawing() {
  static Event<> event;
  return event;
}

// The order of steps matters to listeners: preCull runs before the viewport and matrices are read,
// so it may still change the camera. preRender runs with target, matrices and lights set but
// before Collect, so meshes it queues are drawn in this frame.
void Camera::Render() {
  // A camera off any object draws from its own matrices (probe and picture cameras).
  if (!GameObject() && !view_) return;
  AnyCameraDrawing().Fire();
  // Remembered because a listener may render another camera from within this one.
  Camera* previous = current;
  current = this;
  {
    frame_passes::Scope pass("before culling");
    preCull.Fire(this);
  }

  RenderTexture* finalTarget = targetTexture.get();
  Ptr<RenderTexture> own;
  const float scale = EffectiveScale();
  const bool scaled = scale < 1.0f;
  IntRect rect = PixelRect();
  ScaledPicture plan;
  if (scaled) {
    plan = PlanScaledPicture(scale);
    // The picture covers `onScreen`, of which the viewport is the part seen: clip space is
    // squeezed into that part, so that the screen's points keep their pixels.
    const auto fit = [](int seen, int covered, int before) {
      // Example: 101 pixels seen of 102 covered, none before, gives scale 0.990 and offset
      // -0.0098. Clip x -1 then stays at -1, and +1 lands at 0.980, which is pixel 101 of 102.
      return std::pair{static_cast<float>(seen) / static_cast<float>(covered),
                       static_cast<float>(seen + 2 * before) / static_cast<float>(covered) - 1.0f};
    };
    const auto [sx, tx] = fit(rect.width, plan.onScreen.width, rect.x - plan.onScreen.x);
    const auto [sy, ty] = fit(rect.height, plan.onScreen.height, rect.y - plan.onScreen.y);
    pictureFit_ = glm::mat4(1.0f);
    pictureFit_[0][0] = sx;
    pictureFit_[1][1] = sy;
    pictureFit_[3][0] = tx;
    pictureFit_[3][1] = ty;
    // The picture's own pixels, drawn from its corner.
    rect = {0, 0, plan.width, plan.height};
  }
  if (renderImage || scaled) {
    RenderTextureDescriptor d;
    // A scaled picture holds the viewport alone, while an unscaled one has the size of the whole
    // target, with the viewport at its usual place.
    d.width = scaled ? rect.width : std::max(1, PixelWidth());
    d.height = scaled ? rect.height : std::max(1, PixelHeight());
    d.depthBits = 24;
    d.samples = msaaSamples;
    own = RenderTexture::GetTemporary(d);
  }
  RenderTexture* target = own ? own.get() : finalTarget;
  RenderTexture::SetActive(target);
  Gpu::Device().Viewport(rect);
  // GL clears ignore the viewport and obey the scissor; without it the clear would wipe the areas
  // of other cameras.
  Gpu::Device().Scissor(rect);
  switch (clearFlags) {
    case CameraClear::Color:
      Gpu::Device().ClearColorValue(backgroundColor.r, backgroundColor.g, backgroundColor.b,
                                    backgroundColor.a);
      Gpu::Device().Clear(true, true);
      break;
    case CameraClear::Depth:
      Gpu::Device().Clear(false, true);
      break;
    case CameraClear::Nothing:
      break;
  }
  Gpu::Device().Scissor({});
  const glm::mat4 oldView = Graphics::View(), oldProjection = Graphics::Projection();
  // pictureFit_ stands on the left because it acts on clip space, after the projection.
  Graphics::SetViewProjection(WorldToCameraMatrix(), pictureFit_ * ProjectionMatrix());
  Light::ApplyForCamera(cullingMask);
  preRender.Fire(this);

  {
    frame_passes::Scope pass("culling");
    Collect();
  }
  {
    frame_passes::Scope pass("drawing");
    DrawItems();
  }
  // Cleared before postRender fires, so that meshes queued there wait for the next Render.
  queued_.clear();

  {
    frame_passes::Scope pass("after drawing");
    postRender.Fire(this);
  }
  if (own) {
    frame_passes::Scope pass(renderImage ? "picture effect" : "upscale");
    // When an effect is set on a scaled camera only the effect runs: it receives the small picture
    // and has to fill the final target itself.
    if (renderImage)
      renderImage.Fire(this, own.get(), finalTarget);
    else
      Upscale(*own, plan);
    RenderTexture::ReleaseTemporary(own);
  }
  // Outside Render the fit must be the identity, because an unscaled frame uses it without setting
  // it.
  pictureFit_ = glm::mat4(1.0f);
  Graphics::SetViewProjection(oldView, oldProjection);
  current = previous;
}

float Camera::EffectiveScale() const {
  // The negated comparison also turns away NaN, along with zero and negative scales. Cameras with
  // a target texture are never scaled.
  if (targetTexture || !(renderScale > 0.0f)) return 1.0f;
  IntRect r = PixelRect();
  if (r.width <= 0 || r.height <= 0) return 1.0f;
  float scale = std::min(renderScale, 1.0f);
  if (renderMaxLines > 0 &&
      static_cast<float>(r.height) * scale > static_cast<float>(renderMaxLines)) {
    // A whole number of screen pixels to each drawn one, so that the stretch stays sharp.
    int divisor = (r.height + renderMaxLines - 1) / renderMaxLines;
    // Example: 1440 lines at scale 1 with a limit of 1080 give divisor 2, so 720 lines are drawn.
    scale = 1.0f / static_cast<float>(divisor);
  }
  return scale;
}

Camera::ScaledPicture Camera::PlanScaledPicture(float scale) const {
  const IntRect view = PixelRect();
  ScaledPicture plan;
  const float inverse = 1.0f / scale;
  const float whole = std::round(inverse);
  // The tolerance absorbs float rounding in scales such as 1/3, whose inverse may not be exactly
  // 3.
  if (whole >= 2.0f && std::abs(inverse - whole) < 1e-3f) {
    // Whole blocks: enough of them to cover the viewport, centred on it, so that a side that is
    // no multiple of the block loses part of one block at each edge rather than turning the
    // copy into a blend of neighbours.
    const int block = static_cast<int>(whole);
    // Rounds up so that the blocks cover the viewport: 101 pixels in blocks of 4 need 26, which
    // cover 104. The 3 spare pixels are split as 1 before and 2 after.
    plan.width = (view.width + block - 1) / block;
    plan.height = (view.height + block - 1) / block;
    const int coverW = plan.width * block, coverH = plan.height * block;
    plan.onScreen = {view.x - (coverW - view.width) / 2, view.y - (coverH - view.height) / 2,
                     coverW, coverH};
    plan.sharp = true;
  } else {
    // At least one pixel is kept, since tiny viewports could round to zero.
    plan.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(view.width) * scale)));
    plan.height =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(view.height) * scale)));
    plan.onScreen = view;
    auto fits = [](int big, int small) { return small > 0 && big % small == 0; };
    // Point sampling is chosen only if both sides divide evenly. At 0.75, 1080 lines become 810,
    // which does not divide 1080, so the copy is blended.
    plan.sharp = fits(view.width, plan.width) && fits(view.height, plan.height);
  }
  return plan;
}

void Camera::Upscale(RenderTexture& scaled, const ScaledPicture& plan) {
  // What reaches past the viewport is cut at its edges.
  const IntRect view = PixelRect();
  const bool beyond = plan.onScreen.width != view.width || plan.onScreen.height != view.height;
  if (beyond) Gpu::Device().Scissor(view);
  // The filter is put back after the copy, so the temporary texture is released with the setting
  // it came with.
  FilterMode filter = scaled.Filter();
  scaled.SetFilter(plan.sharp ? FilterMode::Point : FilterMode::Bilinear);
  // The null destination is the screen; EffectiveScale allows scaling only without a target
  // texture.
  Graphics::BlitInto(&scaled, nullptr, plan.onScreen);
  scaled.SetFilter(filter);
  if (beyond) Gpu::Device().Scissor({});
}
