// The goods popups of a place: which goods a visit queues and counts, the career conditions,
// and that a good opens once per queue while its counters go on.
#include "shop/goods/purchase_good_popup_placement.h"

#include <gtest/gtest.h>

#include "shop/goods/bundle_offer_screen.h"
#include "shop/goods/profile_values.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/service_fixture.h"
#include "ui/screens/ui_manager.h"
#include "wire/Career.h"
#include "wire/GoodPopPlaceConfig.h"
#include "wire/GoodPopPlacesConfig.h"
#include "wire/GoodPopup.h"
#include "wire/GoodPopupConditions.h"
#include "wire/GoodPopupPlacement.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"

namespace {

using Place = wire::GoodPopupPlacement;

class PurchaseGoodPopupPlacementTest : public shop_testing::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    shop_ = DependencyInjector::Resolve<ShopScrollManager>();
    goods_ = New<wire::PurchaseGoods>();
    goods_->SetGoods(New<List<Ptr<wire::PurchaseGood>>>());
    goods_->SetPopPlaces(New<wire::GoodPopPlacesConfig>());
    goods_->PopPlaces()->SetPlaces(New<Map<Place, Ptr<wire::GoodPopPlaceConfig>>>());
  }
  // A popup of a good at the garage, shown `total` times at most, pausing `pause` visits.
  Ptr<wire::GoodPopupConditions> Popup(const std::string& goodId, int32_t total, int32_t pause) {
    if (!shop_->TryFindGood(goodId) && goodId != "missing") {
      auto good = New<wire::PurchaseGood>();
      good->SetId(goodId);
      goods_->Goods()->Add(good);
    }
    auto& places = *goods_->PopPlaces()->Places();
    if (!places.Contains(Place::GARAGE)) {
      places.Set(Place::GARAGE, New<wire::GoodPopPlaceConfig>());
      places.Get(Place::GARAGE)->SetPopups(New<List<Ptr<wire::GoodPopup>>>());
    }
    auto popup = New<wire::GoodPopup>();
    popup->SetGoodId(goodId);
    auto conditions = New<wire::GoodPopupConditions>();
    conditions->SetActive(true);
    conditions->SetShowTimesTotal(total);
    conditions->SetShowTimesPause(pause);
    popup->SetConditions(conditions);
    places.Get(Place::GARAGE)->Popups()->Add(popup);
    shop_->UpdateGoods(goods_);
    return conditions;
  }
  int64_t Total(const std::string& goodId) {
    auto totals = ProfileValues::GetIntMap(*settings_->Profile(),
                                           ShopScrollManager::PopupGoodPlacementViewTotalKey);
    auto it = totals.find("GARAGE-" + goodId);
    return it == totals.end() ? 0 : it->second;
  }
  UIManager* Ui() { return DependencyInjector::Resolve<UIManager>().get(); }
  // The player closes the offer a showing opened, which lets the showing go on.
  bool CloseOffer() {
    BundleOfferScreen* offer = Ui()->GetScreen<BundleOfferScreen>();
    if (!offer) return false;
    offer->CloseScreenImmediate();
    return true;
  }
  Ptr<ShopScrollManager> shop_;
  Ptr<wire::PurchaseGoods> goods_;
};

// Three showings at most, two visits of pause between them: due at visits 1, 4 and 7, and the
// stored total stays at 3. Each due good opens in the bundle offer; each showing ends with its
// callback once the offer is closed.
TEST_F(PurchaseGoodPopupPlacementTest, AGoodIsCountedAtEveryVisitAndDueByItsCounters) {
  Popup("pack", 3, 2);
  auto placement = New<PurchaseGoodPopupPlacement>(Place::GARAGE);
  std::vector<int> due;
  int closed = 0;
  for (int visit = 1; visit <= 9; ++visit) {
    const int64_t before = Total("pack");
    placement->ResetViewed();
    placement->Show(Ui(), shop_.get(), Count(closed));
    const bool opened = CloseOffer();
    EXPECT_EQ(opened, placement->Viewed("pack")) << visit;
    if (placement->Viewed("pack")) due.push_back(visit);
    EXPECT_GE(Total("pack"), before);
  }
  EXPECT_EQ(due, (std::vector<int>{1, 4, 7}));
  EXPECT_EQ(Total("pack"), 3);
  EXPECT_EQ(closed, 9);
  EXPECT_EQ(shop_->PreviousPlacement, Place::GARAGE);
}

