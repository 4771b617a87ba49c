#include "rewards/prize_boxes/box_reward_controller.h"

#include <algorithm>

#include "cars/purchase_slots_screen.h"
#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/random.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/reward_views.h"
#include "social/tickers/tickers_helper.h"
#include "social/tickers/tickers_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/widgets/planimator.h"
#include "wire/CarBooster.h"
#include "wire/Consumable.h"
#include "wire/InventoryItem.h"
#include "wire/Prize.h"
#include "wire/PrizeBox.h"
#include "wire/PrizeBoxState.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"

REFLECT(BoxPrizeSubcontroller, Component, FIELD(rewardParentGO), FIELD(rouletteParentGO),
        OPTIONAL(noSpaceGO));
REFLECT(BoxRewardController, PlanimatedScreen, FIELD(item1), FIELD(item2), FIELD(item3),
        FIELD(item1plainCard), FIELD(item1prizeCard), FIELD(item2plainCard), FIELD(item2prizeCard),
        FIELD(item3plainCard), FIELD(item3prizeCard), FIELD(treasureChest), FIELD(chestPlanimator),
        FIELD(basicPrizeCounter), FIELD(basicPrizeCounterLbl), FIELD(boxBody),
        OPTIONAL(boxBodyCapOpen), OPTIONAL(boxBodyCapClose), METHOD(OnBoxAppeared),
        METHOD(OnPrizeSlot1Pressed), METHOD(OnPrizeSlot2Pressed), METHOD(OnPrizeSlot3Pressed));

namespace {

void SetActive(const Ref<SceneObject>& o, bool active) {
  if (SceneObject* x = o.get()) x->SetActive(active);
}

// The decoys' consumables, in the order they are drawn from.
constexpr wire::Consumable kConsumableChoice[] = {
    wire::Consumable::ENGINE_UPGRADE_KIT, wire::Consumable::TRANSMISSION_UPGRADE_KIT,
    wire::Consumable::WEIGHT_REDUCTION_KIT, wire::Consumable::NITROUS_KIT,
    wire::Consumable::TIRE_PREP};

}  // namespace

// --- BoxPrizeSubcontroller ---

void BoxPrizeSubcontroller::ResetPrize() {
  shown_ = nullptr;
  if (SceneObject* parent = rewardParentGO.get()) {
    for (const auto& child : std::vector<Ptr<SceneObject>>(parent->Children()))
      Destroy(child.get());
    parent->SetActive(false);
  }
  SetActive(rouletteParentGO, false);
  SetActive(noSpaceGO, false);
}

void BoxPrizeSubcontroller::ShowRoulette() {
  ResetPrize();
  SetActive(rouletteParentGO, true);
}

bool BoxPrizeSubcontroller::ShowsRoulette() const {
  return rouletteParentGO && rouletteParentGO->ActiveSelf();
}

void BoxPrizeSubcontroller::ShowPrize(const Ptr<Object>& item, bool noSpaceInStorage) {
  ResetPrize();
  if (!item) return;
  DependencyInjector::InjectObject(*this);
  // A counted item of no amount did not fit: the player hears why it is missing.
  int32_t amount = -1;
  if (auto* booster = dynamic_cast<wire::PrizeCarBooster*>(item.get())) {
    amount = booster->Amount();
    if (amount == 0) TickersHelper::ShowTickerForOverflowBoosters({booster->CarBooster()});
  } else if (auto* kit = dynamic_cast<wire::PrizeConsumable*>(item.get())) {
    amount = kit->Amount();
    if (amount == 0) TickersHelper::ShowTickerForOverflowConsumables({kit->Consumable()});
  }
  shown_ = item;
  SceneObject* parent = rewardParentGO.get();
  if (!parent || !rewardsManager) return;
  parent->SetActive(true);
  rewardsManager->SpawnReward<MiniRewardController>(item, parent);
  SetActive(noSpaceGO, noSpaceInStorage && amount >= 0);
}

// --- BoxRewardController ---

