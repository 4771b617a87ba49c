// The screen manager: the persistent UI root, the stack of screens on it, input locks and
// scene changes.
//
// A service of the injector. The UI root ("ui/UI") survives scene loads; Init takes its
// parts once, and again after ClearOnlyForTests. Screens are ScreenController components
// instantiated from templates named after their class ("LobbyScreen" gives "Screen-Lobby",
// "VMShop" and "ShopController" give "View-Shop") found anywhere under the assets. The
// stack holds at most 10 screens; the last is the active screen. Opening a screen hides the
// one below first; closing the top screen shows the one below again.
//
// Input locks: while any lock is held the UI takes no input; the last unlock turns it on.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <source_location>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/scene_object.h"
#include "ui/screens/input_lock.h"
#include "ui/screens/scene_name.h"

class Alert;
class ApplicationEventDispatcher;
class CanvasGroup;
class CanvasInputModule;
class Loading;
class MemoryCleaner;
class SceneLoad;
class SceneObject;
class ScreenController;
class Ticker;
class TopPanel;
class UIManager;
class UiCanvas;
class UiRect;
namespace text {
class FontFamily;
}

class UIManager : public Object {
  REFLECTED;

 public:
  static constexpr size_t kMaxScreens = 10;
  // The UI root's resource.
  static constexpr const char* kRootTemplate = "ui/UI";

  Inject<ApplicationEventDispatcher> appEventDispatcher{this};
  Inject<MemoryCleaner> memoryCleaner{this};

  Event<ScreenController*> OnScreenOpening, OnScreenShown, OnScreenHide, OnScreenClosing,
      OnScreenClosed;

  UIManager();
  ~UIManager() override;

  // --- The stack ---
  void Init();
  bool IsInitialized() const;
  // Registers an instantiated screen and shows it; an open screen of the same class is
  // left alone unless duplicates are allowed. Throws ErrorHandler::TooManyScreensException.
  void Open(ScreenController* screen, bool allowDuplicate = false);
  // Opens a screen of a class: an open one of exactly that class gets `onShown` for its
  // next showing and is returned; otherwise its template is instantiated and opened. Null
  // without a runtime, where no UI root could hold the screen.
  ScreenController* Open(const TypeInfo& type, Callback<> onShown = {},
                         bool allowDuplicate = false);
  ScreenController* OpenOverlay(const TypeInfo& type, Callback<> onShown = {},
                                bool allowDuplicate = false);
  ScreenController* GetScreen(const TypeInfo& type) const;
  bool DoesScreenExist(const TypeInfo& type) const;
  // Instantiates the screen template of a class under `parent` (or its layer).
  Ptr<SceneObject> InstantiateScreen(const TypeInfo& type, SceneObject* parent = nullptr);
  static std::string ResolvePrefabName(const TypeInfo& type);
  SceneObject* GetScreensParent(const TypeInfo& type, bool isMixedScreen);
  void DisposeScreen(ScreenController* screen);
  ScreenController* ActiveScreen() const;
  const std::vector<Ref<ScreenController>>& Screens() const { return screens_; }
  const std::vector<Ref<ScreenController>>& MixedScreensWithToolkit() const {
    return mixedScreensWithToolkit_;
  }

  // Typed forms: a screen of exactly class T.
  template <class T>
  T* Open(Callback<> onShown = {}, bool allowDuplicate = false) {
    return dynamic_cast<T*>(Open(T::StaticType(), std::move(onShown), allowDuplicate));
  }
  template <class T>
  T* OpenOverlay(Callback<> onShown = {}, bool allowDuplicate = false) {
    return dynamic_cast<T*>(OpenOverlay(T::StaticType(), std::move(onShown), allowDuplicate));
  }
  template <class T>
  T* GetScreen() const {
    return dynamic_cast<T*>(GetScreen(T::StaticType()));
  }
  template <class T>
  bool TryGetScreen(T*& screen) const {
    screen = GetScreen<T>();
    return screen != nullptr;
  }
  template <class T>
  bool DoesScreenExist() const {
    return DoesScreenExist(T::StaticType());
  }
  // Null, and in development builds an assertion, when the template holds no T.
  template <class T>
  T* InstantiateScreen() {
    Ptr<SceneObject> o = InstantiateScreen(T::StaticType());
    if (!o) return nullptr;
    T* screen = o->GetComponent<T>();
    AssertScreenController(screen != nullptr);
    return screen;
  }

  // Raised by the screens themselves.
  void SendScreenShowing(ScreenController* s) { OnScreenShown.Fire(s); }
  void SendScreenHide(ScreenController* s) { OnScreenHide.Fire(s); }
  void SendScreenClosing(ScreenController* s) { OnScreenClosing.Fire(s); }

