#include "offline/garage/offline_suspension_manager.h"

#include <exception>
#include <stdexcept>

#include "core/log.h"
#include "offline/shop/offline_shop_builders.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "upgrades/tuning/suspension_extensions.h"
#include "wire/CarDetails.h"
#include "wire/Config.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCar.h"
#include "wire/Profile.h"
#include "wire/SuspensionTuning.h"
#include "wire/SuspensionTuningConfig.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningParameterConfig.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/codec.h"

REFLECT(OfflineSuspensionManager, SuspensionManager);

void OfflineSuspensionManager::PostConstruct() {
  SuspensionManager::PostConstruct();
  using P = wire::SuspensionTuningParameter;
  auto parameters = New<Map<P, Ptr<wire::SuspensionTuningParameterConfig>>>();
  auto fixed = [&](P p, double value) {
    auto c = New<wire::SuspensionTuningParameterConfig>();
    c->SetParameter(p);
    c->SetMin(value);
    c->SetMax(value);
    parameters->Set(p, c);
  };
  auto scaled = [&](P p) {
    auto c = New<wire::SuspensionTuningParameterConfig>();
    c->SetParameter(p);
    c->SetMinMultiplier(0.75);
    c->SetMaxMultiplier(1.25);
    parameters->Set(p, c);
  };
  fixed(P::FRONT_LOCK, 15);
  fixed(P::FRONT_CAMBER, 10);
  fixed(P::REAR_CAMBER, 10);
  for (P p : {P::FRONT_SPRING_LENGTH, P::FRONT_STIFFNESS, P::REAR_SPRING_LENGTH, P::REAR_STIFFNESS,
              P::FRONT_STABILIZER, P::REAR_STABILIZER})
    scaled(p);
  auto levels = New<Map<wire::SuspensionTuningLevel, int32_t>>();
  levels->Set(wire::SuspensionTuningLevel::BASIC, 10);
  levels->Set(wire::SuspensionTuningLevel::MEDIUM, 20);
  levels->Set(wire::SuspensionTuningLevel::FULL, 30);
  auto config = New<wire::SuspensionTuningConfig>();
  config->SetParameters(parameters);
  config->SetLevels(levels);
  settings->Config()->GetThriftData()->SetSuspensionTuningConfig(config);
}

void OfflineSuspensionManager::InitTuning() {
  if (CreateSuspensionInventory) {
    // A session taken over by another device has cleared the profile: nothing to set up.
    const auto& profile = settings->Profile();
    if (auto car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr) {
      // The car's kits join the storage when it holds none for the car; what the player has
      // won or bought stays, as nothing else keeps it offline.
      auto items = New<List<Ptr<wire::InventoryItem>>>();
      bool hasKits = false;
      if (const auto& held = profile->Thrift()->InventoryItems())
        for (const auto& item : *held) {
          items->Add(item);
          const auto& kit = item ? item->SuspensionTuningUpgrade() : nullptr;
          hasKits = hasKits || (kit && kit->CarId() == car->CarId());
        }
      if (!hasKits) {
        Ptr<List<Ptr<wire::InventoryItem>>> starting = shop->CreateInventoryItems(*car);
        for (const auto& item : *starting)
          if (item->SuspensionTuningUpgrade()) items->Add(item);
      }
      profile->Thrift()->SetInventoryItems(items);
      UpdateInventory();
    }
  }
  SuspensionManager::InitTuning();
}

void OfflineSuspensionManager::Save(Callback<> onSuccess, Callback<Failure> onFailure) {
  const auto& profile = settings->Profile();
  auto car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  if (!car) {
    // The profile went with a session takeover: there is no car to write the tuning into.
    // The caller is told, so that it does not wait for an answer that never comes.
    Log::Warning("No current car to save the suspension tuning of");
    onFailure.Fire(std::make_exception_ptr(std::runtime_error("no current car to tune")));
    return;
  }
  auto& record = *car->Thrift();
  auto details = DetailsOf(*car);
  if (!record.DriftCarDetails() && details) record.SetDriftCarDetails(wire::Clone(details));
  if (!record.Details() && details) {
    // The catalogue's details stay untouched: the car gets a copy of its own.
    record.SetDetails(wire::Clone(details));
  }
  if (TuningCurrent) {
    if (record.DriftCarDetails())
      SuspensionExtensions::ApplyTuning(*record.DriftCarDetails(), TuningCurrent.get());
    if (record.Details()) SuspensionExtensions::ApplyTuning(*record.Details(), TuningCurrent.get());
  }
  TuningOnStart = wire::Clone(TuningCurrent);
  onSuccess.Fire();
}
