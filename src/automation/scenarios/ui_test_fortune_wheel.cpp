#include "automation/scenarios/ui_test_fortune_wheel.h"

#include <string>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "lobby/lobby_screen.h"
#include "offline/shop/offline_fortune_wheel_manager.h"
#include "offline/shop/offline_prize_box_manager.h"
#include "offline/shop/offline_video_offers_manager.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/fortune_wheel/fortune_wheel_screen.h"
#include "rewards/prize_boxes/box_reward_controller.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "services/video_offers_manager.h"
#include "shop/not_enough/no_enough_currency.h"
#include "ui/screens/scene_name.h"
#include "ui/screens/ui_manager.h"
#include "ui/widgets/planimator.h"
#include "wire/Consumable.h"
#include "wire/FortuneWheelConfig.h"
#include "wire/FortuneWheelSlotPrize.h"
#include "wire/Prize.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizePrizeBox.h"
#include "wire/Profile.h"
#include "wire/VideoOfferType.h"

REFLECT(UITestFortuneWheel, UITest);
UI_TEST_FIXTURE(UITestFortuneWheel)
UI_TESTS(UITestFortuneWheel, SpinForAVideo, SpinForGold, SpinForGoldOntoAPrizeBox,
         SpinWithoutEnoughGold)
UI_SET_UP(UITestFortuneWheel, Init)

namespace {
constexpr const char* kVideoButton = "Screen-FortuneWheel/Side/Buttons/Button-SpinVideo";
constexpr const char* kGoldButton = "Screen-FortuneWheel/Side/Buttons/Button-SpinPremium";
constexpr const char* kCountdown = "Screen-FortuneWheel/Side/Timer";

// What the player holds of what a wheel's slot can pay.
struct Holdings {
  int32_t cash = 0, gold = 0, kits = 0, boxes = 0;
  bool operator==(const Holdings&) const = default;
  std::string Text() const {
    return std::to_string(cash) + " cash, " + std::to_string(gold) + " gold, " +
           std::to_string(kits) + " kits, " + std::to_string(boxes) + " boxes";
  }
};

Holdings HeldBy(Profile& profile) {
  const auto boxes = profile.PrizeBoxes();
  return {profile.Funds(), profile.PremiumFunds(),
          profile.GetConsumable(wire::Consumable::ENGINE_UPGRADE_KIT),
          boxes ? static_cast<int32_t>(boxes->Count()) : 0};
}

// What a prize leaves with the player once claimed: a prize box in it is opened on the claim,
// so it pays what the offline world's box of that type holds and its lucky card (gold, or the
// roulette's cash when `roulette`) instead of staying unopened.
Holdings ClaimedFrom(const wire::Prize& prize, bool roulette) {
  Holdings paid{prize.Funds(), prize.PremiumFunds(), 0, 0};
  if (const auto& kits = prize.Consumables())
    for (const auto& kit : *kits)
      if (kit && kit->Consumable() == wire::Consumable::ENGINE_UPGRADE_KIT)
        paid.kits += kit->Amount();
  if (const auto& boxes = prize.PrizeBoxes())
    for (const auto& box : *boxes) {
      if (!box) continue;
      for (const auto& inside :
           {ClaimedFrom(*OfflinePrizeBoxManager::ContentsOf(box->Type()), roulette),
            ClaimedFrom(*OfflinePrizeBoxManager::SpecialPrizeOf(box->Type(), roulette),
                        roulette)}) {
        paid.cash += inside.cash;
        paid.gold += inside.gold;
        paid.kits += inside.kits;
        paid.boxes += inside.boxes;
      }
    }
  return paid;
}

// What the player gained between the two holdings; `spent` gold is what the spin cost.
Holdings Gained(const Holdings& before, const Holdings& after, int32_t spent) {
  return {after.cash - before.cash, after.gold - before.gold + spent, after.kits - before.kits,
          after.boxes - before.boxes};
}

// What the slot the wheel stopped on pays once claimed, as the seeded wheel lists it; nothing
// for a slot the wheel does not have. A box's lucky card may or may not spin the roulette.
Holdings SlotPrize(const Ptr<List<Ptr<wire::FortuneWheelSlotPrize>>>& slots, int32_t slot,
                   bool roulette) {
  if (!slots || slot < 0 || slot >= static_cast<int32_t>(slots->Count())) return {-1, -1, -1, -1};
  const auto& entry = (*slots)[static_cast<size_t>(slot)];
  return entry && entry->Prize() ? ClaimedFrom(*entry->Prize(), roulette) : Holdings{};
}

// Whether the gain is what the slot pays, with or without a roulette spun by a box's card.
bool PaidItsSlot(const Holdings& gained, const Ptr<List<Ptr<wire::FortuneWheelSlotPrize>>>& slots,
                 int32_t slot) {
  return gained == SlotPrize(slots, slot, false) || gained == SlotPrize(slots, slot, true);
}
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
  // The slot the wheel stopped on, by the spin it played: "Spin-Slot<n>".
  landedSlot_ = -1;
  // The wheel's screen waits under the prize's popup.
  auto* wheel = DependencyInjector::Resolve<UIManager>()->GetScreen<FortuneWheelScreen>();
  Planimator* spin = wheel ? wheel->spinPlanimator.get() : nullptr;
  const std::string state = spin ? spin->CurrentStateName() : "";
  if (state.rfind("Spin-Slot", 0) == 0) landedSlot_ = std::stoi(state.substr(9));
  co_await Press("Screen-MultiRewardPopup/Panel/Claim");
  // A slot with a prize box opens it on the claim: the box's opener comes up over the popup,
  // which closes once the opener has.
  auto ui = DependencyInjector::Resolve<UIManager>();
  co_await WaitFor(New<Predicate>("the prize's popup closes or the box's opener comes up", [ui] {
    return ui->DoesScreenExist<BoxRewardController>() ||
           !ui->DoesScreenExist<MultiRewardPopupScreen>();
  }));
  if (ui->DoesScreenExist<BoxRewardController>()) co_await TapBoxOpenerUntilClosed();
  co_await WaitScreenDisappeared<MultiRewardPopupScreen>();
  co_await WaitScreenAppeared<FortuneWheelScreen>();
}

