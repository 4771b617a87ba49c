/*
 * Gives offline cars a stock paint list taken from the variants of their loaded geometry. Car()
 * hands out the assembly, whose InitCustomParts gets the default variant from the offline mode
 * manager and sorts the list with DefaultFirst. The list is written into the stock car's record
 * and replaces the one held there.
 */
#include "offline/offline_car_factory.h"

#include <algorithm>

#include "car_scene/car_geometry.h"
#include "core/injector.h"
#include "offline/offline_mode_manager.h"
#include "wire/Car.h"
#include "wire/CarPart.h"
#include "wire/CustomizationVariant.h"
#include "wire/Customizations.h"

REFLECT(OfflineCarFactory, CarFactory);

namespace {

// The rotation moves one element forward and shifts those before it by one, keeping their order. A
// variant that is not in the list changes nothing.
void MoveToFront(std::vector<wire::CustomizationVariant>& list, wire::CustomizationVariant v) {
  auto it = std::find(list.begin(), list.end(), v);
  if (it != list.end()) std::rotate(list.begin(), it, it + 1);
}

}  // namespace

Ptr<CarFactory::CarAssembly> OfflineCarFactory::Car() {
  return New<OfflineCarAssembly>(this);
}

// The default moves last so that it ends up ahead of S: with default R, {X, R, S} becomes {S, X,
// R} and then {R, S, X}.
void OfflineCarFactory::DefaultFirst(std::vector<wire::CustomizationVariant>& variants,
                                     wire::CustomizationVariant defaultVariant) {
  if (defaultVariant != wire::CustomizationVariant::S)
    MoveToFront(variants, wire::CustomizationVariant::S);
  MoveToFront(variants, defaultVariant);
}

void OfflineCarFactory::OfflineCarAssembly::InitCustomParts(const Ptr<Cars::Car>& stockCar,
                                                            CarGeometry& geometry) {
  if (!stockCar) return;
  wire::Car& record = *stockCar->Thrift();
  // Atelier cars keep the customizations they came with.
  if (record.HasTuningAtelier()) return;
  Ptr<wire::Customizations> catalogue = record.Customizations();
  if (catalogue && catalogue->CustomParts()) {
    auto all = catalogue->CustomParts()->Get(wire::CarPart::ALL);
    // A catalogue whose ALL list starts with R is also left as it is.
    if (all && all->Count() > 0 && (*all)[0] == wire::CustomizationVariant::R) return;
  }
  // The new catalogue is attached to the record at once, so the list set below reaches the car.
  if (!catalogue) {
    catalogue = New<wire::Customizations>();
    record.SetCustomizations(catalogue);
  }
  wire::CustomizationVariant defaultVariant =
      DependencyInjector::Resolve<OfflineModeManager>()->DefaultCarVariant();
  // TODO(CarGeometry.GetPart): rebuild the custom parts from the variants of every part the
  // loaded model can customize, then those the catalogue listed, default first.
  std::vector<wire::CustomizationVariant> paints;
  for (const auto& [variant, material] : geometry.StockPaintVariants()) paints.push_back(variant);
  DefaultFirst(paints, defaultVariant);
  auto list = New<List<wire::CustomizationVariant>>();
  for (auto v : paints) list->Add(v);
  catalogue->SetStockPaintVariants(list);
}
