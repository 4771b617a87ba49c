#pragma once
// The layers the game's scenes use beside the engine's own, named once at start.

namespace RenderLayers {
inline constexpr int kRoad = 8;
inline constexpr int kRaceReflection = 9;
inline constexpr int kReflectionRenderOnly = 10;
inline constexpr int kReflectionNoCull = 11;
inline constexpr int kGarageEnvironmentWater = 12;
inline constexpr int kScenery = 13;  // near scenery along a track, culled by distance
inline constexpr int kCar = 14;
inline constexpr int kPlayerCar = 15;    // the player's car in a race
inline constexpr int kOpponentCar = 16;  // the opponent's car in a race
// The race cars' cheaper models, drawn by a wet road's reflection only.
inline constexpr int kReflectionCar = 17;

// Names the layers above ("Road", "RaceReflection" ...); calling it again changes nothing.
void DefineAll();

// Whether a wet road's reflection draws the race cars' cheaper models in place of the cars
// (from High up; Medium keeps the cars themselves).
bool ReflectionDrawsCheapCars();
}  // namespace RenderLayers
