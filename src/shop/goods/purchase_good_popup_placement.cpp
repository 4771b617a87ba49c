/*
 * Runs the offer popups of one place as a chain. Show queues the goods whose conditions hold, and
 * OpenNext opens them one by one, each closing popup leading through OpenWhenSettled back to
 * OpenNext. Goods stay in purchaseGoods_ after opening, because a non-empty queue marks a running
 * showing; viewed_ records which have had their turn, and later callers wait in waiting_.
 */
#include "shop/goods/purchase_good_popup_placement.h"

#include "core/log.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/runtime.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "shop/goods/bundle_offer_screen.h"
#include "shop/goods/custom_in_app_popup.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/invest/invest_offer_helper.h"
#include "shop/invest/invest_offer_screens.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "wire/Career.h"
#include "wire/GoodPopup.h"
#include "wire/GoodPopupConditions.h"
#include "wire/InvestOfferInfo.h"
#include "wire/PurchaseGood.h"

PurchaseGoodPopupPlacement::PurchaseGoodPopupPlacement(wire::GoodPopupPlacement placement)
    : Placement(placement) {}

PurchaseGoodPopupPlacement::~PurchaseGoodPopupPlacement() = default;

// Only the queue is emptied: viewed_ keeps its goods from opening again, and waiting callers stay
// listed until OpenNext ends a showing.
void PurchaseGoodPopupPlacement::Reset() {
  purchaseGoods_.clear();
}

bool PurchaseGoodPopupPlacement::IsPopupAvailable(const wire::GoodPopupConditions& conditions,
                                                  const wire::Career* career,
                                                  int32_t careerPrevRaceIndex) {
  // Stages count from 1 here: a CurrentStageNr of 2 is stage 3 and meets a minimum of 3. A player
  // without a career counts as stage 1.
  const int32_t stage = career ? career->CurrentStageNr() + 1 : 1;
  if (stage < conditions.MinimalCareerStage()) return false;
  if (!conditions.ShowAfterLostCareerRace()) return true;
  // A lost race leaves the career where it was: previous index 4 with current race 4 passes, while
  // a win that moved on to 5 does not.
  return career && careerPrevRaceIndex == career->CurrentRaceNr();
}

void PurchaseGoodPopupPlacement::Show(UIManager* uiManager, ShopScrollManager* shopScrollManager,
                                      Callback<> onClosed) {
  if (!shopScrollManager) {
    onClosed.Fire();
    return;
  }
  // Recorded even when the call below only joins a showing that already runs.
  shopScrollManager->PreviousPlacement = Placement;
  if (!purchaseGoods_.empty()) {
    // A showing runs: nothing is counted again, but the caller is answered when it ends
    // rather than left waiting for ever.
    if (onClosed) waiting_.push_back(std::move(onClosed));
    return;
  }
  const Ptr<::Profile>& profile =
      shopScrollManager->settings ? shopScrollManager->settings->Profile() : nullptr;
  const wire::Career* career = profile ? profile->Career.get() : nullptr;
  // Without a session the index is -1, which matches no race from 0 up, so popups meant for a lost
  // race stay out.
  const int32_t prevRace = profile && profile->Session ? profile->Session->CareerPrevRaceIndex : -1;
  std::set<std::string> taken;
  for (const Ptr<wire::GoodPopup>& popup : shopScrollManager->GetPopups(Placement)) {
    const wire::GoodPopupConditions& conditions = *popup->Conditions();
    // This test comes before the good is marked as taken, so a later popup of the same good can
    // still qualify.
    if (!IsPopupAvailable(conditions, career, prevRace)) continue;
    // Only the first popup of a good at a place counts.
    if (!taken.insert(popup->GoodId()).second) continue;
    Ptr<wire::PurchaseGood> good = shopScrollManager->TryFindGood(popup->GoodId());
    if (!good) continue;
    const std::string id = ShopScrollManager::GetPopupPlacementId(Placement, good->Id());
    if (shopScrollManager->CheckPopupConditions(good, id, conditions))
      purchaseGoods_.push_back(good);
    // Counted after the check, so the check sees the numbers from before this visit. A good it
    // turned down is counted as well.
    shopScrollManager->IncrementPopupView(id, conditions);
  }
  // An empty queue is fine: OpenNext then answers the caller at once.
  OpenNext(uiManager, std::move(onClosed));
}

bool PurchaseGoodPopupPlacement::Settled(UIManager* uiManager) {
  // A missing manager counts as settled, so a wait ends and OpenNext can finish the showing
  // instead of hanging.
  if (!uiManager) return true;
  // With no screen open there is nothing to cover.
  ScreenController* top = uiManager->ActiveScreen();
  return !top || (uiManager->IsInputEnabled() && !top->Animating());
}

