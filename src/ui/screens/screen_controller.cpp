#include "ui/screens/screen_controller.h"

#include "core/device/system_tools.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "ui/animation/clip_animations.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/loading.h"
#include "ui/screens/screen_below_in_sight.h"
#include "ui/screens/screen_closing.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/chain.h"
#include "ui/widgets/planimator.h"

REFLECT(ScreenController, Component, FIELD(_backButtonColor), FIELD(_canBeClosedByBackButton),
        FIELD(hideLoadingScreen), OPTIONAL(SelectedItem), FIELD(topPanelType),
        FIELD(customBackButtonIcon), FIELD(topPanelCustomButtonIcon),
        FIELD(topPanelCustomButtonEvent), FIELD(disableLobbyBackground),
        FIELD(isMixedScreensWithToolkit), METHOD(CloseScreenImmediate), METHOD(OnBackPressed));

CanvasGroup* ScreenController::Group() const {
  return canvasGroup_.get();
}

void ScreenController::FireOnce(Event<>& event) {
  event.Fire();
  event.Clear();
}

// --- Creation and start ---

namespace {
// Every screen made and not yet destroyed, on or off the stack (one closing is off it).
std::vector<Ref<ScreenController>>& LiveScreens() {
  static std::vector<Ref<ScreenController>> screens;
  return screens;
}

// A screen that waits for a screen it opened (its close, most often) can be destroyed first,
// when the stack is closed at once or both close in one frame. Its handlers on the other screens'
// steps could no longer run; they go with it, so that the other screen's step skips nothing.
void LetGoOfOtherScreens(const ScreenController* gone) {
  std::erase_if(LiveScreens(),
                [gone](const Ref<ScreenController>& r) { return !r || r.get() == gone; });
  for (const Ref<ScreenController>& ref : LiveScreens()) {
    ScreenController* s = ref.get();
    for (Event<>* e : {&s->OnStarted, &s->OnShown, &s->OnShowWrong, &s->OnHidden, &s->OnClosed,
                       &s->OnBack, &s->OnDestroyed})
      e->RemoveOwner(gone);
  }
}
}  // namespace

void ScreenController::Awake() {
  LiveScreens().emplace_back(this);
  CreationStep();
}

void ScreenController::CreationStep() {
  DependencyInjector::InjectObject(*this);
  canvasGroup_ = GetComponent<CanvasGroup>();
  if (!canvasGroup_) canvasGroup_ = GameObject()->AddComponent<CanvasGroup>().get();
  screenAnimator_ = GetComponent<ScreenAnimator>();
  OnAwake();
  if (IsRightToLeft(Options::GetLanguage())) FixMultilineTexts();
}

void ScreenController::FixMultilineTexts() {
  if (uiManager) uiManager->FixPersianTexts(GameObject(), true, true);
}

void ScreenController::Start() {
  StartStep();
}

void ScreenController::StartStep() {
  SampleStart();
  OnStart();
  FireOnce(OnStarted);
}

void ScreenController::SampleStart() {
  if (ScreenAnimator* animator = screenAnimator_.get()) {
    animator->SampleShowStart();
    return;
  }
  if (!isMixedScreensWithToolkit) SetAlphaZero();
}

void ScreenController::OnDestroy() {
  UnlockInput();
  LetGoOfOtherScreens(this);
  OnDestroyed.Fire();
}

// --- State test ---

bool ScreenController::CheckState(const char* action, std::initializer_list<State> allowed) {
  if (IsDestroyed() || !GameObject()) {
    Log::Error(std::string("Unable to ") + action + " " + Name() +
               ", screen has been already destroyed");
    return false;
  }
  bool ok = false;
  for (State s : allowed) ok |= s == state_;
  if (!ok) return false;
  ScreenController* active = uiManager ? uiManager->ActiveScreen() : nullptr;
  if (active && active->Animating()) {
    OnShowWrong.Fire();
    return false;
  }
  return true;
}

void ScreenController::LockInput(std::source_location where) {
  UnlockInput();
  if (uiManager) inputLock_ = uiManager->LockInput(where);
}

void ScreenController::UnlockInput() {
  if (inputLock_ && inputLock_->IsValid()) inputLock_->Unlock();
  inputLock_ = nullptr;
}

