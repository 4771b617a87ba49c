#include "shop/screens/shop_scroll_main_screen.h"
#include "core/injector.h"
#include "rewards/race_pass/race_pass_helper.h"
#include "shop/screens/nitro_tutorial_check.h"

#include "engine/runtime/optional_reference.h"
#include "rewards/vip/vip_progress_bar_controller.h"

#include <cctype>
#include <stdexcept>

#include "core/log.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "events/season_manager.h"
#include "firstrun/informing_screen.h"
#include "lobby/top_panel.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/gifts/gifts_manager.h"
#include "services/analytics/data_science_analytics.h"
#include "services/analytics/funnel_analytics.h"
#include "services/video_offers_manager.h"
#include "shop/funds/product_manager.h"
#include "shop/funds/subscriptions_manager.h"
#include "shop/goods/bundle_offer_screen.h"
#include "shop/goods/emoji_pack_product_tile.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/goods/purchase_good_popup_placement.h"
#include "shop/goods/purchase_goods_storage.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/goods/shop_scroll_notify_utility.h"
#include "shop/goods/shop_scroll_tabs.h"
#include "shop/goods/shop_scroll_utility.h"
#include "shop/invest/invest_offer_helper.h"
#include "shop/invest/invest_offer_views.h"
#include "shop/offers/car_offer_tiles.h"
#include "shop/offers/upgrade_offer_tiles.h"
#include "shop/products/shop_scroll_cogs_offer.h"
#include "shop/products/shop_scroll_garage_parts.h"
#include "shop/products/shop_scroll_lootboxes.h"
#include "shop/products/shop_scroll_prize_box.h"
#include "shop/products/shop_scroll_product_tiles.h"
#include "shop/products/shop_scroll_race_pass.h"
#include "shop/products/shop_scroll_subscriptions.h"
#include "shop/screens/shop_scroll_element_default.h"
#include "shop/screens/shop_scroll_layout.h"
#include "shop/views/purchase_good_view.h"
#include "social/emojis/emoji_settings.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/GoodPopupPlacement.h"
#include "wire/GoodPrice.h"
#include "wire/GoodPrize.h"
#include "wire/GoodShopTabConfig.h"
#include "wire/GoodShopTabsConfig.h"
#include "wire/GoodShopTile.h"
#include "wire/OfferType.h"
#include "wire/Prize.h"
#include "wire/PrizeBoxType.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/PurchaseProducts.h"
#include "wire/SeasonStageInfo.h"
#include "wire/SpecialOffer.h"
#include "wire/UniqueGoodType.h"
#include "wire/VideoOfferType.h"
#include "wire/record.h"

REFLECT(NitroTutorialCheck, Object);
SERVICE(NitroTutorialCheck)
REFLECT(ShopScrollMainScreen, PlanimatedScreen, FIELD(layout), FIELD(tabs), FIELD(viewInfos),
        FIELD(defaultTileTemplate), FIELD(careerOfferTileTemplate), FIELD(driftOfferTileTemplate),
        FIELD(driftUpgradeOfferTileTemplate), FIELD(blueprintOfferTileTemplate),
        FIELD(goldForAdTileTemplate), FIELD(surveyTileTemplate), FIELD(emptyRoot),
        OPTIONAL(vipProgressBarController));
template const TypeInfo& ScreenType<ShopScrollMainScreen>();

