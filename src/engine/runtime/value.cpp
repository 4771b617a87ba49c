/*
 * Turns whichever alternative a Value holds into the type the caller asks for. Each conversion
 * tries the alternatives in turn, and one it has no rule for gives false, zero, empty text or
 * null, so a caller cannot tell a failed conversion from a real empty value.
 */
#include "engine/runtime/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

bool Value::AsBool() const {
  if (auto* b = std::get_if<bool>(&v_)) return *b;
  if (auto* i = std::get_if<int64_t>(&v_)) return *i != 0;
  if (auto* d = std::get_if<double>(&v_)) return *d != 0;
  // Text is compared exactly: "True" and "2" give false, although the integer 2 gives true.
  if (auto* s = std::get_if<std::string>(&v_)) return *s == "true" || *s == "1";
  if (auto* o = std::get_if<Ptr<Object>>(&v_)) return static_cast<bool>(*o);
  return false;
}

int64_t Value::AsInt() const {
  if (auto* i = std::get_if<int64_t>(&v_)) return *i;
  if (auto* d = std::get_if<double>(&v_)) {
    if (!std::isfinite(*d)) return 0;
    return static_cast<int64_t>(*d);
  }
  if (auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
  if (auto* s = std::get_if<std::string>(&v_)) {
    int64_t out = 0;
    // Parsing stops at the first character that does not fit: "12px" gives 12, while "px" leaves
    // 0.
    std::from_chars(s->data(), s->data() + s->size(), out);
    return out;
  }
  return 0;
}

double Value::AsDouble() const {
  if (auto* d = std::get_if<double>(&v_)) return *d;
  if (auto* i = std::get_if<int64_t>(&v_)) return static_cast<double>(*i);
  if (auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
  if (auto* s = std::get_if<std::string>(&v_)) {
    double out = 0;
    std::from_chars(s->data(), s->data() + s->size(), out);
    return out;
  }
  return 0;
}

std::string Value::AsString() const {
  if (auto* s = std::get_if<std::string>(&v_)) return *s;
  if (auto* i = std::get_if<int64_t>(&v_)) return std::to_string(*i);
  if (auto* b = std::get_if<bool>(&v_)) return *b ? "true" : "false";
  if (auto* d = std::get_if<double>(&v_)) {
    char buf[32];
    // Writes the shortest text that reads back as the same double: 2.0 gives "2".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *d);
    return std::string(buf, end);
  }
  return {};
}

glm::vec4 Value::AsVector() const {
  if (auto* v = std::get_if<glm::vec4>(&v_)) return *v;
  // A number fills all four components: 2 gives (2, 2, 2, 2).
  if (IsNumber()) return glm::vec4(static_cast<float>(AsDouble()));
  return glm::vec4(0);
}

Ptr<Object> Value::AsObject() const {
  if (auto* o = std::get_if<Ptr<Object>>(&v_)) return *o;
  return nullptr;
}
