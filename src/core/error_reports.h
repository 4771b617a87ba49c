// Errors counted by analytics, reported from the network and screen layers, which cannot see
// the analytics service. The service installs the one receiver; until it does, a report is
// only dropped (the caller logs it itself).
#pragma once

#include <functional>
#include <string>

namespace ErrorReports {

// Receives a report: its text, the stack trace or details (may be empty), and whether the
// caller wants the receiving service made when it does not run yet.
using Receiver =
    std::function<void(const std::string& text, const std::string& stackTrace, bool startService)>;

// Replaces the receiver; an empty one drops reports.
void SetReceiver(Receiver receiver);

// Hands one report to the receiver, which makes its service if needed.
void Report(const std::string& text, const std::string& stackTrace = {});

// The same, but only when the receiving service already runs.
void ReportIfRunning(const std::string& text, const std::string& stackTrace = {});

}  // namespace ErrorReports
