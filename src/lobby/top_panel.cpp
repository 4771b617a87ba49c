/*
 * Runs the bar that stands over the screens. Screen events lead to UpdatePanel, which reads the
 * opened screen's type and settings and from them fades the bar, dresses its buttons and sets what
 * can be pressed. Profile and car events refill the figures, but a component may hold the wallet
 * so that its old amounts stay until they are counted up or released. The profile events are heard
 * only while the bar is enabled, the screen and shop events from Awake to OnDestroy, because a
 * hidden bar must still hear the screen that brings it back.
 */
#include "lobby/top_panel.h"

#include <algorithm>
#include <cmath>

#include "ads/banner_ad_layout_controller.h"
#include "ads/halcyra_ads_manager.h"
#include "career/class_badges.h"
#include "cars/car_info_view.h"
#include "cars/garage/car_select_screen.h"
#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "customization/screens/customization_main_screen.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/gifts/gifts_manager.h"
#include "rewards/vip/vip_manager.h"
#include "services/video_offers_manager.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/goods/shop_scroll_notify_utility.h"
#include "shop/offers/offer_popups.h"
#include "shop/premium/product_list_popup_screen.h"
#include "shop/products/subscriptions_popup_screen.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "social/mail/internal_mail_notif_button.h"
#include "social/mail/internal_mailbox_helper.h"
#include "social/mail/internal_mailbox_screen.h"
#include "ui/animation/tweens.h"
#include "ui/canvas/canvas_group.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/widgets/planimator.h"
#include "ui/widgets/ticker.h"
#include "wire/Car.h"
#include "wire/GoodPopupPlacement.h"
#include "wire/PurchaseGoods.h"

REFLECT(TopPanel, Component, FIELD(mainPanel), FIELD(carButton), FIELD(backButtonRoot),
        FIELD(backButton), FIELD(backButtonIcon), FIELD(topPanelBackground), FIELD(customButton),
        FIELD(customButtonIcon), FIELD(customButtonNotificationCount), FIELD(premiumShop),
        FIELD(premiumShopPlusIcon), FIELD(shopNotificationRoot), FIELD(shopNotificationText),
        FIELD(fundsLabel), FIELD(premiumFundsLabel), FIELD(cashCountAdditional),
        FIELD(premiumCountAdditional), FIELD(carNameLabel), FIELD(carBrandLabel),
        FIELD(carRankLabel), FIELD(carClassBadge), FIELD(carRankTooltipCanvasGroup),
        OPTIONAL(quickInfoButton), OPTIONAL(quickInfoArrows), OPTIONAL(mailButton),
        FIELD(vipButton), FIELD(vipLevelLabel), METHOD(Back), METHOD(CustomButton),
        METHOD(OpenPremiumShop), METHOD(OpenBannerNoAdOffer), METHOD(OpenVip),
        METHOD(OpenCarSelect));

namespace {

int64_t Frame() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->FrameCount() : 0;
}

