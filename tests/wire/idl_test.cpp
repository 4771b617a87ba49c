// What the declarations themselves fix: field order, defaults and the records kept whole.
#include <gtest/gtest.h>

#include "wire/AnalyticsConfig.h"
#include "wire/BonusAward.h"
#include "wire/CarClass.h"
#include "wire/CarClassLevel.h"
#include "wire/CarClassTier.h"
#include "wire/CarClassTierCode.h"
#include "wire/Config.h"
#include "wire/Consumable.h"
#include "wire/EventType.h"
#include "wire/GoodPrize.h"
#include "wire/License.h"
#include "wire/PrizeAwardResult.h"
#include "wire/Profile.h"
#include "wire/RaceAwardResult.h"
#include "wire/RaceTrack.h"
#include "wire/ThirdPartyDetails.h"
#include "wire/Tier.h"
#include "wire/UnlockableContent.h"
#include "wire/Variant.h"
#include "wire/codec.h"
#include "wire/network_common_constants.h"
#include "wire/network_event_constants.h"

namespace wire {
namespace {

TEST(WireDeclarations, WriteInIdOrderButPrintInDeclarationOrder) {
  // The setters run in the opposite order to the printed text, so the text cannot be following the
  // calls. Bytes go by field id, because a compact header stores the step from the previous id.
  auto tier = New<CarClassTier>();
  tier->SetCarClass(CarClass::SUPERCAR);
  tier->SetTier(Tier::RACE);
  EXPECT_EQ(tier->ToString(), "CarClassTier(Tier: RACE, CarClass: SUPERCAR)");
  // Field 1 (carClass, i32 zigzag 14) comes before field 2 (tier, 2).
  EXPECT_EQ(Encode(*tier), (Bytes{0x15, 0x0E, 0x15, 0x02, 0x00}));

  auto profile = New<Profile>();
  profile->SetLicense(License::LICENSE_2);
  profile->SetClan(3);
  EXPECT_EQ(profile->ToString(), "Profile(Clan: 3, License: LICENSE_2)");

  // Nested records print their own text, so one that is set but empty shows its name with empty
  // brackets.
  auto awards = New<RaceAwardResult>();
  awards->SetLastRaceAdditionalAwardResult(New<PrizeAwardResult>());
  awards->SetRaceBonusAward(New<BonusAward>());
  EXPECT_EQ(awards->ToString(),
            "RaceAwardResult(RaceBonusAward: BonusAward(), "
            "LastRaceAdditionalAwardResult: PrizeAwardResult())");
}

TEST(WireDeclarations, DefaultsAreSetByTheConstructor) {
  auto config = New<Config>();
  // A default counts as set: the flag is up without any setter call, so the value is also written
  // out.
  EXPECT_TRUE(config->HasPollfishEnabled());
  EXPECT_TRUE(config->PollfishEnabled());
  // Id 75 is too far from 0 for a short header, so the type byte 0x01 (true) stands alone and the
  // id follows as zigzag 150, the varint 0x96 0x01.
  EXPECT_EQ(Encode(*config), (Bytes{0x01, 0x96, 0x01, 0x00}));  // field 75 alone, true
  // A lone stop byte carries no fields, and the default survives decoding. A sender that leaves
  // the field out therefore reads as true.
  EXPECT_TRUE(Decode<Config>(Bytes{0x00})->PollfishEnabled());
  EXPECT_TRUE(New<AnalyticsConfig>()->LogSceneViews());
  EXPECT_FALSE(New<AnalyticsConfig>()->HasLogScreenViews());
  Ptr<GoodPrize> prize = Decode<GoodPrize>(Bytes{0x00});
  EXPECT_TRUE(prize->HasActive() && prize->Active());
}

TEST(WireDeclarations, UnknownContentIsKeptWhole) {
  // ThirdPartyDetails declares no field: what arrives is written back as it came.
  const Bytes bytes = {0x15, 0x54, 0x18, 0x02, 0x68, 0x69, 0x00};  // 1: i32 42, 2: "hi"
  Ptr<ThirdPartyDetails> details = Decode<ThirdPartyDetails>(bytes);
  EXPECT_EQ(Encode(*details), bytes);
  // Other records skip what they do not declare, and keep enumeration values they do not name.
  auto variant = Decode<Variant>(Bytes{0x15, 0x54, 0x75, 0x0A, 0x00});  // 1: 42, 8: 5
  EXPECT_EQ(variant->ToString(), "Variant(Value_i32: 5)");
  // On input, header 0x75 stepped 7 ids from field 1 to field 8. With field 1 dropped, the step
  // starts at 0 and the header becomes 0x85.
  EXPECT_EQ(Encode(*variant), (Bytes{0x85, 0x0A, 0x00}));
  // Zigzag turns 100 into 200, which takes two varint bytes, 0xC8 0x01.
  auto tier = Decode<CarClassTier>(Bytes{0x15, 0xC8, 0x01, 0x00});  // carClass 100
  EXPECT_EQ(tier->ToString(), "CarClassTier(CarClass: 100)");
  EXPECT_EQ(Encode(*tier), (Bytes{0x15, 0xC8, 0x01, 0x00}));
}

TEST(WireDeclarations, ConstantTables) {
  namespace common = network_commonConstants;
  EXPECT_EQ(common::CAR_CLASS_TIER_CODE()->At(Tier::STREET)->At(CarClass::FUN),
            CarClassTierCode::sF);
  // The table is sparse at both levels: STREET has no SUPERCAR entry, and PRO has no inner map at
  // all.
  EXPECT_FALSE(common::CAR_CLASS_TIER_CODE()->At(Tier::STREET)->Contains(CarClass::SUPERCAR));
  EXPECT_FALSE(common::CAR_CLASS_TIER_CODE()->Contains(Tier::PRO));
  // The reverse table leads from a code back to its pair, and the level table below gives S1 for
  // that same pair.
  Ptr<CarClassTier> rs1 = common::CAR_CLASS_TIER()->At(CarClassTierCode::rS1);
  EXPECT_EQ(rs1->ToString(), "CarClassTier(Tier: RACE, CarClass: EXOTIC)");
  EXPECT_EQ(common::CAR_CLASS_TIER()->Count(), 15);
  EXPECT_EQ(common::CAR_CLASS_LEVELS()->At(Tier::RACE)->At(CarClass::EXOTIC), CarClassLevel::S1);
  ASSERT_EQ(common::DRIFT_RACE_TRACKS()->Count(), 8);
  EXPECT_EQ((*common::DRIFT_RACE_TRACKS())[1], RaceTrack::DockNight);  // lists keep their order
  EXPECT_EQ(common::CONSUMABLE_PRICELIST_OBSOLETE()->At(Consumable::WEIGHT_REDUCTION_KIT), 3008);
  EXPECT_EQ(common::PATTERN_PLAYER_EMAIL, "^[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\\.[a-zA-Z0-9-.]+$");

  // Fifteen groups; three groups and two event types have no entry.
  const auto& groups = *network_eventConstants::EVENT_GROUP_MAP();
  ASSERT_EQ(groups.Count(), 15);
  const auto& realtime = *groups.At(UnlockableContent::EVENT_GROUP_REALTIME);
  ASSERT_EQ(realtime.Count(), 3);
  EXPECT_EQ(realtime[2], EventType::DRIFT_REALTIME);
  EXPECT_FALSE(groups.Contains(UnlockableContent::EVENT_GROUP_DRIFT));
}

}  // namespace
}  // namespace wire
