// Drafts of CustomizationManager: how the edited customization differs from the car's own, kept
// in one file per profile and car, and replayed through the edit operations.

#include <exception>

#include "core/device/system_tools.h"
#include "core/extensions/base_types_extensions.h"
#include "core/log.h"
#include "customization/customization_manager.h"
#include "engine/runtime/format.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/CarCustomizationDraftData.h"
#include "wire/CarPartInfo.h"
#include "wire/Customization.h"
#include "wire/CustomizationAsset.h"
#include "wire/Customizations.h"
#include "wire/DecalLayer.h"
#include "wire/Rims.h"
#include "wire/Underglow.h"

using wire::CarPart;
using wire::DecalView;
using DecalMap = Map<DecalView, Ptr<List<Ptr<wire::DecalLayer>>>>;

namespace {
// Two absent records are equal, and an absent one never equals a present one; two present ones are
// compared by Equals.
template <class T>
bool SameRecord(const Ptr<T>& a, const Ptr<T>& b) {
  if (!a || !b) return !a && !b;
  return a->Equals(*b);
}

// Creates the map and the view's list on first use. A map that is still null after a pass
// therefore means nothing was recorded, which InternalSaveDraft reads as no change, and a view
// without layers gets no entry.
void Append(Ptr<DecalMap>& map, DecalView view, const Ptr<wire::DecalLayer>& layer) {
  if (!map) map = New<DecalMap>();
  Ptr<List<Ptr<wire::DecalLayer>>>& list = (*map)[view];
  if (!list) list = New<List<Ptr<wire::DecalLayer>>>();
  list->Add(layer);
}
}  // namespace

