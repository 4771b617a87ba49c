// The bar across the top of the UI root: the back button, the wallet with the premium shop
// button, the current car, and a per-screen custom button. Each screen picks the bar's looks
// with its topPanelType; the bar sets itself up when a screen opens or the top screen closes,
// and screens call UpdatePanel after changing their settings. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "ui/screens/top_panel_type.h"

class ApplicationEventDispatcher;
class InternalMailNotifButton;
class CanvasGroup;
class PlayerCar;
class Profile;
class Settings;
class ScreenController;
class ShopScrollManager;
class VideoOffersManager;
class UIManager;
class VipManager;
class UiButton;
class UiPicture;
class AutoAnimation;
class UiText;

class TopPanel : public Component {
  REFLECTED;

 public:
  static constexpr float kFade = 0.3f;

  Inject<UIManager> uiManager{this};
  Inject<Settings> settings{this};
  Inject<ApplicationEventDispatcher> appEventDispatcher{this};
  Inject<VipManager> vipManager{this};

  // Set from the template.
  Ref<CanvasGroup> mainPanel;
  Ref<SceneObject> backButtonRoot;
  Ref<UiButton> backButton;
  Ref<UiPicture> backButtonIcon;
  Ref<SceneObject> topPanelBackground;
  Ref<UiButton> customButton;
  Ref<UiPicture> customButtonIcon;
  Ref<UiText> customButtonNotificationCount;
  Ref<UiButton> premiumShop;
  Ref<SceneObject> premiumShopPlusIcon;
  Ref<SceneObject> shopNotificationRoot;
  Ref<UiText> shopNotificationText;
  Ref<UiText> fundsLabel, premiumFundsLabel;
  // Played beside each count: the amount swells as it counts.
  Ref<AutoAnimation> cashCountAdditional, premiumCountAdditional;
  Ref<UiText> carNameLabel, carBrandLabel, carRankLabel;
  Ref<SceneObject> carClassBadge;  // a ui/kit/class_badge
  Ref<UiButton> carButton;         // the current car's block: opens the car select
  Ref<CanvasGroup> carRankTooltipCanvasGroup;
  Ref<UiButton> quickInfoButton;
  Ref<SceneObject> quickInfoArrows;
  // Shown only while the lobby is the top screen.
  Ref<InternalMailNotifButton> mailButton;
  Ref<UiButton> vipButton;  // on lobby screens while the VIP club runs
  Ref<UiText> vipLevelLabel;

  void UpdatePanel(ScreenController* screen);
  void RefreshBackButton();
  // The back button: back navigation of the active screen.
  void Back();
  void CustomButton();
  // Nothing while the shop or one of its store popups is open.
  void OpenPremiumShop();
  // The ad-free offer, when the shop sells it; otherwise the banner's slot is closed.
  void OpenBannerNoAdOffer();
  // The mailbox, unless one is open.
  void OpenMailbox();
  // The VIP club's screen.
  void OpenVip();
  // The shop badge: "!" for one reason to look, the number for more; left alone until the
  // shop has its goods catalogue.
  void UpdateShopNotification();
  // The ad framework showed or took away its banner.
  void OnBannerShown();
  void OnBannerGone();
  // Shows a wallet without touching the profile.
  void SetWallet(int64_t cash, int64_t premium);
  // Counts the wallet's labels from one amount to another.
  void PlayCashCount(int from, int to);
  void PlayPremiumCount(int from, int to);
  // Counts the wallet up from a held amount to the one given, each label only where it changes;
  // with nothing changed it just shows the wallet.
  void CountWalletUp(int64_t fromCash, int64_t fromGold, int64_t toCash, int64_t toGold);
  // Keeps the wallet on the amounts given while a prize that the profile already holds is still
  // being revealed (a wheel turning): profile updates meanwhile refresh the rest of the bar and
  // leave the wallet as held. The hold ends with CountHeldWalletUp or ReleaseWallet from the same
  // holder, or once the holder is destroyed; a later hold replaces an earlier one. Without
  // `show` the labels are left as they are (a count already on its way to these amounts).
  void HoldWallet(Component* holder, int64_t cash, int64_t gold, bool show = true);
  // Ends the holder's hold by counting up from the held amounts to the profile's.
  void CountHeldWalletUp(Component* holder);
  // Ends the holder's hold by showing the profile's wallet at once.
  void ReleaseWallet(Component* holder);
  bool WalletHeld() const;
  void ShowCarRankTooltip();
  void UpdateProfileInfo(const Ptr<Profile>& profile);
  // The car's name in its catalogue colour, class, rank and brand; nothing for none.
  void UpdateCarInfo(const Ptr<PlayerCar>& car);
  // The car-select screen, over a customization screen that comes back after it.
  void OpenCarSelect();
  // The back icon as the screens set it, and its rotation in degrees.
  const std::string& BackButtonIcon() const;
  void SetBackButtonIcon(std::string icon);
  float BackButtonRotation() const;
  void SetBackButtonRotation(float degrees);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool HideCustomizationCart();
  void ShowCustomizationCart();
  Ptr<ShopScrollManager> shop_;
  Ptr<VideoOffersManager> videoOffers_;  // while the bar keeps a banner slot
  void SetUpBackButton(ScreenController* screen);
  void SetUpCustomButton(ScreenController* screen);
  void SetUpMailButton(ScreenController* screen);
  // The premium shop button's look: played while the store has a special product or a free
  // gift waits, else resting at its first frame.
  void PlayPremiumShopLook();
  void UpdateVipLevel();
  void OnScreenOpening(ScreenController* screen);
  void OnScreenClosed(ScreenController* screen);

  Ref<CanvasGroup> canvasGroup_;
  Ref<ScreenController> customFor_;
  std::string originalBackIcon_;
  float originalBackRotation_ = 0;
  int64_t updatedFrame_ = -1;
  // The wallet's hold: whose, and the cash and gold shown meanwhile.
  Ref<Component> walletHolder_;
  int64_t heldCash_ = 0, heldGold_ = 0;
  // Ends the hold and hands back the held amounts; false when the holder holds nothing.
  bool EndHold(Component* holder, int64_t& cash, int64_t& gold);
  // The car-rank tooltip is drawn on the canvas's layer over the tutorials' overlay, so that
  // the next tutorial step's darkening does not dim it; it still hangs from the rank figure.
  void LiftCarRankTooltip();
  Ref<SceneObject> tooltipHome_;   // the figure the template hangs the tooltip from
  glm::vec2 tooltipOffset_{0, 0};  // the template's place of the tooltip from that figure
};
