// The tiles of the mechanic's category and unit pages. A category tile shows its category's
// picture, colour and title and five unit markers for the current car (hidden where the car
// has no such upgrade, filled where one is installed); a unit tile shows one unit's picture.
// Both are toggles of their page's group. The category colours and titles are the tables every
// upgrade view uses.
#pragma once

#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"

class Settings;
class SpriteManager;
class UiGraphic;
class UiPicture;
class UiText;
class UiToggle;

class UpgradeCategoryTile : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<SpriteManager> assets{this};

  std::string category = "ENGINE";  // the category's wire name
  Ref<UiGraphic> categoryColor;
  Ref<UiPicture> categoryIm;
  Ref<UiText> titleTxt;
  std::vector<std::string> nodes;  // paths of the five unit markers, UNIT_1 first

  wire::UpgradeCategory Category() const;
  UiToggle* Toggle();
  void Enable();
  void Disable();

  // The header colour and the upper-case localized title of a category.
  static UiColor Colors(wire::UpgradeCategory category);
  static std::string Title(wire::UpgradeCategory category);

  void Start() override;

 private:
  void ShowMarkers();
  Ref<UiToggle> t_;
};

class UpgradeUnitTile : public Component {
  REFLECTED;

 public:
  std::string unit = "UNIT_1";  // the unit's wire name
  Ref<UiPicture> image;

  wire::UpgradeUnit Unit() const;
  UiToggle* Toggle();
  UiGraphic* Background();

 private:
  Ref<UiToggle> t_;
  Ref<UiGraphic> back_;
};
