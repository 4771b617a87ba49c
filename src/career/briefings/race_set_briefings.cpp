/*
 * Fills the briefing screens of the two race sets from the shared `EventModel`. Each
 * `InitBriefing` stops at once without a model or when a restriction text takes the screen;
 * otherwise it writes the stages, distance, opponent, bet and awards. The selected opponent feeds
 * both the opponent card and the reward strip. The drivers battle also branches on `IsRaceable`: a
 * battle that cannot be raced starts the timer and listens for its end, which reloads the events
 * and closes the screen. That subscription is removed when the timer ends and when the screen
 * closes.
 */
#include "career/briefings/race_set_briefings.h"

#include <algorithm>

#include "career/briefings/distance_icons_settings.h"
#include "career/briefings/event_widgets.h"
#include "career/briefings/opponent_view.h"
#include "career/career_race_loader.h"
#include "career/race_awards_model.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/planimator.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/crew/promoter_controller.h"
#include "wire/CurrencyType.h"
#include "wire/Profile.h"
#include "wire/record.h"

namespace {

void ShowObject(const Ref<SceneObject>& o, bool visible) {
  if (o) o->SetActive(visible);
}

void SetText(const Ref<UiText>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// Missing settings, profile or thrift data all count as locked.
bool PromoterUnlocked(Settings* settings) {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->Thrift() &&
         Locks(profile->Thrift()->UnlockedContent())
             .IsUnlocked(wire::UnlockableContent::CREW_PROMOTER);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// What both share

DistanceIconsSettings* RaceSetBriefing::Icons() {
  // Loaded on first use and kept for later calls. A load that gave null is tried again the next
  // time.
  if (!icons_) icons_ = Resources::Load<DistanceIconsSettings>(iconsSettings);
  return icons_.get();
}

bool RaceSetBriefing::ShowRestriction() {
  const bool restricted = EventModel && !EventModel->ErrorMessage.empty();
  // The panel is switched both ways, so a restriction shown earlier disappears once the message is
  // empty. Without a model the result is false, which is why the callers test `EventModel`
  // themselves first.
  ShowObject(errorPanel, restricted);
  if (restricted) SetText(errorText, EventModel->ErrorMessage);
  return restricted;
}

void RaceSetBriefing::UpdateStagesAndDistance() {
  // A set raced to its end shows its last race, not one past it.
  const int32_t total = EventModel->TotalStages;
  // `CurrentRace` counts from 0 and the label from 1. With 5 stages, race 1 shows as 2, and a
  // finished set at 5 gives min(6, 5) = 5. A total of 0 skips the cap, which would otherwise show
  // race 0.
  const int32_t shown =
      total > 0 ? std::min(EventModel->CurrentRace + 1, total) : EventModel->CurrentRace + 1;
  eventStages->UpdateStages(shown, total);
  // A distance the table lacks keeps the template's picture.
  DistanceIconsSettings* icons = Icons();
  std::string icon = icons ? icons->IconOf(EventModel->Distance) : std::string();
  if (!icon.empty()) distanceIcon->SetPicture(icon);
  SetText(distanceText, LocalizationExtensions::Localize(EventModel->Distance));
}

void RaceSetBriefing::UpdateOpponent() {
  GameEventOpponentModel* opponent = EventModel ? EventModel->SelectedOpponent.get() : nullptr;
  if (!opponent) {
    Log::Warning(
        "!!! WARNING !!! GameEventModel.SelectedOpponent is NULL. This should not be for this "
        "EventType, but it is in UI tests.");
    return;
  }
  // Both fills must precede `Init`, which draws the thumbnail and brand icon the card already
  // holds and does not look them up.
  OpponentModelFiller::FillCarTexture(*settings, *opponent);
  OpponentModelFiller::FillBrandIcon(*settings, *opponent);
  opponentView->Init(opponent);
}

void RaceSetBriefing::ApplyAwards() {
  GameEventOpponentModel* opponent = EventModel ? EventModel->SelectedOpponent.get() : nullptr;
  // Null without a model, an opponent or awards; the strip object is then hidden below.
  const RaceAwardsModel* awards = opponent ? opponent->Awards.get() : nullptr;
  rewardsView->ApplyAwards(awards);
  // A strip with nothing in it is left out rather than shown empty.
  rewardsView->GameObject()->SetActive(awards && awards->PaysAnything());
}

void RaceSetBriefing::ShowBet(bool shown) {
  ShowObject(betObject, shown);
}

REFLECT(RaceSetBriefing, EventBriefingBaseV2, FIELD(rewardsView), FIELD(eventStages),
        FIELD(opponentView), FIELD(errorPanel), FIELD(errorText), FIELD(closeButton),
        FIELD(distanceIcon), FIELD(distanceText), FIELD(betObject), FIELD(betText),
        FIELD(iconsSettings), METHOD(StartRace));

// ---------------------------------------------------------------------------------------------
// The drivers battle

EventDriversBattleScreen::EventDriversBattleScreen() {
  eventType = wire::EventType::DRIVERS_BATTLE;
}

void EventDriversBattleScreen::InitBriefing() {
  if (!EventModel || ShowRestriction()) return;
  // Read once, so that the text, the renewal button and the focus chosen below all agree on
  // whether the promoter is unlocked.
  const bool promoter = PromoterUnlocked(settings.get());
  SetText(notActiveText, Localize(promoter ? LabelDailyLockInfo : LabelDailyLockInfoLocked));
  InitRefreshButton(promoter);
  if (EventModel->IsRaceable) {
    UpdateStagesAndDistance();
    UpdateOpponent();
    UpdateBet();
  } else {
    // The race panel still says where the day's battle ended.
    UpdateStagesAndDistance();
    carInfoAnimator->Play(unavailableState);
    InitEventTimer();
    // Nothing to race until the next battle: the button would only refuse, and keys and pads
    // start on the renewal, or on closing when the promoter is locked.
    SetRaceButtonEnabled(false);
    UiButton* focus = promoter ? refreshButton.get() : closeButton.get();
    if (focus && uiManager) CareerRaceLoader::Focus(*uiManager, *this, focus);
  }
  // Runs for both branches: the strip depends on the selected opponent's awards and not on whether
  // the battle can be raced now.
  ApplyAwards();
}

void EventDriversBattleScreen::InitRefreshButton(bool promoterUnlocked) {
  // Visibility and use are separate: the button appears only when the battle cannot be raced, and
  // reacts only with the promoter unlocked. While the promoter is locked, a visible button is
  // inactive and `LabelDailyLockInfoLocked` is the text shown.
  refreshButton->GameObject()->SetActive(!EventModel->IsRaceable);
  refreshButton->SetInteractable(promoterUnlocked);
}

void EventDriversBattleScreen::UpdateBet() {
  ShowBet(EventModel->IsHaveBet);
  SetText(betText, std::to_string(EventModel->Bet));
}

void EventDriversBattleScreen::InitEventTimer() {
  // Removing the handler first keeps a single subscription when the briefing is set up again; two
  // would reload and close twice. It is attached after `Init`, so it hears only what the timer
  // raises from then on.
  eventTimer->Ended -= {this, &EventDriversBattleScreen::OnTimerEnded};
  eventTimer->Init(settings.get(), EventModel.get());
  eventTimer->Ended += {this, &EventDriversBattleScreen::OnTimerEnded};
}

void EventDriversBattleScreen::OnTimerEnded() {
  // Unsubscribes before anything else, so a further signal cannot start a second reload or close.
  eventTimer->Ended -= {this, &EventDriversBattleScreen::OnTimerEnded};
  gameEventManager->ForceReloadEventsForCurrentCar({});
  CloseScreen();
}

void EventDriversBattleScreen::RefreshDriversBattle() {
  Ptr<UIManager> ui = uiManager.ptr();
  // The promoter is opened from the callback handed to `CloseScreen` and not directly. The lambda
  // captures nothing of this screen, so it does not rely on the screen still existing.
  CloseScreen(
      {{Keep{ui}, [] { PromoterController::OpenForEvent(wire::EventType::DRIVERS_BATTLE); }}});
}

void EventDriversBattleScreen::OnClose() {
  // Covers closing before the countdown ends, when `Ended` could otherwise still call this screen.
  // It also runs for a raceable battle, where `InitEventTimer` was not called.
  eventTimer->Ended -= {this, &EventDriversBattleScreen::OnTimerEnded};
}

REFLECT(EventDriversBattleScreen, RaceSetBriefing, FIELD(eventTimer), FIELD(carInfoAnimator),
        FIELD(unavailableState), FIELD(refreshButton), FIELD(notActiveText),
        METHOD(RefreshDriversBattle));

// ---------------------------------------------------------------------------------------------
// The special race set

EventDuziRaceSeriesScreen::EventDuziRaceSeriesScreen() {
  eventType = wire::EventType::SPECIAL_RACE_SET;
}

void EventDuziRaceSeriesScreen::InitBriefing() {
  if (!EventModel || ShowRestriction()) return;
  UpdateStagesAndDistance();
  // The same flag drives the bet panel in `UpdateBet`, so the two appear and vanish together.
  ShowObject(semaphore, EventModel->IsHaveBet);
  UpdateOpponent();
  UpdateBet();
  ApplyAwards();
}

void EventDuziRaceSeriesScreen::UpdateBet() {
  ShowBet(EventModel->IsHaveBet);
  // Writes the bet as a cash amount through the currency helper, where the drivers battle prints
  // the bare number. The text is written even when the bet object is hidden.
  UIExtensions::ShowSingleCurrency(*betText, EventModel->Bet, wire::CurrencyType::CASH,
                                   betText->rich);
}

REFLECT(EventDuziRaceSeriesScreen, RaceSetBriefing, FIELD(semaphore));
