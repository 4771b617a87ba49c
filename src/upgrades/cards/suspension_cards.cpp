/*
 * Fills the big and small cards of a suspension upgrade and the parameter row they can contain.
 * The upgrade's level gives the background directly and, through the thrift config, a percentage
 * of adjustment range. The small card and the parameter row compare that percentage with what the
 * player's current car has installed, but only when the upgrade is for that car's model; otherwise
 * they show it as it is. The big card also works out the install price. Both cards pass the same
 * upgrade on to the parameters component when the template has one.
 */
#include "upgrades/cards/suspension_cards.h"

#include <cstdlib>

#include "core/settings/options.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "ui/layout/toolkit_layout.h"
#include "ui/text/localization.h"
#include "upgrades/model/upgrade_parameters.h"
#include "wire/Car.h"
#include "wire/Config.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/SuspensionTuningAttribute.h"
#include "wire/SuspensionTuningConfig.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/record.h"

namespace {

// The number is used as it stands for the rarity index, and on the big card for the stars too:
// MEDIUM asks for background 2 and two stars.
int LevelOf(wire::SuspensionTuningLevel level) {
  return static_cast<int>(level);  // BASIC 1, MEDIUM 2, FULL 3
}

std::string TypeKey(wire::SuspensionTuningType type) {
  return "Upgrade_SUSPENSION_" + std::string(wire::EnumName(type));
}

Ptr<PlayerCar> CurrentCar(const Settings& settings) {
  const auto& profile = settings.Profile();
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

}  // namespace

// The picture names count from 0 and the types from 1, so type 1 gives "c7p0" and type 3 gives
// "c7p2". Renumbering the enum would shift the icons.
std::string SuspensionIconName(wire::SuspensionTuningType type) {
  return "sprites/Upgrades/c7p" + std::to_string(static_cast<int>(type) - 1);
}

// ---------------------------------------------------------------------------------------------

void ItemBigSuspensionSubcontroller::Init(const wire::MarketItem& item, bool saleLock,
                                          bool playerCarPrice) {
  // The overloads unwrap one layer each, from market item to inventory item to upgrade. Neither
  // layer is tested for null, so the caller must pass an item that really holds a suspension
  // upgrade.
  Init(*item.InventoryItem(), saleLock, playerCarPrice);
}

void ItemBigSuspensionSubcontroller::Init(const wire::InventoryItem& item, bool saleLock,
                                          bool playerCarPrice) {
  Init(*item.SuspensionTuningUpgrade(), saleLock, playerCarPrice);
}

void ItemBigSuspensionSubcontroller::Init(const wire::SuspensionTuningUpgrade& upgrade,
                                          bool saleLock, bool playerCarPrice) {
  const int level = LevelOf(upgrade.Level());
  SetBackground(level);
  SetStars(level);
  SetCar(upgrade.CarId());
  SetSubtitle(Localize(TypeKey(upgrade.Type())));
  if (iconSprite) iconSprite->SetPicture(SuspensionIconName(upgrade.Type()));
  Ptr<Cars::Car> car = settings->Cars()->Item(upgrade.CarId());
  // A car missing from the catalogue has no atelier to name, so the logo is chosen from nullopt.
  SetSuspensionManufacturerLogo(car ? car->TuningAtelier() : std::nullopt);
  if (parametersSubcontroller) parametersSubcontroller->Init(upgrade);
  SetLock(saleLock, false, false);
  // The price comes from the suspension attributes of the upgrade's car, or of the current
  // car's stock car when the screen prices for the player's car.
  Ptr<Cars::Car> priced = car;
  if (playerCarPrice) {
    // Without a current car the price stays that of the upgrade's own car. A null stock car is
    // caught by the test of priced below.
    if (Ptr<PlayerCar> current = CurrentCar(*settings)) priced = current->StockCar();
  }
  // Stays null when there is no car to price or the car has no attribute for this upgrade;
  // PriceChecks then decides what a missing price means.
  Ptr<wire::Price> price;
  if (priced)
    if (auto attribute = Upgrade::GetSuspensionUpgradeAttribute(*priced, upgrade))
      price = settings->GetCarEntityPrice(attribute->InstallPriceId());
  // A price below zero is the server's fault: the upgrade is not for sale, as in the shop.
  const bool possible = PriceChecks::IsPossible(price.get());
  Show(installPriceMark, possible);
  // A price that is missing but still counts as possible is written as "0".
  SetLabel(installPriceCash,
           possible ? std::to_string(price ? price->Amount() : 0) : PriceLabels::NotForSale());
}

// ---------------------------------------------------------------------------------------------

int32_t ItemSmallSuspensionUpgradeSubcontroller::LevelPercent(const Settings& settings,
                                                              wire::SuspensionTuningLevel level) {
  // Each step falls to null when the one before it is missing, so a config that is not there ends
  // as 0 percent. The conditionals yield temporaries, which the const references keep alive until
  // the function returns.
  const auto& config = settings.Config() ? settings.Config()->GetThriftData() : nullptr;
  const auto& tuning = config ? config->SuspensionTuningConfig() : nullptr;
  const auto& levels = tuning ? tuning->Levels() : nullptr;
  return levels && levels->Contains(level) ? levels->Get(level) : 0;
}

void ItemSmallSuspensionUpgradeSubcontroller::Init(const wire::SuspensionTuningUpgrade& upgrade,
                                                   bool saleLock) {
  // Only one root is shown, but the fields of both modes are filled below regardless of the
  // choice.
  const bool advanced = Options::IsBlueprintsAdvancedView();
  Show(simpleModeRoot, !advanced);
  Show(advancedModeRoot, advanced);
  SetBackground(LevelOf(upgrade.Level()));
  SetLock(saleLock, false, false);
  // A path that finds nothing, or an object without a picture, is skipped, so one bad path does
  // not stop the other icons.
  for (const std::string& path : spriteIconPaths) {
    SceneObject* o = GameObject()->Find(path);
    if (auto* picture = o ? o->GetComponent<UiPicture>() : nullptr)
      picture->SetPicture(SuspensionIconName(upgrade.Type()));
  }
  SetLabel(categoryName, Localize(TypeKey(upgrade.Type())));
  if (parametersSubcontroller) parametersSubcontroller->Init(upgrade);

  int32_t value = LevelPercent(*settings, upgrade.Level());
  // Both arrows start hidden, which is the final state for another model's car and for an
  // unchanged percentage.
  Show(simpleModeArrowUp, false);
  Show(simpleModeArrowDown, false);
  Ptr<PlayerCar> current = CurrentCar(*settings);
  if (current && current->CarId() == upgrade.CarId()) {
    // Stays 0 when nothing of this type is installed, so the whole percentage then counts as a
    // gain.
    int32_t installed = 0;
    if (const auto& active = current->Thrift()->SuspensionActiveUpgrades()) {
      for (const auto& [id, u] : *active)
        if (u && u->Type() == upgrade.Type()) installed = LevelPercent(*settings, u->Level());
    }
    // The arrows are chosen while the value still has its sign, then the sign is dropped because
    // the arrow carries it. If the levels were worth 30 and 70 percent, a 30 card over an
    // installed 70 gives -40: the down arrow and "40%".
    value -= installed;
    Show(simpleModeArrowDown, value < 0);
    Show(simpleModeArrowUp, value > 0);
    value = std::abs(value);
  }
  SetLabel(simpleModeValue, std::to_string(value) + "%");
}

// ---------------------------------------------------------------------------------------------

ParametersSuspensionSubcontroller::Param ParametersSuspensionSubcontroller::RowAt(
    size_t index) const {
  // An index past the list or a row that is not found gives an empty Param, and a row may lack
  // some parts, so callers test each field before using it.
  Param p;
  SceneObject* row = index < rows.size() ? GameObject()->Find(rows[index]) : nullptr;
  if (!row) return p;
  auto text = [row](const char* path) {
    SceneObject* o = row->Find(path);
    return o ? o->GetComponent<UiText>() : nullptr;
  };
  p.Name = text("Name");
  p.AbsoluteRoot = row->Find("Absolute");
  p.AbsoluteValue = text("Absolute/Value");
  p.RelativeRoot = row->Find("Relative");
  p.RelativeValue = text("Relative/Value");
  SceneObject* arrow = row->Find("Relative/Arrow");
  p.ArrowUp = arrow ? arrow->GetComponent<UiPicture>() : nullptr;
  p.EqualSprite = row->Find("Relative/Equal");
  return p;
}

void ParametersSuspensionSubcontroller::Init(const wire::SuspensionTuningUpgrade& upgrade) {
  // Init may run before the settings have been injected; they are dereferenced just below, so they
  // are fetched here if still missing.
  if (!settings) DependencyInjector::InjectObject(*this);
  const int32_t share =
      ItemSmallSuspensionUpgradeSubcontroller::LevelPercent(*settings, upgrade.Level());
  Ptr<PlayerCar> current = CurrentCar(*settings);
  // Looked up on the current car whatever its model; the result counts only when ownCar is true.
  Ptr<wire::SuspensionTuningUpgrade> installed =
      current ? current->GetActiveSuspensionUpgrade(upgrade.Type()) : nullptr;
  const int32_t installedShare = installed ? ItemSmallSuspensionUpgradeSubcontroller::LevelPercent(
                                                 *settings, installed->Level())
                                           : 0;
  // The range is the only parameter shown, so the first row is used and the others are switched
  // off.
  for (size_t i = 0; i < rows.size(); ++i)
    if (SceneObject* row = GameObject()->Find(rows[i])) row->SetActive(i == 0);
  Param row = RowAt(0);
  if (row.Name) row.Name->SetText(Localize("adjustment_range"));
  const bool ownCar = current && current->CarId() == upgrade.CarId();
  if (row.AbsoluteRoot) row.AbsoluteRoot->SetActive(!ownCar);
  if (row.RelativeRoot) row.RelativeRoot->SetActive(ownCar);
  if (ownCar) {
    // Unlike on the small card, the text keeps its sign: 30 percent over an installed 70 reads
    // "-40%". A gain has no plus sign.
    const int32_t d = installed ? share - installedShare : share;
    if (row.RelativeValue) row.RelativeValue->SetText(std::to_string(d) + "%");
    if (row.EqualSprite) row.EqualSprite->SetActive(d == 0);
    if (UiPicture* arrow = row.ArrowUp.get()) {
      // The arrow and the equal mark exclude each other: a difference of 0 shows the mark and
      // hides the arrow.
      arrow->GameObject()->SetActive(d != 0);
      arrow->SetPicture("stats_arrow");
      arrow->SetColor(d > 0 ? UiColor{0x00FF00FF} : UiColor{0xFF0000FF});
      // One picture serves both directions, flipped by a negative vertical scale. The scale is
      // also set for a gain, so a row filled again after a loss turns upright.
      if (auto* rect = arrow->GameObject()->GetComponent<UiRect>())
        rect->SetScale({1, d < 0 ? -1.0f : 1.0f});
    }
  } else if (row.AbsoluteValue) {
    row.AbsoluteValue->SetText(std::to_string(share) + "%");
  }
  // Runs last, so the layout sees which rows and which of the two value groups ended up visible.
  if (ToolkitLayout* l = layout.get()) l->ForceExecute();
}

REFLECT(ParametersSuspensionSubcontroller, Component, OPTIONAL(layout), FIELD(rows));
REFLECT(ItemBigSuspensionSubcontroller, AbstractItemSubcontroller, FIELD(iconSprite),
        FIELD(installPriceCash), OPTIONAL(installPriceMark), OPTIONAL(parametersSubcontroller));
// The icon paths are named "spriteIcons" in data but spriteIconPaths in the class, hence the
// explicit Field; FIELD would take the member's name.
REFLECT(ItemSmallSuspensionUpgradeSubcontroller, AbstractItemSubcontroller, FIELD(simpleModeRoot),
        FIELD(advancedModeRoot), FIELD(simpleModeArrowUp), FIELD(simpleModeArrowDown),
        FIELD(simpleModeValue), reflect::Field<Self, &Self::spriteIconPaths>("spriteIcons"),
        FIELD(categoryName), OPTIONAL(parametersSubcontroller));
