/*
 * Draws the prizes of a good on its shop view: main prize, amount label, second prize, row of mini
 * rewards and the rank the good adds. PurchaseGoodPrizeView hides everything, unpacks the good's
 * prizes once for the main part and once for the mini row, and then shows only the parts that have
 * something to draw. The main prize goes to the good's picture or to a PrizePlacementView, and its
 * label to PurchaseGoodPrizeMainInfoView. PurchaseGoodPrizeAllView is separate and lays out every
 * prize of a good as a tile or a big reward card. Both start from Init, which has to run again for
 * each new good.
 */
#include "shop/views/purchase_good_prize_view.h"

#include <algorithm>
#include <cmath>

#include "core/extensions/base_types_extensions.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prize_boxes/prize_box_manager.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/views/reward_views.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/goods/shop_scroll_prize_utility.h"
#include "shop/views/prize_placement_views.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/ui_extensions.h"
#include "upgrades/cards/inventory_item_tile.h"
#include "upgrades/cards/small_item_tiles.h"
#include "upgrades/cards/suspension_upgrade_tiles.h"
#include "upgrades/model/upgrade_parameters.h"
#include "wire/CurrencyType.h"
#include "wire/GoodPromo.h"
#include "wire/InventoryItem.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/PrizePrizeBox.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UniqueGoodType.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/codec.h"

REFLECT(PurchaseGoodPrizeMainInfoView, Component, FIELD(infoRoot), FIELD(infoText),
        FIELD(infoOldRoot), FIELD(infoOldText));
REFLECT(PurchaseGoodPrizeView, Component, FIELD(mainImage), FIELD(mainPlacement),
        FIELD(singlePlacement), FIELD(mainInfoView), FIELD(miniRewardsRoot),
        FIELD(additionalPackRoot), FIELD(additionalPackTemplate), FIELD(careerPackTemplate),
        FIELD(miniRewardItemsStart), FIELD(miniRewardItemsCount),
        FIELD(miniRewardItemsCountSmallTile), FIELD(miniRewardItemsShowVip), FIELD(tileRect),
        FIELD(setupGoldFontSize), FIELD(cogsRoot), FIELD(cogsText), FIELD(showCogs),
        FIELD(showAllRewards));
REFLECT(PurchaseGoodPrizeAllView, Component, FIELD(root), FIELD(bigRewardTemplate));

using namespace PrizeViewWrappers;

namespace {

void SetActive(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->SetActive(on);
}

// The promotion's prize before it was raised, when it is running.
const wire::Prize* OriginalPrize(const wire::PurchaseGood* good) {
  // One null result covers a missing good, a good without a promotion and a promotion that is not
  // active, so the label code needs a single test before it shows an old amount.
  const wire::GoodPromo* promo = good ? good->Promo().get() : nullptr;
  return promo && promo->Active() ? promo->OriginalPrize().get() : nullptr;
}

// A server colour (red in the lowest byte) as an opaque colour.
UiColor ToUiColor(int32_t color) {
  const glm::vec4 c = BaseTypesExtensions::IntToColor(color);
  // Clamping keeps each channel within one byte, so it cannot spill into its neighbour when
  // shifted. Channels of 1, 0.5 and 0 become 255, 128 and 0, which packs to 0xFF8000FF; the last
  // byte is fixed, so the alpha of the input is dropped.
  auto byte = [](float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
  };
  return UiColor(byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | 0xFFu);
}

}  // namespace

// ---- main info ----

void PurchaseGoodPrizeMainInfoView::Init(const Ptr<wire::PurchaseGood>& good) {
  // The good is kept because SetAward reads its promotion for the old amount. Both labels start
  // hidden, and SetAward only ever switches them on, so a prize type without a label stays blank.
  purchaseGood_ = good;
  SetActive(infoRoot, false);
  SetActive(infoOldRoot, false);
}

void PurchaseGoodPrizeMainInfoView::SetFontSize(float size) {
  if (UiText* text = infoText.get()) text->size = size;
}

