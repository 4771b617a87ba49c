// A dynamically typed value: what reflection passes to fields, properties, methods and
// messages by name, and what templates and bindings hold before they know the target type.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/runtime/object.h"

class Value {
 public:
  using Storage =
      std::variant<std::monostate, bool, int64_t, double, std::string, glm::vec4, Ptr<Object>>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool v) : v_(v) {}
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
  Value(T v) : v_(static_cast<int64_t>(v)) {}
  template <class T>
    requires std::is_enum_v<T>
  Value(T v) : v_(static_cast<int64_t>(v)) {}
  Value(float v) : v_(static_cast<double>(v)) {}
  Value(double v) : v_(v) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(std::string_view v) : v_(std::string(v)) {}
  Value(const char* v) : v_(std::string(v)) {}
  Value(glm::vec2 v) : v_(glm::vec4(v, 0, 0)) {}
  Value(glm::vec3 v) : v_(glm::vec4(v, 0)) {}
  Value(glm::vec4 v) : v_(v) {}
  template <class T>
    requires std::is_base_of_v<Object, T>
  Value(const Ptr<T>& v) : v_(Ptr<Object>(v)) {}
  template <class T>
    requires std::is_base_of_v<Object, T>
  Value(T* v) : v_(Ptr<Object>(v)) {}

  bool IsNull() const noexcept { return std::holds_alternative<std::monostate>(v_); }
  bool IsBool() const noexcept { return std::holds_alternative<bool>(v_); }
  bool IsInt() const noexcept { return std::holds_alternative<int64_t>(v_); }
  bool IsNumber() const noexcept { return IsInt() || std::holds_alternative<double>(v_); }
  bool IsString() const noexcept { return std::holds_alternative<std::string>(v_); }

  // Conversions are lenient where the meaning is plain (a number from its text, a flag from
  // a number); otherwise they give the type's empty value.
  bool AsBool() const;
  int64_t AsInt() const;
  double AsDouble() const;
  std::string AsString() const;
  glm::vec4 AsVector() const;
  Ptr<Object> AsObject() const;

  template <class T>
  Ptr<T> As() const {
    return Cast<T>(AsObject());
  }

  bool operator==(const Value& o) const { return v_ == o.v_; }
  const Storage& Raw() const noexcept { return v_; }

 private:
  Storage v_;
};
