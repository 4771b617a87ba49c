#pragma once
// A current OpenGL ES 3 context and the surface it draws to.
//
// The renderer draws through whichever context it is given: the game's window, an offscreen
// context without a display, or none at all. Implementations are made by `Window::Open` and
// `OffscreenContext::Open`; both are used on the main thread only.

#include <string>

namespace platform {

class GpuContext {
 public:
  virtual ~GpuContext() = default;

  // Makes this context current on the calling thread.
  virtual void MakeCurrent() = 0;
  // Shows the finished frame (a window swaps its buffers; an offscreen context does nothing).
  virtual void Present() = 0;
  // Size in pixels of the default framebuffer; 0 × 0 for an offscreen context, which has none.
  virtual int DrawableWidth() const = 0;
  virtual int DrawableHeight() const = 0;
  // The framebuffer object that stands for the surface (0 for a window).
  virtual unsigned DefaultFramebuffer() const { return 0; }
  // "renderer (vendor, version)" as the driver names itself.
  std::string Description() const;
};

// Checks that the current context is OpenGL ES 3.0 or newer; on failure returns false and puts a
// sentence for the player into `error`.
bool CheckGlesVersion(std::string* error);

}  // namespace platform
