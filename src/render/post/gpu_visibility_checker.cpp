/*
 * Turns requests for points on screen into three meshes and draws them, keeping the values per ID
 * and per colour entry on the CPU between calls. Within a frame the order is
 * UpdateCameraTransform, FastTransform and RequestVisibilityCheck for each point,
 * RenderVisibilityMeshes, UpdateVisibilityTexture and then UpdateColorTexture, because each step
 * uses what the earlier ones left. A request is split in two: its quad joins the marker vertices
 * in order of arrival, while its read position goes into the slot of its ID. The ID table is
 * shared by the instances; the passes and their values belong to one.
 */
#include "render/post/gpu_visibility_checker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/log.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/runtime/runtime.h"
#include "render/dynamic_mesh.h"
#include "render/post/render_maths.h"
#include "render/quality_settings.h"

namespace {

// Which visibility IDs are taken; one table for the whole process.
std::array<bool, GpuVisibilityChecker::VisibilityIdMaxCount>& AllocationMap() {
  static std::array<bool, GpuVisibilityChecker::VisibilityIdMaxCount> map{};
  return map;
}

constexpr glm::vec2 kTexcoordStub{-2.0f, -2.0f};
constexpr glm::vec2 kColorTexcoordStub{0.0f, 0.0f};
constexpr glm::vec4 kStubColor{0.0f, 0.0f, 0.0f, 1.0f};

// A w×h block of texel-sized quads in a pw×ph target, shifted by (sx, sy) texels: clip-space
// corners, the texture coordinate of each texel's centre, and two triangles per texel.
struct TexelGrid {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec2> centres;
  std::vector<std::uint16_t> indices;
};

// Quad k sits at column k % w and row k / w: in a 128×8 grid quad 130 is at column 2, row 1, with
// its centre at (2.5 / 128, 1.5 / 8) ≈ (0.0195, 0.1875). The 16-bit indices limit a grid to 16384
// quads; the colour map, the largest built here, has 2048.
TexelGrid BuildTexelGrid(int w, int h, int pw, int ph, int sx, int sy) {
  TexelGrid g;
  const glm::vec4 toClip =
      PixelToPixel::PixelToClipSpace(static_cast<float>(pw), static_cast<float>(ph));
  const glm::vec4 toTex =
      PixelToPixel::TexelToTexcoord(static_cast<float>(pw), static_cast<float>(ph));
  g.positions.reserve(static_cast<size_t>(w * h * 4));
  g.centres.reserve(static_cast<size_t>(w * h));
  g.indices.reserve(static_cast<size_t>(w * h * 6));
  for (int k = 0; k < w * h; ++k) {
    const float x = static_cast<float>(k % w + sx), y = static_cast<float>(k / w + sy);
    for (glm::vec2 c : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
      glm::vec2 p = PixelToPixel::ApplyTransform(toClip, x + c.x, y + c.y);
      g.positions.emplace_back(p, 0.0f);
    }
    g.centres.push_back(PixelToPixel::ApplyTransform(toTex, x + 0.5f, y + 0.5f));
    const auto a = static_cast<std::uint16_t>(k * 4);
    for (int i : {0, 1, 2, 0, 2, 3}) g.indices.push_back(static_cast<std::uint16_t>(a + i));
  }
  return g;
}

Ptr<Material> MakeMaterial(const char* shaderName) {
  Ptr<Shader> shader = Shader::Find(shaderName);
  if (!shader || shader->IsStandIn()) Log::Error(std::string("Can't find shader: ") + shaderName);
  auto m = New<Material>(shader);
  m->name = shaderName;
  return m;
}

// Each per-texel value repeated on its quad's four corners.
template <class T>
void Spread(const std::vector<T>& perTexel, std::vector<T>& perVertex) {
  perVertex.resize(perTexel.size() * 4);
  for (size_t i = 0; i < perTexel.size(); ++i)
    std::fill_n(perVertex.begin() + static_cast<std::ptrdiff_t>(i * 4), 4, perTexel[i]);
}

}  // namespace

