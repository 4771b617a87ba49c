#include "offline/offline_mode_manager.h"
#include "offline/garage/offline_garage_builders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "car_scene/car_factory.h"
#include "career/career_tiles.h"
#include "cars/car_asset_manager.h"
#include "content/cars/car_table.h"
#include "core/device/system_tools.h"
#include "core/extensions/base_types_extensions.h"
#include "core/log.h"
#include "core/settings/player_prefs.h"
#include "core/time/device_clock.h"
#include "core/time/time_manager.h"
#include "engine/render/texture.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/resources.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "firstrun/login_manager.h"
#include "firstrun/player_manager.h"
#include "lobby/lobby_requests_manager.h"
#include "offline/garage/offline_car_data.h"
#include "offline/garage/offline_car_factory.h"
#include "offline/offline_lobby_requests_manager.h"
#include "offline/offline_login_manager.h"
#include "offline/offline_player_manager.h"
#include "offline/offline_settings.h"
#include "offline/offline_system_tools.h"
#include "offline/offline_time_manager.h"
#include "offline/offline_world.h"
#include "offline/races/offline_race_builders.h"
#include "platform/data_folders.h"
#include "platform/preference_store.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/vip/vip_manager.h"
#include "tutorial/played_tutorials.h"
#include "tutorial/tutorial_restrictions.h"
#include "tutorial/tutorials_manager.h"
#include "ui/text/localization.h"
#include "wire/Car.h"
#include "wire/CarClassTier.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarDetails.h"
#include "wire/CarSeries.h"
#include "wire/CarSeriesData.h"
#include "wire/CarSeriesRace.h"
#include "wire/CarSeriesSet.h"
#include "wire/CarSeriesSets.h"
#include "wire/CarShopStats.h"
#include "wire/Career.h"
#include "wire/CareerRaceInfo.h"
#include "wire/CareerStageInfo.h"
#include "wire/Customization.h"
#include "wire/Distance.h"
#include "wire/Event.h"
#include "wire/EventRestrictions.h"
#include "wire/License.h"
#include "wire/LobbySyncResponse.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/Profile.h"
#include "wire/RaceTrack.h"
#include "wire/RatingLadder.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"
#include "wire/UpdateProfileRequest.h"
#include "wire/WinRatio.h"

namespace fs = std::filesystem;

namespace {

// A data folder of its own and a clean injector for every test.
class OfflineModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/strevo-offline-XXXXXX";
    folder_ = mkdtemp(pattern);
    platform::SetCurrentFolders({folder_, folder_ / "cache"});
    DependencyInjector::ClearCache();
    manager_ = DependencyInjector::Resolve<OfflineModeManager>();
  }
  void TearDown() override {
    DependencyInjector::ClearCache();
    Settings::Loader().Drain(std::chrono::seconds(5));
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  Ptr<Settings> Root() { return DependencyInjector::Resolve<Settings>(); }
  void Enter() { manager_->EnableOfflineMode(std::nullopt, wire::CustomizationVariant::S); }

  fs::path folder_;
  Ptr<OfflineModeManager> manager_;
};

TEST_F(OfflineModeTest, EntryBuildsOneStockCarAndTheOfflinePlayer) {
  Enter();
  auto settings = Root();
  ASSERT_TRUE(dynamic_cast<OfflineSettings*>(settings.get()));
  ASSERT_EQ(settings->Cars()->Count(), 1);
  auto stock = settings->Cars()->Item(0);
  ASSERT_TRUE(stock);
  EXPECT_EQ(stock->AssetName(), "alfa_gt_v6");
  EXPECT_EQ(stock->BrandId(), 1);
  EXPECT_TRUE(stock->Thrift()->Details()) << "the race needs the car's physics";

  auto profile = settings->Profile();
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->Id(), -1);
  EXPECT_EQ(profile->Username(), "OFFLINEPLAYER");
  ASSERT_EQ(profile->PlayerCars->Count(), 1);
  auto car = profile->PlayerCars->CurrentCar();
  EXPECT_EQ(car->CarId(), 0);
  EXPECT_EQ(car->Id(), -2);
  EXPECT_EQ(profile->Thrift()->PlayerCarLikes()->Get(car->Id()), 2);
  auto ratio = profile->Thrift()->PlayerCarWinRatios()->Get(car->Id());
  ASSERT_TRUE(ratio);
  EXPECT_EQ(ratio->WonRaces(), 0) << "a new player has raced no car yet";
  EXPECT_EQ(ratio->TotalRaces(), 0);
  // Every feature is unlocked but the drift events and suspension tuning.
  for (int32_t value : BaseTypesExtensions::DeclaredValues<wire::UnlockableContent>()) {
    const auto content = static_cast<wire::UnlockableContent>(value);
    const bool offlineLacks = content == wire::UnlockableContent::EVENT_GROUP_DRIFT ||
                              content == wire::UnlockableContent::SUSPENSION_TUNING;
    EXPECT_EQ(profile->Locks().IsUnlocked(content), !offlineLacks) << value;
    EXPECT_EQ(Locks(profile->Thrift()->UnlockedContent()).IsUnlocked(content), !offlineLacks);
  }
  EXPECT_EQ(profile->Thrift()->Crew()->Count(), 4);
  EXPECT_EQ(profile->Thrift()->Achievements()->Count(), 4);
  // The event list was refilled for the offline player's car.
  EXPECT_GT(DependencyInjector::Resolve<GameEventManager>()->EventsList()->Count(), 0);
}

