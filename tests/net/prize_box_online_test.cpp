// A prize box a live server gives, against the test game server through the real screens: the
// lobby's box-ready popup, the opener's cards one by one, and the profile afterwards.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <fmt/format.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "online_screens_fixture.h"
#include "player/profile.h"
#include "rewards/prize_boxes/box_reward_controller.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "ui/text/localization.h"
#include "upgrades/cards/item_cards.h"
#include "upgrades/cards/suspension_cards.h"
#include "wire/CarBooster.h"
#include "wire/Consumable.h"
#include "wire/Coupon.h"
#include "wire/InventoryItem.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeCoupon.h"
#include "wire/Profile.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/WildCard.h"

namespace {

// Registers a player, has the server grant a box, restarts the game and taps through the box's
// cards until the opener closes. Each tap's prize is added to a tally under its kind, and the
// profile's inventory and coupons are then counted under the same kind names, so the two maps can
// be compared key by key. Funds and gold are compared as differences from balances read
// beforehand, the other kinds as whole counts, which holds only while the player owned none of
// them before the box.
class PrizeBoxOnlineTest : public net::testing::OnlineScreensTest {};

// A box of a booster, an improver, a suspension upgrade, kits, a wild card, coupons, funds and
// gold: each comes out on its own card with what the card gives it (the suspension card its
// level's share of the configuration, raised over the current car's), and the profile then
// holds exactly what the cards showed.
TEST_F(PrizeBoxOnlineTest, EachKindOfAServersBoxShowsOnItsCardAndLandsInTheProfile) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(TakeFirstCar());
  LobbyOnTop();
  // Copied as plain values before the box is granted, so they outlast the restart and the later
  // differences leave out whatever the player already had.
  const int64_t id = Saves()->Profile()->Id();
  const int32_t funds = Saves()->Profile()->Funds();
  const int32_t gold = Saves()->Profile()->PremiumFunds();
  ASSERT_TRUE(server_->Control(
      fmt::format("box {} booster improver suspension kit wildcard coupon funds gold", id))["ok"]);
  Quit();
  Launch(true);
  MultiRewardPopupScreen* ready = nullptr;
  ASSERT_TRUE(Await(
      [&] {
        ready = Ui().GetScreen<MultiRewardPopupScreen>();
        return ready && ready->Shown() && Ui().IsInputEnabled();
      },
      60))
      << "no box-ready popup in the lobby";
  Press(ready->_claimRewardsButton.get());
  BoxRewardController* opener = nullptr;
  ASSERT_TRUE(Await([&] {
    opener = Ui().GetScreen<BoxRewardController>();
    return opener && opener->WaitsForTap();
  }));
  // One card object serves every prize, so this pointer is kept through the loop and only what it
  // shows changes.
  auto* face = opener->item1prizeCard->GetComponent<BoxPrizeSubcontroller>();
  ASSERT_NE(face, nullptr);