// Builds a new record out of what the car's catalogue still offers and logs each item it leaves
// out. Null means nothing was left, and InternalLoadDraft then deletes the draft.
Ptr<wire::CarCustomizationDraftData> CustomizationManager::FitDraftToCar(
    const wire::CarCustomizationDraftData& draft) const {
  const auto& catalogue = Catalogue();
  // A missing list offers nothing, so a car without a catalogue keeps no listed item.
  auto listed = [](const auto& list, auto value) { return list && list->Contains(value); };
  auto drop = [](const std::string& what) {
    Log::Warning("CustomizationManager: dropped from the draft " + what +
                 ", which the car does not offer");
  };
  auto fitted = New<wire::CarCustomizationDraftData>();
  bool any = false;
  if (draft.HasTint() && draft.Tint()) {
    fitted->SetTint(draft.Tint());
    any = true;
  }
  // Not checked against the catalogue here: DoUnderglow and DeleteUnderglow do nothing at the
  // replay when the catalogue's underglow has no price entry.
  if (draft.HasUnderglow() && draft.Underglow()) {
    fitted->SetUnderglow(draft.Underglow());
    any = true;
  }
  if (draft.HasStockPaintVariant()) {
    if (listed(catalogue ? catalogue->StockPaintVariants() : nullptr, draft.StockPaintVariant())) {
      fitted->SetStockPaintVariant(draft.StockPaintVariant());
      any = true;
    } else {
      drop("the factory paint " + std::string(wire::EnumName(draft.StockPaintVariant())));
    }
  }
  if (draft.HasRims() && draft.Rims()) {
    std::vector<int32_t> keys = CatalogueKeys(false);
    // Rims without an id carry just a colour or the low profile and need no catalogue entry, so
    // the lookup is left out for them.
    if (draft.Rims()->HasRimsId() &&
        !DependencyInjector::Resolve<Settings>()->GetCarCustomizationAsset(draft.Rims()->RimsId(),
                                                                           &keys)) {
      drop("the rims " + std::to_string(draft.Rims()->RimsId()));
    } else {
      fitted->SetRims(draft.Rims());
      any = true;
    }
  }
  if (const auto& parts = draft.Parts()) {
    const auto& offered = catalogue ? catalogue->CustomParts() : nullptr;
    auto kept = New<Map<CarPart, Ptr<wire::CarPartInfo>>>();
    for (const auto& [part, entry] : *parts) {
      if (!entry) continue;
      // A part the car cannot have would be replayed into the cart and sent with a purchase.
      const int index = static_cast<int>(part);
      if (index < 0 || index >= CarCustomizationData::CarPartCount) {
        drop("the part " + std::to_string(index));
        continue;
      }
      Ptr<wire::CarPartInfo> info = entry;
      if (entry->HasCarPartVariant()) {
        // Two things can be missing here: the part's entry in the map, which gives a null pointer,
        // and the list stored under it, which listed treats as empty.
        const auto* variants = offered ? offered->Find(part) : nullptr;
        if (!variants || !listed(*variants, entry->CarPartVariant())) {
          drop("the variant " + std::string(wire::EnumName(entry->CarPartVariant())) + " of " +
               std::string(wire::EnumName(part)));
          // The part's paint stays.
          info = New<wire::CarPartInfo>();
          if (entry->HasColor()) info->SetColor(entry->Color());
          if (entry->HasFinishType()) info->SetFinishType(entry->FinishType());
          // With the variant gone and no colour, nothing is left to replay: a finish alone is not
          // painted, since the replay asks for colour and finish together.
          if (!info->HasColor()) continue;
        }
      }
      kept->Set(part, info);
    }
    // An empty map is not set, so a draft whose parts were all dropped still counts as empty.
    if (kept->Count() > 0) {
      fitted->SetParts(kept);
      any = true;
    }
  }
  using Layers = List<Ptr<wire::DecalLayer>>;
  // Filters one of the three decal maps and sets any when a layer survives. Null means that
  // nothing did, and the caller then leaves the field unset.
  auto fitDecals = [&](const Ptr<DecalMap>& map, bool removed) -> Ptr<DecalMap> {
    if (!map) return nullptr;
    auto kept = New<DecalMap>();
    for (const auto& [view, layers] : *map) {
      if (!layers) continue;
      // The replay indexes the car's views by this key.
      const int index = static_cast<int>(view);
      if (index < 0 || index >= CarCustomizationData::DecalViewCount) {
        drop("the decals of view " + std::to_string(index));
        continue;
      }
      auto fittedLayers = New<Layers>();
      for (const Ptr<wire::DecalLayer>& layer : *layers) {
        if (!layer) continue;
        // A removal needs no asset, as the replay just looks for the layer on the car. An added or
        // edited decal has to be in the catalogue still.
        if (!removed && !GetDecalAsset(layer->DecalId())) {
          drop("the decal " + std::to_string(layer->DecalId()));
          continue;
        }
        fittedLayers->Add(layer);
      }
      if (fittedLayers->Count() > 0) kept->Set(view, fittedLayers);
    }
    if (kept->Count() == 0) return nullptr;
    any = true;
    return kept;
  };
  if (Ptr<DecalMap> added = fitDecals(draft.AddedDecals(), false)) fitted->SetAddedDecals(added);
  if (Ptr<DecalMap> edited = fitDecals(draft.EditedDecals(), false))
    fitted->SetEditedDecals(edited);
  if (Ptr<DecalMap> removed = fitDecals(draft.RemovedDecals(), true))
    fitted->SetRemovedDecals(removed);
  return any ? fitted : nullptr;
}

