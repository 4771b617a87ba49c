/*
 * Three subscriptions on the screen manager drive the active state of this component's object.
 * Each handler looks at the current state first, so a screen that both hides and closes switches
 * the object on just once.
 */
#include "lobby/lobby_background.h"

#include "engine/runtime/scene_object.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"

REFLECT(LobbyBackground, Component);

void LobbyBackground::Awake() {
  subscribed_ = uiManager.ptr();
  if (!subscribed_) return;
  subscribed_->OnScreenShown += {this, &LobbyBackground::OnScreenShown};
  subscribed_->OnScreenHide += {this, &LobbyBackground::OnScreenLeaving};
  subscribed_->OnScreenClosing += {this, &LobbyBackground::OnScreenLeaving};
}

void LobbyBackground::OnDestroy() {
  // Null when Awake found no manager, and after a first call, so there is nothing to take off.
  if (!subscribed_) return;
  subscribed_->OnScreenShown.RemoveOwner(this);
  subscribed_->OnScreenHide.RemoveOwner(this);
  subscribed_->OnScreenClosing.RemoveOwner(this);
  subscribed_ = nullptr;
}

void LobbyBackground::OnScreenShown(ScreenController* screen) {
  if (!screen || !screen->disableLobbyBackground) return;
  if (SceneObject* o = GameObject(); o && o->ActiveSelf()) o->SetActive(false);
}

void LobbyBackground::OnScreenLeaving(ScreenController* screen) {
  if (!screen || !screen->disableLobbyBackground) return;
  if (SceneObject* o = GameObject(); o && !o->ActiveSelf()) o->SetActive(true);
}
