/*
 * Gathers tile descriptors by category from the product catalogue, the running offers and the
 * player's profile, hands them to the layout, and keeps tabs, badges and background in step with
 * the strip. Requests only set flags: a rebuild is picked up by Update or OnShow, a wanted
 * category by OnShow. A rebuild collects the descriptors at once but fills the strip a frame later
 * in a routine, where a generation number lets a newer run end an older one. Tabs and strip drive
 * each other, so a flag keeps a tab lit by scrolling from gliding the strip back.
 */
#include "shop/screens/shop_scroll_screen.h"
#include "rewards/race_pass/race_pass_helper.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/log.h"
#include "engine/runtime/data_map.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/gifts/gifts_manager.h"
#include "rewards/vip/vip_progress_bar_controller.h"
#include "services/video_offers_manager.h"
#include "shop/funds/product_manager.h"
#include "shop/funds/subscriptions_manager.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/goods/shop_scroll_notify_utility.h"
#include "shop/goods/shop_scroll_utility.h"
#include "shop/offers/car_offer_tiles.h"
#include "shop/offers/upgrade_offer_tiles.h"
#include "shop/products/shop_scroll_lootboxes.h"
#include "shop/products/shop_scroll_prize_box.h"
#include "shop/products/shop_scroll_product_tiles.h"
#include "shop/products/shop_scroll_race_pass.h"
#include "shop/products/shop_scroll_subscriptions.h"
#include "ui/screens/ui_manager.h"
#include "wire/OfferType.h"
#include "wire/PrizeBoxType.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseProducts.h"
#include "wire/SpecialOffer.h"
#include "wire/UniqueGoodType.h"

REFLECT(ShopScrollScreen, PlanimatedScreen, FIELD(layout), OPTIONAL(vipProgressBarController),
        FIELD(goldForAdTileTemplate), FIELD(consumableForAdTileTemplate), FIELD(surveyTileTemplate),
        FIELD(careerOfferTileTemplate), FIELD(driftOfferTileTemplate),
        FIELD(driftUpgradeOfferTileTemplate), FIELD(blueprintOfferTileTemplate), FIELD(background),
        FIELD(backgroundColorBlendSpeed), FIELD(categoryInfos), FIELD(defaultTileSize),
        FIELD(productInfos));

