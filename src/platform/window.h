#pragma once
// The game's one window with its OpenGL ES 3 context.
//
// Minimising pauses the game. Losing the focus does not: on a desktop the game goes on beside
// the window the player turned to (a live race against another player must), and only the
// focus handler hears of it. Closing the window, SIGINT and SIGTERM ask for an orderly quit.
// Events that are not about the window itself (keys, pointers, pads, text) are handed to
// `SetEventHandler`'s callback untouched, so that input code reads them through the same path
// tests use to inject them. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window_context.h"

union SDL_Event;
struct SDL_Window;

namespace platform {

// A picture for the window's icon: `width` × `height` RGBA pixels, rows top to bottom.
struct WindowIcon {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // The game's own icon, drawn at `size` pixels: a leaning tile with a double chevron.
  static WindowIcon Default(int size = 64);
};

struct WindowSettings {
  std::string title = "Strevo";
  WindowIcon icon = WindowIcon::Default();  // an empty icon leaves the system's
  int width = 1280;  // in points; the drawable may have more pixels on a high-DPI screen
  int height = 720;
  bool fullscreen = false;  // desktop full screen, at the display's own resolution
  bool resizable = true;
  bool highDpi = true;
  bool vsync = true;
};

class Window final : public GpuContext {
 public:
  // Opens the window and makes its context current. Returns null and one sentence in `error`
  // when there is no display or the driver offers no OpenGL ES 3.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string* error);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void MakeCurrent() override;
  void Present() override;
  int DrawableWidth() const override { return drawableWidth_; }
  int DrawableHeight() const override { return drawableHeight_; }

  // Size in points, and pixels per point (above 1 on a high-DPI screen).
  int Width() const { return width_; }
  int Height() const { return height_; }
  float PixelScale() const;

  void SetTitle(const std::string& title);
  void SetIcon(const WindowIcon& icon);
  void SetFullscreen(bool fullscreen);
  bool Fullscreen() const { return fullscreen_; }
  // Returns false when the driver refuses the swap interval.
  bool SetVsync(bool vsync);

  // Reads every pending event. Window events update the state below and fire the callbacks;
  // all others go to the event handler.
  void PollEvents();
  // Feeds one event as if it had come from the system; tests use this.
  void HandleEvent(const SDL_Event& event);

  // True while the window is minimised.
  bool Paused() const { return minimised_; }
  // True once the window was closed or the process was asked to stop.
  bool QuitRequested() const;
  // The game chose to stay up after a close (it asks the player first): the close is forgotten.
  void KeepOpen() { closed_ = false; }

  void SetEventHandler(std::function<void(const SDL_Event&)> handler);
  void SetPauseHandler(std::function<void(bool paused)> handler);
  // Told whenever the window gains or loses the keyboard focus.
  void SetFocusHandler(std::function<void(bool focused)> handler);
  void SetResizeHandler(std::function<void(int pixelWidth, int pixelHeight)> handler);
  // The system's warning that memory runs short.
  void SetLowMemoryHandler(std::function<void()> handler);

  // The window the game shows, or null (headless, or before it opens).
  static Window* Current();

 private:
  Window() = default;
  void UpdateSizes();
  void SetPausedState(bool focused, bool minimised);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool focused_ = true;
  bool minimised_ = false;
  bool closed_ = false;
  std::function<void(const SDL_Event&)> onEvent_;
  std::function<void(bool)> onPause_;
  std::function<void(bool)> onFocus_;
  std::function<void(int, int)> onResize_;
  std::function<void()> onLowMemory_;
};

// The screen the game draws on: the window's drawable while one is open, else the size given
// for headless runs.
namespace Screen {
int Width();
int Height();
bool FullScreen();
void SetFullScreen(bool fullScreen);
// Whether the system may dim the screen or sleep while the game runs.
void SetSleepAllowed(bool allowed);
// The size reported while there is no window.
void SetHeadlessSize(int width, int height);
}  // namespace Screen

// Shows an error in a message box of the desktop and waits until the player closes it. False
// when there is no display to show it on. Needs no window.
bool ShowErrorBox(const std::string& title, const std::string& message);

// SIGINT and SIGTERM set a flag instead of ending the process, in every mode (with or without a
// window). Safe to call more than once.
void InstallQuitSignals();
bool QuitSignalled();
// Clears the flag; tests use this.
void ResetQuitSignal();

}  // namespace platform
