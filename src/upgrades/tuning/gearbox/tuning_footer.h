// The footer of the tuning screens: the menu of the gearbox screen's pages, hidden while a
// page is open, and the numeric input that edits the selected slider in six steps.
//
// The footer lives with the screen; the numeric input keeps the slider it edits across
// panels and reads a destroyed slider as none. Main thread only.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

class CanvasGroup;
class Planimator;
class TuningGearboxSlider;
class UiButton;
class UiInputField;
class UiText;

class TuningFooterAdvanced : public Component {
  REFLECTED;

 public:
  using Steps = std::array<std::optional<float>, 6>;
  static const Steps THOUSANDS;  // -1000 .. +1000, for rpm
  static const Steps FRACTIONS;  // -0.1 .. +0.1, for ratios

  Ref<UiInputField> inputField;
  // Paths below this object: the six step buttons, left to right, and their texts.
  std::vector<std::string> adjustButtons;
  std::vector<std::string> adjustTexts;
  std::vector<Ref<UiButton>> adjustBtns;  // found from the paths when it wakes
  std::vector<Ref<UiText>> adjustLabels;

  // The slider being edited, or null once it is gone.
  TuningGearboxSlider* LastSlider() const;
  void SetCurrentValue(TuningGearboxSlider* slider);
  void UpdateAdjustmentBtns(const Steps& steps);
  void OnReset();
  // What an entered text does: the slider takes it (clamped) when it reads as a number.
  void OnValueEntered(const std::string& text);
  // What a step button does: its own text, read as a number, moves the slider.
  void OnAdjust(size_t index);
  // The six adjustment buttons, largest step down to largest step up.
  void AdjustDown3() { OnAdjust(0); }
  void AdjustDown2() { OnAdjust(1); }
  void AdjustDown1() { OnAdjust(2); }
  void AdjustUp1() { OnAdjust(3); }
  void AdjustUp2() { OnAdjust(4); }
  void AdjustUp3() { OnAdjust(5); }

  void Awake() override;

 private:
  Ref<TuningGearboxSlider> lastSlider_;
};

class TuningFooter : public Component {
  REFLECTED;

 public:
  static constexpr const char* LowMenu = "LowMenu";
  static constexpr const char* LowHide = "LowHide";
  static constexpr const char* LowAdvanced = "LowAdvanced";

  Ref<Planimator> planimator;
  Ref<TuningFooterAdvanced> footerAdvanced;
  Ref<CanvasGroup> menuGroup;      // the menu's branch, taking input only in "LowMenu"
  Ref<CanvasGroup> advancedGroup;  // the numeric input's, only in "LowAdvanced"
  Ref<UiButton> TestdriveBtn;
  Ref<UiButton> StatsBtn;
  Ref<UiButton> PresetsBtn;

  Event<> OnBackToMenu;
  // The menu's presses (its buttons' on_click), which the tuning screen above the footer opens.
  Event<> TestdriveRequested, StatsRequested, PresetsRequested;
  void OpenTestdrive() { TestdriveRequested.Fire(); }
  void OpenStats() { StatsRequested.Fire(); }
  void OpenPresets() { PresetsRequested.Fire(); }

  TuningFooterAdvanced* AdvancedInput() const { return footerAdvanced.get(); }
  void OpenMenu(Callback<> onDone = {});
  void Hide(Callback<> onDone = {});
  void OpenAdvancedInput(Callback<> onDone = {});
  void SampleStart();
  // While the numeric input is up, back returns to the menu and is taken.
  bool OverrideBackButton();
  // The state shown, or empty.
  std::string CurrentState() const;

 private:
  void Play(const char* state, Callback<> onDone);
  void ApplyInput(const std::string& state);
  std::string state_;
};
