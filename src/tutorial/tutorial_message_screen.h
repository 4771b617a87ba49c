#pragma once

// The message of the tutorial race: one line that tells the player which control to press,
// over the race and its HUD. It closes when that control is pressed, and then gives the race
// back its normal time and sound. Back does nothing here, and while it waits the keys neither
// move nor press the UI: the control it names is pressed by its own key.

#include <string>

#include "ui/screens/screen_controller.h"

class DragHud;
class ScreenFade;
class Typewriter;
class UiText;

class TutorialMessageScreen : public ScreenController {
  REFLECTED;

 public:
  static constexpr const char* RaceStart = "tutorial-raceStart";
  static constexpr const char* ShiftGears = "tutorial-shiftGears";

  // Set from the template.
  Ref<UiText> writer;

  // The message id names its text (id + "-message") and the control it waits for.
  void Init(const std::string& messageId, DragHud* hud);
  const std::string& MessageId() const { return messageId_; }
  void OnBackPressed() override {}

 protected:
  void OnStart() override;
  void OnShow() override;
  void OnDisable() override;
  void OnClose() override;

 private:
  void OnControlPressed();
  void Unsubscribe();
  void TypeMessage();
  Typewriter* TypewriterOf() const;
  // While the message waits for its control, the keys do not move or press the UI.
  void HoldKeys();
  void ReleaseKeys();

  std::string messageId_;
  Ref<DragHud> hud_;
  Ref<ScreenFade> fade_;
  bool pressed_ = false;
  bool keysHeld_ = false;
};