void BoxRewardController::OnAwake() {
  DependencyInjector::InjectObject(*this);
  slots_ = {Slot{item2, item2plainCard, item2prizeCard},
            Slot{item1, item1plainCard, item1prizeCard},
            Slot{item3, item3plainCard, item3prizeCard}};
  auto hook = [this](const Ref<SceneObject>& o, void (BoxRewardController::*press)()) {
    if (SceneObject* x = o.get())
      if (auto* button = x->GetComponent<UiButton>()) button->clicked += {this, press};
  };
  hook(treasureChest, &BoxRewardController::OnBoxAppeared);
  if (auto* button = GameObject()->GetComponent<UiButton>())
    button->clicked += {this, &BoxRewardController::OnScreenTapped};
  hook(item2, &BoxRewardController::OnPrizeSlot1Pressed);
  hook(item1, &BoxRewardController::OnPrizeSlot2Pressed);
  hook(item3, &BoxRewardController::OnPrizeSlot3Pressed);
  SetActive(treasureChest, false);
  for (const Slot& slot : slots_) SetActive(slot.item, false);
}

Planimator* BoxRewardController::PlanimatorOf(const Ref<SceneObject>& o) {
  return o ? o->GetComponent<Planimator>() : nullptr;
}

Routine BoxRewardController::PlayAfter(float delay, Ref<Planimator> planimator, std::string state,
                                       Callback<> then, uint64_t ticket) {
  if (delay > 0) co_await Seconds{delay};
  co_await NextFrame{};
  if (ticket != ticket_) co_return;
  // A planimator on an inactive object plays nothing and never calls back.
  Planimator* p = planimator.get();
  if (p && p->GameObject()->ActiveInHierarchy())
    p->Play(state, std::move(then));
  else
    then.Fire();
}

void BoxRewardController::Lock() {
  if (!inputLock_ && uiManager) inputLock_ = uiManager->LockInput();
}

void BoxRewardController::Unlock() {
  if (inputLock_) inputLock_->Unlock();
  inputLock_ = nullptr;
}

void BoxRewardController::SetCounter(int32_t remaining) {
  SetActive(basicPrizeCounter, remaining > 0);
  if (UiText* t = basicPrizeCounterLbl.get()) t->SetText("x" + std::to_string(remaining));
}

bool BoxRewardController::WaitsForTap() const {
  return !revealing_ && !isBoxAppearing_ && !closing_ && treasureChest &&
         treasureChest->ActiveSelf();
}

int32_t BoxRewardController::RemainingRewards() const {
  return (boxPrizeList_ ? boxPrizeList_->Count() : 0) - prizeBoxIdx_;
}

void BoxRewardController::Init(int32_t prizeBoxId, wire::PrizeBoxType prizeBoxType,
                               Ptr<List<Ptr<RewardPrize>>> prizes) {
  currentPrizeBoxId_ = prizeBoxId;
  prizeBoxType_ = prizeBoxType;
  currentPrizeBox_ = nullptr;
  if (settings && settings->Profile())
    if (auto boxes = settings->Profile()->PrizeBoxes())
      for (const auto& box : *boxes)
        if (box && box->Id() == prizeBoxId && !currentPrizeBox_) currentPrizeBox_ = box;
  if (auto* sprites = DependencyInjector::Resolve<SpriteManager>().get())
    if (UiPicture* body = boxBody.get())
      if (auto chest = sprites->GetChestIcon(prizeBoxType)) body->SetPicture(chest->PictureName());
  boxPrizeList_ = prizes ? prizes : New<List<Ptr<RewardPrize>>>();
  pendingPrizeList_.clear();
  for (const auto& reward : *boxPrizeList_)
    if (reward && reward->IsPending) pendingPrizeList_.push_back(reward);
  prizeBoxIdx_ = 0;
  if (currentPrizeBox_ && !boxPrizeList_->empty())
    SetCounter(boxPrizeList_->Count());
  else
    SetActive(basicPrizeCounter, false);
  SetActive(boxBodyCapOpen, false);
  SetActive(boxBodyCapClose, true);
  SetActive(item1, false);
  SetActive(treasureChest, true);
  if (Planimator* p = chestPlanimator.get()) p->Sample01("Appear", 0);
  isBoxAppearing_ = true;
  StartRoutine(PlayAfter(0.5f, chestPlanimator, "Appear",
                         {{this, [this] { isBoxAppearing_ = false; }}}, ticket_));
}

