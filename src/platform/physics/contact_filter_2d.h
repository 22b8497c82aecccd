#pragma once

#include "platform/reflection/value_type.h"

namespace fennec {

// Which colliders a query (or a collider overlap test) may report.
struct ContactFilter2D {
  // Every layer but 2, "Ignore Raycast", which is what that layer is for.
  static constexpr LayerMask kDefaultLayers{~(1u << 2)};
  static constexpr LayerMask kAllLayers{~0u};

  LayerMask layerMask = kDefaultLayers;  // the colliders' objects' layers
  bool useTriggers = true;               // whether trigger colliders count
};

}  // namespace fennec
