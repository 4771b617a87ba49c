// A popup that asks the player to take part in a survey: the survey's own text and one button
// that closes it (Back closes it too). The caller learns when it has closed.
//
//   if (auto* popup = uiManager->Open<SurveyPopupScreen>())
//     popup->Init(text, {this, [this] { NextPopup(); }});
//
// Main thread only.
#pragma once

#include <string>

#include "engine/runtime/delegate.h"
#include "ui/screens/screen_controller.h"

class UiText;

class SurveyPopupScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiText> surveyDescription;

  // Shows the text; `onClosed` runs once the popup has closed, however it was closed.
  void Init(const std::string& surveyText, Callback<> onClosed);
  // The survey link's command: there is no survey to open, so it does nothing.
  void OpenSurvey();
};
