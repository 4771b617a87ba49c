// Where a window's frame goes, pass by pass, in wall-clock time: with STREVO_PASS_TIMES naming
// a file, each marked pass (a camera, its set-up, its drawing, the post-processing hooked to
// it, the UI over the cameras, the game's update and the swap) waits for the device at its
// start and end, so that the time the device spends drawing it counts in it. The file is
// rewritten every 60 frames with the mean milliseconds a frame of each pass, inclusive and
// without the passes inside it, over the frames after the first STREVO_PASS_TIMES_SKIP (300
// unless set), with the processor time the whole process spent meanwhile and so the cores it
// kept busy. Waiting for the device after every pass stops the frames overlapping, so the
// sum is the frame as a serial chain; without the variable nothing is timed.
#pragma once

#include <string>

namespace frame_passes {

// Whether passes are being timed (STREVO_PASS_TIMES is set).
bool Enabled();

// A pass from its construction to its end; passes nest. NAME must outlive the frame.
class Scope {
 public:
  explicit Scope(const char* name) : on_(Enabled()) {
    if (on_) Begin(name);
  }
  Scope(const std::string& name) : on_(Enabled()) {
    if (on_) Begin(name.c_str());
  }
  ~Scope() {
    if (on_) End();
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  static void Begin(const char* name);
  static void End();
  bool on_;
};

// Closes a frame: counts it and writes the table every 60 frames.
void EndFrame();

}  // namespace frame_passes
