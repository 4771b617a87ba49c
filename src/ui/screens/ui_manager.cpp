#include "ui/screens/ui_manager.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/application_event_dispatcher.h"
#include "core/data/assets_config.h"
#include "core/error_reports.h"
#include "core/injector.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/text/font_library.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_resources.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_theme.h"
#include "net/error_handler.h"
#include "platform/window.h"
#include "ui/binding/qor_root_context.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/device_services.h"
#include "ui/scene_extensions.h"
#include "ui/screens/alert.h"
#include "ui/screens/alert_keys.h"
#include "ui/screens/loading.h"
#include "ui/screens/race_tutorial_load_watcher.h"
#include "ui/screens/scene_initializer.h"
#include "ui/screens/screen_below_in_sight.h"
#include "ui/screens/screen_closing.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/view_model_abstract.h"
#include "ui/text/localization.h"
#include "ui/widgets/chain.h"
#include "ui/widgets/ticker.h"

REFLECT(RaceTutorialLoadWatcher, Object);
SERVICE(RaceTutorialLoadWatcher)
REFLECT(InputLock, Object, PROPERTY(LockName));
REFLECT(UIManager, Object, METHOD(Init), METHOD(CloseAllScreens), METHOD(ClearInputLocks));
SERVICE(UIManager)

namespace {

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

std::string ActiveSceneName() {
  Runtime* rt = Runtime::Current();
  Scene* s = rt ? rt->ActiveScene() : nullptr;
  return s ? s->Name() : std::string();
}

SceneObject* FindRootNamed(const std::string& name) {
  Runtime* rt = Runtime::Current();
  if (!rt) return nullptr;
  for (Scene* scene : {rt->PersistentScene(), rt->ActiveScene()}) {
    if (!scene) continue;
    for (const auto& r : scene->Roots()) {
      if (r && r->Name() == name) return r.get();
    }
  }
  return nullptr;
}

std::string SceneNameText(SceneName scene) {
  return std::string(EnumName(scene));
}

bool IsSceneNameText(const std::string& name) {
  SceneName s;
  return EnumFromName(name, s);
}

// Set once every screen has closed for a scene load, until the loaded scene's screens open.
// One screen manager runs at a time; a new one starts with it clear.
bool betweenScenes = false;

// When something was asked for: the current routine's caller is not known, so the frame number
// stands in for it.
std::string FrameTrace() {
  Runtime* rt = Runtime::Current();
  return "frame " + std::to_string(rt ? rt->FrameCount() : 0);
}

// Where and when a lock was taken (kept in debug builds only).
[[maybe_unused]] std::string Trace(const std::source_location& where) {
  std::string file = where.file_name();
  if (size_t src = file.rfind("src/"); src != std::string::npos) file.erase(0, src + 4);
  return file + ":" + std::to_string(where.line()) + " (" + where.function_name() + "), " +
         FrameTrace();
}

}  // namespace

// --- Input locks ---

InputLock::InputLock(UIManager* manager, int index) : uiManager_(manager), lockIndex_(index) {}

InputLock::~InputLock() {
  if (UIManager* m = uiManager_.get(); m && m->inputLocks_.count(this)) {
    if (auto taker = m->debugLocks_.find(this); taker != m->debugLocks_.end())
      Log::Warning("An input lock taken at " + taker->second + " goes unreleased");
    Log::Error("Input lock has not been released");
    m->inputLocks_.erase(this);
    m->debugLocks_.erase(this);
    // Only a UI that is there takes input again: a lock that outlived its UI (dropped while
    // the old root goes) must not build a new one.
    if (m->inputLocks_.empty() && m->IsInitialized()) m->SetIsInputEnabled(true);
  }
}

void InputLock::Unlock() {
  if (UIManager* m = uiManager_.get()) m->Unlock(this);
}

bool InputLock::IsValid() const {
  UIManager* m = uiManager_.get();
  return m && m->inputLocks_.count(this) > 0;
}

void InputLock::UnlockByException() {
  if (UIManager* m = uiManager_.get()) {
    m->inputLocks_.erase(this);
    m->debugLocks_.erase(this);
  }
  unlockedByException_ = true;
}

Ptr<InputLock> UIManager::LockInput(std::source_location where) {
  auto lock = New<InputLock>(this, lastIndex_++);
  inputLocks_.insert(lock.get());
#ifndef NDEBUG
  debugLocks_[lock.get()] = Trace(where);
#endif
  SetIsInputEnabled(false);
  return lock;
}

void UIManager::Unlock(InputLock* lock) {
  if (!inputLocks_.erase(lock) && !lock->unlockedByException_) {
    Log::Error("Input is not locked, unable to unlock");
  }
  debugLocks_.erase(lock);
  if (inputLocks_.empty()) SetIsInputEnabled(true);
}

void UIManager::ClearInputLocks() {
  std::vector<InputLock*> copy;
  for (const InputLock* l : inputLocks_) copy.push_back(const_cast<InputLock*>(l));
  for (InputLock* l : copy) l->UnlockByException();
  SetIsInputEnabled(true);
}

bool UIManager::IsInputEnabled() {
  Init();
  return canvasGroup_ && canvasGroup_->Interactable();
}

void UIManager::SetIsInputEnabled(bool enabled) {
  bool effective = enabled || preventBlockedInput_;
  // Taking input back needs no UI: one made later takes input from the start. Making one here
  // would build it while a screen is being destroyed, after its scene's UI has gone.
  if (!effective || IsInitialized()) Init();
  if (canvasGroup_) canvasGroup_->SetInteractable(effective);
  SetIsToolkitInputEnabled(effective);
}

bool UIManager::IsToolkitInputEnabled() {
  return toolkitGroup_ && toolkitGroup_->Interactable();
}

void UIManager::SetIsToolkitInputEnabled(bool enabled) {
  if (toolkitGroup_) toolkitGroup_->SetInteractable(enabled);
}

// --- Set-up ---

UIManager::UIManager() {
  betweenScenes = false;
}

UIManager::~UIManager() {
  for (const InputLock* l : inputLocks_) const_cast<InputLock*>(l)->uiManager_ = nullptr;
}

