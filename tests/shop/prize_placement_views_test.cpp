// How a good's prizes are placed on its tile: the only prize in its own big style, a first
// prize with a pack beside it, cards for kinds without a big picture, the car's picture, and the
// page of every prize of a good.
#include "shop/views/prize_placement_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "cars/car_class_level_extensions.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/views/reward_views.h"
#include "shop/views/purchase_good_prize_view.h"
#include "ui/ui_test_fixture.h"
#include "upgrades/cards/suspension_upgrade_tiles.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/Coupon.h"
#include "wire/GoodPrize.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeCoupon.h"
#include "wire/PurchaseGood.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/Tier.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"

namespace {

// Creates the shop's own templates under the test canvas, fills them from goods with a single
// prize entry, and reads the resulting scene objects back.
class PrizePlacementViewsTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    namespace fs = std::filesystem;
    // The folders are linked, not copied, so anything written below them would land in the source
    // assets.
    for (const char* folder : {"shop", "rewards", "inventory"})
      fs::create_directory_symlink(ui::testing::SourceDir() + "/assets/" + folder, root_ / folder);
    auto settings = DependencyInjector::Resolve<Settings>();
    settings->SetProfile(New<Profile>(settings.get(), 5, "hash"));
  }
  // Wraps one prize in a good with a single active entry. One prize can still hold several kinds
  // of reward, such as cash and coupons together.
  static Ptr<wire::PurchaseGood> Good(const Ptr<wire::Prize>& prize) {
    auto good = New<wire::PurchaseGood>();
    good->SetId("good");
    auto entry = New<wire::GoodPrize>();
    entry->SetActive(true);
    entry->SetPrize(prize);
    good->SetPrizes(New<List<Ptr<wire::GoodPrize>>>(std::vector<Ptr<wire::GoodPrize>>{entry}));
    return good;
  }
  static Ptr<wire::PrizeCoupon> Coupons(int32_t amount) {
    auto coupon = New<wire::PrizeCoupon>();
    coupon->SetCoupon(wire::Coupon::CUSTOMIZATION);
    coupon->SetAmount(amount);
    return coupon;
  }
  // A missing template is recorded as a failure and gives null, since gtest's ASSERT macros cannot
  // be used in a function that returns a value. The local Ptr ends here, so the returned object
  // relies on its parent, the canvas, to stay alive.
  SceneObject* Make(const std::string& path) {
    Ptr<Template> t = Resources::LoadTemplate(path);
    EXPECT_TRUE(t) << path;
    Ptr<SceneObject> made = t ? t->Instantiate(Ui().Canvas()->GameObject()) : nullptr;
    return made.get();
  }
  // Null if the template, its "Prize" child or the component is missing, so callers assert the
  // result before using it.
  PurchaseGoodPrizeView* GoodView() {
    SceneObject* view = Make("shop/good_view");
    SceneObject* prize = view ? view->Find("Prize") : nullptr;
    return prize ? prize->GetComponent<PurchaseGoodPrizeView>() : nullptr;
  }
  static std::string TextOf(SceneObject* o, const char* path) {
    SceneObject* found = o ? o->Find(path) : nullptr;
    UiText* text = found ? found->GetComponent<UiText>() : nullptr;
    return text ? text->Text() : "<none>";
  }
};

TEST_F(PrizePlacementViewsTest, OnlyGoldIsDrawnBigWithItsAmountAndNoPack) {
  PurchaseGoodPrizeView* view = GoodView();
  ASSERT_TRUE(view);
  // Set before Init, which fills the tile; the font size of 60 is checked afterwards.
  view->setupGoldFontSize = true;
  auto prize = New<wire::Prize>();
  prize->SetPremiumFunds(500);
  view->Init(Good(prize));
  // A lone gold prize uses the main placement, which shows its image while its root stays off. The
  // single placement is hidden altogether.
  ASSERT_EQ(view->UsedPlacement(), view->mainPlacement.get());
  EXPECT_TRUE(view->mainPlacement->image->GameObject()->ActiveSelf());
  EXPECT_FALSE(view->mainPlacement->root->ActiveSelf());
  EXPECT_FALSE(view->singlePlacement->GameObject()->ActiveSelf());
  EXPECT_EQ(view->mainInfoView->infoText->size, 60);
  EXPECT_NE(view->mainInfoView->infoText->Text().find("500"), std::string::npos);
  EXPECT_FALSE(view->additionalPackRoot->ActiveSelf());
  EXPECT_EQ(view->AdditionalPack(), nullptr);
}

