// The drag HUD on its own, outside a race (its presses are those of the race scenarios): each of
// the controls that the race listens to can be pressed, with a handler on its event and again
// without one.
#pragma once

#include <functional>
#include <string>

#include "automation/ui_test.h"
#include "engine/runtime/delegate.h"

class DragHud;

class UITestDragHud : public UITest {
  REFLECTED;

 public:
  Ref<DragHud> hud;

  // An empty scene with a bare HUD on the UI canvas.
  Routine Init();
  // Launch, accelerator, gear, nitro and the development button, in that order.
  Routine ButtonActionIsCalledWhenButtonPressed();

 private:
  Routine TestButton(Event<>* event, std::string buttonName);
};
