/*
 * Keeps the player's local state: profiles, catalogues, price lists and configs. Load asks the
 * shared loader for the stored record, from which the constructor rebuilds these parts, and
 * Subscribe then ties the object to the application's events. A sync response enters through
 * Update, which merges some sections and replaces others, while the version numbers kept beside
 * the data tell which edition is held. Persist turns everything back into one record and hands it
 * to the loader. Removing profiles raises forgetBackups_, which stays up until a Persist has
 * passed it on.
 */
#include "player/settings.h"

#include <stdexcept>

#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "core/log.h"
#include "core/time/time_manager.h"
#include "net/client_state.h"
#include "platform/data_folders.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings_loader.h"
#include "wire/Achievement.h"
#include "wire/AchievementConfig.h"
#include "wire/AchievementLevel.h"
#include "wire/AchievementType.h"
#include "wire/AnalyticsConfig.h"
#include "wire/AntiCheatConfig.h"
#include "wire/AppliedPatches.h"
#include "wire/BonusesConfig.h"
#include "wire/BreakageInfo.h"
#include "wire/CarBooster.h"
#include "wire/CarClassLevel.h"
#include "wire/CarClassTier.h"
#include "wire/CarClassTierConfig.h"
#include "wire/CarIntroStats.h"
#include "wire/CarSeriesData.h"
#include "wire/CarSeriesSeriePrizeData.h"
#include "wire/CarSeriesSet.h"
#include "wire/CarSeriesSets.h"
#include "wire/Career.h"
#include "wire/Cars.h"
#include "wire/CarsData.h"
#include "wire/ClanRank.h"
#include "wire/ClientAction.h"
#include "wire/ClientStateData.h"
#include "wire/Config.h"
#include "wire/Consumable.h"
#include "wire/Coupon.h"
#include "wire/CrateConfig.h"
#include "wire/CrewMechanicConfig.h"
#include "wire/CrewMember.h"
#include "wire/CrewRacerConfig.h"
#include "wire/CrewSpeciality.h"
#include "wire/CustomizationAsset.h"
#include "wire/DriftConfig.h"
#include "wire/DriftControlsConfig.h"
#include "wire/DriftRaceConfig.h"
#include "wire/DriftRealtime.h"
#include "wire/DriftScene.h"
#include "wire/DriftSceneKey.h"
#include "wire/EmojiPackType.h"
#include "wire/EventTicket.h"
#include "wire/EventTicketsConfig.h"
#include "wire/EventType.h"
#include "wire/FortuneWheelConfig.h"
#include "wire/Gift.h"
#include "wire/GiftType.h"
#include "wire/GoodsInAppInfo.h"
#include "wire/HolidayQuests.h"
#include "wire/InternalMail.h"
#include "wire/InventoryItem.h"
#include "wire/InvestOfferConfig.h"
#include "wire/InvestOfferInfo.h"
#include "wire/Language.h"
#include "wire/LastCarSeriesData.h"
#include "wire/LastCareerStageRaceData.h"
#include "wire/LeagueLeaderboardStats.h"
#include "wire/LeagueLevelRating.h"
#include "wire/License.h"
#include "wire/Locale.h"
#include "wire/LocalizationConfig.h"
#include "wire/MLCarsDiscounts.h"
#include "wire/MarketConfig.h"
#include "wire/MarketItem.h"
#include "wire/NetworkConfig.h"
#include "wire/NotificationConfig.h"
#include "wire/NotificationInfoData.h"
#include "wire/OpenCratesInfo.h"
#include "wire/PatchedConfig.h"
#include "wire/PlacePrize.h"
#include "wire/PlayerCars.h"
#include "wire/PlayerCarsData.h"
#include "wire/PlayerLeague.h"
#include "wire/PlayerLeagueLevel.h"
#include "wire/Price.h"
#include "wire/Pricelist.h"
#include "wire/PrivacyPolicy.h"
#include "wire/PrizeBox.h"
#include "wire/PrizeCard.h"
#include "wire/Profile.h"
#include "wire/ProfileCredentialsData.h"
#include "wire/ProfileData.h"
#include "wire/ProfileSubscriptions.h"
#include "wire/ProfilesBackupData.h"
#include "wire/PromotionConfig.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseProducts.h"
#include "wire/QuestProgress.h"
#include "wire/RacePassCompletedSeasonData.h"
#include "wire/RacePassConfig.h"
#include "wire/RacePassInfo.h"
#include "wire/RacePassTask.h"
#include "wire/RacePassTaskProgress.h"
#include "wire/RacePassTierInfo.h"
#include "wire/RatingLadder.h"
#include "wire/RealPrizeInfo.h"
#include "wire/RealtimeConnectionConfig.h"
#include "wire/ResourceDownloadConfig.h"
#include "wire/ResponseError.h"
#include "wire/RumbleConfig.h"
#include "wire/ScientificRevenueConfigObsolette.h"
#include "wire/Season.h"
#include "wire/SeasonConfig.h"
#include "wire/SeasonGroup.h"
#include "wire/SeasonStageInfo.h"
#include "wire/SeasonStageStats.h"
#include "wire/SeasonStats.h"
#include "wire/ServerNotification.h"
#include "wire/SettingsData.h"
#include "wire/ShortTermLeaderboardStats.h"
#include "wire/SpecialAppearance.h"
#include "wire/SpecialAppearanceConfig.h"
#include "wire/SpecialOffer.h"
#include "wire/Subscription.h"
#include "wire/SurfaceConfig.h"
#include "wire/SuspensionTuningConfig.h"
#include "wire/SyncResponse.h"
#include "wire/TeamChatData.h"
#include "wire/TeamConfig.h"
#include "wire/TeamPosition.h"
#include "wire/TeamWarsConfig.h"
#include "wire/ThirdPartyDetails.h"
#include "wire/Ticker.h"
#include "wire/Tier.h"
#include "wire/TuningTestRaceData.h"
#include "wire/TuningTestRacesData.h"
#include "wire/TuningTestdriveKey.h"
#include "wire/TuringTestConfig.h"
#include "wire/UnixTimeInterval.h"
#include "wire/UnlockableContent.h"
#include "wire/VideoOffer.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferType.h"
#include "wire/Vip.h"
#include "wire/VipConfig.h"
#include "wire/VipLevelConfig.h"
#include "wire/VipStatusPurchaseConfig.h"
#include "wire/WinRatio.h"
#include "wire/codec.h"

