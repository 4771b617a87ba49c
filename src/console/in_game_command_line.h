// A typed command line for testers: a panel with an input field, the registered commands whose
// names hold the typed word as suggestions under it, and a feedback line. A command is a name, a
// description and a callback whose parameters are read from the typed words after the name
// (whole numbers, numbers, true or false, words); Return runs what was typed, a suggestion runs
// its command. Escape closes the panel; two fingers held on the screen open or close it, and again
// every further second.
//
// The game ships it switched off: the component takes its object away as soon as it is created,
// so nothing is shown and `RegisterCmd` and `Feedback` do nothing. A template that sets `keep`
// makes a live one (one at a time). Main thread only.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"

class SceneObject;
class UiButton;
class UiInputField;
class UiText;

// A typed word that does not read as its parameter's type.
struct CommandArgumentFormatError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};
// A typed number outside its parameter's range.
struct CommandArgumentOverflowError : std::out_of_range {
  using std::out_of_range::out_of_range;
};

namespace command_line {
// The standard readings of a typed word; each throws one of the errors above.
template <class T>
T Parse(const std::string& word);
template <>
int Parse<int>(const std::string& word);
template <>
int64_t Parse<int64_t>(const std::string& word);
template <>
float Parse<float>(const std::string& word);
template <>
double Parse<double>(const std::string& word);
template <>
bool Parse<bool>(const std::string& word);
template <>
std::string Parse<std::string>(const std::string& word);

// A parameter type's name as a command's description gives it: "int", "long", "float",
// "double", "bool", "string".
template <class T>
std::string TypeName();
template <>
std::string TypeName<int>();
template <>
std::string TypeName<int64_t>();
template <>
std::string TypeName<float>();
template <>
std::string TypeName<double>();
template <>
std::string TypeName<bool>();
template <>
std::string TypeName<std::string>();
}  // namespace command_line

class InGameCommandLine : public Component {
  REFLECTED;

 public:
  enum class FeedbackType { Info = 0, Error = 1 };

  struct RegisteredCommand {
    std::string Id;
    std::string Description;
    // The parameters' type names, in order.
    std::vector<std::string> ArgumentTypes;
    // Reads the words as the parameters and calls the command.
    std::function<void(const std::vector<std::string>&)> Method;
  };

  static constexpr float kFeedbackSeconds = 3;

  // Set from the template: the panel, its input field, the row that suggestions are made from
  // (with texts "title" and "description" and a button), the rows' container and the feedback.
  Ref<SceneObject> consolePanel, cmdLineSuggestionTemplate, cmdLineSuggestionsContainer;
  Ref<UiInputField> cmdInputField;
  Ref<UiText> consoleOutputText;
  bool keep = false;  // whether the component stays when it is created

  // The live command line, or null (always null in the shipped game).
  static InGameCommandLine* Instance() { return _instance; }

  // Registers a command. Without a live command line nothing happens; a name already registered
  // (names are compared without regard to case) keeps its first command, with a warning; an
  // empty callback is refused with an error.
  template <class... A>
  static void RegisterCmd(const std::string& name, const std::string& description,
                          Callback<A...> method) {
    if (!_instance) return;
    RegisteredCommand command{
        name, description, {command_line::TypeName<std::decay_t<A>>()...}, nullptr};
    if (method) {
      command.Method = [method](const std::vector<std::string>& words) {
        Call(method, words, std::index_sequence_for<A...>{});
      };
    }
    _instance->Register(std::move(command));
  }
  // Shows a message on the live command line for 3 seconds.
  static void Feedback(const std::string& message, FeedbackType type);

  void ExecuteCurrentInput();
  void OnCmdInputChanged(std::string text);
  void DisplayFeedback(std::string message, FeedbackType type, float seconds);

  bool ConsoleOpen() const { return consoleOpen_; }
  const std::string& Input() const { return input_; }
  const std::vector<RegisteredCommand*>& CurrentSuggestions() const { return currentSuggestions_; }
  // The suggestion rows made so far, in creation order.
  const std::vector<Ref<SceneObject>>& SuggestionRows() const { return rows_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  template <class... A, size_t... I>
  static void Call(const Callback<A...>& method, const std::vector<std::string>& words,
                   std::index_sequence<I...>) {
    method.Fire(command_line::Parse<std::decay_t<A>>(words[I])...);
  }

  void Register(RegisteredCommand command);
  void TogglePanel();
  void HideSuggestions();
  SceneObject* TakeRow();
  [[nodiscard]] Routine ShowFeedback(std::string message, FeedbackType type, float seconds);

  static InGameCommandLine* _instance;
  RegisteredCommand* Find(std::string_view name);

  std::deque<RegisteredCommand> commands_;  // in registration order
  std::vector<RegisteredCommand*> currentSuggestions_;
  std::vector<Ref<SceneObject>> rows_;
  std::string input_;
  bool consoleOpen_ = false;
  bool touchStarted_ = false;
  double lastTouchTime_ = 0;
};

// The game's registration of its commands on the command line. Like the command line, it takes
// its object away when it starts.
class CommandLineRegistry : public Component {
  REFLECTED;

 public:
  void Start() override;
};
