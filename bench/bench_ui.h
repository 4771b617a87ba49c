// The game's UI root for a bench, in a folder of its own: the assets, the theme, the virtual
// clock, the offline world (or an empty one) and a canvas of the chosen size. Everything it set
// up goes with the object, so the next bench starts clean.
//
//   BenchUi game({.folder = "strevo_bench_teams"});
//   auto* screen = game.Open<LeaderboardScreen>();
//   for (auto _ : state) game.Frame();
//
// The hooks let a bench add what only it needs at the point where the set-up needs it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/runtime/object.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_canvas.h"
#include "ui/screens/ui_manager.h"

class UiResources;

class BenchUi {
 public:
  struct Options {
    std::string folder;                 // under the temporary folder; the process id is added
    glm::ivec2 screen{1280, 720};       // pixels
    bool offlineWorld = true;           // the offline game's services; false: none replaced
    bool scenesEntered = true;          // as if a scene had started the offline game
    bool preferences = false;           // the player's preferences in the folder
    std::function<void()> beforeTheme;  // after the folders and the asset root
    std::function<void()> beforeWorld;  // after the theme and the clock
    std::function<void()> beforeUi;     // after the offline world
    std::function<void()> atEnd;        // after the services and the resources are cleared
  };

  explicit BenchUi(Options options);
  ~BenchUi();
  BenchUi(const BenchUi&) = delete;
  BenchUi& operator=(const BenchUi&) = delete;

  // A frame and the canvas's layout and mesh, as the screen draws it.
  void Frame();
  // Opens the screen and runs frames until it is shown and takes input (at most 240).
  template <class T>
  T* Open() {
    T* screen = ui->Open<T>();
    for (int i = 0; i < 240 && screen && !(screen->Shown() && ui->IsInputEnabled()); ++i)
      runtime.Frame();
    return screen;
  }

  // The source tree's root, as the build or STREVO_SOURCE_DIR names it.
  static std::string Source();

  Runtime runtime;
  Ptr<UIManager> ui;
  std::unique_ptr<UiResources> resources;
  const std::filesystem::path folder;

 private:
  Options options_;
};
