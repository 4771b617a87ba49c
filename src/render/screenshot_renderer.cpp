/*
 * Runs a capture as a coroutine: `MakeScreenshot` stores the callbacks and starts `Capture`, which
 * sets up the texture, canvas and cameras and waits for the end of the frame; `Finish` then draws
 * the cameras and encodes the pixels. These steps share their state through members, so one
 * capture must end before the next starts. The cameras' enabled states and the recording option
 * are put back before the finish callback fires.
 */
#include "render/screenshot_renderer.h"

#include <cmath>

#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "ui/device_services.h"

REFLECT(ScreenshotRenderer, Object);
SERVICE(ScreenshotRenderer)

void ScreenshotRenderer::PictureSize(int screenWidth, int screenHeight,
                                     const std::optional<CaptureRect>& captureRect, int& width,
                                     int& height) {
  // A width of 100.5 gives 100 and one of 101.5 gives 102 in the default rounding mode.
  if (captureRect) {
    width = static_cast<int>(std::nearbyint(captureRect->width));
    height = static_cast<int>(std::nearbyint(captureRect->height));
    return;
  }
  width = screenWidth, height = screenHeight;
  // The old tablets' screen is captured at one and a half times its size.
  if (width == 1024 && height == 768) width = 1536, height = 1152;
}

void ScreenshotRenderer::MakeScreenshot(Camera* envCamera, Camera* uiCamera, Callback<> onPrepare,
                                        Callback<const std::vector<std::uint8_t>&> onFinish) {
  MakeScreenshot(envCamera, uiCamera, std::nullopt, true, false, std::move(onPrepare),
                 std::move(onFinish));
}

void ScreenshotRenderer::MakeScreenshot(Camera* envCamera, Camera* uiCamera,
                                        std::optional<CaptureRect> captureRect,
                                        bool disableEnvCamera, bool instant, Callback<> onPrepare,
                                        Callback<const std::vector<std::uint8_t>&> onFinish) {
  if (screenshotInProcess_) return;
  screenshotInProcess_ = true;
  // Screen recording would catch the capture's frame; it is off until the picture is done.
  replayKitEnabled_ = Options::IsReplayKitEnable();
  // The member remembers that the option was on, so a capture never switches on recording that was
  // off before it.
  if (replayKitEnabled_) Options::SetIsReplayKitEnable(false);
  OnPrepare = std::move(onPrepare);
  OnFinish = std::move(onFinish);
  Routine capture = Capture(envCamera, uiCamera, captureRect, disableEnvCamera, instant);
  if (!appEventDispatcher || !appEventDispatcher->StartCoroutine(std::move(capture))) {
    // Without the dispatcher (the application is closing) nothing can be captured; the
    // caller still hears, with no picture, or a screen waiting on it keeps its input lock.
    Log::Warning("no dispatcher to run the capture on");
    screenshotInProcess_ = false;
    if (replayKitEnabled_) Options::SetIsReplayKitEnable(true);
    // Moved out and cleared before firing: the busy flag is already down, so the callback may
    // request another screenshot, whose callbacks must not be wiped here.
    Callback<const std::vector<std::uint8_t>&> finish = std::move(OnFinish);
    OnFinish.Clear();
    OnPrepare.Clear();
    finish.Fire({});
  }
}