void PurchaseGoodPrizeMainInfoView::SetAward(const Ptr<Object>& item) {
  UiText* text = infoText.get();
  if (!text || !item) return;
  const wire::Prize* original = OriginalPrize(purchaseGood_.get());
  // Shows the current amount and, when the promotion's original prize held the same currency, the
  // old one beside it. With funds raised from 5000 to 8000 the main label reads 8000 and the old
  // one 5000; if the original had no funds, the old label stays hidden.
  auto show = [&](int32_t amount, wire::CurrencyType currency, bool hasOld, int32_t old) {
    SetActive(infoRoot, true);
    UIExtensions::ShowSingleCurrency(*text, amount, currency, true);
    if (!hasOld) return;
    SetActive(infoOldRoot, true);
    if (UiText* oldText = infoOldText.get())
      UIExtensions::ShowSingleCurrency(*oldText, old, currency, true);
  };
  if (auto funds = Cast<PrizeFunds>(item)) {
    show(funds->Amount, wire::CurrencyType::CASH, original && original->HasFunds(),
         original ? original->Funds() : 0);
  } else if (auto premium = Cast<PrizePremiumFunds>(item)) {
    show(premium->Amount, wire::CurrencyType::GOLD, original && original->HasPremiumFunds(),
         original ? original->PremiumFunds() : 0);
  } else if (auto box = Cast<wire::PrizePrizeBox>(item)) {
    // Boxes get a name and an amount but no old value, even during a promotion. If the box manager
    // cannot be resolved the name is empty and only the amount, such as "x2", is left.
    SetActive(infoRoot, true);
    auto boxes = DependencyInjector::Resolve<PrizeBoxManager>();
    text->SetText(Format("{0} x{1}", boxes ? boxes->GetPrizeBoxLabelLocalized(box->Type()) : "",
                         box->Amount()));
  }
}

// ---- prize view ----

void PurchaseGoodPrizeView::Init(const Ptr<wire::PurchaseGood>& good) {
  // Everything is cleared and hidden before the good is looked at, so a null good, or one without
  // main prizes, leaves an empty view and not the parts of the previous good. The two pointers are
  // reset as they refer to views chosen for that earlier good.
  usedPlacement_ = nullptr;
  additionalPack_ = nullptr;
  for (PrizePlacementView* placement : {mainPlacement.get(), singlePlacement.get()})
    if (placement) {
      placement->Init(good);
      placement->GameObject()->SetActive(false);
    }
  SetActive(miniRewardsRoot, false);
  SetActive(additionalPackRoot, false);
  SetActive(cogsRoot, false);
  if (UiPicture* image = mainImage.get()) image->GameObject()->SetActive(false);
  if (PurchaseGoodPrizeMainInfoView* info = mainInfoView.get()) info->Init(good);
  if (!good) return;
  auto main =
      ShopScrollPrizeUtility::UnpackPrizes(good, ShopScrollPrizeUtility::GroupingMainRewards);
  // Without main prizes the method ends here, so neither the mini rewards nor the rank gain is
  // drawn, even if the good has mini rewards.
  if (!main || main->empty()) return;
  auto mini =
      ShopScrollPrizeUtility::UnpackPrizes(good, ShopScrollPrizeUtility::GroupingMiniRewards);
  // ShowMain draws the first item of its list, so VIP points are taken out to keep them from
  // standing as the main prize. If nothing else remains, the full list is used only when the good
  // has a picture to show in their place.
  auto withoutVip = New<List<Ptr<Object>>>();
  for (const Ptr<Object>& item : *main)
    if (!Cast<PrizeVipPoints>(item)) withoutVip->Add(item);
  if (!withoutVip->empty())
    ShowMain(good, withoutVip);
  else if (!good->Image().empty())
    ShowMain(good, main);
  if (mini && !mini->empty()) {
    bool vipOnly = false;
    if (!showAllRewards) {
      const bool hasVip = std::any_of(mini->begin(), mini->end(),
                                      [](const Ptr<Object>& i) { return Cast<PrizeVipPoints>(i); });
      const bool hasCar = std::any_of(mini->begin(), mini->end(),
                                      [](const Ptr<Object>& i) { return Cast<wire::PrizeCar>(i); });
      // With exactly two mini rewards of which one is VIP points, or with any car among them, the
      // row shrinks to the VIP entry alone. VIP points and a coupon show just the VIP points;
      // adding a box to those two brings back the full row. A car without VIP points leaves the
      // row hidden. showAllRewards switches this rule off.
      vipOnly = (mini->size() == 2 && hasVip) || hasCar;
    }
    if (!vipOnly) {
      ShowMini(mini);
    } else if (miniRewardItemsShowVip) {
      for (const Ptr<Object>& item : *mini)
        if (Cast<PrizeVipPoints>(item)) {
          SetActive(miniRewardsRoot, true);
          MakeMini(item);
          break;
        }
    }
  }
  if (showCogs && good->Promo() && good->Promo()->Active() && good->Promo()->ShowCogs()) {
    // What the blueprints add to the rank of the player's current car, and the cars' own ranks.
    Ptr<::PlayerCar> car;
    if (auto settings = DependencyInjector::Resolve<Settings>(); settings && settings->Profile())
      if (const auto& cars = settings->Profile()->PlayerCars) car = cars->CurrentCar();
    // Without a current car the gain is 0, as there is nothing to compare the blueprint with. The
    // result comes back through the gain argument, which starts at 0.
    auto rankGain = [&car](const wire::UpgradeBlueprint& blueprint) {
      int32_t gain = 0;
      if (car) Upgrade::GetAffectionsRelativeCpr(*car, blueprint, gain, true);
      return gain;
    };
    int32_t cogs = 0;
    // Sums over all main prizes, including any left out of ShowMain. Two blueprints adding 12 and
    // 8 and a car ranked 300 give 320, shown as "^320". A car with a negative rank is skipped so
    // it cannot lower the sum, and a total below 1 leaves the label hidden.
    for (const Ptr<Object>& item : *main) {
      if (auto blueprint = Cast<wire::UpgradeBlueprint>(item)) {
        cogs += rankGain(*blueprint);
      } else if (auto upgrade = Cast<PrizeUpgrade>(item); upgrade && upgrade->Blueprint) {
        cogs += rankGain(*upgrade->Blueprint);
      } else if (auto prizeCar = Cast<wire::PrizeCar>(item);
                 prizeCar && prizeCar->PotentialRank() >= 0) {
        cogs += prizeCar->PotentialRank();
      }
    }
    if (cogs >= 1) {
      SetActive(cogsRoot, true);
      if (UiText* text = cogsText.get()) text->SetText(Format("{0}{1}", "^", cogs));
    }
  }
}

