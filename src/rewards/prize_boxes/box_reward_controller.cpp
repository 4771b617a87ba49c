#include "rewards/prize_boxes/box_reward_controller.h"

#include <algorithm>

#include "cars/purchase_slots_screen.h"
#include "core/extensions/object_extensions.h"
#include "core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/random.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/holiday_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/reward_views.h"
#include "social/tickers/tickers_helper.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/widgets/planimator.h"
#include "upgrades/cards/item_cards.h"
#include "wire/CarBooster.h"
#include "wire/Consumable.h"
#include "wire/InventoryItem.h"
#include "wire/Prize.h"
#include "wire/PrizeBox.h"
#include "wire/PrizeBoxState.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeCoupon.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/WildCard.h"

REFLECT(BoxPrizeSubcontroller, WeeklyEventsPrizeSubcontroller, FIELD(carBoosterParentGO),
        FIELD(rouletteParentGO), FIELD(otherRewardParentGO));
REFLECT(BoxRewardController, PlanimatedScreen, FIELD(item1), FIELD(item2), FIELD(item3),
        FIELD(item1plainCard), FIELD(item1prizeCard), FIELD(item2plainCard), FIELD(item2prizeCard),
        FIELD(item3plainCard), FIELD(item3prizeCard), FIELD(treasureChest), FIELD(chestPlanimator),
        FIELD(basicPrizeCounter), FIELD(basicPrizeCounterLbl), FIELD(boxBody),
        FIELD(boxBodyCapOpen), FIELD(boxBodyCapClose), METHOD(OnBoxAppeared),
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
  for (const Ref<SceneObject>* parent :
       {&carParent, &blueprintParent, &improverParent, &wildCardParent, &consumableParent,
        &fundsParent, &couponParent, &suspensionUpgradeParent, &realPrizeParent,
        &carBoosterParentGO, &rouletteParentGO})
    SetActive(*parent, false);
  TransformExtensions::DestroyEachChild(otherRewardParentGO.get());
  otherRewardParentGO->SetActive(false);
}

void BoxPrizeSubcontroller::ShowRoulette() {
  SetActive(rouletteParentGO, true);
  if (auto* view = AbstractItemSubcontroller::Create<ItemSmallRouletteSubcontroller>(
          rouletteParentGO.get(), true))
    view->Init();
}

void BoxPrizeSubcontroller::ShowCarBooster(const wire::PrizeCarBooster& prize, int32_t count,
                                           bool noSpaceInStorage) {
  if (count == 0) TickersHelper::ShowTickerForOverflowBoosters({prize.CarBooster()});
  SetActive(carBoosterParentGO, true);
  if (auto* view = AbstractItemSubcontroller::Create<ItemSmallCarBoosterSubcontroller>(
          carBoosterParentGO.get()))
    view->Init(prize.CarBooster(), count, noSpaceInStorage);
}

bool BoxPrizeSubcontroller::ShowsRoulette() const {
  return rouletteParentGO && rouletteParentGO->ActiveSelf();
}

bool BoxPrizeSubcontroller::ShowItem(const Ptr<Object>& item, bool noSpaceInStorage) {
  if (!item) return false;
  if (auto funds = Cast<PrizeViewWrappers::PrizeFunds>(item))
    ShowFunds(funds->Amount);
  else if (auto kit = Cast<wire::PrizeConsumable>(item))
    ShowConsumable(*kit, noSpaceInStorage);
  else if (auto card = Cast<wire::WildCard>(item))
    ShowWildCard(card->Type(), 1);
  else if (auto coupon = Cast<wire::PrizeCoupon>(item))
    ShowCoupon(*coupon);
  else if (auto blueprint = Cast<wire::UpgradeBlueprint>(item))
    ShowBlueprint(*blueprint, true, true);
  else if (auto improver = Cast<wire::UpgradeBlueprintImprover>(item))
    ShowImprover(*improver);
  else if (auto booster = Cast<wire::PrizeCarBooster>(item))
    ShowCarBooster(*booster, booster->Amount(), noSpaceInStorage);
  else if (auto car = Cast<wire::PrizeCar>(item))
    ShowCar(*car, false);
  else if (auto upgrade = Cast<wire::SuspensionTuningUpgrade>(item))
    ShowSuspensionUpgrade(*upgrade);
  else {
    // Gold, a prize box and the like have no small card; a won reward never shows as an empty
    // card, so the reward card stands in, with its picture (the small tile would show gold as
    // a bare amount). Its compact form fits the card with its lean, its captions at full size.
    otherRewardParentGO->SetActive(true);
    rewardsManager->SpawnCompactReward(item, otherRewardParentGO.get());
  }
  shown_ = item;
  return true;
}

