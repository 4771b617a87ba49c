/*
 * Joins two textures under one framebuffer and makes that framebuffer the draw target. `SetActive`
 * goes through `Create`, which checks the pair, has both textures make their buffers and attaches
 * them again only when `Attached` finds a stale device generation or making count. The active
 * target is state shared with `RenderTexture`, so `Create` puts it back after its own binds, and a
 * refusal is final for the set.
 */
#include "engine/render/render_target_set.h"

#include <GLES3/gl3.h>

#include <string>

#include "engine/runtime/log_sink.h"

namespace {

int MaxDrawBuffers() {
  // Starts at 1 so that a query that writes nothing counts as too few buffers.
  GLint n = 1;
  glGetIntegerv(GL_MAX_DRAW_BUFFERS, &n);
  return static_cast<int>(n);
}

}  // namespace

RenderTargetSet::RenderTargetSet(Ptr<RenderTexture> first, Ptr<RenderTexture> second)
    : first_(std::move(first)), second_(std::move(second)) {}

RenderTargetSet::~RenderTargetSet() {
  ReleaseFramebuffer();
}

void RenderTargetSet::ReleaseFramebuffer() {
  if (framebuffer_ == 0) return;
  Gpu& gpu = Gpu::Device();
  // The set must stop being the target before its framebuffer is deleted.
  if (RenderTexture::activeSetFramebuffer_ == framebuffer_) RenderTexture::SetActive(nullptr);
  // A framebuffer of an earlier context went with it.
  if (generation_ == gpu.Generation()) gpu.DeleteFramebuffer(framebuffer_);
  framebuffer_ = 0;
  firstMade_ = secondMade_ = 0;
}

bool RenderTargetSet::Attached() const {
  return framebuffer_ != 0 && generation_ == Gpu::Device().Generation() &&
         firstMade_ == first_->buffersMade_ && secondMade_ == second_->buffersMade_;
}

bool RenderTargetSet::Create() {
  if (refused_) return false;
  Gpu& gpu = Gpu::Device();
  // Making buffers binds them; where draws go must not move.
  auto keepTarget = [&, setFramebuffer = RenderTexture::activeSetFramebuffer_, own = framebuffer_] {
    // Rebinds the target and its viewport but zeroes `activeSetFramebuffer_`, hence the copy
    // captured before any work.
    RenderTexture::SetActive(RenderTexture::Active());
    // A framebuffer of ours that was let go leaves the screen as the target.
    if (setFramebuffer == 0 || (setFramebuffer == own && framebuffer_ == 0)) return;
    RenderTexture::activeSetFramebuffer_ = setFramebuffer;
    gpu.BindFramebuffer(setFramebuffer);
  };
  auto refuse = [&](const std::string& why) {
    LogSink::Write(LogLevel::Warning, "RenderTargetSet.Create: \"" + first_->name + "\" and \"" +
                                          second_->name + "\" cannot be drawn at once (" + why +
                                          "); each is drawn on its own");
    ReleaseFramebuffer();
    if (gpu.Live()) keepTarget();
    refused_ = true;
    return false;
  };
  const RenderTextureDescriptor &a = first_->Descriptor(), &b = second_->Descriptor();
  if (a.width != b.width || a.height != b.height) return refuse("their sizes differ");
  if (a.samples > 1 || b.samples > 1) return refuse("one is multisampled");
  // This comes before `Attached`, since making a texture's buffers raises the count that
  // `Attached` compares.
  if (!first_->Create() || !second_->Create()) return refuse("a picture was refused");
  // Without GL the pair is accepted with no framebuffer; its sizes and sample counts were still
  // checked.
  if (!gpu.Live()) return true;
  if (Attached()) return true;
  if (MaxDrawBuffers() < 2) return refuse("the driver draws into one picture at a time");
  if (framebuffer_ == 0 || generation_ != gpu.Generation()) {
    framebuffer_ = gpu.CreateFramebuffer();
    generation_ = gpu.Generation();
  }
  gpu.BindFramebuffer(framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, first_->GlName(), 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, second_->GlName(), 0);
  const GLenum buffers[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
  glDrawBuffers(2, buffers);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  firstMade_ = first_->buffersMade_;
  secondMade_ = second_->buffersMade_;
  // The status was read first because this may bind a different framebuffer.
  keepTarget();
  if (status != GL_FRAMEBUFFER_COMPLETE)
    return refuse("the framebuffer is incomplete, status " + std::to_string(status));
  return true;
}

bool RenderTargetSet::SetActive(RenderTargetSet& set) {
  if (!set.Create()) return false;
  // This clears `activeSetFramebuffer_` and sets the viewport from the first texture, so the set's
  // own framebuffer has to be recorded and bound after it.
  RenderTexture::SetActive(set.first_.get());
  if (!Gpu::Device().Live()) return true;
  RenderTexture::activeSetFramebuffer_ = set.framebuffer_;
  Gpu::Device().BindFramebuffer(set.framebuffer_);
  return true;
}
