#pragma once
// The frame's drawing: every enabled camera in the order of its depth, once per frame.
//
// Three ways to run: through the game's window, through an offscreen context with no display,
// or with no GL at all, where every call is a no-op. Headless runs draw nothing unless a
// picture is asked for (`Capture`), which opens an offscreen context the first time. The frame
// loop calls `RenderFrame` from the runtime's render hook (`Attach`).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/delegate.h"

namespace platform {
class GpuContext;
}
class Runtime;
class Texture2D;
template <class T>
class Ptr;

namespace Renderer {

enum class Mode { None, Offscreen, Window };

// Draws through `context` (null: no GL). `window` tells whether it has a screen to show.
void Start(platform::GpuContext* context, bool window);
// Stops drawing and lets go of every GL object the renderer made (before the context goes).
void Stop();
Mode CurrentMode();

// Whether each frame draws (a window), or only frames that make a picture (headless).
void SetDrawEveryFrame(bool draw);

// Draws the cameras into their targets and the screen; ends the frame of the texture pool.
void RenderFrame();
// Calls `RenderFrame` from the runtime's render hook.
void Attach(Runtime& runtime);

// Fired after the cameras, with the screen (or a picture's canvas) active and its size in
// pixels: where screen-space layers such as the canvas UI draw.
Event<int, int>& ScreenOverlay();

// Makes a GL context current for drawing outside the frame (a camera into its own target),
// opening the offscreen one when headless; false when there is no GL.
bool PrepareContext();

// Draws the cameras now into a `width` × `height` picture instead of the screen and reads it
// back; null when no GL context can be had.
Ptr<Texture2D> Capture(int width, int height);
// The same, written as a PNG file. False with a reason in `error`.
bool SaveScreenshot(const std::filesystem::path& file, int width, int height, std::string* error);

// Clears the screen, colour and depth, to opaque black (at quit, so no stale frame shows).
void ClearScreen();

// The driver's name for the renderer, or "none".
std::string DeviceName();

// What the game's quality choice looks at.
struct DeviceInfo {
  std::string renderer = "none";  // the driver's names; "none" without GL
  std::string vendor = "none";
  std::string graphicsApi = "none";  // "OpenGL ES 3.2 Mesa ..."
  int maxTextureSize = 0;
  int maxSamples = 1;
  std::int64_t systemMemoryMB = 0;
  bool mobile = false;
};
DeviceInfo Device();

}  // namespace Renderer
