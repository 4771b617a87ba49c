#include "engine/render/material.h"

#include <algorithm>

#include "engine/render/texture.h"

REFLECT(Material, Object, FIELD(name), PROPERTY(RenderQueue));

Material::Material() : Material(nullptr) {}

Material::Material(Ptr<Shader> shader) {
  SetShader(std::move(shader));
}

Ptr<Material> Material::CopyOf(const Material& other) {
  auto copy = New<Material>(other.shader_);
  copy->name = other.name;
  copy->properties_ = other.properties_;
  copy->keywords_ = other.keywords_;
  copy->renderQueue_ = other.renderQueue_;
  return copy;
}

void Material::SetShader(Ptr<Shader> shader) {
  shader_ = shader ? std::move(shader) : Shader::StandIn();
  maskValid_ = false;
}

void Material::SetFloat(int id, float value) {
  properties_.SetFloat(id, value);
}
void Material::SetVector(int id, const glm::vec4& value) {
  properties_.SetVector(id, value);
}
void Material::SetMatrix(int id, const glm::mat4& value) {
  properties_.SetMatrix(id, value);
}
void Material::SetTexture(int id, Ptr<Texture> texture) {
  properties_.SetTexture(id, std::move(texture));
}
void Material::SetVectorArray(int id, std::span<const glm::vec4> values) {
  properties_.SetVectorArray(id, values);
}

float Material::GetFloat(int id) const {
  const PropertyValue* v = properties_.Find(id);
  return v && v->type == PropertyType::Float ? v->AsFloat() : 0.0f;
}

glm::vec4 Material::GetVector(int id) const {
  const PropertyValue* v = properties_.Find(id);
  return v && v->type == PropertyType::Vector ? v->AsVector() : glm::vec4(0.0f);
}

glm::mat4 Material::GetMatrix(std::string_view name) const {
  const PropertyValue* v = properties_.Find(ShaderPropertyId(name));
  return v && v->type == PropertyType::Matrix ? v->data : glm::mat4(1.0f);
}

Ptr<Texture> Material::GetTexture(int id) const {
  const PropertyValue* v = properties_.Find(id);
  return v && v->type == PropertyType::Texture ? v->texture : nullptr;
}

bool Material::HasProperty(int id) const {
  if (properties_.Has(id)) return true;
  if (!shader_) return false;
  // Compiled variants know their uniforms; the first pass without keywords stands for all.
  ShaderProgram* program = shader_->Program(0, 0);
  return std::any_of(program->uniforms.begin(), program->uniforms.end(),
                     [id](const ShaderUniform& u) { return u.propertyId == id; });
}

void Material::EnableKeyword(std::string_view keyword) {
  int id = ShaderKeywordId(keyword);
  if (std::find(keywords_.begin(), keywords_.end(), id) != keywords_.end()) return;
  keywords_.push_back(id);
  maskValid_ = false;
}

void Material::DisableKeyword(std::string_view keyword) {
  int id = ShaderKeywordId(keyword);
  auto it = std::find(keywords_.begin(), keywords_.end(), id);
  if (it == keywords_.end()) return;
  keywords_.erase(it);
  maskValid_ = false;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), ShaderKeywordId(keyword)) != keywords_.end();
}

std::vector<std::string> Material::KeywordNames() const {
  std::vector<std::string> names;
  for (int id : keywords_) names.push_back(ShaderKeywordName(id));
  return names;
}

int Material::RenderQueue() const {
  if (renderQueue_ >= 0) return renderQueue_;
  return shader_ ? shader_->Queue() : kQueueOpaque;
}

std::uint32_t Material::KeywordMask() {
  if (maskValid_ && maskVersion_ == Shader::GlobalKeywordsVersion()) return mask_;
  std::uint32_t mask = 0;
  const auto& names = shader_->Keywords();
  for (size_t i = 0; i < names.size(); ++i) {
    int id = ShaderKeywordId(names[i]);
    bool on = Shader::IsKeywordEnabled(id) ||
              std::find(keywords_.begin(), keywords_.end(), id) != keywords_.end();
    if (on) mask |= 1u << i;
  }
  mask_ = mask;
  maskVersion_ = Shader::GlobalKeywordsVersion();
  maskValid_ = true;
  return mask_;
}
