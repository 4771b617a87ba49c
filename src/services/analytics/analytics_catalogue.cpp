// The game's analytics events: each operation names its event, its guard and the attributes it
// adds to the common ones, in the order they are sent.
#include <algorithm>
#include <array>
#include <charconv>

#include "core/device/system_tools.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "events/career_manager.h"
#include "player/player_cars.h"
#include "player/settings.h"
#include "services/analytics/analytics.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/data_science_analytics.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "wire/CarClass.h"
#include "wire/GoodPrice.h"
#include "wire/Price.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"
#include "wire/SpecialOffer.h"

namespace {

constexpr double kDollars = DataScienceAnalytics::PriceInDollarsConvertValue;

// The popup flag is sent as capitalised text, unlike the other flags here, which are added as
// booleans.
std::string PopupText(bool popup) {
  return popup ? "True" : "False";
}

// The division runs in double and the result is then rounded to float. Callers that widen it again
// keep the float's rounding, so a price of 4.99 is sent as about 4.98999977.
float Dollars(int32_t thousandths) {
  return static_cast<float>(thousandths / kDollars);
}

// What the platform's store lists for the sku; the desktop lists nothing.
const Analytics::StoreListing* StoreListingOf(const std::string& sku) {
  // An empty sku, an unresolved Analytics service and an unlisted sku give the same null, so
  // callers have one case to handle. The pointer refers into the service's own map and is meant
  // for use at once, not for keeping.
  if (sku.empty()) return nullptr;
  auto analytics = DependencyInjector::Resolve<Analytics>();
  return analytics ? analytics->FindStoreListing(sku) : nullptr;
}

// Without a listing neither attribute is added, so the price and its currency appear together or
// not at all.
void AddStoreListing(EventAttributes& a, const std::string& sku) {
  if (const auto* listing = StoreListingOf(sku))
    a.Add("localized_price", listing->localizedPrice)
        .Add("currency_code", listing->isoCurrencyCode);
}

const wire::GoodPrice* GoodPriceOf(const wire::PurchaseGood& good) {
  return good.Price().get();
}

}  // namespace

// The common path of the guarded events: check, save the timestamp, build the common attributes,
// let the caller add its own, then track. The callable runs before Send returns, which is why the
// callers' lambdas can capture their arguments by reference.
template <class F>
void DataScienceAnalytics::Send(const std::string& name, Guard guard, F&& own) {
  // Guard::None skips the availability check, but the event's timestamp is still saved below.
  if (guard != Guard::None && !IsEventTrackingAvailable(name)) return;
  const int64_t second = settings->CurrentServerTimestamp();
  // The guard decides on which side of the common attributes the timestamp is saved. With Early it
  // is stored before they are built, with the other guards after, so anything in them that reads
  // saved timestamps sees a different state. Both branches store the second read above, and one
  // call saves once.
  if (guard == Guard::Early) SaveEventTimestamp(name, second);
  EventAttributes attributes = CreateAttributesWithCommonData();
  if (guard != Guard::Early) SaveEventTimestamp(name, second);
  // The event's own attributes come after the common ones, which fixes the order in which they are
  // sent.
  own(attributes);
  Track(name, attributes);
}

// --- Names ---

std::string DataScienceAnalytics::CheckPlacement(const std::string& placement) {
  static const std::array<std::pair<const char*, const char*>, 6> kPlacements = {{
      {"Screen-Lobby", "Lobby Main"},
      {"Screen-ShopScrollMain", "Store"},
      {"Screen-Garage", "Garage"},
      {"View-UpgradeCategories", "Upgrades"},
      {"View-CustomizationMain", "Customizations"},
      {"Screen-CarShop", "Cardealer"},
  }};
  // The match is exact and case-sensitive: "Screen-Garage" becomes "Garage", while "screen-garage"
  // would not match.
  for (const auto& [given, sent] : kPlacements)
    if (placement == given) return sent;
  // An unlisted name passes through unchanged, so a placement that was already translated, such as
  // "Store", can be given again without harm.
  return placement;
}

// Writes the ids as a JSON array in text form: cars 3 and 17 give "[3,17]", and an empty list
// gives "[]". Order and duplicates are kept.
std::string DataScienceAnalytics::GetCarsJson(const std::vector<int32_t>& cars) {
  std::string text = "[";
  for (size_t i = 0; i < cars.size(); ++i) text += (i ? "," : "") + std::to_string(cars[i]);
  return text + "]";
}

