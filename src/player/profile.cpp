/*
 * Builds, reads, merges and writes one player profile. A wire record holds the server's view of
 * the player, and the cars, team chat, tickers and other parts sit beside it as separate objects.
 * The constructors put the empty parts in place first, then fill them from a new record, a given
 * one or a stored one. Server updates either replace the record or merge into it, after which the
 * objects that depend on it are refreshed and the update event fires. Saving gathers the record
 * and its companions back into the structure that the stored constructor reads, with the password
 * hash sealed.
 */
#include "player/profile.h"

#include <stdexcept>
#include <unordered_set>

#include "core/log.h"
#include "player/credential_seal.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/new_items.h"
#include "player/player_cars.h"
#include "player/profile/completed_tutorials_validator.h"
#include "player/profile/team_chat.h"
#include "player/profile/tickers_controller.h"
#include "player/saved_mails.h"
#include "player/session.h"
#include "player/settings.h"
#include "wire/Achievement.h"
#include "wire/AchievementType.h"
#include "wire/AppliedPatches.h"
#include "wire/CarBooster.h"
#include "wire/CarClassLevel.h"
#include "wire/CarClassTier.h"
#include "wire/CarIntroStats.h"
#include "wire/CarSeriesData.h"
#include "wire/CarSeriesSeriePrizeData.h"
#include "wire/CarSeriesSets.h"
#include "wire/Career.h"
#include "wire/CareerStageInfo.h"
#include "wire/ClientAction.h"
#include "wire/ClientResource.h"
#include "wire/Consumable.h"
#include "wire/Coupon.h"
#include "wire/CrewMember.h"
#include "wire/CrewSpeciality.h"
#include "wire/Distance.h"
#include "wire/DriftControlSetup.h"
#include "wire/DriftControlsConfig.h"
#include "wire/DriftRealtime.h"
#include "wire/EmojiPackType.h"
#include "wire/EventAwardStats.h"
#include "wire/EventRestrictions.h"
#include "wire/EventTicket.h"
#include "wire/EventType.h"
#include "wire/Gift.h"
#include "wire/GiftType.h"
#include "wire/GoodsInAppInfo.h"
#include "wire/HolidayQuestNodes.h"
#include "wire/HolidayQuests.h"
#include "wire/InternalMail.h"
#include "wire/InventoryItem.h"
#include "wire/InventoryItemMarker.h"
#include "wire/InvestOfferInfo.h"
#include "wire/LastCarSeriesData.h"
#include "wire/LastCareerStageRaceData.h"
#include "wire/LeaderboardEventGroup.h"
#include "wire/LeaderboardEventLeague.h"
#include "wire/LeagueLeaderboardStats.h"
#include "wire/LeagueLevelRating.h"
#include "wire/License.h"
#include "wire/MarketItem.h"
#include "wire/NotificationInfoData.h"
#include "wire/OpenCratesInfo.h"
#include "wire/PlacePrize.h"
#include "wire/Platform.h"
#include "wire/PlayerCarsData.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeBox.h"
#include "wire/PrizeCard.h"
#include "wire/Profile.h"
#include "wire/ProfileData.h"
#include "wire/ProfileSubscriptions.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseProducts.h"
#include "wire/QuestProgress.h"
#include "wire/RacePassCompletedSeasonData.h"
#include "wire/RacePassInfo.h"
#include "wire/RaceTrack.h"
#include "wire/RatingLadder.h"
#include "wire/RatingLadderOpponent.h"
#include "wire/RealPrizeInfo.h"
#include "wire/RealtimeBet.h"
#include "wire/RealtimeLeague.h"
#include "wire/Season.h"
#include "wire/SeasonGroup.h"
#include "wire/SeasonLeaderboardResponse.h"
#include "wire/SeasonStageInfo.h"
#include "wire/SeasonStageStats.h"
#include "wire/SeasonStats.h"
#include "wire/ServerNotification.h"
#include "wire/ServerNotificationType.h"
#include "wire/ShortTermLeaderboardStats.h"
#include "wire/SpecialAppearance.h"
#include "wire/SpecialOffer.h"
#include "wire/Subscription.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/TeamChatData.h"
#include "wire/TeamChatEntryData.h"
#include "wire/TeamPosition.h"
#include "wire/ThirdPartyDetails.h"
#include "wire/Ticker.h"
#include "wire/TickerType.h"
#include "wire/Tier.h"
#include "wire/TuningTestRaceData.h"
#include "wire/TuningTestRacesData.h"
#include "wire/TuningTestdriveKey.h"
#include "wire/UnixTimeInterval.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/Variant.h"
#include "wire/VideoOffer.h"
#include "wire/VideoOfferType.h"
#include "wire/Vip.h"
#include "wire/WildCard.h"
#include "wire/WinRatio.h"
#include "wire/codec.h"