void BoxRewardController::OnScreenTapped() {
  // A tap anywhere but on a card stands for a tap on the chest while it waits or comes in.
  if (isBoxAppearing_ || (treasureChest && treasureChest->ActiveSelf())) OnBoxAppeared();
}

void BoxRewardController::OnBoxAppeared() {
  if (closing_ || revealing_) return;
  if (isBoxAppearing_) {
    // A tap while the chest comes in skips its appearance.
    ++ticket_;
    if (Planimator* p = chestPlanimator.get()) {
      p->Stop();
      p->Sample01("Appear", 1);
    }
  }
  isBoxAppearing_ = false;
  SetActive(item1plainCard, false);
  SetActive(item1prizeCard, false);
  if (RemainingRewards() > 0) {
    SetActive(item1, false);
    revealing_ = true;
    Ptr<RewardPrize> reward = (*boxPrizeList_)[prizeBoxIdx_++];
    FillCard(item1prizeCard, reward, nullptr, false);
    SetActive(boxBodyCapOpen, true);
    StartRoutine(PlayAfter(0, chestPlanimator, "Open",
                           {{this,
                             [this, reward] {
                               // The chest has opened and gives way to the card.
                               SetActive(treasureChest, false);
                               if (Planimator* p = PlanimatorOf(item1)) p->Sample01("Appear", 0);
                               SetActive(item1, true);
                               SetActive(item1prizeCard, true);
                               StartRoutine(PlayAfter(
                                   0, PlanimatorOf(item1), "Appear",
                                   {{this, [this, reward] { AfterReveal(reward); }}}, ticket_));
                             }}},
                           ticket_));
    return;
  }
  SetActive(treasureChest, false);
  if (!currentPrizeBox_) {
    // A box the opening removed, or a crate's rewards, with nothing left to show.
    CloseAfter(1);
    return;
  }
  if (currentPrizeBox_->State() != wire::PrizeBoxState::SPECIAL) {
    CloseAfter(1);
    return;
  }
  StartSpecialChoice();
}

void BoxRewardController::StartSpecialChoice() {
  SetActive(basicPrizeCounter, false);
  SetActive(treasureChest, true);
  Lock();
  StartRoutine(PlayAfter(0, chestPlanimator, "Open",
                         {{this,
                           [this] {
                             SetActive(treasureChest, false);
                             isSpecialPrizeClickAllowed_ = true;
                             Slot& middle = SlotAt(1);
                             if (Planimator* p = PlanimatorOf(middle.item))
                               p->Sample01("Appear", 0);
                             SetActive(middle.item, true);
                             SetActive(middle.plain, true);
                             SetActive(middle.prize, false);
                             StartRoutine(PlayAfter(0, PlanimatorOf(middle.item), "Appear",
                                                    {{this,
                                                      [this] {
                                                        for (int32_t i : {0, 2}) {
                                                          Slot& s = SlotAt(i);
                                                          SetActive(s.item, true);
                                                          SetActive(s.plain, true);
                                                          SetActive(s.prize, false);
                                                          StartRoutine(PlayAfter(
                                                              0.25f, PlanimatorOf(s.item), "Appear",
                                                              {{this,
                                                                [this, i] {
                                                                  if (i == 2) Unlock();
                                                                }}},
                                                              ticket_));
                                                        }
                                                      }}},
                                                    ticket_));
                           }}},
                         ticket_));
}

