/*
 * Keeps one list of banner controllers and lets a timer pick which of them shows. Init fills the
 * list with the fixed kinds and then with the shop's lobby goods, and goods_ remembers the second
 * group so that a new catalogue can replace it without touching the first. Update adds up frame
 * time and hands over to NextBanner, which also restarts the clock. The shown banner's position is
 * shared between the two, and a press looks for the banner that is really on screen.
 */
#include "lobby/special_offer_tile.h"

#include <algorithm>

#include "cars/new_car_banner.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/offers/offer_banners.h"
#include "wire/GoodLobbyTile.h"
#include "wire/GoodLobbyTilesConfig.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/SpecialOffer.h"

REFLECT(SpecialOfferTile, Component);

void SpecialOfferTile::Init() {
  DependencyInjector::InjectObject(*this);
  for (const auto& banner : bannersList_) banner->HideBanner();
  bannersList_.clear();
  goods_.clear();
  const Ptr<SpecialOfferBannerController> kinds[] = {
      New<NewCarBannerController>(), New<CarDiscountBannerController>(),
      New<BPOfferBannerController>(), New<SuspensionUpgradeBannerController>()};
  for (const Ptr<SpecialOfferBannerController>& controller : kinds) {
    controller->Init();
    // Membership is settled here: a kind with nothing to show now stays out until the next Init,
    // since UpdateData only refreshes the controllers already listed.
    if (!controller->ShouldShowBanner()) continue;
    if (controller->InstantiateBanner(GameObject())) bannersList_.push_back(controller);
  }
  AddLobbyGoods();
  // Init may run again, and the flag keeps a second handler from being added.
  if (!inited_ && shopScrollManager) {
    shopScrollManager->PurchaseGoodsUpdated += {this, &SpecialOfferTile::AddLobbyGoods};
    inited_ = true;
  }
  NextBanner();
}

void SpecialOfferTile::UpdateData() {
  for (const auto& controller : bannersList_) controller->Init();
  NextBanner();
}

SpecialOfferTile::~SpecialOfferTile() {
  StopListening();
}

void SpecialOfferTile::StopListening() {
  if (shopScrollManager && inited_) shopScrollManager->PurchaseGoodsUpdated.RemoveOwner(this);
  inited_ = false;
}

// Nothing is shown from here. Init turns the tile right afterwards, while after a catalogue event
// the next timed turn does it.
void SpecialOfferTile::AddLobbyGoods() {
  for (const auto& good : goods_) {
    good->HideBanner();
    if (auto* banner = good->GetOfferBanner<SpecialOfferBanner>()) Destroy(banner->GameObject());
    bannersList_.erase(std::remove(bannersList_.begin(), bannersList_.end(), good),
                       bannersList_.end());
  }
  goods_.clear();
  if (!shopScrollManager || !shopScrollManager->HasPurchaseGoods()) return;
  const auto& lobby = shopScrollManager->PurchaseGoods->LobbyMain();
  if (!lobby || !lobby->Tiles()) return;
  for (const Ptr<wire::GoodLobbyTile>& tile : *lobby->Tiles()) {
    if (!tile || !tile->Active()) continue;
    Ptr<wire::PurchaseGood> good = shopScrollManager->TryFindGood(tile->GoodId());
    if (!good) continue;
    auto controller = New<PurchaseGoodBannerController>(good, tile->LinkToShopIfPossible());
    if (!controller->InstantiateBanner(GameObject())) continue;
    controller->Init();
    bannersList_.push_back(controller);
    goods_.push_back(controller);
  }
  if (currenBannerIndex_ >= static_cast<int>(bannersList_.size())) currenBannerIndex_ = 0;
}

void SpecialOfferTile::NextBanner() {
  changeTime_ = 0;
  if (bannersList_.empty()) return;
  const size_t count = bannersList_.size();
  // The index can lie past the end, because AddLobbyGoods returns before its own range check when
  // there is no catalogue. Index 4 with two banners left becomes 0.
  size_t from = static_cast<size_t>(currenBannerIndex_) < count ? currenBannerIndex_ : 0;
  const size_t shownLast = from;
  // From the banner shown last to the end, then one more pass from the first, so that a turn
  // in which no banner has anything to show ends.
  for (int pass = 0; pass < 2; ++pass, from = 0) {
    for (size_t i = from; i < count; ++i) {
      if (bannersList_[i]->ShowBannerIfNeeded()) {
        currenBannerIndex_ = static_cast<int>(i);
        return;
      }
      if (i == shownLast) bannersList_[i]->HideBanner();
    }
  }
  for (const auto& banner : bannersList_) banner->HideBanner();
  currenBannerIndex_ = 0;
}

bool SpecialOfferTile::PressShownBanner() {
  for (const auto& controller : bannersList_) {
    if (!controller || !controller->IsCurrentlyShowing()) continue;
    controller->OnBannerClicked();
    return true;
  }
  return false;
}

void SpecialOfferTile::Update() {
  Runtime* runtime = Runtime::Current();
  changeTime_ += runtime ? static_cast<float>(runtime->DeltaTime()) : 0.0f;
  // The excess is dropped, not carried over: with frames of 0.3 s the turn comes at 4.2 s and
  // counting restarts from 0.
  if (changeTime_ > CHANGE_TIME_MAX) NextBanner();
}
