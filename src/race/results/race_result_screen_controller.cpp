/*
 * Fills the drag race result screen and decides what follows it. Init keeps references to the
 * race, the statistics and the follow-up screens, and passes the statistics to the three child
 * panels. OnContinue then takes one of two paths, to the rewards screen or to the race's own
 * after-race processing with a possible interstitial before it. Both end in Continue, which closes
 * the screen and hands on the chosen callback. The continued_ flag lets one continue through for
 * each Init, so Init has to run before the screen is used again.
 */
#include "race/results/race_result_screen_controller.h"

#include "ads/ads_race_result.h"
#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_styled.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "race/modes/drag_race.h"
#include "race/results/race_result_stats.h"
#include "race/results/race_rewards_screen_controller.h"
#include "race/results/race_statistics.h"
#include "services/analytics/funnel_analytics.h"
#include "social/short_profile_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"

REFLECT(RaceResultScreenController, ScreenController, FIELD(resultMain), FIELD(timeStats),
        FIELD(shiftStats), FIELD(continueBtn), FIELD(restartBtn), FIELD(tuningBtn),
        FIELD(freeSpaceContinueBtn), FIELD(playerProfileBtn), FIELD(opponentProfileBtn),
        METHOD(OnContinue), METHOD(OnRestartBtn), METHOD(OnPlayerProfileBtn),
        METHOD(OnOpponentProfileBtn));

namespace {

// Missing settings or a missing configuration read as no, which keeps the free area hidden.
bool SkipAtFreeArea() {
  Settings* settings = DependencyInjector::Resolve<Settings>().get();
  return settings && settings->Config() && settings->Config()->AllowSkipResultAtFreeArea();
}

// The race of the series being raced, as the session keeps it; 0 without a profile.
int32_t CurrentRaceIndex() {
  auto settings = DependencyInjector::Resolve<Settings>();
  auto profile = settings ? settings->Profile() : nullptr;
  return profile && profile->Session ? profile->Session->CurrentRaceIndex : 0;
}

}  // namespace

bool RaceResultScreenController::CheckNewRecord(const FullPlayerStatistics& stats, bool carBoosters,
                                                float& difference) {
  // BestTime is taken first, then this run's time if no boosters were used, and last the old
  // record itself, which makes the difference 0. With an old record of 12.345 and a best of 12.300
  // the difference is 0.045, a new record. An old record of 0 gives a negative difference, so a
  // first time does not count as one.
  float best = stats.BestTime > 0                 ? stats.BestTime
               : (stats.Time > 0 && !carBoosters) ? stats.Time
                                                  : stats.OldRecord;
  difference = stats.OldRecord - best;
  // Times are whole milliseconds held in single precision: a millisecond better can come
  // out a hair under 0.001, so a tenth of a millisecond is allowed for the rounding.
  return difference >= 0.001f - 0.0001f;
}

void RaceResultScreenController::SetAvatars(const Ptr<Texture2D>& player,
                                            const Ptr<Texture2D>& opponent) {
  resultMain->SetAvatars(player, opponent);
}

// The buttons call their methods from the template; the free area and the restart and tuning
// buttons stay hidden, and so take no press, until this screen shows them.
void RaceResultScreenController::OnAwake() {
  if (auto* styled = continueBtn->GetComponent<UiStyled>())
    styled->SetText(Localize("buttonContinue"));
  continueBtn->SetActive(true);
  freeSpaceContinueBtn->SetActive(SkipAtFreeArea());
  restartBtn->SetActive(false);
  tuningBtn->SetActive(false);
}

void RaceResultScreenController::Init(DragRace* race, FullPlayerStatistics* playerStats,
                                      FullStatistics* opponentStats, wire::EventType eventType,
                                      RaceRewardsScreenController* rewardsScreen, bool carBoosters,
                                      bool finished, bool checkRecord,
                                      ScreenController* newResultScreen) {
  race_ = race;
  finished_ = finished;
  playerStats_ = playerStats;
  opponentStats_ = opponentStats;
  rewardsScreen_ = rewardsScreen;
  newResultScreen_ = newResultScreen;
  // Rearms OnContinue, which otherwise ignores every call after the first.
  continued_ = false;
  // A negative event type leaves the earlier one in place, which is TRAINING on a fresh
  // controller.
  if (static_cast<int>(eventType) >= 0) eventType_ = eventType;
  if (eventType_ == wire::EventType::CAR_SERIES)
    CarSeriesFunnelAnalytics::SendRaceResultsOpened(CurrentRaceIndex());
  float difference = 0;
  bool newRecord =
      checkRecord && playerStats && CheckNewRecord(*playerStats, carBoosters, difference);
  // CheckNewRecord writes the difference even when it returns false, so it is cleared here before
  // the panel gets it.
  if (!newRecord) difference = 0;
  resultMain->Init(playerStats, opponentStats, eventType_, newRecord, difference);
  timeStats->Init(playerStats, opponentStats, newRecord);
  shiftStats->Init(playerStats, opponentStats);
  // The race counts the runs whose end it reported; a stall is shown without one.
  if (EngineStalled()) AdsRaceResult::IncreaseAdsProgress(Winner(), eventType_);
}