TEST_F(PrizePlacementViewsTest, CouponsComeFirstAsACardAndTheCashGoesInThePack) {
  PurchaseGoodPrizeView* view = GoodView();
  ASSERT_TRUE(view);
  auto prize = New<wire::Prize>();
  // Cash is set first, but the order of the setters does not decide: the coupons take the tile and
  // the cash moves to the pack.
  prize->SetFunds(2000);
  prize->SetCoupons(
      New<List<Ptr<wire::PrizeCoupon>>>(std::vector<Ptr<wire::PrizeCoupon>>{Coupons(3)}));
  auto good = Good(prize);
  good->SetColor(0x0000FF);  // red in the low byte
  view->Init(good);
  ASSERT_EQ(view->UsedPlacement(), view->singlePlacement.get());
  SceneObject* root = view->singlePlacement->root.get();
  ASSERT_TRUE(root->ActiveSelf());
  // Exactly one card, which also makes the index 0 below valid.
  ASSERT_EQ(root->Children().size(), 1u);
  auto* card = root->Children()[0]->GetComponent<PrizeUniversalView>();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->nameText->Text(), Localize("labelCoupon"));
  EXPECT_EQ(card->countText->Text(), "x3");
  EXPECT_TRUE(card->countRoot->ActiveSelf());
  AdditionalPackView* pack = view->AdditionalPack();
  ASSERT_TRUE(pack);
  EXPECT_TRUE(view->additionalPackRoot->ActiveSelf());
  // Looks only for the digit 2, so the check does not depend on how 2000 is grouped or shortened.
  EXPECT_NE(pack->countText->Text().find("2"), std::string::npos);
  // The good's colour 0x0000FF comes out as opaque red: the expected value has full red and full
  // alpha.
  EXPECT_EQ(pack->toneGraphic->color, UiColor(0xFF0000FFu));
}

TEST_F(PrizePlacementViewsTest, VipPointsAloneShowNothingBigAndAPictureShowsOnlyThePicture) {
  PurchaseGoodPrizeView* view = GoodView();
  ASSERT_TRUE(view);
  auto prize = New<wire::Prize>();
  prize->SetVipPoints(30);
  view->Init(Good(prize));
  // VIP points have no big style of their own, so no placement is used and the main image stays
  // hidden.
  EXPECT_EQ(view->UsedPlacement(), nullptr);
  EXPECT_FALSE(view->mainImage->GameObject()->ActiveSelf());

  // A second view is made so that nothing left from the first Init can affect the result. The
  // prize is the same; only the good's picture differs.
  PurchaseGoodPrizeView* pictured = GoodView();
  auto good = Good(prize);
  good->SetImage("PremiumShop/Prizebox-PRO");
  pictured->Init(good);
  EXPECT_TRUE(pictured->mainImage->GameObject()->ActiveSelf());
  EXPECT_EQ(pictured->UsedPlacement(), nullptr);
  EXPECT_EQ(pictured->AdditionalPack(), nullptr);
}

TEST_F(PrizePlacementViewsTest, ACarTheCatalogueLacksIsPlacedAsARandomCar) {
  SceneObject* o = Make("shop/prize_placement");
  auto* placement = o ? o->GetComponent<PrizePlacementView>() : nullptr;
  ASSERT_TRUE(placement);
  auto prize = New<wire::Prize>();
  auto car = New<wire::PrizeCar>();
  // No car with this id has been added to the catalogue, so its details cannot be looked up.
  car->SetCarId(987654);
  car->SetPotentialRank(300);
  // The placement gets its good first and the award to show after that.
  placement->Init(Good(prize));
  placement->SetAward(car, 1);
  ASSERT_TRUE(placement->carInfoRoot->ActiveSelf());
  ASSERT_EQ(placement->carInfoRoot->Children().size(), 1u);
  auto* info = placement->carInfoRoot->Children()[0]->GetComponent<PrizeCarInfoView>();
  ASSERT_TRUE(info);
  // Model, rating and class all stay hidden, even though the prize itself carries a potential rank
  // of 300.
  EXPECT_FALSE(info->carModel->GameObject()->ActiveSelf());
  EXPECT_FALSE(info->carRating->GameObject()->ActiveSelf());
  EXPECT_FALSE(info->carClassImage->GameObject()->ActiveSelf());
  EXPECT_FALSE(placement->root->ActiveSelf());
}

