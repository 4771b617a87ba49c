#pragma once

// The entry of the real-time modes, where the player races live rivals for a bet: the drag card
// and the drift card side by side, each with its leagues, countdowns and entry fee, and from
// each the opponent search or the league leaderboard.
//
//   uiManager->Open<RTMSelectScreen>();   // the lobby's real-time tile
//
// Both cards are set up each time the screen is enabled. When a card reports a league that has
// just been completed, the screen leaves for the lobby (once, after both cards are idle and the
// screen is shown) so that the lobby can show the league's final results. Main thread only.

#include "core/injector.h"
#include "engine/runtime/routine.h"
#include "ui/screens/screen_controller.h"

class DriftManager;
class RTMDragEventElement;
class RTMDriftEventElement;

class RTMSelectScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<DriftManager> driftManager{this};

  Ref<RTMDragEventElement> dragEvent;
  Ref<RTMDriftEventElement> driftEvent;

  RTMDragEventElement* DragEvent() const;

  // The drift card, then the drag card.
  void Init();
  // Further calls once leaving has begun are ignored.
  void LeaveToLobby();
  bool LeavingToLobby() const { return leavingToLobby_; }

 protected:
  void OnEnable() override;
  void OnShow() override;

 private:
  [[nodiscard]] Routine LeaveWhenIdle();
  bool leavingToLobby_ = false;
};