// Returns a filtered clone, so that the record passed in keeps its fields. The catalogue comes as
// a parameter because Start calls this before it builds DataCurrent, from which Catalogue() reads;
// at that point it is null or belongs to an earlier session.
Ptr<wire::Customization> CustomizationManager::FitCustomizationToCar(
    const Ptr<wire::Customization>& customization, const Ptr<wire::Customizations>& catalogue) {
  if (!customization) return nullptr;
  Ptr<wire::Customization> fitted = wire::Clone(customization);
  auto drop = [](const std::string& what) {
    Log::Warning("CustomizationManager: the car does not offer " + what +
                 " that its customization names; it is left off");
  };
  auto listed = [](const auto& list, auto value) { return list && list->Contains(value); };
  Settings& settings = *DependencyInjector::Resolve<Settings>();
  auto keys = [&catalogue](bool decals) {
    std::vector<int32_t> out;
    // The nullptr branch makes the result a temporary pointer, which the const reference keeps
    // alive to the end of the lambda.
    const auto& list = !catalogue ? nullptr : decals ? catalogue->DecalIds() : catalogue->RimIds();
    if (list) out.assign(list->begin(), list->end());
    return out;
  };
  // No list of factory paints offers the stock one alone, as the appliers paint it.
  if (fitted->HasStockPaintVariant()) {
    const auto& variants = catalogue ? catalogue->StockPaintVariants() : nullptr;
    const bool offered = variants && variants->Count() > 0
                             ? variants->Contains(fitted->StockPaintVariant())
                             : fitted->StockPaintVariant() == wire::CustomizationVariant::S;
    if (!offered) {
      drop("the factory paint " + std::string(wire::EnumName(fitted->StockPaintVariant())));
      fitted->UnsetField("stockPaintVariant");
    }
  }
  // Only a positive id is looked up; rims without an id, or with one of 0 or less, stay as they
  // are.
  if (fitted->HasRims() && fitted->Rims() && fitted->Rims()->HasRimsId() &&
      fitted->Rims()->RimsId() > 0) {
    std::vector<int32_t> rimKeys = keys(false);
    if (!settings.GetCarCustomizationAsset(fitted->Rims()->RimsId(), &rimKeys)) {
      drop("the rims " + std::to_string(fitted->Rims()->RimsId()));
      // The whole rims record goes, its colour and low profile included, whereas a part below
      // loses its variant alone.
      fitted->UnsetField("rims");
    }
  }
  if (const auto& parts = fitted->Parts()) {
    const auto& offered = catalogue ? catalogue->CustomParts() : nullptr;
    auto kept = New<Map<CarPart, Ptr<wire::CarPartInfo>>>();
    for (const auto& [part, entry] : *parts) {
      if (!entry) continue;
      const int index = static_cast<int>(part);
      if (index < 0 || index >= CarCustomizationData::CarPartCount) {
        drop("the part " + std::to_string(index));
        continue;
      }
      // Variant S passes even when the catalogue does not list the part; a different one has to be
      // listed.
      if (entry->HasCarPartVariant() && entry->CarPartVariant() != wire::CustomizationVariant::S) {
        const auto* variants = offered ? offered->Find(part) : nullptr;
        if (!variants || !listed(*variants, entry->CarPartVariant())) {
          drop("the variant " + std::string(wire::EnumName(entry->CarPartVariant())) + " of " +
               std::string(wire::EnumName(part)));
          // The part keeps its paint.
          entry->UnsetField("carPartVariant");
          // Either a colour or a finish is enough to keep the entry here; with neither it says
          // nothing any more.
          if (!entry->HasColor() && !entry->HasFinishType()) continue;
        }
      }
      kept->Set(part, entry);
    }
    // The filtered map replaces the cloned one. With nothing kept, the field has to be unset, or
    // the dropped entries would stay in the clone.
    if (kept->Count() > 0) {
      fitted->SetParts(kept);
    } else {
      fitted->UnsetField("parts");
    }
  }
  if (const auto& decals = fitted->Decals()) {
    std::vector<int32_t> decalKeys = keys(true);
    auto kept = New<DecalMap>();
    for (const auto& [view, layers] : *decals) {
      if (!layers) continue;
      const int index = static_cast<int>(view);
      if (index < 0 || index >= CarCustomizationData::DecalViewCount) {
        drop("the decal view " + std::to_string(index));
        continue;
      }
      for (const Ptr<wire::DecalLayer>& layer : *layers) {
        if (!layer) continue;
        // Ids below 1 are refused before the lookup, by the same rule as in GetDecalAsset.
        if (layer->DecalId() < 1 ||
            !settings.GetCarCustomizationAsset(layer->DecalId(), &decalKeys)) {
          drop("the decal " + std::to_string(layer->DecalId()));
          continue;
        }
        Append(kept, view, layer);
      }
    }
    if (kept->Count() > 0) {
      fitted->SetDecals(kept);
    } else {
      fitted->UnsetField("decals");
    }
  }
  return fitted;
}

std::string CustomizationManager::GetDraftDirectoryPath() const {
  return systemTools->GetCacheDataPath() + "/CarCustomizationDrafts";
}

std::string CustomizationManager::GetDraftFilePath(int64_t playerCarId) const {
  return GetDraftFilePath(playerCarId, GetDraftDirectoryPath());
}

