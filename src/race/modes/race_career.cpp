/*
 * Runs one career race from the start request to the screen that follows it. InitRace asks the
 * server for the race and OnStartSuccess fills the base race from the answer. SendEndRace copies
 * the career's position before it sends the run, and the later steps compare those copies with the
 * live career to tell whether a stage was completed. The outcome goes into the session, which is
 * still read after the race scene is gone, and into stageRewards and prizeCarForStage, which steer
 * ShowCareerScreen. ProcessAfterRace starts a chain of popups in which a step begins when the one
 * before it calls back.
 */
#include "race/modes/race_career.h"

#include "ads/car_rent/car_rent_manager.h"

#include "career/briefings/after_race_tips_screen.h"
#include "career/career_screen.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "events/career_manager.h"
#include "lobby/lobby_requests_manager.h"
#include "lobby/lobby_screen.h"
#include "lobby/popups/popups_manager.h"
#include "lobby/popups/unlocked_content_popup_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "race/drivers/drag_player_controller.h"
#include "race/hud/drag_hud.h"
#include "race/hud/race_hints_helper.h"
#include "race/modes/race_mode_helpers.h"
#include "race/race_constants.h"
#include "race/race_fps_sampler.h"
#include "race/races_helper.h"
#include "race/results/race_rewards_view.h"
#include "race/results/race_statistics.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/firebase_analytics_manager.h"
#include "services/analytics/funnel_analytics.h"
#include "services/analytics/onboarding_funnel_analytics.h"
#include "tutorial/race_tutorial.h"
#include "tutorial/tutorials_manager.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/chain.h"
#include "wire/CarDetails.h"
#include "wire/Career.h"
#include "wire/CareerRaceEndResponse.h"
#include "wire/CareerRaceInfo.h"
#include "wire/CareerRaceStartResponse.h"
#include "wire/CareerStageInfo.h"
#include "wire/CareerState.h"
#include "wire/Customization.h"
#include "wire/LobbySyncResponse.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarModifications.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/Profile.h"
#include "wire/RaceAwards.h"
#include "wire/RaceDetails.h"
#include "wire/RaceResult.h"
#include "wire/RentCar.h"
#include "wire/ShortOpponentGame.h"
#include "wire/codec.h"

REFLECT(RaceCareer, TwoCarRace, FIELD(endRaceBackendSeconds));

using RaceModeHelpers::ActiveProfile;
using RaceModeHelpers::OpponentPlayerCar;
using RaceModeHelpers::RealTimeNow;

namespace {

Ptr<wire::Career> ProfileCareer() {
  Ptr<::Profile> profile = RaceModeHelpers::ActiveProfile();
  return profile ? profile->Career : nullptr;
}

}  // namespace

// Race numbers count from 0, so in a stage of ten races 9 is the last valid number and 10 gives
// null, as do a missing career, stage or race list.
Ptr<wire::CareerRaceInfo> RaceCareer::RaceInfo() {
  Ptr<wire::Career> career = ProfileCareer();
  if (!career || !career->CurrentStage() || !career->CurrentStage()->Races()) return nullptr;
  const auto& races = career->CurrentStage()->Races();
  int32_t index = career->CurrentRaceNr();
  if (index < 0 || index >= races->Count()) return nullptr;
  return (*races)[index];
}

// With current stage 3, index 1 gives null, 2 the stage kept in the session, 3 the current stage,
// 4 the first uncompleted stage and 5 the second. Past the end of that list the answer is null.
Ptr<wire::CareerStageInfo> RaceCareer::GetStageInfo(int32_t index, const Settings& settings) {
  const Ptr<::Profile>& profile = settings.Profile();
  Ptr<wire::Career> career = profile ? profile->Career : nullptr;
  if (!career) return nullptr;
  int32_t current = career->CurrentStageNr();
  if (index < current - 1) return nullptr;
  // The previous stage is read from the session, which OnRaceCareerEnded fills with the copy taken
  // before the end request. The career itself is asked only for the current and later stages.
  if (index == current - 1) return profile->Session ? profile->Session->CareerPrevStage : nullptr;
  if (index == current) return career->CurrentStage();
  const auto& rest = career->UncompletedStages();
  int32_t at = index - current - 1;
  if (!rest || at < 0 || at >= rest->Count()) return nullptr;
  return (*rest)[at];
}

