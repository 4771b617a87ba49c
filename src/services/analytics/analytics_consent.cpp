/*
 * Gates analytics reports on the consent status. RunOrHold either runs a report at once or appends
 * it to one queue kept in a function-local static, and Release drains that queue from the front.
 * Nothing here watches the status, so held reports wait until the next Release or RunOrHold call
 * finds it allowed.
 */
#include "services/analytics/analytics_consent.h"

#include <deque>
#include <exception>
#include <utility>

#include "core/log.h"
#include "services/consent_management.h"

namespace AnalyticsConsent {
namespace {

struct Held {
  std::deque<std::function<void()>> reports;
  size_t dropped = 0;
  bool releasing = false;
};

Held& State() {
  static Held held;
  return held;
}

// A report that throws a standard exception is logged, so those behind it still go out.
void RunLogged(const std::function<void()>& report) {
  try {
    report();
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
}

}  // namespace

bool Allowed() {
  switch (ConsentManagement::ConsentStatus()) {
    case platform::ConsentStatus::Obtained:
    case platform::ConsentStatus::NotRequired:
      return true;
    case platform::ConsentStatus::Unknown:
    case platform::ConsentStatus::Required:
      break;
  }
  return false;
}

void Release() {
  Held& held = State();
  if (held.releasing || !Allowed()) return;
  held.releasing = true;
  while (!held.reports.empty()) {
    // Taken off the queue before it runs, since the report may itself call RunOrHold or Clear.
    auto report = std::move(held.reports.front());
    held.reports.pop_front();
    RunLogged(report);
  }
  held.releasing = false;
}

bool RunOrHold(std::function<void()> report) {
  Held& held = State();
  if (held.releasing || Allowed()) {
    Release();
    RunLogged(report);
    return true;
  }
  // With 500 waiting, the oldest makes room: the size stays 500 and `dropped` rises by one.
  if (held.reports.size() >= kMaxHeld) {
    held.reports.pop_front();
    ++held.dropped;
  }
  held.reports.push_back(std::move(report));
  return false;
}

size_t HeldCount() {
  return State().reports.size();
}

size_t DroppedCount() {
  return State().dropped;
}

void Clear() {
  State().reports.clear();
  State().dropped = 0;
}

}  // namespace AnalyticsConsent