namespace {
// In the order the spending records walk them; two kinds share one name.
constexpr std::array<std::pair<wire::Consumable, const char*>, 9> kConsumableNames = {{
    {wire::Consumable::ENGINE_UPGRADE_KIT, "consumables.upgrade_kit"},
    {wire::Consumable::FORCED_INDUCTION_KIT, "consumables.forced_introduction_kit"},
    {wire::Consumable::CHIP_TUNING, "consumables.chip_tuning"},
    {wire::Consumable::TRANSMISSION_UPGRADE_KIT, "consumables.upgrade_kit"},
    {wire::Consumable::TIRE_PREP, "consumables.tire_prep"},
    {wire::Consumable::CHASSIS_UPGRADE_KIT, "consumables.chassis_upgrade_kit"},
    {wire::Consumable::NITROUS_KIT, "consumables.nitrous_kit"},
    {wire::Consumable::WEIGHT_REDUCTION_KIT, "consumables.weight_reduction_kit"},
    {wire::Consumable::RANDOM_KIT, "consumables.random_kit"},
}};
}  // namespace

std::string DataScienceAnalytics::ConsumableAnalyticName(wire::Consumable consumable) {
  for (const auto& [kind, name] : kConsumableNames)
    if (kind == consumable) return name;
  // A kind outside the table has no name and gives an empty string.
  return {};
}

// --- The user interface ---

namespace {
// The shortest text that reads back as the same float, with a point: 0.5 → "0.5".
std::string InvariantText(float value) {
  // std::to_chars ignores the locale, so a decimal comma cannot slip in. A whole value carries no
  // point (2 gives "2"), and a large round one may take the exponent form (100000 gives "1e+05").
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string();
}
}  // namespace

void DataScienceAnalytics::TrackScreenOpened(const std::string& screen) {
  // Screen openings are the one event here sent with Guard::None, so the availability check cannot
  // hold them back.
  Send("screen_opened", Guard::None, [&](EventAttributes& a) { a.Add("screen_id", screen); });
}

void DataScienceAnalytics::TrackButtonPressed(const std::string& path) {
  // The path is an attribute and not part of the event name, so the guard and the saved timestamp
  // are shared by all buttons.
  Send("button_pressed", Guard::Standard,
       [&](EventAttributes& a) { a.Add("clicked_button_id", path); });
}

void DataScienceAnalytics::TrackToggleValueChanged(const std::string& path, bool value) {
  Send("toggle_pressed", Guard::Standard,
       [&](EventAttributes& a) { a.Add("toggle_id", path).Add("toggle_value", value); });
}

void DataScienceAnalytics::TrackSliderValueChanged(const std::string& path, float value) {
  Send("slider_dragged", Guard::Standard, [&](EventAttributes& a) {
    // The value is sent as text, not as a number, which avoids the long decimals a float shows
    // once widened to double.
    a.Add("slider_id", path).Add("slider_value", InvariantText(value));
  });
}

// --- Shop and offers ---

void DataScienceAnalytics::SendOfGood(const std::string& name, const wire::PurchaseGood& good,
                                      const std::string& placement, bool popup) {
  // Shared body of the three offer events, which differ in name alone. The placement is sent as
  // given, so callers translate it first.
  Send(name, Guard::Standard, [&](EventAttributes& a) {
    const auto* price = GoodPriceOf(good);
    // A good without a price passes an empty optional for the sku, which stays distinct from an
    // empty text, and a dollar price of 0.
    a.Add("sku", price ? std::optional(price->Sku()) : std::nullopt)
        .Add("offer_id", good.Id())
        .Add("placement", placement)
        .Add("is_popup", PopupText(popup))
        .Add("price_in_dollars", static_cast<double>(Dollars(price ? price->PriceInDollars() : 0)));
    // The id of a personal offer is added when there is one; for other goods the attribute is left
    // out and not sent empty.
    if (!good.MlPersonalOfferId().empty()) a.Add("ml_id", good.MlPersonalOfferId());
  });
}

void DataScienceAnalytics::TrackMLOfferShown(const wire::PurchaseGood& good,
                                             wire::GoodPopupPlacement placement, bool popup) {
  // The placement arrives as an enum here, so its text goes through the same translation as the
  // names the other two offer events receive.
  const std::string where = CheckPlacement(EnumText(placement));
  Log::Info(Format("TrackMLOfferShown {0} {1} {2}", good.Id(), where, popup));
  SendOfGood("ml_offer_shown", good, where, popup);
}

