// Reward views: one display item (a wire prize entry or a view wrapper) drawn inside a reward
// element. AbstractRewardController routes the item to the drawing step of its kind; the big
// view is a card with three panels (car, items, currency) and the animation states IDLE,
// PRESENTATION and CLAIM; the mini view is a small tile. RewardsManager makes either view from
// its element ("Element-Reward", "Element-RewardMini") under a parent.
//
//   auto* view = rewards->SpawnReward<BigRewardController>(prize, row);
//   view->AnimateAwardState(BigRewardController::RewardState::PRESENTATION, {});
//
// A view is made fresh for every reward: drawing only switches panels on. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/cars.h"
#include "rewards/prizes/prize_extention.h"
#include "wire/wire_fwd.h"

class Planimator;
class PrizeBoxManager;
class RewardPrize;
class Settings;
class SpriteManager;
class UIAssetManager;
class UiPicture;
class UiSprite;
class UiText;
namespace PrizeViewWrappers {
class PrizeFunds;
class PrizePremiumFunds;
class PrizeRandomCar;
class PrizeVipPoints;
class PrizeVipStatusHours;
class PrizeCarClassTier;
class SeasonPoint;
class PrizeUpgrade;
class PrizeEventTicket;
}  // namespace PrizeViewWrappers

class AbstractRewardController : public Component {
  REFLECTED;

 public:
  // The picture of a plain prize (an icon-font glyph): what a card shows for a kind, car or
  // item this client does not know.
  static constexpr const char* GenericPrizePicture = "gift";
  Inject<Settings> settings{this};
  Inject<UIAssetManager> uiAssetManager{this};
  Inject<SpriteManager> spriteManager{this};
  Inject<PrizeBoxManager> prizeBoxManager{this};

  // Draws the display item; the count reaches only a blueprint. An item of a kind without a
  // view (decals, for one) changes nothing.
  virtual void SetAward(const Ptr<Object>& item, int32_t count);

  // The label key of a booster's kind; empty for a kind without one.
  static std::string GetCarBoosterLabel(const wire::PrizeCarBooster& booster);

 protected:
  virtual void SetFunds(const PrizeViewWrappers::PrizeFunds& funds) = 0;
  virtual void SetPremiumFunds(const PrizeViewWrappers::PrizePremiumFunds& funds) = 0;
  virtual void SetCar(const wire::PrizeCar& car) = 0;
  virtual void SetRandomCar(const PrizeViewWrappers::PrizeRandomCar& car) = 0;
  virtual void SetConsumable(const wire::PrizeConsumable& consumable) = 0;
  virtual void SetWildCard(const wire::WildCard& card) = 0;
  virtual void SetCoupon(const wire::PrizeCoupon& coupon) = 0;
  virtual void SetUpgradeBlueprint(const wire::UpgradeBlueprint& blueprint, int32_t count) = 0;
  virtual void SetBlueprintImprover(const wire::UpgradeBlueprintImprover& improver) = 0;
  virtual void SetCarBooster(const wire::PrizeCarBooster& booster) = 0;
  virtual void SetPrizeBox(const wire::PrizePrizeBox& box) = 0;
  virtual void SetVipPoints(const PrizeViewWrappers::PrizeVipPoints& points) = 0;
  virtual void SetVipStatusHours(const PrizeViewWrappers::PrizeVipStatusHours& hours) = 0;
  virtual void SetCarClassTier(const PrizeViewWrappers::PrizeCarClassTier& tier) = 0;
  virtual void SetSeasonPoint(const PrizeViewWrappers::SeasonPoint& points) = 0;
  virtual void SetRealPrize() = 0;
  virtual void SetSuspensionUpgrade(const wire::SuspensionTuningUpgrade& upgrade) = 0;
  virtual void SetPrizeUpgrade(const PrizeViewWrappers::PrizeUpgrade& upgrade) = 0;
  virtual void SetPrizeEventTicket(const PrizeViewWrappers::PrizeEventTicket& ticket) = 0;
  // An item this client cannot draw (a kind, car or item it does not know): a view that can
  // show a plain prize with its amount does so. Logged once per unknown thing by the caller.
  virtual void SetGenericPrize(int32_t /*amount*/) {}

  // Logs one line the first time `what` is met in this run; later calls are quiet.
  static void LogUnknownOnce(const std::string& what);

  // Helpers of the drawing steps.
  static void Write(const Ref<UiText>& label, const std::string& text);
  static void Show(const Ref<UiText>& label, bool shown);
  static void Show(const Ref<UiPicture>& picture, bool shown);
  static void Show(const Ref<SceneObject>& object, bool shown);
  static void Draw(const Ref<UiPicture>& picture, const Ptr<UiSprite>& sprite);
  // "x3": a whole number without grouping.
  static std::string Times(int32_t count);
  static std::string Cash(int32_t amount);
  static std::string Gold(int32_t amount);
  // The catalogue car of a car prize; null when the catalogue lacks it.
  Ptr<Cars::Car> CatalogueCar(int32_t carId) const;
};

