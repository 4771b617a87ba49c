// The lobby scene's backdrop behind the screens. A screen whose own art fills the whole screen
// (its template sets `disableLobbyBackground`) makes the backdrop needless: once such a screen
// has been shown the backdrop's object is switched off, and as soon as that screen starts to
// hide or close it is switched on again, so that nothing bare shows during its hiding. Screens
// without the flag leave the backdrop as it is. Main thread only.
#pragma once

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class ScreenController;
class UIManager;

class LobbyBackground : public Component {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnScreenShown(ScreenController* screen);
  void OnScreenLeaving(ScreenController* screen);
  // The manager the handlers were added to, so that they are taken off the same one.
  Ptr<UIManager> subscribed_;
};
