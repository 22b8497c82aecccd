#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace fennec {

// A key of a curve of vectors (positions, Euler angles, scales): the value at `time`,
// seconds into the clip. Between keys the value moves in a straight line.
struct VectorKey {
  float time = 0;
  Vector3 value;
};

// A key of an on/off curve: the value from `time` until the next key.
struct BoolKey {
  float time = 0;
  bool value = false;
};

// What a clip does to one object: the Animation's own (`path` "") or a descendant's, by
// the path of child names below it ("Arm/Spark"). Each curve is a list of keys in time
// order; an empty one leaves that part of the object alone.
struct ClipCurves {
  std::string path;
  std::vector<VectorKey> localPosition;
  std::vector<VectorKey> localRotation;  // Euler degrees, moved as numbers: 0 to 360 is a whole turn
  std::vector<VectorKey> localScale;
  std::vector<BoolKey> active;
};

// One clip of a simple clip animation, given in the level data.
struct AnimationClip {
  std::string name;
  float length = 1;  // seconds
  bool loop = false;
  std::vector<ClipCurves> curves;
};

// The value of the curve at `time`: the first key's before it, the last key's after the
// last, and in between the straight line between the keys on either side. At a time two
// keys share, the later one holds (a jump). Keys must be in time order; none gives 0.
Vector3 SampleCurve(std::span<const VectorKey> keys, float time);
// How fast the curve's value changes at `time`, per second, in the stretch that begins
// there: 0 before the first key and from the last one on.
Vector3 CurveSlope(std::span<const VectorKey> keys, float time);
// The value of the last key at or before `time`; the first key's before it.
bool SampleCurve(std::span<const BoolKey> keys, float time);
// Puts the keys of every curve of the clip in time order (keeping the order of keys that
// share a time), for level data that lists them out of order.
void SortKeys(AnimationClip& clip);

}  // namespace fennec
