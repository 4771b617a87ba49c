// Popups. A popup lies over the screen it opens on: that screen still hides as every covered
// screen does (its state, its hide hooks and its showing again once the popup has gone are
// unchanged), but it stays drawn behind the popup's scrim, at full alpha and without taking
// input, instead of fading out. A screen is a popup when its root is a see-through scrim over
// the whole view, or when its template marks it:
//
//   components:
//     ScreenBelowInSight: {}
//
// A popup keeps only a screen that lies under it in sight: one of its own layer or of a layer
// drawn before it (a canvas screen under a popup of the toolkit). A popup of the canvas that
// opens over a screen of the toolkit is put in the layer drawn over the toolkit's
// ("Canvas/Content/PopupsOverToolkit") for that. A marked popup keeps any such screen;
// one that is only a scrim keeps a screen of the toolkit, and a screen that draws its own ground,
// which would otherwise leave the bare backdrop of the UI behind the popup, while a screen drawn
// over the 3D scene hides as covered screens do and the scene stays in sight behind the popup.
//
// A screen that is no popup takes the whole view: once it shows, every screen kept in sight
// below it is switched off as hidden screens are; a popup that shows again once such a screen
// has closed brings the screen it lay over back into sight.
//
// Main thread only.
#pragma once

#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class ScreenController;

class ScreenBelowInSight : public Component {
  REFLECTED;

 public:
  // Whether `screen` is a popup: its template marks it, or its root is a see-through plate
  // stretched over the whole view.
  static bool Marks(const ScreenController* screen);
  // Whether `below` stays in sight under the popup `popup`.
  static bool KeepsInSight(const ScreenController* popup, const ScreenController* below);
};

namespace screen_in_sight {
// `screen` is about to hide under a popup and stays drawn while hidden.
void Keep(ScreenController* screen);
// Whether `screen` is to stay drawn while hidden.
bool Kept(const ScreenController* screen);
// The hidden `screen`, still drawn, stops taking input.
void StopInput(ScreenController* screen);
// `screen` shows again, or no longer hides: it takes input as before.
void Release(ScreenController* screen);
// A screen that takes the whole view is showing: the hidden screens kept in sight are switched
// off.
void PutAllOutOfSight();
// The popup `popup` shows (again): the screen it lay over, the first of `stack` below it that is
// no popup, comes back into sight when a whole-view screen had switched it off.
void BringBackBelow(ScreenController* popup, const std::vector<Ref<ScreenController>>& stack);
// The popup `popup` opens on `below`, which is still hidden because the screen over it has just
// closed and opened the popup from its closing: `below` comes into sight under it, taking no
// input, as a screen shown when the popup opened would.
void LayOverUncovered(ScreenController* popup, ScreenController* below);
// A popup over `screen` has gone and the keys come back to a control of the top bar over it,
// the one that opened the popup: the screen's showing leaves them there instead of moving them
// to its default choice. Asked once: `KeysGivenBack` forgets the control it is asked about.
void GiveBackKeys(const ScreenController* screen, SceneObject* control);
bool KeysGivenBack(const ScreenController* screen, const SceneObject* control);
}  // namespace screen_in_sight
