#pragma once

// Synthesized car sounds. Engine loops are additive: harmonics of the crank cycle, strongest at
// the firing order's multiples, with a little unevenness between cylinders and a soft
// saturation; every loop holds a whole number of cycles, so it repeats without a click. The
// other sounds (starter, shifts, turbo, blow-off, tyres, nitro) are shaped noise and tones.
// Clips are made on first request and kept.

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/runtime/object.h"

namespace CarSounds {

inline constexpr int kRate = 44100;

// One engine loop of `cylinders` (0: an electric motor's whine) recorded at `rpm`.
Ptr<AudioClip> EngineLoop(int cylinders, float rpm);
Ptr<AudioClip> Starter(int cylinders);
Ptr<AudioClip> GearShift(int variant);
Ptr<AudioClip> GearShiftFx();
Ptr<AudioClip> TurboWhistle();
Ptr<AudioClip> BlowOff(int variant);
Ptr<AudioClip> TyreSqueal();
Ptr<AudioClip> NitroStart();
Ptr<AudioClip> NitroLoop();
Ptr<AudioClip> NitroStop();

// The rpm of the engine loops a car of that many cylinders uses, lowest first.
const float* LoopRpms(int cylinders, int* count);

}  // namespace CarSounds
