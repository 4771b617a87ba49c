#pragma once

// The root of the first scene, where a game with a server starts: it creates the start-up's
// services, shows the start overlay, checks the client version, asks for tracking and
// consent, waits a bounded time for the remote configuration and hands over to the login,
// which chooses the next scene. It never enters offline mode.

#include "core/injector.h"
#include "engine/runtime/routine.h"
#include "ui/screens/scene_initializer.h"

class AchievementsManager;
class AppTrackingTransparencyManager;
class DataScienceAnalytics;
class GPUQualitySettings;
class GrooveManager;
class LoginManager;
class LowMemoryHandler;
class ModeUnlockRemoteConfigManager;
class PlayerManager;
class RacePrizeMultiplierRemoteConfigManager;
class RemoteConfigManager;
class TutorialRemoteConfigManager;
class Settings;
class StartFundsRemoteConfigManager;
class StarterCarRemoteConfigManager;
class SystemTools;
class UIManager;

class FirstSceneInitializer : public SceneInitializer {
  REFLECTED;

 public:
  static constexpr const char* FpsMeterPrefabName = "FpsMeter";
  static constexpr float RemoteConfigFetchTimeout = 3.0f;  // seconds of real time
  static constexpr const char* LoadingTemplate = "firstrun/Loading-Start";

  // In the order the first scene creates them.
  Inject<LoginManager> loginManager{this};
  Inject<UIManager> uiManager{this};
  Inject<PlayerManager> playerManager{this};
  Inject<GrooveManager> grooveManager{this};
  Inject<AchievementsManager> achievements{this};
  Inject<DataScienceAnalytics> dsAnalytics{this};
  Inject<LowMemoryHandler> lowMemoryHandler{this};
  Inject<AppTrackingTransparencyManager> appTrackingTransparencyManager{this};
  Inject<StarterCarRemoteConfigManager> starterCarRemoteConfigManager{this};
  Inject<TutorialRemoteConfigManager> tutorialRemoteConfigManager{this};
  Inject<StartFundsRemoteConfigManager> startFundsRemoteConfigManager{this};
  Inject<RacePrizeMultiplierRemoteConfigManager> racePrizeMultiplierRemoteConfigManager{this};
  Inject<ModeUnlockRemoteConfigManager> modeUnlockRemoteConfigManager{this};
  Inject<RemoteConfigManager> remoteConfig{this};
  Inject<Settings> settings{this};
  Inject<SystemTools> systemTools{this};
  Inject<GPUQualitySettings> gpuQualitySettings{this};

  // Before the first scene: chooses the game server from the deployment.
  static void InitializeModule();

  void Awake() override;
  void Start() override;

 protected:
  void SceneInitialized() override;

 private:
  void CheckClientVersion();
  // The mobile analytics SDK's dependency check came back: its analytics and the push token
  // service start only where the dependencies are there.
  static void OnFirebaseChecked();
  void AskTrackingAndConsent();
  [[nodiscard]] Routine FetchRemoteConfigAndLogin();
  void StartLogin();

  bool remoteReady_ = false;
};