TEST_F(OfflineModeTest, TheOfflinePlayerHasACareerALadderAndCarSeries) {
  Enter();
  auto profile = Root()->Profile();
  const auto& career = profile->Career;
  ASSERT_TRUE(career);
  EXPECT_EQ(career->CurrentStageNr(), 0);
  EXPECT_EQ(career->CurrentRaceNr(), 0);
  EXPECT_EQ(career->StagesCount(), 9);
  ASSERT_EQ(career->UncompletedStages()->Count(), 8);
  const auto& first = career->CurrentStage();
  ASSERT_EQ(first->Races()->Count(), 10);
  EXPECT_EQ(first->Restrictions()->PlayerLicense(), wire::License::LICENSE_2);
  // Stage 0 admits the street compact class only; stage 1 the street racers.
  ASSERT_EQ(first->Restrictions()->CarClassTiers()->Count(), 1);
  EXPECT_EQ((*first->Restrictions()->CarClassTiers()->begin())->CarClass(),
            wire::CarClass::COMPACT_SPORTS);
  EXPECT_EQ(
      (*(*career->UncompletedStages())[0]->Restrictions()->CarClassTiers()->begin())->CarClass(),
      wire::CarClass::STREET_RACER);
  const auto& race = (*first->Races())[0];
  EXPECT_EQ(race->RaceTrack(), wire::RaceTrack::AmsterdamNight);
  EXPECT_EQ(race->Award()->Funds(), 100);
  EXPECT_EQ(race->Opponent()->Distance(), wire::Distance::DISTANCE_1_4);
  EXPECT_EQ(race->Opponent()->Opponent()->Name(), "Opponent Racer");
  EXPECT_EQ(race->Opponent()->OpponentCar()->CarId(), Root()->Cars()->Item(0)->Id());

  const auto& ladder = profile->RatingLadder;
  ASSERT_TRUE(ladder);
  std::vector<wire::Distance> distances;
  for (const auto& [d, opponent] : *ladder->Opponents()) distances.push_back(d);
  EXPECT_EQ(distances, (std::vector<wire::Distance>{
                           wire::Distance::DISTANCE_1_8, wire::Distance::DISTANCE_1_4,
                           wire::Distance::DISTANCE_1_2, wire::Distance::DISTANCE_1}));
  EXPECT_EQ(ladder->Award()->Consumables()->Count(), 8);

  const auto& sets = profile->CarSeriesData->CarSeriesSets()->Sets();
  ASSERT_EQ(sets->Count(), 2);
  const auto& series = (*sets)[0]->Series();
  ASSERT_EQ(series->Count(), 10);
  for (const auto& serie : *series) {
    ASSERT_EQ(serie->Races()->Count(), 30);
    // A race pays no more than its tile can show.
    for (const auto& race : *serie->Races())
      EXPECT_LE(PrizeExtention::ExtractPrizes(race->Award(), nullptr)->Count(),
                CareerRaceTile::MAX_NUMBER_OF_REWARDS);
  }
  // The last series is of a level beyond the ladder: it admits every class.
  EXPECT_EQ((*series)[9]->Restrictions()->CarClassTiers()->Count(), 0);
  EXPECT_EQ((*(*series)[0]->Races())[0]->RaceTrack(), wire::RaceTrack::AmsterdamDay);

  // The rims that online play unlocks by a visit, and the drift tutorial, are given.
  ASSERT_TRUE(profile->CrossSessionData);
  EXPECT_TRUE(profile->CrossSessionData->TECRimsUnlocked());
  EXPECT_TRUE(profile->CrossSessionData->DriftTutorialShown());
}

TEST_F(OfflineModeTest, ACarOfACustomBuildWearsItsLookAndPhysics) {
  Enter();
  auto stock = Root()->Cars()->Item(0);
  ASSERT_TRUE(stock);
  auto build = New<wire::CarCustomBuild>();
  build->SetId("street");
  build->SetCustomization(New<wire::Customization>());
  build->SetCarDetails(New<wire::CarDetails>());
  stock->Thrift()->SetCustomBuilds(New<List<Ptr<wire::CarCustomBuild>>>());
  stock->Thrift()->CustomBuilds()->Add(build);

  auto dressed =
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(stock->Id(), "street");
  EXPECT_EQ(dressed->Customization(), build->Customization());
  EXPECT_EQ(dressed->Details(), build->CarDetails());
  // Build ids compare exactly: another id leaves the car as it comes.
  auto plain =
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(stock->Id(), "Street");
  EXPECT_NE(plain->Customization(), build->Customization());
  EXPECT_NE(plain->Details(), build->CarDetails());
}

