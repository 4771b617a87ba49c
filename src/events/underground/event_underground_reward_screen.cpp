/*
 * Builds the reward list and the prize cards of the screen, and drives each card from tap to shown
 * reward. On start the screen reads the cash and the held cards from the profile, instantiates a
 * view per stage reward and per card, and gives every card a callback into its closing check. A
 * tapped card records the inventory amounts, locks input and sends its request; the answer either
 * turns it into a reward or lays it face down again. Both ends fire the callback, so the screen
 * recounts which cards still hold it. The profile's cash is zeroed only after the label has taken
 * its value and no card holds the screen.
 */
#include "events/underground/event_underground_reward_screen.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include <fmt/format.h>

#include "cars/purchase_slots_screen.h"
#include "core/extensions/object_extensions.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/reward_views.h"
#include "social/tickers/tickers_helper.h"
#include "tutorial/tutorials_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/planimator.h"
#include "upgrades/cards/inventory_item_tile.h"
#include "wire/InventoryItem.h"
#include "wire/Prize.h"
#include "wire/PrizeCard.h"
#include "wire/PrizeCardType.h"
#include "wire/TutorialType.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/codec.h"
#include "wire/record.h"

// Only `label` may be absent from a template, which is why the code below tests it before writing
// to it.
REFLECT(EventUndergroundReward, Component, OPTIONAL(label), FIELD(icon), FIELD(blueprintWhite),
        FIELD(blueprintBlue), FIELD(blueprintYellow), FIELD(blueprintBlack), FIELD(improverBlue),
        FIELD(improverYellow), FIELD(improverBlack), FIELD(engineUpgradeKit),
        FIELD(forcedInductionKit), FIELD(chipTuningKit), FIELD(transmissionKit), FIELD(tyreKit),
        FIELD(nitrousKit), FIELD(chassisKit), FIELD(weightKit));
// `_planimator` is optional: without it, or without the named state, the card flips at once
// instead of turning.
REFLECT(UndergroundPrizeCard, Component, FIELD(_lockIcon), FIELD(_openButton), FIELD(rewardRoot),
        FIELD(faceDown), FIELD(image), OPTIONAL(_planimator), FIELD(_openAnimation), METHOD(Open));
REFLECT(EventUndergroundRewardScreen, PlanimatedScreen, FIELD(_wonCashLabel), FIELD(_proceedButton),
        FIELD(rewardLayout), METHOD(Proceed));

// --- stage reward ---

namespace {

// The picture that the table gives a value, or null for a value it leaves out.
template <class E>
const std::string* PictureOf(E value,
                             std::initializer_list<std::pair<E, const std::string*>> table) {
  // The table holds pointers to the view's own string fields, so no picture name is copied. The
  // first match wins.
  for (const auto& [v, picture] : table)
    if (v == value) return picture;
  return nullptr;
}

}  // namespace

void EventUndergroundReward::Show(const std::string* picture) {
  // A null or empty name returns without touching the icon, so the picture set in the template
  // stays.
  if (UiPicture* p = icon.get(); p && picture && !picture->empty()) p->SetPicture(*picture);
}

void EventUndergroundReward::Init(wire::UpgradeBlueprintType colour) {
  using T = wire::UpgradeBlueprintType;
  Show(PictureOf(colour, {{T::WHITE, &blueprintWhite},
                          {T::BLUE, &blueprintBlue},
                          {T::YELLOW, &blueprintYellow},
                          {T::BLACK, &blueprintBlack}}));
}

void EventUndergroundReward::Init(wire::UpgradeBlueprintImproverType type) {
  using T = wire::UpgradeBlueprintImproverType;
  // The localization key ends with the enum's name, so renaming an enum value would also change
  // the key looked up here.
  if (UiText* t = label.get())
    t->SetText(Localize("labelUCImprover" + std::string(wire::EnumName(type))));
  Show(PictureOf(type, {{T::MODIFY_1, &improverBlue},
                        {T::MODIFY_2, &improverYellow},
                        {T::MODIFY_3, &improverBlack}}));
}

