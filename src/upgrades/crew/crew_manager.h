// The crew's promoter, manager and racer: the racer's timed works and their rewards, races sold
// by the manager and the promoter, waking a resting member, engine repair and the ready marks
// of members that woke while the lobby was shown. Every change comes back from the server;
// offline mode overrides the six virtual operations. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "core/injector.h"
#include "engine/binding/bindable.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "net/async_client.h"
#include "player/catalogue/cars.h"
#include "wire/CrewRacerRequestType.h"
#include "wire/CrewRacerWorkType.h"
#include "wire/CrewSpeciality.h"
#include "wire/EventType.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class Client;
class PriceManager;
class Settings;

// The state shown on a crew member's picture.
enum class CrewMemberState : int32_t { Locked = 0, Unlocked = 1, Busy = 2, Complete = 3 };

// A crew member's picture for the screens: its state, the tint of its portrait (black while it
// rests) and the rest left as text (empty when it is awake).
class ViewDataCrewMember : public BindingContext {
  REFLECTED;

 public:
  Property<int> StateProperty{this, "State"};
  Property<glm::vec4> ImageColorProperty{this, "ImageColor"};
  Property<std::string> CooldownTimeProperty{this, "CooldownTime"};

  CrewMemberState State() const { return static_cast<CrewMemberState>(StateProperty()); }
  void SetState(CrewMemberState state) { StateProperty.Set(static_cast<int>(state)); }
};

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

  virtual void UseCrewManager(const Ptr<wire::Price>& price, std::optional<int32_t> itemPriceId,
                              Callback<> onSuccess);
  // The price of waking the member when it rests (an empty price when it is awake).
  void UseCrewMember(wire::CrewSpeciality speciality, Callback<Ptr<wire::Price>> callback,
                     Callback<> cooldownDecline);

  // The funds check of the manager and promoter screens: `price` is the chosen option,
  // `unlockPrice` the awake price from UseCrewMember, `car` the current car's stock car.
  // `onSuccess` receives the total to send.
  // `purchaseName` is what the confirmation of a large premium spend says is bought.
  void CheckEnoughFunds(const Ptr<wire::Price>& price, const Ptr<wire::Price>& unlockPrice,
                        const Ptr<Cars::Car>& car, Callback<Ptr<wire::Price>> onSuccess,
                        Callback<> onCancelled, const std::string& purchaseName);

  // A picture of the member that keeps counting its rest down, once a second, until it wakes;
  // the count runs on the application's dispatcher, so it outlives the screen that asked.
  Ptr<ViewDataCrewMember> CreateCrewMemberProperty(wire::CrewSpeciality speciality);
  static void UpdateCrewMember(ViewDataCrewMember& member, int64_t cooldownSeconds);

  Ptr<wire::CrewRacerWork> GetCrewRacerActiveWork() const;
  int64_t CrewRacerActiveCarId() const;  // 0 without an active work
  bool IsActivated() const;
  bool HasRacerReward() const;
  // Opens the racer screen unless one is open already.
  void LaunchMainScreen();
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
  Inject<::PriceManager> priceManager{this};

 protected:
  void PostConstruct();
  void Dispose();
  void SendRacer(wire::CrewRacerRequestType type, wire::CrewRacerWorkType workType, int64_t carId,
                 const Ptr<wire::Price>& price, std::optional<int32_t> secondsBeforeWorkCompleted,
                 Callback<Ptr<wire::CrewRacerResponse>> onSuccess,
                 Func<bool(Failure)> onFailure = {});
  Ptr<wire::CrewMember> Member(wire::CrewSpeciality speciality) const;
  bool IsRacerScreenOnTop() const;
  // Reloads the team's bonuses, then opens the racer screen unless it is on top already;
  // `onClosed` runs when the screen closes.
  void OpenRacerScreen(Callback<> onClosed);
  // Claims the active work's reward, tells the player later that the racer is idle, reloads
  // the team's bonuses and shows the reward; `afterReward` runs once it is closed.
  void ClaimActiveWork(Callback<> afterReward);
  bool IsSleeping(const wire::CrewMember& member) const;
  // Shows a claimed or sped-up work's reward; `onClosed` runs when it is closed.
  void OnReceiveRacerReward(const Ptr<wire::CrewRacerResponse>& response, Callback<> onClosed);
  // The player's funds and premium funds, taken before a request that changes them.
  struct Balance {
    int32_t funds = 0;
    int32_t premiumFunds = 0;
  };
  Balance BalanceNow() const;
  // What a sped-up work paid, read from the balance the sync brought after its answer was lost
  // (`premiumPaid` is what the speed-up cost); null when it paid no money.
  Ptr<wire::CrewRacerResponse> RewardSince(const Balance& before, int32_t premiumPaid) const;
  // Reports what a claimed or sped-up work paid, when the answer carries an award.
  void TrackRacerEarnings(const Ptr<wire::CrewRacerResponse>& response,
                          wire::CrewRacerWorkType workType, int64_t carId, const Balance& before);

 private:
  void OnUpdate(float dt);
  void OnResume() { resetTimespan_ = true; }
  // Only a return from the background makes the counts read the clock again.
  void OnSuspend() { resetTimespan_ = false; }
  Routine CountDownCooldown(Ptr<ViewDataCrewMember> picture, wire::CrewSpeciality speciality,
                            int64_t cooldown);
  // Set on a return from the background; the first count to tick after it reads the server
  // clock again, the others go on counting.
  bool resetTimespan_ = false;
  float crewMarksUpdateTimer_ = CREW_MARKS_UPDATE_PERIOD;
};
