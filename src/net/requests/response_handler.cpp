/*
 * Handle walks the fields that an answer's schema lists and, for each one that is set, asks Find
 * for a handler in a table keyed by lower-case name. A handler fetches its value through Call and
 * puts it into the active profile, the settings or a keeper, firing events where listeners must
 * hear of the change. Handlers that go through Active throw without a profile, and Handle turns
 * that into the failure callback. Order matters when cars and profile come together, because the
 * profile picks its current car from the cars already stored. Nothing is rolled back: fields
 * applied before a failure stay applied.
 */
#include "net/requests/response_handler.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "core/log.h"
#include "net/client_server_exception.h"
#include "net/requests/goods_keeper.h"
#include "net/requests/season_keeper.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "wire/Achievement.h"
#include "wire/AchievementLevel.h"
#include "wire/AnalyticsConfig.h"
#include "wire/AntiCheatConfig.h"
#include "wire/AppliedPatches.h"
#include "wire/BonusesConfig.h"
#include "wire/BreakageInfo.h"
#include "wire/Car.h"
#include "wire/CarBooster.h"
#include "wire/CarClassLevel.h"
#include "wire/CarClassTier.h"
#include "wire/CarClassTierConfig.h"
#include "wire/CarIntroStats.h"
#include "wire/CarSeries.h"
#include "wire/CarSeriesData.h"
#include "wire/CarSeriesSet.h"
#include "wire/CarSeriesSetUITheme.h"
#include "wire/CarSeriesSets.h"
#include "wire/Career.h"
#include "wire/CareerStageInfo.h"
#include "wire/Cars.h"
#include "wire/ChallengeEventSyncDetails.h"
#include "wire/ClanMemberStats.h"
#include "wire/ClanRaceStats.h"
#include "wire/ClanRank.h"
#include "wire/ClientAction.h"
#include "wire/ClientResource.h"
#include "wire/Config.h"
#include "wire/Consumable.h"
#include "wire/Coupon.h"
#include "wire/CrateConfig.h"
#include "wire/CrewMechanicConfig.h"
#include "wire/CrewMember.h"
#include "wire/CrewRacerConfig.h"
#include "wire/CrewSpeciality.h"
#include "wire/Distance.h"
#include "wire/DriftRealtime.h"
#include "wire/EmojiPackType.h"
#include "wire/Event.h"
#include "wire/EventRestrictions.h"
#include "wire/EventTicket.h"
#include "wire/EventTicketsConfig.h"
#include "wire/EventType.h"
#include "wire/EventTypeInfo.h"
#include "wire/FortuneWheelConfig.h"
#include "wire/Gift.h"
#include "wire/GiftType.h"
#include "wire/GoodLobbyTilesConfig.h"
#include "wire/GoodPopPlacesConfig.h"
#include "wire/GoodShopTabsConfig.h"
#include "wire/GoodsInAppInfo.h"
#include "wire/InternalMail.h"
#include "wire/InventoryItem.h"
#include "wire/InvestOfferConfig.h"
#include "wire/InvestOfferInfo.h"
#include "wire/LeagueLeaderboardStats.h"
#include "wire/LeagueLevelRating.h"
#include "wire/License.h"
#include "wire/Locale.h"
#include "wire/LoginRequest.h"
#include "wire/LoginResponse.h"
#include "wire/MarketConfig.h"
#include "wire/MarketItem.h"
#include "wire/NetworkConfig.h"
#include "wire/NotificationConfig.h"
#include "wire/OpenCratesInfo.h"
#include "wire/PatchedConfig.h"
#include "wire/PlacePrize.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarModifications.h"
#include "wire/PlayerCarRecords.h"
#include "wire/PlayerCars.h"
#include "wire/PlayerLeague.h"
#include "wire/PlayerLeagueLevel.h"
#include "wire/Price.h"
#include "wire/PrivacyPolicy.h"
#include "wire/Prize.h"
#include "wire/PrizeBox.h"
#include "wire/PrizeCard.h"
#include "wire/Profile.h"
#include "wire/ProfileSubscriptions.h"
#include "wire/PromotionConfig.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseProducts.h"
#include "wire/Quality.h"
#include "wire/QuestProgress.h"
#include "wire/RaceDetails.h"
#include "wire/RacePassCompletedSeasonData.h"
#include "wire/RacePassInfo.h"
#include "wire/RaceStartResponse.h"
#include "wire/RaceTrack.h"
#include "wire/RatingLadder.h"
#include "wire/RatingLadderOpponent.h"
#include "wire/RealPrizeInfo.h"
#include "wire/RealtimeBet.h"
#include "wire/RealtimeConnectionConfig.h"
#include "wire/RealtimeLeague.h"
#include "wire/ResourceDownloadConfig.h"
#include "wire/ResponseError.h"
#include "wire/RumbleConfig.h"
#include "wire/RumbleLeaveResponse.h"
#include "wire/RumbleSet.h"
#include "wire/RumbleSets.h"
#include "wire/RumbleStatus.h"
#include "wire/ScientificRevenueConfigObsolette.h"
#include "wire/Season.h"
#include "wire/SeasonConfig.h"
#include "wire/SeasonGroup.h"
#include "wire/SeasonStageInfo.h"
#include "wire/SeasonStageStats.h"
#include "wire/SeasonStats.h"
#include "wire/ShortTermLeaderboardStats.h"
#include "wire/SpecialAppearance.h"
#include "wire/SpecialAppearanceConfig.h"
#include "wire/SpecialOffer.h"
#include "wire/SpecialSeries.h"
#include "wire/Subscription.h"
#include "wire/SurfaceConfig.h"
#include "wire/SurfaceDetails.h"
#include "wire/SuspensionTuningConfig.h"
#include "wire/TeamConfig.h"
#include "wire/TeamPosition.h"
#include "wire/TeamWarsConfig.h"
#include "wire/ThirdPartyDetails.h"
#include "wire/Ticker.h"
#include "wire/Tier.h"
#include "wire/TuringTestConfig.h"
#include "wire/UnixTimeInterval.h"
#include "wire/Variant.h"
#include "wire/VideoOffer.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferType.h"
#include "wire/VideoOfferTypeConfig.h"
#include "wire/Vip.h"
#include "wire/VipConfig.h"
#include "wire/VipLevelConfig.h"
#include "wire/VipStatusPurchaseConfig.h"
#include "wire/WinRatio.h"
#include "wire/schema.h"

