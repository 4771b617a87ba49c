#include "ui/device_services.h"

#include <charconv>

#include "core/application_event_dispatcher.h"
#include "core/device/system_tools.h"
#include "core/extensions/object_extensions.h"
#include "core/log.h"
#include "engine/runtime/resource_unloading.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_canvas_renderer.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_resources.h"
#include "platform/deployment.h"
#include "platform/system_memory.h"
#include "ui/binding/static_binding.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"

REFLECT(MemoryCleaner, Object);
SERVICE(MemoryCleaner)
REFLECT(AppTrackingTransparencyManager, Object);
SERVICE(AppTrackingTransparencyManager)
REFLECT(BroadcastManager, Object);
SERVICE(BroadcastManager)
REFLECT(GrooveManager, Object);
SERVICE(GrooveManager)

void MemoryCleaner::PostConstruct() {
  if (Runtime* runtime = Runtime::Current()) {
    runtime->scene_loaded += {this, &MemoryCleaner::OnSceneLoaded};
  }
  appEventDispatcher->OnMemoryWarningReceived += {this, [this] { CleanMemory(); }};
}

void MemoryCleaner::Dispose() {
  if (Runtime* runtime = Runtime::Current()) {
    runtime->scene_loaded -= {this, &MemoryCleaner::OnSceneLoaded};
  }
  // A cleaner let go while the dispatcher lives (a replaced service) must not clean on its
  // warnings any more.
  if (appEventDispatcher) appEventDispatcher->OnMemoryWarningReceived.RemoveOwner(this);
}

void MemoryCleaner::OnSceneLoaded(Scene*) {
  CleanMemory();
}

void MemoryCleaner::CleanMemory(Callback<> onFinish) {
  OnCleanFinish += {this, [onFinish] { onFinish.Fire(); }};
  CleanMemory();
}

void MemoryCleaner::CleanMemory() {
  if (cleaning_) return;
  // A cleaner whose services were let go (a server switch or a world reset clears them while
  // the old scene's cars still hold it) has no hub to run on.
  cleaning_ = appEventDispatcher && appEventDispatcher->StartCoroutine(Clean());
  if (cleaning_) return;
  // Without the hub or its hidden component (the game is exiting, or the scenes were torn down)
  // no routine runs: the caches are cleared at once, so that no waiter waits for good.
  ClearCaches();
  Finish();
}

void MemoryCleaner::ClearCaches() {
  StaticBindingAbstract::ClearCache();
  GetComponentWrapper::CleanCache();
  if (Ptr<UIAssetManager> assets = DependencyInjector::Resolve<UIAssetManager>())
    assets->ClearAtlases();
  // A car's or a rim's picture made at run time keeps its pixels until no element names it any
  // more: the screens that showed it have gone.
  UiPicture::ForgetUnshownRuntimePictures();
  // Picture pages only grow as screens draw new pictures: past a few pages, the pictures of
  // screens that have gone let theirs go, and what is shown is drawn again at the next frame.
  if (UiResources* ui = UiResources::Current(); ui && ui->Pictures().Trim(kPicturePagesKept))
    UiCanvasRenderer::MarkAllMeshesDirty();
  Resources::UnloadUnused();
}

void MemoryCleaner::Finish() {
  // Memory is freed as the last references go; what the allocator then holds unused (a scene's
  // loading leaves tens of megabytes) goes back to the system here, as a collection would.
  platform::ReleaseFreeMemory();
  auto waiters = OnCleanFinish;
  OnCleanFinish.Clear();
  cleaning_ = false;
  waiters.Fire();
}

Routine MemoryCleaner::Clean() {
  // A routine stopped before its end (the dispatcher's routines stopped, its host destroyed)
  // must not leave the cleaner busy for good: the next request starts a new clean, which tells
  // the waiters.
  struct Busy {
    Ptr<MemoryCleaner> cleaner;
    bool ended = false;
    ~Busy() {
      if (!ended) cleaner->cleaning_ = false;
    }
  } busy{Ptr<MemoryCleaner>(this)};
  co_await NextFrame{};
  ClearCaches();
  co_await EndOfFrame{};
  busy.ended = true;
  Finish();
}

void AppTrackingTransparencyManager::RequestPermission(Callback<> onUserDecided) {
  Ptr<InputLock> lock = uiManager->LockInput();
  // There is no prompt on this platform: the user's decision is taken as made at once.
  userAnswered_ = false;
  onUserDecided.Fire();
  if (lock) lock->Unlock();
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
  appEventDispatcher->OnUpdate -= {this, &BroadcastManager::CheckState};
  appEventDispatcher->OnUpdate += {this, &BroadcastManager::CheckState};
}

void BroadcastManager::CheckState(float) {
  if (!isBroadcastStarted_ && IsBroadcasting()) {
    isBroadcastStarted_ = true;
    OnBroadcastStarted.Fire();
  } else if (isBroadcastStarted_ && !IsBroadcasting()) {
    isBroadcastStarted_ = false;
    appEventDispatcher->OnUpdate -= {this, &BroadcastManager::CheckState};
    OnBroadcastStopped.Fire();
  }
}

void BroadcastManager::OnBroadcastResult(bool success, const std::string& error) {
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
  if (error != std::errc() || end != count.data() + count.size()) {
    Log::Info("Unread messages count is not a number: " + count);
    value = 0;
  }
  if (OnMessagesCountUpdate) OnMessagesCountUpdate.Fire(value);
}
