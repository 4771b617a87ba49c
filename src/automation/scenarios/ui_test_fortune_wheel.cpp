#include "automation/scenarios/ui_test_fortune_wheel.h"

#include <string>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "offline/shop/offline_fortune_wheel_manager.h"
#include "offline/shop/offline_video_offers_manager.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/video_offers_manager.h"
#include "ui/screens/scene_name.h"
#include "wire/FortuneWheelConfig.h"
#include "wire/FortuneWheelSlotPrize.h"
#include "wire/Prize.h"
#include "wire/Profile.h"
#include "wire/VideoOfferType.h"

class FortuneWheelScreen;
class LobbyScreen;
class MultiRewardPopupScreen;
class NotEnoughPremiumScreen;

REFLECT(UITestFortuneWheel, UITest);
UI_TEST_FIXTURE(UITestFortuneWheel)
UI_TESTS(UITestFortuneWheel, SpinForAVideo, SpinForGold, SpinWithoutEnoughGold)
UI_SET_UP(UITestFortuneWheel, Init)

namespace {
constexpr const char* kVideoButton = "Screen-FortuneWheel/Side/Buttons/Button-SpinVideo";
constexpr const char* kGoldButton = "Screen-FortuneWheel/Side/Buttons/Button-SpinPremium";
constexpr const char* kCountdown = "Screen-FortuneWheel/Side/Timer";
}  // namespace

Routine UITestFortuneWheel::Init() {
  settings_ = DependencyInjector::Resolve<Settings>();
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
}

void UITestFortuneWheel::UseTheVideoSpin() {
  if (auto* offers = dynamic_cast<OfflineVideoOffersManager*>(
          DependencyInjector::Resolve<VideoOffersManager>().get()))
    offers->AddUsedVideoOffer(wire::VideoOfferType::WHEEL_OF_FORTUNE);
}

Routine UITestFortuneWheel::OpenWheel() {
  co_await Press("Tile-LuckyWheel");
  co_await WaitScreenAppeared<FortuneWheelScreen>();
}

Routine UITestFortuneWheel::TakeThePrize() {
  co_await WaitScreenAppeared<MultiRewardPopupScreen>();
  co_await Press("Screen-MultiRewardPopup/Panel/Claim");
  co_await WaitScreenDisappeared<MultiRewardPopupScreen>();
  co_await WaitScreenAppeared<FortuneWheelScreen>();
}

Routine UITestFortuneWheel::SpinForAVideo() {
  int32_t cash = settings_->Profile()->Funds();
  co_await OpenWheel();
  co_await WaitFor(New<ObjectAppeared>(kVideoButton));
  co_await Press(kVideoButton);
  co_await TakeThePrize();
  // The video spin rests now: the gold spin is offered with the time to the next video.
  co_await WaitFor(New<ObjectAppeared>(kGoldButton));
  co_await WaitFor(New<ObjectAppeared>(kCountdown));
  Check(settings_->Profile()->Funds() >= cash, "the prize did not take any cash");
  // Once the cool-down has run out the video spin is back.
  co_await WaitFor(New<ObjectAppeared>(kVideoButton));
  co_await PressBack();
  co_await WaitScreenDisappeared<FortuneWheelScreen>();
}

Routine UITestFortuneWheel::SpinForGold() {
  UseTheVideoSpin();
  settings_->Profile()->Thrift()->SetPremiumFunds(100);
  co_await OpenWheel();
  co_await WaitFor(New<ObjectAppeared>(kGoldButton));
  co_await Press(kGoldButton);
  co_await TakeThePrize();
  // The price went, and what came back is one slot's gold or none.
  int32_t won = settings_->Profile()->PremiumFunds() - (100 - OfflineFortuneWheelManager::SpinCost);
  bool oneSlot = won == 0;
  if (auto config = settings_->Config()->FortuneWheelConfig())
    for (const auto& slot : *config->PrizesForPremium())
      if (slot && slot->Prize() && slot->Prize()->PremiumFunds() == won) oneSlot = true;
  Check(oneSlot, "the gold after the spin is no price and slot: " + std::to_string(won));
}

Routine UITestFortuneWheel::SpinWithoutEnoughGold() {
  UseTheVideoSpin();
  settings_->Profile()->Thrift()->SetPremiumFunds(OfflineFortuneWheelManager::SpinCost - 1);
  co_await OpenWheel();
  co_await Press(kGoldButton);
  co_await WaitScreenAppeared<NotEnoughPremiumScreen>();
  Check(settings_->Profile()->PremiumFunds() == OfflineFortuneWheelManager::SpinCost - 1,
        "a spin the player could not pay took gold");
}