namespace {

constexpr const char* kOffers = "offers";
constexpr const char* kSubscriptions = "subscriptions";
constexpr const char* kSpecial = "special";
constexpr const char* kFree = "Free";
constexpr const char* kPrizebox = "prizebox";

// Whether the good is bought (not free) and gives cash, or gold when `premium`.
bool SellsCurrency(const wire::PurchaseGood& good, bool premium) {
  if (good.Price() && good.Price()->Free()) return false;
  if (!good.Prizes()) return false;
  for (const Ptr<wire::GoodPrize>& entry : *good.Prizes()) {
    const Ptr<wire::Prize> prize = entry ? entry->Prize() : nullptr;
    if (prize && (premium ? prize->PremiumFunds() > 0 : prize->Funds() > 0)) return true;
  }
  return false;
}

// The video offer that the gold-for-ad tile of the template sells: the `type` its root's tile
// component is given there (FREE_GOLD, the tile's own default, without one).
wire::VideoOfferType VideoOfferTypeOf(const std::string& tileTemplate) {
  wire::VideoOfferType type = wire::VideoOfferType::FREE_GOLD;
  Ptr<Template> tile = Resources::LoadTemplate(tileTemplate);
  if (!tile) return type;
  for (const Template::ComponentSpec& spec : tile->RootNode().components)
    for (const Template::Assignment& assignment : spec.assignments) {
      if (!assignment.field || assignment.field->name != "type") continue;
      const std::string& value = assignment.value.scalar;
      if (!value.empty() && std::isdigit(static_cast<unsigned char>(value[0])))
        type = static_cast<wire::VideoOfferType>(std::stoi(value));
      else
        wire::EnumFromName(value, type);
    }
  return type;
}

// The strip's element for a requested name: the name itself when the strip has it; for a
// currency category it lacks, the first tab that sells that currency.
std::string ElementToOpen(const ShopScrollLayout& l, const std::string& name) {
  for (const Ref<ShopScrollElement>& element : l.Elements())
    if (element && element->ElementName() == name) return name;
  // The currency categories are not tabs of the strip ("Cashpacks" never is): the strip opens on
  // the first tab that sells the currency, rather than at its start.
  using Category = ShopScrollMainScreen::CategoryType;
  const bool gold = name == EnumName(Category::Goldpack);
  if (!gold && name != EnumName(Category::Cashpacks)) return name;
  std::string category;
  for (const Ref<ShopScrollElement>& element : l.Elements()) {
    if (auto* separator = dynamic_cast<ShopScrollElementCategory*>(element.get()))
      category = separator->ElementName();
    auto* tile = dynamic_cast<ShopScrollElementDefault*>(element.get());
    if (tile && tile->Good && !category.empty() && SellsCurrency(*tile->Good, gold))
      return category;
  }
  return name;
}

}  // namespace

void ShopScrollMainScreen::RequestOpenElement(const std::string& elementName,
                                              SnapList::SnapAlignment alignment,
                                              const std::string& openFromScreen,
                                              Callback<> onFinished) {
  openElementName_ = elementName;
  openAlignment_ = alignment;
  openFromScreen_ = openFromScreen;
  openFinishAction_ = std::move(onFinished);
  openElementRequested_ = true;
  openCategoryRequestedToView_ = false;
}

void ShopScrollMainScreen::RequestOpenCategory(CategoryType category) {
  RequestOpenCategory(std::string(EnumName(category)));
}

void ShopScrollMainScreen::RequestOpenCategory(const std::string& category) {
  RequestOpenElement(category, SnapList::SnapAlignment::MinBound, "");
}

void ShopScrollMainScreen::RequestOpenGood(const std::string& goodId, bool openPopup,
                                           const std::string& openFromScreen) {
  RequestOpenElement(goodId, SnapList::SnapAlignment::Center, openFromScreen,
                     openPopup ? Callback<>{{this, &ShopScrollMainScreen::OpenSnappedGood}}
                               : Callback<>{{this, &ShopScrollMainScreen::ShowPopups}});
}

void ShopScrollMainScreen::OpenSnappedGood() {
  ShopScrollLayout* l = layout.get();
  if (!l || !uiManager) return;
  for (const Ref<ShopScrollElement>& element : l->Elements()) {
    auto* tile = dynamic_cast<ShopScrollElementDefault*>(element.get());
    if (!tile || !tile->Good || tile->ElementName() != openElementNamePrevious_) continue;
    std::string from = openFromScreen_;
    if (from.empty())
      if (ScreenController* active = uiManager->ActiveScreen(); active && active->GameObject())
        from = active->GameObject()->Name();
    if (auto* offer = uiManager->Open<BundleOfferScreen>()) offer->Init(tile->Good, from, {}, true);
    return;
  }
}

void ShopScrollMainScreen::ShowPopups() {
  if (!popupPlacement_)
    popupPlacement_ = New<PurchaseGoodPopupPlacement>(wire::GoodPopupPlacement::STORE);
  popupPlacement_->Show(uiManager.get(), shopScrollManager.get(), {});
}

void ShopScrollMainScreen::RequestRefresh() {
  layout->RequestRefresh();
}

void ShopScrollMainScreen::PurchaseSuccess() {
  IsSomethingPurchased = true;
  if (VipProgressBarController* bar = vipProgressBarController.get()) bar->OnPurchaseSuccess();
}

void ShopScrollMainScreen::DisableScroll() {
  layout->DisableScroll();
}

