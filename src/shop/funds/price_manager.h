// The gate in front of every purchase paid with in-game currency, and the prices of cars.
//
// CheckFunds compares a price with the active profile's funds, premium funds and consumables:
// an affordable price of at most 100 premium currency goes on at once, a dearer one is
// confirmed on the confirmation screen first, and one the player cannot pay opens the
// not-enough popup of the missing currency. It never sends anything itself.
//
// Car prices come from the player's running car offers (the oldest running offer for a car
// wins) and, for stock cars only, from the configuration's personal car discounts. Every answer
// is worked out again at the call. A service; main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/cars.h"
#include "wire/wire_fwd.h"

class Settings;
class UIManager;
class ProductManager;
class CarConditionManager;

namespace STV {

// What the confirmation screen shows and does; copied by value. The default is empty.
struct ConfirmPurchaseScreenConfig {
  std::string message;
  Callback<> confirmAction;
  Callback<> declineAction;
  bool hasAddiveCancelButton = false;
  std::string additiveCancelButtonMessage;
  // Confirming leaves the screen open; whoever gave the config closes it.
  bool closedByInvoker = false;
};

}  // namespace STV

class PriceManager : public Object {
  REFLECTED;

 public:
  static constexpr int32_t MaxPremiumAmountForFastPurchase = 100;

  // Display names and counts, in the order they were added.
  using PurchaseList = std::vector<std::pair<std::string, int32_t>>;

  PriceManager();
  ~PriceManager() override;

  // Exactly one of: onEnough at once, the confirmation screen, the not-enough popup. onNotEnough
  // fires when the confirmation is declined or the popup is closed. With repeatCheckFunds the
  // popup checks once more when the shop it opened closes again. A null price is affordable. A
  // price that is not possible (a part below zero, PriceChecks::IsPossible) is refused as the
  // server's fault: the error handler tells the player, and neither callback fires.
  virtual void CheckFunds(const Ptr<wire::Price>& price, Callback<> onEnough,
                          Callback<> onNotEnough, bool allowVideoAd, bool repeatCheckFunds,
                          STV::ConfirmPurchaseScreenConfig confirmPurchaseScreenConfig = {});
  // "Buy <counts and names> for <cost>" with the premium colour; the cost is the premium amount
  // when above 0, else the funds.
  std::string GetConfirmPurchaseMessage(const Ptr<wire::Price>& price,
                                        const PurchaseList& purchasedStuffs) const;

  // Car prices. `customBuild` is null for the stock car.
  Ptr<wire::Price> GetCurrentPrice(const Ptr<Cars::Car>& car,
                                   const Ptr<wire::CarCustomBuild>& customBuild,
                                   wire::PriceCurrency currency);
  Ptr<wire::Price> GetDefaultPrice(const Ptr<Cars::Car>& car,
                                   const Ptr<wire::CarCustomBuild>& customBuild);
  // Null when the car is not discounted.
  Ptr<wire::Price> GetDiscountPrice(const Ptr<Cars::Car>& car,
                                    const Ptr<wire::CarCustomBuild>& customBuild);
  // A car offer discounts it (the personal discounts do not count here).
  bool IsDiscounted(const Ptr<Cars::Car>& car, const Ptr<wire::CarCustomBuild>& customBuild);
  Ptr<wire::CarOfferEntry> GetCarOffer(const Ptr<Cars::Car>& car,
                                       const Ptr<wire::CarCustomBuild>& customBuild);
  Ptr<wire::SpecialOffer> GetSpecialOffer(const Ptr<Cars::Car>& car,
                                          const Ptr<wire::CarCustomBuild>& customBuild);

  // Both empty, or equal.
  static bool SameCustomBuildIds(const std::string& l, const std::string& r);

  Inject<::Settings> settings{this};
  Inject<::UIManager> uiManager{this};
  Inject<::ProductManager> productManager{this};
  Inject<::CarConditionManager> carConditionManager{this};

  // The one answer to a press on something the server priced so that it cannot be sold (below
  // zero, or nothing where the rules give nothing away; PriceChecks::IsForSale): the player is
  // told of a server fault, and nothing is charged or sent. `what` names it for the log.
  void RefuseImpossiblePrice(const wire::Price& price);
  void RefuseImpossibleGood(const wire::GoodPrice* price);
  void RefuseImpossibleAmount(std::string_view what, int64_t amount);

