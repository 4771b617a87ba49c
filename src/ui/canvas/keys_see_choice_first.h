// Put on a popup of the toolkit whose choice cannot be taken back (a sale): opened by the mouse,
// with no ring in sight, its first Return only rings the choice and the next one presses it.
// Other popups of the toolkit press their choice at the first Return, ringed or not.
#pragma once

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class KeysSeeChoiceFirst : public Component {
  REFLECTED;
};
