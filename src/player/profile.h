// The client's object for one player account: the account's profile record as the server
// sends it, whole or in part, and the client-side state that belongs to the account (owned
// cars, the latest career, season, leaderboard, shop and drift records, seen items, session
// state). Settings keeps every local profile by id and one active profile. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "wire/Profile.h"
#include "wire/wire_fwd.h"

class CompletedTutorialsValidator;
class CrossSessionData;
class NewStorageItemsDataController;
class NewUpgradesDataController;
class PlayerCars;
class Session;
class Settings;
class Locks;
class TeamChat;
class TickersController;

class Profile : public Object {
 public:
  static constexpr int USERNAME_MIN_LENGTH = 3;
  static constexpr int USERNAME_MAX_LENGTH = 30;
  static constexpr int PASSWORD_MIN_LENGTH = 3;
  static constexpr int PASSWORD_MAX_LENGTH = 30;
  static constexpr int EMAIL_MIN_LENGTH = 3;
  static constexpr int EMAIL_MAX_LENGTH = 128;

  // An account without a local record yet (empty hash: no credential stored).
  Profile(Settings* settings, int64_t id, std::string passwordHash);
  // Restored from its local record; throws std::runtime_error when the record lacks the parts
  // every saved record has.
  Profile(const Ptr<wire::ProfileData>& data, Settings* settings);
  // Over a record and a car list made elsewhere (offline mode).
  Profile(Ptr<wire::Profile> record, Ptr<PlayerCars> cars, Settings* settings);
  ~Profile() override;

  // Merges a received record: one with an id replaces the record, one without overwrites the
  // fields it carries. Raises OnProfileUpdated; a null record does nothing.
  void Update(const Ptr<wire::Profile>& update);
  // The local record; credentials sealed.
  Ptr<wire::ProfileData> GetThriftData() const;

  static Ptr<Set<Ptr<wire::Achievement>>> MergeAchievements(
      const Ptr<Set<Ptr<wire::Achievement>>>& stored,
      const Ptr<Set<Ptr<wire::Achievement>>>& received);

  Event<> OnProfileUpdated;

  const Ptr<wire::Profile>& Thrift() const { return profile_; }
  // The content the server has unlocked for the player, read from the record's bits; made
  // again whenever those bits have changed.
  const ::Locks& Locks() const;
  int64_t Id() const;
  void SetId(int64_t id);
  int32_t Version() const;
  void SetVersion(int32_t v);

  // The login credential the server accepts with the id; empty when none is stored.
  const std::string& PasswordHash() const { return passwordHash_; }
  void SetPasswordHash(std::string hash);
  // The hash as the files keep it: sealed, or the sealed bytes that could not be opened.
  std::string StoredPasswordHash() const;
  // True when the files held a credential for this profile that could not be opened.
  bool CredentialUnreadable() const {
    return passwordHash_.empty() && !unopenedPasswordHash_.empty();
  }