namespace {

// Whether `chosen` is a control of a strip's tile; if so, the tile's name and the control's path
// within it.
bool KeysOnStrip(SceneObject* chosen, std::string& tileName, std::string& controlPath) {
  ShopScrollElement* tile = chosen ? chosen->GetComponentInParent<ShopScrollElement>() : nullptr;
  if (!tile) return false;
  tileName = tile->ElementName();
  controlPath.clear();
  for (SceneObject* o = chosen; o && o != tile->GameObject(); o = o->Parent())
    controlPath = controlPath.empty() ? o->Name() : o->Name() + "/" + controlPath;
  return true;
}

// The control at `controlPath` in the strip's tile named `tileName`, or another of that tile
// when it is gone or taken (a good that pauses once bought lays its lock over its button); null
// without such a tile. A control that a press reaches comes before one that none does.
SceneObject* ControlOfTile(const ShopScrollLayout* l, const std::string& tileName,
                           const std::string& controlPath, CanvasInputModule* input) {
  if (!l) return nullptr;
  auto takes = [](SceneObject* o) {
    auto* s = o ? o->GetComponent<UiSelectable>() : nullptr;
    return s && s->Interactable() && o->ActiveInHierarchy();
  };
  for (const Ref<ShopScrollElement>& element : l->Elements()) {
    if (!element || element->ElementName() != tileName) continue;
    SceneObject* tile = element->GameObject();
    SceneObject* same = controlPath.empty() ? tile : tile->Find(controlPath);
    std::vector<SceneObject*> candidates;
    if (takes(same)) candidates.push_back(same);
    for (UiSelectable* control : tile->GetComponentsInChildren<UiSelectable>())
      if (takes(control->GameObject())) candidates.push_back(control->GameObject());
    if (candidates.empty()) return nullptr;
    for (SceneObject* candidate : candidates)
      if (!input || input->IsRaycastable(candidate)) return candidate;
    return candidates.front();
  }
  return nullptr;
}

// The first control that a press takes on the strip, from the element named `name` on (a tab's
// separator has none: its first tile's); null when none follows.
SceneObject* FirstControlFrom(const ShopScrollLayout& l, const std::string& name) {
  bool reached = false;
  for (const Ref<ShopScrollElement>& element : l.Elements()) {
    if (!element) continue;
    reached = reached || element->ElementName() == name;
    if (!reached) continue;
    // A tile far from the view may be hidden for now; its controls' own parts must be shown.
    SceneObject* tile = element->GameObject();
    for (UiSelectable* control : tile->GetComponentsInChildren<UiSelectable>(true)) {
      bool shown = control->Interactable();
      for (SceneObject* o = control->GameObject(); shown && o && o != tile; o = o->Parent())
        shown = o->ActiveSelf();
      if (shown) return control->GameObject();
    }
  }
  return nullptr;
}

}  // namespace

// ---- life cycle ----

void ShopScrollMainScreen::OnStart() {
  PlanimatedScreen::OnStart();
  if (shopScrollManager)
    shopScrollManager->PurchaseGoodsUpdated += {this, [this] { rebuildRequested_ = true; }};
  if (VipProgressBarController* bar = vipProgressBarController.get())
    bar->Init(VipProgressBarController::Mode::Interactive);
  if (openCategoryRequestedToView_)
    if (std::optional<std::string> category = CategoryRequiredToView())
      RequestOpenElement(*category, SnapList::SnapAlignment::MinBound, "");
  Rebuild();
}

void ShopScrollMainScreen::OnShow() {
  PlanimatedScreen::OnShow();
  if (DependencyInjector::Resolve<NitroTutorialCheck>()->NitroTutorialAtStage(
          StartingStageForInstallingNitro)) {
    UpgradeFunnelAnalytics::SendUpgradeWindowOpened();
    if (auto* informing = uiManager ? uiManager->Open<InformingScreen>() : nullptr)
      informing->Init(Localize("TutorialBlueprintHeader_1"), Localize("TutorialBlueprintBody_1"),
                      {{this, [this] {
                          UpgradeFunnelAnalytics::SendUpgradeWindowPressed();
                          CloseScreen();
                        }}});
    return;
  }
  layout->CategoryPositionChanged += {this, &ShopScrollMainScreen::OnCategoryPositionChanged};
  // The strip may have reported its category while the screen was coming in.
  if (tabs && !layout->CurrentCategory().empty())
    tabs->OnCategoryPositionChanged(layout->CurrentCategory());
  if (VipProgressBarController* bar = vipProgressBarController.get()) bar->OnShow();
  if (rebuildRequested_ && !PurchaseUnderway()) Rebuild();
  layout->Refresh();
  KeysBackToTheirTile();
  if (!openFinishAction_) ShowPopups();
}

void ShopScrollMainScreen::KeysBackToTheirTile() {
  // Refreshing builds some tiles anew (a car offer's), so the control the keys left for the
  // screen over the shop may be gone: they go back to the same control of the tile built again.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  if (!input || !input->KeysInUse() || keysTile_.empty()) return;
  if (SceneObject* now = input->Selected(); now && now->ActiveInHierarchy()) return;
  if (SceneObject* again = ControlOfTile(layout.get(), keysTile_, keysControl_, input)) {
    SelectedItem = again;
    input->SetSelected(again);
  }
}

