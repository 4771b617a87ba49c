#include "tutorial/tutorial_message_screen.h"

#include "engine/audio/audio_listener.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_text.h"
#include "race/drag_hud.h"
#include "services/onboarding_funnel_analytics.h"
#include "ui/localization.h"

REFLECT(TutorialMessageScreen, ScreenController, FIELD(writer));

void TutorialMessageScreen::Init(const std::string& messageId, DragHud* hud) {
  messageId_ = messageId;
  hud_ = hud;
  // TODO(ScreenFade): grey the scene (0.6 over 0.8 s) and type the text once that is done.
  if (UiText* w = writer.get()) w->SetText(Localize(messageId + "-message"));
}

void TutorialMessageScreen::OnShow() {
  DragHud* hud = hud_.get();
  if (!hud) return;
  // TODO(DragHud): light the control's tutorial mark while the message waits for it.
  if (messageId_ == RaceStart) {
    hud->OnAcceleratorDown += {this, &TutorialMessageScreen::OnControlPressed};
  } else if (messageId_ == ShiftGears) {
    hud->OnGear += {this, &TutorialMessageScreen::OnControlPressed};
  }
}

void TutorialMessageScreen::Unsubscribe() {
  if (DragHud* hud = hud_.get()) {
    hud->OnAcceleratorDown -= {this, &TutorialMessageScreen::OnControlPressed};
    hud->OnGear -= {this, &TutorialMessageScreen::OnControlPressed};
  }
}

void TutorialMessageScreen::OnClose() {
  Unsubscribe();
}

void TutorialMessageScreen::OnControlPressed() {
  if (pressed_) return;
  pressed_ = true;
  Unsubscribe();
  if (messageId_ == ShiftGears) OnboardingFunnelAnalytics::SendEvent("race_0_0_tap_switch");
  if (!GameObject()) return;
  if (Runtime* runtime = Runtime::Current()) runtime->SetTimeScale(1);
  AudioListener::SetVolume(1);
  CloseScreen();
}
