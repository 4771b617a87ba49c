/*
 * Fills the popup for a top place from the profile's final statistics. Everything happens once at
 * start: the event is recorded as shown, the count and place texts are written, and then one of
 * two parents is switched on and given a big item view. Wild cards take precedence over coupons.
 */
#include "events/car_intro/car_intro_top_reward_controller.h"

#include "cars/car_asset_manager.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/text/localization.h"
#include "upgrades/cards/item_cards.h"
#include "wire/CarIntroStats.h"
#include "wire/Prize.h"
#include "wire/PrizeCoupon.h"
#include "wire/WildCard.h"

REFLECT(CarIntroTopRewardController, ScreenController, FIELD(specialRewardsText), FIELD(amountText),
        FIELD(wildCardParent), FIELD(couponParent));

std::string CarIntroTopRewardController::PlaceText(int32_t rank) {
  if (rank == 1) return Localize("labelCarIntroYouAreWin");
  // Rank 7 falls in the second band and gives "25"; rank 101 matches none and gives an empty text.
  const char* top = rank >= 2 && rank <= 5      ? "5"
                    : rank >= 6 && rank <= 25   ? "25"
                    : rank >= 26 && rank <= 100 ? "100"
                                                : nullptr;
  return top ? Format(Localize("labelCarIntroYouAreTop"), top) : std::string();
}

void CarIntroTopRewardController::OnStart() {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  const Ptr<wire::CarIntroStats>& stats = profile ? profile->CarIntroStats : nullptr;
  if (!stats) return;
  // Recorded before the prize is looked at, so statistics without a prize count as shown too.
  if (profile->CrossSessionData)
    profile->CrossSessionData->SetCarIntroFinalStatsTopShownId(stats->EventId());
  const Ptr<wire::Prize>& prize = stats->SpecialPrize();
  // Without a prize the popup keeps its designed texts.
  if (!prize) return;
  const auto& cards = prize->WildCards();
  // Counts the entries in the list, not the amounts they carry.
  const int32_t count = cards ? static_cast<int32_t>(cards->Count()) : 0;
  amountText->SetText("x" + std::to_string(count));
  specialRewardsText->SetText(PlaceText(stats->Rank()));
  if (cards && !cards->empty()) {
    wildCardParent->SetActive(true);
    couponParent->SetActive(false);
    // Only the first wild card gets an item view; the others appear just in the count.
    if (auto* item = AbstractItemSubcontroller::Create<ItemBigWildCardSubcontroller>(
            wildCardParent.get(), true);
        item && (*cards)[0])
      item->Init(*(*cards)[0]);
    return;
  }
  const auto& coupons = prize->Coupons();
  if (!coupons) return;
  for (const Ptr<wire::PrizeCoupon>& coupon : *coupons) {
    // Empty coupons are passed over: with amounts 0 and 3 the second one is shown.
    if (!coupon || coupon->Amount() <= 0) continue;
    wildCardParent->SetActive(false);
    couponParent->SetActive(true);
    if (auto* item =
            AbstractItemSubcontroller::Create<ItemBigCouponSubcontroller>(couponParent.get(), true))
      item->Init(*coupon);
    return;
  }
}
