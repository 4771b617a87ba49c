#include "player/config.h"

#include "wire/AchievementConfig.h"
#include "wire/AchievementLevel.h"
#include "wire/AchievementType.h"
#include "wire/AnalyticsConfig.h"
#include "wire/AntiCheatConfig.h"
#include "wire/BonusesConfig.h"
#include "wire/BreakageInfo.h"
#include "wire/CarBooster.h"
#include "wire/CarClassLevel.h"
#include "wire/CarClassTier.h"
#include "wire/CarClassTierConfig.h"
#include "wire/ClanRank.h"
#include "wire/Config.h"
#include "wire/Consumable.h"
#include "wire/CrateConfig.h"
#include "wire/CrewMechanicConfig.h"
#include "wire/CrewRacerConfig.h"
#include "wire/EventTicketsConfig.h"
#include "wire/EventType.h"
#include "wire/FortuneWheelConfig.h"
#include "wire/FortuneWheelSlotPrize.h"
#include "wire/InvestOfferConfig.h"
#include "wire/MLCarDiscounts.h"
#include "wire/MLCarsDiscounts.h"
#include "wire/MarketConfig.h"
#include "wire/NetworkConfig.h"
#include "wire/NotificationConfig.h"
#include "wire/PlayerLeague.h"
#include "wire/PlayerLeagueLevel.h"
#include "wire/PromotionConfig.h"
#include "wire/RealtimeConnectionConfig.h"
#include "wire/ResourceDownloadConfig.h"
#include "wire/RumbleConfig.h"
#include "wire/ScientificRevenueConfigObsolette.h"
#include "wire/SeasonConfig.h"
#include "wire/SpecialAppearanceConfig.h"
#include "wire/SurfaceConfig.h"
#include "wire/SuspensionTuningConfig.h"
#include "wire/TeamBonus.h"
#include "wire/TeamConfig.h"
#include "wire/TeamLeague.h"
#include "wire/TeamLeagueLevel.h"
#include "wire/TeamLeagueLevelConfig.h"
#include "wire/TeamWarsConfig.h"
#include "wire/TuringTestConfig.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferType.h"
#include "wire/VideoOfferTypeConfig.h"

Config::Config(Ptr<wire::Config> record) : config_(std::move(record)) {
  if (!config_) {
    config_ = New<wire::Config>();
    config_->SetVersion(0);
  }
}

void Config::Update(Ptr<wire::Config> record) {
  if (record) config_ = std::move(record);
}

int32_t Config::Version() const {
  return config_->Version();
}
void Config::SetVersion(int32_t v) {
  config_->SetVersion(v);
}
int32_t Config::SessionMaxLifeTimeInSeconds() const {
  return config_->SessionMaxLifeTimeInSeconds();
}
int32_t Config::SessionExpirationTimeInSeconds() const {
  return config_->SessionExpirationTimeInSeconds();
}
int32_t Config::InventorySlots() const {
  return config_->InventorySlots();
}

Ptr<wire::NetworkConfig> Config::Network() const {
  if (config_->HasNetwork() && config_->Network()) return config_->Network();
  auto network = New<wire::NetworkConfig>();
  network->SetConnectionTimeoutInSeconds(60);
  network->SetReadTimeoutInSeconds(60);
  network->SetWriteTimeoutInSeconds(60);
  network->SetKeepAliveInSeconds(50);
  return network;
}

Ptr<List<int32_t>> Config::NewCars() {
  if (!config_->HasNewCars() || !config_->NewCars()) config_->SetNewCars(New<List<int32_t>>());
  return config_->NewCars();
}

Ptr<wire::VideoOfferConfig> Config::VideoOfferConfig() const {
  return config_->VideoOfferConfig();
}
void Config::SetVideoOfferConfig(Ptr<wire::VideoOfferConfig> v) {
  config_->SetVideoOfferConfig(std::move(v));
}
Ptr<wire::FortuneWheelConfig> Config::FortuneWheelConfig() const {
  return config_->FortuneWheelConfig();
}
void Config::SetFortuneWheelConfig(Ptr<wire::FortuneWheelConfig> v) {
  config_->SetFortuneWheelConfig(std::move(v));
}
Ptr<wire::TeamConfig> Config::TeamConfig() const {
  return config_->Team();
}

Ptr<wire::CarClassTierConfig> Config::GetCarClassTierConfig(wire::CarClass carClass,
                                                            wire::Tier tier) {
  if (!config_->CarClassTier())
    config_->SetCarClassTier(New<Map<Ptr<wire::CarClassTier>, Ptr<wire::CarClassTierConfig>>>());
  auto key = New<wire::CarClassTier>();
  key->SetCarClass(carClass);
  key->SetTier(tier);
  auto entry = config_->CarClassTier()->Get(key, nullptr);
  if (!entry) {
    entry = New<wire::CarClassTierConfig>();
    config_->CarClassTier()->Set(key, entry);
  }
  return entry;
}

