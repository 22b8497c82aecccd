#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector.h"

namespace fennec {

// A named number of a material beyond its colours and texture ("_Shininess").
struct MaterialFloat {
  std::string name;
  float value = 0;
  bool operator==(const MaterialFloat&) const = default;
};

// How a renderer's surface is drawn. Each renderer owns its own, so changing one tints
// only that renderer.
struct Material {
  Color color = Color::White();
  Color emissionColor = Color::Black();  // light the surface gives off by itself
  std::string mainTexture;               // a texture of the content by name; "": the default
  std::vector<MaterialFloat> floats;

  // By shader property name: "_Color" is `color`, "_EmissionColor" is `emissionColor`;
  // other names are ignored on set and read as black.
  void SetColor(std::string_view property, const Color& value);
  Color GetColor(std::string_view property) const;
  // Any name; an unset one reads as 0. Setting a new name adds it.
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;

  bool operator==(const Material&) const = default;
};

}  // namespace fennec