  // Accessors of the record's fields. Getters return the field as it is unless noted; setters
  // store the value and mark it present.
  const std::string& Username() const;
  void SetUsername(std::string v) { profile_->SetUsername(std::move(v)); }
  // Balances never read below 0.
  int32_t Funds() const;
  void SetFunds(int32_t v) { profile_->SetFunds(v); }
  int32_t PremiumFunds() const;
  void SetPremiumFunds(int32_t v) { profile_->SetPremiumFunds(v); }
  // Account ids: setting none clears the field.
  const std::string& FacebookId() const { return profile_->FacebookId(); }
  void SetFacebookId(std::optional<std::string> id);
  const std::string& GoogleId() const { return profile_->GoogleId(); }
  void SetGoogleId(std::optional<std::string> id);
  const std::string& GameCenterId() const { return profile_->GameCenterPlayerId(); }
  void SetGameCenterId(std::optional<std::string> id);
  const std::string& AppleId() const { return profile_->AppleId(); }
  void SetAppleId(std::optional<std::string> id);
  bool PasswordSet() const { return profile_->PasswordSet(); }
  void SetPasswordSet(bool v) { profile_->SetPasswordSet(v); }
  const std::string& Email() const { return profile_->Email(); }
  void SetEmail(std::string v) { profile_->SetEmail(std::move(v)); }
  bool EmailConfirmed() const { return profile_->EmailConfirmed(); }
  wire::License License() const { return profile_->License(); }
  void SetLicense(wire::License v) { profile_->SetLicense(v); }
  int32_t Clan() const { return profile_->Clan(); }
  void SetClan(int32_t v) { profile_->SetClan(v); }
  // Membership is the presence of the clan field alone.
  void SetIsClanMember(bool member);
  const Ptr<Set<Ptr<wire::Achievement>>>& AllAchievements() const {
    return profile_->Achievements();
  }
  void SetAllAchievements(Ptr<Set<Ptr<wire::Achievement>>> v) {
    profile_->SetAchievements(std::move(v));
  }
  const auto& Crew() const { return profile_->Crew(); }
  int32_t ManagerRacesCount() const { return profile_->ManagerRacesCount(); }
  void SetManagerRacesCount(int32_t v) { profile_->SetManagerRacesCount(v); }
  int32_t AchievementPoints() const;
  void SetAchievementPoints(int32_t v) { profile_->SetAchievementPoints(v); }
  int32_t ClanPoints() const { return profile_->ClanPoints(); }
  void SetClanPoints(int32_t v) { profile_->SetClanPoints(v); }
  int32_t ClanRank() const { return profile_->ClanRank(); }
  void SetClanRank(int32_t v) { profile_->SetClanRank(v); }
  int32_t AchievementLevel() const;
  void SetAchievementLevel(int32_t v) { profile_->SetAchievementLevel(v); }
  bool IsAchievementLevel() const { return profile_->HasAchievementLevel(); }
  int32_t InventoryPurchasedSlots() const { return profile_->InventoryPurchasedSlots(); }
  // Made, stored and returned when the record has none.
  Ptr<List<Ptr<wire::InventoryItem>>> InventoryItems();
  void SetInventoryItems(Ptr<List<Ptr<wire::InventoryItem>>> v);
  Ptr<List<Ptr<wire::InventoryItem>>> PendingInventoryItems();
  void SetPendingInventoryItems(Ptr<List<Ptr<wire::InventoryItem>>> v);
  bool Subscribed() const { return profile_->SubscribedToMarketingBullshit(); }
  // A new empty list, not stored, when the record has none.
  Ptr<List<Ptr<wire::MarketItem>>> MarketItemsOnSale() const;
  void SetMarketItemsOnSale(Ptr<List<Ptr<wire::MarketItem>>> v);
  int32_t AchievementLevelVersion() const;
  void SetAchievementLevelVersion(int32_t v) { profile_->SetAchievementLevelVersion(v); }
  int32_t MarketPurchasedSlots() const { return profile_->MarketPurchasedSlots(); }
  void SetMarketPurchasedSlots(int32_t v) { profile_->SetMarketPurchasedSlots(v); }
  int32_t CountryId() const { return profile_->CountryId(); }
  void SetCountryId(int32_t v) { profile_->SetCountryId(v); }
  int64_t TeamId() const;
  void SetTeamId(int64_t v) { profile_->SetTeamId(v); }
  // MEMBER when the record has none.
  wire::TeamPosition TeamPosition() const;
  void SetTeamPosition(wire::TeamPosition v) { profile_->SetTeamPosition(v); }
  const auto& PlayerCarLikes() const { return profile_->PlayerCarLikes(); }
  // The team join time, in unix seconds.
  int32_t LastTeamAction() const { return profile_->TeamJoinTime(); }
  int32_t TimeCreated() const { return profile_->TimeCreated(); }
  void SetTimeCreated(int32_t v) { profile_->SetTimeCreated(v); }
  const auto& CarWinRatio() const { return profile_->PlayerCarWinRatios(); }
  void SetCarWinRatio(Ptr<Map<int64_t, Ptr<wire::WinRatio>>> v) {
    profile_->SetPlayerCarWinRatios(std::move(v));
  }
  void SetIsHidden(bool v) { profile_->SetHiddenProfile(v); }
  const auto& HighestUnlockedCarClass() const { return profile_->HighestUnlockedCarClass(); }
  // The next three make, store and return an empty list when the record has none.
  Ptr<List<Ptr<wire::PrizeCard>>> UCPrizeCards();
  Ptr<List<Ptr<wire::SpecialOffer>>> SpecialOffers();
  Ptr<List<Ptr<wire::PrizeBox>>> PrizeBoxes();
  int32_t PromoterRacesCount() const { return profile_->PromoterRacesCount(); }
  void SetPromoterRacesCount(int32_t v) { profile_->SetPromoterRacesCount(v); }
  // A new empty map, not stored, when the record has none.
  Ptr<Map<wire::Coupon, int32_t>> Coupons() const;
  const Ptr<wire::LeagueLevelRating>& BestLeagueLevelRating() const {
    return profile_->BestLeagueLevelRating();
  }
  wire::CarClassLevel BestLevel() const { return profile_->BestLevel(); }
  const auto& VideoOffers() const { return profile_->UsedVideoOffers(); }
  void SetVideoOffers(Ptr<Map<wire::VideoOfferType, Ptr<wire::VideoOffer>>> v) {
    profile_->SetUsedVideoOffers(std::move(v));
  }
  const auto& Gifts() const { return profile_->Gifts(); }
  void SetGifts(Ptr<Map<wire::GiftType, Ptr<wire::Gift>>> v) { profile_->SetGifts(std::move(v)); }
  bool UnlockAllIAPPurchased() const { return profile_->AllAccessIAPPurchased(); }
  const Ptr<wire::Vip>& Vip() const { return profile_->Vip(); }
  const auto& BestRatings() const { return profile_->BestRatings(); }
  const auto& SpecialEventsAwards() const { return profile_->SpecialEventsAwards(); }
  void SetSpecialEventsAwards(Ptr<Map<wire::SpecialAppearance, Ptr<wire::Price>>> v) {
    profile_->SetSpecialEventsAwards(std::move(v));
  }
  int32_t PrivacyPolicyAgreementTimestamp() const;
  const std::string& HiddenId() const { return profile_->HiddenId(); }
  void SetHiddenId(std::string v) { profile_->SetHiddenId(std::move(v)); }
  const auto& RealPrizes() const { return profile_->RealPrizes(); }
  const std::string& AppsFlyerId() const { return profile_->AppsFlyerId(); }
  bool IsAppsFlyerIdSetted() const { return profile_->HasAppsFlyerId(); }
  bool DriftRacesCompleted() const { return profile_->DriftRacesCompleted(); }
  const auto& Tickets() const { return profile_->EventTickets(); }
  void SetTickets(Ptr<Map<wire::EventType, Ptr<wire::EventTicket>>> v) {
    profile_->SetEventTickets(std::move(v));
  }
  const Ptr<wire::ProfileSubscriptions>& SubscriptionV2() const {
    return profile_->SubscriptionsV2();
  }
  void SetSubscriptionV2(Ptr<wire::ProfileSubscriptions> v);
  bool DsWillUserPurchase() const;
  void SetDsWillUserPurchase(bool v) { profile_->SetDsWillUserPurchase(v); }
  const Ptr<wire::AppliedPatches>& Patches() const { return profile_->Patches(); }
  int32_t AdvertisingQuestStage() const { return profile_->AdvertisingQuestStage(); }
  void SetAdvertisingQuestStage(int32_t v) { profile_->SetAdvertisingQuestStage(v); }
  int32_t AdvertisingQuestExpirationTime() const {
    return profile_->AdvertisingQuestExpirationTime();
  }
  void SetAdvertisingQuestExpirationTime(int32_t v) {
    profile_->SetAdvertisingQuestExpirationTime(v);
  }
  int32_t RaceCount() const { return profile_->RaceCount(); }
  const Ptr<wire::InvestOfferInfo>& InvestOfferInfo() const { return profile_->InvestOfferInfo(); }
  const std::string& RegistrationClientVersion() const {
    return profile_->RegistrationClientVersion();
  }
  const Ptr<wire::RacePassInfo>& RacePassInfo() const { return profile_->RacePassInfo(); }
  const Ptr<wire::RacePassCompletedSeasonData>& RacePassCompletedSeasonData() const {
    return profile_->RacePassCompletedSeasonData();
  }
  const auto& PurchasedEmojiPacks() const { return profile_->PurchasedEmojiPacks(); }
  const wire::Bytes& CompletedTutorials() const { return profile_->CompletedTutorials(); }
  const auto& Mails() const { return profile_->Mails(); }
  const Ptr<wire::OpenCratesInfo>& OpenCratesInfo() const { return profile_->OpenCratesInfo(); }
  // A copy: callers cannot change the record through it.
  std::vector<int32_t> CollectedAdvertisingQuestStages() const;
  const auto& PremiumDecals() const { return profile_->PremiumDecals(); }