void BoxRewardController::AfterReveal(Ptr<RewardPrize> reward) {
  if (!reward || !reward->IsPending || !reward->InventoryItem || !uiManager) {
    ProcessRemainingPrizes();
    return;
  }
  auto* slots = uiManager->Open<PurchaseSlotsScreen>();
  if (!slots) {
    ProcessRemainingPrizes();
    return;
  }
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  for (const auto& pending : pendingPrizeList_)
    if (pending && pending->InventoryItem) items->Add(pending->InventoryItem);
  slots->Init(items, true);
  slots->SlotsPurchased += {this, &BoxRewardController::UpdatePendingItems};
  if (!pendingPrizeList_.empty()) pendingPrizeList_.erase(pendingPrizeList_.begin());
  OnShown += {this, &BoxRewardController::ProcessRemainingPrizes};
}

void BoxRewardController::UpdatePendingItems(int32_t slotsBought) {
  // The reward on the card took one of the slots bought.
  size_t n = std::min(static_cast<size_t>(std::max(slotsBought - 1, 0)), pendingPrizeList_.size());
  for (size_t i = 0; i < n; ++i) pendingPrizeList_[i]->IsPending = false;
}

void BoxRewardController::ProcessRemainingPrizes() {
  revealing_ = false;
  int32_t remaining = RemainingRewards();
  if (remaining != 0 || currentPrizeBox_) {
    SetCounter(remaining);
  } else {
    CloseAfter(1);
  }
  // The chest comes back as it stood before it opened.
  SetActive(treasureChest, true);
  if (Planimator* p = chestPlanimator.get()) p->Sample01("Appear", 1);
}

void BoxRewardController::PickSlot(int32_t slot) {
  if (!isSpecialPrizeClickAllowed_ || closing_) return;
  selectedSlot_ = slot;
  Lock();
  Slot& picked = SlotAt(slot);
  if (Planimator* p = PlanimatorOf(picked.item)) p->Sample01("Select", 0);
  if (!currentPrizeBox_ || currentPrizeBox_->State() != wire::PrizeBoxState::SPECIAL) return;
  if (!prizeBoxManager) return;
  // A refused pick goes the general way (its alert releases the locks); the cards stay and
  // may be pressed again.
  prizeBoxManager->PickSpecialPrize(
      currentPrizeBoxId_, prizeBoxType_, slot,
      {{this, [this](SpecialPrizeOutcome outcome) { ShowPicked(outcome); }}});
}

void BoxRewardController::ShowPicked(const SpecialPrizeOutcome& outcome) {
  isSpecialPrizeClickAllowed_ = false;
  outcome_ = outcome;
  Picked.Fire(outcome);
  Slot& picked = SlotAt(selectedSlot_);
  StartRoutine(PlayAfter(
      0, PlanimatorOf(picked.item), "Select",
      {{this,
        [this] {
          Slot& s = SlotAt(selectedSlot_);
          Ptr<RewardPrize> shown = outcome_.PickedPrize ? outcome_.PickedPrize : outcome_.FullPrize;
          SetActive(s.item, true);
          SetActive(s.plain, false);
          SetActive(s.prize, true);
          FillCard(s.prize, outcome_.PickedPrize, outcome_.FullPrize, outcome_.RouletteWon);
          StartRoutine(PlayAfter(0, PlanimatorOf(s.item), "SelectShow",
                                 {{this,
                                   [this, shown] {
                                     bool pendingItem = shown && shown->IsPending &&
                                                        shown->InventoryItem &&
                                                        !outcome_.RouletteWon;
                                     auto* slots = pendingItem && uiManager
                                                       ? uiManager->Open<PurchaseSlotsScreen>()
                                                       : nullptr;
                                     if (!slots) {
                                       DiscloseRemainingCards(outcome_.RouletteWon);
                                       return;
                                     }
                                     auto items = New<List<Ptr<wire::InventoryItem>>>();
                                     items->Add(shown->InventoryItem);
                                     slots->Init(items, true);
                                     Unlock();
                                     OnShown += {this, [this] {
                                                   Lock();
                                                   DiscloseRemainingCards(false);
                                                 }};
                                   }}},
                                 ticket_));
        }}},
      ticket_));
}

