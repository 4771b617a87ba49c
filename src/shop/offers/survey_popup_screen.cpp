/*
 * Fills the survey popup with its text and ties the caller's callback to the screen's own closing.
 */
#include "shop/offers/survey_popup_screen.h"

#include "engine/ui/ui_text.h"
#include "ui/widgets/chain.h"

REFLECT(SurveyPopupScreen, PlanimatedScreen, FIELD(surveyDescription), METHOD(OpenSurvey));

void SurveyPopupScreen::Init(const std::string& surveyText, Callback<> onClosed) {
  surveyDescription->SetText(surveyText);
  ui::Chain(OnClosed, std::move(onClosed));
}

void SurveyPopupScreen::OpenSurvey() {}