void ShopScrollMainScreen::OnHide() {
  layout->CategoryPositionChanged.RemoveOwner(this);
  if (TopPanel* top = uiManager ? uiManager->GetTopPanel() : nullptr) top->UpdateShopNotification();
}

void ShopScrollMainScreen::OnClose() {
  if (shopScrollManager) shopScrollManager->PurchaseGoodsUpdated.RemoveOwner(this);
}

void ShopScrollMainScreen::Update() {
  // The tile the keys were on last: a screen over the shop (a purchase's celebration) takes
  // them away, and the strip built again gives them back to it.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  if (!input || !input->KeysInUse()) {
    keysTile_.clear();
    keysControl_.clear();
  } else if (std::string tile, control; KeysOnStrip(input->Selected(), tile, control)) {
    // A good taken for free pauses once the strip is built again, and its lock comes over the
    // button the keys were given back: they move to a control of the tile that a press reaches.
    SceneObject* chosen = input->Selected();
    if (isReady_ && uiManager->ActiveScreen() == this && uiManager->IsInputEnabled() &&
        InView(chosen) && !input->IsRaycastable(chosen))
      if (SceneObject* other = ControlOfTile(layout.get(), tile, control, input);
          other && other != chosen && input->IsRaycastable(other)) {
        input->SetSelected(other);
        KeysOnStrip(other, tile, control);
      }
    keysTile_ = std::move(tile);
    keysControl_ = std::move(control);
  } else if (SceneObject* chosen = input->Selected();
             chosen && chosen->ActiveInHierarchy() && uiManager->ActiveScreen() == this) {
    // The keys left the strip for the tabs or the top bar: a screen opened from there gives
    // them back to what opened it, not to the tile they were on before.
    keysTile_.clear();
    keysControl_.clear();
  }
  if (rebuildRequested_ && !PurchaseUnderway()) Rebuild();
  FollowSelection();
  if (!isReady_ || !Shown() || !openElementRequested_) return;
  ShopScrollLayout* l = layout.get();
  if (!l) return;
  const std::string name = ElementToOpen(*l, openElementName_);
  Callback<> finish = std::move(openFinishAction_);
  openElementRequested_ = false;
  openElementNamePrevious_ = name;
  openFinishAction_ = {};
  openCategoryRequestedToView_ = true;
  // The screen's own choice follows the strip to the tab or good it opens on, so that the keys'
  // first arrow starts from a tile the player sees, not from one scrolled out of view.
  if (SceneObject* first = FirstControlFrom(*l, name)) SelectedItem = first;
  l->SnapToElement(name, openAlignment_, std::move(finish));
}

bool ShopScrollMainScreen::InView(SceneObject* control) const {
  const ShopScrollLayout* l = layout.get();
  UiRect* view = l && l->snapList ? l->snapList->Rect() : nullptr;
  auto* rect = control ? control->GetComponent<UiRect>() : nullptr;
  return view && rect && view->WorldRect().Contains(rect->WorldRect().Center());
}

void ShopScrollMainScreen::FollowSelection() {
  // Keys and the pad move the choice from tile to tile: the strip glides to a chosen tile that
  // is not wholly in view.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* selected = input ? input->Selected() : nullptr;
  if (selected == followedSelection_.get()) return;
  followedSelection_ = selected;
  ShopScrollLayout* l = layout.get();
  if (!selected || !l || !isReady_ || !l->snapList) return;
  auto* element = selected->GetComponentInParent<ShopScrollElement>();
  UiRect* view = l->snapList->Rect();
  UiRect* rect = element ? element->RectTransform() : nullptr;
  if (!rect || !view) return;
  const ui::Rect r = rect->WorldRect(), v = view->WorldRect();
  if (r.x0 >= v.x0 && r.x1 <= v.x1) return;
  const auto& elements = l->Elements();
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i].get() == element) l->SnapToElement(i, SnapList::SnapAlignment::Center);
}

// ---- rebuilding ----

void ShopScrollMainScreen::Rebuild() {
  isReady_ = false;
  rebuildRequested_ = false;
  layout->Init(CreateProductInfos());
  StartRoutine(RebuildRoutine(++rebuildGeneration_));
}

bool ShopScrollMainScreen::PurchaseUnderway() const {
  const ShopScrollLayout* l = layout.get();
  const SceneObject* strip = l && l->root ? l->root->GameObject() : nullptr;
  if (!strip) return false;
  for (const PurchaseGoodPriceView* price : strip->GetComponentsInChildren<PurchaseGoodPriceView>())
    if (price->Purchasing()) return true;
  return false;
}