void PurchaseGoodPrizeView::ShowMain(const Ptr<wire::PurchaseGood>& good,
                                     const Ptr<List<Ptr<Object>>>& items) {
  // The list must not be empty, since its first item is read at once; Init checks this before both
  // calls. The label is filled before the picture is tried, so it appears whichever way the prize
  // is drawn.
  Ptr<UiSprite> sprite;
  if (!good->Image().empty() && uiAssetManager)
    sprite = uiAssetManager->LoadSprite(good->Image(), true);
  const Ptr<Object>& first = (*items)[0];
  const int32_t n = ShopScrollPrizeUtility::GetItemsCount(first);
  if (PurchaseGoodPrizeMainInfoView* info = mainInfoView.get()) {
    info->SetAward(first);
    if (items->size() == 1 && n == 1 && setupGoldFontSize && Cast<PrizePremiumFunds>(first))
      info->SetFontSize(60);
  }
  // When the good has a loadable picture and the view has a place for it, the picture stands for
  // the whole good: no placement and no additional pack is made. Without mainImage the placement
  // tries the same picture in its own SetAward.
  if (UiPicture* image = mainImage.get(); image && sprite) {
    image->SetPicture(sprite->PictureName());
    image->GameObject()->SetActive(true);
    return;
  }
  // One item counted once goes to the main placement; several items, or one counted more than
  // once, go to the single placement and leave room for the pack. A career offer of the latter
  // kind gets no placement, so its prize is shown by the pack alone.
  PrizePlacementView* placement = nullptr;
  if (items->size() == 1 && n == 1)
    placement = mainPlacement.get();
  else if (good->UniqueGoodType() != wire::UniqueGoodType::CAREER_OFFER)
    placement = singlePlacement.get();
  if (placement) {
    placement->GameObject()->SetActive(true);
    placement->Init(good);
    placement->SetAward(first, 1);
    usedPlacement_ = placement;
  }
  // The pack shows the second item when there is one. A lone item counted twice or more fills the
  // pack with itself, so the view shows it both as main prize and as pack. Items from the third on
  // are not drawn here.
  if (items->size() > 1)
    ShowAdditionalPack(good, (*items)[1]);
  else if (n >= 2)
    ShowAdditionalPack(good, first);
}

void PurchaseGoodPrizeView::ShowAdditionalPack(const Ptr<wire::PurchaseGood>& good,
                                               const Ptr<Object>& item) {
  SceneObject* parent = additionalPackRoot.get();
  if (!parent) return;
  parent->SetActive(true);
  const bool career = good->UniqueGoodType() == wire::UniqueGoodType::CAREER_OFFER;
  const std::string& path = career ? careerPackTemplate : additionalPackTemplate;
  Ptr<Template> t = Resources::LoadTemplate(path);
  if (!t) {
    Log::Error("there is no template " + path);
    return;
  }
  Ptr<SceneObject> made = t->Instantiate(parent);
  auto* pack = made ? made->GetComponent<AdditionalPackView>() : nullptr;
  if (!pack) return;
  // Init clears the count text, so it has to come before SetAward writes the new one. The tint is
  // applied only if the good has a colour, and additionalPack_ is set last, so it stays null
  // whenever the template or its component is missing.
  pack->Init(good);
  pack->SetAward(item, 1);
  if (good->HasColor()) pack->SetColor(ToUiColor(good->Color()));
  additionalPack_ = pack;
}