void SetActive(SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void TopPanel::Awake() {
  DependencyInjector::InjectObject(*this);
  canvasGroup_ = GetComponent<CanvasGroup>();
  // UpdatePanel fades this group without a null check, so one is added when the template has none.
  if (!canvasGroup_) canvasGroup_ = GameObject()->AddComponent<CanvasGroup>().get();
  if (backButtonIcon) {
    // The template's own icon and angle are kept so that SetUpBackButton can restore them after a
    // screen with a custom icon.
    originalBackIcon_ = backButtonIcon->Picture();
    if (auto* rect = backButtonIcon->GetComponent<UiRect>()) originalBackRotation_ = rect->rotation;
  }
  if (mailButton) mailButton->ButtonPressed += {this, &TopPanel::OpenMailbox};
  if (uiManager) {
    uiManager->OnScreenOpening += {this, &TopPanel::OnScreenOpening};
    uiManager->OnScreenClosed += {this, &TopPanel::OnScreenClosed};
  }
  shop_ = DependencyInjector::Resolve<ShopScrollManager>();
  shop_->PurchaseGoodsUpdated += {this, &TopPanel::UpdateShopNotification};
  // Only a bar with a banner slot follows the ad events. On others videoOffers_ stays null, which
  // OnDestroy checks.
  if (GetComponent<BannerAdLayoutController>()) {
    videoOffers_ = DependencyInjector::Resolve<VideoOffersManager>();
    videoOffers_->OnBannerAdShowedEvent += {this, &TopPanel::OnBannerShown};
    videoOffers_->OnBannerAdHiddenEvent += {this, &TopPanel::OnBannerGone};
    videoOffers_->OnBannerAdDestroyedEvent += {this, &TopPanel::OnBannerGone};
  }
  if (carRankTooltipCanvasGroup) carRankTooltipCanvasGroup->SetAlpha(0);
}

void TopPanel::OnEnable() {
  if (!settings || !appEventDispatcher) return;
  appEventDispatcher->OnProfileUpdate += {this, &TopPanel::UpdateProfileInfo};
  appEventDispatcher->OnProfileSwitched += {this, &TopPanel::UpdateProfileInfo};
  appEventDispatcher->OnCarSwitched += {this, &TopPanel::UpdateCarInfo};
  // Changes made while the bar was disabled were not heard, so the current profile is read at
  // once.
  if (settings->Profile()) UpdateProfileInfo(settings->Profile());
  if (carRankTooltipCanvasGroup) carRankTooltipCanvasGroup->GameObject()->SetActive(false);
}

void TopPanel::OnDisable() {
  // The tooltip is drawn on a layer of its own, so it does not go with the bar by itself.
  if (carRankTooltipCanvasGroup) carRankTooltipCanvasGroup->GameObject()->SetActive(false);
  if (!appEventDispatcher) return;
  // Each enable subscribes again. Without this removal the handlers would pile up and one profile
  // update would refresh the bar several times.
  appEventDispatcher->OnProfileUpdate.RemoveOwner(this);
  appEventDispatcher->OnProfileSwitched.RemoveOwner(this);
  appEventDispatcher->OnCarSwitched.RemoveOwner(this);
}

void TopPanel::UpdateProfileInfo(const Ptr<Profile>& profile) {
  if (!profile) return;
  // A hold freezes the two amounts only; the shop badge, car and VIP level below still follow the
  // profile.
  if (!WalletHeld()) SetWallet(profile->Funds(), profile->PremiumFunds());
  UpdateShopNotification();
  UpdateCarInfo(profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr);
  UpdateVipLevel();
}

void TopPanel::UpdateVipLevel() {
  if (UiText* label = vipLevelLabel.get(); label && vipManager)
    label->SetText(std::to_string(vipManager->CurrentVipLevel()));
}

void TopPanel::OpenVip() {
  if (vipManager) vipManager->ShowVipScreen({});
}

void TopPanel::UpdateCarInfo(const Ptr<PlayerCar>& car) {
  // A player who owns no car yet has nothing to name here, and the block's press would open the
  // car select on an empty list: the block stands only while there is a car.
  if (SceneObject* block = carButton ? carButton->GameObject() : nullptr)
    block->SetActive(car != nullptr);
  if (!car) return;
  Ptr<Cars::Car> stock = car->StockCar();
  if (UiText* name = carNameLabel.get()) {
    name->SetText(car->VisualName());
    if (settings && settings->Config()) {
      const glm::vec4 c = settings->Config()->GetCarNameColor(
          car->CarId(), stock && stock->TuningAtelier().has_value());
      // Turns a channel from 0..1 into a byte: 0.5 gives 127.5, which rounds to 128. Values
      // outside the range are clamped first, so none can spill into a neighbouring channel when
      // packed.
      auto byte = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
      };
      // Red goes in the top byte and alpha in the lowest: (1, 0.5, 0, 1) becomes 0xFF8000FF.
      name->SetColor(UiColor(byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a)));
    }
  }
  if (SceneObject* badge = carClassBadge.get()) {
    ClassBadges::Show(*badge, car->Class(), car->Tier());
    badge->SetActive(true);
  }
  // The gear stands a deeper orange than the rank figure beside it.
  if (UiText* rank = carRankLabel.get())
    rank->SetText("<color=#F65C01><sprite name=gear></color> " + std::to_string(car->CarRank()));
  if (UiText* brand = carBrandLabel.get()) {
    // The catalogue's brand name, or the name of its brand number (the offline cars carry only
    // the number).
    std::string text = stock ? CarInfoView::BrandText(*stock) : std::string();
    // Raises ASCII letters only. The bytes of a multi-byte UTF-8 character lie outside a to z, so
    // accented names pass through unbroken.
    for (char& ch : text) {
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    brand->SetText(text);
  }
}

