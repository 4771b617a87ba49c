/*
 * Installs and removes parts by editing the car's wire record in place. Two nested maps hold the
 * state: the purchased one keeps the upgrades a car owns by category, unit and id, and the active
 * one names the id fitted in each unit. Upgrade turns the result of Install into one of two
 * callbacks, and Install ends each successful change in RecalculateRank, which derives rank and
 * race details from the maps and announces the profile. Suspension and gearbox calls work on the
 * profile's current car instead of one passed in, and do not recalculate the rank.
 */
#include "offline/garage/offline_car_upgrades_manager.h"

#include <algorithm>
#include <exception>

#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "offline/offline_world.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/GearboxTuning.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/PlayerCars.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/codec.h"

REFLECT(OfflineCarUpgradesManager, CarUpgradesManager);

namespace {

using ActiveMap = Map<wire::UpgradeCategory, Ptr<Map<wire::UpgradeUnit, int32_t>>>;
using BoughtMap = Map<wire::UpgradeCategory,
                      Ptr<Map<wire::UpgradeUnit, Ptr<Map<int32_t, Ptr<wire::PlayerCarUpgrade>>>>>>;

// Creates the missing levels on the way down, so the result is never null. The map returned is the
// one the car holds: what the caller writes to it is fitted at once.
Ptr<Map<wire::UpgradeUnit, int32_t>> ActiveUnits(wire::PlayerCar& car,
                                                 wire::UpgradeCategory category) {
  if (!car.ActiveUpgrades()) car.SetActiveUpgrades(New<ActiveMap>());
  auto units = car.ActiveUpgrades()->Get(category);
  if (!units) {
    units = New<Map<wire::UpgradeUnit, int32_t>>();
    car.ActiveUpgrades()->Set(category, units);
  }
  return units;
}

// The same on-demand creation, one level deeper. Ids are counted per unit, so id 1 in one unit and
// id 1 in another are different upgrades.
Ptr<Map<int32_t, Ptr<wire::PlayerCarUpgrade>>> BoughtUnit(wire::PlayerCar& car,
                                                          wire::UpgradeCategory category,
                                                          wire::UpgradeUnit unit) {
  if (!car.PurchasedUpgrades()) car.SetPurchasedUpgrades(New<BoughtMap>());
  auto units = car.PurchasedUpgrades()->Get(category);
  if (!units) {
    units = New<Map<wire::UpgradeUnit, Ptr<Map<int32_t, Ptr<wire::PlayerCarUpgrade>>>>>();
    car.PurchasedUpgrades()->Set(category, units);
  }
  auto byId = units->Get(unit);
  if (!byId) {
    byId = New<Map<int32_t, Ptr<wire::PlayerCarUpgrade>>>();
    units->Set(unit, byId);
  }
  return byId;
}

// An item that carries nothing but an id: the form in which Install hands an owned upgrade to its
// last step.
Ptr<wire::InventoryItem> ItemWithId(int32_t id) {
  auto item = New<wire::InventoryItem>();
  item->SetId(id);
  return item;
}

// The car's own details, made from the catalogue's when it has none.
Ptr<wire::CarDetails> OwnDetails(PlayerCar& car) {
  auto& record = *car.Thrift();
  if (!record.Details()) {
    auto stock = PlayerCarUpgrades::StockCarOf(car)->Thrift()->Details();
    // The clone keeps later changes to this car away from the catalogue car, which other cars of
    // the model share. A catalogue car without details gives an empty record, so callers need no
    // null test.
    record.SetDetails(stock ? wire::Clone(stock) : New<wire::CarDetails>());
  }
  return record.Details();
}

}  // namespace

// Fires exactly one of the two callbacks. They are fired outside the try block, so an exception
// from a handler is not mistaken for a failed installation.
void OfflineCarUpgradesManager::Upgrade(const Ptr<PlayerCar>& playerCar,
                                        wire::UpgradeCategory category,
                                        std::optional<wire::UpgradeUnit> unit,
                                        const Ptr<wire::Price>& price,
                                        const Ptr<UpgradeItemDataModel>& model,
                                        Callback<> onSuccess, Callback<> onFailure) {
  bool installed = false;
  try {
    installed = Install(playerCar, category, unit, price, *model);
  } catch (const std::exception& e) {
    Log::Info(std::string("The offline upgrade failed: ") + e.what());
  }
  if (installed)
    onSuccess.Fire();
  else
    onFailure.Fire();
}

