/*
 * Switches the running game to offline mode: a new world and settings root are built, a local
 * player is put on that root, and the services that would talk to a server are replaced in the
 * injector by local ones. EnableOfflineMode drives it all, and its order matters: the root, its
 * catalogue and the profile come first, then the substitutes, then the steps that resolve those
 * substitutes or change the finished profile. The helpers share the settings root, the whitelist
 * and the world, which hands out ids. A whitelist passed in does double duty: it names the cars
 * and also asks for a world stocked for play, with dealer cars, mails and events.
 */
#include "offline/offline_mode_manager.h"

#include "cars/car_asset_manager.h"

#include <set>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <iterator>
#include <utility>

#include "car_scene/physics/car_details_extension.h"
#include "cars/car_class_level_extensions.h"
#include "cars/car_purchase_manager.h"
#include "content/cars/car_table.h"
#include "core/application_event_dispatcher.h"
#include "core/data/assets_config.h"
#include "core/device/low_memory_handler.h"
#include "core/device/system_tools.h"
#include "core/extensions/base_types_extensions.h"
#include "core/log.h"
#include "core/time/device_clock.h"
#include "core/time/time_manager.h"
#include "customization/customization_manager.h"
#include "customization/decal_library.h"
#include "events/game_event_manager.h"
#include "events/rumble_event_manager.h"
#include "firstrun/login_manager.h"
#include "firstrun/player_manager.h"
#include "lobby/lobby_requests_manager.h"
#include "net/requests/response_handler.h"
#include "offline/garage/offline_car_data.h"
#include "offline/garage/offline_car_factory.h"
#include "offline/garage/offline_car_purchase_manager.h"
#include "offline/garage/offline_car_upgrades_manager.h"
#include "offline/garage/offline_customization_manager.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/garage/offline_mechanic_manager.h"
#include "offline/garage/offline_suspension_manager.h"
#include "offline/garage/offline_tuning_manager.h"
#include "offline/offline_configuration.h"
#include "offline/offline_internal_mailbox_helper.h"
#include "offline/offline_lobby_requests_manager.h"
#include "offline/offline_login_manager.h"
#include "offline/offline_player_manager.h"
#include "offline/offline_settings.h"
#include "offline/offline_system_tools.h"
#include "offline/offline_time_manager.h"
#include "offline/offline_world.h"
#include "offline/races/offline_car_rent_manager.h"
#include "offline/races/offline_drift_manager.h"
#include "offline/races/offline_game_event_manager.h"
#include "offline/races/offline_leaderboard_manager.h"
#include "offline/races/offline_race_builders.h"
#include "offline/races/offline_realtime_builders.h"
#include "offline/races/offline_realtime_managers.h"
#include "offline/races/offline_rumble_event_manager.h"
#include "offline/races/offline_season_manager.h"
#include "offline/shop/offline_fortune_wheel_manager.h"
#include "offline/shop/offline_gifts_manager.h"
#include "offline/shop/offline_holiday_and_tickets.h"
#include "offline/shop/offline_market_manager.h"
#include "offline/shop/offline_prize_box_manager.h"
#include "offline/shop/offline_race_pass.h"
#include "offline/shop/offline_shop_and_social.h"
#include "offline/shop/offline_shop_builders.h"
#include "offline/shop/offline_subscriptions_manager.h"
#include "offline/shop/offline_video_offers_manager.h"
#include "offline/shop/offline_vip_manager.h"
#include "offline/teams/offline_crew_manager.h"
#include "offline/teams/offline_team_builders.h"
#include "offline/teams/offline_teams_manager.h"
#include "player/catalogue/upgrades.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/session.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "upgrades/model/car_upgrades_manager.h"
#include "upgrades/model/mechanic_manager.h"
#include "wire/Achievement.h"
#include "wire/AchievementConfig.h"
#include "wire/AchievementLevel.h"
#include "wire/AchievementType.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/CarClassTier.h"
#include "wire/CarClassTierCode.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarDetails.h"
#include "wire/CarSeriesData.h"
#include "wire/CarShopStats.h"
#include "wire/Career.h"
#include "wire/CareerRaceInfo.h"
#include "wire/CareerStageInfo.h"
#include "wire/ClanMemberStats.h"
#include "wire/ClanRaceStats.h"
#include "wire/ClanRank.h"
#include "wire/Config.h"
#include "wire/Consumable.h"
#include "wire/CrewMember.h"
#include "wire/CrewRacer.h"
#include "wire/CrewRacerConfig.h"
#include "wire/CrewRacerWork.h"
#include "wire/CrewRacerWorkConfig.h"
#include "wire/CrewRacerWorkType.h"
#include "wire/CrewSpeciality.h"
#include "wire/CurrencyType.h"
#include "wire/CustomBadge.h"
#include "wire/CustomizationAsset.h"
#include "wire/CustomizationColor.h"
#include "wire/CustomizationVariant.h"
#include "wire/Customizations.h"
#include "wire/Distance.h"
#include "wire/DriftConfig.h"
#include "wire/DriftRealtime.h"
#include "wire/DriftReplayRaceData.h"
#include "wire/DriftScene.h"
#include "wire/DriftSeasonStageInfo.h"
#include "wire/Event.h"
#include "wire/EventRestrictions.h"
#include "wire/EventType.h"
#include "wire/Gift.h"
#include "wire/GiftType.h"
#include "wire/InventoryItem.h"
#include "wire/LeagueLevelRating.h"
#include "wire/License.h"
#include "wire/MarketConfig.h"
#include "wire/MarketItem.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlacePrize.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarRecords.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizeCar.h"
#include "wire/Profile.h"
#include "wire/PromotionConfig.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseProductBadge.h"
#include "wire/PurchaseProducts.h"
#include "wire/RaceAwards.h"
#include "wire/RaceCacheSigned.h"
#include "wire/RaceDetails.h"
#include "wire/RacePassConfig.h"
#include "wire/RacePassInfo.h"
#include "wire/RaceTimes.h"
#include "wire/RatingLadder.h"
#include "wire/RatingLadderOpponent.h"
#include "wire/Rumble.h"
#include "wire/RumbleSet.h"
#include "wire/RumbleSets.h"
#include "wire/Season.h"
#include "wire/SeasonStageInfo.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"
#include "wire/SpecialAppearance.h"
#include "wire/SpecialAppearanceConfig.h"
#include "wire/SpecialOffer.h"
#include "wire/SubscriptionSubType.h"
#include "wire/SubscriptionType.h"
#include "wire/SubscriptionTypeV2.h"
#include "wire/SuspensionTuningAttribute.h"
#include "wire/SuspensionTuningAttributes.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningType.h"
#include "wire/Tier.h"
#include "wire/TuningAtelier.h"
#include "wire/UnderglowAsset.h"
#include "wire/UniqueGoodType.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeAssembly.h"
#include "wire/UpgradeAttribute.h"
#include "wire/UpgradeAttributes.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/UpgradeBrand.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradePotential.h"
#include "wire/UpgradeQuota.h"
#include "wire/UpgradeUnit.h"
#include "wire/Upgrades.h"
#include "wire/Variant.h"
#include "wire/WildCardType.h"
#include "wire/WinRatio.h"
#include "wire/network_common_constants.h"
#include "wire/network_crew_constants.h"
#include "wire/schema.h"

