// The reward views drawn from the game's own elements: which panel and texts each kind of
// display item switches on, the counts shown and hidden, and the states the big card plays.
#include "rewards/views/reward_views.h"
#include "upgrades/cards/inventory_item_tile.h"

#include "../race/race_scene_fixture.h"
#include "cars/car_class_level_extensions.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/settings.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "ui/text/localization.h"
#include "ui/widgets/planimator.h"
#include "wire/CarBooster.h"
#include "wire/CarClass.h"
#include "wire/CarClassTier.h"
#include "wire/Consumable.h"
#include "wire/Prize.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeCoupon.h"
#include "wire/PrizePrizeBox.h"
#include "wire/Tier.h"
#include "wire/UpgradeBlueprint.h"

namespace {

class RewardViewsTest : public race::testing::RaceSceneTest {
 protected:
  void SetUp() override {
    RaceSceneTest::SetUp();
    parent_ = SceneObject::Create("Parent");
    rewards_ = DependencyInjector::Resolve<RewardsManager>();
  }
  void TearDown() override {
    parent_ = nullptr;
    RaceSceneTest::TearDown();
  }

  static bool On(const Ref<SceneObject>& o) { return o && o->ActiveSelf(); }
  static bool On(const Ref<UiText>& t) { return t && t->GameObject()->ActiveSelf(); }
  static std::string Text(const Ref<UiText>& t) { return t ? t->text : "?"; }

  BigRewardController* Big(const Ptr<Object>& item) {
    return rewards_->SpawnReward<BigRewardController>(item, parent_.get());
  }
  MiniRewardController* Mini(const Ptr<Object>& item) {
    return rewards_->SpawnReward<MiniRewardController>(item, parent_.get());
  }

  // A car of the catalogue: prizes of cars the client does not know show as plain prizes.
  static int32_t KnownCar() {
    auto cars = DependencyInjector::Resolve<Settings>()->Cars()->All();
    return cars.empty() ? -1 : cars.front()->Id();
  }