  std::map<std::string, int32_t> shown;
  std::string suspensionValue;
  bool suspensionUp = false;
  // The box asks for eight kinds, so 12 taps leave some slack while still bounding the loop. An
  // opener still up after that fails the wait below the loop.
  for (int taps = 0; taps < 12 && Ui().GetScreen<BoxRewardController>(); ++taps) {
    // The screen lookup comes first so that `opener` is not touched once its screen has gone.
    ASSERT_TRUE(
        Await([&] { return !Ui().GetScreen<BoxRewardController>() || opener->WaitsForTap(); }));
    if (!Ui().GetScreen<BoxRewardController>()) break;
    // Kept only to compare identity: a tap counts as answered when the face holds a different
    // object, even if the new prize is of the same kind and amount.
    const Object* before = face->Shown().get();
    Press(opener->treasureChest.get());
    ASSERT_TRUE(Await([&] {
      return !Ui().GetScreen<BoxRewardController>() ||
             (face->Shown().get() != before && opener->item1prizeCard->ActiveInHierarchy());
    }));
    // The closing tap brings no new prize, so leaving here keeps the last one from being counted
    // twice.
    if (!Ui().GetScreen<BoxRewardController>()) break;
    const Ptr<Object>& item = face->Shown();
    // Kinds with an amount add it, while improvers, suspension upgrades and wild cards add one per
    // card; the profile count below follows the same split.
    if (auto f = Cast<PrizeViewWrappers::PrizeFunds>(item)) shown["funds"] += f->Amount;
    if (auto g = Cast<PrizeViewWrappers::PrizePremiumFunds>(item)) shown["gold"] += g->Amount;
    if (auto b = Cast<wire::PrizeCarBooster>(item)) {
      shown["booster"] += b->Amount();
      auto* card =
          face->carBoosterParentGO->GetComponentInChildren<ItemSmallCarBoosterSubcontroller>();
      ASSERT_NE(card, nullptr);
      EXPECT_EQ(card->carboosterNameLabel->Text(), Localize("labelBoosterName2"));
      // The label is held to this prize's own amount, not the running total: an amount of 3 must
      // read "x3".
      EXPECT_EQ(card->carboosterCountLabel->Text(), fmt::format("x{}", b->Amount()));
    }
    if (Cast<wire::UpgradeBlueprintImprover>(item)) {
      ++shown["improver"];
      auto* card = face->improverParent->GetComponentInChildren<ItemSmallImproverSubcontroller>();
      ASSERT_NE(card, nullptr);
      EXPECT_EQ(card->improverTypeLabel->Text(), Localize("labelNewMechanicUpgraderName"));
    }
    if (auto s = Cast<wire::SuspensionTuningUpgrade>(item)) {
      ++shown["suspension"];
      auto* card = face->suspensionUpgradeParent
                       ->GetComponentInChildren<ItemSmallSuspensionUpgradeSubcontroller>();
      ASSERT_NE(card, nullptr);
      EXPECT_EQ(card->categoryName->Text(), Localize("Upgrade_SUSPENSION_FRONT_COILOVERS"));
      // Copied out of the card because the checks on it run after the opener has closed.
      suspensionValue = card->simpleModeValue->Text();
      suspensionUp = card->simpleModeArrowUp->ActiveSelf();
    }
    if (auto k = Cast<wire::PrizeConsumable>(item)) shown["kit"] += k->Amount();
    if (Cast<wire::WildCard>(item)) ++shown["wildcard"];
    if (auto c = Cast<wire::PrizeCoupon>(item)) shown["coupon"] += c->Amount();
  }
  ASSERT_TRUE(Await([&] { return !Ui().GetScreen<BoxRewardController>(); }));
  // The current car has no suspension upgrade: the medium level's whole share, raised.
  EXPECT_EQ(suspensionValue, "20%");
  EXPECT_TRUE(suspensionUp);

  const Profile& profile = *Saves()->Profile();
  // With 500 before and 620 after, the cards must have shown 120.
  EXPECT_EQ(profile.Funds() - funds, shown["funds"]);
  EXPECT_EQ(profile.PremiumFunds() - gold, shown["gold"]);
  std::map<std::string, int32_t> held;
  for (const auto& item : *profile.Thrift()->InventoryItems()) {
    if (!item) continue;
    if (item->HasCarBooster() && item->CarBooster() == wire::CarBooster::GRIP_BOOST)
      held["booster"] += item->Amount();
    if (item->HasConsumable() && item->Consumable() == wire::Consumable::NITROUS_KIT)
      held["kit"] += item->Amount();
    if (item->UpgradeBlueprintImprover()) ++held["improver"];
    // Only a front coilover upgrade that is not free counts, so one of another type would leave
    // this tally short of the cards.
    if (const auto& s = item->SuspensionTuningUpgrade();
        s && s->Type() == wire::SuspensionTuningType::FRONT_COILOVERS && !s->Free())
      ++held["suspension"];
    if (item->WildCard()) ++held["wildcard"];
  }
  if (const auto& coupons = profile.Thrift()->Coupons();
      coupons && coupons->Contains(wire::Coupon::CUSTOMIZATION))
    held["coupon"] = coupons->Get(wire::Coupon::CUSTOMIZATION);
  for (const char* kind : {"booster", "improver", "suspension", "kit", "wildcard", "coupon"}) {
    // A missing key reads as 0 in both maps, so without this check a kind that never came would
    // pass as 0 equal to 0.
    EXPECT_GT(shown[kind], 0) << kind << " never showed";
    EXPECT_EQ(held[kind], shown[kind]) << kind;
  }
  EXPECT_GT(shown["funds"], 0);
  EXPECT_GT(shown["gold"], 0);
}

}  // namespace