// The views that draw the item prizes (wild cards, blueprints, improvers, boosters, suspension
// upgrades, grouped upgrades and event tickets) as the item's own icon, its name and a count,
// and the currencies (cash, gold, season points) as their icon and amount. Which icon, name,
// count, description and amount text each kind has is written here once; a view says only how
// it shows them, and may still draw a kind in its own way.
class IconRewardController : public AbstractRewardController {
  REFLECTED;

 protected:
  // One item prize: its icon (null when this client has none for it), the text key of its
  // name, its count and a description (empty for none).
  virtual void SetInventoryItemsReward(const Ptr<UiSprite>& icon, const std::string& nameKey,
                                       int32_t count, const std::string& description) = 0;
  // One currency prize: its icon (null when this client has none for it) and its amount as the
  // cards write it ("$1,200", "G50", the season points' icon and the count).
  virtual void ShowCurrency(const Ptr<UiSprite>& icon, const std::string& amount) = 0;

  void SetFunds(const PrizeViewWrappers::PrizeFunds& funds) override;
  void SetPremiumFunds(const PrizeViewWrappers::PrizePremiumFunds& funds) override;
  void SetSeasonPoint(const PrizeViewWrappers::SeasonPoint& points) override;
  void SetWildCard(const wire::WildCard& card) override;
  void SetUpgradeBlueprint(const wire::UpgradeBlueprint& blueprint, int32_t count) override;
  void SetBlueprintImprover(const wire::UpgradeBlueprintImprover& improver) override;
  void SetCarBooster(const wire::PrizeCarBooster& booster) override;
  void SetSuspensionUpgrade(const wire::SuspensionTuningUpgrade& upgrade) override;
  void SetPrizeUpgrade(const PrizeViewWrappers::PrizeUpgrade& upgrade) override;
  void SetPrizeEventTicket(const PrizeViewWrappers::PrizeEventTicket& ticket) override;
};

class BigRewardController : public IconRewardController {
  REFLECTED;

 public:
  enum class RewardState : int32_t { IDLE = 1, PRESENTATION = 2, CLAIM = 3 };

  // Set from the element.
  Ref<Planimator> planimator;
  Ref<SceneObject> rewardCarGo, rewardBpWildConsumGo, rewardGoldCreditChestGo;
  Ref<SceneObject> carInfo;
  Ref<UiPicture> carImage, carClassImage;
  Ref<UiText> carRating, carModel, carBrand;
  Ref<UiPicture> stuffImage;
  Ref<UiText> stuffName, stuffCount;
  Ref<UiPicture> prizeImage;
  Ref<UiText> prizeDesc, prizeCount;

  // Plays the state named after the value while the view's object is active; on an inactive
  // object nothing plays and the callback never runs.
  void AnimateAwardState(RewardState state, Callback<> onFinish);
  void UpdateDescription(const std::string& text);
  // The state last asked for; IDLE before any.
  RewardState State() const { return state_; }

 protected:
  void Awake() override;
  void SetCar(const wire::PrizeCar& car) override;
  void SetRandomCar(const PrizeViewWrappers::PrizeRandomCar& car) override;
  void SetConsumable(const wire::PrizeConsumable& consumable) override;
  void SetCoupon(const wire::PrizeCoupon& coupon) override;
  void SetUpgradeBlueprint(const wire::UpgradeBlueprint& blueprint, int32_t count) override;
  void SetPrizeBox(const wire::PrizePrizeBox& box) override;
  void SetVipPoints(const PrizeViewWrappers::PrizeVipPoints& points) override;
  void SetVipStatusHours(const PrizeViewWrappers::PrizeVipStatusHours& hours) override;
  void SetCarClassTier(const PrizeViewWrappers::PrizeCarClassTier& tier) override;
  void SetRealPrize() override {}
  void SetPrizeUpgrade(const PrizeViewWrappers::PrizeUpgrade& upgrade) override;
  void SetPrizeEventTicket(const PrizeViewWrappers::PrizeEventTicket& ticket) override;
  void SetGenericPrize(int32_t amount) override;

 private:
  // A blueprint for one car: its small tile under this view; false for any other blueprint.
  bool SpawnCarBlueprintTile(const wire::UpgradeBlueprint& blueprint);
  void SetInventoryItemsReward(const Ptr<UiSprite>& icon, const std::string& nameKey, int32_t count,
                               const std::string& description) override;
  void ShowCurrency(const Ptr<UiSprite>& picture, const std::string& amount) override;
  void ShowDescriptionBand();
  RewardState state_ = RewardState::IDLE;
};

class MiniRewardController : public IconRewardController {
  REFLECTED;

 public:
  // Set from the element.
  Ref<UiPicture> image;
  Ref<UiText> moneyOrBrand, countOrModel, cprText;
  // The strip behind countOrModel, shown only while it has something to say.
  Ref<SceneObject> countBand;
  bool hideCarModel = false;

  bool AlwaysDisplayAmount() const { return alwaysDisplayAmount_; }
  void SetAlwaysDisplayAmount(bool value) { alwaysDisplayAmount_ = value; }

