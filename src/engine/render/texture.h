#pragma once
// Pictures on the GPU: the base of 2D textures, cube maps and render textures.
//
// A texture keeps a CPU copy of its pixels while it is readable, so that code can read and
// change blocks of them and `Apply` them; `Apply(..., makeNoLongerReadable)` drops the copy.
// Without GL the pixels are still kept and changed, and only the upload is skipped.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gpu.h"
#include "engine/render/image_codec.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

enum class TextureFormat : std::uint8_t { RGBA8, RGB8, R8, RGBA16F };
enum class FilterMode : std::uint8_t { Point, Bilinear, Trilinear };
enum class WrapMode : std::uint8_t { Repeat, Clamp, Mirror };

// Bytes per pixel of a format's CPU copy (RGBA16F is kept as 4 floats per pixel).
int BytesPerPixel(TextureFormat format);

// A pixel of 8 bits per channel.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Color32&) const = default;
};

class Texture : public Object {
  REFLECTED;

 public:
  ~Texture() override;

  std::string name;

  int Width() const { return width_; }
  int Height() const { return height_; }
  TextureTarget Target() const { return target_; }
  std::uint32_t GlName() const { return glName_; }

  FilterMode Filter() const { return filter_; }
  void SetFilter(FilterMode filter);
  WrapMode Wrap() const { return wrap_; }
  void SetWrap(WrapMode wrap);

  // Makes the GPU copy current before it is sampled (render textures resolve here).
  virtual void PrepareForSampling() {}

 protected:
  Texture() = default;
  void ApplySampling();
  // Makes the GPU copy's name and notes the device's generation it belongs to.
  void CreateName();
  // Forgets a name made under an earlier device generation: its context is gone, and the same
  // number may now name another texture, which deleting or binding it would hit. True when one
  // was forgotten.
  bool ForgetStaleName();
  // Deletes the name when it is this generation's, and forgets it either way.
  void DeleteName();

  int width_ = 0;
  int height_ = 0;
  TextureTarget target_ = TextureTarget::Texture2D;
  std::uint32_t glName_ = 0;
  std::uint32_t glGeneration_ = 0;  // the device's generation when glName_ was made
  FilterMode filter_ = FilterMode::Bilinear;
  WrapMode wrap_ = WrapMode::Repeat;
  bool mipmaps_ = false;
};

class Texture2D : public Texture {
  REFLECTED;

 public:
  Texture2D() : Texture2D(1, 1) {}
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA8,
            bool mipmaps = false);

  TextureFormat Format() const { return format_; }
  bool IsReadable() const { return readable_; }

  // Block access in pixels, rows from the bottom as GL counts them. Out-of-range blocks are
  // clipped; reading a texture that is no longer readable gives nothing.
  std::vector<Color32> GetPixels32() const;
  void SetPixels32(std::span<const Color32> pixels);
  void GetPixelBlock(int x, int y, int width, int height, std::vector<Color32>* out) const;
  void SetPixelBlock(int x, int y, int width, int height, std::span<const Color32> pixels);
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 color);
  // The CPU copy's raw bytes (`BytesPerPixel` per pixel, rows from the bottom).
  std::span<const std::uint8_t> RawData() const { return pixels_; }
  std::span<std::uint8_t> RawData() { return pixels_; }

  // Changes the size (and format); the pixels become transparent black.
  void Reinitialize(int width, int height, TextureFormat format);

  // Uploads the CPU copy.
  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
  // Uploads rows [first, end) of `pixels`, a whole picture of this size and format laid out as
  // the CPU copy, for a texture whose pixels live elsewhere (an atlas page): on the GPU it keeps
  // no copy of its own and stops being readable, and the first upload takes the whole picture.
  // Without GL the rows go to the CPU copy, to be uploaded when a context is made. A picture of
  // another size is ignored.
  void UploadFrom(std::span<const std::uint8_t> pixels, int first, int end);

  // Copies `source` of the active render target (see Graphics) to (destX, destY) of the CPU
  // copy; call `Apply` to upload it.
  void ReadPixels(const IntRect& source, int destX, int destY);

  // Replaces size and pixels with a decoded PNG or JPEG and uploads them. On failure logs why,
  // under the texture's name, and keeps the stand-in picture.
  bool LoadImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});
  // PNG bytes of the CPU copy (RGBA8 and RGB8 only); empty when not readable.
  std::vector<std::uint8_t> EncodeToPNG() const;

  // The picture at a resource path (PNG, JPEG, or SVG drawn at 256 pixels), loaded once and
  // shared. A missing or broken one logs its path and is a grey stand-in under that name.
  static Ptr<Texture2D> Load(std::string_view path);
  // Forgets what `Load` has read, so the next `Load` of a path reads the file (or misses it)
  // again; pictures already handed out stay as they are.
  static void ForgetLoaded();

  // Shared 1 × 1 pictures for unset properties and missing files.
  static const Ptr<Texture2D>& White();
  static const Ptr<Texture2D>& Black();
  static const Ptr<Texture2D>& Grey();  // the stand-in for a missing or broken picture
  static const Ptr<Texture2D>& FlatNormal();
  // The shared pictures (these and those of `Load`) forget their GPU copies, which went with a
  // context that is gone; they are uploaded again when next sampled.
  static void ForgetSharedOnGpu();
  // Adds a readable picture that lives for the process to those ForgetSharedOnGpu forgets.
  static void RegisterShared(const Ptr<Texture2D>& texture);

  // Uploads a readable texture that has never reached the GPU.
  void PrepareForSampling() override;

 private:
  void Upload();

  TextureFormat format_ = TextureFormat::RGBA8;
  bool readable_ = true;
  bool allocated_ = false;  // whether the GPU storage has this size
  std::vector<std::uint8_t> pixels_;
};

class Cubemap : public Texture {
  REFLECTED;

 public:
  enum Face : int { PositiveX, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };

  Cubemap() : Cubemap(1) {}
  explicit Cubemap(int size, bool mipmaps = false);

  int Size() const { return width_; }
  // `size` × `size` pixels of one face, rows from the bottom.
  void SetFacePixels(Face face, std::span<const Color32> pixels);
  void Apply(bool updateMipmaps = true);

  // Uses a face of a render texture's current picture as the face's pixels, on the GPU.
  void CopyFaceFrom(Face face, class RenderTexture& source);

  // A 1 × 1 cube map of one colour, for scenes without a reflection.
  static const Ptr<Cubemap>& Black();

 private:
  std::vector<Color32> faces_[6];
};
