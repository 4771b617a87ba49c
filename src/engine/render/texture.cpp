/*
 * Holds pictures as CPU bytes and mirrors them into GL textures, for 2D pictures and cube maps,
 * and applies the engine-wide sampling preset to them. Pixel edits change just the CPU copy; an
 * upload makes the GL name on demand, sets its sampling and then sends the pixels. A GL name
 * counts only in the device generation that made it, so the upload paths drop a stale name first
 * and start again from the pixels at hand. Solid, loaded and registered pictures sit in
 * function-local statics, and both forgetting GPU copies and applying a preset walk these three
 * groups.
 */
#include "engine/render/texture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/render/quality_preset.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/resources.h"

REFLECT(Texture, Object, FIELD(name), PROPERTY(Width), PROPERTY(Height));
REFLECT(Texture2D, Texture, PROPERTY(IsReadable));
REFLECT(Cubemap, Texture, PROPERTY(Size));

namespace {

struct GlFormat {
  GLenum internal, format, type;
};

// RGBA8 leaves the switch for the shared return, which also serves a value outside the enum.
// RGBA16F is sent as GL_FLOAT because the CPU copy holds full floats; GL narrows them to halves on
// upload.
GlFormat ToGl(TextureFormat f) {
  switch (f) {
    case TextureFormat::RGB8:
      return {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE};
    case TextureFormat::R8:
      return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case TextureFormat::RGBA16F:
      return {GL_RGBA16F, GL_RGBA, GL_FLOAT};
    case TextureFormat::RGBA8:
      break;
  }
  return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

// Channels a format lacks read as 0, and a missing alpha as 255. The last return gives opaque
// black, because Color32 defaults its alpha to 255.
Color32 ReadColor(const std::uint8_t* p, TextureFormat f) {
  switch (f) {
    case TextureFormat::RGBA8:
      return {p[0], p[1], p[2], p[3]};
    case TextureFormat::RGB8:
      return {p[0], p[1], p[2], 255};
    case TextureFormat::R8:
      return {p[0], 0, 0, 255};
    case TextureFormat::RGBA16F: {
      float c[4];
      std::memcpy(c, p, sizeof c);
      // Float values outside 0 to 1 are lost here. Adding 0.5 turns the cast's truncation into
      // rounding: 0.25 gives 63.75 + 0.5 = 64.25, stored as 64.
      auto b = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
      };
      return {b(c[0]), b(c[1]), b(c[2]), b(c[3])};
    }
  }
  return {};
}

// Channels the format lacks are dropped, so a write and a read need not match: {10, 20, 30, 40}
// written to R8 comes back from ReadColor as {10, 0, 0, 255}.
void WriteColor(std::uint8_t* p, TextureFormat f, Color32 c) {
  switch (f) {
    case TextureFormat::RGBA8:
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      break;
    case TextureFormat::RGB8:
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
      break;
    case TextureFormat::R8:
      p[0] = c.r;
      break;
    case TextureFormat::RGBA16F: {
      float v[4] = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
      std::memcpy(p, v, sizeof v);
      break;
    }
  }
}

// The picture stays readable, so its one pixel is still there to upload when a context is made
// later or replaced.
Ptr<Texture2D> Solid(const char* name, Color32 color) {
  auto t = New<Texture2D>(1, 1);
  t->name = name;
  t->SetPixel(0, 0, color);
  t->Apply(false, false);
  return t;
}

}  // namespace

int BytesPerPixel(TextureFormat format) {
  switch (format) {
    case TextureFormat::RGB8:
      return 3;
    case TextureFormat::R8:
      return 1;
    case TextureFormat::RGBA16F:
      return 16;
    case TextureFormat::RGBA8:
      break;
  }
  return 4;
}

Texture::~Texture() {
  DeleteName();
}

void Texture::CreateName() {
  Gpu& gpu = Gpu::Device();
  glName_ = gpu.CreateTexture();
  glGeneration_ = gpu.Generation();
}

// A texture without a name returns false too, so true means that GPU storage was really lost.
// Texture2D uses this to clear allocated_ together with the name.
bool Texture::ForgetStaleName() {
  if (glName_ == 0 || glGeneration_ == Gpu::Device().Generation()) return false;
  glName_ = 0;
  return true;
}

