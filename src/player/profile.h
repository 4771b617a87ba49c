// The client's object for one player account: the account's profile record as the server
// sends it, whole or in part, and the client-side state that belongs to the account (owned
// cars, the latest career, season, leaderboard, shop and drift records, seen items, session
// state). Settings keeps every local profile by id and one active profile. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "wire/wire_fwd.h"

class CrossSessionData;
class PlayerCars;
class Session;
class Settings;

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
  int64_t Id() const;
  void SetId(int64_t id);
  int32_t Version() const;
  void SetVersion(int32_t v);

  // The login credential the server accepts with the id; empty when none is stored.
  const std::string& PasswordHash() const { return passwordHash_; }
  void SetPasswordHash(std::string hash);
  // The hash as the files keep it: sealed, or the sealed bytes that could not be opened.
  std::string StoredPasswordHash() const;

  // Common queries over the record.
  const std::string& Username() const;
  int32_t Funds() const;
  int32_t PremiumFunds() const;
  int32_t PrivacyPolicyAgreementTimestamp() const;
  bool HasTeam() const;
  int64_t TeamId() const;
  bool DsWillUserPurchase() const;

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
  // Seen blueprint and storage item ids.
  Ptr<List<int32_t>> NewUpgrades = New<List<int32_t>>();
  Ptr<List<int32_t>> NewStorageItems = New<List<int32_t>>();

  bool Equals(const Profile& other) const { return Id() == other.Id(); }

 private:
  void CommonInitialState();

  Ref<Settings> settings_;
  Ptr<wire::Profile> profile_;
  std::string passwordHash_;
  // A stored credential that could not be opened: kept until a new one replaces it.
  std::string unopenedPasswordHash_;
  // Parts kept as the file had them for their own services: tuning test races, shown
  // tickers, team chat, scheduled notifications.
  Ptr<wire::ProfileData> restored_;
};
