#include "app/long_frame_watch.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "core/log.h"

namespace long_frame_watch {
namespace {

using Clock = std::chrono::steady_clock;

// A frame whose work took longer than this is logged even when nobody samples it.
constexpr double kLoggedFrameSeconds = 1.0;
constexpr auto kSamplePeriod = std::chrono::milliseconds(20);
constexpr int kMaxDepth = 64;
// The handler's own frame and the kernel's return trampoline above the interrupted code.
constexpr int kSamplerFrames = 2;
constexpr size_t kStacksPrinted = 4;
constexpr size_t kFramesPrinted = kMaxDepth;

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

struct Watch {
  pthread_t main{};
  int64_t threshold_ns = 0;
  std::thread watcher;
  std::atomic<bool> stop{false};
  // The running frame's start, 0 between frames, and its number.
  std::atomic<int64_t> frame_start{0};
  std::atomic<uint64_t> frame_number{0};
  // The handler's buffer: 1 asks for a sample, 2 says it is in.
  void* frames[kMaxDepth] = {};
  std::atomic<int> depth{0};
  std::atomic<int> state{0};
  std::mutex mutex;
  uint64_t samples_frame = 0;
  std::vector<Stack> samples;  // of frame `samples_frame`
};

Watch& W() {
  static Watch watch;
  return watch;
}

void OnSample(int) {
  Watch& w = W();
  if (w.state.load() != 1) return;
  w.depth.store(backtrace(w.frames, kMaxDepth));
  w.state.store(2);
}

void TakeSample(uint64_t frame) {
  Watch& w = W();
  w.state.store(1);
  if (pthread_kill(w.main, SIGUSR2) != 0) {
    w.state.store(0);
    return;
  }
  // The main thread answers as soon as it runs; a thread that the system keeps off the
  // processor for longer is skipped for this period.
  const auto deadline = Clock::now() + std::chrono::milliseconds(200);
  while (w.state.load() != 2 && Clock::now() < deadline) std::this_thread::yield();
  if (w.state.exchange(0) != 2) return;
  const int depth = w.depth.load();
  Stack stack;
  for (int i = kSamplerFrames; i < depth; ++i) stack.push_back(uintptr_t(w.frames[i]));
  std::lock_guard lock(w.mutex);
  if (w.samples_frame != frame) {
    w.samples.clear();
    w.samples_frame = frame;
  }
  w.samples.push_back(std::move(stack));
}

void WatchFrames() {
  Watch& w = W();
  while (!w.stop.load()) {
    std::this_thread::sleep_for(kSamplePeriod);
    const int64_t start = w.frame_start.load();
    if (start == 0 || Now() - start < w.threshold_ns) continue;
    TakeSample(w.frame_number.load());
  }
}

void PrintSamples(double session_seconds, double frame_seconds, std::vector<Stack> samples) {
  std::fprintf(stderr, "long-frame t=%.0fs ms=%.0f samples=%zu\n", session_seconds,
               1000 * frame_seconds, samples.size());
  auto counted = CountStacks(samples);
  if (counted.size() > kStacksPrinted) counted.resize(kStacksPrinted);
  for (const auto& [stack, count] : counted) {
    std::string line = "long-frame stack " + std::to_string(count) + "x:";
    for (size_t i = 0; i < stack.size() && i < kFramesPrinted; ++i)
      line += " " + DescribeAddress(stack[i]);
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  std::fflush(stderr);
}

}  // namespace

void Start() {
  const char* value = std::getenv("STREVO_LONG_FRAME");
  if (!value || std::atof(value) <= 0) return;
  Watch& w = W();
  if (w.watcher.joinable()) return;
  w.main = pthread_self();
  w.threshold_ns = int64_t(std::atof(value) * 1e6);
  // The first unwinding loads the unwinder, which a signal handler must not be the one to do.
  void* warm[4];
  backtrace(warm, 4);
  struct sigaction action{};
  action.sa_handler = OnSample;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGUSR2, &action, nullptr);
  w.stop.store(false);
  w.watcher = std::thread(WatchFrames);
}

void Stop() {
  Watch& w = W();
  if (!w.watcher.joinable()) return;
  w.stop.store(true);
  w.watcher.join();
}

void FrameBegin() {
  Watch& w = W();
  w.frame_number.fetch_add(1);
  w.frame_start.store(Now());
}

void FrameEnd(double session_seconds) {
  Watch& w = W();
  const int64_t start = w.frame_start.exchange(0);
  if (start == 0) return;
  const double seconds = double(Now() - start) / 1e9;
  std::vector<Stack> samples;
  if (w.watcher.joinable()) {
    std::lock_guard lock(w.mutex);
    if (w.samples_frame == w.frame_number.load()) samples.swap(w.samples);
  }
  if (seconds > kLoggedFrameSeconds) {
    char text[96];
    std::snprintf(text, sizeof text, "A frame took %.1f s, %.0f s into the session", seconds,
                  session_seconds);
    Log::ReleaseInfo(text);
  }
  if (!samples.empty()) PrintSamples(session_seconds, seconds, std::move(samples));
}

std::vector<std::pair<Stack, int>> CountStacks(const std::vector<Stack>& samples) {
  std::vector<std::pair<Stack, int>> counted;
  for (const Stack& stack : samples) {
    auto it = std::find_if(counted.begin(), counted.end(),
                           [&](const auto& entry) { return entry.first == stack; });
    if (it == counted.end())
      counted.emplace_back(stack, 1);
    else
      ++it->second;
  }
  // Ties keep their first-seen order.
  std::vector<size_t> order(counted.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return counted[a].second != counted[b].second ? counted[a].second > counted[b].second : a < b;
  });
  std::vector<std::pair<Stack, int>> sorted;
  for (size_t i : order) sorted.push_back(std::move(counted[i]));
  return sorted;
}

std::string DescribeAddress(uintptr_t address) {
  // A return address points after its call: the call itself is one byte before it.
  const uintptr_t at = address - 1;
  Dl_info info{};
  char text[256];
  if (!dladdr(reinterpret_cast<void*>(at), &info) || !info.dli_fname) {
    std::snprintf(text, sizeof text, "0x%zx", size_t(at));
    return text;
  }
  const char* module = std::strrchr(info.dli_fname, '/');
  module = module ? module + 1 : info.dli_fname;
  if (info.dli_sname && info.dli_saddr) {
    std::snprintf(text, sizeof text, "%s:%s+0x%zx", module, info.dli_sname,
                  size_t(at - uintptr_t(info.dli_saddr)));
  } else {
    std::snprintf(text, sizeof text, "%s+0x%zx", module, size_t(at - uintptr_t(info.dli_fbase)));
  }
  return text;
}

}  // namespace long_frame_watch
