// A popup with one way on (a message's continue, a reward's claim) opens with the keys on that
// button, also for a player who has not used the keys yet (the mouse, or a race's own keys
// brought it up), so Return lands there. After a pointer press the first Return only shows the
// ring on it, as on every screen, and the next presses it. Main thread only.
#pragma once

#include "engine/runtime/scene_object.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"

namespace one_way_popup_keys {

// Call once the popup is shown; a hidden or missing button takes nothing.
inline void RingOnOpen(UIManager* ui, SceneObject* button) {
  CanvasInputModule* input = ui ? ui->InputModule() : nullptr;
  if (!input || !button || !button->ActiveInHierarchy()) return;
  input->SetSelected(button);
}

}  // namespace one_way_popup_keys
