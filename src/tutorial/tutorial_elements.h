#pragma once

// The controls a tutorial stage points at, as the lookups hand them to the overlay. Kept apart
// from the overlay so that whoever asks for elements need not see the overlay's screens.

#include <vector>

#include "engine/runtime/object.h"

class TutorialElement;

using TutorialElements = std::vector<Ref<TutorialElement>>;
