// The one modal message box of the UI root: a message with one button, a confirmation with
// two, or an error, which stays up across scene loads and drops every input lock.
//
// Not a screen of the stack: it is shown over whatever is up. Escape (the back key) presses
// the negative button of a confirmation, else the only button. A button pressed while the
// box fades in keeps its action: the close waits for the fade-in to end. Main thread only.
#pragma once

#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

class CanvasGroup;
class InputLock;
class UIManager;
class UiText;

class Alert : public Component {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};

  // Set from the template.
  Ref<UiText> message;
  Ref<UiText> positiveButtonLabel;
  Ref<UiText> negativeButtonLabel;
  Ref<SceneObject> negativeButton;
  Ref<SceneObject> positiveButton;

  Event<> OnClosed;
  bool CloseOnLoad = false;

  bool Shown() const;
  bool Fading() const { return fading_; }
  // The button keys and the pad start from: the answer the back key gives, so that a
  // confirmation is never taken by pressing Return once too often, unless the caller asked
  // for the positive one.
  SceneObject* DefaultChoice() const;
  // For a question whose negative answer throws the player's work away (leaving an editor
  // without saving): the keys start on the positive button. Called after `Confirm`.
  Alert* KeysStartOnPositive();

  Alert* Message(const std::string& messageKey, const std::string& buttonKey = "buttonOk",
                 bool localizeMessage = true);
  Alert* Confirm(const std::string& messageKey, const std::string& positiveKey, Callback<> positive,
                 const std::string& negativeKey, Callback<> negative, bool localizeMessage = true);
  Alert* Error(const std::string& messageKey, const std::string& buttonKey = "buttonOk");

  // The buttons.
  void Positive();
  void Negative();
  void CloseImmediate();

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Close(Callback<> action);
  void FadeIn();
  void Fade(float from, float to, Callback<> done);
  void FinishClose(Ptr<InputLock> lock, Callback<> action);

  Ref<CanvasGroup> canvasGroup_;
  bool fading_ = false;
  Callback<> positiveCallback_, negativeCallback_;
  // A press that came while the box was fading in, run when the fade-in ends.
  Callback<> pendingClose_;
  bool hasPendingClose_ = false;
  Ptr<InputLock> closeLock_;
  bool keysOnPositive_ = false;
  // Cleared when a box is shown: its first frame moves the keys onto it.
  bool keysPlaced_ = true;
};

// Closes a popup screen by back navigation when the player taps outside its frame.
class DismissPopup : public Component {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};
  Ref<SceneObject> popupContainer;

  void Awake() override;
  void Update() override;

 private:
  bool isTouching_ = false;
  double lastTouchTime_ = 0;
};