  // --- The root's parts ---
  Alert* GetAlert();
  Loading* GetLoading();
  CanvasInputModule* InputModule();
  Ticker* GetTicker() const;
  // The persistent top bar. A template, so that the framework needs no sight of the lobby's
  // TopPanel: the caller's own include of it completes the type.
  template <class Panel = TopPanel>
  Panel* GetTopPanel() const {
    SceneObject* o = topPanelObject_.get();
    return o ? o->GetComponent<Panel>() : nullptr;
  }
  SceneObject* Root() const { return root_.get(); }
  SceneObject* ToolkitRoot() const { return toolkitRoot_.get(); }
  UiCanvas* Canvas() const;
  glm::vec2 CanvasSize();
  bool IsLoadingShown();
  void ShowSvLoadingLogo();
  void HideSvLoadingLogo();
  // Makes sure the UI root, and the widget toolkit's root in it, exist. The canvas draws the
  // toolkit in its place in the hierarchy, so nothing has to be redrawn to bring it forward.
  void BringToolkitToFront();
  // Destroys the UI root so that the next Init builds it again; empties the stack.
  void ClearOnlyForTests();

  // --- The display's shape ---
  // Gives the UI root's canvas (the widget toolkit's with it) the reference width of the
  // display's ratio: 2340 when it is wider than 1.8:1, else 1920. Init chooses once, and
  // TrackAspectRation again each frame that the ratio has changed (a resized window).
  void AdjustToolkitforAspectRation();
  void TrackAspectRation();

  // --- Right-to-left texts ---
  // The family that Persian texts are drawn in.
  static constexpr const char* kPersianFont = "StrevoFont-Iran";
  // Readies every text on and below `object`, inactive ones included, for the current language
  // (Options): with `negateLineSpacing` each text reads its paragraphs from the right while
  // the language is written right to left, and from their first letter again once it is not;
  // with `assignPersianFont`, while the language is Persian, each text not drawn in the
  // Persian font yet is drawn in it, upright and three points smaller.
  void FixPersianTexts(SceneObject* object, bool negateLineSpacing, bool assignPersianFont);
  // The Persian font of the UI's font library, found on first use; null without one.
  const text::FontFamily* PersianFont();

  // --- Input locks ---
  // Where the lock was taken is kept in debug builds, so that a lock left behind names its taker.
  Ptr<InputLock> LockInput(std::source_location where = std::source_location::current());
  void ClearInputLocks();
  bool IsInputEnabled();
  void SetIsInputEnabled(bool enabled);
  // The widget toolkit's layer takes input; false without a toolkit layer.
  static bool IsToolkitInputEnabled();
  static void SetIsToolkitInputEnabled(bool enabled);
  static void SetPreventBlockInput(bool prevent) { preventBlockedInput_ = prevent; }
  size_t InputLockCount() const { return inputLocks_.size(); }
  // The code that took each held lock (debug builds).
  const std::map<const InputLock*, std::string>& DebugLocks() const { return debugLocks_; }

  // --- Scene loading ---
  bool LockSceneActivation = false;
  bool HasSceneLoadingOperation() const { return hasSceneLoadingOperation_; }
  bool WaitingForSceneLoad() const { return waitingForSceneLoad_; }
  // True while every screen is being closed for a scene load: what their close callbacks would
  // open then belongs to the scene being left.
  bool ClosingAllScreens() const { return closingAllScreens_; }
  bool ForcedSceneLoadPending() const {
    return static_cast<bool>(pendingForcedLoad_) || forcedLoadRunning_;
  }
  const std::string& LastSceneName() const { return lastSceneName_; }
  bool IsLastSceneRace() const { return isLastSceneRace_; }
  std::string CurrentSceneName() const;

