#pragma once
// The free-gift screen (gold, cash and a consumable for watching videos), the free-gold screen
// (one-time rewards for following the game on social networks, and reward videos) with its
// buttons, and the popup that presents a gifted item.

#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "rewards/gifts/reward_for_ad_tiles.h"
#include "ui/screens/screen_controller.h"
#include "wire/SocialNetwork.h"
#include "wire/VideoOfferType.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class DataScienceAnalytics;
class PlayerManager;
class ProductTileConsumableForAd;
class ProductTileCashForAd;
class ProductTileGoldForAdd;
class ProductTilePollfish;
class Settings;
class SystemTools;
class TickersManager;
class UiButton;
class UiPicture;
class UiText;
class VideoOffersManager;

class FreeGiftScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<VideoOffersManager> videoOffersManager{this};
  Inject<DataScienceAnalytics> dataScienceAnalytics{this};

  // Set from the template.
  Ref<ProductTileGoldForAdd> goldForAd;
  Ref<ProductTileConsumableForAd> consumableForAd;
  Ref<ProductTileCashForAd> cashForAd;
  // The paid-survey tile (optional), shown while surveys are switched on.
  Ref<ProductTilePollfish> surveyTile;
  // Down from it leads to the watch button of the nearest tile shown.
  Ref<UiButton> closeButton;

  // The video offers this screen pays: gold, cash and a consumable.
  static const std::vector<wire::VideoOfferType>& GetUsingVideoTypes();
  void Close() { CloseScreen(); }

 protected:
  void OnStart() override;
};

// A button that pays a one-time reward for following the game on a network.
class SocialNetworkBtn : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<PlayerManager> playerManager{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};

  wire::SocialNetwork socialNetwork = wire::SocialNetwork::FACEBOOK;
  Ref<UiText> amountText;

  wire::SocialNetwork SocialNetwork() const { return socialNetwork; }
  // Shown while a profile is active that does not follow the network yet.
  void CheckState();

  void Start() override;
  void OnDestroy() override;
};

// A button that starts a reward video.
class RewardedVideoBtn : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<VideoOffersManager> videoOffersManager{this};
  Inject<TickersManager> tickersManager{this};

  wire::VideoOfferType type = wire::VideoOfferType::FREE_GOLD;
  Ref<SceneObject> price;
  Ref<UiText> amountText;

  void Activate();
  void Awake() override;
};

class FreeGoldScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<PlayerManager> playerManager{this};
  Inject<TickersManager> tickersManager{this};
  Inject<SystemTools> systemTools{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};

  // The buttons the template placed below the screen.
  std::vector<Ref<SocialNetworkBtn>> socialNetworkBtns;
  std::vector<Ref<RewardedVideoBtn>> rewardedVideoBtns;

  void FBLike();
  void TWLike();
  void YTLike();
  void InstagramLike();
  void RedditJoin();
  void DiscordJoin();
  // Records the follow on the server (once per network) and then opens its page.
  void GiveMoneyForSubscribe(Callback<> onSuccess);
  // Closes the screen once every button has hidden itself.
  void CloseScreenIfEmpty();
  SceneObject* GetSocialNetworkBtnRoot(wire::SocialNetwork network) const;
  std::optional<wire::SocialNetwork> LikedSocialNetwork() const { return likedSocialNetwork_; }
  // The page a network's follow command opens.
  std::string LinkOf(wire::SocialNetwork network) const;

 protected:
  void OnAwake() override;
  void OnShow() override;
  void OnClose() override;

 private:
  void Follow(wire::SocialNetwork network);
  void OnResume();

  std::optional<wire::SocialNetwork> likedSocialNetwork_;
};

class GiftRewardPopupScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiText> headerTxt, bodyTxt;
  Ref<UiPicture> characterImage;
  Ref<SceneObject> prizeRoot;

  void Init(const std::string& headerText, const std::string& bodyText,
            const Ptr<wire::InventoryItem>& giftedInventoryItem, const std::string& characterName,
            Callback<> onAccepted);
  void OnAcceptedPressed();
  void OnBackPressed() override;

 private:
  Callback<> onAccepted_;
  bool accepted_ = false;
};