REFLECT(Settings, Object);

// Settings is not constructed but loaded from the local files.
Ptr<Object> Settings::StrevoCreateService() {
  // Not null even on a first start, since Load falls back to a default object when the loader
  // returns nothing.
  return Settings::Load();
}
// The registered root hears the application's events, online and offline alike.
void Settings::StrevoPostConstruct(Object& service) {
  static_cast<Settings&>(service).Subscribe();
}
void Settings::StrevoDispose(Object& service) {
  // A root replaced (by offline mode's, or by another of a test) stops hearing the hub.
  if (!DependencyInjector::Has<ApplicationEventDispatcher>()) return;
  // Removal goes by owner, so it also reaches the quit handler: that one is a lambda, but
  // Subscribe adds it with this object as its owner.
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  dispatcher->OnResume.RemoveOwner(&service);
  dispatcher->OnSuspend.RemoveOwner(&service);
  dispatcher->OnCarSwitched.RemoveOwner(&service);
  dispatcher->OnQuit.RemoveOwner(&service);
}

namespace {
// One loader is shared by the whole process and made on first use. Resetting or replacing the
// pointer destroys the loader before it, so a reference taken from it must not outlive that.
std::unique_ptr<SettingsLoader>& LoaderSlot() {
  static std::unique_ptr<SettingsLoader> loader;
  return loader;
}

template <class K, class V>
Ptr<Map<K, V>> NewMap() {
  return New<Map<K, V>>();
}
}  // namespace

// Call this each time a loader is needed instead of keeping the reference: a change of data folder
// or the next Load destroys the loader it points to.
SettingsLoader& Settings::Loader() {
  auto& slot = LoaderSlot();
  const auto& folder = platform::CurrentFolders().data;
  // One loader per data folder (a test, or another --data-dir, starts a new one).
  if (!slot || slot->SettingsFile().parent_path() != folder)
    slot = std::make_unique<SettingsLoader>(folder);
  return *slot;
}

