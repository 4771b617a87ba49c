// The lobby's offer tile: turns through its offer banners, one every four seconds. The banner
// kinds that have something to show when the tile is set up (new cars, cars on discount,
// blueprint offers, suspension-upgrade offers) join the turn; the goods the shop places on
// the lobby join it too and are made again with every new goods catalogue.
//
//   tile->Init();        // once, when the lobby page is set up
//   tile->UpdateData();  // when the lobby's data changed
//
// A turn asks each banner from the one shown last on whether it has something to show; the
// first that has is shown. After one full pass without one, every banner is hidden and the
// tile shows what lies under them. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class ShopScrollManager;
class SpecialOfferBannerController;

class SpecialOfferTile : public Component {
  REFLECTED;

 public:
  static constexpr float CHANGE_TIME_MAX = 4.0f;  // s

  // A tile whose page never showed is destroyed without its OnDestroy; it lets go of the
  // shop's catalogue event when it is freed.
  ~SpecialOfferTile() override;

  Inject<ShopScrollManager> shopScrollManager{this};

  void Init();
  void UpdateData();
  void NextBanner();
  // The tap of the banner on screen, for a press of the tile that its banner covers (the keys'
  // or the pad's); false when no banner shows.
  bool PressShownBanner();

  const std::vector<Ptr<SpecialOfferBannerController>>& Banners() const { return bannersList_; }

  void Update() override;
  void OnEnable() override { changeTime_ = 0; }
  void OnDestroy() override { StopListening(); }

 private:
  void AddLobbyGoods();
  void StopListening();

  std::vector<Ptr<SpecialOfferBannerController>> bannersList_;
  std::vector<Ptr<SpecialOfferBannerController>> goods_;
  float changeTime_ = 0;
  int currenBannerIndex_ = 0;
  bool inited_ = false;
};
