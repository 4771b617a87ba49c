// Failures of the server link's byte transport: the socket below and the secure framing above
// it. Every failure that the request pump retries, times out or reports as a network error is
// one of these (or a std::system_error of the socket).
#pragma once

#include <stdexcept>
#include <string>

class TransportException : public std::runtime_error {
 public:
  // The kinds of the compact protocol's transport failure, with their wire-level numbers.
  enum class Kind { Unknown = 0, NotOpen = 1, AlreadyOpen = 2, TimedOut = 3, EndOfFile = 4 };

  // What the secure transport recognises beyond the kind: the two session answers of a resume.
  enum class Session { None, NotFound, InvalidatedByConcurrentAccess };

  TransportException(Kind kind, const std::string& message, Session session = Session::None)
      : std::runtime_error(message), kind_(kind), session_(session) {}

  Kind GetKind() const noexcept { return kind_; }
  Session GetSession() const noexcept { return session_; }
  // The server's frame arrived whole and sealed, but what it carried is no answer: a record
  // that does not decode, a packing that does not open, an answer without what it must hold.
  // The link is dropped as after any transport failure; the player is told that the server
  // failed, not that it could not be reached.
  bool AnswerUnreadable() const noexcept { return unreadable_; }
  static TransportException UnreadableAnswer(const std::string& message) {
    TransportException e(Kind::Unknown, message);
    e.unreadable_ = true;
    return e;
  }

  // The two failures of a resume, with their fixed messages.
  static TransportException SessionNotFound() {
    return {Kind::Unknown, "Session not found or invalidated.", Session::NotFound};
  }
  static TransportException SessionInvalidatedByConcurrentAccess() {
    return {Kind::Unknown, "Session invalidated by concurrent access.",
            Session::InvalidatedByConcurrentAccess};
  }

 private:
  Kind kind_;
  Session session_;
  bool unreadable_ = false;
};