void TopPanel::OpenCarSelect() {
  if (!uiManager || uiManager->GetScreen<CarSelectScreen>()) return;
  // The overlay is closed before the new screen opens, and is brought back by that screen's
  // OnClosed only if it was showing here.
  const bool cart = HideCustomizationCart();
  ScreenController* select = uiManager->Open<CarSelectScreen>();
  if (cart && select) select->OnClosed += {this, &TopPanel::ShowCustomizationCart};
}

// Without a catalogue the badge keeps its last look. A count of 1 shows "!", 3 shows "3", and 0
// hides the badge while leaving its old text.
void TopPanel::UpdateShopNotification() {
  if (!shop_ || !shop_->HasPurchaseGoods() || !settings) return;
  const int32_t count = ShopScrollNotifyUtility::GetTotalCount(
      *settings, *shop_, *DependencyInjector::Resolve<VideoOffersManager>(),
      *DependencyInjector::Resolve<GiftsManager>());
  shopNotificationRoot->SetActive(count > 0);
  if (shopNotificationText && count > 0)
    shopNotificationText->SetText(count == 1 ? "!" : std::to_string(count));
}

void TopPanel::PlayCashCount(int from, int to) {
  if (!fundsLabel) return;
  AutoCount* c = fundsLabel->GetComponent<AutoCount>();
  // The counter is added at the first count and reused later, so the label never gathers several
  // of them.
  if (!c) c = fundsLabel->GameObject()->AddComponent<AutoCount>().get();
  c->time = 0.7f;
  c->CountAsCurrency(from, to, CountCurrency::CASH)->Play();
  cashCountAdditional->Play({});
}

void TopPanel::PlayPremiumCount(int from, int to) {
  if (!premiumFundsLabel) return;
  AutoCount* c = premiumFundsLabel->GetComponent<AutoCount>();
  if (!c) c = premiumFundsLabel->GameObject()->AddComponent<AutoCount>().get();
  c->time = 0.7f;
  c->CountAsCurrency(from, to, CountCurrency::GOLD)->Play();
  premiumCountAdditional->Play({});
}

// Only an amount that differs is animated. Going from 100 cash and 10 gold to 250 cash and 10 gold
// counts the cash and leaves the gold label alone; when neither differs, both labels are written
// directly.
void TopPanel::CountWalletUp(int64_t fromCash, int64_t fromGold, int64_t toCash, int64_t toGold) {
  if (fromCash != toCash) PlayCashCount(static_cast<int>(fromCash), static_cast<int>(toCash));
  if (fromGold != toGold) PlayPremiumCount(static_cast<int>(fromGold), static_cast<int>(toGold));
  if (fromCash == toCash && fromGold == toGold) SetWallet(toCash, toGold);
}

// There is one hold at a time: a new holder replaces the earlier one, whose later attempt to end
// the hold then does nothing. With show false the labels keep their present text, and the passed
// amounts serve only as the start of a later count.
void TopPanel::HoldWallet(Component* holder, int64_t cash, int64_t gold, bool show) {
  walletHolder_ = holder;
  heldCash_ = cash;
  heldGold_ = gold;
  if (show) SetWallet(cash, gold);
}

