// What became of a request whose answer was lost after it had left, once the client has
// looked: the server applied it (a sync showed the change, and the client now holds the
// server's state), or nothing tells (its effect is not one the client can read). Either way it
// is not sent again. Handed to the sender's failure handler; the error handler presents it
// with a plain message and no try again. A request that was found not applied is no such
// failure: it goes on as a network failure, and its try again sends it again.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

class AnswerLost : public std::runtime_error {
 public:
  enum class Outcome { Applied, Unknown };

  AnswerLost(Outcome outcome, const std::string& operation)
      : std::runtime_error(
            "The answer to " + operation + " was lost: " +
            (outcome == Outcome::Applied ? "the server applied it" : "it may have been applied")),
        outcome_(outcome) {}

  Outcome GetOutcome() const noexcept { return outcome_; }
  // The key of the message the player is shown.
  const char* MessageKey() const noexcept {
    return outcome_ == Outcome::Applied ? "labelAnswerLostApplied" : "labelAnswerLostUnknown";
  }

 private:
  Outcome outcome_;
};

// Whether `failure` is a lost answer that the server is known to have applied: the request
// went through, and its sender ends as it does on success.
inline bool AppliedThoughLost(const std::exception_ptr& failure) {
  if (!failure) return false;
  try {
    std::rethrow_exception(failure);
  } catch (const AnswerLost& lost) {
    return lost.GetOutcome() == AnswerLost::Outcome::Applied;
  } catch (...) {
  }
  return false;
}
