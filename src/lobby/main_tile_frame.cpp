/*
 * Every update compares the input module's selected object with this tile's hierarchy and hides
 * the frame only while an active object outside it is selected.
 */
#include "lobby/main_tile_frame.h"

#include "core/injector.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"

REFLECT(LobbyMainTileFrame, Component, OPTIONAL(frame));

// An inactive choice counts as none; the tile itself or any descendant keeps the frame.
bool LobbyMainTileFrame::FrameShownFor(const SceneObject* chosen) const {
  if (!chosen || !chosen->ActiveInHierarchy()) return true;
  for (const SceneObject* o = chosen; o; o = o->Parent()) {
    if (o == GameObject()) return true;
  }
  return false;
}

// With no input module nothing counts as chosen, so the frame shows.
void LobbyMainTileFrame::Update() {
  SceneObject* f = frame.get();
  if (!f) return;
  CanvasInputModule* input = DependencyInjector::Resolve<UIManager>()->InputModule();
  const bool shown = FrameShownFor(input ? input->Selected() : nullptr);
  if (f->ActiveSelf() != shown) f->SetActive(shown);
}
