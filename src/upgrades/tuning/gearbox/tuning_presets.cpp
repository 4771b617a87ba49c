/*
 * Binds eight toggles to the preset slots of the current car and keeps their markers, the three
 * buttons and the graphs in step with what that car has stored. Init has to run first: it fills
 * the list that ShowMarkers walks and hooks up the toggles. From then on a toggle switched on sets
 * the selected slot, and save, load and clear act on that slot once their question is answered.
 * The stored map is read again from the profile at each step, so a finished save or clear only has
 * to replay the markers and the selection.
 */
#include "upgrades/tuning/gearbox/tuning_presets.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "upgrades/model/car_upgrades_manager.h"
#include "upgrades/tuning/gearbox/tuning_graphs.h"
#include "upgrades/tuning/tuning_manager.h"
#include "wire/GearboxTuning.h"
#include "wire/codec.h"

REFLECT(TuningPresets, Component, REQUIRED(a18), REQUIRED(a14), REQUIRED(a12), REQUIRED(a1),
        REQUIRED(b18), REQUIRED(b14), REQUIRED(b12), REQUIRED(b1), FIELD(toggleGroup),
        REQUIRED(clearButton), REQUIRED(saveButton), REQUIRED(loadButton), METHOD(OnSave),
        METHOD(OnLoad), METHOD(OnClear));

// Without a profile or a current car the result is a new empty map, not null, so callers can ask
// Contains at once and find the slots empty.
Ptr<Map<wire::GearboxTuningPreset, Ptr<wire::GearboxTuning>>> TuningPresets::CarPresets() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  auto car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  return car ? car->TuningPresets()
             : New<Map<wire::GearboxTuningPreset, Ptr<wire::GearboxTuning>>>();
}

void TuningPresets::Init(TuningGraphs* graphs) {
  tuningGraphs_ = graphs;
  using P = wire::GearboxTuningPreset;
  presets_ = {{P::A_1_8, a18, nullptr}, {P::A_1_4, a14, nullptr}, {P::A_1_2, a12, nullptr},
              {P::A_1, a1, nullptr},    {P::B_1_8, b18, nullptr}, {P::B_1_4, b14, nullptr},
              {P::B_1_2, b12, nullptr}, {P::B_1, b1, nullptr}};
  for (Preset& p : presets_) {
    UiToggle* t = p.Toggle.get();
    // A row without a toggle stays in the list with a null marker, which ShowMarkers skips.
    if (!t) continue;
    p.LoadedMarker = t->GameObject()->Find("SavedMarker");
    t->SetIsOnSilently(false);
    if (toggleGroup) {
      t->group = toggleGroup;
      toggleGroup->Register(t);
    }
    const P type = p.PresetType;
    Ref<SceneObject> selector = t->GameObject()->Find("Selector");
    if (selector) selector->SetActive(false);
    // The slot and the selector are captured by value because the callback outlives the loop's
    // reference. An off change only hides the selector.
    t->changed += {this, [this, type, selector](bool on) {
                     if (selector) selector->SetActive(on);
                     OnPresetSelected(on, type);
                   }};
  }
  ShowMarkers();
  // No slot is chosen yet and selectedSlot_ still holds TEST, so the buttons wait for
  // OnPresetSelected.
  for (UiButton* b : {clearButton.get(), saveButton.get(), loadButton.get()})
    if (b) b->SetInteractable(false);
}

void TuningPresets::ShowMarkers() {
  auto stored = CarPresets();
  for (Preset& p : presets_)
    if (SceneObject* m = p.LoadedMarker.get()) m->SetActive(stored->Contains(p.PresetType));
}

void TuningPresets::OnPresetSelected(bool on, wire::GearboxTuningPreset slot) {
  if (!on) return;
  selectedSlot_ = slot;
  auto stored = CarPresets();
  const bool filled = stored->Contains(slot);
  if (clearButton) clearButton->SetInteractable(filled);
  if (loadButton) loadButton->SetInteractable(filled);
  if (saveButton) saveButton->SetInteractable(true);
  TuningGraphs* graphs = tuningGraphs_.get();
  if (!graphs) return;
  // An empty slot has no tuning to draw, so the graphs are told to refresh themselves instead.
  if (!filled) {
    graphs->UpdatedGraphs();
    return;
  }
  Ptr<wire::GearboxTuning> tuning = stored->Get(slot);
  if (tuningManager) tuningManager->ValidateZeroOverrev(tuning);
  graphs->UpdateSpeedGraph(tuning);
  graphs->BuildTorqueGraph(tuning);
}

void TuningPresets::OnSave() {
  if (!uiManager) return;
  uiManager->GetAlert()->Confirm(
      "labelSavePresetComfirm", "labelYes",
      {{this,
        [this] {
          // A copy goes out, so that a refused save leaves the car's presets as they were; the
          // answer's cars bring the saved ones. A failure is told by the server link's handler.
          auto sent = New<Map<wire::GearboxTuningPreset, Ptr<wire::GearboxTuning>>>();
          const auto stored = CarPresets();
          // The whole map is sent: with A_1_8 and A_1_4 stored and B_1 selected, three entries go
          // out.
          for (const auto& [slot, tuning] : *stored) sent->Set(slot, tuning);
          // Set after the loop, so that the new tuning replaces the slot's old entry; cloned, so
          // that later slider moves cannot reach it.
          sent->Set(selectedSlot_,
                    wire::Clone(tuningManager ? tuningManager->CurrentGearbox() : nullptr));
          if (carUpgradesManager)
            carUpgradesManager->SaveTuningPresets(
                sent, nullptr, {{this, [this] { OnSuccess("labelPresetSaved"); }}}, nullptr);
        }}},
      "labelNo", {});
}

void TuningPresets::OnLoad() {
  if (!uiManager) return;
  uiManager->GetAlert()->Confirm("labelLoadTuningFromPresetConfirm", "labelYes",
                                 {{this,
                                   [this] {
                                     // Looked up when the question is answered, since the slot's
                                     // content may have changed after the button was enabled.
                                     auto stored = CarPresets();
                                     if (stored->Contains(selectedSlot_))
                                       LoadTuning.Fire(stored->Get(selectedSlot_));
                                   }}},
                                 "labelNo", {});
}

void TuningPresets::OnClear() {
  if (!uiManager) return;
  uiManager->GetAlert()->Confirm(
      "labelClearPresetConfirm", "labelYes",
      {{this,
        [this] {
          if (carUpgradesManager)
            carUpgradesManager->DeleteTuningPresets(
                selectedSlot_, {{this, [this] { OnSuccess("labelPresetRemoved"); }}}, nullptr);
        }}},
      "labelNo", {});
}

// Replaying the selection resets the buttons too: after a clear, load and clear go off; after a
// save they come on.
void TuningPresets::OnSuccess(const std::string& messageKey) {
  ShowMarkers();
  OnPresetSelected(true, selectedSlot_);
  if (tickersManager) tickersManager->ShowMessage(messageKey);
}
