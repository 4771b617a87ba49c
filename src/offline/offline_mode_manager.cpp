#include "offline/offline_mode_manager.h"

#include "cars/car_asset_manager.h"

#include <set>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <iterator>
#include <utility>

#include "cars/car_class_level_extensions.h"
#include "cars/car_details_extension.h"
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
#include "offline/races/offline_car_rent_manager.h"
#include "offline/races/offline_drift_manager.h"
#include "offline/races/offline_game_event_manager.h"
#include "offline/races/offline_leaderboard_manager.h"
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
#include "offline/shop/offline_subscriptions_manager.h"
#include "offline/shop/offline_video_offers_manager.h"
#include "offline/shop/offline_vip_manager.h"
#include "offline/teams/offline_crew_manager.h"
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
#include "wire/CarClassTier.h"
#include "wire/CarClassTierCode.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarDetails.h"
#include "wire/CarSeriesData.h"
#include "wire/CarShopStats.h"
#include "wire/Career.h"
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
#include "wire/Customizations.h"
#include "wire/Distance.h"
#include "wire/DriftConfig.h"
#include "wire/DriftRealtime.h"
#include "wire/DriftReplayRaceData.h"
#include "wire/DriftScene.h"
#include "wire/DriftSeasonStageInfo.h"
#include "wire/EventRestrictions.h"
#include "wire/Gift.h"
#include "wire/GiftType.h"
#include "wire/LeagueLevelRating.h"
#include "wire/License.h"
#include "wire/MarketConfig.h"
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
#include "wire/RacePassConfig.h"
#include "wire/RacePassInfo.h"
#include "wire/RaceTimes.h"
#include "wire/RatingLadder.h"
#include "wire/Rumble.h"
#include "wire/RumbleSet.h"
#include "wire/RumbleSets.h"
#include "wire/Season.h"
#include "wire/SeasonStageInfo.h"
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
#include "wire/UnderglowAsset.h"
#include "wire/UniqueGoodType.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeAssembly.h"
#include "wire/UpgradeAttribute.h"
#include "wire/UpgradeAttributes.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradePotential.h"
#include "wire/UpgradeQuota.h"
#include "wire/Upgrades.h"
#include "wire/Variant.h"
#include "wire/WinRatio.h"
#include "wire/network_common_constants.h"
#include "wire/network_crew_constants.h"
#include "wire/schema.h"

REFLECT(OfflineModeManager, Object);
SERVICE(OfflineModeManager)

namespace {

int32_t g_numberOfCreatedAwards = 0;

Ptr<wire::Price> Funds(int32_t funds, int32_t premium = 0) {
  auto price = New<wire::Price>();
  if (funds) price->SetAmount(funds);
  if (premium) price->SetPremiumAmount(premium);
  return price;
}

// Whole unix seconds now, as the profile's creation time is read everywhere.
int32_t UnixSecondsNow() {
  return static_cast<int32_t>(DeviceUtcMs() / 1000);
}

}  // namespace

const std::vector<std::string>& OfflineModeManager::StockCarsForTesting() {
  return AssetsConfig::STOCK_CARS_FOR_TESTING;
}

OfflineModeManager::OfflineModeManager()
    : carsWhitelist_(StockCarsForTesting()), defaultCarVariant_(wire::CustomizationVariant::S) {}

OfflineModeManager::~OfflineModeManager() = default;

int32_t OfflineModeManager::NextId() {
  return sequence_--;
}

int32_t OfflineModeManager::NumberOfCreatedAwards() {
  return g_numberOfCreatedAwards;
}

void OfflineModeManager::SetNumberOfCreatedAwards(int32_t value) {
  g_numberOfCreatedAwards = std::clamp(value, 0, 20);
}

OfflineSettings& OfflineModeManager::Offline() {
  auto* offline = dynamic_cast<OfflineSettings*>(settings.ptr().get());
  if (!offline) throw std::logic_error("offline mode has not been entered");
  return *offline;
}

void OfflineModeManager::EnableOfflineMode(const std::optional<std::vector<std::string>>& whitelist,
                                           wire::CustomizationVariant defaultVariant) {
  Log::Info("INITIALIZING OFFLINE MODE");
  if (whitelist) carsWhitelist_ = *whitelist;
  playedWorld_ = whitelist.has_value();
  defaultCarVariant_ = defaultVariant;
  sequence_ = 0;
  ReinitSameComponents();
  InitOfflineSettings();
  ReplaceComponents();
  AddUnlockableContent();
  AddDefaultCustomizationPrice();
  DependencyInjector::InjectObject(*this);
  // The live drift event, as a server's sync gives it to the profile.
  if (auto* drift = dynamic_cast<OfflineDriftRealtimeGameManager*>(
          DependencyInjector::Resolve<DriftRealtimeGameManager>().get()))
    if (const Ptr<::Profile>& profile = settings->Profile(); profile && !profile->DriftRealtime)
      profile->DriftRealtime = drift->CreateEvent();
  // The ad quest's week, as the server begins one.
  if (const Ptr<::Profile>& profile = settings->Profile())
    OfflineVideoOffersManager::StartQuestWeekIfOver(*profile, settings->CurrentServerTimestamp());
  if (whitelist) StockPlayWorld();
  auto events = DependencyInjector::Resolve<GameEventManager>();
  events->EventsList()->RefillEvents(*events);
  DependencyInjector::Resolve<CarAssetManager>()->ClearGarageBackground();
  auto seasons = DependencyInjector::Resolve<SeasonManager>();
  if (auto* offlineSeasons = dynamic_cast<OfflineSeasonManager*>(seasons.get())) {
    seasons->SetSeason(offlineSeasons->CreateSeason());
    if (whitelist) OpenPlayEvents(*offlineSeasons);
  }
}

