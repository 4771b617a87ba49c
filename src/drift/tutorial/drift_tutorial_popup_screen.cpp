#include "drift/tutorial/drift_tutorial_popup_screen.h"

#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "ui/text/localization_extensions.h"

REFLECT(DriftTutorialPopupScreen, ScreenController, FIELD(bigPopupText), FIELD(retryButton),
        OPTIONAL(driftMarkerGo), FIELD(showMarkerStep), METHOD(Retry));

void DriftTutorialPopupScreen::OnAwake() {
  ScreenController::OnAwake();
  if (SceneObject* m = driftMarkerGo.get()) m->SetActive(false);
}

void DriftTutorialPopupScreen::Init(TutorialSequence step) {
  Init(SeqExtension::Name(step));
  if (SceneObject* m = driftMarkerGo.get()) m->SetActive(step == showMarkerStep);
}

void DriftTutorialPopupScreen::Init(const std::string& key) {
  text_ = Localize(key);
  if (UiText* t = bigPopupText.get()) t->SetText(text_);
}

void DriftTutorialPopupScreen::Retry() {
  CloseScreen();
}
