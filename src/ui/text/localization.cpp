/*
 * Keeps one table of texts for the current language and answers lookups from it after asking the
 * server's texts. Get, Exists and Language each run SetUp first, which settles the gamepad flag
 * and the language and then merges the language's files into the table; later calls pass straight
 * through while that table stands. SetLanguage and Reset both drop the table, but only SetLanguage
 * loads the next one at once. All calls share the one State, which has no lock.
 */
#include "ui/text/localization.h"

#include <chrono>
#include <filesystem>
#include <utility>

#include "core/device/system_tools.h"
#include "core/injector.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/runtime/resources.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile/achievement_extension.h"
#include "player/settings.h"
#include "ui/text/rtl_string_processor.h"

namespace {

// The achievements read their point texts in the player's language.
[[maybe_unused]] const bool kTellsTheAchievements = [] {
  AchievementExtension::LocalizedText = [](std::string_view key) { return Localize(key); };
  return true;
}();

// An empty optional means not settled yet. SetUp goes by the dictionary alone, so code that
// changes the language must also clear the dictionary.
struct State {
  std::optional<std::map<std::string, std::string, std::less<>>> dictionary;
  std::optional<::Language> language;
  std::optional<bool> gamepad;
  Localization::ServerTexts server;
  Event<> on_localize;
};

State& S() {
  static State s;
  return s;
}

// Only the pair \n is converted; other backslashes stay as written. A literal backslash followed
// by n cannot be written, since \\n gives a backslash and a line break.
std::string Unescape(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(line[i]);
    }
  }
  return out;
}

std::string FileOf(::Language language) {
  return "texts/Localization_" + std::string(LanguageName(language)) + ".txt";
}

using Table = std::map<std::string, std::string, std::less<>>;

// The language's main file and its feature files, each as it was read, with the file's own name.
std::optional<std::vector<std::pair<std::string, Table>>> ReadFiles(::Language language) {
  std::optional<std::string> main = Resources::LoadText(FileOf(language));
  if (!main) return std::nullopt;
  std::vector<std::pair<std::string, Table>> files;
  files.emplace_back(FileOf(language), Table{});
  Localization::Parse(*main, files.back().second, true);
  std::string folder = "texts/" + std::string(LanguageName(language));
  for (const std::string& path : Resources::List(folder, ".txt")) {
    if (auto text = Resources::LoadText(path)) {
      files.emplace_back(path, Table{});
      Localization::Parse(*text, files.back().second, false);
    }
  }
  return files;
}

// The dictionary is replaced only once the whole new table is built, so a failed load leaves the
// state as it was.
bool LoadFile(::Language language) {
  auto files = ReadFiles(language);
  if (!files) return false;
  // A right-to-left language's translated texts are readied for display once, as they are read;
  // a text left as the English one is not translated and stays as it is.
  Table english;
  if (IsRightToLeft(language)) {
    if (auto englishFiles = ReadFiles(::Language::English)) {
      for (auto& [path, file] : *englishFiles) {
        for (auto& [key, value] : file) english[key] = std::move(value);
      }
    }
  }
  Table table;
  for (auto& [path, file] : *files) {
    if (IsRightToLeft(language)) {
      // RTLStringProcessor lists its exception files by bare name, so the folder is cut off.
      const std::string name = std::filesystem::path(path).filename().string();
      for (auto& [key, value] : file) {
        auto it = english.find(key);
        RTLStringProcessor::FixRightToLeftLang(
            value, name, it == english.end() ? std::string_view() : it->second, language);
      }
    }
    // Files come in reading order, so a feature file's text replaces the main file's under the
    // same key.
    for (auto& [key, value] : file) table[key] = std::move(value);
  }
  S().dictionary = std::move(table);
  return true;
}

