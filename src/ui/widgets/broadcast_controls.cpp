/*
 * Switches the broadcast buttons between idle, starting and live. StartBrodcast turns pause
 * handling off, arms a timeout and asks the manager; the manager's answer, or the timeout, leads
 * to EnableBroadcastControls or ResetButton, which both turn pause handling on again.
 * StopBroadcast brings back the main button. `startPressed_` and `controlsEnabled_` hold the
 * state, and `startTicket_` tells a timeout whether its start is still the current one.
 */
#include "ui/widgets/broadcast_controls.h"

#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_graphic.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/device_services.h"
#include "ui/scene_extensions.h"
#include "ui/screens/ui_manager.h"

REFLECT(UIBroadCastController, Component, FIELD(buttonCollider), FIELD(listCollider),
        FIELD(buttonsList), FIELD(mainButton), FIELD(streamButton), FIELD(micOn), FIELD(micOff),
        FIELD(cameraOn), FIELD(cameraOff), FIELD(streamImage), METHOD(StartBrodcast),
        METHOD(StreamButton), METHOD(StopBroadcast), METHOD(CameraEnable), METHOD(MicEnable));

namespace {

void Show(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* s = o.get()) s->SetActive(on);
}

bool Active(const Ref<SceneObject>& o) {
  return o && o->ActiveSelf();
}

}  // namespace

void UIBroadCastController::Awake() {
  // Injection comes first, because the subscriptions below need `broadcastManager`.
  DependencyInjector::InjectObject(*this);
  if (broadcastManager) {
    broadcastManager->OnBroadcastStarted += {this, &UIBroadCastController::EnableBroadcastControls};
    broadcastManager->OnBroadcastFailed += {this, &UIBroadCastController::ResetButton};
  }
  Options::ReplayKitChanged() += {this, &UIBroadCastController::ActivateController};
  if (Runtime* rt = Runtime::Current())
    rt->scene_loaded += {this, &UIBroadCastController::LevelLoaded};
}

void UIBroadCastController::OnDestroy() {
  if (broadcastManager) {
    broadcastManager->OnBroadcastStarted.RemoveOwner(this);
    broadcastManager->OnBroadcastFailed.RemoveOwner(this);
  }
  Options::ReplayKitChanged().RemoveOwner(this);
  if (Runtime* rt = Runtime::Current()) rt->scene_loaded.RemoveOwner(this);
}

bool UIBroadCastController::InRaceOrArScene() const {
  return SceneExtensions::IsRaceScene() || SceneExtensions::IsAugmentedRealityScene();
}

void UIBroadCastController::LevelLoaded(Scene*) {
  if (!Options::IsReplayKitEnable()) return;
  // Only the main button and the open list are hidden here; the stream button is not touched, and
  // StreamButton ignores its press in these scenes.
  if (InRaceOrArScene()) {
    if (Active(mainButton)) {
      Show(mainButton, false);
      Show(buttonCollider, false);
    }
    if (Active(buttonsList)) {
      Show(listCollider, false);
      Show(buttonsList, false);
    }
    return;
  }
  bool profile =
      DependencyInjector::Has<Settings>() && DependencyInjector::Resolve<Settings>()->Profile();
  if (profile && !(broadcastManager && broadcastManager->IsBroadcasting())) {
    Show(mainButton, true);
    Show(buttonCollider, true);
  }
}

void UIBroadCastController::ActivateController() {
  bool on = Options::IsReplayKitEnable();
  Show(mainButton, on);
  Show(buttonCollider, on);
}

void UIBroadCastController::StartBrodcast() {
  // `startPressed_` stays set from the press through the whole broadcast, until ResetButton or
  // StopBroadcast clears it, so further presses do nothing.
  if (startPressed_ || (broadcastManager && broadcastManager->IsBroadcasting())) return;
  startPressed_ = true;
  if (eventDispatcher) eventDispatcher->OnPauseDisabled = true;
  // A start that is never answered must not leave pause handling off for good.
  StartRoutine(StartTimeout(++startTicket_));
  // Asked last, so that an answer given inside the call finds the flags set and voids the ticket.
  // Without a manager the timeout resets the button.
  if (broadcastManager) broadcastManager->StartBroadcast();
}

