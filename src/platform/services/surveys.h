#pragma once
// The paid-survey provider: whether it has a survey ready for the player now.
//
// The desktop has no survey provider: every question is answered at once with no survey.

#include <functional>
#include <memory>

#include "platform/services/installed.h"

namespace platform {

class Surveys {
 public:
  virtual ~Surveys() = default;
  // Calls back once: true when a survey can be taken now, false when there is none or the
  // provider cannot be reached.
  virtual void FindSurvey(std::function<void(bool ready)> done) = 0;
};

template <>
std::unique_ptr<Surveys> MakeDesktopService<Surveys>();

}  // namespace platform
