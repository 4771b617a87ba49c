/*
 * Init and OnEnable both lead into Report, which sends nothing until a good is set and the
 * analytics service is injected.
 */
#include "shop/goods/good_view.h"

#include "engine/runtime/scene_object.h"
#include "services/analytics/data_science_analytics.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "wire/PurchaseGood.h"

REFLECT(GoodView, Component, FIELD(isPopup));

void GoodView::Awake() {
  DependencyInjector::InjectObject(*this);
}

void GoodView::Init(const Ptr<wire::PurchaseGood>& good) {
  good_ = good;
  Report();
}

void GoodView::OnEnable() {
  Report();
}

void GoodView::Report() {
  if (!good_ || !dataScienceAnalytics) return;
  ScreenController* screen = uiManager ? uiManager->ActiveScreen() : nullptr;
  // Without an active screen, or with one that has no scene object, the placement goes out empty.
  const std::string placement =
      screen && screen->GameObject() ? screen->GameObject()->Name() : std::string();
  dataScienceAnalytics->TrackGoodProductWasOnScreen(*good_, placement, isPopup);
}
