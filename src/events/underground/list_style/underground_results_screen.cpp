/*
 * Shows the outcome of an underground stage, its money and up to five prize cards that the player
 * opens one at a time. A tap on a card starts a turning animation and a request together, and the
 * contents appear only when both are done. A card that finishes or is refused fires its callback,
 * and the screen then counts its slots again to decide whether the player may proceed. OnStart
 * lays out the slots and sets started_; showing the screen or pressing back does nothing before
 * that.
 */
#include "events/underground/list_style/underground_results_screen.h"

#include <algorithm>

#include "core/extensions/object_extensions.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "events/boosters_settings.h"
#include "events/game_event_manager.h"
#include "net/error_handler.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "rewards/views/reward_views.h"
#include "social/tickers/tickers_helper.h"
#include "ui/animation/qor_animations.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/InventoryItem.h"
#include "wire/Prize.h"
#include "wire/PrizeCard.h"
#include "wire/PrizeCardType.h"
#include "wire/codec.h"
#include "wire/record.h"

// openAnimation is the one optional field here, so the card code tests it before use and works
// without it.
REFLECT(PrizeCardSubcontroller, Component, FIELD(lockedGO), FIELD(tapToOpenGO), FIELD(openedGO),
        FIELD(discardedGO), FIELD(boosterGO), FIELD(blueprintParent), FIELD(improverParent),
        FIELD(consumableParent), FIELD(noSpaceGO), FIELD(boosterName), FIELD(boosterDescription),
        FIELD(boosterIcon), OPTIONAL(openAnimation), METHOD(OnClick), METHOD(OnAnimated));
REFLECT(UndergroundResultsController, ToolkitScreenController, FIELD(wonLabelGO),
        FIELD(lostLabelGO), FIELD(slot1), FIELD(slot2), FIELD(slot3), FIELD(slot4), FIELD(slot5),
        FIELD(moneyLabel), FIELD(proceedButton), METHOD(Proceed), METHOD(OnPrizeFinished));

namespace {
// Accepts null, so callers can switch parts that a template leaves out.
void ShowObject(SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}
void ShowObject(const Ref<SceneObject>& o, bool on) {
  ShowObject(o.get(), on);
}
}  // namespace

// --- card -------------------------------------------------------------------------------------

PrizeCardSubcontroller::PrizeCardSubcontroller() = default;
PrizeCardSubcontroller::~PrizeCardSubcontroller() = default;

// Collects every card under the same parent, this one included. That does no harm in BusyOpening,
// because OnClick has already returned if this card was clicked.
void PrizeCardSubcontroller::Awake() {
  otherCards.clear();
  if (SceneObject* parent = GameObject()->Parent())
    for (const auto& child : parent->Children())
      if (auto* card = child ? child->GetComponent<PrizeCardSubcontroller>() : nullptr)
        otherCards.emplace_back(card);
}

// A card destroyed while its request is still out would otherwise leave the input locked.
void PrizeCardSubcontroller::OnDestroy() {
  if (lock_) lock_->Unlock();
  lock_ = nullptr;
}

void PrizeCardSubcontroller::SetTapCollider(bool on) {
  if (SceneObject* tap = tapToOpenGO.get())
    if (auto* s = tap->GetComponent<UiSelectable>()) s->SetInteractable(on);
}

// The screen calls this with null for every slot and then again for slots that get a card; a null
// card shows the locked face. The progress flags are not reset, so it belongs before the first
// tap.
void PrizeCardSubcontroller::Apply(Ptr<wire::PrizeCard> card, Callback<> onFinished, bool winner) {
  prizeCard_ = std::move(card);
  onFinishedAction = std::move(onFinished);
  isWinner = winner;
  HideAllOpened();
  if (prizeCard_)
    InitClosed();
  else
    InitLocked();
}

void PrizeCardSubcontroller::InitLocked() {
  ShowObject(lockedGO, true);
  ShowObject(tapToOpenGO, false);
  SetTapCollider(false);
  ShowObject(openedGO, false);
}

// A refused card also comes back to this face, so the tap area has to be made interactable again
// here.
void PrizeCardSubcontroller::InitClosed() {
  ShowObject(lockedGO, false);
  ShowObject(tapToOpenGO, true);
  SetTapCollider(true);
  ShowObject(openedGO, false);
}

void PrizeCardSubcontroller::HideAllOpened() {
  for (const Ref<SceneObject>* o :
       {&discardedGO, &boosterGO, &blueprintParent, &improverParent, &consumableParent, &noSpaceGO})
    ShowObject(*o, false);
}

