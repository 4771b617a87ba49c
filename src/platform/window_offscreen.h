#pragma once
// An OpenGL ES 3 context without a display, for headless pictures and the renderer's tests.
//
// It has no default framebuffer: everything is drawn into render textures. Main thread only.

#include <memory>
#include <string>

#include "platform/window_context.h"

namespace platform {

class OffscreenContext final : public GpuContext {
 public:
  // Makes a context on the first EGL platform that works without a display (surfaceless, then
  // a render device, then the default display) and makes it current. Returns null and one
  // sentence in `error` when none offers OpenGL ES 3.
  static std::unique_ptr<OffscreenContext> Open(std::string* error);
  ~OffscreenContext() override;
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  void MakeCurrent() override;
  void Present() override {}
  int DrawableWidth() const override { return 0; }
  int DrawableHeight() const override { return 0; }

 private:
  OffscreenContext() = default;

  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;  // a 1 × 1 pbuffer where the display needs one
};

}  // namespace platform
