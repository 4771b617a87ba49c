// The cogs offer of the drag season: the goods popup of a good that gives cogs to the cars of
// one class, shown on the cogs offer tile over the running drag stage. Without a running drag
// stage the popup closes at once; once the good has been bought it closes too.
//
//   if (auto* offer = uiManager->Open<CogsSeasonOfferScreen>())
//     offer->Init(good, wire::GoodPopupPlacement::LOBBY, "", next, true);
//
// `closedAction` runs when the screen closes, also when it closes at once. Main thread only.
#pragma once

#include <string>

#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "shop/goods/custom_in_app_popup.h"
#include "wire/wire_fwd.h"

class CarCogsOfferTile;
class SeasonManager;

class CogsSeasonOfferScreen : public CustomInAppPopup {
  REFLECTED;

 public:
  Inject<SeasonManager> seasonManager{this};

  // Set from the template.
  Ref<CarCogsOfferTile> carCogsOfferTile;

  void Init(const Ptr<wire::PurchaseGood>& good, wire::GoodPopupPlacement placement,
            const std::string& screenOpenedFrom, Callback<> closedAction, bool isPopup) override;
  void Close() { CloseScreen(); }
};