Routine ShopScrollMainScreen::RebuildRoutine(int32_t generation) {
  ShopScrollLayout* l = layout.get();
  if (!l) co_return;
  // The keys stay on the strip when the tile they were on is built again.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* chosen = input ? input->Selected() : nullptr;
  // Which tile, and which of its controls, so that the keys find them again once built anew
  // (the good just bought, not the strip's first).
  std::string tileName, controlPath;
  bool keysOnStrip = KeysOnStrip(chosen, tileName, controlPath);
  bool inShop = false;
  for (SceneObject* o = chosen; o && !inShop; o = o->Parent()) inShop = o == GameObject();
  if (!keysOnStrip && !(inShop && chosen->ActiveInHierarchy()) && input && input->KeysInUse() &&
      !keysTile_.empty()) {
    // The keys left the shop for a screen over it (a purchase's celebration): the strip built
    // once it has gone gives them back their tile, wherever the stack put them meanwhile.
    keysOnStrip = true;
    tileName = keysTile_;
    controlPath = keysControl_;
  }
  l->Clear();
  co_await NextFrame{};
  if (generation != rebuildGeneration_ || !layout) co_return;
  l->Build();
  l->Align();
  if (ShopScrollTabs* t = tabs.get()) t->Rebuild(l->ProductsInfo().Categories);
  if (SceneObject* empty = emptyRoot.get()) empty->SetActive(l->Elements().empty());
  if (keysOnStrip)
    if (SceneObject* again = ControlOfTile(l, tileName, controlPath, input)) SelectedItem = again;
  // The keys start on the first control of the strip, unless one of its controls has them.
  if (!SelectedItem || !SelectedItem->ActiveInHierarchy()) {
    SelectedItem = nullptr;
    for (UiSelectable* control : l->root->GameObject()->GetComponentsInChildren<UiSelectable>())
      if (control->Interactable()) {
        SelectedItem = control->GameObject();
        break;
      }
  }
  if (keysOnStrip && input && SelectedItem) input->SetSelected(SelectedItem.get());
  RefreshNotifications();
  isReady_ = true;
}

glm::vec2 ShopScrollMainScreen::TileSize(int32_t span) const {
  return viewInfos->GetTileSizeBySpan(span);
}

ShopScrollProductInfos ShopScrollMainScreen::CreateProductInfos() {
  ShopScrollProductInfos infos;
  if (shopScrollManager && shopScrollManager->HasPurchaseGoods()) AddServerTabs(infos);
  AddOffers(infos);
  const wire::VideoOfferType goldForAd = VideoOfferTypeOf(goldForAdTileTemplate);
  if (videoOffersManager && videoOffersManager->IsActive(goldForAd)) {
    if (auto analytics = DependencyInjector::Resolve<DataScienceAnalytics>())
      analytics->TrackVideoAvailable(goldForAd);
    // The free tab holds it: the strip shows no "special" category, and a video gold tile kept
    // there would never be seen.
    infos.Add(kFree, New<ShopScrollProductRewardForAd>("ad_reward_gold", goldForAdTileTemplate,
                                                       TileSize(2)));
    if (!infos.Categories.contains(kFree))
      infos.Categories[kFree] = ShopScrollCategoryInfo{"labelFree", nullptr};
  }
  // The survey tile stands beside the free videos, locked until a survey is ready.
  if (settings && settings->Config() && settings->Config()->PollfishEnabled()) {
    infos.Add(kFree, New<ShopScrollProductSurvey>("survey", surveyTileTemplate, TileSize(1)));
    if (!infos.Categories.contains(kFree))
      infos.Categories[kFree] = ShopScrollCategoryInfo{"labelFree", nullptr};
  }
  AddPrizeBoxes(infos);
  AddSubscriptions(infos);
  AddCogsOffer(infos);
  static const std::pair<const char*, const char*> kFixed[] = {
      {kOffers, "labelShopOffers"},
      {kSubscriptions, "labelSubscription"},
      {kSpecial, "labelFree"},
      {kPrizebox, "labelPremiumShopTabChests"}};
  for (const auto& [name, key] : kFixed) {
    auto products = infos.Products.find(name);
    if (products == infos.Products.end() || products->second.empty()) continue;
    // A server tab of the same name gives way to the game's own category.
    infos.Categories[name] = ShopScrollCategoryInfo{key, nullptr};
  }
  return infos;
}