  // Derived values.
  // Career stage and race, counted from 1.
  int32_t CurrentStage() const;
  int32_t CurrentRace() const;
  // Free slots of the configuration plus the bought ones.
  int32_t InventorySlotsTotal() const;
  // Null unless the e-mail is confirmed and not empty: the MD5 of the trimmed, lower-cased
  // address, the id of its avatar.
  std::optional<std::string> GravatarId() const;
  bool HasEmojiPack(std::optional<wire::EmojiPackType> pack) const;
  // The applied server patches' ids, re-joined only when their lastModified stamp changes.
  const std::string& PatchesString();
  // The achievements an update newly completed (or, with noNewCheck, that it holds completed),
  // less those already completed in the old set; each once.
  static std::vector<Ptr<wire::Achievement>> GetNewCompletedAchievements(
      const Ptr<Set<Ptr<wire::Achievement>>>& oldSet,
      const Ptr<Set<Ptr<wire::Achievement>>>& newSet, bool noNewCheck);

  // Tuning test runs kept on this device, by player car.
  Ptr<wire::TuningTestRacesData> GetTuningTestRaces(int64_t carId) const;
  void AddTuningRace(int64_t carId, wire::Distance distance, wire::Surface surface,
                     Ptr<wire::TuningTestRaceData> race);

