// Designer data of offline mode written as YAML and read into wire records: a map's keys are
// the record's field names, enumerations are written by name, lists and sets as YAML lists
// and maps as YAML maps. Unknown keys, values of the wrong kind and unknown enumeration names
// throw DataError naming the file and line.
#pragma once

#include <optional>
#include <string_view>

#include "engine/runtime/data_node.h"
#include "wire/record.h"

namespace OfflineRecordReader {

// Fills `record` from a YAML map.
void Fill(wire::Record& record, const DataNode& node);

template <class T>
Ptr<T> Read(const DataNode& node) {
  auto record = New<T>();
  Fill(*record, node);
  return record;
}

// The YAML document of a resource (path with extension); nothing when the file is missing.
std::optional<DataNode> LoadNode(std::string_view path);

// The record in a YAML resource; null when the file is missing.
template <class T>
Ptr<T> Load(std::string_view path) {
  std::optional<DataNode> node = LoadNode(path);
  return node ? Read<T>(*node) : nullptr;
}

}  // namespace OfflineRecordReader
