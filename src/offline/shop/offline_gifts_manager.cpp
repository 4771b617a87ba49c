/*
 * Claims a ready gift box on the local profile: the gift is used up, its box is paid as a prize
 * and then opened, and the caller gets the response from the callback of that opening.
 */
#include "offline/shop/offline_gifts_manager.h"

#include "offline/shop/offline_prize_payment.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prize_boxes/prize_box_manager.h"
#include "wire/ClaimGiftResponse.h"
#include "wire/Gift.h"
#include "wire/GiftType.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizePrizeBox.h"
#include "wire/Profile.h"

REFLECT(OfflineGiftsManager, GiftsManager);

void OfflineGiftsManager::ClaimFreePrizeBox(wire::PrizeBoxType type,
                                            Callback<Ptr<wire::ClaimGiftResponse>> callback) {
  const auto cooldown = GetCooldown(type);
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // An unknown cool-down counts as not ready, and so does one above zero; exactly 0 is ready. The
  // refusal answers null and leaves the gift in place.
  if (!profile || !cooldown || *cooldown > 0) {
    callback.Fire(nullptr);
    return;
  }
  profile->Thrift()->Gifts()->Erase(GiftTypeOf(type));
  auto prize = New<wire::Prize>();
  prize->SetPrizeBoxes(New<List<Ptr<wire::PrizePrizeBox>>>());
  auto box = New<wire::PrizePrizeBox>();
  box->SetType(type);
  prize->PrizeBoxes()->Add(box);
  // The box has to be paid before the opening below, which takes the first closed box.
  OfflinePrizePayment::Pay(*profile, *prize);
  OfflinePrizePayment::Announce(*profile);
  auto award = New<wire::PrizeAwardResult>();
  award->SetFullPrize(prize);
  award->SetCollectedPrize(prize);
  auto response = New<wire::ClaimGiftResponse>();
  response->SetAwardResult(award);
  response->SetProfile(profile->Thrift());
  PrepareAndSendGiftsNotifications();
  prizeBoxManager->OpenFirstClosedPrizeBox(
      false, {{Keep{this}, [callback, response] { callback.Fire(response); }}}, nullptr);
}