// A stale name is dropped without a GL call. When there is no name at all, DeleteTexture is still
// called, with 0.
void Texture::DeleteName() {
  if (!ForgetStaleName()) Gpu::Device().DeleteTexture(glName_);
  glName_ = 0;
}

// The new value is stored even when there is no GL name yet; the upload that makes the name runs
// ApplySampling and picks it up.
void Texture::SetFilter(FilterMode filter) {
  if (filter == filter_) return;
  filter_ = filter;
  ApplySampling();
}

void Texture::SetWrap(WrapMode wrap) {
  if (wrap == wrap_) return;
  wrap_ = wrap;
  ApplySampling();
}

namespace {
// The anisotropic filtering extension's names.
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;
constexpr GLenum kMaxTextureMaxAnisotropy = 0x84FF;

// Whether a preset has asked for anisotropy: until one does, GL's plain filtering stands and
// textures set up no anisotropy of their own.
bool& AnisotropyAsked() {
  // EngineQuality::Apply sets this and nothing clears it. A later preset of 1 therefore still
  // reaches glTexParameterf and overwrites the higher degree a texture was given before.
  static bool asked = false;
  return asked;
}
}  // namespace

// Writes the whole sampling state of the texture from its fields and leaves the texture bound. The
// parameters belong to the GL name, not to its storage, so this may run before any pixels are
// uploaded.
void Texture::ApplySampling() {
  Gpu& gpu = Gpu::Device();
  // A stale name is skipped, not forgotten: the next upload replaces it and calls this again, so
  // no setting is lost.
  if (!gpu.Live() || glName_ == 0 || glGeneration_ != gpu.Generation()) return;
  gpu.BindTextureForUpload(target_, glName_);
  GLenum target = target_ == TextureTarget::CubeMap ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  GLenum mag = filter_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  GLenum min = mag;
  // Bilinear reads the nearest mip level and Trilinear blends two. With any of these filters GL
  // counts the texture as incomplete until its whole mip chain exists, which is why
  // glGenerateMipmap follows the uploads.
  if (mipmaps_) {
    min = filter_ == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
          : filter_ == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                            : GL_LINEAR_MIPMAP_LINEAR;
  }
  GLenum wrap = wrap_ == WrapMode::Repeat  ? GL_REPEAT
                : wrap_ == WrapMode::Clamp ? GL_CLAMP_TO_EDGE
                                           : GL_MIRRORED_REPEAT;
  // Cube maps sample across faces without seams only when clamped.
  if (target_ == TextureTarget::CubeMap) wrap = GL_CLAMP_TO_EDGE;
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(mag));
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(min));
  glTexParameteri(target, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
  glTexParameteri(target, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
  if (target_ == TextureTarget::CubeMap)
    glTexParameteri(target, GL_TEXTURE_WRAP_R, static_cast<GLint>(wrap));
  // Pictures on surfaces take the preset's anisotropy over their mip levels; render targets
  // are drawn facing the screen and keep plain filtering. A picture without mip levels keeps it
  // too: with no coarser level to read, the software renderer walks every texel under a slanted
  // or strongly shrunk pixel, and one frame could then take minutes.
  if (AnisotropyAsked() && mipmaps_ && EngineQuality::MaxAnisotropy() > 1 &&
      !dynamic_cast<const RenderTexture*>(this)) {
    // Point filtering writes an explicit 1, since the texture may still carry a higher degree from
    // its earlier filter.
    int anisotropy =
        filter_ == FilterMode::Point ? 1 : EngineQuality::Current().anisotropicFiltering;
    // The extension accepts no degree below 1 or above the driver's maximum: a preset of 16 on a
    // driver that allows 8 gives 8, and a preset of 0 gives 1.
    anisotropy = std::clamp(anisotropy, 1, EngineQuality::MaxAnisotropy());
    glTexParameterf(target, kTextureMaxAnisotropy, static_cast<GLfloat>(anisotropy));
  }
}

// Texture2D

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipmaps) {
  // Construction makes no GL call, so textures can be built before a context exists.
  mipmaps_ = mipmaps;
  Reinitialize(width, height, format);
}

