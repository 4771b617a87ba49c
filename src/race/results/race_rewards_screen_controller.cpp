/*
 * Fills and drives the rewards screen of a finished race. Init stores the race and its statistics,
 * picks the real-time or the common button set, lets the view write the prizes, and then reads
 * back whether the video row stayed on. After that the buttons lead: the ways out draw on
 * AfterInterstitial and ShowReminder, which take the next step as a callback, so an ad or a popup
 * can stand in between. The flag leaving_ swallows further presses during an exit and is cleared
 * when the player stays. Settings and managers are resolved again at each use, because callbacks
 * can run long after the press.
 */
#include "race/results/race_rewards_screen_controller.h"

#include "ads/ads_race_result.h"
#include "core/injector.h"
#include "drift/drift_manager.h"
#include "drift/drift_realtime_managers.h"
#include "engine/runtime/awaitable.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/modes/drag_race.h"
#include "race/modes/two_car_race.h"
#include "race/race.h"
#include "race/results/race_rewards.h"
#include "race/results/race_rewards_view.h"
#include "race/results/race_statistics.h"
#include "race/results/result_buttons.h"
#include "race/results/result_screen_maintenance_controller.h"
#include "race/screens/repair_choice_screen.h"
#include "realtime/realtime_game_manager.h"
#include "rewards/gifts/double_race_reward_ad_manager.h"
#include "services/video_offers_manager.h"
#include "shop/offers/career_offer_screen.h"
#include "shop/offers/offer_car_screen.h"
#include "social/tickers/tickers_manager.h"
#include "tutorial/tutorials_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/screen_type.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/sdf_text_extensions.h"
#include "ui/text/ui_format.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/planimator.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/Profile.h"
#include "wire/RaceAwardResult.h"
#include "wire/RaceAwards.h"
#include "wire/RealtimeBet.h"
#include "wire/UnlockableContent.h"
#include "wire/VideoOfferOrderConfirmResponse.h"
#include "wire/VideoOfferType.h"
#include "wire/VideoOfferTypeConfig.h"

// An incomplete type is enough here, since OnUpgradesBtn passes on just the TypeInfo. The extern
// template line stops this source from instantiating ScreenType itself; the one explicit
// instantiation has to stand in another source, or the link fails.
class UpgradeCategoriesScreen;
// Its type comes from its own source, so that this one needs none of its header.
extern template const TypeInfo& ScreenType<UpgradeCategoriesScreen>();

// The OPTIONAL references may be unset, so the code tests them or hands them on as plain pointers.
// Several FIELD ones, such as moneyMaintenance and upgradesBtn, are dereferenced directly: making
// one of those optional needs a null test at its uses.
REFLECT(RaceRewardsScreenController, ScreenController, FIELD(rewardsView), FIELD(maintenancesGO),
        FIELD(freeSpaceContinueButton), FIELD(continueBtn), FIELD(upgradesBtn),
        FIELD(rtmNewSearchBtn), FIELD(rtmBriefingBtn), FIELD(repairBtn), FIELD(commonBtns),
        FIELD(rtmBtns), FIELD(videoWatchedImage), FIELD(moneyMaintenance), FIELD(moneyRacePrizeLbl),
        FIELD(moneyVideoAdBonus), OPTIONAL(rtmBetNewSearchCost), OPTIONAL(showAnimation),
        OPTIONAL(rewardsAnimation), METHOD(OnContinue), METHOD(OnUpgradesBtn), METHOD(OnRestartRTM),
        METHOD(OnShowVideoAd), METHOD(OnRepairBtn), METHOD(OnMaintenanceBtn));

namespace {

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

// A borrowed pointer that may be null, and callers test it. Callbacks ask again instead of
// capturing it, because time passes before they run.
Settings* CurrentSettings() {
  return DependencyInjector::Resolve<Settings>().get();
}

void SetCaption(const Ref<SceneObject>& button, const char* key) {
  if (auto* styled = button->GetComponent<UiStyled>()) styled->SetText(Localize(key));
}

}  // namespace

