/*
 * Splits typed text at spaces, finds the command named by the first word without regard to case,
 * and hands the remaining words to its callback, which parses them by type and throws when one
 * does not fit. Edits of the field arrive in OnCmdInputChanged, which keeps the text and rebuilds
 * the suggestion rows; ExecuteCurrentInput works from that kept text, not from the field. Awake
 * must have published the live instance before registration or feedback has an effect. Suggestion
 * rows form a pool: they are hidden and taken again instead of being destroyed.
 */
#include "console/in_game_command_line.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <typeinfo>

#include "core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/type_name.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_text.h"
#include "ui/ui_extensions.h"

REFLECT(InGameCommandLine, Component, FIELD(consolePanel), FIELD(cmdLineSuggestionTemplate),
        FIELD(cmdLineSuggestionsContainer), FIELD(cmdInputField), FIELD(consoleOutputText),
        FIELD(keep), METHOD(ExecuteCurrentInput));
REFLECT(CommandLineRegistry, Component);

InGameCommandLine* InGameCommandLine::_instance = nullptr;

namespace {

constexpr UiColor kErrorColor{0xFF0000FF};  // (1, 0, 0, 1)
constexpr UiColor kInfoColor{0x00AFFFFF};   // "#00AFFF"

std::string Lower(std::string_view text) {
  std::string out(text);
  // A plain char can be negative, and std::tolower is undefined for such values, so the byte goes
  // in as unsigned.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    // A missing space gives npos, which the clamp turns into the end of the text. Repeated spaces
    // give no empty words: "  give  5" becomes {"give", "5"}.
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) out.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

template <class T>
T ParseNumber(const std::string& word, const char* what) {
  std::string_view digits = word;
  // std::from_chars takes a minus but no plus, so one leading plus is dropped: "+5" reads as 5.
  // "+-5" keeps its plus and is refused below, as is a lone "+".
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
  T value{};
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::result_out_of_range)
    throw CommandArgumentOverflowError("'" + word + "' is out of range for " + what);
  // The whole word must be used up: "12x" parses 12 but stops at the x, and "1.5" read as a whole
  // number stops at the point, so both are refused.
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
    throw CommandArgumentFormatError("'" + word + "' is not " + what);
  return value;
}

}  // namespace

namespace command_line {

template <>
int Parse<int>(const std::string& word) {
  return ParseNumber<int>(word, "a whole number");
}
template <>
int64_t Parse<int64_t>(const std::string& word) {
  return ParseNumber<int64_t>(word, "a whole number");
}
template <>
float Parse<float>(const std::string& word) {
  return ParseNumber<float>(word, "a number");
}
template <>
double Parse<double>(const std::string& word) {
  return ParseNumber<double>(word, "a number");
}
template <>
bool Parse<bool>(const std::string& word) {
  const std::string lower = Lower(word);
  if (lower == "true") return true;
  if (lower == "false") return false;
  throw CommandArgumentFormatError("'" + word + "' is neither true nor false");
}
template <>
std::string Parse<std::string>(const std::string& word) {
  return word;
}

template <>
std::string TypeName<int>() {
  return "int";
}
template <>
std::string TypeName<int64_t>() {
  return "long";
}
template <>
std::string TypeName<float>() {
  return "float";
}
template <>
std::string TypeName<double>() {
  return "double";
}
template <>
std::string TypeName<bool>() {
  return "bool";
}
template <>
std::string TypeName<std::string>() {
  return "string";
}

}  // namespace command_line

void InGameCommandLine::Awake() {
  if (!keep) {
    Destroy(GameObject());
    return;
  }
  _instance = this;
  consolePanel->SetActive(false);
  cmdLineSuggestionTemplate->SetActive(false);
  consoleOutputText->GameObject()->SetActive(false);
  if (UiInputField* field = cmdInputField.get()) {
    field->changed += {this, &InGameCommandLine::OnCmdInputChanged};
    // The submitted text is ignored because the changed handler has already stored it in input_.
    field->submitted += {this, [this](std::string) { ExecuteCurrentInput(); }};
  }
}

void InGameCommandLine::OnDestroy() {
  // A later live component may have replaced this one in _instance; its entry must survive this
  // one's end.
  if (_instance == this) _instance = nullptr;
}

void InGameCommandLine::Update() {
  ::Input* in = ::Input::Current();
  if (!in) return;
  if (consoleOpen_ && in->GetKeyDown(Key::Escape)) TogglePanel();
  // Lifting a finger or adding a third ends the hold, so the next two-finger touch is timed from
  // its own start.
  if (in->TouchCount() != 2) {
    touchStarted_ = false;
    return;
  }
  const double now = Runtime::Current() ? Runtime::Current()->Time() : 0;
  if (!touchStarted_) {
    touchStarted_ = true;
    // Holds the start of the touch at first and the time of the last toggle afterwards. Fingers
    // down at 10.0 toggle the panel just after 11.0, then again about a second later.
    lastTouchTime_ = now;
  } else if (now - lastTouchTime_ > 1) {
    TogglePanel();
    input_.clear();
    lastTouchTime_ = now;
  }
}

void InGameCommandLine::TogglePanel() {
  consoleOpen_ = !consoleOpen_;
  consolePanel->SetActive(consoleOpen_);
  if (!consoleOpen_) HideSuggestions();
  // Typing goes into the field as soon as the panel is up.
  if (UiEventSystem* events = UiEventSystem::Current(); events && consoleOpen_ && cmdInputField)
    events->SetSelected(cmdInputField->GameObject());
}