// Changes the CPU side only. The GL name survives, and clearing allocated_ makes the next Upload
// give it storage of the new size. Until then the GPU keeps the old picture, because
// PrepareForSampling skips a texture that has a name. Sizes below 1 become 1, and a texture that
// had given up its copy is readable again.
void Texture2D::Reinitialize(int width, int height, TextureFormat format) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  format_ = format;
  readable_ = true;
  allocated_ = false;
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) *
                     static_cast<size_t>(BytesPerPixel(format_)),
                 0);
}

std::vector<Color32> Texture2D::GetPixels32() const {
  std::vector<Color32> out;
  GetPixelBlock(0, 0, width_, height_, &out);
  return out;
}

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
  SetPixelBlock(0, 0, width_, height_, pixels);
}

// The result always has the requested size unless it is empty, and pixels outside the texture stay
// opaque black. With x = -1 and width = 3 on a texture 2 wide, column 0 is black and columns 1 and
// 2 hold texture columns 0 and 1.
void Texture2D::GetPixelBlock(int x, int y, int width, int height,
                              std::vector<Color32>* out) const {
  out->clear();
  if (!readable_ || width <= 0 || height <= 0) return;
  out->resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  const int bpp = BytesPerPixel(format_);
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      int px = x + col, py = y + row;
      if (px < 0 || py < 0 || px >= width_ || py >= height_) continue;
      (*out)[static_cast<size_t>(row) * width + col] =
          ReadColor(&pixels_[(static_cast<size_t>(py) * width_ + px) * bpp], format_);
    }
  }
}

// A span shorter than the block writes nothing at all. Source pixels are indexed by the requested
// width, not the clipped one, so a block hanging over an edge keeps its rows aligned.
void Texture2D::SetPixelBlock(int x, int y, int width, int height,
                              std::span<const Color32> pixels) {
  if (!readable_ || width <= 0 || height <= 0 ||
      pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
    return;
  const int bpp = BytesPerPixel(format_);
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      int px = x + col, py = y + row;
      if (px < 0 || py < 0 || px >= width_ || py >= height_) continue;
      WriteColor(&pixels_[(static_cast<size_t>(py) * width_ + px) * bpp], format_,
                 pixels[static_cast<size_t>(row) * width + col]);
    }
  }
}

// Out of range or no longer readable gives opaque black, which a caller can't tell from a real
// black pixel.
Color32 Texture2D::GetPixel(int x, int y) const {
  if (!readable_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return ReadColor(&pixels_[(static_cast<size_t>(y) * width_ + x) * BytesPerPixel(format_)],
                   format_);
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
  if (!readable_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  WriteColor(&pixels_[(static_cast<size_t>(y) * width_ + x) * BytesPerPixel(format_)], format_,
             color);
}

// Expects pixels_ to hold the whole picture. It returns with the texture bound to GL_TEXTURE_2D,
// and both callers rely on that for glGenerateMipmap.
void Texture2D::Upload() {
  Gpu& gpu = Gpu::Device();
  if (!gpu.Live()) return;
  if (ForgetStaleName()) allocated_ = false;
  if (glName_ == 0) {
    CreateName();
    ApplySampling();
  }
  gpu.BindTextureForUpload(TextureTarget::Texture2D, glName_);
  GlFormat f = ToGl(format_);
  // glTexImage2D allocates storage; once that has the current size, glTexSubImage2D refills it
  // without allocating again.
  if (!allocated_) {
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.internal), width_, height_, 0, f.format,
                 f.type, pixels_.data());
    allocated_ = true;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, f.format, f.type, pixels_.data());
  }
}

// Catches up a picture that was applied without GL or whose context went away. Edits not yet
// applied to a texture that has a name are not sent. Once the CPU copy is gone, pixels_ is empty
// and a lost GPU copy can't be rebuilt here.
void Texture2D::PrepareForSampling() {
  if (ForgetStaleName()) allocated_ = false;
  if (glName_ != 0 || pixels_.empty() || !Gpu::Device().Live()) return;
  Upload();
  if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
  // The texture gave up its copy while there was no GL, so the pixels were held just for this
  // upload. Swapping with an empty vector frees the memory, which clear() would keep as capacity.
  if (!readable_) std::vector<std::uint8_t>().swap(pixels_);
}