Ptr<wire::SpecialAppearanceConfig> OfflineModeManager::ChristmasAround(int64_t now) {
  using namespace std::chrono;
  const year_month_day date{floor<days>(sys_seconds{seconds{now}})};
  const int month = static_cast<int>(static_cast<unsigned>(date.month()));
  const int day = static_cast<int>(static_cast<unsigned>(date.day()));
  year first = date.year();
  if (month == 1 && day <= 15)
    first -= years{1};
  else if (month != 12)
    return nullptr;
  const auto unix = [](year_month_day d) {
    return static_cast<int32_t>(sys_days{d}.time_since_epoch() / seconds{1});
  };
  auto config = New<wire::SpecialAppearanceConfig>();
  config->SetSpecialAppearance(wire::SpecialAppearance::XMAS);
  config->SetStartDate(unix(first / December / 1));
  config->SetEndDate(unix((first + years{1}) / January / 16));
  config->SetPointsLimit(2);
  auto award = New<wire::Price>();
  award->SetPremiumAmount(1);
  config->SetAward(award);
  return config;
}

void OfflineModeManager::OpenPlayEvents(OfflineSeasonManager& seasons) {
  // The test season asks for a car no garage holds; a player races it in his own car. The
  // stages keep one rule that every car meets, a car rank from 0 to 1000, so that their tiles
  // show what a stage asks.
  seasons.RemoveStageRestrictions();
  if (const Ptr<wire::Season>& season =
          settings->Profile() ? settings->Profile()->Season : nullptr) {
    std::vector<Ptr<wire::SeasonStageInfo>> stages{season->Qualification(),
                                                   season->DriftQualification()};
    if (season->Stages())
      stages.insert(stages.end(), season->Stages()->begin(), season->Stages()->end());
    for (const auto& stage : stages)
      if (stage && stage->Restrictions()) stage->Restrictions()->SetCarPotentialRankMin(0);
    // Every stage goes by a name of its own, as a server names them; the made-up season's title
    // ids are ones the client has no text for.
    auto name = [](const char* key) {
      auto variant = New<wire::Variant>();
      variant->SetValue_string(key);
      return variant;
    };
    if (season->Qualification())
      season->Qualification()->SetLocalizedName(name("offlineQualifier"));
    if (season->DriftQualification())
      season->DriftQualification()->SetLocalizedName(name("offlineDriftQualifier"));
    size_t drag = 0, drift = 0;
    const auto days = season->Stages();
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
  if (!profile || !profile->Session) return;
  // Two rumbles, one for premium currency and one for funds, under names a player can read.
  auto* offlineRumbles = dynamic_cast<OfflineRumbleEventManager*>(
      DependencyInjector::Resolve<RumbleEventManager>().get());
  if (!offlineRumbles) return;
  Ptr<wire::RumbleSets> rumbles = offlineRumbles->CreateRumblerSet();
  for (const auto& set : *rumbles->Sets())
    for (const auto& rumble : *set->Rumbles()) {
      auto name = New<wire::Variant>();
      name->SetValue_string(kPlayRumbleNames[(rumble->Id() - 1) % std::size(kPlayRumbleNames)]);
      rumble->SetLocalizedName(name);
      // Both groups run from a little while ago, so that the player can enter them.
      rumble->SetStartTime(static_cast<int32_t>(settings->CurrentServerTimestamp() - 600));
      // The first three places share the bank, half of it to the winner.
      auto places = New<List<Ptr<wire::PlacePrize>>>();
      for (const auto [place, percent] : {std::pair{1, 50}, std::pair{2, 30}, std::pair{3, 20}}) {
        auto prize = New<wire::PlacePrize>();
        prize->SetPlace(place);
        prize->SetBankDistributionPercent(percent);
        places->Add(prize);
      }
      rumble->SetPlacePrizes(places);
    }
  profile->Session->RumbleSets = rumbles;
  offlineRumbles->PlayOnTheClock();
}

void OfflineModeManager::StockPlayWorld() {
  // A game played without a server: the rest of the whitelist and the first cars of the
  // catalogue the client carries stand in the dealer, and the player owns a second car.
  std::vector<std::string> names(carsWhitelist_.begin() + (carsWhitelist_.empty() ? 0 : 1),
                                 carsWhitelist_.end());
  const auto& carried = AssetsConfig::STOCK_CARS_WHITELIST;
  names.insert(names.end(), carried.begin(),
               carried.begin() + std::min<size_t>(carried.size(), kPlayDealerCars));
  std::vector<Ptr<Cars::Car>> added = AddDealerCars(names);
  const Ptr<::Profile>& profile = settings->Profile();
  if (!added.empty() && profile && profile->PlayerCars)
    profile->PlayerCars->Add(CreatePlayerCar(added.front()));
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

void OfflineModeManager::ReinitSameComponents() {
  DependencyInjector::ReplaceComponent<ApplicationEventDispatcher>(
      New<ApplicationEventDispatcher>());
  DependencyInjector::ReplaceComponent<TickersManager>(New<TickersManager>());
}

void OfflineModeManager::InitOfflineSettings() {
  auto offline = New<OfflineSettings>(settings ? settings.ptr().get() : nullptr);
  offline->ClearPriceList();
  // The builders below work on the new root; the injector learns of it in ReplaceComponents.
  settings.Assign(offline);
  InitConfig();
  offline->Cars()->Clear();
  if (!carsWhitelist_.empty() && !carsWhitelist_.front().empty()) {
    InitStockCar(carsWhitelist_.front());
  } else {
    Log::Warning("The cars whitelist names no first car; offline mode uses " +
                 std::string(DEFAULT_CAR_ASSET_NAME));
    InitStockCar(DEFAULT_CAR_ASSET_NAME);
  }
  InitAchievementConfig();
  InitVideOfferConfig();
  offline->CareerUnlocks = New<Map<wire::UnlockableContent, std::pair<int32_t, int32_t>>>();
  offline->DriftConfig = OfflineDriftManager::CreateDriftConfig();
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

void OfflineModeManager::AddUnlockableContent() {
  Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  if (!profile) return;
  // Every feature but the drift events and suspension tuning, which offline play lacks. The
  // record's bits are what every service reads the locks from.
  std::set<int32_t> content = profile->Locks().UnlockedContent();
  for (int32_t value : BaseTypesExtensions::DeclaredValues<wire::UnlockableContent>())
    content.insert(value);
  content.erase(static_cast<int32_t>(wire::UnlockableContent::EVENT_GROUP_DRIFT));
  content.erase(static_cast<int32_t>(wire::UnlockableContent::SUSPENSION_TUNING));
  profile->Thrift()->SetUnlockedContent(Locks::ToBits(content));
}

void OfflineModeManager::AddDefaultCustomizationPrice() {
  settings->AddPrice(Funds(1));
}

// ---- Stock catalogue (the configuration is built in offline_configuration.cpp) ----

Ptr<wire::CustomizationAsset> OfflineModeManager::CreateRimAsset(const std::string& rimName) {
  auto customization = DependencyInjector::Resolve<CustomizationManager>();
  auto asset = New<wire::CustomizationAsset>();
  asset->SetId(customization->RimIdOf(rimName));
  asset->SetPriceId(1);
  asset->SetPaintPriceId(1);
  return asset;
}

Ptr<wire::Customizations> OfflineModeManager::CreateCustomizations(
    wire::CustomizationVariant variant, const std::string& assetName) {
  (void)assetName;  // every offline car offers the same catalogue
  auto catalogue = New<wire::Customizations>();
  // The rim and decal assets are registered once and shared by every car's catalogue: one set
  // per car would fill the settings' asset table with hundreds of copies per car.
  if (!customizationRimIds_) {
    customizationRimIds_ = New<List<int32_t>>();
    for (const std::string& rim : AssetsConfig::RIMS_WHITELIST) {
      customizationRimIds_->Add(settings->AddCarCustomizationAsset(CreateRimAsset(rim)));
    }
    customizationDecalIds_ = New<List<int32_t>>();
    for (const auto& [id, name] : DependencyInjector::Resolve<DecalLibrary>()->DecalsById()) {
      auto asset = New<wire::CustomizationAsset>();
      asset->SetId(id);
      asset->SetPriceId(1);
      asset->SetPaintPriceId(1);
      customizationDecalIds_->Add(settings->AddCarCustomizationAsset(asset));
    }
  }
  catalogue->SetRimIds(New<List<int32_t>>(customizationRimIds_->Items()));
  catalogue->SetDecalIds(New<List<int32_t>>(customizationDecalIds_->Items()));
  const glm::vec4 colours[] = {{0.99f, 0.45f, 0.1f, 1},
                               {1, 0, 0, 1},
                               {0.6f, 0.6f, 0.6f, 1},
                               {0.067f, 0.067f, 0.067f, 1},
                               {0.34f, 0.55f, 0.74f, 1}};
  const wire::PaintFinishType finishes[] = {
      wire::PaintFinishType::PEARL, wire::PaintFinishType::PEARL, wire::PaintFinishType::METALLIC,
      wire::PaintFinishType::PEARL, wire::PaintFinishType::METALLIC};
  auto tints = New<List<Ptr<wire::CustomizationColor>>>();
  auto paints = New<List<Ptr<wire::CustomizationColor>>>();
  for (size_t i = 0; i < std::size(colours); ++i) {
    auto tint = New<wire::CustomizationColor>();
    tint->SetColor(BaseTypesExtensions::ColorToInt(colours[i]));
    tint->SetPriceId(1);
    tints->Add(tint);
    auto paint = wire::Clone(tint);
    paint->SetFinishType(finishes[i]);
    paints->Add(paint);
  }
  catalogue->SetStockTints(tints);
  catalogue->SetStockPaints(paints);
  auto prices = New<Map<wire::CarPart, Ptr<Map<wire::PaintFinishType, int32_t>>>>();
  auto parts = New<Map<wire::CarPart, Ptr<List<wire::CustomizationVariant>>>>();
  for (int32_t part : BaseTypesExtensions::DeclaredValues<wire::CarPart>()) {
    auto byFinish = New<Map<wire::PaintFinishType, int32_t>>();
    for (int32_t finish : BaseTypesExtensions::DeclaredValues<wire::PaintFinishType>()) {
      byFinish->Set(static_cast<wire::PaintFinishType>(finish), 1);
    }
    prices->Set(static_cast<wire::CarPart>(part), byFinish);
    parts->Set(
        static_cast<wire::CarPart>(part),
        New<List<wire::CustomizationVariant>>(std::vector<wire::CustomizationVariant>{variant}));
  }
  catalogue->SetCustomPaintPriceMap(prices);
  catalogue->SetCustomParts(parts);
  catalogue->SetStockPaintVariants(
      New<List<wire::CustomizationVariant>>(std::vector<wire::CustomizationVariant>{variant}));
  auto underglow = New<wire::UnderglowAsset>();
  underglow->SetPrice(New<wire::Price>());
  catalogue->SetUnderglowAsset(underglow);
  // The styling offers the underglow at the price the car-entity list holds under this id.
  catalogue->SetUnderglowAssetPriceId(1);
  return catalogue;
}

Ptr<Cars::Car> OfflineModeManager::CreateStockCar(const StockCarOptions& o) {
  auto record = New<wire::Car>();
  int32_t id = NextId();
  record->SetId(id);
  record->SetBrandId(o.brandId ? *o.brandId : (id < 0 ? -id : id) % 40 + 1);
  record->SetCls(o.carClass);
  record->SetAssetName(o.assetName);
  record->SetModel(o.modelName);
  record->SetModelShort(o.modelName);
  record->SetTier(o.tier);
  record->SetActive(true);
  record->SetUpgrades(CreateUpgrades());
  wire::CustomizationVariant variant = o.variant.value_or(wire::CustomizationVariant::S);
  std::string variantName = o.assetName;
  if (variant != wire::CustomizationVariant::S) {
    std::string letter(wire::EnumName(variant));
    for (char& c : letter) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    variantName += "_" + letter;
  }
  record->SetCustomizations(CreateCustomizations(variant, variantName));
  auto stats = New<wire::CarShopStats>();
  stats->SetGrip(1);
  stats->SetWeight(2);
  stats->SetPower(3);
  record->SetShopStats(stats);
  if (o.tuningAtelier) record->SetTuningAtelier(*o.tuningAtelier);
  if (o.hasCustomBuilds) {
    auto builds = New<List<Ptr<wire::CarCustomBuild>>>();
    builds->Add(OfflineConfiguration::CreateCustomBuild(id, o.modelName));
    record->SetCustomBuilds(builds);
  }
  // The car's physics: the car table's for a catalogue car, or the test car's own.
  std::optional<OfflineCarData> data = OfflineCarData::Load(o.assetName);
  Ptr<wire::CarDetails> details =
      data ? data->Details(o.assetName) : OfflineCarData{}.Details(o.assetName);
  if (details) {
    record->SetDetails(details);
  } else {
    Log::Error("There are no physics for the car " + o.assetName);
  }
  if (data && data->carClass && o.carClass == DEFAULT_CAR_CLASS) {
    record->SetCls(*data->carClass);
  }
  // A car that describes its own engine is named by it, not by the archetype it looks like.
  if (!record->HasEngineName() && data && !data->EngineName().empty())
    record->SetEngineName(data->EngineName());
  if (!record->HasEngineName()) {
    if (const CarContent::CarEntry* entry = CarContent::FindCar(o.assetName))
      record->SetEngineName(CarContent::EngineNameOf(*entry));
  }
  if (data && o.modelName == o.assetName) {
    record->SetModel(data->modelName);
    record->SetModelShort(data->shortName.empty() ? data->modelName : data->shortName);
  }
  float powerKw = 0;
  if (record->Details()) {
    record->Upgrades()->SetPotential(CreateUpgradePotential(*New<Cars::Car>(record)));
    // The dealer's figures from the car's own physics, and its times estimated from its power
    // to weight (the quarter mile as drag racers reckon it, 0-60 mph about 0.37 of that).
    Ptr<Upgrades::UpgradeResult> stock = Upgrades::UpgradeResult::For(*New<Cars::Car>(record));
    const float kw = stock->GetValue(wire::UpgradeAttribute::POWER);
    powerKw = kw;
    const float kg = stock->GetValue(wire::UpgradeAttribute::WEIGHT);
    stats->SetPower(static_cast<int32_t>(std::lround(kw * 1000)));
    stats->SetWeight(static_cast<int32_t>(std::lround(kg * 1000)));
    stats->SetGrip(
        static_cast<int32_t>(std::lround(stock->GetValue(wire::UpgradeAttribute::GRIP) * 1000)));
    if (kw > 0 && kg > 0) {
      const float quarter = 5.825f * std::cbrt(kg * 2.2046f / (kw * 1.341f));
      stats->SetTime14mileInMillis(static_cast<int32_t>(std::lround(quarter * 1000)));
      stats->SetTime60mphInMillis(static_cast<int32_t>(std::lround(quarter * 370)));
      // The car's own card (the upgrades screen's) reads the same times from the car.
      record->SetTime14mileInMillis(stats->Time14mileInMillis());
      record->SetTime60mphInMillis(stats->Time60mphInMillis());
      // The comparison chart's times over the four distances, stock and fully upgraded.
      auto stockTimes = New<Map<wire::Distance, int32_t>>();
      auto bestTimes = New<Map<wire::Distance, int32_t>>();
      const std::pair<wire::Distance, float> shares[] = {{wire::Distance::DISTANCE_1, 2.55f},
                                                         {wire::Distance::DISTANCE_1_2, 1.55f},
                                                         {wire::Distance::DISTANCE_1_4, 1.0f},
                                                         {wire::Distance::DISTANCE_1_8, 0.64f}};
      for (const auto& [distance, share] : shares) {
        const int32_t ms = static_cast<int32_t>(std::lround(quarter * share * 1000));
        stockTimes->Set(distance, ms);
        bestTimes->Set(distance, static_cast<int32_t>(std::lround(ms * 0.82)));
      }
      auto times = New<wire::RaceTimes>();
      times->SetStockTime(stockTimes);
      times->SetFullUpgradedTime(bestTimes);
      record->SetRaceTimes(times);
    }
  }
  // The dealer sells every offline car, at a price of its class and power.
  record->SetPriceId(id);
  if (auto* offline = dynamic_cast<OfflineSettings*>(settings.get()))
    offline->AddCarPrice(id,
                         static_cast<int32_t>(CarClassLevelExtensions::GetCarClassLevel(
                             record->Tier(), record->Cls())),
                         powerKw);
  auto tunings =
      New<Map<wire::SuspensionTuningType,
              Ptr<Map<wire::SuspensionTuningLevel, Ptr<wire::SuspensionTuningAttribute>>>>>();
  for (int type = 1; type <= 4; ++type) {
    auto levels = New<Map<wire::SuspensionTuningLevel, Ptr<wire::SuspensionTuningAttribute>>>();
    for (int level = 1; level <= 3; ++level) {
      auto attribute = New<wire::SuspensionTuningAttribute>();
      attribute->SetLevel(static_cast<wire::SuspensionTuningLevel>(level));
      attribute->SetInstallPriceId(1);
      attribute->SetSalePriceId(1);
      levels->Set(static_cast<wire::SuspensionTuningLevel>(level), attribute);
    }
    tunings->Set(static_cast<wire::SuspensionTuningType>(type), levels);
  }
  auto suspension = New<wire::SuspensionTuningAttributes>();
  suspension->SetAttributes(tunings);
  record->SetSuspensionTunings(suspension);
  wire::Config& config = *settings->Config()->GetThriftData();
  auto addTo = [id](const Ptr<List<int32_t>>& list, auto set, wire::Config& c) {
    Ptr<List<int32_t>> target = list ? list : New<List<int32_t>>();
    target->Add(id);
    (c.*set)(target);
  };
  if (o.bestForDrag) addTo(config.DragBestCars(), &wire::Config::SetDragBestCars, config);
  if (o.bestForDrift) addTo(config.DriftBestCars(), &wire::Config::SetDriftBestCars, config);
  if (o.isNew) settings->Config()->NewCars()->Add(id);
  if (o.obtainableFromCratesOnly)
    addTo(config.OutOfStockCars(), &wire::Config::SetOutOfStockCars, config);
  if (o.onSale) {
    if (const auto& profile = settings->Profile()) {
      const auto& player = profile->Thrift();
      if (!player->SpecialOffers()) player->SetSpecialOffers(New<List<Ptr<wire::SpecialOffer>>>());
      player->SpecialOffers()->Add(
          OfflineConfiguration::CreateCarSaleOffer(id, DeviceUtcMs() / 1000));
    } else {
      Log::Warning("A car on sale needs the offline player; " + o.assetName + " has no offer");
    }
  }
  if (!o.badge.empty()) {
    auto badge = New<wire::CustomBadge>();
    badge->SetText(o.badge);
    record->SetCustomBadge(badge);
  }
  return New<Cars::Car>(record);
}

Ptr<wire::Upgrades> OfflineModeManager::CreateUpgrades() {
  auto upgrades = New<wire::Upgrades>();
  auto quota = New<wire::UpgradeQuota>();
  quota->SetPower(25500);
  quota->SetNitroDurationInMillis(20000);
  quota->SetNitroTorqueRating(20);
  quota->SetTorque(2);
  quota->SetWeight(30);
  upgrades->SetQuota(quota);
  upgrades->SetEngine(CreateUpgradeAssembly(wire::UpgradeCategory::ENGINE));
  upgrades->SetForcedInduction(CreateUpgradeAssembly(wire::UpgradeCategory::FORCED_INDUCTION));
  upgrades->SetDrivetrain(CreateUpgradeAssembly(wire::UpgradeCategory::DRIVETRAIN));
  upgrades->SetIntake(CreateUpgradeAssembly(wire::UpgradeCategory::INTAKE));
  upgrades->SetTires(CreateUpgradeAssembly(wire::UpgradeCategory::TIRES));
  upgrades->SetWeight(CreateUpgradeAssembly(wire::UpgradeCategory::WEIGHT));
  upgrades->SetNitro(CreateUpgradeAssembly(wire::UpgradeCategory::NITRO));
  return upgrades;
}

Ptr<wire::UpgradeAssembly> OfflineModeManager::CreateUpgradeAssembly(
    wire::UpgradeCategory category) {
  auto assembly = New<wire::UpgradeAssembly>();
  assembly->SetPrimary(wire::UpgradeAttribute::POWER);
  assembly->SetShare(CreateUpgradeAttributes(category));
  assembly->SetUnit_1(CreateUpgradeAttributes(category));
  assembly->SetUnit_2(CreateUpgradeAttributes(category));
  assembly->SetUnit_3(CreateUpgradeAttributes(category));
  assembly->SetUnit_4(CreateUpgradeAttributes(category));
  if (category != wire::UpgradeCategory::NITRO &&
      category != wire::UpgradeCategory::FORCED_INDUCTION)
    assembly->SetUnit_5(CreateUpgradeAttributes(category));
  return assembly;
}

Ptr<wire::UpgradeAttributes> OfflineModeManager::CreateUpgradeAttributes(
    wire::UpgradeCategory category) {
  auto a = New<wire::UpgradeAttributes>();
  a->SetDefaultSchema(Upgrades::Schema_A);
  auto sale = New<Map<wire::UpgradeBlueprintType, int32_t>>();
  sale->Set(wire::UpgradeBlueprintType::WHITE, 1);
  a->SetBlueprintSalePriceMap(sale);
  switch (category) {
    case wire::UpgradeCategory::ENGINE:
    case wire::UpgradeCategory::FORCED_INDUCTION:
      a->SetPower(10);
      a->SetTorque(1);
      break;
    case wire::UpgradeCategory::DRIVETRAIN:
      a->SetShiftTime(1);
      break;
    case wire::UpgradeCategory::INTAKE:
      a->SetPower(10);
      break;
    case wire::UpgradeCategory::TIRES:
      a->SetGrip(1);
      break;
    case wire::UpgradeCategory::WEIGHT:
      a->SetWeight(1);
      break;
    case wire::UpgradeCategory::NITRO:
      a->SetNitroTorque(50);
      a->SetNitroDuration(60);
      a->SetDefaultSchema(Upgrades::Schema_B);
      break;
  }
  return a;
}

Ptr<wire::UpgradePotential> OfflineModeManager::CreateUpgradePotential(const Cars::Car& car) {
  // Results are cached by car id, and offline ids start again at every entry.
  Upgrades::UpgradeResult::ClearCache();
  auto p = Upgrades::UpgradeResult::ToUpgradePotential(*Upgrades::UpgradeResult::For(car), true);
  auto potential = New<wire::UpgradePotential>();
  potential->SetGrip(static_cast<int32_t>(p->Grip() * 1.6));
  potential->SetNitro(static_cast<int32_t>(p->Power() * 0.04 * 4000));
  potential->SetPower(static_cast<int32_t>(p->Power() * 1.5));
  potential->SetShiftTime(static_cast<int32_t>(p->ShiftTime() * 0.6));
  potential->SetWeight(static_cast<int32_t>(p->Weight() * 0.6));
  return potential;
}

// ---- The offline player ----

Ptr<::Profile> OfflineModeManager::CreateEmptyProfile() {
  auto record = New<wire::Profile>();
  record->SetUsername(OFFLINE_PLAYER_NAME);
  if (!NewPlayersHavePlayedTheTutorials) record->SetRegistrationClientVersion(STREVO_VERSION);
  if (NewPlayersAreClubMembers) record->SetClan(kTestPlayersClub);
  FillMinimalProfile(*record);
  auto cars = New<PlayerCars>(settings->Cars());
  return New<::Profile>(record, cars, settings.ptr().get());
}

void OfflineModeManager::FillMinimalProfile(wire::Profile& record) {
  record.SetCrew(CreateCrew());
  record.SetUnlockedContent(CreateUnlockableContent());
  auto highest = New<wire::CarClassTier>();
  highest->SetCarClass(wire::CarClass::SUPERCAR);
  highest->SetTier(wire::Tier::RACE);
  record.SetHighestUnlockedCarClass(highest);
  record.SetId(NextId());
}

Ptr<::Profile> OfflineModeManager::CreateProfile() {
  auto profile = CreateEmptyProfile();
  auto likes = New<Map<int64_t, int32_t>>();
  auto ratios = New<Map<int64_t, Ptr<wire::WinRatio>>>();
  for (const auto& stock : settings->Cars()->Active()) {
    if (stock->AssetName().empty()) continue;
    auto car = CreatePlayerCar(stock);
    profile->PlayerCars->Add(car);
    likes->Set(car->Id(), 2);
    // A new player has raced no car yet: the offline race ends count each race and win.
    auto ratio = New<wire::WinRatio>();
    ratio->SetTotalRaces(0);
    ratio->SetWonRaces(0);
    ratios->Set(car->Id(), ratio);
  }
  const Ptr<wire::Profile>& record = profile->Thrift();
  record->SetPlayerCarLikes(likes);
  if (auto current = profile->PlayerCars->CurrentCar())
    record->SetInventoryItems(CreateInventoryItems(*current));
  record->SetAchievements(CreateAchievements());
  record->SetTimeCreated(UnixSecondsNow());
  record->SetPlayerCarWinRatios(ratios);
  record->SetCountryId(10);
  record->SetPlayerCarRatings(New<Map<int64_t, Ptr<wire::LeagueLevelRating>>>());
  record->SetLicense(wire::License::LICENSE_1);
  // A new player's first basic box is free, and the nitro tutorial leads him to it.
  if (!NewPlayersHavePlayedTheTutorials)
    record->SetGifts(CreateGifts({{wire::GiftType::BASIC_PRIZE_BOX, 0}}));
  auto products = New<wire::PurchaseProducts>();
  products->SetVersion(1);
  products->SetPrizeBoxes(CreatePrizeBoxes());
  products->SetProducts(CreateProducts());
  profile->PurchaseProducts = products;
  if (profile->CrossSessionData) {
    profile->CrossSessionData->SetTECRimsUnlocked(true);
    profile->CrossSessionData->SetDriftTutorialShown(true);
  }
  profile->Career = CreateCareer();
  if (profile->PlayerCars && profile->PlayerCars->Count() > 0) {
    auto current = profile->PlayerCars->CurrentCar();
    profile->RatingLadder = CreateRatingLadder(current);
    profile->CarSeriesData = CreateCarSeries(current);
  }
  return profile;
}

Ptr<wire::PlayerCar> OfflineModeManager::CreateThriftPlayerCar(const Ptr<Cars::Car>& stockCar) {
  InitStockCars();
  Ptr<Cars::Car> stock = stockCar;
  if (!stock) {
    // The catalogue's own order is the whitelist's; every offline car is active.
    auto cars = settings->Cars()->Active();
    if (cars.empty()) throw std::logic_error("the offline catalogue has no car");
    stock = cars.front();
  }
  auto car = New<wire::PlayerCar>();
  car->SetName(stock->ModelName());
  car->SetId(NextId());
  car->SetVersion(1);
  car->SetCarId(stock->Id());
  car->SetPotentialRank(0);
  // A new car's best times are the catalogue's stock times at each distance, so that a mile is
  // slower than an eighth and a fast car is faster than a slow one; a car without race times
  // gets 12.3 s everywhere.
  const Ptr<wire::RaceTimes>& times = stock->Thrift() ? stock->Thrift()->RaceTimes() : nullptr;
  const Ptr<Map<wire::Distance, int32_t>>& stockTimes = times ? times->StockTime() : nullptr;
  auto records = New<Map<wire::Distance, Ptr<wire::PlayerCarRecords>>>();
  for (wire::Distance d : {wire::Distance::DISTANCE_1, wire::Distance::DISTANCE_1_2,
                           wire::Distance::DISTANCE_1_4, wire::Distance::DISTANCE_1_8}) {
    auto best = New<wire::PlayerCarRecords>();
    const bool known = stockTimes && stockTimes->Contains(d) && stockTimes->Get(d) > 0;
    best->SetBestTime(known ? stockTimes->Get(d) : 12300);
    best->SetTopSpeed(123000);
    records->Set(d, best);
  }
  car->SetRecords(records);
  return car;
}

Ptr<::PlayerCar> OfflineModeManager::CreatePlayerCar(const Ptr<Cars::Car>& stockCar) {
  auto car = New<::PlayerCar>(CreateThriftPlayerCar(stockCar), settings->Cars());
  car->SetEvents(CreateEvents());
  return car;
}

Ptr<::PlayerCar> OfflineModeManager::CreatePlayerCar(int32_t carId,
                                                     const std::string& customBuildId) {
  Ptr<Cars::Car> stock = settings->Cars()->Item(carId);
  if (!stock) Log::Error("Can't find stock car with id: " + std::to_string(carId));
  auto car = CreatePlayerCar(stock);
  if (customBuildId.empty()) return car;
  const auto& builds = stock && stock->Thrift() ? stock->Thrift()->CustomBuilds() : nullptr;
  if (!builds || builds->Count() == 0) {
    Log::Error(
        "Stock car: " + std::to_string(carId) +
        " doesn't have custom builds, but we are looking for customBuildId: " + customBuildId);
    return car;
  }
  for (const auto& build : *builds) {
    if (!build || build->Id() != customBuildId) continue;
    car->SetCustomization(build->Customization());
    if (build->CarDetails()) car->SetDetails(build->CarDetails());
    return car;
  }
  Log::Error("Can't find custom build: " + customBuildId + ", for car: " + std::to_string(carId));
  return car;
}

Ptr<Set<Ptr<wire::Achievement>>> OfflineModeManager::CreateAchievements() {
  auto set = New<Set<Ptr<wire::Achievement>>>();
  for (auto [value, progress] : {std::pair{1, 66}, std::pair{5, 10}, std::pair{7, 90}}) {
    auto a = New<wire::Achievement>();
    a->SetType(wire::AchievementType::CAR_FIRST_OF_BRAND);
    a->SetValue(value);
    a->SetProgress(progress);
    a->SetMaxProgress(100);
    set->Add(a);
  }
  auto garage = New<wire::Achievement>();
  garage->SetType(wire::AchievementType::CAR_FIRST_IN_GARAGE);
  set->Add(garage);
  return set;
}

Ptr<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>> OfflineModeManager::CreateCrew() {
  auto crew = New<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>>();
  for (auto s : {wire::CrewSpeciality::MECHANIC, wire::CrewSpeciality::MANAGER,
                 wire::CrewSpeciality::PROMOTER, wire::CrewSpeciality::RACER}) {
    crew->Set(s, CreateCrewMember(s));
  }
  return crew;
}

Ptr<wire::CrewMember> OfflineModeManager::CreateCrewMember(wire::CrewSpeciality speciality) {
  auto member = New<wire::CrewMember>();
  member->SetSpeciality(speciality);
  member->SetCooldownInSeconds(9999);
  member->SetLastUseTime(static_cast<int32_t>(LocalTimestampNow()));
  if (speciality == wire::CrewSpeciality::RACER) {
    // Each work keeps its own record: its car, time and rest are its own.
    auto works = New<Map<wire::CrewRacerWorkType, Ptr<wire::CrewRacerWork>>>();
    for (auto type : {wire::CrewRacerWorkType::RACE_ONE, wire::CrewRacerWorkType::RACE_TWO}) {
      auto work = New<wire::CrewRacerWork>();
      work->SetFavoriteClass(wire::CarClassTierCode::sB1);
      works->Set(type, work);
    }
    auto racer = New<wire::CrewRacer>();
    racer->SetWorks(works);
    member->SetRacerDetails(racer);
  }
  return member;
}

void OfflineModeManager::LoadDriftReplayThrift(wire::RaceTrack track) {
  const std::string name(wire::EnumName(track));
  auto tools = DependencyInjector::Resolve<SystemTools>();
  auto scene = tools->LoadThriftFromResources<wire::DriftScene>(name + "-Scene-Performance");
  if (!scene) throw std::invalid_argument("scene empty " + name);
  settings->DriftConfig = OfflineDriftManager::CreateDriftConfig(scene);
  auto bonusPoints = OfflineDriftManager::PrepareBonusPoints(scene);
  auto replay =
      tools->LoadThriftFromResources<wire::DriftReplayRaceData>(name + "-Replay-Performance");
  if (!replay) throw std::invalid_argument("replay empty " + name);
  auto realtime = DependencyInjector::Resolve<DriftRealtimeGameManager>();
  if (auto* offline = dynamic_cast<OfflineDriftRealtimeGameManager*>(realtime.get()))
    offline->SetReplayDriftRaceData(replay, bonusPoints);
}

wire::Bytes OfflineModeManager::CreateUnlockableContent() {
  return wire::Bytes(std::vector<uint8_t>(8, 0xFF));
}

namespace {

// The active profile's crew, made when the profile has none.
Ptr<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>> ActiveCrew(Settings* settings) {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->Thrift()) return nullptr;
  auto crew = profile->Thrift()->Crew();
  if (!crew) {
    crew = New<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>>();
    profile->Thrift()->SetCrew(crew);
  }
  return crew;
}

Ptr<wire::CrewRacerWork> RacerWork(wire::CarClassTierCode favourite) {
  auto work = New<wire::CrewRacerWork>();
  work->SetFavoriteClass(favourite);
  work->SetWorkTimeInSeconds(5);
  return work;
}

void PutMechanic(Settings* settings, Ptr<wire::CrewMember> mechanic) {
  auto crew = ActiveCrew(settings);
  if (!crew) return;
  crew->Set(wire::CrewSpeciality::MECHANIC, std::move(mechanic));
  if (DependencyInjector::Has<MechanicManager>())
    DependencyInjector::Resolve<MechanicManager>()->CacheMechanic();
}

}  // namespace

void OfflineModeManager::InitCrewMemberRacer() {
  auto crew = ActiveCrew(settings.ptr().get());
  if (!crew) return;
  auto works = New<Map<wire::CrewRacerWorkType, Ptr<wire::CrewRacerWork>>>();
  works->Set(wire::CrewRacerWorkType::RACE_ONE, RacerWork(wire::CarClassTierCode::rA));
  works->Set(wire::CrewRacerWorkType::RACE_TWO, RacerWork(wire::CarClassTierCode::sC));
  auto racer = New<wire::CrewRacer>();
  racer->SetWorks(works);
  auto member = New<wire::CrewMember>();
  member->SetSpeciality(wire::CrewSpeciality::RACER);
  member->SetRacerDetails(racer);
  crew->Set(wire::CrewSpeciality::RACER, member);
}

void OfflineModeManager::AvailableMechanic() {
  auto mechanic = New<wire::CrewMember>();
  mechanic->SetSpeciality(wire::CrewSpeciality::MECHANIC);
  mechanic->SetLastUseTime(0);
  PutMechanic(settings.ptr().get(), mechanic);
}

void OfflineModeManager::CooldownMechanic(int32_t seconds) {
  auto mechanic = New<wire::CrewMember>();
  mechanic->SetSpeciality(wire::CrewSpeciality::MECHANIC);
  mechanic->SetLastUseTime(static_cast<int32_t>(LocalTimestampNow()));
  mechanic->SetCooldownInSeconds(seconds);
  PutMechanic(settings.ptr().get(), mechanic);
  if (auto* offline = dynamic_cast<OfflineSettings*>(settings.ptr().get())) {
    auto price = New<wire::Price>();
    price->SetPremiumAmount(10);
    offline->AddPrice(wire::network_crewConstants::CREW_MECHANIC_SPEED_UP_ONE_HOUR_PRICE_ID, price);
  }
}

Ptr<List<Ptr<wire::PurchasePrizeBox>>> OfflineModeManager::CreatePrizeBoxes() {
  auto boxes = New<List<Ptr<wire::PurchasePrizeBox>>>();
  const std::tuple<const char*, wire::PrizeBoxType, int32_t> kBoxes[] = {
      {"0", wire::PrizeBoxType::BASIC, 10},
      {"1", wire::PrizeBoxType::PRO, 50},
      {"2", wire::PrizeBoxType::ELITE, 100}};
  for (const auto& [id, type, premium] : kBoxes) {
    auto box = New<wire::PurchasePrizeBox>();
    box->SetId(id);
    box->SetType(type);
    box->SetPrice(Funds(0, premium));
    boxes->Add(box);
  }
  return boxes;
}

Ptr<List<Ptr<wire::PurchaseProduct>>> OfflineModeManager::CreateProducts() {
  auto products = New<List<Ptr<wire::PurchaseProduct>>>();
  std::vector<Ptr<Cars::Car>> cars = settings->Cars()->Active();
  if (cars.empty()) return products;
  auto car = New<wire::PrizeCar>();
  car->SetCarId(cars.back()->Id());
  auto prize = New<wire::Prize>();
  prize->SetPrizeCars(New<List<Ptr<wire::PrizeCar>>>());
  prize->PrizeCars()->Add(car);
  prize->SetPremiumFunds(200);
  auto offer = New<wire::PurchaseProduct>();
  offer->SetId("stv.careeroffer2");
  offer->SetSku("stv.careeroffer2");
  offer->SetPriceInDollars(4990);
  offer->SetPrizeDiscountPercent(50000);
  offer->SetVipPoints(50);
  offer->SetPrize(prize);
  products->Add(offer);
  // The premium store's packs and the licence unlock, priced as the phone's store would.
  struct Pack {
    const char* id;
    wire::CurrencyType currency;
    int32_t base, bonus, dollars;
    wire::PurchaseProductBadge badge;
    bool special;
  };
  const Pack packs[] = {
      {"stv.gold.starter", wire::CurrencyType::GOLD, 80, 0, 990, wire::PurchaseProductBadge::NONE,
       false},
      {"stv.gold.bag", wire::CurrencyType::GOLD, 500, 50, 4990,
       wire::PurchaseProductBadge::MOST_POPULAR, false},
      {"stv.gold.champion", wire::CurrencyType::GOLD, 1200, 300, 9990,
       wire::PurchaseProductBadge::BEST_VALUE, false},
      {"stv.cash.starter", wire::CurrencyType::CASH, 20000, 0, 990,
       wire::PurchaseProductBadge::NONE, false},
      {"stv.cash.case", wire::CurrencyType::CASH, 120000, 20000, 4990,
       wire::PurchaseProductBadge::MOST_POPULAR, false},
  };
  for (const Pack& pack : packs) {
    auto product = New<wire::PurchaseProduct>();
    product->SetId(pack.id);
    product->SetSku(pack.id);
    product->SetCurrencyType(pack.currency);
    product->SetBaseAmount(pack.base);
    if (pack.bonus) product->SetBonusAmount(pack.bonus);
    product->SetPriceInDollars(pack.dollars);
    product->SetBadge(pack.badge);
    product->SetVipPoints(pack.dollars / 100);
    products->Add(product);
  }
  auto licences = New<wire::PurchaseProduct>();
  licences->SetId("stv.all_licenses");
  licences->SetSku("stv.all_licenses");
  licences->SetPriceInDollars(2990);
  licences->SetUniqueGoodType(wire::UniqueGoodType::ACCESS_ALL_LICENSES);
  products->Add(licences);
  auto storage = New<wire::PurchaseProduct>();
  storage->SetId("stv.extended_storage");
  storage->SetSku("stv.extended_storage");
  storage->SetPriceInDollars(1990);
  storage->SetUniqueGoodType(wire::UniqueGoodType::EXTENDED_STORAGE);
  products->Add(storage);
  // The gold passes: premium funds each day for a month, a year or for good.
  struct Pass {
    const char* id;
    wire::SubscriptionSubType subType;
    int32_t days, perDay, dollars;
  };
  const Pass passes[] = {
      {"stv.gold.month.pass", wire::SubscriptionSubType::GOLD_PASS_MONTH, 30, 20, 4990},
      {"stv.gold.year.pass", wire::SubscriptionSubType::GOLD_PASS_YEAR, 365, 25, 39990},
      {"stv.gold.lifetime.pass", wire::SubscriptionSubType::GOLD_PASS_LIFETIME, 0, 30, 99990},
  };
  for (const Pass& pass : passes) {
    auto product = New<wire::PurchaseProduct>();
    product->SetId(pass.id);
    product->SetSku(pass.id);
    product->SetSubscriptionType(wire::SubscriptionType::GOLD_PASS);
    product->SetSubscriptionSubType(pass.subType);
    if (pass.days) product->SetSubscriptionTerm(pass.days);
    product->SetTotalAmount(pass.perDay);
    product->SetPriceInDollars(pass.dollars);
    product->SetVipPoints(pass.dollars / 100);
    products->Add(product);
  }
  // The investment plans: gold at once, then gold each day of the plan's term.
  struct Plan {
    const char* id;
    wire::SubscriptionTypeV2 type;
    int32_t atOnce, perDay, days, dollars;
  };
  const Plan plans[] = {
      {"stv.invest.month", wire::SubscriptionTypeV2::MONTHLY, 100, 20, 30, 4990},
      {"stv.invest.quarter", wire::SubscriptionTypeV2::QUARTERLY, 400, 25, 90, 11990},
      {"stv.invest.year", wire::SubscriptionTypeV2::YEARLY, 2000, 30, 365, 39990},
  };
  for (const Plan& plan : plans) {
    auto product = New<wire::PurchaseProduct>();
    product->SetId(plan.id);
    product->SetSku(plan.id);
    product->SetSubscriptionTypeV2(plan.type);
    product->SetBonusAmount(plan.atOnce);
    product->SetBaseAmount(plan.perDay);
    product->SetSubscriptionTerm(plan.days);
    const int32_t total = plan.atOnce + plan.perDay * plan.days;
    product->SetTotalSubscriptionAmount(total);
    // Against the premium store's best pack, 1,500 gold for $99.90.
    product->SetTotalSubscriptionProfit(total - plan.dollars * 1500 / 99990);
    product->SetPriceInDollars(plan.dollars);
    products->Add(product);
  }
  return products;
}

Ptr<Map<wire::GiftType, Ptr<wire::Gift>>> OfflineModeManager::CreateGifts(
    const std::vector<std::pair<wire::GiftType, int32_t>>& delaysInSeconds) {
  auto gifts = New<Map<wire::GiftType, Ptr<wire::Gift>>>();
  int64_t now = settings->CurrentServerTimestamp();
  for (const auto& [type, delay] : delaysInSeconds) {
    auto gift = New<wire::Gift>();
    gift->SetType(type);
    gift->SetOpenTime(static_cast<int32_t>(now + delay));
    gifts->Set(type, gift);
  }
  return gifts;
}