// --- BoxRewardController ---

void BoxRewardController::OnAwake() {
  DependencyInjector::InjectObject(*this);
  slots_ = {Slot{item2, item2plainCard, item2prizeCard},
            Slot{item1, item1plainCard, item1prizeCard},
            Slot{item3, item3plainCard, item3prizeCard}};
  SetActive(treasureChest, false);
  for (const Slot& slot : slots_) SetActive(slot.item, false);
  // The chest is what keys press until the cards of a special prize come.
  SelectedItem = treasureChest;
}

std::string BoxRewardController::SpriteSuffix(wire::PrizeBoxType type, bool christmas) {
  if (type == wire::PrizeBoxType::ELITE && christmas) return "5.xmas";
  return std::to_string(static_cast<int32_t>(type));
}

void BoxRewardController::SetSprites(wire::PrizeBoxType type) {
  auto holidays = DependencyInjector::Resolve<HolidayManager>();
  const std::string suffix = SpriteSuffix(type, holidays && holidays->IsActiveAndXmas());
  auto assets = DependencyInjector::Resolve<UIAssetManager>();
  for (auto [picture, name] :
       {std::pair{boxBody.get(), "Body"}, std::pair{boxBodyCapOpen.get(), "CapOpen"},
        std::pair{boxBodyCapClose.get(), "CapClose"}}) {
    if (auto sprite = assets->LoadSpriteFromAtlas(name + suffix + "-large", "BoxOpener"))
      picture->SetPicture(sprite->PictureName());
  }
}

void BoxRewardController::SetLid(bool open) {
  boxBodyCapOpen->GameObject()->SetActive(open);
  boxBodyCapClose->GameObject()->SetActive(!open);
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
  // Around the opener's own animations and waits, which a screen covering it stops.
  if (!inputLock_.Held()) inputLock_.TakeWhileOn(uiManager.get(), this);
}

void BoxRewardController::Unlock() {
  if (inputLock_) inputLock_->Unlock();
  inputLock_ = nullptr;
}

void BoxRewardController::SetCounter(int32_t remaining) {
  SetActive(basicPrizeCounter, remaining > 0);
  basicPrizeCounterLbl->SetText("x" + std::to_string(remaining));
}

bool BoxRewardController::WaitsForTap() const {
  // While the chest opens once more for a special prize's cards, the screen holds its lock.
  return !revealing_ && !isBoxAppearing_ && !closing_ && !inputLock_.Held() &&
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
  SetSprites(prizeBoxType);
  boxPrizeList_ = prizes ? prizes : New<List<Ptr<RewardPrize>>>();
  pendingPrizeList_.clear();
  for (const auto& reward : *boxPrizeList_)
    if (reward && reward->IsPending) pendingPrizeList_.push_back(reward);
  prizeBoxIdx_ = 0;
  if (currentPrizeBox_ && !boxPrizeList_->empty())
    SetCounter(boxPrizeList_->Count());
  else
    SetActive(basicPrizeCounter, false);
  SetLid(false);
  SetActive(item1, false);
  // A planimator takes a pose only once its object has been enabled: the chest is shown first,
  // then put at the start of its appearance, so that it waits unseen for its fade.
  SetActive(treasureChest, true);
  chestPlanimator->Sample01("Appear", 0);
  isBoxAppearing_ = true;
  StartRoutine(PlayAfter(0.5f, chestPlanimator, "Appear",
                         {{this, [this] { isBoxAppearing_ = false; }}}, ticket_));
}

void BoxRewardController::Update() {
  if (!isBoxAppearing_) return;
  if (Input* input = Input::Current(); input && input->GetMouseButtonDown(0)) OnBoxAppeared();
}

