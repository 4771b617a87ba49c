// The presets page of the gearbox tuning screen: eight slots (A and B for each drag distance)
// kept on the server per car. A selected slot shows its tuning on the graphs; save puts the
// tuning being edited into it, load hands its tuning to the screen, clear empties it, each
// after a confirmation. Made when the page opens, destroyed when it closes. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "wire/GearboxTuningPreset.h"
#include "wire/wire_fwd.h"

class CarUpgradesManager;
class Settings;
class TickersManager;
class TuningGraphs;
class TuningManager;
class UIManager;
class UiButton;
class UiToggle;
class UiToggleGroup;

class TuningPresets : public Component {
  REFLECTED;

 public:
  struct Preset {
    wire::GearboxTuningPreset PresetType{};
    Ref<UiToggle> Toggle;
    Ref<SceneObject> LoadedMarker;  // the toggle's "SavedMarker"
  };

  Inject<UIManager> uiManager{this};
  Inject<::Settings> settings{this};
  Inject<TuningManager> tuningManager{this};
  Inject<TickersManager> tickersManager{this};
  Inject<CarUpgradesManager> carUpgradesManager{this};

  Ref<UiToggle> a18, a14, a12, a1, b18, b14, b12, b1;
  Ref<UiToggleGroup> toggleGroup;
  Ref<UiButton> clearButton, saveButton, loadButton;

  Event<Ptr<wire::GearboxTuning>> LoadTuning;

  void Init(TuningGraphs* graphs);
  void OnPresetSelected(bool on, wire::GearboxTuningPreset slot);
  void OnSave();
  void OnLoad();
  void OnClear();
  void OnSuccess(const std::string& messageKey);

  const std::vector<Preset>& Presets() const { return presets_; }

 private:
  Ptr<Map<wire::GearboxTuningPreset, Ptr<wire::GearboxTuning>>> CarPresets() const;
  void ShowMarkers();

  Ref<TuningGraphs> tuningGraphs_;
  std::vector<Preset> presets_;
  wire::GearboxTuningPreset selectedSlot_ = wire::GearboxTuningPreset::TEST;
};
