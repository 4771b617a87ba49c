#pragma once

// Synthesized car sounds. Engine loops are additive: harmonics of the crank cycle, strongest at
// the firing order's multiples, with a little unevenness between cylinders and a soft
// saturation; every loop holds a whole number of cycles, so it repeats without a click. The
// other sounds (starter, shifts, turbo, blow-off, tyres, nitro) are shaped noise and tones.
// Clips are made on first request and kept; their samples are made when they are first played,
// so a run without sound never makes them.

#include <string>
#include <string_view>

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

// What a drift car can hit. Each rings in its own way: metal in long inharmonic partials,
// concrete in a dull thud with grit, a tyre wall in a short rubbery bounce.
enum class ImpactSurface { Metal, Concrete, Tyres };
// An impact on a surface at a level (0 hard, 1 medium, 2 light); a few variants of each.
Ptr<AudioClip> Impact(ImpactSurface surface, int level, int variant);
// A knocked barrel rolling away: a hollow rumble with the clank of its rims.
Ptr<AudioClip> BarrelRolling();
// The clips above by name, as the resources serve them under "CarSounds/": "ImpactMetalHigh_0",
// "ImpactConcreteMedium_1", "ImpactTyresLow_2", "MetalBarrelRolling". Null for another name.
Ptr<AudioClip> Named(std::string_view name);

// The rpm of the engine loops a car of that many cylinders uses, lowest first.
const float* LoopRpms(int cylinders, int* count);

}  // namespace CarSounds
