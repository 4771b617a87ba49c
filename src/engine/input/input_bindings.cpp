/*
 * Turns the text of a YAML bindings file into an InputBindings value and refuses names it does not
 * know. Load reads the file and hands its text to Parse, which walks the sections and passes their
 * nodes to a Reader for conversion. Reader holds just the file name, so that its errors can say
 * which file and line they concern. The first error ends the parse with an exception, and the
 * half-filled result is dropped. Find is both the duplicate check during parsing and the public
 * lookup.
 */
#include "engine/input/input_bindings.h"

#include <yaml-cpp/yaml.h>

#include <fstream>
#include <sstream>

namespace {

// One row of a table from the file's spelling to the enum value. The tables leave out None and
// Count, so a file cannot name either.
template <typename T>
struct Named {
  std::string_view name;
  T value;
};

constexpr Named<PadAxis> kPadAxes[] = {
    {"left x", PadAxis::LeftX},
    {"left y", PadAxis::LeftY},
    {"right x", PadAxis::RightX},
    {"right y", PadAxis::RightY},
    {"left trigger", PadAxis::LeftTrigger},
    {"right trigger", PadAxis::RightTrigger},
};
constexpr Named<MouseAxis> kMouseAxes[] = {
    {"x", MouseAxis::X}, {"y", MouseAxis::Y}, {"wheel", MouseAxis::Wheel}};
constexpr Named<PadButton> kPadButtons[] = {
    {"a", PadButton::A},
    {"b", PadButton::B},
    {"x", PadButton::X},
    {"y", PadButton::Y},
    {"back", PadButton::Back},
    {"guide", PadButton::Guide},
    {"start", PadButton::Start},
    {"left stick", PadButton::LeftStick},
    {"right stick", PadButton::RightStick},
    {"left shoulder", PadButton::LeftShoulder},
    {"right shoulder", PadButton::RightShoulder},
    {"dpad up", PadButton::DpadUp},
    {"dpad down", PadButton::DpadDown},
    {"dpad left", PadButton::DpadLeft},
    {"dpad right", PadButton::DpadRight},
};

class Reader {
 public:
  explicit Reader(std::string_view file) : file_(file) {}

  // yaml-cpp counts lines from 0, hence the + 1. A node without a position has a negative line,
  // and the message then carries the file name alone. Being noreturn lets callers such as Lookup
  // end without a return value.
  [[noreturn]] void Fail(const YAML::Node& node, const std::string& what) const {
    std::ostringstream out;
    out << file_;
    if (node.Mark().line >= 0) out << ':' << node.Mark().line + 1;
    out << ": " << what;
    throw InputBindingsError(out.str());
  }

  template <typename T, size_t N>
  T Lookup(const YAML::Node& node, const Named<T> (&table)[N], std::string_view kind) const {
    auto text = Scalar(node);
    for (const auto& entry : table)
      if (entry.name == text) return entry.value;
    Fail(node, "unknown " + std::string(kind) + " \"" + text + "\"");
  }

  std::string Scalar(const YAML::Node& node) const {
    if (!node.IsScalar()) Fail(node, "a single value is expected here");
    return node.Scalar();
  }

  // A list or a map fails the conversion too. Scalar then throws its own message while the text
  // for Fail is still being built.
  float Number(const YAML::Node& node) const {
    try {
      return node.as<float>();
    } catch (const YAML::Exception&) {
      Fail(node, "a number is expected, found \"" + Scalar(node) + "\"");
    }
  }

  bool Flag(const YAML::Node& node) const {
    try {
      return node.as<bool>();
    } catch (const YAML::Exception&) {
      Fail(node, "true or false is expected, found \"" + Scalar(node) + "\"");
    }
  }

  std::vector<Key> Keys(const YAML::Node& node) const {
    std::vector<Key> keys;
    auto add = [&](const YAML::Node& item) {
      Key key = KeyFromName(Scalar(item));
      // KeyFromName answers None for an unknown name, which must not enter the binding as if it
      // were a key.
      if (key == Key::None) Fail(item, "unknown key \"" + item.Scalar() + "\"");
      keys.push_back(key);
    };
    // A single key may be written without a list, so a plain value gives a list of one.
    if (node.IsSequence()) {
      for (const auto& item : node) add(item);
    } else {
      add(node);
    }
    return keys;
  }

