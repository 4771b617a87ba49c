// The crew's promoter, manager and racer: the racer's timed works and their rewards, races sold
// by the manager and the promoter, waking a resting member, engine repair and the ready marks
// of members that woke while the lobby was shown. Every change comes back from the server;
// offline mode overrides the six virtual operations. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "wire/CrewRacerRequestType.h"
#include "wire/CrewRacerWorkType.h"
#include "wire/CrewSpeciality.h"
#include "wire/EventType.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class Client;
class Settings;

// The state shown on a crew member's picture.
enum class CrewMemberState : int32_t { Locked = 0, Unlocked = 1, Busy = 2, Complete = 3 };

class CrewManager : public Object {
  REFLECTED;

 public:
  static constexpr float CREW_MARKS_UPDATE_PERIOD = 60.0f;  // seconds

  CrewManager();
  ~CrewManager() override;

  virtual void StartRacerRace(wire::CrewRacerWorkType workType, int64_t carId,
                              Callback<> onSuccess);
  // Finishes the active work at once for premium currency.
  virtual void ForceRacerRace();
  virtual void ClaimRacerReward(bool skipCheckReward);
  virtual void FinishRacer(Callback<> onDone);
  virtual void UsePromoter(const Ptr<wire::Price>& price, std::optional<int32_t> itemPriceId,
                           std::optional<wire::EventType> creatingEventType, Callback<> onSuccess,
                           Callback<> onFailure);
  // Sends nothing when the funds do not cover the repair.
  virtual void RepairEngine(Callback<> onSuccess, int64_t carId);

  void UseCrewManager(const Ptr<wire::Price>& price, std::optional<int32_t> itemPriceId,
                      Callback<> onSuccess);
  // The price of waking the member when it rests (an empty price when it is awake).
  void UseCrewMember(wire::CrewSpeciality speciality, Callback<Ptr<wire::Price>> callback,
                     Callback<> cooldownDecline);

  Ptr<wire::CrewRacerWork> GetCrewRacerActiveWork() const;
  int64_t CrewRacerActiveCarId() const;  // 0 without an active work
  bool IsActivated() const;
  bool HasRacerReward() const;
  bool IsCrewMemberLocked(wire::CrewSpeciality speciality) const;
  // Seconds of rest left; may be negative.
  int64_t GetCooldownTime(const wire::CrewMember& member) const;
  CrewMemberState MemberState(wire::CrewSpeciality speciality) const;

  // The lobby keeps it on while it is shown.
  bool UpdateMarks = false;
  Event<> OnCrewMarksChange;
  void UpdateReadyMarks();
  void MarkCrewMember(wire::CrewSpeciality speciality, bool value);
  bool IsMarked(wire::CrewSpeciality speciality) const;

  Inject<::Settings> settings{this};
  Inject<::Client> client{this};
  Inject<ApplicationEventDispatcher> appEventDispatcher{this};

 protected:
  void PostConstruct();
  void Dispose();
  void SendRacer(wire::CrewRacerRequestType type, wire::CrewRacerWorkType workType, int64_t carId,
                 const Ptr<wire::Price>& price, std::optional<int32_t> secondsBeforeWorkCompleted,
                 Callback<Ptr<wire::CrewRacerResponse>> onSuccess);
  Ptr<wire::CrewMember> Member(wire::CrewSpeciality speciality) const;
  bool IsSleeping(const wire::CrewMember& member) const;
  // Shows a claimed or sped-up work's reward; `onClosed` runs when it is closed.
  void OnReceiveRacerReward(const Ptr<wire::CrewRacerResponse>& response, Callback<> onClosed);
  // The player's funds and premium funds, taken before a request that changes them.
  struct Balance {
    int32_t funds = 0;
    int32_t premiumFunds = 0;
  };
  Balance BalanceNow() const;
  // Reports what a claimed or sped-up work paid, when the answer carries an award.
  void TrackRacerEarnings(const Ptr<wire::CrewRacerResponse>& response,
                          wire::CrewRacerWorkType workType, int64_t carId, const Balance& before);

 private:
  void OnUpdate(float dt);
  float crewMarksUpdateTimer_ = CREW_MARKS_UPDATE_PERIOD;
};
