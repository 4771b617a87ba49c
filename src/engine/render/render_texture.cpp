/*
 * Makes, activates, resolves and frees GPU render targets, and recycles temporary ones through a
 * pool. A texture gets its buffers lazily: `DrawFramebuffer` and `PrepareForSampling` both go
 * through `Create`, which makes them again after the GL context has changed. With multisampling,
 * draws go to one framebuffer and sampling reads another, and a resolve copies between them when
 * the device's write serial shows newer drawing. The active target, a target set's framebuffer and
 * the screen are static state shared by all render textures.
 */
#include "engine/render/render_texture.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/runtime/log_sink.h"

REFLECT(RenderTexture, Texture, PROPERTY(Samples));

RenderTexture* RenderTexture::active_ = nullptr;
std::uint32_t RenderTexture::activeSetFramebuffer_ = 0;
std::uint32_t RenderTexture::screenFramebuffer_ = 0;
int RenderTexture::screenWidth_ = 0;
int RenderTexture::screenHeight_ = 0;

namespace {

struct PoolEntry {
  Ptr<RenderTexture> texture;
  bool inUse = false;
  std::uint64_t lastUsed = 0;
};

struct Pool {
  std::vector<PoolEntry> entries;
  // Counts `EndFrame` calls and is the clock that `lastUsed` is measured against.
  std::uint64_t frame = 0;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

GLenum ColorFormat(TextureFormat f) {
  switch (f) {
    case TextureFormat::RGB8:
      return GL_RGB8;
    case TextureFormat::R8:
      return GL_R8;
    case TextureFormat::RGBA16F:
      return GL_RGBA16F;
    case TextureFormat::RGBA8:
      break;
  }
  return GL_RGBA8;
}

GLenum DepthFormat(int bits) {
  // Any depth above 16 bits gets 24, the rest get 16; `Create` asks only when `depthBits` is above
  // 0.
  return bits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
}

int MaxSamples() {
  // Asked once, on the first `Create` with live GL, and kept.
  static int max = [] {
    GLint n = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &n);
    return std::max(1, static_cast<int>(n));
  }();
  return max;
}

}  // namespace

RenderTexture::RenderTexture(const RenderTextureDescriptor& descriptor) : descriptor_(descriptor) {
  // Storage needs at least one pixel each way, so 0 by 200 becomes 1 by 200.
  descriptor_.width = std::max(1, descriptor_.width);
  descriptor_.height = std::max(1, descriptor_.height);
  width_ = descriptor_.width;
  height_ = descriptor_.height;
  mipmaps_ = descriptor_.mipmaps;
  wrap_ = WrapMode::Clamp;
}

RenderTexture::~RenderTexture() {
  // Cleared by hand so that `ReleaseBuffers` does not find this object active and call `SetActive`
  // from the destructor.
  if (active_ == this) active_ = nullptr;
  ReleaseBuffers();
}

bool RenderTexture::Create() {
  Gpu& gpu = Gpu::Device();
  // Buffers made under an earlier device generation belong to a context that is gone.
  if (created_ && framebuffer_ != 0 && glGeneration_ != gpu.Generation()) ForgetBuffers();
  // One made while there was no GL has no buffers yet.
  if (created_ && (framebuffer_ != 0 || !gpu.Live())) return true;
  created_ = true;
  samples_ = 1;
  if (!gpu.Live()) {
    // With no device to ask, the requested count is reported as it stands.
    samples_ = std::max(1, descriptor_.samples);
    return true;
  }
  CreateName();
  ++buffersMade_;
  gpu.BindTextureForUpload(TextureTarget::Texture2D, glName_);
  GLenum internal = ColorFormat(descriptor_.format);
  glTexStorage2D(GL_TEXTURE_2D, 1, internal, width_, height_);
  mipmaps_ = false;  // render textures keep one level: cheap to resolve, no mip chain to rebuild
  ApplySampling();

  framebuffer_ = gpu.CreateFramebuffer();
  gpu.BindFramebuffer(framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glName_, 0);

  // Asking for 8 where the driver offers 4 gives 4; 0 or a negative count gives 1, which skips the
  // multisampled buffers.
  int samples = std::min(std::max(1, descriptor_.samples), MaxSamples());
  if (samples > 1) {
    samples_ = samples;
    msaaFramebuffer_ = gpu.CreateFramebuffer();
    gpu.BindFramebuffer(msaaFramebuffer_);
    colorBuffer_ = gpu.CreateRenderbuffer();
    gpu.BindRenderbuffer(colorBuffer_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internal, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  }
  // Depth goes to the framebuffer bound last, the multisampled one if there is one. Its sample
  // count must match the colour buffer's or the framebuffer is incomplete.
  if (descriptor_.depthBits > 0) {
    depthBuffer_ = gpu.CreateRenderbuffer();
    gpu.BindRenderbuffer(depthBuffer_);
    if (samples > 1) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, DepthFormat(descriptor_.depthBits),
                                       width_, height_);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, DepthFormat(descriptor_.depthBits), width_, height_);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  }
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    LogSink::Write(LogLevel::Error, "RenderTexture.Create: \"" + name + "\" " +
                                        std::to_string(width_) + "x" + std::to_string(height_) +
                                        " is not drawable (status " + std::to_string(status) + ")");
    // `created_` goes back to false here, so the next use tries again.
    ReleaseBuffers();
    return false;
  }
  return true;
}

void RenderTexture::ReleaseBuffers() {
  if (!created_) return;
  Gpu& gpu = Gpu::Device();
  // The screen takes over as target before the framebuffer is deleted.
  if (active_ == this) SetActive(nullptr);
  // Another context's numbers may name this context's buffers: they are only forgotten.
  if (glGeneration_ == gpu.Generation()) {
    gpu.DeleteFramebuffer(framebuffer_);
    gpu.DeleteFramebuffer(msaaFramebuffer_);
    gpu.DeleteRenderbuffer(colorBuffer_);
    gpu.DeleteRenderbuffer(depthBuffer_);
  }
  DeleteName();
  ForgetBuffers();
}

