/*
 * A session is made in one of two modes, fixed at creation by replaying_, and is settled by
 * Finish. While recording, Seen adds events to recording_ and Feed does nothing; while replaying,
 * it is the other way round. Both modes end by describing the profile through ProfileState: a
 * recording stores those lines and writes the file, a replay compares its own lines with the
 * stored ones.
 */
#include "app/input_session.h"

#include <fmt/format.h>

#include <map>

#include "core/injector.h"
#include "core/log.h"
#include "engine/input/input.h"
#include "platform/atomic_file.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/rules/race_state_hash.h"
#include "wire/Profile.h"
#include "wire/codec.h"

// Nothing is written to the path here, so a session that never reaches Finish leaves no recording.
std::unique_ptr<InputSession> InputSession::Record(std::string path, int64_t start_unix_ms,
                                                   int width, int height) {
  auto session = std::make_unique<InputSession>();
  session->path_ = std::move(path);
  session->recording_.start_unix_ms = start_unix_ms;
  session->recording_.width = width;
  session->recording_.height = height;
  return session;
}

std::unique_ptr<InputSession> InputSession::Replay(const std::string& path, std::string& error) {
  std::optional<std::string> text;
  try {
    text = platform::ReadWholeFile(path);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
  // The test is on the optional, not on the text: an empty text still goes to Parse, which decides
  // whether it is a recording.
  if (!text) {
    error = "there is no recording " + path;
    return nullptr;
  }
  std::string why;
  std::optional<InputRecording> recording = InputRecording::Parse(*text, why);
  if (!recording) {
    error = path + ", " + why;
    return nullptr;
  }
  auto session = std::make_unique<InputSession>();
  session->path_ = path;
  session->recording_ = std::move(*recording);
  session->replaying_ = true;
  return session;
}

void InputSession::Seen(int64_t frame, const SDL_Event& event) {
  if (!replaying_) recording_.Add(frame, event);
}

void InputSession::Feed(int64_t frame, Input& input) {
  if (!replaying_) return;
  recording_.Feed(frame, next_, input);
}

std::vector<std::string> InputSession::ProfileState() {
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (!profile) return {"no profile"};
  // One line each, whatever a name holds.
  std::string name;
  // Reading the bytes as unsigned keeps those above 0x7f, such as the parts of a UTF-8 letter,
  // from comparing as negative and being escaped. A line feed becomes the four characters \x0a.
  for (unsigned char c : profile->Username()) {
    if (c < 0x20 || c == 0x7f)
      name += fmt::format("\\x{:02x}", c);
    else
      name += static_cast<char>(c);
  }
  std::vector<std::string> state{"username " + name, fmt::format("funds {}", profile->Funds()),
                                 fmt::format("gold {}", profile->PremiumFunds())};
  // Every field of the profile record by the hash of its bytes as the settings file would hold
  // them: a field the game gains later is left out of an older recording's comparison, while
  // any change to one it has fails it.
  const Ptr<wire::Profile>& record = profile->Thrift();
  for (std::string_view field : record->FieldNames()) {
    // A fresh record for each field keeps the other fields' values out of the hash, so a
    // difference names the field that changed.
    auto alone = New<wire::Profile>();
    alone->SetField(field, record->GetField(field));
    RaceStateHash hash;
    for (uint8_t b : wire::Encode(*alone)) hash.Add(b);
    state.push_back(fmt::format("field {} {:016x}", field, hash.Value()));
  }
  return state;
}

namespace {

// A line's key: "field NAME" for a field's line, else its first word.
std::string KeyOf(const std::string& line) {
  // "funds 500" gives "funds" and "field gold 1f" gives "field gold", so a field never shares a
  // key with the summary line of the same name. Without a blank, find gives npos and the whole
  // line is the key.
  size_t space = line.find(' ');
  if (line.rfind("field ", 0) == 0) space = line.find(' ', space + 1);
  return line.substr(0, space);
}

}  // namespace

int InputSession::Finish(int64_t frames) {
  std::vector<std::string> state = ProfileState();
  if (!replaying_) {
    // The frame count and the end state must be in place before Write turns the recording into
    // text.
    recording_.frames = frames;
    recording_.end_state = std::move(state);
    try {
      platform::WriteFileAtomically(path_, recording_.Write());
    } catch (const std::exception& e) {
      Log::Error(std::string("The input recording could not be written: ") + e.what());
      return 1;
    }
    Log::ReleaseInfo(fmt::format("Recorded {} input events over {} frames in {}",
                                 recording_.events.size(), frames, path_));
    return 0;
  }
  // A replay cut short fails without comparing profiles, since its profile belongs to an earlier
  // frame than the recorded one.
  if (frames < recording_.frames) {
    Log::Error(fmt::format("The replay of {} stopped after {} of its {} frames", path_, frames,
                           recording_.frames));
    return 1;
  }
  std::map<std::string, std::string> replayed;
  for (const std::string& line : state) replayed[KeyOf(line)] = line;
  std::string diff;
  // Only recorded lines are looked up, by key and not by position. Recorded "funds 500" against
  // replayed "funds 450" reports both lines, and a key the replay lacks is shown as "(none)".
  for (const std::string& want : recording_.end_state) {
    auto found = replayed.find(KeyOf(want));
    const std::string got = found == replayed.end() ? "(none)" : found->second;
    if (want != got) diff += "\n  recorded: " + want + "\n  replayed: " + got;
  }
  if (diff.empty()) {
    Log::ReleaseInfo("The replay of " + path_ + " ended with the profile as recorded");
    return 0;
  }
  Log::Error("The replay of " + path_ + " ended with another profile:" + diff);
  return 1;
}
