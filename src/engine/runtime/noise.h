#pragma once
// Smooth gradient noise over the plane, for motion that should wander without repeating.

// Two-dimensional gradient noise at (x, y), in 0..1 (0.5 on every whole-number point).
float PerlinNoise(float x, float y);
