/*
 * Turns typed text and step presses into slider moves, and switches the footer between its menu,
 * its hidden state and the numeric input. The gearbox panel hands over the slider being edited and
 * picks a step set; that set is written on the button labels, and a press reads its label back as
 * the amount. The slider's own text then refills the field. The state string changes before the
 * animation starts, so input and the back button follow the target state at once.
 */
#include "upgrades/tuning/gearbox/tuning_footer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "ui/canvas/canvas_group.h"
#include "ui/widgets/planimator.h"
#include "upgrades/tuning/gearbox/tuning_gearbox_panel.h"

REFLECT(TuningFooterAdvanced, Component, FIELD(inputField), FIELD(adjustButtons),
        FIELD(adjustTexts), METHOD(AdjustDown3), METHOD(AdjustDown2), METHOD(AdjustDown1),
        METHOD(AdjustUp1), METHOD(AdjustUp2), METHOD(AdjustUp3));
REFLECT(TuningFooter, Component, FIELD(planimator), REQUIRED(footerAdvanced), FIELD(menuGroup),
        FIELD(advancedGroup), FIELD(TestdriveBtn), FIELD(StatsBtn), FIELD(PresetsBtn),
        METHOD(OpenTestdrive), METHOD(OpenStats), METHOD(OpenPresets));

const TuningFooterAdvanced::Steps TuningFooterAdvanced::THOUSANDS{-1000.f, -100.f, -10.f,
                                                                  10.f,    100.f,  1000.f};
const TuningFooterAdvanced::Steps TuningFooterAdvanced::FRACTIONS{-0.1f,  -0.01f, -0.001f,
                                                                  0.001f, 0.01f,  0.1f};

namespace {

// A number as a player types it: a point or a comma as the decimal mark, nothing after it.
std::optional<float> ParseNumber(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  size_t b = text.find_first_not_of(" \t");
  size_t e = text.find_last_not_of(" \t");
  if (b == std::string::npos) return std::nullopt;
  text = text.substr(b, e - b + 1);
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  // The whole text must be used up: "12a" stops at the letter and is refused. A lone "+" is empty
  // by now, and the "inf" and "nan" that strtof accepts fail the finite test.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// "-0.001", "+10": the shortest form that keeps the step's digits.
std::string StepText(float v) {
  char buf[32];
  // For the steps from 0.001 to 1000, %g stays out of exponent form and drops trailing zeros, so
  // ParseNumber can read the label back.
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return v > 0 ? std::string("+") + buf : std::string(buf);
}

}  // namespace

void TuningFooterAdvanced::Awake() {
  adjustBtns.clear();
  adjustLabels.clear();
  for (const std::string& path : adjustButtons) {
    SceneObject* o = GameObject()->Find(path);
    // A path that finds nothing still adds a null, so index i means the same step in the buttons,
    // the labels and the Steps array.
    adjustBtns.push_back(o ? o->GetComponent<UiButton>() : nullptr);
  }
  for (const std::string& path : adjustTexts) {
    SceneObject* o = GameObject()->Find(path);
    adjustLabels.push_back(o ? o->GetComponent<UiText>() : nullptr);
  }
  inputField->submitted += {this, &TuningFooterAdvanced::OnValueEntered};
}

TuningGearboxSlider* TuningFooterAdvanced::LastSlider() const {
  return lastSlider_.get();
}

void TuningFooterAdvanced::SetCurrentValue(TuningGearboxSlider* slider) {
  lastSlider_ = slider;
  if (slider) inputField->SetText(slider->FormatCurrentValue());
}

void TuningFooterAdvanced::UpdateAdjustmentBtns(const Steps& steps) {
  for (size_t i = 0; i < adjustBtns.size() && i < steps.size(); ++i) {
    UiButton* b = adjustBtns[i].get();
    if (!b) continue;
    b->GameObject()->SetActive(steps[i].has_value());
    if (steps[i] && i < adjustLabels.size() && adjustLabels[i])
      adjustLabels[i]->SetText(StepText(*steps[i]));
  }
}

void TuningFooterAdvanced::OnReset() {
  if (TuningGearboxSlider* s = lastSlider_.get(); s && inputField)
    inputField->SetText(s->FormatCurrentValue());
}

void TuningFooterAdvanced::OnValueEntered(const std::string& text) {
  TuningGearboxSlider* slider = lastSlider_.get();
  if (!slider) return;
  // Submitting the text already shown leaves the slider alone and raises no change.
  if (text != slider->FormatCurrentValue()) {
    if (auto v = ParseNumber(text)) slider->SetFormatedCurrentVal(*v);
  }
  // Runs after a refused entry too: the field falls back to the slider's value, and a clamped
  // entry shows what the slider took.
  if (inputField) inputField->SetText(slider->FormatCurrentValue());
}

void TuningFooterAdvanced::OnAdjust(size_t index) {
  TuningGearboxSlider* slider = lastSlider_.get();
  if (!slider || index >= adjustLabels.size() || !adjustLabels[index]) return;
  // The label is the source of the amount, so UpdateAdjustmentBtns has to match the slider's kind
  // first. "-0.01" on a ratio slider means ten raw units down.
  if (auto v = ParseNumber(adjustLabels[index]->Text())) slider->AdjustFormatedCurrent(*v);
  if (inputField) inputField->SetText(slider->FormatCurrentValue());
}

// --- footer ---------------------------------------------------------------------------------

std::string TuningFooter::CurrentState() const {
  return state_;
}

void TuningFooter::ApplyInput(const std::string& state) {
  state_ = state;
  // In LowHide both comparisons fail, so neither group takes input.
  menuGroup->SetInteractable(state == LowMenu);
  advancedGroup->SetInteractable(state == LowAdvanced);
}

void TuningFooter::Play(const char* state, Callback<> onDone) {
  ApplyInput(state);
  Planimator* p = planimator.get();
  // With no animation for the state the callback fires at once, so a caller waiting on it still
  // continues.
  if (p && p->ContainsState(state))
    p->Play(state, std::move(onDone));
  else
    onDone.Fire();
}

void TuningFooter::OpenMenu(Callback<> onDone) {
  Play(LowMenu, std::move(onDone));
}

void TuningFooter::Hide(Callback<> onDone) {
  if (CurrentState() == LowHide) {
    onDone.Fire();
    return;
  }
  Play(LowHide, std::move(onDone));
}

void TuningFooter::OpenAdvancedInput(Callback<> onDone) {
  // The gearbox panel calls this on every reported slider change; the early exit keeps a drag from
  // restarting the animation.
  if (CurrentState() == LowAdvanced) {
    onDone.Fire();
    return;
  }
  Play(LowAdvanced, std::move(onDone));
}

void TuningFooter::SampleStart() {
  ApplyInput(LowHide);
  if (planimator->ContainsState(LowHide)) planimator->Sample01(LowHide, 0);
}

bool TuningFooter::OverrideBackButton() {
  const std::string state = CurrentState();
  if (state == LowMenu || state == LowHide || state.empty()) return false;
  // The state is LowMenu before the event fires, so a listener that asks for it sees the menu.
  OpenMenu();
  OnBackToMenu.Fire();
  return true;
}
