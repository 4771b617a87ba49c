/*
 * Draws the week from the quest manager's answers, with UpdateView as the one place that reads
 * them and sets the tiles, timers and main button. Showing the screen, the end of a countdown, a
 * locked tile reaching its day and the closing of the reward popup all lead back to it, so the
 * screen keeps no progress of its own. A press of the main button goes through StartVideo to the
 * manager, and the award comes back to OnAdWatched. Event handlers are added in OnAwake and taken
 * off in OnClose.
 */
#include "ads/quest/ad_quest_screen.h"

#include <algorithm>

#include "ads/quest/ad_quest_manager.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "rewards/views/reward_views.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/timer_by_server.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"

REFLECT(AdQuestRewardElement, Component, FIELD(reward), FIELD(collectedTint), FIELD(missedTint),
        FIELD(lockPanel), FIELD(todayMark), FIELD(timer), FIELD(isMainPrize), OPTIONAL(missedLabel),
        METHOD(OnPressed));
REFLECT(AdQuestScreen, PlanimatedScreen, FIELD(tilesRoot), FIELD(questTimer), FIELD(nextVideoTimer),
        FIELD(mainButton), FIELD(mainButtonText), FIELD(nextVideoRoot), FIELD(collectedText),
        METHOD(StartVideo));

namespace {

// A reference that is not set is passed over, so a template may lack the object.
void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

// ---- a day's tile ----

void AdQuestRewardElement::Awake() {
  DependencyInjector::InjectObject(*this);
  timer->TimerEnded += {this, &AdQuestRewardElement::OnTimerEnded};
}

void AdQuestRewardElement::OnDestroy() {
  // The timer may be gone before the tile at destruction, so it is looked up again before the
  // handler is taken off.
  if (TimerByServer* t = timer.get()) t->TimerEnded.RemoveOwner(this);
}

void AdQuestRewardElement::SetBeforePlayersStart(bool before) {
  if (UiText* label = missedLabel.get())
    label->SetText(Localize(before ? "labelAdQuestTileBeforeStart" : "labelAdQuestTileMissed"));
}

void AdQuestRewardElement::Init(const Ptr<wire::Prize>& prize, AdQuestRewardState state,
                                int64_t availableTimestamp, bool isLast) {
  state_ = state;
  // Tiles are reused at each redraw, so the caption goes back to the missed wording first; the
  // screen changes it after Init where the other wording applies.
  SetBeforePlayersStart(false);
  SetShown(collectedTint, state == AdQuestRewardState::Collected);
  SetShown(missedTint, state == AdQuestRewardState::Missed);
  SetShown(lockPanel, state == AdQuestRewardState::Next);
  SetShown(todayMark, state == AdQuestRewardState::Available);
  // Only a locked tile counts down. The others stop the timer, which may still be running from
  // when the tile was locked.
  if (state == AdQuestRewardState::Next)
    timer->StartTimer(static_cast<int32_t>(availableTimestamp));
  else
    timer->StopTimer();
  // The display is made again each time: a reward view only ever switches its panels on.
  SceneObject* parent = reward.get();
  if (!parent) return;
  // The list is copied because destroying a child may change the parent's own list during the
  // loop.
  const std::vector<Ptr<SceneObject>> old = parent->Children();
  for (const Ptr<SceneObject>& child : old) Destroy(child.get());
  PrizeExtention::ExtractPrizeConfig config;
  config.IncludeVip = true;
  PrizeExtention::DisplayItems items = PrizeExtention::ExtractPrizes(prize, &config);
  if (!items || items->empty()) {
    // A day without a reward shows a single unit of cash rather than an empty tile.
    auto stand_in = New<wire::Prize>();
    stand_in->SetFunds(1);
    items = PrizeExtention::ExtractPrizes(stand_in, &config);
  }
  // Only the first item is shown: a prize of three items appears here as its first one.
  if (items && !items->empty() && rewardsManager)
    rewardsManager->SpawnReward<MiniRewardController>((*items)[0], parent);
  // The large display's presentation belongs to the last day; this tile has only the small one.
  (void)isLast;
}

void AdQuestRewardElement::OnPressed() {
  if (isMainPrize && tickersManager) tickersManager->ShowMessage(MainPrizeLocalizationKey);
}

void AdQuestRewardElement::OnTimerEnded() {
  // The state is checked again, so a countdown that ends on a tile no longer locked does not cause
  // a redraw.
  if (state_ == AdQuestRewardState::Next) RewardOpened.Fire();
}

// ---- the screen ----

std::vector<AdQuestRewardElement*> AdQuestScreen::Tiles() const {
  // The order of the children decides the day, since UpdateView takes the first tile as day 1. A
  // child without the tile component is left out and uses up no day.
  std::vector<AdQuestRewardElement*> tiles;
  if (SceneObject* root = tilesRoot.get())
    for (const Ptr<SceneObject>& child : root->Children())
      if (auto* tile = child->GetComponent<AdQuestRewardElement>()) tiles.push_back(tile);
  return tiles;
}

void AdQuestScreen::OnAwake() {
  PlanimatedScreen::OnAwake();
  // The handlers are added before the first UpdateView, because that call starts the timers whose
  // end they wait for.
  for (AdQuestRewardElement* tile : Tiles())
    tile->RewardOpened += {this, &AdQuestScreen::UpdateView};
  questTimer->TimerEnded += {this, &AdQuestScreen::OnPeriodEnded};
  nextVideoTimer->TimerEnded += {this, &AdQuestScreen::UpdateView};
  UpdateView();
}

void AdQuestScreen::OnShow() {
  PlanimatedScreen::OnShow();
  UpdateView();
}

void AdQuestScreen::OnClose() {
  PlanimatedScreen::OnClose();
  for (AdQuestRewardElement* tile : Tiles()) tile->RewardOpened.RemoveOwner(this);
  questTimer->TimerEnded.RemoveOwner(this);
  nextVideoTimer->TimerEnded.RemoveOwner(this);
}

void AdQuestScreen::UpdateView() {
  AdQuestManager* quest = adQuestManager.get();
  if (!quest) return;
  const std::vector<Ptr<wire::Prize>> prizes = quest->GetPrizes();
  const auto n = static_cast<int32_t>(prizes.size());
  const int32_t today = quest->Today();
  const int64_t end = quest->GetExpirationTime();
  const Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  const Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  // Zero stands for an unknown joining time and keeps the before-start caption off below.
  const int64_t joined = profile ? profile->TimeCreated() : 0;
  std::vector<AdQuestRewardElement*> tiles = Tiles();
  using State = AdQuestRewardElement::AdQuestRewardState;
  for (int32_t i = 0; i < static_cast<int32_t>(tiles.size()); ++i) {
    // A tile beyond the configured days stays out of sight.
    tiles[i]->GameObject()->SetActive(i < n);
    if (i >= n) continue;
    const int32_t day = i + 1;
    // Collected is tested first, otherwise a past day that was collected would show as missed. On
    // a Wednesday (3) with only day 1 collected, day 1 is Collected, day 2 Missed, day 3 Available
    // and the later ones Next.
    const State state = quest->IsStageCollected(day) ? State::Collected
                        : day < today                ? State::Missed
                        : day > today                ? State::Next
                                                     : State::Available;
    // Counted back from the end of the period, one day for each configured reward: with seven, the
    // first tile starts seven days before the end and the last one day before it. This relies on
    // the period ending together with the last reward's day.
    const int64_t dayStart = end - static_cast<int64_t>(n - i) * SecondsInDay;
    tiles[i]->Init(prizes[i], state, dayStart, day == n);
    // The day must have ended by the time the player joined. For one who joined on Wednesday at
    // noon, Monday and Tuesday get the before-start caption, while a missed Wednesday keeps the
    // usual one.
    if (state == State::Missed)
      tiles[i]->SetBeforePlayersStart(joined > 0 && joined >= dayStart + SecondsInDay);
  }
  questTimer->StartTimer(static_cast<int32_t>(end));

  const bool collected = quest->IsStageCollected(today);
  const int32_t count = quest->CollectedCount();
  const bool sundayOpen = today != AdQuestManager::Sunday ||
                          count == AdQuestManager::CollectedRewardsForLastRewardAvailability;
  // Hidden and disabled are different cases: on a Sunday with four rewards collected the button
  // disappears, while on a Tuesday already collected it stays in view but cannot be pressed.
  mainButton->GameObject()->SetActive(quest->IsCurrentRewardAvailable(today));
  mainButton->SetInteractable(!collected && sundayOpen);
  SetShown(mainButtonText, !collected);
  // The resting button carries the countdown instead of its play mark.
  if (UiButton* button = mainButton.get())
    if (SceneObject* icon = button->GameObject()->Find("Icon")) icon->SetActive(!collected);
  SetShown(nextVideoRoot, collected);
  collectedText->SetText(Format(Localize("labelAdQuestCollected"), count,
                                AdQuestManager::CollectedRewardsForLastRewardAvailability));
  // The next video is tied to the server's midnight, not to the offer's cool-down. When the
  // countdown ends, UpdateView runs again with the new day.
  if (collected)
    nextVideoTimer->StartTimer(static_cast<int32_t>(quest->NextMidnight()));
  else
    nextVideoTimer->StopTimer();
  // The keys start on the button that plays today's video, while it can; once today's video is
  // watched, on the screen's first control that can be pressed (the cross), rather than on the
  // control nearest the spent button, and a ring left on that button moves there.
  UiButton* button = mainButton.get();
  SceneObject* choice =
      button && button->GameObject()->ActiveInHierarchy() && button->Interactable()
          ? button->GameObject()
          : nullptr;
  // The main button is passed over here too while it is disabled or hidden. If no control can be
  // pressed, the choice stays null and SelectedItem is cleared.
  if (!choice)
    for (UiSelectable* s : GameObject()->GetComponentsInChildren<UiSelectable>())
      if (s->Interactable() && s->IsActiveAndEnabled() && s->GameObject()->ActiveInHierarchy()) {
        choice = s->GameObject();
        break;
      }
  SelectedItem = choice;
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* now = input ? input->Selected() : nullptr;
  // Redraws also come from timers, so the selection moves only when it rests on the main button
  // and that is no longer the choice; a selection the player made elsewhere is left alone.
  if (choice && button && now == button->GameObject() && now != choice) input->SetSelected(choice);
}

void AdQuestScreen::OnPeriodEnded() {
  // The new period has to be set before the redraw, or UpdateView would start the quest timer
  // again with the end that has just passed.
  if (adQuestManager) adQuestManager->StartNextStage();
  UpdateView();
}

void AdQuestScreen::StartVideo() {
  if (adQuestManager)
    adQuestManager->StartNextQuestStage(
        {{this, [this](const Ptr<wire::PrizeAwardResult>& award) { OnAdWatched(award); }}});
}

// The award is null when the confirmed answer carried none. The item list is therefore checked for
// null and for empty before a popup is opened.
void AdQuestScreen::OnAdWatched(const Ptr<wire::PrizeAwardResult>& award) {
  PrizeExtention::ExtractPrizeConfig config;
  config.IncludeVip = true;
  auto items = PrizeExtention::ToRewardPrizes(award, &config);
  UIManager* ui = uiManager.get();
  auto* popup = ui && items && !items->empty() ? ui->Open<MultiRewardPopupScreen>() : nullptr;
  // Without a popup there is no closing to wait for, so the view is redrawn at once. Otherwise the
  // redraw waits for OnClosed.
  if (!popup) {
    UpdateView();
    return;
  }
  popup->Init(Localize("fortuneWheelRewardHeader"), Localize("fortuneWheelRewardBody"), items,
              false);
  // The video's answer has paid the reward into the profile already: the top bar counts it in
  // when the player claims it.
  popup->HoldWalletUntilClaimed();
  popup->OnClosed += {this, &AdQuestScreen::UpdateView};
}