// Every map and sub-object made here must stay non-null, because the other methods use them
// without a check. The plain wire configs, such as VipConfig and DriftConfig, may be null until a
// file or a sync brings them, and their readers test for that.
Settings::Settings()
    : clientState_(New<::ClientState>()),
      priceList_(NewMap<int32_t, Ptr<wire::Price>>()),
      carEntitiesPriceList_(NewMap<int32_t, Ptr<wire::Price>>()),
      carCustomizationAssets_(NewMap<int32_t, Ptr<wire::CustomizationAsset>>()),
      profiles_(NewMap<int64_t, Ptr<::Profile>>()),
      achievementConfig_(New<::AchievementConfig>()),
      cars_(New<::Cars>()),
      config_(New<::Config>()) {}

// The default constructor runs first, so a price list missing from the record leaves an empty map
// and not a null one. It has also finished before the checks below, so when one of them throws,
// the destructor still runs.
Settings::Settings(const Ptr<wire::SettingsData>& data) : Settings() {
  if (!data) throw std::runtime_error("no SettingsData");
  // The writer always stores the session, the catalogue and the profile list: a record without
  // one of them is a damaged file, and the loader moves on to its copy. The other parts start
  // from their defaults when absent.
  if (!data->ClientState() || !data->Cars() || !data->Profiles())
    throw std::runtime_error(std::string("the settings record has no ") +
                             (!data->ClientState() ? "session state"
                              : !data->Cars()      ? "car catalogue"
                                                   : "profile list"));
  clientState_ = New<::ClientState>(data->ClientState());
  config_ = New<::Config>(data->Config());
  cars_ = New<::Cars>(data->Cars());
  // Null entries are skipped, which keeps null out of profiles_; GetThriftData and RequestReSync
  // rely on that when they walk the map.
  for (const auto& stored : *data->Profiles()) {
    if (!stored) continue;
    auto profile = New<::Profile>(stored, this);
    profiles_->Set(profile->Id(), profile);
  }
  // The active profile is made active once the whole list is stored.
  if (auto active = profiles_->Get(data->ActiveProfileId())) activeProfile_ = active;
  PriceListVersion = data->PricelistVersion();
  // The map is taken over by pointer, not copied: the record and this object share it from here
  // on.
  if (data->Pricelist()) priceList_ = data->Pricelist();
  ClientVersionCode = data->ClientVersionCode();
  achievementConfig_ = New<::AchievementConfig>(data->AchievementConfig());
  // These four may come out null, and null is a normal state: the version getters answer 0 for it
  // and GetThriftData leaves the field unset.
  VipConfig = data->VipConfig();
  LocalizationConfig = data->LocalizationConfig();
  DriftConfig = data->DriftConfig();
  RacePassConfig = data->RacePassConfig();
  // Both lists must be present, or neither is taken. A record with car prices but no customization
  // assets keeps two empty maps and goes to the branch that zeroes the versions.
  if (data->HasCarPriceList() && data->HasCarCustomizationAssets()) {
    if (data->CarPriceList()) carEntitiesPriceList_ = data->CarPriceList();
    if (data->CarCustomizationAssets()) carCustomizationAssets_ = data->CarCustomizationAssets();
  } else {
    // Saved before these lists were: the versions above stand for lists this file does not
    // hold, and the next sync would call them current. It asks for them again instead.
    config_->SetVersion(0);
    cars_->Version = 0;
  }
}

// Gives the process a fresh root, from the files if they yield one and with defaults otherwise.
// The old loader has to go before Loader() is called, or the same loader would be used again.
Ptr<Settings> Settings::Load() {
  Log::ReleaseInfo("Load");
  // Each world this process makes (a scenario run makes one for every scenario) reads the
  // files with a loader of its own, which loads once; the loader before it finishes its
  // writes first, so that the new one reads what they wrote.
  LoaderSlot().reset();
  Ptr<Settings> settings = Loader().Load();
  if (!settings) {
    Log::ReleaseInfo("Using default Settings");
    settings = New<Settings>();
  }
  // With no profile to show, as after the fallback to defaults, no backup is written here, so a
  // start that found no settings does not replace an existing backup with an empty one.
  if (settings->Profile()) settings->UpdateProfilesBackup();
  return settings;
}

