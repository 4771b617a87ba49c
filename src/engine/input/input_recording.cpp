/*
 * Writes SDL input events as lines of text and turns such lines back into events for a replay.
 * EventText and ParseEvent are the two halves of the format and must change together. Add sends a
 * kept event through both, so that the list holds what a later read of the file would give. Write
 * prints the list and Parse rebuilds it. At and Feed walk it with a cursor that the caller owns,
 * which relies on frames that never go down.
 */
#include "engine/input/input_recording.h"

#include <fmt/format.h>

#include <charconv>
#include <cstring>
#include <sstream>

#include <SDL2/SDL_events.h>

#include "engine/input/input.h"

namespace {

constexpr std::string_view kMagic = "strevo-input 1";

// Runs of spaces count as one separator; tabs do not separate. The words are views into the line,
// which must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// The whole word must be used up, since from_chars alone would take "12x" as 12. In that case out
// has been written although the result is false, so callers must not use it after a failure.
template <class T>
bool Number(std::string_view text, T& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// Two digits make one byte: "4b69" gives the bytes 0x4b and 0x69. An odd length is refused, and so
// is "4g", where from_chars stops after one digit.
bool Hex(std::string_view text, std::string& out) {
  if (text.size() % 2) return false;
  out.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
    if (error != std::errc() || end != text.data() + i + 2) return false;
    out += static_cast<char>(value);
  }
  return true;
}

// The event of the words after "at FRAME"; false for a kind or a field that is not right.
bool ParseEvent(const std::vector<std::string_view>& w, SDL_Event& e) {
  // Fields that the text does not carry, such as the timestamp, the window and the relative
  // motion, stay 0.
  e = SDL_Event{};
  // Needs at least three words, which both callers provide.
  const std::string_view kind = w[2];
  const size_t n = w.size();
  if (kind == "key" && n == 8) {
    e.type = w[3] == "down" ? SDL_KEYDOWN : w[3] == "up" ? SDL_KEYUP : 0;
    int scancode = 0, sym = 0, mod = 0, repeat = 0;
    if (!e.type || !Number(w[4], scancode) || !Number(w[5], sym) || !Number(w[6], mod) ||
        !Number(w[7], repeat) || scancode < 0 || scancode >= SDL_NUM_SCANCODES)
      return false;
    e.key.state = e.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    e.key.keysym.sym = sym;
    e.key.keysym.mod = static_cast<Uint16>(mod);
    e.key.repeat = static_cast<Uint8>(repeat != 0);
    return true;
  }
  if (kind == "move" && n == 5) {
    e.type = SDL_MOUSEMOTION;
    return Number(w[3], e.motion.x) && Number(w[4], e.motion.y);
  }
  if (kind == "button" && n == 8) {
    e.type = w[3] == "down" ? SDL_MOUSEBUTTONDOWN : w[3] == "up" ? SDL_MOUSEBUTTONUP : 0;
    int button = 0, clicks = 0;
    if (!e.type || !Number(w[4], button) || !Number(w[5], e.button.x) ||
        !Number(w[6], e.button.y) || !Number(w[7], clicks) || button < 1 || button > 255 ||
        clicks < 0 || clicks > 255)
      return false;
    e.button.button = static_cast<Uint8>(button);
    e.button.clicks = static_cast<Uint8>(clicks);
    e.button.state = e.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return true;
  }
  if (kind == "wheel" && n == 5) {
    e.type = SDL_MOUSEWHEEL;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    if (!Number(w[3], e.wheel.preciseX) || !Number(w[4], e.wheel.preciseY)) return false;
    // The whole steps are cut toward 0 from the precise ones: 0.5 gives 0 and -1.5 gives -1.
    e.wheel.x = static_cast<Sint32>(e.wheel.preciseX);
    e.wheel.y = static_cast<Sint32>(e.wheel.preciseY);
    return true;
  }
  if (kind == "text" && n == 4) {
    e.type = SDL_TEXTINPUT;
    std::string text;
    // The text must leave room for its closing zero, which is already there because e was cleared.
    // EventText reads up to that zero.
    if (!Hex(w[3], text) || text.empty() || text.size() >= sizeof(e.text.text)) return false;
    std::memcpy(e.text.text, text.data(), text.size());
    return true;
  }
  return false;
}

std::string EventText(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return fmt::format("key {} {} {} {} {}", e.type == SDL_KEYDOWN ? "down" : "up",
                         int(e.key.keysym.scancode), int(e.key.keysym.sym), int(e.key.keysym.mod),
                         e.key.repeat ? 1 : 0);
    case SDL_MOUSEMOTION:
      return fmt::format("move {} {}", e.motion.x, e.motion.y);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return fmt::format("button {} {} {} {} {}", e.type == SDL_MOUSEBUTTONDOWN ? "down" : "up",
                         int(e.button.button), e.button.x, e.button.y, int(e.button.clicks));
    case SDL_MOUSEWHEEL: {
      // A flipped wheel is written as the scroll the player meant.
      const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      // fmt prints a float as the shortest text that reads back to the same value, so the file
      // loses no precision. A flipped step of 1 is written as -1, and ParseEvent can then mark the
      // wheel as normal.
      return fmt::format("wheel {} {}", e.wheel.preciseX * sign, e.wheel.preciseY * sign);
    }
    case SDL_TEXTINPUT: {
      std::string hex;
      for (const char* c = e.text.text; *c; ++c)
        hex += fmt::format("{:02x}", static_cast<unsigned char>(*c));
      return "text " + hex;
    }
    default:
      return {};
  }
}

}  // namespace

