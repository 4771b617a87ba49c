/*
 * Keeps one mutex-guarded set of (type, field name) pairs: MarkOptional adds to it, where a
 * duplicate changes nothing, and IsOptional asks it.
 */
#include "engine/runtime/optional_reference.h"

#include <mutex>
#include <set>
#include <string>
#include <typeindex>
#include <utility>

namespace reflect {
namespace {

// Types register while statics are made, from any translation unit: a function-local table.
struct OptionalTable {
  std::mutex mutex;
  std::set<std::pair<std::type_index, std::string>, std::less<>> fields;
};

OptionalTable& Table() {
  static OptionalTable table;
  return table;
}

}  // namespace

void MarkOptional(const std::type_info& type, std::string_view field) {
  OptionalTable& t = Table();
  std::lock_guard lock(t.mutex);
  t.fields.emplace(std::type_index(type), std::string(field));
}

// Matches the exact type only: a field marked on a base is not found through a derived type.
bool IsOptional(const std::type_info& type, std::string_view field) {
  OptionalTable& t = Table();
  std::lock_guard lock(t.mutex);
  return t.fields.contains(std::make_pair(std::type_index(type), std::string(field)));
}

}  // namespace reflect
