/*
 * Plays both sides of a customization purchase: it builds the request and the server's answer,
 * then passes them to the common response handler. New balances and coupons travel in a profile
 * delta, while the car's record is changed directly and sent along. Drafts are a separate matter,
 * kept in a map by path and cloned on the way in and out.
 */
#include "offline/garage/offline_customization_manager.h"

#include <stdexcept>

#include "net/requests/response_handler.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/CarCustomizationDraftData.h"
#include "wire/Coupon.h"
#include "wire/CustomizeRequest.h"
#include "wire/CustomizeResponse.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCars.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/codec.h"

REFLECT(OfflineCustomizationManager, CustomizationManager);

void OfflineCustomizationManager::Customize(const Ptr<PlayerCar>& playerCar,
                                            const Ptr<wire::Customization>& customization,
                                            const Ptr<wire::Price>& price, Callback<> onSuccess,
                                            Callback<Failure> onFailure) {
  auto settings = DependencyInjector::Resolve<Settings>();
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile || !playerCar) {
    onFailure.Fire(std::make_exception_ptr(std::runtime_error("no profile or car to customize")));
    return;
  }
  const wire::Profile& own = *profile->Thrift();
  auto delta = New<wire::Profile>();
  if (price) {
    // Only a currency the price names enters the delta; the other stays unset instead of being
    // sent as a zero or an unchanged balance.
    if (price->HasAmount()) delta->SetFunds(own.Funds() - price->Amount());
    if (price->HasPremiumAmount())
      delta->SetPremiumFunds(own.PremiumFunds() - price->PremiumAmount());
    const int32_t* used =
        price->Coupons() ? price->Coupons()->Find(wire::Coupon::CUSTOMIZATION) : nullptr;
    if (used && *used > 0 && own.Coupons() &&
        own.Coupons()->Contains(wire::Coupon::CUSTOMIZATION)) {
      // The whole coupon map is copied, because the delta carries a full map and the player's own
      // must not change before the answer is handled. With 3 customization coupons and 1 used, the
      // copy says 2.
      auto coupons = New<Map<wire::Coupon, int32_t>>();
      for (const auto& [kind, count] : *own.Coupons()) coupons->Set(kind, count);
      (*coupons)[wire::Coupon::CUSTOMIZATION] -= *used;
      delta->SetCoupons(coupons);
    }
  }
  // Each version goes one above the current one, 7 to 8 for example, and the car's record takes
  // the same version as the car list.
  delta->SetVersion(own.Version() + 1);
  auto cars = New<wire::PlayerCars>();
  cars->SetVersion(profile->PlayerCars->Version() + 1);
  Ptr<wire::PlayerCar> record = playerCar->Thrift();
  record->SetCustomization(customization);
  record->SetVersion(cars->Version());
  auto items = New<List<Ptr<wire::PlayerCar>>>();
  items->Add(record);
  cars->SetItems(items);
  // The answer a server would give, applied by the response handler as any answer is.
  auto request = New<wire::CustomizeRequest>();
  request->SetCustomization(customization);
  request->SetCustomizationPrice(price);
  auto response = New<wire::CustomizeResponse>();
  response->SetProfile(delta);
  response->SetPlayerCars(cars);
  // On failure nothing is fired here: the handler was given onFailure.
  if (DependencyInjector::Resolve<ResponseHandler>()->Handle(request, response, onFailure)) {
    onSuccess.Fire();
  }
}

void OfflineCustomizationManager::InternalSaveThriftDraft(
    const std::string& draftPath, const wire::CarCustomizationDraftData& draft) {
  // Cloned so that further editing of the caller's draft does not alter the saved one.
  carCustomizationDrafts_->Set(draftPath, wire::Clone(draft));
}

Ptr<wire::CarCustomizationDraftData> OfflineCustomizationManager::InternalLoadThriftDraft(
    const std::string& draftFilePath) {
  // Null when no draft was saved under the path; otherwise a clone, so the stored draft changes
  // only by another save.
  Ptr<wire::CarCustomizationDraftData> draft = carCustomizationDrafts_->Get(draftFilePath);
  return draft ? wire::Clone(draft) : nullptr;
}

void OfflineCustomizationManager::InternalDeleteThriftDraft(const std::string& draftPath) {
  carCustomizationDrafts_->Erase(draftPath);
}