REFLECT(OfflineModeManager, Object);
SERVICE(OfflineModeManager)

namespace {

// Kept at file level and not in the manager, so the value is shared by all managers and entering
// offline mode again does not reset it.
int32_t g_numberOfCreatedAwards = 0;

// A zero leaves its field unset instead of writing 0: Funds(1) carries an amount and no premium
// amount, Funds(0, 5) only the premium amount. Funds(0) is still a price object with neither field
// set, not null.
Ptr<wire::Price> Funds(int32_t funds, int32_t premium = 0) {
  auto price = New<wire::Price>();
  if (funds) price->SetAmount(funds);
  if (premium) price->SetPremiumAmount(premium);
  return price;
}

// Whole unix seconds now, as the profile's creation time is read everywhere.
int32_t UnixSecondsNow() {
  // Integer division drops the milliseconds, so 1,700,000,000,999 ms gives 1,700,000,000 s.
  return static_cast<int32_t>(DeviceUtcMs() / 1000);
}

}  // namespace

// Hands out a reference to the shared list without copying it; the constructor copies it as the
// whitelist used until EnableOfflineMode is given another.
const std::vector<std::string>& OfflineModeManager::StockCarsForTesting() {
  return AssetsConfig::STOCK_CARS_FOR_TESTING;
}

// The lobby car goes in first, and the position counts when such a list serves as a whitelist:
// InitOfflineSettings stocks the first name, StockPlayWorld sends the rest to the dealer. A car
// that is also among the stock test cars is listed twice, as nothing here removes duplicates.
std::vector<std::string> OfflineModeManager::PlayedWorldCars() {
  std::vector<std::string> cars{LOBBY_TEST_CAR};
  for (const auto& name : StockCarsForTesting()) cars.push_back(name);
  return cars;
}

OfflineModeManager::OfflineModeManager()
    : carsWhitelist_(StockCarsForTesting()), defaultCarVariant_(wire::CustomizationVariant::S) {}