void Config::AddPlayerSelectableCarMock(int32_t carId) {
  if (!config_->NewPlayerSelectableCars())
    config_->SetNewPlayerSelectableCars(New<List<int32_t>>());
  config_->NewPlayerSelectableCars()->Add(carId);
}

void Config::SetPlayerSelectableCarsMock(const std::vector<int32_t>& carIds) {
  auto list = New<List<int32_t>>();
  for (int32_t id : carIds) list->Add(id);
  config_->SetNewPlayerSelectableCars(list);
}

void Config::SetSurfaceConfigDebug(Ptr<wire::SurfaceConfig> surfaces) {
  config_->SetSurfaceConfig(std::move(surfaces));
}

bool Config::TapJoyDisabled() const {
  return config_->DisabledTapJoy();
}
void Config::SetTapJoyDisabled(bool v) {
  config_->SetDisabledTapJoy(v);
}
bool Config::PollfishEnabled() const {
  return config_->HasPollfishEnabled() ? config_->PollfishEnabled() : true;
}
void Config::SetPollfishEnabled(bool v) {
  config_->SetPollfishEnabled(v);
}
bool Config::SkipMainMenuAfterFirstCar() const {
  return config_->SkipMainMenuAfterFirstCar();
}
void Config::SetSkipMainMenuAfterFirstCar(bool v) {
  config_->SetSkipMainMenuAfterFirstCar(v);
}
bool Config::AllowSkipResultAtFreeArea() const {
  return config_->AllowSkipResultAtFreeArea();
}
void Config::SetAllowSkipResultAtFreeArea(bool v) {
  config_->SetAllowSkipResultAtFreeArea(v);
}
bool Config::SkipCareerLobby() const {
  return config_->SkipCareerLobby();
}
void Config::SetSkipCareerLobby(bool v) {
  config_->SetSkipCareerLobby(v);
}
bool Config::UpgradeNitroWithOneClick() const {
  return config_->UpgradeNitroWithOneClick();
}
void Config::SetUpgradeNitroWithOneClick(bool v) {
  config_->SetUpgradeNitroWithOneClick(v);
}
bool Config::ReturnToCareerAfterNitroUpdated() const {
  return config_->ReturnToCareerAfterNitroUpdated();
}
void Config::SetReturnToCareerAfterNitroUpdated(bool v) {
  config_->SetReturnToCareerAfterNitroUpdated(v);
}
bool Config::HighlightBackButton() const {
  return config_->HighlightBackButton();
}
void Config::SetHighlightBackButton(bool v) {
  config_->SetHighlightBackButton(v);
}
bool Config::UseCrateInsteadPrizeBox() const {
  return config_->UseCrateInsteadPrizeBox();
}
void Config::SetUseCrateInsteadPrizeBox(bool v) {
  config_->SetUseCrateInsteadPrizeBox(v);
}

AchievementConfig::AchievementConfig(Ptr<wire::AchievementConfig> record)
    : achievementConfig_(std::move(record)) {
  if (!achievementConfig_) {
    achievementConfig_ = New<wire::AchievementConfig>();
    achievementConfig_->SetVersion(0);
  }
}

void AchievementConfig::Update(Ptr<wire::AchievementConfig> record) {
  if (record) achievementConfig_ = std::move(record);
}
int32_t AchievementConfig::Version() const {
  return achievementConfig_->Version();
}
void AchievementConfig::SetVersion(int32_t v) {
  achievementConfig_->SetVersion(v);
}

Config::~Config() = default;
AchievementConfig::~AchievementConfig() = default;

std::map<int32_t, int32_t> Config::CarsUnlocksByAchievementLevels(int32_t version) const {
  std::map<int32_t, int32_t> table;
  const auto& levels = config_->AchievementLevels();
  if (!levels) return table;
  for (const auto& level : *levels) {
    if (!level || !level->UnlockCars() || level->Version() != version) continue;
    for (int32_t id : *level->UnlockCars()) {
      auto [it, added] = table.emplace(id, level->Level());
      if (!added && it->second > level->Level()) it->second = level->Level();
    }
  }
  return table;
}

glm::vec4 Config::GetCarNameColor(int32_t carId, bool hasTuningAtelier) const {
  auto lists = [carId](const Ptr<List<int32_t>>& ids) { return ids && ids->Contains(carId); };
  if (hasTuningAtelier || lists(config_->OutOfStockCars()) || lists(config_->InStockCars()))
    return RareCarNameColor;
  return {1, 1, 1, 1};
}