// Profile 12 and car 34 give draft12_34.thrift in the directory, so players sharing a device do
// not load each other's drafts. Without a profile the first number is 0.
std::string CustomizationManager::GetDraftFilePath(int64_t playerCarId,
                                                   const std::string& directoryPath) const {
  const Ptr<::Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  int64_t profileId = profile ? profile->Id() : 0;
  return Format("{0}{1}{2}_{3}{4}", directoryPath, "/draft", profileId, playerCarId, ".thrift");
}

void CustomizationManager::InternalSaveThriftDraft(const std::string& draftPath,
                                                   const wire::CarCustomizationDraftData& draft) {
  systemTools->SaveThriftToFile(draftPath, draft);
}

// A missing file gives null. An exception from reading is passed on to InternalLoadDraft, which
// deletes the file and leaves the car as it is.
Ptr<wire::CarCustomizationDraftData> CustomizationManager::InternalLoadThriftDraft(
    const std::string& draftFilePath) {
  if (!systemTools->FileExists(draftFilePath)) return nullptr;
  return systemTools->LoadThriftFromFile<wire::CarCustomizationDraftData>(draftFilePath);
}

void CustomizationManager::InternalDeleteThriftDraft(const std::string& draftPath) {
  if (systemTools->FileExists(draftPath)) systemTools->DeleteFile(draftPath);
}

// False covers both a failed save and a look with nothing to save; only the failure is logged.
bool CustomizationManager::SaveDraft() {
  try {
    return InternalSaveDraft();
  } catch (const std::exception& e) {
    Log::Exception(e);
    return false;
  }
}

// True when the replay left actions in the cart. An exception that gets this far is logged and
// reads as false.
bool CustomizationManager::LoadDraft() {
  try {
    return InternalLoadDraft();
  } catch (const std::exception& e) {
    Log::Exception(e);
    return false;
  }
}

// Needs playerCar_ for the file name, so code that ends a session has to call this before Stop
// clears it.
void CustomizationManager::DeleteDraft() {
  if (playerCar_) DeleteDraft(playerCar_->Id());
}

