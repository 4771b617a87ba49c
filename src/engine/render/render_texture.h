#pragma once
// Pictures the GPU draws into, with optional depth and multisampling, and a pool of temporary
// ones.
//
// A multisampled render texture draws into multisampled buffers and resolves into its texture
// when it is next sampled, read or blitted. Render textures made by `GetTemporary` go back to
// the pool with `ReleaseTemporary`; a pooled one unused for a few frames is freed by
// `EndFrame`. The active render texture is where draws, clears and reads go; null is the
// screen (or nothing, offscreen).

#include <cstdint>
#include <vector>

#include "engine/render/texture.h"

struct RenderTextureDescriptor {
  int width = 256;
  int height = 256;
  TextureFormat format = TextureFormat::RGBA8;
  int depthBits = 0;  // 0, 16 or 24
  int samples = 1;    // 1, 2, 4 or 8; clamped to what the driver offers
  bool mipmaps = false;
  bool operator==(const RenderTextureDescriptor&) const = default;
};

class RenderTexture : public Texture {
  REFLECTED;

 public:
  RenderTexture() : RenderTexture(RenderTextureDescriptor{}) {}
  explicit RenderTexture(const RenderTextureDescriptor& descriptor);
  ~RenderTexture() override;

  const RenderTextureDescriptor& Descriptor() const { return descriptor_; }
  // The samples the GPU gave, which may be fewer than asked.
  int Samples() const { return samples_; }

  // Makes the GPU buffers; done on first use. Returns false when the driver refuses them.
  bool Create();
  // Frees the GPU buffers; the next use makes them again with blank contents.
  void ReleaseBuffers();
  // Tells the GPU the contents need not be kept (cheaper on tiled GPUs).
  void DiscardContents(bool color = true, bool depth = true);

  // Resolves multisampled pixels into the texture.
  void PrepareForSampling() override;

  // The framebuffer to draw into, and the one that holds the resolved picture.
  std::uint32_t DrawFramebuffer();
  std::uint32_t ReadFramebuffer();

  // The target of draws; while a `RenderTargetSet` is, its first texture.
  static RenderTexture* Active() { return active_; }
  // Makes `target` (or the screen, for null) the target of draws; sets the viewport to it.
  static void SetActive(RenderTexture* target);
  // Resolves the active target so that `glReadPixels` sees its last draw.
  static void PrepareActiveForRead();
  // The framebuffer that stands for the screen, and its size (set by the frame loop).
  static void SetScreen(std::uint32_t framebuffer, int width, int height);
  static int ScreenWidth() { return screenWidth_; }
  static int ScreenHeight() { return screenHeight_; }

  static Ptr<RenderTexture> GetTemporary(const RenderTextureDescriptor& descriptor);
  static void ReleaseTemporary(const Ptr<RenderTexture>& texture);
  // Frees pooled textures left unused for more than `kPoolFrames` frames.
  static void EndFrame();
  static void ClearPool();
  static std::size_t PoolSize();
  static constexpr int kPoolFrames = 15;

 private:
  friend class RenderTargetSet;

  // Forgets every buffer's name without deleting it.
  void ForgetBuffers();

  RenderTextureDescriptor descriptor_;
  int samples_ = 1;
  bool created_ = false;
  // The device's write serial when the texture last took the multisampled picture (or when
  // that picture was discarded): a resolve is needed only once something was drawn since.
  std::uint64_t resolvedAt_ = 0;
  std::uint32_t buffersMade_ = 0;      // counts the makings of the GPU buffers
  std::uint32_t framebuffer_ = 0;      // the texture (and single-sample depth)
  std::uint32_t msaaFramebuffer_ = 0;  // multisampled colour and depth, when samples > 1
  std::uint32_t colorBuffer_ = 0;
  std::uint32_t depthBuffer_ = 0;

  static RenderTexture* active_;
  static std::uint32_t activeSetFramebuffer_;  // an active `RenderTargetSet`'s, else 0
  static std::uint32_t screenFramebuffer_;
  static int screenWidth_;
  static int screenHeight_;
};
