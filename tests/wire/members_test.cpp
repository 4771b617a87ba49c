// Hand-written members of the wire records.
#include <gtest/gtest.h>

#include "wire/BoxQ.h"
#include "wire/Consumable.h"
#include "wire/Coupon.h"
#include "wire/DecalLayer.h"
#include "wire/Distance.h"
#include "wire/DriftSceneKey.h"
#include "wire/InventoryItem.h"
#include "wire/LeagueLeaderboardStats.h"
#include "wire/LeagueLevelRating.h"
#include "wire/PlacePrize.h"
#include "wire/PlayerLeague.h"
#include "wire/PlayerLeagueLevel.h"
#include "wire/Price.h"
#include "wire/PriceCurrency.h"
#include "wire/Prize.h"
#include "wire/PrizeCardType.h"
#include "wire/PrizePrizeBox.h"
#include "wire/RaceCache.h"
#include "wire/RaceCacheSigned.h"
#include "wire/RacePrepareResponse.h"
#include "wire/RaceTrack.h"
#include "wire/Rims.h"
#include "wire/ShortOpponentGame.h"
#include "wire/ShortOpponentGames.h"
#include "wire/ShortTeam.h"
#include "wire/ShortTermLeaderboardStats.h"
#include "wire/Surface.h"
#include "wire/SuspensionTuning.h"
#include "wire/SuspensionTuningParameter.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/TVersion.h"
#include "wire/Team.h"
#include "wire/TeamBonus.h"
#include "wire/TeamBonusType.h"
#include "wire/TeamEventFullInfo.h"
#include "wire/TeamEventMemberFullInfo.h"
#include "wire/TeamEventRegistrationInfo.h"
#include "wire/TeamEventRestrictions.h"
#include "wire/TeamMemberRestriction.h"
#include "wire/Ticker.h"
#include "wire/TuningTestRaceData.h"
#include "wire/TuningTestRacesData.h"
#include "wire/TuningTestdriveKey.h"
#include "wire/Tuple4Q.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/Variant.h"
#include "wire/Vector2I.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"
#include "wire/codec.h"
#include "wire/fint.h"
#include "wire/tuning_test_race_data_extenstion.h"

