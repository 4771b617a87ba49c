#include "app/first_scene_initializer.h"

#include "ads/ads_settings.h"
#include "app/dev_pickers.h"
#include "core/a_initializable.h"
#include "core/device/low_memory_handler.h"
#include "core/device/server_utils.h"
#include "core/device/system_tools.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/input/input.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "firstrun/login_manager.h"
#include "firstrun/player_manager.h"
#include "firstrun/starter_remote_config.h"
#include "lobby/popups/unlocked_content_popup_manager.h"
#include "player/notification_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "render/quality_settings.h"
#include "services/analytics/analytics_loggers.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/custom_signals.h"
#include "services/analytics/data_science_analytics.h"
#include "services/analytics/firebase_analytics_manager.h"
#include "services/consent_management.h"
#include "services/in_app_update_manager.h"
#include "services/mode_remote_config.h"
#include "services/platform_initializers.h"
#include "services/remote_config_manager.h"
#include "social/achievements_manager.h"
#include "social/firebase_manager.h"
#include "tutorial/tutorial_remote_config_manager.h"
#include "ui/device_services.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"

REFLECT(FirstSceneInitializer, SceneInitializer);

void FirstSceneInitializer::InitializeModule() {
  // The engine keeps no log of its own apart from the game's, so there is nothing to switch
  // off for the live server.
  ServerUtils::InitServerHost();
  CustomSignalsBridge::InitializeReceiver();
  // The ads' availability listeners hear once that the remote switches can be read.
  AdsAvailability::RegisterRemoteConfigHook();
}

void FirstSceneInitializer::Awake() {
  // The injected fields above are the first scene's services, created here in their order.
  // Unlike other scene roots, this one neither builds the UI yet nor enters offline mode.
  (void)loginManager.get();
}

void FirstSceneInitializer::Start() {
  CreateFpsMeter();
  AppStartInitialized = true;
  OfflineModeEntered = false;
  if (Input* input = Input::Current()) input->SetGyroscopeEnabled(Options::IsGyroscopeEnabled());
  lowMemoryHandler->Init();
  // The desktop offers no Apple sign-in, so the first scene carries no such component.
  grooveManager->Install();
  DependencyInjector::Resolve<NotificationManager>()->Register();
  DependencyInjector::Resolve<UnlockedContentPopupManager>()->Init();
  gpuQualitySettings->DetectQualitySettings();
  uiManager->Init();
  Loading* loading = uiManager->GetLoading();
  Callback<> next{{this, [this] { SceneInitialized(); }}};
  if (!loading) {
    next.Fire();
    return;
  }
  loading->ShowCustom(LoadingTemplate, next);
}

void FirstSceneInitializer::SceneInitialized() {
  Log::Info("Scene initialized");
  Localization::SetLanguage(Options::GetLanguage());
  CheckClientVersion();
  // The mobile analytics SDK: its milestones, the player's cloud document and the push token
  // service once its dependencies are there. The start-up does not wait for the check.
  Log::Info("Init Firebase");
  FirebaseInitializer::Instance().InitializeAsync();
  CrashlyticsInitializer::RuntimeInitialize();
  CloudMessagingInitializer::AutoInitialize();
  InAppUpdateManager::RuntimeInitialize();
  RemoteConfigManager::RuntimeInitialize();
  AnalyticsManager::RuntimeInitialize();
  IInitializableExtensions::RunOnInitialized(FirebaseInitializer::Instance(),
                                             {this, [] { OnFirebaseChecked(); }});
  // A build that offers the development pickers (app/dev_pickers.h) lets the tester choose the
  // server and, after a pick of their own, the run's overrides first; this one does not.
  if (!DevServerPicker::ShouldShow()) {
    AskTrackingAndConsent();
    return;
  }
  Ref<FirstSceneInitializer> self = this;
  DevServerPicker::Show([self](bool serverChanged, bool pickedByUser) {
    if (!self) return;
    // Another server knows nothing of this session, and its data sets carry other versions.
    if (serverChanged) {
      self->playerManager->InvalidateActiveSession();
      self->settings->RequestReSync();
    }
    if (!pickedByUser) {
      self->AskTrackingAndConsent();
      return;
    }
    DevRemoteConfigOverridesPicker::Show([self] {
      if (self) self->AskTrackingAndConsent();
    });
  });
}

