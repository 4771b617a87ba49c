// Scenarios of the car's styling in the Customization scene on the offline player: custom
// paint of the whole car and of its parts with the colour picker, the finishes, the factory
// paints, decals on the three views, rims and their colour, window tint, the cart (bought free
// with the offline services, or discarded) and the draft kept when the player leaves without
// paying, and the body kit's part variants. They press the real screens' widgets by path and read
// the colour the scene car shows.
#pragma once

#include <map>
#include <string>

#include <glm/vec4.hpp>

#include "automation/ui_test.h"
#include "wire/CarPart.h"
#include "wire/DecalView.h"
#include "wire/PaintFinishType.h"

class CarGarage;
class CustomizationManager;
class DecalLibrary;
class EnvironmentManager;

class UITestCarPaint : public UITest {
  REFLECTED;

 public:
  static constexpr const char* CustomizationRimsListObjectPath = "View-Rims/Rims/List";

  Routine Init();
  Routine CustomPaintAll();
  Routine CustomPaintPartKeepsTheRestOfTheCar();
  Routine PaintMaterialCarbon();
  Routine StockPaint();
  Routine RightDecalInstallAndRemove();
  Routine LeftDecalInstallAndRemove();
  Routine TopDecalInstallAndRemove();
  Routine RightDecalMirroredToLeft();
  Routine Rims();
  Routine Tint();
  Routine DraftIsKeptAndComesBack();
  Routine CartDiscard();
  Routine CartStaysUnderTheShop();
  Routine CartComesBackAfterTheNotEnoughPopup();
  Routine CartDeleteAction();
  Routine ResetAllPaintReturnsToBoughtPaint();
  Routine BodyKitVariantIsShownAndBought();
  Routine ColorPickerShowsStockCarPaintColor();
  Routine CarChangesColorWhenSliderMoved();
  Routine CarColorResetWhenCancelButtonPressed();
  Routine DoorsColorResetToPreviusWhenCancelPressed();
  Routine HoodColorResetToPreviusWhenCancelPressed();
  Routine FrontColorResetToPreviusWhenCancelPressed();
  Routine RearColorResetToPreviusWhenCancelPressed();
  Routine SpoilerColorResetToPreviusWhenCancelPressed();
  Routine TrunkColorResetToPreviusWhenCancelPressed();
  Routine MirrorsColorResetToPreviusWhenCancelPressed();
  Routine RoofColorResetToPreviusWhenCancelPressed();
  Routine DraftRoofColor();
  Routine DefaultMaterialNormalChangeToMetalic();
  Routine DefaultMaterialNormalChangeToGloss();
  Routine DefaultMaterialNormalChangeToCarbon();
  Routine DefaultMaterialNormalChangeToPearl();
  Routine DefaultMaterialNormalChangeToMatter();
  Routine DraftDefaultMaterialNormalChangeToMatter();
  Routine DraftStockPaint();
  Routine AllSidesDecalsInstallRemove();
  Routine DraftDecals();
  Routine DraftRims();
  Routine DraftTint();
  Routine CarReturnedToPreviousStockPaintAfterCancelStockPaintInCart();
  Routine CarReturnedToPreviousCustomPaintAfterCancelStockPaintInCart();

 private:
  CarGarage* CurrentCarGarage() const;
  glm::vec4 CarColor() const;
  Routine WaitForCarColor(glm::vec4 color);
  Routine WaitForCarCustomizationColor(glm::vec4 color, wire::CarPart detail);
  Routine WaitForColorPickerSliders(glm::vec4 color);
  static void SetColorPickerSliders(float value, bool brightnessEnabled);
  static bool CheckColorPickerSliders(const glm::vec4& color);
  // Fails the scenario unless the picker shows the colour (red, green and blue within 0.02).
  void AssertColorPickerSliders(const glm::vec4& color);
  Routine OpenCustomPaintAll();
  // Scrolls the list that holds the button, a unit a frame, until a press would reach it.
  Routine ShiftCustomPaintsList(std::string buttonName);
  // Moves the part list by that many units along its axis, as a drag would.
  static void MoveDetailsPanel(float units);
  Routine OpenCart();
  Routine BuyFree();
  Routine GoToCustomization();
  Routine BackToMain();
  Routine ApplyStockColor(int elementNumber);
  Routine BuyStockPaint(int elementNumber);
  Routine SelectDecal(int decalIndex, std::string sidesButton, wire::DecalView decalView);
  Routine RemoveDecal();
  Routine RemoveAllDecals();
  // Mirrors the view's first decal onto the opposite side.
  Routine MirrorDecal();
  // Scrolls the rims list until the rim of that index can be pressed.
  Routine ShiftRimsList(int needShownIndex);
  // The first row of the installed decals: the full list's while it shows, else the short one's.
  static std::string FirstInstalledDecal();
  Routine DecalInstallAndRemove(std::string sidesButton, wire::DecalView view);
  Routine GoToGarage();
  Routine LeaveWithTheDraft();
  // A part's colour set, reset to what it was and set again; the bought colour stays.
  Routine SetColor(std::string buttonName, wire::CarPart part);
  // A finish on the whole car, bought.
  Routine ApplyMaterial(std::string buttonName, wire::PaintFinishType finish);
  // Whether the car offers factory paints enough for a palette (the scenarios give it all
  // the factory paints its model has).
  bool OfferEveryFactoryPaint();
  Routine CancelStockPaintInCart(glm::vec4 previous, std::string carMessage,
                                 std::string garageMessage);
  Routine OpenRimsPack();
  static std::string GetCustomizationRimsListElementPath(int index);

  Ptr<CustomizationManager> customizationManager;
  Ptr<EnvironmentManager> environmentManager;
  Ptr<DecalLibrary> decalLibrary;
  std::map<int, std::string> stockPaintsNames{
      {0, "Element-0000"}, {1, "Element-0001"}, {2, "Element-0002"}, {3, "Element-0003"}};
  glm::vec4 lastAppliedStockPaintColor{0};
};
