/*
 * Fills the panels that describe a car's upgrades: unit tiles under a category header, a power and
 * torque chart, two kinds of parameter bars and an install price. Each panel reads the current car
 * or the balance through the injected settings and takes what to show from its Init variants, so a
 * caller runs Init again after the car or the choice changes. A press on a tile climbs to the
 * header above it, which moves the selection and fires OnUnitSelected. Chart and bars compare the
 * installed state with a candidate when they get a model or a removal, and otherwise show the
 * installed state alone. The price panel remembers its last price and draws it again when it is
 * enabled.
 */
#include "upgrades/screens/upgrade_info_panels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "car_scene/physics/car_calculator.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_arc.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "ui/animation/tweens.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/model/upgrade_parameters.h"
#include "upgrades/model/upgrades_helper.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/Consumable.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/TorqueCurveSample.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/record.h"

// widget and carRankChangeAnimation are optional because the code has a fallback for both: the
// tile's own object, and a fixed wait instead of the animation.
REFLECT(UpgradesUnitInfoSubcontroller, Component, OPTIONAL(widget), FIELD(background),
        FIELD(unitIconSprite), FIELD(selectionWidget), FIELD(newMark), FIELD(newCountLabel),
        FIELD(carRankChangeRoot), OPTIONAL(carRankChangeAnimation), FIELD(carRankChangeLabel),
        FIELD(arrowUp), FIELD(arrowDown), FIELD(unit), METHOD(OnClick));
REFLECT(UpgradesCategoryInfoSubcontroller, Component, OPTIONAL(categoryBackgroundSprite),
        FIELD(categoryBackgroundColors), FIELD(categoryNameLabel), FIELD(unitNameLabel),
        OPTIONAL(categoryIconSprite), FIELD(units));
REFLECT(UpgradesChartSubcontroller, Component, REQUIRED(backgroundWidget), FIELD(linePower),
        FIELD(lineTorque), FIELD(linePowerOld), FIELD(lineTorqueOld), FIELD(labelsX),
        FIELD(labelsPowerY), FIELD(labelsTorqueY));
REFLECT(ParametersAdvancedSubcontroller, Component, FIELD(rows), FIELD(minimumBarWidth),
        FIELD(maximumBarWidth), FIELD(rowSpacing));
REFLECT(ParametersSimpleSubcontroller, Component, FIELD(minimumBarWidth), FIELD(maximumBarWidth),
        FIELD(rowSpacing), FIELD(parameter1Widget), FIELD(parameter2Widget),
        FIELD(parameter3Widget), FIELD(parameter1NameLabel), FIELD(parameter2NameLabel),
        FIELD(parameter3NameLabel), FIELD(parameter1Bar), FIELD(parameter2Bar),
        FIELD(parameter3Bar), FIELD(parameter1ArrowSprite), FIELD(parameter2ArrowSprite),
        FIELD(parameter3ArrowSprite));
REFLECT(UpgradeInstallPriceBigSubcontroller, Component, FIELD(freeWidget), FIELD(removeWidget),
        FIELD(stockWidget), FIELD(priceWidget), FIELD(moneyWidget), FIELD(moneyLabel),
        FIELD(freeLabel), FIELD(consumableWidget), FIELD(consumableIconSprite),
        FIELD(consumableCountLabel));

