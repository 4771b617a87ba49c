/*
 * Gives shader names small integer ids and stores values under those ids. Properties and keywords
 * use separate tables, so the same number can stand for one of each. In a PropertyBlock every
 * setter goes through Slot, which finds or adds the entry by a linear search and raises the
 * version that tells readers of a change.
 */
#include "engine/render/property_block.h"

#include <algorithm>
#include <unordered_map>

#include "engine/render/texture.h"

namespace {

struct NameTable {
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;

  int Id(std::string_view name) {
    auto it = ids.find(std::string(name));
    if (it != ids.end()) return it->second;
    // The id is the name's index in the list, so names must never be removed or reordered.
    int id = static_cast<int>(names.size());
    names.emplace_back(name);
    ids.emplace(names.back(), id);
    return id;
  }
  // An id out of range gives an empty string. The reference points into the list, so it may not
  // survive the adding of a new name.
  const std::string& Name(int id) {
    static const std::string none;
    return id >= 0 && id < static_cast<int>(names.size()) ? names[static_cast<size_t>(id)] : none;
  }
};

NameTable& Properties() {
  static NameTable table;
  return table;
}
NameTable& Keywords() {
  static NameTable table;
  return table;
}

}  // namespace

int ShaderPropertyId(std::string_view name) {
  return Properties().Id(name);
}
const std::string& ShaderPropertyName(int id) {
  return Properties().Name(id);
}
int ShaderKeywordId(std::string_view name) {
  return Keywords().Id(name);
}
const std::string& ShaderKeywordName(int id) {
  return Keywords().Name(id);
}

// The version grows even when the same value is set again. The reference holds only until an entry
// is added or removed.
PropertyValue& PropertyBlock::Slot(int id, PropertyType type) {
  ++version_;
  for (auto& v : values_) {
    if (v.id == id) {
      // An entry that stops being a texture lets go of its reference, so the block does not keep
      // the texture alive.
      if (v.type != type && v.type == PropertyType::Texture) v.texture = nullptr;
      v.type = type;
      return v;
    }
  }
  PropertyValue& v = values_.emplace_back();
  v.id = id;
  v.type = type;
  return v;
}

void PropertyBlock::SetFloat(int id, float value) {
  Slot(id, PropertyType::Float).data[0][0] = value;
}
void PropertyBlock::SetVector(int id, const glm::vec4& value) {
  Slot(id, PropertyType::Vector).data[0] = value;
}
void PropertyBlock::SetMatrix(int id, const glm::mat4& value) {
  Slot(id, PropertyType::Matrix).data = value;
}
void PropertyBlock::SetTexture(int id, Ptr<Texture> texture) {
  Slot(id, PropertyType::Texture).texture = std::move(texture);
}
void PropertyBlock::SetVectorArray(int id, std::span<const glm::vec4> values) {
  PropertyValue& v = Slot(id, PropertyType::VectorArray);
  v.array.assign(values.begin(), values.end());
}

const PropertyValue* PropertyBlock::Find(int id) const {
  for (const auto& v : values_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

void PropertyBlock::Remove(int id) {
  auto it = std::find_if(values_.begin(), values_.end(), [id](auto& v) { return v.id == id; });
  // Removing an id that is absent leaves the version as it was.
  if (it == values_.end()) return;
  values_.erase(it);
  ++version_;
}

void PropertyBlock::Clear() {
  values_.clear();
  ++version_;
}
