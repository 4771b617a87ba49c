// The main page of the gearbox tuning screen: one slider per tunable value of the current car
// (over-rev limiter, final drive, each gear), written straight into the gearbox the tuning
// service holds, and the buttons that save it, go back to the tuning the screen opened with or
// to the stock gearbox. A selected slider opens the footer's numeric input on itself.
//
// The panel is made with the main page and destroyed when a page replaces it; a new one
// always starts from the service's current gearbox. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"

class PlatformTools;
class Settings;
class SystemTools;
class TuningFooter;
class TuningManager;
class UiButton;
class UiRect;
class UiScrollRect;
class UiSlider;
class UiText;
class UiToggle;
class UiToggleGroup;
class UIManager;

// One tunable value: its label, the slider in raw units (rpm, or ratio x 1000), the value in
// display units and the toggle that marks it selected.
class TuningGearboxSlider : public Component {
  REFLECTED;

 public:
  Ref<UiText> label;
  Ref<UiSlider> slider;
  Ref<UiText> value;
  Ref<UiRect> tab;  // the coloured tab of its category
  Ref<UiToggle> toggle;
  Ref<SceneObject> selectedMark;  // shown while the toggle is on; may be unset

  TuningGearboxSlider* Init(const std::string& labelText, float multiplier, std::string format);
  TuningGearboxSlider* SetSliderValues(float current, float min, float max);
  float CurrentVal() const;
  // Silent: the change callback does not run.
  void SetCurrentVal(float v);
  // Raw value x multiplier in the slider's format, with a point as the decimal mark.
  std::string FormatCurrentValue() const;
  // Both notify, as a drag would; the slider keeps the value within its range.
  void AdjustFormatedCurrent(float adjustment);
  void SetFormatedCurrentVal(float v);
  void ActivateToggle();
  TuningGearboxSlider* SetTabColor(UiColor color);
  TuningGearboxSlider* SetToggleGroup(UiToggleGroup* group);
  TuningGearboxSlider* SetCallback(Callback<TuningGearboxSlider*> onChanged);
  UiSlider* Slider() const { return slider.get(); }
  float Multiplier() const { return multiplier_; }

 private:
  void OnValueChanged(float v);
  void OnToggle(bool on);
  void ShowValue();

  Callback<TuningGearboxSlider*> onChanged_;
  float multiplier_ = 1;
  std::string format_ = "0";
  bool lastToggleVal_ = false;
  bool muted_ = false;
  bool subscribed_ = false;
};

// Gamepad walking of the slider list: down and up go from slider to slider, and a selected
// slider is scrolled into view.
class TuningGamepadNavigation : public Component {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};
  Inject<SystemTools> systemTools{this};
  Ref<SceneObject> lastHeaderSelectable;  // the control above the list
  Ref<UiScrollRect> snapList;

  void Init(const std::vector<TuningGearboxSlider*>& sliders);
  void Update() override;

 private:
  Ref<SceneObject> lastSelectable_;
};

class TuningGearboxPanel : public Component {
  REFLECTED;

 public:
  static constexpr const char* CommonCarGearBoxHeaderLocalizationKey = "labelGearboxTuning";
  static constexpr const char* ElectricCarGearBoxHeaderLocalizationKey = "EvInverterTuning";
  static constexpr const char* FinalDriveLocalizationKey = "labelFinalDrive";

  Inject<TuningManager> tuningManager{this};
  Inject<::Settings> settings{this};

  Ref<SceneObject> engineCategoryRoot;
  Ref<SceneObject> gearboxCategoryRoot;
  Ref<SceneObject> sliderPrefab;  // hidden; each slider is a copy in the list's content
  Ref<UiText> gearBoxHeader;
  Ref<UiScrollRect> snapList;
  Ref<UiToggleGroup> toggleGroup;
  Ref<TuningGamepadNavigation> gamepadNavigation;
  Ref<UiButton> saveButton;
  Ref<UiButton> resetButton;
  Ref<UiButton> resetFactoryButton;

  Event<> OnGearboxSliderMove;
  Event<> OnGearboxApplied;

  void InitGearboxTuning(TuningFooter* footer);
  // The footer outlives a panel that the screen makes again: the panel takes its handler back.
  void OnDestroy() override;
  void ApplyGearboxSliders(bool muteSlidersActivation);

  TuningGearboxSlider* OverRevSlider() const { return overRevSlider_.get(); }
  TuningGearboxSlider* FinalDriveSlider() const { return finalDriveSlider_.get(); }
  const std::vector<Ref<TuningGearboxSlider>>& GearboxSliders() const { return gearboxSliders_; }

  void OnSave();
  void OnReset();
  void OnResetFactory();

 private:
  TuningGearboxSlider* Spawn(SceneObject* after, int offset);
  void SpawnSliders();
  [[nodiscard]] Routine ScrollToTop();
  void OnOverRev(TuningGearboxSlider* s);
  void OnFinalDrive(TuningGearboxSlider* s);
  void OnGear(TuningGearboxSlider* s);
  void CommonStep(TuningGearboxSlider* s);
  void UpdateGearUpdate(TuningGearboxSlider* s);
  void UpdateHeaderGearbox();
  void OnBackToMenu();
  bool IsElectric() const;

  Ref<TuningFooter> footer_;
  Ref<TuningGearboxSlider> overRevSlider_;
  Ref<TuningGearboxSlider> finalDriveSlider_;
  std::vector<Ref<TuningGearboxSlider>> gearboxSliders_;
};