  // Team membership: a team id above 0; no position on record reads as a member.
  bool HasTeam() const;
  bool IsTeamCandidate() const;
  bool IsInTeam() const;
  bool IsTeamMember() const;
  bool IsTeamLeader() const;
  // Whole seconds left of the team-join cooldown, 0 once it has passed.
  int32_t CheckTeamCooldown() const;
  // The end of the cooldown in unix seconds while it runs, else 0.
  int32_t TeamCooldownTimestamp() const;
  // A leader's team tile in the lobby is marked while join requests wait.
  void UpdateLobbyTeamTileMark(int32_t pendingRequests);

  // Subscriptions active at a time (unix seconds); an expiry of -1 never ends.
  Ptr<wire::Subscription> GetActiveSubscription(int32_t time) const;
  // At the server's time; a subscription counts `threshold` seconds before it activates.
  Ptr<wire::Subscription> GetActiveSubscriptionOfType(wire::SubscriptionType type,
                                                      int32_t threshold) const;
  static Ptr<wire::Subscription> GetActiveSubscriptionOfType(
      const Ptr<List<Ptr<wire::Subscription>>>& subscriptions, wire::SubscriptionType type,
      int32_t time, int32_t threshold);
  bool IsLifetimeSubBought() const;

  // Account links: the id is present and not empty.
  bool IsConnectedToGoogle() const;
  bool IsConnectedToFacebook() const;
  bool IsConnectedToGameCenter() const;
  bool IsConnectedToAppleId() const;
  // The follow flag of a network; networks without a flag the game reads give false.
  bool IsSubscribed(wire::SocialNetwork network) const;
  bool IsSubscribedToAllNetworks() const;
  bool HaveConfirmedEmail() const;
  bool IsClanMember() const;
  bool IsHidden() const;
  bool TestDriveUsed() const;
  // The balance as a price, never below 0.
  Ptr<wire::Price> WalletSample() const;
  int32_t PlayerCarLikesTotal() const;
  int32_t GetLikes(int64_t playerCarId) const;
  // The car's league rating; the initial rating when none is stored.
  Ptr<wire::LeagueLevelRating> GetRating(int64_t playerCarId) const;
  Ptr<wire::CrewMember> GetCrewMember(wire::CrewSpeciality speciality) const;
  // The first stored item of that id; the inventory list is made when missing.
  Ptr<wire::InventoryItem> GetInventoryItem(int32_t itemId);
  // Amounts of the first stored item holding that consumable or booster; 0 without one.
  int32_t GetConsumable(wire::Consumable consumable) const;
  int32_t GetCarBooster(wire::CarBooster booster) const;
  int32_t CustomizationCouponsCount() const;
  void SetCustomizationCouponsCount(int32_t count);
  // New lists of the unlocked cars and decals; empty when the record has none.
  std::vector<int32_t> CarsUnlockedForPurchase() const;
  std::vector<int32_t> CustomizationAssetsUnlockedForPurchase() const;

