// What analytics may do before the player has answered the consent question. While the consent
// SDK says the player's answer is still unknown or a form is still required, nothing of
// analytics leaves the device or is written to it: every report is held in memory, in order
// (the newest `kMaxHeld` at most), and goes out once the SDK says consent was obtained or is not
// needed. A platform without a consent SDK answers "not required", so there nothing waits.
// Main thread only.
#pragma once

#include <cstddef>
#include <functional>

namespace AnalyticsConsent {

inline constexpr size_t kMaxHeld = 500;

// True when the player's answer allows analytics now.
bool Allowed();
// Runs `report` now when analytics is allowed (after everything held before it), else holds it
// and returns false.
bool RunOrHold(std::function<void()> report);
// Sends what was held when analytics has become allowed; called when a consent flow ends.
void Release();
// Reports held and waiting; reports dropped because more than `kMaxHeld` waited.
size_t HeldCount();
size_t DroppedCount();
// Forgets every held report (tests, and a reset of the consent data).
void Clear();

}  // namespace AnalyticsConsent
