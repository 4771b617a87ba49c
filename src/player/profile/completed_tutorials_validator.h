#pragma once

// The tutorials a player has finished, read from the profile's bit set: bit i (bit i mod 8 of
// byte i / 8, lowest first) set means the tutorial of type i is done. Every set bit counts,
// also bits beyond the types this client knows.

#include <cstdint>
#include <set>

#include "engine/runtime/object.h"
#include "wire/TutorialType.h"
#include "wire/record.h"

class CompletedTutorialsValidator : public Object {
 public:
  CompletedTutorialsValidator() = default;
  explicit CompletedTutorialsValidator(const wire::Bytes& completed) {
    InitPassedTutorialsSet(completed);
  }

  // Empties the set and fills it from the bytes again.
  void InitPassedTutorialsSet(const wire::Bytes& completed);
  bool IsCompleted(wire::TutorialType type) const {
    return completed_.count(static_cast<int32_t>(type)) > 0;
  }
  const std::set<int32_t>& Completed() const { return completed_; }

 private:
  std::set<int32_t> completed_;
};