// No unit strips the whole category and an owned-upgrade id of 0 empties one unit; neither takes
// the price. Any other request is first resolved to an id in model.InventoryItem, and that id is
// then fitted and paid for. Parts taken off stay in the purchased map, so they can be fitted
// again.
bool OfflineCarUpgradesManager::Install(const Ptr<PlayerCar>& playerCar,
                                        wire::UpgradeCategory category,
                                        std::optional<wire::UpgradeUnit> unit,
                                        const Ptr<wire::Price>& price,
                                        UpgradeItemDataModel& model) {
  wire::PlayerCar& car = *playerCar->Thrift();
  auto installedUnits = ActiveUnits(car, category);
  if (!unit) {
    installedUnits->clear();
    RecalculateRank(playerCar);
    return true;
  }
  // Tested before anything else in the model, so id 0 takes the part out whatever else the model
  // carries.
  if (model.PlayerCarUpgradeId == 0) {
    installedUnits->Erase(*unit);
    RecalculateRank(playerCar);
    return true;
  }
  // A stored blueprint comes as its storage item (the screens' form) or by its item id in the
  // owned-upgrade id; either way it is used up and becomes an upgrade the car owns.
  // (Offline storage ids count down from 0.)
  const bool storedBlueprint = model.InventoryItem && model.InventoryItem->UpgradeBlueprint();
  const int32_t blueprintItemId =
      storedBlueprint ? model.InventoryItem->Id() : model.PlayerCarUpgradeId;
  // Cleared once its id has been read: from here on a set item means that the upgrade was found,
  // which the tests below rely on.
  if (storedBlueprint) model.InventoryItem = nullptr;
  if (storedBlueprint || model.PlayerCarUpgradeId > 0 || model.DefaultUpgradeSchema != 0) {
    auto bought = BoughtUnit(car, category, *unit);
    if (model.DefaultUpgradeSchema == 0 && model.PlayerCarUpgrade &&
        bought->Contains(model.PlayerCarUpgradeId)) {
      // An upgrade the car already owns goes back in under its own id.
      model.InventoryItem = ItemWithId(model.PlayerCarUpgradeId);
    } else {
      // One above the highest id in this unit: with 1 and 4 owned the next is 5, and with none it
      // is 1. It never gives 0, which stands for an empty unit.
      int32_t next = 1;
      for (const auto& [id, upgrade] : *bought) next = std::max(next, id + 1);
      // A default upgrade is made from its schema alone and needs no blueprint in storage.
      if (model.DefaultUpgradeSchema != 0) {
        auto upgrade = New<wire::PlayerCarUpgrade>();
        upgrade->SetSchema(model.DefaultUpgradeSchema);
        bought->Set(next, upgrade);
        model.InventoryItem = ItemWithId(next);
      } else {
        auto& profile = *settings->Profile()->Thrift();
        auto items = profile.InventoryItems();
        if (items) {
          for (const auto& item : *items) {
            const auto& bp = item ? item->UpgradeBlueprint() : nullptr;
            // The item id alone is not enough: a blueprint for another car, category or unit is
            // passed over, and if no other item matches, nothing is installed.
            if (!bp || bp->CarId() != playerCar->CarId() || bp->Category() != category ||
                bp->Unit() != *unit || item->Id() != blueprintItemId)
              continue;
            auto upgrade = New<wire::PlayerCarUpgrade>();
            upgrade->SetSchema(bp->Schema());
            upgrade->SetPlusPoints(bp->PlusPoints());
            bought->Set(next, upgrade);
            model.InventoryItem = ItemWithId(next);
            break;
          }
          // The blueprint is removed only after it became an upgrade, and after the loop, because
          // erasing from the list while walking it would invalidate the iteration.
          if (model.InventoryItem) {
            const int32_t used = blueprintItemId;
            std::erase_if(items->Items(), [used](const Ptr<wire::InventoryItem>& i) {
              return i && i->Id() == used;
            });
          }
        }
      }
    }
  }
  // Returns before the price is taken and before the rank is recalculated.
  if (!model.InventoryItem) return false;
  const int32_t id = model.InventoryItem->Id();
  if (id != 0) {
    installedUnits->Set(*unit, id);
    auto& profile = *settings->Profile()->Thrift();
    // Taken for a refitted upgrade too if the caller passes a price; null means free.
    if (price) {
      profile.SetFunds(profile.Funds() - price->Amount());
      profile.SetPremiumFunds(profile.PremiumFunds() - price->PremiumAmount());
    }
  } else {
    installedUnits->Erase(*unit);
  }
  RecalculateRank(playerCar);
  return true;
}

// Call it after the active map has changed, since both the rank and the details are worked out
// from what is fitted at that moment.
void OfflineCarUpgradesManager::RecalculateRank(const Ptr<PlayerCar>& playerCar) {
  auto stock = PlayerCarUpgrades::StockCarOf(*playerCar);
  auto result = PlayerCarUpgrades::GetActiveUpgradesResult(*playerCar);
  auto& record = *playerCar->Thrift();
  record.SetPotentialRank(Upgrade::GetPotentialRank(*stock, *result));
  // Without a server the race takes the upgraded physics from the car's own details, the
  // nitro kit's torque and burn time among them (on top of the car's own nitro): a kit fitted
  // or taken off shows in the race.
  auto own = OwnDetails(*playerCar);
  auto details = Upgrades::UpgradedDetails(*stock, *result, own.get());
  record.SetDetails(details);
  auto profile = settings->Profile();
  // The car's record already holds the new rank and details when the first event fires, so a
  // listener cannot read the old ones from it.
  eventDispatcher->FireBeforeProfileUpdate(profile, profile->Thrift(), false);
  eventDispatcher->FireOnProfileUpdate(profile);
}