void RaceCareer::SceneInitialized() {
  // The type is set before the base call, so the base's setup already finds a career race.
  // OpenResultView later passes the same value on.
  RaceEventType = wire::EventType::CAREER;
  TwoCarRace::SceneInitialized();
}

wire::Distance RaceCareer::GetDistance() const {
  Ptr<wire::CareerRaceInfo> info = RaceInfo();
  if (info && info->Opponent() && info->Opponent()->HasDistance()) {
    return info->Opponent()->Distance();
  }
  return TwoCarRace::GetDistance();
}

std::string RaceCareer::GetOpponentName() const {
  Ptr<wire::Career> career = ProfileCareer();
  if (!career) {
    // Without a career record the opponent's own name stands.
    return OpponentGame && OpponentGame->Opponent() ? OpponentGame->Opponent()->Name() : "";
  }
  // Both numbers in the key count from 1: stage 0, race 2 looks up 1-3-opponent.
  return Localize(
      Format("{0}-{1}-opponent", career->CurrentStageNr() + 1, career->CurrentRaceNr() + 1));
}

Ptr<::PlayerCar> RaceCareer::GetPlayerCar() {
  // A car already set on the race comes before the career's current car, so the answer does not
  // change in the middle of a race. The base is asked last.
  if (PlayerCar) return PlayerCar;
  if (CareerManager* career = careerManager.get()) {
    if (Ptr<::PlayerCar> car = career->GetCurrentCar()) return car;
  }
  return TwoCarRace::GetPlayerCar();
}

int32_t RaceCareer::RentCarId() {
  Ptr<wire::RentCar> car =
      DependencyInjector::Resolve<CarRentManager>()->GetCurrentSelectedRentCar();
  // InitRace and SendEndRace each ask again, so each request names the car selected at that
  // moment.
  return car ? car->RentCarId() : -1;
}

void RaceCareer::InitRace() {
  TwoCarRace::InitRace();
  // Applied after the base's InitRace, so that the career race's surface replaces whatever the
  // base set. Without one the base's value stays.
  if (Ptr<wire::CareerRaceInfo> info = RaceInfo(); info && info->HasSurface()) {
    Surface = info->Surface();
  }
  RaceFunnelAnalytics::SendRaceLoaded(OnboardingFunnelAnalytics::CurrentStage(),
                                      OnboardingFunnelAnalytics::CurrentRace());
  RequestsManager->StartRaceCareer(RentCarId(), {{this, &RaceCareer::OnStartSuccess}},
                                   {{this, &RaceCareer::LoadLobby}});
}

void RaceCareer::OnStartSuccess(const Ptr<wire::CareerRaceStartResponse>& response) {
  // The answer can arrive after the scene was left or switched off. It is then dropped, as is one
  // without a state, and the race is not prepared.
  if (IsDestroyed() || !IsActiveAndEnabled() || !response || !response->State()) return;
  const Ptr<wire::CareerState>& state = response->State();
  Token = state->Token();
  CrashCost = response->RepairCost();
  maintenanceCost = response->MaintenanceCost();
  OpponentGame = state->OpponentGame();
  // Without an opponent's game this still gives a car object, built over an empty record, rather
  // than null.
  OpponentCar = OpponentPlayerCar(OpponentGame ? OpponentGame->OpponentCar() : nullptr);
  // The server's details of the player's car for this race; an answer without them keeps
  // the car's own.
  if (PlayerCar && state->PlayerCarDetails()) {
    PlayerCar->Thrift()->SetDetails(state->PlayerCarDetails());
  }
  // Started only once the token, costs, opponent and car details are in place, so that preparation
  // does not meet a half-filled race.
  PrepareRaceAsync();
}

