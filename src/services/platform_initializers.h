#pragma once
// Start-up of the crash reports and of push messaging, once the mobile analytics SDK is ready.
// Both start after the first scene has loaded; on a platform without the SDK they never run.

#include <string>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

// The project's settings for the SDK (asset "FirebaseSettings", optional).
class FirebaseSettings : public Object {
  REFLECTED;

 public:
  bool AutoInitFirebaseMessaging = true;
};

namespace CrashlyticsInitializer {
inline constexpr const char* LastAppVersionKey = "CrashlyticsInitializer.LastAppVersion";
// The text of the one non-fatal report a new application version sends.
inline constexpr const char* CrashlyticsInitializedMessage = "Crashlytics initialized";
// Low-memory and scene-change breadcrumbs, and one non-fatal report per application version.
void RuntimeInitialize();
// What RuntimeInitialize arranges for the moment the SDK is ready.
void SetUp();
}  // namespace CrashlyticsInitializer

namespace CloudMessagingInitializer {
// Starts the messaging unless the settings turn it off.
void AutoInitialize();
// Once per run: push tokens and messages are listened to once the SDK is ready.
void InitializeCloudMessaging();
// Forgets the once-per-run mark (tests).
void ResetForTests();
}  // namespace CloudMessagingInitializer
