// One row of a settings table that gives a picture to each value of a wire enumeration, as
// `{<key>: NAME, Icon: PICTURE}`; the distance icons and the reward icons are both read this way.
#pragma once

#include <string>
#include <string_view>

#include "engine/runtime/data_node.h"
#include "engine/runtime/reflection.h"
#include "wire/record.h"

// Reads the row into `value` and `icon`. `row` and `valueName` only word the errors ("a range
// expected: {Distance, Icon}", "unknown distance FOO"); every bad key or value is reported, and
// the result is false when there was any.
template <class E>
bool ParseIconTableRow(const DataNode& node, std::string_view row, std::string_view key,
                       std::string_view valueName, E& value, std::string& icon, ParseContext& ctx) {
  if (!node.IsMap()) {
    ctx.Error(node,
              std::string("a ") + std::string(row) + " expected: {" + std::string(key) + ", Icon}");
    return false;
  }
  bool ok = true;
  for (const DataEntry& entry : node.entries) {
    if (entry.key == key) {
      std::string name;
      if (!FieldTraits<std::string>::Parse(entry.value, name, ctx) ||
          !wire::EnumFromName(name, value)) {
        ctx.Error(entry.value, "unknown " + std::string(valueName) + " " + name);
        ok = false;
      }
    } else if (entry.key == "Icon") {
      ok = FieldTraits<std::string>::Parse(entry.value, icon, ctx) && ok;
    } else {
      ctx.Error(entry.value, "unknown key " + entry.key);
      ok = false;
    }
  }
  return ok;
}