void UIManager::Dispose() {
  inputLocks_.clear();
  debugLocks_.clear();
}

bool UIManager::IsInitialized() const {
  return static_cast<bool>(canvasGroup_);
}

void UIManager::Init() {
  if (IsInitialized()) return;
  Runtime* rt = Runtime::Current();
  if (!rt) return;
  SceneObject* root = FindRootNamed("UI");
  Ptr<SceneObject> made;
  if (!root) {
    made = Resources::LoadTemplate(kRootTemplate)->Instantiate(nullptr);
    made->SetName("UI");
    root = made.get();
  }
  DontDestroyOnLoad(root);
  root_ = root;
  TakeParts();
  if (!subscribed_ && appEventDispatcher) {
    appEventDispatcher->OnUpdate += {this, &UIManager::Update};
    appEventDispatcher->OnLanguageChange += {this, &UIManager::UpdateInvertedTexts};
    subscribed_ = true;
  }
  prevLanguagePersian_ = IsRightToLeft(Options::GetLanguage());
  if (prevLanguagePersian_) FixPersianTexts(root, true, true);
  // Screens placed in the scene by hand join the stack.
  if (screensParent_) {
    std::vector<ScreenController*> placed;
    for (const auto& child : screensParent_->Children()) {
      if (!child->ActiveSelf()) continue;
      if (auto* s = child->GetComponent<ScreenController>()) placed.push_back(s);
    }
    for (ScreenController* s : placed) Open(s, false);
  }
  AdjustToolkitforAspectRation();
}

void UIManager::TakeParts() {
  SceneObject* root = root_.get();
  canvasObject_ = root->Find("Canvas");
  if (!canvasObject_) throw std::runtime_error("UIManager.Init: the UI root has no Canvas");
  canvas_ = canvasObject_->GetComponent<UiCanvas>();
  CanvasGroup* group = canvasObject_->GetComponent<CanvasGroup>();
  if (!group) group = canvasObject_->AddComponent<CanvasGroup>().get();
  inputModule_ = root->GetComponentInChildren<CanvasInputModule>(true);
  screensParent_ = root->Find("Canvas/Content/Screens");
  overlayScreensParent_ = root->Find("Canvas/Content-OverlayTopPanel/Screens");
  mixedScreensWithToolkitParent_ = root->Find("Canvas/Content/MixedScreensWithToolkit");
  toolkitRoot_ = root->Find("Canvas/Content/Toolkit");
  toolkitGroup_ = toolkitRoot_ ? toolkitRoot_->GetComponent<CanvasGroup>() : nullptr;
  auto part = [&](const char* path) -> SceneObject* { return root->Find(path); };
  if (SceneObject* o = part("Canvas/TopPanel")) topPanelObject_ = o;
  if (SceneObject* o = part("Canvas/Content/Ticker")) ticker_ = o->GetComponent<Ticker>();
  if (SceneObject* o = part("Canvas/Alert")) alert_ = o->GetComponent<Alert>();
  if (SceneObject* o = part("Canvas/Loading")) loading_ = o->GetComponent<Loading>();
  loadingLogo_ = part("Canvas/LoadingLogo");
  // Taken last: the manager counts as initialized from here.
  canvasGroup_ = group;
}

void UIManager::ClearOnlyForTests() {
  QorRootContext::Clear();
  // The locks of the screens that go with the root go with them.
  for (const InputLock* l : std::vector<const InputLock*>(inputLocks_.begin(), inputLocks_.end()))
    const_cast<InputLock*>(l)->UnlockByException();
  if (SceneObject* r = root_.get()) Destroy(r);
  root_ = nullptr;
  canvasGroup_ = nullptr;
  toolkitGroup_ = nullptr;
  screens_.clear();
}

void UIManager::AssertScreenController(bool found) {
  Log::Assert(found, "no screen controller in prefab");
}

void UIManager::BringToolkitToFront() {
  Init();
}

Alert* UIManager::GetAlert() {
  Init();
  return alert_.get();
}

Loading* UIManager::GetLoading() {
  Init();
  return loading_.get();
}

Ticker* UIManager::GetTicker() const {
  return ticker_.get();
}

UiCanvas* UIManager::Canvas() const {
  return canvas_.get();
}

CanvasInputModule* UIManager::InputModule() {
  Init();
  return inputModule_.get();
}

glm::vec2 UIManager::CanvasSize() {
  Init();
  return canvas_ ? canvas_->CanvasSize() : glm::vec2{0, 0};
}

bool UIManager::IsLoadingShown() {
  Init();
  return loading_ && loading_->Shown();
}

void UIManager::ShowSvLoadingLogo() {
  Init();
  if (loadingLogo_) loadingLogo_->SetActive(true);
}

void UIManager::HideSvLoadingLogo() {
  Init();
  if (loadingLogo_) loadingLogo_->SetActive(false);
}

namespace {

// A back key released while a screen fades out, kept for the screen that takes the keys once
// the fades are over, for at most kBackKeptSeconds. One screen manager runs at a time; the key
// belongs to the one it was pressed under, and goes with it.
constexpr float kBackKeptSeconds = 0.5f;
struct KeptBack {
  Ref<UIManager> manager;
  float waited = 0;
  bool justReleased = false;
};
KeptBack keptBack;

}  // namespace