// Two popups of one good count once, a good missing from the catalogue is passed over, a visit
// while the showing's offer is open counts nothing and is answered when the showing ends, and
// a good opened by this queue is not opened again while its counters go on.
TEST_F(PurchaseGoodPopupPlacementTest, OneGoodCountsOnceAndOpensOncePerQueue) {
  Popup("pack", 5, 0);
  Popup("pack", 5, 0);
  Popup("missing", 5, 0);
  auto placement = New<PurchaseGoodPopupPlacement>(Place::GARAGE);
  int closed = 0;
  placement->Show(Ui(), shop_.get(), Count(closed));
  EXPECT_TRUE(placement->Viewed("pack"));
  EXPECT_EQ(Total("pack"), 1) << "the second popup of the good is not counted";
  EXPECT_EQ(closed, 0) << "the showing waits for its offer";
  placement->Show(Ui(), shop_.get(), Count(closed));
  EXPECT_EQ(Total("pack"), 1) << "a visit while the offer is open counts nothing";
  EXPECT_EQ(closed, 0) << "and waits for the running showing";
  EXPECT_TRUE(CloseOffer());
  EXPECT_EQ(closed, 2) << "both callers hear that the showing ended";
  EXPECT_FALSE(CloseOffer()) << "nothing opens twice for the second caller";
  placement->Show(Ui(), shop_.get(), Count(closed));
  EXPECT_FALSE(CloseOffer()) << "a good opens once per queue";
  EXPECT_EQ(Total("pack"), 2);
  EXPECT_EQ(closed, 3);
  auto other = New<PurchaseGoodPopupPlacement>(Place::CARDEALER);
  other->Show(Ui(), shop_.get(), Count(closed));
  EXPECT_FALSE(other->Viewed("pack")) << "the dealer has no popups";
  EXPECT_EQ(closed, 4);
}

// The career stage counted from 1 must reach the popup's minimum; a popup for after a lost
// career race wants the last race not to have moved the career on.
TEST_F(PurchaseGoodPopupPlacementTest, CareerConditionsPassOverAPopup) {
  wire::GoodPopupConditions conditions;
  conditions.SetMinimalCareerStage(2);
  auto career = New<wire::Career>();
  career->SetCurrentStageNr(0);
  career->SetCurrentRaceNr(4);
  EXPECT_FALSE(PurchaseGoodPopupPlacement::IsPopupAvailable(conditions, career.get(), -1));
  EXPECT_FALSE(PurchaseGoodPopupPlacement::IsPopupAvailable(conditions, nullptr, -1));
  career->SetCurrentStageNr(1);
  EXPECT_TRUE(PurchaseGoodPopupPlacement::IsPopupAvailable(conditions, career.get(), -1));
  conditions.SetShowAfterLostCareerRace(true);
  EXPECT_FALSE(PurchaseGoodPopupPlacement::IsPopupAvailable(conditions, career.get(), 3));
  EXPECT_TRUE(PurchaseGoodPopupPlacement::IsPopupAvailable(conditions, career.get(), 4));

  auto shown = Popup("pack", 5, 0);
  shown->SetMinimalCareerStage(3);
  settings_->Profile()->Career = career;
  auto placement = New<PurchaseGoodPopupPlacement>(Place::GARAGE);
  int closed = 0;
  placement->Show(Ui(), shop_.get(), Count(closed));
  EXPECT_FALSE(placement->Viewed("pack"));
  EXPECT_EQ(Total("pack"), 0) << "a popup passed over is not counted";
  EXPECT_EQ(closed, 1);
}

}  // namespace