OfflineModeManager::~OfflineModeManager() = default;

int32_t OfflineModeManager::NumberOfCreatedAwards() {
  return g_numberOfCreatedAwards;
}

// Values outside 0 to 20 are pulled to the nearer end: -3 is stored as 0 and 25 as 20.
void OfflineModeManager::SetNumberOfCreatedAwards(int32_t value) {
  g_numberOfCreatedAwards = std::clamp(value, 0, 20);
}

// Works only once InitOfflineSettings has assigned an OfflineSettings root; with another root, or
// none, the cast yields null and the call throws. The reference belongs to the current root, and
// entering offline mode again assigns a new one, so fetch it afresh instead of keeping it.
OfflineSettings& OfflineModeManager::Offline() {
  auto* offline = dynamic_cast<OfflineSettings*>(settings.ptr().get());
  if (!offline) throw std::logic_error("offline mode has not been entered");
  return *offline;
}

// Without a whitelist the one already held stays in use, be it the constructor's or an earlier
// call's, and the play world is not stocked. The test is whether a list was passed, not whether it
// has names: an empty list still turns on StockPlayWorld and OpenPlayEvents.
void OfflineModeManager::EnableOfflineMode(const std::optional<std::vector<std::string>>& whitelist,
                                           wire::CustomizationVariant defaultVariant) {
  Log::Info("INITIALIZING OFFLINE MODE");
  if (whitelist) carsWhitelist_ = *whitelist;
  defaultCarVariant_ = defaultVariant;
  // A new world, with ids from 0 again, for every family to build in.
  DependencyInjector::ReplaceComponent<OfflineWorld>(
      New<OfflineWorld>(carsWhitelist_, defaultCarVariant_, whitelist.has_value()));
  // The steps from here to AddDefaultCustomizationPrice depend on each other: the profile is
  // created on the new root, the substitutes are registered with that root, and the unlocks and
  // the default price are then written to the profile and price list that InitOfflineSettings
  // left.
  ReinitSameComponents();
  InitOfflineSettings();
  ReplaceComponents();
  AddUnlockableContent();
  AddDefaultCustomizationPrice();
  // Injected only after the replacements, so that this object's members are resolved against the
  // substitutes and the new root; the calls below go through those members.
  DependencyInjector::InjectObject(*this);
  realtime->OpenLiveDriftEvent();
  // The ad quest's week, as the server begins one.
  if (const Ptr<::Profile>& profile = settings->Profile())
    OfflineVideoOffersManager::StartQuestWeekIfOver(*profile, settings->CurrentServerTimestamp());
  if (whitelist) StockPlayWorld();
  // Resolved after ReplaceComponents, so this is the offline event manager, and the list is
  // refilled from it.
  auto events = DependencyInjector::Resolve<GameEventManager>();
  events->EventsList()->RefillEvents(*events);
  // Every offline game numbers its cars from 0 down again: what an earlier game drew of its
  // cars would be shown for this game's cars of the same ids.
  DependencyInjector::Resolve<CarAssetManager>()->ClearThumbnailsUpTo(0);
  // The season has to be set before OpenPlayEvents runs, since that method edits the stages of the
  // season it finds on the profile and skips them when there is none.
  auto seasons = DependencyInjector::Resolve<SeasonManager>();
  if (auto* offlineSeasons = dynamic_cast<OfflineSeasonManager*>(seasons.get())) {
    seasons->SetSeason(offlineSeasons->CreateSeason());
    if (whitelist) OpenPlayEvents(*offlineSeasons);
  }
}

// Gives the Christmas quest's settings when `now`, in unix seconds, falls from 1 December to the
// end of 15 January UTC, and null otherwise. Both halves of one winter get the same window: 20
// December 2024 and 10 January 2025 each yield 1 December 2024 to 16 January 2025.
Ptr<wire::SpecialAppearanceConfig> OfflineModeManager::ChristmasAround(int64_t now) {
  using namespace std::chrono;
  // The time of day is floored away first, because a calendar date can be made only from whole
  // days.
  const year_month_day date{floor<days>(sys_seconds{seconds{now}})};
  const int month = static_cast<int>(static_cast<unsigned>(date.month()));
  const int day = static_cast<int>(static_cast<unsigned>(date.day()));
  year first = date.year();
  // In early January the window began in the previous year, so `first` steps back by one: 10
  // January 2025 gives 2024. From 16 January the first test fails and the second returns null, as
  // it does for February to November; December keeps its own year.
  if (month == 1 && day <= 15)
    first -= years{1};
  else if (month != 12)
    return nullptr;
  // Midnight UTC at the start of the day, in unix seconds: 1 December 2024 becomes 1,733,011,200.
  const auto unix = [](year_month_day d) {
    return static_cast<int32_t>(sys_days{d}.time_since_epoch() / seconds{1});
  };
  auto config = New<wire::SpecialAppearanceConfig>();
  config->SetSpecialAppearance(wire::SpecialAppearance::XMAS);
  config->SetStartDate(unix(first / December / 1));
  // The end is midnight at the start of 16 January, which agrees with the `day <= 15` test above:
  // the last second that yields a config is 23:59:59 on the 15th. Change the two together.
  config->SetEndDate(unix((first + years{1}) / January / 16));
  config->SetPointsLimit(2);
  auto award = New<wire::Price>();
  award->SetPremiumAmount(1);
  config->SetAward(award);
  return config;
}

