#include "ui/screens/alert.h"

#include "core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/alert_keys.h"
#include "ui/screens/loading.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"

REFLECT(Alert, Component, FIELD(message), FIELD(positiveButtonLabel), FIELD(negativeButtonLabel),
        FIELD(negativeButton), FIELD(positiveButton), METHOD(Positive), METHOD(Negative),
        METHOD(CloseImmediate));
REFLECT(DismissPopup, Component, FIELD(popupContainer));

namespace {
constexpr float kFade = 0.2f;
}

void Alert::Awake() {
  DependencyInjector::InjectObject(*this);
  canvasGroup_ = GetComponent<CanvasGroup>();
  if (!canvasGroup_) canvasGroup_ = GameObject()->AddComponent<CanvasGroup>().get();
}

bool Alert::Shown() const {
  SceneObject* o = GameObject();
  return o && o->ActiveSelf();
}

SceneObject* Alert::DefaultChoice() const {
  if (keysOnPositive_ && positiveButton && positiveButton->ActiveSelf())
    return positiveButton.get();
  if (negativeButton && negativeButton->ActiveSelf()) return negativeButton.get();
  return positiveButton.get();
}

Alert* Alert::KeysStartOnPositive() {
  keysOnPositive_ = true;
  return this;
}

Alert* Alert::Message(const std::string& messageKey, const std::string& buttonKey,
                      bool localizeMessage) {
  if (Shown()) {
    OnClosed.Clear();
    positiveCallback_.Clear();
    negativeCallback_.Clear();
    hasPendingClose_ = false;
#ifndef NDEBUG
    throw std::logic_error("Alert is already shown, check Alert.Shown prior.");
#endif
  }
  GameObject()->SetActive(true);
  if (!fading_) {
    if (uiManager && uiManager->IsLoadingShown()) {
      canvasGroup_->SetAlpha(0);
      uiManager->GetLoading()->Hide({{this, &Alert::FadeIn}});
    } else {
      FadeIn();
    }
  }
  message->SetText(localizeMessage ? Localize(messageKey) : messageKey);
  positiveButtonLabel->SetText(Localize(buttonKey));
  negativeButton->SetActive(false);
  CloseOnLoad = true;
  keysOnPositive_ = false;
  keysPlaced_ = false;
  return this;
}

Alert* Alert::Confirm(const std::string& messageKey, const std::string& positiveKey,
                      Callback<> positive, const std::string& negativeKey, Callback<> negative,
                      bool localizeMessage) {
  Message(messageKey, positiveKey, localizeMessage);
  positiveCallback_ = std::move(positive);
  negativeCallback_ = std::move(negative);
  negativeButton->SetActive(true);
  negativeButtonLabel->SetText(Localize(negativeKey));
  return this;
}

Alert* Alert::Error(const std::string& messageKey, const std::string& buttonKey) {
  // The alert it replaces takes its actions and closed handlers with it: the error's button
  // must not confirm what the player was asked before.
  // The keys it took from the screen go back there after the error too.
  Ref<SceneObject> keysBefore = alert_keys::Before();
  if (Shown()) CloseImmediate();
  Message(messageKey, buttonKey, true);
  alert_keys::Took(keysBefore.get());
  CloseOnLoad = false;
  if (uiManager) uiManager->ClearInputLocks();
  return this;
}

void Alert::FadeIn() {
  // Closed while it waited for the loading overlay to go: fading in now would cut the close
  // short and leave its input lock held.
  if (closeLock_ || !Shown()) return;
  Fade(0, 1, {{this, [this] {
                 if (!hasPendingClose_) return;
                 hasPendingClose_ = false;
                 Close(std::move(pendingClose_));
               }}});
}

void Alert::Fade(float from, float to, Callback<> done) {
  fading_ = true;
  CanvasGroupExtension::CrossFadeAlpha(canvasGroup_.get(), from, to, kFade, 0,
                                       {{this, [this, done] {
                                           fading_ = false;
                                           done.Fire();
                                         }}});
}

void Alert::Positive() {
  Close(std::move(positiveCallback_));
}

void Alert::Negative() {
  Close(std::move(negativeCallback_));
}

void Alert::Close(Callback<> action) {
  positiveCallback_.Clear();
  negativeCallback_.Clear();
  if (fading_) {
    // Pressed while fading in: close once the box is up, with this action.
    if (!closeLock_) {
      pendingClose_ = std::move(action);
      hasPendingClose_ = true;
    }
    return;
  }
  closeLock_ = uiManager ? uiManager->LockInput() : nullptr;
  Ptr<InputLock> lock = closeLock_;
  Fade(1, 0, {{this, [this, lock, action] { FinishClose(lock, action); }}});
}