// Transforms

glm::vec4 PixelToPixel::PixelToClipSpace(float width, float height) {
  // The sign turns both the y scale and the y offset: for a height of 8, row 0 goes to -1 and row
  // 8 to 1 under OpenGL coordinates, and the other way round elsewhere.
  const float s = GpuInfo::instance().isOpenGlCoords ? 1.0f : -1.0f;
  return {2.0f / width, s * 2.0f / height, -1.0f, -s};
}

glm::vec4 PixelToPixel::TexelToTexcoord(float width, float height) {
  return {1.0f / width, 1.0f / height, 0.0f, 0.0f};
}

// Putting t1's result into t2 multiplies the scales and carries t1's offset through t2's scale. On
// one axis, 2x + 1 followed by 3x + 4 becomes 6x + 7, so 5 gives 37 either way.
glm::vec4 PixelToPixel::CombineTransforms(const glm::vec4& t1, const glm::vec4& t2) {
  return {t1.x * t2.x, t1.y * t2.y, t1.z * t2.x + t2.z, t1.w * t2.y + t2.w};
}

glm::vec2 PixelToPixel::ApplyTransform(const glm::vec4& t, float x, float y) {
  return {t.z + t.x * x, t.w + t.y * y};
}

// IDs

int GpuVisibilityChecker::AllocateVisibilityID() {
  auto& map = AllocationMap();
  for (int i = 0; i < VisibilityIdMaxCount; ++i) {
    if (!map[static_cast<size_t>(i)]) {
      map[static_cast<size_t>(i)] = true;
      return i;
    }
  }
  Log::Error(kIdLimitExceeded);
  return -1;
}

// The range test makes -1 a no-op. As the variable ends at -1, freeing it twice can't release an
// ID that has since gone to another owner.
void GpuVisibilityChecker::FreeVisibilityID(int& visibilityId) {
  if (visibilityId >= 0 && visibilityId < VisibilityIdMaxCount)
    AllocationMap()[static_cast<size_t>(visibilityId)] = false;
  visibilityId = -1;
}

// Life

GpuVisibilityChecker::GpuVisibilityChecker() = default;
// Defined here because deleting the DynamicMesh members needs the complete type. Visibility IDs
// are not released with the object; whoever allocated them frees them.
GpuVisibilityChecker::~GpuVisibilityChecker() {
  Destroy();
}

void GpuVisibilityChecker::Activate(PostProcessor* postProcessor, Camera* camera) {
  // Destroy has to come first: it drops the meshes of an earlier activation and also nulls
  // postProcessor_, so later on it would undo the assignment below.
  Destroy();
  postProcessor_ = postProcessor;
  camera_ = camera;
  UpdateCameraTransform();
  BuildColorPass();
  BuildVisibilityPass();
  BuildMarkerPass();
}

void GpuVisibilityChecker::UpdateCameraTransform() {
  cameraMatrix_ = glm::mat4(1.0f);
  pixelWidth_ = pixelHeight_ = 0;
  Camera* camera = camera_.get();
  if (!camera) return;
  // Rows 0 and 1 become (row + row 3) / 2, so x and y land in 0..1 after the divide.
  glm::mat4 m = camera->ProjectionMatrix() * camera->WorldToCameraMatrix();
  // glm indexes as m[column][row], so this mixes row 3 into rows 0 and 1 one column at a time. Row
  // 3 stays as it is, since FastTransform divides by it: a clip x of -w becomes 0 and a clip x of
  // w becomes w, hence 0 and 1.
  for (int c = 0; c < 4; ++c) {
    m[c][0] = (m[c][0] + m[c][3]) * 0.5f;
    m[c][1] = (m[c][1] + m[c][3]) * 0.5f;
  }
  cameraMatrix_ = m;
  pixelWidth_ = static_cast<float>(camera->PixelWidth());
  pixelHeight_ = static_cast<float>(camera->PixelHeight());
}

