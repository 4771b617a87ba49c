// Rules over particular records: improvers, offers, patches, icons, crew rest and car parts.
#include <gtest/gtest.h>

#include "core/data/thrift_record_extensions.h"
#include "core/extensions/game_domain_extensions.h"
#include "prefs_fixture.h"
#include "wire/AppliedPatch.h"
#include "wire/AppliedPatches.h"
#include "wire/CarCustomBuild.h"
#include "wire/CrewMember.h"
#include "wire/GoodPrice.h"
#include "wire/PurchaseGood.h"
#include "wire/SpecialOffer.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UnixTimeInterval.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"
#include "wire/thrift_extensions.h"

using namespace ThriftExtensions;
using Improver = wire::UpgradeBlueprintImproverType;

namespace {
// Sets nothing but the plus points. Tests that need a brand, unit or category add them.
Ptr<wire::UpgradeBlueprint> Blueprint(int32_t plusPoints) {
  auto bp = New<wire::UpgradeBlueprint>();
  bp->SetPlusPoints(plusPoints);
  return bp;
}
}  // namespace

TEST(RecordRules, DriftEventsImproversAndWildCards) {
  // The values next to 47 and 48 are checked too, which pins both edges of the drift range.
  EXPECT_TRUE(IsDriftEvent(static_cast<wire::EventType>(47)));
  EXPECT_TRUE(IsDriftEvent(static_cast<wire::EventType>(48)));
  EXPECT_FALSE(IsDriftEvent(static_cast<wire::EventType>(46)));
  EXPECT_FALSE(IsDriftEvent(static_cast<wire::EventType>(49)));

  // Plus points choose the improver, and the two kinds have different limits: 3 has no upgrade but
  // does have the redraw MODIFY_3. Points without an improver give nullopt.
  EXPECT_EQ(GetBpUpgradeType(*Blueprint(2)), Improver::UPGRADE_2);
  EXPECT_EQ(GetBpUpgradeType(*Blueprint(3)), std::nullopt);
  EXPECT_EQ(GetUniversalBpUpgradeType(*Blueprint(1)), Improver::UNIVERSAL_UPGRADE_1);
  EXPECT_EQ(GetBpRedrawType(*Blueprint(3)), Improver::MODIFY_3);
  EXPECT_EQ(GetBpRedrawType(*Blueprint(0)), std::nullopt);
  EXPECT_EQ(GetBpRedrawType(*Blueprint(4)), std::nullopt);
  EXPECT_EQ(GetUniversalBpRedrawType(*Blueprint(2)), Improver::UNIVERSAL_MODIFY_2);

  auto card = New<wire::WildCard>();
  card->SetType(wire::WildCardType::BLUEPRINT_BLACK);
  EXPECT_EQ(GetWildCardStars(*card), 258);

  EXPECT_EQ(ToUnlockableContent(wire::UpgradeCategory::NITRO),
            wire::UnlockableContent::UPGRADE_NITRO);
  // A category with no matching content throws, so a newly added one cannot pass silently as
  // another.
  EXPECT_THROW(ToUnlockableContent(static_cast<wire::UpgradeCategory>(7)), std::out_of_range);
}

TEST(RecordRules, CustomBuildsRunInsideTheirInterval) {
  auto build = New<wire::CarCustomBuild>();
  EXPECT_FALSE(IsActive(*build, 1000));
  build->SetActive(true);
  EXPECT_TRUE(IsActive(*build, 1000));  // no interval
  auto interval = New<wire::UnixTimeInterval>();
  // Both edges are exclusive: with 1000 to 2000 the build runs from 1001 to 1999. An end of 0
  // means no end.
  interval->SetStarts(1000);
  interval->SetEnds(0);
  build->SetActiveInterval(interval);
  EXPECT_FALSE(IsActive(*build, 1000));  // starts must have passed
  EXPECT_TRUE(IsActive(*build, 1001));   // an open end
  // The build refers to this same interval object, so the change takes effect without setting it
  // again.
  interval->SetEnds(2000);
  EXPECT_TRUE(IsActive(*build, 1999));
  EXPECT_FALSE(IsActive(*build, 2000));
}

class SpecialOfferShown : public PrefsTest {};

TEST_F(SpecialOfferShown, IsStoredOnceAndSavedAtOnce) {
  auto offer = New<wire::SpecialOffer>();
  offer->SetId("weekend");
  EXPECT_FALSE(WasSpecialOfferShown(*offer));
  // The count is compared with its value here, since it need not start at 0.
  const int saves = PlayerPrefs::SaveCount();
  SetSpecialOfferShown(*offer);
  // The second call finds the mark already stored and must not save again: two calls, one save.
  SetSpecialOfferShown(*offer);
  EXPECT_TRUE(WasSpecialOfferShown(*offer));
  // Key and value are a stored format. Changing either would make offers already shown on a device
  // count as new.
  EXPECT_EQ(Store().GetString("SpecialOffer_weekend"), "yes");
  EXPECT_EQ(PlayerPrefs::SaveCount(), saves + 1);
}