void CustomizationManager::DeleteDraft(int64_t playerCarId) {
  try {
    InternalDeleteThriftDraft(GetDraftFilePath(playerCarId));
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
}

// Stores the difference between DataCurrent and dataOnStart_, not the actions, so no price reaches
// the file. With no difference it deletes an earlier draft, so a player who undoes the last change
// finds no stale draft later.
bool CustomizationManager::InternalSaveDraft() {
  if (!Active()) return false;
  auto draft = New<wire::CarCustomizationDraftData>();
  bool any = false;
  // A removed underglow is absent, and an absent field is not written: it is kept as an
  // underglow without a colour, which no installed underglow is.
  if (!SameRecord(DataCurrent->Underglow, dataOnStart_->Underglow)) {
    draft->SetUnderglow(DataCurrent->Underglow ? DataCurrent->Underglow : New<wire::Underglow>());
    any = true;
  }
  if (DataCurrent->Tint && !SameRecord(DataCurrent->Tint, dataOnStart_->Tint)) {
    draft->SetTint(DataCurrent->Tint);
    any = true;
  }
  // The shown variant also covers a car whose record names no factory paint: choosing the paint it
  // shows already is not saved as a change.
  if (DataCurrent->StockPaintVariant &&
      *DataCurrent->StockPaintVariant != dataOnStart_->ShownStockPaintVariant()) {
    draft->SetStockPaintVariant(*DataCurrent->StockPaintVariant);
    any = true;
  }
  if (DataCurrent->Rims && !SameRecord(DataCurrent->Rims, dataOnStart_->Rims)) {
    draft->SetRims(DataCurrent->Rims);
    any = true;
  }
  Ptr<Map<CarPart, Ptr<wire::CarPartInfo>>> parts;
  for (const auto& [part, info] : *DataCurrent->Parts) {
    if (!info) continue;
    Ptr<CarCustomizationData::CarPartInfo> start = dataOnStart_->Parts->Get(part);
    // The whole record is compared, variant and paint together; a part absent at the start is
    // saved whatever it holds.
    if (start && start->Info()->Equals(*info->Info())) continue;
    if (!parts) parts = New<Map<CarPart, Ptr<wire::CarPartInfo>>>();
    parts->Set(part, info->Info());
  }
  if (parts) {
    draft->SetParts(parts);
    any = true;
  }
  Ptr<DecalMap> added, edited, removed;
  // Bounded by the shorter of the two view lists, as both are indexed with the same number.
  int views = std::min<int>(DataCurrent->Decals.size(), dataOnStart_->Decals.size());
  for (int v = 0; v < views; ++v) {
    auto view = static_cast<DecalView>(v);
    const auto& current = DataCurrent->Decals[static_cast<size_t>(v)]->Layers;
    const auto& start = dataOnStart_->Decals[static_cast<size_t>(v)]->Layers;
    for (const Ptr<wire::DecalLayer>& layer : *current) {
      // TryGetSameInList finds the layer's counterpart and Equal compares the two. With A and B at
      // the start and a moved A and a new C now, A goes to edited, C to added, and the loop below
      // puts B in removed.
      Ptr<wire::DecalLayer> before = layer->TryGetSameInList(start);
      if (before && before->Equal(*layer)) continue;
      Append(before ? edited : added, view, layer);
    }
    for (const Ptr<wire::DecalLayer>& layer : *start) {
      if (!layer->TryGetSameInList(current)) Append(removed, view, layer);
    }
  }
  if (added) draft->SetAddedDecals(added);
  if (edited) draft->SetEditedDecals(edited);
  if (removed) draft->SetRemovedDecals(removed);
  any = any || added || edited || removed;
  if (!any) {
    DeleteDraft();
    return false;
  }
  // The directory lies under the cache path and may not exist yet, so it is made before the file
  // is written.
  systemTools->CreateDirectory(GetDraftDirectoryPath());
  InternalSaveThriftDraft(GetDraftFilePath(playerCar_->Id()), *draft);
  return true;
}

// Reads the draft, fits it to the car, puts the session back to the start and replays the draft
// through the edit operations. These fill the cart again with prices looked up now, as the draft
// holds none. Returns whether the cart ends up with anything.
bool CustomizationManager::InternalLoadDraft() {
  if (!Active()) return false;
  Ptr<wire::CarCustomizationDraftData> draft;
  try {
    // This inner try covers the reading alone: an unreadable file is deleted, while an exception
    // during the replay goes up to LoadDraft and leaves the file in place.
    draft = InternalLoadThriftDraft(GetDraftFilePath(playerCar_->Id()));
  } catch (const std::exception& e) {
    // A draft that cannot be read is dropped, and the car is left as it is.
    Log::Warning(std::string("CustomizationManager: dropped an unreadable draft: ") + e.what());
    DeleteDraft();
    return false;
  }
  // No draft file: the session keeps its current edits.
  if (!draft) return false;
  // What the car no longer offers is dropped item by item; the car keeps the rest.
  draft = FitDraftToCar(*draft);
  if (!draft) {
    Log::Warning("CustomizationManager: dropped a draft with nothing the car offers");
    DeleteDraft();
    return false;
  }
  // The draft is a difference to the start, so the replay has to begin there. It comes after the
  // fitting, so that a draft with nothing usable does not wipe the current edits.
  InternalRestore();
  // A draft without underglow leaves the car's underglow in place; one without a colour
  // removes it.
  if (draft->HasUnderglow()) {
    if (!draft->Underglow()->HasColor()) {
      if (DataCurrent->Underglow) DeleteUnderglow();
    } else if (!SameRecord(draft->Underglow(), DataCurrent->Underglow)) {
      DoUnderglow(draft->Underglow());
    }
  }
  if (draft->HasTint()) {
    Ptr<wire::CustomizationColor> tint = draft->Tint();
    // The price id is taken from the car's own tint, so that a tint differing in nothing else
    // compares equal and adds no action.
    if (DataCurrent->Tint) tint->SetPriceId(DataCurrent->Tint->PriceId());
    if (!SameRecord(tint, DataCurrent->Tint)) DoTint(tint);
  }
  // Has to come before the parts: DoStockPaint clears the custom paints and would take off colours
  // replayed earlier. A current look without a variant compares unequal to any, so the paint is
  // then replayed.
  if (draft->HasStockPaintVariant() &&
      DataCurrent->StockPaintVariant != draft->StockPaintVariant()) {
    DoStockPaint(draft->StockPaintVariant(), false);
  }
  if (draft->HasRims() && !SameRecord(draft->Rims(), DataCurrent->Rims)) {
    const Ptr<wire::Rims>& rims = draft->Rims();
    std::optional<int32_t> id;
    if (rims->HasRimsId()) id = rims->RimsId();
    std::optional<glm::vec4> color;
    if (rims->HasColor()) color = BaseTypesExtensions::IntToColor(rims->Color());
    DoCustomRims(id, color, rims->LowProfile());
  }
  if (const auto& parts = draft->Parts()) {
    for (const auto& [part, entry] : *parts) {
      if (!entry) continue;
      Ptr<CarCustomizationData::CarPartInfo> current = DataCurrent->Parts->Get(part);
      if (entry->HasCarPartVariant() && (!current || !current->CarPartVariant() ||
                                         *current->CarPartVariant() != entry->CarPartVariant())) {
        DoCustomPart(part, entry->CarPartVariant());
      }
      if (entry->HasColor() && entry->HasFinishType()) {
        // Read again, because DoCustomPart may just have put a new entry under this part.
        current = DataCurrent->Parts->Get(part);
        // Colours are compared in their stored integer form, so no rounding can make an unchanged
        // paint look new.
        bool same = current && current->Color() && current->Info()->Color() == entry->Color() &&
                    current->FinishType() && *current->FinishType() == entry->FinishType();
        if (!same) {
          BeginCustomPaint();
          DoCustomPaint(part, BaseTypesExtensions::IntToColor(entry->Color()), entry->FinishType());
          EndCustomPaint();
        }
      }
    }
  }
  bool decalsChanged = false;
  // Passes over null maps and empty views, so the three passes below need no checks of their own.
  auto each = [](const Ptr<DecalMap>& map, auto&& visit) {
    if (!map) return;
    for (const auto& [view, layers] : *map) {
      if (!layers || layers->Count() == 0) continue;
      for (const Ptr<wire::DecalLayer>& layer : *layers) visit(view, layer);
    }
  };
  // The index is within range because FitDraftToCar has dropped the views the car does not have.
  auto currentOf = [this](DecalView view) {
    return DataCurrent->Decals[static_cast<size_t>(view)]->Layers;
  };
  each(draft->RemovedDecals(), [&](DecalView view, const Ptr<wire::DecalLayer>& layer) {
    if (Ptr<wire::DecalLayer> same = layer->TryGetSameInList(currentOf(view))) {
      // The call stands first in the condition: behind decalsChanged it would be skipped once that
      // is true, and the later layers would stay on the car.
      decalsChanged = RemoveDecal(view, same) || decalsChanged;
    }
  });
  each(draft->EditedDecals(), [&](DecalView view, const Ptr<wire::DecalLayer>& layer) {
    Ptr<wire::DecalLayer> same = layer->TryGetSameInList(currentOf(view));
    if (same && !same->Equal(*layer)) {
      // Overwritten in place, so the layer keeps its position in the list.
      same->CopyFrom(*layer);
      decalsChanged = true;
    }
  });
  each(draft->AddedDecals(), [&](DecalView view, const Ptr<wire::DecalLayer>& layer) {
    // A layer equal to one already on the car is not added a second time.
    if (layer->TryGetEqualInList(currentOf(view))) return;
    Ptr<wire::CustomizationAsset> asset = GetDecalAsset(layer->DecalId());
    if (!asset) return;
    if (Ptr<wire::DecalLayer> made = AddDecal(view, *asset)) {
      // AddDecal gives the layer its default placement, which the saved one replaces here.
      made->CopyFrom(*layer);
      decalsChanged = true;
    }
  });
  // The steps above change the data alone. The decals are drawn once for all of them, and the
  // cart's decal actions are then rebuilt by comparing with the start.
  if (decalsChanged) {
    BeginDecalEdit();
    ApplyAllDecals();
    EndDecalEdit();
    RefreshDecalsActions();
  }
  return HaveActions();
}