void GpuVisibilityChecker::Destroy() {
  if (markerMesh_) markerMesh_->DestroyImmediate();
  if (visibilityMesh_) visibilityMesh_->DestroyImmediate();
  if (colorMesh_) colorMesh_->DestroyImmediate();
  markerMesh_.reset();
  visibilityMesh_.reset();
  colorMesh_.reset();
  markerMaterial_ = visibilityMaterial_ = colorMaterial_ = nullptr;
  pattern_ = nullptr;
  // Forgetting the pictures makes the next frame set their transforms again. Otherwise new
  // materials, given the same picture as before, would go without them.
  markerSceneImage_ = visibilitySceneImage_ = nullptr;
  checkCount_ = 0;
  postProcessor_ = nullptr;
}

// Only rows 2 to 5 are opaque. Red alternates per texel, green and blue per 2×2 block and opposite
// to each other: at row 2, column 0 the sum 2 is even, so red is 255, while 1 + 0 is odd, so green
// is 0 and blue 255.
std::vector<Color32> GpuVisibilityChecker::PatternPixels() {
  std::vector<Color32> pixels(PatternTextureSize * PatternTextureSize, Color32{0, 0, 0, 0});
  for (int row = 2; row <= 5; ++row) {
    for (int col = 0; col < PatternTextureSize; ++col) {
      Color32& p = pixels[static_cast<size_t>(row * PatternTextureSize + col)];
      const bool blockEven = (row / 2 + col / 2) % 2 == 0;
      p = {static_cast<std::uint8_t>((row + col) % 2 == 0 ? 255 : 0),
           static_cast<std::uint8_t>(blockEven ? 255 : 0),
           static_cast<std::uint8_t>(blockEven ? 0 : 255), 255};
    }
  }
  return pixels;
}

Ptr<Texture2D> GpuVisibilityChecker::CreatePatternTexture() {
  auto t = New<Texture2D>(PatternTextureSize, PatternTextureSize, TextureFormat::RGBA8, false);
  t->name = "VisibilityMarkerPattern";
  t->SetPixels32(PatternPixels());
  t->SetFilter(FilterMode::Point);
  t->Apply(false, true);
  return t;
}

// The grid fills the whole map, so 128 × 16 has to equal ColorMapMaxCount, or the coordinates and
// colours would no longer match the positions. The quad centres double as the points where the
// finished map is sampled.
void GpuVisibilityChecker::BuildColorPass() {
  colorMaterial_ = MakeMaterial("Postprocess/ColorUpdater");
  TexelGrid g = BuildTexelGrid(ColorMapWidth, ColorMapHeight, ColorMapWidth, ColorMapHeight, 0, 0);
  colorSampleTexcoord_ = g.centres;
  colorTexcoord_.assign(ColorMapMaxCount, kColorTexcoordStub);
  colors_.assign(ColorMapMaxCount, kStubColor);
  colorMesh_ = std::make_unique<DynamicMesh>("ColorPass");
  colorMesh_->SetPersistentVertices(g.positions);
  Spread(colorTexcoord_, colorTexcoordVertices_);
  Spread(colors_, colorVertices_);
  colorMesh_->SetPersistentUv0(colorTexcoordVertices_);
  colorMesh_->SetPersistentColors(colorVertices_);
  colorMesh_->SetPersistentIndices(g.indices);
  texcoordSize_ = colorsSize_ = 0;
}