void DataScienceAnalytics::TrackGoodProductWasOnScreen(const wire::PurchaseGood& good,
                                                       const std::string& placement, bool popup) {
  const std::string where = CheckPlacement(placement);
  // The log line is written before Send applies its guard, so it shows that the method was called,
  // not that the event went out.
  Log::Info(Format("TrackGoodProductWasOnScreen {0} {1} {2}", good.Id(), where, popup));
  SendOfGood("good_offer_was_on_screen", good, where, popup);
}

void DataScienceAnalytics::TrackGoodProductPopupShown(const wire::PurchaseGood& good,
                                                      const std::string& placement, bool popup) {
  const std::string where = CheckPlacement(placement);
  Log::Info(Format("TrackGoodProductPopupShown {0} {1} {2}", good.Id(), where, popup));
  SendOfGood("good_offer_shown", good, where, popup);
}

void DataScienceAnalytics::SendOfCareerOffer(const std::string& name,
                                             const ProductManager::CareerOffer& offer,
                                             std::optional<bool> popup) {
  // Offer and product can each be absent on their own: a missing one passes an empty optional for
  // its name, and a missing product also gives a price of 0.
  Send(name, Guard::Standard, [&](EventAttributes& a) {
    const auto* product = offer.InApp ? offer.InApp->Product.get() : nullptr;
    a.Add("code_name", offer.Offer ? std::optional(offer.Offer->CodeName()) : std::nullopt)
        .Add("purchase_product_id", product ? std::optional(product->Id()) : std::nullopt)
        .Add("price_in_dollars",
             static_cast<double>(Dollars(product ? product->PriceInDollars() : 0)));
    // The icon event passes no popup flag, and the attribute is then absent. That differs from a
    // popup event with "False".
    if (popup) a.Add("is_popup", PopupText(*popup));
  });
}

namespace {
// For the log lines, where a missing offer is shown as empty text.
std::string CodeNameOf(const ProductManager::CareerOffer& offer) {
  return offer.Offer ? offer.Offer->CodeName() : std::string();
}
}  // namespace

void DataScienceAnalytics::TrackCareerOfferShown(const ProductManager::CareerOffer& offer,
                                                 const std::string& placement, bool popup) {
  Log::Info(Format("TrackCareerOfferShown {0} {1} {2}", CodeNameOf(offer), placement, popup));
  // The placement is part of the log line above; the event itself does not carry it.
  SendOfCareerOffer("career_offer_shown", offer, popup);
}

void DataScienceAnalytics::TrackCareerOfferIconShown(const ProductManager::CareerOffer& offer,
                                                     const std::string& placement) {
  Log::Info("TrackCareerOfferIconShown " + CodeNameOf(offer) + " " + placement);
  // The empty optional marks an icon, for which there is no popup flag to report.
  SendOfCareerOffer("career_offer_icon_shown", offer, std::nullopt);
}

void DataScienceAnalytics::TrackCareerOfferBought(const ProductManager::CareerOffer& offer,
                                                  const std::string& placement, bool popup) {
  Log::Info(Format("TrackCareerOfferBought {0} {1} {2}", CodeNameOf(offer), placement, popup));
  SendOfCareerOffer("career_offer_bought", offer, popup);
}

void DataScienceAnalytics::TrackPurchaseProduct(const wire::PurchaseProduct& product, bool popup) {
  Log::Info("TrackPurchaseProduct " + product.Id());
  // Products and goods share the event "good_purchase", and with it one guard and one saved
  // timestamp. The is_purchase_product attribute, added here and not in TrackGoodPurchase, tells
  // the two apart.
  Send("good_purchase", Guard::Standard, [&](EventAttributes& a) {
    a.Add("sku", product.Sku())
        .Add("offer_id", product.Id())
        .Add("price_in_dollars", static_cast<double>(Dollars(product.PriceInDollars())))
        .Add("is_purchase_product", true)
        .Add("is_popup", PopupText(popup));
    // The store's localized price is added next to the dollar price, which comes from the
    // product's own data; the two can be in different currencies.
    AddStoreListing(a, product.Sku());
  });
}

