/*
 * Leads the player from the question to its follow-up blocks, one active at a time, and stores the
 * answers through the rate-us manager. Showing the screen already starts the cooldown and a new
 * count, whatever the player then chooses. It closes on an answer, on the back button or when the
 * app resumes.
 */
#include "lobby/popups/rate_us_popup_screen.h"

#include "core/application_event_dispatcher.h"
#include "core/device/system_tools.h"
#include "core/time/device_clock.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_selectable.h"
#include "lobby/popups/rate_us_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"

REFLECT(RateUsPopupScreen, PlanimatedScreen, FIELD(blockQuestion), FIELD(blockRateNow),
        FIELD(blockNoThanks), METHOD(GoToStore), METHOD(RateNow), METHOD(RateLater),
        METHOD(RateCancel));

void RateUsPopupScreen::OnAwake() {
  ShowBlock(blockQuestion.get());
  if (appEvents) appEvents->OnResume += {this, [this] { CloseScreen(); }};
}

void RateUsPopupScreen::OnClose() {
  // Removes the handler added in OnAwake, so that a later resume does not reach a closed screen.
  if (appEvents) appEvents->OnResume.RemoveOwner(this);
}

void RateUsPopupScreen::OnShow() {
  rateUsManager->SetLastRateUsShowDT(DeviceUtcMs() / 1000);
  rateUsManager->SetRateUsPopupRacesCount(0);
}

void RateUsPopupScreen::ShowBlock(SceneObject* block) {
  for (SceneObject* b : {blockQuestion.get(), blockRateNow.get(), blockNoThanks.get()})
    if (b) b->SetActive(b == block);
  // The keys pressed a button of the block now hidden: they go on to the shown block's button,
  // so that the ring stays in sight and the next Return presses it.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* now = input ? input->Selected() : nullptr;
  if (!block || !input || !input->KeysInUse() || !now || now->ActiveInHierarchy()) return;
  for (UiSelectable* s : block->GetComponentsInChildren<UiSelectable>()) {
    // The first button that can be pressed takes the selection; disabled or hidden ones are passed
    // over.
    if (s->Interactable() && s->IsActiveAndEnabled()) {
      input->SetSelected(s->GameObject());
      return;
    }
  }
}

void RateUsPopupScreen::GoToStore() {
  // Stored before the store opens, so the answer does not depend on the player coming back. With a
  // touchscreen the screen then stays up until the resume handler closes it.
  rateUsManager->SetIsRatePressed(true);
  if (systemTools && systemTools->IsTouchscreenPresent())
    systemTools->OpenAppInStore();
  else
    CloseScreen();
}

void RateUsPopupScreen::RateNow() {
  ShowBlock(blockRateNow.get());
}

void RateUsPopupScreen::RateLater() {
  rateUsManager->SetIsRateLaterPressed(true);
  CloseScreen();
}

void RateUsPopupScreen::RateCancel() {
  // Stores the same answer as RateLater, but shows a closing block first.
  rateUsManager->SetIsRateLaterPressed(true);
  ShowBlock(blockNoThanks.get());
}

void RateUsPopupScreen::OnBackPressed() {
  // Leaves without storing an answer.
  CloseScreen();
}
