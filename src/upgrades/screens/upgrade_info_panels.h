// The install screen's panels: the category header with its five unit tiles, the dyno chart
// of power and torque before and after a change, the bars of what a change does to up to
// three attributes, and the install price. Each fills itself from the current car when its
// owner initialises it. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/routine.h"
#include "engine/ui/ui_color.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/wire_fwd.h"

class IAnimation;
class PlayerCar;
class Settings;
class UiGraphic;
class UiLine;
class UiPicture;
class UiPlate;
class UiRect;
class UiText;
class UpgradeItemDataModel;
namespace Upgrade {
class Parameter;
}

// One unit of the header: its picture, tinted by the installed blueprint's colour, a "new"
// count and the car-rank change played after an install or removal.
class UpgradesUnitInfoSubcontroller : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};

  // The part's picture on a unit with nothing installed: white, at 40 % (opaque when installed).
  static constexpr UiColor kEmptyUnitIconColor{0xFFFFFF66};

  Ref<SceneObject> widget;  // the whole tile
  Ref<UiPlate> background;
  Ref<UiPicture> unitIconSprite;
  Ref<SceneObject> selectionWidget;
  Ref<SceneObject> newMark;
  Ref<UiText> newCountLabel;
  Ref<SceneObject> carRankChangeRoot;
  Ref<IAnimation> carRankChangeAnimation;  // may be unset: the change then shows for 0.6 s
  Ref<UiText> carRankChangeLabel;
  Ref<SceneObject> arrowUp, arrowDown;
  std::string unit = "UNIT_1";  // the tile's unit by its wire name

  // The background's gradient: Color at the edges, ColorSecond in the middle.
  struct InfoColors {
    UiColor Color, ColorSecond;
  };
  // By colour index: nothing installed, then white, blue, yellow and black blueprints.
  std::array<InfoColors, 5> colorsArray{};

  wire::UpgradeUnit Unit = wire::UpgradeUnit::UNIT_1;
  wire::UpgradeCategory Category = wire::UpgradeCategory::ENGINE;

  void Init(wire::UpgradeCategory category, wire::UpgradeUnit unit, bool selected);
  void Awake() override;
  void SetSelected(bool selected);
  void UpdateNewCount();
  [[nodiscard]] Routine AnimateCarRankChange(int32_t carRankChange);
  // The tile's press (its button's on_click).
  void OnClick();
};

class UpgradesCategoryInfoSubcontroller : public Component {
  REFLECTED;

 public:
  // Tinted per category from categoryBackgroundColors, indexed by the category's value.
  Ref<UiGraphic> categoryBackgroundSprite;
  std::vector<UiColor> categoryBackgroundColors;
  Ref<UiText> categoryNameLabel;
  Ref<UiText> unitNameLabel;
  Ref<UiPicture> categoryIconSprite;
  std::vector<std::string> units;  // paths below this object of the five unit tiles

  Event<> OnUnitSelected;
  bool TutorialIsActive = false;
  std::optional<wire::UpgradeUnit> SelectedUnit;

  void Init(wire::UpgradeCategory category, std::optional<wire::UpgradeUnit> unit, bool hide);
  void UpdateUnits(bool hide);
  void UpdateUnitName(std::optional<wire::UpgradeUnit> unit);
  void SelectUnitSilent(std::optional<wire::UpgradeUnit> unit);
  void SelectUnit(UpgradesUnitInfoSubcontroller* tile);
  void UpdateUnitsNewCount();
  [[nodiscard]] Routine AnimateCarRankChange(wire::UpgradeUnit unit, int32_t carRankAffect);
  UpgradesUnitInfoSubcontroller* TileOf(wire::UpgradeUnit unit) const;
  std::vector<UpgradesUnitInfoSubcontroller*> Tiles() const;

 private:
  wire::UpgradeCategory category_ = wire::UpgradeCategory::ENGINE;
};

// Power and torque over engine speed: the car after the change as the main lines, the car as
// it is as the old ones. Only engine, forced induction and intake change the curves.
class UpgradesChartSubcontroller : public Component {
  REFLECTED;

 public:
  using Curve = List<Ptr<wire::TorqueCurveSample>>;

  Inject<::Settings> settings{this};

  Ref<UiRect> backgroundWidget;
  Ref<UiLine> linePower, lineTorque, linePowerOld, lineTorqueOld;
  // Paths below this object of the axis labels.
  std::vector<std::string> labelsX;        // 4, left to right
  std::vector<std::string> labelsPowerY;   // 6, bottom to top
  std::vector<std::string> labelsTorqueY;  // 6, bottom to top

  void Init(const UpgradeItemDataModel* model);
  void InitCurrent(const PlayerCar& car);
  void InitRemove(const PlayerCar& car, wire::UpgradeCategory category, wire::UpgradeUnit unit);
  static bool IsAffectsPowerOrTorque(wire::UpgradeCategory category);

