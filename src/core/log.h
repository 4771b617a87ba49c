// The game's logging facility. Most lines begin with the calling type's and method's names
// joined by a point, a colon and a blank ("Hud.OnFunds: ..."); the format operations of
// warnings and errors and Exception do not. Info, Warning and Error cut texts longer than
// 960 characters into lines headed "Chunk i of n:". Safe from any thread.
#pragma once

#include <exception>
#include <source_location>
#include <string>
#include <string_view>

#include "engine/runtime/format.h"
#include "engine/runtime/log_sink.h"

class Log {
 public:
  static constexpr int MAX_LOG_LENGTH = 960;

  // A format text that remembers where it was written.
  struct Text {
    template <class S>
      requires std::is_convertible_v<const S&, std::string_view>
    Text(const S& text, std::source_location where = std::source_location::current())
        : text(text), where(where) {}
    std::string_view text;
    std::source_location where;
  };

  static void Info(Text message) { Prefixed(LogLevel::Info, message, true); }
  static void InfoStack(Text message) { Prefixed(LogLevel::Info, message, true); }
  template <class... A>
  static void InfoFormat(Text format, const A&... args) {
    Write(LogLevel::Info, Prefix(format.where) + ::Format(format.text, args...), false);
  }
  template <class... A>
  static void InfoFormatStack(Text format, const A&... args) {
    InfoFormat(format, args...);
  }
  static void Warning(Text message) { Prefixed(LogLevel::Warning, message, true); }
  template <class... A>
  static void WarningFormat(Text format, const A&... args) {
    Write(LogLevel::Warning, ::Format(format.text, args...), false);
  }
  template <class... A>
  static void WarningFormatStack(Text format, const A&... args) {
    WarningFormat(format, args...);
  }
  static void ReleaseInfo(Text message) { Prefixed(LogLevel::Info, message, false); }
  template <class... A>
  static void ReleaseInfoFormat(Text format, const A&... args) {
    InfoFormat(format, args...);
  }
  static void Error(Text message) { Prefixed(LogLevel::Error, message, true); }
  template <class... A>
  static void ErrorFormat(Text format, const A&... args) {
    Write(LogLevel::Error, ::Format(format.text, args...), false);
  }
  static void Exception(const std::exception& e);
  static void Exception(std::exception_ptr e);

  // Checks that must hold. In development and sanitized builds a failed one writes
  // "Assertion failed" with its caller, its place in the source and its message as an error,
  // and ends the process, so that no test or run goes on over it. In release builds they take
  // their arguments and do nothing.
  static void Assert(bool condition, std::source_location where = std::source_location::current()) {
    if (kChecks && !condition) Failed(where, {});
  }
  template <class M>
  static void Assert(bool condition, const M& message,
                     std::source_location where = std::source_location::current()) {
    if (kChecks && !condition) Failed(where, ::Format("{0}", message));
  }
  template <class... A>
  static void AssertFormat(bool condition, Text format, const A&... args) {
    if (kChecks && !condition) Failed(format.where, ::Format(format.text, args...));
  }
#ifdef STREVO_DEVELOPMENT
  static constexpr bool kChecks = true;
#else
  static constexpr bool kChecks = false;
#endif

  // "Type.Method: " of a source location.
  static std::string Prefix(const std::source_location& where);
  // The type and method of a compiler's function signature, e.g. "Hud.OnFunds".
  static std::string CallerName(std::string_view signature);

 private:
  static void Prefixed(LogLevel level, const Text& message, bool chunked) {
    Write(level, Prefix(message.where) + std::string(message.text), chunked);
  }
  static void Write(LogLevel level, const std::string& text, bool chunked);
  // Writes the failed check and ends the process.
  static void Failed(const std::source_location& where, const std::string& message);
};
