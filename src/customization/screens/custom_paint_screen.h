// The custom paint mode: the player picks a part of the car (or the whole body), the window
// tint or the underglow, and mixes its colour on the colour picker; parts also take a finish.
// Every change the player makes is an action of the session and shows on the car at once.
// The camera frames the selection: of the children of `cameraPlacers`, the one named like the
// selection ("ALL", "HOOD", ..., "TINT", "UNDERGLOW") is switched on. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "customization/screens/customization_main_screen.h"
#include "wire/CarPart.h"
#include "wire/PaintFinishType.h"

class ColorPicker;

class VMCustomPaint : public VMCustomizationBase {
  REFLECTED;

 public:
  static constexpr const char* kTint = "TINT";
  static constexpr const char* kUnderglow = "UNDERGLOW";

  // Set from the template.
  Ref<ColorPicker> colorPicker;
  Ref<SceneObject> resetButton, deleteUnderglowButton, materialPanel, underglowPanel, cameraPlacers,
      details;

  // The selection: a car part's name, "TINT" or "UNDERGLOW"; the finish's name.
  const std::string& CurrentSelectedDetail() const { return currentSelectedDetail_; }
  const std::string& CurrentSelectedMaterial() const { return currentSelectedMaterial_; }
  // What the car lets be painted: its parts, its windows and the underglow.
  bool IsDetailAvailable(wire::CarPart part) const;
  bool DetailDoorsAvailable() const { return IsDetailAvailable(wire::CarPart::DOORS); }
  bool DetailHoodAvailable() const { return IsDetailAvailable(wire::CarPart::HOOD); }
  bool DetailFrontBumperAvailable() const { return IsDetailAvailable(wire::CarPart::FRONT_BUMPER); }
  bool DetailRearBumperAvailable() const { return IsDetailAvailable(wire::CarPart::REAR_BUMPER); }
  bool DetailSpoilerAvailable() const { return IsDetailAvailable(wire::CarPart::SPOILER); }
  bool DetailTrunkAvailable() const { return IsDetailAvailable(wire::CarPart::TRUNK); }
  bool DetailMirrorsAvailable() const { return IsDetailAvailable(wire::CarPart::MIRRORS); }
  bool DetailRoofAvailable() const { return IsDetailAvailable(wire::CarPart::TOP); }
  bool TintsAvailable() const { return tintsAvailable_; }
  bool UnderglowAvailable() const { return underglowAvailable_; }
  // The mode shown: the finishes with a part, the tint, or the underglow with its delete button.
  bool MaterialPanelOn() const { return mode_ == Mode::Part; }
  bool TintsSelected() const { return mode_ == Mode::Tint; }
  bool UnderglowDeletePanel() const { return mode_ == Mode::Underglow; }

  void SelectDetail(wire::CarPart part);
  void SelectAll() { SelectDetail(wire::CarPart::ALL); }
  void SelectDoors() { SelectDetail(wire::CarPart::DOORS); }
  void SelectHood() { SelectDetail(wire::CarPart::HOOD); }
  void SelectFrontBump() { SelectDetail(wire::CarPart::FRONT_BUMPER); }
  void SelectRearBump() { SelectDetail(wire::CarPart::REAR_BUMPER); }
  void SelectSpoiler() { SelectDetail(wire::CarPart::SPOILER); }
  void SelectTrunk() { SelectDetail(wire::CarPart::TRUNK); }
  void SelectMirrors() { SelectDetail(wire::CarPart::MIRRORS); }
  void SelectRoof() { SelectDetail(wire::CarPart::TOP); }
  void SelectTint();
  void SelectUnderglow();
  void SelectMaterial(std::string finish);
  // Asks first, then undoes the selection's colour.
  void ResetColor();
  void DeleteUnderglow();
  void PaintAllPartsForTesting();

  void Initialize() override;
  void ResetCarView() override;
  void OnBackPressed() override;

 protected:
  void OnAwake() override;
  void OnClose() override;

 private:
  enum class Mode { Part, Tint, Underglow };
  void SetSelectedDetail(const std::string& name);
  void SetSelectedMaterial(const std::string& name);
  void OnPickerChangedByUser();
  void OnPickerChanged();
  void CheckResetButton();
  void ResetDetail();
  glm::vec4 MainPaintColor() const;
  void ShowPanels(bool material, bool underglow);
  void MarkSelection();

  Mode mode_ = Mode::Part;
  std::string currentSelectedDetail_;
  std::string currentSelectedMaterial_;
  bool detailAvailable_[10] = {};
  bool tintsAvailable_ = false;
  bool underglowAvailable_ = false;
};
