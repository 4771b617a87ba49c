/*
 * Sets shader properties on one material or on a group of them. The group form does its searching
 * once, at construction: it walks the renderers under a root, swaps matching materials for copies
 * and files the copies by property. Its setters then only loop over a ready list, so a renderer or
 * material added under the root later is not reached.
 */
#include "customization/material_utils.h"

#include <algorithm>

#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/runtime/scene_object.h"

namespace {
void Collect(SceneObject* node, bool hierarhical, std::vector<MeshRenderer*>& out) {
  if (!node) return;
  if (auto* r = node->GetComponent<MeshRenderer>()) out.push_back(r);
  if (!hierarhical) return;
  for (const Ptr<SceneObject>& child : node->Children()) {
    if (child.get()) Collect(child.get(), true, out);
  }
}
}  // namespace

void MaterialUtils::setTexture(std::string_view propertyName, const Ptr<Texture>& texture,
                               const std::vector<Material*>& materials) {
  for (Material* m : materials) {
    if (m) m->SetTexture(propertyName, texture);
  }
}

void MaterialSetupUtils::SetTexture(Material& material, int nameId, const Ptr<Texture>& texture,
                                    FilterMode filterMode) {
  // The filter belongs to the texture, not to the material, so everything else that samples this
  // texture gets the new filter as well.
  if (texture && texture->Filter() != filterMode) texture->SetFilter(filterMode);
  material.SetTexture(nameId, texture);
}

void MaterialSetupUtils::SetTexelSize(Material& material, const Texture& texture) {
  material.SetVector("_TexelSize", {1.0f / static_cast<float>(texture.Width()),
                                    1.0f / static_cast<float>(texture.Height()), 0, 0});
}

// `materials` is sized from the member because `names` has already been moved from; this relies on
// `propertyNames` being declared before it.
MaterialSetuper::MaterialSetuper(SceneObject* root, std::vector<std::string> names,
                                 bool hierarhical)
    : propertyNames(std::move(names)), materials(propertyNames.size()) {
  std::vector<MeshRenderer*> renderers;
  Collect(root, hierarhical, renderers);
  // Pairs of original and copy. Renderers that shared a material go on sharing its copy.
  std::vector<std::pair<Material*, Ptr<Material>>> copies;
  for (MeshRenderer* r : renderers) {
    std::vector<Ptr<Material>> slots = r->Materials();
    bool changed = false;
    for (Ptr<Material>& m : slots) {
      if (!m) continue;
      auto known = std::find_if(copies.begin(), copies.end(),
                                [&](const auto& p) { return p.first == m.get(); });
      if (known == copies.end()) {
        bool wanted = std::any_of(propertyNames.begin(), propertyNames.end(),
                                  [&](const std::string& n) { return m->HasProperty(n); });
        if (!wanted) continue;
        copies.emplace_back(m.get(), Material::CopyOf(*m));
        known = copies.end() - 1;
      }
      m = known->second;
      changed = true;
    }
    if (changed) r->SetMaterials(slots);
  }
  // The three vectors run in parallel: with {"_GlowColor", "_GlowPower"}, a copy that has only the
  // second is filed in materials[1] alone, and one that has both stands in both lists.
  for (size_t i = 0; i < propertyNames.size(); ++i) {
    propertyId.push_back(ShaderPropertyId(propertyNames[i]));
    for (const auto& [original, copy] : copies) {
      if (copy->HasProperty(propertyId[i])) materials[i].push_back(copy);
    }
  }
}

// `index` is a position in `propertyNames` and must be below its size. If no material had that
// property the list is empty and nothing happens.
void MaterialSetuper::SetVector(int index, const glm::vec4& vec) {
  for (const Ptr<Material>& m : materials[index]) m->SetVector(propertyId[index], vec);
}

void MaterialSetuper::SetFloat(int index, float val) {
  for (const Ptr<Material>& m : materials[index]) m->SetFloat(propertyId[index], val);
}
