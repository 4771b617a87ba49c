/*
 * Checks how Profile answers queries, applies its setters and merges received records, using wire
 * records filled by hand. Query tests put raw values into the live record through record() and
 * then ask the profile; update tests build a separate wire::Profile and pass it to Update, which
 * merges it into the live record or replaces that record. One fixture makes the profile without
 * settings, the other with a settable clock, a team configuration and an inventory size. Both make
 * a new profile in SetUp, so a test starts from an empty record and sets up what it needs itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "../core/prefs_fixture.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/new_items.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/completed_tutorials_validator.h"
#include "player/settings.h"
#include "wire/Achievement.h"
#include "wire/AchievementType.h"
#include "wire/AppliedPatch.h"
#include "wire/AppliedPatches.h"
#include "wire/Career.h"
#include "wire/Config.h"
#include "wire/Coupon.h"
#include "wire/CrewMember.h"
#include "wire/CrewSpeciality.h"
#include "wire/Distance.h"
#include "wire/InventoryItem.h"
#include "wire/LeagueLevelRating.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerLeague.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/ProfileData.h"
#include "wire/PurchaseProduct.h"
#include "wire/SocialNetwork.h"
#include "wire/Subscription.h"
#include "wire/SubscriptionSubType.h"
#include "wire/SubscriptionType.h"
#include "wire/Surface.h"
#include "wire/TeamConfig.h"
#include "wire/TeamPosition.h"
#include "wire/TuningTestRaceData.h"
#include "wire/TuningTestRacesData.h"
#include "wire/UpgradeBlueprint.h"

namespace {

// The profile here has a null settings pointer, so only rules that can be answered from the record
// alone belong in these tests. Whatever needs the server clock or the configuration goes into
// ProfileRulesTest.
class ProfileQueriesTest : public PrefsTest {
 protected:
  // Made once the fixture has chosen the data folders: a profile reads its stored values.
  void SetUp() override {
    PrefsTest::SetUp();
    profile_ = New<Profile>(nullptr, 12, "");
  }
  Ptr<Profile> profile_;
  // Fetches the record anew at each call and returns a reference, not a copy. A value set through
  // it skips the profile's own setters and is what the next query sees.
  wire::Profile& record() { return *profile_->Thrift(); }
};

TEST_F(ProfileQueriesTest, LinksNeedAPresentNonEmptyId) {
  EXPECT_FALSE(profile_->IsConnectedToGoogle());
  // A present but empty id must count the same as an absent one.
  record().SetGoogleId("");
  EXPECT_FALSE(profile_->IsConnectedToGoogle());
  record().SetGoogleId("g-1");
  record().SetAppleId("a-1");
  EXPECT_TRUE(profile_->IsConnectedToGoogle());
  EXPECT_TRUE(profile_->IsConnectedToAppleId());
  // These two ids were never set, so a link to one network must not leak into the answer for
  // another.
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
  // Facebook, Twitter and YouTube are set but Instagram is not; the community flag, though true,
  // cannot stand in for it.
  EXPECT_FALSE(profile_->IsSubscribedToAllNetworks());
  record().SetInstagramFollowed(true);
  EXPECT_TRUE(profile_->IsSubscribedToAllNetworks());
}

TEST_F(ProfileQueriesTest, AbsentMapsAndListsGiveDefaults) {
  EXPECT_EQ(profile_->PlayerCarLikesTotal(), 0);
  EXPECT_EQ(profile_->GetLikes(5), 0);
  // Lookups of single objects give null when nothing is stored, while counts and totals give 0.
  EXPECT_FALSE(profile_->GetCrewMember(wire::CrewSpeciality::RACER));
  EXPECT_EQ(profile_->GetConsumable(wire::Consumable{}), 0);
  EXPECT_EQ(profile_->CustomizationCouponsCount(), 0);
  EXPECT_TRUE(profile_->CarsUnlockedForPurchase().empty());
  // Unlike the other lookups, a rating is never null here: without stored ratings the caller gets
  // a default one in the lowest state the test expects, BRONZE.
  auto rating = profile_->GetRating(5);
  ASSERT_TRUE(rating);
  EXPECT_EQ(rating->PlayerLeague(), wire::PlayerLeague::BRONZE);
  // The lookup finds nothing but still leaves an empty list in the record, so a null list cannot
  // be relied on afterwards as a sign that no inventory was received.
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
  // 3 + 4: the total adds up the values of the map and does not count its entries, which would
  // give 2.
  EXPECT_EQ(profile_->PlayerCarLikesTotal(), 7);
  EXPECT_EQ(profile_->GetLikes(6), 4);

  auto item = New<wire::InventoryItem>();
  item->SetId(3);
  item->SetAmount(9);
  // The list has to be set first: nothing in this test has read the inventory through the profile
  // yet, so the record holds none to add to.
  record().SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  record().InventoryItems()->Add(item);
  // Compares with the very item that was added, so a change made to the result reaches the stored
  // inventory.
  EXPECT_EQ(profile_->GetInventoryItem(3), item);

  // No coupon list exists yet; the setter has to make one, which the HasCoupons check below
  // confirms.
  profile_->SetCustomizationCouponsCount(2);
  EXPECT_EQ(profile_->CustomizationCouponsCount(), 2);
  EXPECT_TRUE(record().HasCoupons());

  record().SetFunds(-5);
  record().SetPremiumFunds(8);
  auto wallet = profile_->WalletSample();
  // Negative funds of -5 show as 0 in the wallet, while the premium amount of 8 passes through
  // unchanged.
  EXPECT_EQ(wallet->Amount(), 0);
  EXPECT_EQ(wallet->PremiumAmount(), 8);

  record().SetEmail("a@b.c");
  record().SetEmailConfirmed(true);
  EXPECT_TRUE(profile_->HaveConfirmedEmail());
}

// A settings root whose server clock the test sets.
class ClockSettings : public Settings {
 public:
  // Time stands still until a test moves it. The value is in milliseconds while the record's times
  // are in seconds, hence the factors of 1000 in the tests.
  int64_t CurrentServerTime() const override { return nowMs; }
  int64_t nowMs = 0;
};

class ProfileRulesTest : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    // The settings and their configuration are complete before the profile is made, because the
    // profile receives a pointer to them in its constructor.
    settings_ = New<ClockSettings>();
    auto team = New<wire::TeamConfig>();
    team->SetTeamJoinCooldownInSeconds(3600);
    settings_->Config()->GetThriftData()->SetTeam(team);
    settings_->Config()->GetThriftData()->SetInventorySlots(20);
    profile_ = New<Profile>(settings_.get(), 12, "");
  }
  wire::Profile& record() { return *profile_->Thrift(); }
  // Declared before profile_, so it is destroyed after it: the profile was given only a raw
  // pointer to these settings.
  Ptr<ClockSettings> settings_;
  Ptr<Profile> profile_;
};

TEST_F(ProfileRulesTest, TeamPositionAndMembership) {
  struct Case {
    // An optional without a value leaves the field unset in the record, which is a different case
    // from setting it to 0.
    std::optional<int64_t> teamId;
    std::optional<wire::TeamPosition> position;
    bool hasTeam, candidate, inTeam, member, leader;
  };
  // A missing position counts as a plain member. A candidate has a team but is not in it, and a
  // leader is in the team but is not a member. Team id 0 is the same as no team, and without a
  // team the position is ignored, even LEADER.
  const Case cases[] = {
      {9, std::nullopt, true, false, true, true, false},
      {9, wire::TeamPosition::CANDIDATE, true, true, false, false, false},
      {9, wire::TeamPosition::LEADER, true, false, true, false, true},
      {0, wire::TeamPosition::LEADER, false, false, false, false, false},
      {std::nullopt, wire::TeamPosition::MEMBER, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    // A new profile for each case: fields are set only when the case has a value, so the last case
    // would otherwise keep the team id 0 of the one before it.
    profile_ = New<Profile>(settings_.get(), 12, "");
    if (c.teamId) record().SetTeamId(*c.teamId);
    if (c.position) record().SetTeamPosition(*c.position);
    SCOPED_TRACE(testing::Message() << "team " << c.teamId.value_or(-1));
    EXPECT_EQ(profile_->HasTeam(), c.hasTeam);
    EXPECT_EQ(profile_->IsTeamCandidate(), c.candidate);
    EXPECT_EQ(profile_->IsInTeam(), c.inTeam);
    EXPECT_EQ(profile_->IsTeamMember(), c.member);
    EXPECT_EQ(profile_->IsTeamLeader(), c.leader);
  }
  profile_ = New<Profile>(settings_.get(), 12, "");
  // The default behind the first case above: with no stored position the profile reports MEMBER,
  // even without a team.
  EXPECT_EQ(profile_->TeamPosition(), wire::TeamPosition::MEMBER);
}

TEST_F(ProfileRulesTest, TeamCooldownDropsTheFraction) {
  // The join time is in seconds; with the configured 3600 s the cooldown ends at 1,003,600.
  record().SetTeamJoinTime(1'000'000);
  settings_->nowMs = (1'000'000 + 1000) * 1000LL + 700;  // 1000.7 s after the join
  // 3600 - 1000.7 leaves 2599.3, reported as 2599. Cutting the clock to whole seconds before
  // subtracting would give 2600 and fail here.
  EXPECT_EQ(profile_->CheckTeamCooldown(), 2599);
  settings_->nowMs = (1'000'000 + 1000) * 1000LL;
  EXPECT_EQ(profile_->CheckTeamCooldown(), 2600);
  // This is the moment the cooldown ends, in seconds, not the time left.
  EXPECT_EQ(profile_->TeamCooldownTimestamp(), 1'000'000 + 3600);
  settings_->nowMs = (1'000'000 + 3600) * 1000LL;
  // At exactly 3600 s the cooldown is already over, and both queries answer 0 instead of a moment
  // that has passed.
  EXPECT_EQ(profile_->CheckTeamCooldown(), 0);
  EXPECT_EQ(profile_->TeamCooldownTimestamp(), 0);
}

TEST_F(ProfileRulesTest, LeaderTeamTileMark) {
  record().SetTeamId(3);
  profile_->UpdateLobbyTeamTileMark(2);  // a member: nothing
  // Looks for tile 4 in the current list at each call, so the same check serves before and after
  // an update.
  auto marked = [this] {
    const auto& tiles = profile_->CrossSessionData->DesktopNewTiles();
    return std::find(tiles.begin(), tiles.end(), 4) != tiles.end();
  };
  EXPECT_FALSE(marked());
  record().SetTeamPosition(wire::TeamPosition::LEADER);
  // The same argument as before; only the position has changed, so it is the leader's role that
  // lets the mark through.
  profile_->UpdateLobbyTeamTileMark(2);
  EXPECT_TRUE(marked());
  // A count of 0 takes the mark away again, so the call has to be made for zero too.
  profile_->UpdateLobbyTeamTileMark(0);
  EXPECT_FALSE(marked());
}

TEST_F(ProfileRulesTest, SubscriptionsByTimeTypeAndThreshold) {
  // Both times are in seconds, like the argument of GetActiveSubscription.
  auto sub = [](wire::SubscriptionType type, int32_t from, int32_t to) {
    auto s = New<wire::Subscription>();
    s->SetType(type);
    s->SetTimeActivated(from);
    s->SetTimeExpire(to);
    return s;
  };
  auto subs = New<List<Ptr<wire::Subscription>>>();
  subs->Add(sub(wire::SubscriptionType::VIP_STATUS, 100, 200));
  subs->Add(sub(wire::SubscriptionType::GOLD_PASS, 1300, -1));
  record().SetSubscriptions(subs);
  EXPECT_EQ(profile_->GetActiveSubscription(150), (*subs)[0]);
  // 250 lies in the gap: the first ended at 200 and the second starts at 1300.
  EXPECT_FALSE(profile_->GetActiveSubscription(250));
  EXPECT_EQ(profile_->GetActiveSubscription(999'999), (*subs)[1]);  // -1 never expires
  settings_->nowMs = 1000 * 1000LL;
  // Activates 300 s from now: counts with a threshold of 600 s, not without.
  EXPECT_EQ(profile_->GetActiveSubscriptionOfType(wire::SubscriptionType::GOLD_PASS, 600),
            (*subs)[1]);
  EXPECT_FALSE(profile_->GetActiveSubscriptionOfType(wire::SubscriptionType::GOLD_PASS, 0));
  // The static form takes the list as an argument and accepts null, giving no subscription.
  EXPECT_FALSE(
      Profile::GetActiveSubscriptionOfType(nullptr, wire::SubscriptionType::GOLD_PASS, 0, 0));

  EXPECT_FALSE(profile_->IsLifetimeSubBought());
  // 2000 s is past the activation at 1300 s, so the pass is active by the time its lifetime
  // product is looked for.
  settings_->nowMs = 2000 * 1000LL;
  auto product = New<wire::PurchaseProduct>();
  product->SetSubscriptionSubType(wire::SubscriptionSubType::GOLD_PASS_LIFETIME);
  (*subs)[1]->SetProducts(New<List<Ptr<wire::PurchaseProduct>>>());
  (*subs)[1]->Products()->Add(product);
  EXPECT_TRUE(profile_->IsLifetimeSubBought());
}

TEST_F(ProfileRulesTest, FieldsWithRules) {
  profile_->SetGoogleId("g");
  EXPECT_TRUE(record().HasGoogleId());
  // No value removes the field from the record altogether, where an empty string only makes the
  // profile read as not linked.
  profile_->SetGoogleId(std::nullopt);
  EXPECT_FALSE(record().HasGoogleId());
  profile_->SetGoogleId("");
  EXPECT_FALSE(profile_->IsConnectedToGoogle());

  // Reading the inventory stores an empty list; market lots and coupons do not.
  EXPECT_TRUE(profile_->MarketItemsOnSale()->empty());
  EXPECT_TRUE(profile_->Coupons()->empty());
  // The empty lists returned above are not part of the record, so adding to them would not store
  // anything.
  EXPECT_FALSE(record().MarketItems());
  EXPECT_FALSE(record().Coupons());
  EXPECT_TRUE(profile_->InventoryItems()->empty());
  EXPECT_TRUE(record().HasInventoryItems());
  EXPECT_TRUE(profile_->UCPrizeCards());
  EXPECT_TRUE(record().HasPrizeCards());
  profile_->SetCustomizationCouponsCount(3);
  // One coupon entry carrying the count 3, not three entries.
  EXPECT_EQ(record().Coupons()->size(), 1u);

  record().SetClan(4);
  // Membership goes off and on again without the clan being set a second time; its number, 4, must
  // still be there afterwards.
  profile_->SetIsClanMember(false);
  EXPECT_FALSE(profile_->IsClanMember());
  profile_->SetIsClanMember(true);
  EXPECT_EQ(profile_->Clan(), 4);

  EXPECT_EQ(profile_->AchievementLevel(), 0);
  EXPECT_FALSE(profile_->IsAchievementLevel());
  record().SetInventoryPurchasedSlots(5);
  // 20 slots from the configuration plus 5 purchased.
  EXPECT_EQ(profile_->InventorySlotsTotal(), 25);

  // The career counts stages and races from 0, the profile's queries from 1: 0 becomes 1 and 4
  // becomes 5.
  profile_->Career->SetCurrentStageNr(0);
  profile_->Career->SetCurrentRaceNr(4);
  EXPECT_EQ(profile_->CurrentStage(), 1);
  EXPECT_EQ(profile_->CurrentRace(), 5);

  EXPECT_FALSE(profile_->GravatarId());
  // The spaces and capitals must be removed before hashing, or the digest would differ from the
  // one for the plain lower-case address.
  record().SetEmail("  Racer@Example.COM ");
  record().SetEmailConfirmed(true);
  // MD5 of "racer@example.com".
  EXPECT_EQ(profile_->GravatarId().value_or(""), "50C91B95957B1C6B0C1DCEF3AD9D7E29");
  EXPECT_FALSE(profile_->HasEmojiPack(std::nullopt));
}

TEST_F(ProfileRulesTest, PatchesTextFollowsTheStampOnly) {
  auto patches = New<wire::AppliedPatches>();
  auto list = New<List<Ptr<wire::AppliedPatch>>>();
  for (const char* id : {"a", "b"}) {
    auto patch = New<wire::AppliedPatch>();
    patch->SetId(id);
    list->Add(patch);
  }
  patches->SetPatches(list);
  patches->SetLastModified(5);
  // The record shares this object and its list, so the edits below reach the profile without
  // another set.
  record().SetPatches(patches);
  EXPECT_EQ(profile_->PatchesString(), "a, b");
  list->RemoveAt(1);  // same stamp: the text stays
  EXPECT_EQ(profile_->PatchesString(), "a, b");
  // A changed stamp makes the profile build the text again, and only now does the removal of "b"
  // show.
  patches->SetLastModified(6);
  EXPECT_EQ(profile_->PatchesString(), "a");
  list->RemoveAt(0);
  // The stamp is still 6, yet the old "a" is gone: an empty list gives empty text whatever was
  // kept for that stamp.
  EXPECT_EQ(profile_->PatchesString(), "");
}

TEST(ProfileAchievements, NewlyCompletedLessThoseCompletedBefore) {
  // The goal is fixed at 10, so a progress of 10 means completed and anything less does not.
  auto make = [](wire::AchievementType type, std::optional<int32_t> value, bool isNew,
                 int32_t progress) {
    auto a = New<wire::Achievement>();
    a->SetType(type);
    if (value) a->SetValue(*value);
    a->SetIsNew(isNew);
    a->SetMaxProgress(10);
    a->SetProgress(progress);
    return a;
  };
  auto type = static_cast<wire::AchievementType>(1);
  auto other = static_cast<wire::AchievementType>(2);
  auto newSet = New<Set<Ptr<wire::Achievement>>>();
  newSet->Add(make(type, 1, true, 10));
  newSet->Add(make(type, 2, true, 10));
  newSet->Add(make(other, std::nullopt, true, 3));  // not completed
  newSet->Add(make(other, 7, false, 10));           // completed, not new
  auto oldSet = New<Set<Ptr<wire::Achievement>>>();
  // Separate objects from those in newSet: the two sets are matched by type and value, not by
  // pointer.
  oldSet->Add(make(type, 1, false, 10));
  oldSet->Add(make(type, 2, false, 4));  // not completed before

  auto found = Profile::GetNewCompletedAchievements(oldSet, newSet, false);
  ASSERT_EQ(found.size(), 1u);
  // Value 1 was already complete in the old set and drops out; value 2 stood at 4 of 10 there, so
  // it counts as newly completed.
  EXPECT_EQ(found[0]->Value(), 2);
  // Without an old set nothing is taken away, so values 1 and 2 both remain.
  EXPECT_EQ(Profile::GetNewCompletedAchievements(nullptr, newSet, false).size(), 2u);
  EXPECT_EQ(Profile::GetNewCompletedAchievements(oldSet, newSet, true).size(), 2u);
  EXPECT_TRUE(Profile::GetNewCompletedAchievements(oldSet, nullptr, true).empty());
}

// The change lists append to the pending rewards and remove those named; pending items that
// share an id the update does not name all stay.
TEST_F(ProfileRulesTest, PendingItemsFollowTheirChangeLists) {
  auto item = [](int32_t id, int32_t amount) {
    auto i = New<wire::InventoryItem>();
    i->SetId(id);
    i->SetAmount(amount);
    return i;
  };
  // Reads the list in stored order, duplicates included. It dereferences the pending list, so that
  // list must exist before this is called.
  auto ids = [this] {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& i : *record().PendingInventoryItems()) out.emplace_back(i->Id(), i->Amount());
    return out;
  };
  auto first = New<wire::Profile>();
  first->SetAddPendingInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  // Id 4 comes twice with different amounts; a merge that keyed its entries by id would lose one
  // of them.
  for (auto [id, amount] : {std::pair{4, 1}, {4, 2}, {5, 1}})
    first->AddPendingInventoryItems()->Add(item(id, amount));
  profile_->Update(first);  // no pending list yet: the received one becomes it
  ASSERT_TRUE(record().PendingInventoryItems());
  EXPECT_EQ(ids(), (std::vector<std::pair<int32_t, int32_t>>{{4, 1}, {4, 2}, {5, 1}}));

  auto second = New<wire::Profile>();
  second->SetAddPendingInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  second->AddPendingInventoryItems()->Add(item(6, 3));
  // Names only id 5: of the four entries after appending, {5, 1} goes and both entries with id 4
  // stay.
  second->SetDeletePendingInventoryItems(New<List<int32_t>>(std::initializer_list<int32_t>{5}));
  profile_->Update(second);  // appended first, then removed
  EXPECT_EQ(ids(), (std::vector<std::pair<int32_t, int32_t>>{{4, 1}, {4, 2}, {6, 3}}));
}

// A partial record changes only what it carries; achievements of the same kind and value are
// replaced and the others kept; a whole record replaces everything. The first record of an
// account that already existed marks the cars as seen, so that none shows as new.
TEST_F(ProfileRulesTest, ARecordMergesFieldByFieldUnlessItCarriesTheId) {
  auto achievement = [](wire::AchievementType type, std::optional<int32_t> value, int32_t done) {
    auto a = New<wire::Achievement>();
    a->SetType(type);
    if (value) a->SetValue(*value);
    a->SetProgress(done);
    return a;
  };
  using T = wire::AchievementType;
  record().SetUsername("Kestrel");
  record().SetPremiumFunds(9);
  record().SetAchievements(New<Set<Ptr<wire::Achievement>>>());
  record().Achievements()->Add(achievement(T::CAR_FIRST_IN_GARAGE, std::nullopt, 1));
  record().Achievements()->Add(achievement(T::CAR_FIRST_OF_BRAND, 4, 1));
  record().Achievements()->Add(achievement(T::CAR_FIRST_OF_BRAND, 5, 1));
  // The car needs an id, set on the next line, because the seen cars are compared by id after the
  // update.
  profile_->PlayerCars->Add(New<PlayerCar>(New<wire::PlayerCar>(), nullptr));
  profile_->PlayerCars->Items().back()->Thrift()->SetId(301);

  auto funds = New<wire::Profile>();
  funds->SetFunds(500);
  funds->SetVersion(5);
  funds->SetAchievements(New<Set<Ptr<wire::Achievement>>>());
  // Matches the stored achievement of this type with value 4; the one with value 5 and the one
  // without a value have no counterpart here.
  funds->Achievements()->Add(achievement(T::CAR_FIRST_OF_BRAND, 4, 7));
  profile_->Update(funds);
  EXPECT_EQ(profile_->Funds(), 500);
  EXPECT_EQ(record().Username(), "Kestrel");
  EXPECT_EQ(record().PremiumFunds(), 9);
  // Still three: the received achievement took the place of its match and was not added beside it.
  ASSERT_EQ(record().Achievements()->Count(), 3);
  for (const auto& a : *record().Achievements())
    if (a->Type() == T::CAR_FIRST_OF_BRAND && a->Value() == 4) EXPECT_EQ(a->Progress(), 7);
  // Version 0 before, 5 now: the account existed, its cars are not new.
  EXPECT_EQ(profile_->CrossSessionData->SelectedPlayerCarIds(), std::vector<int64_t>{301});

  auto whole = New<wire::Profile>();
  // The id is what makes this a whole record. Whatever it leaves out is cleared, not kept.
  whole->SetId(12);
  whole->SetFunds(-20);
  profile_->Update(whole);
  // The record holds -20, but the profile never reports negative funds.
  EXPECT_EQ(profile_->Funds(), 0);
  EXPECT_FALSE(record().Achievements());
  EXPECT_EQ(record().Username(), "");
}

// The completed tutorials are read again only from a record that carries their bits: a whole
// record without them keeps what this run already knows.
TEST_F(ProfileRulesTest, CompletedTutorialsFollowOnlyARecordThatCarriesThem) {
  // Asks the validator afresh each time, so it shows what the profile knows now and not what the
  // record holds.
  auto done = [this] { return profile_->CompletedTutorialsValidator->Completed(); };
  auto withBits = New<wire::Profile>();
  withBits->SetCompletedTutorials(wire::Bytes{0x05});  // tutorials 0 and 2
  profile_->Update(withBits);
  EXPECT_EQ(done(), (std::set<int32_t>{0, 2}));

  auto funds = New<wire::Profile>();
  funds->SetFunds(40);
  profile_->Update(funds);  // a partial record keeps the stored bits
  EXPECT_EQ(done(), (std::set<int32_t>{0, 2}));

  auto whole = New<wire::Profile>();
  whole->SetId(12);
  whole->SetFunds(50);
  profile_->Update(whole);  // a whole record without the bits
  // The replaced record has no bits any more, so this answer can only come from what the validator
  // kept.
  EXPECT_EQ(done(), (std::set<int32_t>{0, 2}));

  auto wholeWithBits = New<wire::Profile>();
  wholeWithBits->SetId(12);
  wholeWithBits->SetCompletedTutorials(wire::Bytes{0x02});
  profile_->Update(wholeWithBits);
  // 0x02 has only bit 1 set. The new set replaces the old one; joining them would give 0, 1 and 2.
  EXPECT_EQ(done(), (std::set<int32_t>{1}));
}

TEST_F(ProfileRulesTest, SeenItemsAndTuningRunsSurviveTheLocalRecord) {
  auto blueprint = New<wire::InventoryItem>();
  blueprint->SetId(31);
  blueprint->SetUpgradeBlueprint(New<wire::UpgradeBlueprint>());
  auto update = New<wire::Profile>();
  update->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  update->InventoryItems()->Add(blueprint);
  bool sawMark = false;
  // The check has to run inside the handler, since after Update returns it could no longer tell
  // whether the marks were set before the event. The handler holds a reference to the local
  // sawMark, so this profile must not be updated once the test body has ended.
  profile_->OnProfileUpdated += {profile_.get(), [this, &sawMark, blueprint] {
                                   sawMark = profile_->NewUpgrades->IsNew(*blueprint) &&
                                             profile_->NewUpgrades->NewBlueprints().size() == 1;
                                 }};
  profile_->Update(update);
  EXPECT_TRUE(sawMark);  // the marks are fresh when the update event fires
  // Marks the blueprint as seen while it stays in the inventory; that is the state the restored
  // profile must keep.
  profile_->NewUpgrades->UnMarkBlueprint(*blueprint);

  auto run = New<wire::TuningTestRaceData>();
  run->SetTime60(4200);
  profile_->AddTuningRace(77, wire::Distance::DISTANCE_1_4, wire::Surface::ASPHALT, run);
  ASSERT_TRUE(profile_->GetTuningTestRaces(77));
  EXPECT_FALSE(profile_->GetTuningTestRaces(78));

  // Built straight from the first profile's data in memory, without encoding or a file, so the run
  // found below can be compared with the same object.
  auto restored = New<Profile>(profile_->GetThriftData(), settings_.get());
  // The blueprint is still in the inventory, so a profile that had lost the seen state would show
  // it as new again.
  EXPECT_FALSE(restored->NewUpgrades->IsNew(*blueprint));
  auto races = restored->GetTuningTestRaces(77);
  ASSERT_TRUE(races);
  EXPECT_EQ(races->GetBest(wire::Distance::DISTANCE_1_4, wire::Surface::ASPHALT), run);
}

}  // namespace
