/*
 * Supplies the desktop's survey service, whose answer of no survey arrives before the asking call
 * returns.
 */
#include "platform/services/surveys.h"

namespace platform {
namespace {

class NoSurveys : public Surveys {
 public:
  void FindSurvey(std::function<void(bool)> done) override { done(false); }
};

}  // namespace

template <>
std::unique_ptr<Surveys> MakeDesktopService<Surveys>() {
  return std::make_unique<NoSurveys>();
}

}  // namespace platform