// Without the badge that stands in for it, the car's class is its class-and-tier picture of the
// main sprites: the bare icon name finds no picture.
TEST_F(PrizePlacementViewsTest, ACarInfoWithoutABadgeShowsTheClassPictureFromTheMainSprites) {
  auto record = New<wire::Car>();
  record->SetId(41);
  auto stock = New<Cars::Car>(record);
  stock->SetClass(wire::CarClass::STREET_RACER);
  stock->SetTier(wire::Tier::STREET);
  // The catalogue must know car 41 before Init, because the prize carries only the id, while the
  // class and tier belong to the catalogue's car.
  DependencyInjector::Resolve<Settings>()->Cars()->AddCar(stock);
  SceneObject* o = Make("shop/Element-PrizeCarInfo");
  auto* info = o ? o->GetComponent<PrizeCarInfoView>() : nullptr;
  ASSERT_TRUE(info && info->carClassImage);
  // Removed before Init, so that the class has to be shown by its picture.
  Destroy(info->classBadge.get());
  auto car = New<wire::PrizeCar>();
  car->SetCarId(41);
  info->Init(*car);
  const std::string icon = "sprites/Main/" + CarClassLevelExtensions::GetIconName(
                                                 wire::Tier::STREET, wire::CarClass::STREET_RACER);
  EXPECT_TRUE(info->carClassImage->GameObject()->ActiveSelf());
  EXPECT_EQ(info->carClassImage->Picture(), icon);
  // The expected name comes from the GetIconName helper, so comparing names alone would not reveal
  // an icon without a file. This check looks for the real file in the source assets.
  EXPECT_TRUE(std::filesystem::exists(ui::testing::SourceDir() + "/assets/ui/" + icon + ".svg"))
      << icon;
}

TEST_F(PrizePlacementViewsTest, TheUniversalCardRefusesCarsAndRealPrizes) {
  SceneObject* o = Make("shop/Element-PrizeUniversal");
  auto* card = o ? o->GetComponent<PrizeUniversalView>() : nullptr;
  ASSERT_TRUE(card);
  // Cars and real prizes end in an exception, not an empty card, so a caller has to send these
  // kinds to another view.
  EXPECT_THROW(card->SetAward(New<wire::PrizeCar>(), 1), std::logic_error);
  EXPECT_THROW(card->SetAward(New<PrizeViewWrappers::PrizeReal>(), 1), std::logic_error);
  // Its description shows only where the template asks for one.
  auto wild = New<wire::WildCard>();
  wild->SetType(wire::WildCardType::BLUEPRINT_BLACK);
  wild->SetAmount(2);
  card->SetAward(wild, 1);
  // The count follows the wildcard's own amount of 2; the second argument is 1 in both calls.
  EXPECT_EQ(card->countText->Text(), "x2");
  EXPECT_FALSE(card->descriptionRoot->ActiveSelf());
  // The award is set again after the flag changes, as the test does not expect the flag alone to
  // refresh a card that is already filled.
  card->displayDescription = true;
  card->SetAward(wild, 1);
  EXPECT_TRUE(card->descriptionRoot->ActiveSelf());
  EXPECT_EQ(card->descriptionText->Text(), Localize("labelWonWildcardTxt"));
}

TEST_F(PrizePlacementViewsTest, ThePageOfAllPrizesMakesACardOrATilePerPrize) {
  // This page is built in code instead of from a template, so its root is assigned by hand.
  // Pointing it at the page itself puts the created views directly among the page's children,
  // where they are counted.
  SceneObject* page = SceneObject::Create("Page", Ui().Canvas()->GameObject()).get();
  PurchaseGoodPrizeAllView* all = page->AddComponent<PurchaseGoodPrizeAllView>().get();
  all->root = page;
  auto prize = New<wire::Prize>();
  prize->SetFunds(1000);
  prize->SetCoupons(
      New<List<Ptr<wire::PrizeCoupon>>>(std::vector<Ptr<wire::PrizeCoupon>>{Coupons(2)}));
  auto suspension = New<wire::SuspensionTuningUpgrade>();
  suspension->SetType(wire::SuspensionTuningType::LOCK_KIT);
  suspension->SetLevel(wire::SuspensionTuningLevel::MEDIUM);
  suspension->SetCarId(1);
  prize->SetSuspensionUpgrades(New<List<Ptr<wire::SuspensionTuningUpgrade>>>(
      std::vector<Ptr<wire::SuspensionTuningUpgrade>>{suspension}));
  all->Init(Good(prize));
  // One view for each kind of prize, whatever its amount: 1000 cash makes one, 2 coupons make one,
  // and the suspension upgrade makes the third.
  EXPECT_EQ(all->PrizeCountCreated, 3);
  ASSERT_EQ(page->Children().size(), 3u);
  int cards = 0, tiles = 0;
  for (const Ptr<SceneObject>& child : page->Children()) {
    // Cash and coupons become reward cards, which start idle, and the suspension upgrade becomes a
    // small tile. Two cards and one tile account for the three children.
    if (auto* card = child->GetComponent<BigRewardController>()) {
      ++cards;
      EXPECT_EQ(card->State(), BigRewardController::RewardState::IDLE);
    }
    if (child->GetComponent<SuspensionUpgradeTileSmall>()) ++tiles;
  }
  EXPECT_EQ(cards, 2);
  EXPECT_EQ(tiles, 1);
}

}  // namespace
