// Scenarios of the crew manager's icon in the lobby's crew panel: its looks when locked, awake,
// resting and ready again, that a press opens the manager's screen only when he is unlocked,
// and when the bar of races left shows. Each test seeds the offline profile and reloads the
// lobby after each change.
#pragma once

#include <cstdint>

#include "automation/scenarios/ui_test_crew_panel.h"

class UITestManager : public UITestCrewPanel {
  REFLECTED;

 public:
  // His icon in the crew panel.
  static constexpr const char* Manager = "Panel-CREW/Manager";

  Routine Init();
  Routine CheckLobbyManagerIcon();
  Routine CheckLobbyManagerProgress();

 protected:
  void ClearMarks();
  // A manager with a 10-second rest, used at `lastUse` (Unix seconds; 0 for never).
  void PutManager(int32_t lastUse);
};
