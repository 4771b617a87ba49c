#include "tutorial/tutorial_message_screen.h"

#include "engine/audio/audio_listener.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_text.h"
#include "race/drag_race_environment.h"
#include "race/hud/drag_hud.h"
#include "services/analytics/funnel_analytics.h"
#include "ui/canvas/running_line.h"
#include "ui/screens/screen_helpers.h"
#include "ui/text/localization.h"

REFLECT(TutorialMessageScreen, ScreenController, FIELD(writer));

void TutorialMessageScreen::Init(const std::string& messageId, DragHud* hud) {
  messageId_ = messageId;
  hud_ = hud;
  writer->SetText("");
  if (Typewriter* t = TypewriterOf()) t->playOnStart = false;
}

Typewriter* TutorialMessageScreen::TypewriterOf() const {
  UiText* w = writer.get();
  return w ? w->GetComponent<Typewriter>() : nullptr;
}

void TutorialMessageScreen::OnStart() {
  DragRaceEnvironment* env = DragRaceEnvironment::Find();
  ScreenFade* fade = env ? env->ScreenFade.get() : nullptr;
  fade_ = fade;
  if (!fade) {
    TypeMessage();
    return;
  }
  // The scene greys while the message waits; the text is typed once it has.
  fade->fadeInTime = 0.8f;
  fade->SetFadeColor(glm::vec4(0.6f, 0.6f, 0.6f, 0.6f));
  fade->onFadedCallback += {this, &TutorialMessageScreen::TypeMessage};
  fade->StartFadeWithoutCallback();
}

void TutorialMessageScreen::TypeMessage() {
  UiText* w = writer.get();
  if (!w) return;
  w->SetText(Localize(messageId_ + "-message"));
  if (Typewriter* t = TypewriterOf()) t->Play({});
}

void TutorialMessageScreen::OnDisable() {
  if (ScreenFade* fade = fade_.get()) fade->onFadedCallback.RemoveOwner(this);
}

void TutorialMessageScreen::OnShow() {
  DragHud* hud = hud_.get();
  if (!hud) return;
  // The control's tutorial mark pulses while the message waits for it.
  if (messageId_ == RaceStart) {
    hud->SetAccelTutor(true);
    hud->OnAcceleratorDown += {this, &TutorialMessageScreen::OnControlPressed};
  } else if (messageId_ == ShiftGears) {
    hud->SetGearUpTutor(true);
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
  if (DragHud* hud = hud_.get()) {
    if (messageId_ == RaceStart) hud->SetAccelTutor(false);
    if (messageId_ == ShiftGears) hud->SetGearUpTutor(false);
  }
  if (messageId_ == ShiftGears) TutorialFunnelAnalytics::SendTapSwitch();
  if (!GameObject()) return;
  if (Runtime* runtime = Runtime::Current()) runtime->SetTimeScale(1);
  AudioListener::SetVolume(1);
  CloseScreen();
  if (ScreenFade* fade = fade_.get()) fade->StartUnfadeEffect();
}
