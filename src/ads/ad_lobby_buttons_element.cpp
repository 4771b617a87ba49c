/*
 * Drives the lobby's ad buttons from the state of the video, quest and wheel managers. Start
 * either runs Init at once or subscribes it to the first loaded ad; Init ends the waiting and
 * makes the first refresh. After that each OnEnable refreshes again through UpdateButtons. The
 * click handlers ask the managers anew at the press, so they do not depend on what the last
 * refresh showed.
 */
#include "ads/ad_lobby_buttons_element.h"

#include <array>
#include <string>

#include "ads/quest/ad_quest_manager.h"
#include "ads/quest/ad_quest_screen.h"
#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "lobby/feature_tiles.h"
#include "rewards/fortune_wheel/fortune_wheel_manager.h"
#include "rewards/fortune_wheel/fortune_wheel_screen.h"
#include "rewards/gifts/free_gift_screens.h"
#include "services/video_offers_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "wire/VideoOfferType.h"

REFLECT(AdLobbyButtonsElement, Component, OPTIONAL(questBtn), OPTIONAL(freeGiftsBtn),
        OPTIONAL(wheelBtn), OPTIONAL(questIndicator), OPTIONAL(freeGiftsIndicator),
        OPTIONAL(wheelIndicator), METHOD(OnFreeGiftsClick), METHOD(OnQuestClick),
        METHOD(OnFortuneWheelClick));

namespace {

// A part the template left out resolves to null and is skipped.
void Show(const Ref<SceneObject>& o, bool shown) {
  if (SceneObject* object = o.get()) object->SetActive(shown);
}

const char* TrueOrFalse(bool b) {
  return b ? "True" : "False";
}

// One button stands for these three offers: it is shown when at least one is switched on and
// marked when at least one is active.
constexpr std::array kFreeGiftTypes = {wire::VideoOfferType::FREE_GOLD_LOBBY,
                                       wire::VideoOfferType::FREE_CASH,
                                       wire::VideoOfferType::CONSUMABLE};

}  // namespace

void AdLobbyButtonsElement::Awake() {
  DependencyInjector::InjectObject(*this);
}

void AdLobbyButtonsElement::Start() {
  // Where videos are not supported their provider never starts: there is nothing to wait for,
  // and the buttons that only a video answers go at once.
  if (!videoOffersManager->IsSupported() || videoOffersManager->IsAdProviderInitialized()) {
    Init();
    return;
  }
  videoOffersManager->OnAdLoaded += {this, &AdLobbyButtonsElement::Init};
  // Records that the subscription exists, so that StopWaiting knows there is one to remove.
  waiting_ = true;
}

// Dropping the subscription here keeps later ad loads from running this again.
void AdLobbyButtonsElement::Init() {
  isInited_ = true;
  StopWaiting();
  UpdateButtons();
}

// Does nothing when not subscribed, so OnDestroy may call it after Init already has. Without the
// removal the event would keep a handler to a destroyed element.
void AdLobbyButtonsElement::StopWaiting() {
  if (waiting_ && videoOffersManager) videoOffersManager->OnAdLoaded.RemoveOwner(this);
  waiting_ = false;
}

void AdLobbyButtonsElement::OnEnable() {
  // Until Init has run, enabling the element leaves the buttons as they are.
  if (isInited_) UpdateButtons();
}

void AdLobbyButtonsElement::OnDestroy() {
  StopWaiting();
}

void AdLobbyButtonsElement::UpdateButtons() {
  VideoOffersManager& videos = *videoOffersManager;
  if (videos.IsSupported()) {
    bool giftsOn = false, giftReady = false;
    for (wire::VideoOfferType type : kFreeGiftTypes) {
      giftsOn = giftsOn || videos.IsTurnOn(type);
      giftReady = giftReady || videos.IsActive(type);
    }
    const bool questOn = videos.IsTurnOn(wire::VideoOfferType::ADVERTISING_QUEST);
    Show(freeGiftsBtn, giftsOn);
    Show(freeGiftsIndicator, giftReady);
    Show(questBtn, questOn);
    Show(questIndicator, adQuestManager->IsAdAvailable() && !adQuestManager->IsCompleted());
    Log::Info(std::string("UpdateIndicators  activeFreeGift=") + TrueOrFalse(giftsOn) +
              " activeAdvertisingQuest = " + TrueOrFalse(questOn));
  } else {
    // The wheel's parts are not in this list because the wheel can be offered without videos; they
    // are decided below.
    for (const Ref<SceneObject>* part :
         {&freeGiftsBtn, &freeGiftsIndicator, &questBtn, &questIndicator})
      Show(*part, false);
  }
  const bool wheelShown = isButtonsSupported_
                              ? videos.IsTurnOn(wire::VideoOfferType::WHEEL_OF_FORTUNE)
                              : fortuneWheelManager->IsAvailableOnDeviceWithoutAds();
  Show(wheelBtn, wheelShown);
  Show(wheelIndicator,
       fortuneWheelManager->IsAvailable() && fortuneWheelManager->IsVideoAdAvailable());
}

void AdLobbyButtonsElement::OnFreeGiftsClick() {
  // Stored anew at each press and read only by UpdateButtons, so the wheel button follows at the
  // next refresh, not at the press itself.
  isButtonsSupported_ = videoOffersManager->IsSupported();
  if (isButtonsSupported_)
    uiManager->Open<FreeGiftScreen>();
  else
    tickersManager->ShowMessage("labelShopFreeNon");
}

void AdLobbyButtonsElement::OnQuestClick() {
  // The button's visibility comes from the video switch, but the press asks the quest manager, so
  // a visible button can still answer with the ticker.
  if (adQuestManager->IsQuestAvailable())
    uiManager->Open<AdQuestScreen>();
  else
    tickersManager->ShowMessage("labelShopFreeNon");
}

void AdLobbyButtonsElement::OnFortuneWheelClick() {
  if (fortuneWheelManager->IsAvailable())
    uiManager->Open<FortuneWheelScreen>();
  else
    tickersManager->ShowMessage(LuckyWheelTile::WheelUnavailableTickerBody);
}