void BoxRewardController::OnBoxAppeared() {
  if (closing_ || revealing_) return;
  if (isBoxAppearing_) {
    // The appearance is skipped: its waiting routine drops out and the chest stands in place.
    ++ticket_;
    chestPlanimator->Stop();
    chestPlanimator->Sample01("Appear", 1);
  }
  isBoxAppearing_ = false;
  SetActive(item1plainCard, false);
  SetActive(item1prizeCard, false);
  SetActive(treasureChest, false);
  if (RemainingRewards() > 0) {
    SetActive(item1, false);
    // The chest stays in sight while it opens and gives way to the card.
    SetActive(treasureChest, true);
    revealing_ = true;
    Ptr<RewardPrize> reward = (*boxPrizeList_)[prizeBoxIdx_++];
    SetPrizeItem(item1prizeCard, reward, nullptr, false);
    SetLid(true);
    StartRoutine(PlayAfter(0, chestPlanimator, "Open",
                           {{this,
                             [this, reward] {
                               SetActive(treasureChest, false);
                               SetActive(item1, true);
                               SetActive(item1prizeCard, true);
                               if (Planimator* p = PlanimatorOf(item1)) p->Sample01("Appear", 0);
                               StartRoutine(PlayAfter(
                                   0, PlanimatorOf(item1), "Appear",
                                   {{this, [this, reward] { OpenChest(reward); }}}, ticket_));
                             }}},
                           ticket_));
    return;
  }
  if (!currentPrizeBox_) {
    // A box the opening removed, or a crate's rewards, with nothing left to show: the opener
    // goes rather than leave the player before an empty chest.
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
  // The chest opens once more before it makes room for the cards.
  SetActive(treasureChest, true);
  SetLid(true);
  Lock();
  auto otherCards = [this] {
    for (int32_t i : {0, 2}) {
      Slot& s = SlotAt(i);
      SetActive(s.item, true);
      SetActive(s.plain, true);
      SetActive(s.prize, false);
      if (Planimator* p = PlanimatorOf(s.item)) p->Sample01("Appear", 0);
      StartRoutine(PlayAfter(0.25f, PlanimatorOf(s.item), "Appear",
                             {{this,
                               [this, i] {
                                 if (i == 2) Unlock();
                               }}},
                             ticket_));
    }
  };
  StartRoutine(PlayAfter(0, chestPlanimator, "Open",
                         {{this,
                           [this, otherCards] {
                             SetActive(treasureChest, false);
                             isSpecialPrizeClickAllowed_ = true;
                             Slot& middle = SlotAt(1);
                             SetActive(middle.item, true);
                             SetActive(middle.plain, true);
                             SetActive(middle.prize, false);
                             if (Planimator* p = PlanimatorOf(middle.item))
                               p->Sample01("Appear", 0);
                             SelectedItem = middle.item;
                             if (CanvasInputModule* input =
                                     uiManager ? uiManager->InputModule() : nullptr)
                               input->SetSelected(middle.item.get());
                             StartRoutine(PlayAfter(0, PlanimatorOf(middle.item), "Appear",
                                                    {{this, otherCards}}, ticket_));
                           }}},
                         ticket_));
}

void BoxRewardController::OpenChest(Ptr<RewardPrize> reward) {
  if (!reward || !reward->IsPending || !reward->InventoryItem) {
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
    // The chest is empty: it counts nothing while the opener waits to close.
    SetCounter(0);
    CloseAfter(1);
  }
  // The chest comes back as it stood before it opened.
  SetActive(treasureChest, true);
  SetLid(false);
  chestPlanimator->Sample01("Appear", 1);
  GiveKeysToChest();
}

void BoxRewardController::GiveKeysToChest() {
  // Hidden while it opened, the chest lost the keys: a keyboard player gets them back on it, so
  // that one Return opens the next reward as one click does.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  if (!input || !input->KeysInUse() || closing_) return;
  SceneObject* selected = input->Selected();
  if (selected && selected->ActiveInHierarchy()) return;
  input->SetSelected(treasureChest.get());
}

void BoxRewardController::OpenSpecialPrize(int32_t slot) {
  if (!isSpecialPrizeClickAllowed_ || closing_) return;
  selectedSlot_ = slot;
  Lock();
  Slot& picked = SlotAt(slot);
  if (Planimator* p = PlanimatorOf(picked.item)) p->Sample01("Select", 0);
  if (!currentPrizeBox_ || currentPrizeBox_->State() != wire::PrizeBoxState::SPECIAL) return;
  // A refused pick goes the general way, whose alert tells the player why.
  prizeBoxManager->PickSpecialPrize(
      currentPrizeBoxId_, prizeBoxType_, slot,
      {{this, [this](SpecialPrizeOutcome outcome) { ShowPicked(outcome); }}},
      {{this, [this](Failure) { OnPickRefused(); }}});
}

void BoxRewardController::OnPickRefused() {
  Unlock();
  // While the profile still holds the box waiting for its pick, the cards stay to be pressed
  // again. Once it no longer does (the pick went through and only its answer was lost, or the
  // box is gone), every further pick would be refused too: the opener goes.
  currentPrizeBox_ = nullptr;
  if (settings && settings->Profile())
    if (auto boxes = settings->Profile()->PrizeBoxes())
      for (const auto& box : *boxes)
        if (box && box->Id() == currentPrizeBoxId_ && !currentPrizeBox_) currentPrizeBox_ = box;
  if (currentPrizeBox_ && currentPrizeBox_->State() == wire::PrizeBoxState::SPECIAL) return;
  isSpecialPrizeClickAllowed_ = false;
  CloseAfter(1);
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
          // Storage fell short: the player hears so once the picked card has turned.
          PrizeBoxManager::ShowStorageTickers(outcome_);
          Slot& s = SlotAt(selectedSlot_);
          if (Planimator* p = PlanimatorOf(s.item)) p->Sample01("SelectShow", 0);
          SetActive(s.item, true);
          SetActive(s.plain, false);
          SetActive(s.prize, true);
          SetPrizeItem(s.prize, outcome_.PickedPrize, outcome_.FullPrize, outcome_.RouletteWon);
          StartRoutine(PlayAfter(0, PlanimatorOf(s.item), "SelectShow",
                                 {{this, &BoxRewardController::AfterPickedCard}}, ticket_));
        }}},
      ticket_));
}