void PurchaseGoodPopupPlacement::OpenWhenSettled(Ref<UIManager> uiManager, Callback<> onClosed) {
  Runtime* runtime = Runtime::Current();
  // Without a Runtime no routine can wait, so the next popup opens straight away.
  if (Settled(uiManager.get()) || !runtime) {
    OpenNext(std::move(uiManager), std::move(onClosed));
    return;
  }
  runtime->Routines().Start(WaitAndOpenNext(std::move(uiManager), std::move(onClosed)), this);
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the first suspension.
Routine PurchaseGoodPopupPlacement::WaitAndOpenNext(Ref<UIManager> uiManager, Callback<> onClosed) {
  co_await WaitUntil{[uiManager] { return Settled(uiManager.get()); }};
  OpenNext(uiManager, onClosed);
}

void PurchaseGoodPopupPlacement::OpenNext(Ref<UIManager> uiManager, Callback<> onClosed) {
  // Each pass either ends the showing or marks one more good as viewed, so the loop ends even if
  // every offer is refused. With A, B and C queued and B viewed earlier, A opens, then C, then the
  // callers are answered.
  for (;;) {
    Ptr<wire::PurchaseGood> good;
    for (const Ptr<wire::PurchaseGood>& queued : purchaseGoods_) {
      if (!viewed_.contains(queued->Id())) {
        good = queued;
        break;
      }
    }
    if (!good || !uiManager) {
      // The queue is cleared before the callbacks fire, so a callback that calls Show starts a new
      // showing instead of joining this one.
      purchaseGoods_.clear();
      onClosed.Fire();
      // The list is moved out first, so a callback that adds a waiting caller does not change the
      // vector being walked.
      std::vector<Callback<>> waiting = std::move(waiting_);
      waiting_.clear();
      for (Callback<>& caller : waiting) caller.Fire();
      return;
    }
    viewed_.insert(good->Id());
    Callback<> next = {
        {Keep{this}, [this, uiManager, onClosed] { OpenWhenSettled(uiManager, onClosed); }}};
    const TypeInfo* type =
        good->SpecialViewPrefab().empty() ? nullptr : TypeInfo::Find(good->SpecialViewPrefab());
    // A name that is unknown, or names a type that is no CustomInAppPopup, falls through to the
    // bundle offer.
    if (type && type->IsA(CustomInAppPopup::StaticType())) {
      if (type->IsA(PurchasingInvestOfferScreen::StaticType())) {
        // Not for profiles of older clients; from the lobby and from the dealer once per run of
        // the game, from the dealer only to a player who has not bought it, and from the lobby
        // no more once any place's popups have offered it.
        auto settings = DependencyInjector::Resolve<Settings>();
        const auto& profile = settings ? settings->Profile() : nullptr;
        const bool fits = profile && InvestOfferHelper::IsGameVersionAvailable(*profile);
        const bool bought =
            profile && profile->InvestOfferInfo() && profile->InvestOfferInfo()->Unlocked();
        const bool lobby = Placement == wire::GoodPopupPlacement::LOBBY;
        const bool dealer = Placement == wire::GoodPopupPlacement::CARDEALER;
        if (!fits || (lobby && InvestOfferHelper::OfferInLobbyShown) ||
            (dealer && (bought || InvestOfferHelper::OfferInCarDealerShown)))
          continue;
        // Set from every place, so an offer at the dealer also uses up the lobby's. After a lobby
        // offer, the dealer may still show its own once.
        InvestOfferHelper::OfferInLobbyShown = true;
        if (dealer) InvestOfferHelper::OfferInCarDealerShown = true;
      }
      ScreenController* screen = uiManager->Open(*type);
      // The cast also gives null when no screen was opened, so one check covers both cases.
      auto* popup = dynamic_cast<ICustomInAppPopup*>(screen);
      if (!popup) continue;
      // Has to come before Init: OfferNewCarScreen, for one, finds here the series that its Init
      // displays. The next callback has not been handed over yet, so closing a refused popup does
      // not advance the chain a second time.
      if (!popup->IsInAppAvailable(good->GoodEventLinks())) {
        popup->CloseCustomInAppScreen();
        continue;
      }
      popup->Init(good, Placement, {}, std::move(next), true);
      return;
    }
    if (!good->SpecialViewPrefab().empty())
      Log::Warning("no offer screen " + good->SpecialViewPrefab() + ": the bundle offer");
    BundleOfferScreen* bundle = uiManager->Open<BundleOfferScreen>();
    if (!bundle) continue;
    bundle->isPopup = true;
    bundle->placement = Placement;
    bundle->Init(good, {}, {}, true);
    // The bundle gets no closing callback through Init; the chain goes on from its OnClosed event
    // instead.
    bundle->OnClosed += {this, [next] { next.Fire(); }};
    return;
  }
}
