// Scenarios of the crew manager's icon in the lobby's crew panel: its looks when locked, awake,
// resting and ready again, that a press opens the manager's screen only when he is unlocked,
// and when the bar of races left shows. Each test seeds the offline profile and reloads the
// lobby after each change.
#pragma once

#include <cstdint>

#include "automation/ui_test.h"

class Settings;

class UITestManager : public UITest {
  REFLECTED;

 public:
  Routine Init();
  Routine CheckLobbyManagerIcon();
  Routine CheckLobbyManagerProgress();

 protected:
  enum class Look { Normal, Sleep, Ready };
  Routine CheckIcon(Look look);
  // The lobby again, on its hub.
  Routine ReloadLobby();
  void ClearMarks();
  // A manager with a 10-second rest, used at `lastUse` (Unix seconds; 0 for never).
  void PutManager(int32_t lastUse);

  Ptr<Settings> settings;
};
