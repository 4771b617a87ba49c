// A long seeded run of random player actions over the whole offline game: presses on whatever
// control is on screen, presses and drags anywhere, the back key and pauses of the application,
// with waits between them. The runner fails it on any logged error or exception; at the end
// no input lock may be left and the UI must take input again. The check runs it in the
// sanitizers' build at several seeds (ctest entries monkey.UITestMonkey.SEED); by hand:
// strevo --test UITestMonkey --headless. MONKEY_SEED and MONKEY_ACTIONS in the environment choose
// another seed and length, MONKEY_SECONDS how many of the game's seconds the runner waits before
// it calls the run frozen (a quarter of a second an action, at least an hour); the run logs the
// seed it used, so a failing run can be repeated.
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
  // A whole number at most `limit` from the environment variable `name`; `fallback` when it is
  // unset, empty or not such a number (which is logged).
  static uint64_t FromEnvironment(const char* name, uint64_t fallback, uint64_t limit);
  // The seconds the runner's freeze watch waits for a run of `actions` when MONKEY_SECONDS does
  // not say.
  static int32_t FreezeSeconds(int actions);

  Routine RandomActions();

 private:
  Routine PressAControl();
  Routine PressAnywhere();
  Routine Drag();
  Routine Back();
  Routine PauseAndResume();
  Routine Frames(int n);
  UiEventSystem* Events() const;

  uint64_t seed_ = Seed;
  Random random_{Seed};
  int counts_[6] = {0, 0, 0, 0, 0, 0};
};