// -------------------------------------------------------------------------------------------------
// How it fits together: Start-up and first launch (`src/app/`, `src/firstrun/`, `src/tutorial/`;
// `assets/firstrun/`).
//
// - Without a deployment file the game enters offline mode and loads the lobby. With one,
//   `FirstSceneInitializer::InitializeModule` picks the server tag, and the scene "First"
//   (`assets/scenes/First.yaml`) runs the start-up on its root: the start overlay
//   ("firstrun/Loading-Start"), the client-version check, the consent form, a wait of at most 3 s
//   of real time for the remote configuration (then its values or the defaults), and
//   `LoginManager::LoginActiveProfile`, which chooses the next scene.
// - A device without a profile gets `PrivacyPolicyScreen` while the tutorial race loads behind it
//   (its links open the deployment's `terms_url` and `privacy_url` in the browser; a banner says
//   when there is no address, or shows the address when nothing opens it); accepting registers the
//   device account and shows `InformingScreen` before the race. `RaceTutorial` (a `SingleCarRace`,
//   template "tutorials/RaceTutorial") waits for that message, asks for the throttle and the first
//   shift through `TutorialMessageScreen`, and after the finish calls the login manager again,
//   which offers the first car: `FirstCarScreen` with `FirstCars` in the garage buys the car shown
//   for nothing and loads the lobby. It is a `CarScreen` (`src/cars/tiles/car_screen.h`: each car
//   load holds one input lock until the car stands on the podium and the loading overlay is gone)
//   over a `CarTileList` (`car_tiles.h`): a `SnapList` row of `CarTileBase` tiles that starts with
//   the first marked, reports the pressed one and stands centred when it is shorter than its view.
//   A player with a profile logs in and goes straight to the lobby; a refused policy or a failed
//   login leads to `WelcomeScreen` (new racer, `SignInScreen`, lobby).
// - A network failure shows the error handler's alert over everything; its "try again" sends the
//   same request again under the loading overlay.
// - `StartupTiming` logs the seconds from the process's start to the first frame and to the first
//   lobby that takes input, with the frames presented until then and the memory resident then and
//   at its peak, and beside each the processor seconds the main thread used (on a busy machine the
//   wall clock also counts others' work; the frame count it does not stretch).
// - The start overlay has no show of its own: it fades in while the start goes on, so the login
//   leaves in the first frame.
// - Builds configured with `-DSTREVO_FPS_METER=ON` put a frame-rate meter (`FpsMeter`,
//   "ui/dev/FpsMeter") over the UI when the first scene root starts; no other build makes one.
// - The game loop (`src/app/game_loop.cpp`) sleeps out the rest of each windowed frame to hold 60
//   frames a second (30 with `Options::FramerateIsLimited`), so a swap that does not wait for the
//   display does not spin the processor; headless runs go as fast as they can.
// - Sign-in from inside the game (`sign_in_screens.h`): `SignInButton` components (one per platform
//   or social login, shown where the platform offers it) sit under a `SignInButtons` group, which
//   hands the chosen login manager procedure on. `SignIn` (a service) runs it: a platform login
//   holds an input lock, the social network's turns pause events off until it answers; typed
//   credentials go through `SignInScreen::Validate`. `TutorialSignInScreen`
//   (`Screen-TutorialSignIn.yaml`) talks to it through `Account` and stops the race's time while
//   the form is open; a login under way lets time run, since the loading overlay plays on it.
// - `privacy_screens.h`: `DeleteDataConfirmScreen` deletes the account on the server once the
//   confirmation word of the current language is typed, then removes the profile here and either
//   logs in the last remaining one (after an alert) or loads the garage with `WelcomeScreen`.
//   `CustomIDFAPopupScreen`, `IosPopupGCController` (`View-IosPopupGC.yaml`) and
//   `CustomerInterviewScreen` are ready for callers; nothing opens them yet.
// - `ProfileEditPopupScreen` (`firstrun/profile_edit_popup_screen.h`,
//   `Screen-ProfileEditPopup.yaml`) is the account's one-form popup: a new name, e-mail address or
//   password, or the password recovery that the sign-in screens' restore button opens. Each mode's
//   checks are static functions that refuse with a text key before anything is sent.
// - `tests/server/game_server.py` is the game server of the tests (registration, login, sync, lobby
//   sync with a new player's career, game events, the free first car, tutorials, and the network
//   time over SNTP and the terms of use and privacy policy pages over HTTP, all named in the
//   deployment it writes). Its first catalogue holds the three cars new players choose from, with
//   engines, times, makers and the physics details of `tests/server/car_details.json` (the game's
//   own car content, which a test holds them to); `bump cars` adds one. `tests/firstrun/` drives
//   the whole first launch against it on loopback, through the real input path, and fails on any
//   warning logged before the server is stopped.