// A card is busy from its tap until both the answer and the animation are in. One with its answer
// but still turning counts as busy; a refused one does not, since its click is cleared.
bool PrizeCardSubcontroller::BusyOpening() const {
  for (const auto& other : otherCards) {
    const PrizeCardSubcontroller* c = other.get();
    if (c && c->clicked_ && !(c->opened_ && c->animated_)) return true;
  }
  return false;
}

void PrizeCardSubcontroller::OnClick() {
  if (clicked_ || !prizeCard_) return;
  // One card opens at a time: another one still waits for its answer or its animation.
  if (BusyOpening()) return;
  GameEventManager* events = gameEventManager.get();
  if (!events) return;
  // Set before the animation and the request start, because either may call back at once and
  // InitOpened ignores a card that was not clicked.
  clicked_ = true;
  refused_ = false;
  Ptr<InputLock> lock = uiManager ? uiManager->LockInput() : nullptr;
  // Kept in the member as well as in the callbacks, so that OnDestroy can release it if no answer
  // has come.
  lock_ = lock;
  // Taken before the request, because SetInventoryItem subtracts these amounts to find what the
  // card added.
  consumablesBeforeOpen = GetConsumables();
  // The card turns before the request: a refusal may come back at once and turns it back.
  if (QorAnimationAbstract* anim = openAnimation.get())
    anim->Play(true, Event<>::Handler{this, &PrizeCardSubcontroller::OnAnimated});
  else
    OnAnimated();
  events->OpenPrizeCardForItem(prizeCard_->Id(),
                               {{this, [this, lock](int32_t id) { OnOpened(id, lock); }}},
                               {{this, [this, lock] { OnRefused(lock); }}});
}

// The request layer has told the player why. The card is still the player's: it shows its
// closed face to be tried again, and neither keeps the other cards waiting nor shuts the way
// on, since the lobby offers the held cards again later.
void PrizeCardSubcontroller::OnRefused(const Ptr<InputLock>& lock) {
  if (lock) lock->Unlock();
  lock_ = nullptr;
  clicked_ = false;
  // Cleared so that the next try waits for its own animation; a leftover true would make
  // OnAnimated ignore it.
  animated_ = false;
  // Lets the screen stop waiting for this card; the next tap clears it again.
  refused_ = true;
  InitClosed();
  // The face that the tap began to fade comes back.
  if (QorAnimationAbstract* anim = openAnimation.get()) {
    anim->Stop();
    anim->Play(false);
  }
  // The screen counts its slots again, and this card no longer holds it back.
  onFinishedAction.Fire();
}

// The answer's half of the opening. The id is stored before InitOpened, which looks the item up by
// it.
void PrizeCardSubcontroller::OnOpened(int32_t itemId, Ptr<InputLock> lock) {
  if (lock) lock->Unlock();
  lock_ = nullptr;
  inventoryItemId = itemId;
  opened_ = true;
  InitOpened();
}

// The animation's half of the opening, also called directly when there is no animation. A second
// end of the same turn is ignored.
void PrizeCardSubcontroller::OnAnimated() {
  if (animated_ || !prizeCard_) return;
  animated_ = true;
  InitOpened();
}

// Adds up all stacks of a kind: stacks of 3 and 2 give 5. Kinds the player does not hold are left
// out, and the lookup in SetInventoryItem treats them as zero.
std::map<wire::Consumable, int32_t> PrizeCardSubcontroller::GetConsumables() const {
  std::map<wire::Consumable, int32_t> out;
  const Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->InventoryItems()) return out;
  for (const Ptr<wire::InventoryItem>& item : *profile->InventoryItems())
    if (item && item->HasConsumable() && item->Amount() > 0)
      out[item->Consumable()] += item->Amount();
  return out;
}

Ptr<wire::InventoryItem> PrizeCardSubcontroller::GetPendingInventoryItem(int32_t id) const {
  const Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->PendingInventoryItems()) return nullptr;
  for (const Ptr<wire::InventoryItem>& item : *profile->PendingInventoryItems())
    if (item && item->Id() == id) return item;
  return nullptr;
}