void ShopScrollMainScreen::AddServerTabs(ShopScrollProductInfos& infos) {
  const auto& shop = shopScrollManager->PurchaseGoods->Shop();
  if (!shop || !shop->Tabs()) return;
  for (const Ptr<wire::GoodShopTabConfig>& tab : *shop->Tabs()) {
    if (!tab || !tab->Active() || !tab->Tiles()) continue;
    std::vector<Ptr<ShopScrollProductInfo>> products;
    size_t leftOut = 0;
    for (const Ptr<wire::GoodShopTile>& tile : *tab->Tiles()) {
      if (!tile || !tile->Active()) continue;
      if (products.size() >= static_cast<size_t>(MaxTilesOfATab)) {
        ++leftOut;
        continue;
      }
      Ptr<wire::PurchaseGood> good = shopScrollManager->TryFindGood(tile->GoodId());
      if (!good) {
        Log::Warning("The shop leaves out the tile of tab " + tab->Name() +
                     ": its catalogue has no good " + tile->GoodId());
        continue;
      }
      if (!shopScrollManager->IsAvailableToDisplay(good)) continue;
      products.push_back(
          New<ShopScrollProductDefault>(this, defaultTileTemplate, good, TileSize(tile->Span())));
    }
    if (leftOut > 0)
      Log::Warning("The shop shows the first " + std::to_string(MaxTilesOfATab) + " tiles of tab " +
                   tab->Name() + " and leaves out " + std::to_string(leftOut) + " more");
    if (products.empty()) continue;
    auto& list = infos.Products[tab->Name()];
    for (auto& product : products) list.push_back(std::move(product));
    infos.Categories[tab->Name()] = ShopScrollCategoryInfo{"", tab->LocalizedName()};
  }
}

void ShopScrollMainScreen::AddOffers(ShopScrollProductInfos& infos) {
  if (productManager) {
    // One tile per running offer of the type, each with the pending offer of that type.
    auto addCarOffers = [&](wire::OfferType type, const char* name, auto pendingOf, auto make) {
      for (size_t i = 0, n = productManager->GetActiveSpecialOffers(type).size(); i < n; ++i) {
        auto pending = pendingOf();
        if (!pending) {
          Log::Warning(std::string("The shop leaves out a ") + name +
                       " tile: the catalogue has none of its offer's products");
          break;
        }
        if (!productManager->GetCarFromCareerOffer(*pending)) {
          Log::Warning(std::string("The shop leaves out a ") + name + " tile: its product " +
                       pending->InApp->ServerId() + " gives no car this game knows");
          break;
        }
        infos.Add(kOffers, make(*pending));
      }
    };
    addCarOffers(
        wire::OfferType::CAREER, "offer_career",
        [this] { return productManager->GetPendingCareerOffer(); },
        [this](const ProductManager::CareerOffer& offer) -> Ptr<ShopScrollProductInfo> {
          return New<ShopScrollProductCareerOffer>(this, "offer_career", careerOfferTileTemplate,
                                                   offer, TileSize(1));
        });
    addCarOffers(
        wire::OfferType::DRIFT, "offer_drift",
        [this] { return productManager->GetPendingDriftCareerOffer(); },
        [this](const ProductManager::DriftCareerOffer& offer) -> Ptr<ShopScrollProductInfo> {
          return New<ShopScrollProductDriftOffer>(this, "offer_drift", driftOfferTileTemplate,
                                                  offer, TileSize(2));
        });
  }
  if (settings && productManager) {
    const Settings& s = *settings;
    for (const Ptr<wire::SpecialOffer>& offer : productManager->GetActiveSpecialOffers(
             wire::OfferType::DRIFT_UPGRADE, [&s](const wire::SpecialOffer& o) {
               return UpgradeOffers::IsDriftUpgradeShown(s, o);
             }))
      infos.Add(kOffers, New<ShopScrollProductDriftOfferUpgrade>(this, "offer_drift_upgrade",
                                                                 driftUpgradeOfferTileTemplate,
                                                                 offer, TileSize(1)));
    for (const Ptr<wire::SpecialOffer>& offer : productManager->GetActiveSpecialOffers(
             wire::OfferType::BLUEPRINT,
             [&s](const wire::SpecialOffer& o) { return UpgradeOffers::IsBlueprintShown(s, o); }))
      infos.Add(kOffers,
                New<ShopScrollProductBlueprint>(this, "offer_blueprint", blueprintOfferTileTemplate,
                                                offer, TileSize(1)));
  }
  if (!inAppPurchaseManager) return;
  for (const Ptr<InAppProductInfo>& product : *inAppPurchaseManager->GetProductDescriptors()) {
    if (!product) continue;
    switch (product->UniqueGoodType()) {
      case wire::UniqueGoodType::ACCESS_ALL_LICENSES:
        if (settings && ShopScrollUtility::IsUnlockAvailable(*settings, product.get()))
          infos.Add(kOffers,
                    New<ShopScrollProductAllLicense>(this, "all_license", product, TileSize(2)));
        break;
      case wire::UniqueGoodType::INVEST_OFFER:
        if (settings && settings->Profile() && !InvestOfferHelper::IsDone(*settings) &&
            ShopScrollUtility::IsLicenseRestrictionReached(*settings, *product) &&
            InvestOfferHelper::IsGameVersionAvailable(*settings->Profile()))
          infos.Add(kOffers, New<ShopScrollProductInvestOffer>(this, product, TileSize(5)));
        break;
      case wire::UniqueGoodType::EXTENDED_STORAGE:
        infos.Add(kOffers,
                  New<ShopScrollProductGarageParts>(this, "garage_parts", product, TileSize(4)));
        break;
      case wire::UniqueGoodType::EMOJIS: {
        Ptr<wire::PurchaseGood> good =
            goodsStorage ? goodsStorage->GetUniqueGoodByType(wire::UniqueGoodType::EMOJIS)
                         : nullptr;
        if (!good) break;
        // A pack this client has no faces for would show nothing: it is left out.
        try {
          EmojiPacksSettings::Load()->GetEmojiSet(EmojiPackGoods::PackOf(*good));
        } catch (const std::invalid_argument&) {
          Log::Warning("The shop leaves out the emoji pack good " + good->Id() +
                       ": this game does not know its pack");
          break;
        }
        infos.Add(kOffers, New<ShopScrollProductEmojiPack>("emoji_pack", good, TileSize(4)));
        break;
      }
      default:
        break;
    }
  }
}