void GpuVisibilityChecker::BuildVisibilityPass() {
  TexelGrid g = BuildTexelGrid(VisibilityMapWidth, VisibilityMapHeight, VisibilityMapWidth,
                               VisibilityMapHeight, 0, 0);
  visibilityIdTexcoord_ = g.centres;
  visTexcoord_.assign(VisibilityIdMaxCount, kTexcoordStub);
  visibilityMesh_ = std::make_unique<DynamicMesh>("VisibilityPass");
  visibilityMesh_->SetPersistentVertices(g.positions);
  Spread(visTexcoord_, visTexcoordVertices_);
  visibilityMesh_->SetPersistentUv0(visTexcoordVertices_);
  // The second coordinate set holds each ID's own texel in the map and stays fixed, unlike the
  // first, which is rewritten with the read positions on each update.
  std::vector<glm::vec2> idVertices;
  Spread(visibilityIdTexcoord_, idVertices);
  visibilityMesh_->SetPersistentUv1(idVertices);
  visibilityMesh_->SetPersistentIndices(g.indices);
  visibilityMaterial_ = MakeMaterial("Postprocess/VisibilityChecker");
  visibilityFactor_ = 1.0f;
}

void GpuVisibilityChecker::BuildMarkerPass() {
  pattern_ = CreatePatternTexture();
  markerMaterial_ = MakeMaterial("Postprocess/VisibilityMarker");
  // Clip depth -1..1 straight through under OpenGL coordinates, else to a reversed 1..0.
  markerMaterial_->SetVector("zTransform", GpuInfo::instance().isOpenGlCoords
                                               ? glm::vec4(1, 0, 0, 0)
                                               : glm::vec4(-0.5f, 0.5f, 0, 0));
  markerMaterial_->SetTexture(Snid::Get().MainTex, pattern_);
  // An unused quad has its four corners at one point and covers no pixels, so the index list can
  // stay at 1024 quads however many checks are requested.
  markerVertices_.assign(VisibilityIdMaxCount * 4, glm::vec3(0.0f));
  std::vector<glm::vec2> uv;
  std::vector<std::uint16_t> indices;
  uv.reserve(markerVertices_.size());
  indices.reserve(VisibilityIdMaxCount * 6);
  for (int q = 0; q < VisibilityIdMaxCount; ++q) {
    // The corners follow the order in which RequestVisibilityCheck writes positions; changing one
    // without the other would twist or mirror the pattern.
    for (glm::vec2 c : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)})
      uv.push_back(c);
    const auto a = static_cast<std::uint16_t>(q * 4);
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint16_t>(a + i));
  }
  markerMesh_ = std::make_unique<DynamicMesh>("MarkerPass");
  markerMesh_->SetPersistentVertices(markerVertices_);
  markerMesh_->SetPersistentUv0(uv);
  markerMesh_->SetPersistentIndices(indices);
  checkCount_ = 0;
}

// A frame

void GpuVisibilityChecker::FastTransform(glm::vec3& screen, glm::vec3& viewport,
                                         const glm::vec3& world) const {
  const glm::vec4 p(world, 1.0f);
  const glm::mat4& m = cameraMatrix_;
  auto row = [&](int r) { return m[0][r] * p.x + m[1][r] * p.y + m[2][r] * p.z + m[3][r]; };
  const float w = row(3);
  // Testing w before the divide avoids dividing by zero and keeps out the mirrored image of points
  // behind the camera. The viewport z of -1000 lets a caller reject such a point with a z <= 0
  // test.
  if (w <= 0.001f) {
    screen = {-100.0f, -100.0f, 0.0f};
    viewport = {-100.0f, -100.0f, -1000.0f};
    return;
  }
  viewport = {row(0) / w, row(1) / w, w};
  // A viewport point of (0.5, 0.25) on a 1920×1080 target becomes pixel (960, 270). Depth is
  // capped at 1 so that a light beyond the far plane still gets a marker, and lowered by 0.0001 to
  // lie just in front of a surface at the same depth.
  screen = {viewport.x * pixelWidth_, viewport.y * pixelHeight_,
            std::min(row(2) / w, 1.0f) - 0.0001f};
}