TEST_F(OfflineModeTest, IdsCountDownAndRestartAtEveryEntry) {
  Enter();
  // Entry took 0 (stock car), -1 (profile), -2 (player car), -3 to -22 (its event of each of
  // the 20 event types) and -23 to -46 (the 24 items of the starting storage).
  EXPECT_EQ(DependencyInjector::Resolve<OfflineWorld>()->NextId(), -47);
  EXPECT_EQ(DependencyInjector::Resolve<OfflineWorld>()->NextId(), -48);
  EXPECT_EQ(DependencyInjector::Resolve<OfflineWorld>()->NextId(), -49);
  auto first = Root();
  Enter();
  EXPECT_NE(Root().get(), first.get()) << "every entry builds a new world";
  EXPECT_EQ(Root()->Profile()->Id(), -1);
  EXPECT_EQ(DependencyInjector::Resolve<OfflineWorld>()->NextId(), -47);
}

TEST_F(OfflineModeTest, EveryEntryHandsTheFamiliesANewWorldThatFollowsItsSettingsRoot) {
  Enter();
  Ptr<OfflineWorld> first = DependencyInjector::Resolve<OfflineWorld>();
  EXPECT_EQ(first->settings.get(), Root().get());
  EXPECT_EQ(first->CarsWhitelist(), manager_->CarsWhitelist());
  EXPECT_FALSE(first->PlayedWorld());
  // Entry drew the ids of the records it built (0 to -46) from this world's counter.
  EXPECT_EQ(first->NextId(), -47);

  Enter();
  Ptr<OfflineWorld> second = DependencyInjector::Resolve<OfflineWorld>();
  EXPECT_NE(second.get(), first.get());
  EXPECT_EQ(DependencyInjector::Resolve<OfflineRaceBuilders>()
                ->CreateThriftEvent(wire::EventType::CAREER)
                ->Id(),
            -47)
      << "a family takes its ids from the new world";

  // A root put in later, as a first start has it, is the one the families fill.
  DependencyInjector::ReplaceComponent<Settings>(New<OfflineSettings>(Root().get()));
  ASSERT_EQ(Root()->Cars()->Count(), 0);
  EXPECT_EQ(second->settings.get(), Root().get());
  DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateOpponentCar(nullptr);
  EXPECT_EQ(Root()->Cars()->Count(), static_cast<int32_t>(manager_->CarsWhitelist().size()));
}

TEST_F(OfflineModeTest, EntryReplacesTheServerFacingServices) {
  auto online = DependencyInjector::Resolve<PlayerManager>();
  Enter();
  EXPECT_TRUE(dynamic_cast<OfflineTimeManager*>(DependencyInjector::Resolve<TimeManager>().get()));
  EXPECT_TRUE(
      dynamic_cast<OfflinePlayerManager*>(DependencyInjector::Resolve<PlayerManager>().get()));
  EXPECT_TRUE(
      dynamic_cast<OfflineLoginManager*>(DependencyInjector::Resolve<LoginManager>().get()));
  EXPECT_TRUE(dynamic_cast<OfflineSystemTools*>(DependencyInjector::Resolve<SystemTools>().get()));
  // The settings page shows the build's version, not a blank one.
  EXPECT_EQ(DependencyInjector::Resolve<SystemTools>()->GetVersionName(), STREVO_VERSION);
  EXPECT_EQ(DependencyInjector::Resolve<SystemTools>()->GetVersionCode(), 100);
  EXPECT_TRUE(dynamic_cast<OfflineCarFactory*>(DependencyInjector::Resolve<CarFactory>().get()));
  EXPECT_TRUE(dynamic_cast<OfflineCarFactory::OfflineCarAssembly*>(
      DependencyInjector::Resolve<CarFactory>()->Car().get()));
  // Services injected before entry now reach the offline root.
  EXPECT_EQ(DependencyInjector::Resolve<LoginManager>()->settings.ptr().get(), Root().get());
  EXPECT_NE(online.get(), DependencyInjector::Resolve<PlayerManager>().get());
}

TEST_F(OfflineModeTest, EmptiedCatalogueIsRefilledFromTheWhitelistInOrder) {
  manager_->EnableOfflineMode(std::vector<std::string>{"golf_gti", "bmw_m4"},
                              wire::CustomizationVariant::S);
  EXPECT_EQ(Root()->Cars()->Item(0)->AssetName(), "golf_gti");
  Root()->Cars()->Clear();
  auto car = DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(nullptr);
  auto all = Root()->Cars()->All();
  ASSERT_EQ(all.size(), 2u);
  // Ids count down, so the second whitelisted car has the lower id.
  EXPECT_EQ(all[1]->AssetName(), "golf_gti");
  EXPECT_EQ(all[0]->AssetName(), "bmw_m4");
  EXPECT_EQ(car->StockCar()->AssetName(), "golf_gti");
  // The car of a game played comes with one event of each type but the team tournament, which
  // its team registers for first.
  ASSERT_EQ(car->Events().size(), 19u);
  EXPECT_TRUE(car->FindEventByType(wire::EventType::TRAINING));
  EXPECT_FALSE(car->FindEventByType(wire::EventType::TEAM_TOURNAMENT));
  // The whitelist stays with the manager for the next entry.
  Enter();
  EXPECT_EQ(Root()->Cars()->Item(0)->AssetName(), "golf_gti");
}

