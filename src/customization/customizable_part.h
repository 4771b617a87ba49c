#pragma once

// One customizable body part of a car model (a door, a bumper, the hood, the wheels ...): its
// variants are separate models among the resources, "Cars/<car>/<node>_<variant>", loaded on
// demand under the part's node; exactly one is shown. Variant S is the stock one, R the fallback
// of a model without S.
//
//   part->Init(*geometry.bodyComponents, geometry.ResourceFolder(), lazyLoading);
//   part->SetVariant(wire::CustomizationVariant::B);
//
// A loaded wheels variant registers the car's wheels, any other its renderers and locators, so a
// variant must be shown before the car's materials are copied. Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "wire/CarPart.h"
#include "wire/CustomizationVariant.h"

class CarBodyComponents;
class SceneObject;

class CustomizablePart : public Object {
 public:
  CustomizablePart(SceneObject* transform, wire::CarPart part,
                   std::vector<wire::CustomizationVariant> variants);
  ~CustomizablePart() override;

  // Loads every offered variant now (or none with lazy loading), then shows S.
  void Init(CarBodyComponents& carBodyComponents, const std::string& path, bool lazyLoading);
  // The given variant, else S, R or the first offered one; logs when none can be shown.
  void SetVariant(std::optional<wire::CustomizationVariant> variant);
  void SetVariantAsync(std::optional<wire::CustomizationVariant> variant,
                       Callback<bool> onComplete);
  bool ContainsVariant(wire::CustomizationVariant variant) const;

  wire::CarPart Part() const { return part_; }
  wire::CustomizationVariant CurrentVariant() const { return currentVariant_; }
  const std::vector<wire::CustomizationVariant>& Variants() const { return variants_; }
  // The resource name of a variant: the folder, the node's name, "_", the variant in lower case.
  std::string ResourceName(wire::CustomizationVariant variant) const;
  // Whether the variant's model has been loaded.
  bool IsLoaded(wire::CustomizationVariant variant) const;

 private:
  Ptr<SceneObject> LoadVariant(wire::CustomizationVariant variant);
  void LoadVariantAsync(wire::CustomizationVariant variant, Callback<Ptr<SceneObject>> onComplete);
  bool TrySetVariant(wire::CustomizationVariant variant);
  void TrySetVariantAsync(wire::CustomizationVariant variant, Callback<bool> onComplete);
  void TryInOrder(std::vector<wire::CustomizationVariant> order, size_t i,
                  Callback<bool> onComplete);
  void HideAll();
  void Show(SceneObject* root, wire::CustomizationVariant variant);

  Ref<SceneObject> transform_;
  wire::CarPart part_;
  std::vector<wire::CustomizationVariant> variants_;
  std::string path_;
  Ref<CarBodyComponents> carBodyComponents_;
  Ptr<Map<wire::CustomizationVariant, Ref<SceneObject>>> variantRoots_ =
      New<Map<wire::CustomizationVariant, Ref<SceneObject>>>();
  wire::CustomizationVariant currentVariant_ = wire::CustomizationVariant::S;
};

// The per-car variant table of development tools; on a device there is none.
namespace CarCustomizationLoader {
struct CarCustomizationVariants {
  std::string CarAssetName;
  std::vector<wire::CustomizationVariant> StockPaintsVariants;
  std::vector<std::pair<wire::CarPart, std::vector<wire::CustomizationVariant>>> CustomParts;
};
// Always null: the game takes a car's variants from its catalogue and model.
const CarCustomizationVariants* GetCustomizationVariantsForCar(const std::string& carAssetName);
// The table of the development project's spreadsheet; empty, since the game ships none.
std::vector<CarCustomizationVariants> LoadCustomizations();
}  // namespace CarCustomizationLoader