// After a call with makeNoLongerReadable, further calls return at once, until Reinitialize makes
// the texture readable again.
void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
  if (!readable_) return;
  Upload();
  const bool live = Gpu::Device().Live();
  if (mipmaps_ && updateMipmaps && live) glGenerateMipmap(GL_TEXTURE_2D);
  if (makeNoLongerReadable) {
    readable_ = false;
    // Without GL the pixels wait for a context that may come later.
    if (live) std::vector<std::uint8_t>().swap(pixels_);
  }
}

void Texture2D::UploadFrom(std::span<const std::uint8_t> pixels, int first, int end) {
  // Bytes per row, used both for the size check and as the offset of a row: in an R8 picture 4
  // wide, rows 2 to 5 start at byte 8 and take 12 bytes.
  const size_t row = static_cast<size_t>(width_) * static_cast<size_t>(BytesPerPixel(format_));
  if (pixels.size() != row * static_cast<size_t>(height_)) return;
  first = std::max(first, 0);
  end = std::min(end, height_);
  Gpu& gpu = Gpu::Device();
  if (!gpu.Live()) {
    // Kept for the context to come, which takes the whole copy.
    if (pixels_.size() != pixels.size()) pixels_.assign(pixels.size(), 0);
    if (first < end)
      std::memcpy(pixels_.data() + row * static_cast<size_t>(first),
                  pixels.data() + row * static_cast<size_t>(first),
                  row * static_cast<size_t>(end - first));
    return;
  }
  if (ForgetStaleName()) allocated_ = false;
  // New storage has to be filled completely, so the row range is ignored then, even an empty one.
  // Otherwise an empty range means there is nothing to send.
  const bool whole = glName_ == 0 || !allocated_;
  if (!whole && first >= end) return;
  if (glName_ == 0) {
    CreateName();
    ApplySampling();
  }
  gpu.BindTextureForUpload(TextureTarget::Texture2D, glName_);
  GlFormat f = ToGl(format_);
  if (whole) {
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.internal), width_, height_, 0, f.format,
                 f.type, pixels.data());
    allocated_ = true;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, width_, end - first, f.format, f.type,
                    pixels.data() + row * static_cast<size_t>(first));
  }
  // Lower mip levels are rebuilt from level 0 even when only a few rows changed.
  if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
  // From here on the caller's pixels are the only copy. If the context is lost, the next call
  // finds a stale name and sends the whole picture again.
  readable_ = false;
  std::vector<std::uint8_t>().swap(pixels_);
}

// The size is cut to what fits right of and above the destination: 100 columns at destX 30 in a
// texture 64 wide become 34. A negative destination is refused, not clipped.
void Texture2D::ReadPixels(const IntRect& source, int destX, int destY) {
  if (!readable_ || source.width <= 0 || source.height <= 0) return;
  // Clip to this texture.
  int width = std::min(source.width, width_ - destX);
  int height = std::min(source.height, height_ - destY);
  if (destX < 0 || destY < 0 || width <= 0 || height <= 0) return;
  Gpu& gpu = Gpu::Device();
  if (!gpu.Live()) return;  // nothing was drawn without GL: the copy keeps its pixels
  // Must come before glReadPixels, which reads from whichever read framebuffer is bound.
  RenderTexture::PrepareActiveForRead();
  const int bpp = BytesPerPixel(format_);
  GLenum format = format_ == TextureFormat::RGBA16F ? GL_RGBA : GL_RGBA;
  GLenum type = format_ == TextureFormat::RGBA16F ? GL_FLOAT : GL_UNSIGNED_BYTE;
  // Kept between calls on each thread, so repeated reads reuse its memory.
  static thread_local std::vector<std::uint8_t> scratch;
  // GL ES guarantees reading as RGBA, in bytes or in floats depending on the framebuffer, but not
  // as RGB or a single channel. The narrower formats are therefore read as 4 bytes and reduced by
  // WriteColor.
  const int readBpp = format_ == TextureFormat::RGBA16F ? 16 : 4;
  scratch.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * readBpp);
  glReadPixels(source.x, source.y, width, height, format, type, scratch.data());
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      const std::uint8_t* src = &scratch[(static_cast<size_t>(row) * width + col) * readBpp];
      std::uint8_t* dst = &pixels_[(static_cast<size_t>(destY + row) * width_ + destX + col) * bpp];
      if (format_ == TextureFormat::RGBA16F) {
        // Both sides are four floats, so the copy keeps values above 1 that a trip through Color32
        // would clamp.
        std::memcpy(dst, src, 16);
      } else {
        WriteColor(dst, format_, {src[0], src[1], src[2], src[3]});
      }
    }
  }
}