void Alert::FinishClose(Ptr<InputLock> lock, Callback<> action) {
  GameObject()->SetActive(false);
  if (lock && lock->IsValid()) lock->Unlock();
  closeLock_ = nullptr;
  CloseOnLoad = false;
  Ref<SceneObject> before = alert_keys::Before();
  alert_keys::Forget();
  // Handlers of this close are taken first, so that an alert shown from the action keeps
  // its own.
  Event<> closed = std::move(OnClosed);
  OnClosed.Clear();
  action.Fire();
  closed.Fire();
  // A box shown from the action gives the keys back in its turn. Otherwise, unless the action
  // moved them on (a new screen), they go from the button that is gone to the screen the box
  // lay over.
  if (Shown()) {
    if (!alert_keys::Before()) alert_keys::Took(before.get());
  } else if (uiManager) {
    alert_keys::Took(before.get());
    alert_keys::GiveBack(*uiManager);
  }
}

void Alert::CloseImmediate() {
  positiveCallback_.Clear();
  negativeCallback_.Clear();
  hasPendingClose_ = false;
  pendingClose_.Clear();
  if (!canvasGroup_) canvasGroup_ = GetComponent<CanvasGroup>();
  CanvasGroupExtension::CancelFade(canvasGroup_.get());
  fading_ = false;
  if (closeLock_ && closeLock_->IsValid()) closeLock_->Unlock();
  closeLock_ = nullptr;
  if (canvasGroup_) canvasGroup_->SetAlpha(0);
  GameObject()->SetActive(false);
  OnClosed.Clear();
  CloseOnLoad = false;
  alert_keys::Forget();
}

void Alert::Update() {
  UIManager::SetIsToolkitInputEnabled(false);
  if (!uiManager) return;
  CanvasInputModule* input = uiManager->InputModule();
  if (!keysPlaced_ && input) {
    // Opened by keys: they start on the box's choice at once, so that the ring shows where a
    // Return would land, instead of staying on the control the box now covers.
    keysPlaced_ = true;
    SceneObject* sel = input->Selected();
    bool onBox = false;
    for (SceneObject* o = sel; o && !onBox; o = o->Parent()) onBox = o == GameObject();
    if (input->KeysInUse() && !onBox)
      if (SceneObject* choice = DefaultChoice()) {
        alert_keys::Took(sel);
        input->SetSelected(choice);
      }
  }
  if (input && input->BackReleased() && uiManager->IsInputEnabled()) {
    if (negativeButton && negativeButton->ActiveSelf()) {
      Negative();
    } else {
      Positive();
    }
  }
}

void Alert::OnDisable() {
  UIManager::SetIsToolkitInputEnabled(true);
}

// --- DismissPopup ---

void DismissPopup::Awake() {
  DependencyInjector::InjectObject(*this);
}

void DismissPopup::Update() {
  if (!uiManager) return;
  CanvasInputModule* module = uiManager->InputModule();
  Input* in = module ? module->GetInput() : nullptr;
  if (!in) return;
  bool began = false, ended = false;
  glm::vec2 at{0};
  if (!in->Touches().empty()) {
    const Touch& t = in->Touches().front();
    began = t.phase == TouchPhase::Began;
    ended = t.phase == TouchPhase::Ended;
    at = t.position;
  } else if (in->MousePresent()) {
    began = in->GetMouseButtonDown(0);
    ended = in->GetMouseButtonUp(0);
    at = in->MousePosition();
  }
  Runtime* rt = Runtime::Current();
  double now = rt ? rt->Time() : 0;
  if (began) {
    isTouching_ = true;
    lastTouchTime_ = now;
  } else if (ended && isTouching_) {
    if (now - lastTouchTime_ < 0.5) {
      auto* rect = popupContainer ? popupContainer->GetComponent<UiRect>() : nullptr;
      UiCanvas* canvas = rect ? rect->Canvas() : nullptr;
      if (canvas) {
        glm::vec2 pixel{at.x, static_cast<float>(canvas->ScreenPixels().y) - at.y};
        if (!rect->WorldRect().Contains(canvas->ToUnits(pixel))) {
          // What the top bar's back button does, with or without the bar.
          if (ScreenController* active = uiManager->ActiveScreen()) active->OnBackPressed();
        }
      }
      isTouching_ = false;
    }
  }
}