  // Starts from the defaults of AxisBinding, so a setting left out keeps its default, such as 0.19
  // for dead. An unknown setting is an error, because a misspelt one would otherwise leave the
  // default in place unnoticed.
  AxisBinding Axis(const YAML::Node& node) const {
    if (!node.IsMap()) Fail(node, "an axis is a map of its settings");
    AxisBinding axis;
    for (const auto& field : node) {
      auto key = field.first.Scalar();
      const auto& value = field.second;
      if (key == "name")
        axis.name = Scalar(value);
      else if (key == "positive")
        axis.positive = Keys(value);
      else if (key == "negative")
        axis.negative = Keys(value);
      else if (key == "sensitivity")
        axis.sensitivity = Number(value);
      else if (key == "gravity")
        axis.gravity = Number(value);
      else if (key == "snap")
        axis.snap = Flag(value);
      else if (key == "pad")
        axis.padAxis = Lookup(value, kPadAxes, "pad axis");
      else if (key == "dead")
        axis.dead = Number(value);
      else if (key == "scale")
        axis.scale = Number(value);
      else if (key == "mouse")
        axis.mouseAxis = Lookup(value, kMouseAxes, "mouse axis");
      else if (key == "invert")
        axis.invert = Flag(value);
      else
        Fail(field.first, "unknown axis setting \"" + key + "\"");
    }
    if (axis.name.empty()) Fail(node, "an axis needs a name");
    // The range above dead is stretched to 0..1, and at dead = 1 there would be no range left to
    // stretch.
    if (axis.dead < 0 || axis.dead >= 1) Fail(node, "dead must lie in 0..1 (exclusive of 1)");
    return axis;
  }

 private:
  std::string file_;
};

}  // namespace

InputBindings InputBindings::Parse(std::string_view text, std::string_view file) {
  Reader reader(file);
  YAML::Node root;
  try {
    root = YAML::Load(std::string(text));
  } catch (const YAML::ParserException& error) {
    throw InputBindingsError(std::string(file) + ":" + std::to_string(error.mark.line + 1) + ": " +
                             error.msg);
  }
  InputBindings bindings;
  // An empty text loads as a null node, which is not a map and so ends here.
  if (!root.IsMap()) reader.Fail(root, "the bindings file is a map with pad buttons and axes");
  for (const auto& section : root) {
    auto name = section.first.Scalar();
    if (name == "pad buttons") {
      if (!section.second.IsMap()) reader.Fail(section.second, "pad buttons is a map");
      for (const auto& entry : section.second) {
        auto button = reader.Lookup(entry.first, kPadButtons, "pad button");
        float number = reader.Number(entry.second);
        // The number is read as a float so that 2.5 is refused instead of being cut to 2. The
        // range also keeps it within int8_t and clear of -1, which means no button.
        if (number < 0 || number >= kJoystickButtons || number != int(number))
          reader.Fail(entry.second,
                      "a joystick button number is 0 to " + std::to_string(kJoystickButtons - 1));
        bindings.padButtons[size_t(button)] = int8_t(number);
      }
    } else if (name == "axes") {
      if (!section.second.IsSequence()) reader.Fail(section.second, "axes is a list");
      for (const auto& item : section.second) {
        auto axis = reader.Axis(item);
        // Find returns the first match, so a second axis of the same name could never be reached
        // by name.
        if (bindings.Find(axis.name))
          reader.Fail(item, "the axis \"" + axis.name + "\" is defined twice");
        bindings.axes.push_back(std::move(axis));
      }
    } else {
      reader.Fail(section.first, "unknown section \"" + name + "\"");
    }
  }
  return bindings;
}

InputBindings InputBindings::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw InputBindingsError(path + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

// The pointer leads into the axes vector, so it holds only until axes are added or removed or the
// InputBindings goes away.
const AxisBinding* InputBindings::Find(std::string_view name) const {
  for (const auto& axis : axes)
    if (axis.name == name) return &axis;
  return nullptr;
}