// Called from both halves; the first call returns because the other flag is still missing, so the
// order in which answer and animation arrive does not matter. finished_ keeps the contents from
// being set out twice.
void PrizeCardSubcontroller::InitOpened() {
  if (!clicked_ || !opened_ || !animated_ || !prizeCard_ || finished_) return;
  ShowObject(lockedGO, false);
  ShowObject(tapToOpenGO, false);
  SetTapCollider(false);
  ShowObject(openedGO, true);
  const Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  Ptr<wire::InventoryItem> item = profile ? profile->GetInventoryItem(inventoryItemId) : nullptr;
  // An item that is not in the inventory may still be among the pending ones, so those are
  // searched before the card is shown as discarded.
  if (!item) item = GetPendingInventoryItem(inventoryItemId);
  if (!item) {
    // Neither the inventory nor the pending items hold it: the card shows it was discarded.
    Log::Warning(Format("The prize card's item {0} is not in the inventory", inventoryItemId));
    finished_ = true;
    HideAllOpened();
    ShowObject(discardedGO, true);
    onFinishedAction.Fire();
    return;
  }
  // Only blueprints and improvers get a popup, and only with an initialized manager. Other items,
  // or a popup that fails to open, go straight to the card's own view.
  UIManager* ui = uiManager.get();
  if ((item->HasUpgradeBlueprint() || item->HasUpgradeBlueprintImprover()) && ui &&
      ui->IsInitialized()) {
    if (auto* popup = ui->Open<MultiRewardPopupScreen>()) {
      auto rewards = New<List<Ptr<RewardPrize>>>();
      if (Ptr<RewardPrize> reward = PrizeExtention::ToRewardPrize(item)) rewards->Add(reward);
      // The second key is split into two literals because C is a hex digit: joined up, it would be
      // read as part of the escape before it and change the key.
      popup->Init(Localize(isWinner ? "labelUndergroundEventWin" : "labelUndergroundEventLost"),
                  Localize("labelU\xD0\xA1"
                           "CLAIMPRIZE"),
                  rewards, false);
      // The card is filled in when the popup closes. Until then finished_ stays false, so the
      // screen still counts this card as open.
      popup->OnClosed += {this, [this, item] { SetInventoryItem(item); }};
      return;
    }
  }
  SetInventoryItem(item);
}

void PrizeCardSubcontroller::SetInventoryItem(const Ptr<wire::InventoryItem>& owned) {
  // Set before the callback at the end fires, since the screen reads it there to count the
  // finished cards.
  finished_ = true;
  HideAllOpened();
  // Works on a copy because the amount is changed below to the number won; the player's own item
  // must keep its total.
  Ptr<wire::InventoryItem> item = wire::Clone(owned);
  RewardsManager* rewards = rewardsManager.get();
  // Clears the parent before filling it, so only one reward view stands there. Without a manager,
  // a parent or a convertible reward, no view is created.
  auto spawn = [rewards](const Ptr<wire::InventoryItem>& shown, SceneObject* parent) {
    if (!rewards || !parent) return;
    TransformExtensions::DestroyEachChild(parent);
    if (Ptr<RewardPrize> reward = PrizeExtention::ToRewardPrize(shown))
      if (auto* view = rewards->SpawnReward<BigRewardController>(reward, parent))
        view->GameObject()->SetActive(true);
  };
  // The first matching kind decides the view, so an item is shown under one parent only. An item
  // of none of these kinds shows no contents but still reports that it is finished.
  if (item->HasUpgradeBlueprint()) {
    ShowObject(blueprintParent, true);
    spawn(item, blueprintParent.get());
  } else if (item->HasUpgradeBlueprintImprover()) {
    ShowObject(improverParent, true);
    spawn(item, improverParent.get());
  } else if (item->HasCarBooster()) {
    ShowObject(boosterGO, true);
    Ptr<BoostersSettings> table = BoostersSettings::Load();
    if (const BoostersSettings::Booster* b =
            table ? table->GetBooster(item->CarBooster()) : nullptr) {
      boosterIcon->SetPicture(b->BoosterIcon);
      boosterName->SetText(Localize(b->BoosterNameKeyLocolize));
      boosterDescription->SetText(Localize(b->BoosterDescriptionKey));
    }
  } else if (item->HasConsumable()) {
    ShowObject(consumableParent, true);
    // With 5 held before and an amount of 7 now, the card shows 2. With 5 before and 5 now nothing
    // was added, so the overflow ticker and the no-space mark appear.
    auto before = consumablesBeforeOpen.find(item->Consumable());
    const int32_t won =
        item->Amount() - (before == consumablesBeforeOpen.end() ? 0 : before->second);
    if (won < 1) TickersHelper::ShowTickerForOverflowConsumables({item->Consumable()});
    item->SetAmount(won);
    spawn(item, consumableParent.get());
    ShowObject(noSpaceGO, won < 1);
  }
  onFinishedAction.Fire();
}

