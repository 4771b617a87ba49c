// A dimming overlay with holes: WindowImage covers its rectangle except for a set of windows
// (other rectangles of the canvas), drawn as the axis-aligned pieces left after cutting each
// window out, and lets the pointer through the windows only; a window whose frame is round or
// leans is dimmed outside that shape too. WindowImageHighlighter spawns one
// highlight from a template over each given rectangle and makes those the windows, so a
// tutorial can darken the screen around the controls it points at; a highlight's frame takes
// the shape of the plate that draws its rectangle (a ring round a round control, a leaning
// frame round a leaning card).
#pragma once

#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_graphic.h"

class UIAssetManager;
class UiRect;

class WindowImage : public UiGraphic {
  REFLECTED;

 public:
  bool debug = false;

  // The windows to cut out; null entries are skipped.
  void SetWindows(std::vector<Ref<UiRect>> windows);
  const std::vector<Ref<UiRect>>& Windows() const { return windows_; }
  // The pieces the last mesh was made of, in the image's units.
  const std::vector<ui::Rect>& Shape() const { return shape_; }

  // Cuts `window` out of `r`, adding the pieces left (or `r` whole) to `out`, without doubles.
  static void Cut(const ui::Rect& r, const ui::Rect& window, std::vector<ui::Rect>& out);

  void Fill(ui::UiMeshBuilder& builder, const UiRect& rect) override;
  bool Hit(const UiRect& rect, glm::vec2 point) const override;
  void LateUpdate() override;

 private:
  // A window's box in the image's units, or false when either has no place on a canvas yet.
  bool LocalBox(const UiRect& image, const UiRect& window, ui::Rect& out) const;
  // Dims what lies between a closed convex outline and the box round it.
  void FillAroundShape(ui::UiMeshBuilder& builder, const std::vector<glm::vec2>& outline,
                       const ui::Rect& box) const;

  std::vector<Ref<UiRect>> windows_;
  std::vector<ui::Rect> shape_;
  std::vector<ui::Rect> built_windows_;
};

class WindowImageHighlighter : public Component {
  REFLECTED;

 public:
  Inject<UIAssetManager> uiAssetManager{this};
  Ref<SceneObject> highlightTemplate;

  // One highlight over each rectangle, in order; they become the image's windows.
  std::vector<Ref<UiRect>> SetWindows(const std::vector<Ref<UiRect>>& rects);
  std::vector<Ref<UiRect>> Spawn() { return SetWindows(windows_); }
  void DestroyHighlighters();
  const std::vector<Ref<UiRect>>& SpawnedWindows() const { return spawned_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  Ref<WindowImage> window_image_;
  std::vector<Ref<UiRect>> windows_;
  std::vector<Ref<UiRect>> spawned_;
};
