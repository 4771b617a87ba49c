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
  // A reference width chosen by the canvas's owner (the screen manager, for the UI root) in
  // place of the ratio rule above, at the reference height; 0 gives the rule back.
  void SetReferenceWidth(float width);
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
  float reference_width_ = 0;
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

// -------------------------------------------------------------------------------------------------
// How it fits together: UI (`src/engine/ui/`, `text/`, `binding/`; `assets/ui/`).
//
// - One core: `UiRect` (anchors, pivot, margins, scale, rotation, group alpha, clip or clip box,
//   depth among siblings, safe area), `UiLayout` (row, column, grid, content fitting) and
//   `UiCanvas`, which scales the reference 1920x1080 (2340x1080 above 1.8:1) to the screen and
//   rebuilds layout and mesh only when something below it was marked dirty. An unchanged frame is
//   two flag tests and one draw per batch.
// - Graphics (`UiPlate`, `UiText`, `UiPicture`, `UiArc`, `UiLine`) append quads to one draw list
//   through `UiMeshBuilder`. The vertex carries the mode (plate, glyph, picture, glow, arc, flat),
//   the shape and the clip rectangle, so nesting and clipping do not split batches; only a change
//   of glyph or picture page does. `ui_shading.h` is the pixel program in C++: the software
//   rasteriser (`ui_software_raster.h`, tests and headless looks) and "UI/Canvas" on the GPU
//   compute the same, and a test holds the two pictures against each other.
// - `UiCanvasRenderer` draws every enabled canvas, by `order`, from the renderer's screen overlay
//   through one `CanvasDrawer` each; the drawers share one set of pages. Canvases follow the size
//   of the target they are drawn into unless a test fixed one with `SetScreen`.
// - Text (`engine/text/`): FreeType faces with fallbacks (Latin, Cyrillic, Arabic), HarfBuzz
//   shaping, FriBidi ordering, distance-field glyphs in 1024x1024 pages drawn at any size (the game
//   keeps the glyphs it rasterised in `glyphs.bin` in the cache folder, so that later runs read
//   them instead of rasterising them again, and checks it against each font file); `markup.h` reads
//   the canvas's tags and the toolkit's codes, and never fails on bad input. `<font="name">` draws
//   its run in the font library's family of that name at the family's `scale` (a theme font's
//   `scale:`), or in the label's own with one warning per unknown name. Pictures are icon-font
//   glyphs, the theme's own SVG paths or files, rasterised at the size they are drawn
//   (`UiPictureAtlas`). A picture made at run time (a rendered car) is handed to the atlas as
//   pixels under a key (`UiPicture::SetTexture`, or `UiPicture::MakeRuntimePicture` for a widget
//   that is not a `UiPicture`; name "@key"), scaled down to the drawn height and redrawn in its own
//   place when the key is set again; `CarAssetManager::ShowThumbnail` shows car thumbnails this
//   way.
// - Looks come from `assets/ui/theme.yaml` only: `UiStyled` applies a style and state to a plate
//   and its label (a resting state, such as a locked tile's, stands in while no other is set);
//   templates under `assets/ui/kit/` are the base pieces a screen composes (`ui/showcase` shows
//   them all). Colours are named (`volt`, `class_B`, `rarity_blue_edge`).
// - Events: `UiEventSystem` turns mouse, touch, keys and pad into pointer, drag, scroll, focus and
//   navigation events, routed to the topmost hit and up to the first `UiEventHandler` that takes
//   them. Canvas controls (`ui_controls.h`) are such handlers. An arrow moves the selection to the
//   nearest control that way (`UiSelectable::FindNeighbour`) among those a press would reach, so
//   the two buttons of a popup are reached past the controls it covers. `UiDropdown`
//   (`ui_dropdown.h`, template `ui/kit/dropdown`) opens its options as "Dropdown List/Viewport/
//   Content/Item <n>: <text>" (rows from `ui/kit/dropdown_item`); while open it takes the back key
//   (`UiEventSystem::TakeBack`: the key arrives as Cancel and no screen sees it) and closes on any
//   press outside (`UiEventSystem::pressed`).
// - The widget toolkit (`ui/toolkit/`, classes `Tk*`) is the second family over the same core: a
//   `TkWidget` keeps its object's `UiRect` in step with the toolkit's model (whole-unit size round
//   a pivot, placed by the object's local position, y up, from the parent's pivot); `TkPanel` clips
//   to a region moved by its clip offset; `TkCollider` turns routed events into "OnPress",
//   "OnClick", "OnDrag" messages; scroll views, grids, tables, sliders, inputs, toggles and tweens
//   work on those.
// - Binding (`engine/binding/`): a `BindingContext` declares `Property`, `Collection`,
//   `VariableContext` and `Command` members in one line each; `DataContext` components answer
//   lookups by dotted path ("Selected.Name"); `BindingBase` is what binding kinds derive from.
