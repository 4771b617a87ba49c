/*
 * Builds the lists of custom parts and stock paints of an offline car from its loaded model and
 * writes them into the car's own record. Part variants come from the model first and then from the
 * record's catalogue, while paints come from the model alone. DefaultFirst puts both kinds of list
 * in the same order.
 */
#include "offline/garage/offline_car_factory.h"

#include <algorithm>

#include "car_scene/looks/car_geometry.h"
#include "core/injector.h"
#include "customization/customizable_part.h"
#include "offline/offline_mode_manager.h"
#include "wire/Car.h"
#include "wire/CarPart.h"
#include "wire/CustomizationVariant.h"
#include "wire/Customizations.h"

REFLECT(OfflineCarFactory, CarFactory);

namespace {

// Rotates only the stretch up to the found entry, so the others keep their order: moving 3 in 1,
// 2, 3, 4 gives 3, 1, 2, 4. A variant that is not listed is not added.
void MoveToFront(std::vector<wire::CustomizationVariant>& list, wire::CustomizationVariant v) {
  auto it = std::find(list.begin(), list.end(), v);
  if (it != list.end()) std::rotate(list.begin(), it, it + 1);
}

}  // namespace

Ptr<CarFactory::CarAssembly> OfflineCarFactory::Car() {
  return New<OfflineCarAssembly>(this);
}

void OfflineCarFactory::DefaultFirst(std::vector<wire::CustomizationVariant>& variants,
                                     wire::CustomizationVariant defaultVariant) {
  // The later move wins the front, so S goes first and ends up second: X, Y, S with default Y
  // becomes S, X, Y and then Y, S, X.
  if (defaultVariant != wire::CustomizationVariant::S)
    MoveToFront(variants, wire::CustomizationVariant::S);
  MoveToFront(variants, defaultVariant);
}

void OfflineCarFactory::OfflineCarAssembly::InitCustomParts(const Ptr<Cars::Car>& stockCar,
                                                            CarGeometry& geometry) {
  if (!stockCar) return;
  wire::Car& record = *stockCar->Thrift();
  if (record.HasTuningAtelier()) return;
  Ptr<wire::Customizations> catalogue = record.Customizations();
  if (catalogue && catalogue->CustomParts()) {
    auto all = catalogue->CustomParts()->Get(wire::CarPart::ALL);
    // Only the first entry listed under ALL decides; the count is tested before it is indexed.
    if (all && all->Count() > 0 && (*all)[0] == wire::CustomizationVariant::R) return;
  }
  // Created only after the early returns, so a record that is left alone does not gain an empty
  // catalogue.
  if (!catalogue) {
    catalogue = New<wire::Customizations>();
    record.SetCustomizations(catalogue);
  }
  wire::CustomizationVariant defaultVariant =
      DependencyInjector::Resolve<OfflineModeManager>()->DefaultCarVariant();
  // The custom parts: every part the loaded model can customize, with its own variants, then
  // those the catalogue listed, default first; parts the model lacks are dropped.
  auto parts = New<Map<wire::CarPart, Ptr<List<wire::CustomizationVariant>>>>();
  for (int i = 0; i < CarBodyComponents::kPartCount; ++i) {
    auto part = static_cast<wire::CarPart>(i);
    CustomizablePart* customizable = geometry.GetPart(part);
    if (!customizable) continue;
    // A copy, so the catalogue's additions and the reordering do not change the model's part.
    std::vector<wire::CustomizationVariant> variants = customizable->Variants();
    if (const auto& listed =
            catalogue->CustomParts() ? catalogue->CustomParts()->Get(part) : nullptr) {
      for (auto v : *listed) {
        // Skips what the model already offers: 1, 2 from the model and 2, 3 from the catalogue
        // make 1, 2, 3.
        if (std::find(variants.begin(), variants.end(), v) == variants.end()) variants.push_back(v);
      }
    }
    DefaultFirst(variants, defaultVariant);
    parts->Set(part, New<List<wire::CustomizationVariant>>(std::move(variants)));
  }
  // Replaced only after the loop, which still reads the old lists from the catalogue.
  catalogue->SetCustomParts(parts);
  std::vector<wire::CustomizationVariant> paints;
  for (const auto& [variant, material] : geometry.StockPaintVariants()) paints.push_back(variant);
  DefaultFirst(paints, defaultVariant);
  auto list = New<List<wire::CustomizationVariant>>();
  for (auto v : paints) list->Add(v);
  catalogue->SetStockPaintVariants(list);
}
