#pragma once

// The customization of one car as the client edits and applies it: the player car's
// customization record opened up into choices (rims, tint, underglow, stock paint variant,
// per-part paint and variants, decal layers per view), beside the car's catalogue of what it
// may carry. The data holds choices only; whoever uses a choice checks it against the catalogue.
//
//   auto data = New<CarCustomizationData>(playerCar->Customization(), catalogue);
//   data->Paint(wire::CarPart::HOOD, wire::PaintFinishType::MATTE, {1, 0, 0, 1});
//   Ptr<wire::Customization> record = data->ToThrift();
//
// The data shares the records it was built from, and ToThrift hands its own records out
// again; Clone gives an independent copy that shares only the catalogue. Main thread only.

#include <array>
#include <optional>

#include <glm/vec4.hpp>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "wire/CarPart.h"
#include "wire/CarPartInfo.h"
#include "wire/Customization.h"
#include "wire/CustomizationColor.h"
#include "wire/CustomizationVariant.h"
#include "wire/Customizations.h"
#include "wire/DecalLayer.h"
#include "wire/DecalView.h"
#include "wire/PaintFinishType.h"
#include "wire/Rims.h"
#include "wire/Underglow.h"

class Settings;
namespace wire {
class CustomizationAsset;
}

class CarCustomizationData : public Object {
 public:
  static constexpr int CarPartCount = 12;
  static constexpr int DecalViewCount = 3;

  // The decal layers of one view, in drawing order.
  class DecalInfo : public Object {
   public:
    Ptr<List<Ptr<wire::DecalLayer>>> Layers = New<List<Ptr<wire::DecalLayer>>>();
  };

  // Paint and variant of one part over its wire record.
  class CarPartInfo : public Object {
   public:
    explicit CarPartInfo(Ptr<wire::CarPartInfo> info = nullptr) : info_(std::move(info)) {}

    // The wrapped record; an empty one is made and kept when there is none.
    const Ptr<wire::CarPartInfo>& Info();

    std::optional<wire::PaintFinishType> FinishType() const;
    void SetFinishType(std::optional<wire::PaintFinishType> value);
    // Decoded from the record's int; alpha reads back as 1.
    std::optional<glm::vec4> Color() const;
    void SetColor(std::optional<glm::vec4> value);
    std::optional<wire::CustomizationVariant> CarPartVariant() const;
    void SetCarPartVariant(std::optional<wire::CustomizationVariant> value);

    // The same object, or another part info whose record equals this one's.
    bool Equals(const Object* obj) const;
    size_t GetHashCode() const;

   private:
    Ptr<wire::CarPartInfo> info_;
  };

  // A null record stands for an empty one.
  CarCustomizationData(const Ptr<wire::Customization>& customization,
                       Ptr<wire::Customizations> customizations);

  Ptr<wire::Customization> ToThrift() const;
  Ptr<CarCustomizationData> Clone() const;

  // The part's own variant, else the first variant the catalogue lists for it.
  std::optional<wire::CustomizationVariant> GetInstalledCarPartVariant(wire::CarPart part) const;
  Ptr<CarPartInfo> GetCustomPaintInfo(wire::CarPart detail) const;
  void Paint(wire::CarPart detail, std::optional<wire::PaintFinishType> materialType,
             const glm::vec4& color);
  // The fitted rims' asset, when the car's catalogue lists them; else null.
  Ptr<wire::CustomizationAsset> GetRimsAsset(const Settings& settings) const;

  const Ptr<wire::Customizations>& CarCustomizations() const { return customizations_; }
  // The factory paint the car shows: its own when the catalogue lists it, else the catalogue's
  // first, and S for a catalogue that lists none.
  wire::CustomizationVariant ShownStockPaintVariant() const;

  Ptr<wire::Rims> Rims;
  Ptr<wire::CustomizationColor> Tint;
  Ptr<wire::Underglow> Underglow;
  std::optional<wire::CustomizationVariant> StockPaintVariant;
  std::array<Ptr<DecalInfo>, DecalViewCount> Decals;
  Ptr<Map<wire::CarPart, Ptr<CarPartInfo>>> Parts = New<Map<wire::CarPart, Ptr<CarPartInfo>>>();

 private:
  Ptr<wire::Customizations> customizations_;
};
