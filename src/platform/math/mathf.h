#pragma once

#include <algorithm>
#include <cstdint>

namespace fennec::Mathf {

inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// t is clamped to 0..1.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Moves current toward target by at most maxDelta, never overshooting.
float MoveTowards(float current, float target, float maxDelta);

// Critically damped spring toward target. velocity is carried between calls by the
// caller; smoothTime is roughly the time to reach the target (seconds), deltaTime the
// frame's time. Never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);

// Smooth gradient noise over the plane, in 0..1 (0.5 at whole-number points).
float PerlinNoise(float x, float y);

// Nearest whole number, halves to the even neighbour, computed in single precision
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). The hero's numbers are rounded this way.
float RoundToEven(float v);
inline int RoundToEvenInt(float v) { return static_cast<int>(RoundToEven(v)); }

// Single-precision power, as the game's difficulty curves compute it.
float Pow(float base, float exponent);

bool Approximately(float a, float b);

}  // namespace fennec::Mathf
