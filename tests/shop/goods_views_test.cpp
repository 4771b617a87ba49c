// What an offer popup and a good's view report when they are shown.
#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "services/analytics/analytics_manager.h"
#include "shop/goods/custom_in_app_popup.h"
#include "shop/goods/good_view.h"
#include "shop/service_fixture.h"
#include "shop/views/purchase_good_view.h"
#include "wire/GoodPopupPlacement.h"
#include "wire/GoodPrice.h"
#include "wire/PurchaseGood.h"

namespace {

class Recorder : public IAnalyticsLogger {
 public:
  std::vector<std::pair<std::string, nlohmann::json>> events;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    events.emplace_back(name, attributes);
  }
};

class GoodsViewsTest : public shop_testing::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    recorder = New<Recorder>();
    DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(recorder);
    root = SceneObject::Create("Offer");
  }
  void TearDown() override {
    root = nullptr;
    runtime_.Frame();
    ServiceTest::TearDown();
  }
  static Ptr<wire::PurchaseGood> Good(const std::string& sku) {
    auto good = New<wire::PurchaseGood>();
    good->SetId("offer-" + sku);
    good->SetPrice(New<wire::GoodPrice>());
    good->Price()->SetSku(sku);
    return good;
  }
  // Events of different names: the once-a-second limit applies per name.
  Ptr<Recorder> recorder;
  Ptr<SceneObject> root;
};

TEST_F(GoodsViewsTest, APopupReportsItsPlacementOrItsOpenerAndAPersonalOfferAsSuch) {
  auto popup = root->AddComponent<CustomInAppPopup>();
  DependencyInjector::InjectObject(*popup);
  int closed = 0;
  popup->Init(Good("shop.plain"), wire::GoodPopupPlacement::CARDEALER, "", Count<>(closed), true);
  popup->Init(Good("stv.ml.car"), wire::GoodPopupPlacement::LOBBY, "Garage", {}, false);
  ASSERT_EQ(recorder->events.size(), 2u);
  EXPECT_EQ(recorder->events[0].first, "good_offer_shown");
  EXPECT_EQ(recorder->events[0].second["placement"], "CARDEALER");
  EXPECT_EQ(recorder->events[1].first, "ml_offer_shown");
  EXPECT_EQ(popup->Good->Id(), "offer-stv.ml.car");
  popup->OnClosed.Fire();
  EXPECT_EQ(closed, 1);
}

TEST_F(GoodsViewsTest, AGoodViewReportsOnceGivenAGood) {
  auto view = root->AddComponent<GoodView>();
  runtime_.Frame();  // enabled without a good: nothing
  EXPECT_TRUE(recorder->events.empty());
  view->isPopup = true;
  view->Init(Good("shop.plain"));
  ASSERT_EQ(recorder->events.size(), 1u);
  EXPECT_EQ(recorder->events[0].first, "good_offer_was_on_screen");
  EXPECT_EQ(recorder->events[0].second["offer_id"], "offer-shop.plain");
}

// A good's view counts as seen once a corner of it is on the screen: a view wider and taller
// than the screen, with every corner off it, is not; one with a corner just inside is.
TEST_F(GoodsViewsTest, AGoodViewIsSeenWhenACornerOfItIsOnTheScreen) {
  Ptr<SceneObject> screen = SceneObject::Create("Canvas");
  screen->AddComponent<UiRect>()->SetAnchor(Anchor::stretch);
  UiCanvas* canvas = screen->AddComponent<UiCanvas>().get();
  canvas->SetScreen({1280, 720});
  Ptr<SceneObject> item = SceneObject::Create("Good", screen.get());
  UiRect* rect = item->AddComponent<UiRect>().get();
  PurchaseGoodView* view = item->AddComponent<PurchaseGoodView>().get();
  canvas->Rebuild();
  // In the canvas's own units, the screen spanning w by h about its centre.
  const float w = canvas->CanvasSize().x, h = canvas->CanvasSize().y;
  struct Case {
    glm::vec2 pos, size;
    bool seen;
  } cases[] = {
      {{0, 0}, {w + 100, h + 100}, false},    // covers the screen, every corner off it
      {{w / 2 + 60, 0}, {200, 100}, true},    // its left corners inside the right edge
      {{w / 2 + 100, 0}, {200, 100}, false},  // its left edge on the right edge: outside
      {{0, 0}, {200, 100}, true},             // in the middle
  };
  for (const Case& c : cases) {
    rect->SetPos(c.pos);
    rect->SetSize(c.size);
    canvas->Rebuild();
    EXPECT_EQ(view->IsVisible(), c.seen) << c.pos.x << " " << c.size.x;
  }
  Destroy(screen.get());
}

}  // namespace
