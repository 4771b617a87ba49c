#include "app/startup_timing.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/text/font_library.h"
#include "engine/ui/ui_pictures.h"
#include "engine/ui/ui_resources.h"
#include "lobby/lobby_screen.h"
#include "ui/screens/ui_manager.h"

namespace StartupTiming {
namespace {

// The process's start in seconds after boot, from /proc (ticks of the system clock).
double ProcessStartAfterBoot() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name may hold blanks: the fields after it follow the last ')'.
  size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // Field 22 is the start time; the fields after the name begin at field 3.
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i == 22) return std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  return -1;
}

double SecondsAfterBoot() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A figure of /proc/self/status in MiB ("VmRSS:" the resident memory, "VmHWM:" its peak);
// 0 when unreadable.
double StatusMiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
  }
  return 0;
}

// Processor seconds the calling thread has used: on a busy machine the wall clock also counts
// the time other programs had the processor.
double ThreadSeconds() {
  timespec used{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
  return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

bool firstFrameLogged = false;
bool lobbyLogged = false;
bool lobbyWholeLogged = false;
// Frames presented so far: unlike the seconds, their count does not grow on a busy machine.
int frames = 0;

}  // namespace

double SecondsSinceProcessStart() {
  static const double start = ProcessStartAfterBoot();
  return start < 0 ? 0 : SecondsAfterBoot() - start;
}

// True while a label or picture on screen waits for glyphs or pictures being made.
bool StillDrawing() {
  UiResources* res = UiResources::Current();
  return res && (res->Fonts().Atlas().NeededGlyphCount() > 0 || res->Pictures().DrawingCount() > 0);
}

void AfterFrame() {
  if (lobbyWholeLogged) return;
  ++frames;
  if (lobbyLogged) {
    // Glyphs and pictures made in the background may still be coming in.
    if (StillDrawing()) return;
    lobbyWholeLogged = true;
    Log::ReleaseInfo(Format("Lobby drawn whole after {0:0.000} s ({1} frames)",
                            SecondsSinceProcessStart(), frames));
    return;
  }
  if (!firstFrameLogged) {
    firstFrameLogged = true;
    Log::ReleaseInfo(Format("First frame after {0:0.000} s ({1:0.000} s on the main thread)",
                            SecondsSinceProcessStart(), ThreadSeconds()));
  }
  if (!DependencyInjector::Has<UIManager>()) return;
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  auto* lobby = ui->IsInitialized() ? dynamic_cast<LobbyScreen*>(ui->ActiveScreen()) : nullptr;
  if (!lobby || !lobby->Shown() || !ui->IsInputEnabled() || ui->IsLoadingShown()) return;
  lobbyLogged = true;
  Log::ReleaseInfo(
      Format("Lobby takes input after {0:0.000} s ({1:0.000} s on the main thread, {2} frames), "
             "{3:0} MiB resident ({4:0} MiB at most)",
             SecondsSinceProcessStart(), ThreadSeconds(), frames, StatusMiB("VmRSS:"),
             StatusMiB("VmHWM:")));
  if (!StillDrawing()) {
    lobbyWholeLogged = true;
    Log::ReleaseInfo(Format("Lobby drawn whole after {0:0.000} s ({1} frames)",
                            SecondsSinceProcessStart(), frames));
  }
}

}  // namespace StartupTiming