// A game played without a server runs the VIP club, with the player on no level and without
// VIP time, so that the club's tile opens its levels; a test's world keeps the club off.
// The car of a tests' world holds a running team tournament: it is the offline teams' first
// team event, so it is named by that event's class and not by missing restrictions.
TEST_F(OfflineModeTest, ATestsWorldsTeamTournamentIsNamedByItsTeamEventsClass) {
  Enter();
  auto events = DependencyInjector::Resolve<GameEventManager>();
  Ptr<GameEventModel> data =
      events->EventsList()->GetGameEventData(wire::EventType::TEAM_TOURNAMENT, true);
  auto* model = dynamic_cast<GameTeamEventModel*>(data.get());
  ASSERT_TRUE(model && !model->IsFake && model->TeamEvent);
  const std::string& name = model->TeamEvent->Name;
  EXPECT_EQ(name.substr(0, name.find('\n')), Localize("labelTeamEventHotHatch")) << name;
  const auto& classes = model->TeamEvent->RequireClasses;
  ASSERT_TRUE(classes && classes->Count() == 1);
  EXPECT_EQ((*classes)[0]->CarClass(), wire::CarClass::COMPACT_SPORTS);
  EXPECT_EQ((*classes)[0]->Tier(), wire::Tier::STREET);
  EXPECT_EQ(model->TeamEvent->RequireCarId, 0);
}

TEST_F(OfflineModeTest, APlayedGameRunsTheVipClubFromNoLevelAndATestsWorldDoesNot) {
  Enter();
  EXPECT_FALSE(DependencyInjector::Resolve<VipManager>()->IsVipConfigActive());
  manager_->EnableOfflineMode(std::vector<std::string>{"golf_gti", "bmw_m4"},
                              wire::CustomizationVariant::S);
  auto vip = DependencyInjector::Resolve<VipManager>();
  EXPECT_TRUE(vip->IsVipConfigActive());
  EXPECT_TRUE(vip->HasVipProfile());
  EXPECT_EQ(vip->CurrentVipLevel(), 0);
  EXPECT_EQ(vip->CurrentVipPoints(), 0);
  EXPECT_FALSE(vip->IsVipStatusActive());
  EXPECT_TRUE(vip->IsVipStatusPurchaseActive());
  EXPECT_EQ(vip->VipConfigLevelsCount(), 6);
  Enter();
  EXPECT_FALSE(DependencyInjector::Resolve<VipManager>()->IsVipConfigActive());
}

// A new offline player registers with this client's version, as a new player of the server
// does, so the first tutorials are his to play; a test's player has played them unless the
// test gives him a version.
TEST_F(OfflineModeTest, ANewPlayerMeetsTheTutorialsAndATestsPlayerHasPlayedThem) {
  for (const bool played : {false, true}) {
    OfflineModeManager::NewPlayersHavePlayedTheTutorials = played;
    manager_->EnableOfflineMode(std::vector<std::string>{"golf_gti", "bmw_m4"},
                                wire::CustomizationVariant::S);
    const Ptr<Profile>& profile = Root()->Profile();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->Thrift()->HasRegistrationClientVersion(), !played);
    if (!played) EXPECT_EQ(profile->RegistrationClientVersion(), STREVO_VERSION);
    TutorialRestrictions restrictions(Root());
    for (auto type : {wire::TutorialType::FIRST_CAREER_RACE, wire::TutorialType::CAR_SERIES})
      EXPECT_EQ(restrictions.IsCompleted(type), played) << static_cast<int>(type);
  }
  OfflineModeManager::NewPlayersHavePlayedTheTutorials = true;
}

// A new offline player in the game's own cars meets the garage's tutorials in their order: the
// first upgrade once the car series tutorial is played, and the crew racer while he owns a car
// that the first career stage does not race.
TEST_F(OfflineModeTest, ANewPlayerMeetsTheFirstUpgradeAfterTheCarSeriesAndTheCrewRacer) {
  using TT = wire::TutorialType;
  OfflineModeManager::NewPlayersHavePlayedTheTutorials = false;
  std::vector<std::string> cars{OfflineModeManager::LOBBY_TEST_CAR};
  for (const auto& name : OfflineModeManager::StockCarsForTesting()) cars.push_back(name);
  manager_->EnableOfflineMode(cars, wire::CustomizationVariant::S);
  OfflineModeManager::NewPlayersHavePlayedTheTutorials = true;
  const Ptr<Profile>& profile = Root()->Profile();
  ASSERT_TRUE(profile);
  TutorialRestrictions restrictions(Root());
  auto complete = [&](TT type) {
    wire::Bytes bits = profile->Thrift()->CompletedTutorials();
    const auto bit = static_cast<size_t>(type);
    if (bits.size() <= bit / 8) bits.resize(bit / 8 + 1, 0);
    bits[bit / 8] = static_cast<uint8_t>(bits[bit / 8] | (1u << (bit % 8)));
    profile->Thrift()->SetCompletedTutorials(bits);
    restrictions.UpdateRestrictions();
  };
  EXPECT_TRUE(restrictions.IsAvailable(nullptr, TT::CAR_SERIES));
  EXPECT_FALSE(restrictions.IsAvailable(nullptr, TT::UPGRADE_CAR));
  EXPECT_TRUE(restrictions.IsAvailable(nullptr, TT::RACER));
  complete(TT::CAR_SERIES);
  EXPECT_TRUE(restrictions.IsAvailable(nullptr, TT::UPGRADE_CAR));
  complete(TT::UPGRADE_CAR);
  EXPECT_FALSE(restrictions.IsAvailable(nullptr, TT::UPGRADE_CAR));
  EXPECT_TRUE(restrictions.IsAvailable(nullptr, TT::RACER));
}