void DataScienceAnalytics::TrackGoodPurchase(const wire::PurchaseGood& good, bool popup) {
  Log::Info("[GOOD PURCHASED]: " + good.Id());
  Log::Info("TrackGoodPurchase " + good.Id());
  Send("good_purchase", Guard::Standard, [&](EventAttributes& a) {
    const auto* price = GoodPriceOf(good);
    a.Add("sku", price ? std::optional(price->Sku()) : std::nullopt)
        .Add("offer_id", good.Id())
        .Add("price_in_dollars", static_cast<double>(Dollars(price ? price->PriceInDollars() : 0)))
        .Add("is_popup", PopupText(popup));
    // The listing is looked up by the price's sku, so a good without a price skips it.
    if (price) AddStoreListing(a, price->Sku());
    if (!good.MlPersonalOfferId().empty()) a.Add("ml_id", good.MlPersonalOfferId());
  });
}

void DataScienceAnalytics::TrackProductInfos(const std::string& text) {
  Log::Info("TrackProductInfos " + text);
  Send("product_infos_sent", Guard::Standard,
       [&](EventAttributes& a) { a.Add("product_infos", text); });
}

// Reports a purchase as a store transaction through the analytics manager and not through Send, so
// no availability check applies and no timestamp is saved. The record is the common attributes,
// the product's own values and the caller's parameters; price and currency of the transaction come
// from the store's listing.
void DataScienceAnalytics::TrackIAP(const wire::PurchaseProduct& product,
                                    const Dictionary& parameters) {
  Log::Info("[IAP PURCHASED]: " + product.Id());
  Dictionary record = CreateAttributesWithCommonData().Json();
  record["product_id"] = product.Id();
  record["sku"] = product.Sku();
  record["price_in_dollars"] = Dollars(product.PriceInDollars());
  // The caller's parameters go in after the fixed fields, so a key that occurs in both meets an
  // existing value here.
  AddParameters(record, parameters, true);
  const auto* listing = StoreListingOf(product.Sku());
  if (!listing) return;  // the store holds no record of the sku: nothing is sent
  StoreProduct bought;
  // The transaction is identified by the store's sku, while the record's product_id keeps the
  // product's own id.
  bought.Id = product.Sku();
  // Uses the same formatting as the "purchase" event, so both reports show the same revenue text,
  // for example "4.99".
  bought.PriceText = Analytics::RevenueText(listing->localizedPrice);
  bought.IsoCurrencyCode = listing->isoCurrencyCode;
  Log::Info("[IAP PURCHASED]: " + bought.Id);
  analyticsManager->LogInAppPurchase(bought, record, false);
}

void DataScienceAnalytics::TrackTapjoyOpen() {
  // The empty callable means that the event consists of the common attributes alone.
  Send("tapjoy_open", Guard::Standard, [](EventAttributes&) {});
}

void DataScienceAnalytics::TapjoyReceiveReward() {
  Send("tapjoy_reward", Guard::Standard, [](EventAttributes&) {});
}

// --- Status, consent and the fortune wheel ---

void DataScienceAnalytics::TrackAdIds() {
  // Two separate events with separate guards: "send_ids" goes first and carries no id, then
  // TrackAdId sends the id itself. Either can be held back without the other.
  Send("send_ids", Guard::Standard, [](EventAttributes&) {});
  TrackAdId();
}

void DataScienceAnalytics::TrackAdId() {
  // An absent id and an empty one are treated alike from here on.
  const auto id = DependencyInjector::Resolve<SystemTools>()->GetAdvertisingId().value_or("");
  // The log shows whether there is an id but never its value; keep it masked, since this is a
  // device identifier.
  Log::Info(std::string("send_ids: ad_id = ") + (id.empty() ? "" : "***"));
  if (!IsEventTrackingAvailable("send_ad_id")) return;
  EventAttributes a = CreateAttributesWithCommonData();
  if (id.empty()) return;  // the common attributes were built all the same
  // Saved after the check for an empty id, so a call without an id leaves the timestamp untouched.
  // This order is why the method does not use Send, which would save it regardless.
  SaveEventTimestamp("send_ad_id", settings->CurrentServerTimestamp());
  a.Add("ad_id", id);
  Track("send_ad_id", a);
}

void DataScienceAnalytics::TrackVipLevelUp(int32_t level) {
  Send("vip_level_up", Guard::Standard, [&](EventAttributes& a) { a.Add("value", level); });
}

void DataScienceAnalytics::TrackIDFAPopup(const std::string& source, bool firstTime) {
  Send("idfa_popup_shown", Guard::Standard, [&](EventAttributes& a) {
    a.Add("idfa_popup_source", source).Add("is_first_show", firstTime);
  });
}

