#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/reflection/value_type.h"

namespace fennec {

// How a collider's surface meets another: content/physicsMaterials/NAME.json, named in
// level data by NAME, or the project's default (content/project.json, "physics").
//   { "friction": 0, "bounciness": 0 }
// Two touching shapes slide with the square root of the product of their frictions
// (so one shape of friction 0 slides on anything) and bounce with the larger of their
// bouncinesses.
struct PhysicsMaterial2D {
  static constexpr float kDefaultFriction = 0.4f;

  std::string name;                   // empty: the project's default, whatever the numbers say
  float friction = kDefaultFriction;  // 0 and up; 0 slides forever
  float bounciness = 0;               // 0 (stops dead) to 1 (bounces back at full speed)

  bool operator==(const PhysicsMaterial2D&) const = default;

  // Reads the numbers of a material file or of the project's default; false (with the
  // reasons) when one is missing from range. Keys left out keep `out`'s values.
  static bool FromJson(const nlohmann::json& file, PhysicsMaterial2D& out,
                       std::vector<std::string>& problems);
};

template <>
struct ValueTypeFor<PhysicsMaterial2D> {
  static const ValueType& Get();
};

}  // namespace fennec