TEST(RecordRules, StoreOffersAndPatches) {
  auto good = New<wire::PurchaseGood>();
  // A good without a price, and no good at all, are both a plain no.
  EXPECT_FALSE(IsMLOffer(good.get()));
  EXPECT_FALSE(IsMLOffer(nullptr));
  auto price = New<wire::GoodPrice>();
  price->SetSku("com.game.STV.ML.pack");
  good->SetPrice(price);
  EXPECT_FALSE(IsMLOffer(good.get()));  // case-sensitive
  price->SetSku("com.game.stv.ml.pack");
  EXPECT_TRUE(IsMLOffer(good.get()));

  auto patches = New<wire::AppliedPatches>();
  // A record without a list, a null record and an empty list are all valid input. They give no
  // patches or empty text.
  EXPECT_FALSE(HasPatches(patches.get()));
  EXPECT_EQ(CombinePatches(nullptr), "");
  patches->SetPatches(New<List<Ptr<wire::AppliedPatch>>>());
  EXPECT_EQ(CombinePatches(patches.get()), "");
  for (const char* id : {"a", "b"}) {
    auto patch = New<wire::AppliedPatch>();
    patch->SetId(id);
    patches->Patches()->Add(patch);
  }
  EXPECT_TRUE(HasPatches(patches.get()));
  EXPECT_EQ(CombinePatches(patches.get()), "a, b");
}

TEST(GameDomain, BlueprintAndBrandIcons) {
  using U = wire::UpgradeUnit;
  using B = wire::UpgradeBrand;
  auto bp = Blueprint(2);
  bp->SetBrand(B::HANKOOK);
  bp->SetUnit(U::UNIT_2);
  bp->SetCategory(wire::UpgradeCategory::TIRES);
  // For these tires the unit picks the ending: -height for UNIT_2 here, -width for UNIT_1 below.
  EXPECT_EQ(UpgradeBlueprintExtensions::GetIcon(*bp), "hankook-v12-evo2-height");
  bp->SetPlusPoints(5);
  bp->SetUnit(U::UNIT_1);
  EXPECT_EQ(UpgradeBlueprintExtensions::GetIcon(*bp), "-width");
  bp->SetUnit(U::UNIT_4);
  // The plain name is built from the category's number and the unit counted from 0: tires are c4
  // and UNIT_4 is p3. Likewise nitro with UNIT_3 gives c6p2.
  EXPECT_EQ(UpgradeBlueprintExtensions::GetIcon(*bp), "c4p3");  // no branded icon: unbranded
  bp->SetBrand(B::DUZI);
  // This brand's icon carries neither a unit ending nor a model name.
  EXPECT_EQ(UpgradeBlueprintExtensions::GetIcon(*bp), "duzi");
  auto plain = Blueprint(1);
  plain->SetCategory(wire::UpgradeCategory::NITRO);
  plain->SetUnit(U::UNIT_3);
  EXPECT_EQ(UpgradeBlueprintExtensions::GetIcon(*plain), "c6p2");
  EXPECT_EQ(UpgradeBlueprintExtensions::GetBrandIcon(*plain), std::nullopt);
  EXPECT_EQ(UpgradeBlueprintExtensions::GetIcon(wire::UpgradeCategory::ENGINE, U::UNIT_5, 1, 0),
            "c0p4");
  // Here the last two numbers decide: 1 and 0 gave the plain name above, 4 and 1 give no icon, so
  // callers must handle nullopt.
  EXPECT_EQ(UpgradeBlueprintExtensions::GetIcon(wire::UpgradeCategory::ENGINE, U::UNIT_5, 4, 1),
            std::nullopt);
  EXPECT_EQ(UpgradeBlueprintExtensions::GetBrandIcon(1, 3), "hankook-s1-evo");
  EXPECT_EQ(UpgradeBlueprintExtensions::GetBrandIcon(0, 3), std::nullopt);
  auto suspension = New<wire::SuspensionTuningUpgrade>();
  // A suspension upgrade has no unit set here; its type alone leads to c7p4.
  suspension->SetType(wire::SuspensionTuningType::ANTI_ROLL_BARS);
  EXPECT_EQ(UpgradeBlueprintExtensions::GetIcon(*suspension), "c7p4");
}

TEST(GameDomain, CrewRestPartsAndAteliers) {
  auto member = New<wire::CrewMember>();
  member->SetCooldownInSeconds(100);
  // The cooldown counts only after a first use.
  EXPECT_FALSE(CrewMemberExtension::IsSleeping(*member, 5000));  // never used
  member->SetLastUseTime(1000);
  // Rest ends at 1000 + 100 = 1100, which leaves 9.3 s, rounded up to 10. At 1200 the result stops
  // at 0 instead of going negative.
  EXPECT_EQ(CrewMemberExtension::SleepTimeInSeconds(*member, 1090.7), 10);
  EXPECT_TRUE(CrewMemberExtension::IsSleeping(*member, 1090.7));
  EXPECT_EQ(CrewMemberExtension::SleepTimeInSeconds(*member, 1200), 0);

  EXPECT_EQ(CarPartExtensions::GetGeometryName(wire::CarPart::FRONT_BUMPER), "f_bumper");
  // Geometry and material spell the same part differently, so one name cannot serve for the other.
  EXPECT_EQ(CarPartExtensions::GetMaterialName(wire::CarPart::FRONT_BUMPER), "fbumper");
  EXPECT_EQ(CarPartExtensions::GetGeometryName(wire::CarPart::MAIN), "skirt");
  EXPECT_THROW(CarPartExtensions::GetGeometryName(static_cast<wire::CarPart>(40)),
               std::out_of_range);

  // No value and NONE are different answers: a missing atelier has no lock, while NONE has one.
  EXPECT_FALSE(TuningAtelierExtensions::HasCustomizationLock(std::nullopt));
  EXPECT_FALSE(TuningAtelierExtensions::HasCustomizationLock(wire::TuningAtelier::ABT));
  EXPECT_TRUE(TuningAtelierExtensions::HasCustomizationLock(wire::TuningAtelier::NONE));
  EXPECT_TRUE(TuningAtelierExtensions::HasCustomizationLock(wire::TuningAtelier::LB));
}