void Settings::Subscribe() {
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  // Registered again with the same hub, the root hears it once.
  Event<> heard = dispatcher->OnSuspend;
  // The removal is done on a copy, so the hub keeps its handlers. If the copy shrinks, say from 3
  // handlers to 2, this object was already registered. OnSuspend stands for the other events too,
  // since all of them are added together below.
  heard.RemoveOwner(this);
  if (heard.HandlerCount() != dispatcher->OnSuspend.HandlerCount()) return;
  dispatcher->OnResume += {this, &Settings::Resume};
  dispatcher->OnSuspend += {this, &Settings::Suspend};
  dispatcher->OnCarSwitched += {this, &Settings::OnCurrentProfileCarSwitched};
  // The quit saves and waits for the writes, with a bound; the suspend that follows it does
  // not queue a second save that the end of the process could cut short.
  dispatcher->OnQuit += {this, [this] {
                           // A failed save is logged and not thrown into the event, so the flag is
                           // still set and writes queued earlier still get their wait.
                           try {
                             Persist();
                           } catch (const std::exception& e) {
                             Log::Exception(e);
                           }
                           savedAtQuit_ = true;
                           Loader().Drain(std::chrono::seconds(3));
                         }};
}

// Rebuilds profiles from the backup, which holds just an id and a password hash for each. They are
// added to the profiles already present, and nothing is written to disk here.
void Settings::SetProfilesList(const Ptr<wire::ProfilesBackupData>& data) {
  if (!data || !data->Profiles()) return;
  for (const auto& entry : *data->Profiles()) {
    if (!entry) continue;
    // The stored hash goes through the same opening as a settings file's.
    auto restored = New<wire::ProfileData>();
    restored->SetId(entry->Id());
    restored->SetPasswordHash(entry->PasswordHash());
    // A profile made from its credentials alone starts empty; the next sync fills it in.
    restored->SetProfile(New<wire::Profile>());
    restored->SetTuningTestRaces(New<List<Ptr<wire::TuningTestRacesData>>>());
    restored->SetPendingNotifications(New<List<Ptr<wire::NotificationInfoData>>>());
    restored->SetUpgradesUnlocks(New<List<int32_t>>());
    auto profile = New<::Profile>(restored, this);
    profiles_->Set(profile->Id(), profile);
  }
  // An active id that matches no profile leaves the current one in place. With profiles 7 and 9
  // restored, an active id of 9 selects the second, while 0 changes nothing.
  if (auto active = profiles_->Get(data->ActiveProfileId())) activeProfile_ = active;
}

// Builds the record that the constructor reads back, so a field added here needs its counterpart
// there. The price and asset maps are handed over as pointers without cloning them, which is why
// the record has to be serialized before the live maps change again.
Ptr<wire::SettingsData> Settings::GetThriftData() const {
  auto data = New<wire::SettingsData>();
  // 0 stands for no active profile: on loading, the lookup of that id finds nothing and the active
  // profile stays null.
  data->SetActiveProfileId(activeProfile_ ? activeProfile_->Id() : 0);
  data->SetClientState(clientState_->GetThriftData());
  data->SetConfig(config_->GetThriftData());
  data->SetCars(cars_->GetThriftData());
  auto list = New<List<Ptr<wire::ProfileData>>>();
  for (const auto& [id, profile] : *profiles_) list->Add(profile->GetThriftData());
  data->SetProfiles(list);
  data->SetPricelistVersion(PriceListVersion);
  data->SetPricelist(priceList_);
  data->SetClientVersionCode(ClientVersionCode);
  data->SetAchievementConfig(achievementConfig_->GetThriftData());
  // A config that is null is left unset, so the record does not claim to hold it and the next load
  // gives null again.
  if (VipConfig) data->SetVipConfig(VipConfig);
  if (LocalizationConfig) data->SetLocalizationConfig(LocalizationConfig);
  if (DriftConfig) data->SetDriftConfig(DriftConfig);
  if (RacePassConfig) data->SetRacePassConfig(RacePassConfig);
  // Both lists are set even when empty. The constructor takes their presence as the sign that the
  // versions in the record can be kept; without them each start would ask for the config and the
  // cars again.
  data->SetCarPriceList(carEntitiesPriceList_);
  data->SetCarCustomizationAssets(carCustomizationAssets_);
  return data;
}

