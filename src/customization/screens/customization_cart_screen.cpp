/*
 * Shows the session's pending changes as a list of priced rows and lets the player delete, discard
 * or buy them. The customization manager owns the actions, the coupons and the prices; the screen
 * keeps no copy of the totals and reads them again after each change. A row's delete press climbs
 * to the cart screen, which removes the action, recomputes the cost and refills the list from
 * pooled rows. A purchase goes from the funds check to a locked send, and the lock is released on
 * success, on failure or when the screen closes.
 */
#include "customization/screens/customization_cart_screen.h"

#include <cstdio>

#include "cars/car_asset_manager.h"
#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "customization/color_text.h"
#include "customization/customization_manager.h"
#include "customization/decal_library.h"
#include "customization/screens/customization_main_screen.h"
#include "customization/screens/rim_thumbnail.h"
#include "customization/session/customization_action.h"
#include "engine/render/mesh.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "render/post/render_maths.h"
#include "services/analytics/data_science_analytics.h"
#include "services/video_offers_manager.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "shop/funds/price_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization_extensions.h"
#include "ui/text/ui_format.h"
#include "ui/ui_extensions.h"
#include "wire/CurrencyType.h"
#include "wire/DecalLayer.h"
#include "wire/Price.h"
#include "wire/VideoOfferType.h"

REFLECT(CustomizationCartListItemSubcontroller, Component, FIELD(priceFreeGO), FIELD(priceGO),
        FIELD(swatch), FIELD(priceLabel), FIELD(actionNameLabel), FIELD(icon), METHOD(OnDelete));
REFLECT(CustomizationCartListSubcontroller, Component, FIELD(rowTemplate));
REFLECT(VMCustomizationCart, PlanimatedScreen, FIELD(useCouponButton), FIELD(buttonBuyGO),
        FIELD(buttonBuyFreeGO), FIELD(buttonBuyWithAd), FIELD(discountInfoGO), FIELD(cartList),
        FIELD(actionsListContainerWidget), FIELD(leftCouponsCountLabel), FIELD(totalPriceLabel),
        FIELD(totalPriceCurrencyLabel), FIELD(usedCouponsCountLabel), FIELD(discountTotalLabel),
        FIELD(discountCurrencyLabel), METHOD(Buy), METHOD(BuyWithAd), METHOD(UseCoupon),
        METHOD(DiscardAllUsedCoupons), METHOD(Discard));
template const TypeInfo& ScreenType<VMCustomizationCart>();

