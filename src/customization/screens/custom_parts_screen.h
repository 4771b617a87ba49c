// The body kit mode: the player picks one of the car's variable parts (front bumper, side
// skirts, hood, rear bumper, spoiler) and steps through its variants with previous and next,
// or resets them all. Each step is an action of the session and swaps the part's model on the
// car at once; the camera frames the part (the child of `cameraPlacers` named like it).
// Main thread only.
#pragma once

#include <vector>

#include "customization/screens/customization_main_screen.h"
#include "wire/CarPart.h"
#include "wire/CustomizationVariant.h"

class CustomizablePart;
class UiText;

class VMCustomParts : public VMCustomizationBase {
  REFLECTED;

 public:
  // Set from the template.
  Ref<SceneObject> nextVariantButton, previousVariantButton, resetButton, details, cameraPlacers;
  Ref<UiText> variantLabel;

  void SelectHood() { SelectPart(wire::CarPart::HOOD, true); }
  void SelectFrontBump() { SelectPart(wire::CarPart::FRONT_BUMPER, true); }
  void SelectRearBump() { SelectPart(wire::CarPart::REAR_BUMPER, true); }
  void SelectSpoiler() { SelectPart(wire::CarPart::SPOILER, true); }
  void SelectSkirt() { SelectPart(wire::CarPart::MAIN, true); }
  void SelectPart(wire::CarPart part, bool forced);
  void NextVariant();
  void PreviousVariant();
  void ResetParts();

  wire::CarPart SelectedCarPart() const { return selectedCarPart_; }
  bool HasSelection() const { return hasSelection_; }

  void Initialize() override;
  void ResetCarView() override;
  void OnBackPressed() override;

 private:
  void UpdateButtons();
  void ApplyVariant();
  CustomizablePart* Part() const;

  int variantIndex_ = 0;
  wire::CarPart selectedCarPart_ = wire::CarPart::MAIN;
  bool hasSelection_ = false;
  std::vector<wire::CustomizationVariant> carPartVariants_;
};