// The buttons call their methods from the template (a completed league's briefing button
// continues to the league's own screen after the race), but for the new search, which also
// answers while locked so that a locked search says why; their captions are the screen's.
void RaceRewardsScreenController::OnAwake() {
  SetCaption(continueBtn, "buttonContinue");
  SetCaption(freeSpaceContinueButton, "buttonContinue");
  SetCaption(upgradesBtn, "buttonUpgrade");
  ResultButtons::SetUp(rtmNewSearchBtn.get(), rtmBriefingBtn.get(), repairBtn.get(),
                       {{this, &RaceRewardsScreenController::OnRestartRTM}});
}

bool RaceRewardsScreenController::UpgradesAvailable(wire::EventType eventType,
                                                    const FullPlayerStatistics& stats,
                                                    bool upgradeTutorialDone, bool nitroUnlocked) {
  return eventType == wire::EventType::CAR_SERIES && upgradeTutorialDone && nitroUnlocked &&
         !stats.EngineBlown;
}

int RaceRewardsScreenController::TotalFunds() const {
  RaceRewardsView* view = rewardsView.get();
  return view ? view->TotalFunds() : 0;
}

// Both race and stats may be null: the repair line, the prizes and the upgrade button then stay
// hidden or untouched. The order matters throughout, as the view's rows are set up, filled and
// then read back for the video label, the entrance and the reminder.
void RaceRewardsScreenController::Init(Race* race, FullPlayerStatistics* stats,
                                       wire::EventType eventType, bool finished) {
  race_ = race;
  stats_ = stats;
  eventType_ = eventType;
  leaving_ = false;
  Settings* settings = CurrentSettings();
  SetShown(freeSpaceContinueButton,
           settings && settings->Config() && settings->Config()->AllowSkipResultAtFreeArea());
  RaceRewardsView* view = rewardsView.get();
  bool realtime =
      eventType == wire::EventType::DRIFT_REALTIME || eventType == wire::EventType::REALTIME_BET;
  // This clears the recorded row cash and stores the event type, so it has to precede
  // SetUpRealtime, which records the bonus and bank fee rows, and the prize setters, which choose
  // by event type.
  if (view) view->Init(settings, eventType);
  if (realtime) {
    SetUpRealtime();
  } else {
    SetUpCommon();
  }
  // The repair cost of this race comes off the total.
  int totalMaintenance = 0;
  // The cast gives null for a null race and for a race of another kind. The repair cost then stays
  // 0 and its row is hidden.
  auto* twoCar = dynamic_cast<TwoCarRace*>(race);
  const MaintenanceCalculator* maintenance = twoCar ? twoCar->maintenance.get() : nullptr;
  if (maintenance && maintenance->Maintenances) {
    totalMaintenance = maintenance->Maintenances->Get(MaintenanceCalculator::TOTAL_MAINTENANCE_KEY);
    SetShown(maintenancesGO, totalMaintenance > 0);
    if (totalMaintenance > 0) {
      moneyMaintenance->SetText(std::string("- ") + UiFormat::CASH_ICON_SDF + " " +
                                std::to_string(totalMaintenance));
    }
  } else {
    SetShown(maintenancesGO, false);
  }
  if (view) {
    if (SceneObject* panel = view->rewardsPanel.get()) panel->SetActive(true);
    // Recorded with a minus because the row takes cash away: a repair of 300 counts as -300 beside
    // the prize rows.
    view->RecordRowCash(maintenancesGO.get(), -totalMaintenance);
    view->videoAfterOnboarding = false;
    // The video row stands in this screen until the awards leave it out; without an award
    // record there is nothing to double.
    SetShown(view->videoAdGo, stats && (stats->AwardResult || stats->Awards));
    // The newer award result wins when both records are there. The older awards alone are checked
    // for overflow here.
    if (stats && stats->AwardResult) {
      view->SetPrizes(*stats, finished, totalMaintenance);
    } else if (stats && stats->Awards) {
      view->SetDeprecatedPrizes(*stats, finished, totalMaintenance);
      RaceRewardsView::ShowOverflowTickers(*stats->Awards);
    }
    // Read after the prizes are written, because both setters may switch the row off when no video
    // is on offer. The answer decides the bonus label here and the reminder below.
    SceneObject* video = view->videoAdGo.get();
    const bool videoOffered = video && video->ActiveSelf();
    if (videoOffered) WriteVideoBonus(view->Funds());
    // Without an award record the panel stays as laid out, with no entrance.
    if (stats && (stats->AwardResult || stats->Awards)) {
      SceneObject* consumables = view->consumableRoot.get();
      StartAppearance(consumables && consumables->ActiveSelf());
    }
    view->UpdateTotalFunds();
    // The reminder is due only where the video was offered, on either kind of award.
    shouldCheckForVideoAdDoubleReward_ = videoOffered;
  }
  // The upgrade button.
  bool tutorialDone = false, nitroUnlocked = false;
  // Without a tutorials manager the tutorial counts as not done, and without a profile nitro
  // counts as locked. Either one keeps the upgrade button hidden.
  if (auto tutorials = DependencyInjector::Resolve<TutorialsManager>()) {
    tutorialDone = tutorials->IsTutorialCompleted(wire::TutorialType::UPGRADE_CAR);
    if (eventType == wire::EventType::UNDERGROUND_CHALLENGE &&
        tutorials->CurrentTutorialType() == wire::TutorialType::UNDERGROUND_TOURNAMENT)
      tutorialDone = false;
  }
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (profile && profile->Thrift()) {
    nitroUnlocked = Locks(profile->Thrift()->UnlockedContent())
                        .IsUnlocked(wire::UnlockableContent::UPGRADE_NITRO);
  }
  SetShown(upgradesBtn, stats && UpgradesAvailable(eventType, *stats, tutorialDone, nitroUnlocked));
  // A blown engine keeps the button but locks it: a press says why.
  upgradesLocked_ = stats && stats->EngineBlown;
  if (auto* styled = upgradesBtn->GetComponent<UiStyled>())
    styled->SetState(upgradesLocked_ ? "disabled" : "");
  SetShown(videoWatchedImage, false);
}