void EventUndergroundReward::Init(wire::Consumable kit) {
  using C = wire::Consumable;
  Show(PictureOf(kit, {{C::ENGINE_UPGRADE_KIT, &engineUpgradeKit},
                       {C::FORCED_INDUCTION_KIT, &forcedInductionKit},
                       {C::CHIP_TUNING, &chipTuningKit},
                       {C::TRANSMISSION_UPGRADE_KIT, &transmissionKit},
                       {C::TIRE_PREP, &tyreKit},
                       {C::CHASSIS_UPGRADE_KIT, &chassisKit},
                       {C::NITROUS_KIT, &nitrousKit},
                       {C::WEIGHT_REDUCTION_KIT, &weightKit}}));
}

void EventUndergroundReward::InitBlueprint(int32_t plusPoints) {
  // The blueprint pictures carry their points; a blueprint beyond them says its points in words.
  if (plusPoints >= 0 && plusPoints <= 3) {
    // The points are cast straight to the colour, so the enum's numeric values have to keep
    // matching the plus points.
    Init(static_cast<wire::UpgradeBlueprintType>(plusPoints));
    // Emptied because the picture already shows the points and the template's own text would
    // otherwise remain.
    if (UiText* t = label.get()) t->SetText("");
  } else if (UiText* t = label.get()) {
    // The icon is left alone here; a blueprint with 5 points, for example, keeps the template's
    // picture and reads "+5".
    t->SetText("+" + std::to_string(plusPoints));
  }
}

// --- card ---

UndergroundPrizeCard::UndergroundPrizeCard() = default;
UndergroundPrizeCard::~UndergroundPrizeCard() = default;

// A card is locked when `Init` was given no prize card. Such a card ignores taps and never holds
// the screen shut.
bool UndergroundPrizeCard::Locked() const {
  return !prizeCard_;
}

namespace {

// A card type's picture colour and the theme's rim of the rarity it stands for.
struct CardLook {
  // Both point at string literals, which live as long as the program, so the raw pointers can be
  // handed out freely.
  const char* colour;
  const char* rim;
};

CardLook LookOf(wire::PrizeCardType type) {
  switch (type) {
    case wire::PrizeCardType::WHITE_CARD:
      return {"white", "rarity_white_edge"};
    case wire::PrizeCardType::BLUE_CARD:
      return {"ice", "rarity_blue_edge"};
    case wire::PrizeCardType::YELLOW_CARD:
      return {"gold", "rarity_yellow_edge"};
    case wire::PrizeCardType::BLACK_CARD:
      return {"ink", "rarity_black_edge"};
  }
  // Reached only by a value outside the four cases; it gets the white look, so callers never
  // receive a null name.
  return {"white", "rarity_white_edge"};
}

}  // namespace

const char* UndergroundPrizeCard::ColourOf(wire::PrizeCardType type) {
  return LookOf(type).colour;
}

const char* UndergroundPrizeCard::RarityRimOf(wire::PrizeCardType type) {
  return LookOf(type).rim;
}

// Sets the face-down look and keeps the callback, which fires after a refusal as well as after a
// finished opening. A null card is allowed and gives a locked tile.
void UndergroundPrizeCard::Init(const Ptr<wire::PrizeCard>& card, Callback<> onFinished) {
  prizeCard_ = card;
  onFinished_ = std::move(onFinished);
  _lockIcon->SetActive(!card);
  if (SceneObject* button = _openButton.get()) {
    if (auto* s = button->GetComponent<UiSelectable>()) s->SetInteractable(card != nullptr);
  }
  if (UiPicture* p = image.get()) {
    UiColor colour;
    if (UiColor::Parse(card ? ColourOf(card->Type()) : "white", colour)) p->SetColor(colour);
  }
  // The plate beneath takes the rim of the card's rarity, which keeps the black card's dark
  // picture apart from the dark plate.
  if (UiPlate* plate = faceDown ? faceDown->GetComponent<UiPlate>() : nullptr) {
    UiColor rim;
    if (card && UiColor::Parse(RarityRimOf(card->Type()), rim)) {
      plate->border = 3;
      plate->border_color = rim;
    } else {
      // Without a card, or with a rim colour that does not parse, no rim is drawn.
      plate->border = 0;
    }
    plate->Changed();
  }
}