Ptr<Object> BoxRewardController::GenerateRandomPrize(int32_t rnd) {
  Random& random = Random::Shared();
  switch (rnd) {
    case 0:
    case 4: {
      auto improver = New<wire::UpgradeBlueprintImprover>();
      improver->SetType(rnd == 0 ? wire::UpgradeBlueprintImproverType::MODIFY_3
                                 : wire::UpgradeBlueprintImproverType::UPGRADE_2);
      return improver;
    }
    case 1: {
      auto blueprint = New<wire::UpgradeBlueprint>();
      blueprint->SetCategory(static_cast<wire::UpgradeCategory>(random.Range(0, 7)));
      blueprint->SetUnit(static_cast<wire::UpgradeUnit>(random.Range(0, 3)));
      blueprint->SetPlusPoints(3);
      return blueprint;
    }
    case 2: {
      auto kit = New<wire::PrizeConsumable>();
      kit->SetConsumable(kConsumableChoice[random.Range(0, 5)]);
      kit->SetAmount(random.Range(1, 11));
      return kit;
    }
    case 3: {
      auto booster = New<wire::PrizeCarBooster>();
      booster->SetCarBooster(static_cast<wire::CarBooster>(random.Range(1, 4)));
      booster->SetAmount(random.Range(2, 5));
      return booster;
    }
    default: {
      auto funds = New<PrizeViewWrappers::PrizeFunds>();
      funds->Amount = random.Range(1000, 5001);
      return funds;
    }
  }
}

void BoxRewardController::DiscloseRemainingCards(bool rouletteWon) {
  Random& random = Random::Shared();
  int32_t prev = random.Range(0, 6);
  bool fakeRoulette = false;
  for (int32_t i = 0; i < 3; ++i) {
    if (i == selectedSlot_) continue;
    Slot& s = SlotAt(i);
    bool roulette = false;
    Ptr<Object> decoy;
    if (rouletteWon || fakeRoulette) {
      int32_t rnd = prev;
      while (rnd == prev) rnd = random.Range(0, 6);
      prev = rnd;
      decoy = GenerateRandomPrize(rnd);
    } else {
      roulette = true;
      fakeRoulette = true;
    }
    if (Planimator* p = PlanimatorOf(s.item)) p->Sample01("Disappear", 0);
    SetActive(s.item, true);
    SetActive(s.plain, false);
    SetActive(s.prize, true);
    if (auto* face = s.prize ? s.prize->GetComponent<BoxPrizeSubcontroller>() : nullptr) {
      if (roulette)
        face->ShowRoulette();
      else
        face->ShowPrize(decoy, false);
    }
    StartRoutine(PlayAfter(0, PlanimatorOf(s.item), "Disappear", {}, ticket_));
  }
  closing_ = true;
  StartRoutine(CloseLater(2));
}

void BoxRewardController::FillCard(const Ref<SceneObject>& card, const Ptr<RewardPrize>& boxPrize,
                                   const Ptr<RewardPrize>& fullPrize, bool showRoulette) {
  auto* face = card ? card->GetComponent<BoxPrizeSubcontroller>() : nullptr;
  if (!face) return;
  face->ResetPrize();
  if (showRoulette) {
    face->ShowRoulette();
    return;
  }
  const Ptr<RewardPrize>& reward = boxPrize ? boxPrize : fullPrize;
  if (!reward || !reward->PrizeItem) return;
  face->ShowPrize(reward->PrizeItem, !boxPrize);
}

void BoxRewardController::CloseAfter(float seconds) {
  if (closing_) return;
  closing_ = true;
  StartRoutine(CloseLater(seconds));
}

Routine BoxRewardController::CloseLater(float seconds) {
  co_await Seconds{seconds};
  Unlock();
  OnBackPressed();
}
