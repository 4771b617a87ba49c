#pragma once

// The short "you win" banner after a won race. It closes itself as soon as it is shown, so its
// show and hide animations play once; the race goes on to its result view when it has closed.

#include <string>

#include "ui/screens/screen_controller.h"

class FullStatistics;
class UiText;

class WinRaceScreenController : public PlanimatedScreen {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiText> raceWinLabel;

  // The label's key: the special-appearance banner of the opponent when that text exists.
  void SetWinLabel(const FullStatistics* opponent);
  static std::string WinLabelKey(const FullStatistics* opponent);

 protected:
  void OnShow() override;
};