bool TopPanel::WalletHeld() const {
  return walletHolder_.get() != nullptr;
}

// Only the current holder can end the hold, and the two outputs are written only when the result
// is true.
bool TopPanel::EndHold(Component* holder, int64_t& cash, int64_t& gold) {
  if (!holder || walletHolder_.get() != holder) return false;
  walletHolder_ = nullptr;
  cash = heldCash_;
  gold = heldGold_;
  return true;
}

void TopPanel::CountHeldWalletUp(Component* holder) {
  int64_t cash = 0, gold = 0;
  const Ptr<Profile>& profile = settings ? settings->Profile() : nullptr;
  // EndHold is called first so that the hold ends even when there is no profile to count towards.
  if (!EndHold(holder, cash, gold) || !profile) return;
  CountWalletUp(cash, gold, profile->Funds(), profile->PremiumFunds());
}

// Ends the hold by jumping straight to the profile's amounts, where CountHeldWalletUp would count
// from the held ones.
void TopPanel::ReleaseWallet(Component* holder) {
  int64_t cash = 0, gold = 0;
  const Ptr<Profile>& profile = settings ? settings->Profile() : nullptr;
  if (EndHold(holder, cash, gold) && profile) SetWallet(profile->Funds(), profile->PremiumFunds());
}

void TopPanel::ShowCarRankTooltip() {
  CanvasGroup* g = carRankTooltipCanvasGroup.get();
  if (!g) return;
  // A ticker that slides in at the same moment (the install's "Upgrade installed") takes the
  // band under the bar where the tooltip hangs: the tooltip waits until it has gone, so that
  // neither covers the other.
  Ticker* ticker = uiManager ? uiManager->GetTicker() : nullptr;
  ticker = ticker && ticker->GameObject()->ActiveInHierarchy() ? ticker : nullptr;
  if (ticker && ticker->GetState() != Ticker::State::Closed) {
    // Dropping an earlier wait first means that repeated calls during one ticker leave a single
    // handler. When the ticker closes the whole method runs again, so a ticker that is open by
    // then makes the tooltip wait once more.
    ticker->OnClosed.RemoveOwner(this);
    ticker->OnClosed += {this, [this](Ticker* closed) {
                           closed->OnClosed.RemoveOwner(this);
                           ShowCarRankTooltip();
                         }};
    return;
  }
  // The tooltip is placed before it is made active, so it does not appear at its old position
  // first.
  LiftCarRankTooltip();
  g->GameObject()->SetActive(true);
  Ref<CanvasGroup> group = g;
  // Both fades start from the present alpha, so a call in the middle of a fade continues without a
  // jump. The fade out is started by the end of the fade in, and its own end switches the object
  // off. Each callback reads the reference again and does nothing if the tooltip has gone.
  CanvasGroupExtension::CrossFadeAlpha(g, g->Alpha(), 1, 0.2f, 0,
                                       {{this, [group] {
                                           if (CanvasGroup* tip = group.get()) {
                                             CanvasGroupExtension::CrossFadeAlpha(
                                                 tip, tip->Alpha(), 0, 0.2f, 2,
                                                 {{tip, [group] {
                                                     if (CanvasGroup* t = group.get())
                                                       t->GameObject()->SetActive(false);
                                                   }}});
                                           }
                                         }}});
}

