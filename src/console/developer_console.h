// The developer console: a panel of tester commands over every screen of a development build,
// opened and closed with F2 (`DeveloperConsoleHotkey`, on the UI root). When open it shows a
// small DEV tab; the tab shows the command panel and its last action's text, and beside it the
// log window (`ConsoleLogController`). The commands pause and resume the game, print and release
// the screen framework's input locks, load the lobby, switch the drag race's third-person camera
// and chroma HUD, start the ad framework's debugger, toggle paint updates in the garage, open the
// language selection, and send a test rewarded-video confirmation. The option
// `DeveloperConsoleEnabled` must be on for the console to open; a release build never opens it.
// Main thread only.
#pragma once

#include <string>

#include "core/injector.h"
#include "ui/screens/screen_controller.h"

class ConsoleLogController;
class UIManager;
class ServerSelectionElement;
class UiText;
class VideoOffersManager;
class Client;
class Settings;
class DragCameraController;
class DragHud;

class DeveloperConsole : public ScreenController {
  REFLECTED;

 public:
  static constexpr const char* kTemplate = "console/Screen-DeveloperConsole";

  DeveloperConsole();
  ~DeveloperConsole() override;

  Inject<UIManager> uiManager{this};
  Inject<VideoOffersManager> videoOffersManager{this};
  Inject<Client> client{this};
  Inject<Settings> settings{this};

  // Set from the template.
  Ref<SceneObject> consoleWindow, showButton, hideButton, enableInGameAdDebugButton,
      disableInGameAdDebugButton, pauseGame, unPauseGame, showLogButton, hideLogButton;
  Ref<ConsoleLogController> logWindow;
  Ref<UiText> lastAction;
  Ref<ServerSelectionElement> _serverSelection;

  // Opens the console (the DEV tab) over the current screens, or closes it; F2 does this.
  static void Toggle();

  void ShowConsole();
  void HideConsole();
  void ShowLog();
  void HideLog();
  void PrintInputLocks();
  void UnlockInput();
  void LoadLobby();
  void PauseGame();
  void UnPauseGame();
  void ToggleThirdPersonCamera();
  void ToggleChromaHUD();
  void LaunchAdDebbuger();
  void UpdateCarMaterial();
  void OpenLanguageSelect();
  void AdRequestTest();
  // The phone's own settings page exists on one platform only; elsewhere it only says so.
  void OpenIOSSettings();
  void EnableInGameAdDebug();
  void DisableInGameAdDebug();

  void OpenConsole();
  void CloseConsole();
  void HideAll();
  void SetLastActionText(std::string text);
  bool IsEnabled() const;
  bool UpdateCarMaterials() const { return updateCarMaterials_; }
  const std::string& LastAction() const;

  void OnBackPressed() override;

 protected:
  void OnStart() override;

 private:
  Ref<DragCameraController> cachedDragCameraController_;
  Ref<DragHud> cachedDragRace_;
  bool updateCarMaterials_ = false;
};

// Opens and closes the developer console with F2 in development builds.
class DeveloperConsoleHotkey : public Component {
  REFLECTED;

 public:
  void Update() override;
};
