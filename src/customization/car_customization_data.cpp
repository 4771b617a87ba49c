/*
 * Opens a customization record into separately editable choices and packs them back into a record.
 * Absent fields become null or empty choices, and ToThrift leaves those unset again, so a choice
 * never made stays distinguishable from one made. Part infos, decal layers and rims are shared
 * with the source record and not copied, so an edit to one shows on both sides; Clone breaks that
 * link. The catalogue is consulted only by the lookups that need a fallback or a list of permitted
 * rims.
 */
#include "customization/car_customization_data.h"

#include <vector>

#include "core/extensions/base_types_extensions.h"
#include "player/settings.h"
#include "wire/CustomizationAsset.h"
#include "wire/codec.h"

using wire::CarPart;
using wire::CustomizationVariant;
using wire::DecalView;
using wire::PaintFinishType;

// ---- CarPartInfo

const Ptr<wire::CarPartInfo>& CarCustomizationData::CarPartInfo::Info() {
  if (!info_) info_ = New<wire::CarPartInfo>();
  return info_;
}

// The getters report a missing record and an unset field alike as no value and create nothing; the
// setters go through Info() and so create the record, even when they only clear a field.
std::optional<PaintFinishType> CarCustomizationData::CarPartInfo::FinishType() const {
  if (!info_ || !info_->HasFinishType()) return std::nullopt;
  return info_->FinishType();
}

void CarCustomizationData::CarPartInfo::SetFinishType(std::optional<PaintFinishType> value) {
  if (value) {
    Info()->SetFinishType(*value);
  } else {
    // Fields are cleared by their wire name, so this string has to match the record's field
    // exactly.
    Info()->UnsetField("finishType");
  }
}

std::optional<glm::vec4> CarCustomizationData::CarPartInfo::Color() const {
  if (!info_ || !info_->HasColor()) return std::nullopt;
  return BaseTypesExtensions::IntToColor(info_->Color());
}

void CarCustomizationData::CarPartInfo::SetColor(std::optional<glm::vec4> value) {
  if (value) {
    Info()->SetColor(BaseTypesExtensions::ColorToInt(*value));
  } else {
    Info()->UnsetField("color");
  }
}

std::optional<CustomizationVariant> CarCustomizationData::CarPartInfo::CarPartVariant() const {
  if (!info_ || !info_->HasCarPartVariant()) return std::nullopt;
  return info_->CarPartVariant();
}

void CarCustomizationData::CarPartInfo::SetCarPartVariant(
    std::optional<CustomizationVariant> value) {
  if (value) {
    Info()->SetCarPartVariant(*value);
  } else {
    Info()->UnsetField("carPartVariant");
  }
}

// Both sides get a record first, since the comparison dereferences them. An info without a record
// therefore equals one with an empty record. A null or foreign object compares unequal.
bool CarCustomizationData::CarPartInfo::Equals(const Object* obj) const {
  if (obj == this) return true;
  auto* other = dynamic_cast<const CarPartInfo*>(obj);
  if (!other) return false;
  const_cast<CarPartInfo*>(this)->Info();
  const_cast<CarPartInfo*>(other)->Info();
  return info_->Equals(*other->info_);
}

// Hashes the record's content, in step with Equals, so the hash can change whenever a field is
// set; an info should not be edited while it serves as a hash key.
size_t CarCustomizationData::CarPartInfo::GetHashCode() const {
  return const_cast<CarPartInfo*>(this)->Info()->Hash();
}

// ---- CarCustomizationData

CarCustomizationData::CarCustomizationData(const Ptr<wire::Customization>& customization,
                                           Ptr<wire::Customizations> customizations)
    : customizations_(std::move(customizations)) {
  Ptr<wire::Customization> record = customization ? customization : New<wire::Customization>();
  if (record->HasRims()) Rims = record->Rims();
  if (record->HasStockTint()) Tint = record->StockTint();
  if (record->HasUnderglow()) Underglow = record->Underglow();
  if (record->HasStockPaintVariant()) StockPaintVariant = record->StockPaintVariant();

  const auto& parts = record->Parts();
  // Only part values 0 to 11 are carried over; an entry with a value of 12 or more would not reach
  // Parts, nor a record made from it.
  for (int i = 0; i < CarPartCount; ++i) {
    auto part = static_cast<CarPart>(i);
    if (parts && parts->Contains(part)) {
      Parts->Set(part, New<CarPartInfo>(parts->At(part)));
    }
  }
  const auto& decals = record->Decals();
  for (int view = 0; view < DecalViewCount; ++view) {
    // Every view gets a DecalInfo, even without decals, because ToThrift dereferences all of them.
    // The list is new, but the layers in it are the record's own.
    Decals[view] = New<DecalInfo>();
    if (!decals) continue;
    if (const auto* layers = decals->Find(static_cast<DecalView>(view)); layers && *layers) {
      for (const Ptr<wire::DecalLayer>& layer : **layers) Decals[view]->Layers->Add(layer);
    }
  }
}

