// The server configuration for the rest of the client: one accessor per field the client
// reads, with the client's defaults where the record leaves a field out. The settings keep one
// wrapper for the whole run; a sync replaces the record inside it. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "wire/Surface.h"
#include "wire/TeamLeague.h"
#include "wire/TeamLeagueLevel.h"
#include "wire/wire_fwd.h"

class Config : public Object {
 public:
  // Wraps `record`, or a new empty record of version 0.
  explicit Config(Ptr<wire::Config> record = nullptr);
  ~Config() override;

  const Ptr<wire::Config>& GetThriftData() const { return config_; }
  // The record replaces the wrapped one (a null record is ignored).
  void Update(Ptr<wire::Config> record);

  int32_t Version() const;
  void SetVersion(int32_t v);
  int32_t SessionMaxLifeTimeInSeconds() const;
  int32_t SessionExpirationTimeInSeconds() const;
  int32_t InventorySlots() const;
  // The record's network settings, or (not stored) time-outs of 60 s and a keep-alive of 50 s.
  Ptr<wire::NetworkConfig> Network() const;
  // The record's analytics switches, or (not stored) scene views and network events logged,
  // screen views and timings not, and 270 s as the least screen time.
  Ptr<wire::AnalyticsConfig> Analytics() const;
  // The server's notices; a new empty list when the record has none.
  Ptr<List<Ptr<wire::ServerNotification>>> ServerNotification() const;
  // Created empty and stored when absent.
  Ptr<List<int32_t>> NewCars();
  Ptr<wire::VideoOfferConfig> VideoOfferConfig() const;
  void SetVideoOfferConfig(Ptr<wire::VideoOfferConfig> v);
  Ptr<wire::FortuneWheelConfig> FortuneWheelConfig() const;
  void SetFortuneWheelConfig(Ptr<wire::FortuneWheelConfig> v);
  Ptr<wire::TeamConfig> TeamConfig() const;
  // The class-tier entry of `carClass` and `tier`, created and stored when absent.
  Ptr<wire::CarClassTierConfig> GetCarClassTierConfig(wire::CarClass carClass, wire::Tier tier);
  // The grip of a road surface from the surface configuration; null without a surface or
  // when the configuration has no details for it.
  Ptr<wire::SurfaceDetails> GetSurfaceDetails(std::optional<wire::Surface> surface) const;
  // Local set-ups of the configuration (offline mode, tests); a sync replaces them.
  void AddPlayerSelectableCarMock(int32_t carId);
  void SetPlayerSelectableCarsMock(const std::vector<int32_t>& carIds);
  void SetSurfaceConfigDebug(Ptr<wire::SurfaceConfig> surfaces);

  // Feature switches (the patched configuration sets them).
  bool TapJoyDisabled() const;
  void SetTapJoyDisabled(bool v);
  // True for a record that never said otherwise.
  bool PollfishEnabled() const;
  void SetPollfishEnabled(bool v);
  bool SkipMainMenuAfterFirstCar() const;
  void SetSkipMainMenuAfterFirstCar(bool v);
  bool AllowSkipResultAtFreeArea() const;
  void SetAllowSkipResultAtFreeArea(bool v);
  bool SkipCareerLobby() const;
  void SetSkipCareerLobby(bool v);
  bool UpgradeNitroWithOneClick() const;
  void SetUpgradeNitroWithOneClick(bool v);
  bool ReturnToCareerAfterNitroUpdated() const;
  void SetReturnToCareerAfterNitroUpdated(bool v);
  bool HighlightBackButton() const;
  void SetHighlightBackButton(bool v);
  bool UseCrateInsteadPrizeBox() const;
  void SetUseCrateInsteadPrizeBox(bool v);

  // Not part of the record, not saved.
  Ptr<List<wire::EventType>> SupportedEventTypes;
  void UpdateSupportedEventTypes(Ptr<List<wire::EventType>> types) {
    SupportedEventTypes = std::move(types);
  }
  Ptr<wire::MLCarsDiscounts> MLCars;

