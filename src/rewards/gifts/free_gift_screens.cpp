/*
 * Runs the screens that hand out free rewards: video and survey tiles, follow and video buttons
 * for gold, and a popup presenting a gifted item. On the free-gold screen a follow is remembered,
 * recorded through the player manager and then opens the network's page; the return to the app
 * brings the thank-you message and a fresh look at which buttons still apply. Buttons hide
 * themselves when they have nothing to give, and the screen closes once none is left showing. The
 * tiles and the gift popup work independently of that flow.
 */
#include "rewards/gifts/free_gift_screens.h"

#include <algorithm>

#include "core/application_event_dispatcher.h"
#include "core/device/system_tools.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "firstrun/player_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/gifts/product_tile_pollfish.h"
#include "rewards/gifts/reward_for_ad_tiles.h"
#include "services/analytics/data_science_analytics.h"
#include "services/video_offers_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "upgrades/cards/suspension_upgrade_tiles.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/PrizeAwardResult.h"
#include "wire/VideoOfferOrderConfirmResponse.h"
#include "wire/network_common_constants.h"

REFLECT(FreeGiftScreen, PlanimatedScreen, FIELD(goldForAd), FIELD(consumableForAd),
        FIELD(cashForAd), OPTIONAL(surveyTile), FIELD(closeButton), METHOD(Close));
// Explicit instantiation: the template's code is emitted here, so other source files can link
// against it.
template const TypeInfo& ScreenType<FreeGiftScreen>();
REFLECT(SocialNetworkBtn, Component, FIELD(socialNetwork), FIELD(amountText));
REFLECT(RewardedVideoBtn, Component, FIELD(type), FIELD(price), FIELD(amountText),
        METHOD(Activate));
REFLECT(FreeGoldScreen, ScreenController, METHOD(FBLike), METHOD(TWLike), METHOD(YTLike),
        METHOD(InstagramLike), METHOD(RedditJoin), METHOD(DiscordJoin));
REFLECT(GiftRewardPopupScreen, PlanimatedScreen, FIELD(headerTxt), FIELD(bodyTxt),
        FIELD(characterImage), FIELD(prizeRoot), METHOD(OnAcceptedPressed));
template const TypeInfo& ScreenType<GiftRewardPopupScreen>();

// ---- the free-gift screen ----

const std::vector<wire::VideoOfferType>& FreeGiftScreen::GetUsingVideoTypes() {
  // Built on the first call and kept for the rest of the run, so callers may hold on to the
  // returned reference.
  static const std::vector<wire::VideoOfferType> types = {wire::VideoOfferType::FREE_GOLD,
                                                          wire::VideoOfferType::FREE_CASH,
                                                          wire::VideoOfferType::CONSUMABLE};
  return types;
}

void FreeGiftScreen::OnStart() {
  // The survey is refreshed before anything else because it does not depend on the video service,
  // and because the cross's navigation below reads whether its tile is active.
  if (ProductTilePollfish* survey = surveyTile.get()) survey->UpdateTile();
  VideoOffersManager* videos = videoOffersManager.get();
  if (!videos) return;
  const bool gold = videos->IsTurnOn(wire::VideoOfferType::FREE_GOLD_LOBBY);
  const bool cash = videos->IsTurnOn(wire::VideoOfferType::FREE_CASH);
  const bool consumable = videos->IsTurnOn(wire::VideoOfferType::CONSUMABLE);
  // A tile whose video is off is deactivated, which is what the navigation search below tests. A
  // tile that is on gets only UpdateTile; it is not activated from here.
  auto refresh = [](ProductTileRewardForAd* tile, bool on) {
    if (!tile) return;
    if (on)
      tile->UpdateTile();
    else
      tile->GameObject()->SetActive(false);
  };
  refresh(goldForAd.get(), gold);
  refresh(consumableForAd.get(), consumable);
  refresh(cashForAd.get(), cash);
  // The cross stands over the last tile; with that tile's video off, down from it goes to the
  // one before, the nearest tile still shown. The survey tile, while shown, is the last.
  if (UiButton* close = closeButton.get()) {
    ProductTilePollfish* survey = surveyTile.get();
    if (survey && survey->GameObject()->ActiveSelf() && survey->button) {
      close->nav_down = survey->button.get();
    } else {
      // Runs from the last tile to the first and stops at the first match: with cash off and
      // consumable on, the cross leads down to consumable even if gold is on too.
      for (ProductTileRewardForAd* tile :
           {static_cast<ProductTileRewardForAd*>(cashForAd.get()),
            static_cast<ProductTileRewardForAd*>(consumableForAd.get()),
            static_cast<ProductTileRewardForAd*>(goldForAd.get())}) {
        if (tile && tile->GameObject()->ActiveSelf() && tile->button) {
          close->nav_down = tile->button->GameObject();
          break;
        }
      }
    }
  }
  // Comes after the refresh so that availability is reported from the tiles' updated state, once
  // for each tile that is active.
  for (ProductTileRewardForAd* tile : {static_cast<ProductTileRewardForAd*>(consumableForAd.get()),
                                       static_cast<ProductTileRewardForAd*>(goldForAd.get()),
                                       static_cast<ProductTileRewardForAd*>(cashForAd.get())})
    if (tile && tile->IsActive() && dataScienceAnalytics)
      dataScienceAnalytics->TrackVideoAvailable(tile->type);
}

