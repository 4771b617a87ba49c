/*
 * Opens the game's SDL window with an OpenGL ES 3 context and turns SDL's events into state and
 * callbacks. `Window::Open` starts SDL's video, creates window and context, checks the version and
 * only then publishes the window through `currentWindow`, which the `Screen` functions read.
 * `PollEvents` feeds events to `HandleEvent`, which updates the window's state or passes them on.
 * A quit is only recorded, by an event in `closed_` or by a signal in `quitSignal`; the window
 * stays open until its owner destroys it.
 */
#include "platform/window.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>

namespace platform {

namespace {

std::atomic<bool> quitSignal{false};

void OnQuitSignal(int) {
  quitSignal.store(true);
}

// Not owned. `Open` sets it as its last step and the destructor clears it only if it still points
// to the window being destroyed, so a newer window keeps its place.
Window* currentWindow = nullptr;
int headlessWidth = 1280;
int headlessHeight = 720;

// Whether this process initialised SDL's video, so that the last window can shut it down again.
int videoUsers = 0;

// Counts the windows that need SDL's video; only the step from 0 to 1 initialises it. Each success
// must be matched by one `StopVideo`. A failure takes its own count back, so the next try
// initialises again instead of returning true without video.
bool StartVideo(std::string* error) {
  if (videoUsers++ > 0) return true;
  // Must be set before SDL starts: otherwise SDL may install its own SIGINT and SIGTERM handlers
  // and report them as `SDL_QUIT`, past the flag that `QuitSignalled` reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Under X11 SDL makes the GL ES context through GLX when the driver offers the ES profile and
  // through EGL otherwise; the GL ES library serves both. GLX is not forced away: with a software
  // driver its swap hands the frame to the X server through shared memory, where EGL's writes
  // every frame's pixels down the X connection and waits until the server has read them.
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    --videoUsers;
    *error = std::string("No display was found to open the game's window (") + SDL_GetError() +
             "). Start with --headless to run without one.";
    return false;
  }
  return true;
}

void StopVideo() {
  if (--videoUsers == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace

bool ShowErrorBox(const std::string& title, const std::string& message) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) ==
         0;
}

void InstallQuitSignals() {
  std::signal(SIGINT, OnQuitSignal);
  std::signal(SIGTERM, OnQuitSignal);
}
bool QuitSignalled() {
  return quitSignal.load();
}
void ResetQuitSignal() {
  quitSignal.store(false);
}

std::string GpuContext::Description() const {
  auto text = [](GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return std::string(s ? s : "unknown");
  };
  return text(GL_RENDERER) + " (" + text(GL_VENDOR) + ", " + text(GL_VERSION) + ")";
}

bool CheckGlesVersion(std::string* error) {
  GLint major = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // `GL_MAJOR_VERSION` is unknown to an ES 2 context, which leaves `major` at 0 and raises an
  // error. A desktop OpenGL context can pass the number test but lacks "OpenGL ES" in its version
  // string. An error still pending from earlier calls fails the check too, so run it on a fresh
  // context.
  if (glGetError() != GL_NO_ERROR || major < 3 || !version ||
      std::string(version).find("OpenGL ES") == std::string::npos) {
    *error = "The graphics driver does not offer OpenGL ES 3.0, which the game needs to draw.";
    return false;
  }
  return true;
}

WindowIcon WindowIcon::Default(int size) {
  WindowIcon icon;
  icon.width = icon.height = std::max(16, size);
  icon.rgba.resize(static_cast<size_t>(icon.width) * icon.height * 4);
  const float n = static_cast<float>(icon.width);
  // Coverage of a shape from its signed distance (pixels), for smooth edges.
  auto cover = [](float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); };
  auto over = [](float* dst, const float* src, float a) {
    for (int c = 0; c < 3; ++c) dst[c] = src[c] * a + dst[c] * (1 - a);
    dst[3] = a + dst[3] * (1 - a);
  };
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      float px = (x + 0.5f) / n, py = (y + 0.5f) / n;  // 0..1, y down
      float out[4] = {0, 0, 0, 0};
      // A rounded square, deep navy at the top to indigo below.
      float qx = std::fabs(px - 0.5f) - 0.5f + 0.18f, qy = std::fabs(py - 0.5f) - 0.5f + 0.18f;
      // Signed distance to the rounded square in pixels, negative inside. In the middle of a
      // 64-pixel icon both q values are -0.32, so it is (0 - 0.32 - 0.18) * 64 = -32; at the
      // middle of an edge it is 0.
      float box = (std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                   std::min(std::max(qx, qy), 0.0f) - 0.18f) *
                  n;
      const float navy[3] = {0.06f + 0.05f * py, 0.07f + 0.06f * py, 0.2f + 0.12f * py};
      // The added 0.5 moves the whole fade inside the shape: coverage is 1 from one pixel inside
      // and 0 at the edge itself, so the smooth edge is not cut off at the picture's border.
      over(out, navy, cover(box + 0.5f));
      // A leaning tile from magenta to blue.
      float lean = px + (py - 0.5f) * 0.35f;
      // The shear in `lean` shifts the tile's centre from px 0.605 at its top (py 0.2) to 0.395 at
      // its bottom (py 0.8). Taking the larger distance means a pixel must lie within both the
      // width and the height.
      float tile = std::max(std::fabs(lean - 0.5f) - 0.27f, std::fabs(py - 0.5f) - 0.3f) * n;
      const float tint[3] = {0.93f - 0.8f * px, 0.2f + 0.25f * px, 0.62f + 0.34f * px};
      over(out, tint, cover(tile) * cover(box + 0.5f));
      // Two chevrons in lime, pointing right.
      const float lime[3] = {0.78f, 1.0f, 0.2f};
      for (float at : {0.52f, 0.69f}) {
        float d = std::fabs(py - 0.5f) * 0.9f + (px - at);  // the arms of a ">", tip at `at`
        float chevron = std::max(std::fabs(d) - 0.055f, std::fabs(py - 0.5f) - 0.17f) * n;
        over(out, lime, cover(chevron));
      }
      std::uint8_t* p = &icon.rgba[(static_cast<size_t>(y) * icon.width + x) * 4];
      for (int c = 0; c < 4; ++c)
        p[c] = static_cast<std::uint8_t>(std::clamp(out[c], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  }
  return icon;
}

// Once `StartVideo` has succeeded, each failure must give its count back exactly once. Until
// window and context both exist that is done here by hand; from then on the destructor does it,
// which is why `window_` is nulled after `SDL_DestroyWindow`.
std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string* error) {
  InstallQuitSignals();
  if (!StartVideo(error)) return nullptr;
  std::unique_ptr<Window> window(new Window());

  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window->window_ =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       settings.width, settings.height, flags);
  if (!window->window_) {
    *error = std::string("The game's window could not be opened (") + SDL_GetError() + ").";
    StopVideo();
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    *error = "The graphics driver does not offer OpenGL ES 3.0, which the game needs to draw.";
    SDL_DestroyWindow(window->window_);
    window->window_ = nullptr;
    StopVideo();
    return nullptr;
  }
  window->MakeCurrent();
  if (!CheckGlesVersion(error)) return nullptr;  // the destructor releases what was made
  window->fullscreen_ = settings.fullscreen;
  window->SetIcon(settings.icon);
  window->SetVsync(settings.vsync);
  window->UpdateSizes();
  currentWindow = window.get();
  return window;
}

