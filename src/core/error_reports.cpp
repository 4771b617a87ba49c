/*
 * Passes error reports to a single replaceable receiver, with a flag that tells whether the
 * receiving service may be started for them.
 */
#include "core/error_reports.h"

#include <utility>

namespace ErrorReports {
namespace {

// A function-local static is built on first use, so a receiver can be set even during static
// initialisation.
Receiver& Current() {
  static Receiver receiver;
  return receiver;
}

}  // namespace

void SetReceiver(Receiver receiver) {
  Current() = std::move(receiver);
}

void Report(const std::string& text, const std::string& stackTrace) {
  if (Current()) Current()(text, stackTrace, true);
}

void ReportIfRunning(const std::string& text, const std::string& stackTrace) {
  if (Current()) Current()(text, stackTrace, false);
}

}  // namespace ErrorReports