// Moves the tooltip to the "OverTutorial" layer beside the bar while keeping it in line with its
// old parent. When the layer or a needed rectangle is missing, it stays where it is.
void TopPanel::LiftCarRankTooltip() {
  SceneObject* tip = carRankTooltipCanvasGroup ? carRankTooltipCanvasGroup->GameObject() : nullptr;
  SceneObject* canvas = GameObject()->Parent();
  SceneObject* layer = canvas ? canvas->Find("OverTutorial") : nullptr;
  auto* rect = tip ? tip->GetComponent<UiRect>() : nullptr;
  if (!rect || !layer || !layer->GetComponent<UiRect>()) return;
  // Recorded once, before the first move: afterwards the parent is the layer and the position is
  // relative to it, so reading them again would lose the real home.
  if (!tooltipHome_) {
    tooltipHome_ = tip->Parent();
    tooltipOffset_ = rect->Pos();
  }
  auto* home = tooltipHome_ ? tooltipHome_->GetComponent<UiRect>() : nullptr;
  if (!home) return;
  // The figure's place as the row has just laid it out, whatever the car's name is now.
  if (UiCanvas* c = home->Canvas()) c->Rebuild();
  const ui::Rect figure = home->WorldRect();
  const ui::Rect over = layer->GetComponent<UiRect>()->WorldRect();
  if (tip->Parent() != layer) tip->SetParent(layer, false);
  rect->SetAnchor(Anchor::top_left);
  // The home's corner is expressed relative to the layer's corner, then the original offset is
  // added. With the home at (300, 20), the layer at (100, 0) and an offset of (10, 40), the result
  // is (210, 60).
  rect->SetPos(tooltipOffset_ + glm::vec2(figure.x0 - over.x0, figure.y0 - over.y0));
}

void TopPanel::OnBannerShown() {
  if (auto* slot = GetComponent<BannerAdLayoutController>(); slot && videoOffers_)
    slot->ResizeBanner(videoOffers_->GetBannerSize());
}

void TopPanel::OnBannerGone() {
  if (auto* slot = GetComponent<BannerAdLayoutController>()) slot->HideBanner();
}

void TopPanel::Start() {
  // The bar waits hidden for the first screen that wants it.
  if (!uiManager || !uiManager->ActiveScreen()) GameObject()->SetActive(false);
}

// The profile and car events are absent here because OnDisable drops them.
void TopPanel::OnDestroy() {
  if (backButton) backButton->clicked.RemoveOwner(this);
  if (customButton) customButton->clicked.RemoveOwner(this);
  if (premiumShop) premiumShop->clicked.RemoveOwner(this);
  if (shop_) shop_->PurchaseGoodsUpdated.RemoveOwner(this);
  if (videoOffers_) {
    videoOffers_->OnBannerAdShowedEvent.RemoveOwner(this);
    videoOffers_->OnBannerAdHiddenEvent.RemoveOwner(this);
    videoOffers_->OnBannerAdDestroyedEvent.RemoveOwner(this);
  }
  if (uiManager) {
    uiManager->OnScreenOpening.RemoveOwner(this);
    uiManager->OnScreenClosed.RemoveOwner(this);
  }
}

void TopPanel::OnScreenOpening(ScreenController* screen) {
  // A screen beside the stack (the styling's cart overlay) has no say in the bar: it would take
  // the custom button (the styling's cart) away from the screen it stands over.
  if (screen && screen->IsMixedScreensWithToolkit()) return;
  // The frame is noted so that a screen closing within it does not restyle the bar again.
  updatedFrame_ = Frame();
  UpdatePanel(screen);
}

void TopPanel::OnScreenClosed(ScreenController* screen) {
  // The update waits for the screen's own OnClosed. If another screen opened in that same frame,
  // the bar already belongs to it and is left alone: an opening and a close both in frame 120 give
  // one update, while a close in frame 121 dresses the bar for the screen then active.
  screen->OnClosed += {this, [this] {
                         if (updatedFrame_ == Frame()) return;
                         UpdatePanel(uiManager ? uiManager->ActiveScreen() : nullptr);
                       }};
}