// ---- social buttons ----

void SocialNetworkBtn::Start() {
  DependencyInjector::InjectObject(*this);
  Ptr<wire::Price> reward =
      playerManager ? playerManager->GetSocialNetworkLikeReward(socialNetwork) : nullptr;
  // A network without a reward has nothing to offer, so its button hides and returns before
  // subscribing to OnResume.
  if (!reward) {
    GameObject()->SetActive(false);
    return;
  }
  UIExtensions::ShowSingleCurrency(*amountText, reward.get(), {}, true);
  CheckState();
  // The player may come back from the network's page as a subscriber, so the button checks again
  // on each return. OnDestroy removes the subscription, which would otherwise keep pointing at a
  // destroyed button.
  if (eventDispatcher) eventDispatcher->OnResume += {this, &SocialNetworkBtn::CheckState};
}

void SocialNetworkBtn::OnDestroy() {
  if (eventDispatcher) eventDispatcher->OnResume.RemoveOwner(this);
}

void SocialNetworkBtn::CheckState() {
  const auto& profile = settings ? settings->Profile() : nullptr;
  // No profile counts as nothing to offer: the button is hidden, just as it is for a network
  // already followed.
  GameObject()->SetActive(profile && !profile->IsSubscribed(socialNetwork));
}

// ---- reward-video buttons ----

void RewardedVideoBtn::Awake() {
  DependencyInjector::InjectObject(*this);
  // This type loses only its price and stays visible, while Activate ignores presses on it.
  if (type == wire::VideoOfferType::FREE_GOLD_TAPJOY) {
    price->SetActive(false);
    return;
  }
  if (type != wire::VideoOfferType::FREE_GOLD) return;
  // Find gives a pointer so that a missing entry can be told from a real price id. A missing
  // entry, missing settings or an unknown price all end in a hidden button.
  const int32_t* id =
      wire::network_commonConstants::VIDEO_OFFER_PRICELIST()->Find(wire::VideoOfferType::FREE_GOLD);
  Ptr<wire::Price> reward = id && settings ? settings->GetPrice(*id) : nullptr;
  if (!reward) {
    GameObject()->SetActive(false);
    return;
  }
  UIExtensions::ShowSingleCurrency(*amountText, reward.get(), {}, true);
}

void RewardedVideoBtn::Activate() {
  if (type == wire::VideoOfferType::FREE_GOLD_TAPJOY || !videoOffersManager) return;
  videoOffersManager->Activate(
      type, {{this, [this](const Ptr<wire::VideoOfferOrderConfirmResponse>& response) {
                // The message needs both a response and an award in it; a video that ends without
                // either passes silently.
                if (response && response->Award() && tickersManager)
                  tickersManager->ShowMessage("labelAdvCommonTicker");
              }}});
}

// ---- the free-gold screen ----

