// Queries over the wrapped record that add a rule: a default when a field is absent, a balance
// never below 0, a lookup in one of the record's maps.

#include "player/profile.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "net/transport/crypto.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/profile/achievement_extension.h"
#include "player/settings.h"
#include "wire/Achievement.h"
#include "wire/AppliedPatches.h"
#include "wire/Career.h"
#include "wire/Coupon.h"
#include "wire/CrewMember.h"
#include "wire/InventoryItem.h"
#include "wire/LeagueLevelRating.h"
#include "wire/MarketItem.h"
#include "wire/Price.h"
#include "wire/PrizeBox.h"
#include "wire/PrizeCard.h"
#include "wire/Profile.h"
#include "wire/ProfileSubscriptions.h"
#include "wire/PurchaseProduct.h"
#include "wire/SocialNetwork.h"
#include "wire/SpecialOffer.h"
#include "wire/Subscription.h"
#include "wire/SubscriptionSubType.h"
#include "wire/SubscriptionType.h"
#include "wire/TeamConfig.h"
#include "wire/TeamPosition.h"
#include "wire/TuningTestRaceData.h"
#include "wire/TuningTestRacesData.h"
#include "wire/TuningTestdriveKey.h"
#include "wire/thrift_extensions.h"

namespace {
// A field that is present but holds an empty id counts as not linked, so both tests are needed.
bool Linked(bool present, const std::string& id) {
  return present && !id.empty();
}

// A list field made and stored on first read.
template <class T, class Get, class Set>
Ptr<List<Ptr<T>>> Stored(wire::Profile& record, Get get, Set set) {
  // The new list goes into the record and is then read back through the getter, so the caller
  // holds the record's own list and whatever it adds lands in the record.
  if (!(record.*get)()) (record.*set)(New<List<Ptr<T>>>());
  return (record.*get)();
}

// The garage lobby page's team tile.
constexpr int32_t kTeamTile = 4;
}  // namespace

// --- account ids ---

void Profile::SetFacebookId(std::optional<std::string> id) {
  // No value removes the field from the record, while an empty string is stored as a present
  // field. UnsetField finds the field by its name in the record, so the text has to match that
  // name exactly.
  if (id)
    profile_->SetFacebookId(std::move(*id));
  else
    profile_->UnsetField("facebookId");
}
void Profile::SetGoogleId(std::optional<std::string> id) {
  if (id)
    profile_->SetGoogleId(std::move(*id));
  else
    profile_->UnsetField("googleId");
}
void Profile::SetGameCenterId(std::optional<std::string> id) {
  // The record's name for this field differs from the method's: it is gameCenterPlayerId.
  if (id)
    profile_->SetGameCenterPlayerId(std::move(*id));
  else
    profile_->UnsetField("gameCenterPlayerId");
}
void Profile::SetAppleId(std::optional<std::string> id) {
  if (id)
    profile_->SetAppleId(std::move(*id));
  else
    profile_->UnsetField("appleId");
}

// IsClanMember looks only at the presence of the clan field. Writing the current value back marks
// the field present without changing the clan it names; unsetting it ends the membership.
void Profile::SetIsClanMember(bool member) {
  if (member)
    profile_->SetClan(profile_->Clan());
  else
    profile_->UnsetField("clan");
}

// --- fields with defaults ---

int32_t Profile::AchievementPoints() const {
  return profile_->HasAchievementPoints() ? profile_->AchievementPoints() : 0;
}
int32_t Profile::AchievementLevel() const {
  return profile_->HasAchievementLevel() ? profile_->AchievementLevel() : 0;
}
int32_t Profile::AchievementLevelVersion() const {
  return profile_->HasAchievementLevelVersion() ? profile_->AchievementLevelVersion() : 0;
}
// Whether the player has a team is not asked here, so a player without one and without a stored
// position also reads as MEMBER. Use IsTeamMember or IsInTeam to decide on membership.
wire::TeamPosition Profile::TeamPosition() const {
  return profile_->HasTeamPosition() ? profile_->TeamPosition() : wire::TeamPosition::MEMBER;
}