namespace wire {
namespace {

TEST(TickerMembers, KeyAndParametersNeverNull) {
  auto ticker = New<Ticker>();
  // Without an id the key is the text null, not an empty string. Id bytes become upper-case hex,
  // two digits each.
  EXPECT_EQ(ticker->Key(), "null");
  ticker->SetId({0x01, 0xAB});
  EXPECT_EQ(ticker->Key(), "01AB");

  // There is no parameter list yet. Negative, first and far indexes alike give an empty Variant,
  // so callers can read the result directly.
  for (int index : {-1, 0, 5}) {
    Ptr<Variant> p = ticker->GetTickerParameter(index);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ToString(), "Variant()");
  }
  auto value = New<Variant>();
  value->SetValue_i32(5);
  ticker->SetParameters(New<List<Ptr<Variant>>>(std::vector<Ptr<Variant>>{value}));
  EXPECT_EQ((*ticker)[0], value);
  // With one parameter, index 1 is just past the end and must give the empty Variant too.
  EXPECT_FALSE((*ticker)[1]->HasValue_i32());  // the index equal to the count
}

TEST(Vector2IMembers, TruncatesTowardZero) {
  // Conversion drops the fraction, so -2.9 becomes -2, where rounding down would give -3.
  Ptr<Vector2I> v = Vector2I::FromVector(glm::vec2(2.9f, -2.9f));
  EXPECT_TRUE(v->HasX() && v->HasY());
  EXPECT_EQ(v->X(), 2);
  EXPECT_EQ(v->Y(), -2);
  EXPECT_EQ(Vector2I::FromVector(glm::vec3(1.5f, 7.2f, 9))->Y(), 7);
  EXPECT_EQ(v->ToVector3(), glm::vec3(2, -2, 0));
  EXPECT_EQ(v->ToVector2(), glm::vec2(2, -2));
}

// Builds a run with a single time, in milliseconds, for DISTANCE_1_4. Other distances stay
// untimed, which a lookup below relies on.
Ptr<TuningTestRaceData> MakeRun(int32_t millis) {
  auto run = New<TuningTestRaceData>();
  auto times = New<Map<Distance, int32_t>>();
  times->Set(Distance::DISTANCE_1_4, millis);
  run->SetTimes(times);
  return run;
}

TEST(TuningTestRacesDataMembers, KeepsTheTenNewestRunsPerKey) {
  auto data = New<TuningTestRacesData>();
  // Runs 9000 to 9011 go in one by one. The newest sits at the front and the list is held to ten,
  // so 9011 is first, 9002 last, and 9000 and 9001 are gone.
  for (int i = 0; i < 12; ++i)
    data->AddRaceData(Distance::DISTANCE_1_4, Surface::ASPHALT, MakeRun(9000 + i));
  auto key = New<TuningTestdriveKey>();
  key->SetDistance(Distance::DISTANCE_1_4);
  key->SetSurface(Surface::ASPHALT);
  Ptr<List<Ptr<TuningTestRaceData>>> runs = data->GetRacesList(key);
  ASSERT_TRUE(runs);
  ASSERT_EQ(runs->Count(), 10);
  EXPECT_EQ(TuningTestRaceDataExtenstion::GetTimeSec((*runs)[0], Distance::DISTANCE_1_4), 9.011f);
  EXPECT_EQ(TuningTestRaceDataExtenstion::GetTimeSec((*runs)[9], Distance::DISTANCE_1_4), 9.002f);
  // A surface without runs gives null both for the list and for the best run, so check either
  // before use.
  key->SetSurface(Surface::WET_ASPHALT);
  EXPECT_FALSE(data->GetRacesList(key));
  EXPECT_FALSE(data->GetBest(Distance::DISTANCE_1_4, Surface::WET_ASPHALT));
}

TEST(TuningTestRacesDataMembers, BestRunPrefersTheNewerOnATie) {
  auto data = New<TuningTestRacesData>();
  Ptr<TuningTestRaceData> older = MakeRun(9500), newer = MakeRun(9500);
  data->AddRaceData(Distance::DISTANCE_1_4, Surface::ASPHALT, MakeRun(9800));
  data->AddRaceData(Distance::DISTANCE_1_4, Surface::ASPHALT, older);
  data->AddRaceData(Distance::DISTANCE_1_4, Surface::ASPHALT, newer);
  EXPECT_EQ(data->GetBest(Distance::DISTANCE_1_4, Surface::ASPHALT), newer);
  // A missing time reads as -1, for a null run as for an untimed distance. It is smaller than any
  // real time, so a search for the fastest run must leave it out.
  EXPECT_EQ(TuningTestRaceDataExtenstion::GetTimeSec(nullptr, Distance::DISTANCE_1), -1);
  EXPECT_EQ(TuningTestRaceDataExtenstion::GetTimeSec(newer, Distance::DISTANCE_1), -1);
}

TEST(TuningTestRacesDataMembers, RetiredListsMoveUnderAsphaltKeys) {
  auto data = New<TuningTestRacesData>();
  data->SetObsoleteRacesDistance12(New<List<Ptr<TuningTestRaceData>>>(std::vector{MakeRun(20000)}));
  // This list is present but empty. It must not create a key of its own, hence the count of 1
  // after the conversion.
  data->SetObsoleteRacesDistance18(New<List<Ptr<TuningTestRaceData>>>());
  data->ConvertObsoleteContainersToNew();
  ASSERT_TRUE(data->HasTestRaces());
  EXPECT_EQ(data->TestRaces()->Count(), 1);
  EXPECT_TRUE(data->GetBest(Distance::DISTANCE_1_2, Surface::ASPHALT));
  ASSERT_TRUE(data->ObsoleteRacesDistance12());
  EXPECT_TRUE(data->ObsoleteRacesDistance12()->empty());
  // The emptied list stays present and is written back as an empty list.
  auto back = Decode<TuningTestRacesData>(Encode(*data));
  EXPECT_TRUE(back->HasObsoleteRacesDistance12());
}

TEST(InventoryItemMembers, KindsFollowTheContent) {
  auto item = New<InventoryItem>();
  EXPECT_FALSE(item->IsBlueprint() || item->IsUpgrader() || item->IsRedrawer() ||
               item->IsWildCard() || item->IsSuspensionUpgrade());
  auto improver = New<UpgradeBlueprintImprover>();
  item->SetUpgradeBlueprintImprover(improver);
  // Of these types UPGRADE_2 alone is an upgrader. The others count as redrawers, including
  // UNIVERSAL_UPGRADE_1 in spite of its name and the unnamed value -1.
  for (auto [type, upgrader] : {std::pair{UpgradeBlueprintImproverType::UPGRADE_2, true},
                                std::pair{UpgradeBlueprintImproverType::MODIFY_1, false},
                                std::pair{UpgradeBlueprintImproverType::UNIVERSAL_UPGRADE_1, false},
                                std::pair{static_cast<UpgradeBlueprintImproverType>(-1), false}}) {
    improver->SetType(type);
    EXPECT_EQ(item->IsUpgrader(), upgrader);
    EXPECT_EQ(item->IsRedrawer(), !upgrader);
  }
  // The kinds are not exclusive: an item that carries several contents answers true for each of
  // them.
  item->SetWildCard(New<WildCard>());
  item->SetUpgradeBlueprint(New<UpgradeBlueprint>());
  item->SetSuspensionTuningUpgrade(New<SuspensionTuningUpgrade>());
  EXPECT_TRUE(item->IsWildCard() && item->IsBlueprint() && item->IsSuspensionUpgrade());
}

TEST(DecalLayerMembers, EqualSameAndCopy) {
  auto a = New<DecalLayer>(), b = New<DecalLayer>();
  a->SetId(7);
  a->SetDecalId(12);
  b->SetId(7);
  b->SetDecalId(12);
  // Color now has the value that an unset one reads, yet its flag is up. Equal compares the values
  // and still matches, while Equals looks at the flags as well.
  b->SetColor(0);
  EXPECT_TRUE(a->Equal(*b));  // flags play no part
  EXPECT_FALSE(a->Equals(*b));
  b->SetX(500);
  EXPECT_FALSE(a->Equal(*b));
  // Same goes by id rather than by content: both layers have id 7, so the moved one still matches.
  EXPECT_TRUE(a->Same(*b));

  auto added = New<DecalLayer>();  // a layer the client added has no id
  added->SetDecalId(12);
  auto list = New<List<Ptr<DecalLayer>>>(std::vector{a, b});
  EXPECT_FALSE(added->TryGetSameInList(list));
  // The search returns the first entry with the id, which is a although b itself is in the list.
  // TryGetEqualInList passes over a because its X differs.
  EXPECT_EQ(b->TryGetSameInList(list), a);
  EXPECT_EQ(b->TryGetEqualInList(list), b);
  EXPECT_EQ(b->TryGetSameInArray(list->Items()), a);

  // Copying takes the flags too, so Color and X, set in b but not in a, become unset.
  b->CopyFrom(*a);
  EXPECT_FALSE(b->HasColor());
  EXPECT_TRUE(b->Equals(*a));
  EXPECT_EQ(a->ToString(), "DecalLayer(Id: 7, DecalId: 12)");
}

TEST(RaceCacheMembers, DecodedOnceAndKept) {
  auto cache = New<RaceCache>();
  cache->SetFundsAward(250);
  auto signed_ = New<RaceCacheSigned>();
  EXPECT_FALSE(signed_->RaceCacheObject());
  signed_->SetRaceCache({});
  EXPECT_FALSE(signed_->RaceCacheObject());  // empty bytes keep nothing
  // The null given for empty bytes is not remembered; otherwise these bytes would not be decoded
  // on the next call.
  signed_->SetRaceCache(Encode(*cache));
  Ptr<RaceCache> decoded = signed_->RaceCacheObject();
  ASSERT_TRUE(decoded);
  EXPECT_TRUE(decoded->Equals(*cache));
  EXPECT_EQ(signed_->RaceCacheObject(), decoded);

  auto response = New<RacePrepareResponse>();
  // The response forwards to its signed cache and gives null while that is absent. Afterwards it
  // returns the very object already decoded there.
  EXPECT_FALSE(response->RaceCacheObject());
  EXPECT_FALSE(response->ShortOpponentGamesList());
  response->SetRaceCacheSigned(signed_);
  EXPECT_EQ(response->RaceCacheObject(), decoded);
  response->SetShortOpponentGames(New<ShortOpponentGames>());
  EXPECT_FALSE(response->ShortOpponentGamesList());

  auto bad = New<RaceCacheSigned>();
  // The bytes announce a list whose count runs past the end of the input. SetRaceCache accepts
  // them, and the error surfaces when the object is asked for, so callers of RaceCacheObject must
  // expect the throw.
  bad->SetRaceCache({0x19, 0xFF, 0xFF});
  EXPECT_THROW(bad->RaceCacheObject(), ProtocolError);
}

TEST(ShortOpponentGameMembers, LocalMarkYieldsToAServerWin) {
  auto game = New<ShortOpponentGame>();
  EXPECT_FALSE(game->Used());
  game->SetWin(true);
  EXPECT_TRUE(game->Used() && game->Win());
  game->SetRaceCompletedWithWin(false);
  EXPECT_TRUE(game->Win());  // a server false yields to a local true
  // Clearing the local mark leaves the server value in place, so the game stays used and Win falls
  // back to false.
  game->SetWin(std::nullopt);
  EXPECT_TRUE(game->Used());
  EXPECT_FALSE(game->Win());
  EXPECT_EQ(game->ToString(), "ShortOpponentGame(RaceCompletedWithWin: False)");
}

TEST(LeagueLevelRatingMembers, InitialIconsAndPoints) {
  Ptr<LeagueLevelRating> r = LeagueLevelRating::Initial();
  // The starting place has a league and a level but no rating, which keeps unrated apart from a
  // rating of 0.
  EXPECT_TRUE(r->HasPlayerLeague() && r->HasPlayerLeagueLevel());
  EXPECT_FALSE(r->HasRating());
  EXPECT_EQ(r->IconName(), "League_bronze_one");
  // The BLACK icon name leaves the level out, whereas an unnamed level in GOLD appears as its
  // number.
  EXPECT_EQ(LeagueLevelRating::GetUserRankIconName(PlayerLeague::BLACK, PlayerLeagueLevel::TWO),
            "League_black");
  EXPECT_EQ(
      LeagueLevelRating::GetUserRankIconName(PlayerLeague::GOLD, static_cast<PlayerLeagueLevel>(9)),
      "League_gold_9");
  r->SetRating(-40);
  EXPECT_EQ(r->RankString(), "-40");
  r->SetNextLevelRating(1500);
  EXPECT_EQ(r->RankString(), "-40/1500");
}

TEST(UpgradeBlueprintImproverMembers, ColourAndClientCounts) {
  auto a = New<UpgradeBlueprintImprover>(), b = New<UpgradeBlueprintImprover>();
  // Amount starts at 1, and neither it nor IsGroup is wire data. Records that differ just in these
  // are equal, hash alike and write a lone stop byte.
  EXPECT_EQ(a->Amount(), 1);
  EXPECT_FALSE(a->IsGroup());
  b->SetAmount(4);
  b->SetIsGroup(true);
  EXPECT_TRUE(a->Equals(*b));
  EXPECT_EQ(a->Hash(), b->Hash());
  EXPECT_EQ(Encode(*b).size(), 1u);
  EXPECT_EQ(a->Color(), glm::vec4(25 / 255.0f, 153 / 255.0f, 0, 1));
  a->SetType(UpgradeBlueprintImproverType::MODIFY_3);
  EXPECT_EQ(a->Color(), glm::vec4(0, 0, 0, 1));
}

TEST(SuspensionTuningMembers, EqualsOptimizedComparesSharedParameters) {
  auto make = [](std::initializer_list<std::pair<SuspensionTuningParameter, int32_t>> entries) {
    auto t = New<SuspensionTuning>();
    auto map = New<Map<SuspensionTuningParameter, int32_t>>();
    for (auto [p, v] : entries) map->Set(p, v);
    t->SetTuning(map);
    return t;
  };
  using P = SuspensionTuningParameter;
  auto a = make({{P::FRONT_LOCK, 10}, {P::FRONT_CAMBER, 5}});
  // A parameter missing from one map is passed over, so FRONT_CAMBER and REAR_CAMBER do not clash
  // and true does not mean the tunings are the same. The counts must still agree, as the one-entry
  // map below shows.
  EXPECT_TRUE(a->EqualsOptimized(make({{P::FRONT_LOCK, 10}, {P::REAR_CAMBER, 5}})));
  EXPECT_FALSE(a->EqualsOptimized(make({{P::FRONT_LOCK, 11}, {P::FRONT_CAMBER, 5}})));
  EXPECT_FALSE(a->EqualsOptimized(make({{P::FRONT_LOCK, 10}})));
  auto empty = New<SuspensionTuning>();
  // With no map on either side, a tuning matches itself but not another empty one.
  EXPECT_TRUE(empty->EqualsOptimized(empty));
  EXPECT_FALSE(empty->EqualsOptimized(New<SuspensionTuning>()));
  EXPECT_FALSE(a->EqualsOptimized(nullptr));
}

// Builds a price in which a negative argument means unset, so that 0 can be passed as a set
// amount. Without kits no map is created and HasConsumables stays false.
Ptr<Price> MakePrice(int32_t funds, int32_t premium = -1,
                     std::initializer_list<std::pair<Consumable, int32_t>> kits = {}) {
  auto p = New<Price>();
  if (funds >= 0) p->SetAmount(funds);
  if (premium >= 0) p->SetPremiumAmount(premium);
  if (kits.size()) {
    auto map = New<Map<Consumable, int32_t>>();
    for (auto [k, n] : kits) map->Set(k, n);
    p->SetConsumables(map);
  }
  return p;
}

TEST(PriceMembers, AddTakeAndMultiply) {
  auto p = New<Price>();
  // Kit counts of 0 and -2 are not added, but the map is still created, so HasConsumables can be
  // true for a price with no kits. The unset premium amount stays unset.
  p->Add(*MakePrice(5, -1, {{Consumable::TIRE_PREP, 0}, {Consumable::NITROUS_KIT, -2}}));
  EXPECT_TRUE(p->HasAmount());
  EXPECT_EQ(p->Amount(), 5);
  EXPECT_TRUE(p->HasConsumables());
  EXPECT_TRUE(p->Consumables()->empty());
  EXPECT_FALSE(p->HasPremiumAmount());

  auto seven = MakePrice(7, -1, {{Consumable::TIRE_PREP, 2}});
  // Taking stops at zero: 7 - 10 gives 0, not -3. A kit whose count falls to 0 leaves the map.
  seven->Take(MakePrice(10, -1, {{Consumable::TIRE_PREP, 2}}));
  EXPECT_EQ(seven->Amount(), 0);
  EXPECT_FALSE(seven->Consumables()->Contains(Consumable::TIRE_PREP));
  auto unset = MakePrice(-1);
  // Taking from an unset amount must not turn it into a set 0.
  unset->Take(MakePrice(3));
  EXPECT_FALSE(unset->HasAmount());
  unset->Take(nullptr);

  auto scaled = MakePrice(5, 7, {{Consumable::TIRE_PREP, 1}});
  // Halves round to the even neighbour, so 2.5 goes down and 3.5 goes up. One kit times 0.5 is
  // also a half and ends at 0.
  Ptr<Price> half = scaled->GetMultiplied(0.5);
  EXPECT_EQ(half->Amount(), 2);         // 2.5 to even
  EXPECT_EQ(half->PremiumAmount(), 4);  // 3.5 to even
  EXPECT_EQ(half->GetConsumable(Consumable::TIRE_PREP), 0);
  EXPECT_EQ(scaled->Amount(), 5);  // the source is unchanged
  EXPECT_EQ(scaled->Multiply(0.4).GetConsumable(Consumable::TIRE_PREP), 0);
}

TEST(PriceMembers, ShapeTests) {
  // An entry in the map is enough to make IsZero false, even with a count of 0. HaveConsumables
  // below looks at the count and answers false for the same price.
  EXPECT_FALSE(MakePrice(-1, -1, {{Consumable::TIRE_PREP, 0}})->IsZero());
  auto coupons = New<Price>();
  coupons->SetCoupons(New<Map<Coupon, int32_t>>());
  coupons->Coupons()->Set(Coupon::CUSTOMIZATION, 2);
  EXPECT_TRUE(coupons->IsZero());
  // GetAmount takes the premium amount when the plain one is unset, and gives -1 when both are.
  EXPECT_EQ(MakePrice(-1)->GetAmount(), -1);
  EXPECT_EQ(MakePrice(-1, 9)->GetAmount(), 9);
  EXPECT_TRUE(MakePrice(3, 0)->HaveAmountAndNoPremium());
  EXPECT_TRUE(MakePrice(-1, 2)->HavePremiumAndNoAmount());
  EXPECT_TRUE(MakePrice(1, 1)->HaveBothAmounts());
  EXPECT_FALSE(MakePrice(-1, -1, {{Consumable::TIRE_PREP, 0}})->HaveConsumables());
  Ptr<Price> premium = MakePrice(100, 5)->ToCurrency(PriceCurrency::Premium);
  // The currency not asked for is set to 0 rather than cleared.
  EXPECT_TRUE(premium->HasAmount());
  EXPECT_EQ(premium->Amount(), 0);
  EXPECT_EQ(premium->PremiumAmount(), 5);
  EXPECT_EQ(Price::Format(-5), "-5");
  EXPECT_EQ(Price::Format(1234567), "1234567");
  // Unlike ToString, the log form prints an unset part too, as its zero value with {False}.
  EXPECT_EQ(MakePrice(3, -1, {{Consumable::TIRE_PREP, 2}})->ToLogString(),
            "Price[Amount:3{True}, PremiumAmount:0{False}, Consumables:[[TIRE_PREP, 2]]{True}]");
  // The record's own text lists only the parts that are set, coupons and team-wars points too.
  auto couponsAndPoints = MakePrice(3);
  couponsAndPoints->SetCoupons(New<Map<Coupon, int32_t>>());
  couponsAndPoints->Coupons()->Set(Coupon::CUSTOMIZATION, 2);
  couponsAndPoints->SetTeamWarsPoints(4);
  EXPECT_EQ(couponsAndPoints->ToString(),
            "Price(Amount: 3, Coupons: [[CUSTOMIZATION, 2]], TeamWarsPoints: 4)");
}

TEST(PrizeMembers, WonSomethingCountsTheFirstEightKinds) {
  auto prize = New<Prize>();
  prize->SetFunds(0);
  EXPECT_FALSE(prize->WonSomething());
  prize->SetCards(New<List<PrizeCardType>>());
  EXPECT_FALSE(prize->WonSomething());
  // Premium funds are outside the kinds counted, so even 100 changes nothing, whereas one wild
  // card is enough.
  prize->SetPremiumFunds(100);
  EXPECT_FALSE(prize->WonSomething());
  prize->SetWildCards(New<List<Ptr<WildCard>>>(std::vector{New<WildCard>()}));
  EXPECT_TRUE(prize->WonSomething());
}

TEST(PrizeMembers, EntryCountsAreNoWireFields) {
  auto a = New<WildCard>(), b = New<WildCard>();
  // Amount is a count kept beside the wire fields and starts at 1, so a single entry needs no
  // setter call.
  EXPECT_EQ(a->Amount(), 1);
  EXPECT_EQ(New<PrizePrizeBox>()->Amount(), 1);
  b->SetAmount(3);
  a->SetType(WildCardType::BLUEPRINT_BLUE);
  b->SetType(WildCardType::BLUEPRINT_BLUE);
  EXPECT_TRUE(a->Equals(*b));
  EXPECT_EQ(Encode(*New<PrizePrizeBox>()).size(), 1u);
}

// Runs the same checks on either stats type, which must therefore share these member names; a
// missing one fails to compile.
template <class Stats>
void CheckStandings() {
  auto stats = New<Stats>();
  EXPECT_FALSE(stats->IsInTop());
  EXPECT_FALSE(stats->WonSomething());
  EXPECT_TRUE(stats->SortedPlacePrizes()->empty());
  auto places = New<List<Ptr<PlacePrize>>>();
  // The places come unsorted and the last is 50. Rank 12 is in the top although no prize names
  // that place, while 51 lies past the last one.
  for (int place : {50, 1, 10, 3}) {
    auto p = New<PlacePrize>();
    p->SetPlace(place);
    places->Add(p);
  }
  stats->SetPlacePrizes(places);
  stats->SetRank(12);
  EXPECT_TRUE(stats->IsInTop());
  stats->SetRank(51);
  EXPECT_FALSE(stats->IsInTop());
  auto fresh = New<Stats>();
  fresh->SetPlacePrizes(places);
  const auto& sorted = fresh->SortedPlacePrizes();
  ASSERT_EQ(sorted->Count(), 4);
  EXPECT_EQ((*sorted)[0]->Place(), 1);
  EXPECT_EQ((*sorted)[3]->Place(), 50);
  // The record shares this list, so clearing it empties the record's prizes too. The sorted list
  // is a separate one, made on first use, and does not follow later changes.
  places->clear();
  EXPECT_EQ(fresh->SortedPlacePrizes()->Count(), 4);  // kept once sorted
  auto prize = New<Prize>();
  prize->SetFunds(1);
  fresh->SetSpecialPrize(prize);
  EXPECT_TRUE(fresh->WonSomething());
}

TEST(LeaderboardStatsMembers, StandingsOfBothKinds) {
  CheckStandings<ShortTermLeaderboardStats>();
  CheckStandings<LeagueLeaderboardStats>();
}

TEST(FintExtensions, TuplesCarryRawValues) {
  Ptr<Tuple4Q> t = FintExtensions::ToTuple4Q(glm::vec3(1, 2, 3));
  // Raw values carry 16 fraction bits, so 1 is stored as 65536 and 3 as 196608.
  EXPECT_EQ(t->X(), 65536);
  EXPECT_EQ(t->Y(), 131072);
  EXPECT_EQ(t->Z(), 196608);
  EXPECT_FALSE(t->HasW());
  EXPECT_EQ(FintExtensions::ToVector3(*t), glm::vec3(1, 2, 3));
  auto partial = New<Tuple4Q>();
  partial->SetY(Fint(2).Raw());
  EXPECT_EQ(Vec3Fint(*partial), Vec3Fint::FromInts(0, 2, 0));
  QuatFint q = QuatFint::FromInts(0, 0, 0, 1);
  EXPECT_TRUE(q.ToTuple4Q()->HasW());
  EXPECT_EQ(QuatFint(*q.ToTuple4Q()), q);
}

// The drift track checksum is built from these hashes, so they are part of the format.
TEST(FintExtensions, TupleAndBoxHashesFollowTheTrackChecksumRule) {
  // Folds 64 bits into 32 by xor of the halves. For 5 << 40 | 7 the halves are 1280 and 7, giving
  // 1287, so the upper bits still reach the hash.
  auto h64 = [](int64_t v) {
    auto u = static_cast<uint64_t>(v);
    return static_cast<uint32_t>(u) ^ static_cast<uint32_t>(u >> 32);
  };
  auto t = New<Tuple4Q>();
  t->SetX(int64_t{5} << 40 | 7);
  t->SetY(-3);
  t->SetZ(65536);
  // At each step the running hash is multiplied by 397 and the next field is xored in. W is unset
  // and adds 0, but its step still counts. Unsigned arithmetic lets the product wrap.
  uint32_t ht = ((h64(t->X()) * 397u ^ h64(t->Y())) * 397u ^ h64(t->Z())) * 397u ^ 0u;
  EXPECT_EQ(static_cast<uint32_t>(t->Hash()), ht);
  auto box = New<BoxQ>();
  box->SetCenter(t);
  box->SetSize(t);
  EXPECT_EQ(static_cast<uint32_t>(box->Hash()), (ht * 397u ^ 0u) * 397u ^ ht);

  auto version = New<TVersion>();
  version->SetMajor(1);
  version->SetPatch(4);
  auto key = New<DriftSceneKey>();
  key->SetRaceTrack(RaceTrack::DockNight);
  key->SetVersion(version);
  // DockNight hashes as its number, 15. The unset part between 1 and 4 counts as 0, and the
  // version's finished hash is mixed in as one value.
  EXPECT_EQ(static_cast<uint32_t>(key->Hash()), 15u * 397u ^ ((1u * 397u ^ 0u) * 397u ^ 4u));
}

// Logs and the drift checksum read these forms and hashes, so they must not drift.
TEST(RecordTextForms, GameRecordsPrintAndHashAsTheirFieldsSay) {
  auto rims = New<Rims>();
  rims->SetRimsId(3);
  rims->SetLowProfile(true);
  EXPECT_EQ(rims->ToString(), "Rims(RimsId: 3, LowProfile: True)");
  // RimsId gives 3, the unset field after it 0 and LowProfile 1: 3 * 397 * 397 = 472827, and xor
  // with 1 gives 472826.
  EXPECT_EQ(rims->Hash(), 472826);
  auto same = New<Rims>();
  same->SetRimsId(3);
  same->SetLowProfile(true);
  EXPECT_TRUE(rims->Equals(*same));
  same->SetColor(0);
  EXPECT_FALSE(rims->Equals(*same));

  EXPECT_EQ(New<DriftSceneKey>()->ToString(), "DriftSceneKey()");
  auto box = New<BoxQ>();
  box->SetEulerAngles(New<Tuple4Q>());
  box->EulerAngles()->SetW(1);
  EXPECT_EQ(box->ToString(), "BoxQ(EulerAngles: Tuple4Q(W: 1))");
}

}  // namespace
}  // namespace wire