void FreeGoldScreen::OnAwake() {
  // Each follow button calls its network's method and the video button its own, by their
  // templates.
  for (SocialNetworkBtn* b : GameObject()->GetComponentsInChildren<SocialNetworkBtn>(true))
    socialNetworkBtns.emplace_back(b);
  for (RewardedVideoBtn* b : GameObject()->GetComponentsInChildren<RewardedVideoBtn>(true))
    rewardedVideoBtns.emplace_back(b);
  // Has to follow the gathering above, since the lookup searches socialNetworkBtns. The button's
  // own Start or CheckState can still hide it afterwards.
  if (SceneObject* facebook = GetSocialNetworkBtnRoot(wire::SocialNetwork::FACEBOOK))
    facebook->SetActive(true);
  if (eventDispatcher) eventDispatcher->OnResume += {this, &FreeGoldScreen::OnResume};
}

void FreeGoldScreen::OnClose() {
  if (eventDispatcher) eventDispatcher->OnResume.RemoveOwner(this);
}

void FreeGoldScreen::OnShow() {
  CloseScreenIfEmpty();
  // The keys start on the first offer still open: the networks in their order, then the video.
  SelectedItem = nullptr;
  std::vector<Component*> buttons;
  for (const auto& b : socialNetworkBtns) buttons.push_back(b.get());
  for (const auto& b : rewardedVideoBtns) buttons.push_back(b.get());
  for (Component* b : buttons) {
    if (b && b->GameObject()->ActiveInHierarchy()) {
      SelectedItem = b->GameObject();
      break;
    }
  }
}

SceneObject* FreeGoldScreen::GetSocialNetworkBtnRoot(wire::SocialNetwork network) const {
  for (const auto& button : socialNetworkBtns)
    if (SocialNetworkBtn* b = button.get(); b && b->socialNetwork == network)
      return b->GameObject();
  return nullptr;
}

void FreeGoldScreen::CloseScreenIfEmpty() {
  auto active = [](const auto& refs) {
    // Tests the whole hierarchy, so a button under a hidden parent counts as gone even if it is
    // active itself.
    return std::any_of(refs.begin(), refs.end(), [](const auto& ref) {
      return ref.get() && ref->GameObject()->ActiveInHierarchy();
    });
  };
  if (!active(socialNetworkBtns) && !active(rewardedVideoBtns)) CloseScreen();
}

std::string FreeGoldScreen::LinkOf(wire::SocialNetwork network) const {
  // The game's pages; the app of a network opens them when it is installed.
  SystemTools* tools = systemTools.get();
  // Only the first three networks have an app link, used when the device reports the app. Without
  // SystemTools they fall back to the web page.
  switch (network) {
    case wire::SocialNetwork::FACEBOOK:
      return tools && tools->IsFacebookAppAvailable() ? "fb://page/strevo"
                                                      : "https://strevo.example/facebook";
    case wire::SocialNetwork::TWITTER:
      return tools && tools->IsTwitterAppAvailable() ? "twitter://user?screen_name=strevo"
                                                     : "https://strevo.example/twitter";
    case wire::SocialNetwork::YOUTUBE:
      return tools && tools->IsYoutubeAppAvailable() ? "vnd.youtube://channel/strevo"
                                                     : "https://strevo.example/youtube";
    case wire::SocialNetwork::INSTAGRAM:
      return "https://strevo.example/instagram";
    case wire::SocialNetwork::REDDIT:
      return "https://strevo.example/reddit";
    case wire::SocialNetwork::DISCORD:
      return "https://strevo.example/discord";
    default:
      return {};
  }
}

void FreeGoldScreen::Follow(wire::SocialNetwork network) {
  // Set before the call below, which reads it to know whom to credit; OnResume reads it later for
  // the message.
  likedSocialNetwork_ = network;
  const std::string link = LinkOf(network);
  // The link is captured by value because the callback may run after this method has returned.
  GiveMoneyForSubscribe({{this, [this, link] {
                            if (systemTools) systemTools->OpenUrl(link);
                          }}});
}