void UndergroundPrizeCard::Open() {
  // `clicked_` stays set after a successful opening, so a card is requested once; only a refusal
  // clears it and allows another tap.
  if (clicked_ || !prizeCard_) return;
  GameEventManager* events = _gameEventManager.get();
  // Checked before any state changes, so a tap without the manager leaves the card as it was.
  if (!events) return;
  clicked_ = true;
  refused_ = false;
  // Input stays locked while the request is out. The lock is released by the answer, by the
  // refusal or by the card's destruction.
  if (UIManager* ui = _uiManager.get()) lock_ = ui->LockInput();
  // The amounts are taken before the request because the gain is later worked out as the
  // difference. They are cleared first since a card may be tapped again after a refusal.
  consumablesBeforeOpen_.clear();
  carBoostersBeforeOpen_.clear();
  ::Settings* s = _settings.get();
  const Ptr<Profile> profile = s ? s->Profile() : nullptr;
  if (profile && profile->InventoryItems()) {
    for (const Ptr<wire::InventoryItem>& item : *profile->InventoryItems()) {
      if (!item || item->Amount() <= 0) continue;
      // Amounts are summed per kind, so two entries of 2 and 3 of one kind are recorded as 5.
      if (item->HasConsumable())
        consumablesBeforeOpen_[static_cast<int32_t>(item->Consumable())] += item->Amount();
      if (item->HasCarBooster())
        carBoostersBeforeOpen_[static_cast<int32_t>(item->CarBooster())] += item->Amount();
    }
  }
  // The card turns before the request: an answer may come back at once.
  if (Planimator* turn = _planimator.get(); turn && turn->ContainsState(_openAnimation)) {
    // The turn may end after a refusal has already laid the card down. `clicked_` is false by
    // then, so the late callback does not flip it up again.
    turn->Play(_openAnimation, {{this, [this] {
                                   if (clicked_) ShowFaceDown(false);
                                 }}});
  } else {
    ShowFaceDown(false);
  }
  events->OpenPrizeCardForItem(prizeCard_->Id(), {{this, &UndergroundPrizeCard::OnOpened}},
                               {{this, &UndergroundPrizeCard::OnRefused}});
}

void UndergroundPrizeCard::ShowFaceDown(bool down) {
  // Hiding this object reveals the reward beneath. The lean is remembered only while it is not
  // zero: a card leaning by 6 stores 6 and goes upright, and a refusal then finds 0, keeps the
  // stored 6 and restores it.
  faceDown->SetActive(down);
  if (auto* plate = GameObject()->GetComponent<UiPlate>()) {
    // A refusal may come before the turn ends, while the card still leans.
    if (plate->lean != 0) faceDownLean_ = plate->lean;
    plate->lean = down ? faceDownLean_ : openedLean_;
    plate->Changed();
  }
}

void UndergroundPrizeCard::Unlock() {
  // The pointer is cleared after the release, so calling this again, as `OnDestroy` does after an
  // answer, has no effect.
  if (lock_) lock_->Unlock();
  lock_ = nullptr;
}

// Network failures never come here (the request layer retries them); the error handler has
// told the player why. The card is still the player's, so it lies face down to be tried again,
// and it no longer keeps the screen shut: the lobby offers the held cards again later.
void UndergroundPrizeCard::OnRefused() {
  Unlock();
  // Cleared before the turn is stopped and the card laid down, so the turn's callback sees the
  // refusal and the next tap is accepted.
  clicked_ = false;
  refused_ = true;
  if (Planimator* turn = _planimator.get(); turn && turn->ContainsState(_openAnimation)) {
    // The turn is halted first and then posed at its start, so the card does not stay half turned.
    turn->Stop();
    turn->Sample01(_openAnimation, 0);
  }
  ShowFaceDown(true);
  // `finished_` stays false, so a later successful try can still finish the card. Firing here lets
  // the screen recount at once.
  onFinished_.Fire();
}

void UndergroundPrizeCard::OnDestroy() {
  // Covers a card destroyed while its request is still out, which would otherwise leave the input
  // locked.
  Unlock();
}

void UndergroundPrizeCard::OnOpened(int32_t inventoryItemId) {
  Unlock();
  // Kept in a field because `InitReward` looks the item up by this id.
  inventoryItemId_ = inventoryItemId;
  InitReward();
}