void ShopScrollMainScreen::AddPrizeBoxes(ShopScrollProductInfos& infos) {
  if (!settings) return;
  LootboxesProduct = nullptr;
  if (settings->Config() && settings->Config()->UseCrateInsteadPrizeBox()) {
    LootboxesProduct = New<ShopScrollProductLootboxes>();
    infos.Add(kPrizebox, LootboxesProduct);
    return;
  }
  const auto& profile = settings->Profile();
  const Ptr<wire::PurchaseProducts>& products = profile ? profile->PurchaseProducts : nullptr;
  if (!products || !products->HasPrizeBoxes() || !products->PrizeBoxes()) return;
  int32_t index = 0;
  for (const Ptr<wire::PurchasePrizeBox>& box : *products->PrizeBoxes()) {
    if (!box) continue;
    if (wire::EnumName(box->Type()).empty()) {
      Log::Warning("The shop leaves out the prize box " + box->Id() +
                   ": this game does not know its kind");
      continue;
    }
    infos.Add(kPrizebox, New<ShopScrollProductPrizeBox>(this, box, index++, TileSize(2)));
  }
}

void ShopScrollMainScreen::AddCogsOffer(ShopScrollProductInfos& infos) {
  Ptr<wire::PurchaseGood> good =
      shopScrollManager ? shopScrollManager->TryFindGood(LiveopsCogsOfferId) : nullptr;
  auto seasons = DependencyInjector::Resolve<SeasonManager>();
  Ptr<wire::SeasonStageInfo> stage = seasons ? seasons->GetActiveStage(false) : nullptr;
  if (!good || !stage) return;
  // The strip never shows "CARS", so a tile put only there would never be seen: the cars tab
  // it shows takes the offer whenever the catalogue has it.
  const char* tab = infos.Categories.contains(ShownCarsTabName) ? ShownCarsTabName
                    : infos.Categories.contains(CarsTabName)    ? CarsTabName
                                                                : nullptr;
  if (!tab) return;
  infos.Add(tab, New<ShopScrollProductCogsOffer>(this, TileSize(6), good, stage));
}

void ShopScrollMainScreen::AddSubscriptions(ShopScrollProductInfos& infos) {
  if (subscriptionsManager && subscriptionsManager->IsSupported()) {
    std::vector<Ptr<InAppProductInfo>> plans =
        subscriptionsManager->GetAllInvestmentSubscriptionProducts();
    if (!plans.empty())
      infos.Add(kSubscriptions, New<ShopScrollProductSubscriptions>(this, "subscription",
                                                                    std::move(plans), TileSize(2)));
  } else if (settings && settings->Profile() && productManager) {
    for (Ptr<ShopScrollProductSubscription>& pass : ShopScrollProductSubscription::GoldPasses(
             this, settings->Profile()->IsLifetimeSubBought(),
             [this](wire::SubscriptionSubType type) {
               return productManager->GetSubscriptionInApp(type);
             },
             TileSize(2)))
      infos.Add(kSubscriptions, std::move(pass));
  }
  auto racePass = DependencyInjector::Resolve<RacePass::RacePassHelper>();
  if (racePass && racePass->IsRacePassAvailable() && racePass->IsRacePassActive())
    infos.Add(kSubscriptions, New<ShopScrollProductRacePass>(TileSize(2)));
}