// Two requests for one ID in a frame draw two stamps, and the later position is the one read. An
// ID out of range still gets its stamp, but no read position.
void GpuVisibilityChecker::RequestVisibilityCheck(glm::vec3& screen, int visibilityId) {
  // nearbyint rounds halves to the even neighbour under the default rounding mode.
  screen.x = std::nearbyint(screen.x);
  screen.y = std::nearbyint(screen.y);
  if (markerMesh_ && checkCount_ < VisibilityIdMaxCount) {
    // Whole-number corners line the pattern's texels up with pixels: a request at (100, 50) covers
    // 96 to 104 by 46 to 54, and PatternUvOffset puts the read position at (97, 47), one pixel in
    // from the low corner.
    const float h = PatternTextureSizeHalf;
    auto q = markerVertices_.begin() + checkCount_ * 4;
    q[0] = {screen.x - h, screen.y - h, screen.z};
    q[1] = {screen.x + h, screen.y - h, screen.z};
    q[2] = {screen.x + h, screen.y + h, screen.z};
    q[3] = {screen.x - h, screen.y + h, screen.z};
    ++checkCount_;
  }
  if (visibilityId >= 0 && visibilityId < VisibilityIdMaxCount && !visTexcoord_.empty())
    visTexcoord_[static_cast<size_t>(visibilityId)] = {screen.x + PatternUvOffset,
                                                       screen.y + PatternUvOffset};
}

void GpuVisibilityChecker::RenderVisibilityMeshes(RenderTexture* sceneImage, Camera* sceneCamera,
                                                  int layer) {
  if (!markerMaterial_) return;
  if (sceneImage && sceneImage != markerSceneImage_) {
    glm::vec4 t = PixelToPixel::PixelToClipSpace(static_cast<float>(sceneImage->Width()),
                                                 static_cast<float>(sceneImage->Height()));
    t.z = -1.0f;
    markerMaterial_->SetVector(Snid::Get().VtxTransform, t);
    markerSceneImage_ = sceneImage;
  }
  if (!postProcessor_) return;
  // Nothing asked for: an empty batch would only cost a draw call.
  if (checkCount_ > 0 && sceneCamera) {
    markerMaterial_->SetColor(Snid::Get().MarkerAmp, {0.064f, 0.064f, 0.064f, 1.0f});
    markerMesh_->SetDynamicVertices(markerVertices_);
    sceneCamera->DrawMesh(markerMesh_->currentPtr(), glm::mat4(1.0f), markerMaterial_, layer);
    markerMesh_->Swap();
  }
  // Only the quads written this frame need collapsing, so this runs before the count is reset. The
  // read positions stay in visTexcoord_, because UpdateVisibilityTexture has yet to use them.
  std::fill_n(markerVertices_.begin(), checkCount_ * 4, glm::vec3(0.0f));
  checkCount_ = 0;
}

float GpuVisibilityChecker::TimeFactor(bool playing, float deltaTime, float timeScale) {
  if (!playing) return 1.0f;
  // Dividing by the time scale cancels the scaling of delta time: 0.016 s at scale 1 and 0.008 s
  // at scale 0.5 both give 0.16, so easing keeps its pace in slow motion. At scale 0 the result is
  // 0 instead of a division by zero.
  const float d = timeScale * 0.1f;
  return d > 0.0f ? deltaTime / d : 0.0f;
}