// Edits the season already on the profile in place, then the Christmas settings, then the rumbles.
// The parts are independent: without a season the stage work is skipped, and without a session
// only the rumbles are left out.
void OfflineModeManager::OpenPlayEvents(OfflineSeasonManager& seasons) {
  // The test season asks for a car no garage holds; a player races it in his own car. The
  // stages keep one rule that every car meets, a car rank from 0 to 1000, so that their tiles
  // show what a stage asks.
  seasons.RemoveStageRestrictions();
  if (const Ptr<wire::Season>& season =
          settings->Profile() ? settings->Profile()->Season : nullptr) {
    // The two qualifications stand outside the stage list, so they are gathered with it to get the
    // same rank rule. Either may be null here, which is why the loop below tests each stage.
    std::vector<Ptr<wire::SeasonStageInfo>> stages{season->Qualification(),
                                                   season->DriftQualification()};
    if (season->Stages())
      stages.insert(stages.end(), season->Stages()->begin(), season->Stages()->end());
    // Only the lower bound is written, and only on a stage that still has a restrictions record
    // after RemoveStageRestrictions; a stage without one stays without.
    for (const auto& stage : stages)
      if (stage && stage->Restrictions()) stage->Restrictions()->SetCarPotentialRankMin(0);
    // Every stage goes by a name of its own, as a server names them; the made-up season's title
    // ids are ones the client has no text for.
    auto name = [](const char* key) {
      // A new variant for each call, so that no two stages share one object and renaming one
      // cannot rename another.
      auto variant = New<wire::Variant>();
      variant->SetValue_string(key);
      return variant;
    };
    if (season->Qualification())
      season->Qualification()->SetLocalizedName(name("offlineQualifier"));
    if (season->DriftQualification())
      season->DriftQualification()->SetLocalizedName(name("offlineDriftQualifier"));
    // Drag and drift stages are counted apart, so each kind runs through its own name table from
    // the start. Stages drag, drift, drag take drag name 0, drift name 0 and drag name 1; only the
    // counter of the chosen kind moves on. When a kind has more stages than names, the remainder
    // starts its table over.
    size_t drag = 0, drift = 0;
    const auto days = season->Stages();
    // A season may have no stage list; testing `days` in the loop condition then skips the loop
    // before its size is read.
    for (size_t i = 0; days && i < days->size(); ++i) {
      const Ptr<wire::SeasonStageInfo>& stage = (*days)[i];
      if (!stage) continue;
      stage->SetLocalizedName(
          name(stage->Drift() ? kPlayDriftStageNames[drift++ % std::size(kPlayDriftStageNames)]
                              : kPlayDragStageNames[drag++ % std::size(kPlayDragStageNames)]));
    }
  }
  // Between December and mid-January the Christmas quest hides its presents on the lobby.
  if (settings->Config() && settings->Config()->GetThriftData())
    settings->Config()->GetThriftData()->SetSpecialAppearanceConfig(
        ChristmasAround(settings->CurrentServerTimestamp()));
  const Ptr<::Profile>& profile = settings->Profile();
  // The rumbles are stored on the session, so without one there is nowhere to put them. The stage
  // names and the Christmas settings above are already in place by then.
  if (!profile || !profile->Session) return;
  // Two rumbles, one for premium currency and one for funds, under names a player can read.
  auto* offlineRumbles = dynamic_cast<OfflineRumbleEventManager*>(
      DependencyInjector::Resolve<RumbleEventManager>().get());
  if (!offlineRumbles) return;
  Ptr<wire::RumbleSets> rumbles = offlineRumbles->CreateRumblerSet();
  for (const auto& set : *rumbles->Sets())
    for (const auto& rumble : *set->Rumbles()) {
      auto name = New<wire::Variant>();
      // Id 1 takes the first name and id 2 the second; ids past the end of the table start over at
      // the first name.
      name->SetValue_string(kPlayRumbleNames[(rumble->Id() - 1) % std::size(kPlayRumbleNames)]);
      rumble->SetLocalizedName(name);
      // Both groups run from a little while ago, so that the player can enter them.
      rumble->SetStartTime(static_cast<int32_t>(settings->CurrentServerTimestamp() - 600));
      // The first three places share the bank, half of it to the winner.
      auto places = New<List<Ptr<wire::PlacePrize>>>();
      // The shares add up to 100 percent: of a bank of 1,000, they stand for 500, 300 and 200.
      // Places from the fourth on get no entry. The list is made anew for each rumble, so changing
      // one rumble's prizes leaves the others alone.
      for (const auto [place, percent] : {std::pair{1, 50}, std::pair{2, 30}, std::pair{3, 20}}) {
        auto prize = New<wire::PlacePrize>();
        prize->SetPlace(place);
        prize->SetBankDistributionPercent(percent);
        places->Add(prize);
      }
      rumble->SetPlacePrizes(places);
    }
  // The session receives the set once names, start times and prizes are filled in, and
  // PlayOnTheClock is called only after the session holds it.
  profile->Session->RumbleSets = rumbles;
  offlineRumbles->PlayOnTheClock();
}