  Ptr<SceneObject> parent_;
  Ptr<RewardsManager> rewards_;
};

Ptr<wire::PrizePrizeBox> Box(int amount) {
  auto box = New<wire::PrizePrizeBox>();
  box->SetType(wire::PrizeBoxType::PRO);
  box->SetAmount(amount);
  return box;
}

TEST_F(RewardViewsTest, TheBigCardSwitchesOnThePanelOfTheKindAndShowsCountsAboveOne) {
  BigRewardController* one = Big(Box(1));
  ASSERT_NE(one, nullptr);
  EXPECT_TRUE(On(one->rewardGoldCreditChestGo));
  EXPECT_FALSE(On(one->rewardCarGo));
  EXPECT_FALSE(On(one->rewardBpWildConsumGo));
  EXPECT_FALSE(On(one->prizeCount));
  EXPECT_FALSE(Text(one->prizeDesc).empty());

  BigRewardController* three = Big(Box(3));
  EXPECT_TRUE(On(three->prizeCount));
  EXPECT_EQ(Text(three->prizeCount), "x3");

  // An event ticket always shows its count; a single consumable does not.
  auto ticket = New<PrizeViewWrappers::PrizeEventTicket>();
  ticket->Amount = 1;
  BigRewardController* t = Big(ticket);
  EXPECT_TRUE(On(t->rewardBpWildConsumGo));
  EXPECT_TRUE(On(t->stuffCount));
  EXPECT_EQ(Text(t->stuffCount), "x1");
  auto kit = New<wire::PrizeConsumable>();
  kit->SetConsumable(wire::Consumable::NITROUS_KIT);
  kit->SetAmount(1);
  BigRewardController* k = Big(kit);
  EXPECT_TRUE(On(k->rewardBpWildConsumGo));
  EXPECT_FALSE(On(k->stuffCount));

  // Funds on the currency panel, written as cash.
  auto funds = New<PrizeViewWrappers::PrizeFunds>();
  funds->Amount = 4800;
  BigRewardController* f = Big(funds);
  EXPECT_TRUE(On(f->rewardGoldCreditChestGo));
  EXPECT_NE(Text(f->prizeCount).find("4,800"), std::string::npos);

  // A car with no rank hides its rating.
  auto car = New<wire::PrizeCar>();
  car->SetCarId(KnownCar());
  car->SetPotentialRank(0);
  BigRewardController* c = Big(car);
  EXPECT_TRUE(On(c->rewardCarGo));
  EXPECT_FALSE(On(c->carRating));
}

// A car prize's class icon, on the big card as on the small one, is the class-and-tier picture of
// the main sprites: a bare icon name would find no picture.
TEST_F(RewardViewsTest, ACarPrizeShowsItsClassIconFromTheMainSprites) {
  auto car = New<wire::PrizeCar>();
  car->SetCarId(KnownCar());
  Ptr<Cars::Car> stock = DependencyInjector::Resolve<Settings>()->Cars()->Item(KnownCar());
  ASSERT_TRUE(stock);
  const std::string icon =
      "sprites/Main/" + CarClassLevelExtensions::GetIconName(stock->Tier(), stock->Class());
  BigRewardController* big = Big(car);
  ASSERT_TRUE(big && big->carClassImage);
  EXPECT_EQ(big->carClassImage->Picture(), icon);
  MiniRewardController* mini = Mini(car);
  ASSERT_TRUE(mini && mini->image);
  EXPECT_EQ(mini->image->Picture(), icon);
}

TEST_F(RewardViewsTest, AClassLicenceShowsTheClassIconFromTheMainSprites) {
  auto licence = New<PrizeViewWrappers::PrizeCarClassTier>();
  licence->CarClassTier = New<wire::CarClassTier>();
  licence->CarClassTier->SetCarClass(wire::CarClass::STREET_RACER);
  licence->CarClassTier->SetTier(wire::Tier::STREET);
  BigRewardController* big = Big(licence);
  ASSERT_NE(big, nullptr);
  ASSERT_TRUE(big->prizeImage);
  // A bare icon name finds no picture: the element looks under the sprites folders.
  EXPECT_EQ(big->prizeImage->Picture(), "sprites/Main/Class_street racer-street");
}

TEST_F(RewardViewsTest, AnUnknownCarShowsAPlainPrizeNeverItsId) {
  auto car = New<wire::PrizeCar>();
  car->SetCarId(987654);
  BigRewardController* big = Big(car);
  EXPECT_FALSE(On(big->rewardCarGo));
  EXPECT_TRUE(On(big->rewardBpWildConsumGo));
  EXPECT_EQ(Text(big->stuffName), Localize("labelGenericPrize"));
  EXPECT_EQ(Text(big->stuffCount), "x1");
  MiniRewardController* mini = Mini(car);
  EXPECT_EQ(mini->image->picture, AbstractRewardController::GenericPrizePicture);
  EXPECT_EQ(Text(mini->countOrModel), "x1");
  EXPECT_TRUE(On(mini->countBand));
}

// A car's blueprint once left its card empty; it shows the blueprint's icon and name.
TEST_F(RewardViewsTest, ACarsBlueprintShowsAsItsTileAndItemsWithoutAViewLeaveTheCard) {
  // A blueprint for one car is that car's blueprint tile; one for any car keeps icon and name.
  auto carBlueprint = New<wire::UpgradeBlueprint>();
  carBlueprint->SetCarId(1);
  BigRewardController* card = Big(carBlueprint);
  ASSERT_NE(card, nullptr);
  EXPECT_NE(card->GameObject()->GetComponentInChildren<InventoryItemTile>(), nullptr);
  auto anyCar = New<wire::UpgradeBlueprint>();
  anyCar->SetPlusPoints(2);
  BigRewardController* plain = Big(anyCar);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GameObject()->GetComponentInChildren<InventoryItemTile>(), nullptr);
  EXPECT_TRUE(On(plain->rewardBpWildConsumGo));
  EXPECT_EQ(Text(plain->stuffName), Localize("labelBlueprintsItemsGroupTitle"));
  auto decals = New<PrizeViewWrappers::PrizeDecals>();
  decals->Amount = 2;
  for (const Ptr<Object>& item : {Ptr<Object>(decals), Ptr<Object>()}) {
    BigRewardController* view = Big(item);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(On(view->rewardCarGo));
    EXPECT_FALSE(On(view->rewardBpWildConsumGo));
    EXPECT_FALSE(On(view->rewardGoldCreditChestGo));
  }
}