// A non-null `window_` stands for one held count of `StartVideo`, so a window that never opened
// does not lower it. The context goes before the window it draws to.
Window::~Window() {
  if (currentWindow == this) currentWindow = nullptr;
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) {
    SDL_DestroyWindow(window_);
    StopVideo();
  }
}

void Window::MakeCurrent() {
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void Window::Present() {
  SDL_GL_SwapWindow(window_);
}

float Window::PixelScale() const {
  return width_ > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(width_) : 1.0f;
}

void Window::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(window_, title.c_str());
}

void Window::SetIcon(const WindowIcon& icon) {
  // Rejects an empty icon and one whose buffer does not match its size, since SDL would read width
  // * height * 4 bytes regardless: 64 × 64 needs 16384.
  if (icon.width <= 0 || icon.height <= 0 ||
      icon.rgba.size() != static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height) * 4)
    return;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), icon.width,
                                         icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

void Window::SetFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = fullscreen;
  UpdateSizes();
}

// SDL sets the interval on the current context, so this window's must be current. A refusal leaves
// `vsync_` as it was, and `Open` carries on regardless.
bool Window::SetVsync(bool vsync) {
  // Adaptive sync first where the driver has it, then the plain interval.
  bool ok = vsync ? (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0)
                  : SDL_GL_SetSwapInterval(0) == 0;
  if (ok) vsync_ = vsync;
  return ok;
}

