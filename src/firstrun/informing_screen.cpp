/*
 * Carries a one-button message from its texts to the caller's action. A click fires
 * ContinueButtonPressed, which InformingScreen::Init ties to OnContinue, and Back enters the same
 * method. The first press starts a routine that fires the action a frame later and then closes the
 * screen.
 */
#include "firstrun/informing_screen.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "ui/screens/one_way_popup_keys.h"
#include "ui/text/localization.h"

REFLECT(MessagePopup, Component, FIELD(header), FIELD(label));
REFLECT(InformingMessagePopup, MessagePopup, FIELD(continueButton), METHOD(OnContinueClicked));
REFLECT(InformingScreen, PlanimatedScreen, FIELD(messagePopup), METHOD(OnContinue));

void MessagePopup::Init(const std::string& headerText, const std::string& message,
                        text::HAlign alignment) {
  SetHeader(headerText);
  SetMessage(message, alignment);
}

// Unlike the message, the header is not passed through Localize here; LoginManager localizes it
// before calling Init.
void MessagePopup::SetHeader(const std::string& text) {
  header->SetText(text);
  header->GameObject()->SetActive(!text.empty());
}

void MessagePopup::SetMessage(const std::string& text, text::HAlign alignment) {
  label->SetText(Localize(text));
  label->align = alignment;
}

void MessagePopup::Show() {
  GameObject()->SetActive(true);
}

void MessagePopup::Hide() {
  GameObject()->SetActive(false);
}

UiButton* InformingMessagePopup::GetContinueButton() const {
  return continueButton.get();
}

void InformingMessagePopup::OnContinueClicked() {
  ContinueButtonPressed.Fire();
}

void InformingScreen::Init(const std::string& header, const std::string& message,
                           Callback<> action) {
  actionByContinue_ = std::move(action);
  messagePopup->SetHeader(header);
  messagePopup->SetMessage(message, text::HAlign::Center);
  messagePopup->ContinueButtonPressed += {this, &InformingScreen::OnContinue};
}

void InformingScreen::OnShow() {
  // A popup without a continue button just gets no gamepad selection; Back still continues.
  if (UiButton* b = messagePopup->GetContinueButton()) {
    UpdateGamepadSelected(b);
    one_way_popup_keys::RingOnOpen(uiManager.get(), b->GameObject());
  }
}

void InformingScreen::OnContinue() {
  // The action runs once, even when continue and back come in the same frame.
  if (continued_) return;
  // Set before the routine starts, because the action fires only a frame later and a second press
  // could come in between. It is never lowered, so one screen serves one message.
  continued_ = true;
  StartRoutine(ContinueAfterPress());
}

Routine InformingScreen::ContinueAfterPress() {
  co_await NextFrame{};
  actionByContinue_.Fire();
  // The action may have disposed of the screen already.
  if (GameObject()) CloseScreen();
}

// The message cannot be dismissed by Back without the caller's action running.
void InformingScreen::OnBackPressed() {
  OnContinue();
}