void RaceCareer::StartUserInteraction() {
  if (IsRaceInterrupted) return;
  CareerManager* career = careerManager.get();
  if (!career) {
    TwoCarRace::StartUserInteraction();
    return;
  }
  // The base's interaction is handed over as a callback, so it starts when the career manager
  // calls back. Without a manager it starts at once and no tutorial helper is made.
  career->ProcessRaceStart({{this, [this]() { TwoCarRace::StartUserInteraction(); }}});
  InitTutorialHand();
}

// Defined here, where RaceTutorialHelper is a complete type: the header only declares it, and a
// unique_ptr cannot destroy an incomplete type.
RaceCareer::~RaceCareer() = default;

void RaceCareer::InitTutorialHand() {
  Ptr<::Profile> profile = RaceModeHelpers::ActiveProfile();
  // Stages count from 0, so the helper exists only in the first one. Elsewhere tutorialHelper_
  // stays null and PrePhysicsUpdate passes it by.
  if (!profile || !profile->Career || profile->Career->CurrentStageNr() != 0) return;
  // The race owns the helper, so the reference to the race and the captured pointer stay valid
  // while the helper lives. The HUD is looked up when the callback runs, as it may be absent.
  tutorialHelper_ = std::make_unique<RaceTutorialHelper>(*this, [this] {
    if (DragHud* h = hud.get()) h->SetGearTutorPointerEnabled(true);
  });
}

void RaceCareer::PrePhysicsUpdate() {
  TwoCarRace::PrePhysicsUpdate();
  if (tutorialHelper_) tutorialHelper_->Update();
}

void RaceCareer::StartRace() {
  TwoCarRace::StartRace();
  RaceFunnelAnalytics::SendRaceStarted(OnboardingFunnelAnalytics::CurrentStage(),
                                       OnboardingFunnelAnalytics::CurrentRace());
  // A sampler already on the game object is reused, so no second one is added. OnRaceCareerEnded
  // stops it and reads its figures.
  if (!fpsSampler) {
    RaceFpsSampler* existing = GameObject()->GetComponent<RaceFpsSampler>();
    fpsSampler = existing ? existing : GameObject()->AddComponent<RaceFpsSampler>().get();
  }
  fpsSampler->StartSampling();
}

void RaceCareer::WaitAndReportRaceEnd(float time) {
  // An interrupted race ends where it was interrupted.
  StartRoutine(WaitAndReportRaceEndRoutine(time, false));
}

void RaceCareer::ReportEngineStalled() {
  // A stalled race sends no end, so nothing else marks this race as the last one run: the
  // result names its rival, and the career screen sees the stage unchanged.
  Ptr<::Profile> profile = ActiveProfile();
  // Only the two indexes are written here; the session's CareerPrevStage and CareerRaceCompleted
  // keep their earlier values.
  if (Ptr<wire::Career> career = ProfileCareer(); career && profile && profile->Session) {
    profile->Session->CareerPrevStageIndex = career->CurrentStageNr();
    profile->Session->CareerPrevRaceIndex = career->CurrentRaceNr();
  }
  TwoCarRace::ReportEngineStalled();
}

void RaceCareer::SendEndRace() {
  if (!BeginEndRequest()) return;
  LobbyRequestsManager* requests = RequestsManager.get();
  requests->OfflineModTimeForTests = OpponentTimeForOfflineEnd();
  // These copies must be taken before the request goes out. By the time OnEndSuccess runs, the
  // profile holds the server's new state, and the stage and race just run can no longer be read
  // from it.
  if (Ptr<wire::Career> career = ProfileCareer()) {
    PreviousRaceNum = career->CurrentRaceNr();
    careerStageBefore_ = career->CurrentStageNr();
    careerRaceBefore_ = career->CurrentRaceNr();
    // A clone rather than the shared pointer, so that a change to the live stage record cannot
    // alter what the session later gives as the previous stage.
    careerStageInfoBefore_ =
        career->CurrentStage() ? wire::Clone(*career->CurrentStage()) : nullptr;
    // The stage's own funds, or 0 when it has no award. OnRaceCareerEnded takes them out of the
    // race's funds if the stage turns out to be completed.
    stageFundsAward_ = careerStageInfoBefore_ && careerStageInfoBefore_->StageAward()
                           ? careerStageInfoBefore_->StageAward()->Funds()
                           : 0;
  }
  // Read just before sending, so that endRaceBackendSeconds covers the request and its answer but
  // not the work above.
  sentAtRealTime_ = RealTimeNow();
  requests->EndRaceCareer(Token, RaceDetails, CheatWin(), false, RentCarId(),
                          {{this, &RaceCareer::OnEndSuccess}}, {{this, &RaceCareer::LoadLobby}});
}