// Runs after the substitutes are registered and the profile exists. The first whitelist name is
// left out because InitOfflineSettings has already stocked it: a whitelist of A, B, C sends B and
// C to the dealer, followed by the carried cars. With an empty whitelist the offset is 0, so the
// start never passes the end.
void OfflineModeManager::StockPlayWorld() {
  // A game played without a server: the rest of the whitelist and the first cars of the
  // catalogue the client carries stand in the dealer, and the player owns a second car.
  std::vector<std::string> names(carsWhitelist_.begin() + (carsWhitelist_.empty() ? 0 : 1),
                                 carsWhitelist_.end());
  const auto& carried = AssetsConfig::STOCK_CARS_WHITELIST;
  // The smaller of the list's size and kPlayDealerCars bounds the copy, so a short list is taken
  // whole and the range does not run past its end. Names that are also in the whitelist are not
  // filtered out here.
  names.insert(names.end(), carried.begin(),
               carried.begin() + std::min<size_t>(carried.size(), kPlayDealerCars));
  std::vector<Ptr<Cars::Car>> added = garage->AddDealerCars(names);
  const Ptr<::Profile>& profile = settings->Profile();
  // The second car is a player's copy of the first car the dealer actually added, not of the first
  // name asked for; when none was added, the player keeps just the car from CreateProfile.
  if (!added.empty() && profile && profile->PlayerCars)
    profile->PlayerCars->Add(garage->CreatePlayerCar(added.front()));
  // The mailbox holds a welcome and a gift, so that a player can read and claim a mail.
  if (profile && profile->Thrift())
    profile->Thrift()->SetMails(OfflineInternalMailboxHelper::LoadMails(
        kPlayMailsResource, static_cast<int32_t>(settings->CurrentServerTimestamp())));
  // The VIP club runs, and the player starts on no level and without VIP time, as a new player
  // of the server does: the club's tile shows its levels and what VIP time would switch on.
  if (auto* vip =
          dynamic_cast<OfflineVipManager*>(DependencyInjector::Resolve<VipManager>().get())) {
    vip->InitVipConfing(true, false, true);
    vip->SetCurrentVipLevelAndPoints(0, 0, false, false);
  }
}

// New instances of the very same classes, not offline substitutes: offline mode needs these two
// empty, so that listeners and tickers held by the earlier instances are not carried into the new
// game.
void OfflineModeManager::ReinitSameComponents() {
  DependencyInjector::ReplaceComponent<ApplicationEventDispatcher>(
      New<ApplicationEventDispatcher>());
  DependencyInjector::ReplaceComponent<TickersManager>(New<TickersManager>());
}