void Settings::Persist() {
  Log::ReleaseInfo("Persist");
  // Serialized here, on the main thread: the writer never sees records that are changing.
  Loader().Persist(GetThriftData(), forgetBackups_);
  // After a removal the backup is written again along with the settings, with the flag given as
  // true so that both writes drop what was removed.
  if (forgetBackups_) Loader().PersistProfilesBackup(this, true);
  // Lowered only after both calls have returned: if one throws, the flag stays up and the next
  // Persist repeats the request.
  forgetBackups_ = false;
}

// Changes the map alone and writes no backup; AddProfile is the variant that does both. Ignoring
// null here keeps the map free of null profiles.
void Settings::StoreProfile(const Ptr<::Profile>& profile) {
  if (profile) profiles_->Set(profile->Id(), profile);
}

// The profile becomes active before it is added, because AddProfile writes the backup from this
// object and should find the new choice in place. Null is accepted: nothing is stored, no profile
// is active, and the event still fires.
void Settings::SetProfile(Ptr<::Profile> profile) {
  activeProfile_ = profile;
  AddProfile(profile);
  LastLobbyPageIndex = 0;
  // Fired last, so that listeners already find the new profile active and stored.
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->FireOnProfileSwitched(profile);
}

void Settings::AddProfile(Ptr<::Profile> profile) {
  if (!profile) return;
  StoreProfile(profile);
  UpdateProfilesBackup();
}

// Leaves activeProfile_ alone even when the removed id is its own; ResetActiveProfile clears that
// pointer separately.
void Settings::RemoveProfile(int64_t id) {
  profiles_->Erase(id);
  // Stays set beyond the backup written below, until Persist, so that the settings write is told
  // to forget the profile as well.
  forgetBackups_ = true;
  // Through the overridable step, so that a root that keeps no files writes none.
  UpdateProfilesBackup();
}

// The profile stays in the list and can be selected again. Neither an event nor a backup write
// follows.
void Settings::ResetActiveProfile() {
  activeProfile_ = nullptr;
}

// The active pointer is dropped before the backup is written, so that the backup sees neither a
// list nor a selection.
void Settings::ClearProfiles() {
  profiles_->clear();
  activeProfile_ = nullptr;
  forgetBackups_ = true;
  UpdateProfilesBackup();
}

Ptr<::Profile> Settings::GetProfile(int64_t userId) const {
  return profiles_->Get(userId);
}

// The vector is a snapshot, so a caller may add or remove profiles while walking it. The profiles
// themselves are shared, not copied.
std::vector<Ptr<::Profile>> Settings::Profiles() const {
  std::vector<Ptr<::Profile>> out;
  for (const auto& [id, profile] : *profiles_) out.push_back(profile);
  return out;
}

int32_t Settings::ProfilesCount() const {
  return profiles_->Count();
}

// Passes the flag on without lowering it, since Persist still needs it for the settings file.
void Settings::UpdateProfilesBackup() {
  Loader().PersistProfilesBackup(this, forgetBackups_);
}

// Applies the sections a sync response carries and leaves the rest as they were. A section's flag
// and its pointer are separate things, so the merged sections test both before use.
void Settings::Update(const Ptr<wire::SyncResponse>& r) {
  if (!r) return;
  if (r->HasConfig() && r->Config()) config_->Update(r->Config());
  if (r->HasCars() && r->Cars()) cars_->Update(r->Cars());
  // The price list arrives as a difference. Holding ids 1 and 2, an update with items 2 and 3 and
  // removed item 1 leaves 2 and 3. Removals come second, so an id named in both places ends up
  // removed.
  if (r->HasPricelist() && r->Pricelist()) {
    const auto& list = r->Pricelist();
    if (list->Items())
      for (const auto& [id, price] : *list->Items()) priceList_->Set(id, price);
    if (list->HasRemovedItems() && list->RemovedItems())
      for (int32_t id : *list->RemovedItems()) priceList_->Erase(id);
    // Taken after the items and removals are applied, and also when the update carries neither, so
    // the number matches the contents now held.
    PriceListVersion = list->Version();
  }
  if (r->HasAchievementConfig() && r->AchievementConfig())
    achievementConfig_->Update(r->AchievementConfig());
  if (r->HasSupportedEventTypes()) config_->UpdateSupportedEventTypes(r->SupportedEventTypes());
  if (r->HasCareerUnlocksObsolette()) UpdateUnlocks(r);
  // These four are replaced whole, not merged. A section marked present but null clears the
  // config, and its version then reads as 0.
  if (r->HasVipConfig()) VipConfig = r->VipConfig();
  if (r->HasLocalization()) LocalizationConfig = r->Localization();
  if (r->HasDriftConfig()) DriftConfig = r->DriftConfig();
  if (r->HasRacePassConfig()) RacePassConfig = r->RacePassConfig();
  // Unlike the price list above, the two car lists come complete and take the place of the old
  // ones.
  if (r->CarPriceList()) UpdateCarPriceList(r->CarPriceList());
  if (r->CarCustomizationAssets()) UpdateCarCustomizationAssetsList(r->CarCustomizationAssets());
}

