// Reading a data map into a plain struct, key by key:
//
//   bool Viewpoint::ParseData(const DataNode& node, Viewpoint& out, ParseContext& ctx) {
//     return ParseMap(node, "a viewpoint: {Position, Distance}", ctx,
//                     {MapField("Position", out.Position), MapField("Distance", out.Distance)});
//   }
//
// Each value is read with its C++ type's FieldTraits; a key the list does not name, a value
// that does not read, and a node that is not a map are reported to the context.
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>

#include "engine/runtime/data_node.h"
#include "engine/runtime/reflection.h"

struct MapField {
  using Reader = std::function<bool(const DataNode&, ParseContext&)>;

  MapField(std::string_view key, Reader read) : key(key), read(std::move(read)) {}
  template <class T>
    requires(!std::is_invocable_v<T&, const DataNode&, ParseContext&>)
  MapField(std::string_view key, T& into)
      : key(key), read([&into](const DataNode& n, ParseContext& ctx) {
          return FieldTraits<T>::Parse(n, into, ctx);
        }) {}

  std::string_view key;
  Reader read;
};

// `what` names the expected map in the error for a node that is not one.
bool ParseMap(const DataNode& node, std::string_view what, ParseContext& ctx,
              std::initializer_list<MapField> fields);
