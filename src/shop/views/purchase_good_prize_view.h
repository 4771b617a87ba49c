// The prize part of a goods view: the main display (the good's picture, or the first prize
// placed in its own style with its amount), the additional pack beside it and the row of small
// reward tiles for the rest; and the page of all the prizes of a good as big reward cards and
// item tiles. Components on objects of a template. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class AdditionalPackView;
class PrizePlacementView;
class RewardsManager;
class SpriteManager;
class UIAssetManager;
class UiPicture;
class UiRect;
class UiText;

// The amount of the first prize in words: funds or premium funds with the old amount of a
// promotion struck out, or a prize box's name and count.
class PurchaseGoodPrizeMainInfoView : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> infoRoot;
  Ref<UiText> infoText;
  Ref<SceneObject> infoOldRoot;
  Ref<UiText> infoOldText;

  void Init(const Ptr<wire::PurchaseGood>& good);
  void SetAward(const Ptr<Object>& item);
  void SetFontSize(float size);

 private:
  Ptr<wire::PurchaseGood> purchaseGood_;
};

class PurchaseGoodPrizeView : public Component {
  REFLECTED;

 public:
  Ref<UiPicture> mainImage;  // the good's own picture
  // The first prize when it is the only one, and when it shares the tile with a pack.
  Ref<PrizePlacementView> mainPlacement, singlePlacement;
  Ref<PurchaseGoodPrizeMainInfoView> mainInfoView;
  Ref<SceneObject> miniRewardsRoot;
  Ref<SceneObject> additionalPackRoot;
  std::string additionalPackTemplate = "shop/Element-AdditionalPack";
  std::string careerPackTemplate = "shop/Element-CareerPack";
  int32_t miniRewardItemsStart = 1;
  int32_t miniRewardItemsCount = 3;
  int32_t miniRewardItemsCountSmallTile = 1;
  bool miniRewardItemsShowVip = true;
  Ref<UiRect> tileRect;
  bool setupGoldFontSize = false;
  Ref<SceneObject> cogsRoot;
  Ref<UiText> cogsText;
  bool showCogs = true;
  bool showAllRewards = false;

  Inject<RewardsManager> rewardsManager{this};
  Inject<SpriteManager> spriteManager{this};
  Inject<UIAssetManager> uiAssetManager{this};

  int32_t MiniRewardItemsCount() const { return miniRewardItemsCount; }
  // The placement that drew the first prize in the last Init; null when none did.
  PrizePlacementView* UsedPlacement() const { return usedPlacement_.get(); }
  AdditionalPackView* AdditionalPack() const { return additionalPack_.get(); }

  void Init(const Ptr<wire::PurchaseGood>& good);

 private:
  void ShowMain(const Ptr<wire::PurchaseGood>& good, const Ptr<List<Ptr<Object>>>& items);
  void ShowMini(const Ptr<List<Ptr<Object>>>& items);
  void MakeMini(const Ptr<Object>& item);
  void ShowAdditionalPack(const Ptr<wire::PurchaseGood>& good, const Ptr<Object>& item);

  Ref<PrizePlacementView> usedPlacement_;
  Ref<AdditionalPackView> additionalPack_;
};

// Every prize of a good, big cards for most kinds and small item tiles for blueprints,
// improvers and suspension upgrades, made under root in the order of the display items.
class PurchaseGoodPrizeAllView : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> root;
  std::string bigRewardTemplate = "rewards/Element-Reward";
  int32_t PrizeCountCreated = 0;

  void Init(const Ptr<wire::PurchaseGood>& good);
};