// ---- marks ----

std::optional<std::string> ShopScrollMainScreen::CategoryRequiredToView() {
  if (!settings || !shopScrollManager) return std::nullopt;
  const Settings& s = *settings;
  ShopScrollManager& shop = *shopScrollManager;
  if (shop.HasPurchaseGoods() && shop.PurchaseGoods->Shop() && shop.PurchaseGoods->Shop()->Tabs())
    for (const auto& tab : *shop.PurchaseGoods->Shop()->Tabs())
      if (tab && !ShopScrollUtility::IsWellKnownCategory(tab->Name()) && tab->Active() &&
          ShopScrollNotifyUtility::IsCustomCategoryRequiredToView(tab, s, shop))
        return tab->Name();
  if (ShopScrollNotifyUtility::IsOffersRequiredToView(s)) return std::string(kOffers);
  if (videoOffersManager) {
    VideoOffersManager& videos = *videoOffersManager;
    if (ShopScrollNotifyUtility::IsGoldRequiredToView(s, shop, videos, PacksViewInterval))
      return std::string("Goldpack");
    if (ShopScrollNotifyUtility::IsCashRequiredToView(s, shop, videos, PacksViewInterval))
      return std::string("Cashpacks");
    if (ShopScrollUtility::CheckVideoOfferCategoryForView(videos)) return std::string(kSpecial);
  }
  if (giftsManager && ShopScrollNotifyUtility::IsCratesRequiredToView(s, *giftsManager))
    return std::string(kPrizebox);
  return std::nullopt;
}

void ShopScrollMainScreen::SetMark(const std::string& name, bool marked) {
  if (ShopScrollTab* tab = tabs ? tabs->TryGetTab(name) : nullptr)
    if (SceneObject* mark = tab->NotificationRoot.get()) mark->SetActive(marked);
}

void ShopScrollMainScreen::RefreshNotifications(const std::string& requested) {
  if (!settings || !shopScrollManager) return;
  const Settings& s = *settings;
  ShopScrollManager& shop = *shopScrollManager;
  auto wanted = [&](const std::string& name) { return requested.empty() || requested == name; };
  for (const auto& [name, tab] : tabs->Tabs()) {
    if (!wanted(name) || ShopScrollUtility::IsWellKnownCategory(name)) continue;
    Ptr<wire::GoodShopTabConfig> config = shop.TryFindCategory(name);
    if (!config || !config->Active()) continue;
    const bool marked = ShopScrollNotifyUtility::IsCustomCategoryRequiredToView(config, s, shop);
    SetMark(name, marked);
    if (marked && ShopScrollNotifyUtility::IsTabContentChanged(config, s, shop))
      ShopScrollNotifyUtility::UpdateTabContentHash(s, name, shop.GetTabContentHash(config));
  }
  if (wanted(kOffers)) SetMark(kOffers, ShopScrollNotifyUtility::IsOffersRequiredToView(s));
  if (videoOffersManager) {
    VideoOffersManager& videos = *videoOffersManager;
    if (wanted("Goldpack"))
      SetMark("Goldpack",
              ShopScrollNotifyUtility::IsGoldRequiredToView(s, shop, videos, PacksViewInterval));
    if (wanted("Cashpacks"))
      SetMark("Cashpacks",
              ShopScrollNotifyUtility::IsCashRequiredToView(s, shop, videos, PacksViewInterval));
    if (wanted(kSpecial))
      SetMark(kSpecial, ShopScrollUtility::CheckVideoOfferCategoryForView(videos));
  }
  if (wanted(kPrizebox) && giftsManager)
    SetMark(kPrizebox, ShopScrollNotifyUtility::IsCratesRequiredToView(s, *giftsManager));
  if (TopPanel* top = uiManager ? uiManager->GetTopPanel() : nullptr) top->UpdateShopNotification();
}

void ShopScrollMainScreen::OnCategoryPositionChanged(const std::string& category) {
  RefreshNotifications(previousCategoryName_);
  previousCategoryName_ = category;
  if (settings) ShopScrollNotifyUtility::UpdateLastTimeView(*settings, category);
  tabs->OnCategoryPositionChanged(category);
}