void TopPanel::SetUpBackButton(ScreenController* screen) {
  if (!backButtonIcon) return;
  backButtonIcon->SetColor(screen->BackButtonColor());
  if (!screen->customBackButtonIcon.empty()) {
    backButtonIcon->SetPicture(screen->customBackButtonIcon);
    // The stored angle belongs to the template's icon, so a custom one stands unrotated. The other
    // branch restores picture and angle together, leaving nothing of the previous screen's look.
    backButtonIcon->GetComponent<UiRect>()->SetRotation(0);
  } else {
    backButtonIcon->SetPicture(originalBackIcon_);
    backButtonIcon->GetComponent<UiRect>()->SetRotation(originalBackRotation_);
  }
}

const std::string& TopPanel::BackButtonIcon() const {
  // The result is a reference, so the empty answer needs a string that outlives the call.
  static const std::string none;
  return backButtonIcon ? backButtonIcon->Picture() : none;
}

// Lasts until SetUpBackButton next runs, at a screen change or a RefreshBackButton, which puts the
// screen's or the template's icon back.
void TopPanel::SetBackButtonIcon(std::string icon) {
  backButtonIcon->SetPicture(std::move(icon));
}

float TopPanel::BackButtonRotation() const {
  UiRect* rect = backButtonIcon ? backButtonIcon->GetComponent<UiRect>() : nullptr;
  return rect ? rect->rotation : 0;
}

void TopPanel::SetBackButtonRotation(float degrees) {
  if (UiRect* rect = backButtonIcon ? backButtonIcon->GetComponent<UiRect>() : nullptr)
    rect->SetRotation(degrees);
}

void TopPanel::SetUpCustomButton(ScreenController* screen) {
  // Remembered for CustomButton, even when the screen turns out to have no such button.
  customFor_ = screen;
  // The VIP button belongs to the lobby's screens.
  const bool vip =
      dynamic_cast<LobbyScreen*>(screen) && vipManager && vipManager->IsVipConfigActive();
  SetActive(vipButton ? vipButton->GameObject() : nullptr, vip);
  if (vip) UpdateVipLevel();
  SceneObject* button = customButton ? customButton->GameObject() : nullptr;
  if (!screen->HasTopPanelCustomButton()) {
    SetActive(button, false);
    return;
  }
  customButtonIcon->SetPicture(screen->topPanelCustomButtonIcon);
  // The lit look rests beneath hover and focus, which the button sets as its state.
  if (auto* styled = button ? button->GetComponent<UiStyled>() : nullptr) {
    styled->SetRestState(screen->TopPanelCustomButtonHightlighted() ? "selected" : "");
  }
  if (customButtonNotificationCount) {
    int count = screen->TopPanelCustomButtonNotificationCount();
    // The label's parent is switched, so the badge's backing disappears together with its number
    // when the count is below 1.
    SceneObject* badge = customButtonNotificationCount->GameObject()->Parent();
    if (count >= 1) customButtonNotificationCount->SetText(std::to_string(count));
    SetActive(badge, count >= 1);
  }
  // A screen that claims the button but gives no icon still gets none.
  SetActive(button, !screen->topPanelCustomButtonIcon.empty());
}