// Finds the item the card became, works out what to show, spawns the reward view and ends the
// opening. Every path must reach `EndOpening`, directly or through the slots screen, or the card
// would hold the reward screen shut.
void UndergroundPrizeCard::InitReward() {
  ::Settings* s = _settings.get();
  const Ptr<Profile> profile = s ? s->Profile() : nullptr;
  Ptr<wire::InventoryItem> owned = profile ? profile->GetInventoryItem(inventoryItemId_) : nullptr;
  bool pending = false;
  // The pending items are searched only when the inventory does not have the id; a match there
  // means the slots screen has to be offered.
  if (!owned && profile && profile->PendingInventoryItems()) {
    for (const Ptr<wire::InventoryItem>& item : *profile->PendingInventoryItems()) {
      if (item && item->Id() == inventoryItemId_) {
        owned = item;
        pending = true;
        break;
      }
    }
  }
  if (!owned) {
    Log::Warning(Format("The prize card's item {0} is not in the inventory", inventoryItemId_));
    // Nothing can be shown, but the card still counts as finished so that the player can leave.
    EndOpening();
    return;
  }
  // The amounts set below are for display only, so they go on a copy and the profile's item keeps
  // its real amount.
  Ptr<wire::InventoryItem> item = wire::Clone(owned);
  auto gainOf = [&item](const std::map<int32_t, int32_t>& before, int32_t kind) {
    // A kind missing from the record counts as 0 before. With 3 before and 5 now the gain is 2;
    // with 5 before and 5 now it is 0, and a fall is also reported as 0.
    auto it = before.find(kind);
    return std::max(0, item->Amount() - (it == before.end() ? 0 : it->second));
  };
  if (item->HasCarBooster()) {
    const int32_t gain = gainOf(carBoostersBeforeOpen_, static_cast<int32_t>(item->CarBooster()));
    // No gain means the amount did not grow, so the player is told by a ticker that the booster
    // overflowed.
    if (gain < 1) TickersHelper::ShowTickerForOverflowBoosters({item->CarBooster()});
    // A booster is shown as one piece whatever the gain, unlike a consumable, which shows the gain
    // itself.
    item->SetAmount(1);
  } else if (item->HasConsumable()) {
    const int32_t gain = gainOf(consumablesBeforeOpen_, static_cast<int32_t>(item->Consumable()));
    if (gain < 1) TickersHelper::ShowTickerForOverflowConsumables({item->Consumable()});
    item->SetAmount(gain);
  }
  Ptr<RewardPrize> reward = PrizeExtention::ToRewardPrize(item);
  if (RewardsManager* rewards = rewardsManager.get(); rewards && reward && rewardRoot) {
    if (auto* view = rewards->SpawnReward<BigRewardController>(reward, rewardRoot.get())) {
      // The reward takes the card's own box, past the root's inset, so that opened cards keep
      // the row's gap between them as the face-down ones do.
      if (auto* r = view->GameObject()->GetComponent<UiRect>()) {
        const UiRect* root = rewardRoot->GetComponent<UiRect>();
        const glm::vec4 inset = root ? root->margin : glm::vec4(0);
        r->SetAnchor(Anchor::stretch);
        // The negated margin cancels the root's inset: a margin of 8 on each side becomes -8, and
        // the view reaches the card's edges.
        r->SetMargin(-inset);
      }
      view->GameObject()->SetActive(true);
      LeanWithTile(*view->GameObject());
    }
  }
  UIManager* ui = _uiManager.get();
  // Either the profile's pending list or the reward itself can mark the item as pending.
  if ((pending || (reward && reward->IsPending)) && ui && ui->IsInitialized()) {
    if (auto* slots = ui->Open<PurchaseSlotsScreen>()) {
      auto items = New<List<Ptr<wire::InventoryItem>>>();
      // The slots screen gets the profile's own item, not the copy with the display amount.
      items->Add(owned);
      slots->Init(items, true);
      slots->OnClosed += {this, &UndergroundPrizeCard::EndOpening};
      // The card finishes only when the slots screen closes. If that screen cannot be opened,
      // control falls through and the card finishes at once.
      return;
    }
  }
  EndOpening();
}

