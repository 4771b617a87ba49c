// The popup that presents one won item at a time with an opening animation: a title, a message,
// the count of prizes still to come and the item's small card. Races present their reward
// list through it one entry after another; the lobby's car-introduction prize uses it too. A
// won item that does not fit into storage leads, when its popup closes, to the storage-slot
// offer; slots bought there free the next pending items of the same race.
//
//   SuperBoxController::PrepareRaceRewardsToShow(stats->GetAllRewards(), {this, &Race::Next});
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/delegate.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class Planimator;
class Reward;
struct RaceRewardEntry;
class UiText;

class SuperBoxController : public ScreenController {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiText> titleLabel, messageLabel, prizesCntLabel;
  Ref<SceneObject> rewardParentGO;
  Ref<Planimator> carIntroAnimation, raceRewardsAnimation;
  Ref<Planimator> currentAnimation;
  Ref<SceneObject> contentButton;  // the prize's plate, which takes it as a tap anywhere does

  // The race's reward list, presented entry by entry; onClosed runs after the last (at once
  // for an empty list).
  static void PrepareRaceRewardsToShow(std::vector<RaceRewardEntry> rewards, Callback<> onClosed);
  static void ShowRaceRewards(std::vector<RaceRewardEntry> rewards, Callback<> onClosed);
  // One inventory item; a pending one is followed by the storage-slot offer.
  static void ShowPopup(bool isCarIntroPrize, const std::string& title, const Ptr<::Reward>& reward,
                        const std::string& message, Callback<> onClosed, int32_t prizesLeftCnt);
  static SuperBoxController* OpenBox(bool isCarIntroPrize, const std::string& title,
                                     const std::string& message, Callback<> onClosed,
                                     int32_t prizesLeftCnt);
  static void ShowWildCardPopup(bool isCarIntroPrize, const std::string& title,
                                wire::WildCardType type, int32_t count, const std::string& message,
                                Callback<> onClosed);
  static void ShowPrizeCouponPopup(bool isCarIntroPrize, const std::string& title,
                                   const Ptr<wire::PrizeCoupon>& coupon, const std::string& message,
                                   Callback<> onClosed, int32_t prizesLeftCnt);
  static void ShowCarBoosterPopup(bool isCarIntroPrize, const std::string& title,
                                  wire::CarBooster booster, int32_t count,
                                  const std::string& message, Callback<> onClosed,
                                  int32_t prizesLeftCnt);
  static void ShowFundsPopup(bool isCarIntroPrize, const std::string& title, int32_t count,
                             const std::string& message, Callback<> onClosed,
                             int32_t prizesLeftCnt);
  // Slots bought from the offer: the next `purchasedSlots - 1` pending items fit as well.
  static void UpdatePendingRewards(int32_t purchasedSlots);
  void PlayAnimation(bool isCarIntroPrize);

  void OnBackPressed() override;
  // The keys that press a control continue at once, as a tap anywhere does.
  void Update() override;
  // The pending items of the race being presented; empty outside a presentation.
  static const std::vector<Ptr<::Reward>>& PendingRewards() { return pendingRewards_; }
  static bool Presenting() { return presenting_; }

 protected:
  void OnAwake() override;

 private:
  // The item's small card under rewardParentGO, when its kind has one.
  void ShowInventoryItem(const wire::InventoryItem& item);
  // A new small card of type T fitted into rewardParentGO; null without a slot or template.
  template <class T>
  T* ShowCard();

  static inline std::vector<Ptr<::Reward>> pendingRewards_;
  static inline bool presenting_ = false;
};
