// Starting a car's engine in a preview while the game's sound is off: the player is asked to
// switch the sound on first, and the engine starts only if they agree.
#pragma once

#include "engine/runtime/delegate.h"

class Object;
class UIManager;

// Calls `start` at once where the sound is on; otherwise asks, on `ui`'s alert, to switch it
// on, and on yes switches it on and calls `start` (while `owner` lives). Without an alert
// nothing happens.
void StartEngineWithSound(UIManager* ui, Object* owner, Callback<> start);
