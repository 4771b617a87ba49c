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

// -------------------------------------------------------------------------------------------------
// How it fits together: Window and renderer (`src/platform/window*`, `src/engine/render/`).
//
// - `platform::Window` is the SDL2 window with its GL ES 3 context; focus loss and minimising pause
//   the runtime, closing and SIGINT/SIGTERM quit in order. Events that are not about the window go
//   to one handler, which input reads (tests inject through `HandleEvent`).
//   `platform::OffscreenContext` is an EGL context without a display. `platform::Screen` tells game
//   code the screen's size and full-screen state.
// - `Gpu` caches every piece of GL state, so no call is sent twice with the same value; when it is
//   not live (headless without pictures) every call is a no-op. Every GL call goes through it or
//   through the resource classes, and only `engine/render` and `platform/window*` include GL.
// - Resources are `Object`s held by `Ptr`: `Shader` (by name from `assets/shaders/NAME.shader`,
//   format in `shader_source.h`, keyword variants compiled on first use), `Material` (values by
//   name or id, keywords, queue), `Mesh`, `Texture2D`, `Cubemap`, `RenderTexture` (depth,
//   multisampling, a pool of temporaries). A missing or broken shader or picture logs its name and
//   draws grey. A uniform's value comes from the renderer's per-draw values, a caller's
//   `PropertyBlock`, the material, `Shader::Globals()`, then the shader's `#default`s.
// - Scenes: `Camera`, `MeshRenderer`, `Light`, `LightProbeGroup`, `ReflectionProbe`,
//   `ParticleSystem`, `LensFlare` are components. `Renderer::RenderFrame` (hooked to
//   `Runtime::render`) draws the enabled cameras by depth; each culls the `RenderComponent`s by
//   layer (`Layers`), per-layer distance and frustum, and draws opaque queues front to back, then
//   transparent ones back to front. Hooks per camera: `preCull`, `preRender`, `postRender`, and
//   `renderImage` for the post-processing chain.
// - 2D layers draw through `Batch2D` (`batch_2d.h`): textured triangles in pixels with a material
//   and clip rectangles under an orthographic camera; "UI/Default" is its shader. A layer with a
//   vertex format of its own (the canvas UI) uploads it to a `VertexStream` (`vertex_stream.h`,
//   free attribute slots `a_Data0..3`, 32-bit indices) and draws its batches with
//   `Graphics::PixelProjection` and a `PropertyBlock` of textures per batch. `CanvasDrawer` does
//   this for the canvas UI's draw list with "UI/Canvas", the GPU form of `ui_shading.h` (tested
//   pixel by pixel against the software rasteriser); screen-space layers draw from
//   `Renderer::ScreenOverlay()`, which fires after the cameras.
// - The world is left-handed: x right, y up, z forward; front faces wind clockwise as seen.
// - A steady frame allocates nothing in the renderer (tested) and the state cache is checked
//   against GL in the tests. Shaders stay cheap: software rendering stands in for a weak phone.
