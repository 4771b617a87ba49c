// The onboarding funnel counts the race tutorial's loading and its end.
#pragma once

#include "ui/screens/race_tutorial_load_watcher.h"

class FunnelRaceTutorialLoadWatcher : public RaceTutorialLoadWatcher {
  REFLECTED;

 public:
  void Loading() override;
  void Loaded() override;
};