namespace {
// Passed both when opening and when sealing the hash, so the two calls agree on the purpose.
constexpr std::string_view kSealPurpose = "profile password hash";
// The stored hash is a SHA-1 digest (net/password.h); a value without the seal's marker and of
// another size is damage, never a hash.
constexpr size_t kPlainHashSize = 20;

// The hash is raw bytes, not text. The iterator range keeps zero bytes, where a C string
// conversion would stop at the first one.
std::string ToString(const wire::Bytes& b) {
  return std::string(b.begin(), b.end());
}
wire::Bytes ToBytes(std::string_view s) {
  return wire::Bytes(s.begin(), s.end());
}

// Equality is by content: the type, whether a value is present, and the value itself. An
// achievement with value 3 and one of the same type with value 5 are different, and so are one
// with a value and one without.
bool SameAchievement(const wire::Achievement& a, const wire::Achievement& b) {
  if (a.Type() != b.Type() || a.HasValue() != b.HasValue()) return false;
  return !a.HasValue() || a.Value() == b.Value();
}
}  // namespace

// Runs early in every constructor, so that a part missing from the stored data still has an empty
// object behind it. It reads settings_ for the team chat, so that member must be set by then. The
// parts that need the id or the record are made by the constructors afterwards.
void Profile::CommonInitialState() {
  Session = New<::Session>();
  Career = New<wire::Career>();
  CarSeriesData = New<wire::CarSeriesData>();
  CarSeriesSeriePrizeData = New<wire::CarSeriesSeriePrizeData>();
  PurchaseProducts = New<wire::PurchaseProducts>();
  GoodsSkuConfig = New<wire::GoodsInAppInfo>();
  ServerNotificationsFinalShown = New<List<Ptr<wire::ServerNotification>>>();
  HolidayQuests = New<wire::HolidayQuests>();
  TeamChat = New<::TeamChat>(settings_.get());
  Tickers = New<TickersController>();
  PendingNotifications = New<List<Ptr<wire::NotificationInfoData>>>();
  // The unlocked content is read from the record (Locks()).
  CompletedTutorialsValidator = New<::CompletedTutorialsValidator>();
}

// Starts a profile whose record carries nothing but the id. The record has to exist before the two
// new-item controllers, which receive it here.
Profile::Profile(Settings* settings, int64_t id, std::string passwordHash)
    : settings_(settings), passwordHash_(std::move(passwordHash)) {
  CommonInitialState();
  profile_ = New<wire::Profile>();
  profile_->SetId(id);
  // Null settings are allowed and leave the car list with a null catalogue.
  PlayerCars = New<::PlayerCars>(settings ? settings->Cars() : nullptr);
  CrossSessionData = New<::CrossSessionData>(id);
  NewUpgrades = New<NewUpgradesDataController>(profile_);
  NewStorageItems = New<NewStorageItemsDataController>(profile_);
}