namespace {

// Accepts null, so callers can pass the get() of an unset reference without a check of their own.
void Show(SceneObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

// Null when there are no settings, no profile, no car collection or no current car; the callers
// below test this one result instead of each step.
Ptr<PlayerCar> CurrentCar(const Settings* settings) {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

// Halves to even, as the axis labels round.
int RoundEven(double v) {
  // std::nearbyint follows the current rounding mode, which is to nearest even by default: 2.5
  // gives 2 and 3.5 gives 4, where std::round would give 3 and 4.
  return static_cast<int>(std::nearbyint(v));
}

std::string ColorText(UiColor c) {
  // Ten bytes hold exactly the hash, eight hex digits and the terminating zero; a longer format
  // needs a larger buffer.
  char text[10];
  std::snprintf(text, sizeof text, "#%08X", c.rgba);
  return text;
}

}  // namespace

// --- unit tile ------------------------------------------------------------------------------

void UpgradesUnitInfoSubcontroller::Awake() {
  // Turns the unit name set in the layout into the enum value. The header passes tile->Unit back
  // into Init and finds tiles by it, so this has to run before the header sets up its tiles.
  wire::EnumFromName(unit, Unit);
  Show(carRankChangeRoot.get(), false);
  // By the installed blueprint's colour: none, white, blue, yellow, black.
  colorsArray = {{{0x6A6A6AFF, 0xFCFCFCFF},
                  {0x6A6A6AFF, 0xFCFCFCFF},
                  {0x2C5569FF, 0x69CAFBFF},
                  {0x6C4A00FF, 0xFCCE62FF},
                  {0x090909FF, 0x696969FF}}};
}

// Sets the tile up for one unit of the current car. A tile whose unit the car's model does not
// have, or that has no car to show, is switched off and left otherwise unfilled.
void UpgradesUnitInfoSubcontroller::Init(wire::UpgradeCategory category, wire::UpgradeUnit unit,
                                         bool selected) {
  // Unit and Category are stored first because UpdateNewCount at the end counts by them. The
  // parameter hides the field unit, which is the name from the layout.
  Unit = unit;
  Category = category;
  SetSelected(selected);
  Show(carRankChangeRoot.get(), false);
  // stock can only be set when car is, so the one test of stock below also covers the later uses
  // of *car.
  Ptr<PlayerCar> car = CurrentCar(settings.get());
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  SceneObject* tile = widget ? widget.get() : GameObject();
  if (!stock || !PlayerCarUpgrades::HasUpgrade(*stock, category, unit)) {
    tile->SetActive(false);
    return;
  }
  tile->SetActive(true);
  // Index 0 stands for an empty unit and an installed one starts at 1: no plus points give 1, two
  // give 3. The std::min below holds larger values at the last entry, so five plus points give 6
  // and then 4.
  size_t index = 0;
  const bool installed = PlayerCarUpgrades::HaveActiveUpgrade(*car, category, unit);
  if (installed) {
    if (auto upgrade = PlayerCarUpgrades::GetActiveUpgrade(*car, category, unit))
      index = static_cast<size_t>(std::max(1, upgrade->PlusPoints() + 1));
  }
  // A vertical gradient that is lightest in the middle.
  const InfoColors& colors = colorsArray[std::min(index, colorsArray.size() - 1)];
  background->SetFill(ColorText(colors.Color) + "," + ColorText(colors.ColorSecond) + "," +
                      ColorText(colors.Color));
  if (auto sprites = DependencyInjector::Resolve<SpriteManager>())
    if (auto sprite = sprites->GetUpgradeUnitImage(category, unit))
      sprite->ApplyTo(unitIconSprite.get());
  // An empty unit shows its part faded into the tile. The part pictures are a glyph on a dark
  // square: a dark tint would make glyph and square one shade, so the picture fades instead.
  unitIconSprite->SetColor(installed ? UiColor{0xFFFFFFFF} : kEmptyUnitIconColor);
  // Runs only for a tile that is shown; a switched-off tile returned earlier and keeps its old
  // count.
  UpdateNewCount();
}

void UpgradesUnitInfoSubcontroller::SetSelected(bool selected) {
  Show(selectionWidget.get(), selected);
}

// Counts again for the stored Category and Unit without touching the rest of the tile, so the
// header can refresh the counts alone. Without a profile the count is 0 and the mark is hidden.
void UpgradesUnitInfoSubcontroller::UpdateNewCount() {
  const ::Profile* profile = settings && settings->Profile() ? settings->Profile().get() : nullptr;
  const int32_t n =
      profile ? UpgradesHelper::CountPositiveBlueprintsForUnit(profile, Category, Unit) : 0;
  Show(newMark.get(), n > 0);
  if (newCountLabel) newCountLabel->SetText(std::to_string(n));
}

// Shows the badge for a rank change and completes once it is hidden again. The label carries the
// size and the arrows the direction: -12 reads "12" with the down arrow, and 0 shows neither
// arrow.
Routine UpgradesUnitInfoSubcontroller::AnimateCarRankChange(int32_t carRankChange) {
  Show(carRankChangeRoot.get(), true);
  if (carRankChangeLabel) carRankChangeLabel->SetText(std::to_string(std::abs(carRankChange)));
  Show(arrowUp.get(), carRankChange > 0);
  Show(arrowDown.get(), carRankChange < 0);
  if (IAnimation* animation = carRankChangeAnimation.get()) {
    // Played from its start each time; the badge goes once it has played out, or at once when
    // the tile was set up again meanwhile and hid it.
    bool ended = false;
    animation->Play({{this, [&ended] { ended = true; }}});
    while (!ended && carRankChangeAnimation && carRankChangeRoot && carRankChangeRoot->ActiveSelf())
      co_await NextFrame{};
  } else {
    // Without an animation nothing reports an end, so the badge simply stays for 0.6 seconds.
    co_await Seconds{0.6f};
  }
  Show(carRankChangeRoot.get(), false);
}

// Searches from the parent upwards and stops at the nearest header, so a tile may sit at any depth
// below it. Without a header above, the press does nothing.
void UpgradesUnitInfoSubcontroller::OnClick() {
  for (SceneObject* o = GameObject()->Parent(); o; o = o->Parent())
    if (auto* header = o->GetComponent<UpgradesCategoryInfoSubcontroller>()) {
      header->SelectUnit(this);
      return;
    }
}

// --- header ---------------------------------------------------------------------------------

void UpgradesCategoryInfoSubcontroller::Init(wire::UpgradeCategory category,
                                             std::optional<wire::UpgradeUnit> unit, bool hide) {
  // Both fields are set before UpdateUnits, which reads them to set up the tiles.
  category_ = category;
  SelectedUnit = unit;
  UpdateUnits(hide);
  // The selection is dropped only after UpdateUnits has run, because with hide set that call needs
  // SelectedUnit to find the tile whose selection frame it must remove.
  if (hide) {
    SelectedUnit.reset();
    UpdateUnitName(std::nullopt);
  } else {
    UpdateUnitName(SelectedUnit);
  }
  if (categoryBackgroundSprite) {
    // The enum's numeric value is the index into the colours, so their order in the layout must
    // follow the enum. A category past the end of the list keeps the colour the sprite already
    // has.
    const auto at = static_cast<size_t>(category);
    if (at < categoryBackgroundColors.size())
      categoryBackgroundSprite->SetColor(categoryBackgroundColors[at]);
  }
  if (categoryNameLabel) {
    // Upper case with every blank doubled, for the title's wide spacing.
    std::string name;
    for (char c : Localize("UpgradeCategory_" + std::string(wire::EnumName(category)))) {
      // The cast to unsigned char is needed because toupper is undefined for negative values,
      // which bytes of non-ASCII text can be where char is signed. "a b" becomes "A  B".
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (c == ' ') name += ' ';
    }
    categoryNameLabel->SetText(name);
  }
  if (UiPicture* icon = categoryIconSprite.get()) {
    if (auto sprites = DependencyInjector::Resolve<SpriteManager>())
      if (auto sprite = sprites->GetUpgradeCategorySprite(category)) sprite->ApplyTo(icon);
  }
}

// Looks the tiles up afresh on each call. Paths that lead to no object or to one without a tile
// are left out, so a position in the result need not match the position in units; callers match by
// tile->Unit instead.
std::vector<UpgradesUnitInfoSubcontroller*> UpgradesCategoryInfoSubcontroller::Tiles() const {
  std::vector<UpgradesUnitInfoSubcontroller*> out;
  for (const std::string& path : units) {
    SceneObject* o = GameObject()->Find(path);
    if (auto* tile = o ? o->GetComponent<UpgradesUnitInfoSubcontroller>() : nullptr)
      out.push_back(tile);
  }
  return out;
}

// Without hide it sets up every tile again. With hide it touches just the selected one, and the
// others keep what they showed.
void UpgradesCategoryInfoSubcontroller::UpdateUnits(bool hide) {
  if (!hide) {
    // An empty SelectedUnit compares unequal to every unit, so no tile is marked then.
    for (auto* tile : Tiles()) tile->Init(category_, tile->Unit, SelectedUnit == tile->Unit);
    return;
  }
  if (!SelectedUnit) return;
  if (auto* tile = TileOf(*SelectedUnit)) tile->Init(category_, *SelectedUnit, false);
}

void UpgradesCategoryInfoSubcontroller::UpdateUnitName(std::optional<wire::UpgradeUnit> unit) {
  unitNameLabel->SetText(unit ? LocalizationExtensions::GetUpgradeUnitName(category_, *unit, false)
                              : std::string());
}

// Moves the selection without firing OnUnitSelected, for callers that must not set off its
// listeners. An empty unit clears all frames and the name. While TutorialIsActive is set the call
// changes nothing.
void UpgradesCategoryInfoSubcontroller::SelectUnitSilent(std::optional<wire::UpgradeUnit> unit) {
  if (TutorialIsActive) return;
  SelectedUnit = unit;
  for (auto* tile : Tiles()) tile->SetSelected(unit && tile->Unit == *unit);
  UpdateUnitName(unit);
}

// The event carries no unit, so it fires after the selection has been updated and a listener can
// read SelectedUnit. It also fires when the same tile is pressed again, and while the tutorial
// flag keeps the selection as it was.
void UpgradesCategoryInfoSubcontroller::SelectUnit(UpgradesUnitInfoSubcontroller* tile) {
  if (!tile) return;
  SelectUnitSilent(tile->Unit);
  OnUnitSelected.Fire();
}

void UpgradesCategoryInfoSubcontroller::UpdateUnitsNewCount() {
  for (auto* tile : Tiles()) tile->UpdateNewCount();
}

// Waits for the tile's whole animation; when no tile shows the unit it completes at once.
Routine UpgradesCategoryInfoSubcontroller::AnimateCarRankChange(wire::UpgradeUnit unit,
                                                                int32_t carRankAffect) {
  if (auto* tile = TileOf(unit)) co_await tile->AnimateCarRankChange(carRankAffect);
}

// The first tile in the order of units wins if two carry the same unit; null when none does.
UpgradesUnitInfoSubcontroller* UpgradesCategoryInfoSubcontroller::TileOf(
    wire::UpgradeUnit unit) const {
  for (auto* tile : Tiles())
    if (tile->Unit == unit) return tile;
  return nullptr;
}

// --- chart ----------------------------------------------------------------------------------

void UpgradesChartSubcontroller::Awake() {
  // Init calls this again as a reset, so that without a current car no line of an earlier car
  // stays visible.
  for (UiLine* line : {linePower.get(), lineTorque.get(), linePowerOld.get(), lineTorqueOld.get()})
    if (line) line->GameObject()->SetActive(false);
}

Ptr<PlayerCar> UpgradesChartSubcontroller::Car() const {
  return CurrentCar(settings.get());
}

// Decides whether a comparison is worth drawing: for any other category the chart shows just the
// car's present curve.
bool UpgradesChartSubcontroller::IsAffectsPowerOrTorque(wire::UpgradeCategory category) {
  return category == wire::UpgradeCategory::ENGINE ||
         category == wire::UpgradeCategory::FORCED_INDUCTION ||
         category == wire::UpgradeCategory::INTAKE;
}

// Prepares a raw curve for drawing, with the rev limiter of the car's stock model, or 0 when the
// model has no details. A null curve stays null, which the ApplyToLines methods take as an order
// to hide their lines.
Ptr<UpgradesChartSubcontroller::Curve> UpgradesChartSubcontroller::DisplayCurve(
    const PlayerCar& car, const Ptr<Curve>& curve) const {
  if (!curve) return nullptr;
  Ptr<Cars::Car> stock = car.StockCar();
  const auto& details = stock ? stock->Thrift()->Details() : nullptr;
  return CarCalculator::ConvertTorqueCurveForView(*curve, details ? details->RevLimiter() : 0);
}

// Draws the curve with the model's upgrade fitted against the present one. Without a model, or for
// a category that leaves the curve alone, only the present curve is drawn.
void UpgradesChartSubcontroller::Init(const UpgradeItemDataModel* model) {
  Awake();
  Ptr<PlayerCar> car = Car();
  if (!car) return;
  if (!model || !IsAffectsPowerOrTorque(model->Category)) {
    InitCurrent(*car);
    return;
  }
  // The first source that applies wins: a default schema of at least 1, then the upgrade on the
  // car, then the blueprint of the stored item. With none of them the schema stays 0.
  int16_t schema = 0;
  if (model->DefaultUpgradeSchema >= 1)
    schema = model->DefaultUpgradeSchema;
  else if (model->PlayerCarUpgrade)
    schema = model->PlayerCarUpgrade->Schema();
  else if (model->InventoryItem && model->InventoryItem->UpgradeBlueprint())
    schema = model->InventoryItem->UpgradeBlueprint()->Schema();
  auto present = PlayerCarUpgrades::GetActiveUpgradesResult(*car);
  auto candidate = PlayerCarUpgrades::GetUpgradedResult(*car, model->Category, model->Unit, schema);
  Ptr<Curve> now = DisplayCurve(*car, present ? present->TorqueCurve() : nullptr);
  Ptr<Curve> after = DisplayCurve(*car, candidate ? candidate->TorqueCurve() : nullptr);
  // The main lines take the candidate and the old lines the present curve. Each call also gets the
  // other curve, so that both pairs use the same largest power and torque and their heights can be
  // compared.
  ApplyToLines(after.get(), now.get());
  ApplyToLinesOld(now.get(), after.get());
}

// Passing null as the old curve hides the old lines, which a comparison shown before may have left
// on.
void UpgradesChartSubcontroller::InitCurrent(const PlayerCar& car) {
  auto present = PlayerCarUpgrades::GetActiveUpgradesResult(car);
  Ptr<Curve> now = DisplayCurve(car, present ? present->TorqueCurve() : nullptr);
  ApplyToLines(now.get(), nullptr);
  ApplyToLinesOld(nullptr, nullptr);
}

// Shows what the curve becomes when the unit's upgrade is taken off. With nothing installed there,
// or in a category without effect on the curve, there is nothing to compare and the present curve
// is shown.
void UpgradesChartSubcontroller::InitRemove(const PlayerCar& car, wire::UpgradeCategory category,
                                            wire::UpgradeUnit unit) {
  if (!IsAffectsPowerOrTorque(category) ||
      !PlayerCarUpgrades::HaveActiveUpgrade(car, category, unit)) {
    InitCurrent(car);
    return;
  }
  auto present = PlayerCarUpgrades::GetActiveUpgradesResult(car);
  // No schema is passed for the slot, where Init passes the schema of the upgrade to fit.
  auto candidate = PlayerCarUpgrades::GetUpgradedResult(car, category, unit, std::nullopt);
  Ptr<Curve> now = DisplayCurve(car, present ? present->TorqueCurve() : nullptr);
  Ptr<Curve> after = DisplayCurve(car, candidate ? candidate->TorqueCurve() : nullptr);
  ApplyToLines(after.get(), now.get());
  ApplyToLinesOld(now.get(), after.get());
}

// The right end of the rpm axis: the highest rpm of both curves, rounded up to a full thousand.
// 7200 gives 8000, and 7000 stays 7000. Null curves and null samples are skipped, and with no
// samples at all the result is 0.
float UpgradesChartSubcontroller::GetMaxRpm(const Curve* curve, const Curve* curveUnmodified) {
  float m = 0;
  for (const Curve* c : {curve, curveUnmodified})
    if (c)
      for (const auto& s : *c)
        if (s) m = std::max(m, static_cast<float>(s->Rpm()));
  return std::ceil(m / 1000.0f) * 1000.0f;
}

// The top of the power axis: the peak plus a fifth as headroom, rounded up to a multiple of ten. A
// peak of 310 gives 372 and then 380. A null or empty curve gives 0, so it never wins the std::max
// against the other curve.
float UpgradesChartSubcontroller::GetMaxPowerValue(const Curve* curve) {
  if (!curve) return 0;
  float m = 0;
  for (const auto& s : *curve)
    if (s) m = std::max(m, CarCalculator::PowerSystemSensible(*s));
  return std::ceil(m * 1.2f / 10.0f) * 10.0f;
}

// Same rule as for power, on the torque values: a peak of 405 gives 486 and then 490.
float UpgradesChartSubcontroller::GetMaxTorqueValue(const Curve* curve) {
  if (!curve) return 0;
  float m = 0;
  for (const auto& s : *curve)
    if (s) m = std::max(m, CarCalculator::TorqueSystemSensible(*s));
  return std::ceil(m * 1.2f / 10.0f) * 10.0f;
}

glm::vec2 UpgradesChartSubcontroller::PlaceOnRect(glm::vec2 size, float x, float y) {
  // std::clamp lets NaN through, so it has to be replaced first. It arises from 0 / 0, for example
  // when every value of a curve is 0 and so is its maximum.
  if (std::isnan(x)) x = 0;
  if (std::isnan(y)) y = 0;
  x = std::clamp(x, 0.0f, 1.0f);
  y = std::clamp(y, 0.0f, 1.0f);
  // The lines draw from the area's top left, downwards.
  return {size.x * x, size.y * (1 - y)};
}

// The limits come from the caller because they may span more than the curve drawn here. Both lines
// share one horizontal scale, but power and torque are each measured against their own maximum.
void UpgradesChartSubcontroller::PlaceLines(UiLine* power, UiLine* torque, const Curve& samples,
                                            float maxRpm, float maxPower, float maxTorque) {
  const glm::vec2 size = backgroundWidget ? backgroundWidget->LocalRect().Size() : glm::vec2{0};
  auto place = [&](UiLine* line, float (*value)(const wire::TorqueCurveSample&), float max) {
    if (!line) return;
    std::vector<glm::vec2> points;
    for (const auto& s : samples) {
      if (!s) continue;
      // 2000 rpm lies at 0.14 of the width and maxRpm at 0.98, which leaves a margin on both
      // sides. With a maxRpm of 8000, 5000 rpm gives 0.5 * 0.84 + 0.14 = 0.56. Samples far enough
      // below 2000 rpm to fall left of the area are held at its edge by PlaceOnRect.
      const float x = (s->Rpm() - 2000.0f) / (maxRpm - 2000.0f) * 0.84f + 0.14f;
      points.push_back(PlaceOnRect(size, x, value(*s) / max));
    }
    line->SetPoints(std::move(points));
  };
  place(power, &CarCalculator::PowerSystemSensible, maxPower);
  place(torque, &CarCalculator::TorqueSystemSensible, maxTorque);
}

// Draws the main lines and writes the axis labels. Null samples hide the lines and leave the
// labels as they were.
void UpgradesChartSubcontroller::ApplyToLines(const Curve* samples, const Curve* samplesOther) {
  for (UiLine* line : {linePower.get(), lineTorque.get()})
    if (line) line->GameObject()->SetActive(samples != nullptr);
  if (!samples) return;
  const float maxRpm = GetMaxRpm(samples, samplesOther);
  // Fewer paths than labels, or a path without a text, gives null and that label is skipped.
  auto label = [this](const std::vector<std::string>& paths, size_t i) -> UiText* {
    SceneObject* o = i < paths.size() ? GameObject()->Find(paths[i]) : nullptr;
    return o ? o->GetComponent<UiText>() : nullptr;
  };
  // Four marks at the start, about a third, about two thirds and the end of the rpm range. With a
  // maxRpm of 8000 they read 2000, 3980, 5960 and 8000.
  const float xs[] = {2000.0f, (maxRpm - 2000) * 0.33f + 2000, (maxRpm - 2000) * 0.66f + 2000,
                      maxRpm};
  for (size_t i = 0; i < 4; ++i)
    if (UiText* t = label(labelsX, i)) t->SetText(std::to_string(RoundEven(xs[i])));
  const float maxPower = std::max(GetMaxPowerValue(samples), GetMaxPowerValue(samplesOther));
  const float maxTorque = std::max(GetMaxTorqueValue(samples), GetMaxTorqueValue(samplesOther));
  auto labels = [&](const std::vector<std::string>& paths, float max) {
    // Six labels at two to seven eighths of the maximum, stored from index 0. A maximum of 400
    // gives 100, 150, 200, 250, 300 and 350; the bottom and the top of the axis have no label.
    for (size_t k = 2; k <= 7; ++k)
      if (UiText* t = label(paths, k - 2)) t->SetText(std::to_string(RoundEven(max * k / 8.0)));
  };
  labels(labelsPowerY, maxPower);
  labels(labelsTorqueY, maxTorque);
  PlaceLines(linePower.get(), lineTorque.get(), *samples, maxRpm, maxPower, maxTorque);
}

// Draws the old lines and leaves the axis labels to ApplyToLines. The power and torque limits are
// taken over both curves in the same way as there.
void UpgradesChartSubcontroller::ApplyToLinesOld(const Curve* samples, const Curve* samplesOther) {
  for (UiLine* line : {linePowerOld.get(), lineTorqueOld.get()})
    if (line) line->GameObject()->SetActive(samples != nullptr);
  if (!samples) return;
  const float maxRpm = GetMaxRpm(samples, nullptr);
  const float maxPower = std::max(GetMaxPowerValue(samples), GetMaxPowerValue(samplesOther));
  const float maxTorque = std::max(GetMaxTorqueValue(samples), GetMaxTorqueValue(samplesOther));
  PlaceLines(linePowerOld.get(), lineTorqueOld.get(), *samples, maxRpm, maxPower, maxTorque);
}

// --- parameter bars -------------------------------------------------------------------------

SceneObject* ParametersAdvancedSubcontroller::RowObject(size_t i) const {
  return i < rows.size() ? GameObject()->Find(rows[i]) : nullptr;
}

// Finds the parts of a row by fixed child names, so renaming a child in the layout unbinds it
// without an error: the part stays null and the Show methods pass over it. A missing row gives a
// config with nothing set.
ParametersAdvancedSubcontroller::ParameterAdvancedConfig ParametersAdvancedSubcontroller::RowAt(
    size_t i) const {
  ParameterAdvancedConfig r;
  SceneObject* o = RowObject(i);
  if (!o) return r;
  auto text = [o](const char* path) -> UiText* {
    SceneObject* c = o->Find(path);
    return c ? c->GetComponent<UiText>() : nullptr;
  };
  auto plate = [o](const char* path) -> UiPlate* {
    SceneObject* c = o->Find(path);
    return c ? c->GetComponent<UiPlate>() : nullptr;
  };
  r.ContainerWidget = o;
  r.NameLabel = text("Label-Name");
  r.BarNormalWidget = plate("Normal");
  r.BarRedWidget = plate("Red");
  r.BarGreenWidget = plate("Green");
  r.DiffBackgroundWidget = o->Find("Diff");
  r.DiffValueLabel = text("Diff/Label-Diff");
  r.CurrentValueLabel = text("Label-Value");
  return r;
}

namespace {

constexpr UiColor kGoodGround{0x158000FF};
constexpr UiColor kBadGround{0x801515FF};

// The range of the attribute over what the current car's model can be, stock to best.
std::pair<float, float> RangeOf(const Settings* settings, wire::UpgradeAttribute attribute) {
  Ptr<PlayerCar> car = CurrentCar(settings);
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  // An empty range makes BarWidth return the minimum width, so the bars stay drawable without a
  // car.
  if (!stock) return {0, 0};
  return Upgrade::GetMaxMinAttributeValues(*stock, attribute);
}

void SetWidth(UiPlate* bar, float width) {
  if (!bar) return;
  if (auto* rect = bar->GameObject()->GetComponent<UiRect>())
    rect->SetSize({width, rect->Size().y});
}

std::string AttributeName(wire::UpgradeAttribute attribute) {
  return Localize("UpgradeParam_" + std::string(wire::EnumName(attribute)));
}

}  // namespace

// Shown rows stand one under the other around the panel's middle: three at +1, 0 and -1
// spacings from it, two at +1/2 and -1/2, one on it (heights upwards).
void ParametersAdvancedSubcontroller::AlignParameters(const std::vector<SceneObject*>& shown,
                                                      float spacing) {
  const float n = static_cast<float>(shown.size());
  for (size_t k = 0; k < shown.size(); ++k) {
    // With three rows and a spacing of 40 the heights are 40, 0 and -40. They are negated for
    // SetPos because positions grow downwards. Only the vertical place changes; x is kept.
    const float height = ((n - 1) / 2 - static_cast<float>(k)) * spacing;
    if (auto* rect = shown[k]->GetComponent<UiRect>()) rect->SetPos({rect->pos.x, -height});
  }
}

// Maps a value linearly from its range to a bar width, cut to a whole number. With a range of 100
// to 300 and widths of 10 to 210, a value of 150 gives t = 0.25 and a width of 60.
float ParametersAdvancedSubcontroller::BarWidth(float value, float minimum, float maximum,
                                                float minimumWidth, float maximumWidth) {
  // The bounds are put in order first because std::clamp is undefined when the lower one is above
  // the upper. A range whose maximum is not above its minimum then gives t = 0 and so the minimum
  // width.
  const float v = std::clamp(value, std::min(minimum, maximum), std::max(minimum, maximum));
  const float t =
      maximum > minimum ? std::clamp((v - minimum) / (maximum - minimum), 0.0f, 1.0f) : 0.0f;
  const float width =
      std::clamp(minimumWidth + (maximumWidth - minimumWidth) * t, minimumWidth, maximumWidth);
  return std::trunc(width);
}

void ParametersAdvancedSubcontroller::SetBarWidth(UiPlate* bar, float value,
                                                  wire::UpgradeAttribute attribute) const {
  const auto [minimum, maximum] = RangeOf(settings.get(), attribute);
  SetWidth(bar, BarWidth(value, minimum, maximum, minimumBarWidth, maximumBarWidth));
}

// Puts the value label at the end of the bar. It reads the bar's present size, so it must run
// after SetBarWidth.
void ParametersAdvancedSubcontroller::AlignValueLabel(UiText* label, UiPlate* bar) const {
  if (!label || !bar) return;
  auto* labelRect = label->GameObject()->GetComponent<UiRect>();
  auto* barRect = bar->GameObject()->GetComponent<UiRect>();
  if (!labelRect || !barRect) return;
  const float x = barRect->pos.x, l = labelRect->Size().x;
  // Keeps half the label and 10 units clear of both limits. For a bar at 0 with widths from 20 to
  // 300 and a label 60 wide the bounds are 60 and 260, so a bar 290 wide puts the label at 260.
  const float lowest = x + minimumBarWidth + l / 2 + 10;
  const float highest = x + maximumBarWidth - l / 2 - 10;
  // A label too wide for the bar would make highest smaller than lowest; the std::max then keeps
  // the bounds valid for std::clamp.
  const float placed = std::clamp(x + barRect->Size().x, lowest, std::max(lowest, highest));
  labelRect->SetPos({placed, labelRect->pos.y});
}

// Shows a plain value with no comparison. Rows are reused between calls, so the coloured bars are
// set back and the difference is hidden again.
void ParametersAdvancedSubcontroller::ShowDefault(const ParameterAdvancedConfig& row,
                                                  wire::UpgradeAttribute attribute, float value) {
  Show(row.ContainerWidget.get(), true);
  if (row.NameLabel) row.NameLabel->SetText(AttributeName(attribute));
  SetBarWidth(row.BarNormalWidget.get(), value, attribute);
  SetBarWidth(row.BarRedWidget.get(), 0, attribute);
  SetBarWidth(row.BarGreenWidget.get(), 0, attribute);
  Show(row.DiffBackgroundWidget.get(), false);
  if (row.CurrentValueLabel) {
    // A parameter without any change, built only to get the formatted value and its suffix.
    Upgrade::Parameter p(true, attribute, 0, value, 0, value);
    row.CurrentValueLabel->SetText(Upgrade::ConvertAndFormat(p, value) + p.Suffix);
  }
  AlignValueLabel(row.CurrentValueLabel.get(), row.BarNormalWidget.get());
}

// Shows a value with the change it undergoes. Colour and direction are separate questions:
// GetPositiveness picks green or red, while the sign of the difference decides which bar is the
// longer one.
void ParametersAdvancedSubcontroller::ShowChange(const ParameterAdvancedConfig& row,
                                                 const Upgrade::Parameter& p) {
  Show(row.ContainerWidget.get(), true);
  if (row.NameLabel) row.NameLabel->SetText(AttributeName(p.Attribute));
  if (row.CurrentValueLabel) row.CurrentValueLabel->SetText(p.ResultValueText());
  auto* ground =
      row.DiffBackgroundWidget ? row.DiffBackgroundWidget->GetComponent<UiPlate>() : nullptr;
  if (p.IsZero(true, false)) {
    // Without a change the row has to look as ShowDefault leaves it, so the ground colour and bars
    // of an earlier change are undone here.
    if (ground) ground->SetColor(UiColor{0xFFFFFFFF});
    Show(row.DiffBackgroundWidget.get(), false);
    SetBarWidth(row.BarNormalWidget.get(), p.ActiveValue, p.Attribute);
    SetBarWidth(row.BarRedWidget.get(), 0, p.Attribute);
    SetBarWidth(row.BarGreenWidget.get(), 0, p.Attribute);
    AlignValueLabel(row.CurrentValueLabel.get(), row.BarNormalWidget.get());
    return;
  }
  const bool good = p.GetPositiveness(true, false);
  Show(row.DiffBackgroundWidget.get(), true);
  if (ground) ground->SetColor(good ? kGoodGround : kBadGround);
  if (row.DiffValueLabel) row.DiffValueLabel->SetText(p.ActiveDifferenceText());
  UiPlate* coloured = good ? row.BarGreenWidget.get() : row.BarRedWidget.get();
  UiPlate* other = good ? row.BarRedWidget.get() : row.BarGreenWidget.get();
  SetBarWidth(other, 0, p.Attribute);
  // The normal bar shows the smaller value and the coloured one behind it reaches the larger.
  if (p.ActiveDifference() <= 0) {
    // For a fall from 200 to 180 the normal bar shows 180 and the coloured one 200. The label
    // stands at the normal bar, whose end is the result.
    SetBarWidth(row.BarNormalWidget.get(), p.ResultValue, p.Attribute);
    SetBarWidth(coloured, p.ActiveValue, p.Attribute);
    AlignValueLabel(row.CurrentValueLabel.get(), row.BarNormalWidget.get());
  } else {
    // For a rise from 200 to 230 the normal bar shows 200 and the coloured one 230, so here the
    // label follows the coloured bar to stay at the result.
    SetBarWidth(row.BarNormalWidget.get(), p.ActiveValue, p.Attribute);
    SetBarWidth(coloured, p.ResultValue, p.Attribute);
    AlignValueLabel(row.CurrentValueLabel.get(), coloured);
  }
}

void ParametersAdvancedSubcontroller::Init(wire::UpgradeCategory category,
                                           const UpgradeItemDataModel* model) {
  // All rows are hidden first, because a shorter list than last time would otherwise leave old
  // rows on screen.
  for (size_t i = 0; i < rows.size(); ++i) Show(RowObject(i), false);
  std::vector<SceneObject*> shown;
  if (model && model->Parameters) {
    for (const auto& p : *model->Parameters) {
      // At most three rows are filled, or fewer when the layout has fewer. A null parameter ends
      // the list rather than being skipped.
      if (!p || shown.size() >= 3 || shown.size() >= rows.size()) break;
      // shown.size() is the index of the next free row, so the row has to be filled before it is
      // added to shown.
      ShowChange(RowAt(shown.size()), *p);
      shown.push_back(RowObject(shown.size()));
    }
  } else if (Ptr<PlayerCar> car = CurrentCar(settings.get())) {
    // Without a model or its parameters, the rows show the category's attributes as the car has
    // them now. No result for the car means no rows.
    auto result = PlayerCarUpgrades::GetActiveUpgradesResult(*car);
    for (wire::UpgradeAttribute a : Upgrade::GetAttributes(category)) {
      if (shown.size() >= 3 || shown.size() >= rows.size() || !result) break;
      ShowDefault(RowAt(shown.size()), a, result->GetValue(a));
      shown.push_back(RowObject(shown.size()));
    }
  }
  AlignParameters(shown, rowSpacing);
}

void ParametersAdvancedSubcontroller::InitRemove(const PlayerCar& car,
                                                 wire::UpgradeCategory category,
                                                 wire::UpgradeUnit unit) {
  for (size_t i = 0; i < rows.size(); ++i) Show(RowObject(i), false);
  // GetAffections takes a variable for the rank; its value is not used in this panel.
  int32_t rank = 0;
  auto parameters = Upgrade::GetAffections(car, category, unit, int16_t{0}, rank, false);
  std::vector<SceneObject*> shown;
  if (parameters)
    for (const auto& p : *parameters) {
      if (!p || shown.size() >= 3 || shown.size() >= rows.size()) break;
      // The removal takes the car from what it is now to what the slot left empty gives: the
      // row goes from the active value by the active change, so that its sign and colour say
      // what the removal does.
      Upgrade::Parameter removal(true, p->Attribute, p->ActiveAffect, p->ActiveValue,
                                 p->ActiveAffect, p->ActiveValue);
      ShowChange(RowAt(shown.size()), removal);
      shown.push_back(RowObject(shown.size()));
    }
  AlignParameters(shown, rowSpacing);
}

// --- simple parameter bars ------------------------------------------------------------------

ParametersSimpleSubcontroller::Row ParametersSimpleSubcontroller::RowAt(size_t i) const {
  // The three rows are separate fields here instead of paths. Any index above 1 gives the third
  // row, so callers have to stay within 0 to 2.
  switch (i) {
    case 0:
      return {parameter1Widget.get(), parameter1NameLabel.get(), parameter1Bar.get(),
              parameter1ArrowSprite.get()};
    case 1:
      return {parameter2Widget.get(), parameter2NameLabel.get(), parameter2Bar.get(),
              parameter2ArrowSprite.get()};
    default:
      return {parameter3Widget.get(), parameter3NameLabel.get(), parameter3Bar.get(),
              parameter3ArrowSprite.get()};
  }
}

// The plainer form of the bars: one bar per value and an arrow for the change. Unlike the advanced
// panel it skips null parameters and goes on with the next one.
void ParametersSimpleSubcontroller::Init(wire::UpgradeCategory category,
                                         const UpgradeItemDataModel* model) {
  struct Value {
    wire::UpgradeAttribute attribute;
    float value;
    // Null for a plain value, which then has no arrow. Otherwise it points into the model's
    // parameters, so a Value must not outlive the model.
    const Upgrade::Parameter* change;
  };
  std::vector<Value> values;
  if (model && model->Parameters) {
    for (const auto& p : *model->Parameters)
      if (p && values.size() < 3) values.push_back({p->Attribute, p->ResultValue, p.get()});
  } else if (Ptr<PlayerCar> car = CurrentCar(settings.get())) {
    if (auto result = PlayerCarUpgrades::GetActiveUpgradesResult(*car))
      for (wire::UpgradeAttribute a : Upgrade::GetAttributes(category))
        if (values.size() < 3) values.push_back({a, result->GetValue(a), nullptr});
  }
  std::vector<SceneObject*> shown;
  // Runs over all three rows even with fewer values, so that the rows left over are hidden.
  for (size_t i = 0; i < 3; ++i) {
    Row row = RowAt(i);
    Show(row.widget, i < values.size());
    if (i >= values.size()) continue;
    const Value& v = values[i];
    if (row.name) row.name->SetText(AttributeName(v.attribute));
    const auto [minimum, maximum] = RangeOf(settings.get(), v.attribute);
    SetWidth(row.bar, ParametersAdvancedSubcontroller::BarWidth(v.value, minimum, maximum,
                                                                minimumBarWidth, maximumBarWidth));
    if (row.arrow) {
      Show(row.arrow->GameObject(), v.change != nullptr);
      if (v.change) {
        // A vertical scale of -1 turns the arrow over for a fall. The colour is chosen separately,
        // so a fall that is an improvement gives a green arrow turned over.
        if (auto* rect = row.arrow->GameObject()->GetComponent<UiRect>())
          rect->SetScale({rect->scale.x, v.change->GetSign(true, false) ? 1.0f : -1.0f});
        row.arrow->SetColor(v.change->GetPositiveness(true, false) ? UiColor{0x00FF00FF}
                                                                   : UiColor{0xFF0000FF});
      }
    }
    // AlignParameters dereferences each entry, so an unset widget must not be added.
    if (row.widget) shown.push_back(row.widget);
  }
  ParametersAdvancedSubcontroller::AlignParameters(shown, rowSpacing);
}

// --- price ----------------------------------------------------------------------------------

void UpgradeInstallPriceBigSubcontroller::ShowOnly(SceneObject* part) {
  // Exactly one of the four parts can be visible at a time. Null, or a part that is not set, hides
  // them all.
  for (SceneObject* o :
       {freeWidget.get(), removeWidget.get(), stockWidget.get(), priceWidget.get()})
    Show(o, o == part);
}

void UpgradeInstallPriceBigSubcontroller::Init(const Ptr<wire::Price>& price, bool owned) {
  // Price and ownership are kept so that OnEnable can repeat this call.
  price_ = price;
  owned_ = owned;
  // Hiding everything first is also the complete result for a null price.
  ShowOnly(nullptr);
  if (!price) return;
  if (!PriceChecks::IsPossible(price.get())) {
    // A price below zero is the server's fault, never a price (nor free): the part is not for
    // sale, as a good with such a price is not in the shop.
    ShowNotForSale();
    return;
  }
  // A zero price never reaches the money label; it reads as owned or as free, depending on owned.
  if (price->IsZero()) {
    ShowOnly(freeWidget.get());
    if (freeLabel) freeLabel->SetText(Localize(owned ? "labelOwned" : "labelUpgradeFree"));
    return;
  }
  ShowOnly(priceWidget.get());
  Show(moneyWidget.get(), true);
  const auto& profile = settings ? settings->Profile() : nullptr;
  // A balance the server sent below zero counts as none.
  const int64_t funds = profile ? profile->Funds() : 0;
  if (moneyLabel) {
    const std::string amount = std::to_string(price->Amount());
    // The label markup turns the amount red when the balance does not cover it. Without a profile
    // the balance is 0, so any positive amount is red.
    moneyLabel->SetText(funds < price->Amount() ? "[FF0000]" + amount + "[-]" : amount);
  }
  if (!price->HaveConsumables()) {
    // The widget may still be showing the consumable of an earlier price.
    Show(consumableWidget.get(), false);
    return;
  }
  // The panel has one icon and one count, so only the first consumable is shown and the loop ends
  // after it.
  for (const auto& [kind, count] : *price->Consumables()) {
    Show(consumableWidget.get(), true);
    if (consumableIconSprite) {
      if (auto sprites = DependencyInjector::Resolve<SpriteManager>())
        if (auto sprite = sprites->GetConsumableIcon(kind))
          sprite->ApplyTo(consumableIconSprite.get());
    }
    // This owned is the number the player holds and hides the parameter of the same name.
    const int32_t owned = profile ? profile->GetConsumable(kind) : 0;
    if (consumableCountLabel) {
      const std::string need = std::to_string(count);
      // Reads as needed and then held: needing 5 with 7 held gives "5 (7)", while with 3 held the
      // 5 turns red and the text ends in "(3)".
      consumableCountLabel->SetText((owned < count ? "[FF0000]" + need + "[-]" : need) + " (" +
                                    std::to_string(owned) + ")");
    }
    break;
  }
}

void UpgradeInstallPriceBigSubcontroller::InitNotForSale() {
  // Forgetting the price matters here and in the two methods below: OnEnable would otherwise
  // replace this state with the last price.
  price_ = nullptr;
  ShowNotForSale();
}

// Borrows the price part and puts the text where the amount would stand, with the consumable
// hidden. It leaves price_ alone, because Init also uses it for a price it has just stored.
void UpgradeInstallPriceBigSubcontroller::ShowNotForSale() {
  ShowOnly(priceWidget.get());
  Show(moneyWidget.get(), true);
  if (moneyLabel) moneyLabel->SetText(PriceLabels::NotForSale());
  Show(consumableWidget.get(), false);
}

void UpgradeInstallPriceBigSubcontroller::InitRemove() {
  price_ = nullptr;
  ShowOnly(removeWidget.get());
}

void UpgradeInstallPriceBigSubcontroller::InitStock() {
  price_ = nullptr;
  ShowOnly(stockWidget.get());
}

// Draws the price again because balance and consumables may have changed while the panel was off,
// and with them the red marks. With no price stored, the part shown last stays.
void UpgradeInstallPriceBigSubcontroller::OnEnable() {
  if (price_) Init(price_, owned_);
}
