/*
 * Keeps a shader together with its property values and keyword ids, filled from a data file or set
 * from code. ParseData only turns the file's map into entries; on first use ApplyData has TakeData
 * move those entries, the shader name and the keyword names into the live state. The value setters
 * call ApplyData first, so what code sets wins over what the file says. KeywordMask turns the
 * keywords into the shader's variant bits and caches them.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <charconv>

#include "engine/render/texture.h"

REFLECT(Material, Object, FIELD(name), FIELD(shader), FIELD(values), FIELD(keywords),
        PROPERTY(RenderQueue));

// A null node counts as an empty map. On an error the entries read before the bad one stay in
// `out`, so only a true result means the set is complete.
bool MaterialValues::ParseData(const DataNode& node, MaterialValues& out, ParseContext& ctx) {
  out.entries.clear();
  if (node.IsNull()) return true;
  if (!node.IsMap()) {
    ctx.Error(node, "material values are a map of property names");
    return false;
  }
  for (const DataEntry& e : node.entries) {
    Entry entry;
    entry.name = e.key;
    const DataNode& v = e.value;
    if (v.IsList()) {
      if (v.items.size() < 2 || v.items.size() > 4) {
        ctx.Error(v, "'" + e.key + "' needs two to four numbers");
        return false;
      }
      entry.components = static_cast<int>(v.items.size());
      if (!detail::ParseFloats(v, entry.value, entry.components, ctx)) return false;
    } else if (v.IsScalar()) {
      // An unquoted scalar is a number only if the whole of it parses: 0.7 gives one component,
      // while 0.7x or a quoted "12" is kept as a picture path. For 0.7x value[0] has already been
      // written, but `components` stays 0, so TakeData goes by the picture.
      const char* begin = v.scalar.data();
      const char* end = begin + v.scalar.size();
      auto [p, ec] = std::from_chars(begin, end, entry.value[0]);
      if (!v.quoted && ec == std::errc() && p == end) {
        entry.components = 1;
      } else {
        entry.picture = v.scalar;
      }
    } else {
      ctx.Error(v, "'" + e.key + "' is a number, a list of numbers or a picture");
      return false;
    }
    out.entries.push_back(std::move(entry));
  }
  return true;
}

void Material::TakeData() {
  // Set before anything else: EnableKeyword below calls ApplyData, which would come back here
  // without end if the flag were still false.
  dataApplied_ = true;
  // The constructor has already put in a shader and its name, so a lookup happens only when the
  // name has been changed since.
  if (!shader.empty() && (!shader_ || shader_->Name() != shader)) SetShader(Shader::Find(shader));
  for (const auto& e : values.entries) {
    int id = ShaderPropertyId(e.name);
    if (e.components == 0) {
      properties_.SetTexture(id, Texture2D::Load(e.picture));
    } else if (e.components == 1) {
      properties_.SetFloat(id, e.value[0]);
    } else {
      // Two or three numbers fill a vector; a colour's missing alpha is opaque.
      glm::vec4 v(e.value[0], e.value[1], e.components > 2 ? e.value[2] : 0.0f,
                  e.components > 3 ? e.value[3] : 1.0f);
      // A list [2, 3] arrives here as (2, 3, 0, 1).
      properties_.SetVector(id, v);
    }
  }
  for (const auto& k : keywords) EnableKeyword(k);
}

Material::Material() : Material(nullptr) {}

Material::Material(Ptr<Shader> shader) {
  SetShader(std::move(shader));
}

Ptr<Material> Material::CopyOf(const Material& other) {
  // The source may still hold unapplied file data, and only its live state is copied. The copy's
  // own file fields stay empty apart from the shader name, so it is marked as applied.
  other.ApplyData();
  auto copy = New<Material>(other.shader_);
  copy->dataApplied_ = true;
  copy->name = other.name;
  copy->properties_ = other.properties_;
  copy->keywords_ = other.keywords_;
  copy->renderQueue_ = other.renderQueue_;
  return copy;
}

// Does not call ApplyData, as the constructor runs it before a data file can fill the fields.
// Writing the public name as well keeps TakeData from replacing this shader on first use. The mask
// is dropped because its bits follow the old shader's keyword list.
void Material::SetShader(Ptr<Shader> shader) {
  shader_ = shader ? std::move(shader) : Shader::StandIn();
  this->shader = shader_->Name();
  maskValid_ = false;
}

void Material::SetFloat(int id, float value) {
  ApplyData();
  properties_.SetFloat(id, value);
}
void Material::SetVector(int id, const glm::vec4& value) {
  ApplyData();
  properties_.SetVector(id, value);
}
void Material::SetMatrix(int id, const glm::mat4& value) {
  ApplyData();
  properties_.SetMatrix(id, value);
}
void Material::SetTexture(int id, Ptr<Texture> texture) {
  ApplyData();
  properties_.SetTexture(id, std::move(texture));
}
void Material::SetVectorArray(int id, std::span<const glm::vec4> values) {
  ApplyData();
  properties_.SetVectorArray(id, values);
}

// Nothing is converted: a value stored as a vector reads as 0 here, just like one that is not set.
float Material::GetFloat(int id) const {
  ApplyData();
  const PropertyValue* v = properties_.Find(id);
  return v && v->type == PropertyType::Float ? v->AsFloat() : 0.0f;
}

glm::vec4 Material::GetVector(int id) const {
  ApplyData();
  const PropertyValue* v = properties_.Find(id);
  return v && v->type == PropertyType::Vector ? v->AsVector() : glm::vec4(0.0f);
}

Ptr<Texture> Material::GetTexture(int id) const {
  ApplyData();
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
  ApplyData();
  int id = ShaderKeywordId(keyword);
  // Ids are kept unique, so DisableKeyword needs to erase just one.
  if (std::find(keywords_.begin(), keywords_.end(), id) != keywords_.end()) return;
  keywords_.push_back(id);
  maskValid_ = false;
}

void Material::DisableKeyword(std::string_view keyword) {
  ApplyData();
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
  ApplyData();
  if (renderQueue_ >= 0) return renderQueue_;
  return shader_ ? shader_->Queue() : kQueueOpaque;
}

std::uint32_t Material::KeywordMask() {
  ApplyData();
  // Global keywords change without this material being told, so their version is compared as well
  // as the flag.
  if (maskValid_ && maskVersion_ == Shader::GlobalKeywordsVersion()) return mask_;
  std::uint32_t mask = 0;
  const auto& names = shader_->Keywords();
  // Bit i stands for the shader's i-th keyword. With keywords A, B and C, A on globally and C on
  // in the material, the mask is 1 + 4 = 5. A keyword the shader does not list sets no bit.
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