void UIManager::Update(float dt) {
  if (!root_) return;
  CanvasInputModule* input = inputModule_.get();
  TrackAspectRation();
  if (!input) return;
  if (input->BackReleased()) {
    keptBack = {Ref<UIManager>(this), 0, true};
  } else if (keptBack.manager.get() == this) {
    keptBack.waited += dt;
    keptBack.justReleased = false;
  } else {
    return;
  }

  Init();
  Alert* alert = alert_.get();
  if (alert && alert->Shown()) {
    keptBack.manager = {};  // the alert reads the key itself
    return;
  }
  ScreenController* active = ActiveScreen();
  if (active && active->Shown() && IsInputEnabled()) {
    keptBack.manager = {};
    active->OnHardwareBackPressed();
    return;
  }
  // Only a screen's own fade keeps the key, so that Escape pressed just after the Return that
  // closes a popup reaches the screen below it; behind any other lock (a request, a scene
  // loading) or past a fade's length it is dropped. The key must come while a screen closes: a
  // screen that is only opening was opened by some other handler, often of this very key (the
  // race's pause), and would be closed again by it.
  bool fading = false;
  bool closing = false;
  for (const Ref<ScreenController>& screen : screens_) {
    if (!screen) continue;
    fading = fading || screen->Animating();
    closing = closing || screen->GetState() == ScreenController::State::HIDING;
  }
  if (keptBack.justReleased && !closing) fading = false;
  if (!fading || keptBack.waited > kBackKeptSeconds) keptBack.manager = {};
}

// --- The display's shape ---

namespace {
// The display the UI root is drawn on, in pixels: the window's, unless the canvas was given
// a screen of its own.
glm::ivec2 DisplayOf(UiCanvas& canvas) {
  canvas.FollowScreen({platform::Screen::Width(), platform::Screen::Height()});
  return canvas.ScreenPixels();
}

float RatioOf(glm::ivec2 pixels) {
  return pixels.y > 0 ? static_cast<float>(pixels.x) / static_cast<float>(pixels.y) : 0.0f;
}
}  // namespace

void UIManager::AdjustToolkitforAspectRation() {
  UiCanvas* canvas = canvas_.get();
  if (!canvas) return;
  aspectRation_ = RatioOf(DisplayOf(*canvas));
  // The ratio is a float and the threshold a double: a display of exactly 1.8 stays at 1920.
  canvas->SetReferenceWidth(static_cast<double>(aspectRation_) > 1.8 ? 2340.0f : 1920.0f);
}

void UIManager::TrackAspectRation() {
  UiCanvas* canvas = canvas_.get();
  if (!canvas) return;
  if (RatioOf(DisplayOf(*canvas)) != aspectRation_) AdjustToolkitforAspectRation();
}

// --- Right-to-left texts ---

const text::FontFamily* UIManager::PersianFont() {
  UiResources* resources = UiResources::Current();
  if (!resources) return nullptr;
  if (persianFontLibrary_ != &resources->Fonts()) {
    persianFontLibrary_ = &resources->Fonts();
    persianFont_ = resources->Fonts().Find(kPersianFont);
    if (!persianFont_) Log::Warning(std::string("no font ") + kPersianFont + " for Persian texts");
  }
  return persianFont_;
}

void UIManager::FixPersianTexts(SceneObject* object, bool negateLineSpacing,
                                bool assignPersianFont) {
  if (!object) return;
  const Language language = Options::GetLanguage();
  const bool rightToLeft = IsRightToLeft(language);
  const text::FontFamily* persian =
      assignPersianFont && language == Language::Persian ? PersianFont() : nullptr;
  UiResources* resources = UiResources::Current();
  for (UiText* t : object->GetComponentsInChildren<UiText>(true)) {
    if (negateLineSpacing && t->right_to_left != rightToLeft) {
      t->right_to_left = rightToLeft;
      t->MarkLayoutDirty();
    }
    // A text fixed before (a screen's, again with the whole root) keeps the size it was given.
    if (!persian || t->font == persian->Name()) continue;
    float size = t->size;
    if (size <= 0 && resources) {
      if (const UiTypeStyle* type = resources->Theme().Type(t->type)) size = type->size;
    }
    t->font = persian->Name();
    t->upright = true;
    if (size > 3) t->size = size - 3;
    t->MarkLayoutDirty();
  }
}

void UIManager::UpdateInvertedTexts() {
  const bool rightToLeft = IsRightToLeft(Options::GetLanguage());
  if (rightToLeft == prevLanguagePersian_) return;
  if (SceneObject* root = root_.get()) FixPersianTexts(root, true, false);
  prevLanguagePersian_ = rightToLeft;
}

void UIManager::ReportError(const std::string& text) {
  Log::Error(text);
  ErrorReports::Report(text);
}

// --- The stack ---

std::vector<Ref<ScreenController>>& UIManager::ListOf(ScreenController* screen) {
  return screen->IsMixedScreensWithToolkit() ? mixedScreensWithToolkit_ : screens_;
}

ScreenController* UIManager::ActiveScreen() const {
  for (auto it = screens_.rbegin(); it != screens_.rend(); ++it) {
    if (ScreenController* s = it->get()) return s;
  }
  return nullptr;
}

ScreenController* UIManager::GetScreen(const TypeInfo& type) const {
  for (const auto* list : {&screens_, &mixedScreensWithToolkit_}) {
    for (const auto& s : *list) {
      if (s && &s->Type() == &type) return s.get();
    }
  }
  return nullptr;
}

bool UIManager::DoesScreenExist(const TypeInfo& type) const {
  ScreenController* s = GetScreen(type);
  return s && !s->IsDestroyed();
}

// What opens while every screen closes for a scene load, or before the next scene's screens
// open, belongs to neither scene (a purchase tried again as its screen goes, a tile's press
// that arrives late): it is not opened, so that the next scene starts with its own screens.
static bool RefusedBetweenScenes(bool closingAll, const TypeInfo& type) {
  if (!closingAll && !betweenScenes) return false;
  Log::Info("the screens close for a scene load: " + UIManager::ResolvePrefabName(type) +
            " is not opened");
  return true;
}

// --- Keys ---
//
// When a screen opens over another, the control the keys had chosen there is remembered; when
// the screen above closes while the keys were in use, the choice comes back (or the screen's
// default, or the first control a press reaches), so that the next Return acts at once.

