#include "engine/runtime/data_node.h"

#include <yaml-cpp/yaml.h>

#include <stdexcept>

const DataNode* DataNode::Find(std::string_view key) const {
  for (const auto& [k, v] : entries) {
    if (k == key) return &v;
  }
  return nullptr;
}

std::string DataNode::Where() const {
  std::string where = file ? *file : std::string("<data>");
  if (line > 0) where += ":" + std::to_string(line);
  return where;
}

DataNode DataNode::MakeScalar(std::string text) {
  DataNode node;
  node.kind = Kind::Scalar;
  node.scalar = std::move(text);
  return node;
}

namespace {

DataNode Convert(const YAML::Node& in, const std::shared_ptr<const std::string>& file) {
  DataNode out;
  out.file = file;
  out.line = in.Mark().line >= 0 ? in.Mark().line + 1 : 0;
  switch (in.Type()) {
    case YAML::NodeType::Undefined:
    case YAML::NodeType::Null:
      out.kind = DataNode::Kind::Null;
      break;
    case YAML::NodeType::Scalar:
      out.kind = DataNode::Kind::Scalar;
      out.scalar = in.Scalar();
      out.quoted = in.Tag() == "!";
      break;
    case YAML::NodeType::Sequence:
      out.kind = DataNode::Kind::List;
      out.items.reserve(in.size());
      for (const auto& item : in) out.items.push_back(Convert(item, file));
      break;
    case YAML::NodeType::Map:
      out.kind = DataNode::Kind::Map;
      out.entries.reserve(in.size());
      for (const auto& entry : in) {
        std::string key = entry.first.Scalar();
        for (const auto& [k, v] : out.entries) {
          if (k == key) {
            throw DataError(file->c_str() + std::string(":") +
                            std::to_string(entry.first.Mark().line + 1) + ": duplicate key '" +
                            key + "'");
          }
        }
        out.entries.emplace_back(std::move(key), Convert(entry.second, file));
      }
      break;
  }
  return out;
}

}  // namespace

DataNode ParseYaml(std::string_view text, std::string file_name) {
  auto file = std::make_shared<const std::string>(std::move(file_name));
  try {
    YAML::Node root = YAML::Load(std::string(text));
    return Convert(root, file);
  } catch (const YAML::Exception& e) {
    throw DataError(*file + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
  }
}