void InGameCommandLine::Register(RegisteredCommand command) {
  if (Find(command.Id)) {
    Log::Warning("InGameConsole: Command '" + command.Id + "' is already registered.s");
    return;
  }
  if (!command.Method) {
    Log::Error("InGameConsole: Command '" + command.Id + "' has a null method reference.");
    return;
  }
  // push_back on a deque leaves references to existing elements valid, so the command pointers in
  // currentSuggestions_ survive later registrations. A vector could move the commands and break
  // them.
  commands_.push_back(std::move(command));
}

InGameCommandLine::RegisteredCommand* InGameCommandLine::Find(std::string_view name) {
  const std::string lower = Lower(name);
  for (RegisteredCommand& command : commands_)
    if (Lower(command.Id) == lower) return &command;
  return nullptr;
}

void InGameCommandLine::Feedback(const std::string& message, FeedbackType type) {
  if (_instance) _instance->DisplayFeedback(message, type, kFeedbackSeconds);
}

void InGameCommandLine::ExecuteCurrentInput() {
  const std::vector<std::string> words = Words(input_);
  if (words.empty()) {
    Log::Warning("InGameConsole: No command entered.");
    return;
  }
  const std::string& name = words.front();
  RegisteredCommand* command = Find(name);
  if (!command) {
    Log::Warning("InGameConsole: Unknown command '" + name + "'.");
    Feedback("Unknown command '" + name + "'.", FeedbackType::Error);
    return;
  }
  const std::vector<std::string> arguments(words.begin() + 1, words.end());
  // The callback indexes the words by parameter position without a bounds check, so the count has
  // to match before it is called.
  if (arguments.size() != command->ArgumentTypes.size()) {
    Feedback(Format("'{0}' expects {1} argument(s) but received {2}.", name,
                    command->ArgumentTypes.size(), arguments.size()),
             FeedbackType::Error);
    return;
  }
  try {
    // Parsing happens inside this call, before the command itself is fired. A bad word therefore
    // ends in the same handler as an exception from the command, and the command has not run.
    command->Method(arguments);
  } catch (const std::exception& e) {
    Log::ErrorFormat("InGameConsole: Error executing '{0}': {1}", name, ExceptionText(e));
    Feedback("Erro when executing command " + DemangledName(typeid(e)), FeedbackType::Error);
    return;
  }
  Feedback("Executed '" + name + "'.", FeedbackType::Info);
}

void InGameCommandLine::OnCmdInputChanged(std::string text) {
  input_ = std::move(text);
  currentSuggestions_.clear();
  const std::vector<std::string> words = Words(input_);
  if (!words.empty()) {
    const std::string word = Lower(words.front());
    // Matches the first word anywhere in the name, so "lob" would suggest a command called
    // "LoadLobby". Words typed after it do not narrow the list.
    for (RegisteredCommand& command : commands_)
      if (Lower(command.Id).find(word) != std::string::npos)
        currentSuggestions_.push_back(&command);
  }
  // TakeRow treats a hidden row as free, so the old rows must be hidden before new ones are taken.
  HideSuggestions();
  for (RegisteredCommand* command : currentSuggestions_) {
    SceneObject* row = TakeRow();
    if (!row) break;
    if (auto* title = row->Find("title"); title && title->GetComponent<UiText>())
      title->GetComponent<UiText>()->SetText(command->Id);
    if (auto* description = row->Find("description");
        description && description->GetComponent<UiText>())
      description->GetComponent<UiText>()->SetText(command->Description);
    UiButton* button = row->GetComponentInChildren<UiButton>();
    if (!button) continue;
    // A reused row answers for the command it shows now.
    button->clicked.Clear();
    UIExtensions::ListenClick(*button, {this, [this, id = command->Id] {
                                          cmdInputField->SetText(id);
                                          // Set directly, so that the run below does not depend on
                                          // SetText raising the changed event.
                                          input_ = id;
                                          ExecuteCurrentInput();
                                          HideSuggestions();
                                        }});
  }
}

void InGameCommandLine::HideSuggestions() {
  for (Ref<SceneObject>& row : rows_)
    if (row) row->SetActive(false);
}

SceneObject* InGameCommandLine::TakeRow() {
  for (Ref<SceneObject>& row : rows_) {
    if (row && !row->ActiveSelf()) {
      row->SetActive(true);
      return row.get();
    }
  }
  if (!cmdLineSuggestionTemplate || !cmdLineSuggestionsContainer) return nullptr;
  Ptr<SceneObject> made =
      Instantiate(*cmdLineSuggestionTemplate, cmdLineSuggestionsContainer.get());
  if (!made) return nullptr;
  made->SetName("cmdLineSuggestion_" + std::to_string(rows_.size()));
  // Awake switched the template off, so the copy is switched on explicitly. It joins the pool
  // under its index, the first being "cmdLineSuggestion_0".
  made->SetActive(true);
  rows_.emplace_back(made.get());
  return made.get();
}

void InGameCommandLine::DisplayFeedback(std::string message, FeedbackType type, float seconds) {
  // Ends the previous message's timer. Otherwise a message shown at 0 s would, at 3 s, hide one
  // that replaced it at 2 s and is due to stay until 5 s.
  StopAllRoutines();
  StartRoutine(ShowFeedback(std::move(message), type, seconds));
}

Routine InGameCommandLine::ShowFeedback(std::string message, FeedbackType type, float seconds) {
  UiText* text = consoleOutputText.get();
  if (!text) co_return;
  text->SetText(std::move(message));
  text->SetColor(type == FeedbackType::Error ? kErrorColor : kInfoColor);
  text->GameObject()->SetActive(true);
  // Real time: the console can pause the game, and its answer must still go away.
  co_await RealSeconds{seconds};
  consoleOutputText->GameObject()->SetActive(false);
}

void CommandLineRegistry::Start() {
  Destroy(GameObject());
}