void RaceCareer::OnEndSuccess(const Ptr<wire::CareerRaceEndResponse>& response) {
  endRaceBackendSeconds = static_cast<float>(RealTimeNow() - sentAtRealTime_);
  // Done before OnRaceCareerEnded can drop the answer, so the earnings are tracked even when the
  // lobby is already open.
  TrackRaceEarnings(response ? response->Profile() : nullptr, fundsBefore_, premiumFundsBefore_);
  // A stage change completes the first-career-race tutorial first.
  Ptr<wire::Career> career = ProfileCareer();
  auto tutorials = DependencyInjector::Resolve<TutorialsManager>();
  if (career && career->CurrentStageNr() != careerStageBefore_ &&
      !tutorials->IsTutorialCompleted(wire::TutorialType::FIRST_CAREER_RACE)) {
    // The remaining steps wait for the tutorial to end. The lambda keeps its own pointer to the
    // response, because the parameter is only a reference and may not outlast this call.
    tutorials->EndTutorial(wire::TutorialType::FIRST_CAREER_RACE,
                           {{this, [this, response] { OnRaceCareerEnded(response); }}});
    return;
  }
  OnRaceCareerEnded(response);
}

void RaceCareer::OnRaceCareerEnded(const Ptr<wire::CareerRaceEndResponse>& response) {
  // Once the lobby is open or the race is interrupted or gone, the answer changes neither the
  // session nor the count of losses.
  if (RaceModeHelpers::LobbyOpen() || IsRaceInterrupted || IsDestroyed()) return;
  const Ptr<wire::RaceResult> result = response ? response->RaceResult() : nullptr;
  // A missing response or result counts as a loss.
  bool won = result && result->Win();
  Ptr<::Profile> profile = ActiveProfile();
  // Written before the stage rewards are worked out below and before ShowCareerScreen runs, since
  // both rely on these values.
  if (profile && profile->Session) {
    profile->Session->CareerPrevStage = careerStageInfoBefore_;
    profile->Session->CareerRaceCompleted = won;
    profile->Session->CareerPrevStageIndex = careerStageBefore_;
    profile->Session->CareerPrevRaceIndex = careerRaceBefore_;
  }
  Ptr<wire::Career> career = ProfileCareer();
  bool stageChanged = career && career->CurrentStageNr() != careerStageBefore_;
  if (stageChanged && result && result->Awards()) {
    // The stage's award is shown on its own, not as part of this race's funds.
    const Ptr<wire::RaceAwards>& awards = result->Awards();
    // With 1500 in total and a stage award of 1000, the race shows 500. An award equal to the
    // figure or larger leaves it untouched, so the subtraction cannot bring it to 0 or below.
    if (stageFundsAward_ < awards->TotalFunds()) {
      awards->SetTotalFunds(awards->TotalFunds() - stageFundsAward_);
    }
    if (stageFundsAward_ < awards->OriginalFunds()) {
      awards->SetOriginalFunds(awards->OriginalFunds() - stageFundsAward_);
    }
  }
  // Without a sampler these zeros are what is logged and sent.
  float fps = 0, maxFrameMs = 0, slowPct = 0;
  if (RaceFpsSampler* sampler = fpsSampler.get()) {
    sampler->StopSampling();
    fps = sampler->GetAverageFps();
    maxFrameMs = sampler->GetMaxFrameMs();
    slowPct = sampler->GetSlowFramePct();
  }
  // The race just run, counted from 1: the career has moved on by now.
  RaceFunnelAnalytics::SendRaceFinished(careerStageBefore_ + 1, careerRaceBefore_ + 1, fps,
                                        maxFrameMs, slowPct, endRaceBackendSeconds);
  Log::Info(
      Format("career race: {0:0.0} fps, longest frame {1:0.0} ms, {2:0.0} % slow, end "
             "answered in {3:0.000} s",
             fps, maxFrameMs, slowPct, endRaceBackendSeconds));
  DependencyInjector::Resolve<FirebaseAnalyticsManager>()->TrackRaceCompleted();
  // Must follow the subtraction above: it is handed the same result object, whose funds no longer
  // include the stage's award.
  OnRaceEndSuccess(response ? response->PlayerCarModifications() : nullptr, false, result);
  WasLastCareerRaceALossRace = !won;
  Log::Info(Format("WasLastCareerRaceALossRace: {0}", WasLastCareerRaceALossRace));
  auto analytics = DependencyInjector::Resolve<AnalyticsManager>();
  // A new stage is the player's progress in the store's game statistics.
  if (stageChanged && profile) analytics->LogGameProgress(profile->CurrentStage());
  if (won) {
    CareerRaceLostInARow = 0;
    // The stage and the race just won, as they were before the race.
    const std::string wonRace =
        Format("career_stage{0:00}_race{1:00}", careerStageBefore_, careerRaceBefore_);
    // The name counts from 0, unlike the funnel's numbers: the fifth race of the third stage is
    // career_stage02_race04 here, but 3 and 5 there.
    Log::Info(wonRace);
    analytics->LogEvent(wonRace, nlohmann::json::object());
    // The session holds the stage as it was before the race, so the helper sees the change.
    Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
    // Filled only after a win. ShowCareerScreen reads a null list as no stage completed, so a null
    // list and an empty one mean different things.
    stageRewards = RewardsHelper::GetStageRewardsAfterLastRaceInStage(settings.get());
    prizeCarForStage = RewardsHelper::GetPrizeCarFromRewards(stageRewards);
  } else {
    // The count is static and so carries over from race to race until a win sets it back to 0.
    ++CareerRaceLostInARow;
  }
}

