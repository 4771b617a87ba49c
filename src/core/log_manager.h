// Release builds hand every line of the platform log to the app's activity as well, which keeps
// them where the platform keeps an app's own records (on the desktop, a file in the cache
// folder). A service of the injector: resolving it starts the forwarding, which lasts until the
// injector's registry is cleared. Development builds do not create it.
#pragma once

#include <string>
#include <string_view>

#include "core/injector.h"
#include "engine/runtime/log_sink.h"

class LogManager : public Object {
  REFLECTED;

 public:
  ~LogManager() override;

  // The one text a line is forwarded as: a line break, the kind ("Error", "Assert", "Warning",
  // "Log" or "Exception"), a tab, the message, a line break and the stack trace.
  static std::string ForwardedText(LogLevel level, std::string_view message,
                                   std::string_view stackTrace = {});

  // Resolves the service in release builds, where it starts forwarding; nothing in
  // development builds. Called once the activity is installed.
  static void StartForRelease();

 protected:
  void PostConstruct();
  void Dispose();

 private:
  int observer_ = -1;
};
