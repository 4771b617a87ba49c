#pragma once

// A career race: the start request gives the race's token and the recorded opponent, the
// end request sends the player's run, and the answer (already applied to the profile by the
// server link) decides the result screens and the popups that follow: the career messages,
// the stage rewards and, back through the career screen, the lobby. A failed start or end
// request leaves for the lobby.
//
// Lifetime: the root component of a race scene loaded with this mode.

#include <cstdint>
#include <memory>

#include "race/modes/two_car_race.h"
#include "ui/screens/held_input_lock.h"
#include "wire/PrizeCar.h"
#include "wire/TutorialType.h"

class CareerManager;
class RaceFpsSampler;
class Settings;
class LobbyRequestsManager;
namespace wire {
class CareerRaceInfo;
class CareerRaceStartResponse;
class CareerRaceEndResponse;
class CareerStageInfo;
}  // namespace wire

class RaceTutorialHelper;
class RewardPrize;

class RaceCareer : public TwoCarRace {
  REFLECTED;

 public:
  // The lobby's tutorials that a career race without stage rewards leads to, in this order.
  static constexpr wire::TutorialType LobbyTutorials[] = {
      wire::TutorialType::UPGRADE_NITRO, wire::TutorialType::CAR_SERIES,
      wire::TutorialType::UPGRADE_CAR, wire::TutorialType::RTB_EVENT};

  enum class PopupCheckerState : int32_t {
    CareerProcess = 0,
    CareerForce = 1,
    UnlockedContent = 2,
    Debrief = 3,
  };

  // Kept for the whole run of the program: the lobby's recommendations read them.
  static inline bool WasLastCareerRaceALossRace = false;
  static inline int32_t CareerRaceLostInARow = 0;

  Inject<LobbyRequestsManager> RequestsManager{this};
  Inject<CareerManager> careerManager{this};

  PopupCheckerState popupState = PopupCheckerState::CareerProcess;
  // The rewards of the stage the race just completed, as the player is shown them; none when
  // the race completed no stage.
  Ptr<List<Ptr<RewardPrize>>> stageRewards;
  // The first car among the stage rewards; none without one.
  Ptr<wire::PrizeCar> prizeCarForStage;
  float endRaceBackendSeconds = 0;
  Ref<RaceFpsSampler> fpsSampler;

  // The career race being run: race `currentRaceNr` of the current stage; null without one.
  static Ptr<wire::CareerRaceInfo> RaceInfo();
  // The stage at `index`, counted as the career counts them; null when not known.
  static Ptr<wire::CareerStageInfo> GetStageInfo(int32_t index, const Settings& settings);

  // After the stage rewards: a prize car is shown in the showroom, otherwise the career
  // screen opens on its race list. The race scene is gone by then, so this needs no race.
  static void OnMultiRewardPopupScreenClosed(const Ptr<wire::PrizeCar>& prizeCar);
  // The rent car of this race for the start and end requests; -1 without one.
  static int32_t RentCarId();

  void SceneInitialized() override;
  wire::Distance GetDistance() const override;
  std::string GetOpponentName() const override;
  Ptr<::PlayerCar> GetPlayerCar() override;
  void InitRace() override;
  void WaitAndReportRaceEnd(float time) override;
  void ReportEngineStalled() override;
  void SendEndRace() override;
  void OpenResultView() override;
  void ProcessAfterRace() override;
  void StartUserInteraction() override;
  void StartRace() override;
  void PrePhysicsUpdate() override;
  ~RaceCareer() override;
  virtual void OnStartSuccess(const Ptr<wire::CareerRaceStartResponse>& response);

 protected:
  bool ReportsRaceEnd() const override { return true; }
  void OnEndSuccess(const Ptr<wire::CareerRaceEndResponse>& response);
  void OnRaceCareerEnded(const Ptr<wire::CareerRaceEndResponse>& response);
  void CheckAndShowPopups();
  void SwitchState(PopupCheckerState state);
  void ShowCareerScreen();
  // The tips after a lost race of the first stage; the career screen follows.
  void OpenDebriefPopup();
  // In the first career stage: the pointers that guide the player, the gear pointer on a
  // precise shift.
  void InitTutorialHand();
  std::unique_ptr<RaceTutorialHelper> tutorialHelper_;

  int32_t careerStageBefore_ = 0;
  int32_t careerRaceBefore_ = 0;
  Ptr<wire::CareerStageInfo> careerStageInfoBefore_;
  int32_t stageFundsAward_ = 0;
  double sentAtRealTime_ = 0;
  // Held from the career screen's call until the track is cleared.
  HeldInputLock leaveLock_;
};
REFLECT_ENUM(RaceCareer::PopupCheckerState, CareerProcess, CareerForce, UnlockedContent, Debrief);
