#include "upgrades/screens/upgrade_info_panels.h"

#include <algorithm>
#include <cmath>

#include "car_scene/physics/car_calculator.h"
#include "core/settings/options.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_arc.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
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

REFLECT(UpgradesUnitInfoSubcontroller, Component, OPTIONAL(widget), FIELD(background),
        FIELD(unitIconSprite), FIELD(selectionWidget), FIELD(newMark), FIELD(newCountLabel),
        FIELD(carRankChangeRoot), FIELD(carRankChangeLabel), FIELD(arrowUp), FIELD(arrowDown),
        FIELD(colorsArray), FIELD(unit), METHOD(OnClick));
REFLECT(UpgradesCategoryInfoSubcontroller, Component, FIELD(categoryNameLabel),
        FIELD(unitNameLabel), OPTIONAL(categoryIconSprite), FIELD(units));
REFLECT(UpgradesChartSubcontroller, Component, REQUIRED(backgroundWidget), FIELD(linePower),
        FIELD(lineTorque), FIELD(linePowerOld), FIELD(lineTorqueOld), FIELD(labelsX),
        FIELD(labelsPowerY), FIELD(labelsTorqueY));
REFLECT(ParametersAdvancedSubcontroller, Component, FIELD(rows));
REFLECT(UpgradeInstallPriceBigSubcontroller, Component, FIELD(freeWidget), FIELD(removeWidget),
        FIELD(stockWidget), FIELD(priceWidget), FIELD(moneyWidget), FIELD(moneyLabel),
        FIELD(freeLabel), FIELD(consumableWidget), FIELD(consumableIconSprite),
        FIELD(consumableCountLabel));