void FreeGoldScreen::FBLike() {
  Follow(wire::SocialNetwork::FACEBOOK);
}
void FreeGoldScreen::TWLike() {
  Follow(wire::SocialNetwork::TWITTER);
}
void FreeGoldScreen::YTLike() {
  Follow(wire::SocialNetwork::YOUTUBE);
}
void FreeGoldScreen::InstagramLike() {
  Follow(wire::SocialNetwork::INSTAGRAM);
}
void FreeGoldScreen::RedditJoin() {
  Follow(wire::SocialNetwork::REDDIT);
}
void FreeGoldScreen::DiscordJoin() {
  Follow(wire::SocialNetwork::DISCORD);
}

void FreeGoldScreen::GiveMoneyForSubscribe(Callback<> onSuccess) {
  if (!likedSocialNetwork_) return;
  const auto& profile = settings ? settings->Profile() : nullptr;
  // With no reward to record, the page opens straight away. The pending network is cleared before
  // the callback fires, so the return from that page brings no thank-you message.
  if (!profile || profile->IsSubscribed(*likedSocialNetwork_)) {
    likedSocialNetwork_.reset();
    onSuccess.Fire();
    return;
  }
  // Here the network stays pending until OnResume, and opening the page is left to SavePageLike
  // through the callback.
  if (playerManager) playerManager->SavePageLike(*likedSocialNetwork_, std::move(onSuccess));
}

void FreeGoldScreen::OnResume() {
  if (likedSocialNetwork_) {
    Ptr<wire::Price> reward =
        playerManager ? playerManager->GetSocialNetworkLikeReward(*likedSocialNetwork_) : nullptr;
    // Only a reward with a premium amount is announced. The reset below follows in either case, so
    // one follow gives at most one message.
    if (reward && reward->PremiumAmount() > 0 && tickersManager)
      tickersManager->ShowMessage("labelAdvCommonTicker");
    likedSocialNetwork_.reset();
  }
  // The buttons look again first, whichever heard of the return before the screen.
  for (const auto& button : socialNetworkBtns)
    if (SocialNetworkBtn* b = button.get()) b->CheckState();
  // Must come after the checks above: following the last open network hides its button, and only
  // then can the screen see that it is empty.
  CloseScreenIfEmpty();
}

// ---- the gift popup ----

void GiftRewardPopupScreen::Init(const std::string& headerText, const std::string& bodyText,
                                 const Ptr<wire::InventoryItem>& giftedInventoryItem,
                                 const std::string& characterName, Callback<> onAccepted) {
  onAccepted_ = std::move(onAccepted);
  accepted_ = false;
  headerTxt->SetText(headerText);
  bodyTxt->SetText(bodyText);
  // The name is appended to the folder, so it has to be a picture's name there and not a display
  // name.
  characterImage->SetPicture("sprites/Characters/" + characterName);
  SceneObject* root = prizeRoot.get();
  // Without an item or a prize root the popup still opens with its texts and character, and the
  // scaling below is skipped.
  auto* tile = root && giftedInventoryItem
                   ? SuspensionUpgradeTileSmall::SpawnViewOnly(giftedInventoryItem, root)
                   : nullptr;
  // The tile is made for lists; here it is shrunk into the prize's place.
  auto* slot = root ? root->GetComponent<UiRect>() : nullptr;
  auto* rect = tile ? tile->GameObject()->GetComponent<UiRect>() : nullptr;
  if (slot && rect && rect->size.x > 0 && rect->size.y > 0) {
    // The smaller ratio keeps the proportions and fits both sides: a 400 by 200 tile in a 100 by
    // 80 slot takes min(0.25, 0.4) = 0.25 and becomes 100 by 50. The size checks above prevent a
    // division by zero.
    const float scale = std::min(slot->size.x / rect->size.x, slot->size.y / rect->size.y);
    rect->SetScale({scale, scale});
  }
}

void GiftRewardPopupScreen::OnAcceptedPressed() {
  if (accepted_) return;
  accepted_ = true;
  // The callback is handed to CloseScreen instead of being fired here, so closing decides when it
  // runs. The flag keeps a repeated press from closing and accepting twice.
  CloseScreen({{this, [this] { onAccepted_.Fire(); }}});
}

// The gift cannot be refused: back takes the same path as the button, and the caller hears of it
// either way.
void GiftRewardPopupScreen::OnBackPressed() {
  OnAcceptedPressed();
}
