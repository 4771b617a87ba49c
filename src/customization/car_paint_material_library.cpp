/*
 * Loads one template material per paint finish and makes painted copies of them, leaving the
 * templates unpainted. Pearl spreads its colour over two hue-shifted, rescaled properties, and
 * GetOriginalColor reverses that to recover the chosen colour.
 */
#include "customization/car_paint_material_library.h"

#include <glm/common.hpp>
#include <glm/exponential.hpp>

#include "engine/render/mesh.h"
#include "engine/runtime/resources.h"
#include "render/post/render_maths.h"

using wire::PaintFinishType;

namespace {
Ptr<Material> LoadTemplate(const std::string& dir, const char* name) {
  // The strings are joined without a separator, so a folder in `dir` must end with its own.
  return Resources::Load<Material>(dir + name);
}
}  // namespace

CarPaintMaterialLibrary::CarPaintMaterialLibrary(const std::string& dir) {
  CarbonGloss = LoadTemplate(dir, "Carpaint_carbon_gloss");
  Gloss = LoadTemplate(dir, "Carpaint_gloss");
  Matte = LoadTemplate(dir, "Carpaint_matte");
  Metallic = LoadTemplate(dir, "Carpaint_metallic");
  Normal = LoadTemplate(dir, "Carpaint_normal");
  Pearl = LoadTemplate(dir, "Carpaint_pearl");
}

const Ptr<Material>& CarPaintMaterialLibrary::Template(PaintFinishType type) const {
  switch (type) {
    case PaintFinishType::CARBON_GLOSS:
      return CarbonGloss;
    case PaintFinishType::GLOSS:
      return Gloss;
    case PaintFinishType::MATTE:
      return Matte;
    case PaintFinishType::METALLIC:
      return Metallic;
    case PaintFinishType::PEARL:
      return Pearl;
    case PaintFinishType::NORMAL:
      return Normal;
  }
  // Reached by a value outside the enum's cases. A member is returned because the result is a
  // reference.
  return none_;
}

Ptr<Material> CarPaintMaterialLibrary::createMaterial(std::optional<PaintFinishType> materialType,
                                                      const glm::vec4& color) const {
  if (!materialType) return nullptr;
  const Ptr<Material>& source = Template(*materialType);
  if (!source) return nullptr;
  Ptr<Material> material = Material::CopyOf(*source);
  if (*materialType == PaintFinishType::PEARL) {
    // The division covers alpha too: an opaque colour is stored with alpha 1/3, which is how
    // GetOriginalColor recognises pearl.
    material->SetColor("_Color", Shift(color, kPearlShift) / 3.0f);
    material->SetColor("_PearlColor", Shift(color, kPearlFlopShift) * 3.0f);
  } else {
    material->SetColor("_Color", color);
  }
  return material;
}

glm::vec4 CarPaintMaterialLibrary::GetOriginalColor(const Material& material) {
  glm::vec4 c = material.GetColor("_Color");
  if (c.a == 1.0f) return {c.r, c.g, c.b, 1};
  // Undoes the pearl steps in reverse order, scaling before shifting the hue back.
  glm::vec4 original = Shift(c * 3.0f, -kPearlShift);
  original.a = 1;
  return original;
}

// Negative channels are raised to 0 first, as a fractional power of them is undefined. A linear
// 0.5 becomes about 0.73; alpha passes through.
glm::vec4 CarPaintMaterialLibrary::ShownColor(const glm::vec4& linear) {
  // The inverse of the 2.2 power the car catalogue's paints are made linear with.
  const glm::vec3 shown = glm::pow(glm::max(glm::vec3(linear), glm::vec3(0)), glm::vec3(1 / 2.2f));
  return {shown, linear.a};
}

// Hue wraps around: 0.9 shifted by 0.2 gives 0.1. One correction is enough only for shifts smaller
// than a full turn.
glm::vec4 CarPaintMaterialLibrary::Shift(const glm::vec4& color, float amount) {
  HSBColor hsb(color);
  hsb.h += amount;
  if (hsb.h >= 1) hsb.h -= 1;
  if (hsb.h < 0) hsb.h += 1;
  return hsb.ToColor();
}