// Wraps a record that is already in memory; a null one becomes an empty record, so profile_ is
// never null afterwards. No password hash is given here, so it stays empty until SetPasswordHash.
Profile::Profile(Ptr<wire::Profile> record, Ptr<::PlayerCars> cars, Settings* settings)
    : settings_(settings), profile_(record ? std::move(record) : New<wire::Profile>()) {
  CommonInitialState();
  PlayerCars = cars ? std::move(cars) : New<::PlayerCars>(settings ? settings->Cars() : nullptr);
  CrossSessionData = New<::CrossSessionData>(profile_->Id());
  NewUpgrades = New<NewUpgradesDataController>(profile_);
  NewStorageItems = New<NewStorageItemsDataController>(profile_);
  CompletedTutorialsValidator->InitPassedTutorialsSet(profile_->CompletedTutorials());
}

Profile::Profile(const Ptr<wire::ProfileData>& data, Settings* settings) : settings_(settings) {
  // The writer always stores the wrapped record, the tuning test races, the pending
  // notifications and the unlocks: a stored profile without one of them is damaged, and the
  // settings file that holds it is not read. The other parts start empty when absent, and the
  // next sync fills them in.
  if (!data) throw std::runtime_error("no ProfileData");
  // These parts are dereferenced below without another check, so they are tested before anything
  // is built. The message names the first one absent in this order: with both the races and the
  // unlocks gone, it says "tuning test races".
  if (!data->Profile() || !data->TuningTestRaces() || !data->PendingNotifications() ||
      !data->UpgradesUnlocks())
    throw std::runtime_error("the stored profile " + std::to_string(data->Id()) + " has no " +
                             (!data->Profile()                ? "profile record"
                              : !data->TuningTestRaces()      ? "tuning test races"
                              : !data->PendingNotifications() ? "pending notifications"
                                                              : "unlocks"));
  CommonInitialState();
  // Keyed by car id, so when two entries name the same car the later one wins. Null entries are
  // skipped.
  for (const auto& races : *data->TuningTestRaces())
    if (races) tuningTestRaces_[races->CarId()] = races;
  // Done after the map is filled, so only the entry that was kept for a car is converted.
  for (const auto& [carId, races] : tuningTestRaces_) races->ConvertObsoleteContainersToNew();
  std::string stored = ToString(data->PasswordHash());
  // A value that is neither sealed nor a hash throws: the file that holds it is damaged.
  if (auto plain = CredentialSeal::Open(stored, kSealPurpose, kPlainHashSize)) {
    // Kept in the clear in memory only; StoredPasswordHash seals it again at every save.
    passwordHash_ = *plain;
  } else {
    // Absent for this run; the sealed bytes stay until a new hash replaces them.
    unopenedPasswordHash_ = stored;
    Log::Warning("A stored credential could not be opened; the profile logs in again");
  }
  profile_ = data->Profile();
  // Must come before the cross-session data below, which is built from the record's id.
  if (!profile_->HasId()) profile_->SetId(data->Id());
  CompletedTutorialsValidator->InitPassedTutorialsSet(profile_->CompletedTutorials());
  CrossSessionData = New<::CrossSessionData>(profile_->Id());
  PlayerCars = New<::PlayerCars>(settings ? settings->Cars() : nullptr, data->PlayerCars());
  UCPrize = data->UCPrize();
  if (data->ServerNotificationsFinalShown())
    ServerNotificationsFinalShown = data->ServerNotificationsFinalShown();
  PendingNotifications = data->PendingNotifications();
  TeamChat = New<::TeamChat>(settings, data->TeamChat());
  Tickers->Read(data->Tickers());
  for (int32_t unlock : *data->UpgradesUnlocks()) UpgradesUnlocks->Add(unlock);
  // Parts assigned without a check may be null when the stored data lacks them. Those behind an if
  // keep the empty object from CommonInitialState instead.
  CarIntroStats = data->CarIntroStats();
  ShortTermStats = data->ShortTermStats();
  LeagueLeaderboardStats = data->LeagueLeaderboardStats();
  if (data->PurchaseProducts()) PurchaseProducts = data->PurchaseProducts();
  if (data->GoodsSKUConfig()) GoodsSkuConfig = data->GoodsSKUConfig();
  if (data->Career()) Career = data->Career();
  RatingLadder = data->RatingLadder();
  if (data->CarSeriesData()) CarSeriesData = data->CarSeriesData();
  if (data->CarSeriesSeriePrizeData()) CarSeriesSeriePrizeData = data->CarSeriesSeriePrizeData();
  if (data->HolidayQuests()) HolidayQuests = data->HolidayQuests();
  Season = data->Season();
  SeasonReward = data->SeasonReward();
  SeasonDragStageReward = data->SeasonDragStageReward();
  SeasonDriftStageReward = data->SeasonDriftStageReward();
  // The presence test keeps "no tutorial yet" apart from a tutorial whose number happens to be the
  // field's default.
  if (data->HasLastTuningTutorial())
    LastTuningTutorial = static_cast<int32_t>(data->LastTuningTutorial());
  DriftControlsConfig = data->DriftControlsConfig();
  DriftRealtime = data->DriftRealtime();
  // The flag is stored a second time outside the wrapped record, and that outer value overrides
  // the record's own.
  profile_->SetDsWillUserPurchase(data->DsWillUserPurchase());
  NewUpgrades = New<NewUpgradesDataController>();
  NewUpgrades->Read(data->NewUpgrades(), profile_);
  NewStorageItems = New<NewStorageItemsDataController>();
  NewStorageItems->Read(data->NewStorageItems(), profile_);
}