Routine UIBroadCastController::StartTimeout(uint64_t ticket) {
  co_await RealSeconds{kStartTimeout};
  // A start that failed and was tried again has moved the ticket on: press 1, failure 2, press 3,
  // so the first timeout wakes with 1 and leaves.
  if (ticket != startTicket_ || !startPressed_ || controlsEnabled_) co_return;
  Log::Warning("the broadcast did not start");
  ResetButton();
}

void UIBroadCastController::ResetButton() {
  ++startTicket_;
  startPressed_ = false;
  if (eventDispatcher) eventDispatcher->OnPauseDisabled = false;
}

void UIBroadCastController::EnableBroadcastControls() {
  ++startTicket_;
  Show(cameraOff, true);
  Show(cameraOn, false);
  Show(micOn, true);
  Show(micOff, false);
  Show(mainButton, false);
  Show(streamButton, true);
  controlsEnabled_ = true;
  if (eventDispatcher) eventDispatcher->OnPauseDisabled = false;
  StartRoutine(Pulse());
}

Routine UIBroadCastController::Pulse() {
  while (true) {
    for (float target : {0.1f, 1.0f}) {
      if (!streamImage) co_return;
      UiColor c = streamImage->Color();
      // Alpha is the lowest byte; each fade starts from the alpha the image has now, lasts about a
      // second and is followed by a second's hold.
      float from = (c.rgba & 0xFF) / 255.0f;
      for (float t = 0; t < 1; t += static_cast<float>(Runtime::Current()->DeltaTime())) {
        float a = from + (target - from) * t;
        streamImage->SetColor(UiColor{(c.rgba & 0xFFFFFF00u) | static_cast<uint32_t>(a * 255)});
        co_await NextFrame{};
        if (!streamImage) co_return;
      }
      // The loop stops short of t = 1, so the end value is set here, rounded: 0.1 gives 26, 1.0
      // gives 255.
      streamImage->SetColor(
          UiColor{(c.rgba & 0xFFFFFF00u) | static_cast<uint32_t>(target * 255.0f + 0.5f)});
      co_await Seconds{1};
    }
  }
}

void UIBroadCastController::StreamButton() {
  if (InRaceOrArScene()) return;
  Show(listCollider, !Active(listCollider));
  Show(buttonsList, !Active(buttonsList));
}

void UIBroadCastController::StopBroadcast() {
  // Cleared here so that the flag agrees with the camera-off icon the next start shows.
  if (isCameraEnabled_) {
    isCameraEnabled_ = false;
    if (broadcastManager) broadcastManager->CameraEnable(false);
  }
  // Ends Pulse, which has no end of its own while the image exists; the colour is then set to full
  // alpha, since a fade may have stopped halfway.
  StopAllRoutines();
  if (streamImage) streamImage->SetColor(UiColor{0xFF0000FF});
  Show(buttonsList, false);
  Show(listCollider, false);
  Show(streamButton, false);
  Show(mainButton, true);
  startPressed_ = false;
  controlsEnabled_ = false;
  if (broadcastManager) broadcastManager->StopBroadcast();
}

void UIBroadCastController::CameraEnable() {
  isCameraEnabled_ = !isCameraEnabled_;
  Show(cameraOff, !isCameraEnabled_);
  Show(cameraOn, isCameraEnabled_);
  if (broadcastManager) broadcastManager->CameraEnable(isCameraEnabled_);
}

void UIBroadCastController::MicEnable() {
  // As in CameraEnable, a call flips the state and takes no wanted value.
  isMicEnabled_ = !isMicEnabled_;
  Show(micOff, !isMicEnabled_);
  Show(micOn, isMicEnabled_);
  if (broadcastManager) broadcastManager->MicEnable(isMicEnabled_);
}
