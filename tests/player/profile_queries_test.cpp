#include <gtest/gtest.h>

#include "../core/prefs_fixture.h"
#include "player/profile.h"
#include "wire/Coupon.h"
#include "wire/CrewMember.h"
#include "wire/CrewSpeciality.h"
#include "wire/InventoryItem.h"
#include "wire/LeagueLevelRating.h"
#include "wire/PlayerLeague.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/SocialNetwork.h"

namespace {

class ProfileQueriesTest : public PrefsTest {
 protected:
  // Made once the fixture has chosen the data folders: a profile reads its stored values.
  void SetUp() override {
    PrefsTest::SetUp();
    profile_ = New<Profile>(nullptr, 12, "");
  }
  Ptr<Profile> profile_;
  wire::Profile& record() { return *profile_->Thrift(); }
};

TEST_F(ProfileQueriesTest, LinksNeedAPresentNonEmptyId) {
  EXPECT_FALSE(profile_->IsConnectedToGoogle());
  record().SetGoogleId("");
  EXPECT_FALSE(profile_->IsConnectedToGoogle());
  record().SetGoogleId("g-1");
  record().SetAppleId("a-1");
  EXPECT_TRUE(profile_->IsConnectedToGoogle());
  EXPECT_TRUE(profile_->IsConnectedToAppleId());
  EXPECT_FALSE(profile_->IsConnectedToFacebook());
  EXPECT_FALSE(profile_->IsConnectedToGameCenter());
}

TEST_F(ProfileQueriesTest, FollowFlagsOfTheNetworksTheGameReads) {
  record().SetFacebookLiked(true);
  record().SetTwitterFollowed(true);
  record().SetYoutubeSubscribed(true);
  record().SetSvCommunityJoined(true);
  EXPECT_TRUE(profile_->IsSubscribed(wire::SocialNetwork::FACEBOOK));
  EXPECT_FALSE(profile_->IsSubscribed(wire::SocialNetwork::SV_COMMUNITY));  // not read by the game
  EXPECT_FALSE(profile_->IsSubscribedToAllNetworks());
  record().SetInstagramFollowed(true);
  EXPECT_TRUE(profile_->IsSubscribedToAllNetworks());
}

TEST_F(ProfileQueriesTest, AbsentMapsAndListsGiveDefaults) {
  EXPECT_EQ(profile_->PlayerCarLikesTotal(), 0);
  EXPECT_EQ(profile_->GetLikes(5), 0);
  EXPECT_FALSE(profile_->GetCrewMember(wire::CrewSpeciality::RACER));
  EXPECT_EQ(profile_->GetConsumable(wire::Consumable{}), 0);
  EXPECT_EQ(profile_->CustomizationCouponsCount(), 0);
  EXPECT_TRUE(profile_->CarsUnlockedForPurchase().empty());
  auto rating = profile_->GetRating(5);
  ASSERT_TRUE(rating);
  EXPECT_EQ(rating->PlayerLeague(), wire::PlayerLeague::BRONZE);
  EXPECT_FALSE(profile_->GetInventoryItem(3));
  EXPECT_TRUE(record().InventoryItems());  // made on the way
  EXPECT_FALSE(profile_->TestDriveUsed());
  EXPECT_FALSE(profile_->IsHidden());
  EXPECT_FALSE(profile_->HaveConfirmedEmail());
}

TEST_F(ProfileQueriesTest, StoredValuesAreFound) {
  auto likes = New<Map<int64_t, int32_t>>();
  (*likes)[5] = 3;
  (*likes)[6] = 4;
  record().SetPlayerCarLikes(likes);
  EXPECT_EQ(profile_->PlayerCarLikesTotal(), 7);
  EXPECT_EQ(profile_->GetLikes(6), 4);

  auto item = New<wire::InventoryItem>();
  item->SetId(3);
  item->SetAmount(9);
  record().SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  record().InventoryItems()->Add(item);
  EXPECT_EQ(profile_->GetInventoryItem(3), item);

  profile_->SetCustomizationCouponsCount(2);
  EXPECT_EQ(profile_->CustomizationCouponsCount(), 2);
  EXPECT_TRUE(record().HasCoupons());

  record().SetFunds(-5);
  record().SetPremiumFunds(8);
  auto wallet = profile_->WalletSample();
  EXPECT_EQ(wallet->Amount(), 0);
  EXPECT_EQ(wallet->PremiumAmount(), 8);

  record().SetEmail("a@b.c");
  record().SetEmailConfirmed(true);
  EXPECT_TRUE(profile_->HaveConfirmedEmail());
}

}  // namespace
