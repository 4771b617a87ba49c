// A recorded session of the player's input (--record) and its replay (--replay). Both run the
// game on the virtual clock from one instant, so that a frame of the replay is the frame of the
// recording: the recording keeps every key, text, mouse move, button and wheel event with the
// frame that handled it, and at the end what the player's profile holds; the replay hands the
// same events to the same frames, stops at the recording's last frame and fails when the
// profile ends otherwise. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_recording.h"

class Input;

class InputSession {
 public:
  // A recording started now; written to `path` by Finish.
  static std::unique_ptr<InputSession> Record(std::string path, int64_t start_unix_ms, int width,
                                              int height);
  // The replay of the file at `path`; null with the reason in `error`.
  static std::unique_ptr<InputSession> Replay(const std::string& path, std::string& error);

  bool Replaying() const { return replaying_; }
  const InputRecording& Recording() const { return recording_; }

  // An event the window handed the game in `frame` (recorded; a replay ignores the window's).
  void Seen(int64_t frame, const SDL_Event& event);
  // Hands the replayed events of `frame` to the input.
  void Feed(int64_t frame, Input& input);
  // Whether a replay has played its last frame.
  bool Over(int64_t frames) const { return replaying_ && frames >= recording_.frames; }
  // Writes the recording, or checks the replay's end; the exit status (0 when it held).
  int Finish(int64_t frames);

  // What the active profile holds, as the end of a session is compared.
  static std::vector<std::string> ProfileState();

 private:
  InputRecording recording_;
  std::string path_;
  bool replaying_ = false;
  size_t next_ = 0;
};