REFLECT(GoodsKeeper, Object);
SERVICE(GoodsKeeper)
REFLECT(SeasonKeeper, Object);
SERVICE(SeasonKeeper)
REFLECT(ResponseHandler, Object);
SERVICE(ResponseHandler)

ResponseHandler::ResponseHandler() = default;
ResponseHandler::~ResponseHandler() = default;

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, which a plain char can hold.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Null when neither the answer nor the request has the field, or when it holds a record of another
// type, so handlers that cannot store a null test the result first.
template <class T>
Ptr<T> Field(const ResponseHandler::Call& call, std::string_view name) {
  return call.Argument(name).As<T>();
}

// Throws instead of returning null, so that an answer with player state but no player to take it
// reaches the caller as a failure through the catch in Handle.
Profile& Active(ResponseHandler& h) {
  if (!h.settings->Profile()) throw std::runtime_error("no active profile for the answer");
  return *h.settings->Profile();
}

}  // namespace

// The answer wins, but a null value there counts as absent and the request is tried next. This
// lets a handler use what only the request names: syncDetails finds its car by the playerCarId
// that was sent when the answer does not repeat it.
Value ResponseHandler::Call::Argument(std::string_view name) const {
  if (response && response->HasField(name)) {
    Value v = response->GetField(name);
    if (!v.IsNull()) return v;
  }
  if (request && request->HasField(name)) return request->GetField(name);
  return {};
}

