/*
 * Makes an OpenGL ES 3 context through EGL without a window. `OffscreenContext::Open` takes the
 * first display that `OpenDisplay` can initialise, then creates a context, with a tiny surface
 * only where the display cannot do without one, makes it current and checks its version. Each
 * handle goes into the result once it exists, so on a failure the destructor releases just what
 * was made.
 */
#include "platform/window_offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace platform {

namespace {

// Matches whole words in the space-separated list, so a name that is only the beginning of a
// longer one does not count: "EGL_KHR_no_config" is not found in "EGL_KHR_no_config_context". A
// null list, which EGL returns when a query fails, holds nothing.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  size_t length = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
    if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
  }
  return false;
}

// The displays to try, best first; each is initialised before it is returned.
EGLDisplay OpenDisplay() {
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  auto tryDisplay = [](EGLDisplay display) {
    if (display == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    if (eglInitialize(display, &major, &minor)) return display;
    return EGL_NO_DISPLAY;
  };
  if (getPlatformDisplay) {
    // The extension is checked as well as the function pointer, because `eglGetProcAddress` may
    // return a pointer for a function the driver does not support.
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
      EGLDisplay d = tryDisplay(
          getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr));
      if (d != EGL_NO_DISPLAY) return d;
    }
    auto queryDevices =
        reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    if (queryDevices && HasExtension(clientExtensions, "EGL_EXT_platform_device")) {
      EGLDeviceEXT devices[8];
      EGLint count = 0;
      if (queryDevices(8, devices, &count)) {
        for (EGLint i = 0; i < count; ++i) {
          EGLDisplay d =
              tryDisplay(getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr));
          if (d != EGL_NO_DISPLAY) return d;
        }
      }
    }
  }
  return tryDisplay(eglGetDisplay(EGL_DEFAULT_DISPLAY));
}

const char* kNoGles =
    "No OpenGL ES 3.0 driver could be reached without a display, so no pictures can be drawn.";

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Open(std::string* error) {
  EGLDisplay display = OpenDisplay();
  // `eglBindAPI` decides which kind of context `eglCreateContext` makes, so it must come first.
  if (display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_ES_API)) {
    *error = kNoGles;
    return nullptr;
  }
  std::unique_ptr<OffscreenContext> result(new OffscreenContext());
  result->display_ = display;

  const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
  bool surfaceless = HasExtension(extensions, "EGL_KHR_surfaceless_context");
  EGLConfig config = EGL_NO_CONFIG_KHR;
  // A context without a config needs both extensions, as the pbuffer made further down needs a
  // real config. With either missing, a config is chosen that supports ES 3 and pbuffers.
  if (!surfaceless || !HasExtension(extensions, "EGL_KHR_no_config_context")) {
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_ES3_BIT,
                             EGL_SURFACE_TYPE,
                             EGL_PBUFFER_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_ALPHA_SIZE,
                             8,
                             EGL_NONE};
    EGLint count = 0;
    // `eglChooseConfig` also succeeds when nothing matches, with `count` at 0.
    if (!eglChooseConfig(display, wanted, &config, 1, &count) || count == 0) {
      *error = kNoGles;
      return nullptr;
    }
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                      EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) {
    *error = kNoGles;
    return nullptr;
  }
  result->context_ = context;
  if (!surfaceless) {
    const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, size);
    if (surface == EGL_NO_SURFACE) {
      *error = kNoGles;
      return nullptr;
    }
    result->surface_ = surface;
  }
  result->MakeCurrent();
  if (!CheckGlesVersion(error)) return nullptr;
  return result;
}

OffscreenContext::~OffscreenContext() {
  auto display = static_cast<EGLDisplay>(display_);
  if (!display) return;
  // EGL puts off destroying a context while it is current, so it is released first. This unbinds
  // whatever context the thread had, so another one in use must be made current again.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_) eglDestroySurface(display, static_cast<EGLSurface>(surface_));
  if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
  // The display stays initialised: EGL shares it across the process, and terminating it would
  // pull it from under any other context made on it.
}

void OffscreenContext::MakeCurrent() {
  // Without a surface this passes `EGL_NO_SURFACE`, which works because `Open` leaves `surface_`
  // null only where the display supports surfaceless contexts.
  auto surface = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
  eglMakeCurrent(static_cast<EGLDisplay>(display_), surface, surface,
                 static_cast<EGLContext>(context_));
}

}  // namespace platform
