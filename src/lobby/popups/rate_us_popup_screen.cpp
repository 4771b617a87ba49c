#include "lobby/popups/rate_us_popup_screen.h"

#include "core/application_event_dispatcher.h"
#include "core/device/system_tools.h"
#include "core/time/device_clock.h"
#include "engine/runtime/scene_object.h"
#include "lobby/popups/rate_us_manager.h"

REFLECT(RateUsPopupScreen, PlanimatedScreen, FIELD(blockQuestion), FIELD(blockRateNow),
        FIELD(blockNoThanks), METHOD(GoToStore), METHOD(RateNow), METHOD(RateLater),
        METHOD(RateCancel));

void RateUsPopupScreen::OnAwake() {
  ShowBlock(blockQuestion.get());
  if (appEvents) appEvents->OnResume += {this, [this] { CloseScreen(); }};
}

void RateUsPopupScreen::OnClose() {
  if (appEvents) appEvents->OnResume.RemoveOwner(this);
}

void RateUsPopupScreen::OnShow() {
  rateUsManager->SetLastRateUsShowDT(DeviceUtcMs() / 1000);
  rateUsManager->SetRateUsPopupRacesCount(0);
}

void RateUsPopupScreen::ShowBlock(SceneObject* block) {
  for (SceneObject* b : {blockQuestion.get(), blockRateNow.get(), blockNoThanks.get()})
    if (b) b->SetActive(b == block);
}

void RateUsPopupScreen::GoToStore() {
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
  rateUsManager->SetIsRateLaterPressed(true);
  ShowBlock(blockNoThanks.get());
}

void RateUsPopupScreen::OnBackPressed() {
  CloseScreen();
}