void RenderTexture::ForgetBuffers() {
  framebuffer_ = msaaFramebuffer_ = colorBuffer_ = depthBuffer_ = glName_ = 0;
  created_ = false;
  resolvedAt_ = 0;
}

void RenderTexture::DiscardContents(bool color, bool depth) {
  Gpu& gpu = Gpu::Device();
  // Nothing is made here just to be discarded, and names from another context are not touched.
  if (!created_ || !gpu.Live() || glGeneration_ != gpu.Generation()) return;
  GLenum attachments[2];
  int n = 0;
  if (color) attachments[n++] = GL_COLOR_ATTACHMENT0;
  if (depth && depthBuffer_) attachments[n++] = GL_DEPTH_ATTACHMENT;
  if (n == 0) return;
  gpu.BindFramebuffer(DrawFramebuffer());
  glInvalidateFramebuffer(GL_FRAMEBUFFER, n, attachments);
  resolvedAt_ = gpu.WriteSerial();
}

std::uint32_t RenderTexture::DrawFramebuffer() {
  Create();
  return msaaFramebuffer_ ? msaaFramebuffer_ : framebuffer_;
}

std::uint32_t RenderTexture::ReadFramebuffer() {
  PrepareForSampling();
  return framebuffer_;
}

void RenderTexture::PrepareForSampling() {
  Create();
  if (!msaaFramebuffer_) return;
  // Binding the target again, as every pass that draws elsewhere and comes back does, leaves
  // the picture as it was: only a clear or draw into it since the last resolve needs another.
  Gpu& gpu = Gpu::Device();
  // With a last write at 12 and `resolvedAt_` at 9 the picture is resolved; sampled again with no
  // new write, it returns here.
  if (gpu.LastWriteTo(msaaFramebuffer_) <= resolvedAt_) return;
  resolvedAt_ = gpu.WriteSerial();
  if (!gpu.Live()) return;
  gpu.CountResolve();
  gpu.BindReadFramebuffer(msaaFramebuffer_);
  gpu.BindDrawFramebuffer(framebuffer_);
  // The blit honours the scissor test; a resolve copies everything.
  gpu.Scissor({});
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Draws to the active target must not land in the resolved texture.
  if (activeSetFramebuffer_)
    gpu.BindFramebuffer(activeSetFramebuffer_);
  else if (active_)
    gpu.BindFramebuffer(active_->msaaFramebuffer_ ? active_->msaaFramebuffer_
                                                  : active_->framebuffer_);
  else
    gpu.BindFramebuffer(screenFramebuffer_);
}

void RenderTexture::SetActive(RenderTexture* target) {
  Gpu& gpu = Gpu::Device();
  active_ = target;
  activeSetFramebuffer_ = 0;
  if (target) {
    gpu.BindFramebuffer(target->DrawFramebuffer());
    gpu.Viewport({0, 0, target->width_, target->height_});
  } else {
    gpu.BindFramebuffer(screenFramebuffer_);
    gpu.Viewport({0, 0, screenWidth_, screenHeight_});
  }
}

void RenderTexture::PrepareActiveForRead() {
  Gpu& gpu = Gpu::Device();
  if (!active_) {
    gpu.BindReadFramebuffer(screenFramebuffer_);
    return;
  }
  // The resolve binds framebuffers of its own, so the read binding comes after it.
  active_->PrepareForSampling();
  gpu.BindReadFramebuffer(active_->framebuffer_);
}

void RenderTexture::SetScreen(std::uint32_t framebuffer, int width, int height) {
  // Only stored: if the screen is the target now, the old framebuffer stays bound until the target
  // is next bound.
  screenFramebuffer_ = framebuffer;
  screenWidth_ = width;
  screenHeight_ = height;
}

Ptr<RenderTexture> RenderTexture::GetTemporary(const RenderTextureDescriptor& descriptor) {
  Pool& pool = ThePool();
  for (auto& e : pool.entries) {
    // Each descriptor field has to match. The picture may still hold what its last user drew, so a
    // caller must not expect it blank.
    if (!e.inUse && e.texture->descriptor_ == descriptor) {
      e.inUse = true;
      e.lastUsed = pool.frame;
      return e.texture;
    }
  }
  auto texture = New<RenderTexture>(descriptor);
  texture->name = "temporary";
  pool.entries.push_back({texture, true, pool.frame});
  return texture;
}

void RenderTexture::ReleaseTemporary(const Ptr<RenderTexture>& texture) {
  for (auto& e : ThePool().entries) {
    // A null texture, or one that did not come from the pool, matches no entry and is ignored.
    if (e.texture == texture) {
      e.inUse = false;
      e.lastUsed = ThePool().frame;
      return;
    }
  }
}

void RenderTexture::EndFrame() {
  Pool& pool = ThePool();
  ++pool.frame;
  std::erase_if(pool.entries, [&](const PoolEntry& e) {
    // A texture released in frame 100 survives frame 115, where the gap is 15, and is dropped when
    // the count reaches 116. One in use stays however old it is.
    return !e.inUse && pool.frame - e.lastUsed > static_cast<std::uint64_t>(kPoolFrames);
  });
}

void RenderTexture::ClearPool() {
  // Textures still in use keep their entries, so `ReleaseTemporary` can find them later.
  std::erase_if(ThePool().entries, [](const PoolEntry& e) { return !e.inUse; });
}

std::size_t RenderTexture::PoolSize() {
  return ThePool().entries.size();
}