// A null screen is treated as type None. The type settles three things in turn: whether the bar
// stands, whether its main part stands beside the back button, and which buttons respond.
void TopPanel::UpdatePanel(ScreenController* screen) {
  TopPanelType type = screen ? screen->topPanelType : TopPanelType::None;
  if (screen) SetUpBackButton(screen);
  SceneObject* self = GameObject();
  bool onlyBack =
      type == TopPanelType::OnlyBackVisible || type == TopPanelType::OnlyBackInteractable;
  if (screen && type != TopPanelType::None) {
    // Of the two types that show only the back button, just OnlyBackVisible drops the background.
    SetActive(topPanelBackground.get(), type != TopPanelType::OnlyBackVisible &&
                                            type != TopPanelType::QuickInfoWithNoBackground &&
                                            type != TopPanelType::NoBackground);
    // A bar that is about to appear with only its back button loses the main part at once;
    // otherwise that part would be seen fading away. This check and the next read the active
    // state, so both must come before the bar is switched on.
    if (!self->ActiveSelf() && onlyBack && mainPanel) mainPanel->GameObject()->SetActive(false);
    // Asked for only as the bar goes from hidden to shown, not at every screen change.
    if (!self->ActiveSelf()) DependencyInjector::Resolve<VideoOffersManager>()->ShowBannerAd();
    self->SetActive(true);
    if (mainPanel) {
      SceneObject* main = mainPanel->GameObject();
      if (!onlyBack) {
        main->SetActive(true);
        CanvasGroupExtension::CrossFadeAlpha(mainPanel.get(), mainPanel->Alpha(), 1, kFade, 0, {});
      } else if (main->ActiveSelf()) {
        Ref<SceneObject> m = main;
        // The main part stays active until its fade ends, because switching it off now would cut
        // the fade short.
        CanvasGroupExtension::CrossFadeAlpha(mainPanel.get(), mainPanel->Alpha(), 0, kFade, 0,
                                             {{this, [m] {
                                                 if (SceneObject* o = m.get()) o->SetActive(false);
                                               }}});
      }
    }
    SetUpCustomButton(screen);
    SetUpMailButton(screen);
    bool quick = type == TopPanelType::QuickInfo || type == TopPanelType::QuickInfoWithNoBackground;
    if (quickInfoButton) quickInfoButton->SetInteractable(quick);
    SetActive(quickInfoArrows.get(), quick);
    CanvasGroupExtension::CrossFadeAlpha(canvasGroup_.get(), canvasGroup_->Alpha(), 1, kFade, 0,
                                         {});
    // Comes after the activations above, since it returns at once for a button that is not active
    // in the hierarchy.
    PlayPremiumShopLook();
  } else if (self->ActiveSelf()) {
    Ref<SceneObject> me = self;
    CanvasGroupExtension::CrossFadeAlpha(
        canvasGroup_.get(), canvasGroup_->Alpha(), 0, kFade, 0,
        {{this, [me] {
            DependencyInjector::Resolve<VideoOffersManager>()->HideBannerAd();
            if (SceneObject* o = me.get()) o->SetActive(false);
          }}});
  }
  // DisabledPremiumShop, for example, blocks the shop but leaves the custom button working, while
  // OnlyBackInteractable or a null screen blocks both. NoBackNoShop blocks the shop and also hides
  // its plus icon and the back button.
  bool interactable = screen && type != TopPanelType::OnlyBackInteractable;
  bool shopOn = interactable && type != TopPanelType::DisabledPremiumShop &&
                type != TopPanelType::NoBackNoShop;
  premiumShop->SetInteractable(shopOn);
  customButton->SetInteractable(interactable);
  SetActive(premiumShopPlusIcon.get(), type != TopPanelType::NoBackNoShop);
  SetActive(backButtonRoot.get(), type != TopPanelType::NoBackNoShop);
}

void TopPanel::PlayPremiumShopLook() {
  SceneObject* button = premiumShop->GameObject();
  Planimator* look = button ? button->GetComponent<Planimator>() : nullptr;
  if (!look || look->States.empty() || !button->ActiveInHierarchy()) return;
  // Special products or an available gift, either one, is enough to set the button moving.
  const bool special =
      DependencyInjector::Resolve<InAppPurchaseManager>()->ContainsSpecialProducts() ||
      DependencyInjector::Resolve<GiftsManager>()->HasAvaliableGift();
  const std::string first = look->States.front().StateName();
  if (special) {
    // A look already under way carries on across screens.
    if (!look->Playing() || !look->IsCurrentState(first)) look->PlayDefault();
    return;
  }
  // Stopping alone would leave the button in whatever pose it had reached, so the first look is
  // sampled at its start to bring it to rest.
  look->Stop();
  look->Sample01(first, 0);
}

