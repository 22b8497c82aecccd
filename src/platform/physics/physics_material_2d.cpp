/*
 * Reads friction and bounciness from JSON, gathering problems instead of stopping at the first,
 * and supplies the material's value type.
 */
#include "platform/physics/physics_material_2d.h"

#include <cmath>

#include "platform/content/named_content_type.h"

namespace fennec {

bool PhysicsMaterial2D::FromJson(const nlohmann::json& file, PhysicsMaterial2D& out,
                                 std::vector<std::string>& problems) {
  bool ok = true;
  // Friction has no top; a bounciness above 1 would make energy out of nothing.
  auto number = [&](const std::string& key, const nlohmann::json& v, double max, const char* range,
                    float& into) {
    // The type test comes first because get<double>() throws on a string or null.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > max) {
      problems.push_back("\"" + key + "\" must be a number " + range);
      ok = false;
      return;
    }
    into = v.get<float>();
  };
  // Valid keys are stored even when another fails: friction 0.2 with bounciness 2 sets friction,
  // keeps the old bounciness and returns false. Unknown keys add a problem but don't change the
  // result.
  for (const auto& [key, value] : file.items()) {
    if (key == "friction")
      number(key, value, 1e6, "0 or more", out.friction);
    else if (key == "bounciness")
      number(key, value, 1, "from 0 to 1", out.bounciness);
    else
      problems.push_back("unknown key \"" + key + "\"");
  }
  return ok;
}

const ValueType& ValueTypeFor<PhysicsMaterial2D>::Get() {
  // Built on the first call, then shared by later ones.
  static const NamedContentType<PhysicsMaterial2D> type("physics material", "physicsMaterials");
  return type;
}

}  // namespace fennec
