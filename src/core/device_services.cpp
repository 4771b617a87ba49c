/*
 * Implements three services that keep separate state. Broadcasting is followed by polling:
 * StartBroadcast hooks CheckState to the application's update event, and CheckState turns changes
 * in IsBroadcasting into started and stopped events. Unread-message counts arrive as text and are
 * parsed before listeners see them, and the help page is whatever the current deployment names.
 */
#include "core/device_services.h"

#include <charconv>

#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "core/system_tools.h"
#include "platform/deployment.h"

REFLECT(AppTrackingTransparencyManager, Object);
SERVICE(AppTrackingTransparencyManager)
REFLECT(BroadcastManager, Object);
SERVICE(BroadcastManager)
REFLECT(GrooveManager, Object);
SERVICE(GrooveManager)

void AppTrackingTransparencyManager::RequestPermission(Callback<> onUserDecided) {
  // TODO(UIManager): hold a UI input lock while the prompt is up, and release it here.
  userAnswered_ = false;
  onUserDecided.Fire();
}

void AppTrackingTransparencyManager::OpenIngameRequestPopup(PopupSource source,
                                                            Callback<> onClose) {
  Log::Info(Format("AppTrackingTransparencyManager.OpenIngameRequestPopup current status {0}",
                   static_cast<int>(status_)));
  Log::Info(Format("AppTrackingTransparencyManager.OpenIngameRequestPopup IsSupported {0}",
                   IsSupported() ? "True" : "False"));
  Log::Info(Format("AppTrackingTransparencyManager.OpenIngameRequestPopup idfaNativeCalled {0}",
                   idfaNativeCalled_ ? "True" : "False"));
  onClose.Fire();
}

void BroadcastManager::StartBroadcast() {
  // Removing the handler first keeps a single subscription however often this is called; a second
  // one would run CheckState twice per update.
  appEventDispatcher->OnUpdate -= {this, &BroadcastManager::CheckState};
  appEventDispatcher->OnUpdate += {this, &BroadcastManager::CheckState};
}

void BroadcastManager::CheckState(float) {
  if (!isBroadcastStarted_ && IsBroadcasting()) {
    isBroadcastStarted_ = true;
    OnBroadcastStarted.Fire();
  } else if (isBroadcastStarted_ && !IsBroadcasting()) {
    isBroadcastStarted_ = false;
    // Unsubscribing comes before the event, so a listener that calls StartBroadcast from
    // OnBroadcastStopped keeps its new subscription.
    appEventDispatcher->OnUpdate -= {this, &BroadcastManager::CheckState};
    OnBroadcastStopped.Fire();
  }
}

void BroadcastManager::OnBroadcastResult(bool success, const std::string& error) {
  // Success raises nothing here, because CheckState announces the start once IsBroadcasting turns
  // true.
  if (!success) OnBroadcastFailed.Fire();
}

void GrooveManager::ShowFAQ(bool isDriftInfo) {
  const auto& deployment = platform::CurrentDeployment();
  if (!deployment || deployment->helpUrl.empty()) {
    Log::Warning("No help page: the deployment names none");
    return;
  }
  systemTools->OpenUrl(deployment->helpUrl);
}

void GrooveManager::DispatchMessagesUpdate(const std::string& count) {
  int value = 0;
  auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), value);
  // The whole text must be a number: "12" passes, while "12a", " 12", an empty text and a value
  // too large for int do not. The reset below matters for "12a", where from_chars has already
  // stored 12.
  if (error != std::errc() || end != count.data() + count.size()) {
    Log::Info("Unread messages count is not a number: " + count);
    value = 0;
  }
  if (OnMessagesCountUpdate) OnMessagesCountUpdate.Fire(value);
}
