// A long seeded run of random player actions over the whole offline game: presses on whatever
// control is on screen, presses and drags anywhere, the back key and pauses of the application,
// with waits between them. The runner fails it on any logged error or exception; at the end
// no input lock may be left and the UI must take input again. It is run by hand (it is no
// scenario of the check): strevo --test UITestMonkey --headless.
#pragma once

#include <cstdint>

#include "automation/scenarios/ui_test_career.h"
#include "engine/runtime/random.h"

class UiEventSystem;

class UITestMonkey : public UITestCareer {
  REFLECTED;

 public:
  static constexpr uint64_t Seed = 20261228;
  static constexpr int Actions = 20000;

  Routine RandomActions();

 private:
  Routine PressAControl();
  Routine PressAnywhere();
  Routine Drag();
  Routine Back();
  Routine PauseAndResume();
  Routine Frames(int n);
  UiEventSystem* Events() const;

  Random random_{Seed};
  int counts_[6] = {0, 0, 0, 0, 0, 0};
};