// Rebuilds the unlocks only when the record's bits differ from those they were built from, so no
// caller has to invalidate them. Don't hold on to the returned reference: a later call that finds
// other bits replaces the object behind it.
const ::Locks& Profile::Locks() const {
  const wire::Bytes& bits = profile_->UnlockedContent();
  if (!locks_ || locksBits_ != static_cast<const std::vector<uint8_t>&>(bits)) {
    locks_ = std::make_shared<const ::Locks>(bits);
    // A copy, not a reference, because the comparison above needs the bits as they were at the
    // last build even if the record is changed in place.
    locksBits_ = bits;
  }
  return *locks_;
}

int64_t Profile::Id() const {
  return profile_->Id();
}
// Changes the record alone. Moving the profile to its new id in the settings is done by Update.
void Profile::SetId(int64_t id) {
  profile_->SetId(id);
}
int32_t Profile::Version() const {
  return profile_->Version();
}
void Profile::SetVersion(int32_t v) {
  profile_->SetVersion(v);
}

// Also drops the sealed bytes that could not be opened, since StoredPasswordHash would otherwise
// write them back once the hash is empty. Passing an empty string therefore forgets the credential
// completely.
void Profile::SetPasswordHash(std::string hash) {
  passwordHash_ = std::move(hash);
  unopenedPasswordHash_.clear();
}

// A known hash is sealed anew. Without one, the bytes that failed to open go back unchanged, so
// saving in a run that couldn't open them doesn't lose them. With neither, the result is empty.
std::string Profile::StoredPasswordHash() const {
  return passwordHash_.empty() ? unopenedPasswordHash_
                               : CredentialSeal::Seal(passwordHash_, kSealPurpose);
}

const std::string& Profile::Username() const {
  return profile_->Username();
}
// A negative balance reads as 0: -50 in the record gives 0 here, while the record keeps -50.
int32_t Profile::Funds() const {
  return std::max(0, profile_->Funds());
}
int32_t Profile::PremiumFunds() const {
  return std::max(0, profile_->PremiumFunds());
}
int32_t Profile::PrivacyPolicyAgreementTimestamp() const {
  return profile_->PrivacyPolicyAgreementTimestamp();
}
bool Profile::DsWillUserPurchase() const {
  return profile_->DsWillUserPurchase();
}