void DataScienceAnalytics::TrackIDFAPopupAnswer(const std::string& answer,
                                                const std::string& source) {
  Send("idfa_popup_answered", Guard::Standard, [&](EventAttributes& a) {
    a.Add("idfa_popup_source", source).Add("idfa_popup_answer", answer);
  });
}

void DataScienceAnalytics::TrackIDFASystemAnswer(const std::string& answer) {
  Send("idfa_system_answered", Guard::Standard,
       [&](EventAttributes& a) { a.Add("idfa_system_popup_answer", answer); });
}

void DataScienceAnalytics::TrackSpinFortuneWheel(int32_t cost) {
  Log::Info(Format("TrackSpinFortuneWheel {0}", cost));
  // A cost of 0 is what marks a spin as paid for with an ad; there is no separate flag, so any
  // free spin is reported that way.
  Send("spin_fortune_wheel", Guard::Standard,
       [&](EventAttributes& a) { a.Add("spin_with_ad", cost == 0).Add("spin_cost", cost); });
}

void DataScienceAnalytics::TrackSpinFortuneWheelReward(const wire::PrizeAwardResult& award,
                                                       int32_t cost) {
  // The text is made once and used for both the log and the event, so the two show the same prize.
  const std::string prize = award.ToString();
  Log::Info("TrackSpinFortuneWheelReward " + prize);
  // The same rule as for the spin itself applies here: a cost of 0 is reported as a spin with an
  // ad.
  Send("fortune_wheel_prize_received", Guard::Standard, [&](EventAttributes& a) {
    a.Add("fortune_wheel_prize", prize).Add("spin_with_ad", cost == 0).Add("spin_cost", cost);
  });
}

// --- Video ads and ad quests ---

std::string DataScienceAnalytics::AdPlacement(wire::VideoOfferType type) {
  // Shares the naming of the ad events, so "ad_avaliable" carries the same placement text as the
  // start and finish events of that offer type at the same career stage.
  return AdsAnalytics::PlacementName(type);
}

// Check and timestamp for the events that AdsAnalytics builds and sends. A true result has already
// saved the timestamp, so the caller should send the event right away. As with Guard::Early, the
// common attributes are built after the timestamp is stored.
bool DataScienceAnalytics::AdmitAdEvent(const std::string& name) {
  if (!IsEventTrackingAvailable(name)) return false;
  SaveEventTimestamp(name, settings->CurrentServerTimestamp());
  return true;
}

void DataScienceAnalytics::StartTrackingRewardAd(wire::VideoOfferType type) {
  if (AdmitAdEvent("ad_start")) adsAnalytics_.StartTrackingRewardAd("ad_start", type);
}

void DataScienceAnalytics::EndTrackingRewardAd(wire::VideoOfferType type, bool rewarded,
                                               int32_t seconds, int32_t rewardedVideosViewed) {
  // The argument order changes here: this method takes rewarded before seconds, the callee takes
  // seconds first. Both convert to each other silently, so a swap would compile and send wrong
  // values.
  if (AdmitAdEvent("ad_finish"))
    adsAnalytics_.EndTrackingRewardAd("ad_finish", type, seconds, rewarded);
  // The milestones do not depend on whether "ad_finish" was admitted, hence the separate check.
  if (!IsAnalyticsAvaliable()) return;
  for (int milestone : {5, 10, 20}) {
    // The comparison is exact, so at most one milestone goes out per call: a count of 10 sends
    // "rewarded_video_10" and not "rewarded_video_5", and a count that jumps from 4 to 6 sends
    // none. Each has its own event name and so its own timestamp.
    if (rewardedVideosViewed == milestone) {
      Send("rewarded_video_" + std::to_string(milestone), Guard::Early, [](EventAttributes&) {});
    }
  }
}

void DataScienceAnalytics::StartTrackingInterstitial(wire::VideoOfferType type) {
  if (AdmitAdEvent("is_start")) adsAnalytics_.StartTrackingInterstitial("is_start", type);
}

void DataScienceAnalytics::EndTrackingInterstitial(wire::VideoOfferType type, int32_t seconds,
                                                   double revenue) {
  // Interstitials end with revenue where reward ads end with a status.
  if (AdmitAdEvent("is_finish"))
    adsAnalytics_.EndTrackingInterstitial("is_finish", type, seconds, revenue);
}