// --- Showing ---

void ScreenController::ShowScreen() {
  if (!MayShow()) return;
  if (CheckState("show", {State::HIDDEN})) Show();
}

void ScreenController::ShowScreen(Callback<> onShown) {
  ui::Chain(OnShown, std::move(onShown));
  ShowScreen();
}

void ScreenController::Show() {
  // A screen that stayed in sight under a popup is already drawn: it has nothing to fade in.
  // Its parts still get the switch off and on that a hidden screen's showing gives them (many
  // refresh their view as they are switched on), within the frame, so nothing blinks.
  const bool inSight = screen_in_sight::Kept(this) && GameObject()->ActiveInHierarchy();
  screen_in_sight::Release(this);
  // A popup back on top after a whole-view screen above it has gone lies over its screen again.
  if (uiManager && ScreenBelowInSight::Marks(this))
    screen_in_sight::BringBackBelow(this, uiManager->Screens());
  if (inSight) GameObject()->SetActive(false);
  GameObject()->SetActive(true);
  LockInput();
  if (hideLoadingScreen && uiManager && uiManager->IsLoadingShown()) {
    Ptr<ScreenController> self = this;
    uiManager->GetLoading()->Hide();
    // Cutting the overlay's own fade short runs what waited for it, such as a scene load that
    // closes every screen, this one too: a screen gone by then has nothing left to show.
    if (IsDestroyed()) {
      UnlockInput();
      return;
    }
  }
  state_ = State::SHOWING;
  if (CanvasInputModule* keys = uiManager ? uiManager->InputModule() : nullptr)
    keys->TakeTextFor(this);
  if (inSight) {
    if (canvasGroup_) canvasGroup_->SetAlpha(1);
    FinishShow();
    return;
  }
  AnimateShow({{this, &ScreenController::FinishShow}});
}

void ScreenController::FinishShow() {
  // The listeners below may close the screen; it stays alive until they have all been told.
  Ptr<ScreenController> self = this;
  state_ = State::SHOWN;
  UnlockInput();
  OnShow();
  FireOnce(OnShown);
  GamepadNavigationShown();
  if (uiManager) uiManager->SendScreenShowing(this);
}

// --- Hiding ---

void ScreenController::HideScreen() {
  if (uiManager) uiManager->SendScreenHide(this);
  if (CheckState("hide", {State::SHOWN})) Hide();
}

void ScreenController::HideScreen(Callback<> onHidden) {
  ui::Chain(OnHidden, std::move(onHidden));
  HideScreen();
}

void ScreenController::Hide() {
  GamepadNavigationHidden();
  if (uiManager && uiManager->IsLoadingShown()) {
    FinishHide(nullptr);
    return;
  }
  // Under a popup the screen stays as it is drawn: no fade-out.
  if (screen_in_sight::Kept(this)) {
    state_ = State::HIDING;
    FinishHide(nullptr);
    return;
  }
  state_ = State::HIDING;
  LockInput();
  Ptr<InputLock> lock = inputLock_;
  AnimateHide({{this, [this, lock] { FinishHide(lock); }}});
}

void ScreenController::FinishHide(Ptr<InputLock> lock) {
  if (screen_in_sight::Kept(this)) {
    screen_in_sight::StopInput(this);
  } else if (SceneObject* o = GameObject()) {
    o->SetActive(false);
    held_input_locks::LetGoWithin(o);
  }
  state_ = State::HIDDEN;
  if (lock && lock->IsValid()) lock->Unlock();
  OnHide();
  FireOnce(OnHidden);
}

// --- Closing ---

namespace screen_closing {
namespace {
std::vector<Ref<ScreenController>>& Closing() {
  static std::vector<Ref<ScreenController>> closing;
  return closing;
}
}  // namespace

void Mark(ScreenController* screen) {
  auto& list = Closing();
  std::erase_if(list, [](const Ref<ScreenController>& r) { return !r; });
  if (!IsClosing(screen)) list.emplace_back(screen);
}

bool IsClosing(const ScreenController* screen) {
  for (const auto& r : Closing()) {
    if (r && r.get() == screen) return true;
  }
  return false;
}
}  // namespace screen_closing