void RaceRewardsScreenController::WriteVideoBonus(int funds) {
  UiText* label = moneyVideoAdBonus.get();
  if (!label) return;
  auto offers = DependencyInjector::Resolve<VideoOffersManager>();
  Ptr<wire::VideoOfferTypeConfig> config =
      offers ? offers->GetVideoOfferConfigByType(wire::VideoOfferType::FREE_MANAGER_USE) : nullptr;
  // Multiplied in 64 bits, since 30,000,000 at 100 percent already passes an int before the
  // division. The result is truncated: 1255 at 50 percent shows 627. Without an offer config the
  // percentage is 0 and so is the label.
  const int64_t percent = config ? config->RaceAwardInPercent() : 0;
  // About what the video adds: the server's answer to the video says what it paid.
  label->SetText("~" +
                 RaceRewardsView::CashAmount(static_cast<int>(int64_t{funds} * percent / 100)));
}

// Without the main animation nothing plays, the consumables row's own animation included, because
// PlayAppearance starts that one after the first has ended.
void RaceRewardsScreenController::StartAppearance(bool consumablesShown) {
  Planimator* show = showAnimation.get();
  if (!show) return;
  show->Sample01("show", 0);
  StartRoutine(PlayAppearance(consumablesShown));
}

// The flag is passed by value, so it lives in the coroutine's frame across the waits and keeps the
// row's state from the time Init filled the panel.
Routine RaceRewardsScreenController::PlayAppearance(bool consumablesShown) {
  co_await NextFrame{};
  // Fetched again after the wait: the reference may have gone empty during the frame, and the
  // routine then ends quietly.
  Planimator* show = showAnimation.get();
  if (!show) co_return;
  co_await Called([show](Callback<> done) { show->Play("show", done); });
  if (Planimator* rewards = rewardsAnimation.get(); rewards && consumablesShown)
    rewards->Play("rewards");
}

