#pragma once

// Paint materials made from a finish and a colour. The library holds one template material per
// finish (carbon gloss, gloss, matte, metallic, pearl, normal) and makes a new material from
// a template and a colour. Pearl paint keeps two colours derived from the chosen one: the main
// colour with its hue moved forward and divided by three, and a flop colour with its hue
// moved back and tripled; `GetOriginalColor` undoes that, so a main-colour alpha of exactly 1
// marks every other finish.
//
//   CarPaintMaterialLibrary library("CarMaterials/");
//   Ptr<Material> m = library.createMaterial(wire::PaintFinishType::PEARL, {1, 0, 0, 1});
//   glm::vec4 chosen = CarPaintMaterialLibrary::GetOriginalColor(*m);  // ~ red
//
// Main thread only.

#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/runtime/object.h"
#include "wire/PaintFinishType.h"

class CarPaintMaterialLibrary : public Object {
 public:
  static constexpr float kPearlShift = 0.04f;
  static constexpr float kPearlFlopShift = -0.06666667f;

  // Loads the templates from `dir` + their resource names; a missing one stays null.
  explicit CarPaintMaterialLibrary(const std::string& dir);

  // A new material of the finish, coloured; null without a finish or without its template.
  Ptr<Material> createMaterial(std::optional<wire::PaintFinishType> materialType,
                               const glm::vec4& color) const;
  const Ptr<Material>& Template(wire::PaintFinishType type) const;

  // The colour the player chose for a paint material.
  static glm::vec4 GetOriginalColor(const Material& material);
  // A paint material's colour as a swatch draws it: the materials hold linear colours, which
  // the car's shader lights and brings to the display's gamma, while the UI draws its colours
  // as they stand. Alpha kept.
  static glm::vec4 ShownColor(const glm::vec4& linear);
  // The colour with its hue moved by `amount` turns, wrapped into 0..1; alpha kept.
  static glm::vec4 Shift(const glm::vec4& color, float amount);

  Ptr<Material> CarbonGloss, Gloss, Matte, Metallic, Pearl, Normal;

 private:
  Ptr<Material> none_;
};