// The texture is usable either way: a failure leaves it 1 × 1 grey, uploaded and readable, and
// returns false. The warning quotes the texture's name, so set that before calling.
bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
  Image image;
  std::string error;
  if (!DecodeImage(bytes, limits, &image, &error)) {
    LogSink::Write(LogLevel::Warning, "Texture2D.LoadImage: picture \"" + name + "\": " + error);
    Reinitialize(1, 1, TextureFormat::RGBA8);
    SetPixel(0, 0, {128, 128, 128, 255});
    Apply(false, false);
    return false;
  }
  Reinitialize(image.width, image.height, TextureFormat::RGBA8);
  // Decoded rows run from the top; GL's from the bottom.
  const size_t rowBytes = static_cast<size_t>(image.width) * 4;
  // With a height of 3, decoded row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(&pixels_[static_cast<size_t>(image.height - 1 - y) * rowBytes],
                &image.rgba[static_cast<size_t>(y) * rowBytes], rowBytes);
  }
  // Mip levels are built only if the texture was constructed with them.
  Apply(true, false);
  return true;
}

// PNG stores rows from the top, so they are turned over into a separate buffer and the texture's
// own copy stays as it is.
std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  if (!readable_ || (format_ != TextureFormat::RGBA8 && format_ != TextureFormat::RGB8)) return {};
  const int bpp = BytesPerPixel(format_);
  const size_t rowBytes = static_cast<size_t>(width_) * bpp;
  std::vector<std::uint8_t> flipped(pixels_.size());
  for (int y = 0; y < height_; ++y) {
    std::memcpy(&flipped[static_cast<size_t>(height_ - 1 - y) * rowBytes],
                &pixels_[static_cast<size_t>(y) * rowBytes], rowBytes);
  }
  return EncodePng(flipped.data(), width_, height_, bpp);
}

namespace {
// Keyed by the path exactly as given, so two spellings of one path make two textures.
std::unordered_map<std::string, Ptr<Texture2D>>& LoadedPictures() {
  static std::unordered_map<std::string, Ptr<Texture2D>> loaded;
  return loaded;
}

// Entries are never taken out, so each one keeps its picture alive.
std::vector<Ptr<Texture2D>>& RegisteredPictures() {
  static std::vector<Ptr<Texture2D>> registered;
  return registered;
}
}  // namespace

// Returns a texture in every case. Failures are cached like successes, so a missing path is looked
// up and logged once, until ForgetLoaded.
Ptr<Texture2D> Texture2D::Load(std::string_view path) {
  auto& loaded = LoadedPictures();
  std::string key(path);
  if (auto it = loaded.find(key); it != loaded.end()) return it->second;
  auto texture = New<Texture2D>(1, 1);
  // Named before decoding, because LoadImage quotes the name in its warning.
  texture->name = key;
  std::optional<std::vector<std::uint8_t>> bytes = Resources::LoadBytes(key);
  if (!bytes) {
    LogSink::Write(LogLevel::Error, "Texture2D.Load: no picture at \"" + key + "\"");
    texture->SetPixel(0, 0, {128, 128, 128, 255});
    texture->Apply(false, false);
  } else if (DetectImageKind(*bytes) == ImageKind::Svg) {
    Image image;
    std::string error;
    if (DecodeSvg(*bytes, 256, 0, {}, &image, &error)) {
      texture->Reinitialize(image.width, image.height, TextureFormat::RGBA8);
      const size_t row = static_cast<size_t>(image.width) * 4;
      for (int y = 0; y < image.height; ++y) {
        std::memcpy(&texture->pixels_[static_cast<size_t>(image.height - 1 - y) * row],
                    &image.rgba[static_cast<size_t>(y) * row], row);
      }
      texture->Apply(true, false);
    } else {
      LogSink::Write(LogLevel::Error, "Texture2D.Load: picture \"" + key + "\": " + error);
      texture->SetPixel(0, 0, {128, 128, 128, 255});
      texture->Apply(false, false);
    }
  } else {
    texture->LoadImage(*bytes);
  }
  loaded.emplace(key, texture);
  return texture;
}

