/*
 * Sets up both event cards whenever the screen is enabled, chooses the starting button when it is
 * shown, and leaves for the lobby on request. Leaving is a routine that waits until the cards and
 * the screen's own animation have settled.
 */
#include "realtime/modes/rtm_select_screen.h"

#include "drift/drift_manager.h"
#include "realtime/modes/rtm_event_element.h"
#include "ui/screens/ui_manager.h"

REFLECT(RTMSelectScreen, PlanimatedScreen, FIELD(dragEvent), FIELD(driftEvent));

RTMDragEventElement* RTMSelectScreen::DragEvent() const {
  return dragEvent.get();
}

void RTMSelectScreen::OnEnable() {
  PlanimatedScreen::OnEnable();
  Init();
}

void RTMSelectScreen::Init() {
  if (RTMDriftEventElement* drift = driftEvent.get()) drift->Init(this);
  if (RTMDragEventElement* drag = dragEvent.get()) drag->Init(this);
}

void RTMSelectScreen::OnShow() {
  // Played by keys the screen starts on a race button: the drag card's, or the drift card's
  // while the drag card has none to offer.
  SelectedItem = nullptr;
  for (RTMEventElement* card : {static_cast<RTMEventElement*>(dragEvent.get()),
                                static_cast<RTMEventElement*>(driftEvent.get())}) {
    SceneObject* race = card ? card->mainButtonGo.get() : nullptr;
    // A button inside a hidden parent does not count either, so the choice falls to the next card,
    // or to none.
    if (race && race->ActiveInHierarchy()) {
      SelectedItem = race;
      break;
    }
  }
  if (driftManager && driftManager->ShouldShowDriftRTMUnlockAnimation()) {
    if (RTMDriftEventElement* drift = driftEvent.get()) drift->ShowUnlockAnimation();
  }
}

void RTMSelectScreen::LeaveToLobby() {
  // Both cards may ask to leave; the flag lets only the first request start a routine.
  if (leavingToLobby_) return;
  leavingToLobby_ = true;
  StartRoutine(LeaveWhenIdle());
}

Routine RTMSelectScreen::LeaveWhenIdle() {
  for (;;) {
    // Fetched again on each pass, as a card can disappear between frames.
    RTMDragEventElement* drag = dragEvent.get();
    RTMDriftEventElement* drift = driftEvent.get();
    const bool busy =
        (drag && drag->IsUpdateInProgress()) || (drift && drift->IsUpdateInProgress());
    if (!busy && !Animating() && Shown()) break;
    co_await NextFrame{};
  }
  UIManager* ui = uiManager.get();
  // When the lobby is already the current scene, going back is enough and no scene is loaded.
  if (ui && ui->CurrentSceneName() == "Lobby") {
    OnBackPressed();
  } else if (ui) {
    ui->LoadScene(SceneName::Lobby);
  }
}
