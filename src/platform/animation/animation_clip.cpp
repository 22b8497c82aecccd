/*
 * Samples keyed curves at a given time and registers the clip records for reflection. Vector
 * curves blend linearly between neighbouring keys, while flag curves hold each value until the
 * next key. The lookups bisect the keys, so SortKeys must have run on a clip before its curves are
 * sampled.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>

#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

// The first key after `time`: the keys before it are at or before `time`.
template <class Key>
size_t After(std::span<const Key> keys, float time) {
  // For keys at 0, 1 and 2, a time of -0.5 gives 0, a time of 1 gives 2, and a time of 2 gives 3,
  // the size, meaning that no key follows.
  const auto it =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  return static_cast<size_t>(it - keys.begin());
}

template <class Key>
void Sort(std::vector<Key>& keys) {
  auto earlier = [](const Key& a, const Key& b) { return a.time < b.time; };
  // The stable sort keeps keys of equal time in their listed order. The last of them then counts
  // from that time on, which lets a curve jump.
  if (!std::is_sorted(keys.begin(), keys.end(), earlier)) std::stable_sort(keys.begin(), keys.end(), earlier);
}

}  // namespace

Vector3 SampleCurve(std::span<const VectorKey> keys, float time) {
  if (keys.empty()) return {};
  const size_t next = After(keys, time);
  // Outside the keys the curve holds its first or last value instead of extrapolating.
  if (next == 0) return keys.front().value;
  if (next == keys.size()) return keys.back().value;
  const VectorKey& a = keys[next - 1];
  const VectorKey& b = keys[next];
  // With the value 0 at time 1 and 10 at time 3, a time of 1.5 gives 0.25 along and so 2.5.
  const float along = (time - a.time) / (b.time - a.time);  // b is later: no division by 0
  return a.value + (b.value - a.value) * along;
}

Vector3 CurveSlope(std::span<const VectorKey> keys, float time) {
  const size_t next = After(keys, time);
  if (next == 0 || next == keys.size()) return {};
  const VectorKey& a = keys[next - 1];
  const VectorKey& b = keys[next];
  // Change per second, constant between two keys: from 0 at time 1 to 10 at time 3 it is 5.
  return (b.value - a.value) * (1 / (b.time - a.time));
}

bool SampleCurve(std::span<const BoolKey> keys, float time) {
  if (keys.empty()) return false;
  const size_t next = After(keys, time);
  // With false at 0 and true at 1, a time of 0.9 gives false and 1 gives true. A time before the
  // first key takes that key's value.
  return keys[next == 0 ? 0 : next - 1].value;
}

void SortKeys(AnimationClip& clip) {
  for (ClipCurves& c : clip.curves) {
    Sort(c.localPosition);
    Sort(c.localRotation);
    Sort(c.localScale);
    Sort(c.active);
  }
}

namespace {

// Runs during static initialization. The && chain registers the records in the order written, and
// a registration that returned false would skip those after it.
const bool kRegistered = RegisterRecord<VectorKey>("VectorKey",
                                                   [](auto& t) {
                                                     t.Field("time", &VectorKey::time);
                                                     t.Field("value", &VectorKey::value);
                                                   }) &&
                         RegisterRecord<BoolKey>("BoolKey",
                                                 [](auto& t) {
                                                   t.Field("time", &BoolKey::time);
                                                   t.Field("value", &BoolKey::value);
                                                 }) &&
                         RegisterRecord<ClipCurves>("ClipCurves",
                                                    [](auto& t) {
                                                      t.Field("path", &ClipCurves::path);
                                                      t.Field("localPosition", &ClipCurves::localPosition);
                                                      t.Field("localRotation", &ClipCurves::localRotation);
                                                      t.Field("localScale", &ClipCurves::localScale);
                                                      t.Field("active", &ClipCurves::active);
                                                    }) &&
                         RegisterRecord<AnimationClip>("AnimationClip", [](auto& t) {
                           t.Field("name", &AnimationClip::name);
                           t.Field("length", &AnimationClip::length);
                           t.Field("loop", &AnimationClip::loop);
                           t.Field("curves", &AnimationClip::curves);
                         });

}  // namespace
}  // namespace fennec
