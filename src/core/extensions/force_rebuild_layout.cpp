/*
 * Schedules a layout pass for the end of the frame and runs it as a routine. OnEnable and Start
 * both go through ForceRebuild when the chosen mode calls for it, and OnDisable cancels whatever
 * is still waiting.
 */
#include "core/extensions/force_rebuild_layout.h"

#include <algorithm>

#include "core/extensions/object_extensions.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"

REFLECT(ForceRebuildLayout, Component, FIELD(_execute), FIELD(_includeChildren));

void ForceRebuildLayout::OnEnable() {
  if (_execute == Execute::OnEnable || _execute == Execute::OnUpdate) ForceRebuild();
}

void ForceRebuildLayout::Start() {
  if (_execute == Execute::OnStart) ForceRebuild();
}

void ForceRebuildLayout::OnDisable() {
  StopAllRoutines();
}

void ForceRebuildLayout::ForceRebuild() {
  // Restarting keeps one rebuild pending, so several requests within a frame lead to a single
  // pass.
  StopAllRoutines();
  StartRoutine(Rebuild());
}

Routine ForceRebuildLayout::Rebuild() {
  do {
    // The rectangles are gathered after this wait, so objects added earlier in the frame are
    // included.
    co_await EndOfFrame{};
    SceneObject* object = GameObject();
    std::vector<UiRect*> rects;
    if (_includeChildren) {
      for (Component* c : ObjectExtensions::SlowlyGetRecoursivelyAllObjectsByType(
               object, UiRect::StaticType(), false, true))
        rects.push_back(static_cast<UiRect*>(c));
    } else if (UiRect* own = object->GetComponent<UiRect>()) {
      rects.push_back(own);
    }
    // A subtree may hold nested canvases: each one the rectangles belong to is laid out, in
    // the order its first rectangle was met.
    std::vector<UiCanvas*> canvases;
    // All rectangles are marked before any canvas is rebuilt, so one rebuild per canvas covers
    // them all. A rectangle without a canvas is marked only.
    for (UiRect* rect : rects) {
      rect->MarkLayoutDirty();
      UiCanvas* canvas = rect->Canvas();
      if (canvas && std::find(canvases.begin(), canvases.end(), canvas) == canvases.end())
        canvases.push_back(canvas);
    }
    for (UiCanvas* canvas : canvases) canvas->Rebuild();
    // Counts passes, not canvases.
    ++rebuilds_;
  } while (_execute == Execute::OnUpdate);
}