Ptr<List<Ptr<wire::InventoryItem>>> Profile::InventoryItems() {
  return Stored<wire::InventoryItem>(*profile_, &wire::Profile::InventoryItems,
                                     &wire::Profile::SetInventoryItems);
}
void Profile::SetInventoryItems(Ptr<List<Ptr<wire::InventoryItem>>> v) {
  profile_->SetInventoryItems(std::move(v));
}
Ptr<List<Ptr<wire::InventoryItem>>> Profile::PendingInventoryItems() {
  return Stored<wire::InventoryItem>(*profile_, &wire::Profile::PendingInventoryItems,
                                     &wire::Profile::SetPendingInventoryItems);
}
void Profile::SetPendingInventoryItems(Ptr<List<Ptr<wire::InventoryItem>>> v) {
  profile_->SetPendingInventoryItems(std::move(v));
}
Ptr<List<Ptr<wire::PrizeCard>>> Profile::UCPrizeCards() {
  // A list held while its presence flag is off is dropped first, so that Stored puts an empty list
  // in its place instead of handing out the unflagged one.
  if (!profile_->HasPrizeCards()) profile_->SetPrizeCards(nullptr);
  return Stored<wire::PrizeCard>(*profile_, &wire::Profile::PrizeCards,
                                 &wire::Profile::SetPrizeCards);
}
Ptr<List<Ptr<wire::SpecialOffer>>> Profile::SpecialOffers() {
  // As with the prize cards, an unflagged list must not be handed out, so it is cleared before
  // Stored looks at it.
  if (!profile_->HasSpecialOffers()) profile_->SetSpecialOffers(nullptr);
  return Stored<wire::SpecialOffer>(*profile_, &wire::Profile::SpecialOffers,
                                    &wire::Profile::SetSpecialOffers);
}
Ptr<List<Ptr<wire::PrizeBox>>> Profile::PrizeBoxes() {
  return Stored<wire::PrizeBox>(*profile_, &wire::Profile::Prizeboxes,
                                &wire::Profile::SetPrizeboxes);
}

// Unlike the lists made through Stored, the empty list returned for an absent field is not kept in
// the record, so anything added to it is lost. When the field is there, the record's own list is
// returned.
Ptr<List<Ptr<wire::MarketItem>>> Profile::MarketItemsOnSale() const {
  const auto& items = profile_->MarketItems();
  return items ? items : New<List<Ptr<wire::MarketItem>>>();
}
void Profile::SetMarketItemsOnSale(Ptr<List<Ptr<wire::MarketItem>>> v) {
  profile_->SetMarketItems(std::move(v));
}

void Profile::SetSubscriptionV2(Ptr<wire::ProfileSubscriptions> v) {
  profile_->SetSubscriptionsV2(std::move(v));
}

// The fallback map is a temporary one here too; SetCustomizationCouponsCount is the way to write a
// count when the record may have no map yet.
Ptr<Map<wire::Coupon, int32_t>> Profile::Coupons() const {
  const auto& coupons = profile_->Coupons();
  return coupons ? coupons : New<Map<wire::Coupon, int32_t>>();
}

// Returns a copy, so changing the result leaves the record as it was; an absent list gives an
// empty vector.
std::vector<int32_t> Profile::CollectedAdvertisingQuestStages() const {
  std::vector<int32_t> stages;
  if (const auto& list = profile_->CollectedAdvertisingQuestPrizes())
    stages.assign(list->begin(), list->end());
  return stages;
}

// --- derived values ---

int32_t Profile::CurrentStage() const {
  // The career counts from 0 and this value from 1: a stored 4 gives stage 5, and no career at all
  // gives stage 1.
  return (Career ? Career->CurrentStageNr() : 0) + 1;
}
int32_t Profile::CurrentRace() const {
  return (Career ? Career->CurrentRaceNr() : 0) + 1;
}

