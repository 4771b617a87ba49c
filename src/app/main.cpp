// Entry point: the desktop's launch intent.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_loop.h"
#include "app/startup_timing.h"
#include "core/fix_culture_runtime.h"

int main(int argc, char** argv) {
  // Notes the process's start before anything else takes time.
  StartupTiming::SecondsSinceProcessStart();
  FixCultureRuntime::FixCulture();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string output, error;
  CommandLine cl = CommandLine::Parse(args, output, error);
  if (!output.empty()) std::fputs(output.c_str(), stdout);
  if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
  if (cl.exit_now) return cl.exit_code;
  return RunGame(cl);
}