void Window::UpdateSizes() {
  SDL_GetWindowSize(window_, &width_, &height_);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
}

// Both fields are stored before a callback runs, so a handler that asks `Paused` sees the new
// state. Comparing with the old values means repeated events fire nothing; losing the focus alone
// calls `onFocus_(false)` and not `onPause_`.
void Window::SetPausedState(bool focused, bool minimised) {
  bool was = Paused();
  bool hadFocus = focused_;
  focused_ = focused;
  minimised_ = minimised;
  if (hadFocus != focused_ && onFocus_) onFocus_(focused_);
  if (was != Paused() && onPause_) onPause_(Paused());
}

void Window::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

void Window::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    closed_ = true;
    return;
  }
  if (event.type == SDL_APP_LOWMEMORY) {
    if (onLowMemory_) onLowMemory_();
    return;
  }
  if (event.type != SDL_WINDOWEVENT) {
    if (onEvent_) onEvent_(event);
    return;
  }
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      SetPausedState(false, minimised_);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      SetPausedState(true, minimised_);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      SetPausedState(focused_, true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      SetPausedState(focused_, false);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      int oldWidth = drawableWidth_, oldHeight = drawableHeight_;
      UpdateSizes();
      if ((oldWidth != drawableWidth_ || oldHeight != drawableHeight_) && onResize_)
        onResize_(drawableWidth_, drawableHeight_);
      break;
    }
    default:
      break;
  }
}

// `KeepOpen` takes back a close but not a signal: after SIGTERM this stays true until
// `ResetQuitSignal`.
bool Window::QuitRequested() const {
  return closed_ || QuitSignalled();
}

void Window::SetEventHandler(std::function<void(const SDL_Event&)> handler) {
  onEvent_ = std::move(handler);
}
void Window::SetLowMemoryHandler(std::function<void()> handler) {
  onLowMemory_ = std::move(handler);
}

Window* Window::Current() {
  return currentWindow;
}

void Window::SetFocusHandler(std::function<void(bool)> handler) {
  onFocus_ = std::move(handler);
}

void Window::SetPauseHandler(std::function<void(bool)> handler) {
  onPause_ = std::move(handler);
}
void Window::SetResizeHandler(std::function<void(int, int)> handler) {
  onResize_ = std::move(handler);
}

namespace Screen {

int Width() {
  return currentWindow ? currentWindow->DrawableWidth() : headlessWidth;
}
int Height() {
  return currentWindow ? currentWindow->DrawableHeight() : headlessHeight;
}
bool FullScreen() {
  return currentWindow && currentWindow->Fullscreen();
}
void SetFullScreen(bool fullScreen) {
  if (currentWindow) currentWindow->SetFullscreen(fullScreen);
}
// Acts on SDL's screen saver setting at once and remembers nothing, so a call before the window
// opens has no effect and must be repeated afterwards.
void SetSleepAllowed(bool allowed) {
  if (!currentWindow) return;
  if (allowed) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}
void SetHeadlessSize(int width, int height) {
  headlessWidth = width;
  headlessHeight = height;
}

}  // namespace Screen

}  // namespace platform
