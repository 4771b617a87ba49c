// The lobby's own help: the game's controls, by keyboard and by pad, for drag and drift races.
// The Help tile shows it when the build names no help centre to open. It lies over the lobby
// inside the lobby screen, so the lobby stays the screen on the stack: its backdrop takes every
// press meant for the lobby below, keys and the pad move only among its own controls, and the
// back key, the close button or a press on the backdrop close it. Main thread only.
#pragma once

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class ScreenController;
class SystemTools;
class UiToggle;

class LobbyHelpPanel : public Component {
  REFLECTED;

 public:
  Inject<::SystemTools> systemTools{this};

  // Set from the template.
  Ref<UiToggle> keyboardTab, gamepadTab;
  Ref<SceneObject> keyboardCard, gamepadCard;
  Ref<SceneObject> closeButton;

  bool IsOpen() const;
  // Shows the panel on the pad's page when a pad is plugged in, else on the keyboard's; the
  // keys start from the close button.
  void Open();
  // Hides it and gives the keys back to the lobby's own choice.
  void Close();

  void Awake() override;

 private:
  void ShowPage(bool gamepad);
  ScreenController* Screen() const;

  Ref<SceneObject> screenChoice_, keysChoice_;
};