void TopPanel::SetUpMailButton(ScreenController* screen) {
  InternalMailNotifButton* button = mailButton.get();
  if (!button) return;
  if (!dynamic_cast<LobbyScreen*>(screen)) return button->Disable();
  // The count is read each time the button is set up for a lobby screen, before the button is
  // enabled.
  button->Init(DependencyInjector::Resolve<InternalMailboxHelper>()->NewMailsCount());
  button->Enable();
}

void TopPanel::OpenMailbox() {
  if (uiManager && !uiManager->GetScreen<InternalMailboxScreen>())
    uiManager->Open<InternalMailboxScreen>();
}

void TopPanel::RefreshBackButton() {
  // Reads the active screen's colour and icon again without touching the rest of the bar.
  if (ScreenController* s = uiManager ? uiManager->ActiveScreen() : nullptr) SetUpBackButton(s);
}

void TopPanel::Back() {
  if (ScreenController* s = uiManager ? uiManager->ActiveScreen() : nullptr) s->OnBackPressed();
}

void TopPanel::CustomButton() {
  // Goes to the screen the button was dressed for, not the active one: an overlay that
  // OnScreenOpening skipped does not take over the press.
  if (ScreenController* s = customFor_.get()) s->InvokeTopPanelCustomButton();
}

void TopPanel::OpenPremiumShop() {
  if (!uiManager) return;
  // The shop, or a store popup opened from it, is open already.
  // TODO(SubscriptionPopupScreen): nothing either while a single subscription's popup is open.
  if (uiManager->DoesScreenExist<ShopScrollMainScreen>() ||
      uiManager->DoesScreenExist<ProductListPopupScreen>() ||
      uiManager->DoesScreenExist<SubscriptionsPopupScreen>()) {
    return;
  }
  const bool cart = HideCustomizationCart();
  ScreenController* shop = uiManager->Open<ShopScrollMainScreen>();
  if (cart && shop) shop->OnClosed += {this, &TopPanel::ShowCustomizationCart};
}

void TopPanel::OpenBannerNoAdOffer() {
  Ptr<wire::PurchaseGood> good =
      shop_ ? shop_->TryFindGood(HalcyraAdsManager::NO_ADS_SKU) : nullptr;
  // With no such good in the catalogue there is nothing to sell, so the press just hides the
  // banner's slot.
  if (!good || !uiManager) {
    if (auto* slot = GetComponent<BannerAdLayoutController>()) slot->HideBanner();
    return;
  }
  // Read before the popup opens, since opening it can change which screen is active.
  ScreenController* from = uiManager->ActiveScreen();
  const std::string source = from && from->GameObject() ? from->GameObject()->Name() : "";
  if (auto* popup = uiManager->Open<PurchasingNoAdsOfferScreen>())
    popup->Init(good, wire::GoodPopupPlacement::LOBBY, source, {}, true);
}

// The customization cart's overlay would stand over the car select and the shop.
bool TopPanel::HideCustomizationCart() {
  // Callers must have checked uiManager. True means the overlay was showing and has been closed
  // here, so the caller is the one to arrange its return.
  auto* cart = uiManager->GetScreen<CustomizationMainScreen>();
  if (!cart || !cart->Shown()) return false;
  cart->CloseScreen();
  return true;
}

void TopPanel::ShowCustomizationCart() {
  // The overlay may have been opened again in the meantime, and a second one must not be stacked
  // on it.
  if (uiManager && !uiManager->GetScreen<CustomizationMainScreen>())
    uiManager->Open<CustomizationMainScreen>();
}

void TopPanel::SetWallet(int64_t cash, int64_t premium) {
  // Writes whole amounts with digit grouping, so 1234567 reads as 1,234,567 where the comma is the
  // separator. It does not look at the hold itself; callers decide that.
  fundsLabel->SetText("<sprite name=cash> " + Format("{0:n0}", cash));
  if (premiumFundsLabel)
    premiumFundsLabel->SetText("<sprite name=gold> " + Format("{0:n0}", premium));
}