// Received achievements go in first, then the stored ones that were not sent again. Stored {A=1,
// B} with received {A=1, C} gives {A=1, C, B}; had A=2 been received, A=1 would stay beside it.
// When one side is null the other set itself is returned, not a copy.
Ptr<Set<Ptr<wire::Achievement>>> Profile::MergeAchievements(
    const Ptr<Set<Ptr<wire::Achievement>>>& stored,
    const Ptr<Set<Ptr<wire::Achievement>>>& received) {
  if (!received) return stored;
  if (!stored) return received;
  auto merged = New<Set<Ptr<wire::Achievement>>>();
  for (const auto& a : *received) merged->Add(a);
  for (const auto& s : *stored) {
    bool resent = false;
    // A null entry matches nothing, so a stored null is carried over.
    for (const auto& r : *received) resent = resent || (s && r && SameAchievement(*s, *r));
    if (!resent) merged->Add(s);
  }
  return merged;
}

// An update with an id is a whole record; one without an id is partial and is merged field by
// field. A null update does nothing and fires no event.
void Profile::Update(const Ptr<wire::Profile>& update) {
  if (!update) return;
  // Read before the record changes, because both branches can overwrite these values and the steps
  // below compare against them.
  int64_t oldId = profile_->Id();
  int32_t oldVersion = profile_->Version();
  if (update->HasId()) {
    // The received object itself becomes the record, so whatever only the old record held, such as
    // pending items, is gone.
    profile_ = update;
  } else {
    // Taken before the copy, which may overwrite the field; the merge needs the set as it was.
    auto kept = profile_->Achievements();
    wire::CopyFields(*update, *profile_);
    profile_->SetAchievements(MergeAchievements(kept, update->Achievements()));
    // Additions run before deletions, so an item named in both ends up removed. With 4 and 7
    // pending, adding 9 and deleting 7 and 9 leaves 4. Ids are not compared when adding.
    if (update->HasAddPendingInventoryItems() && update->AddPendingInventoryItems()) {
      if (!profile_->PendingInventoryItems()) {
        profile_->SetPendingInventoryItems(update->AddPendingInventoryItems());
      } else {
        for (const auto& item : *update->AddPendingInventoryItems())
          profile_->PendingInventoryItems()->Add(item);
      }
    }
    if (update->HasDeletePendingInventoryItems() && update->DeletePendingInventoryItems() &&
        profile_->PendingInventoryItems()) {
      std::unordered_set<int32_t> gone(update->DeletePendingInventoryItems()->begin(),
                                       update->DeletePendingInventoryItems()->end());
      // The remaining items go into a new list in their old order, and null entries are dropped on
      // the way.
      auto kept2 = New<List<Ptr<wire::InventoryItem>>>();
      for (const auto& item : *profile_->PendingInventoryItems())
        if (item && !gone.count(item->Id())) kept2->Add(item);
      profile_->SetPendingInventoryItems(kept2);
    }
    // From here on a field the update carries replaces the record's whole, while an absent one is
    // not touched by these lines.
    if (update->HasInvestOfferInfo()) profile_->SetInvestOfferInfo(update->InvestOfferInfo());
    if (update->HasRacePassInfo()) profile_->SetRacePassInfo(update->RacePassInfo());
    if (update->HasCompletedTutorials())
      profile_->SetCompletedTutorials(update->CompletedTutorials());
    if (update->HasMails()) profile_->SetMails(update->Mails());
  }
  // Locks() follows the record's unlocked-content bits by itself. A whole record sent without
  // the completed tutorials keeps the set this run already knows.
  if (profile_->HasCompletedTutorials())
    CompletedTutorialsValidator->InitPassedTutorialsSet(profile_->CompletedTutorials());
  // The first real sync of a profile that had no version: going from 0 to 12 lists every car held
  // at this moment as selected, going from 0 to 1 does not. Cars merged later are not added by
  // this step.
  if (oldVersion == 0 && update->Version() > 1) {
    for (const auto& car : PlayerCars->Items())
      if (car) CrossSessionData->AddPlayerCarIdToSelectedList(car->Id());
  }
  // A changed id means the settings must file the profile under it. With an old id of 0 the hash
  // is kept, so a profile that receives its first id can still log in.
  if (update->HasId() && update->Id() != oldId && settings_) {
    // The credential logs in as the old id only: carried over, it would be saved as the new
    // id's and refused at every later login.
    if (oldId != 0) SetPasswordHash(std::string());
    // The record already carries the new id, so the old entry can be found only through the saved
    // oldId.
    settings_->RemoveProfile(oldId);
    settings_->AddProfile(Ptr<Profile>(this));
  }
  // The record is passed again because a whole update has put another object in its place.
  NewUpgrades->Update(profile_);
  NewStorageItems->Update(profile_);
  // Fired last, so listeners see the record, the tutorials and the new-item data already up to
  // date.
  OnProfileUpdated.Fire();
}

