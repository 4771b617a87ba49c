#include "lobby/offline_leaving.h"

#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_text.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_settings.h"
#include "player/settings.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"

namespace OfflineLeaving {

namespace {

constexpr const char* kLeaveOffline = "labelConfirmExitOffline";
bool noticeShown = false;

Alert* ShownAlert() {
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  if (!ui || !ui->IsInitialized()) return nullptr;
  return ui->GetAlert();
}

}  // namespace

bool IsOffline() {
  return Cast<OfflineSettings>(DependencyInjector::Resolve<Settings>()) != nullptr;
}

bool AskToLeave() {
  Alert* alert = ShownAlert();
  if (!alert) return false;
  Callback<> quit{{alert, [] {
                     if (Runtime* rt = Runtime::Current()) rt->Quit();
                   }}};
  // The question takes the place of whatever message was up.
  if (alert->Shown()) alert->CloseImmediate();
  // Offline nothing outlives the run, and the player is told so before he leaves.
  alert->Confirm(IsOffline() ? kLeaveOffline : "labelConfirmExit", "labelExit", quit, "cancel", {});
  return true;
}

bool AskBeforeClosing() {
  if (!IsOffline()) return false;
  Alert* alert = ShownAlert();
  if (!alert) return false;
  // Closing again while the question is up is the answer.
  if (alert->Shown() && alert->message && alert->message->Text() == Localize(kLeaveOffline))
    return false;
  return AskToLeave();
}

bool ShowStartNoticeOnce() {
  if (noticeShown || OfflineModeManager::NewPlayersHavePlayedTheTutorials || !IsOffline())
    return false;
  Alert* alert = ShownAlert();
  if (!alert || alert->Shown()) return false;
  noticeShown = true;
  alert->Message("labelOfflineProgressNotKept", "buttonOk");
  return true;
}

void ResetStartNotice() {
  noticeShown = false;
}

}  // namespace OfflineLeaving