  // One load runs at a time: a load asked for while another is under way starts once that one
  // has opened its screens, and one that asks again for the scene under way, with no screen or
  // callback of its own, is dropped.
  void LoadScene(SceneName scene, Callback<> onLoaded = {});
  // The full form: `customScreen` (may be null) opens in place of the starting screens.
  void LoadScene(SceneName scene, const TypeInfo* customScreen, Callback<> onLoaded, bool forced,
                 Callback<> beforeSceneChange);
  template <class T>
  void LoadScene(SceneName scene, Callback<T*> callback = {}) {
    LoadScene(scene, &T::StaticType(),
              {{this, [this, callback] { callback.Fire(dynamic_cast<T*>(ActiveScreen())); }}},
              false, {});
  }
  // A load that pre-empts ordinary ones (the session was taken over elsewhere).
  template <class T>
  void ForceLoadScene(SceneName scene, Callback<T*> callback = {},
                      Callback<> beforeSceneChange = {}) {
    ForceLoadScene(scene, &T::StaticType(),
                   {{this, [this, callback] { callback.Fire(dynamic_cast<T*>(ActiveScreen())); }}},
                   std::move(beforeSceneChange));
  }
  void ForceLoadScene(SceneName scene, const TypeInfo* customScreen, Callback<> onLoaded,
                      Callback<> beforeSceneChange);
  // Loads a scene by name (a race track's scene) and adds a component of class `race` to a
  // new object once it is active; `onLoaded` gets that component.
  void LoadRace(const std::string& sceneName, const TypeInfo& race,
                Callback<Component*> onLoaded = {});
  // The race tutorial on its track (telling RaceTutorialLoadWatcher when it starts loading and
  // when it has loaded), and a stage of the drift tutorial.
  void LoadRaceTutorial();
  void LoadDriftRaceTutorial(int stage);
  bool DroppedForForcedLoad(const std::string& what);
  [[nodiscard]] Routine WaitLoadScene(std::string sceneName, Callback<> onLoaded);
  [[nodiscard]] Routine WaitSceneLoadingOperation(Ptr<SceneLoad> load);
  // Frees what the last scene left behind and waits until that is done.
  [[nodiscard]] Routine CleanMemory();
  void CloseAllScreens(const std::string& trace = {});
  void DisposeAllScreens();
  void InitStartingScreens(const TypeInfo* customScreen, Callback<> onLoaded,
                           const std::string& trace);

 protected:
  void Dispose();

 private:
  friend class InputLock;
  static void AssertScreenController(bool found);
  void TakeParts();
  // The race scene is active: a new object named after the race class gets that component.
  void OnRaceLoaded(const TypeInfo& race, const Callback<Component*>& onLoaded);
  void Update(float dt);
  // On a change of language: the texts of the whole UI turn to the new language's direction
  // when it differs from the last one's.
  void UpdateInvertedTexts();
  // Shows the screen that a close has uncovered, once it may show.
  void ShowUncovered(Ref<ScreenController> uncovered, bool keysInUse);
  // The same, once the loading overlay has gone.
  void ShowAfterOverlay(Ref<ScreenController> uncovered, bool keysInUse);
  void OverlayGone();
  void Unlock(InputLock* lock);
  std::vector<Ref<ScreenController>>& ListOf(ScreenController* screen);
  void ReportError(const std::string& text);
  std::string TemplatePath(const std::string& name);

  std::vector<Ref<ScreenController>> screens_;
  std::vector<Ref<ScreenController>> mixedScreensWithToolkit_;
  Ref<SceneObject> root_, canvasObject_, screensParent_, overlayScreensParent_,
      mixedScreensWithToolkitParent_, toolkitRoot_, loadingLogo_;
  Ref<CanvasGroup> canvasGroup_;
  Ref<UiCanvas> canvas_;
  Ref<Alert> alert_;
  Ref<Ticker> ticker_;
  Ref<SceneObject> topPanelObject_;
  Ref<Loading> loading_;
  Ref<CanvasInputModule> inputModule_;
  bool subscribed_ = false;
  // The display's width over its height when the reference width was last chosen.
  float aspectRation_ = 0;
  bool prevLanguagePersian_ = false;
  const text::FontFamily* persianFont_ = nullptr;
  const void* persianFontLibrary_ = nullptr;  // the font library it was found in
  // The screen a close uncovered while the loading overlay was up, and the overlay watched.
  Ref<ScreenController> afterOverlay_;
  bool afterOverlayKeys_ = false;
  Ref<Loading> overlayWatched_;

  std::set<const InputLock*> inputLocks_;
  std::map<const InputLock*, std::string> debugLocks_;
  static inline bool preventBlockedInput_ = false;
  static inline int lastIndex_ = 0;
  static inline Ref<CanvasGroup> toolkitGroup_;

  bool hasSceneLoadingOperation_ = false;
  bool waitingForSceneLoad_ = false;
  bool closingAllScreens_ = false;
  std::string sceneLoading_;
  // Ordinary loads asked for while one was under way, in order.
  std::vector<Callback<>> queuedLoads_;
  Callback<> pendingForcedLoad_;
  bool forcedLoadRunning_ = false;
  std::string lastSceneName_;
  bool isLastSceneRace_ = false;
  std::map<std::string, std::string> templateIndex_;
};