// Runs from Init and again as both callbacks of the repair choice, so it has to bear repeating. It
// does, since the labels are rewritten and RecordRowCash replaces a row's figure instead of adding
// a second one.
void RaceRewardsScreenController::SetUpRealtime() {
  SetShown(commonBtns, false);
  SetShown(rtmBtns, true);
  rewardsView->InitRTMInfo(stats_ ? stats_->Awards : nullptr);
  UpdateRtmButtons();
  // Worked out anew on each run, so that a repeat after the repair choice judges the fee by the
  // settings and profile as they are then.
  newSearchLocked_ =
      ResultButtons::ShowNewSearchFee(rtmBetNewSearchCost.get(), rtmNewSearchBtn.get(),
                                      stats_ ? stats_->RtmBetEntryFee : nullptr, CurrentSettings());
}

void RaceRewardsScreenController::UpdateRtmButtons() {
  Settings* settings = CurrentSettings();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // The count is tested before the current car is asked for. With no car a null goes to the
  // buttons.
  Ptr<PlayerCar> car = profile && profile->PlayerCars && profile->PlayerCars->Count() > 0
                           ? profile->PlayerCars->CurrentCar()
                           : nullptr;
  ResultButtons::Show(rtmNewSearchBtn.get(), rtmBriefingBtn.get(), repairBtn.get(), car.get(),
                      stats_ && stats_->HasCompletedRTMLeague);
}

void RaceRewardsScreenController::SetUpCommon() {
  SetShown(commonBtns, true);
  SetShown(rtmBtns, false);
  // A common race has no new search, so it counts as locked and OnRestartRTM stops at its first
  // test.
  newSearchLocked_ = true;
  if (UiText* cost = rtmBetNewSearchCost.get()) cost->GameObject()->SetActive(false);
  rewardsView->DisableRTMInfo();
}

void RaceRewardsScreenController::OnContinue() {
  if (leaving_) return;
  // Set before the ad is asked for, because AfterInterstitial may run Continue at once, within
  // this call.
  leaving_ = true;
  AfterInterstitial({{this, &RaceRewardsScreenController::Continue}});
}

// Runs `next` at once when no ad is due, otherwise from one of the two callbacks. The first also
// resets the profile's race count for ads and sets videoOfferWatched_, so a player who stays on
// the screen and leaves again gets no second interstitial. The second runs `next` without those
// marks.
void RaceRewardsScreenController::AfterInterstitial(Callback<> next) {
  Settings* settings = CurrentSettings();
  if (videoOfferWatched_ || !settings || !AdsInvoker::IsInterstitialAvailable(*settings)) {
    next.Fire();
    return;
  }
  bool winner = stats_ && stats_->Winner;
  AdsInvoker::InvokeRaceResultInterstitial(
      eventType_, winner,
      {{this,
        [this, next] {
          videoOfferWatched_ = true;
          Settings* s = CurrentSettings();
          if (s && s->Profile() && s->Profile()->CrossSessionData)
            s->Profile()->CrossSessionData->SetRacesForAdEnded(0);
          next.Fire();
        }}},
      next);
}