// Counterpart of the constructor that takes ProfileData: a part added to one belongs in the other
// too, or it won't survive a restart.
Ptr<wire::ProfileData> Profile::GetThriftData() const {
  // The cross-session data is not part of the result. It is saved by its own call here, and
  // loading recreates it from the profile id alone.
  CrossSessionData->Save();
  auto data = New<wire::ProfileData>();
  data->SetId(profile_->Id());
  data->SetPasswordHash(ToBytes(StoredPasswordHash()));
  data->SetProfile(SavedMails::ForSave(profile_));
  data->SetPlayerCars(PlayerCars->GetThriftData());
  // Written as a plain list without keys; reading rebuilds the map from the car id inside each
  // entry.
  auto races = New<List<Ptr<wire::TuningTestRacesData>>>();
  for (const auto& [carId, entry] : tuningTestRaces_) races->Add(entry);
  data->SetTuningTestRaces(races);
  data->SetTickers(Tickers->GetThriftData());
  data->SetTeamChat(TeamChat->GetThriftData());
  // A stored profile must carry these lists (a record without them is not read back).
  data->SetPendingNotifications(
      PendingNotifications ? PendingNotifications : New<List<Ptr<wire::NotificationInfoData>>>());
  data->SetNewUpgrades(NewUpgrades->GetThriftData());
  data->SetNewStorageItems(NewStorageItems->GetThriftData());
  data->SetUCPrize(UCPrize);
  data->SetServerNotificationsFinalShown(ServerNotificationsFinalShown);
  // Reading rejects a profile without this list, so a null one is written as an empty list.
  data->SetUpgradesUnlocks(UpgradesUnlocks ? UpgradesUnlocks : New<List<int32_t>>());
  data->SetCarIntroStats(CarIntroStats);
  data->SetShortTermStats(ShortTermStats);
  data->SetLeagueLeaderboardStats(LeagueLeaderboardStats);
  data->SetPurchaseProducts(PurchaseProducts);
  data->SetGoodsSKUConfig(GoodsSkuConfig);
  data->SetCareer(Career);
  data->SetRatingLadder(RatingLadder);
  data->SetCarSeriesData(CarSeriesData);
  data->SetCarSeriesSeriePrizeData(CarSeriesSeriePrizeData);
  data->SetHolidayQuests(HolidayQuests);
  data->SetSeason(Season);
  data->SetSeasonReward(SeasonReward);
  data->SetSeasonDragStageReward(SeasonDragStageReward);
  data->SetSeasonDriftStageReward(SeasonDriftStageReward);
  data->SetDriftControlsConfig(DriftControlsConfig);
  data->SetDriftRealtime(DriftRealtime);
  data->SetRacePassCompletedSeasonData(profile_->RacePassCompletedSeasonData());
  // Must be written even though the wrapped record holds it as well, because reading takes this
  // copy over the record's.
  data->SetDsWillUserPurchase(profile_->DsWillUserPurchase());
  // Left absent when no tutorial is set, which the reader's presence test relies on.
  if (LastTuningTutorial)
    data->SetLastTuningTutorial(static_cast<wire::UnlockableContent>(*LastTuningTutorial));
  return data;
}

Profile::~Profile() = default;