// Builds the new root in the order its parts need: configuration, then the stock car, then the
// profile, which is made from the catalogue, and last the race pass, whose info is written on the
// profile's record. The earlier root, when there is one, is handed to the new root's constructor.
void OfflineModeManager::InitOfflineSettings() {
  auto offline = New<OfflineSettings>(settings ? settings.ptr().get() : nullptr);
  // The list is emptied here, before anything new is priced; AddDefaultCustomizationPrice puts its
  // entry in later, so it must not run before this.
  offline->ClearPriceList();
  // The builders below work on the new root; the injector learns of it in ReplaceComponents.
  settings.Assign(offline);
  // The world keeps a settings reference of its own. Were it left out, code reading settings
  // through the world would still work on the earlier root while this class filled the new one.
  world->settings.Assign(offline);
  InitConfig();
  // Cars brought over from the earlier root are dropped before the stock car goes in.
  // CreateProfile gives the player a car for each active catalogue car, so leftovers would end up
  // in his garage.
  offline->Cars()->Clear();
  // Both an empty whitelist and a blank first name lead to the default car, so the catalogue is
  // given a car before the profile is made from it.
  if (!carsWhitelist_.empty() && !carsWhitelist_.front().empty()) {
    garage->InitStockCar(carsWhitelist_.front());
  } else {
    Log::Warning("The cars whitelist names no first car; offline mode uses " +
                 std::string(DEFAULT_CAR_ASSET_NAME));
    garage->InitStockCar(DEFAULT_CAR_ASSET_NAME);
  }
  InitAchievementConfig();
  InitVideOfferConfig();
  offline->CareerUnlocks = New<Map<wire::UnlockableContent, std::pair<int32_t, int32_t>>>();
  offline->DriftConfig = OfflineDriftManager::CreateDriftConfig();
  // Needs the cleared and restocked catalogue above, and must precede the race pass info and the
  // announcement mark below, which are written on this profile.
  offline->SetProfile(CreateProfile());
  offline->RacePassConfig = OfflineRacePass::CreateConfig(offline->CurrentServerTimestamp());
  if (const auto& profile = offline->Profile(); profile && profile->Thrift()) {
    profile->Thrift()->SetRacePassInfo(
        OfflineRacePass::CreateInfo(offline->CurrentServerTimestamp()));
    // The season running when a player starts is not announced to him (the lobby counts it seen
    // while the first tutorials run); offline play has only that one season.
    if (profile->CrossSessionData)
      profile->CrossSessionData->SetAnnouncingRacePassShownId(offline->RacePassConfig->SeasonId());
  }
}

// Each substitute is registered under the type that callers resolve, so they get the offline
// service without knowing of it. Settings goes first, so that the injector already hands out the
// new root while the other services are made and registered. Objects that resolved a service
// earlier are not touched here; EnableOfflineMode injects this manager again for that reason.
void OfflineModeManager::ReplaceComponents() {
  DependencyInjector::ReplaceComponent<Settings>(settings.ptr());
  DependencyInjector::ReplaceComponent<TimeManager>(New<OfflineTimeManager>());
  DependencyInjector::ReplaceComponent<TeamsManager>(New<OfflineTeamsManager>());
  DependencyInjector::ReplaceComponent<PlayerManager>(New<OfflinePlayerManager>());
  DependencyInjector::ReplaceComponent<GameEventManager>(New<OfflineGameEventManager>());
  DependencyInjector::ReplaceComponent<CarFactory>(New<OfflineCarFactory>());
  DependencyInjector::ReplaceComponent<InAppPurchaseManager>(New<OfflineInAppPurchaseManager>());
  DependencyInjector::ReplaceComponent<CrewManager>(New<OfflineCrewManager>());
  DependencyInjector::ReplaceComponent<MechanicManager>(New<OfflineMechanicManager>());
  DependencyInjector::ReplaceComponent<MarketManager>(New<OfflineMarketManager>());
  DependencyInjector::ReplaceComponent<CarPurchaseManager>(New<OfflineCarPurchaseManager>());
  // The substitute keeps the rim table the stock cars' catalogues were built with.
  auto offlineCustomization = New<OfflineCustomizationManager>();
  // Must be resolved before the replacement: afterwards the same call would return the substitute,
  // and the rim table would be taken from the manager that lacks it. The local pointer holds on to
  // the old manager until the table has been taken.
  Ptr<CustomizationManager> replaced = DependencyInjector::Resolve<CustomizationManager>();
  DependencyInjector::ReplaceComponent<CustomizationManager>(offlineCustomization);
  offlineCustomization->TakeRimTable(*replaced);
  DependencyInjector::ReplaceComponent<CarUpgradesManager>(New<OfflineCarUpgradesManager>());
  DependencyInjector::ReplaceComponent<LeaderboardManager>(New<OfflineLeaderboardManager>());
  DependencyInjector::ReplaceComponent<ShortProfileManager>(New<OfflineShortProfileManager>());
  DependencyInjector::ReplaceComponent<DragRealtimeGameManager>(
      New<OfflineDragRealtimeGameManager>());
  DependencyInjector::ReplaceComponent<DragSearchOpponentManager>(
      New<OfflineDragSearchOpponentManager>());
  DependencyInjector::ReplaceComponent<LobbyRequestsManager>(New<OfflineLobbyRequestsManager>());
  DependencyInjector::ReplaceComponent<InternalMailboxHelper>(New<OfflineInternalMailboxHelper>());
  DependencyInjector::ReplaceComponent<VideoOffersManager>(New<OfflineVideoOffersManager>());
  DependencyInjector::ReplaceComponent<CarRentManager>(New<OfflineCarRentManager>());
  DependencyInjector::ReplaceComponent<FortuneWheelManager>(New<OfflineFortuneWheelManager>());
  DependencyInjector::ReplaceComponent<PrizeBoxManager>(New<OfflinePrizeBoxManager>());
  DependencyInjector::ReplaceComponent<GiftsManager>(New<OfflineGiftsManager>());
  DependencyInjector::ReplaceComponent<VipManager>(New<OfflineVipManager>());
  DependencyInjector::ReplaceComponent<RacePass::RacePassRequests>(New<OfflineRacePassRequests>());
  DependencyInjector::ReplaceComponent<LoginManager>(New<OfflineLoginManager>());
  DependencyInjector::ReplaceComponent<SystemTools>(New<OfflineSystemTools>());
  DependencyInjector::ReplaceComponent<TuningManager>(New<OfflineTuningManager>());
  DependencyInjector::ReplaceComponent<HolidayManager>(New<OfflineHolidayManager>());
  DependencyInjector::ReplaceComponent<RumbleEventManager>(New<OfflineRumbleEventManager>());
  DependencyInjector::ReplaceComponent<SeasonManager>(New<OfflineSeasonManager>());
  DependencyInjector::ReplaceComponent<SuspensionManager>(New<OfflineSuspensionManager>());
  DependencyInjector::ReplaceComponent<DriftManager>(New<OfflineDriftManager>());
  DependencyInjector::ReplaceComponent<DriftRealtimeGameManager>(
      New<OfflineDriftRealtimeGameManager>());
  DependencyInjector::ReplaceComponent<DriftSearchOpponentManager>(
      New<OfflineDriftSearchOpponentManager>());
  DependencyInjector::ReplaceComponent<DataScienceAnalytics>(New<OfflineDataScienceAnalytics>());
  DependencyInjector::ReplaceComponent<EventTicketsManager>(New<OfflineEventTicketsManager>());
  DependencyInjector::ReplaceComponent<ShopScrollManager>(New<OfflineShopScrollManager>());
  DependencyInjector::ReplaceComponent<SubscriptionsManager>(New<OfflineSubscriptionsManager>());
}