  // Car id to the lowest achievement level of that level-table version that unlocks it.
  std::map<int32_t, int32_t> CarsUnlocksByAchievementLevels(int32_t version) const;
  // The same for customization assets, from the levels' unlocked decals.
  std::map<int32_t, int32_t> CustomizationAssetsUnlocksByAchievementLevels(int32_t version) const;
  // The level `level` of the level-table version `version`; null when there is none.
  Ptr<wire::AchievementLevel> GetAchievementLevel(int32_t level, int32_t version) const;

  // How often the promotion popups come, in races; both need the promotion settings and throw
  // without them. The rate popup's count is retired, and read only for the stored value.
  int32_t RatePopupPerRaceCount() const;
  int32_t JoinTeamPopupPerRaceCount() const;
  // The award of finishing a career stage: the configuration no longer carries one.
  int32_t CareerStageAward(int32_t stage) const;

  bool DsAnalyticsEnabled() const;
  Ptr<Map<wire::Consumable, int32_t>> ConsumableLimits() const;
  void SetConsumableLimits(Ptr<Map<wire::Consumable, int32_t>> v);
  Ptr<wire::SeasonConfig> DragSeasonConfig() const;
  void SetDragSeasonConfig(Ptr<wire::SeasonConfig> v);
  Ptr<wire::SeasonConfig> DriftSeasonConfig() const;

  // The team leagues by the rating that opens each league level.
  class TeamLeaguesMap {
   public:
    explicit TeamLeaguesMap(const wire::TeamConfig& team);
    // The highest configured rating that `rating` has reached; the lowest one for a rating
    // below them all, 0 without ratings.
    int32_t GetPassedRating(int32_t rating) const;
    // The next configured rating above `rating`; the highest one past them all.
    int32_t GetNextRating(int32_t rating) const;
    wire::TeamLeague GetLeague(int32_t rating) const;
    wire::TeamLeagueLevel GetLeagueLevel(int32_t rating) const;
    Ptr<wire::TeamLeagueLevelConfig> GetLeagueLevelConfig(int32_t rating) const;

   private:
    std::vector<int32_t> ratings_;  // ascending
    std::map<int32_t, wire::TeamLeague> leagues_;
    std::map<int32_t, wire::TeamLeagueLevel> levels_;
    std::map<int32_t, Ptr<wire::TeamLeagueLevelConfig>> configs_;
  };
  // Null while the record has no team configuration; built on the first call that finds one,
  // and again after the record is replaced.
  const TeamLeaguesMap* TeamLeagues();
  // The member limit of that league level; 0 when the configuration does not give one.
  int32_t GetTeamMaxMembers(wire::TeamLeague league, wire::TeamLeagueLevel level) const;
  // Rare cars (out of stock, in stock or from a tuning atelier) have orange names.
  static constexpr glm::vec4 RareCarNameColor{0.97f, 0.56f, 0.0f, 1.0f};
  glm::vec4 GetCarNameColor(int32_t carId, bool hasTuningAtelier) const;

 private:
  Ptr<wire::Config> config_;
  std::unique_ptr<TeamLeaguesMap> teamLeagues_;
};

// The achievement configuration for the rest of the client.
class AchievementConfig : public Object {
 public:
  explicit AchievementConfig(Ptr<wire::AchievementConfig> record = nullptr);
  ~AchievementConfig() override;
  const Ptr<wire::AchievementConfig>& GetThriftData() const { return achievementConfig_; }
  void Update(Ptr<wire::AchievementConfig> record);
  int32_t Version() const;
  void SetVersion(int32_t v);
  int32_t TotalPoints() const;
  bool IsAchievementActive(const wire::Achievement& achievement) const;
  // Level to points for that type; null when the record has no table for it.
  Ptr<Map<int32_t, int32_t>> GetAchievementPoints(wire::AchievementType type) const;
  void SetAchievementPoints(wire::AchievementType type, Ptr<Map<int32_t, int32_t>> points);

 private:
  Ptr<wire::AchievementConfig> achievementConfig_;
};