Ptr<wire::Customization> CarCustomizationData::ToThrift() const {
  auto record = New<wire::Customization>();
  if (Rims) record->SetRims(Rims);
  if (Underglow) record->SetUnderglow(Underglow);
  if (StockPaintVariant) record->SetStockPaintVariant(*StockPaintVariant);
  if (Tint) {
    auto tint = New<wire::CustomizationColor>();
    // The tint is written as a new record that carries the colour alone.
    tint->SetColor(Tint->Color());
    record->SetStockTint(tint);
  }
  Ptr<Map<DecalView, Ptr<List<Ptr<wire::DecalLayer>>>>> decals;
  for (int view = 0; view < DecalViewCount; ++view) {
    // Empty views are skipped and the map is made at the first filled one. Layer counts of 0, 2
    // and 0 give a map with view 1 only, and three empty views leave the field unset.
    if (Decals[view]->Layers->Count() == 0) continue;
    if (!decals) decals = New<Map<DecalView, Ptr<List<Ptr<wire::DecalLayer>>>>>();
    // The live list is handed over, so layers added later also appear in this record.
    decals->Set(static_cast<DecalView>(view), Decals[view]->Layers);
  }
  if (decals) record->SetDecals(decals);
  Ptr<Map<CarPart, Ptr<wire::CarPartInfo>>> parts;
  for (const auto& [part, info] : *Parts) {
    if (!parts) parts = New<Map<CarPart, Ptr<wire::CarPartInfo>>>();
    // Info() supplies an empty record where there is none, so a part without choices is still
    // written.
    parts->Set(part, info->Info());
  }
  if (parts) record->SetParts(parts);
  return record;
}

Ptr<CarCustomizationData> CarCustomizationData::Clone() const {
  // ToThrift shares its lists and records with this object, so they are copied before the new data
  // is built on them.
  return New<CarCustomizationData>(wire::Clone(ToThrift()), customizations_);
}

std::optional<CustomizationVariant> CarCustomizationData::GetInstalledCarPartVariant(
    CarPart part) const {
  if (const Ptr<CarPartInfo>* info = Parts->Find(part)) {
    // The part's own variant is returned without a check against the catalogue.
    if (auto variant = (*info)->CarPartVariant()) return variant;
  }
  if (customizations_ && customizations_->CustomParts()) {
    const auto list = customizations_->CustomParts()->Get(part);
    if (list && list->Count() > 0) return (*list)[0];
  }
  return std::nullopt;
}

CustomizationVariant CarCustomizationData::ShownStockPaintVariant() const {
  const Ptr<List<CustomizationVariant>> listed =
      customizations_ ? customizations_->StockPaintVariants() : nullptr;
  // With nothing listed, even a variant the player has chosen is passed over for S.
  if (!listed || listed->Count() == 0) return CustomizationVariant::S;
  return StockPaintVariant && listed->Contains(*StockPaintVariant) ? *StockPaintVariant
                                                                   : (*listed)[0];
}

// Null for a part without an entry. Otherwise this is the live entry, and changing it changes this
// data.
Ptr<CarCustomizationData::CarPartInfo> CarCustomizationData::GetCustomPaintInfo(
    CarPart detail) const {
  return Parts->Get(detail);
}

void CarCustomizationData::Paint(CarPart detail, std::optional<PaintFinishType> materialType,
                                 const glm::vec4& color) {
  Ptr<CarPartInfo> info = Parts->Get(detail);
  if (!info) {
    info = New<CarPartInfo>(New<wire::CarPartInfo>());
    Parts->Set(detail, info);
  }
  // Only finish and colour are replaced, so a variant chosen for the part survives. A null finish
  // clears the stored one while the colour is still set.
  info->SetFinishType(materialType);
  info->SetColor(color);
}

Ptr<wire::CustomizationAsset> CarCustomizationData::GetRimsAsset(const Settings& settings) const {
  if (!Rims) return nullptr;
  std::vector<int32_t> keys;
  if (customizations_ && customizations_->RimIds()) {
    keys.assign(customizations_->RimIds()->begin(), customizations_->RimIds()->end());
  }
  // Without a catalogue or rim list the lookup receives an empty key list, not a null pointer.
  return settings.GetCarCustomizationAsset(Rims->RimsId(), &keys);
}
