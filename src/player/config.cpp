/*
 * Wraps one server record for the game settings and one for achievements, and answers the client's
 * questions from them. Setters write into the wrapped record itself, so the next Update that
 * brings a new record drops what they changed. Getters treat an absent field in different ways:
 * some build a default on the spot, some create the field and store it, and the plain ones pass on
 * what the record holds. The team league lookup is the one derived structure: TeamLeagues builds
 * it lazily from the record, and Config::Update discards it.
 */
#include "player/config.h"

#include <stdexcept>

#include <algorithm>

#include "wire/Achievement.h"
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
#include "wire/ServerNotification.h"
#include "wire/SpecialAppearanceConfig.h"
#include "wire/SurfaceConfig.h"
#include "wire/SurfaceDetails.h"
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

// Establishes the rule that config_ is never null. The accessors below dereference it without a
// check, and Update keeps the rule by refusing a null record.
Config::Config(Ptr<wire::Config> record) : config_(std::move(record)) {
  if (!config_) {
    config_ = New<wire::Config>();
    config_->SetVersion(0);
  }
}

// Replaces the whole record and merges nothing. SupportedEventTypes and MLCars live outside the
// record and survive.
void Config::Update(Ptr<wire::Config> record) {
  if (!record) return;
  config_ = std::move(record);
  // The lookup was computed from the old record, so it must go with it. This destroys the object
  // that TeamLeagues handed out, so a caller must not keep that pointer across an update.
  teamLeagues_.reset();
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

// Both the presence flag and the pointer must hold before the record's settings are used. The
// result is then the record's own object, and changing it changes the configuration; the fallback
// is a new object on each call, so changes to it are lost.
Ptr<wire::NetworkConfig> Config::Network() const {
  if (config_->HasNetwork() && config_->Network()) return config_->Network();
  auto network = New<wire::NetworkConfig>();
  network->SetConnectionTimeoutInSeconds(60);
  network->SetReadTimeoutInSeconds(60);
  network->SetWriteTimeoutInSeconds(60);
  network->SetKeepAliveInSeconds(50);
  return network;
}

Ptr<wire::AnalyticsConfig> Config::Analytics() const {
  if (config_->HasAnalytics() && config_->Analytics()) return config_->Analytics();
  auto analytics = New<wire::AnalyticsConfig>();  // logs scene views from its constructor
  analytics->SetLogScreenViews(false);
  analytics->SetLogNetworkClientEvents(true);
  analytics->SetLogNetworkClientTimings(false);
  analytics->SetLogScreenMinimalTimeInSeconds(270);
  return analytics;
}

// The notices sit two levels deep, and either level may be absent. The result is never null, so
// callers can iterate without a check, but items added to the fallback list do not reach the
// record.
Ptr<List<Ptr<wire::ServerNotification>>> Config::ServerNotification() const {
  const auto& notification = config_->Notification();
  if (notification && notification->HasServerNotifications() && notification->ServerNotifications())
    return notification->ServerNotifications();
  return New<List<Ptr<wire::ServerNotification>>>();
}

// Not const, because a missing list is stored in the record before it is returned. Ids that a
// caller adds to the result therefore stay there until the record is replaced.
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
// Hands out the record's pointer as it is, and that can be null. TeamLeagues and GetTeamMaxMembers
// test for this before they read the leagues.
Ptr<wire::TeamConfig> Config::TeamConfig() const {
  return config_->Team();
}

// Reading a pair that has no entry adds an empty one to the record, so the result is never null
// and a caller can fill it in place.
Ptr<wire::CarClassTierConfig> Config::GetCarClassTierConfig(wire::CarClass carClass,
                                                            wire::Tier tier) {
  if (!config_->CarClassTier())
    config_->SetCarClassTier(New<Map<Ptr<wire::CarClassTier>, Ptr<wire::CarClassTierConfig>>>());
  // The key is a new object on each call, so finding an earlier entry relies on the map comparing
  // keys by class and tier and not by pointer.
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

// Appends to the list already in the record, without looking for duplicates.
// SetPlayerSelectableCarsMock instead swaps in a new list and leaves the old one untouched for
// whoever still holds it.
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

Ptr<wire::SurfaceDetails> Config::GetSurfaceDetails(std::optional<wire::Surface> surface) const {
  if (!surface) return nullptr;
  const Ptr<wire::SurfaceConfig>& surfaces = config_->SurfaceConfig();
  if (!surfaces || !surfaces->Surfaces()) return nullptr;
  // Find gives a pointer to the stored value, or null when the surface has no entry. An entry that
  // itself holds null ends in the same null result.
  const Ptr<wire::SurfaceDetails>* details = surfaces->Surfaces()->Find(*surface);
  return details ? *details : nullptr;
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
// The presence flag separates a record that says false from one that says nothing; only the latter
// counts as enabled. DsAnalyticsEnabled takes the opposite default.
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

// Nothing here is derived from the record, so unlike Config::Update there is no cache to drop.
void AchievementConfig::Update(Ptr<wire::AchievementConfig> record) {
  if (record) achievementConfig_ = std::move(record);
}
int32_t AchievementConfig::Version() const {
  return achievementConfig_->Version();
}
void AchievementConfig::SetVersion(int32_t v) {
  achievementConfig_->SetVersion(v);
}
int32_t AchievementConfig::TotalPoints() const {
  return achievementConfig_->TotalPoints();
}
bool AchievementConfig::IsAchievementActive(const wire::Achievement& achievement) const {
  const auto& active = achievementConfig_->ActiveAchievements();
  return active && active->Contains(achievement.Type());
}
// The result is the record's own table, not a copy, so edits to it show up in later calls.
Ptr<Map<int32_t, int32_t>> AchievementConfig::GetAchievementPoints(
    wire::AchievementType type) const {
  const auto& points = achievementConfig_->AchievementPoints();
  return points && points->Contains(type) ? points->At(type) : nullptr;
}
// Creates the outer table on first use, then replaces any table already stored for the type;
// points are not merged level by level.
void AchievementConfig::SetAchievementPoints(wire::AchievementType type,
                                             Ptr<Map<int32_t, int32_t>> points) {
  if (!achievementConfig_->AchievementPoints())
    achievementConfig_->SetAchievementPoints(
        New<Map<wire::AchievementType, Ptr<Map<int32_t, int32_t>>>>());
  achievementConfig_->AchievementPoints()->Set(type, std::move(points));
}

// Defined here, where the wire records are included in full; config.h takes wire::Config and
// wire::AchievementConfig from wire_fwd.h.
Config::~Config() = default;
AchievementConfig::~AchievementConfig() = default;

namespace {

// Inverts the level table from "level to unlocked ids" into "id to lowest level". `ids` picks
// which list of a level to read, so cars and decals share one loop. A null level, a null list or a
// missing table adds nothing.
template <class Ids>
std::map<int32_t, int32_t> UnlocksByLevel(const wire::Config& config, int32_t version, Ids ids) {
  std::map<int32_t, int32_t> table;
  const auto& levels = config.AchievementLevels();
  if (!levels) return table;
  for (const auto& level : *levels) {
    // The record can hold levels of several table versions side by side, and mixing them would
    // give unlock levels that belong to no single table.
    if (!level || level->Version() != version) continue;
    const auto& unlocked = ids(*level);
    if (!unlocked) continue;
    for (int32_t id : *unlocked) {
      // The levels need not come in order. If id 7 appears at level 12, then 5, then 9, emplace
      // stores 12, the second visit lowers it to 5, and the third leaves it alone.
      auto [it, added] = table.emplace(id, level->Level());
      if (!added && it->second > level->Level()) it->second = level->Level();
    }
  }
  return table;
}

}  // namespace

std::map<int32_t, int32_t> Config::CarsUnlocksByAchievementLevels(int32_t version) const {
  return UnlocksByLevel(*config_, version,
                        [](const wire::AchievementLevel& level) { return level.UnlockCars(); });
}

std::map<int32_t, int32_t> Config::CustomizationAssetsUnlocksByAchievementLevels(
    int32_t version) const {
  return UnlocksByLevel(*config_, version,
                        [](const wire::AchievementLevel& level) { return level.UnlockDecals(); });
}

// Level numbers repeat between versions, so both must match. The search is linear and returns the
// first match, as the record's own object.
Ptr<wire::AchievementLevel> Config::GetAchievementLevel(int32_t level, int32_t version) const {
  if (const auto& levels = config_->AchievementLevels())
    for (const auto& entry : *levels)
      if (entry && entry->Level() == level && entry->Version() == version) return entry;
  return nullptr;
}

// A record that does not mention the switch counts as off.
bool Config::DsAnalyticsEnabled() const {
  return config_->HasDsAnalytiscEnabled() && config_->DsAnalytiscEnabled();
}
namespace {
// Turns missing promotion settings into an exception, so the popup counters never dereference
// null. The reference points into the record and must not outlive it.
const wire::PromotionConfig& PromotionOf(const wire::Config& config) {
  if (!config.Promotion()) throw std::runtime_error("The configuration has no promotion settings");
  return *config.Promotion();
}
}  // namespace

int32_t Config::RatePopupPerRaceCount() const {
  return PromotionOf(*config_).RatePopupPerRaceCountObsolette();
}
int32_t Config::JoinTeamPopupPerRaceCount() const {
  return PromotionOf(*config_).JoinTeamPopupPerRaceCount();
}
int32_t Config::CareerStageAward(int32_t) const {
  return 0;
}

Ptr<Map<wire::Consumable, int32_t>> Config::ConsumableLimits() const {
  return config_->ConsumableV2Limits();
}
void Config::SetConsumableLimits(Ptr<Map<wire::Consumable, int32_t>> v) {
  config_->SetConsumableV2Limits(std::move(v));
}
Ptr<wire::SeasonConfig> Config::DragSeasonConfig() const {
  return config_->SeasonConfig();
}
void Config::SetDragSeasonConfig(Ptr<wire::SeasonConfig> v) {
  config_->SetSeasonConfig(std::move(v));
}
Ptr<wire::SeasonConfig> Config::DriftSeasonConfig() const {
  return config_->DriftSeasonConfig();
}

// Flattens league, level and settings into tables keyed by rating, skipping null entries. The
// rating serves as the identity of a league level: if two levels share one, the level visited
// later replaces the earlier one in all three maps.
Config::TeamLeaguesMap::TeamLeaguesMap(const wire::TeamConfig& team) {
  if (const auto& entries = team.Entries()) {
    for (const auto& [league, levels] : *entries) {
      if (!levels) continue;
      for (const auto& [level, config] : *levels) {
        if (!config) continue;
        const int32_t rating = config->Rating();
        ratings_.push_back(rating);
        leagues_[rating] = league;
        levels_[rating] = level;
        configs_[rating] = config;
      }
    }
  }
  // GetPassedRating and GetNextRating stop at the first larger rating, which is correct only in
  // ascending order.
  std::sort(ratings_.begin(), ratings_.end());
}

// With ratings 0, 100 and 250, a rating of 120 stops at 250 and gives 100. Exactly 250 gives 250,
// because a level opens at its own rating, and -5 gives 0.
int32_t Config::TeamLeaguesMap::GetPassedRating(int32_t rating) const {
  if (ratings_.empty()) return 0;
  // The lowest rating is never compared: a rating below all of them passes the lowest.
  for (size_t i = 1; i < ratings_.size(); ++i)
    if (ratings_[i] > rating) return ratings_[i - 1];
  return ratings_.back();
}

// Starts at the second rating to agree with GetPassedRating, which already places a low rating on
// the first level: with 100, 200 and 400, a rating of 50 gives 200. At or past the top, both
// methods return the highest rating, so equal results mean there is no further level.
int32_t Config::TeamLeaguesMap::GetNextRating(int32_t rating) const {
  if (ratings_.empty()) return 0;
  for (size_t i = 1; i < ratings_.size(); ++i)
    if (ratings_[i] > rating) return ratings_[i];
  return ratings_.back();
}

// The passed rating is a key of the map whenever there are ratings, so the fallback value 1 is
// reached only when the configuration had no usable levels. GetLeagueLevel works the same way, and
// GetLeagueLevelConfig gives null in that case.
wire::TeamLeague Config::TeamLeaguesMap::GetLeague(int32_t rating) const {
  auto it = leagues_.find(GetPassedRating(rating));
  return it != leagues_.end() ? it->second : static_cast<wire::TeamLeague>(1);
}

wire::TeamLeagueLevel Config::TeamLeaguesMap::GetLeagueLevel(int32_t rating) const {
  auto it = levels_.find(GetPassedRating(rating));
  return it != levels_.end() ? it->second : static_cast<wire::TeamLeagueLevel>(1);
}

Ptr<wire::TeamLeagueLevelConfig> Config::TeamLeaguesMap::GetLeagueLevelConfig(
    int32_t rating) const {
  auto it = configs_.find(GetPassedRating(rating));
  return it != configs_.end() ? it->second : nullptr;
}

// Config keeps ownership of the result. The ratings are copied when the lookup is built, so later
// edits inside the same team record are not seen until Update brings a new record.
const Config::TeamLeaguesMap* Config::TeamLeagues() {
  if (!teamLeagues_ && config_->Team())
    teamLeagues_ = std::make_unique<TeamLeaguesMap>(*config_->Team());
  return teamLeagues_.get();
}

// Reads the nested record directly and not through TeamLeaguesMap, since it is asked by league and
// level rather than by rating. A result of 0 means that no limit is known, so a caller should not
// take it for a team without room.
int32_t Config::GetTeamMaxMembers(wire::TeamLeague league, wire::TeamLeagueLevel level) const {
  const auto& team = config_->Team();
  const auto& entries = team ? team->Entries() : nullptr;
  if (!entries || !entries->Contains(league)) return 0;
  const auto& levels = entries->At(league);
  if (!levels || !levels->Contains(level)) return 0;
  const auto& config = levels->At(level);
  return config && config->HasTeamSizeLimit() ? config->TeamSizeLimit() : 0;
}

// A car in neither list and without a tuning atelier gets plain white. A null list counts as one
// that does not contain the car.
glm::vec4 Config::GetCarNameColor(int32_t carId, bool hasTuningAtelier) const {
  auto lists = [carId](const Ptr<List<int32_t>>& ids) { return ids && ids->Contains(carId); };
  if (hasTuningAtelier || lists(config_->OutOfStockCars()) || lists(config_->InStockCars()))
    return RareCarNameColor;
  return {1, 1, 1, 1};
}
