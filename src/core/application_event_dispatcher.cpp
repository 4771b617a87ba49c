/*
 * Joins engine callbacks to the events of plain services through two objects that refer to each
 * other. PostConstruct finds or creates the component and hands it the hub; from then on the
 * component's callbacks reach the hub through Dispatcher() and fire its events, while routines
 * pass the other way, from hub to component. Awake records the component in a process-wide
 * reference, by which a later hub finds it, and OnDestroy withdraws it.
 */
#include "core/application_event_dispatcher.h"

#include "core/injector.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "platform/window.h"

REFLECT(ApplicationEventDispatcher, Object);
SERVICE(ApplicationEventDispatcher)
REFLECT(ApplicationEventDispatcherBehaviour, Component, METHOD(OnMemoryWarningReceivedMessage));

namespace {
Ref<ApplicationEventDispatcherBehaviour>& LiveBehaviour() {
  static Ref<ApplicationEventDispatcherBehaviour> behaviour;
  return behaviour;
}
}  // namespace

void ApplicationEventDispatcher::PostConstruct() {
  platform::Screen::SetSleepAllowed(false);
  ApplicationEventDispatcherBehaviour* behaviour = ApplicationEventDispatcherBehaviour::Existing();
  // Without a runtime no component is made: behaviour_ stays null, and StartCoroutine then warns
  // and returns false.
  if (!behaviour && Runtime::Current()) {
    auto object = SceneObject::Create("ApplicationEventDispatcher");
    DontDestroyOnLoad(object.get());
    behaviour = object->AddComponent<ApplicationEventDispatcherBehaviour>().get();
  }
  behaviour_ = behaviour;
  if (behaviour) behaviour->SetDispatcher(this);
}

// Empties the handler lists but leaves the component and its routines alone. An event added to the
// class needs a line here too, or its handlers stay registered after disposal.
void ApplicationEventDispatcher::Dispose() {
  OnQuit.Clear();
  OnResume.Clear();
  OnSuspend.Clear();
  OnSyncSuccess.Clear();
  OnFixedUpdate.Clear();
  OnUpdate.Clear();
  OnLanguageChange.Clear();
  OnScreenSizeChanged.Clear();
  OnSynchronizationLost.Clear();
  OnMemoryWarningReceived.Clear();
  OnProfileUpdate.Clear();
  OnProfileSwitched.Clear();
  OnCarSwitched.Clear();
  BeforeProfileUpdate.Clear();
  RacePassProfileUpdate.Clear();
  OnGameEventsSync.Clear();
}

void ApplicationEventDispatcher::FireBeforeProfileUpdate(const Ptr<Profile>& profile,
                                                         const Ptr<wire::Profile>& received,
                                                         bool hasRacePass) {
  BeforeProfileUpdate.Fire(profile, received);
  if (hasRacePass) RacePassProfileUpdate.Fire(profile, received);
}

bool ApplicationEventDispatcher::StartCoroutine(Routine routine) {
  auto* behaviour = behaviour_.get();
  if (!behaviour) {
    Log::Warning("ApplicationEventDispatcher. StartCoroutine called when application exited!");
    return false;
  }
  behaviour->StartRoutine(std::move(routine));
  return true;
}

void ApplicationEventDispatcher::StopAllCoroutines() {
  if (auto* behaviour = behaviour_.get()) behaviour->StopAllRoutines();
}

void ApplicationEventDispatcher::Suspend() {
  Log::ReleaseInfo("Suspend");
  OnSuspend.Fire();
}

void ApplicationEventDispatcher::Resume() {
  Log::ReleaseInfo("Resume");
  OnResume.Fire();
}

// ---- the hidden component ----

ApplicationEventDispatcherBehaviour* ApplicationEventDispatcherBehaviour::Existing() {
  return LiveBehaviour().get();
}

ApplicationEventDispatcher& ApplicationEventDispatcherBehaviour::Dispatcher() {
  // Normally SetDispatcher has filled this. The lookup serves a component that has no hub, and its
  // result is kept so that later frames skip the injector.
  if (!dispatcher_) dispatcher_ = DependencyInjector::Resolve<ApplicationEventDispatcher>().get();
  return *dispatcher_;
}

void ApplicationEventDispatcherBehaviour::Awake() {
  LiveBehaviour() = this;
  // The system's memory warning, which a phone sends to this object by name.
  if (Runtime* runtime = Runtime::Current()) {
    // OnDestroy must remove this same pair of object and method, or the runtime would keep a
    // handler for a destroyed component.
    runtime->low_memory +=
        {this, &ApplicationEventDispatcherBehaviour::OnMemoryWarningReceivedMessage};
  }
  if (auto* object = GameObject(); object && !object->Parent()) DontDestroyOnLoad(object);
  // Starting from the real screen state keeps the first Update from reporting a change from 0 by
  // 0.
  lastWidth_ = platform::Screen::Width();
  lastHeight_ = platform::Screen::Height();
  lastFullScreen_ = platform::Screen::FullScreen();
}

void ApplicationEventDispatcherBehaviour::Start() {
  started_ = true;
}

void ApplicationEventDispatcherBehaviour::Update() {
  auto& dispatcher = Dispatcher();
  if (dispatcher.OnUpdate) dispatcher.OnUpdate.Fire(static_cast<float>(Time::deltaTime()));
  int width = platform::Screen::Width(), height = platform::Screen::Height();
  bool fullScreen = platform::Screen::FullScreen();
  if (width != lastWidth_ || height != lastHeight_ || fullScreen != lastFullScreen_) {
    // Stored before the event fires, so going from 1280 by 720 to 1920 by 1080 is reported once
    // and the next frame compares equal. Options is told before the handlers run.
    lastWidth_ = width;
    lastHeight_ = height;
    lastFullScreen_ = fullScreen;
    Options::SetIsFullscreen(fullScreen);
    dispatcher.OnScreenSizeChanged.Fire();
  }
}

void ApplicationEventDispatcherBehaviour::FixedUpdate() {
  auto& dispatcher = Dispatcher();
  if (dispatcher.OnFixedUpdate) dispatcher.OnFixedUpdate.Fire();
}

void ApplicationEventDispatcherBehaviour::OnApplicationPause(bool paused) {
  auto& dispatcher = Dispatcher();
  // A pause or resume that comes before Start is dropped, so services see neither event while the
  // component is still starting.
  if (!started_ || dispatcher.OnPauseDisabled) return;
  if (paused) {
    dispatcher.Suspend();
  } else {
    dispatcher.Resume();
  }
}

void ApplicationEventDispatcherBehaviour::OnApplicationQuit() {
  auto& dispatcher = Dispatcher();
  dispatcher.OnQuit.Fire();
  // Quitting counts as a suspend, so work hung on OnSuspend also runs at exit, after the OnQuit
  // handlers. Unlike a pause, it ignores started_ and OnPauseDisabled.
  dispatcher.Suspend();
  Renderer::ClearScreen();
}

void ApplicationEventDispatcherBehaviour::OnMemoryWarningReceivedMessage() {
  Log::ReleaseInfo("Memory warning");
  Dispatcher().OnMemoryWarningReceived.Fire();
}

void ApplicationEventDispatcherBehaviour::OnDestroy() {
  if (Runtime* runtime = Runtime::Current()) {
    runtime->low_memory -=
        {this, &ApplicationEventDispatcherBehaviour::OnMemoryWarningReceivedMessage};
  }
  // Another component's Awake may have replaced the reference already; that newer entry must stay.
  if (LiveBehaviour().get() == this) LiveBehaviour() = nullptr;
}