// The offline game keeps nothing of a run but the tutorials played: one played stays played
// when the game starts again, on the device that played it; the others are still to come.
TEST_F(OfflineModeTest, APlayedTutorialStaysPlayedWhenTheOfflineGameStartsAgain) {
  using TT = wire::TutorialType;
  struct Played {
    ~Played() { OfflineModeManager::NewPlayersHavePlayedTheTutorials = true; }
  } restore;
  OfflineModeManager::NewPlayersHavePlayedTheTutorials = false;
  std::vector<std::string> cars{OfflineModeManager::LOBBY_TEST_CAR};
  for (const auto& name : OfflineModeManager::StockCarsForTesting()) cars.push_back(name);
  manager_->EnableOfflineMode(cars, wire::CustomizationVariant::S);
  EXPECT_TRUE(PlayedTutorials::Stored().empty()) << "a test starts with a store of its own";
  auto tutorials = DependencyInjector::Resolve<TutorialsManager>();
  ASSERT_FALSE(tutorials->IsTutorialCompleted(TT::CAR_SERIES));
  bool reported = false;
  tutorials->EndTutorial(TT::CAR_SERIES, {{manager_.get(), [&] { reported = true; }}});
  EXPECT_TRUE(reported);
  EXPECT_TRUE(tutorials->IsTutorialCompleted(TT::CAR_SERIES));
  // A new start: the store read again from its file, a new offline world and player.
  const std::filesystem::path file = PlayerPrefs::Store().File();
  PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(file));
  DependencyInjector::ClearCache();
  manager_ = DependencyInjector::Resolve<OfflineModeManager>();
  manager_->EnableOfflineMode(cars, wire::CustomizationVariant::S);
  TutorialRestrictions restrictions(Root());
  EXPECT_TRUE(restrictions.IsCompleted(TT::CAR_SERIES));
  EXPECT_FALSE(restrictions.IsCompleted(TT::UPGRADE_CAR));
  EXPECT_FALSE(restrictions.IsAvailable(nullptr, TT::CAR_SERIES));
  EXPECT_TRUE(DependencyInjector::Resolve<TutorialsManager>()->IsTutorialCompleted(TT::CAR_SERIES));
}

// The offline game keeps nothing, yet its cars' ids start again with every game: a picture that
// an earlier game drew of its car (painted blue, say) must not be shown for this game's car of
// the same id. A server's car, whose id is its own for good, keeps its picture.
TEST_F(OfflineModeTest, ANewGameShowsNoPictureThatAnEarlierGameDrewOfItsCars) {
  Enter();
  const int64_t car = Root()->Profile()->PlayerCars->CurrentCar()->Id();
  ASSERT_LE(car, 0);
  auto write = [](const std::string& name, int width, int height, uint8_t value) {
    const std::string path =
        CarAssetManager::ThumbnailFilePath(CarAssetManager::AppThumbhailsPath(), name, false);
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        << std::string(static_cast<size_t>(width) * height * 4, static_cast<char>(value));
    return path;
  };
  // What the earlier game left: its car's garage picture and its styled picture, a dealer car
  // it bought, and a server player's car drawn in an online game on this device.
  const std::string drawn =
      write(std::to_string(car), CarAssetManager::WIDTH, CarAssetManager::HEIGHT, 200);
  const std::string styled =
      write(CarAssetManager::StyledThumbnailName(car), CarAssetManager::MODEL_WIDTH,
            CarAssetManager::MODEL_HEIGHT, 200);
  const std::string bought =
      write(std::to_string(car - 138), CarAssetManager::WIDTH, CarAssetManager::HEIGHT, 200);
  const std::string online = write("5000", CarAssetManager::WIDTH, CarAssetManager::HEIGHT, 200);
  auto assets = DependencyInjector::Resolve<CarAssetManager>();
  ASSERT_EQ(assets->GetCurrentCarPicture(false)->GetPixel(5, 5).r, 200);

  Enter();
  ASSERT_EQ(Root()->Profile()->PlayerCars->CurrentCar()->Id(), car);
  Ptr<Texture2D> shown = assets->GetCurrentCarPicture(false);
  EXPECT_TRUE(!shown || shown->GetPixel(5, 5).r != 200) << "the earlier game's picture is shown";
  EXPECT_FALSE(fs::exists(drawn));
  EXPECT_FALSE(fs::exists(styled));
  EXPECT_FALSE(fs::exists(bought));
  EXPECT_TRUE(fs::exists(online));
}