void RaceCareer::OpenResultView() {
  ShowPrizes({{this, [this]() { ShowResultScreen(RaceEventType, false, true); }}});
}

void RaceCareer::ProcessAfterRace() {
  if (IsDestroyed() || !IsActiveAndEnabled()) return;
  ShowFadeScreen();
  HideHud();
  PhysicsEnabled = false;
  // Without details of the run the popups and the career screen are skipped altogether.
  if (!RaceDetails) {
    LoadLobby();
    return;
  }
  CheckAndShowPopups();
}

void RaceCareer::SwitchState(PopupCheckerState state) {
  popupState = state;
  CheckAndShowPopups();
}

void RaceCareer::CheckAndShowPopups() {
  // Each case starts one step and leaves; its callback sets the next state and comes back here.
  // The order is CareerProcess, CareerForce, UnlockedContent, Debrief, and the last one has no
  // successor but opens a screen. A step whose callback does not fire holds up the whole chain.
  switch (popupState) {
    case PopupCheckerState::CareerProcess: {
      FullPlayerStatistics* s = PlayerStatistics.get();
      // PlayerStatistics decides here, not the server's RaceResult; missing statistics count as a
      // loss.
      bool won = s && s->Winner;
      Callback<> next{{this, [this]() { SwitchState(PopupCheckerState::CareerForce); }}};
      if (CareerManager* career = careerManager.get()) {
        career->ProcessRaceEnd(won, next);
      } else {
        // Without a career manager nobody else would call back, so the chain is moved on by hand.
        next.Fire();
      }
      break;
    }
    case PopupCheckerState::CareerForce:
      DependencyInjector::Resolve<PopupsManager>()->ShowJoinClanPopup(
          {{this, [this] { SwitchState(PopupCheckerState::UnlockedContent); }}});
      break;
    case PopupCheckerState::UnlockedContent:
      DependencyInjector::Resolve<UnlockedContentPopupManager>()->ProcessUnlocksAndShowPopups(
          {{this, [this] { SwitchState(PopupCheckerState::Debrief); }}});
      break;
    case PopupCheckerState::Debrief: {
      FullPlayerStatistics* s = PlayerStatistics.get();
      Ptr<::Profile> profile = RaceModeHelpers::ActiveProfile();
      // This reads the live career, which the answer may have moved on: once stage 0 is completed
      // the number is 1. The tips therefore need a career still in stage 0 and a race that was not
      // won.
      const bool firstStage = profile && profile->Career && profile->Career->CurrentStageNr() == 0;
      if (!firstStage || (s && s->Winner)) {
        ShowCareerScreen();
      } else {
        OpenDebriefPopup();
      }
      break;
    }
  }
}