Routine UITestFortuneWheel::SpinForAVideo() {
  const Holdings before = HeldBy(*settings_->Profile());
  co_await OpenWheel();
  co_await WaitFor(New<ObjectAppeared>(kVideoButton));
  co_await Press(kVideoButton);
  co_await TakeThePrize();
  // The video spin rests now: the gold spin is offered with the time to the next video.
  co_await WaitFor(New<ObjectAppeared>(kGoldButton));
  co_await WaitFor(New<ObjectAppeared>(kCountdown));
  // The video spin costs nothing and pays one slot of the video set, whole.
  const Holdings after = HeldBy(*settings_->Profile());
  const auto& videoSlots = settings_->Config()->FortuneWheelConfig()->PrizesForVideoAd();
  const Holdings prize = SlotPrize(videoSlots, landedSlot_, false);
  Check(PaidItsSlot(Gained(before, after, 0), videoSlots, landedSlot_),
        "the video spin paid its slot " + std::to_string(landedSlot_) + ", " + prize.Text() +
            ": from " + before.Text() + " to " + after.Text());
  // Once the cool-down has run out the video spin is back.
  co_await WaitFor(New<ObjectAppeared>(kVideoButton));
  co_await PressBack();
  co_await WaitScreenDisappeared<FortuneWheelScreen>();
}

Routine UITestFortuneWheel::SpinForGold() {
  UseTheVideoSpin();
  settings_->Profile()->Thrift()->SetPremiumFunds(100);
  const Holdings before = HeldBy(*settings_->Profile());
  co_await OpenWheel();
  co_await WaitFor(New<ObjectAppeared>(kGoldButton));
  co_await Press(kGoldButton);
  co_await TakeThePrize();
  // The price went, and what came back is one premium slot's prize, whole.
  const Holdings after = HeldBy(*settings_->Profile());
  const auto& goldSlots = settings_->Config()->FortuneWheelConfig()->PrizesForPremium();
  const Holdings prize = SlotPrize(goldSlots, landedSlot_, false);
  Check(PaidItsSlot(Gained(before, after, OfflineFortuneWheelManager::SpinCost), goldSlots,
                    landedSlot_),
        "the gold spin cost " + std::to_string(OfflineFortuneWheelManager::SpinCost) +
            " gold and paid its slot " + std::to_string(landedSlot_) + ", " + prize.Text() +
            ": from " + before.Text() + " to " + after.Text());
}

Routine UITestFortuneWheel::SpinForGoldOntoAPrizeBox() {
  // Every gold slot holds the prize box of the box slot, so that the spin lands on one whatever
  // it draws.
  const auto& slots = settings_->Config()->FortuneWheelConfig()->PrizesForPremium();
  Ptr<wire::Prize> box;
  for (const auto& slot : *slots)
    if (slot && slot->Prize() && slot->Prize()->PrizeBoxes()) box = slot->Prize();
  Check(box != nullptr, "the gold wheel has a prize box slot");
  for (const auto& slot : *slots)
    if (slot) slot->SetPrize(box);
  co_await SpinForGold();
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