void ScreenController::CloseScreen() {
  CheckState("close", {State::HIDDEN, State::SHOWN});
  if (SceneObject* blocker = GameObject() ? GameObject()->Find("Canvas/Blocker") : nullptr) {
    Destroy(blocker);
  }
  if (uiManager) uiManager->SendScreenClosing(this);
  if (state_ == State::HIDDEN) {
    CloseScreenImmediate();
  } else {
    screen_closing::Mark(this);
    OnHidden += {this, &ScreenController::CloseScreenImmediate};
    Hide();
  }
}

void ScreenController::CloseScreen(Callback<> onClosed) {
  ui::Chain(OnClosed, std::move(onClosed));
  CloseScreen();
}

void ScreenController::CloseScreenImmediate() {
  if (disposed_) return;
  screen_in_sight::Release(this);
  CheckState("close immediate", {State::SHOWN, State::HIDDEN});
  disposed_ = true;
  if (uiManager) uiManager->DisposeScreen(this);
  OnClose();
  FireOnce(OnClosed);
}

// --- Back navigation ---

void ScreenController::OnHardwareBackPressed() {
  OnBackPressed();
}

void ScreenController::OnBackPressed() {
  if (!_canBeClosedByBackButton) return;
  OnClosed += {this, [this] { OnBack.Fire(); }};
  CloseScreen();
}

void ScreenController::InvokeTopPanelCustomButton() {
  if (topPanelCustomButtonEvent.empty()) return;
  if (SceneObject* o = GameObject()) o->SendMessage(topPanelCustomButtonEvent);
}

// --- Animation ---

void ScreenController::AnimateShow(Callback<> done) {
  if (ScreenAnimator* animator = screenAnimator_.get()) return animator->Show(std::move(done));
  CrossFadeAlpha(0, 1, std::move(done));
}

void ScreenController::AnimateHide(Callback<> done) {
  if (ScreenAnimator* animator = screenAnimator_.get()) return animator->Hide(std::move(done));
  CrossFadeAlpha(1, 0, std::move(done));
}

void ScreenController::CrossFadeAlpha(float from, float to, Callback<> done) {
  CanvasGroupExtension::CrossFadeAlpha(canvasGroup_.get(), from, to, DEFAULT_ANIMATION_DURATION, 0,
                                       std::move(done));
}

void ScreenController::SetAlphaZero() {
  if (canvasGroup_) canvasGroup_->SetAlpha(0);
}

Routine ScreenController::Wait(float delay, Callback<> action) {
  co_await Seconds{delay};
  action.Fire();
}

// --- Gamepad ---