void OfflineCarUpgradesManager::UpgradeSuspension(const Ptr<wire::InventoryItem>& item,
                                                  const Ptr<wire::Price>& price,
                                                  Callback<> onSuccess, Callback<> onFailure) {
  auto car = settings->Profile()->PlayerCars->CurrentCar();
  const auto& upgrade = item ? item->SuspensionTuningUpgrade() : nullptr;
  if (!car || !upgrade) {
    // An item without a suspension upgrade installs nothing.
    onFailure.Fire();
    return;
  }
  auto& record = *car->Thrift();
  if (!record.SuspensionActiveUpgrades())
    record.SetSuspensionActiveUpgrades(New<Map<int32_t, Ptr<wire::SuspensionTuningUpgrade>>>());
  auto& active = *record.SuspensionActiveUpgrades();
  // A car keeps one kit of each type: the new one replaces the old one of its type and leaves the
  // others. The break must follow the erase, which invalidates the iteration.
  for (const auto& [id, installed] : active) {
    if (installed && installed->Type() == upgrade->Type()) {
      active.Erase(id);
      break;
    }
  }
  // The key is a fresh world id, not the type, which is why the search above compares types. The
  // clone keeps the car's kit apart from the inventory item.
  active.Set(world->NextId(), wire::Clone(upgrade));
  // The tile shows the kit's price and the funds check has passed: the wallet pays it, as for
  // any other upgrade.
  const Ptr<::Profile>& profile = settings->Profile();
  if (price) {
    wire::Profile& wallet = *profile->Thrift();
    wallet.SetFunds(wallet.Funds() - price->Amount());
    wallet.SetPremiumFunds(wallet.PremiumFunds() - price->PremiumAmount());
  }
  DependencyInjector::Resolve<SuspensionManager>()->UpdateInventory();
  eventDispatcher->FireBeforeProfileUpdate(profile, profile->Thrift(), false);
  eventDispatcher->FireOnProfileUpdate(profile);
  onSuccess.Fire();
}

// Without a current car or without presets there is nothing to erase, and that counts as success.
void OfflineCarUpgradesManager::DeleteTuningPresets(wire::GearboxTuningPreset deletePreset,
                                                    Callback<> onSuccess, Callback<Failure>) {
  auto car = settings->Profile()->PlayerCars->CurrentCar();
  if (car && car->Thrift()->TuningPresets()) car->Thrift()->TuningPresets()->Erase(deletePreset);
  onSuccess.Fire();
}

// Does one of two things: an active tuning is applied to the car, otherwise the presets are
// stored. When both are given the presets are ignored, and when neither is, the call still
// succeeds.
void OfflineCarUpgradesManager::SaveTuningPresets(const Ptr<TuningPresets>& tuningPresets,
                                                  const Ptr<wire::GearboxTuning>& activeTuning,
                                                  Callback<> onSuccess, Callback<Failure>) {
  auto profile = settings->Profile();
  auto car = profile->PlayerCars->CurrentCar();
  if (car && activeTuning) {
    auto& record = *car->Thrift();
    record.SetActiveTuning(activeTuning);
    record.SetOverRevLimiter(activeTuning->OverRevLimiter());
    // The details the car races carry the saved gearbox, as a server's answer would.
    auto details = wire::Clone(OwnDetails(*car));
    details->SetRevLimiter(static_cast<int16_t>(activeTuning->OverRevLimiter()));
    // Values the tuning does not give keep what the details had: a final drive of 0 or an empty
    // gear list changes nothing. The gears are copied, so editing the tuning later does not reach
    // the details.
    if (activeTuning->FinalDrive() > 0) details->SetFinalDrive(activeTuning->FinalDrive());
    if (activeTuning->Gears() && !activeTuning->Gears()->empty()) {
      auto gears = New<List<int32_t>>();
      for (int32_t g : *activeTuning->Gears()) gears->Add(g);
      details->SetGears(gears);
    }
    record.SetDetails(details);
  } else if (car && tuningPresets) {
    car->Thrift()->SetTuningPresets(tuningPresets);
    auto delta = New<wire::PlayerCars>();
    delta->SetVersion(100);
    auto items = New<List<Ptr<wire::PlayerCar>>>();
    // The delta lists the car's own record, which already holds the new presets, and no other car.
    items->Add(car->Thrift());
    delta->SetItems(items);
    profile->PlayerCars->Update(delta);
  }
  onSuccess.Fire();
}
