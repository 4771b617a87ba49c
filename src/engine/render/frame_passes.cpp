/*
 * Times nested passes on the wall clock and the process's processor clock and keeps running totals
 * for a table. `Begin` pushes a pass onto a stack and `End` pops it, adds its time to its total
 * and tells the parent how much of its time went to a child. Totals are keyed by the path of
 * names, so one name under two parents gets two rows. `EndFrame` advances the frame count that
 * decides whether passes are recorded. The state is shared and has no lock, so passes must open
 * and close on one thread.
 */
#include "engine/render/frame_passes.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <vector>

namespace frame_passes {
namespace {

using Clock = std::chrono::steady_clock;

struct Totals {
  double inclusive = 0, exclusive = 0;
  double cpu = 0;  // the process's processor time over all threads, inclusive
  long calls = 0;
  int depth = 0;
  int order = 0;  // first seen, for the table's order
};

struct Open {
  std::string path;  // names from the outermost pass, joined by '/'
  Clock::time_point start;
  double cpuStart = 0;
  // Milliseconds spent in the passes directly inside, taken off for the exclusive time.
  double children = 0;
};

struct State {
  const char* file = nullptr;
  long skip = 300;
  long frames = 0;   // every frame closed
  long counted = 0;  // frames past the skip
  std::vector<Open> open;
  std::map<std::string, Totals> totals;
  int seen = 0;
};

// The environment is read once, at the first call; later changes to it have no effect. A negative
// skip becomes 0.
State& S() {
  static State state = [] {
    State s;
    const char* file = std::getenv("STREVO_PASS_TIMES");
    if (file && *file) s.file = file;
    const char* skip = std::getenv("STREVO_PASS_TIMES_SKIP");
    if (skip && *skip) s.skip = std::max(0L, std::atol(skip));
    return s;
  }();
  return state;
}

// Milliseconds of processor time the process has used, all threads.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Waits for the device to finish what was asked of it, when there is a current context.
void Wait() {
  glFinish();
}

void Write(const State& s) {
  std::FILE* f = std::fopen(s.file, "w");
  if (!f) return;
  std::vector<std::pair<std::string, Totals>> rows(s.totals.begin(), s.totals.end());
  // A pass is numbered when it opens, so a parent comes before its children.
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
  const double n = static_cast<double>(std::max(1L, s.counted));
  std::fprintf(f,
               "%ld frames; ms a frame: inclusive, own (without the passes inside), calls a "
               "frame, processor ms a frame (all threads, inclusive), cores busy\n",
               s.counted);
  for (const auto& [path, t] : rows) {
    std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    // The indent is taken from the name's width to keep the columns aligned: depth 2 gives 4
    // spaces and a 36-wide name. The last column divides processor time by wall time, so 24 ms
    // over 8 ms shows 3.0 cores.
    std::fprintf(f, "%*s%-*s %8.2f %8.2f %6.2f %8.2f %5.1f\n", 2 * t.depth, "", 40 - 2 * t.depth,
                 name.c_str(), t.inclusive / n, t.exclusive / n, static_cast<double>(t.calls) / n,
                 t.cpu / n, t.inclusive > 0 ? t.cpu / t.inclusive : 0.0);
  }
  std::fclose(f);
}

}  // namespace

bool Enabled() {
  return S().file != nullptr;
}

void Scope::Begin(const char* name) {
  State& s = S();
  // Work asked for earlier must finish before the clock starts, or it would count in this pass.
  Wait();
  std::string path = s.open.empty() ? std::string(name) : s.open.back().path + "/" + name;
  if (s.frames >= s.skip) {
    auto [it, added] = s.totals.try_emplace(path);
    if (added) {
      it->second.order = s.seen++;
      it->second.depth = static_cast<int>(s.open.size());
    }
  }
  // Pushed in skipped frames too, so that every `End` finds its own pass.
  s.open.push_back({std::move(path), Clock::now(), ProcessCpuMs(), 0});
}

void Scope::End() {
  State& s = S();
  if (s.open.empty()) return;
  Wait();
  Open pass = std::move(s.open.back());
  s.open.pop_back();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - pass.start).count();
  const double cpu = ProcessCpuMs() - pass.cpuStart;
  if (!s.open.empty()) s.open.back().children += ms;
  if (s.frames < s.skip) return;
  auto it = s.totals.find(pass.path);
  // A pass opened during the skip and closed after it may have no total.
  if (it == s.totals.end()) return;
  Totals& t = it->second;
  t.inclusive += ms;
  t.cpu += cpu;
  // A pass of 10 ms with children of 4 and 3 ms has 3 ms of its own.
  t.exclusive += ms - pass.children;
  ++t.calls;
}

void EndFrame() {
  State& s = S();
  if (!s.file) return;
  if (s.frames++ >= s.skip) ++s.counted;
  // The first test matters during the skip, when the count is 0 and would pass the second.
  if (s.counted > 0 && s.counted % 60 == 0) Write(s);
}

}  // namespace frame_passes