// The cameras are asked for again through `get()` after the waits, since either may be gone by
// then; `Finish` accepts null for both.
Routine ScreenshotRenderer::Capture(Ref<Camera> envCamera, Ref<Camera> uiCamera,
                                    std::optional<CaptureRect> rect, bool disableEnvCamera,
                                    bool instant) {
  // Holds a reference across the waits, as the members are used after each of them.
  Ptr<ScreenshotRenderer> self(this);
  // Prepare.
  int w = RenderTexture::ScreenWidth(), h = RenderTexture::ScreenHeight();
  const bool uiEnabled = uiCamera.get() && uiCamera->Enabled();
  const bool envEnabled = envCamera.get() && envCamera->Enabled();
  int width = 0, height = 0;
  PictureSize(w, h, rect, width, height);
  // Without a rectangle the canvas has the picture's size (1536 × 1152 for a 1024 × 768 screen);
  // with one it keeps the screen's size and the part is cut out of it.
  if (!rect) w = width, h = height;
  // At least 1 × 1, so an empty rectangle or a missing screen still gives a valid texture.
  resultTexture_ =
      New<Texture2D>(std::max(width, 1), std::max(height, 1), TextureFormat::RGB8, false);
  // A canvas of another size (the window was resized) is made anew rather than read past.
  if (canvas_ && (canvas_->Width() != w || canvas_->Height() != h)) canvas_ = nullptr;
  if (!canvas_ && w > 0 && h > 0) {
    RenderTextureDescriptor d;
    d.width = w, d.height = h;
    d.format = TextureFormat::RGBA8;
    d.depthBits = 16;
    // Both sides must be below their limits for multisampling: 1280 × 720 gets 8 samples, 1920 ×
    // 1080 gets 1.
    d.samples = w < 1920 && h < 1200 ? 8 : 1;
    canvas_ = New<RenderTexture>(d);
    canvas_->name = "ScreenshotCanvas";
  }
  if (Camera* ui = uiCamera.get()) {
    ui->SetEnabled(false);
    // Over the environment the UI draws on what is there; alone it stands on black.
    if (!envCamera.get()) {
      ui->clearFlags = CameraClear::Color;
      ui->backgroundColor = {0, 0, 0, 1};
    } else {
      ui->clearFlags = CameraClear::Depth;
    }
  }
  const bool envDisabled = envCamera.get() && disableEnvCamera;
  if (envDisabled) envCamera->SetEnabled(false);
  // Fired before the waits, so what the callback hides is already hidden when `Finish` draws.
  OnPrepare.Fire();

  if (!instant) co_await NextFrame{};
  co_await EndOfFrame{};

  std::vector<std::uint8_t> png =
      Finish(envCamera.get(), uiCamera.get(), rect, w, h, uiEnabled, envEnabled, envDisabled);
  // The finish callback waits for the clean-up, and new requests are dropped until then. The flag
  // is shared because the clean-up's callback and this wait both hold it.
  if (!instant && memoryCleaner) {
    auto done = std::make_shared<bool>(false);
    memoryCleaner->CleanMemory({{Keep{self}, [done] { *done = true; }}});
    co_await WaitUntil{[done] { return *done; }};
  }
  screenshotInProcess_ = false;
  if (Camera* ui = uiCamera.get()) ui->clearFlags = CameraClear::Depth;
  if (replayKitEnabled_) Options::SetIsReplayKitEnable(true);
  Callback<const std::vector<std::uint8_t>&> finish = std::move(OnFinish);
  OnFinish.Clear();
  OnPrepare.Clear();
  finish.Fire(png);
}

// Draws the environment first and the UI over it. The enabled states are restored even when
// nothing could be drawn, and an empty result tells the caller so.
std::vector<std::uint8_t> ScreenshotRenderer::Finish(Camera* envCamera, Camera* uiCamera,
                                                     const std::optional<CaptureRect>& rect, int w,
                                                     int h, bool uiEnabled, bool envEnabled,
                                                     bool envDisabled) {
  std::vector<std::uint8_t> png;
  const bool drawn = canvas_ && Renderer::PrepareContext();
  if (drawn) {
    for (Camera* camera : {envCamera, uiCamera}) {
      if (!camera) continue;
      Ptr<RenderTexture> previous = camera->targetTexture;
      camera->targetTexture = canvas_;
      camera->Render();
      camera->targetTexture = previous;
    }
  }
  if (uiCamera) uiCamera->SetEnabled(uiEnabled);
  if (envCamera && envDisabled) envCamera->SetEnabled(envEnabled);
  if (drawn) {
    IntRect source{0, 0, w, h};
    if (rect) {
      // The corner is cut to whole pixels while the size comes from the rounded texture: x 10.7, y
      // 20.2, width 100.5, height 50 reads 100 × 50 pixels from (10, 20).
      source = {static_cast<int>(rect->x), static_cast<int>(rect->y), resultTexture_->Width(),
                resultTexture_->Height()};
    }
    // `ReadPixels` reads the active render texture, so the canvas must be active first.
    RenderTexture::SetActive(canvas_.get());
    resultTexture_->ReadPixels(source, 0, 0);
    RenderTexture::SetActive(nullptr);
    resultTexture_->Apply(false, false);
    png = resultTexture_->EncodeToPNG();
  } else {
    Log::Warning("nothing to draw the screenshot with");
  }
  resultTexture_ = nullptr;
  return png;
}
