#pragma once

// Small helpers that set shader properties on groups of materials.
//
//   MaterialSetuper glow(car, {"_GlowColor", "_GlowPower"}, true);
//   glow.SetFloat(1, 0.5f);   // every copy that has "_GlowPower"
//
// MaterialSetuper gives the renderers under a root their own copies of the materials that
// have any of the named properties (one copy per material), then sets values on them.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/material.h"
#include "engine/render/texture.h"

class SceneObject;

namespace MaterialUtils {
void setTexture(std::string_view propertyName, const Ptr<Texture>& texture,
                const std::vector<Material*>& materials);
}  // namespace MaterialUtils

namespace MaterialSetupUtils {
// Changes the texture's filter when it differs, then sets the property.
void SetTexture(Material& material, int nameId, const Ptr<Texture>& texture, FilterMode filterMode);
// "_TexelSize" = (1 / width, 1 / height, 0, 0).
void SetTexelSize(Material& material, const Texture& texture);
}  // namespace MaterialSetupUtils

class MaterialSetuper {
 public:
  MaterialSetuper(SceneObject* root, std::vector<std::string> propertyNames, bool hierarhical);

  void SetVector(int index, const glm::vec4& vec);
  void SetFloat(int index, float val);

  std::vector<std::string> propertyNames;
  std::vector<int> propertyId;
  std::vector<std::vector<Ptr<Material>>> materials;
};