// Pictures still held elsewhere also leave the walks of ForgetSharedOnGpu and
// EngineQuality::Apply.
void Texture2D::ForgetLoaded() {
  LoadedPictures().clear();
}

const Ptr<Texture2D>& Texture2D::White() {
  static Ptr<Texture2D> t = Solid("white", {255, 255, 255, 255});
  return t;
}
const Ptr<Texture2D>& Texture2D::Black() {
  static Ptr<Texture2D> t = Solid("black", {0, 0, 0, 255});
  return t;
}
const Ptr<Texture2D>& Texture2D::Grey() {
  static Ptr<Texture2D> t = Solid("grey", {128, 128, 128, 255});
  return t;
}
// Read as a normal by c × 2 - 1, 128 gives about 0.004 and 255 gives 1, so it points almost
// exactly along z.
const Ptr<Texture2D>& Texture2D::FlatNormal() {
  static Ptr<Texture2D> t = Solid("bump", {128, 128, 255, 255});
  return t;
}

// Makes no delete calls, since the names went with their context. The solid and loaded pictures
// keep their CPU copies, from which PrepareForSampling uploads them again.
void Texture2D::ForgetSharedOnGpu() {
  auto forget = [](Texture2D& t) {
    t.glName_ = 0;
    t.allocated_ = false;
  };
  for (const Ptr<Texture2D>* t : {&White(), &Black(), &Grey(), &FlatNormal()}) forget(**t);
  for (auto& [path, t] : LoadedPictures()) forget(*t);
  for (auto& t : RegisteredPictures()) forget(*t);
}

void Texture2D::RegisterShared(const Ptr<Texture2D>& texture) {
  RegisteredPictures().push_back(texture);
}

// Engine quality

namespace {
QualityPreset& CurrentPreset() {
  static QualityPreset preset;
  return preset;
}

// Reaches a texture's own sampling set-up from the preset.
struct SamplingAccess : Texture {
  // ApplySampling is protected. Naming it through this derived struct is allowed, and the
  // resulting pointer belongs to Texture, so it can be called on any texture.
  static void Reapply(Texture& texture) { (texture.*&SamplingAccess::ApplySampling)(); }
};
}  // namespace

const QualityPreset& EngineQuality::Current() {
  return CurrentPreset();
}

// The preset is stored and the anisotropy flag set before the walk, because ApplySampling reads
// both. Textures outside the three shared groups keep their old sampling until ApplySampling next
// runs for them.
void EngineQuality::Apply(const QualityPreset& preset, bool applyExpensiveChanges) {
  bool changed = !(CurrentPreset() == preset);
  CurrentPreset() = preset;
  if (preset.anisotropicFiltering > 1) AnisotropyAsked() = true;
  if (!changed || !applyExpensiveChanges) return;
  for (const Ptr<Texture2D>* t :
       {&Texture2D::White(), &Texture2D::Black(), &Texture2D::Grey(), &Texture2D::FlatNormal()})
    SamplingAccess::Reapply(**t);
  for (auto& [path, t] : LoadedPictures()) SamplingAccess::Reapply(*t);
  for (auto& t : RegisteredPictures()) SamplingAccess::Reapply(*t);
}

// Returns 1 without GL or without the extension, and ApplySampling then leaves anisotropy alone.
int EngineQuality::MaxAnisotropy() {
  Gpu& gpu = Gpu::Device();
  if (!gpu.Live()) return 1;
  // Asked once per context: the answer belongs to the driver.
  static std::uint32_t askedIn = 0;
  static int most = 1;
  if (askedIn != gpu.Generation()) {
    askedIn = gpu.Generation();
    // Reset first, so that a new context without the extension doesn't inherit the previous one's
    // maximum.
    most = 1;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
      const char* e =
          reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
      if (e && std::strcmp(e, "GL_EXT_texture_filter_anisotropic") == 0) {
        GLfloat value = 1.0f;
        glGetFloatv(kMaxTextureMaxAnisotropy, &value);
        most = std::max(1, static_cast<int>(value));
        break;
      }
    }
  }
  return most;
}

