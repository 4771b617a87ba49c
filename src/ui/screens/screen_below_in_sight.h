// A popup's mark. A screen whose template carries it lies over the screen it opens on: that
// screen still hides as every covered screen does (its state, its hide hooks and its showing
// again once the popup has gone are unchanged), but it stays drawn behind the popup's scrim,
// at full alpha and without taking input, instead of fading out and leaving the bare backdrop.
// A screen without the mark takes the whole view: once it shows, every screen kept in sight
// below it is switched off as hidden screens are.
//
//   components:
//     ScreenBelowInSight: {}
//
// Main thread only.
#pragma once

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class ScreenController;

class ScreenBelowInSight : public Component {
  REFLECTED;

 public:
  // Whether the template of `screen` marks it as a popup.
  static bool Marks(const ScreenController* screen);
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
}  // namespace screen_in_sight
