#pragma once
// The attribute set of one analytics event, and the text of an enumeration value.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>

#include "wire/record.h"

template <class E>
std::string EnumText(E value) {
  if constexpr (requires { wire::EnumName(value); }) {
    std::string_view name = wire::EnumName(value);
    if (!name.empty()) return std::string(name);
  }
  return std::to_string(static_cast<int64_t>(value));
}

// The attributes of one event, in order. Zero numbers, false and absent texts are left out.
class EventAttributes {
 public:
  EventAttributes& Add(const std::string& name, int64_t value);
  EventAttributes& Add(const std::string& name, int32_t value) {
    return Add(name, static_cast<int64_t>(value));
  }
  EventAttributes& Add(const std::string& name, bool value);
  EventAttributes& Add(const std::string& name, double value);
  EventAttributes& Add(const std::string& name, std::optional<std::string> value);
  EventAttributes& Add(const std::string& name, const char* value) {
    return Add(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  EventAttributes& Add(const std::string& name, EventAttributes nested);
  // An enumeration value by its name; the value 0 is left out like any zero.
  template <class E>
    requires std::is_enum_v<E>
  EventAttributes& AddEnum(const std::string& name, E value) {
    if (static_cast<int64_t>(value) != 0) json_[name] = EnumText(value);
    return *this;
  }
  // A value of any kind, kept as it is (0 and false included).
  EventAttributes& AddValue(const std::string& name, nlohmann::ordered_json value);
  const nlohmann::ordered_json& Json() const { return json_; }

 private:
  nlohmann::ordered_json json_ = nlohmann::ordered_json::object();
};
