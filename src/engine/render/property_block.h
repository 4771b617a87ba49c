#pragma once
// Named shader values: ids for property and keyword names, and a small block of values.
//
// A property id is fixed for the run once its name was first seen, so code can look a name up
// once and pass the id afterwards. Setting a value that is already in the block allocates
// nothing.

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/object.h"

class Texture;

// The id of a property name ("_MainTex", "FogColor", ...). Main thread only.
int ShaderPropertyId(std::string_view name);
const std::string& ShaderPropertyName(int id);
// The id of a keyword name ("HIGH_QUALITY"); a space of its own, apart from properties.
int ShaderKeywordId(std::string_view name);
const std::string& ShaderKeywordName(int id);

enum class PropertyType : std::uint8_t { Float, Vector, Matrix, Texture, VectorArray };

struct PropertyValue {
  int id = -1;
  PropertyType type = PropertyType::Float;
  glm::mat4 data{0.0f};  // a float in [0][0], a vector in column 0
  Ptr<Texture> texture;
  std::vector<glm::vec4> array;

  float AsFloat() const { return data[0][0]; }
  glm::vec4 AsVector() const { return data[0]; }
};

class PropertyBlock {
 public:
  void SetFloat(int id, float value);
  void SetVector(int id, const glm::vec4& value);
  void SetMatrix(int id, const glm::mat4& value);
  void SetTexture(int id, Ptr<Texture> texture);
  void SetVectorArray(int id, std::span<const glm::vec4> values);

  // Null when the block has no value of that id.
  const PropertyValue* Find(int id) const;
  bool Has(int id) const { return Find(id) != nullptr; }
  void Remove(int id);
  void Clear();
  std::span<const PropertyValue> Values() const { return values_; }
  // Grows whenever a value changes.
  std::uint32_t Version() const { return version_; }

 private:
  PropertyValue& Slot(int id, PropertyType type);

  std::vector<PropertyValue> values_;
  std::uint32_t version_ = 0;
};
