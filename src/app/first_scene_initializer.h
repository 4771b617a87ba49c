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

  // Whether the remote configuration arrived in time (false until the wait has ended).
  bool RemoteConfigApplied() const { return remoteApplied_; }
  bool StartUpFinished() const { return loginStarted_; }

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
  bool remoteApplied_ = false;
  bool loginStarted_ = false;
};