// A kind let through here needs a case in EventText and in ParseEvent; without the first, Add
// would hand ParseEvent too few words.
bool InputRecording::Keeps(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return true;
    case SDL_MOUSEMOTION:
      // SDL marks the mouse events it makes out of touches with this id, and those are not kept.
      return e.motion.which != SDL_TOUCH_MOUSEID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return e.button.which != SDL_TOUCH_MOUSEID;
    case SDL_MOUSEWHEEL:
      return e.wheel.which != SDL_TOUCH_MOUSEID;
    default:
      return false;
  }
}

void InputRecording::Add(int64_t frame, const SDL_Event& event) {
  if (!Keeps(event)) return;
  // Kept as the file will give it back, so that a recording and its replay hand the game
  // exactly the same fields.
  SDL_Event copy{};
  // ParseEvent looks at the third word onward, so the frame given here has no effect.
  std::vector<std::string_view> words{"at", "0"};
  // Held in a variable because the words are views into it.
  const std::string text = EventText(event);
  for (std::string_view w : Words(text)) words.push_back(w);
  // Text that does not read back is dropped. Empty typed text, for example, leaves the lone word
  // "text", which ParseEvent refuses.
  if (!ParseEvent(words, copy)) return;
  events.push_back({frame, std::make_shared<const SDL_Event>(copy)});
}

// The caller starts next at 0 and keeps it between calls. With events at frames 12, 12 and 40,
// frame 12 returns two and leaves next at 2; frame 45 then returns the one from 40, so skipped
// frames delay events but do not lose them.
std::vector<SDL_Event> InputRecording::At(int64_t frame, size_t& next) const {
  std::vector<SDL_Event> out;
  while (next < events.size() && events[next].frame <= frame) out.push_back(*events[next++].event);
  return out;
}

void InputRecording::Feed(int64_t frame, size_t& next, Input& input) const {
  for (const SDL_Event& e : At(frame, next)) input.HandleEvent(e);
}

// The frames line follows the events because Parse takes no event after it, and reads its absence
// as a recording cut short. An entry of end_state must hold no line break, or its remainder would
// be read as a line of its own.
std::string InputRecording::Write() const {
  std::string out = std::string(kMagic) + "\n";
  out +=
      fmt::format("start {}\nsize {} {}\nmouse {}\n", start_unix_ms, width, height, mouse ? 1 : 0);
  for (const Entry& e : events) out += fmt::format("at {} {}\n", e.frame, EventText(*e.event));
  out += fmt::format("frames {}\n", frames);
  for (const std::string& line : end_state) out += "end " + line + "\n";
  return out;
}

std::optional<InputRecording> InputRecording::Parse(std::string_view text, std::string& error) {
  InputRecording r;
  int number = 0;
  bool magic = false, sawFrames = false;
  int64_t lastFrame = 0;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    auto fail = [&](const std::string& what) {
      error = fmt::format("line {}: {}", number, what);
      return std::nullopt;
    };
    if (!magic) {
      if (line != kMagic) return fail("not an input recording");
      magic = true;
      continue;
    }
    // Checked before the split into words, so that the rest of the line keeps its spacing.
    if (line.substr(0, 4) == "end ") {
      r.end_state.emplace_back(line.substr(4));
      continue;
    }
    const auto w = Words(line);
    if (w.empty()) continue;
    // A line with a known first word but unfit values falls through to the last fail. Values it
    // has already stored do not matter, because r is then dropped.
    if (w[0] == "start" && w.size() == 2 && Number(w[1], r.start_unix_ms)) continue;
    if (w[0] == "size" && w.size() == 3 && Number(w[1], r.width) && Number(w[2], r.height) &&
        r.width >= 320 && r.height >= 240 && r.width <= 16384 && r.height <= 16384)
      continue;
    if (w[0] == "mouse" && w.size() == 2 && (w[1] == "0" || w[1] == "1")) {
      r.mouse = w[1] == "1";
      continue;
    }
    // The length may equal the last event's frame. As lastFrame starts at 0, a negative length is
    // refused too.
    if (w[0] == "frames" && w.size() == 2 && Number(w[1], r.frames) && r.frames >= lastFrame) {
      sawFrames = true;
      continue;
    }
    if (w[0] == "at" && w.size() >= 3 && !sawFrames) {
      int64_t frame = 0;
      if (!Number(w[1], frame) || frame < lastFrame) return fail("a frame out of order");
      SDL_Event e;
      if (!ParseEvent(w, e)) return fail("an event that cannot be read");
      r.events.push_back({frame, std::make_shared<const SDL_Event>(e)});
      lastFrame = frame;
      continue;
    }
    return fail("'" + std::string(line.substr(0, 40)) + "' cannot be read");
  }
  if (!magic) {
    error = "line 1: not an input recording";
    return std::nullopt;
  }
  if (!sawFrames) {
    error = "no 'frames' line: the recording was cut short";
    return std::nullopt;
  }
  return r;
}