// False means that nothing opened and the caller has to go on by itself; true means that the next
// step now rests with the popup. The flag is cleared once the popup opens, so a refusal that comes
// back through here finds false and moves on instead of asking again.
bool RaceRewardsScreenController::ShowReminder(Callback<> declined) {
  if (!shouldCheckForVideoAdDoubleReward_) return false;
  auto reminder = DependencyInjector::Resolve<DoubleRaceRewardAdManager>();
  RaceRewardsView* view = rewardsView.get();
  int funds = view ? view->Funds() : 0;
  if (!reminder || !reminder->CheckAndShowVideoAdDoubleRewardPopup(
                       eventType_, funds, {{this, [this] { OnShowVideoAd(); }}}, declined))
    return false;
  // The screen stays: the player watches the video or declines, and may leave again.
  shouldCheckForVideoAdDoubleReward_ = false;
  leaving_ = false;
  return true;
}

// Reached from OnContinue and, after a refused reminder, straight from the popup. ShowReminder has
// cleared leaving_ by then, so it is set again here.
void RaceRewardsScreenController::Continue() {
  leaving_ = true;
  if (ShowReminder({{this, &RaceRewardsScreenController::Continue}})) return;
  // Copied into a local reference so that the closing callback does not read a member of a screen
  // that is on its way out. The race may have gone too, hence the test inside.
  Ref<Race> race = race_;
  CloseScreen({{this, [race] {
                  if (Race* r = race.get()) r->ProcessAfterRace();
                }}});
}

void RaceRewardsScreenController::OnUpgradesBtn() {
  if (upgradesLocked_) {
    if (auto tickers = DependencyInjector::Resolve<TickersManager>())
      tickers->ShowMessage("errorEngineBlownUpgrade");
    return;
  }
  if (leaving_) return;
  leaving_ = true;
  Callback<> openGarage{{this, [] {
                           if (auto u = DependencyInjector::Resolve<UIManager>())
                             u->LoadScene(SceneName::Garage, &ScreenType<UpgradeCategoriesScreen>(),
                                          {}, false, {});
                         }}};
  // The steps run in this order: interstitial, drift offer, double-reward reminder, garage. Each
  // one gets the rest of the chain as its callback, and a step that is not due passes straight on.
  AfterInterstitial({{this, [this, openGarage] { OpenUpgrade(openGarage); }}});
}

void RaceRewardsScreenController::OpenUpgrade(Callback<> openGarage) {
  // The garage comes after the double-reward reminder, when it is due.
  Callback<> toGarage{{this, [this, openGarage] {
                         if (!ShowReminder(openGarage)) openGarage.Fire();
                       }}};
  // When the offer opens, it holds toGarage and this method must not fire it as well, or the
  // garage would load twice.
  if (ResultButtons::OpenDriftOfferFirst(eventType_, DependencyInjector::Resolve<UIManager>().get(),
                                         toGarage))
    return;
  toGarage.Fire();
}

void RaceRewardsScreenController::OnBackPressed() {
  OnContinue();
}

void RaceRewardsScreenController::OnRestartRTM() {
  // Tested before leaving_ is set, so a refused press leaves the other buttons working and can be
  // repeated.
  if (ResultButtons::RefuseLockedSearch(newSearchLocked_)) return;
  if (leaving_) return;
  leaving_ = true;
  // Both values are captured by copy, so the restart reads neither the screen nor its statistics,
  // which may be gone when it runs.
  bool drift = eventType_ == wire::EventType::DRIFT_REALTIME;
  bool completed = stats_ && stats_->HasCompletedRTMLeague;
  Callback<> restartNow{{this, [drift, completed] {
                           if (drift) {
                             if (auto m = DependencyInjector::Resolve<DriftRealtimeGameManager>())
                               m->RestartRtmRace(true, completed);
                           } else if (auto m =
                                          DependencyInjector::Resolve<DragRealtimeGameManager>()) {
                             m->RestartRtmRace(false, completed);
                           }
                         }}};
  // A drift race shows the car's drift suspension offer first, once, and restarts after it.
  Callback<> restart{{this, [drift, restartNow] {
                        auto drifts = DependencyInjector::Resolve<DriftManager>();
                        auto ui = DependencyInjector::Resolve<UIManager>();
                        if (drift && drifts && ui &&
                            drifts->HasValidDriftUpgradeOfferForCurrentCar(true))
                          if (auto* offer = ui->Open<OfferCarScreen>()) {
                            // The offer takes over the restart as its callback; the return keeps
                            // it from running here too.
                            offer->InitCarSuspensionUpgradeOffer(restartNow);
                            return;
                          }
                        restartNow.Fire();
                      }}};
  // Here the reminder comes before the ad, the other way round from the upgrade path. If it opens,
  // a refusal restarts the race directly and no interstitial is shown.
  if (ShowReminder(restart)) return;
  AfterInterstitial(restart);
}