// The table is built on the first call and never changes afterwards, so the returned pointer stays
// valid. The lambdas capture nothing and get the ResponseHandler as an argument, which lets one
// static table serve every instance. New keys must be lower-case, since the lookup lowers the
// field name first; null means that the field has no handler.
const ResponseHandler::HandlerFn* ResponseHandler::Find(std::string_view field) const {
  static const std::map<std::string, HandlerFn> handlers = {
      {"profile",
       [](ResponseHandler& h, const Call& c) {
         auto received = Field<wire::Profile>(c, "profile");
         if (!received) return true;  // another record of that name (a short profile)
         // Unlike the handlers that use Active, this one passes over the answer quietly when no
         // profile is active.
         auto profile = h.settings->Profile();
         if (!profile) return true;
         // Fired while the profile still holds its old values, so listeners can compare them with
         // the received ones; after Update the old values are gone.
         h.eventDispatcher->FireBeforeProfileUpdate(profile, received, received->HasRacePassInfo());
         profile->Update(received);
         // An id that is not among the stored cars leaves the current car as it was. A car bought
         // or won in the same answer is found only because Handle applies the cars first.
         if (received->HasLastUsedPlayerCarId())
           if (auto car = profile->PlayerCars->GetCarById(received->LastUsedPlayerCarId()))
             profile->PlayerCars->SetCurrentCar(car);
         h.eventDispatcher->FireOnProfileUpdate(profile);
         return true;
       }},
      {"playercarmodifications",
       [](ResponseHandler& h, const Call& c) {
         // Both records go in together, and either may come from the request when the answer lacks
         // it.
         Active(h).PlayerCars->Update(
             Field<wire::PlayerCarModifications>(c, "playerCarModifications"),
             Field<wire::RaceDetails>(c, "raceDetails"));
         return true;
       }},
      {"purchaseproducts",
       [](ResponseHandler& h, const Call& c) {
         Active(h).PurchaseProducts = Field<wire::PurchaseProducts>(c, "purchaseProducts");
         return true;
       }},
      {"goodsinappinfo",
       [](ResponseHandler& h, const Call& c) {
         auto info = Field<wire::GoodsInAppInfo>(c, "goodsInAppInfo");
         // Stored even when null, so the loop below has to test it again.
         Active(h).GoodsSkuConfig = info;
         Log::Warning("GoodsInAppInfo=  ");
         if (info && info->GoodsBySku())
           for (const auto& [key, value] : *info->GoodsBySku()) Log::Warning("key =  " + key);
         return true;
       }},
      {"purchasegoods",
       [](ResponseHandler&, const Call& c) {
         auto goods = Field<wire::PurchaseGoods>(c, "purchaseGoods");
         // Looked up when the goods arrive, so this code depends on the GoodsKeeper interface
         // alone and not on the shop behind it.
         DependencyInjector::Resolve<GoodsKeeper>()->GoodsArrived(goods);
         return true;
       }},
      {"playercars",
       [](ResponseHandler& h, const Call& c) {
         auto cars = Field<wire::PlayerCars>(c, "playerCars");
         // Leaves before Update and before the event, so listeners are not told of a change that
         // did not happen.
         if (!cars) return true;
         Active(h).PlayerCars->Update(cars);
         // When the answer also carries a full profile, listeners hear this event twice: here with
         // new cars but the old profile values, and again after the profile handler has run.
         h.eventDispatcher->FireOnProfileUpdate(h.settings->Profile());
         return true;
       }},
      {"cars",
       [](ResponseHandler& h, const Call& c) {
         // These are the catalogue's cars, kept in the settings and apart from the player's own,
         // so no active profile is needed.
         if (auto cars = Field<wire::Cars>(c, "cars")) h.settings->Cars()->Update(cars);
         return true;
       }},
      {"config",
       [](ResponseHandler& h, const Call& c) {
         if (auto config = Field<wire::Config>(c, "config")) h.settings->Config()->Update(config);
         return true;
       }},
      {"syncdetails",
       [](ResponseHandler& h, const Call& c) {
         auto details = Field<wire::ChallengeEventSyncDetails>(c, "syncDetails");
         Value id = c.Argument("playerCarId");
         // A missing or non-integer id becomes 0. The car may then be null, which is why it is
         // tested before its update below.
         auto car = Active(h).PlayerCars->GetCarById(id.IsInt() ? id.AsInt() : 0);
         if (details) {
           // Each set of stats is replaced only when the answer brings it; otherwise the one from
           // an earlier sync stays.
           if (details->CarIntroFinalStats())
             Active(h).CarIntroStats = details->CarIntroFinalStats();
           if (details->ShortTermLeaderboardFinalStats())
             Active(h).ShortTermStats = details->ShortTermLeaderboardFinalStats();
           if (details->LeagueLeaderboardStats())
             Active(h).LeagueLeaderboardStats = details->LeagueLeaderboardStats();
         }
         if (car) car->Update(details);
         // Fired even when no car was found or the details are of another type, so listeners can
         // get null for either argument.
         h.eventDispatcher->FireOnGameEventsSync(car, details);
         return true;
       }},
      {"career",
       [](ResponseHandler& h, const Call& c) {
         Active(h).Career = Field<wire::Career>(c, "career");
         return true;
       }},
      {"ratingladder",
       [](ResponseHandler& h, const Call& c) {
         Active(h).RatingLadder = Field<wire::RatingLadder>(c, "ratingLadder");
         return true;
       }},
      {"carseriessets",
       [](ResponseHandler& h, const Call& c) {
         auto sets = Field<wire::CarSeriesSets>(c, "carSeriesSets");
         auto& data = Active(h).CarSeriesData;
         data->SetCarSeriesSets(sets);
         // The player's chosen set and serie survive the new data only while both indexes still
         // point at something. The null and range tests stand before the indexing below and must
         // stay there. With two sets received and current set 2, 2 < 2 is false and the choice is
         // reset.
         bool keep = sets && sets->Sets() && data->CurrentSet() >= 0 &&
                     data->CurrentSet() < sets->Sets()->Count();
         if (keep) {
           const auto& set = (*sets->Sets())[data->CurrentSet()];
           // The same test one level down: serie 3 in a set of three series is out of range and
           // resets the set as well as the serie.
           keep = set && set->Series() && data->CurrentSerie() >= 0 &&
                  data->CurrentSerie() < set->Series()->Count();
         }
         // Both go back together, since a serie index means something only within its own set.
         if (!keep) {
           data->SetCurrentSet(0);
           data->SetCurrentSerie(0);
         }
         return true;
       }},
      {"rumblesets",
       [](ResponseHandler& h, const Call& c) {
         Active(h).Session->RumbleSets = Field<wire::RumbleSets>(c, "rumbleSets");
         return true;
       }},
      {"vipconfig",
       [](ResponseHandler& h, const Call& c) {
         // Kept in the settings and not in the profile, so it is stored even without an active
         // player.
         h.settings->VipConfig = Field<wire::VipConfig>(c, "vipConfig");
         return true;
       }},
      {"season",
       [](ResponseHandler& h, const Call& c) {
         DependencyInjector::Resolve<SeasonKeeper>()->SeasonArrived(
             Field<wire::Season>(c, "season"));
         return true;
       }},
      {"driftrealtime",
       [](ResponseHandler& h, const Call& c) {
         Active(h).DriftRealtime = Field<wire::DriftRealtime>(c, "driftRealtime");
         return true;
       }},
      {"error",
       [](ResponseHandler& h, const Call& c) {
         // Read straight from the answer and not through Argument, which could fall back to a
         // field of the same name in the request.
         auto error = static_cast<wire::ResponseError>(c.response->GetField("error").AsInt());
         Ptr<wire::Record> carried;
         if (auto login = Cast<wire::LoginResponse>(c.response)) {
           // Stored before the failure callback fires, so that the caller can already find the
           // policy in the settings when it is told of the refusal.
           if (error == wire::ResponseError::PRIVACY_POLICY_NOT_AGREED)
             h.settings->PrivacyPolicy = login->PrivacyPolicy();
           carried = c.response;
         } else if (Cast<wire::RumbleLeaveResponse>(c.response) ||
                    Cast<wire::RaceStartResponse>(c.response)) {
           // These answers still carry what the caller acts on.
           carried = c.response;
         }
         // For other kinds of answer `carried` is still null here, and the exception brings the
         // error code alone.
         c.onFailure.Fire(std::make_exception_ptr(ClientServerException(error, carried)));
         // False marks the whole answer as failed but does not end the loop in Handle: fields that
         // come later in the order are applied after the failure callback has already run.
         return false;
       }},
      {"videoofferconfig",
       [](ResponseHandler& h, const Call& c) {
         // Replaces only the video offers inside the present config; the rest of it stays.
         if (auto config = Field<wire::VideoOfferConfig>(c, "videoOfferConfig"))
           h.settings->Config()->SetVideoOfferConfig(config);
         return true;
       }},
      {"patchedconfig",
       [](ResponseHandler& h, const Call& c) {
         auto patched = Field<wire::PatchedConfig>(c, "patchedConfig");
         if (!patched) return true;
         auto& config = *h.settings->Config();
         // The sense is turned round: the answer says enabled and the config keeps disabled, so a
         // received true stores false. Here and below, a flag that the answer does not carry keeps
         // its present value, which is why each one is tested with its Has method first.
         if (patched->HasTapJoyEnabled()) config.SetTapJoyDisabled(!patched->TapJoyEnabled());
         if (patched->HasPollfishEnabled()) config.SetPollfishEnabled(patched->PollfishEnabled());
         if (patched->HasSkipMainMenuAfterFirstCar())
           config.SetSkipMainMenuAfterFirstCar(patched->SkipMainMenuAfterFirstCar());
         if (patched->HasAllowSkipResultAtFreeArea())
           config.SetAllowSkipResultAtFreeArea(patched->AllowSkipResultAtFreeArea());
         if (patched->HasSkipCareerLobby()) config.SetSkipCareerLobby(patched->SkipCareerLobby());
         if (patched->HasUpgradeNitroWithOneClick())
           config.SetUpgradeNitroWithOneClick(patched->UpgradeNitroWithOneClick());
         if (patched->HasReturnToCareerAfterNitroUpdated())
           config.SetReturnToCareerAfterNitroUpdated(patched->ReturnToCareerAfterNitroUpdated());
         if (patched->HasHighlightBackButton())
           config.SetHighlightBackButton(patched->HighlightBackButton());
         if (patched->HasUseCrateInsteadPrizeBox())
           config.SetUseCrateInsteadPrizeBox(patched->UseCrateInsteadPrizeBox());
         return true;
       }},
  };
  auto it = handlers.find(Lower(field));
  return it == handlers.end() ? nullptr : &it->second;
}

