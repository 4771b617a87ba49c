// Waiting on a game that talks to a server, in the game's own time: a frame counts against the
// wait only while no request is out. The server answers at the machine's pace and the client
// bounds each request with its own time-outs, so a wait the game meets in time is met however
// loaded the machine is. A wait that hangs all the same stops after kHangGuard of real time.
#pragma once

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace net::testing {

inline constexpr std::chrono::minutes kHangGuard{10};

// Runs `frame` until `done` holds, for at most `seconds` of game time at 60 frames a second;
// `asking` tells whether the client has a request out.
inline bool AwaitInGameTime(const std::function<bool()>& done, double seconds,
                            const std::function<void()>& frame,
                            const std::function<bool()>& asking) {
  const auto guard = std::chrono::steady_clock::now() + kHangGuard;
  int frames = static_cast<int>(std::ceil(seconds * 60));
  while (!done()) {
    if (frames <= 0 || std::chrono::steady_clock::now() > guard) return false;
    const bool asked = asking();
    frame();
    if (!asked && !asking()) --frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace net::testing