void FirstSceneInitializer::OnFirebaseChecked() {
  Log::Info("Check Firebase Finished");
  platform::SdkDependencyStatus status =
      FirebaseInitializer::Instance().FirebaseDependencyStatus().value_or(
          platform::SdkDependencyStatus::UnavailableOther);
  auto analytics = DependencyInjector::Resolve<FirebaseAnalyticsManager>();
  analytics->UpdateDependencyStatus(status);
  if (status != platform::SdkDependencyStatus::Available) {
    Log::Info("Check Firebase Finished NOT Available");
    Log::Warning(Format("Could not resolve all Firebase dependencies: {0}",
                        platform::SdkDependencyStatusName(status)));
    return;
  }
  Log::Info("Check Firebase Finished Available");
  analytics->Init();
  DependencyInjector::ReplaceComponent<FirebaseManager>(New<FirebaseManager>());
}

void FirstSceneInitializer::CheckClientVersion() {
  int32_t installed = systemTools->GetVersionCode();
  int32_t known = settings->ClientVersionCode;
  if (installed == known) return;
  Log::ReleaseInfoFormat(
      "New client version {0} (latest) != {1} (last known). Forcing client session "
      "invalidation.",
      installed, known);
  playerManager->InvalidateActiveSession();
  settings->ClientVersionCode = installed;
  settings->RequestReSync();
}

void FirstSceneInitializer::AskTrackingAndConsent() {
  Callback<> consent{{this, [this] {
                        // The consent flow always ends, with the form's error or none, and
                        // the start-up goes on either way.
                        Ref<FirstSceneInitializer> self = this;
                        ConsentManagement::UpdateConsent(
                            false,
                            [self](std::optional<ConsentFormError>) {
                              if (FirstSceneInitializer* s = self.get()) {
                                s->StartRoutine(s->FetchRemoteConfigAndLogin());
                              }
                            },
                            {});
                      }}};
  if (appTrackingTransparencyManager->IsSupported()) {
    appTrackingTransparencyManager->OpenIngameRequestPopup(
        AppTrackingTransparencyManager::PopupSource::Lobby, consent);
  } else {
    consent.Fire();
  }
}

Routine FirstSceneInitializer::FetchRemoteConfigAndLogin() {
  tutorialRemoteConfigManager->PrepareDefaults();
  starterCarRemoteConfigManager->PrepareDefaults();
  startFundsRemoteConfigManager->PrepareDefaults();
  racePrizeMultiplierRemoteConfigManager->PrepareDefaults();
  modeUnlockRemoteConfigManager->PrepareDefaults();

  remoteReady_ = false;
  IInitializableExtensions::RunOnInitialized(*remoteConfig,
                                             {this, [this] { remoteReady_ = true; }});
  double noted = Time::unscaledTime();
  // Real time: a paused or slowed game must not stretch the wait.
  while (!remoteReady_ && Time::unscaledTime() - noted < RemoteConfigFetchTimeout) {
    co_await NextFrame{};
  }
  if (remoteReady_) {
    tutorialRemoteConfigManager->ApplyRemoteVariants();
    starterCarRemoteConfigManager->ApplyRemote();
    startFundsRemoteConfigManager->ApplyRemote();
    racePrizeMultiplierRemoteConfigManager->ApplyRemote();
    modeUnlockRemoteConfigManager->ApplyRemote();
  } else {
    tutorialRemoteConfigManager->ApplyDefaultVariants();
    starterCarRemoteConfigManager->ApplyDefault();
    startFundsRemoteConfigManager->ApplyDefault();
    racePrizeMultiplierRemoteConfigManager->ApplyDefault();
    modeUnlockRemoteConfigManager->ApplyDefault();
  }
  DevRemoteConfigOverrides::ApplyTo(
      starterCarRemoteConfigManager.get(), startFundsRemoteConfigManager.get(),
      modeUnlockRemoteConfigManager.get(), racePrizeMultiplierRemoteConfigManager.get());
  StartLogin();
}

void FirstSceneInitializer::StartLogin() {
  // The developer's "new account on every launch" counts only where the server picker is
  // enabled (DevServerPicker::IsEnabled).
  if (DevServerPicker::IsEnabled() && Options::DevNewAccountEveryLaunch() && settings &&
      settings->Profile()) {
    Log::ReleaseInfo(Format("New account on every launch: forgetting the last login (profile {0})",
                            settings->Profile()->Id()));
    settings->ResetActiveProfile();
    playerManager->InvalidateActiveSession();
  }
  SingularAnalyticsLogger::StartSdk();
  Log::Info("Auto Login");
  // A player who signed in to the platform's game services before does so again first; the
  // activation calls back also when the services are missing.
  if (Options::IsGooglePlayGameServiceAutoconnect() && achievements) {
    achievements->Activate(
        Callback<>::Handler{this, [this] { loginManager->LoginActiveProfile(); }});
    return;
  }
  loginManager->LoginActiveProfile();
}