// Without player statistics this reads as not stalled, just as Winner reads as not won.
bool RaceResultScreenController::EngineStalled() const {
  FullPlayerStatistics* p = playerStats_.get();
  return p && p->EngineStalled;
}

bool RaceResultScreenController::Winner() const {
  FullPlayerStatistics* p = playerStats_.get();
  return p && p->Winner;
}

void RaceResultScreenController::OnContinue() {
  if (continued_) return;
  continued_ = true;
  // CAREER and REALTIME_BET go by the presence of the new result screen, the other event types by
  // that of the rewards screen.
  bool secondGeneration =
      eventType_ == wire::EventType::CAREER || eventType_ == wire::EventType::REALTIME_BET;
  bool haveNext = secondGeneration ? static_cast<bool>(newResultScreen_.get())
                                   : static_cast<bool>(rewardsScreen_.get());
  // An unfinished race or a stalled engine skips the rewards even when a next screen exists.
  if (!haveNext || !finished_ || EngineStalled()) {
    // The rewards screen made for this race is not needed.
    if (RaceRewardsScreenController* unused = rewardsScreen_.get()) Destroy(unused->GameObject());
    rewardsScreen_ = nullptr;
    // The callback holds the reference and looks the race up when it runs, which may be after an
    // advertisement; if there is no race by then, it does nothing.
    Ref<DragRace> race = race_;
    Callback<> afterRace{{this, [race] {
                            if (DragRace* r = race.get()) r->ProcessAfterRace();
                          }}};
    Settings* settings = DependencyInjector::Resolve<Settings>().get();
    // Both callbacks end in Continue, so the screen moves on whichever of them is called. The
    // first also sets the profile's count of races for an advertisement to 0.
    if (settings && AdsInvoker::IsInterstitialAvailable(*settings)) {
      AdsInvoker::InvokeRaceResultInterstitial(
          eventType_, Winner(),
          {{this,
            [this, afterRace] {
              // Settings are resolved again because this runs later than the press that started
              // it.
              Settings* s = DependencyInjector::Resolve<Settings>().get();
              if (s && s->Profile() && s->Profile()->CrossSessionData)
                s->Profile()->CrossSessionData->SetRacesForAdEnded(0);
              Continue(afterRace);
            }}},
          {{this, [this, afterRace] { Continue(afterRace); }}});
      return;
    }
    Continue(afterRace);
    return;
  }
  Continue({{this, &RaceResultScreenController::OpenRewardsScreen}});
}

void RaceResultScreenController::Continue(Callback<> next) {
  // The race index is read before the screen closes, so what `next` does to the session cannot
  // change the reported value.
  if (eventType_ == wire::EventType::CAR_SERIES)
    CarSeriesFunnelAnalytics::SendRaceResultsContinue(CurrentRaceIndex());
  CloseScreen(next);
}

void RaceResultScreenController::OpenRewardsScreen() {
  RaceRewardsScreenController* rewards = rewardsScreen_.get();
  if (!rewards) return;
  // The rewards object is made active and opened before its Init fills it; without a UI manager
  // the Init still runs.
  if (UIManager* ui = DependencyInjector::Resolve<UIManager>().get()) {
    rewards->GameObject()->SetActive(true);
    ui->Open(rewards, false);
  }
  rewards->Init(race_.get(), playerStats_.get(), eventType_, finished_);
}

// Restart takes the place of both continue controls. Each call adds an action to the list, so
// several callers can have theirs run by one press.
void RaceResultScreenController::EnableRestartBtn(Callback<> action) {
  continueBtn->SetActive(false);
  freeSpaceContinueBtn->SetActive(false);
  restartBtn->SetActive(true);
  restartActions_.push_back(std::move(action));
  // Keys and pad start from the restart that stands in for continuing.
  SelectedItem = restartBtn;
}

void RaceResultScreenController::OnRestartBtn() {
  // A copy: an action may enable the restart again while the list is walked.
  std::vector<Callback<>> actions = restartActions_;
  for (Callback<>& action : actions) action.Fire();
}

void RaceResultScreenController::EnableTuningBtn() {
  tuningBtn->SetActive(true);
}

// Going back counts as continuing, under the same once-only guard, and it still works while the
// restart button hides the continue button.
void RaceResultScreenController::OnBackPressed() {
  OnContinue();
}

void RaceResultScreenController::OnPlayerProfileBtn() {
  ShowRacerProfile(playerStats_.get());
}

void RaceResultScreenController::OnOpponentProfileBtn() {
  ShowRacerProfile(opponentStats_.get());
}
