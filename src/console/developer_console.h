// The developer console: a panel of tester commands over every screen of a development build,
// opened and closed with F2 (`DeveloperConsoleHotkey`, on the UI root). When open it shows a
// small DEV tab; the tab shows the command panel and its last action's text, and beside it the
// log window (`ConsoleLogController`). The commands pause and resume the game, print and release
// the screen framework's input locks, load the lobby, switch the drag race's third-person camera
// and chroma HUD, start the ad framework's debugger, toggle paint updates in the garage, open the
// language selection, and send a test rewarded-video confirmation. The option
// `DeveloperConsoleEnabled` must be on for the console to open; a release build never opens it.
// The profile's settings page switches the option and opens or closes the console to match.
//
// The console lies over the screens without joining their stack: the screen below stays shown
// and takes clicks outside the console's panels. Keys stay inside the console while it has the
// selection: it takes the selection when it opens, arrows move only among its own controls, the
// back key closes it, and when a command hides the chosen button the one in its place (or the
// nearest left) takes over. A click on the screens below gives them the keys and the back key
// again. Main thread only.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/ui/ui_events.h"
#include "ui/screens/screen_controller.h"

class ConsoleLogController;
class UIManager;
class ServerSelectionElement;
class UiText;
class VideoOffersManager;
class Client;
class Settings;
class EnvironmentManager;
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
  Inject<EnvironmentManager> environmentManager{this};

  // Set from the template.
  Ref<SceneObject> consoleWindow, showButton, hideButton, enableInGameAdDebugButton,
      disableInGameAdDebugButton, pauseGame, unPauseGame, showLogButton, hideLogButton;
  Ref<ConsoleLogController> logWindow;
  Ref<UiText> lastAction;
  Ref<ServerSelectionElement> _serverSelection;

  // Opens the console (the DEV tab) over the current screens, or closes it; F2 does this.
  static void Toggle();
  // Whether the console is open; opens or closes it (opening needs a development build and the
  // option on).
  static bool IsOpen();
  static void SetOpen(bool open);
  // The open console, or null.
  static DeveloperConsole* Current();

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
  // The list-style underground challenge's results with the prize cards the player holds: no
  // tile of the game opens them.
  void OpenUndergroundResults();
  // Switches the lobby's underground tile between the event screens and the list-style family
  // (the setting the server may send), on this device until the game quits.
  void ToggleUndergroundListStyle();
  // Loads the garage with the older upgrade-categories view, which no tile opens.
  void OpenUpgradeMarkers();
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
  const std::string& LastAction() const;

  void OnBackPressed() override;
  void Update() override;

 protected:
  void OnStart() override;
  // Shown at once, without the screens' fade.
  void SampleStart() override {}

 private:
  // Re-applies the garage car's editor materials every frame while paint updates are on.
  [[nodiscard]] Routine PaintUpdate();
  void KeepKeysInside();
  void Select(SceneObject* control);
  // Hides one of a pair of buttons and shows the other in its place.
  void Swap(const Ref<SceneObject>& hidden, const Ref<SceneObject>& shown);

  Ref<DragCameraController> cachedDragCameraController_;
  Ref<DragHud> cachedDragRace_;
  bool updateCarMaterials_ = false;
  static Ref<DeveloperConsole> current_;
  // Whether one of the console's controls had the selection last frame, and where it was.
  bool hadFocus_ = false;
  glm::vec2 focusedAt_{0};
};

// Takes the back key for the console while the console has the keys.
class DeveloperConsoleBackKey : public UiEventHandler {
  REFLECTED;

 public:
  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;
};

// Opens and closes the developer console with F2 in development builds.
class DeveloperConsoleHotkey : public Component {
  REFLECTED;

 public:
  void Update() override;
};