// Turns the nested lists into a lookup from content to stage and race. If stage 0 lists content A
// at race 2, and stage 1 lists A and B at race 0, the result is A at {0, 2} and B at {1, 0}. The
// map is made anew first, so a missing list leaves it empty and not null.
void Settings::UpdateUnlocks(const Ptr<wire::SyncResponse>& r) {
  CareerUnlocks = New<Map<wire::UnlockableContent, std::pair<int32_t, int32_t>>>();
  if (!r || !r->CareerUnlocksObsolette()) return;
  int32_t stage = 0;
  for (const auto& races : *r->CareerUnlocksObsolette()) {
    if (races)
      for (const auto& [race, contents] : *races)
        if (contents)
          for (auto content : *contents)
            // The first race that lists a content is where it unlocks.
            if (!CareerUnlocks->Contains(content)) CareerUnlocks->Set(content, {stage, race});
    // Counted for a null stage too, because the number is the position in the list and later
    // stages would otherwise shift down by one.
    ++stage;
  }
}

// Entries added locally through AddPrice live in the replaced map and go with it. Null is ignored
// because the lookups use the map without a check.
void Settings::UpdateCarPriceList(const Ptr<Map<int32_t, Ptr<wire::Price>>>& prices) {
  if (prices) carEntitiesPriceList_ = prices;
}

// Replaces the whole map under the same rules as the car prices, including the loss of entries
// added locally.
void Settings::UpdateCarCustomizationAssetsList(
    const Ptr<Map<int32_t, Ptr<wire::CustomizationAsset>>>& assets) {
  if (assets) carCustomizationAssets_ = assets;
}

// Zeroes the versions but keeps the data, so the catalogues and profiles stay usable until the
// server's answer replaces them.
void Settings::RequestReSync() {
  config_->SetVersion(0);
  cars_->Version = 0;
  PriceListVersion = 0;
  for (const auto& [id, profile] : *profiles_) {
    profile->SetVersion(0);
    // Purchase products, the car series and the season may be missing from a profile and are
    // tested first; PlayerCars is expected to be there.
    if (profile->PurchaseProducts) profile->PurchaseProducts->SetVersion(0);
    profile->PlayerCars->SetVersion(0);
    if (profile->CarSeriesData && profile->CarSeriesData->CarSeriesSets())
      profile->CarSeriesData->CarSeriesSets()->SetLastModified(0);
    if (profile->Season) profile->Season->SetLastModified(0);
  }
  achievementConfig_->SetVersion(0);
  if (VipConfig) VipConfig->SetLastModified(0);
  if (DriftConfig) DriftConfig->SetVersion(0);
  // Localization is dropped instead of being set to zero: its version reads as 0 through the
  // getter, and until new texts arrive TryGetLocalization gives back the key.
  LocalizationConfig = nullptr;
}

// 0 means that nothing is held. It is the same value RequestReSync writes elsewhere, so a missing
// config and a reset one look alike to whoever reads the number.
int32_t Settings::LocalizationVersion() const {
  return LocalizationConfig ? LocalizationConfig->Version() : 0;
}
int32_t Settings::VipConfigLastModified() const {
  return VipConfig ? VipConfig->LastModified() : 0;
}
int32_t Settings::DriftConfigVersion() const {
  return DriftConfig ? DriftConfig->Version() : 0;
}

namespace {
// A missing profile or missing race pass info counts as unavailable, so callers need no null
// checks of their own.
bool RacePassAvailable(const Ptr<Profile>& profile) {
  if (!profile) return false;
  const auto& info = profile->Thrift()->RacePassInfo();
  return info && info->Available();
}
}  // namespace

