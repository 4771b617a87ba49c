/*
 * Turns three sliders into one colour and reports its changes. ColorPickerSlider computes the
 * colour from the hue, saturation and brightness sliders and fills the preview with it;
 * ColorPicker listens to the same sliders, passing changes on at once and the player's own moves
 * at most once a frame, from LateUpdate. A colour given through SetColor is kept beside the slider
 * positions it produced, so it can be read back exactly until a slider moves.
 */
#include "customization/session/color_picker.h"

#include <cstdio>
#include <string>

#include "customization/car_paint_material_library.h"
#include "customization/color_text.h"
#include "engine/render/mesh.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_plate.h"
#include "render/post/render_maths.h"

REFLECT(ColorPickerSlider, Component, FIELD(thumb), OPTIONAL(background), FIELD(sliderHue),
        FIELD(sliderSaturation), FIELD(sliderBrightness), FIELD(linearColor));
REFLECT(ColorPicker, Component, FIELD(brightnessSlider));

namespace {

// The slider's row with its name goes with it, when it has one of its own.
SceneObject* BrightnessRow(ColorPickerSlider& sliders, UiSlider& slider) {
  // When the slider sits directly under the sliders' own object, that object must not be returned:
  // hiding it would hide the other sliders too.
  SceneObject* row = slider.GameObject()->Parent();
  return row && row != sliders.GameObject() ? row : slider.GameObject();
}

}  // namespace

// --- ColorPickerSlider ---

void ColorPickerSlider::Awake() {
  for (UiSlider* slider : {sliderHue.get(), sliderSaturation.get(), sliderBrightness.get()})
    if (slider) slider->changed += {this, [this](float) { OnChange(); }};
  // Gives `color` and the preview a value before any slider moves.
  OnChange();
}

void ColorPickerSlider::OnChange() {
  // A slider the template leaves out counts as full, 1.
  auto value = [](const Ref<UiSlider>& s) { return s ? s->Normalized() : 1.0f; };
  color = HSBColor(value(sliderHue), value(sliderSaturation), value(sliderBrightness), 1);
  const glm::vec4 rgba = color.ToColor();
  // Only the preview is converted for a linear colour; `color` keeps the unconverted value that
  // Color returns.
  const std::string fill = ColorHex(linearColor ? CarPaintMaterialLibrary::ShownColor(rgba) : rgba);
  thumb->SetFill(fill);
  if (UiPlate* back = background.get()) back->SetFill(fill);
}

// --- ColorPicker ---

void ColorPicker::Awake() {
  ColorPickerSlider* sliders = brightnessSlider.get();
  if (!sliders) return;
  for (UiSlider* slider : {sliders->sliderHue.get(), sliders->sliderSaturation.get(),
                           sliders->sliderBrightness.get()}) {
    if (!slider) continue;
    slider->changed_by_user += {this, [this](float) { ChangeByUser(); }};
    slider->changed += {this, [this](float) { Change(); }};
  }
}

glm::vec4 ColorPicker::Color() const {
  const ColorPickerSlider* sliders = brightnessSlider.get();
  if (!sliders) return glm::vec4(1);
  // Exact comparison works because both sides are read from the sliders in the same way. While
  // none has moved, the given colour is returned without the loss of a trip through HSB.
  if (givenAt_) {
    const HSBColor now = SliderValues();
    if (now.h == givenAt_->h && now.s == givenAt_->s && now.b == givenAt_->b) return given_;
  }
  return sliders->color.ToColor();
}

// Reads the sliders component unchecked, so callers test it first.
HSBColor ColorPicker::SliderValues() const {
  const ColorPickerSlider* sliders = brightnessSlider.get();
  auto value = [](const Ref<UiSlider>& s) { return s ? s->Normalized() : 1.0f; };
  return HSBColor(value(sliders->sliderHue), value(sliders->sliderSaturation),
                  value(sliders->sliderBrightness), 1);
}

void ColorPicker::SetColor(const glm::vec4& rgba) {
  ColorPickerSlider* sliders = brightnessSlider.get();
  if (!sliders) return;
  const HSBColor hsb(rgba);
  // Cleared before the sliders move, so a handler that runs in between doesn't get the previous
  // given colour.
  givenAt_.reset();
  if (UiSlider* s = sliders->sliderHue.get()) s->SetValue(hsb.h);
  if (UiSlider* s = sliders->sliderSaturation.get()) s->SetValue(hsb.s);
  if (UiSlider* s = sliders->sliderBrightness.get()) s->SetValue(hsb.b);
  given_ = {rgba.r, rgba.g, rgba.b, 1};
  // Read back from the sliders, not taken from `hsb`, so a value a slider limits or rounds still
  // matches later.
  givenAt_ = SliderValues();
}

void ColorPicker::EnableBrigtnessSlider() {
  if (ColorPickerSlider* sliders = brightnessSlider.get())
    if (UiSlider* s = sliders->sliderBrightness.get()) BrightnessRow(*sliders, *s)->SetActive(true);
}

// The hidden slider still feeds the colour, which is why it is set to the fixed value.
void ColorPicker::DisableBrightenssSlider(float fixedSliderVal) {
  ColorPickerSlider* sliders = brightnessSlider.get();
  UiSlider* s = sliders ? sliders->sliderBrightness.get() : nullptr;
  if (!s) return;
  BrightnessRow(*sliders, *s)->SetActive(false);
  s->SetValue(fixedSliderVal);
}

// Only leaves a flag for LateUpdate, so three moves in one frame make one report.
void ColorPicker::ChangeByUser() {
  // The colour is read by the handlers: it follows the sliders first, whichever heard them first.
  brightnessSlider->OnChange();
  // A move after this frame's report was sent is reported with the next one, never dropped.
  userChangePending_ = true;
}

void ColorPicker::LateUpdate() {
  if (!userChangePending_) return;
  // Lowered before the event fires, so a move made by a handler raises it again for the next
  // frame.
  userChangePending_ = false;
  brightnessSlider->OnChange();
  OnChangedByUser.Fire();
}

// Unlike the player's report this isn't gathered: each slider's `changed` fires the picker's event
// straight away, after the colour is brought up to date.
void ColorPicker::Change() {
  brightnessSlider->OnChange();
  OnChange.Fire();
}
