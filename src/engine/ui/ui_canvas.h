// The root of a UI: scales the reference layout to the screen, keeps the safe area, and
// turns the elements below it into one draw list.
//
// The reference size is 1920x1080, or the wide reference 2340x1080 when the screen is wider
// than 1.8:1; the canvas is that size scaled to fit the screen, and the room left over goes
// to whichever axis has it (a 4:3 screen gets a taller canvas). Layout and mesh are rebuilt
// only when something below changed: an unchanged frame costs two flag tests.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_mesh.h"

class UiRect;

class UiCanvas : public Component {
  REFLECTED;

 public:
  glm::vec2 reference{1920, 1080};
  glm::vec2 wide_reference{2340, 1080};
  float wide_ratio = 1.8f;
  int order = 0;  // canvases draw in increasing order

  // The screen in pixels and its safe area (pixels, origin top left). An empty safe area is
  // the whole screen. Until this is called the canvas follows the screen the game draws on.
  void SetScreen(glm::ivec2 pixels, ui::Rect safe_area_pixels = {});
  // Takes the size of the target it is drawn into, unless SetScreen fixed one.
  void FollowScreen(glm::ivec2 pixels);
  glm::ivec2 ScreenPixels() const { return screen_; }
  float Scale() const { return scale_; }          // pixels per layout unit
  glm::vec2 CanvasSize() const { return size_; }  // layout units
  ui::Rect SafeArea() const { return safe_; }     // layout units

  void MarkLayoutDirty() { layout_dirty_ = mesh_dirty_ = true; }
  void MarkMeshDirty() { mesh_dirty_ = true; }
  bool LayoutDirty() const { return layout_dirty_; }

  // Runs the passes that are due; the frame loop calls it in LateUpdate, tests directly.
  void Rebuild();
  const ui::UiDrawList& DrawList() const { return draw_; }
  uint64_t LayoutCount() const { return layout_passes_; }
  uint64_t MeshCount() const { return mesh_passes_; }

  // The elements under a point (pixels), topmost first: those with a hit graphic or that
  // block the pointer, inside every clip above them.
  void Raycast(glm::vec2 pixel, std::vector<UiRect*>& out) const;
  // Pixels to layout units and back.
  glm::vec2 ToUnits(glm::vec2 pixel) const { return pixel / scale_; }
  glm::vec2 ToPixels(glm::vec2 units) const { return units * scale_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void UpdateScale();
  void Layout();
  void LayoutNode(UiRect& rect, const ui::Rect& parent, const ui::Affine& parent_to_canvas,
                  float parent_alpha, const ui::Rect& parent_clip, float parent_soft,
                  bool top_level);
  void Mesh();
  void MeshNode(UiRect& rect);

  glm::ivec2 screen_{1280, 720};
  bool screen_fixed_ = false;
  ui::Rect safe_pixels_;
  float scale_ = 1;
  glm::vec2 size_{1920, 1080};
  ui::Rect safe_;
  bool layout_dirty_ = true;
  bool mesh_dirty_ = true;
  uint64_t layout_passes_ = 0, mesh_passes_ = 0;
  ui::UiDrawList draw_;
  std::vector<Ref<UiRect>> draw_order_;  // visible rectangles, back to front
  std::vector<UiRect*> scratch_;
};
