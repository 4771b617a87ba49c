#pragma once
// A developer's view of the post-processing chain: instead of the final composition, one of the
// chain's pictures is drawn over the whole screen, its colour or its alpha as grey. Nothing in
// the game switches it on; a developer gives the post-processor one (`SetDebugger`).

#include <string>
#include <vector>

#include "engine/runtime/object.h"

class Material;
class PostProcessor;
class RenderTexture;
class SceneObject;

class PostProcessorDebugger {
 public:
  enum class DebugMode { None = 0, Color = 1, Alpha = 2 };

  // Makes the debug material through `pp`; `textures` are the pictures to step through.
  void Activate(PostProcessor& pp, std::vector<Ptr<RenderTexture>> textures);
  // Lets go of the pictures and the material (the chain is made again).
  void Release();

  DebugMode Mode() const { return mode_; }
  void SetMode(DebugMode mode) { mode_ = mode; }
  // None, Color, Alpha, None, ...
  void NextDebugMode();
  // The next or previous picture of the list, round from the end to the start.
  void Step(int direction);
  RenderTexture* Selected() const;
  int SelectedIndex() const { return selected_; }
  static const char* ModeName(DebugMode mode);

  // Draws the selected picture to the screen (pass 0 colour, pass 1 alpha) with bilinear
  // filtering, and puts back the picture's own filter; false in mode None or without pictures.
  bool Render();

  // The on-screen controls, in red under `canvasRoot` (an object of a UI canvas): "<" and ">"
  // step through the pictures, the picture's name between them, and a button with the mode's
  // name cycles the mode. They go with HideControls, Release or the debugger.
  void ShowControls(SceneObject* canvasRoot);
  void HideControls();
  // The controls' texts: the selected picture ("#index  width x height") and the mode.
  std::string SelectedName() const;
  ~PostProcessorDebugger();

 private:
  PostProcessor* pp_ = nullptr;
  Ptr<Material> material_;
  std::vector<Ptr<RenderTexture>> textures_;
  int selected_ = 0;
  DebugMode mode_ = DebugMode::None;
  Ptr<SceneObject> controls_;

  void RefreshControls();
};