void UndergroundPrizeCard::LeanWithTile(SceneObject& reward) {
  std::vector<InventoryItemTile*> tiles = reward.GetComponentsInChildren<InventoryItemTile>();
  // A reward without a tile keeps `openedLean_` at its initial 0, so the card stands upright once
  // open.
  if (tiles.empty()) return;
  SceneObject* tile = tiles.front()->GameObject();
  if (auto* r = tile->GetComponent<UiRect>()) {
    r->SetAnchor(Anchor::stretch);
    r->SetMargin(glm::vec4(0));
  }
  const UiPlate* tilePlate = tile->GetComponent<UiPlate>();
  // Stored before the card's own plate is handled, because `ShowFaceDown` reads it when the turn
  // ends after the answer.
  openedLean_ = tilePlate ? tilePlate->lean : 0;
  // The reward's own card plate stands behind the tile.
  if (SceneObject* card = reward.Find("Card")) {
    if (auto* plate = card->GetComponent<UiPlate>()) {
      plate->lean = openedLean_;
      plate->Changed();
    }
  }
  // The answer and the turn can end in either order. If the face is already hidden, the lean is
  // applied here; if the card is still face down, `ShowFaceDown(false)` applies it later.
  if (auto* plate = GameObject()->GetComponent<UiPlate>(); plate && !faceDown->ActiveSelf()) {
    plate->lean = openedLean_;
    plate->Changed();
  }
}

void UndergroundPrizeCard::EndOpening() {
  // Guards against a second finish, so the callback fires once per opened card.
  if (finished_) return;
  // Set before the callback, which makes the screen read `Finished()` on this card.
  finished_ = true;
  onFinished_.Fire();
}

// --- screen ---

EventUndergroundRewardScreen::EventUndergroundRewardScreen() = default;
EventUndergroundRewardScreen::~EventUndergroundRewardScreen() = default;

void EventUndergroundRewardScreen::Init(Ptr<List<Ptr<wire::Prize>>> stagePrizes,
                                        const Ptr<wire::Prize>& prize) {
  stagePrizes_ = std::move(stagePrizes);
  // This figure stands only if there is no profile at start; otherwise `OnStart` replaces it with
  // the profile's value. A null prize gives 0.
  wonCash_ = prize ? prize->Funds() : 0;
}

void EventUndergroundRewardScreen::OnStart() {
  ::Settings* s = settings.get();
  const Ptr<Profile> profile = s ? s->Profile() : nullptr;
  prizeCards_ = profile ? profile->UCPrizeCards() : nullptr;
  canCloseEvent_ = !prizeCards_ || prizeCards_->Count() == 0;
  // The button starts disabled and is enabled by the closing check, which `OnShow` runs first.
  SetProceedInteractable(false);
  // Read before the closing check can zero the profile's value, so the label shows the full win.
  if (profile) wonCash_ = profile->UCPrize;
  if (UiText* cash = _wonCashLabel.get()) {
    // The figure is the hero in the label's own colour; its caption stands smaller, in white.
    UiColor white{0xFFFFFFFF};
    UiColor::Parse("white", white);
    const std::string caption = fmt::format("<size=55%><color=#{:08X}>{}</color></size>",
                                            white.rgba, Localize(MoneyWonLabel));
    cash->SetText(Format("{0} {1}{2:0}", caption, "~", wonCash_));
  }
  // Must come before the hint is set, since the hint depends on the card list built here.
  BuildRewards();
  // The words that ask for the cards to be turned over stand only over cards to turn.
  if (SceneObject* hint = GameObject()->Find("Hint")) hint->SetActive(!prizeCardsView_.empty());
  TutorialsManager* tutorials = tutorialsManager.get();
  if (tutorials && !tutorials->IsTutorialCompleted(wire::TutorialType::UNDERGROUND_TOURNAMENT))
    tutorials->EndTutorialIfNeed();
}