namespace {

UIManager& Ui() {
  return *DependencyInjector::Resolve<UIManager>();
}

void SetActive(SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

// A missing price counts as zero gold, so callers need no null check.
int32_t Premium(const Ptr<wire::Price>& price) {
  return price ? price->PremiumAmount() : 0;
}

// The currency's mark on one label and the bare amount on the other, so that the amount reads
// as a number.
void ShowPrice(UiText* mark, UiText* number, int32_t amount, wire::CurrencyType currency) {
  // Any currency other than cash gets the gold mark. Either label may be null, and the other is
  // still written.
  if (mark)
    mark->SetText(currency == wire::CurrencyType::CASH ? UiFormat::CASH_ICON_SDF
                                                       : UiFormat::GOLD_ICON_SDF);
  if (!number) return;
  number->SetText(Format("{0:0}", amount));
}

// How a row presents its action: the localization key of its name, the emblem picture, and the
// swatch colour, where no value hides the swatch.
struct RowLook {
  std::string key;
  const char* picture;
  std::optional<glm::vec4> color;
};

// The static casts rely on Type matching the action's concrete class. A new action type needs its
// own case here, or its row gets an empty name and the cart emblem.
RowLook LookOf(const CustomizationAction& action) {
  switch (action.Type) {
    case ActionType::StockPaint:
      return {"Cart__StockPaint", "palette",
              static_cast<const StockPaintAction&>(action).DisplayColor};
    case ActionType::Rims:
      return {"Cart__Rims", "tire", static_cast<const RimsAction&>(action).Color};
    case ActionType::Tint:
      return {"Cart__Tint", "blur", static_cast<const TintAction&>(action).DisplayColor};
    case ActionType::CustomPaint: {
      const auto& paint = static_cast<const CustomPaintAction&>(action);
      return {"Cart__CustomPaint_" + std::string(wire::EnumName(paint.CarPart)), "spray",
              paint.Color};
    }
    case ActionType::Decals: {
      const auto& decal = static_cast<const DecalsAction&>(action);
      // Indexed by the enum's numeric value, so the order must follow DecalsActionType; the second
      // entry, for example, makes the key "Cart__Decal_Delete".
      static const char* kinds[] = {"Add", "Delete", "Edit"};
      return {std::string("Cart__Decal_") + kinds[static_cast<int>(decal.ActionTypeOfDecal)],
              "sticker", decal.GetColor()};
    }
    case ActionType::CustomParts:
      return {"LabelBodyKit", "wrench", std::nullopt};
    case ActionType::Underglow: {
      const auto& glow = static_cast<const UnderglowAction&>(action);
      return {glow.ActionTypeOfUnderglow == UnderglowActionType::Install ? "Cart__Underglow_Install"
                                                                         : "Cart__Underglow_Delete",
              "lightbulb", std::nullopt};
    }
  }
  return {"", "cart", std::nullopt};
}

}  // namespace

// --- CustomizationCartListItemSubcontroller ---

void CustomizationCartListItemSubcontroller::Awake() {
  DependencyInjector::InjectObject(*this);
}

// Runs again on pooled rows, so both price objects and the swatch are switched explicitly on or
// off; otherwise a row would keep the state of its previous action.
void CustomizationCartListItemSubcontroller::Init(const Ptr<CustomizationAction>& action) {
  Action = action;
  const int32_t premium = Premium(action->Price);
  const int32_t cash = action->Price ? action->Price->Amount() : 0;
  const bool forSale = PriceChecks::IsPossible(action->Price.get());
  SetActive(priceFreeGO.get(), forSale && premium == 0 && cash == 0);
  // The exact opposite of the line above: an action that is not for sale also shows the price
  // object, whose label then says so instead of giving an amount.
  SetActive(priceGO.get(), !forSale || premium > 0 || cash > 0);
  if (UiText* label = priceLabel.get()) {
    if (!forSale) {
      label->SetText(PriceLabels::NotForSale());
    } else {
      UIExtensions::ShowSingleCurrency(
          *label, premium > 0 ? premium : cash,
          premium > 0 ? wire::CurrencyType::GOLD : wire::CurrencyType::CASH, true);
      // An action priced in both currencies costs both: its cash stands before its gold.
      if (premium > 0 && cash > 0) {
        // ShowSingleCurrency writes straight into the label, so the label serves as a scratch pad:
        // with 50 gold and 200 cash it first holds the gold text, which is saved, then the cash
        // text, and finally both joined as cash, two spaces, gold.
        const std::string gold = label->Text();
        UIExtensions::ShowSingleCurrency(*label, cash, wire::CurrencyType::CASH, true);
        label->SetText(label->Text() + "  " + gold);
      }
    }
  }
  const RowLook look = LookOf(*action);
  actionNameLabel->SetText(Localize(look.key));
  if (SceneObject* o = icon.get())
    if (auto* picture = o->GetComponent<UiPicture>()) {
      // The emblem is set first because ShowPictureOf returns without touching the picture when it
      // finds no texture; a reused row would otherwise show the previous action's image.
      picture->SetPicture(look.picture);
      ShowPictureOf(*action, *picture);
    }
  if (SceneObject* o = swatch.get()) {
    o->SetActive(look.color.has_value());
    if (look.color)
      if (auto* plate = o->GetComponent<UiPlate>()) plate->SetFill(ColorHex(*look.color));
  }
}

// A rim shows its thumbnail, a decal the library's icon of it (of the layer taken off, for a
// deletion); either keeps the kind's emblem where there is no picture.
void CustomizationCartListItemSubcontroller::ShowPictureOf(const CustomizationAction& action,
                                                           UiPicture& picture) {
  if (action.Type == ActionType::Rims) {
    const auto& rims = static_cast<const RimsAction&>(action);
    if (rims.AssetName)
      if (Ptr<Texture2D> thumbnail = RimThumbnail::Get(*rims.AssetName))
        picture.SetTexture("rim:" + *rims.AssetName, thumbnail.get());
    return;
  }
  if (action.Type != ActionType::Decals) return;
  const auto& decal = static_cast<const DecalsAction&>(action);
  const Ptr<wire::DecalLayer>& layer = decal.ActionTypeOfDecal == DecalsActionType::Delete
                                           ? decal.DecalLayerOld
                                           : decal.DecalLayerNew;
  // A decal action may lack the layer or its decal id; the emblem then stays.
  if (!layer || !layer->HasDecalId()) return;
  const std::optional<std::string> name = decalLibrary->GetDecalAssetName(layer->DecalId());
  if (!name || name->empty()) return;
  const std::vector<Ptr<Texture2D>> icons = decalLibrary->GetIcons({*name});
  // One name was requested, so only the first icon matters; when it is missing, the decal's full
  // texture stands in.
  Ptr<Texture2D> shown =
      icons.empty() || !icons[0] ? decalLibrary->GetDecalTexture(*name) : icons[0];
  if (shown) picture.SetTexture("decal:" + *name, shown.get());
}

// Action is null while a row waits in the pool, so an idle row deletes nothing.
void CustomizationCartListItemSubcontroller::OnDelete() {
  auto* cart = GameObject()->GetComponentInParent<VMCustomizationCart>();
  if (cart && Action) cart->DeleteAction(Action);
}

// --- CustomizationCartListSubcontroller ---

void CustomizationCartListSubcontroller::Awake() {
  DependencyInjector::InjectObject(*this);
}

UiScrollRect* CustomizationCartListSubcontroller::scrollView() const {
  return GameObject()->GetComponent<UiScrollRect>();
}

// Rows are parented to the scroll view's content, or to this object itself when there is no scroll
// view or it has no content.
SceneObject* CustomizationCartListSubcontroller::Content() const {
  UiScrollRect* scroll = scrollView();
  UiRect* content = scroll ? scroll->content.get() : nullptr;
  return content ? content->GameObject() : GameObject();
}

// Rebuilds the whole list from the manager: each live row goes to the pool first, then one row is
// taken or made per action. Nothing is matched to its earlier row, so a row may show a different
// action after each refill.
void CustomizationCartListSubcontroller::Refill() {
  SceneObject* content = Content();
  // Rows go back to the pool hidden, under a name no scenario or press finds.
  for (const Ref<CustomizationCartListItemSubcontroller>& row : actionItems_) {
    if (!row || !row->GameObject()) continue;
    row->GameObject()->SetActive(false);
    row->GameObject()->SetName("Item-Idle");
    // Drops the row's hold on the action, so the pool does not keep deleted actions alive.
    row->Action = nullptr;
    pool_.push_back(row);
  }
  actionItems_.clear();
  Ptr<Template> row;
  const int count = customizationManager->ActionsCount();
  for (int i = 0; i < count; ++i) {
    CustomizationCartListItemSubcontroller* item = nullptr;
    // Pooled references may have died with their objects; those are dropped until a live row turns
    // up or the pool is empty.
    while (!item && !pool_.empty()) {
      item = pool_.back().get();
      pool_.pop_back();
    }
    if (!item) {
      // Loaded only when the pool runs dry, and at most once per refill.
      if (!row) row = Resources::LoadTemplate(rowTemplate);
      Ptr<SceneObject> made = row->Instantiate(content);
      item = made->GetComponent<CustomizationCartListItemSubcontroller>();
      if (!item) continue;
    }
    SceneObject* object = item->GameObject();
    object->SetName(Format("Item-{0:0000}", i));
    // The pool hands rows back last in, first out: after rows A, B and C are returned, C comes out
    // first for action 0. The sibling index restores the order of the actions on screen.
    object->SetSiblingIndex(i);
    object->SetActive(true);
    item->Init(customizationManager->GetAction(i));
    actionItems_.emplace_back(item);
  }
  // The list opens at its top; a list shorter than its panel does not scroll, and a longer one
  // springs back within its bounds by itself.
  if (UiScrollRect* scroll = scrollView()) {
    scroll->StopMovement();
    // Only the first fill goes to the top, so deleting a row further down does not throw the
    // player back to the start.
    if (firstFill_) ResetScrollView();
  }
  firstFill_ = false;
}

void CustomizationCartListSubcontroller::ResetScrollView() {
  if (UiScrollRect* scroll = scrollView()) scroll->SetNormalizedPosition({0, 0});
}

// --- VMCustomizationCart ---

void VMCustomizationCart::OnAwake() {
  PlanimatedScreen::OnAwake();
  // Remembers the list's bottom margin as laid out. UpdateCost adds the discount offset to this
  // fixed base, so repeated updates do not add up.
  if (SceneObject* frame = actionsListContainerWidget.get())
    if (auto* rect = frame->GetComponent<UiRect>()) listBottom_ = rect->margin.w;
}

void VMCustomizationCart::OnStart() {
  PlanimatedScreen::OnStart();
  eventDispatcher->OnScreenSizeChanged += {this, &VMCustomizationCart::OnScreenSizeChanged};
  // Removing this screen's handler before adding it keeps a single UpdateCost per loaded ad. The
  // update matters because a loaded ad can swap the free button for the ad button.
  videoOffersManager->OnAdLoaded.RemoveOwner(this);
  videoOffersManager->OnAdLoaded += {this, &VMCustomizationCart::UpdateCost};
  StartSequence();
}

void VMCustomizationCart::OnScreenSizeChanged() {
  // An inactive screen ignores the size change.
  if (GameObject()->ActiveInHierarchy()) cartList->Refill();
}

void VMCustomizationCart::StartSequence() {
  UpdateCost();
  cartList->Refill();
}

void VMCustomizationCart::OnShow() {
  PlanimatedScreen::OnShow();
  // Set by a purchase that failed while the screen was hidden; the flag is cleared first so the
  // refresh happens once.
  if (restartWhenShown_) {
    restartWhenShown_ = false;
    StartSequence();
  }
}

void VMCustomizationCart::OnClose() {
  eventDispatcher->OnScreenSizeChanged.RemoveOwner(this);
  // Input stays locked during a purchase, so a screen closed in the middle of one must let go of
  // the lock itself.
  ReleasePurchaseLock();
  PlanimatedScreen::OnClose();
}

// Brings the buy buttons, totals, coupon labels and list edge in line with the manager's state;
// call it after anything that changes actions or coupons. The flags leave one of three buy buttons
// on: the paid one, the free one or the ad one.
void VMCustomizationCart::UpdateCost() {
  const Ptr<wire::Price> price = customizationManager->GetTotalActionsPrice(true);
  const int32_t total = Premium(price);
  const bool forSale = customizationManager->ActionsForSale();
  // A cart that costs cash is not free either: it is bought, and shown, in cash.
  const bool free = forSale && total == 0 && (!price || price->Amount() == 0);
  // A cart that is not for sale counts as not free, so its buy button stays visible but disabled.
  // A cart of 0 gold and 500 cash is not free either and gets the enabled button in the cash
  // style.
  SetActive(buttonBuyGO.get(), !free);
  if (SceneObject* o = buttonBuyGO.get()) {
    if (auto* button = o->GetComponent<UiButton>()) button->SetInteractable(forSale);
    // Gold is premium's colour: a total in premium funds is bought on the gold plate, one in
    // cash on the lime one, as the dealer sells its cars.
    if (auto* styled = o->GetComponent<UiStyled>())
      styled->SetStyle(forSale && total > 0 ? "button_premium" : "button_go");
  }
  const bool video = videoOffersManager->IsActive(wire::VideoOfferType::FREE_CUSTOMIZATION) &&
                     videoOffersManager->HasLoadedAd();
  if (video && dataScienceAnalytics)
    dataScienceAnalytics->TrackVideoAvailable(wire::VideoOfferType::FREE_CUSTOMIZATION);
  SetActive(buttonBuyWithAd.get(), free && video);
  SetActive(buttonBuyFreeGO.get(), free && !video);
  // The keys start from whichever of the buy buttons shows.
  if (SceneObject* shown = !free   ? buttonBuyGO.get()
                           : video ? buttonBuyWithAd.get()
                                   : buttonBuyFreeGO.get())
    SelectedItem = shown;
  // Three cases: not for sale shows text without a currency mark, cash alone shows the cash
  // amount, and the rest shows gold, including a free cart, which reads as 0 gold.
  if (!forSale) {
    if (UiText* mark = totalPriceCurrencyLabel.get()) mark->SetText("");
    if (UiText* number = totalPriceLabel.get()) number->SetText(PriceLabels::NotForSale());
  } else if (total == 0 && price && price->Amount() > 0) {
    ShowPrice(totalPriceCurrencyLabel.get(), totalPriceLabel.get(), price->Amount(),
              wire::CurrencyType::CASH);
  } else {
    // With 30 gold and 200 cash the number label holds only the 30; the mark label in front of it
    // then takes the cash icon, 200 and the gold icon, so the two labels read as one line.
    ShowPrice(totalPriceCurrencyLabel.get(), totalPriceLabel.get(), total,
              wire::CurrencyType::GOLD);
    // A total of cash and gold is bought with both: the cash stands before the gold.
    if (UiText* mark = totalPriceCurrencyLabel.get(); mark && price && price->Amount() > 0)
      mark->SetText(std::string(UiFormat::CASH_ICON_SDF) + " " + Format("{0:0}", price->Amount()) +
                    "  " + UiFormat::GOLD_ICON_SDF);
  }
  const int32_t left = customizationManager->CouponsLeft();
  // Coupons need a gold total of at least 1: a cart that is free or costs cash alone keeps the
  // button disabled, however many are left.
  if (SceneObject* o = useCouponButton.get())
    if (auto* button = o->GetComponent<UiButton>())
      button->SetInteractable(forSale && total >= 1 && left > 0);
  // The count appears only from two upwards; a single coupon, or none, leaves the label empty.
  if (UiText* label = leftCouponsCountLabel.get())
    label->SetText(left < 2 ? std::string() : "x" + Format("{0:0}", left));
  const int32_t used = customizationManager->CouponsUsed;
  SetActive(discountInfoGO.get(), used > 0);
  if (used > 0) {
    if (UiText* label = usedCouponsCountLabel.get())
      label->SetText(used == 1 ? std::string() : "x" + Format("{0:0}", used));
    ShowPrice(discountCurrencyLabel.get(), discountTotalLabel.get(),
              Premium(customizationManager->UsedCouponsDiscount()), wire::CurrencyType::GOLD);
  }
  // The discount line takes the list's lower edge while coupons are used.
  if (SceneObject* list = actionsListContainerWidget.get())
    if (auto* rect = list->GetComponent<UiRect>()) {
      const float bottom = listBottom_ + (used > 0 ? kDiscountLineOffset : 0);
      // The margin is written only when it differs, because the change also sends the list to its
      // top; doing that on each cost update would lose the player's place.
      if (rect->margin.w != bottom) {
        rect->SetMargin({rect->margin.x, rect->margin.y, rect->margin.z, bottom});
        cartList->ResetScrollView();
      }
    }
}

void VMCustomizationCart::UseCoupon() {
  customizationManager->UseCoupon();
  UpdateCost();
}

void VMCustomizationCart::DiscardAllUsedCoupons() {
  customizationManager->DiscardUsedCoupons();
  UpdateCost();
}

void VMCustomizationCart::DeleteAction(const Ptr<CustomizationAction>& action) {
  // The cart must not change while a purchase is being sent.
  if (PurchaseUnderWay()) return;
  // The reference may be the row's own Action field, which Refill clears or replaces, so the
  // action must not be used after the refill below.
  customizationManager->DeleteAction(action);
  // With no gold left in the total there is nothing for coupons to reduce, so they are discarded
  // before the cost is shown.
  if (Premium(customizationManager->GetTotalActionsPrice(false)) == 0)
    customizationManager->DiscardUsedCoupons();
  UpdateCost();
  cartList->Refill();
  // With nothing left the cart gives way to the hub and to the cart button over the styling
  // screens, which the next change needs.
  if (customizationManager->ActionsCount() == 0)
    CloseScreen({{this, [this] { OnScreenClosed(); }}});
}

void VMCustomizationCart::Discard() {
  if (PurchaseUnderWay()) return;
  if (!customizationManager->IsActive()) {
    // A refused purchase ended the session and kept its changes as the car's draft: discarding
    // every change deletes that draft, or it would come back on the car's next visit.
    const Ptr<::Profile>& profile = settings->Profile();
    if (Ptr<PlayerCar> car =
            profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr)
      customizationManager->DeleteDraft(car->Id());
  }
  customizationManager->RestoreTotalAndStop(true);
  CloseScreen({{this, [this] { OnScreenClosed(); }}});
}

// Leaving by back keeps the changes as the car's draft, whereas Discard throws them away. A
// purchase under way blocks both.
void VMCustomizationCart::OnBackPressed() {
  if (PurchaseUnderWay()) return;
  customizationManager->SaveDraft();
  CloseScreen({{this, [this] { OnScreenClosed(); }}});
}

// Passed to CloseScreen as its callback. When the styling scene does not stay, no styling screen
// is opened.
void VMCustomizationCart::OnScreenClosed() {
  if (!StylingSceneStays()) return;
  Ui().Open<VMCustomizationMain>();
  Ui().Open<CustomizationMainScreen>();
}

// Sends nothing itself: Purchase runs only as the callback of the funds check, which also receives
// the confirmation texts.
void VMCustomizationCart::Buy() {
  if (PurchaseUnderWay() || !customizationManager->ActionsForSale()) return;
  Ptr<wire::Price> price = customizationManager->GetTotalActionsPrice(true);
  STV::ConfirmPurchaseScreenConfig confirm;
  confirm.message = Localize("lblConfirmPurchase");
  confirm.hasAddiveCancelButton = true;
  confirm.additiveCancelButtonMessage = Localize("buttonLabelViewCart");
  priceManager->CheckFunds(price, {{this, [this] { Purchase(); }}}, {}, false, false, confirm);
}

void VMCustomizationCart::Purchase() {
  // A refused purchase has ended the session: there is nothing left to send, and a lock taken
  // now would never be let go.
  if (!customizationManager->IsActive()) return;
  // Read again, not carried over from Buy, since this runs from a callback and the session may
  // have changed since the check began.
  Ptr<wire::Price> price = customizationManager->GetTotalActionsPrice(true);
  const Ptr<::Profile>& profile = settings->Profile();
  if (dataScienceAnalytics && profile) {
    DataScienceAnalytics::Dictionary balance = {{"premium_funds", profile->PremiumFunds()},
                                                {"funds", profile->Funds()}};
    // Joined with commas and no trailing one: kinds a and b become "a,b".
    std::string kinds;
    for (const std::string& kind : customizationManager->GetActionsForAnalytics())
      kinds += (kinds.empty() ? "" : ",") + kind;
    // Reported before PurchaseAndStop, while the session still holds the actions and the price
    // that are read here. The event therefore marks the attempt, not its outcome.
    dataScienceAnalytics->TrackSpendVirtualCurrency(
        price, "customization", "cart", balance,
        {{"source", "cart"}, {"customization_actions", kinds}});
  }
  // The lock must be stored before the purchase starts: a handler that ran at once would find
  // nothing to release, and the input would then stay locked.
  purchaseLock_ = uiManager->LockInput();
  customizationManager->PurchaseAndStop({{this, [this] { OnPurchaseSuccess(); }}},
                                        {{this, [this] { OnPurchaseError(); }}});
}

// Can be called repeatedly, from either result and again from OnClose. The validity check covers a
// lock that has already ended elsewhere.
void VMCustomizationCart::ReleasePurchaseLock() {
  if (purchaseLock_ && purchaseLock_->IsValid()) purchaseLock_->Unlock();
  purchaseLock_ = nullptr;
}

// The car's thumbnail and the garage background are cleared before the next scene loads, so that
// pictures made before the purchase are not reused there.
void VMCustomizationCart::OnPurchaseSuccess() {
  ReleasePurchaseLock();
  if (Ptr<PlayerCar> car = settings->Profile() && settings->Profile()->PlayerCars
                               ? settings->Profile()->PlayerCars->CurrentCar()
                               : nullptr)
    carAssetManager->ClearThumbnail(car->Id());
  carAssetManager->ClearGarageBackground();
  if (VMCustomizationMain::BackToGarage) {
    // The handler is tied to the UI manager and captures nothing of this screen, which may be gone
    // when the garage has loaded. BackToGarage stays set until that callback clears it.
    Ui().LoadScene(SceneName::Garage, Callback<>::Handler(Keep{&Ui()}, [] {
                     VMCustomizationMain::BackToGarage = false;
                   }));
  } else {
    Ui().LoadScene(SceneName::Lobby);
  }
}

void VMCustomizationCart::OnPurchaseError() {
  // The session kept the changes as the draft and stopped; nothing was paid.
  ReleasePurchaseLock();
  Log::Info("the styling was not bought; it is kept as the car's draft");
  if (tickersManager) tickersManager->ShowMessage("labelCustomizationPurchaseFailed");
  // A hidden screen is not refreshed now; the flag makes OnShow do it when the player returns.
  if (Shown())
    StartSequence();
  else
    restartWhenShown_ = true;
}

// The ad's confirmation only leads into Buy, which repeats its own checks and goes through the
// usual funds check; the response itself is not read.
void VMCustomizationCart::BuyWithAd() {
  if (PurchaseUnderWay()) return;
  videoOffersManager->Activate(
      wire::VideoOfferType::FREE_CUSTOMIZATION,
      {{this, [this](const Ptr<wire::VideoOfferOrderConfirmResponse>&) { Buy(); }}});
}