void ScreenController::GamepadNavigationShown() {
  if (!uiManager) return;
  CanvasInputModule* input = uiManager->InputModule();
  if (!input) return;
  if (!systemTools || !systemTools->IsGamepadPresent()) {
    // Keys without a pad: a screen that names its default choice takes it, so that the next
    // Return presses it instead of only showing where the keys are. A screen shown again keeps
    // the control the keys left it by, which the stack gives back as it is uncovered.
    SceneObject* now = input->Selected();
    for (SceneObject* o = now && now->ActiveInHierarchy() ? now : nullptr; o; o = o->Parent())
      if (o == GameObject()) return;
    if (now && now->ActiveInHierarchy() && screen_in_sight::KeysGivenBack(this, now)) return;
    if (!input->KeysInUse()) return;
    SceneObject* choice = SelectedItem.get();
    if (!choice || !choice->ActiveInHierarchy()) {
      // The keys stand on a control of a screen this one now covers, or stood on one of a
      // screen that hid or closed for it (the lobby's tile, the group card pressed by Return),
      // and the default choice is hidden or unnamed: they move to this screen's first control
      // that can be pressed, so that the ring neither stays behind it nor waits for an arrow.
      // Under the overlay of a scene load no control can be reached yet: the first that can be
      // pressed is the choice, taken below once the overlay has gone.
      SceneObject* first = nullptr;
      for (UiSelectable* s : GameObject()->GetComponentsInChildren<UiSelectable>()) {
        SceneObject* o = s->GameObject();
        if (!s->Interactable() || !s->IsActiveAndEnabled() || !o->ActiveInHierarchy()) continue;
        if (!first) first = o;
        if (input->IsRaycastable(o)) {
          choice = o;
          break;
        }
      }
      if ((!choice || !choice->ActiveInHierarchy()) && uiManager->IsLoadingShown()) choice = first;
    }
    if (!choice || !choice->ActiveInHierarchy()) return;
    if (input->IsRaycastable(choice)) {
      input->SetSelected(choice);
    } else if (!uiManager->IsLoadingShown() && !uiManager->IsInputEnabled()) {
      // The screen still holds the UI while it finishes its start (the garage placing its car
      // once the overlay went): the keys take the choice as soon as the UI takes input again.
      StartRoutine(Wait(0.1f, {{this, [this] {
                                  if (GetState() == State::SHOWN) GamepadNavigationShown();
                                }}}));
    } else if (Loading* loading = uiManager->IsLoadingShown() ? uiManager->GetLoading() : nullptr) {
      // Shown under the overlay of a scene change (back from a race): the choice cannot be
      // reached yet, and nothing would show the keys where they are once the overlay went.
      Callback<> again{{this, [this] {
                          if (GetState() == State::SHOWN) GamepadNavigationShown();
                        }}};
      if (loading->Hiding()) {
        loading->Hide(std::move(again));
      } else {
        loading->OnEachHide.RemoveOwner(this);
        loading->OnEachHide += {this, [this, loading = Ref<Loading>(loading), again] {
                                  if (Loading* l = loading.get()) l->OnEachHide.RemoveOwner(this);
                                  again.Fire();
                                }};
      }
    }
    return;
  }
  if (SelectedItem) input->SetSelected(SelectedItem.get());
  if (input->Selected()) return;
  for (UiSelectable* s : GameObject()->GetComponentsInChildren<UiSelectable>()) {
    if (s->Interactable() && s->IsActiveAndEnabled()) {
      input->SetSelected(s->GameObject());
      return;
    }
  }
}

void ScreenController::GamepadNavigationHidden() {
  if (!systemTools || !systemTools->IsGamepadPresent() || !uiManager) return;
  if (CanvasInputModule* input = uiManager->InputModule()) SelectedItem = input->Selected();
}

void ScreenController::UpdateGamepadSelected(const std::vector<UiSelectable*>& candidates) {
  if (!systemTools || !systemTools->IsGamepadPresent()) return;
  for (UiSelectable* s : candidates) {
    if (s && s->Interactable() && s->GameObject() && s->GameObject()->ActiveInHierarchy()) {
      UpdateGamepadSelected(s);
      return;
    }
  }
}

void ScreenController::UpdateGamepadSelected(UiSelectable* control) {
  if (!systemTools || !systemTools->IsGamepadPresent() || !uiManager || !control) return;
  if (CanvasInputModule* input = uiManager->InputModule())
    input->SetSelected(control->GameObject());
}

// --- PlanimatedScreen ---

REFLECT(PlanimatedScreen, ScreenController, FIELD(showAnimation), FIELD(hideAnimation));

Planimator* PlanimatedScreen::GetPlanimator() const {
  return planimator_.get();
}

void PlanimatedScreen::CreationStep() {
  ScreenController::CreationStep();
  planimator_ = GetComponent<Planimator>();
  if (!uiManager || !uiManager->IsLoadingShown()) SampleStart();
}

void PlanimatedScreen::SampleStart() {
  if (planimator_ && planimator_->ContainsState(showAnimation)) {
    planimator_->Sample01(showAnimation, 0);
  } else {
    ScreenController::SampleStart();
  }
}

void PlanimatedScreen::AnimateShow(Callback<> done) {
  if (planimator_ && planimator_->ContainsState(showAnimation)) {
    planimator_->Play(showAnimation, std::move(done));
  } else {
    ScreenController::AnimateShow(std::move(done));
  }
}

void PlanimatedScreen::AnimateHide(Callback<> done) {
  if (planimator_ && planimator_->ContainsState(hideAnimation)) {
    planimator_->Play(hideAnimation, std::move(done));
  } else {
    ScreenController::AnimateHide(std::move(done));
  }
}