TEST_F(OfflineModeTest, PricesAreNeverAbsent) {
  Enter();
  auto settings = Root();
  // Entry cleared the list; the first missing id brings the offline list back.
  auto recall = settings->GetPrice(2202);
  ASSERT_TRUE(recall);
  EXPECT_EQ(recall->PremiumAmount(), 1);
  EXPECT_EQ(settings->GetPrice(2105)->PremiumAmount(), 40);
  EXPECT_EQ(settings->GetPrice(3333)->PremiumAmount(), 1);
  auto hide = settings->GetPrice(2207);
  EXPECT_EQ(hide->Amount(), 100);
  EXPECT_EQ(hide->PremiumAmount(), 123);
  auto unknown = settings->GetPrice(987654);
  ASSERT_TRUE(unknown);
  EXPECT_FALSE(unknown->HasAmount());
  EXPECT_FALSE(unknown->HasPremiumAmount());
  // The default customization price holds id 1 of the car-entity list.
  auto customization = settings->GetCarEntityPrice(manager_->GetDefaultPrice());
  ASSERT_TRUE(customization);
  EXPECT_EQ(customization->Amount(), 1);
  // An id already listed keeps its price.
  auto offline = dynamic_cast<OfflineSettings*>(settings.get());
  auto other = New<wire::Price>();
  other->SetPremiumAmount(99);
  offline->AddPrice(2202, other);
  EXPECT_EQ(settings->GetPrice(2202)->PremiumAmount(), 1);
}

// The dealer's offline prices rise with the class and with the power: no car sells for less
// than a weaker one, whatever their classes (the lobby's strong street compact among them).
TEST_F(OfflineModeTest, AStrongerOfflineCarNeverSellsForLessThanAWeakerOne) {
  auto names = OfflineModeManager::StockCarsForTesting();
  names.push_back("strevo_falke_rs");
  manager_->EnableOfflineMode(names, wire::CustomizationVariant::S);
  auto settings = Root();
  struct Offer {
    std::string name;
    float kw;
    int32_t funds;
  };
  std::vector<Offer> offers;
  for (const Ptr<Cars::Car>& car : settings->Cars()->All()) {
    auto price = settings->GetCarEntityPrice(car->Thrift()->PriceId());
    ASSERT_TRUE(price && price->Amount() > 0) << car->AssetName();
    EXPECT_EQ(price->PremiumAmount(), price->Amount() / 50) << car->AssetName();
    offers.push_back(
        {car->AssetName(), car->Thrift()->ShopStats()->Power() / 1000.0f, price->Amount()});
  }
  ASSERT_GE(offers.size(), names.size());
  for (const Offer& a : offers)
    for (const Offer& b : offers)
      if (a.kw > b.kw * 1.05f)
        EXPECT_GE(a.funds, b.funds)
            << a.name << " (" << a.kw << " kW) against " << b.name << " (" << b.kw << " kW)";
}

// The played world's dealer: every car prints figures of its own, even where cars share an
// engine, and they are the figures of the details the race drives with.
TEST_F(OfflineModeTest, TheDealersCarsEachPrintFiguresOfTheirOwn) {
  std::vector<std::string> names{OfflineModeManager::LOBBY_TEST_CAR};
  for (const auto& name : OfflineModeManager::StockCarsForTesting()) names.push_back(name);
  manager_->EnableOfflineMode(names, wire::CustomizationVariant::S);
  struct Figures {
    std::string name;
    int32_t power, weight, t60, t14;
  };
  std::vector<Figures> cars;
  for (const Ptr<Cars::Car>& car : Root()->Cars()->All()) {
    const auto& stats = car->Thrift()->ShopStats();
    const auto& details = car->Thrift()->Details();
    ASSERT_TRUE(stats && details) << car->AssetName();
    EXPECT_EQ(stats->Weight(), std::lround(details->Mass() * 1000)) << car->AssetName();
    cars.push_back({car->AssetName(), stats->Power(), stats->Weight(), stats->Time60mphInMillis(),
                    stats->Time14mileInMillis()});
  }
  ASSERT_GT(cars.size(), 20u);
  for (size_t i = 0; i < cars.size(); ++i)
    for (size_t j = i + 1; j < cars.size(); ++j) {
      const Figures& a = cars[i];
      const Figures& b = cars[j];
      EXPECT_FALSE(a.power == b.power && a.weight == b.weight && a.t60 == b.t60 && a.t14 == b.t14)
          << a.name << " and " << b.name << " print the same figures";
    }
}