namespace wire {
namespace {

// Builds a group of blank members. Having Restrictions is what makes it an event group here.
Ptr<TeamEventFullInfo> Group(bool event, int members) {
  auto group = New<TeamEventFullInfo>();
  if (event) group->SetRestrictions(New<TeamEventRestrictions>());
  auto list = New<List<Ptr<TeamEventMemberFullInfo>>>();
  for (int i = 0; i < members; ++i) list->Add(New<TeamEventMemberFullInfo>());
  group->SetMembers(list);
  return group;
}

TEST(TeamMembers, GroupsAndCounts) {
  auto team = New<Team>();
  EXPECT_EQ(team->GetMembersCount(), 0);
  EXPECT_EQ(team->JoinPetitionsCount(), 0);
  auto event = Group(true, 2), plain = Group(false, 1), empty = Group(true, 0);
  team->SetEventMembers(New<List<Ptr<TeamEventFullInfo>>>(std::vector{event, empty, plain}));
  // The count adds up all groups, 2 + 0 + 1, while GetMembersGroups leaves out the empty one and
  // returns two.
  EXPECT_EQ(team->GetMembersCount(), 3);
  Ptr<List<Ptr<TeamEventFullInfo>>> groups = team->GetMembersGroups();
  ASSERT_EQ(groups->Count(), 2);
  EXPECT_EQ((*groups)[0], event);
  Ptr<TeamEventMemberFullInfo> racer = (*event->Members())[0];
  EXPECT_TRUE(racer->IsMemberOfTeamEventGroup());
  // In an event group, a racer whose win value is unset counts as retired.
  EXPECT_TRUE(racer->IsRetired());
  racer->SetWin(1);
  EXPECT_FALSE(racer->IsRetired());
  EXPECT_FALSE((*plain->Members())[0]->IsMemberOfTeamEventGroup());
  EXPECT_EQ(TeamEventMemberFullInfo::GetUserRankIconName(racer), "League_bronze_one");
}

TEST(TeamMembers, BoostersLeaveOutTheNonBoosterType) {
  auto team = New<Team>();
  EXPECT_TRUE(team->GetBoosters()->empty());
  auto make = [](TeamBonusType type, int32_t id) {
    auto b = New<TeamBonus>();
    b->SetType(type);
    b->SetId(id);
    return b;
  };
  // The result is keyed by type, so the second CREW_COOLDOWN bonus replaces the first and id 3
  // remains.
  team->SetBonuses(New<List<Ptr<TeamBonus>>>(std::vector{make(TeamBonusType::CREW_COOLDOWN, 1),
                                                         make(TeamBonus::NOT_BOOSTER_BONUS_TYPE, 2),
                                                         make(TeamBonusType::CREW_COOLDOWN, 3)}));
  auto boosters = team->GetBoosters();
  ASSERT_EQ(boosters->Count(), 1);
  EXPECT_EQ(boosters->At(TeamBonusType::CREW_COOLDOWN)->Id(), 3);
  EXPECT_FALSE(make(TeamBonusType::CREW_COOLDOWN, 1)->Locked());
}

TEST(TeamMembers, DescriptionRules) {
  struct Case {
    const char* in;
    const char* out;
  };
  // White space is trimmed before unwanted characters are removed. The last case shows that order:
  // the control characters at the ends shield the spaces from trimming.
  for (const Case& c : {
           Case{"  Fast crew  ", "Fast crew"},
           Case{"Go\u200Bfast\u0007", "Gofast"},    // format and control characters
           Case{"Win \xF0\x9F\x8F\x81!", "Win !"},  // a character beyond the BMP
           Case{"1\u20E3 \uE000x", "1 x"},          // keycap, private use
           Case{"\u0007 a \u0007", " a "},          // uncovered white space stays
       }) {
    EXPECT_EQ(Team::TrimTeamDescription(c.in), c.out) << c.in;
  }
  // The key starts filled to show that success clears it. Failure stores a label name instead.
  // Three letters pass, while 2 and 201 fail.
  std::string key = "x";
  EXPECT_TRUE(Team::ValidateTeamDescription("abc", key));
  EXPECT_EQ(key, "");
  EXPECT_FALSE(Team::ValidateTeamDescription("ab", key));
  EXPECT_EQ(key, "labelTeamDescrLimit");
  EXPECT_FALSE(Team::ValidateTeamDescription(std::string(201, 'a'), key));
  // Characters beyond the BMP count twice, as UTF-16 code units.
  EXPECT_TRUE(Team::ValidateTeamDescription("\xF0\x9F\x8F\x81\xF0\x9F\x8F\x81", key));
}

TEST(TeamMembers, RestrictionRanks) {
  auto r = New<TeamMemberRestriction>();
  EXPECT_FALSE(r->HasUserRank());
  EXPECT_EQ(r->UserRank(), -1);  // stored values 0, 0 name no rank
  // One number stands for league and level together: 7 is stored as GOLD and TWO, and read back
  // from them.
  r->SetUserRank(7);
  EXPECT_TRUE(r->HasUserRank());
  EXPECT_EQ(r->MinPlayerLeague(), PlayerLeague::GOLD);
  EXPECT_EQ(r->MinPlayerLeagueLevel(), PlayerLeagueLevel::TWO);
  EXPECT_EQ(r->UserRank(), 7);
  // HasUserRank follows the flags of the two league fields. Lowering them keeps the rank out of
  // the encoding, but UserRank still returns 7, so check HasUserRank before using it.
  r->SetHasUserRank(false);
  EXPECT_FALSE(r->HasMinPlayerLeague() || r->HasMinPlayerLeagueLevel());
  EXPECT_EQ(r->UserRank(), 7);  // the values stay
  EXPECT_EQ(Encode(*r).size(), 1u);
  r->SetHasUserRank(true);
  auto team = New<ShortTeam>();
  EXPECT_EQ(ShortTeam::GetUserRankIconName(team), "");
  team->SetMemberRestriction(r);
  EXPECT_EQ(ShortTeam::GetUserRankIconName(team), "League_gold_two");
  // Rank 13 is out of range and is ignored, so the old one stays.
  r->SetUserRank(13);
  EXPECT_EQ(r->UserRank(), 7);
}

TEST(TeamMembers, EventLinesWithoutAnIdAreLocked) {
  auto info = New<TeamEventRegistrationInfo>();
  // The lock is derived from the id being unset, so setting an id opens the line.
  EXPECT_TRUE(info->IsLocked());
  info->SetId(1);
  EXPECT_FALSE(info->IsLocked());
}

}  // namespace
}  // namespace wire