void DataScienceAnalytics::TrackVideoAvailable(wire::VideoOfferType type) {
  // Goes through Send and not through adsAnalytics_, so the placement is added by hand. The event
  // name is spelled as it is sent and also serves as the key of the saved timestamp.
  Send("ad_avaliable", Guard::Standard,
       [&](EventAttributes& a) { a.Add("placement", AdPlacement(type)); });
}

void DataScienceAnalytics::TrackStartAdQuestStage(wire::VideoOfferType type, int32_t stage) {
  Log::Info(Format("TrackStartAdQuestStage {0}", stage));
  // Quest events use their own sender, which adds the stage after the usual ad attributes.
  if (AdmitAdEvent("ad_quest_started"))
    adsQuestsAnalytics_.StartTrackingAdQuestStage("ad_quest_started", type, stage);
}

void DataScienceAnalytics::TrackStartAdQuestAwardReceived(wire::VideoOfferType type,
                                                          int32_t seconds, bool rewarded,
                                                          int32_t stage) {
  Log::Info(Format("TrackStartAdQuestAwardReceived {0}", stage));
  // Here seconds and rewarded already come in the callee's order, unlike in EndTrackingRewardAd.
  if (AdmitAdEvent("ad_quest_award_received"))
    adsQuestsAnalytics_.EndTrackAdQuestStage("ad_quest_award_received", type, seconds, rewarded,
                                             stage);
}

// --- Cars ---

void DataScienceAnalytics::TrackRentCarDecision(const std::vector<int32_t>& offeredCars,
                                                int32_t selectedCar) {
  Log::Info(Format("TrackRentCarDecision {0}", selectedCar));
  Send("car_rent", Guard::Standard, [&](EventAttributes& a) {
    // The offered cars are sent as one text attribute, such as "[3,17]", not as a JSON array.
    a.Add("offered_cars", GetCarsJson(offeredCars)).Add("selected_car", selectedCar);
  });
}

void DataScienceAnalytics::TrackStartingCarsDecision(const std::vector<int32_t>& cars,
                                                     int32_t selectedCar) {
  Send("starting_cars", Guard::Standard, [&](EventAttributes& a) {
    // The keys differ from those of the rental event in spelling and case, so the two cannot share
    // one builder.
    a.Add("Suggested_cars", GetCarsJson(cars)).Add("car_selected", selectedCar);
  });
}

void DataScienceAnalytics::TrackCarUpgrade(const PlayerCar& car,
                                           const UpgradeItemDataModel& upgrade, bool install,
                                           int32_t rankAfter) {
  // A negative rankAfter means that the caller does not know the rank, and it is computed from the
  // car. The change must then already be applied to the car, because the result is reported as the
  // new rank.
  const int32_t rankNew = rankAfter < 0 ? PlayerCarUpgrades::CarRank(car) : rankAfter;
  // The sign is dropped because the direction comes from install. With a new rank of 320 and an
  // effect of 12, an installation reports an old rank of 308 and a removal reports 332.
  const int32_t effect = std::abs(upgrade.CarRankAffect);
  Send("car_upgrade", Guard::Standard, [&](EventAttributes& a) {
    a.Add("car_id", upgrade.StockCarId)
        .Add("action", install ? "install" : "remove")
        .AddEnum("car_class", car.Class())
        .Add("car_rank_old", install ? rankNew - effect : rankNew + effect)
        .Add("car_rank_new", rankNew)
        .AddEnum("upgrade_category", upgrade.Category)
        .AddEnum("upgrade_unit", upgrade.Unit)
        .Add("upgrade_rarity", upgrade.PlusPoints);
  });
}

// --- The race pass ---

void DataScienceAnalytics::TrackRacePassTierUp(int32_t tier, bool premium, int32_t season,
                                               bool skip) {
  // The event name doubles as the key for the guard and the timestamp, so its capital letter
  // matters in both places.
  Send("Tier_up", Guard::Standard, [&](EventAttributes& a) {
    a.Add("tier_lvl", tier)
        .Add("is_race_pass", premium)
        .Add("season_id", season)
        .Add("is_skip", skip);
  });
}