void GpuVisibilityChecker::UpdateVisibilityTexture(RenderTexture* sceneImage,
                                                   Texture* previousVisibilityMap) {
  if (!visibilityMaterial_) return;
  const Snid& id = Snid::Get();
  if (sceneImage && sceneImage != visibilitySceneImage_) {
    // Read positions are kept in pixels, so the material needs the factor to texture coordinates.
    // The minimum of 1 avoids dividing by zero for an empty picture.
    visibilityMaterial_->SetVector(
        "_TexelToTexcoord",
        PixelToPixel::TexelToTexcoord(static_cast<float>(std::max(sceneImage->Width(), 1)),
                                      static_cast<float>(std::max(sceneImage->Height(), 1))));
    visibilityMaterial_->SetTexture(id.MainTex, Ptr<Texture>(sceneImage));
    visibilitySceneImage_ = sceneImage;
  }
  if (!postProcessor_) return;
  const float timeFactor = TimeFactor(true, static_cast<float>(Time::deltaTime()),
                                      static_cast<float>(Time::timeScale()));
  visibilityMaterial_->SetFloat(id.VisibilityFactor, visibilityFactor_);
  visibilityMaterial_->SetVector(id.VisibilityPassConst, {-6.5104165f, 1.25f, timeFactor, 0.064f});
  visibilityMaterial_->SetTexture(id.PrevVisibilityTex, Ptr<Texture>(previousVisibilityMap));
  Spread(visTexcoord_, visTexcoordVertices_);
  visibilityMesh_->SetDynamicUv0(visTexcoordVertices_);
  Graphics::DrawMeshNow(visibilityMesh_->current(), glm::mat4(1.0f), *visibilityMaterial_, 0);
  visibilityMesh_->Swap();
  // This must follow the upload and draw. From here on an ID reads at (-2, -2) unless the next
  // frame requests it again.
  std::fill(visTexcoord_.begin(), visTexcoord_.end(), kTexcoordStub);
}

void GpuVisibilityChecker::UpdateColorTexture(Texture* visibilityMap) {
  if (!colorMaterial_) return;
  // The map is bound on each call because the caller alternates between two. Followed IDs and
  // colours are those last set through SetVisibilityIdForColorPass and SetColorsForColorPass.
  colorMaterial_->SetTexture(Snid::Get().MainTex, Ptr<Texture>(visibilityMap));
  Graphics::DrawMeshNow(colorMesh_->current(), glm::mat4(1.0f), *colorMaterial_, 0);
  colorMesh_->Swap();
}

glm::vec2 GpuVisibilityChecker::GetVisibilityIdTexcoord(int visibilityId) const {
  if (visibilityId < 0 || visibilityId >= static_cast<int>(visibilityIdTexcoord_.size()))
    return kTexcoordStub;
  return visibilityIdTexcoord_[static_cast<size_t>(visibilityId)];
}

glm::vec2 GpuVisibilityChecker::GetColorMapTexcoord(int entry) const {
  if (entry < 0 || entry >= static_cast<int>(colorSampleTexcoord_.size()))
    return kColorTexcoordStub;
  return colorSampleTexcoord_[static_cast<size_t>(entry)];
}

void GpuVisibilityChecker::SetVisibilityIdForColorPass(std::span<const int> visibilityIds,
                                                       int length) {
  if (!colorMesh_) return;
  const int n =
      std::clamp(std::min(static_cast<int>(visibilityIds.size()), length), 0, ColorMapMaxCount);
  for (int i = 0; i < n; ++i)
    colorTexcoord_[static_cast<size_t>(i)] = GetVisibilityIdTexcoord(visibilityIds[i]);
  // Going from five entries to three resets entries 3 and 4 only, as those past the old count
  // already hold the unused coordinate.
  for (int i = n; i < texcoordSize_; ++i)
    colorTexcoord_[static_cast<size_t>(i)] = kColorTexcoordStub;
  texcoordSize_ = n;
  Spread(colorTexcoord_, colorTexcoordVertices_);
  colorMesh_->SetPersistentUv0(colorTexcoordVertices_);
}

void GpuVisibilityChecker::SetColorsForColorPass(std::span<const Color32> colors) {
  if (!colorMesh_) return;
  const int n = std::min(static_cast<int>(colors.size()), ColorMapMaxCount);
  for (int i = 0; i < n; ++i) {
    const Color32& c = colors[static_cast<size_t>(i)];
    colors_[static_cast<size_t>(i)] = glm::vec4(c.r, c.g, c.b, c.a) / 255.0f;
  }
  // Entries left over from a longer list return to opaque black, so an old colour can't linger in
  // the map.
  for (int i = n; i < colorsSize_; ++i) colors_[static_cast<size_t>(i)] = kStubColor;
  colorsSize_ = n;
  Spread(colors_, colorVertices_);
  colorMesh_->SetDynamicColors(colorVertices_);
}