  void SetAward(const Ptr<Object>& item, int32_t count) override;

 protected:
  void SetCar(const wire::PrizeCar& car) override;
  void SetRandomCar(const PrizeViewWrappers::PrizeRandomCar& car) override;
  void SetConsumable(const wire::PrizeConsumable& consumable) override;
  void SetCoupon(const wire::PrizeCoupon& coupon) override;
  void SetPrizeBox(const wire::PrizePrizeBox& box) override;
  void SetVipPoints(const PrizeViewWrappers::PrizeVipPoints& points) override;
  void SetVipStatusHours(const PrizeViewWrappers::PrizeVipStatusHours& hours) override;
  void SetCarClassTier(const PrizeViewWrappers::PrizeCarClassTier&) override {}
  void SetRealPrize() override;
  void SetGenericPrize(int32_t amount) override;

 private:
  void SetInventoryItemsReward(const Ptr<UiSprite>& icon, const std::string& nameKey, int32_t count,
                               const std::string& description) override;
  void ShowCurrency(const Ptr<UiSprite>& icon, const std::string& amount) override;
  bool alwaysDisplayAmount_ = false;
};

// Makes reward views from their elements. A service without state.
class RewardsManager : public Object {
  REFLECTED;

 public:
  static constexpr const char* BigElement = "Element-Reward";
  static constexpr const char* MiniElement = "Element-RewardMini";
  // The big view drawn small, three across a narrow page, its captions at the smallest text.
  static constexpr const char* CompactElement = "Element-RewardCompact";
  // The small view laid along a standings row: picture and amount side by side, row high.
  static constexpr const char* RowElement = "Element-RewardRow";

  // The view made for the display item under the parent; null when T is neither view.
  template <class T>
  T* SpawnReward(const Ptr<Object>& item, SceneObject* parent) {
    return dynamic_cast<T*>(SpawnRewardController(ElementOf<T>(), item, parent));
  }
  template <class T>
  T* SpawnReward(const Ptr<RewardPrize>& reward, SceneObject* parent);
  // The view of the prize's first display item; null when it has none.
  template <class T>
  T* SpawnReward(const Ptr<wire::Prize>& prize, SceneObject* parent,
                 const PrizeExtention::ExtractPrizeConfig* config) {
    PrizeExtention::DisplayItems items = PrizeExtention::ExtractPrizes(prize, config);
    if (!items || items->empty()) return nullptr;
    return SpawnReward<T>((*items)[0], parent);
  }
  template <class T>
  std::vector<T*> SpawnRewards(const PrizeExtention::DisplayItems& items, SceneObject* parent) {
    std::vector<T*> views;
    if (!items) return views;
    for (const Ptr<Object>& item : *items) views.push_back(SpawnReward<T>(item, parent));
    return views;
  }
  template <class T>
  std::vector<T*> SpawnRewards(const Ptr<wire::Prize>& prize, SceneObject* parent,
                               const PrizeExtention::ExtractPrizeConfig* config) {
    return SpawnRewards<T>(PrizeExtention::ExtractPrizes(prize, config), parent);
  }
  // The big view of one display item drawn from the compact element; null when none is made.
  BigRewardController* SpawnCompactReward(const Ptr<Object>& item, SceneObject* parent);
  // Big views of the prize's display items, drawn from the compact element.
  std::vector<BigRewardController*> SpawnCompactRewards(
      const Ptr<wire::Prize>& prize, SceneObject* parent,
      const PrizeExtention::ExtractPrizeConfig* config);
  // Small views drawn from the row element, for a display item or a prize's display items.
  MiniRewardController* SpawnRowReward(const Ptr<Object>& item, SceneObject* parent);
  std::vector<MiniRewardController*> SpawnRowRewards(
      const Ptr<wire::Prize>& prize, SceneObject* parent,
      const PrizeExtention::ExtractPrizeConfig* config);
  template <class T>
  std::vector<T*> SpawnRewards(const Ptr<wire::CrewMechanicQueryCarDisassembleResponse>& response,
                               SceneObject* parent, bool groupPrizes) {
    return SpawnRewards<T>(PrizeExtention::ExtractPrizes(response, groupPrizes), parent);
  }

  // What a career or drift offer's product gives besides its car: the display items of its
  // prize and its VIP points; empty without a product.
  std::vector<Ptr<Object>> ToCareerOfferBonusReward(
      const Ptr<wire::PurchaseProduct>& product) const;

 private:
  template <class T>
  static const char* ElementOf() {
    if constexpr (std::is_same_v<T, MiniRewardController>) return MiniElement;
    if constexpr (std::is_same_v<T, BigRewardController>) return BigElement;
    return nullptr;
  }
  AbstractRewardController* SpawnRewardController(const char* element, const Ptr<Object>& item,
                                                  SceneObject* parent);
  Ptr<Object> ItemOf(const Ptr<RewardPrize>& reward) const;
};

template <class T>
T* RewardsManager::SpawnReward(const Ptr<RewardPrize>& reward, SceneObject* parent) {
  return SpawnReward<T>(ItemOf(reward), parent);
}
