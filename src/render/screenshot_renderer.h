#pragma once
// Screenshots for sharing: an environment camera and a UI camera drawn together into an
// off-screen canvas at the end of a frame, read back and handed over as PNG bytes. One at a
// time; a request while one is under way is dropped without a callback. A request made once
// the application's dispatcher is gone finishes at once with no bytes.
//
//   screenshots->MakeScreenshot(sceneCamera, uiCamera, {this, &Share::Hide},
//                               {this, [this](const std::vector<uint8_t>& png) { Send(png); }});
//
// The canvas is made by the first screenshot and kept. Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"

class ApplicationEventDispatcher;
class Camera;
class MemoryCleaner;
class RenderTexture;
class Texture2D;

class ScreenshotRenderer : public Object {
  REFLECTED;

 public:
  // A part of the screen in pixels, from the bottom left.
  struct CaptureRect {
    float x = 0, y = 0, width = 0, height = 0;
  };

  Inject<MemoryCleaner> memoryCleaner{this};
  Inject<ApplicationEventDispatcher> appEventDispatcher{this};

  // Fired once the cameras are set for the capture (hide what must not be in the picture),
  // and with the picture's PNG bytes at the end.
  Callback<> OnPrepare;
  Callback<const std::vector<std::uint8_t>&> OnFinish;

  // The whole screen, with the environment camera held off the screen while it is captured.
  // Either camera may be null; without an environment camera the UI stands on opaque black.
  void MakeScreenshot(Camera* envCamera, Camera* uiCamera, Callback<> onPrepare,
                      Callback<const std::vector<std::uint8_t>&> onFinish);
  // The general form: a part of the screen, whether to disable the environment camera, and
  // `instant` to capture at the end of this frame without the memory clean-up afterwards.
  void MakeScreenshot(Camera* envCamera, Camera* uiCamera, std::optional<CaptureRect> captureRect,
                      bool disableEnvCamera, bool instant, Callback<> onPrepare,
                      Callback<const std::vector<std::uint8_t>&> onFinish);

  bool InProcess() const { return screenshotInProcess_; }
  // The off-screen canvas, once the first screenshot made it.
  RenderTexture* Canvas() const { return canvas_.get(); }
  // The picture's size for a screen of w × h: the rectangle's, rounded halves to even, or the
  // screen's, except that a 1024 × 768 screen is captured at 1536 × 1152.
  static void PictureSize(int screenWidth, int screenHeight,
                          const std::optional<CaptureRect>& captureRect, int& width, int& height);

 private:
  Routine Capture(Ref<Camera> envCamera, Ref<Camera> uiCamera, std::optional<CaptureRect> rect,
                  bool disableEnvCamera, bool instant);
  std::vector<std::uint8_t> Finish(Camera* envCamera, Camera* uiCamera,
                                   const std::optional<CaptureRect>& rect, int w, int h,
                                   bool uiEnabled, bool envEnabled, bool envDisabled);

  Ptr<RenderTexture> canvas_;
  Ptr<Texture2D> resultTexture_;
  bool replayKitEnabled_ = false;
  bool screenshotInProcess_ = false;
};
