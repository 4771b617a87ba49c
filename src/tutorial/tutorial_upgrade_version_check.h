// The garage shows its upgrade button by the upgrade tutorial once the client fits it, by the
// tutorials' version rules.
#pragma once

#include "cars/garage/upgrade_tutorial_version_check.h"

class TutorialUpgradeVersionCheck : public UpgradeTutorialVersionCheck {
  REFLECTED;

 public:
  bool UpgradeTutorialFitsVersion(const Profile& profile) override;
};
