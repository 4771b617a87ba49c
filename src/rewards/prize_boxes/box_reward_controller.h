// The prize box opener: a chest comes in, each tap on it shows the next reward of the box on a
// card (rewards that need storage lead to the slot purchase screen), and a box with a special
// prize ends with three face-down cards of which the player picks one. The pick goes to the
// server; the picked card shows the special prize or a roulette mark, the other two turn over
// to decoys, and the opener closes. The prize box service opens it, calls Init once it has
// started and reads Outcome() after the close. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "events/weekly/weekly_events_prizes_screen.h"
#include "rewards/prize_boxes/prize_box_manager.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class Planimator;
class RewardPrize;
class RewardsManager;
class UiPicture;
class UiText;

// One prize card's face: the weekly events' prize slot with two more parents, one for a car
// booster and one for the roulette mark. A card shows one of the eleven at a time.
class BoxPrizeSubcontroller : public WeeklyEventsPrizeSubcontroller {
  REFLECTED;

 public:
  Inject<RewardsManager> rewardsManager{this};

  // Set from the template. `otherRewardParentGO` holds the reward view of a kind that has no
  // small card (premium funds, a prize box, VIP or season points).
  Ref<SceneObject> carBoosterParentGO, rouletteParentGO, otherRewardParentGO;

  // Hides all eleven parents.
  void ResetPrize();
  // The roulette mark, sized to its parent.
  void ShowRoulette();
  // A booster card with its kind, count and no-space look; a count of 0 first tells the player
  // that the booster's limit was reached.
  void ShowCarBooster(const wire::PrizeCarBooster& prize, int32_t count, bool noSpaceInStorage);
  // Shows a funds item, a consumable, a wild card, a coupon, a blueprint, an improver, a car
  // booster, a car or a suspension upgrade on its small card, and any other kind through its reward
  // view; false for no item, which leaves the card as it is.
  bool ShowItem(const Ptr<Object>& item, bool noSpaceInStorage);
  bool ShowsRoulette() const;
  // The item the card shows, null for none or the roulette.
  const Ptr<Object>& Shown() const { return shown_; }

 private:
  Ptr<Object> shown_;
};