TEST_F(RewardViewsTest, TheMiniTileCountsBoxesAlwaysAndOtherItemsWhenAsked) {
  MiniRewardController* box = Mini(Box(1));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Text(box->countOrModel), "x1");

  auto coupon = New<wire::PrizeCoupon>();
  coupon->SetAmount(1);
  MiniRewardController* plain = Mini(coupon);
  EXPECT_TRUE(On(plain->countOrModel));
  EXPECT_EQ(Text(plain->countOrModel), "");
  EXPECT_FALSE(On(plain->countBand));  // no empty strip under a single item
  EXPECT_TRUE(On(box->countBand));
  MiniRewardController* counted = Mini(nullptr);
  counted->SetAlwaysDisplayAmount(true);
  counted->SetAward(coupon, 1);
  EXPECT_EQ(Text(counted->countOrModel), "x1");
  EXPECT_TRUE(On(counted->countBand));

  auto car = New<wire::PrizeCar>();
  car->SetCarId(KnownCar());
  MiniRewardController* unranked = Mini(car);
  EXPECT_FALSE(On(unranked->cprText));
  car->SetPotentialRank(612);
  MiniRewardController* ranked = Mini(car);
  EXPECT_TRUE(On(ranked->cprText));
  EXPECT_EQ(Text(ranked->cprText), "^612");
}

TEST_F(RewardViewsTest, BoosterLabelsNameTheFourKindsOnly) {
  struct Case {
    int kind;
    std::string label;
  };
  for (Case c : {Case{0, ""}, Case{1, "labelBoosterName1"}, Case{2, "labelBoosterName2"},
                 Case{3, "labelBoosterName3"}, Case{4, "labelBoosterName4"}, Case{5, ""}}) {
    wire::PrizeCarBooster booster;
    booster.SetCarBooster(static_cast<wire::CarBooster>(c.kind));
    EXPECT_EQ(AbstractRewardController::GetCarBoosterLabel(booster), c.label) << c.kind;
  }
}

TEST_F(RewardViewsTest, APrizeWithoutItemsMakesNoViewAndOnlyActiveCardsPlayTheirStates) {
  EXPECT_EQ(rewards_->SpawnReward<BigRewardController>(New<wire::Prize>(), parent_.get(), nullptr),
            nullptr);
  EXPECT_EQ(parent_->ChildCount(), 0);

  BigRewardController* view = Big(Box(2));
  bool done = false;
  view->AnimateAwardState(BigRewardController::RewardState::PRESENTATION,
                          {{Keep{rewards_}, [&] { done = true; }}});
  EXPECT_TRUE(Until([&] { return done; }));
  EXPECT_EQ(view->State(), BigRewardController::RewardState::PRESENTATION);

  view->GameObject()->SetActive(false);
  done = false;
  view->AnimateAwardState(BigRewardController::RewardState::CLAIM,
                          {{Keep{rewards_}, [&] { done = true; }}});
  Frames(30);
  EXPECT_FALSE(done);
  EXPECT_EQ(view->State(), BigRewardController::RewardState::PRESENTATION);
}

}  // namespace

// Season points are written with the font's point mark: both cards must draw it as the star
// picture, never as the bare character (a season's prize strip showed "\u00AA1").
// The crown picture is drawn in the look's gold: a gold tint over it would darken it to the
// rank's orange.
TEST_F(RewardViewsTest, VipPointsDrawTheCrownInItsOwnGold) {
  auto points = New<PrizeViewWrappers::PrizeVipPoints>();
  points->Amount = 50;
  MiniRewardController* mini = Mini(points);
  ASSERT_NE(mini, nullptr);
  EXPECT_NE(mini->image->picture.find("Vip_small"), std::string::npos) << mini->image->picture;
  EXPECT_EQ(static_cast<uint32_t>(mini->image->Color()), 0xFFFFFFFFu);
  EXPECT_EQ(Text(mini->countOrModel), "50");
}

TEST_F(RewardViewsTest, SeasonPointsDrawTheStarMarkOnTheBigAndTheSmallCard) {
  Ui().Init();
  SceneObject* canvas = Ui().Canvas()->GameObject();
  auto points = New<PrizeViewWrappers::SeasonPoint>();
  points->Amount = 50;
  auto* big = rewards_->SpawnReward<BigRewardController>(points, canvas);
  auto* mini = rewards_->SpawnReward<MiniRewardController>(points, canvas);
  ASSERT_NE(big, nullptr);
  ASSERT_NE(mini, nullptr);
  Frames(2);
  Ui().Canvas()->Rebuild();
  auto drawn = [](const Ref<UiText>& label) {
    const std::vector<std::string>& names = label->Mesh().picture_names;
    return std::find(names.begin(), names.end(), "season_point") != names.end();
  };
  EXPECT_EQ(Text(big->prizeCount), "\u00AA50");
  EXPECT_TRUE(drawn(big->prizeCount)) << "big card";
  EXPECT_EQ(Text(mini->moneyOrBrand), "\u00AA50");
  EXPECT_TRUE(drawn(mini->moneyOrBrand)) << "small card";
}
