#pragma once

// The game's simplest message: a header, a centred text and one continue button that runs
// the caller's action and closes the screen. MessagePopup is the text box alone, which the
// tutorials also show and hide themselves.
//
// Callers open the screen and call Init once with texts that are already localized (a key is
// localized too, so either may be passed).

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/routine.h"
#include "engine/text/text_layout.h"
#include "ui/screens/screen_controller.h"

class UiButton;
class UiText;

class MessagePopup : public Component {
  REFLECTED;

 public:
  Ref<UiText> header, label;

  void Init(const std::string& headerText, const std::string& message, text::HAlign alignment);
  // An empty header hides the header line.
  void SetHeader(const std::string& text);
  void SetMessage(const std::string& text, text::HAlign alignment);
  void Show();
  void Hide();
};

class InformingMessagePopup : public MessagePopup {
  REFLECTED;

 public:
  Ref<UiButton> continueButton;
  Event<> ContinueButtonPressed;

  UiButton* GetContinueButton() const;
  void OnContinueClicked();
};

class InformingScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Ref<InformingMessagePopup> messagePopup;

  void Init(const std::string& header, const std::string& message, Callback<> action);
  // Back does what continue does.
  void OnBackPressed() override;
  void OnContinue();

 protected:
  void OnShow() override;

 private:
  // The action waits for the next frame: the press's other handlers (the button's click sound)
  // run first, since the action may dispose of the screen at once.
  [[nodiscard]] Routine ContinueAfterPress();

  Callback<> actionByContinue_;
  bool continued_ = false;
};
