#pragma once

// A rumble race: the player races alone, in the car the rumble hands out, over the rumble's
// distance and surface. The countdown starts as soon as the player has control (no intro, no
// wait for the accelerator). A finish sends the run, a stall or blow-up a run marked not
// finished; either way the race ends once, then the rumble's standing is asked for and shown.
// The standing opens the rumble's result screen, which leads on. A failed request leaves for
// the lobby, except an end the server refuses as too late, whose standing is still shown.
//
// Lifetime: the root component of a race scene loaded with this mode.

#include <exception>

#include "race/modes/single_car_race.h"

class RandomRumbleResultScreen;
class RumbleEventManager;
class RumbleInfo;
namespace wire {
class RumbleRaceEndResponse;
class RumbleStatusResponse;
}  // namespace wire

class RumbleRace : public SingleCarRace {
  REFLECTED;

 public:
  Inject<RumbleEventManager> rumbleManager{this};

  void SceneInitialized() override;
  wire::Distance GetDistance() const override;
  void InitRace() override;
  void InstantiateRaceResultScreens() override;
  void PostPhysicsUpdate() override;
  void PlayerStartLogic() override;
  void ReportFinish(RacingCar* car, float time) override;
  void PrematurelyQuitRace() override;
  void ClearRaceScene(Callback<> continuation) override;

  bool CarFinished() const { return carFinished_; }
  // The standing the race was answered with, once the status request came back.
  const Ptr<wire::RumbleStatusResponse>& Status() const { return status_; }

 private:
  Ptr<::RumbleInfo> Info() const;
  void OnCarCreated(RacingCar* car);
  void StartUserInteraction();
  void InitControllerAndCountdown();
  void SendEnd();
  void OnEndSuccess(const Ptr<wire::RumbleRaceEndResponse>& response);
  void OnEndFailure(std::exception_ptr failure);
  void RequestStatus();
  void OnStatus(const Ptr<wire::RumbleStatusResponse>& response);
  [[nodiscard]] Routine NotFinishedAfterDelay();
  void SendNotFinished();

  bool carFinished_ = false;
  bool endSent_ = false;
  Ptr<wire::RumbleStatusResponse> status_;
  Ref<RandomRumbleResultScreen> resultScreen_;  // made hidden as the race sets up
};