void SetUp() {
  State& s = S();
  if (s.dictionary) return;
  if (!s.gamepad) {
    bool pad = false;
    try {
      pad = DependencyInjector::Resolve<SystemTools>()->IsGamepadPresent();
    } catch (const std::exception& e) {
      Log::Warning(std::string("no system tools: ") + e.what());
    }
    // If resolving threw, the flag settles on false and the texts still load.
    s.gamepad = pad;
  }
  if (!s.language) s.language = Options::GetLanguage();
  [[maybe_unused]] auto started = std::chrono::steady_clock::now();
  bool ok = LoadFile(*s.language);
  if (!ok && *s.language != ::Language::English) {
    // The fallback changes the stored language too, so Language() reports English and server texts
    // are looked up for English.
    s.language = ::Language::English;
    ok = LoadFile(::Language::English);
  }
  s.on_localize.Fire();
#if STREVO_DEVELOPMENT
  // How long the texts took to load is a developer's figure.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  started)
                .count();
  Log::InfoFormat("{0} [{1}] -- took {2} ms -- {3} keys", ok ? "succeeded" : "failed",
                  std::string(LanguageName(*s.language)), static_cast<int64_t>(ms),
                  static_cast<int64_t>(ok ? s.dictionary->size() : 0));
#endif
}

std::optional<std::string> ServerText(::Language language, std::string_view key) {
  State& s = S();
  // An installed lookup has the last word: when it returns nothing, Settings is not asked.
  if (s.server) return s.server(language, key);
  // The root of local state keeps the texts the server sent; it is only asked once it
  // exists, so that reading a text never loads the settings file.
  if (!DependencyInjector::Has<Settings>()) return std::nullopt;
  std::string text;
  if (DependencyInjector::Resolve<Settings>()->TryGetLocalization(language, std::string(key),
                                                                  text)) {
    return text;
  }
  return std::nullopt;
}

std::optional<std::string> Lookup(std::string_view key) {
  State& s = S();
  if (s.language) {
    if (auto text = ServerText(*s.language, key)) return text;
  }
  if (s.dictionary) {
    auto it = s.dictionary->find(key);
    if (it != s.dictionary->end()) return it->second;
  }
  return std::nullopt;
}

}  // namespace

// Lines end with \n, \r or \r\n. Blank lines count as keys or values, so a stray one shifts the
// pairs after it, and a last key without a value is dropped. With a header, the lines Id, English,
// ok, OK give "KEY" = "English" and "ok" = "OK".
void Localization::Parse(std::string_view text,
                         std::map<std::string, std::string, std::less<>>& into, bool header) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || text[i] == '\r') {
      lines.push_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    std::string key = (header && i == 0) ? "KEY" : Unescape(lines[i]);
    into[key] = Unescape(lines[i + 1]);
  }
}

std::string Localization::Get(std::string_view key) {
  SetUp();
  State& s = S();
  // The whole lookup runs for the variant first, so a "-gamepad" text from the files wins over a
  // server text for the plain key.
  if (s.gamepad.value_or(false)) {
    std::string pad = std::string(key) + "-gamepad";
    if (auto text = Lookup(pad)) return *text;
  }
  if (auto text = Lookup(key)) return *text;
  Log::WarningFormat("Localization key not found '{0}' [{1}]", std::string(key),
                     std::string(LanguageName(s.language.value_or(::Language::English))));
  return std::string(key);
}

// Tests the key exactly as written and, unlike Get, does not try the "-gamepad" variant.
bool Localization::Exists(std::string_view key) {
  SetUp();
  return Lookup(key).has_value();
}

::Language Localization::Language() {
  SetUp();
  return *S().language;
}

void Localization::SetLanguage(::Language language) {
  State& s = S();
  if (s.language && *s.language == language) return;
  // SetUp returns early while a table exists, so the old one has to go first.
  s.dictionary.reset();
  s.language = language;
  SetUp();
}

// Persian must stay the last value and the numbering must have no gaps. ParseServerLocalization
// finds a language's column by its place in this list, so the order matters there too.
std::vector<std::string> Localization::KnownLanguages() {
  std::vector<std::string> out;
  for (int i = 0; i <= static_cast<int>(::Language::Persian); ++i) {
    out.emplace_back(LanguageName(static_cast<::Language>(i)));
  }
  return out;
}

void Localization::SetServerTexts(ServerTexts lookup) {
  S().server = std::move(lookup);
}

Event<>& Localization::OnLocalize() {
  return S().on_localize;
}

// The server lookup and the listeners stay; the next lookup loads a table again.
void Localization::Reset() {
  State& s = S();
  s.dictionary.reset();
  s.language.reset();
  s.gamepad.reset();
}

void Localization::SetGamepadForTests(std::optional<bool> gamepad) {
  S().gamepad = gamepad;
}
