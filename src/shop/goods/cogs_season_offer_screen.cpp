#include "shop/goods/cogs_season_offer_screen.h"
#include "services/analytics/data_science_analytics.h"

#include "events/season_manager.h"
#include "shop/goods/car_cogs_offer_tile.h"
#include "wire/PurchaseGood.h"
#include "wire/SeasonStageInfo.h"

REFLECT(CogsSeasonOfferScreen, CustomInAppPopup, FIELD(carCogsOfferTile), METHOD(Close));

void CogsSeasonOfferScreen::Init(const Ptr<wire::PurchaseGood>& good,
                                 wire::GoodPopupPlacement placement,
                                 const std::string& screenOpenedFrom, Callback<> closedAction,
                                 bool isPopup) {
  if (!seasonManager) DependencyInjector::InjectObject(*this);
  Ptr<wire::SeasonStageInfo> stage = seasonManager ? seasonManager->GetActiveStage(false) : nullptr;
  if (!stage) {
    // Nothing to sell the cogs for. Whoever opened the popup still hears that it closed, so
    // that a chain of popups goes on.
    OnClosed += {this, [closedAction] { closedAction.Fire(); }};
    CloseScreen();
    return;
  }
  CustomInAppPopup::Init(good, placement, screenOpenedFrom, std::move(closedAction), isPopup);
  carCogsOfferTile->Init(good, stage, true);
  // Bought: the offer goes, once the celebration over it has given it back the screen.
  carCogsOfferTile->Purchased += {this, [this] {
                                    if (GetState() == State::SHOWN)
                                      CloseScreen();
                                    else
                                      OnShown += {this, [this] { CloseScreen(); }};
                                  }};
}