void PurchaseGoodPrizeView::ShowMini(const Ptr<List<Ptr<Object>>>& items) {
  const int32_t start = miniRewardItemsStart;
  // Narrow tiles use their own item limit: a width of 559 counts as small, 560 does not, and
  // without a tileRect the normal limit applies.
  const bool small = tileRect && tileRect->Size().x < 560;
  const int32_t count = small ? miniRewardItemsCountSmallTile : miniRewardItemsCount;
  // The window is cut to the list: start 1, count 3 and three items give end 3, so items 1 and 2
  // are shown. When start is already past the list, the root stays hidden as Init left it.
  const int32_t end = std::min<int32_t>(start + count, static_cast<int32_t>(items->size()));
  if (start >= end) return;
  SetActive(miniRewardsRoot, true);
  for (int32_t i = start; i < end; ++i) {
    const Ptr<Object>& item = (*items)[i];
    // A skipped VIP entry still uses up its place in the window; the end is not moved to bring in
    // another item.
    if (Cast<PrizeVipPoints>(item) && !miniRewardItemsShowVip) continue;
    MakeMini(item);
  }
}

void PurchaseGoodPrizeView::MakeMini(const Ptr<Object>& item) {
  if (!rewardsManager || !miniRewardsRoot) return;
  if (auto* mini = rewardsManager->SpawnReward<MiniRewardController>(item, miniRewardsRoot.get())) {
    // The flag is set before the award so that it already holds when the prize is drawn. A prize
    // for which no mini view is spawned is left out without a message.
    mini->SetAlwaysDisplayAmount(true);
    mini->SetAward(item, 1);
  }
}

// ---- all prizes ----

void PurchaseGoodPrizeAllView::Init(const Ptr<wire::PurchaseGood>& good) {
  PrizeCountCreated = 0;
  SceneObject* parent = root.get();
  if (!good || !parent) return;
  auto items =
      ShopScrollPrizeUtility::UnpackPrizes(good, ShopScrollPrizeUtility::GroupingBigRewards);
  if (!items) return;
  // This is the number of unpacked prizes, taken before any view exists, so a prize whose template
  // or component is missing is counted too. It stays 0 when there is no good, root or list.
  PrizeCountCreated = static_cast<int32_t>(items->size());
  // Item tiles show the item for the car the goods were listed for.
  auto shop = DependencyInjector::Resolve<ShopScrollManager>();
  // The tiles here use the car id of the listed goods, whereas PrizePlacementView uses the
  // player's current stock car. Without a shop manager or a goods list the id is 0.
  const int32_t carId = shop && shop->PurchaseGoods ? shop->PurchaseGoods->CarId() : 0;
  Ptr<Template> big = Resources::LoadTemplate(bigRewardTemplate);
  for (const Ptr<Object>& item : *items) {
    auto inventory = New<wire::InventoryItem>();
    if (auto blueprint = Cast<wire::UpgradeBlueprint>(item)) {
      // The car id is written to a clone, as the list holds the good's own prize records and those
      // must keep their values. The two branches below do the same for their record types, and
      // each continue keeps the item from also getting a big card.
      auto copy = wire::Clone(*blueprint);
      copy->SetCarId(carId);
      inventory->SetUpgradeBlueprint(copy);
      InventoryItemTile::SpawnSmall(inventory, parent);
      continue;
    }
    if (auto improver = Cast<wire::UpgradeBlueprintImprover>(item)) {
      auto copy = wire::Clone(*improver);
      copy->SetCarId(carId);
      inventory->SetUpgradeBlueprintImprover(copy);
      // Nothing is chosen in a prize list.
      if (auto* tile =
              dynamic_cast<ImproverSmall*>(InventoryItemTile::SpawnSmall(inventory, parent)))
        tile->DisableSelection();
      continue;
    }
    if (auto suspension = Cast<wire::SuspensionTuningUpgrade>(item)) {
      auto copy = wire::Clone(*suspension);
      copy->SetCarId(carId);
      inventory->SetSuspensionTuningUpgrade(copy);
      SuspensionUpgradeTileSmall::SpawnViewOnly(inventory, parent);
      continue;
    }
    // The missing template is handled inside the loop, not before it, because blueprints,
    // improvers and suspension upgrades do not need it and are still drawn. The error is logged
    // once for each prize that does.
    if (!big) {
      Log::Error("there is no template " + bigRewardTemplate);
      continue;
    }
    Ptr<SceneObject> made = big->Instantiate(parent);
    auto* view = made ? made->GetComponent<AbstractRewardController>() : nullptr;
    if (!view) continue;
    if (auto* card = dynamic_cast<BigRewardController*>(view))
      card->AnimateAwardState(BigRewardController::RewardState::IDLE, {});
    view->SetAward(item, 1);
  }
}
