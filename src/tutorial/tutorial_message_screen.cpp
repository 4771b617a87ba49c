#include "tutorial/tutorial_message_screen.h"

#include "engine/audio/audio_listener.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_text.h"
#include "race/drag_race_environment.h"
#include "race/hud/drag_hud.h"
#include "services/analytics/funnel_analytics.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/canvas/running_line.h"
#include "ui/screens/screen_helpers.h"
#include "ui/screens/ui_manager.h"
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
  ReleaseKeys();
}

// The message names a race control, which its own key presses; the HUD below keeps the
// sign-in button, the one control the keys could reach. While the message waits, Return and
// the arrows (the up arrow is the throttle's second key) leave it alone, so a player going
// on through the first run's messages with Return is not taken to the sign-in.
void TutorialMessageScreen::HoldKeys() {
  CanvasInputModule* module = uiManager ? uiManager->InputModule() : nullptr;
  if (!module || !module->enableKeyboardAndGamepadNavigation) return;
  module->SetSelected(nullptr);
  module->SetEnableKeyboardAndGamepadNavigation(false);
  keysHeld_ = true;
}

void TutorialMessageScreen::ReleaseKeys() {
  if (!keysHeld_) return;
  keysHeld_ = false;
  if (CanvasInputModule* module = uiManager ? uiManager->InputModule() : nullptr)
    module->SetEnableKeyboardAndGamepadNavigation(true);
}

void TutorialMessageScreen::OnShow() {
  DragHud* hud = hud_.get();
  if (!hud) return;
  HoldKeys();
  // The control's tutorial mark pulses while the message waits for it.
  if (messageId_ == RaceStart) {
    hud->SetAccelTutor(true);
    hud->OnAcceleratorDown += {this, &TutorialMessageScreen::OnControlPressed};
    // A throttle held since the intro has already started the countdown: no further press
    // comes, and the message would stay over the race.
    if (hud->AcceleratorHeld()) OnControlPressed();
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
  ReleaseKeys();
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
  ReleaseKeys();
  if (!GameObject()) return;
  if (Runtime* runtime = Runtime::Current()) runtime->SetTimeScale(1);
  AudioListener::SetVolume(1);
  CloseScreen();
  if (ScreenFade* fade = fade_.get()) fade->StartUnfadeEffect();
}