void RaceCareer::OpenDebriefPopup() {
  Ptr<wire::CareerRaceInfo> info = RaceInfo();
  // NORMAL and ranks of 0 are used where the race or the cars give no value, so a tip can still be
  // picked.
  wire::OpponentComplexity complexity = wire::OpponentComplexity::NORMAL;
  if (info && info->Opponent() && info->Opponent()->HasOpponentComplexity())
    complexity = info->Opponent()->OpponentComplexity();
  const int32_t playerRank = PlayerCar ? PlayerCar->CarRank() : 0;
  const int32_t opponentRank = OpponentGame && OpponentGame->OpponentCar()
                                   ? OpponentGame->OpponentCar()->PotentialRank()
                                   : 0;
  Ptr<RaceHintsHelper> hints = DependencyInjector::Resolve<RaceHintsHelper>();
  Ptr<RaceDebriefPopupConfig> tip =
      hints ? RaceHintsHelper::Pick(hints->CreateDebriefConfig(complexity, RaceDetails.get(),
                                                               PlayerCar, playerRank, opponentRank))
            : nullptr;
  UIManager* ui = uiManager.get();
  // The screen is opened only with a tip in hand. With no helper, tip, UI manager or screen, the
  // player goes directly to the career screen instead of staying in the faded race.
  auto* screen = tip && ui ? ui->Open<AfterRaceTipsScreen>() : nullptr;
  if (!screen) {
    ShowCareerScreen();
    return;
  }
  Callback<> careerScreen{{this, &RaceCareer::ShowCareerScreen}};
  // A tip's own primary action is kept, and the career screen is used only when it has none; the
  // additional button gets the career screen in either case. Both are set before Init receives the
  // tip.
  if (!tip->OnPrimaryButtonPressed) tip->OnPrimaryButtonPressed = careerScreen;
  tip->OnAdditionalButtonPressed = careerScreen;
  screen->Init(*tip);
}

void RaceCareer::OnMultiRewardPopupScreenClosed(const Ptr<wire::PrizeCar>& prizeCar) {
  // Services are resolved here because this is a static method with no race whose injected fields
  // it could use.
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  if (!ui || !ui->IsInitialized()) return;
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  Ptr<::Profile> profile = RaceModeHelpers::ActiveProfile();
  if (prizeCar && profile && profile->Session) {
    profile->Session->InvalidateCareerCache();
    // The field receives the car's id, not a position in a list, and is set before the showroom
    // scene is loaded.
    profile->Session->NewCarIndex = prizeCar->CarId();
    const int32_t stage = profile->Career ? profile->Career->CurrentStageNr() : 0;
    RaceFunnelAnalytics::SendStageCarUnlocked(stage - 1, profile->Session->CareerPrevRaceIndex + 1);
    if (settings) settings->LastLobbyPageIndex = 1;
    ui->LoadScene(SceneName::CarShowroom);
    return;
  }
  // The callbacks are bound to the UI manager, because the race that led here may no longer exist
  // when they run.
  ui->LoadScene<CareerScreen>(
      SceneName::Lobby,
      {{ui, [ui](CareerScreen* screen) {
          if (!screen) return;
          // Back from the stage list leads to the lobby.
          screen->OpenRaceListAfterRace({{ui, [ui] { ui->LoadScene(SceneName::Lobby); }}});
        }}});
}

