/*
 * Holds the table of reflected types behind lookup by name, the searches along a type's chain of
 * bases, and the parsers that turn data nodes into bools, numbers and floats. Register puts a
 * type's address into one shared registry and Find and All read it back, so a type is unknown
 * until it has registered. The parsers write to an out parameter and report through the
 * ParseContext whenever they return false.
 */
#include "engine/runtime/reflection.h"

#include <charconv>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace {

struct Registry {
  std::vector<const TypeInfo*> all;
  std::unordered_map<std::string_view, const TypeInfo*> by_name;
  std::unordered_map<std::string_view, int> short_name_uses;
};

// Function-local, so the table exists as soon as the first static initialiser, in whichever source
// file, registers a type.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

std::string_view ShortName(std::string_view full) {
  size_t at = full.rfind("::");
  return at == std::string_view::npos ? full : full.substr(at + 2);
}

}  // namespace

TypeInfo::TypeInfo(std::string_view full_name, const TypeInfo* base, const std::type_info& cpp_type)
    : full_name_(full_name), name_(ShortName(full_name)), base_(base), cpp_type_(&cpp_type) {}

void TypeInfo::Register() const {
  auto& r = TheRegistry();
  r.all.push_back(this);
  r.by_name[full_name_] = this;
  if (name_ != full_name_) {
    // A class of that very name outside any namespace keeps the short name.
    auto held = r.by_name.find(name_);
    if (held != r.by_name.end() && held->second && held->second->full_name_ == name_) return;
    // With a::Hud registered, Hud finds it; b::Hud raises the count to 2 and Hud turns to null,
    // and further ones keep it null. A Hud outside any namespace takes the name back through the
    // full-name entry above.
    if (++r.short_name_uses[name_] == 1) {
      r.by_name[name_] = this;
    } else {
      r.by_name[name_] = nullptr;  // ambiguous: only the full name finds it
    }
  }
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
  auto& r = TheRegistry();
  auto it = r.by_name.find(name);
  return it == r.by_name.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeInfo::All() {
  return TheRegistry().all;
}

bool TypeInfo::IsA(const TypeInfo& other) const noexcept {
  for (const TypeInfo* t = this; t; t = t->base_) {
    if (t == &other) return true;
  }
  return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  // Nearest type first: a derived member hides a base member of the same name.
  for (const TypeInfo* t = this; t; t = t->base_) {
    for (const FieldInfo& f : t->fields_) {
      if (f.name == name) return &f;
    }
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base_) {
    for (const MethodInfo& m : t->methods_) {
      if (m.name == name) return &m;
    }
  }
  return nullptr;
}

const PropertyInfo* TypeInfo::FindProperty(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base_) {
    for (const PropertyInfo& p : t->properties_) {
      if (p.name == name) return &p;
    }
  }
  return nullptr;
}

namespace detail {

bool ParseBool(const DataNode& n, bool& out, ParseContext& ctx) {
  if (n.IsScalar()) {
    const std::string& s = n.scalar;
    if (s == "true" || s == "yes" || s == "on" || s == "1") {
      out = true;
      return true;
    }
    if (s == "false" || s == "no" || s == "off" || s == "0") {
      out = false;
      return true;
    }
  }
  ctx.Error(n, "expected true or false");
  return false;
}

bool ParseInt(const DataNode& n, int64_t& out, ParseContext& ctx) {
  if (n.IsScalar()) {
    const std::string& s = n.scalar;
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    int base = 10;
    // 0x1F is read as 1F in base 16. A bare 0x is too short for this branch and fails below,
    // because decimal parsing stops at the x.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
      begin += 2;
      base = 16;
    }
    auto [ptr, ec] = std::from_chars(begin, end, out, base);
    // Success also needs the whole text used up, so 12px is refused rather than read as 12.
    if (ec == std::errc() && ptr == end) return true;
  }
  ctx.Error(n, "expected a whole number, found '" + n.scalar + "'");
  return false;
}

bool ParseDouble(const DataNode& n, double& out, ParseContext& ctx) {
  if (n.IsScalar()) {
    const std::string& s = n.scalar;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec == std::errc() && ptr == s.data() + s.size()) return true;
  }
  ctx.Error(n, "expected a number, found '" + n.scalar + "'");
  return false;
}

bool ParseFloats(const DataNode& n, float* out, int count, ParseContext& ctx) {
  if (n.IsList() && static_cast<int>(n.items.size()) == count) {
    bool ok = true;
    for (int i = 0; i < count; ++i) {
      double v = 0;
      // Parse stands before ok so that one bad item does not stop the rest from being checked and
      // reported.
      ok = ParseDouble(n.items[static_cast<size_t>(i)], v, ctx) && ok;
      out[i] = static_cast<float>(v);
    }
    return ok;
  }
  if (n.IsScalar() && count == 1) {
    double v = 0;
    if (!ParseDouble(n, v, ctx)) return false;
    out[0] = static_cast<float>(v);
    return true;
  }
  ctx.Error(n, "expected a list of " + std::to_string(count) + " numbers");
  return false;
}

}  // namespace detail