void BoxRewardController::AfterPickedCard() {
  // Only what the pick collected can wait for a storage slot; a prize that did not fit at all
  // was never handed over.
  const Ptr<RewardPrize>& picked = outcome_.PickedPrize;
  bool pendingItem = picked && picked->IsPending && picked->InventoryItem && !outcome_.RouletteWon;
  auto* slots = pendingItem ? uiManager->Open<PurchaseSlotsScreen>() : nullptr;
  if (!slots) {
    DiscloseRemainingCards(GetNotOpenedFakeBoxes(outcome_.RouletteWon));
    return;
  }
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  items->Add(picked->InventoryItem);
  slots->Init(items, true);
  slots->OnShown += {this, &BoxRewardController::Unlock};
  OnShown += {this, [this] {
                Lock();
                DiscloseRemainingCards(GetNotOpenedFakeBoxes(false));
              }};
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

std::vector<BoxRewardController::FakeBox> BoxRewardController::GetNotOpenedFakeBoxes(
    bool rouletteWon) const {
  Random& random = Random::Shared();
  std::vector<FakeBox> fakes;
  // The decoy parts and improvers are drawn for the current car: a player who owns none gets
  // only the decoys that belong to no car.
  const Ptr<Profile>& profile = settings ? settings->Profile() : nullptr;
  const bool hasCar = profile && profile->PlayerCars && profile->PlayerCars->CurrentCar();
  auto drawable = [hasCar](int32_t rnd) { return hasCar || (rnd != 0 && rnd != 1 && rnd != 4); };
  int32_t prev = random.Range(0, 6);
  bool fakeRoulette = false;
  for (int32_t i = 0; i < 3; ++i) {
    if (i == selectedSlot_) continue;
    FakeBox fake{i, nullptr, false};
    if (rouletteWon || fakeRoulette) {
      int32_t rnd = prev;
      while (rnd == prev || !drawable(rnd)) rnd = random.Range(0, 6);
      prev = rnd;
      fake.prize = GenerateRandomPrize(rnd);
    } else {
      fake.roulette = true;
      fakeRoulette = true;
    }
    fakes.push_back(fake);
  }
  return fakes;
}

void BoxRewardController::DiscloseRemainingCards(const std::vector<FakeBox>& fakeBoxes) {
  // The close is set going first: a card that cannot be drawn must not keep the opener, and the
  // input lock it holds, in front of the player.
  closing_ = true;
  StartRoutine(CloseLater(2));
  for (const FakeBox& fake : fakeBoxes) {
    Slot& s = SlotAt(fake.slot);
    if (Planimator* p = PlanimatorOf(s.item)) p->Sample01("Disappear", 0);
    SetActive(s.item, true);
    SetActive(s.plain, false);
    SetActive(s.prize, true);
    if (auto* face = s.prize->GetComponent<BoxPrizeSubcontroller>()) {
      face->ResetPrize();
      if (fake.roulette)
        face->ShowRoulette();
      else
        face->ShowItem(fake.prize, false);
    }
    StartRoutine(PlayAfter(0, PlanimatorOf(s.item), "Disappear", {}, ticket_));
  }
}

void BoxRewardController::SetPrizeItem(const Ref<SceneObject>& card,
                                       const Ptr<RewardPrize>& boxPrize,
                                       const Ptr<RewardPrize>& fullPrize, bool showRoulette) {
  auto* face = card->GetComponent<BoxPrizeSubcontroller>();
  if (!face) return;
  face->ResetPrize();
  if (showRoulette) {
    face->ShowRoulette();
    return;
  }
  const Ptr<RewardPrize>& reward = boxPrize ? boxPrize : fullPrize;
  if (!reward || !reward->PrizeItem) return;
  face->ShowItem(reward->PrizeItem, !boxPrize);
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
