/*
 * Hands each entry of a map node to the reader registered for its key, carrying on past unknown
 * keys and failed reads.
 */
#include "engine/runtime/data_map.h"

#include <string>

bool ParseMap(const DataNode& node, std::string_view what, ParseContext& ctx,
              std::initializer_list<MapField> fields) {
  if (!node.IsMap()) {
    ctx.Error(node, std::string(what) + " expected");
    return false;
  }
  bool ok = true;
  for (const DataEntry& entry : node.entries) {
    const MapField* field = nullptr;
    for (const MapField& f : fields) {
      if (f.key == entry.key) field = &f;
    }
    if (!field) {
      ctx.Error(entry.value, "unknown key " + entry.key);
      ok = false;
      continue;
    }
    // The read comes first in the `&&`, so an earlier failure cannot skip it.
    ok = field->read(entry.value, ctx) && ok;
  }
  return ok;
}