namespace {

void Show(SceneObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

Ptr<PlayerCar> CurrentCar(const Settings* settings) {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

// Halves to even, as the axis labels round.
int RoundEven(double v) {
  return static_cast<int>(std::nearbyint(v));
}

}  // namespace

// --- unit tile ------------------------------------------------------------------------------

void UpgradesUnitInfoSubcontroller::Awake() {
  wire::EnumFromName(unit, Unit);
}

void UpgradesUnitInfoSubcontroller::Init(wire::UpgradeCategory category, wire::UpgradeUnit unit,
                                         bool selected) {
  Unit = unit;
  Category = category;
  SetSelected(selected);
  Show(carRankChangeRoot.get(), false);
  Ptr<PlayerCar> car = CurrentCar(settings.get());
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  SceneObject* tile = widget ? widget.get() : GameObject();
  if (!stock || !PlayerCarUpgrades::HasUpgrade(*stock, category, unit)) {
    tile->SetActive(false);
    return;
  }
  tile->SetActive(true);
  size_t index = 0;
  const bool installed = PlayerCarUpgrades::HaveActiveUpgrade(*car, category, unit);
  if (installed) {
    if (auto upgrade = PlayerCarUpgrades::GetActiveUpgrade(*car, category, unit))
      index = static_cast<size_t>(std::max(1, upgrade->PlusPoints() + 1));
  }
  if (background && !colorsArray.empty())
    background->SetFill(colorsArray[std::min(index, colorsArray.size() - 1)]);
  if (UiPicture* icon = unitIconSprite.get()) {
    if (auto sprites = DependencyInjector::Resolve<SpriteManager>())
      if (auto sprite = sprites->GetUpgradeUnitImage(category, unit)) sprite->ApplyTo(icon);
    icon->SetColor(installed ? UiColor{0xFFFFFFFF} : UiColor{0xFFFFFF59});
  }
  UpdateNewCount();
}

void UpgradesUnitInfoSubcontroller::SetSelected(bool selected) {
  Show(selectionWidget.get(), selected);
}

void UpgradesUnitInfoSubcontroller::UpdateNewCount() {
  const ::Profile* profile = settings && settings->Profile() ? settings->Profile().get() : nullptr;
  const int32_t n =
      profile ? UpgradesHelper::CountPositiveBlueprintsForUnit(profile, Category, Unit) : 0;
  Show(newMark.get(), n > 0);
  if (newCountLabel) newCountLabel->SetText(std::to_string(n));
}

Routine UpgradesUnitInfoSubcontroller::AnimateCarRankChange(int32_t carRankChange) {
  Show(carRankChangeRoot.get(), true);
  if (carRankChangeLabel) carRankChangeLabel->SetText(std::to_string(std::abs(carRankChange)));
  Show(arrowUp.get(), carRankChange > 0);
  Show(arrowDown.get(), carRankChange < 0);
  co_await Seconds{0.6f};
  Show(carRankChangeRoot.get(), false);
}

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
  category_ = category;
  SelectedUnit = unit;
  UpdateUnits(hide);
  if (hide) {
    SelectedUnit.reset();
    UpdateUnitName(std::nullopt);
  } else {
    UpdateUnitName(SelectedUnit);
  }
  if (categoryNameLabel) categoryNameLabel->SetText(Localize(category));
  if (UiPicture* icon = categoryIconSprite.get()) {
    if (auto sprites = DependencyInjector::Resolve<SpriteManager>())
      if (auto sprite = sprites->GetUpgradeCategorySprite(category)) sprite->ApplyTo(icon);
  }
}

std::vector<UpgradesUnitInfoSubcontroller*> UpgradesCategoryInfoSubcontroller::Tiles() const {
  std::vector<UpgradesUnitInfoSubcontroller*> out;
  for (const std::string& path : units) {
    SceneObject* o = GameObject()->Find(path);
    if (auto* tile = o ? o->GetComponent<UpgradesUnitInfoSubcontroller>() : nullptr)
      out.push_back(tile);
  }
  return out;
}

void UpgradesCategoryInfoSubcontroller::UpdateUnits(bool hide) {
  if (!hide) {
    for (auto* tile : Tiles()) tile->Init(category_, tile->Unit, SelectedUnit == tile->Unit);
    return;
  }
  if (!SelectedUnit) return;
  if (auto* tile = TileOf(*SelectedUnit)) tile->Init(category_, *SelectedUnit, false);
}

void UpgradesCategoryInfoSubcontroller::UpdateUnitName(std::optional<wire::UpgradeUnit> unit) {
  if (!unitNameLabel) return;
  unitNameLabel->SetText(unit ? LocalizationExtensions::GetUpgradeUnitName(category_, *unit, false)
                              : std::string());
}

void UpgradesCategoryInfoSubcontroller::SelectUnitSilent(std::optional<wire::UpgradeUnit> unit) {
  if (TutorialIsActive) return;
  SelectedUnit = unit;
  for (auto* tile : Tiles()) tile->SetSelected(unit && tile->Unit == *unit);
  UpdateUnitName(unit);
}

void UpgradesCategoryInfoSubcontroller::SelectUnit(UpgradesUnitInfoSubcontroller* tile) {
  if (!tile) return;
  SelectUnitSilent(tile->Unit);
  OnUnitSelected.Fire();
}

void UpgradesCategoryInfoSubcontroller::UpdateUnitsNewCount() {
  for (auto* tile : Tiles()) tile->UpdateNewCount();
}

Routine UpgradesCategoryInfoSubcontroller::AnimateCarRankChange(wire::UpgradeUnit unit,
                                                                int32_t carRankAffect) {
  if (auto* tile = TileOf(unit)) co_await tile->AnimateCarRankChange(carRankAffect);
}

UpgradesUnitInfoSubcontroller* UpgradesCategoryInfoSubcontroller::TileOf(
    wire::UpgradeUnit unit) const {
  for (auto* tile : Tiles())
    if (tile->Unit == unit) return tile;
  return nullptr;
}

// --- chart ----------------------------------------------------------------------------------

void UpgradesChartSubcontroller::Awake() {
  for (UiLine* line : {linePower.get(), lineTorque.get(), linePowerOld.get(), lineTorqueOld.get()})
    if (line) line->GameObject()->SetActive(false);
}

Ptr<PlayerCar> UpgradesChartSubcontroller::Car() const {
  return CurrentCar(settings.get());
}

bool UpgradesChartSubcontroller::IsAffectsPowerOrTorque(wire::UpgradeCategory category) {
  return category == wire::UpgradeCategory::ENGINE ||
         category == wire::UpgradeCategory::FORCED_INDUCTION ||
         category == wire::UpgradeCategory::INTAKE;
}

Ptr<UpgradesChartSubcontroller::Curve> UpgradesChartSubcontroller::DisplayCurve(
    const PlayerCar& car, const Ptr<Curve>& curve) const {
  if (!curve) return nullptr;
  Ptr<Cars::Car> stock = car.StockCar();
  const auto& details = stock ? stock->Thrift()->Details() : nullptr;
  return CarCalculator::ConvertTorqueCurveForView(*curve, details ? details->RevLimiter() : 0);
}

void UpgradesChartSubcontroller::Init(const UpgradeItemDataModel* model) {
  Awake();
  Ptr<PlayerCar> car = Car();
  if (!car) return;
  if (!model || !IsAffectsPowerOrTorque(model->Category)) {
    InitCurrent(*car);
    return;
  }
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
  ApplyToLines(after.get(), now.get());
  ApplyToLinesOld(now.get(), after.get());
}

void UpgradesChartSubcontroller::InitCurrent(const PlayerCar& car) {
  auto present = PlayerCarUpgrades::GetActiveUpgradesResult(car);
  Ptr<Curve> now = DisplayCurve(car, present ? present->TorqueCurve() : nullptr);
  ApplyToLines(now.get(), nullptr);
  ApplyToLinesOld(nullptr, nullptr);
}

void UpgradesChartSubcontroller::InitRemove(const PlayerCar& car, wire::UpgradeCategory category,
                                            wire::UpgradeUnit unit) {
  if (!IsAffectsPowerOrTorque(category) ||
      !PlayerCarUpgrades::HaveActiveUpgrade(car, category, unit)) {
    InitCurrent(car);
    return;
  }
  auto present = PlayerCarUpgrades::GetActiveUpgradesResult(car);
  auto candidate = PlayerCarUpgrades::GetUpgradedResult(car, category, unit, std::nullopt);
  Ptr<Curve> now = DisplayCurve(car, present ? present->TorqueCurve() : nullptr);
  Ptr<Curve> after = DisplayCurve(car, candidate ? candidate->TorqueCurve() : nullptr);
  ApplyToLines(after.get(), now.get());
  ApplyToLinesOld(now.get(), after.get());
}

float UpgradesChartSubcontroller::GetPowerValue(const wire::TorqueCurveSample& s) {
  float kw = CarCalculator::TorqueToPower(s.Torque(), s.Rpm()) / 1000.0f;
  return Options::IsMetric() ? kw : CarCalculator::KWtoHP(kw);
}

float UpgradesChartSubcontroller::GetTorqueValue(const wire::TorqueCurveSample& s) {
  return Options::IsMetric() ? static_cast<float>(s.Torque()) : CarCalculator::NMtoLBFT(s.Torque());
}

float UpgradesChartSubcontroller::GetMaxRpm(const Curve* curve, const Curve* curveUnmodified) {
  float m = 0;
  for (const Curve* c : {curve, curveUnmodified})
    if (c)
      for (const auto& s : *c)
        if (s) m = std::max(m, static_cast<float>(s->Rpm()));
  return std::ceil(m / 1000.0f) * 1000.0f;
}

float UpgradesChartSubcontroller::GetMaxPowerValue(const Curve* curve) {
  if (!curve) return 0;
  float m = 0;
  for (const auto& s : *curve)
    if (s) m = std::max(m, GetPowerValue(*s));
  return std::ceil(m * 1.2f / 10.0f) * 10.0f;
}

float UpgradesChartSubcontroller::GetMaxTorqueValue(const Curve* curve) {
  if (!curve) return 0;
  float m = 0;
  for (const auto& s : *curve)
    if (s) m = std::max(m, GetTorqueValue(*s));
  return std::ceil(m * 1.2f / 10.0f) * 10.0f;
}

glm::vec2 UpgradesChartSubcontroller::PlaceOnRect(glm::vec2 size, float x, float y) {
  if (std::isnan(x)) x = 0;
  if (std::isnan(y)) y = 0;
  x = std::clamp(x, 0.0f, 1.0f);
  y = std::clamp(y, 0.0f, 1.0f);
  // The lines draw from the area's top left, downwards.
  return {size.x * x, size.y * (1 - y)};
}

void UpgradesChartSubcontroller::PlaceLines(UiLine* power, UiLine* torque, const Curve& samples,
                                            float maxRpm, float maxPower, float maxTorque) {
  const glm::vec2 size = backgroundWidget ? backgroundWidget->LocalRect().Size() : glm::vec2{0};
  auto place = [&](UiLine* line, float (*value)(const wire::TorqueCurveSample&), float max) {
    if (!line) return;
    std::vector<glm::vec2> points;
    for (const auto& s : samples) {
      if (!s) continue;
      const float x = (s->Rpm() - 2000.0f) / (maxRpm - 2000.0f) * 0.84f + 0.14f;
      points.push_back(PlaceOnRect(size, x, value(*s) / max));
    }
    line->SetPoints(std::move(points));
  };
  place(power, &GetPowerValue, maxPower);
  place(torque, &GetTorqueValue, maxTorque);
}

void UpgradesChartSubcontroller::ApplyToLines(const Curve* samples, const Curve* samplesOther) {
  for (UiLine* line : {linePower.get(), lineTorque.get()})
    if (line) line->GameObject()->SetActive(samples != nullptr);
  if (!samples) return;
  const float maxRpm = GetMaxRpm(samples, samplesOther);
  auto label = [this](const std::vector<std::string>& paths, size_t i) -> UiText* {
    SceneObject* o = i < paths.size() ? GameObject()->Find(paths[i]) : nullptr;
    return o ? o->GetComponent<UiText>() : nullptr;
  };
  const float xs[] = {2000.0f, (maxRpm - 2000) * 0.33f + 2000, (maxRpm - 2000) * 0.66f + 2000,
                      maxRpm};
  for (size_t i = 0; i < 4; ++i)
    if (UiText* t = label(labelsX, i)) t->SetText(std::to_string(RoundEven(xs[i])));
  const float maxPower = std::max(GetMaxPowerValue(samples), GetMaxPowerValue(samplesOther));
  const float maxTorque = std::max(GetMaxTorqueValue(samples), GetMaxTorqueValue(samplesOther));
  auto labels = [&](const std::vector<std::string>& paths, float max) {
    for (size_t k = 2; k <= 7; ++k)
      if (UiText* t = label(paths, k - 2)) t->SetText(std::to_string(RoundEven(max * k / 8.0)));
  };
  labels(labelsPowerY, maxPower);
  labels(labelsTorqueY, maxTorque);
  PlaceLines(linePower.get(), lineTorque.get(), *samples, maxRpm, maxPower, maxTorque);
}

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

ParametersAdvancedSubcontroller::Row ParametersAdvancedSubcontroller::RowAt(size_t i) const {
  Row r;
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
  r.BarNormalWidget = plate("Bar/Normal");
  r.BarRedWidget = plate("Bar/Red");
  r.BarGreenWidget = plate("Bar/Green");
  r.DiffBackgroundWidget = o->Find("Diff");
  r.DiffValueLabel = text("Diff/Label-Diff");
  r.CurrentValueLabel = text("Label-Value");
  return r;
}

namespace {

// A bar's share of its track: values are shown against a scale a quarter above the larger.
void SetBar(UiPlate* bar, float value, float scale) {
  if (!bar) return;
  bar->SetFillAmount(scale > 0 ? std::clamp(value / scale, 0.04f, 1.0f) : 0.04f);
}

constexpr UiColor kGoodGround{0x158000FF};
constexpr UiColor kBadGround{0x801515FF};

}  // namespace

void ParametersAdvancedSubcontroller::ShowDefault(const Row& row, wire::UpgradeAttribute attribute,
                                                  float value) {
  Show(row.ContainerWidget.get(), true);
  if (row.NameLabel)
    row.NameLabel->SetText(Localize("UpgradeParam_" + std::string(wire::EnumName(attribute))));
  SetBar(row.BarNormalWidget.get(), 0.8f, 1.0f);
  SetBar(row.BarRedWidget.get(), 0, 1);
  SetBar(row.BarGreenWidget.get(), 0, 1);
  Show(row.DiffBackgroundWidget.get(), false);
  if (row.CurrentValueLabel) {
    Upgrade::Parameter p(true, attribute, 0, value, 0, value);
    row.CurrentValueLabel->SetText(Upgrade::ConvertAndFormat(p, value) + p.Suffix);
  }
}

void ParametersAdvancedSubcontroller::ShowChange(const Row& row, const Upgrade::Parameter& p) {
  Show(row.ContainerWidget.get(), true);
  if (row.NameLabel)
    row.NameLabel->SetText(Localize("UpgradeParam_" + std::string(wire::EnumName(p.Attribute))));
  const float active = std::abs(p.ActiveValue), result = std::abs(p.ResultValue);
  const float scale = std::max(active, result) * 1.25f;
  if (row.CurrentValueLabel) row.CurrentValueLabel->SetText(p.ResultValueText());
  if (p.IsZero(true, false)) {
    Show(row.DiffBackgroundWidget.get(), false);
    SetBar(row.BarNormalWidget.get(), active, scale);
    SetBar(row.BarRedWidget.get(), 0, scale);
    SetBar(row.BarGreenWidget.get(), 0, scale);
    return;
  }
  const bool good = p.GetPositiveness(true, false);
  Show(row.DiffBackgroundWidget.get(), true);
  if (auto* ground =
          row.DiffBackgroundWidget ? row.DiffBackgroundWidget->GetComponent<UiPlate>() : nullptr)
    ground->SetColor(good ? kGoodGround : kBadGround);
  if (row.DiffValueLabel) row.DiffValueLabel->SetText(p.ActiveDifferenceText());
  const bool decrease = p.ActiveDifference() <= 0;
  SetBar(row.BarNormalWidget.get(), decrease ? result : active, scale);
  const float larger = decrease ? active : result;
  SetBar(row.BarGreenWidget.get(), good ? larger : 0, scale);
  SetBar(row.BarRedWidget.get(), good ? 0 : larger, scale);
}

void ParametersAdvancedSubcontroller::Align(size_t shown) {
  // The shown rows stand one under the other, centred in the panel as a block.
  const float step = 84;
  const float top = (3 - static_cast<float>(std::min<size_t>(shown, 3))) * step / 2;
  size_t n = 0;
  for (size_t i = 0; i < rows.size() && i < 3; ++i) {
    SceneObject* row = RowObject(i);
    if (!row || !row->ActiveSelf()) continue;
    if (auto* rect = row->GetComponent<UiRect>()) rect->SetPos({rect->pos.x, top + step * n});
    ++n;
  }
}

void ParametersAdvancedSubcontroller::Init(wire::UpgradeCategory category,
                                           const UpgradeItemDataModel* model) {
  for (size_t i = 0; i < rows.size(); ++i) Show(RowObject(i), false);
  size_t shown = 0;
  if (model && model->Parameters) {
    for (const auto& p : *model->Parameters) {
      if (!p || shown >= 3 || shown >= rows.size()) break;
      ShowChange(RowAt(shown++), *p);
    }
  } else if (Ptr<PlayerCar> car = CurrentCar(settings.get())) {
    auto result = PlayerCarUpgrades::GetActiveUpgradesResult(*car);
    for (wire::UpgradeAttribute a : Upgrade::GetAttributes(category)) {
      if (shown >= 3 || shown >= rows.size() || !result) break;
      ShowDefault(RowAt(shown++), a, result->GetValue(a));
    }
  }
  Align(shown);
}

void ParametersAdvancedSubcontroller::InitRemove(const PlayerCar& car,
                                                 wire::UpgradeCategory category,
                                                 wire::UpgradeUnit unit) {
  for (size_t i = 0; i < rows.size(); ++i) Show(RowObject(i), false);
  int32_t rank = 0;
  auto parameters = Upgrade::GetAffections(car, category, unit, int16_t{0}, rank, false);
  size_t shown = 0;
  if (parameters)
    for (const auto& p : *parameters) {
      if (!p || shown >= 3 || shown >= rows.size()) break;
      ShowChange(RowAt(shown++), *p);
    }
  Align(shown);
}

// --- price ----------------------------------------------------------------------------------

void UpgradeInstallPriceBigSubcontroller::ShowOnly(SceneObject* part) {
  for (SceneObject* o :
       {freeWidget.get(), removeWidget.get(), stockWidget.get(), priceWidget.get()})
    Show(o, o == part);
}

void UpgradeInstallPriceBigSubcontroller::Init(const Ptr<wire::Price>& price, bool owned) {
  price_ = price;
  owned_ = owned;
  ShowOnly(nullptr);
  if (!price) return;
  if (price->IsZero()) {
    ShowOnly(freeWidget.get());
    if (freeLabel) freeLabel->SetText(Localize(owned ? "labelOwned" : "labelUpgradeFree"));
    return;
  }
  ShowOnly(priceWidget.get());
  Show(moneyWidget.get(), true);
  const auto& profile = settings ? settings->Profile() : nullptr;
  const int64_t funds = profile ? profile->Thrift()->Funds() : 0;
  if (moneyLabel) {
    const std::string amount = std::to_string(price->Amount());
    moneyLabel->SetText(funds < price->Amount() ? "<color=#FF7A80>" + amount + "</color>" : amount);
  }
  if (!price->HaveConsumables()) {
    Show(consumableWidget.get(), false);
    return;
  }
  for (const auto& [kind, count] : *price->Consumables()) {
    Show(consumableWidget.get(), true);
    if (consumableIconSprite) {
      if (auto sprites = DependencyInjector::Resolve<SpriteManager>())
        if (auto sprite = sprites->GetConsumableIcon(kind))
          sprite->ApplyTo(consumableIconSprite.get());
    }
    const int32_t owned = profile ? profile->GetConsumable(kind) : 0;
    if (consumableCountLabel) {
      const std::string need = std::to_string(count);
      consumableCountLabel->SetText((owned < count ? "<color=#FF7A80>" + need + "</color>" : need) +
                                    " (" + std::to_string(owned) + ")");
    }
    break;
  }
}

void UpgradeInstallPriceBigSubcontroller::InitRemove() {
  price_ = nullptr;
  ShowOnly(removeWidget.get());
}

void UpgradeInstallPriceBigSubcontroller::InitStock() {
  price_ = nullptr;
  ShowOnly(stockWidget.get());
}

void UpgradeInstallPriceBigSubcontroller::OnEnable() {
  if (price_) Init(price_, owned_);
}