  // The account's state beside the record (the response dispatch and features write these).
  Ptr<PlayerCars> PlayerCars;
  Ptr<Session> Session;
  // Per-profile values in the preference store, keyed with the id the profile had when built.
  Ptr<CrossSessionData> CrossSessionData;
  // Restored from and saved with the local record.
  Ptr<TeamChat> TeamChat;
  // The server tickers shown and not yet acknowledged; saved with the local record.
  Ptr<TickersController> Tickers;
  // The local notifications scheduled for this account, at most one per id; saved with it.
  Ptr<List<Ptr<wire::NotificationInfoData>>> PendingNotifications;
  // The tutorials the player finished, from the record's completedTutorials.
  Ptr<CompletedTutorialsValidator> CompletedTutorialsValidator;
  Ptr<wire::Career> Career;
  Ptr<wire::Season> Season;
  Ptr<wire::SeasonStats> SeasonReward;
  Ptr<wire::SeasonStageStats> SeasonDragStageReward;
  Ptr<wire::SeasonStageStats> SeasonDriftStageReward;
  Ptr<wire::RatingLadder> RatingLadder;
  Ptr<wire::CarIntroStats> CarIntroStats;
  Ptr<wire::CarSeriesData> CarSeriesData;
  Ptr<wire::PurchaseProducts> PurchaseProducts;
  Ptr<wire::GoodsInAppInfo> GoodsSkuConfig;
  Ptr<wire::ShortTermLeaderboardStats> ShortTermStats;
  Ptr<wire::LeagueLeaderboardStats> LeagueLeaderboardStats;
  Ptr<wire::CarSeriesSeriePrizeData> CarSeriesSeriePrizeData;
  Ptr<wire::DriftRealtime> DriftRealtime;
  Ptr<wire::DriftControlsConfig> DriftControlsConfig;
  Ptr<wire::HolidayQuests> HolidayQuests;
  Ptr<List<Ptr<wire::ServerNotification>>> ServerNotificationsFinalShown;
  Ptr<List<int32_t>> UpgradesUnlocks = New<List<int32_t>>();
  std::optional<int32_t> LastTuningTutorial;
  int32_t UCPrize = 0;
  // What the player has not looked at yet; refreshed by every merge before OnProfileUpdated.
  Ptr<NewUpgradesDataController> NewUpgrades;
  Ptr<NewStorageItemsDataController> NewStorageItems;

  bool Equals(const Profile& other) const { return Id() == other.Id(); }

 private:
  void CommonInitialState();

  Ref<Settings> settings_;
  Ptr<wire::Profile> profile_;
  mutable std::shared_ptr<const ::Locks> locks_;
  mutable std::vector<uint8_t> locksBits_;
  std::string passwordHash_;
  // A stored credential that could not be opened: kept until a new one replaces it.
  std::string unopenedPasswordHash_;
  Map<int64_t, Ptr<wire::TuningTestRacesData>> tuningTestRaces_;
  std::string patchesText_;
  int32_t patchesStamp_ = 0;
};