void EventUndergroundRewardScreen::BuildRewards() {
  // The references are dropped before their objects are destroyed with the layout's children.
  prizeCardsView_.clear();
  SceneObject* root = rewardLayout.get();
  if (!root) return;
  TransformExtensions::DestroyEachChild(root);
  Ptr<Template> rewardTemplate = Resources::LoadTemplate(kRewardTemplate);
  // One reward view for each blueprint and each improver of every stage.
  auto addEach = [&](const auto& items, auto init) {
    // A stage may have no list of this kind, and single entries may be null; both are skipped.
    if (!items) return;
    for (const auto& item : *items) {
      if (!item) continue;
      Ptr<SceneObject> o = rewardTemplate->Instantiate(root);
      if (auto* view = o ? o->GetComponent<EventUndergroundReward>() : nullptr) init(*view, *item);
    }
  };
  if (stagePrizes_ && rewardTemplate) {
    for (const Ptr<wire::Prize>& stage : *stagePrizes_) {
      if (!stage) continue;
      addEach(stage->Blueprints(), [](EventUndergroundReward& view, const auto& blueprint) {
        view.InitBlueprint(blueprint.PlusPoints());
      });
      addEach(stage->BlueprintImprovers(), [](EventUndergroundReward& view, const auto& improver) {
        view.InitImprover(improver.Type());
      });
    }
  }
  Ptr<Template> cardTemplate = Resources::LoadTemplate(kCardTemplate);
  // The stage rewards are already in place at this point; without cards there is nothing to open
  // and no navigation to link.
  if (!cardTemplate || !prizeCards_) return;
  for (const Ptr<wire::PrizeCard>& card : *prizeCards_) {
    Ptr<SceneObject> o = cardTemplate->Instantiate(root);
    auto* view = o ? o->GetComponent<UndergroundPrizeCard>() : nullptr;
    if (!view) continue;
    // The count is taken before the card is added, so names run from 0: the first card ends in
    // "-0", the third in "-2".
    o->SetName("Element-UndergroundPrizeCard-" + std::to_string(prizeCardsView_.size()));
    // The same callback serves a finished and a refused card; in both cases the closing check
    // counts all cards anew.
    view->Init(card, {{this, [this] { TryGetAccessClosing(); }}});
    prizeCardsView_.emplace_back(view);
  }
  // The way on stands low at the right, out of the cards' row: Down from any card reaches it,
  // and Up from it comes back to the last card.
  SceneObject* proceed = _proceedButton.get();
  if (!proceed || prizeCardsView_.empty()) return;
  for (const Ref<UndergroundPrizeCard>& card : prizeCardsView_) {
    if (auto* s = card ? card->GameObject()->GetComponent<UiSelectable>() : nullptr)
      s->nav_down = proceed;
  }
  if (auto* s = proceed->GetComponent<UiSelectable>())
    s->nav_up = prizeCardsView_.back()->GameObject();
}

void EventUndergroundRewardScreen::OnShow() {
  TryGetAccessClosing();
}

// Recounts from the cards' own state each time instead of keeping a counter. Locked, finished and
// refused cards do not hold the screen: with one finished, one refused and one untouched card it
// stays shut because of the third.
bool EventUndergroundRewardScreen::TryGetAccessClosing() {
  bool open = false;
  for (const Ref<UndergroundPrizeCard>& card : prizeCardsView_) {
    if (UndergroundPrizeCard* c = card.get(); c && !c->Locked() && !c->Finished() && !c->Refused())
      open = true;
  }
  canCloseEvent_ = !open;
  if (canCloseEvent_) {
    // Zeroed as soon as leaving is allowed, not when the screen closes. The label already has its
    // text, so the shown sum does not change.
    if (::Settings* s = settings.get(); s && s->Profile()) s->Profile()->UCPrize = 0;
  }
  SetProceedInteractable(canCloseEvent_);
  return canCloseEvent_;
}

void EventUndergroundRewardScreen::SetProceedInteractable(bool on) {
  if (SceneObject* proceed = _proceedButton.get()) {
    if (auto* s = proceed->GetComponent<UiSelectable>()) s->SetInteractable(on);
  }
}

void EventUndergroundRewardScreen::OnBackPressed() {
  // Checked again instead of relying on `canCloseEvent_`: tapping a refused card clears its
  // refusal without a callback, so the stored flag may still say the screen can close while that
  // card is being opened.
  if (TryGetAccessClosing()) CloseScreen();
}