namespace {

struct CoveredChoice {
  Ref<ScreenController> screen;
  Ref<SceneObject> choice;
  // Where the choice stood: a screen that makes its tiles again as it shows (a shop strip
  // refreshed) gives the keys to the control now standing there.
  std::optional<glm::vec2> at;
};
std::vector<CoveredChoice> g_coveredChoices;

bool IsWithin(const SceneObject* object, const SceneObject* root) {
  for (const SceneObject* o = object; o; o = o->Parent()) {
    if (o == root) return true;
  }
  return false;
}

void ForgetGoneChoices() {
  std::erase_if(g_coveredChoices, [](const CoveredChoice& c) { return !c.screen; });
}

// `bar` is the top bar when a popup opens over the screen: a control of the bar that opened it
// (the storage's filter) is the screen's own choice for the keys once the popup has gone.
// A popup of the canvas opening over a screen of the toolkit, or over a popup already lifted so,
// would be drawn under it from the ordinary layer: it goes to the layer drawn over the toolkit,
// where the screen below stays in sight behind its scrim.
void LiftOverToolkit(SceneObject* root, SceneObject* screensLayer, SceneObject* toolkitLayer,
                     ScreenController* popup, ScreenController* below) {
  SceneObject* over = root ? root->Find("Canvas/Content/PopupsOverToolkit") : nullptr;
  SceneObject* o = popup ? popup->GameObject() : nullptr;
  SceneObject* underLayer = below && below->GameObject() ? below->GameObject()->Parent() : nullptr;
  if (!over || !o || !underLayer || o->Parent() != screensLayer ||
      !ScreenBelowInSight::Marks(popup))
    return;
  if (underLayer == toolkitLayer || underLayer == over) o->SetParent(over, false);
}

void RememberKeySelection(ScreenController* screen, CanvasInputModule* input,
                          const SceneObject* bar = nullptr) {
  ForgetGoneChoices();
  SceneObject* chosen = input ? input->Selected() : nullptr;
  if (!screen || !chosen) return;
  if (!IsWithin(chosen, screen->GameObject()) && !(bar && IsWithin(chosen, bar))) return;
  std::erase_if(g_coveredChoices, [screen](const CoveredChoice& c) { return c.screen == screen; });
  std::optional<glm::vec2> at;
  if (auto* rect = chosen->GetComponent<UiRect>()) at = rect->WorldRect().Center();
  g_coveredChoices.push_back({screen, chosen, at});
}

void RestoreKeySelection(ScreenController* screen, CanvasInputModule* input, bool keysInUse,
                         const SceneObject* box = nullptr) {
  if (!screen || !input) return;
  // The keys are on the alert over the screen: the choice waits for the box to close, which
  // gives it back (GiveKeysBackAfterAlert).
  if (SceneObject* now = input->Selected();
      box && box->ActiveInHierarchy() && now && now->ActiveInHierarchy() && IsWithin(now, box))
    return;
  Ref<SceneObject> remembered;
  std::optional<glm::vec2> at;
  for (const CoveredChoice& c : g_coveredChoices) {
    if (c.screen == screen) remembered = c.choice, at = c.at;
  }
  std::erase_if(g_coveredChoices, [screen](const CoveredChoice& c) { return c.screen == screen; });
  // A ring shows only while the player drives the UI by keys or pad: a popup opened and closed
  // by the mouse leaves none on the screen below, even where its button can no longer be pressed.
  if (!input->KeysInUse() || (!keysInUse && !remembered)) return;
  if (SceneObject* now = input->Selected(); now && now->ActiveInHierarchy()) return;
  auto takes = [input](SceneObject* o) {
    auto* s = o ? o->GetComponent<UiSelectable>() : nullptr;
    return s && s->IsActiveAndEnabled() && s->TakesKeys() && o->ActiveInHierarchy() &&
           input->IsRaycastable(o);
  };
  // The uncovered screen may hold the UI a moment more (its cards asking the server again): the
  // remembered control cannot be reached yet, so it becomes the screen's choice, which its
  // showing selects as soon as the UI takes input again.
  if (SceneObject* r = remembered.get(); r && !takes(r) && IsWithin(r, screen->GameObject())) {
    auto* s = r->GetComponent<UiSelectable>();
    if (s && s->IsActiveAndEnabled() && s->TakesKeys() && r->ActiveInHierarchy())
      screen->SelectedItem = remembered;
  }
  for (SceneObject* candidate : {remembered.get(), screen->SelectedItem.get()}) {
    if (takes(candidate)) {
      input->SetSelected(candidate);
      if (!IsWithin(candidate, screen->GameObject()))
        screen_in_sight::GiveBackKeys(screen, candidate);
      return;
    }
  }
  // The remembered control can no longer be pressed (a good just taken) or is gone (made again):
  // the nearest that can.
  auto* rect = remembered ? remembered->GetComponent<UiRect>() : nullptr;
  if (rect) at = rect->WorldRect().Center();
  const glm::vec2 from = at.value_or(glm::vec2{0, 0});
  SceneObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (UiSelectable* s : screen->GameObject()->GetComponentsInChildren<UiSelectable>()) {
    SceneObject* o = s->GameObject();
    auto* r = o->GetComponent<UiRect>();
    if (!r || !takes(o)) continue;
    const glm::vec2 to = r->WorldRect().Center() - from;
    const float distance = to.x * to.x + to.y * to.y;
    if (!best || (at && distance < bestDistance)) {
      best = o;
      bestDistance = distance;
    }
  }
  if (best) input->SetSelected(best);
}

// The one alert box's keys: the control they left for it.
Ref<SceneObject> g_keysBeforeAlert;

}  // namespace

namespace alert_keys {

void Took(SceneObject* before) {
  g_keysBeforeAlert = before;
}

SceneObject* Before() {
  return g_keysBeforeAlert.get();
}

void Forget() {
  g_keysBeforeAlert = nullptr;
}

void GiveBack(UIManager& ui) {
  Ref<SceneObject> before = std::move(g_keysBeforeAlert);
  g_keysBeforeAlert = nullptr;
  CanvasInputModule* input = ui.InputModule();
  ScreenController* screen = ui.ActiveScreen();
  if (!input || !screen || !screen->Shown() || !input->KeysInUse()) return;
  if (SceneObject* now = input->Selected(); now && now->ActiveInHierarchy()) return;
  // The control the box covered is the screen's remembered choice, unless a screen closed
  // under the box left one of the screen's own there.
  ForgetGoneChoices();
  const bool remembered =
      std::any_of(g_coveredChoices.begin(), g_coveredChoices.end(),
                  [screen](const CoveredChoice& c) { return c.screen == screen; });
  if (!remembered && before && IsWithin(before.get(), screen->GameObject())) {
    std::optional<glm::vec2> at;
    if (auto* rect = before->GetComponent<UiRect>()) at = rect->WorldRect().Center();
    g_coveredChoices.push_back({screen, before, at});
  }
  RestoreKeySelection(screen, input, true);
}

}  // namespace alert_keys

