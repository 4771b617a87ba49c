#include "services/platform_initializers.h"

#include "core/application_event_dispatcher.h"
#include "core/device/system_tools.h"
#include "core/injector.h"
#include "core/log.h"
#include "core/settings/player_prefs.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "platform/preference_store.h"
#include "platform/services/mobile_analytics.h"
#include "platform/services/push_messaging.h"
#include "services/analytics/firebase_analytics_manager.h"

namespace {

platform::MobileAnalytics& Sdk() {
  return platform::Installed<platform::MobileAnalytics>::Get();
}

// Runs `call` once the SDK is ready (at once when it is); never where it is unavailable.
template <class F>
void WhenSdkReady(F call) {
  FirebaseInitializer& initializer = FirebaseInitializer::Instance();
  if (initializer.IsInitialized()) {
    call();
    return;
  }
  // Watched, not kept: a handler of the initializer's own event that kept it would never let
  // it go.
  initializer.AddInitializedHandler({&initializer, std::move(call)});
}

bool messagingArranged = false;

}  // namespace

REFLECT(FirebaseSettings, Object, FIELD(AutoInitFirebaseMessaging));

namespace CrashlyticsInitializer {

void RuntimeInitialize() {
  WhenSdkReady([] { SetUp(); });
}

void SetUp() {
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  // Plain handlers: keeping the dispatcher from its own event would never free it.
  dispatcher->OnMemoryWarningReceived += [] { Sdk().CrashBreadcrumb("Warning: Low memory!"); };
  if (Runtime* runtime = Runtime::Current()) {
    runtime->scene_loaded += [](Scene* scene) {
      if (scene) Sdk().CrashBreadcrumb("Scene changed: " + scene->Name());
    };
  }
  const std::string version = DependencyInjector::Resolve<SystemTools>()->GetVersionName();
  auto& prefs = PlayerPrefs::Store();
  if (prefs.GetString(LastAppVersionKey) == version) return;
  Sdk().RecordNonFatal(CrashlyticsInitializedMessage);
  prefs.SetString(LastAppVersionKey, version);
  PlayerPrefs::Save();
}

}  // namespace CrashlyticsInitializer

namespace CloudMessagingInitializer {

void AutoInitialize() {
  Ptr<FirebaseSettings> settings = Resources::Load<FirebaseSettings>("FirebaseSettings");
  if (!settings || settings->AutoInitFirebaseMessaging) InitializeCloudMessaging();
}

void InitializeCloudMessaging() {
  if (messagingArranged) return;
  messagingArranged = true;
  WhenSdkReady([] {
    // Listening is what makes the service deliver; the push service of the game, where it
    // runs, has set its own handlers, which stay.
    auto& push = platform::Installed<platform::PushMessaging>::Get();
    if (!push.tokenReceived) push.tokenReceived = [](const std::string&) {};
    if (!push.messageReceived) push.messageReceived = [] {};
  });
}

void ResetForTests() {
  messagingArranged = false;
}

}  // namespace CloudMessagingInitializer
