// The application-wide event hub for plain services, which get no engine callbacks of their
// own. A hidden component that survives scene loads feeds it the frame, fixed-step, pause,
// quit and memory-warning callbacks; game code raises the data events through its Fire
// operations. The same component runs routines over frames on the services' behalf.
//
// A service of the injector. After ClearCache the old hub drops its handlers, and the next one
// takes over the surviving component. Main thread only.
#pragma once

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"

class Profile;
class PlayerCar;
namespace wire {
class Profile;
class ChallengeEventSyncDetails;
}  // namespace wire

class ApplicationEventDispatcherBehaviour;

class ApplicationEventDispatcher : public Object {
  REFLECTED;

 public:
  Event<> OnQuit;
  Event<> OnResume;
  Event<> OnSuspend;  // going to the background, and at quit
  Event<> OnSyncSuccess;
  Event<> OnFixedUpdate;
  Event<float> OnUpdate;  // the frame's scaled time step in seconds
  Event<> OnLanguageChange;
  Event<> OnScreenSizeChanged;
  Event<> OnSynchronizationLost;
  Event<> OnMemoryWarningReceived;
  Event<const Ptr<Profile>&> OnProfileUpdate;
  Event<const Ptr<Profile>&> OnProfileSwitched;
  Event<const Ptr<PlayerCar>&> OnCarSwitched;
  // The local profile and the record received from the server, before they are merged.
  Event<const Ptr<Profile>&, const Ptr<wire::Profile>&> BeforeProfileUpdate;
  Event<const Ptr<Profile>&, const Ptr<wire::Profile>&> RacePassProfileUpdate;
  Event<const Ptr<PlayerCar>&, const Ptr<wire::ChallengeEventSyncDetails>&> OnGameEventsSync;

  // While true, pause and resume from the platform are ignored (a sign-in dialog is up).
  bool OnPauseDisabled = false;

  // Raises BeforeProfileUpdate, then RacePassProfileUpdate when `received` carries race-pass
  // data (`hasRacePass`, which the caller reads from the record).
  void FireBeforeProfileUpdate(const Ptr<Profile>& profile, const Ptr<wire::Profile>& received,
                               bool hasRacePass);
  void FireOnProfileUpdate(const Ptr<Profile>& profile) { OnProfileUpdate.Fire(profile); }
  void FireOnProfileSwitched(const Ptr<Profile>& profile) { OnProfileSwitched.Fire(profile); }
  void FireOnGameEventsSync(const Ptr<PlayerCar>& car,
                            const Ptr<wire::ChallengeEventSyncDetails>& details) {
    OnGameEventsSync.Fire(car, details);
  }
  void FireOnCarSwitched(const Ptr<PlayerCar>& car) { OnCarSwitched.Fire(car); }
  void FireOnLanguageChange() { OnLanguageChange.Fire(); }
  void FireSynchronizationLost() { OnSynchronizationLost.Fire(); }
  void FireOnSyncSuccess() { OnSyncSuccess.Fire(); }

  // Runs `routine` on the hidden component, over frames and across scene loads. False (with a
  // warning) when the component is gone, as after the application has exited.
  bool StartCoroutine(Routine routine);
  void StopAllCoroutines();

  // The hidden component, null before PostConstruct or after it was destroyed.
  ApplicationEventDispatcherBehaviour* Behaviour() const { return behaviour_.get(); }

  // The component's callbacks end here.
  void Suspend();
  void Resume();

 protected:
  void PostConstruct();
  void Dispose();

 private:
  Ref<ApplicationEventDispatcherBehaviour> behaviour_;
};

// The hidden component behind the hub, on the scene object "ApplicationEventDispatcher".
class ApplicationEventDispatcherBehaviour : public Component {
  REFLECTED;

 public:
  // The hub it feeds; resolved through the injector on first use when unset.
  ApplicationEventDispatcher& Dispatcher();
  void SetDispatcher(ApplicationEventDispatcher* dispatcher) { dispatcher_ = dispatcher; }
  bool Started() const { return started_; }

  // The system's memory warning: the runtime's low-memory event, or a phone's message by name.
  void OnMemoryWarningReceivedMessage();

  // The live component, if any: one per process, found again by a new hub.
  static ApplicationEventDispatcherBehaviour* Existing();

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  bool started_ = false;
  Ref<ApplicationEventDispatcher> dispatcher_;
  int lastWidth_ = 0;  // the screen as last seen
  int lastHeight_ = 0;
  bool lastFullScreen_ = false;
};