 private:
  struct Discount {
    Ptr<wire::SpecialOffer> sp;
    Ptr<wire::CarOfferEntry> carOffer;
  };
  void RefuseImpossible(const std::string& logLine);
  void OpenNotEnoughScreen(const Ptr<wire::Price>& price, bool allowVideoAd, Callback<> onEnough,
                           Callback<> onNotEnough, bool repeatCheckFunds);
  Ptr<wire::Price> GetCustomBuildOrStockPrice(const Ptr<Cars::Car>& car,
                                              const Ptr<wire::CarCustomBuild>& customBuild);
  std::optional<Discount> TryGetDiscount(const Ptr<Cars::Car>& car,
                                         const Ptr<wire::CarCustomBuild>& customBuild,
                                         bool onlyActive);
  // The price of a stock car's personal discount, when it applies now; null otherwise.
  Ptr<wire::Price> MLDiscountPrice(const Ptr<Cars::Car>& car,
                                   const Ptr<wire::CarCustomBuild>& customBuild);
};

// -------------------------------------------------------------------------------------------------
// How it fits together: Shop, market and rewards (`src/shop/`, `src/rewards/`).
//
// - `shop/funds/`: `PriceManager::CheckFunds` is the gate of every purchase in game currency
//   (affordable and at most 100 premium: at once; more: `STV::ConfirmPurchaseScreen`; short: the
//   not-enough popup; a price below zero is refused as a server fault, and its tile reads "Not for
//   sale") and the car prices from the player's running car offers (the oldest wins) and
//   the personal discounts of stock cars. `PriceChecks` tests a price against a profile, and
//   `PriceChecks::IsForSale` is the one judgement of an amount the server sells for: below zero,
//   or nothing where no rule gives the thing away (goods, VIP time, wheel spins, race pass
//   skips, market lots), it reads "Not for sale" (`PriceLabels`) and a press ends in
//   `PriceManager::RefuseImpossible...`, which tells the player of a server fault and sends
//   nothing. A number too wide for its field never reaches a price: the codec rejects the record.
//   `ProductManager` selects running special offers and pairs a career or drift offer with the
//   catalogue product it sells (`GetPendingCareerOffer`, `GetPendingDriftCareerOffer`);
//   `SubscriptionsManager` reads the profile's subscriptions.
// - `shop/goods/`: `ShopScrollManager` holds the goods catalogue (every answer with `purchaseGoods`
//   reaches it and `PurchaseGoodsStorage`, a login clears it) and prunes the per-profile values of
//   tabs and popups it no longer has (`ProfileValues`: the player's cross-session maps of
//   those keys). `ShopScrollPrizeUtility` unpacks a good's prizes by kind and
//   display priority. `InAppPurchaseManager::PurchaseV2` runs the purchase chain of a good (lock,
//   clean-up, notification 143, purchase 142, follow-ups) and keeps one `InAppProductInfo` per
//   catalogue product (`GetProductDescriptors`), made again when the product ids or the language
//   change. `ShopScrollElement` and `ShopScrollProductInfo` (`shop_scroll_element.h`) are the base
//   of the strip's elements and of the descriptors that build them; `ShopScrollProductEmojiPack`
//   builds an emoji pack's tile (`EmojiPackProductTile`,
//   "shop/Products/Element-ProductTile-EmojiPack"), whose offer opens `PurchasingEmojiPackScreen`
//   over it; a bought pack becomes the pack in use. `InAppPriceInfoView` shows a good's
//   game-currency price, "free" or its store price in dollars. `ShopScrollManager::GetPopups` gives
//   a place's candidate goods popups (the place becomes `PreviousPlacement`);
//   `CheckPopupConditions` and `IncrementPopupView` run their per-profile total and pause counters;
//   `RequestSync` asks for a fresh catalogue with the car-select request, one at a time (a failure
//   ends it too). Display priorities of prize kinds are a `PrizePriorityInfo` table keyed by the
//   item's C++ type (`DefaultPriorityComparer`). `ShopScrollManager::IsAvailable` is a good's
//   availability by time, store, VIP level, subscription and purchase counts;
//   `IsAvailableToDisplay` hides a waiting good that would expire first.
//   `ShopScrollNotifyUtility::GetTotalCount` is the shop badge of the top bar: server tabs that
//   call for a look (not looked at since 04:00 of the previous day, or their goods changed) beyond
//   the first, plus the gold and cash packs with free or due ad goods, the special offers, the
//   video offers and a free crate.
// - `shop/screens/`: `ShopScrollMainScreen` ("shop/Screen-ShopScrollMain") is the shop: the
//   server's tabs and the game's own categories on one sideways `ShopScrollLayout` strip (a
//   `SnapList`), only the categories of `ShopScrollUtility::CategoriesOrder` and in its order, each
//   after a `ShopScrollElementCategory` separator; `ShopScrollTabs` follows the category under the
//   strip's reading line and glides the strip to a tab's category. Tiles call back through
//   `IShopScrollController` (rebuild, refresh, purchase done); a new catalogue rebuilds the strip
//   over two frames (`IsReady` in between) and a pending `RequestOpenElement` snaps once it is
//   ready. A tile naming a good the catalogue lacks, or an emoji pack this game has no faces for,
//   is left out with a warning. `PurchaseCelebrationScreen` shows the bought good without its price
//   (the purchase chain goes on when it closes) and counts the top bar's wallet up from the
//   balances sampled before the purchase.
// - `shop/views/`: `PurchaseGoodView` is one good (title, slogan, tint, prizes, promotion,
//   restrictions, price buttons) for the shop tile ("shop/good_view") and the celebration.
//   `PurchaseGoodPriceView` makes the free, video and amount buttons from their templates; a good
//   with a store SKU shows "labelShopStoreOnly" instead, since the desktop has no store. A game
//   currency purchase goes through `PriceManager::CheckFunds`, then
//   `InAppPurchaseManager::PurchaseV2`; a failure says so on the ticker and fires `PurchaseFailed`.
//   Offline, the purchase takes the price off the balances and answers with the catalogue counting
//   the purchase and the good's pause.
// - `shop/market/`: `MarketManager` counts storage and auction slots from the profile, caches the
//   current car's market list for the configured cool-down, buys and recalls lots and sends every
//   storage and market request; its requests are virtual for `OfflineMarketManager`. Its storage
//   list also answers the upgrade screens' and race hints' question of which blueprints are free to
//   install (`UpgradesHelper` asks it), and it hands every list the same empty-slot and buy-slot
//   entries (the latter priced once, at their first read).
// - `rewards/prizes/`: `PrizeExtention` turns a prize or an award result into the ordered display
//   items every reward screen draws (wire prize entries or `PrizeViewWrappers`), wrapped as
//   `RewardPrize`. `rewards/prize_boxes/` `PrizeBoxManager` buys and opens boxes and holds tickers
//   while one opens (a box whose opening the server refused is passed over while that profile is
//   active, so it cannot hold up later boxes or bring its popup back); `PickSpecialPrize` sends the
//   pick of a special prize card and hands over a `SpecialPrizeOutcome` (the roulette, the prize it
//   shows and whether storage was short, with the limit-exceeded tickers queued), which the opener
//   gives back to `RewardOnClose`; `rewards/crates/` (a component on the crate widget),
//   `rewards/fortune_wheel/`, `rewards/race_pass/` (`RacePassHelper`: task rows with their class
//   badges from `CarClassCareerIconsSettings`, the XP bar's `RacePassAnimationProgress`, the season
//   car's thumbnail; `DailyTasks` counts down to the daily renewal, syncs once and raises
//   `Recreating` within the season), `rewards/vip/` (`VipManager`: levels, status by the server
//   clock, bonuses, VIP time) and `rewards/gifts/` (gift cool-downs and notifications, the doubled
//   race reward and its reminder screen, the free-gift screen with its reward-for-video tiles, the
//   free-gold screen with its follow and video buttons, the gift popup) follow.
// - `rewards/views/`: `RewardsManager` makes reward views from "rewards/Element-Reward" (the big
//   card, `BigRewardController`, states IDLE, PRESENTATION, CLAIM) and "Element-RewardMini"
//   (`MiniRewardController`); each drawing step switches on only the panel its kind uses.
//   `MultiRewardPopupScreen` shows a list of them and, on claiming, opens the boxes that came with
//   them and `PurchaseSlotsScreen` (`src/cars/`, one storage slot for the first pending item) for
//   the rest; a screen may stay hidden once answered (`ScreenController::MayShow`).
// - Service tests send through `tests/shop/recording_client.h`, a `Client` whose `SendRecord` keeps
//   each request with its callbacks; `Answer` applies a response through the real response handler
//   before the success callback, `Fail` hands a server error to the failure handler.
