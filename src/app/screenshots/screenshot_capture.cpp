/*
 * Saves the drawn screen as a PNG from a routine, started by a key in development builds or by the
 * reflected method in every build. The routine first waits for the end of the frame, then names
 * the file by the clock and reads the picture.
 */
#include "app/screenshots/screenshot_capture.h"

#include <filesystem>
#include <system_error>

#include "app/screenshots/screenshot_maker.h"
#include "core/log.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "platform/window.h"

REFLECT(ScreenshotCapture, Component, METHOD(CaptureScreenshot));

void ScreenshotCapture::Update() {
#if STREVO_DEVELOPMENT
  Input* input = Input::Current();
  if (input && input->GetKeyDown(Key::F12)) CaptureScreenshot();
#endif
}

void ScreenshotCapture::CaptureScreenshot() {
  StartRoutine(Capture());
}

Routine ScreenshotCapture::Capture() {
  co_await EndOfFrame{};
  Runtime* runtime = Runtime::Current();
  const std::filesystem::path folder = ScreenshotMaker::PATH;
  // With an error code the call reports failure without throwing; a missing folder then shows up
  // as the save's own error.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const std::filesystem::path file =
      folder / (ScreenshotMaker::LocalTimeText(runtime ? runtime->NowUnixMs() : 0) + ".png");
  std::string error;
  if (!Renderer::SaveScreenshot(file, platform::Screen::Width(), platform::Screen::Height(),
                                &error)) {
    Log::Warning("No capture of the screen: " + error);
    co_return;
  }
  Log::Info("Screenshot saved to Screenshots");
}