// The dealer and the garage name a car by its maker (which follows its id) and then its model,
// and the upgrades card shows its 0-60 mph time: an offline car's model names no maker of its
// own ("Arvik Hoshi Z86"), and the car carries the times the dealer shows.
TEST_F(OfflineModeTest, EveryOfflineCarIsNamedByItsModelAloneAndHasItsTimes) {
  auto names = OfflineModeManager::StockCarsForTesting();
  names.push_back("strevo_falke_rs");
  manager_->EnableOfflineMode(names, wire::CustomizationVariant::S);
  const std::map<std::string, std::string> models = {
      {"alfa_gt_v6", "GT6"},      {"bmw_m4", "R4 Coupe"},           {"subaru_brz", "Z86"},
      {"golf_gti", "Hatch 2.0T"}, {"subaru_sti_2011", "S11 Rally"}, {"strevo_falke_rs", "RS Nitro"},
  };
  for (const auto& [asset, model] : models) {
    Ptr<Cars::Car> car;
    for (const Ptr<Cars::Car>& each : Root()->Cars()->All())
      if (each->AssetName() == asset) car = each;
    ASSERT_TRUE(car) << asset;
    EXPECT_EQ(car->ModelName(), model) << asset;
    const auto& stats = car->Thrift()->ShopStats();
    EXPECT_GT(car->Thrift()->Time60mphInMillis(), 1000) << asset;
    EXPECT_EQ(car->Thrift()->Time60mphInMillis(), stats->Time60mphInMillis()) << asset;
    EXPECT_EQ(car->Thrift()->Time14mileInMillis(), stats->Time14mileInMillis()) << asset;
  }
}

// A test car with an engine of its own reads as its file describes it, whatever archetype it
// borrows its looks from; a catalogue car keeps the car table's name.
TEST_F(OfflineModeTest, ACarIsNamedByTheEngineItsFileDescribes) {
  auto names = OfflineModeManager::StockCarsForTesting();
  names.push_back("strevo_falke_rs");
  manager_->EnableOfflineMode(names, wire::CustomizationVariant::S);
  auto engineOf = [&](const std::string& asset) {
    for (const Ptr<Cars::Car>& each : Root()->Cars()->All())
      if (each->AssetName() == asset) return each->Thrift()->EngineName();
    return std::string("no such car");
  };
  EXPECT_EQ(engineOf("strevo_falke_rs"), "V8 Turbo");
  const CarContent::CarEntry* bmw = CarContent::FindCar("bmw_m4");
  ASSERT_NE(bmw, nullptr);
  EXPECT_EQ(engineOf("bmw_m4"), CarContent::EngineNameOf(*bmw));

  EXPECT_EQ(OfflineCarData::Parse("model: X\ncylinders: 4\n", "t").EngineName(), "I4");
  EXPECT_EQ(OfflineCarData::Parse("model: X\n", "t").EngineName(), "");
  for (const char* wrong : {"0", "2.5", "40", "eight"})
    EXPECT_THROW(OfflineCarData::Parse(std::string("model: X\ncylinders: ") + wrong, "t"),
                 DataError)
        << wrong;
}

TEST_F(OfflineModeTest, OfflinePlayWritesNoneOfTheOnlinePlayersFiles) {
  // An online player's saves, as the online root would leave them.
  auto online = Root();
  online->SetProfile(New<Profile>(online.get(), 42, "sealed-hash-of-the-online-player"));
  online->Persist();
  Settings::Loader().Drain(std::chrono::seconds(5));
  std::map<fs::path, fs::file_time_type> before;
  for (const auto& entry : fs::recursive_directory_iterator(folder_))
    if (entry.is_regular_file()) before[entry.path()] = entry.last_write_time();
  ASSERT_FALSE(before.empty());

  Enter();
  Root()->Persist();
  Root()->UpdateProfilesBackup();
  // Removing profiles, as the switch page and the data deletion do, forgets only the offline ones.
  Root()->RemoveProfile(Root()->Profile()->Id());
  Root()->ClearProfiles();
  Settings::Loader().Drain(std::chrono::seconds(5));
  // The saves and the credentials backup stay as they were; options are the device's own.
  for (const auto& [path, time] : before) {
    ASSERT_TRUE(fs::exists(path)) << path;
    if (path.filename() == "preferences.json") continue;  // the device's options
    EXPECT_EQ(fs::last_write_time(path), time) << "offline mode rewrote " << path;
  }
  for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
    std::string name = entry.path().filename().string();
    if (name == "preferences.json") continue;
    EXPECT_TRUE(before.count(entry.path()) || !entry.is_regular_file())
        << "offline mode wrote " << entry.path();
  }
}

