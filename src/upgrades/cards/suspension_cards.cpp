#include "upgrades/cards/suspension_cards.h"

#include <cstdlib>

#include "core/settings/options.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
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

std::string SuspensionIconName(wire::SuspensionTuningType type) {
  return "sprites/Upgrades/c7p" + std::to_string(static_cast<int>(type) - 1);
}

// ---------------------------------------------------------------------------------------------

void ItemBigSuspensionSubcontroller::Init(const wire::MarketItem& item, bool saleLock,
                                          bool playerCarPrice) {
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
  SetSuspensionManufacturerLogo(car ? car->TuningAtelier() : std::nullopt);
  SetLock(saleLock, false, false);
  // The price comes from the suspension attributes of the upgrade's car, or of the current
  // car's stock car when the screen prices for the player's car.
  Ptr<Cars::Car> priced = car;
  if (playerCarPrice) {
    if (Ptr<PlayerCar> current = CurrentCar(*settings)) priced = current->StockCar();
  }
  int32_t funds = 0;
  if (priced) {
    if (auto attribute = Upgrade::GetSuspensionUpgradeAttribute(*priced, upgrade)) {
      if (auto price = settings->GetCarEntityPrice(attribute->InstallPriceId()))
        funds = price->Amount();
    }
  }
  SetLabel(installPriceCash, std::to_string(funds));
}

// ---------------------------------------------------------------------------------------------

int32_t ItemSmallSuspensionUpgradeSubcontroller::LevelPercent(const Settings& settings,
                                                              wire::SuspensionTuningLevel level) {
  const auto& config = settings.Config() ? settings.Config()->GetThriftData() : nullptr;
  const auto& tuning = config ? config->SuspensionTuningConfig() : nullptr;
  const auto& levels = tuning ? tuning->Levels() : nullptr;
  return levels && levels->Contains(level) ? levels->Get(level) : 0;
}

void ItemSmallSuspensionUpgradeSubcontroller::Init(const wire::SuspensionTuningUpgrade& upgrade,
                                                   bool saleLock) {
  const bool advanced = Options::IsBlueprintsAdvancedView();
  Show(simpleModeRoot, !advanced);
  Show(advancedModeRoot, advanced);
  SetBackground(LevelOf(upgrade.Level()));
  SetLock(saleLock, false, false);
  for (const std::string& path : spriteIconPaths) {
    SceneObject* o = GameObject()->Find(path);
    if (auto* picture = o ? o->GetComponent<UiPicture>() : nullptr)
      picture->SetPicture(SuspensionIconName(upgrade.Type()));
  }
  SetLabel(categoryName, Localize(TypeKey(upgrade.Type())));
  // TODO(SuspensionParametersSubcontroller): the suspension parameters block of the upgrade.

  int32_t value = LevelPercent(*settings, upgrade.Level());
  Show(simpleModeArrowUp, false);
  Show(simpleModeArrowDown, false);
  Ptr<PlayerCar> current = CurrentCar(*settings);
  if (current && current->CarId() == upgrade.CarId()) {
    int32_t installed = 0;
    if (const auto& active = current->Thrift()->SuspensionActiveUpgrades()) {
      for (const auto& [id, u] : *active)
        if (u && u->Type() == upgrade.Type()) installed = LevelPercent(*settings, u->Level());
    }
    value -= installed;
    Show(simpleModeArrowDown, value < 0);
    Show(simpleModeArrowUp, value > 0);
    value = std::abs(value);
  }
  SetLabel(simpleModeValue, std::to_string(value) + "%");
}

REFLECT(ItemBigSuspensionSubcontroller, AbstractItemSubcontroller, FIELD(iconSprite),
        FIELD(installPriceCash));
REFLECT(ItemSmallSuspensionUpgradeSubcontroller, AbstractItemSubcontroller, FIELD(simpleModeRoot),
        FIELD(advancedModeRoot), FIELD(simpleModeArrowUp), FIELD(simpleModeArrowDown),
        FIELD(simpleModeValue), reflect::Field<Self, &Self::spriteIconPaths>("spriteIcons"),
        FIELD(categoryName));
