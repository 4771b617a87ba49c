// Every analytics event carries the tutorial switches the player was given, as the tutorials'
// remote configuration holds them.
#pragma once

#include "services/analytics/tutorial_attributes_source.h"

class RemoteConfigTutorialAttributes : public TutorialAttributesSource {
  REFLECTED;

 public:
  std::vector<std::pair<std::string, std::string>> TutorialAttributes() override;
};
