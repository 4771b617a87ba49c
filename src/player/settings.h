// The root of everything the client knows between requests: the server link's session, the
// server configuration, the stock cars, every stored profile with the active one, the price
// lists and the feature configurations. One instance, loaded from the local files at start
// (Load) or made from defaults. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class AchievementConfig;
class ApplicationEventDispatcher;
class Cars;
class ClientState;
class Config;
class PlayerCar;
class Profile;
class SettingsLoader;

class Settings : public Object {
  REFLECTED;

 public:
  // Defaults: no profile, empty catalogue and prices, every version 0.
  Settings();
  // The state of a settings file; throws when the record cannot become live state.
  explicit Settings(const Ptr<wire::SettingsData>& data);
  ~Settings() override;

  // Reads the local files in their fallback order, or starts from defaults.
  static Ptr<Settings> Load();
  // The loader and background writer of this process (made by the first Load).
  static SettingsLoader& Loader();

  // Stores one bare profile (id and hash) per credentials entry.
  void SetProfilesList(const Ptr<wire::ProfilesBackupData>& data);
  Ptr<wire::SettingsData> GetThriftData() const;
  // Hands the snapshot to the background writer.
  virtual void Persist();
  // Saves, except for the suspend that follows quitting: the quit has saved already.
  void Suspend() {
    if (!savedAtQuit_) Persist();
  }
  void Resume() {}

  // The active profile, or null.
  const Ptr<::Profile>& Profile() const { return activeProfile_; }
  void SetProfile(Ptr<::Profile> profile);
  void AddProfile(Ptr<::Profile> profile);
  void RemoveProfile(int64_t id);
  void ClearProfiles();
  // Out of line, so that callers need not see the profile.
  void ResetActiveProfile();
  Ptr<::Profile> GetProfile(int64_t userId) const;
  std::vector<Ptr<::Profile>> Profiles() const;
  int32_t ProfilesCount() const;
  // Writes the credentials backup (every stored profile's id and sealed hash).
  virtual void UpdateProfilesBackup();

  // Merges the non-profile parts of a sync answer.
  void Update(const Ptr<wire::SyncResponse>& response);
  void UpdateUnlocks(const Ptr<wire::SyncResponse>& response);
  void UpdateCarPriceList(const Ptr<Map<int32_t, Ptr<wire::Price>>>& prices);
  void UpdateCarCustomizationAssetsList(
      const Ptr<Map<int32_t, Ptr<wire::CustomizationAsset>>>& assets);
  void ClearPriceList();
  // Forgets every version so that the next sync downloads everything.
  void RequestReSync();
  int32_t LocalizationVersion() const;
  int32_t VipConfigLastModified() const;
  int32_t DriftConfigVersion() const;
  int32_t RacePassConfigSeasonId() const;
  int32_t RacePassConfigVersion() const;

  // Copies of the listed entries, or null.
  virtual Ptr<wire::Price> GetPrice(int32_t id) const;
  Ptr<wire::Price> GetCarEntityPrice(int32_t id) const;
  int32_t AddPrice(Ptr<wire::Price> price);
  Ptr<wire::CustomizationAsset> GetCarCustomizationAssetByKey(int32_t key) const;
  Ptr<wire::CustomizationAsset> GetCarCustomizationAsset(int32_t assetId,
                                                         const std::vector<int32_t>* keys) const;
  int32_t AddCarCustomizationAsset(Ptr<wire::CustomizationAsset> asset);
  // The server's text for the key and language; without one, false and (for an unknown key)
  // the key itself.
  bool TryGetLocalization(wire::Language language, const std::string& key, std::string& text) const;

  // The synchronized network time in Unix milliseconds (the device's clock until it is known).
  virtual int64_t CurrentServerTime() const;
  // The same in whole seconds.
  virtual int64_t CurrentServerTimestamp() const { return CurrentServerTime() / 1000; }

  const Ptr<ClientState>& ClientState() const { return clientState_; }
  const Ptr<::Cars>& Cars() const { return cars_; }
  const Ptr<::Config>& Config() const { return config_; }
  const Ptr<::AchievementConfig>& AchievementConfig() const { return achievementConfig_; }

  int32_t PriceListVersion = 0;
  int64_t UsersOnline = 0;
  int32_t ClientVersionCode = 0;
  Ptr<wire::PrivacyPolicy> PrivacyPolicy;
  Ptr<wire::DriftConfig> DriftConfig;
  Ptr<wire::RacePassConfig> RacePassConfig;
  Ptr<wire::VipConfig> VipConfig;
  Ptr<wire::LocalizationConfig> LocalizationConfig;
  int32_t LastLobbyPageIndex = 0;
  // Content to the career stage and race that unlock it; empty until a sync lists them.
  Ptr<Map<wire::UnlockableContent, std::pair<int32_t, int32_t>>> CareerUnlocks;

 protected:
  // The general price list by id, for variants that keep prices of their own.
  Map<int32_t, Ptr<wire::Price>>& PriceListEntries() { return *priceList_; }
  // The car entities' price list by id, likewise.
  Map<int32_t, Ptr<wire::Price>>& CarEntityPriceListEntries() { return *carEntitiesPriceList_; }

 private:
  void OnCurrentProfileCarSwitched(const Ptr<PlayerCar>& car);
  void Subscribe();
  void StoreProfile(const Ptr<::Profile>& profile);

  Ptr<::ClientState> clientState_;
  Ptr<Map<int32_t, Ptr<wire::Price>>> priceList_;
  Ptr<Map<int32_t, Ptr<wire::Price>>> carEntitiesPriceList_;
  Ptr<Map<int32_t, Ptr<wire::CustomizationAsset>>> carCustomizationAssets_;
  Ptr<Map<int64_t, Ptr<::Profile>>> profiles_;
  Ptr<::AchievementConfig> achievementConfig_;
  Ptr<::Cars> cars_;
  Ptr<::Config> config_;
  Ptr<::Profile> activeProfile_;
  // A profile was removed: the next saves replace the backup copies as well, so that the
  // removed profile cannot come back from them.
  bool forgetBackups_ = false;
  bool savedAtQuit_ = false;
};