class BoxRewardController : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<PrizeBoxManager> prizeBoxManager{this};

  // Set from the template. Each card is an item with a face-down side and a prize side (with a
  // BoxPrizeSubcontroller) and a planimator with the states "Appear", "Select", "SelectShow"
  // and "Disappear"; the chest's planimator has "Appear" and "Open".
  Ref<SceneObject> item1, item2, item3;
  Ref<SceneObject> item1plainCard, item1prizeCard, item2plainCard, item2prizeCard;
  Ref<SceneObject> item3plainCard, item3prizeCard;
  Ref<SceneObject> treasureChest;
  Ref<Planimator> chestPlanimator;
  Ref<SceneObject> basicPrizeCounter;
  Ref<UiText> basicPrizeCounterLbl;
  // The chest's body and its open and closed lid: "Body", "CapOpen" and "CapClose" followed
  // by the box type's number (an elite box at Christmas: "5.xmas") and "-large".
  Ref<UiPicture> boxBody, boxBodyCapOpen, boxBodyCapClose;

  void Init(int32_t prizeBoxId, wire::PrizeBoxType prizeBoxType,
            Ptr<List<Ptr<RewardPrize>>> prizes);
  // A tap on the chest; during its appearance the tap skips it.
  void OnBoxAppeared();
  // The left, middle and right card: slots 0, 1 and 2.
  void OnPrizeSlot1Pressed() { OpenSpecialPrize(0); }
  void OnPrizeSlot2Pressed() { OpenSpecialPrize(1); }
  void OnPrizeSlot3Pressed() { OpenSpecialPrize(2); }
  void OnHardwareBackPressed() override {}
  // A press of the primary pointer while the chest comes in skips its appearance.
  void Update() override;

  // A card the player did not pick: its slot and what it turns over to.
  struct FakeBox {
    int32_t slot = 0;
    Ptr<Object> prize;  // null for the roulette mark
    bool roulette = false;
  };
  // The decoys of the other two cards, in slot order: without a won roulette the first shows
  // the roulette mark and the next a decoy; with one both are decoys, each of another kind
  // than the one before.
  std::vector<FakeBox> GetNotOpenedFakeBoxes(bool rouletteWon) const;
  // Turns the decoy cards over, then closes the opener after 2 s.
  void DiscloseRemainingCards(const std::vector<FakeBox>& fakeBoxes);
  // The sprite suffix of a box type: its number, or "5.xmas" for an elite box at Christmas.
  static std::string SpriteSuffix(wire::PrizeBoxType type, bool christmas);

  // Fired when the pick's answer has come: what it gave, for the roulette.
  Event<SpecialPrizeOutcome> Picked;
  // What the pick gave, for the roulette; a box without a special prize leaves it empty.
  const SpecialPrizeOutcome& Outcome() const { return outcome_; }
  bool RouletteWon() const { return outcome_.RouletteWon; }
  bool NotEnoughStorage() const { return outcome_.NotEnoughStorage; }
  int32_t RemainingRewards() const;
  bool CardPressesAllowed() const { return isSpecialPrizeClickAllowed_; }
  // The chest is up and no reward is on its way: a tap shows the next one.
  bool WaitsForTap() const;

  // A decoy of the kind `rnd` (0 to 5) for a card the player did not pick.
  static Ptr<Object> GenerateRandomPrize(int32_t rnd);

 protected:
  void OnAwake() override;

 private:
  struct Slot {
    Ref<SceneObject> item, plain, prize;
  };

  Slot& SlotAt(int32_t index) { return slots_[static_cast<size_t>(index)]; }
  static Planimator* PlanimatorOf(const Ref<SceneObject>& o);
  // Waits `delay` seconds and a frame, then plays the state and calls `then` at its end; a
  // skip in between (a new ticket) drops it.
  [[nodiscard]] Routine PlayAfter(float delay, Ref<Planimator> planimator, std::string state,
                                  Callback<> then, uint64_t ticket);
  void StartSpecialChoice();
  void SetSprites(wire::PrizeBoxType type);
  void SetLid(bool open);
  // After a revealed reward: the slot purchase for one that waits for storage, then the rest.
  void OpenChest(Ptr<RewardPrize> reward);
  void ProcessRemainingPrizes();
  // Selects the chest for the keys when they are in use and rest on nothing.
  void GiveKeysToChest();
  void UpdatePendingItems(int32_t slotsBought);
  void OpenSpecialPrize(int32_t slot);
  void OnPickRefused();
  void ShowPicked(const SpecialPrizeOutcome& outcome);
  void AfterPickedCard();
  void SetPrizeItem(const Ref<SceneObject>& card, const Ptr<RewardPrize>& boxPrize,
                    const Ptr<RewardPrize>& fullPrize, bool showRoulette);
  void CloseAfter(float seconds);
  [[nodiscard]] Routine CloseLater(float seconds);
  void Lock();
  void Unlock();
  void SetCounter(int32_t remaining);

  std::array<Slot, 3> slots_;
  int32_t currentPrizeBoxId_ = -1;
  wire::PrizeBoxType prizeBoxType_{};
  Ptr<wire::PrizeBox> currentPrizeBox_;
  Ptr<List<Ptr<RewardPrize>>> boxPrizeList_;
  std::vector<Ptr<RewardPrize>> pendingPrizeList_;
  int32_t prizeBoxIdx_ = 0;
  int32_t selectedSlot_ = -1;
  bool isBoxAppearing_ = false;
  bool isSpecialPrizeClickAllowed_ = false;
  bool closing_ = false;
  bool revealing_ = false;  // a reward is on its way to the card
  HeldInputLock inputLock_;
  SpecialPrizeOutcome outcome_;
  uint64_t ticket_ = 0;
};
