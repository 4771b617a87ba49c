#pragma once

// What a long frame waited for. The game loop marks each frame's start and end on the main
// thread; a frame whose work took more than a second is logged as a release line, so that a
// player's log shows the stall. With STREVO_LONG_FRAME=MILLISECONDS in the environment a
// watcher thread also samples the main thread's call stack every 20 ms once the running frame
// has taken longer than that, and the frame's end prints its distinct stacks with how often
// each was seen, as lines beginning "long-frame" on standard error:
//
//   long-frame t=3561s ms=15012 samples=742
//   long-frame stack 730x: strevo+0x1a2b3c strevo+0x45d6e7 libc.so.6:fsync+0x1b ...
//
// Addresses inside the game are offsets into its file, for `addr2line -f -C -e strevo`
// (bench/long_session.sh names them at the end of a session). The sampling interrupts the main
// thread with a signal whose handler only copies return addresses; without the variable no
// thread is started and no signal is sent.

#include <cstdint>
#include <string>
#include <vector>

namespace long_frame_watch {

// Starts the watcher when STREVO_LONG_FRAME is set. Call once, from the main thread.
void Start();
// Stops the watcher thread; frames are no longer sampled.
void Stop();

// The main thread's frame: its work begins and ends here (the swap included).
void FrameBegin();
void FrameEnd(double session_seconds);

// One sampled stack: return addresses, innermost first.
using Stack = std::vector<uintptr_t>;

// The distinct stacks of a frame's samples, most often seen first (ties keep the order in
// which they were first seen), each with its count. Frames inside the sampler itself (the
// signal handler and the return into it) are expected to be cut off by the caller.
std::vector<std::pair<Stack, int>> CountStacks(const std::vector<Stack>& samples);

// An address as its module and offset ("strevo+0x1a2b", or "libc.so.6:fsync+0x1b" where the
// module names a symbol), for reading back after the run.
std::string DescribeAddress(uintptr_t address);

}  // namespace long_frame_watch