void UIManager::Open(ScreenController* screen, bool allowDuplicate) {
  Init();
  if (!screen) return;
  if (DoesScreenExist(screen->Type()) && !allowDuplicate) return;
  if (screens_.size() >= kMaxScreens) throw ErrorHandler::TooManyScreensException();
  Ref<ScreenController> previous = ActiveScreen();
  LiftOverToolkit(root_.get(), screensParent_.get(), toolkitRoot_.get(), screen, previous.get());
  RememberKeySelection(previous.get(), InputModule(),
                       ScreenBelowInSight::Marks(screen) ? topPanelObject_.get() : nullptr);
  ListOf(screen).emplace_back(screen);
  Log::ReleaseInfo(ActiveSceneName() + " :: " + screen->GameObject()->Name() + " +++");
  OnScreenOpening.Fire(screen);
  Ref<ScreenController> self = screen;
  // A popup leaves the screen it opens on drawn behind its scrim; any other screen takes the
  // whole view once it shows.
  screen->OnStarted += {screen, [self, previous] {
                          ScreenController* s = self.get();
                          if (!s) return;
                          ScreenController* p = previous.get();
                          const bool popup = ScreenBelowInSight::Marks(s);
                          if (!p || !p->Shown()) {
                            if (!popup) screen_in_sight::PutAllOutOfSight();
                            screen_in_sight::LayOverUncovered(s, p);
                            s->ShowScreen();
                          } else {
                            // One popup at a time: a popup covered by another hides as
                            // screens do, and what lay in sight under it stays so.
                            if (ScreenBelowInSight::KeepsInSight(s, p)) screen_in_sight::Keep(p);
                            p->HideScreen({{s, [self, popup] {
                                              if (ScreenController* again = self.get()) {
                                                if (!popup) screen_in_sight::PutAllOutOfSight();
                                                again->ShowScreen();
                                              }
                                            }}});
                            // A hide refused while another screen animates leaves it as it was.
                            if (p->Shown()) screen_in_sight::Release(p);
                          }
                        }};
  if (screen->Shown()) return;
  Ptr<InputLock> lock = LockInput();
  auto release = [lock] {
    if (lock->IsValid()) lock->Unlock();
  };
  screen->OnShown += {Keep{lock}, release};
  screen->OnShowWrong += {Keep{lock}, release};
  screen->OnDestroyed += {Keep{lock}, release};
}

namespace {
// A screen whose close has begun never shows again: a caller opening its type meanwhile would
// get nothing on the screen. Its close is finished at once, and the caller gets a new screen.
bool FinishClosing(ScreenController* open) {
  if (open->IsDestroyed() || !screen_closing::IsClosing(open)) return false;
  open->CloseScreenImmediate();
  return true;
}

// Opens a screen instantiated for the call; a screen that the stack refuses must not stay in
// the UI unregistered, over the others.
void OpenOrDrop(UIManager& ui, SceneObject* made, ScreenController* screen, bool allowDuplicate) {
  try {
    ui.Open(screen, allowDuplicate);
  } catch (...) {
    Destroy(made);
    throw;
  }
}

// Opens a screen of a class under `parent` (null: its own layer), as UIManager::Open
// describes.
ScreenController* OpenUnder(UIManager& manager, const TypeInfo& type, SceneObject* parent,
                            Callback<> onShown, bool allowDuplicate) {
  manager.Init();
  if (RefusedBetweenScenes(manager.ClosingAllScreens(), type)) return nullptr;
  // Without a runtime there is no UI root to hold the screen: it would be gone on return.
  if (!manager.IsInitialized()) return nullptr;
  if (!allowDuplicate) {
    if (ScreenController* open = manager.GetScreen(type)) {
      if (!FinishClosing(open)) {
        ui::Chain(open->OnShown, std::move(onShown));
        return open;
      }
    }
  }
  Ptr<SceneObject> o = manager.InstantiateScreen(type, parent);
  ScreenController* screen = o->GetComponent<ScreenController>();
  ui::Chain(screen->OnShown, std::move(onShown));
  OpenOrDrop(manager, o.get(), screen, allowDuplicate);
  return screen;
}
}  // namespace

ScreenController* UIManager::Open(const TypeInfo& type, Callback<> onShown, bool allowDuplicate) {
  return OpenUnder(*this, type, nullptr, std::move(onShown), allowDuplicate);
}

ScreenController* UIManager::OpenOverlay(const TypeInfo& type, Callback<> onShown,
                                         bool allowDuplicate) {
  // The overlay layer is made by Init.
  Init();
  return OpenUnder(*this, type, overlayScreensParent_.get(), std::move(onShown), allowDuplicate);
}

