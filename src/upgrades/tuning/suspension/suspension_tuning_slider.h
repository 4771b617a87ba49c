// One parameter row of the suspension tuning panel: its name, a slider whose track covers only
// the share of the parameter's range that the installed suspension upgrade opens (laid out
// inside the range of a fully upgraded car, around the stock value), the lock of a category
// without an upgrade, and the value. Every move of the slider is reported to the panel, which
// stores it in the working tuning. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningParameter.h"

class Settings;
class SuspensionManager;
class UiRect;
class UiSlider;
class UiText;
class UiToggle;
class UiToggleGroup;

class SuspensionTuningSlider : public Component {
  REFLECTED;

 public:
  // The ranges of one parameter, in display units (thousandths divided out where stored so).
  struct Ranges {
    float min = 0, max = 0;                    // a fully upgraded car's, pulled in by 0.001
    float availableMin = 0, availableMax = 0;  // what the installed level opens
    float fullUnlockMin = 0, fullUnlockMax = 0;
    float stock = 0, current = 0;
  };

  Inject<::Settings> settings{this};
  Inject<SuspensionManager> suspensionManager{this};

  Ref<UiToggle> toggle;
  Ref<UiText> label;
  Ref<UiSlider> slider;
  Ref<SceneObject> lockImage;
  Ref<UiText> currentValueTxt;
  Ref<SceneObject> upgradeGlow;  // flashes when the category is upgraded; may be unset

  Callback<SuspensionTuningSlider*> OnChanged;

  SuspensionTuningSlider* UpdateSlider(wire::SuspensionTuningParameter parameter,
                                       std::optional<wire::SuspensionTuningLevel> level);
  SuspensionTuningSlider* SetToggleGroup(UiToggleGroup* group);
  void UpdateUpgradeLevel(std::optional<wire::SuspensionTuningLevel> level);
  void UpdateValues();
  void PlayUpgradeAnimation(Callback<> onDone);
  void Resize();

  UiSlider* Slider() const { return slider.get(); }
  wire::SuspensionTuningParameter Parameter() const { return parameter_; }
  const Ranges& GetRanges() const { return ranges_; }
  std::string ShownValue() const;
  // Writes the shown value into the value text.
  void UpdateCurrentValue();

  // The ranges of a parameter for a stock value, its limits and the level percentages.
  static Ranges CalculateRanges(float stock, float current, double entryMin, double entryMax,
                                std::optional<double> minMultiplier,
                                std::optional<double> maxMultiplier, float levelShare,
                                float fullShare);

  void Awake() override;

 private:
  void CalculateRanges();
  void InitUI();
  void UpdateLocks();
  void OnValueChanged(float v);
  [[nodiscard]] Routine Flash(Callback<> onDone);

  wire::SuspensionTuningParameter parameter_{};
  std::optional<wire::SuspensionTuningLevel> currentLevel_;
  Ranges ranges_;
  int decimals_ = 3;
  bool castToLong_ = false;
  bool muted_ = false;
  bool subscribed_ = false;
};
