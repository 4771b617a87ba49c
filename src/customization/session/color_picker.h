// The colour picker of the paint, tint, underglow, rim and decal screens: three sliders of hue,
// saturation and brightness (each 0..1) and a swatch of the colour they make.
//
//   picker->OnChangedByUser += {this, &Screen::Paint};   // the player moved a slider
//   picker->OnChange += {this, &Screen::Refresh};        // any change, by the player or code
//   picker->SetColor(red);                               // raises OnChange, never OnChangedByUser
//
// `ColorPickerSlider` turns the slider values into a colour; a missing slider counts as 1.
// `ColorPicker` tells the player's changes from the code's and raises OnChangedByUser at most
// once a frame, after the frame's updates, so that it reports the colour of every slider the
// player moved in that frame. Alpha is always 1. Main thread only.
#pragma once

#include <optional>

#include <glm/vec4.hpp>

#include "engine/render/mesh.h"  // render_maths.h needs it whole
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "render/post/render_maths.h"

class UiPlate;
class UiSlider;

class ColorPickerSlider : public Component {
  REFLECTED;

 public:
  // Set from the template; the sliders and the background may be left out.
  Ref<UiPlate> thumb, background;
  Ref<UiSlider> sliderHue, sliderSaturation, sliderBrightness;
  // The colour is a car material's linear value (paint, tint, underglow): the swatch draws it as
  // the car shows it, brought to the display's gamma. Otherwise drawn as it stands.
  bool linearColor = false;
  HSBColor color;

  void Awake() override;
  void OnChange();
};

class ColorPicker : public Component {
  REFLECTED;

 public:
  Ref<ColorPickerSlider> brightnessSlider;  // the three sliders and their colour
  Event<> OnChangedByUser;
  Event<> OnChange;

  // While the sliders stand where `SetColor` put them, the colour it was given, whole: a
  // colour turned into slider values and back need not pack to the same whole steps.
  glm::vec4 Color() const;
  // Sets hue, saturation and brightness in this order; each slider that moves reports a change.
  void SetColor(const glm::vec4& rgba);
  void EnableBrigtnessSlider();
  // Hides the brightness slider, which then stays at `fixedSliderVal`.
  void DisableBrightenssSlider(float fixedSliderVal);

  void Awake() override;
  void LateUpdate() override;

 private:
  void ChangeByUser();
  void Change();
  // Hue, saturation and brightness as the sliders stand now; a missing slider counts as 1.
  HSBColor SliderValues() const;

  // The sliders moved by the player since the last report: one report a frame, sent late.
  bool userChangePending_ = false;
  // The colour given to `SetColor` and the slider values it made.
  glm::vec4 given_{1};
  std::optional<HSBColor> givenAt_;
};
