// A session of input events as a window delivered them, frame by frame, so that a replay can
// hand the same events to the same frames of a game that runs on the virtual clock from the
// same instant. Only what the game reads is kept: keys, text, the mouse's moves, buttons and
// wheel. The file is text, one line a fact:
//
//   strevo-input 1
//   start 1798800000000        the virtual clock's start, milliseconds since 1970 UTC
//   size 1280 720              the window's drawable size
//   mouse 1                    whether a mouse was present
//   at 12 key down 26 119 0 0  frame, then the event: scancode, key, modifiers, repeat
//   at 40 move 640 360         the pointer's position
//   at 41 button down 1 640 360 1   button, position, clicks
//   at 52 wheel 0 -1
//   at 60 text 4b6974          the typed text's bytes in hex
//   frames 900                 the session's length
//   end <line>                 what the game's state was at the end (any number of lines)
//
// Plain data; parsing reports the first bad line and keeps nothing of a bad file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;
class Input;

struct InputRecording {
  struct Entry {
    int64_t frame = 0;
    std::shared_ptr<const SDL_Event> event;
  };

  int64_t start_unix_ms = 0;
  int width = 1280;
  int height = 720;
  bool mouse = true;
  int64_t frames = 0;
  std::vector<Entry> events;
  std::vector<std::string> end_state;

  // Whether a recording keeps events of this kind.
  static bool Keeps(const SDL_Event& event);
  // Adds the event if it is of a kind kept.
  void Add(int64_t frame, const SDL_Event& event);
  // The events of one frame, in the order they came; `next` walks the list from the start.
  std::vector<SDL_Event> At(int64_t frame, size_t& next) const;
  // Hands the events of one frame to the input, in the order they came; `next` as for `At`.
  void Feed(int64_t frame, size_t& next, Input& input) const;

  std::string Write() const;
  // Null with the line's number and what is wrong with it in `error`.
  static std::optional<InputRecording> Parse(std::string_view text, std::string& error);
};