// --- screen -----------------------------------------------------------------------------------

UndergroundResultsController::UndergroundResultsController() = default;
UndergroundResultsController::~UndergroundResultsController() = default;

// The result has to be set before OnStart, which uses it for the labels and passes it to every
// slot. A null prize leaves the money as it was.
void UndergroundResultsController::Init(bool won, const Ptr<wire::Prize>& stagePrize) {
  resultsWon = won;
  if (stagePrize) moneyWon = stagePrize->Funds();
}

void UndergroundResultsController::SetProceedEnabled(bool on) {
  if (SceneObject* b = proceedButton.get())
    if (auto* s = b->GetComponent<UiSelectable>()) s->SetInteractable(on);
}

void UndergroundResultsController::OnStart() {
  const Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  prizeCards = profile ? profile->UCPrizeCards() : nullptr;
  havePrizes = prizeCards && prizeCards->Count() > 0;
  canCloseEvent = !havePrizes;
  // Stays off while the cards are laid out; OnPrizeFinished at the end turns it on if nothing is
  // left to open.
  SetProceedEnabled(false);
  ShowObject(wonLabelGO, resultsWon);
  ShowObject(lostLabelGO, !resultsWon);
  const auto slots = Slots();
  // Every slot starts locked, so the ones that get no card below already have their face.
  for (PrizeCardSubcontroller* slot : slots)
    if (slot)
      slot->Apply(nullptr, {{this, &UndergroundResultsController::OnPrizeFinished}}, resultsWon);
  // Must be read before OnPrizeFinished runs, because that call may set the profile's amount to
  // zero.
  moneyWon = profile ? profile->UCPrize : 0;
  moneyLabel->SetText(Format("{0:0}", moneyWon));
  size_t nextBlue = 0;
  if (prizeCards) {
    for (const Ptr<wire::PrizeCard>& card : *prizeCards) {
      if (!card) continue;
      PrizeCardSubcontroller* slot = nullptr;
      // The slot follows from the colour: two blue cards and a black one fill slots 0, 1 and 4. A
      // card without a slot is not shown and does not hold back closing, since only slots are
      // counted.
      switch (card->Type()) {
        case wire::PrizeCardType::YELLOW_CARD:
          slot = slots[3];
          break;
        case wire::PrizeCardType::BLACK_CARD:
          slot = slots[4];
          break;
        case wire::PrizeCardType::BLUE_CARD:
          // The three blue slots; a fourth blue card has no place.
          if (nextBlue < 3) slot = slots[nextBlue++];
          break;
        case wire::PrizeCardType::WHITE_CARD:
          break;
      }
      if (slot)
        slot->Apply(card, {{this, &UndergroundResultsController::OnPrizeFinished}}, resultsWon);
    }
  }
  started_ = true;
  // Settles the button at once, so a screen without cards can be left straight away.
  OnPrizeFinished();
  if (SceneObject* first = proceedButton.get()) SelectedItem = first;
  // The first card that can be tapped takes the selection from the proceed button, which keeps it
  // when there is none.
  for (PrizeCardSubcontroller* slot : slots) {
    if (slot && !slot->Locked() && slot->tapToOpenGO) {
      SelectedItem = slot->tapToOpenGO.get();
      break;
    }
  }
}

void UndergroundResultsController::OnShow() {
  // Shown again after a card's reward popup; before the cards are laid there is nothing to count.
  if (started_) OnPrizeFinished();
}

// Counts from scratch at each call, so it can be repeated freely. One slot that is neither locked,
// finished nor refused is enough to keep the screen open.
void UndergroundResultsController::OnPrizeFinished() {
  canCloseEvent = true;
  for (PrizeCardSubcontroller* slot : Slots())
    if (slot && !slot->Locked() && !slot->Finished() && !slot->Refused()) canCloseEvent = false;
  if (!canCloseEvent) {
    SetProceedEnabled(false);
    return;
  }
  // The profile's amount is cleared only once the screen may close; while a card is outstanding it
  // is left in place.
  if (const Ptr<::Profile> profile = settings ? settings->Profile() : nullptr) profile->UCPrize = 0;
  SetProceedEnabled(true);
}

void UndergroundResultsController::OnBackPressed() {
  if (!started_) return;
  // Counted again because a refused card may have been tapped since the last count and be waiting
  // for its answer once more.
  OnPrizeFinished();
  if (canCloseEvent) CloseScreen();
}