  static float GetMaxRpm(const Curve* curve, const Curve* curveUnmodified);
  static float GetMaxPowerValue(const Curve* curve);
  static float GetMaxTorqueValue(const Curve* curve);
  // A point of the chart's area from shares of its width and height, clamped into it.
  static glm::vec2 PlaceOnRect(glm::vec2 size, float x, float y);

  void Awake() override;

 private:
  Ptr<PlayerCar> Car() const;
  Ptr<Curve> DisplayCurve(const PlayerCar& car, const Ptr<Curve>& curve) const;
  void ApplyToLines(const Curve* samples, const Curve* samplesOther);
  void ApplyToLinesOld(const Curve* samples, const Curve* samplesOther);
  void PlaceLines(UiLine* power, UiLine* torque, const Curve& samples, float maxRpm, float maxPower,
                  float maxTorque);
};

// Up to three rows of what a change does: the attribute's name, a bar of the smaller value
// with a green (better) or red (worse) bar behind it up to the larger, the difference and
// the value after the change. A bar's length is the value's place in the range the current
// car's model can reach for that attribute, from stock to fully upgraded.
class ParametersAdvancedSubcontroller : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};

  struct ParameterAdvancedConfig {
    Ref<SceneObject> ContainerWidget;
    Ref<UiText> NameLabel;
    Ref<UiPlate> BarNormalWidget, BarRedWidget, BarGreenWidget;
    Ref<SceneObject> DiffBackgroundWidget;
    Ref<UiText> DiffValueLabel, CurrentValueLabel;
  };
  std::vector<std::string> rows;  // paths below this object of the three rows
  float minimumBarWidth = 178;    // the bar of the range's bottom
  float maximumBarWidth = 746;    // the bar of the range's top
  float rowSpacing = 50;          // between the centres of two shown rows

  void Init(wire::UpgradeCategory category, const UpgradeItemDataModel* model);
  // What taking the unit's upgrade off does: the car as it is against the car without it.
  void InitRemove(const PlayerCar& car, wire::UpgradeCategory category, wire::UpgradeUnit unit);

  // The length of a bar for a value in the range [minimum, maximum], in whole units.
  static float BarWidth(float value, float minimum, float maximum, float minimumWidth,
                        float maximumWidth);
  // Centres the shown rows on the panel, `spacing` apart; both bar panels lay out this way.
  static void AlignParameters(const std::vector<SceneObject*>& shown, float spacing);

 private:
  ParameterAdvancedConfig RowAt(size_t index) const;
  SceneObject* RowObject(size_t index) const;
  void ShowDefault(const ParameterAdvancedConfig& row, wire::UpgradeAttribute attribute,
                   float value);
  void ShowChange(const ParameterAdvancedConfig& row, const Upgrade::Parameter& p);
  void SetBarWidth(UiPlate* bar, float value, wire::UpgradeAttribute attribute) const;
  void AlignValueLabel(UiText* label, UiPlate* bar) const;
};

// The smaller form of the same rows: name, one bar of the value after the change and an
// arrow that says which way it goes, green when that is better.
class ParametersSimpleSubcontroller : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};

  float minimumBarWidth = 215;
  float maximumBarWidth = 696;
  float rowSpacing = 50;
  Ref<SceneObject> parameter1Widget, parameter2Widget, parameter3Widget;
  Ref<UiText> parameter1NameLabel, parameter2NameLabel, parameter3NameLabel;
  Ref<UiPlate> parameter1Bar, parameter2Bar, parameter3Bar;
  Ref<UiPicture> parameter1ArrowSprite, parameter2ArrowSprite, parameter3ArrowSprite;

  void Init(wire::UpgradeCategory category, const UpgradeItemDataModel* model);

 private:
  struct Row {
    SceneObject* widget;
    UiText* name;
    UiPlate* bar;
    UiPicture* arrow;
  };
  Row RowAt(size_t index) const;
};

// The install price: free, the funds and the first consumable it takes (red where the player
// has too little), installed (for a unit that could be removed) or stock.
class UpgradeInstallPriceBigSubcontroller : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};

  Ref<SceneObject> freeWidget, removeWidget, stockWidget, priceWidget, moneyWidget;
  Ref<UiText> freeLabel;  // "owned" for the car's own upgrade, else "free"
  Ref<UiText> moneyLabel;
  Ref<SceneObject> consumableWidget;
  Ref<UiPicture> consumableIconSprite;
  Ref<UiText> consumableCountLabel;

  void Init(const Ptr<wire::Price>& price, bool owned = false);
  // A part whose price is unknown: "not for sale", as for a price below zero.
  void InitNotForSale();
  void InitRemove();
  void InitStock();
  void OnEnable() override;

 private:
  void ShowOnly(SceneObject* part);
  void ShowNotForSale();
  Ptr<wire::Price> price_;
  bool owned_ = false;
};