// Joins the content already unlocked on the profile with every declared value, takes two out and
// writes the bits back. It needs the profile from InitOfflineSettings and returns without effect
// when there is none.
void OfflineModeManager::AddUnlockableContent() {
  Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  if (!profile) return;
  // Every feature but the drift events and suspension tuning, which offline play lacks. The
  // record's bits are what every service reads the locks from.
  std::set<int32_t> content = profile->Locks().UnlockedContent();
  for (int32_t value : BaseTypesExtensions::DeclaredValues<wire::UnlockableContent>())
    content.insert(value);
  // The removals have to follow the loop, which would put both values back, and they are needed
  // even without it, since CreateUnlockableContent starts the record with all its bits set.
  content.erase(static_cast<int32_t>(wire::UnlockableContent::EVENT_GROUP_DRIFT));
  content.erase(static_cast<int32_t>(wire::UnlockableContent::SUSPENSION_TUNING));
  profile->Thrift()->SetUnlockedContent(Locks::ToBits(content));
}

void OfflineModeManager::AddDefaultCustomizationPrice() {
  // A price with an amount of 1 and no premium amount.
  settings->AddPrice(Funds(1));
}

// ---- Stock catalogue (the configuration is built in offline_configuration.cpp) ----

// ---- The offline player ----

Ptr<::Profile> OfflineModeManager::CreateEmptyProfile() {
  // The record is filled before it is wrapped in the profile. The cars are tied to the catalogue
  // of the current settings root and the profile to that root itself, so the new root must be
  // assigned before this is called.
  auto record = New<wire::Profile>();
  record->SetUsername(OFFLINE_PLAYER_NAME);
  // The version is written only for players who still have the tutorials ahead; for the others the
  // field stays unset.
  if (!NewPlayersHavePlayedTheTutorials) record->SetRegistrationClientVersion(STREVO_VERSION);
  if (NewPlayersAreClubMembers) record->SetClan(kTestPlayersClub);
  FillMinimalProfile(*record);
  auto cars = New<PlayerCars>(settings->Cars());
  return New<::Profile>(record, cars, settings.ptr().get());
}

// The fields set whether or not the player owns a car. The unlock bits are a starting value that
// AddUnlockableContent narrows later, and the id is drawn from the world, whose numbering starts
// again with each new world.
void OfflineModeManager::FillMinimalProfile(wire::Profile& record) {
  record.SetCrew(teams->CreateCrew());
  record.SetUnlockedContent(CreateUnlockableContent());
  auto highest = New<wire::CarClassTier>();
  highest->SetCarClass(wire::CarClass::SUPERCAR);
  highest->SetTier(wire::Tier::RACE);
  record.SetHighestUnlockedCarClass(highest);
  record.SetId(world->NextId());
}

