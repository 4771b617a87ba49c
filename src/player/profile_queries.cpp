// Queries over the wrapped record that add a rule: a default when a field is absent, a balance
// never below 0, a lookup in one of the record's maps.

#include "player/profile.h"

#include <vector>

#include "wire/Coupon.h"
#include "wire/CrewMember.h"
#include "wire/InventoryItem.h"
#include "wire/LeagueLevelRating.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/SocialNetwork.h"

namespace {
bool Linked(bool present, const std::string& id) {
  return present && !id.empty();
}
}  // namespace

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
    default:
      return false;
  }
}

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
  if (ratings)
    if (const auto* found = ratings->Find(playerCarId); found && *found) return *found;
  return wire::LeagueLevelRating::Initial();
}

Ptr<wire::CrewMember> Profile::GetCrewMember(wire::CrewSpeciality speciality) const {
  const auto& crew = profile_->Crew();
  return crew ? crew->Get(speciality, nullptr) : nullptr;
}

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
  if (!profile_->Coupons()) profile_->SetCoupons(New<Map<wire::Coupon, int32_t>>());
  (*profile_->Coupons())[wire::Coupon::CUSTOMIZATION] = count;
}

std::vector<int32_t> Profile::CarsUnlockedForPurchase() const {
  std::vector<int32_t> ids;
  if (profile_->HasUnlockedCars() && profile_->UnlockedCars())
    for (int32_t id : *profile_->UnlockedCars()) ids.push_back(id);
  return ids;
}

std::vector<int32_t> Profile::CustomizationAssetsUnlockedForPurchase() const {
  std::vector<int32_t> ids;
  if (profile_->HasUnlockedDecals() && profile_->UnlockedDecals())
    for (int32_t id : *profile_->UnlockedDecals()) ids.push_back(id);
  return ids;
}