// Called by the video row and by the reminder's accept button. Both flags are cleared first: the
// reminder need not ask again, and the player can leave once the video is over.
void RaceRewardsScreenController::OnShowVideoAd() {
  shouldCheckForVideoAdDoubleReward_ = false;
  leaving_ = false;
  if (auto reminder = DependencyInjector::Resolve<DoubleRaceRewardAdManager>())
    reminder->SetDoubleRaceRewardSkippedCounter(0);
  AdsInvokerConfig config;
  config.Type = wire::VideoOfferType::FREE_MANAGER_USE;
  config.EventType = eventType_;
  Settings* settings = CurrentSettings();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (profile && profile->PlayerCars && profile->PlayerCars->Count() > 0 &&
      profile->PlayerCars->CurrentCar())
    config.CarId = profile->PlayerCars->CurrentCar()->Id();
  config.VideoOffersManager = DependencyInjector::Resolve<VideoOffersManager>().get();
  config.OnSuccess = {
      {this, [this](const Ptr<wire::VideoOfferOrderConfirmResponse>& response) {
         // Set for any confirmed video, even one without a prize, because it also keeps
         // AfterInterstitial from showing another ad.
         videoOfferWatched_ = true;
         RaceRewardsView* view = rewardsView.get();
         if (response && response->Award() && response->Award()->CollectedPrize()) {
           SetShown(videoWatchedImage, true);
           if (view) {
             view->VideoOfferWatched = true;
             // This also ends the wallet hold, once the count is done. The branch without a prize
             // has to release the hold itself, or the bar would keep its old figures.
             view->UpdateTotalFundsByAnimation(response->Award()->CollectedPrize()->Funds());
           }
         } else if (view) {
           view->ReleaseWalletHold();
         }
         if (view) {
           // Keys go on from the way on once the row they stood on has gone.
           CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
           if (input && view->videoAdGo && input->Selected() == view->videoAdGo.get())
             input->SetSelected(continueBtn.get());
           SetShown(view->videoAdGo, false);
         }
       }}};
  // A failed video leaves its row on the panel, so it can be tried again, and just gives the
  // wallet back.
  config.OnFail = {{this, [this] {
                      if (RaceRewardsView* view = rewardsView.get()) view->ReleaseWalletHold();
                    }}};
  // The wallet waits for the total to count the video's prize in.
  if (RaceRewardsView* view = rewardsView.get()) view->HoldWalletForTheVideo();
  AdsInvoker::InvokeRewardAd(std::move(config));
}

void RaceRewardsScreenController::OnRepairBtn() {
  UIManager* screens = DependencyInjector::Resolve<UIManager>().get();
  if (!screens) return;
  RepairChoiceScreen::Open(*screens, {{this, &RaceRewardsScreenController::SetUpRealtime}},
                           {{this, &RaceRewardsScreenController::SetUpRealtime}});
}

void RaceRewardsScreenController::OnMaintenanceBtn() {
  UIManager* screens = DependencyInjector::Resolve<UIManager>().get();
  // A race that is not a TwoCarRace has no repair split, and the panel is opened with null.
  auto* race = dynamic_cast<TwoCarRace*>(race_.get());
  if (screens)
    ResultScreenMaintenanceController::Open(*screens, race ? race->maintenance.get() : nullptr);
}