// The config belongs to the root, but its availability depends on the active profile. With season
// 4 held and the pass unavailable to that profile, this returns 0, and RacePassConfigVersion does
// likewise.
int32_t Settings::RacePassConfigSeasonId() const {
  return RacePassConfig && RacePassAvailable(activeProfile_) ? RacePassConfig->SeasonId() : 0;
}
int32_t Settings::RacePassConfigVersion() const {
  return RacePassConfig && RacePassAvailable(activeProfile_) ? RacePassConfig->Version() : 0;
}

// The caller gets a copy, so changing the returned price does not alter the list.
Ptr<wire::Price> Settings::GetPrice(int32_t id) const {
  return wire::Clone(priceList_->Get(id));
}

// Reads the car list, whose ids are independent of those GetPrice uses: the same number can name
// different prices in the two.
Ptr<wire::Price> Settings::GetCarEntityPrice(int32_t id) const {
  return wire::Clone(carEntitiesPriceList_->Get(id));
}

namespace {
// Picks the key after the last one met in iteration: an empty map gives 1, and keys 1, 2, 5 give
// 6. If the order is 3, 1, 2, the first candidate is 3, which is taken, so 4 is used.
template <class V>
int32_t AddAfterLast(Map<int32_t, V>& map, V value) {
  int32_t key = 1;
  for (const auto& [k, v] : map) key = k + 1;
  // A key taken already (a server map out of order) moves on to the next free one.
  while (map.Contains(key)) ++key;
  map.Set(key, std::move(value));
  return key;
}
}  // namespace

// Adds to the car price list, not the general one, so the returned key is to be read back with
// GetCarEntityPrice. It holds until a sync replaces that list.
int32_t Settings::AddPrice(Ptr<wire::Price> price) {
  return AddAfterLast(*carEntitiesPriceList_, std::move(price));
}

Ptr<wire::CustomizationAsset> Settings::GetCarCustomizationAssetByKey(int32_t key) const {
  return wire::Clone(carCustomizationAssets_->Get(key));
}

// Two numbers are in play: the key under which the map stores an asset, and the asset's own id.
// The given keys limit the search and set its order, so the first match wins; keys with no asset
// behind them are passed over.
Ptr<wire::CustomizationAsset> Settings::GetCarCustomizationAsset(
    int32_t assetId, const std::vector<int32_t>* keys) const {
  if (!keys) return nullptr;
  for (int32_t key : *keys) {
    auto asset = carCustomizationAssets_->Get(key);
    if (asset && asset->Id() == assetId) return wire::Clone(asset);
  }
  return nullptr;
}

// Returns the map key, not the asset's own id, which is left as it was given.
int32_t Settings::AddCarCustomizationAsset(Ptr<wire::CustomizationAsset> asset) {
  return AddAfterLast(*carCustomizationAssets_, std::move(asset));
}

// On failure the text tells how far the lookup got. Without a config, or with an unknown key, it
// is the key itself; when the key is known but lacks this language, it is empty.
bool Settings::TryGetLocalization(wire::Language language, const std::string& key,
                                  std::string& text) const {
  text = key;
  if (!LocalizationConfig || !LocalizationConfig->Localizations()) return false;
  auto byLanguage = LocalizationConfig->Localizations()->Get(key);
  if (!byLanguage) return false;
  text.clear();
  // Found as a pointer, so that a translation that is an empty string still counts as found and
  // returns true.
  const std::string* found = byLanguage->Find(language);
  if (!found) return false;
  text = *found;
  return true;
}

int64_t Settings::CurrentServerTime() const {
  return DependencyInjector::Resolve<TimeManager>()->TimeMs();
}

// Records the switch in the active profile's cross-session data. Without an active profile or a
// car there is nothing to record, and the event is ignored.
void Settings::OnCurrentProfileCarSwitched(const Ptr<PlayerCar>& car) {
  if (!activeProfile_ || !car) return;
  activeProfile_->CrossSessionData->AddPlayerCarIdToSelectedList(car->Id());
  activeProfile_->CrossSessionData->UpdateMyCarsDesktopNewTileFromPlayerCars(
      *activeProfile_->PlayerCars);
}

Settings::~Settings() = default;

// Empties the map in place, so anything sharing it by pointer sees it empty too. The car price
// list is a separate map and keeps its entries.
void Settings::ClearPriceList() {
  priceList_->clear();
}
