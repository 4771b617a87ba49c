// Starting a car's engine in a preview while the game's sound is off: the player is asked to
// switch the sound on first, and the engine starts only if they agree.
#pragma once

#include "engine/runtime/delegate.h"

class CarGarage;
class MusicController;
class Object;
class UIManager;

// Calls `start` at once where the sound is on; otherwise asks, on `ui`'s alert, to switch it
// on, and on yes switches it on and calls `start` (while `owner` lives). Without an alert
// nothing happens.
void StartEngineWithSound(UIManager* ui, Object* owner, Callback<> start);

// The preview's engine runs with the garage's engine sound while the music is muted, and stops
// with its effects, giving the music back. The music controller may be null.
void StartPreviewEngine(CarGarage& car, MusicController* music);
void StopPreviewEngine(CarGarage& car, MusicController* music);
