#pragma once
// A shader with its values and keywords: what a mesh is drawn with.
//
// Values are set and read by property name or id ("_Color", ShaderPropertyId("_Color")). A
// value the material does not set comes from the shader's globals, else a neutral default
// (0, or a white texture). The render queue is the shader's unless set here.

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/property_block.h"
#include "engine/render/shader.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class Texture;

// A material's values as a data file writes them, by property name: a number, a list of two to
// four numbers (vectors and colours), or a picture's resource path.
//
//   type: Material
//   shader: Strevo/Lit
//   values: {_Color: [0.8, 0.1, 0.1, 1], _Glossiness: 0.7, _MainTex: textures/carbon.png}
//   keywords: [TEXTURED]
struct MaterialValues {
  struct Entry {
    std::string name;
    int components = 0;  // 0 for a picture
    float value[4] = {0, 0, 0, 0};
    std::string picture;
  };
  std::vector<Entry> entries;
  static bool ParseData(const DataNode& node, MaterialValues& out, ParseContext& ctx);
};

class Material : public Object {
  REFLECTED;

 public:
  Material();
  // A null shader draws with the stand-in.
  explicit Material(Ptr<Shader> shader);
  // A copy of another material's shader, values, keywords and queue.
  static Ptr<Material> CopyOf(const Material& other);

  std::string name;
  // Read from data files and applied on first use: the shader's name, values and keywords.
  std::string shader;
  MaterialValues values;
  std::vector<std::string> keywords;

  const Ptr<Shader>& GetShader() const {
    ApplyData();
    return shader_;
  }
  void SetShader(Ptr<Shader> shader);

  void SetFloat(std::string_view name, float value) { SetFloat(ShaderPropertyId(name), value); }
  void SetFloat(int id, float value);
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  void SetVector(std::string_view name, const glm::vec4& v) {
    SetVector(ShaderPropertyId(name), v);
  }
  void SetVector(int id, const glm::vec4& value);
  void SetColor(std::string_view name, const glm::vec4& color) { SetVector(name, color); }
  void SetColor(int id, const glm::vec4& color) { SetVector(id, color); }
  void SetMatrix(std::string_view name, const glm::mat4& m) {
    SetMatrix(ShaderPropertyId(name), m);
  }
  void SetMatrix(int id, const glm::mat4& value);
  void SetTexture(std::string_view name, Ptr<Texture> t) {
    SetTexture(ShaderPropertyId(name), std::move(t));
  }
  void SetTexture(int id, Ptr<Texture> texture);
  void SetVectorArray(std::string_view name, std::span<const glm::vec4> values) {
    SetVectorArray(ShaderPropertyId(name), values);
  }
  void SetVectorArray(int id, std::span<const glm::vec4> values);

  float GetFloat(std::string_view name) const { return GetFloat(ShaderPropertyId(name)); }
  float GetFloat(int id) const;
  glm::vec4 GetVector(std::string_view name) const { return GetVector(ShaderPropertyId(name)); }
  glm::vec4 GetVector(int id) const;
  glm::vec4 GetColor(std::string_view name) const { return GetVector(name); }
  Ptr<Texture> GetTexture(std::string_view name) const {
    return GetTexture(ShaderPropertyId(name));
  }
  Ptr<Texture> GetTexture(int id) const;
  // Whether the material sets the value, or its shader has a uniform of that name.
  bool HasProperty(std::string_view name) const { return HasProperty(ShaderPropertyId(name)); }
  bool HasProperty(int id) const;

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  std::vector<std::string> KeywordNames() const;

  int RenderQueue() const;
  // -1 goes back to the shader's queue.
  void SetRenderQueue(int queue) { renderQueue_ = queue; }
  int PassCount() const { return shader_ ? shader_->PassCount() : 0; }
  int FindPass(std::string_view name) const { return shader_ ? shader_->FindPass(name) : -1; }

  const PropertyBlock& Properties() const {
    ApplyData();
    return properties_;
  }
  // The variant mask for the material's and the global keywords (cached).
  std::uint32_t KeywordMask();

 private:
  // Takes `shader`, `values` and `keywords` over once, before the material is first used.
  void ApplyData() const {
    if (!dataApplied_) const_cast<Material*>(this)->TakeData();
  }
  void TakeData();

  bool dataApplied_ = false;
  Ptr<Shader> shader_;
  PropertyBlock properties_;
  std::vector<int> keywords_;
  int renderQueue_ = -1;
  std::uint32_t maskVersion_ = 0;  // the global keyword version the cached mask belongs to
  std::uint32_t mask_ = 0;
  bool maskValid_ = false;
};
