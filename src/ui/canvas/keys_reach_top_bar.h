// Put on an object of a screen's template whose controls are the screen's top row: the arrow
// up from one of them goes to the top bar's nearest control (its back arrow, when the bar shows
// only that), however far to the side it lies, and the arrow down from the bar, where nothing
// lies in line below, comes back to the screen's nearest control. Without it the arrows stay
// within what lies their way, and a screen whose top row stands far from the back arrow (tabs
// on the right) leaves the arrow out of the keys' reach.
#pragma once

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class KeysReachTopBar : public Component {
  REFLECTED;
};
