#include "lobby/lobby_help_panel.h"

#include "core/device/system_tools.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"

REFLECT(LobbyHelpPanel, Component, FIELD(keyboardTab), FIELD(gamepadTab), FIELD(keyboardCard),
        FIELD(gamepadCard), FIELD(closeButton), METHOD(Open), METHOD(Close));

void LobbyHelpPanel::Awake() {
  // A tab switched on by a press, the keys or the pad shows its page.
  keyboardTab->changed += {this, [this](bool on) {
                             if (on) ShowPage(false);
                           }};
  gamepadTab->changed += {this, [this](bool on) {
                            if (on) ShowPage(true);
                          }};
}

bool LobbyHelpPanel::IsOpen() const {
  return GameObject()->ActiveSelf();
}

ScreenController* LobbyHelpPanel::Screen() const {
  return GameObject()->GetComponentInParent<ScreenController>();
}

void LobbyHelpPanel::Open() {
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  CanvasInputModule* module = ui->InputModule();
  if (!IsOpen()) {
    GameObject()->SetActive(true);
    // The screen's remembered choice and the keys' lie under the panel now; the keys start from
    // the close button instead, and go back to where they were when the panel closes.
    if (ScreenController* screen = Screen()) {
      screenChoice_ = screen->SelectedItem;
      screen->SelectedItem = closeButton;
    }
    keysChoice_ = module ? module->Selected() : nullptr;
  }
  ShowPage(systemTools->IsGamepadPresent());
  if (module && module->KeysInUse()) module->SetSelected(closeButton.get());
}

void LobbyHelpPanel::Close() {
  if (!IsOpen()) return;
  GameObject()->SetActive(false);
  if (ScreenController* screen = Screen()) screen->SelectedItem = screenChoice_;
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  if (CanvasInputModule* module = ui->InputModule(); module && module->KeysInUse()) {
    SceneObject* back = keysChoice_.get();
    if (!back || !back->ActiveInHierarchy()) back = screenChoice_.get();
    module->SetSelected(back);
  }
  screenChoice_ = keysChoice_ = nullptr;
}

void LobbyHelpPanel::ShowPage(bool gamepad) {
  keyboardCard->SetActive(!gamepad);
  gamepadCard->SetActive(gamepad);
  // Silently: a tab's own change is what may have called here.
  keyboardTab->SetIsOnSilently(!gamepad);
  gamepadTab->SetIsOnSilently(gamepad);
}