void DataScienceAnalytics::TrackRacePassXPReceived(int32_t xp, int32_t season,
                                                   const std::string& taskId,
                                                   wire::RacePassTaskType taskType, bool premium) {
  Send("XP_received", Guard::Standard, [&](EventAttributes& a) {
    // The task type is sent as its enum text, so renaming an enum value would change the reported
    // data.
    a.Add("XP", xp)
        .Add("season_id", season)
        .Add("challenge_id", taskId)
        .Add("challenge_type", EnumText(taskType))
        .Add("is_race_pass", premium);
  });
}

// --- Settings and mail ---

void DataScienceAnalytics::TrackVoiceSettings(bool music, bool sound) {
  Send("Voice_settings", Guard::Early, [&](EventAttributes& a) {
    // The desktop has no system-wide mute the game could read.
    a.Add("IsMusicTurnedOn", music).Add("IsSoundTurnedOn", sound).Add("IsMobileSoundMute", false);
  });
}

void DataScienceAnalytics::TrackNotSeenMailOpening(int32_t mailId, wire::InternalMailType type,
                                                   std::optional<wire::LinkType> link) {
  Send("mail_opened", Guard::Early, [&](EventAttributes& a) {
    a.Add("mail_id", mailId).Add("type", EnumText(type));
    // A mail without a link leaves the attribute out, so its absence means no link.
    if (link) a.Add("link_type", EnumText(*link));
  });
}

void DataScienceAnalytics::TrackMailURLOpening(int32_t mailId, std::optional<wire::LinkType> link) {
  Send("mail_link_opened", Guard::Early, [&](EventAttributes& a) {
    a.Add("mail_id", mailId);
    // The link type stays optional here too; when it is unknown, the event still goes out with the
    // mail id.
    if (link) a.Add("link_type", EnumText(*link));
  });
}

void DataScienceAnalytics::TrackMailRewardsClaiming(int32_t mailId) {
  Send("mail_reward_claimed", Guard::Early, [&](EventAttributes& a) { a.Add("mail_id", mailId); });
}

// --- Races ---

void DataScienceAnalytics::TrackRaceStart(const std::string& mode, int32_t carRank,
                                          int64_t opponentId) {
  // Guard::Early stores this start's timestamp before the common attributes are built; the finish
  // event below does the same under its own name.
  Send("race_start", Guard::Early, [&](EventAttributes& a) {
    a.Add("race_mode", mode).Add("car_rank", carRank).Add("opponent_id", opponentId);
  });
}

void DataScienceAnalytics::TrackRaceFinish(const std::string& mode, int32_t carRank,
                                           int64_t opponentId, const std::string& result,
                                           double seconds) {
  Send("race_finish", Guard::Early, [&](EventAttributes& a) {
    // The duration is sent as text with three decimals, so 12.5 seconds become "12.500".
    a.Add("race_mode", mode)
        .Add("car_rank", carRank)
        .Add("opponent_id", opponentId)
        .Add("race_result", result)
        .Add("race_duration", Format("{0:0.000}", seconds));
  });
}

// --- Crates ---

void DataScienceAnalytics::TrackLootboxWidgetWasOnScreen(const std::string& placement) {
  Send("lootbox_widget_was_on_screen", Guard::Early,
       [&](EventAttributes& a) { a.Add("placement", placement); });
}

void DataScienceAnalytics::TrackLootboxInfoOpened(const std::string& source) {
  Send("lootbox_info_opened", Guard::Early,
       [&](EventAttributes& a) { a.Add("lootbox_info_source", source); });
}

void DataScienceAnalytics::TrackLootboxOpened(bool free, int32_t count, const std::string& source,
                                              const std::string& prizes) {
  Send("lootbox_opened", Guard::Early, [&](EventAttributes& a) {
    // The prizes arrive as finished text and are passed on as they are. The count is a separate
    // attribute, as one opening can cover several crates.
    a.Add("free_lootbox", free)
        .Add("lootboxes_number", count)
        .Add("lootbox_open_source", source)
        .Add("prize_list", prizes);
  });
}

void DataScienceAnalytics::TrackLootboxPrizeClaimed(int32_t count, const std::string& prizes) {
  Send("lootbox_open_prize_received", Guard::Early,
       [&](EventAttributes& a) { a.Add("lootboxes_number", count).Add("prize_list", prizes); });
}

// --- Currencies ---