// Adds the slots every player gets from the config to the purchased ones, so 30 from the config
// and 10 purchased give 40. Until settings and config are there, only the purchased slots count.
int32_t Profile::InventorySlotsTotal() const {
  const Settings* settings = settings_.get();
  int32_t free = settings && settings->Config() ? settings->Config()->InventorySlots() : 0;
  return profile_->InventoryPurchasedSlots() + free;
}

// Gravatar identifies a user by the MD5 of the trimmed, lower-case email, so the text has to be
// normalised before hashing or the same mailbox would give another id. The work is done on a copy
// and the record keeps the email as typed.
std::optional<std::string> Profile::GravatarId() const {
  if (!profile_->EmailConfirmed() || profile_->Email().empty()) return std::nullopt;
  std::string email = profile_->Email();
  // The character is taken as unsigned because isspace and tolower are undefined for negative
  // values, which a plain char can hold for non-ASCII bytes.
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  email.erase(email.begin(), std::find_if_not(email.begin(), email.end(), blank));
  // The reverse search stops at the last character that is not blank, and base() turns that into
  // the position just after it, so the erase removes only the trailing blanks.
  email.erase(std::find_if_not(email.rbegin(), email.rend(), blank).base(), email.end());
  std::transform(email.begin(), email.end(), email.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return Crypto::MD5(email);
}

bool Profile::HasEmojiPack(std::optional<wire::EmojiPackType> pack) const {
  const auto& packs = profile_->PurchasedEmojiPacks();
  return pack && packs && packs->Contains(*pack);
}

// The result refers to a member that later calls may rewrite, so copy it if the text has to
// outlive the next call.
const std::string& Profile::PatchesString() {
  const auto& patches = profile_->Patches();
  if (ThriftExtensions::HasPatches(patches.get())) {
    if (patches->LastModified() != patchesStamp_) {
      patchesText_ = ThriftExtensions::CombinePatches(patches.get());
      patchesStamp_ = patches->LastModified();
    }
  } else {
    patchesText_.clear();
  }
  return patchesText_;
}

// Finds the achievements completed in the new set that were not yet completed in the old one. If
// the old set holds A completed and B unfinished, and the new set holds both completed, only B is
// returned. Without an old set nothing is held back, and without a new set the result is empty.
std::vector<Ptr<wire::Achievement>> Profile::GetNewCompletedAchievements(
    const Ptr<Set<Ptr<wire::Achievement>>>& oldSet, const Ptr<Set<Ptr<wire::Achievement>>>& newSet,
    bool noNewCheck) {
  std::vector<Ptr<wire::Achievement>> found;
  if (!newSet) return found;
  AchievementComparer same;
  for (const auto& a : *newSet) {
    if (!a) continue;
    // With noNewCheck, completion alone is enough; otherwise the achievement must also pass the
    // extension's test for being new.
    bool take = noNewCheck ? AchievementExtension::IsCompleted(*a)
                           : AchievementExtension::IsNewAndCompleted(*a);
    if (!take) continue;
    if (oldSet) {
      bool before = false;
      // An equal achievement in the old set blocks this one only if it was completed there; an
      // unfinished one is exactly the case to report.
      for (const auto& o : *oldSet)
        before = before || (o && AchievementExtension::IsCompleted(*o) && same(*o, *a));
      if (before) continue;
    }
    // Of several entries the comparer takes as equal, only the first one met is kept.
    bool listed = std::any_of(found.begin(), found.end(),
                              [&](const Ptr<wire::Achievement>& f) { return same(*f, *a); });
    if (!listed) found.push_back(a);
  }
  return found;
}

Ptr<wire::TuningTestRacesData> Profile::GetTuningTestRaces(int64_t carId) const {
  return tuningTestRaces_.Get(carId, nullptr);
}

void Profile::AddTuningRace(int64_t carId, wire::Distance distance, wire::Surface surface,
                            Ptr<wire::TuningTestRaceData> race) {
  // Indexing adds a null entry for a car not seen before, and the reference lets it be filled in
  // place. The car id and an empty race map are set before the race is added; later races of the
  // same car join the same data.
  auto& entry = tuningTestRaces_[carId];
  if (!entry) {
    entry = New<wire::TuningTestRacesData>();
    entry->SetCarId(carId);
    entry->SetTestRaces(
        New<Map<Ptr<wire::TuningTestdriveKey>, Ptr<List<Ptr<wire::TuningTestRaceData>>>>>());
  }
  entry->AddRaceData(distance, surface, std::move(race));
}

// --- teams ---

bool Profile::HasTeam() const {
  return profile_->HasTeamId() && profile_->TeamId() > 0;
}
int64_t Profile::TeamId() const {
  return profile_->TeamId();
}
// The presence of the position is checked before its value, so an absent position does not make a
// candidate.
bool Profile::IsTeamCandidate() const {
  return HasTeam() && profile_->HasTeamPosition() &&
         profile_->TeamPosition() == wire::TeamPosition::CANDIDATE;
}
// Everyone with a team except candidates, so leaders and players without a stored position are
// included.
bool Profile::IsInTeam() const {
  return HasTeam() && !IsTeamCandidate();
}
// Narrower than IsInTeam: a leader is not a member here, while a missing position counts as
// MEMBER, in line with the default in TeamPosition.
bool Profile::IsTeamMember() const {
  return profile_->HasTeamId() && profile_->TeamId() >= 1 &&
         (!profile_->HasTeamPosition() || profile_->TeamPosition() == wire::TeamPosition::MEMBER);
}
bool Profile::IsTeamLeader() const {
  return HasTeam() && profile_->HasTeamPosition() &&
         profile_->TeamPosition() == wire::TeamPosition::LEADER;
}

namespace {
// Reads as 0, meaning no cooldown, while the settings, the config or its team section is missing.
int32_t TeamCooldownSeconds(const Settings* settings) {
  if (!settings || !settings->Config()) return 0;
  auto team = settings->Config()->TeamConfig();
  return team ? team->TeamJoinCooldownInSeconds() : 0;
}
}  // namespace

int32_t Profile::CheckTeamCooldown() const {
  const Settings* settings = settings_.get();
  if (!settings) return 0;
  double cooldown = TeamCooldownSeconds(settings);
  double elapsed = static_cast<double>(settings->CurrentServerTime()) / 1000.0 -
                   static_cast<double>(profile_->TeamJoinTime());
  return elapsed < cooldown ? static_cast<int32_t>(cooldown - elapsed) : 0;
}

// Returns the moment the cooldown ends, not the time left, and 0 once it is over. Joined at 1000
// with a cooldown of 600, the answer is 1600 up to time 1599 and 0 from 1600 on. The sum is made
// in 64 bits so that it cannot overflow.
int32_t Profile::TeamCooldownTimestamp() const {
  const Settings* settings = settings_.get();
  if (!settings) return 0;
  int64_t end = static_cast<int64_t>(profile_->TeamJoinTime()) + TeamCooldownSeconds(settings);
  return settings->CurrentServerTimestamp() < end ? static_cast<int32_t>(end) : 0;
}

void Profile::UpdateLobbyTeamTileMark(int32_t pendingRequests) {
  // For anyone but the leader the mark stays as it is; it is neither added nor removed.
  if (!IsTeamLeader()) return;
  if (pendingRequests >= 1) {
    CrossSessionData->AddDesktopNewTile(kTeamTile);
  } else {
    CrossSessionData->RemoveDesktopNewTile(kTeamTile);
  }
}

// --- subscriptions ---

Ptr<wire::Subscription> Profile::GetActiveSubscription(int32_t time) const {
  if (const auto& subs = profile_->Subscriptions())
    for (const auto& s : *subs)
      if (s && s->TimeActivated() <= time && (s->TimeExpire() >= time || s->TimeExpire() == -1))
        return s;
  return nullptr;
}

Ptr<wire::Subscription> Profile::GetActiveSubscriptionOfType(wire::SubscriptionType type,
                                                             int32_t threshold) const {
  // Without settings the clock reads as 0, so a subscription activated later than the threshold is
  // not found.
  int32_t now = settings_.get() ? static_cast<int32_t>(settings_->CurrentServerTimestamp()) : 0;
  return GetActiveSubscriptionOfType(profile_->Subscriptions(), type, now, threshold);
}

// The threshold moves the start of the period earlier and leaves its end alone: activated at 1000
// with a threshold of 60, a subscription already counts from 940.
Ptr<wire::Subscription> Profile::GetActiveSubscriptionOfType(
    const Ptr<List<Ptr<wire::Subscription>>>& subscriptions, wire::SubscriptionType type,
    int32_t time, int32_t threshold) {
  if (!subscriptions) return nullptr;
  for (const auto& s : *subscriptions)
    if (s && s->Type() == type && s->TimeActivated() - threshold <= time &&
        (s->TimeExpire() >= time || s->TimeExpire() == -1))
      return s;
  return nullptr;
}

bool Profile::IsLifetimeSubBought() const {
  int32_t now = settings_.get() ? static_cast<int32_t>(settings_->CurrentServerTimestamp()) : 0;
  auto active = GetActiveSubscription(now);
  // Only the products of the one subscription found above are searched.
  if (!active || !active->Products()) return false;
  for (const auto& product : *active->Products())
    if (product && product->SubscriptionSubType() == wire::SubscriptionSubType::GOLD_PASS_LIFETIME)
      return true;
  return false;
}

bool Profile::IsConnectedToGoogle() const {
  return Linked(profile_->HasGoogleId(), profile_->GoogleId());
}
bool Profile::IsConnectedToFacebook() const {
  return Linked(profile_->HasFacebookId(), profile_->FacebookId());
}
bool Profile::IsConnectedToGameCenter() const {
  return Linked(profile_->HasGameCenterPlayerId(), profile_->GameCenterPlayerId());
}
bool Profile::IsConnectedToAppleId() const {
  return Linked(profile_->HasAppleId(), profile_->AppleId());
}

bool Profile::IsSubscribed(wire::SocialNetwork network) const {
  switch (network) {
    case wire::SocialNetwork::FACEBOOK:
      return profile_->FacebookLiked();
    case wire::SocialNetwork::TWITTER:
      return profile_->TwitterFollowed();
    case wire::SocialNetwork::YOUTUBE:
      return profile_->YoutubeSubscribed();
    case wire::SocialNetwork::INSTAGRAM:
      return profile_->InstagramFollowed();
    case wire::SocialNetwork::DISCORD:
      return profile_->DiscordJoined();
    case wire::SocialNetwork::REDDIT:
      return profile_->RedditJoined();
    // A network without a flag in the record counts as not subscribed.
    default:
      return false;
  }
}

// Asks for four networks only; Discord and Reddit, which IsSubscribed also knows, do not count
// here.
bool Profile::IsSubscribedToAllNetworks() const {
  return profile_->FacebookLiked() && profile_->TwitterFollowed() &&
         profile_->YoutubeSubscribed() && profile_->InstagramFollowed();
}

bool Profile::HaveConfirmedEmail() const {
  return profile_->HasEmail() && profile_->EmailConfirmed();
}
bool Profile::IsClanMember() const {
  return profile_->HasClan();
}
bool Profile::IsHidden() const {
  return profile_->HasHiddenProfile() && profile_->HiddenProfile();
}
bool Profile::TestDriveUsed() const {
  return profile_->HasSomeCarTestDriven() && profile_->SomeCarTestDriven();
}

// Builds a new price on each call, so it is a snapshot: changing it does not touch the balances,
// and it does not follow them.
Ptr<wire::Price> Profile::WalletSample() const {
  auto price = New<wire::Price>();
  price->SetAmount(Funds());
  price->SetPremiumAmount(PremiumFunds());
  return price;
}

int32_t Profile::PlayerCarLikesTotal() const {
  int32_t total = 0;
  if (const auto& likes = profile_->PlayerCarLikes())
    for (const auto& [id, count] : *likes) total += count;
  return total;
}

int32_t Profile::GetLikes(int64_t playerCarId) const {
  const auto& likes = profile_->PlayerCarLikes();
  return likes ? likes->Get(playerCarId, 0) : 0;
}

Ptr<wire::LeagueLevelRating> Profile::GetRating(int64_t playerCarId) const {
  const auto& ratings = profile_->PlayerCarRatings();
  // A null rating stored under the id is treated like a missing one, so both fall through to the
  // initial rating.
  if (ratings)
    if (const auto* found = ratings->Find(playerCarId); found && *found) return *found;
  return wire::LeagueLevelRating::Initial();
}

Ptr<wire::CrewMember> Profile::GetCrewMember(wire::CrewSpeciality speciality) const {
  const auto& crew = profile_->Crew();
  return crew ? crew->Get(speciality, nullptr) : nullptr;
}

// Not const, because a record without an item list gets an empty one stored on the way. The item
// returned is the record's own, and null means no item has this id.
Ptr<wire::InventoryItem> Profile::GetInventoryItem(int32_t itemId) {
  if (!profile_->InventoryItems())
    profile_->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  for (const auto& item : *profile_->InventoryItems())
    if (item && item->Id() == itemId) return item;
  return nullptr;
}

int32_t Profile::GetConsumable(wire::Consumable consumable) const {
  if (const auto& items = profile_->InventoryItems())
    for (const auto& item : *items)
      if (item && item->HasConsumable() && item->Consumable() == consumable) return item->Amount();
  return 0;
}

// Follows the same first-match rule as GetConsumable, over the same item list.
int32_t Profile::GetCarBooster(wire::CarBooster booster) const {
  if (const auto& items = profile_->InventoryItems())
    for (const auto& item : *items)
      if (item && item->HasCarBooster() && item->CarBooster() == booster) return item->Amount();
  return 0;
}

int32_t Profile::CustomizationCouponsCount() const {
  const auto& coupons = profile_->Coupons();
  return coupons ? coupons->Get(wire::Coupon::CUSTOMIZATION, 0) : 0;
}

void Profile::SetCustomizationCouponsCount(int32_t count) {
  // The map has to exist before the write below. The count is replaced, not added to, so setting 3
  // over 7 leaves 3, and the other coupons keep theirs.
  if (!profile_->Coupons()) profile_->SetCoupons(New<Map<wire::Coupon, int32_t>>());
  (*profile_->Coupons())[wire::Coupon::CUSTOMIZATION] = count;
}

std::vector<int32_t> Profile::CarsUnlockedForPurchase() const {
  std::vector<int32_t> ids;
  // The list counts only when its flag is set and it is not null; otherwise the result is empty.
  // The ids are copied, so the caller may change them freely.
  if (profile_->HasUnlockedCars() && profile_->UnlockedCars())
    for (int32_t id : *profile_->UnlockedCars()) ids.push_back(id);
  return ids;
}

std::vector<int32_t> Profile::CustomizationAssetsUnlockedForPurchase() const {
  std::vector<int32_t> ids;
  // The ids come from the record's unlocked decals, under the same two conditions as the cars.
  if (profile_->HasUnlockedDecals() && profile_->UnlockedDecals())
    for (int32_t id : *profile_->UnlockedDecals()) ids.push_back(id);
  return ids;
}
