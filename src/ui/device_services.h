// Small device services whose platform side this desktop does not have: the tracking-permission
// prompt (not supported: answers at once), live broadcasting (never enabled), and the support
// help desk (opens the publisher's help page). Services of the injector; main thread only.
#pragma once

#include <cstddef>
#include <string>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"

class Scene;

class ApplicationEventDispatcher;
class SystemTools;
class UIManager;

// Frees memory after every scene load, on a memory warning and on request: clears the
// component cache, forgets cached assets, then tells the waiters. One clean runs at a time.
class MemoryCleaner : public Object {
  REFLECTED;

 public:
  Inject<ApplicationEventDispatcher> appEventDispatcher{this};

  // Picture pages of 4 MB (and their GPU copies) a clean leaves alone: about what one screen
  // and the lobby's shortcuts draw.
  static constexpr size_t kPicturePagesKept = 3;

  // The waiters of the running or next clean.
  Event<> OnCleanFinish;

  void CleanMemory();
  void CleanMemory(Callback<> onFinish);
  bool IsCleaning() const { return cleaning_; }

 protected:
  void PostConstruct();
  void Dispose();

 private:
  Routine Clean();
  void ClearCaches();
  void Finish();
  void OnSceneLoaded(Scene*);
  bool cleaning_ = false;
};

class AppTrackingTransparencyManager : public Object {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};

  enum class Status { NOT_DETERMINED = 0, RESTRICTED = 1, DENIED = 2, AUTHORIZED = 3 };
  enum class PopupSource { Race = 0, Ad = 1, Lobby = 2 };

  bool IsSupported() const { return false; }
  // Calls back at once: there is no prompt to wait for.
  void RequestPermission(Callback<> onUserDecided);
  void OpenIngameRequestPopup(PopupSource source, Callback<> onClose);
  // The platform prompt's answer.
  void OnAuthorizationRequestDone(Status status) { status_ = status; }
  Status CurrentStatus() const { return status_; }

 private:
  Status status_ = Status::NOT_DETERMINED;
  bool userAnswered_ = false;
  bool idfaNativeCalled_ = false;
};

class BroadcastManager : public Object {
  REFLECTED;

 public:
  Inject<ApplicationEventDispatcher> appEventDispatcher{this};

  Event<> OnBroadcastStarted;
  Event<> OnBroadcastFailed;
  Event<> OnBroadcastStopped;

  virtual bool IsEnabled() { return false; }
  virtual bool IsBroadcasting() { return false; }
  virtual void CameraEnable(bool enabled) {}
  virtual void MicEnable(bool enabled) {}
  // Watches the broadcast state every frame; raises the events when it changes.
  virtual void StartBroadcast();
  virtual void StopBroadcast() {}
  // The platform's answer to a start request.
  void OnBroadcastResult(bool success, const std::string& error);

 private:
  void CheckState(float);
  bool isBroadcastStarted_ = false;
};

class GrooveManager : public Object {
  REFLECTED;

 public:
  Inject<SystemTools> systemTools{this};

  // The number of unread support messages, as the help desk reports it.
  Event<int> OnMessagesCountUpdate;

  virtual void Install() {}
  virtual void UpdateMetaData() {}
  virtual void RequestUnreadMessagesCount() {}
  // Opens the publisher's help page (the deployment's), whatever the flag.
  virtual void ShowFAQ(bool isDriftInfo);
  // A text that is not a number counts as 0.
  void DispatchMessagesUpdate(const std::string& count);
};