// The cars are added first because the inventory, the rating ladder and the car series are all
// built for the current car. Likes and win ratios are collected in the same loop and put on the
// record once complete.
Ptr<::Profile> OfflineModeManager::CreateProfile() {
  auto profile = CreateEmptyProfile();
  auto likes = New<Map<int64_t, int32_t>>();
  auto ratios = New<Map<int64_t, Ptr<wire::WinRatio>>>();
  for (const auto& stock : settings->Cars()->Active()) {
    // A catalogue entry without an asset name gets no player's car, and so no likes or win ratio
    // either.
    if (stock->AssetName().empty()) continue;
    auto car = garage->CreatePlayerCar(stock);
    profile->PlayerCars->Add(car);
    // Keyed by the id of the player's own car, not of the stock car it was made from; the win
    // ratios below use the same key.
    likes->Set(car->Id(), 2);
    // A new player has raced no car yet: the offline race ends count each race and win.
    auto ratio = New<wire::WinRatio>();
    // Zeros are written out, so each car has an entry with both counts present from the start
    // instead of a missing one.
    ratio->SetTotalRaces(0);
    ratio->SetWonRaces(0);
    ratios->Set(car->Id(), ratio);
  }
  const Ptr<wire::Profile>& record = profile->Thrift();
  record->SetPlayerCarLikes(likes);
  if (auto current = profile->PlayerCars->CurrentCar())
    record->SetInventoryItems(shop->CreateInventoryItems(*current));
  record->SetAchievements(CreateAchievements());
  record->SetTimeCreated(UnixSecondsNow());
  record->SetPlayerCarWinRatios(ratios);
  record->SetCountryId(10);
  record->SetPlayerCarRatings(New<Map<int64_t, Ptr<wire::LeagueLevelRating>>>());
  record->SetLicense(wire::License::LICENSE_1);
  // A new player's first basic box is free, and the nitro tutorial leads him to it.
  if (!NewPlayersHavePlayedTheTutorials)
    record->SetGifts(shop->CreateGifts({{wire::GiftType::BASIC_PRIZE_BOX, 0}}));
  auto products = New<wire::PurchaseProducts>();
  products->SetVersion(1);
  products->SetPrizeBoxes(shop->CreatePrizeBoxes());
  products->SetProducts(shop->CreateProducts());
  profile->PurchaseProducts = products;
  if (profile->CrossSessionData) {
    profile->CrossSessionData->SetTECRimsUnlocked(true);
    profile->CrossSessionData->SetDriftTutorialShown(true);
  }
  profile->Career = races->CreateCareer();
  // Ladder and series need a car to be built for, so a profile without cars gets neither, while
  // the career above is created regardless. An end request for a car-series race allows for a
  // missing series and then answers with the result alone.
  if (profile->PlayerCars && profile->PlayerCars->Count() > 0) {
    auto current = profile->PlayerCars->CurrentCar();
    profile->RatingLadder = races->CreateRatingLadder(current);
    profile->CarSeriesData = races->CreateCarSeries(current);
  }
  return profile;
}

// Sample progress for a new player: three achievements of one type, told apart by their value, and
// one of another type with no value or progress set.
Ptr<Set<Ptr<wire::Achievement>>> OfflineModeManager::CreateAchievements() {
  auto set = New<Set<Ptr<wire::Achievement>>>();
  // Each pair is the achievement's value and its progress out of 100, so the three stand at 66, 10
  // and 90 percent and none is complete.
  for (auto [value, progress] : {std::pair{1, 66}, std::pair{5, 10}, std::pair{7, 90}}) {
    auto a = New<wire::Achievement>();
    a->SetType(wire::AchievementType::CAR_FIRST_OF_BRAND);
    a->SetValue(value);
    a->SetProgress(progress);
    a->SetMaxProgress(100);
    set->Add(a);
  }
  // This local hides the injected `garage` member for the rest of the method; the garage builders
  // are not reachable by that name below.
  auto garage = New<wire::Achievement>();
  garage->SetType(wire::AchievementType::CAR_FIRST_IN_GARAGE);
  set->Add(garage);
  return set;
}

// Eight bytes of eight set bits make 64 unlocked flags. A content value of 64 or more would need a
// longer array to be covered here.
wire::Bytes OfflineModeManager::CreateUnlockableContent() {
  return wire::Bytes(std::vector<uint8_t>(8, 0xFF));
}

// ---- Events and races ----
