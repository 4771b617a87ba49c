// The prize part of a goods view: the main display (the good's picture, or the first prize
// as a big icon with its amount, or a reward card for kinds without one), the additional pack
// beside it and the row of small reward tiles for the rest. Components on objects of a
// template. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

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
  Ref<UiPicture> mainImage;        // the good's own picture, or the first prize's big icon
  Ref<SceneObject> mainPlacement;  // a reward card for a first prize without a big icon
  Ref<PurchaseGoodPrizeMainInfoView> mainInfoView;
  Ref<SceneObject> miniRewardsRoot;
  Ref<SceneObject> additionalPackRoot;
  Ref<UiPicture> additionalPackImage;
  Ref<UiText> additionalPackText;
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
  // The small reward tiles made by the last Init.
  int32_t MiniRewardsMade() const { return miniRewardsMade_; }

  void Init(const Ptr<wire::PurchaseGood>& good);

 private:
  void ShowMain(const Ptr<wire::PurchaseGood>& good, const Ptr<List<Ptr<Object>>>& items);
  void ShowMini(const Ptr<List<Ptr<Object>>>& items);
  void MakeMini(const Ptr<Object>& item);
  void ShowAdditionalPack(const Ptr<Object>& item);
  bool DrawBigIcon(const Ptr<Object>& item);

  int32_t miniRewardsMade_ = 0;
};
