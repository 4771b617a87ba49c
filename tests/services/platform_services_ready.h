// Runs the platform services' dependency check afresh, as the first scene does. With the
// desktop's analytics SDK (none) it ends at once as unavailable, which is all the remote
// configuration and the user ids wait for.
#pragma once

#include "services/analytics/firebase_analytics_manager.h"

namespace testing_support {

inline void MakePlatformServicesReady() {
  FirebaseInitializer::Instance().ResetForTests();
  FirebaseInitializer::Instance().InitializeAsync();
}

}  // namespace testing_support