// Decides by ids and answers true only when both are known and differ: active 7 and received 9 is
// refused, while active 0, a missing id or a missing profile lets the answer through.
bool ResponseHandler::CarriesAnotherPlayersProfile(const Ptr<wire::Record>& request,
                                                   const wire::Record& response) const {
  // A login or a registration makes the session's user; its answer names it.
  if (request && &request->Info() == &wire::LoginRequest::kInfo) return false;
  if (!response.HasField("profile")) return false;
  auto received = response.GetField("profile").As<wire::Profile>();
  const Ptr<::Profile>& active = settings->Profile();
  if (!received || !received->HasId() || !active || active->Id() == 0) return false;
  return received->Id() != active->Id();
}

bool ResponseHandler::Handle(const Ptr<wire::Record>& request, const Ptr<wire::Record>& response,
                             const Callback<Failure>& onFailure) {
  // No answer counts as success with nothing to apply.
  if (!response) return true;
  const auto& info = response->Info();
  std::vector<const wire::FieldDesc*> fields;
  bool hasCars = false, hasProfile = false;
  for (uint16_t i = 0; i < info.field_count; ++i) {
    // Collected as pointers into the schema, so the order can change without touching the shared
    // descriptor table.
    fields.push_back(&info.fields[i]);
    hasCars = hasCars || Lower(info.fields[i].name) == "playercars";
    hasProfile = hasProfile || Lower(info.fields[i].name) == "profile";
  }
  // With both, the fields go in ordinal name order, which applies the cars before the profile.
  if (hasCars && hasProfile)
    std::sort(fields.begin(), fields.end(),
              [](const auto* a, const auto* b) { return a->name < b->name; });
  // Checked before the first handler runs, so a refused answer changes no state at all.
  if (CarriesAnotherPlayersProfile(request, *response)) {
    // Applied, its profile would take this player's credential and saves to the other id,
    // and every later login would be refused: the whole answer is refused instead.
    Log::Warning(std::string(info.name) + " refused: its profile is another player's");
    onFailure.Fire(
        std::make_exception_ptr(ClientServerException(wire::ResponseError::TECHNICAL_ERROR)));
    return false;
  }
  bool result = true;
  // Holds references to Handle's own parameters, so a handler must not keep it beyond its run.
  Call call{request, response, onFailure};
  for (const auto* field : fields) {
    // Skipping unset fields protects the stored state: several handlers assign whatever they get,
    // and a field that was not sent would otherwise wipe the value.
    if (!response->IsSet(*field)) continue;
    const HandlerFn* handler = Find(field->name);
    // A field without a handler is no error; it is simply not applied here.
    if (!handler) continue;
    try {
      // A reported failure is remembered while the loop goes on, in contrast to an exception,
      // which ends it.
      if (!(*handler)(*this, call)) result = false;
    } catch (...) {
      // Fields after the one that threw are not applied.
      Log::Exception(std::current_exception());
      onFailure.Fire(std::current_exception());
      // The caller's success step must not run after its failure callback.
      return false;
    }
  }
  return result;
}