// Cubemap

Cubemap::Cubemap(int size, bool mipmaps) {
  // Has to replace the 2D default before the first upload: ApplySampling takes its bind target and
  // the forced clamp from it.
  target_ = TextureTarget::CubeMap;
  width_ = height_ = std::max(1, size);
  mipmaps_ = mipmaps;
  for (auto& face : faces_) face.assign(static_cast<size_t>(width_) * width_, Color32{});
}

// Changes the CPU copy only. Too few pixels are refused and extra ones ignored: a face of size 2
// takes the first 4.
void Cubemap::SetFacePixels(Face face, std::span<const Color32> pixels) {
  if (face < 0 || face > 5 || pixels.size() < faces_[face].size()) return;
  std::copy_n(pixels.begin(), faces_[face].size(), faces_[face].begin());
}

// Sends all six faces from faces_, which is kept for good. Pictures put on the GPU by CopyFaceFrom
// are not in faces_, so calling this overwrites them.
void Cubemap::Apply(bool updateMipmaps) {
  Gpu& gpu = Gpu::Device();
  if (!gpu.Live()) return;
  ForgetStaleName();
  if (glName_ == 0) {
    CreateName();
    ApplySampling();
  }
  gpu.BindTextureForUpload(TextureTarget::CubeMap, glName_);
  for (int f = 0; f < 6; ++f) {
    // GL numbers the face targets in the order of Face, so f = 3 is the negative Y face.
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, width_, width_, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, faces_[f].data());
  }
  if (mipmaps_ && updateMipmaps) glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
}

// Draws the source's picture into one face by a framebuffer blit, without passing through the CPU.
// The device's read and draw framebuffer bindings are left changed.
void Cubemap::CopyFaceFrom(Face face, RenderTexture& source) {
  Gpu& gpu = Gpu::Device();
  if (!gpu.Live() || face < 0 || face > 5) return;
  // The face needs storage before it can be attached; Apply gives all six faces theirs.
  if (glName_ == 0 || glGeneration_ != gpu.Generation()) Apply(false);
  // Cube faces keep their rows from the top: the picture is copied upside down. The copy's
  // framebuffer belongs to the context it was made in.
  static std::uint32_t faceBuffer = 0;
  static std::uint32_t faceBufferGeneration = 0;
  if (faceBuffer == 0 || faceBufferGeneration != gpu.Generation()) {
    faceBuffer = gpu.CreateFramebuffer();
    faceBufferGeneration = gpu.Generation();
  }
  gpu.BindReadFramebuffer(source.ReadFramebuffer());
  gpu.BindDrawFramebuffer(faceBuffer);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                         GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, glName_, 0);
  // glBlitFramebuffer obeys the scissor test, so a rectangle left from earlier drawing would cut
  // the copy.
  gpu.Scissor({});
  int w = source.Width(), h = source.Height();
  // The destination runs from width_ down to 0, which turns the picture over. Linear filtering
  // scales a source of another size to the face.
  glBlitFramebuffer(0, 0, w, h, 0, width_, width_, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  // Detached again so that the shared framebuffer doesn't hold on to this texture after it is
  // deleted.
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                         GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, 0);
  // The blit wrote level 0 only, so the smaller levels still show the old picture until they are
  // rebuilt.
  if (mipmaps_) {
    gpu.BindTextureForUpload(TextureTarget::CubeMap, glName_);
    glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
  }
}

const Ptr<Cubemap>& Cubemap::Black() {
  static Ptr<Cubemap> t = [] {
    auto c = New<Cubemap>(1);
    c->name = "black cube";
    Color32 black{0, 0, 0, 255};
    for (int f = 0; f < 6; ++f) c->SetFacePixels(static_cast<Face>(f), {&black, 1});
    c->Apply(false);
    return c;
  }();
  return t;
}