void RaceCareer::ShowCareerScreen() {
  // Without stage rewards, a lobby tutorial that can start now leads to the lobby instead.
  if (!stageRewards) {
    auto tutorials = DependencyInjector::Resolve<TutorialsManager>();
    // The first type in the list that can start decides. A completed stage skips this check, so
    // its rewards are not passed over for a tutorial.
    for (wire::TutorialType type : LobbyTutorials) {
      if (tutorials->CanStartTutorial(type)) {
        LoadLobby();
        return;
      }
    }
  }
  {
    Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
    Ptr<CareerManager> career = DependencyInjector::Resolve<CareerManager>();
    // On true this method stops and opens no screen of its own.
    if (settings && career && RacesHelper::TryLoadCareerRaceForcibly(*settings, *career)) return;
  }
  // The rewards of a completed stage are shown before the career screen; the first stage's
  // come without a popup.
  Ptr<List<Ptr<RewardPrize>>> rewards = stageRewards ? stageRewards : New<List<Ptr<RewardPrize>>>();
  Ptr<::Profile> profile = RaceModeHelpers::ActiveProfile();
  int32_t prevStage = profile && profile->Session ? profile->Session->CareerPrevStageIndex : 0;
  // Index 0 is the first stage. Two rewards after stage 1 open the popup; the same two after stage
  // 0, or an empty list after stage 1, do not.
  bool popup = !rewards->empty() && prevStage != 0;
  const bool completedStage = stageRewards != nullptr;
  // A stage's rewards follow its tenth and last race.
  if (completedStage) RaceFunnelAnalytics::SendStageRewardOpened(prevStage + 1, 10);
  // The track is emptied behind the loading overlay, and the player's presses wait until it is.
  UIManager* screens = uiManager.get();
  if (screens && screens->IsInitialized()) leaveLock_.Take(screens);
  StartRoutine(LeaveRaceFor(
      {{this, [this, rewards, popup, completedStage](UIManager&) {
          // Released before anything is opened, so that the next screen can take the player's
          // presses.
          leaveLock_.Release();
          Ptr<UIManager> ui = uiManager.ptr();
          if (!ui) return;
          // Copied out of the race, because openCareer can run after the race object is gone; for
          // the same reason it is bound to the UI manager.
          Ptr<wire::PrizeCar> prizeCar = prizeCarForStage;
          Callback<> openCareer{
              {ui, [prizeCar] { RaceCareer::OnMultiRewardPopupScreenClosed(prizeCar); }}};
          if (!completedStage) {
            // The career screen reads the lobby's state: sync it first. Without the
            // sync the player goes back to the lobby rather than wait on the loading
            // overlay.
            Ptr<LobbyRequestsManager> lobby = DependencyInjector::Resolve<LobbyRequestsManager>();
            if (!lobby) {
              openCareer.Fire();
              return;
            }
            lobby->LobbySync(
                {{ui, [openCareer](Ptr<wire::LobbySyncResponse>) { openCareer.Fire(); }}},
                {{ui, [ui] { ui->LoadScene(SceneName::Lobby); }}});
            return;
          }
          if (!popup) {
            openCareer.Fire();
            return;
          }
          // Hidden first, so that the overlay does not cover the reward popup.
          if (Loading* loading = ui->GetLoading()) loading->Hide();
          auto* screen = ui->Open<MultiRewardPopupScreen>();
          if (!screen) {
            openCareer.Fire();
            return;
          }
          std::string title = Localize("labelStageReward");
          screen->Init(title, title, rewards, false);
          // The career opens only after the reward screen has closed.
          ui::Chain(screen->OnClosed, std::move(openCareer));
        }}}));
}