void DataScienceAnalytics::LogVirtualCurrency(const std::string& event, const char* line,
                                              const std::string& currency, int32_t amount,
                                              const std::string& itemGroup,
                                              const std::string& itemName,
                                              const Dictionary& balance,
                                              const Dictionary& parameters) {
  // Common body of the spending and earning records. It goes straight to the analytics manager, so
  // neither the availability check nor a saved timestamp applies, and several records can follow
  // each other in one call.
  Dictionary record = CreateAttributesWithCommonData().Json();
  record["currency_name"] = currency;
  record["item_value"] = amount;
  record["item_group"] = itemGroup;
  record["item_name"] = itemName;
  // The balance stays a nested object under its own key, which keeps its "funds" entry apart from
  // the record's fields.
  record["balance"] = balance;
  // Spending records arrive with parameters that already hold a set of common attributes, so those
  // keys are present on both sides here.
  AddParameters(record, parameters, true);
  analyticsManager->LogEvent(event, record);
  // The line is a format string whose placeholders 0 to 5 stand for currency, amount, group, name,
  // balance and the finished record, in this order. Both callers' texts must keep to it.
  Log::Info(Format(line, currency, amount, itemGroup, itemName, balance.dump(), record.dump()));
}

void DataScienceAnalytics::LogSpendVirtualCurrency(const std::string& currency, int32_t amount,
                                                   const std::string& itemGroup,
                                                   const std::string& itemName,
                                                   const Dictionary& balance,
                                                   const Dictionary& parameters) {
  LogVirtualCurrency("spend_virtual_currency",
                     "[SPEND VIRTUAL CURRENCY]: {0}, amount: {1}, itemGroup: {2}, itemName: {3}, "
                     "balance: {4}, parameters:{5}",
                     currency, amount, itemGroup, itemName, balance, parameters);
}

void DataScienceAnalytics::LogEarnVirtualCurrency(const std::string& currency, int32_t amount,
                                                  const std::string& itemGroup,
                                                  const std::string& itemName,
                                                  const Dictionary& balance,
                                                  const Dictionary& parameters) {
  LogVirtualCurrency("earn_virtual_currency",
                     "[EARN VIRTUAL CURRENCY]: {0}, amount: {1}, itemGroup: {2}, itemName: {3}, "
                     "balance: {4}, parameters:{5}",
                     currency, amount, itemGroup, itemName, balance, parameters);
}

void DataScienceAnalytics::TrackSpendVirtualCurrency(const Ptr<wire::Price>& price,
                                                     const std::string& itemGroup,
                                                     const std::string& itemName,
                                                     const Dictionary& balance,
                                                     const Dictionary& parameters) {
  // Without a price there is nothing spent to report.
  if (!price) return;
  Dictionary merged = CreateAttributesWithCommonData().Json();
  // Merged once up front, because the consumables branch below may write several records from the
  // same parameters.
  AddParameters(merged, parameters, true);
  // The currencies are tried in a fixed order and the first positive one wins: a price of 5
  // premium funds and 100 funds is recorded as 5 premium funds. Consumables count when both
  // amounts are zero or less.
  if (price->PremiumAmount() > 0) {
    LogSpendVirtualCurrency("premium_funds", price->PremiumAmount(), itemGroup, itemName, balance,
                            merged);
  } else if (price->Amount() > 0) {
    LogSpendVirtualCurrency("funds", price->Amount(), itemGroup, itemName, balance, merged);
  } else if (const auto& consumables = price->Consumables()) {
    // Walks the table and not the price, so records come in table order and a kind missing from
    // the table is not recorded. Engine kits 2 and transmission kits 1 give two records, both
    // named "consumables.upgrade_kit", with amounts 2 and 1; they are not summed.
    for (const auto& [kind, name] : kConsumableNames) {
      const int32_t count = consumables->Get(kind, 0);
      if (count > 0) LogSpendVirtualCurrency(name, count, itemGroup, itemName, balance, merged);
    }
  }
}

void DataScienceAnalytics::TrackEarnVirtualCurrency(const std::string& itemGroup,
                                                    const std::string& itemName, int32_t funds,
                                                    int32_t premiumFunds, const Dictionary& balance,
                                                    const Dictionary& parameters) {
  // Unlike spending, earning reports both currencies if both are positive: 5 premium funds and 100
  // funds give two records, premium first, with the same balance. Zero or negative amounts are
  // skipped.
  if (premiumFunds > 0)
    LogEarnVirtualCurrency("premium_funds", premiumFunds, itemGroup, itemName, balance, parameters);
  if (funds > 0) LogEarnVirtualCurrency("funds", funds, itemGroup, itemName, balance, parameters);
}