std::string UIManager::ResolvePrefabName(const TypeInfo& type) {
  std::string name(type.Name());
  if (auto dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
  if (auto colon = name.rfind(':'); colon != std::string::npos) name = name.substr(colon + 1);
  if (name.rfind("VM", 0) == 0) return "View-" + name.substr(2);
  if (EndsWith(name, "Controller")) return "View-" + name.substr(0, name.size() - 10);
  if (EndsWith(name, "Screen")) return "Screen-" + name.substr(0, name.size() - 6);
  // A later version of a screen: EventCarIntroSeasonScreenV2 is Screen-EventCarIntroSeasonV2.
  if (EndsWith(name, "ScreenV2")) return "Screen-" + name.substr(0, name.size() - 8) + "V2";
  throw std::runtime_error("Unable to resolve prefab name for type " +
                           std::string(type.FullName()));
}

std::string UIManager::TemplatePath(const std::string& name) {
  auto it = templateIndex_.find(name);
  if (it != templateIndex_.end() && Resources::Exists(it->second + ".yaml")) return it->second;
  templateIndex_.clear();
  for (const std::string& path : Resources::List("", ".yaml")) {
    std::string stem = path.substr(0, path.size() - 5);
    auto slash = stem.rfind('/');
    templateIndex_.emplace(slash == std::string::npos ? stem : stem.substr(slash + 1), stem);
  }
  it = templateIndex_.find(name);
  return it == templateIndex_.end() ? std::string() : it->second;
}

SceneObject* UIManager::GetScreensParent(const TypeInfo& type, bool isMixedScreen) {
  Init();
  if (type.IsA(ToolkitScreenController::StaticType()) && toolkitRoot_) {
    return toolkitRoot_.get();
  }
  return isMixedScreen ? mixedScreensWithToolkitParent_.get() : screensParent_.get();
}

Ptr<SceneObject> UIManager::InstantiateScreen(const TypeInfo& type, SceneObject* parent) {
  Init();
  std::string name = ResolvePrefabName(type);
  std::string path = TemplatePath(name);
  if (path.empty()) {
    throw std::runtime_error("UIManager.InstantiateScreen(" + name +
                             "): Prefab not found: " + name);
  }
  Ptr<Template> t = Resources::LoadTemplate(path);
  // Built inactive so that nothing of the screen runs before it has its place.
  SceneObject* holder = parent ? parent : screensParent_.get();
  Ptr<SceneObject> o = t->Instantiate(holder);
  ScreenController* screen = o->GetComponent<ScreenController>();
  if (!screen) {
    Destroy(o.get());
    throw std::runtime_error("UIManager.InstantiateScreen(" + name +
                             "): ScreenController not found");
  }
  if (!parent) {
    SceneObject* layer = GetScreensParent(screen->Type(), screen->IsMixedScreensWithToolkit());
    if (layer && layer != holder) o->SetParent(layer, false);
  }
  o->SetName(name);
  return o;
}

void UIManager::DisposeScreen(ScreenController* screen) {
  Log::ReleaseInfo(
      ActiveSceneName() +
      " :: " + (screen->GameObject() ? screen->GameObject()->Name() : std::string("?")) + " ---");
  auto& list = ListOf(screen);
  list.erase(
      std::remove_if(list.begin(), list.end(),
                     [&](const Ref<ScreenController>& r) { return !r || r.get() == screen; }),
      list.end());
  Ref<SceneObject> object = screen->GameObject();
  Ref<ScreenController> uncovered = ActiveScreen();
  // The keys were in use when the closing screen held their choice.
  CanvasInputModule* input = InputModule();
  bool keysInUse = false;
  for (SceneObject* o = input ? input->Selected() : nullptr; o && !keysInUse; o = o->Parent())
    keysInUse = o == object.get();
  OnScreenClosed.Fire(screen);
  screen->OnClosed += {this, [this, uncovered, object, keysInUse] {
                         if (SceneObject* o = object.get()) Destroy(o);
                         ShowUncovered(uncovered, keysInUse);
                       }};
}

void UIManager::ShowUncovered(Ref<ScreenController> uncovered, bool keysInUse) {
  ScreenController* u = uncovered.get();
  if (!u || u != ActiveScreen()) return;
  if (IsLoadingShown()) {
    // Nothing shows under the overlay; the screen the close uncovered shows once it has gone.
    // A scene load that follows closes that screen first, and nothing shows.
    ShowAfterOverlay(uncovered, keysInUse);
    return;
  }
  if (u->Shown()) {
    RestoreKeySelection(u, InputModule(), keysInUse, alert_ ? alert_->GameObject() : nullptr);
    return;
  }
  if (u->GetState() == ScreenController::State::HIDING) {
    // Still fading out for the screen that has just gone: it would refuse to show now, and
    // nothing else would show it once hidden. It shows again when its hide is over, unless
    // it is closing itself.
    if (!screen_closing::IsClosing(u))
      u->OnHidden += {this, [this, uncovered, keysInUse] { ShowUncovered(uncovered, keysInUse); }};
    return;
  }
  u->ShowScreen({{u, [this, uncovered, keysInUse] {
                    RestoreKeySelection(uncovered.get(), InputModule(), keysInUse,
                                        alert_ ? alert_->GameObject() : nullptr);
                  }}});
}

void UIManager::ShowAfterOverlay(Ref<ScreenController> uncovered, bool keysInUse) {
  Loading* loading = GetLoading();
  if (!loading) return;
  afterOverlay_ = std::move(uncovered);
  afterOverlayKeys_ = keysInUse;
  if (loading->Hiding()) {
    // The hide under way took its listeners when it began: this waits with its callers.
    loading->Hide({{this, &UIManager::OverlayGone}});
    return;
  }
  if (overlayWatched_.get() != loading) {
    overlayWatched_ = loading;
    loading->OnEachHide += {this, &UIManager::OverlayGone};
  }
}

void UIManager::OverlayGone() {
  Ref<ScreenController> uncovered = std::move(afterOverlay_);
  afterOverlay_ = nullptr;
  if (uncovered) ShowUncovered(uncovered, afterOverlayKeys_);
}

// --- Scene loading ---

std::string UIManager::CurrentSceneName() const {
  return ActiveSceneName();
}

bool UIManager::DroppedForForcedLoad(const std::string& what) {
  if (!ForcedSceneLoadPending()) return false;
  Log::Warning("Scene load of " + what + " dropped: a forced scene load is pending");
  return true;
}

void UIManager::LoadScene(SceneName scene, Callback<> onLoaded) {
  LoadScene(scene, nullptr, std::move(onLoaded), false, {});
}

void UIManager::LoadScene(SceneName scene, const TypeInfo* customScreen, Callback<> onLoaded,
                          bool forced, Callback<> beforeSceneChange) {
  std::string name = SceneNameText(scene);
  if (!forced && DroppedForForcedLoad(name)) return;
  if (IsSceneNameText(lastSceneName_)) isLastSceneRace_ = false;
  lastSceneName_ = ActiveSceneName();
  Init();
  if (Runtime* rt = Runtime::Current()) rt->SetTimeScale(1);
  std::string trace = FrameTrace();
  Loading* loading = GetLoading();
  Callback<> go{
      {this, [this, scene, name, customScreen, onLoaded, forced, beforeSceneChange, trace] {
         if (!forced && ForcedSceneLoadPending()) return;
         if (!forced && waitingForSceneLoad_) {
           // Two loads at once would each open their screens over the other's.
           if (name == sceneLoading_ && !customScreen && !onLoaded && !beforeSceneChange) return;
           queuedLoads_.push_back(
               Callback<>{{this, [this, scene, customScreen, onLoaded, beforeSceneChange] {
                             LoadScene(scene, customScreen, onLoaded, false, beforeSceneChange);
                           }}});
           return;
         }
         beforeSceneChange.Fire();
         CloseAllScreens(trace);
         Callback<> opened{{this, [this, customScreen, onLoaded, trace] {
                              InitStartingScreens(customScreen, onLoaded, trace);
                            }}};
         appEventDispatcher->StartCoroutine(WaitLoadScene(name, opened));
       }}};
  if (loading) {
    loading->ShowLoadingTips(go);
  } else {
    go.Fire();
  }
}

void UIManager::ForceLoadScene(SceneName scene, const TypeInfo* customScreen, Callback<> onLoaded,
                               Callback<> beforeSceneChange) {
  Callback<> step{{this, [this, scene, customScreen, onLoaded, beforeSceneChange] {
                     forcedLoadRunning_ = true;
                     Callback<> done{{this, [this, onLoaded] {
                                        forcedLoadRunning_ = false;
                                        onLoaded.Fire();
                                      }}};
                     LoadScene(scene, customScreen, done, true, beforeSceneChange);
                   }}};
  if (!waitingForSceneLoad_) {
    step.Fire();
  } else {
    pendingForcedLoad_ = step;
  }
}

void UIManager::LoadRace(const std::string& sceneName, const TypeInfo& race,
                         Callback<Component*> onLoaded) {
  if (DroppedForForcedLoad("race " + sceneName)) return;
  lastSceneName_ = sceneName;
  if (!AssetsConfig::Contains(AssetsConfig::TRACKS_WHITELIST, sceneName)) {
    // A track this client does not have: reported, and the player stays in the game.
    Log::Warning("UIManager Load race: " + sceneName);
    ErrorReports::ReportIfRunning("UIManager Load race: " + sceneName);
    LoadScene(SceneName::Lobby);
    return;
  }
  const TypeInfo* raceType = &race;
  Callback<> go{{this, [this, sceneName, raceType, onLoaded] {
                   if (ForcedSceneLoadPending()) return;
                   if (waitingForSceneLoad_) {
                     queuedLoads_.push_back(
                         Callback<>{{this, [this, sceneName, raceType, onLoaded] {
                                       LoadRace(sceneName, *raceType, onLoaded);
                                     }}});
                     return;
                   }
                   CloseAllScreens();
                   Callback<> loaded{{this, [this, raceType, onLoaded] {
                                        isLastSceneRace_ = true;
                                        OnRaceLoaded(*raceType, onLoaded);
                                      }}};
                   appEventDispatcher->StartCoroutine(WaitLoadScene(sceneName, loaded));
                 }}};
  if (Loading* loading = GetLoading()) {
    loading->ShowLoadingTips(go);
  } else {
    go.Fire();
  }
}

void UIManager::OnRaceLoaded(const TypeInfo& race, const Callback<Component*>& onLoaded) {
  Ptr<SceneObject> o = SceneObject::Create(std::string(race.FullName()));
  Ptr<Component> c = o->AddComponent(race);
  onLoaded.Fire(c.get());
}

void UIManager::LoadRaceTutorial() {
  if (DroppedForForcedLoad("race tutorial")) return;
  if (Runtime* rt = Runtime::Current()) rt->SetTimeScale(1);
  DependencyInjector::Resolve<RaceTutorialLoadWatcher>()->Loading();
  Callback<> loaded{{this, [] {
                       DependencyInjector::Resolve<RaceTutorialLoadWatcher>()->Loaded();
                       try {
                         Resources::LoadTemplate("tutorials/RaceTutorial")->Instantiate(nullptr);
                       } catch (const std::exception& e) {
                         Log::Error(std::string("the race tutorial could not be made: ") +
                                    e.what());
                       }
                     }}};
  appEventDispatcher->StartCoroutine(
      WaitLoadScene(SceneExtensions::GetRaceSceneName(wire::RaceTrack::AmsterdamNight), loaded));
}

void UIManager::LoadDriftRaceTutorial(int stage) {
  if (DroppedForForcedLoad("drift race tutorial")) return;
  Init();
  // A tutorial stage stops time while it talks to the player; the loading screen that its
  // restart shows runs on the game's clock, so the clock runs again first, as for any load.
  if (Runtime* rt = Runtime::Current()) rt->SetTimeScale(1);
  Loading* loading = GetLoading();
  Callback<> go{{this, [this, stage] {
                   if (ForcedSceneLoadPending()) return;
                   // A stage asked for while one loads is dropped: closing every screen closes
                   // the stage's end popup too, whose close asks for the next stage, and two
                   // stages made in one scene would race two cars from one start point.
                   if (waitingForSceneLoad_ && sceneLoading_ == "RaceDockDay") return;
                   waitingForSceneLoad_ = true;
                   sceneLoading_ = "RaceDockDay";
                   CloseAllScreens();
                   Callback<> loaded{{this, [stage] {
                                        std::string name =
                                            "tutorials/DriftTutorial-Stage" + std::to_string(stage);
                                        try {
                                          Resources::LoadTemplate(name)->Instantiate(nullptr);
                                        } catch (const std::exception& e) {
                                          Log::Error("the drift tutorial " + name +
                                                     " could not be made: " + e.what());
                                        }
                                      }}};
                   appEventDispatcher->StartCoroutine(WaitLoadScene("RaceDockDay", loaded));
                 }}};
  if (loading) {
    loading->ShowCustomIfNeeded("ui/loading/Loading-Tips", go);
  } else {
    go.Fire();
  }
}

Routine UIManager::WaitLoadScene(std::string sceneName, Callback<> onLoaded) {
  Ptr<UIManager> self = this;
  waitingForSceneLoad_ = true;
  sceneLoading_ = sceneName;
  co_await CleanMemory();
  co_await NextFrame{};
  if (CanvasInputModule* input = InputModule()) input->SetSelected(nullptr);
  Runtime* rt = Runtime::Current();
  if (rt) {
    if (ActiveSceneName() == sceneName) rt->NewScene("Empty");
    Ptr<SceneLoad> load = rt->LoadSceneAsync(sceneName);
    co_await WaitSceneLoadingOperation(load);
  }
  co_await NextFrame{};
  co_await CleanMemory();
  if (pendingForcedLoad_) {
    LockSceneActivation = false;
    waitingForSceneLoad_ = false;
    Callback<> pending = std::move(pendingForcedLoad_);
    pendingForcedLoad_.Clear();
    betweenScenes = false;
    pending.Fire();
  } else {
    betweenScenes = false;
    onLoaded.Fire();
    LockSceneActivation = false;
    waitingForSceneLoad_ = false;
  }
  if (!waitingForSceneLoad_ && !queuedLoads_.empty()) {
    Callback<> next = std::move(queuedLoads_.front());
    queuedLoads_.erase(queuedLoads_.begin());
    next.Fire();
  }
}

Routine UIManager::CleanMemory() {
  Ptr<UIManager> self = this;
  if (!memoryCleaner) co_return;
  auto done = std::make_shared<bool>(false);
  memoryCleaner->CleanMemory({{this, [done] { *done = true; }}});
  co_await WaitUntil{[done] { return *done; }};
}

Routine UIManager::WaitSceneLoadingOperation(Ptr<SceneLoad> load) {
  Ptr<UIManager> self = this;
  load->allow_activation = false;
  hasSceneLoadingOperation_ = true;
  while (true) {
    if (load->IsDone() || load->Failed()) {
      if (load->Failed()) Log::Error("Scene load of " + load->SceneName() + " failed");
      hasSceneLoadingOperation_ = false;
      co_return;
    }
    if (load->Progress() >= 0.9f && !LockSceneActivation) load->allow_activation = true;
    co_await NextFrame{};
  }
}

void UIManager::CloseAllScreens(const std::string& trace) {
  if (!IsLoadingShown()) {
    if (Loading* loading = GetLoading()) loading->ShowDefault();
  }
  std::vector<Ref<ScreenController>> all = screens_;
  all.insert(all.end(), mixedScreensWithToolkit_.begin(), mixedScreensWithToolkit_.end());
  closingAllScreens_ = true;
  for (const auto& ref : all) {
    ScreenController* s = ref.get();
    if (!s) continue;
    try {
      s->CloseScreenImmediate();
    } catch (const std::exception& e) {
      ReportError(std::string("UIManager. Close screen exception: ") + e.what() +
                  "\nTop Level trace: " + trace);
    }
    for (auto* list : {&screens_, &mixedScreensWithToolkit_}) {
      list->erase(
          std::remove_if(list->begin(), list->end(),
                         [&](const Ref<ScreenController>& r) { return !r || r.get() == s; }),
          list->end());
    }
    if (SceneObject* o = s->GameObject()) Destroy(o);
  }
  closingAllScreens_ = false;
  betweenScenes = true;
  if (QorRootContext* root = QorRootContext::Cached()) root->SetCurrentContext(nullptr);
  if (Alert* a = alert_.get(); a && a->Shown() && a->CloseOnLoad) a->CloseImmediate();
}

void UIManager::DisposeAllScreens() {
  if (!IsLoadingShown()) {
    if (Loading* loading = GetLoading()) loading->ShowDefault();
  }
  std::vector<Ref<ScreenController>> all = screens_;
  for (const auto& ref : all) {
    if (ScreenController* s = ref.get()) {
      DisposeScreen(s);
      if (SceneObject* o = s->GameObject()) Destroy(o);
    }
  }
  screens_.clear();
  if (QorRootContext* root = QorRootContext::Cached()) root->SetCurrentContext(nullptr);
  if (Alert* a = alert_.get(); a && a->Shown() && a->CloseOnLoad) a->CloseImmediate();
}

void UIManager::InitStartingScreens(const TypeInfo* customScreen, Callback<> onLoaded,
                                    const std::string& trace) {
  if (!screens_.empty()) {
    std::string names;
    for (const auto& s : screens_) {
      if (s && s->GameObject()) names += s->GameObject()->Name() + ",";
    }
    if (!names.empty()) names.pop_back();
    ReportError("UIManager Init starting screens has opened screens. Current scene " +
                ActiveSceneName() + ". Currently open screens: " + names +
                "\nTop level trace: " + trace);
    DisposeAllScreens();
  }
  // The scene's root names its default screens; a scene without one has one empty entry,
  // so that only the custom screen opens.
  std::vector<const TypeInfo*> defaults;
  bool forceLoadDefaultScreen = false;
  if (SceneInitializer* init = SceneInitializer::Current()) {
    defaults = init->DefaultScreenPrefabs();
    forceLoadDefaultScreen = init->forceLoadDefaultScreen;
  }
  if (defaults.empty()) defaults.push_back(nullptr);
  for (const TypeInfo* entry : defaults) {
    if (customScreen) {
      if (!entry || entry == customScreen || !forceLoadDefaultScreen) {
        Open(*customScreen, {}, false);
      } else {
        Ptr<SceneObject> hidden = InstantiateScreen(*entry);
        hidden->SetActive(false);
        ScreenController* s = hidden->GetComponent<ScreenController>();
        ListOf(s).emplace_back(s);
        Open(*customScreen, {}, false);
      }
    } else if (entry) {
      Open(*entry, {}, false);
    }
  }
  onLoaded.Fire();
}