namespace {

// Packs the channels with red in the top byte and alpha in the lowest, the order FromColor
// unpacks. Values outside 0 to 1 are clamped first, so no channel can spill into its neighbour.
// 0.5 becomes 127.5, which rounds to 128.
UiColor ToColor(glm::vec4 c) {
  auto channel = [](float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return UiColor{channel(c.r) << 24 | channel(c.g) << 16 | channel(c.b) << 8 | channel(c.a)};
}

// The inverse of ToColor up to rounding: a channel packed from 0.5 comes back as 128 / 255, about
// 0.502.
glm::vec4 FromColor(UiColor c) {
  const uint32_t v = c.rgba;
  return glm::vec4((v >> 24 & 0xFF) / 255.0f, (v >> 16 & 0xFF) / 255.0f, (v >> 8 & 0xFF) / 255.0f,
                   (v & 0xFF) / 255.0f);
}

}  // namespace

// Only the template's five values are read here. The references to the tab's objects stay unset
// until OnAwake finds them by the `Tab` path.
bool ShopScrollScreen::CategoryInfo::ParseData(const DataNode& node, CategoryInfo& out,
                                               ParseContext& ctx) {
  return ParseMap(node, "a category: {Name, Type, LocalizedName, Tab, BackgroundColor}", ctx,
                  {MapField("Name", out.Name), MapField("Type", out.Type),
                   MapField("LocalizedName", out.LocalizedName), MapField("Tab", out.Tab),
                   MapField("BackgroundColor", out.BackgroundColor)});
}

bool ShopScrollScreen::ProductInfo::ParseData(const DataNode& node, ProductInfo& out,
                                              ParseContext& ctx) {
  return ParseMap(node, "a tile size: {Name, TileSize}", ctx,
                  {MapField("Name", out.Name), MapField("TileSize", out.TileSize)});
}

// ---- requests ----

void ShopScrollScreen::RequestOpenCategory(CategoryType category) {
  // Only records the wish; the glide happens in OnShow. Clearing openCategoryRequestedToView_
  // keeps OnStart from replacing the asked category with its own choice.
  openCategoryType_ = category;
  openCategoryRequested_ = true;
  openCategoryRequestedToView_ = false;
}

// The first entry of the type wins, and the result is null when the template has none. The pointer
// leads into categoryInfos, so it must not be kept across a change of that vector.
const ShopScrollScreen::CategoryInfo* ShopScrollScreen::FindCategory(CategoryType type) const {
  for (const CategoryInfo& info : categoryInfos)
    if (info.Type == type) return &info;
  return nullptr;
}

// Uses up the pending request even when the template lacks the category, so a wish that cannot be
// met is not tried again on every show. Afterwards OpenCategoryType() answers None.
void ShopScrollScreen::SnapToCategory(CategoryType category) {
  if (const CategoryInfo* info = FindCategory(category)) SnapToCategory(info->Name);
  openCategoryRequested_ = false;
  openCategoryType_ = CategoryType::None;
  openCategoryRequestedToView_ = true;
}

// The index given to the layout counts all elements of the strip, tiles as well as category
// separators, so the search runs over the whole list and picks out the separators by their type. A
// name without a separator leaves the strip where it is.
void ShopScrollScreen::SnapToCategory(const std::string& categoryName) {
  ShopScrollLayout* l = layout.get();
  if (!l) return;
  const auto& elements = l->Elements();
  for (size_t i = 0; i < elements.size(); ++i) {
    auto* separator = dynamic_cast<ShopScrollElementCategory*>(elements[i].get());
    if (separator && separator->ElementName() == categoryName) {
      l->SnapToElement(i, SnapList::SnapAlignment::MinBound);
      return;
    }
  }
}

// Names match exactly, including case: "Subscription" and "subscription" are two entries. A name
// that productInfos lacks gets the default size, so the template needs to list only the
// exceptions.
glm::vec2 ShopScrollScreen::GetTileSize(const std::string& productName) const {
  for (const ProductInfo& info : productInfos)
    if (info.Name == productName) return info.TileSize;
  return defaultTileSize;
}

void ShopScrollScreen::RequestRefresh() {
  layout->RequestRefresh();
}

void ShopScrollScreen::PurchaseSuccess() {
  if (VipProgressBarController* bar = vipProgressBarController.get()) bar->OnPurchaseSuccess();
}

// ---- life cycle ----

void ShopScrollScreen::OnAwake() {
  PlanimatedScreen::OnAwake();
  SceneObject* self = GameObject();
  for (CategoryInfo& info : categoryInfos) {
    // A category with an empty path has no tab by choice and is passed over silently; a path that
    // leads nowhere is logged. Either way the category keeps its place in categoryInfos and still
    // gets its tiles.
    SceneObject* tab = info.Tab.empty() ? nullptr : self->Find(info.Tab);
    if (!tab) {
      if (!info.Tab.empty()) Log::Warning("The shop strip has no tab " + info.Tab);
      continue;
    }
    info.TabRoot = tab;
    info.TabToggle = tab->GetComponent<UiToggle>();
    info.NotificationRoot = tab->Find("Mark");
    if (SceneObject* count = tab->Find("Mark/Label"))
      info.NotificationText = count->GetComponent<UiText>();
    if (UiToggle* toggle = info.TabToggle.get()) {
      // The handler keeps its own copy of the name, so it does not depend on the entry's address
      // in categoryInfos.
      const std::string name = info.Name;
      toggle->changed += {this, [this, name](bool on) { OnTabToggled(name, on); }};
    }
  }
  layout->CategoryPositionChanged += {this, &ShopScrollScreen::OnCategoryPositionChanged};
}

void ShopScrollScreen::OnStart() {
  PlanimatedScreen::OnStart();
  if (VipProgressBarController* bar = vipProgressBarController.get())
    bar->Init(VipProgressBarController::Mode::Interactive);
  // Runs only when nobody asked for a category before the start. The choice is stored as an
  // ordinary request, so OnShow treats it just like one from outside.
  if (openCategoryRequestedToView_) {
    const CategoryType wanted = CategoryRequiredToView();
    if (wanted != CategoryType::None) {
      openCategoryType_ = wanted;
      openCategoryRequestedToView_ = false;
      openCategoryRequested_ = true;
    } else {
      openCategoryType_ = CategoryType::None;
    }
  }
  Rebuild();
}

void ShopScrollScreen::OnShow() {
  PlanimatedScreen::OnShow();
  UpdateNotifications();
  if (VipProgressBarController* bar = vipProgressBarController.get()) bar->OnShow();
  // A rebuild requested while the screen was hidden is started before the refresh and the glide,
  // so both follow the new catalogue's Init.
  if (rebuildRequested_) Rebuild();
  layout->Refresh();
  if (openCategoryRequested_) SnapToCategory(openCategoryType_);
}

void ShopScrollScreen::OnHide() {
  PlanimatedScreen::OnHide();
  if (TopPanel* top = uiManager ? uiManager->GetTopPanel() : nullptr) top->UpdateShopNotification();
}

void ShopScrollScreen::OnClose() {
  PlanimatedScreen::OnClose();
  // Pairs with the subscription made in OnAwake, so the layout no longer calls this screen once it
  // has closed.
  layout->CategoryPositionChanged.RemoveOwner(this);
}

void ShopScrollScreen::Update() {
  // The request is a flag, so several of them between two updates cost one rebuild.
  if (rebuildRequested_) Rebuild();
}

// ---- rebuilding ----

void ShopScrollScreen::Rebuild() {
  // The flag is cleared only after the descriptors are made: a request raised while they are being
  // gathered counts as answered by this rebuild.
  layout->Init(CreateProductInfos());
  rebuildRequested_ = false;
  // Each run carries the number current at its start. If run 1 is still waiting when a second
  // rebuild raises the counter to 2, run 1 wakes, sees 1 against 2 and leaves without building, so
  // the strip is filled once.
  StartRoutine(RebuildRoutine(++rebuildGeneration_));
}

Routine ShopScrollScreen::RebuildRoutine(int32_t generation) {
  ShopScrollLayout* l = layout.get();
  if (!l) co_return;
  l->Clear();
  co_await NextFrame{};
  // The screen may have changed during the wait. This test must come before `l` is used again,
  // since that plain pointer was taken before the wait and does not show whether the layout still
  // exists.
  if (generation != rebuildGeneration_ || !layout) co_return;
  l->Build();
  l->Align();
  // The keys start on the first control of the strip, unless a control of the screen has them.
  if (!SelectedItem || !SelectedItem->ActiveInHierarchy()) {
    // Dropped before the search, so that a strip without a usable control leaves no selection
    // rather than a hidden one.
    SelectedItem = nullptr;
    for (UiSelectable* control : l->root->GameObject()->GetComponentsInChildren<UiSelectable>())
      if (control->Interactable()) {
        SelectedItem = control->GameObject();
        break;
      }
  }
}

ShopScrollProductInfos ShopScrollScreen::CreateProductInfos() {
  ShopScrollProductInfos infos;
  for (CategoryInfo& category : categoryInfos) {
    // Every category gets its entries, even when it ends up empty. Entries are keyed by name: if
    // two categories shared one, the second would clear the first one's tiles and put in its own.
    infos.Categories[category.Name] = ShopScrollCategoryInfo{category.LocalizedName, nullptr};
    auto& list = infos.Products[category.Name];
    list.clear();
    Fill(category.Type, list);
    // A hidden tab stays hidden: the strip never loses what it once showed in one visit.
    if (list.empty()) {
      if (SceneObject* tab = category.TabRoot.get()) tab->SetActive(false);
    }
  }
  return infos;
}

void ShopScrollScreen::Fill(CategoryType type, std::vector<Ptr<ShopScrollProductInfo>>& list) {
  switch (type) {
    case CategoryType::Cash:
      AddCurrency(wire::CurrencyType::CASH, list);
      break;
    case CategoryType::Gold:
      AddCurrency(wire::CurrencyType::GOLD, list);
      break;
    case CategoryType::Prizebox:
      AddPrizeBoxes(list);
      break;
    case CategoryType::Subscription:
      AddSubscriptions(list);
      break;
    case CategoryType::Special:
      // The two video rewards are added without any condition, so this category is never empty and
      // its tab is not hidden by CreateProductInfos.
      list.push_back(New<ShopScrollProductRewardForAd>("ad_reward_consumable",
                                                       consumableForAdTileTemplate,
                                                       GetTileSize("ad_reward_consumable")));
      list.push_back(New<ShopScrollProductRewardForAd>("ad_reward_gold", goldForAdTileTemplate,
                                                       GetTileSize("ad_reward_gold")));
      if (settings && settings->Config() && settings->Config()->PollfishEnabled())
        list.push_back(
            New<ShopScrollProductSurvey>("survey", surveyTileTemplate, GetTileSize("survey")));
      break;
    case CategoryType::Offers:
      AddOffers(list);
      break;
    case CategoryType::None:
      break;
  }
}

void ShopScrollScreen::AddCurrency(wire::CurrencyType currency,
                                   std::vector<Ptr<ShopScrollProductInfo>>& list) {
  if (!productManager) return;
  int32_t index = 0;
  for (const Ptr<InAppProductInfo>& product : productManager->InappProducts()) {
    // HasCurrencyType is asked before the currency is compared, so a product without one lands in
    // neither the cash nor the gold category. Subscriptions and featured products are left out
    // even when their currency matches.
    if (!product || !product->Product || !product->Product->HasCurrencyType() ||
        product->Product->CurrencyType() != currency || product->IsSubscription() ||
        product->IsFeatured())
      continue;
    // The index counts the tiles made, not the products looked at: if only the second and fifth
    // products pass, they get 0 and 1.
    list.push_back(New<ShopScrollProductCurrency>(this, product, index++,
                                                  GetTileSize(product->Product->Id())));
  }
}

void ShopScrollScreen::AddPrizeBoxes(std::vector<Ptr<ShopScrollProductInfo>>& list) {
  if (!settings) return;
  // The crates tile stands in for the whole list of prize boxes; the two are never shown together.
  if (settings->Config() && settings->Config()->UseCrateInsteadPrizeBox()) {
    list.push_back(New<ShopScrollProductLootboxes>());
    return;
  }
  const auto& profile = settings->Profile();
  const Ptr<wire::PurchaseProducts>& products = profile ? profile->PurchaseProducts : nullptr;
  if (!products || !products->HasPrizeBoxes() || !products->PrizeBoxes()) return;
  int32_t index = 0;
  for (const Ptr<wire::PurchasePrizeBox>& box : *products->PrizeBoxes()) {
    if (!box) continue;
    // An empty name marks a kind outside the known enum values. Such a box is skipped before
    // `index++`, so the numbering of the others has no gap.
    if (wire::EnumName(box->Type()).empty()) {
      Log::Warning("The shop strip leaves out the prize box " + box->Id() +
                   ": this game does not know its kind");
      continue;
    }
    // The element stretches the box's tile over itself; the strip gives it the tile's size.
    list.push_back(New<ShopScrollProductPrizeBox>(this, box, index++, GetTileSize("prizebox")));
  }
}

void ShopScrollScreen::AddSubscriptions(std::vector<Ptr<ShopScrollProductInfo>>& list) {
  // The two kinds of subscription exclude each other by support, not by content: where the manager
  // is supported but returns no plans, the gold passes are not shown in their place.
  if (subscriptionsManager && subscriptionsManager->IsSupported()) {
    std::vector<Ptr<InAppProductInfo>> plans =
        subscriptionsManager->GetAllInvestmentSubscriptionProducts();
    if (!plans.empty())
      list.push_back(New<ShopScrollProductSubscriptions>(this, "subscription", std::move(plans),
                                                         GetTileSize("Subscription")));
  } else if (settings && settings->Profile() && productManager) {
    for (Ptr<ShopScrollProductSubscription>& pass : ShopScrollProductSubscription::GoldPasses(
             this, settings->Profile()->IsLifetimeSubBought(),
             [this](wire::SubscriptionSubType type) {
               return productManager->GetSubscriptionInApp(type);
             },
             GetTileSize("subscription")))
      list.push_back(std::move(pass));
  }
  // Independent of the branches above, so the race pass can be the category's only tile. It is
  // added last and needs a pass that is both available and active.
  auto racePass = DependencyInjector::Resolve<RacePass::RacePassHelper>();
  if (racePass && racePass->IsRacePassAvailable() && racePass->IsRacePassActive())
    list.push_back(New<ShopScrollProductRacePass>(GetTileSize("race_pass")));
}

void ShopScrollScreen::AddOffers(std::vector<Ptr<ShopScrollProductInfo>>& list) {
  if (!productManager) return;
  // One tile per running offer of the type, each with the pending offer of that type.
  auto addCarOffers = [&](wire::OfferType type, const char* name, auto pendingOf, auto make) {
    // The number of running offers is taken once and only limits the loop; the offer itself comes
    // from a fresh pendingOf() call each time. With two running offers there are at most two
    // tiles.
    for (size_t i = 0, n = productManager->GetActiveSpecialOffers(type).size(); i < n; ++i) {
      auto pending = pendingOf();
      if (!pending) break;
      // Ends the loop instead of trying the next pass, as the getter takes no index by which
      // another offer could be asked for. The same holds when no offer is pending.
      if (!productManager->GetCarFromCareerOffer(*pending)) {
        Log::Warning(std::string("The shop strip leaves out a ") + name + " tile: its product " +
                     pending->InApp->ServerId() + " gives no car this game knows");
        break;
      }
      list.push_back(make(*pending));
    }
  };
  addCarOffers(
      wire::OfferType::CAREER, "offer_career",
      [this] { return productManager->GetPendingCareerOffer(); },
      [this](const ProductManager::CareerOffer& offer) -> Ptr<ShopScrollProductInfo> {
        return New<ShopScrollProductCareerOffer>(this, "offer_career", careerOfferTileTemplate,
                                                 offer, GetTileSize("offer_career"));
      });
  addCarOffers(
      wire::OfferType::DRIFT, "offer_drift",
      [this] { return productManager->GetPendingDriftCareerOffer(); },
      [this](const ProductManager::DriftCareerOffer& offer) -> Ptr<ShopScrollProductInfo> {
        return New<ShopScrollProductDriftOffer>(this, "offer_drift", driftOfferTileTemplate, offer,
                                                GetTileSize("offer_drift"));
      });
  if (settings) {
    const Settings& s = *settings;
    for (const Ptr<wire::SpecialOffer>& offer : productManager->GetActiveSpecialOffers(
             wire::OfferType::DRIFT_UPGRADE, [&s](const wire::SpecialOffer& o) {
               return UpgradeOffers::IsDriftUpgradeShown(s, o);
             }))
      list.push_back(New<ShopScrollProductDriftOfferUpgrade>(this, "offer_drift_upgrade",
                                                             driftUpgradeOfferTileTemplate, offer,
                                                             GetTileSize("offer_drift_upgrade")));
  }
  // Unlike the main shop, this strip shows every active blueprint offer.
  for (const Ptr<wire::SpecialOffer>& offer :
       productManager->GetActiveSpecialOffers(wire::OfferType::BLUEPRINT))
    list.push_back(New<ShopScrollProductBlueprint>(this, "offer_blueprint",
                                                   blueprintOfferTileTemplate, offer,
                                                   GetTileSize("offer_blueprint")));
  for (const Ptr<InAppProductInfo>& product : productManager->InappProducts()) {
    if (!product || product->UniqueGoodType() != wire::UniqueGoodType::ACCESS_ALL_LICENSES)
      continue;
    if (settings && ShopScrollUtility::IsUnlockAvailable(*settings, product.get()))
      list.push_back(New<ShopScrollProductAllLicense>(this, "all_license", product,
                                                      GetTileSize("all_license")));
    // Stands outside the availability test: the first product of this kind decides alone, so there
    // is at most one licence tile, and none if that product's unlock is not available.
    break;
  }
}

// ---- badges and the current category ----

ShopScrollScreen::CategoryType ShopScrollScreen::CategoryRequiredToView() {
  // The order of the tests is the priority: offers, then videos, then crates. With both a new
  // video offer and new crates the answer is Special. Without settings nothing can be judged and
  // the answer is None.
  if (!settings) return CategoryType::None;
  if (ShopScrollUtility::CheckSpecialOfferCategoryForView(*settings)) return CategoryType::Offers;
  if (videoOffersManager && ShopScrollUtility::CheckVideoOfferCategoryForView(*videoOffersManager))
    return CategoryType::Special;
  if (giftsManager && ShopScrollNotifyUtility::IsCratesRequiredToView(*settings, *giftsManager))
    return CategoryType::Prizebox;
  return CategoryType::None;
}

void ShopScrollScreen::UpdateNotifications() {
  // The count has three meanings. A negative one shows the bare mark and leaves its text alone,
  // zero hides the mark even when `shown` is true, and a positive one is also written as a number.
  // Offers pass -1 and so get a mark without a count; prize boxes pass 1 or 0, giving "1" or no
  // mark.
  auto badge = [this](CategoryType type, bool shown, int32_t count) {
    const CategoryInfo* info = FindCategory(type);
    // A tab hidden for an empty category is left alone.
    if (!info || !info->TabRoot || !info->TabRoot->ActiveSelf()) return;
    if (SceneObject* mark = info->NotificationRoot.get()) mark->SetActive(shown && count != 0);
    if (UiText* text = info->NotificationText.get(); text && count > 0)
      text->SetText(std::to_string(count));
  };
  if (settings) {
    const bool offers = ShopScrollUtility::CheckSpecialOfferCategoryForView(*settings);
    badge(CategoryType::Offers, offers, -1);
    if (giftsManager)
      badge(CategoryType::Prizebox, true,
            ShopScrollNotifyUtility::IsCratesRequiredToView(*settings, *giftsManager) ? 1 : 0);
  }
  if (videoOffersManager)
    badge(CategoryType::Special,
          ShopScrollUtility::CheckVideoOfferCategoryForView(*videoOffersManager), -1);
  if (TopPanel* top = uiManager ? uiManager->GetTopPanel() : nullptr) top->UpdateShopNotification();
}

void ShopScrollScreen::OnTabToggled(const std::string& name, bool on) {
  // Switching a tab off is ignored; only the one switched on moves the strip. The flag starts
  // false, so toggles that change before the strip has reported its first position cause no glide.
  if (on && enableTabToggleSnapTo_) SnapToCategory(name);
}

void ShopScrollScreen::OnCategoryPositionChanged(const std::string& category) {
  // Lowered around SetIsOn so that OnTabToggled ignores a change raised by it. Otherwise merely
  // scrolling into a category would pull the strip to that category's start.
  enableTabToggleSnapTo_ = false;
  for (const CategoryInfo& info : categoryInfos) {
    if (info.Name != category) continue;
    if (UiToggle* toggle = info.TabToggle.get()) toggle->SetIsOn(true);
    if (background)
      StartRoutine(
          BlendBackground(info.BackgroundColor, backgroundColorBlendSpeed, ++blendGeneration_));
    break;
  }
  enableTabToggleSnapTo_ = true;
}

// Moves the colour in a straight line through the four channels at a steady speed. From opaque
// black to opaque white the distance is the root of 3, about 1.73, so a speed of 1 takes about
// 1.73 seconds. The speed must be positive for the colour to arrive. The target is passed by value
// because the routine outlives the call that starts it.
Routine ShopScrollScreen::BlendBackground(glm::vec4 target, float speed, int32_t generation) {
  // The colour is followed in floats: a graphic keeps 8 bits a channel, and small steps
  // rounded back each frame would never arrive.
  UiGraphic* graphic = background.get();
  if (!graphic) co_return;
  glm::vec4 current = FromColor(graphic->Color());
  // The graphic is fetched again after every wait, as it may have gone meanwhile. A newer blend
  // raises the counter, which ends this one, and starts from the colour reached so far.
  while (generation == blendGeneration_ && (graphic = background.get())) {
    const glm::vec4 delta = target - current;
    const float distanceSquared = glm::dot(delta, delta);
    if (distanceSquared < 1e-10f) co_return;
    const float distance = std::sqrt(distanceSquared);
    const float step = speed * static_cast<float>(Time::deltaTime());
    // With 0.5 left to go and a step of 0.1, the colour moves by a fifth of the difference. A step
    // that would reach or pass the target lands exactly on it, so a long frame cannot overshoot,
    // and the next pass finds no distance left and ends.
    current = step >= distance ? target : current + delta * (step / distance);
    graphic->SetColor(ToColor(current));
    co_await NextFrame{};
  }
}
