// A parsed data document (templates, settings assets, bindings files): scalars, lists and
// maps whose keys keep their order, each node with the file and line it came from.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct DataEntry;

struct DataNode {
  enum class Kind { Null, Scalar, List, Map };

  Kind kind = Kind::Null;
  std::string scalar;                       // Scalar: the text
  bool quoted = false;                      // Scalar: written in quotes
  std::vector<DataNode> items;              // List: the items
  std::vector<DataEntry> entries;           // Map: entries in file order
  std::shared_ptr<const std::string> file;  // where it was read
  int line = 0;                             // 1-based; 0 when made in code

  bool IsNull() const noexcept { return kind == Kind::Null; }
  bool IsScalar() const noexcept { return kind == Kind::Scalar; }
  bool IsList() const noexcept { return kind == Kind::List; }
  bool IsMap() const noexcept { return kind == Kind::Map; }

  // The entry of a map, or null.
  const DataNode* Find(std::string_view key) const;
  // "file:line" for messages.
  std::string Where() const;

  static DataNode MakeScalar(std::string text);
};

struct DataEntry {
  std::string key;
  DataNode value;
};

// Thrown for a document that cannot be read; the message names file, line and key.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses YAML text. Throws DataError with the file and line on a syntax error.
DataNode ParseYaml(std::string_view text, std::string file_name);