TEST_F(OfflineModeTest, SubstitutesAnswerAtOnce) {
  Enter();
  auto player = DependencyInjector::Resolve<PlayerManager>();
  std::vector<bool> answers;
  for (const char* text : {OfflinePlayerManager::CORRECTEMAIL, "TEST.DRIVER@STREVO.EXAMPLE", ""}) {
    player->PasswordRecovery(text,
                             {{Keep{player}, [&answers](bool ok) { answers.push_back(ok); }}});
  }
  EXPECT_EQ(answers, (std::vector<bool>{true, false, false}));

  // A profile without an id gets the minimal content on sync.
  auto blank = New<Profile>(Root().get(), 0, std::string());
  Root()->SetProfile(blank);
  bool synced = false;
  player->Sync({{Keep{player}, [&synced] { synced = true; }}}, nullptr);
  EXPECT_TRUE(synced);
  EXPECT_EQ(blank->Id(), -47);
  EXPECT_TRUE(blank->Thrift()->Crew());

  auto login = DependencyInjector::Resolve<LoginManager>();
  bool registered = false;
  login->RegisterPlayerAndLogin({{Keep{login}, [&registered] { registered = true; }}}, false);
  EXPECT_TRUE(registered);
  EXPECT_EQ(Root()->Profile()->Id(), -1);
  EXPECT_TRUE(Root()->Profile()->PasswordHash().empty());

  // A profile update and a clan change apply at once, with no address check.
  auto update = New<wire::UpdateProfileRequest>();
  update->SetUsername("Ace");
  update->SetEmail("not an address");
  bool updated = false;
  player->UpdateProfile(update, {{Keep{player}, [&updated] { updated = true; }}}, nullptr);
  player->SetClan(4, nullptr);
  EXPECT_TRUE(updated);
  EXPECT_EQ(Root()->Profile()->Username(), "Ace");
  EXPECT_EQ(Root()->Profile()->Email(), "not an address");
  EXPECT_EQ(Root()->Profile()->Clan(), 4);
  EXPECT_EQ(Root()->Profile()->Version(), 1);

  EXPECT_FALSE(DependencyInjector::Resolve<SystemTools>()->OpenUrl("https://example.org/"));

  auto lobby = DependencyInjector::Resolve<LobbyRequestsManager>();
  ASSERT_TRUE(dynamic_cast<OfflineLobbyRequestsManager*>(lobby.get()));
  bool lobbySynced = false;
  lobby->LobbySync(
      {{Keep{lobby},
        [&lobbySynced](Ptr<wire::LobbySyncResponse> r) { lobbySynced = r == nullptr; }}},
      nullptr);
  EXPECT_TRUE(lobbySynced) << "answered at once, with no answer record";

  // The offline clock is the device's local wall clock read as UTC.
  int64_t utc = DeviceUtcMs() / 1000;
  int64_t offset = Root()->CurrentServerTimestamp() - utc;
  EXPECT_LE(std::abs(offset - (LocalTimestampNow() - utc)), 1);
}

TEST(OfflineCarFactoryTest, VariantListsStartWithTheDefault) {
  using V = wire::CustomizationVariant;
  struct Case {
    std::vector<V> list;
    V defaultVariant;
    std::vector<V> expected;
  };
  const Case cases[] = {
      {{V::A, V::S, V::B}, V::B, {V::B, V::S, V::A}},
      {{V::A, V::B}, V::S, {V::A, V::B}},
      {{V::A, V::S}, V::S, {V::S, V::A}},
      {{V::A, V::B}, V::C, {V::A, V::B}},
  };
  for (auto c : cases) {
    OfflineCarFactory::DefaultFirst(c.list, c.defaultVariant);
    EXPECT_EQ(c.list, c.expected);
  }
}

TEST(OfflineCarDataTest, EveryWhitelistedCarAndTheLobbyCarHaveData) {
  auto names = OfflineModeManager::StockCarsForTesting();
  names.push_back("strevo_falke_rs");
  for (const auto& name : names) {
    auto data = OfflineCarData::Load(name);
    ASSERT_TRUE(data) << name;
    EXPECT_FALSE(data->modelName.empty()) << name;
    EXPECT_TRUE(data->Details(name)) << name << " has no physics";
  }
  // The lobby's car is of its own: its physics are in its file, with nitro.
  auto lobby = OfflineCarData::Load("strevo_falke_rs");
  ASSERT_TRUE(lobby->desc);
  EXPECT_GT(lobby->Details("strevo_falke_rs")->NitroTorqueBonus(), 0);
  EXPECT_GT(lobby->Details("strevo_falke_rs")->NitroDurationInMillis(), 0);
  // The game shows a car's brand and then its model; an offline car's brand follows its id, so
  // no model name may carry the name of a brand ("Falke Falke RS").
  auto brands = Resources::LoadText("texts/English/brands.txt");
  ASSERT_TRUE(brands);
  std::vector<std::string> brandNames;
  std::istringstream lines(*brands);
  for (std::string key, value; std::getline(lines, key) && std::getline(lines, value);)
    brandNames.push_back(value);
  ASSERT_GE(brandNames.size(), 40u);
  for (const std::string& path : Resources::List("offline/cars", ".yaml")) {
    auto data = OfflineCarData::Parse(*Resources::LoadText(path), path);
    for (const std::string& brand : brandNames) {
      EXPECT_EQ(data.modelName.find(brand), std::string::npos) << path << ": " << brand;
      EXPECT_EQ(data.shortName.find(brand), std::string::npos) << path << ": " << brand;
    }
  }
  // A catalogue car without a file of its own still gets the car table's physics.
  EXPECT_TRUE(OfflineCarData{}.Details("golf_gti"));
  EXPECT_FALSE(OfflineCarData{}.Details("no_such_car"));
}

TEST(OfflineCarDataTest, ABadFileNamesItsLineAndKey) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"model: X\nmass: heavy\n", "cars/x.yaml:2"},
      {"model: X\nwings: 2\n", "unknown key 'wings'"},
      {"mass: 1000\n", "model name"},
      {"model: X\ndrive: sideways\n", "rear, front, four or all"},
      {"model: X\ntorque_curve: [[1000]]\n", "[rpm, torque]"},
  };
  for (const auto& c : cases) {
    try {
      OfflineCarData::Parse(c.text, "cars/x.yaml");
      ADD_FAILURE() << c.text;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
