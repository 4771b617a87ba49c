/*
 * Runs the frame's drawing over one process-wide `State` and manages the GL context it draws
 * through. `RenderFrame` draws when a context exists and drawing each frame is on, then ages the
 * texture pool either way. `Capture` reuses the same `DrawCameras` pass by pointing the screen at
 * a texture for its duration, opening an offscreen context first if there is none. `Stop` has to
 * run while the context still exists, as it frees GL objects before letting go of it.
 */
#include "engine/render/renderer.h"

#include <GLES3/gl3.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "engine/render/camera.h"
#include "engine/render/frame_passes.h"
#include "engine/render/gpu.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/runtime.h"
#include "platform/window_context.h"
#include "platform/window_offscreen.h"

namespace Renderer {

namespace {

struct State {
  Mode mode = Mode::None;
  platform::GpuContext* context = nullptr;
  std::unique_ptr<platform::OffscreenContext> offscreen;  // made for pictures of headless runs
  bool drawEveryFrame = false;
  bool offscreenFailed = false;
  std::vector<Camera*> cameras;
};

State& S() {
  static State state;
  return state;
}

void DrawCameras() {
  State& s = S();
  RenderSettings::Apply();
  // Cleared rather than made anew, so its capacity is reused from frame to frame.
  s.cameras.clear();
  Camera::CollectCameras(s.cameras);
  bool screenDrawn = false;
  for (Camera* camera : s.cameras) {
    // These are raw pointers gathered before any drawing, so a camera destroyed while an earlier
    // one draws is skipped.
    if (!IsAlive(camera)) continue;
    frame_passes::Scope pass(camera->GameObject() ? camera->GameObject()->Name() : "camera");
    camera->Render();
    screenDrawn |= !camera->targetTexture;
  }
  RenderTexture::SetActive(nullptr);
  if (!screenDrawn) {
    // Nothing looks at the screen: leave it black rather than last frame's picture.
    Gpu::Device().ClearColorValue(0, 0, 0, 1);
    Gpu::Device().Clear(true, true);
  }
  {
    frame_passes::Scope pass("ui");
    ScreenOverlay().Fire(RenderTexture::ScreenWidth(), RenderTexture::ScreenHeight());
  }
  // Overlay handlers may leave another target active.
  RenderTexture::SetActive(nullptr);
}

// A context for pictures when there is none: the first picture of a headless run opens one.
bool EnsureContext() {
  State& s = S();
  if (s.context) return true;
  // One failed attempt is remembered, so later captures fail at once and the error is logged only
  // once.
  if (s.offscreenFailed) return false;
  std::string error;
  s.offscreen = platform::OffscreenContext::Open(&error);
  if (!s.offscreen) {
    s.offscreenFailed = true;
    LogSink::Write(LogLevel::Error, "Renderer.Capture: " + error);
    return false;
  }
  s.context = s.offscreen.get();
  s.mode = Mode::Offscreen;
  Gpu::Device().Start(true);
  return true;
}

}  // namespace

void Start(platform::GpuContext* context, bool window) {
  State& s = S();
  s.context = context;
  // No context means `None` even when `window` is true.
  s.mode = !context ? Mode::None : window ? Mode::Window : Mode::Offscreen;
  s.drawEveryFrame = window;
  // GL calls act on the current context, so this comes before the device starts.
  if (context) context->MakeCurrent();
  Gpu::Device().Start(context != nullptr);
  RenderTexture::SetScreen(context ? context->DefaultFramebuffer() : 0,
                           context ? context->DrawableWidth() : 0,
                           context ? context->DrawableHeight() : 0);
}

void Stop() {
  State& s = S();
  RenderTexture::SetActive(nullptr);
  RenderTexture::ClearPool();
  Shader::ForgetAll();
  s.context = nullptr;
  // Destroys only a context that `EnsureContext` opened; one passed to `Start` is left to its
  // owner.
  s.offscreen.reset();
  s.mode = Mode::None;
  Gpu::Device().Start(false);
  Texture2D::ForgetSharedOnGpu();
  Graphics::ForgetGpuObjects();
}

Mode CurrentMode() {
  return S().mode;
}

void SetDrawEveryFrame(bool draw) {
  S().drawEveryFrame = draw;
}

void RenderFrame() {
  State& s = S();
  if (s.drawEveryFrame && s.context) {
    // Asked again each frame so that a resized window is followed.
    RenderTexture::SetScreen(s.context->DefaultFramebuffer(), s.context->DrawableWidth(),
                             s.context->DrawableHeight());
    frame_passes::Scope pass("render");
    DrawCameras();
  }
  // Runs for frames that draw nothing too, or idle pooled textures would not age out.
  RenderTexture::EndFrame();
}

Event<int, int>& ScreenOverlay() {
  static Event<int, int> overlay;
  return overlay;
}

void Attach(Runtime& runtime) {
  runtime.render += [] { RenderFrame(); };
}

bool PrepareContext() {
  if (!EnsureContext()) return false;
  S().context->MakeCurrent();
  return true;
}

Ptr<Texture2D> Capture(int width, int height) {
  // A size of zero or less is turned away before a context is opened for it.
  if (width <= 0 || height <= 0 || !EnsureContext()) return nullptr;
  State& s = S();
  s.context->MakeCurrent();
  RenderTextureDescriptor d;
  d.width = width;
  d.height = height;
  d.depthBits = 24;
  auto canvas = New<RenderTexture>(d);
  canvas->name = "screenshot";
  if (!canvas->Create()) return nullptr;
  std::uint32_t screen = s.context->DefaultFramebuffer();
  int screenWidth = RenderTexture::ScreenWidth(), screenHeight = RenderTexture::ScreenHeight();
  // The cameras that draw to the screen draw into the picture instead.
  RenderTexture::SetScreen(canvas->DrawFramebuffer(), width, height);
  DrawCameras();
  // Restored before the last `SetActive(nullptr)`, which would otherwise bind the canvas as the
  // screen.
  RenderTexture::SetScreen(screen, screenWidth, screenHeight);
  RenderTexture::SetActive(canvas.get());
  auto picture = New<Texture2D>(width, height);
  picture->name = "screenshot";
  picture->ReadPixels({0, 0, width, height}, 0, 0);
  RenderTexture::SetActive(nullptr);
  return picture;
}

bool SaveScreenshot(const std::filesystem::path& file, int width, int height, std::string* error) {
  // `error` must point at a string: it is written on failure and left alone on success.
  Ptr<Texture2D> picture = Capture(width, height);
  if (!picture) {
    *error = "no picture can be drawn without a graphics driver";
    return false;
  }
  std::vector<std::uint8_t> png = picture->EncodeToPNG();
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (png.empty() || !out) {
    *error = "the picture could not be written to " + file.string();
    return false;
  }
  return true;
}

void ClearScreen() {
  State& s = S();
  if (!s.context) return;
  RenderTexture::SetActive(nullptr);
  Gpu::Device().ClearColorValue(0, 0, 0, 1);
  // A clear honours the scissor rectangle, so one left by earlier drawing would limit it.
  Gpu::Device().Scissor({});
  Gpu::Device().Clear(true, true);
}

DeviceInfo Device() {
  DeviceInfo info;
  long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  // `sysconf` gives -1 for a value it cannot tell, which leaves the memory at 0. 2097152 pages of
  // 4096 bytes come to 8192 MB; the 64-bit cast keeps the product from overflowing where `long`
  // has 32 bits.
  if (pages > 0 && pageSize > 0)
    info.systemMemoryMB = static_cast<std::int64_t>(pages) * pageSize / (1024 * 1024);
#if defined(__ANDROID__)
  info.mobile = true;
#endif
  // Memory and `mobile` are filled in by now, so they are reported without GL too.
  if (!S().context || !Gpu::Device().Live()) return info;
  auto text = [](GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    // `glGetString` can return null, which must not reach `std::string`.
    return std::string(s ? s : "");
  };
  info.renderer = text(GL_RENDERER);
  info.vendor = text(GL_VENDOR);
  info.graphicsApi = text(GL_VERSION);
  GLint value = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
  info.maxTextureSize = value;
  glGetIntegerv(GL_MAX_SAMPLES, &value);
  info.maxSamples = value;
  return info;
}

}  // namespace Renderer
