/*
 * Gives access to a material's values by shader property name. The two known colours map to fixed
 * members, while floats live in a list of name and value pairs that grows on demand. Both records
 * are registered by field.
 */
#include "platform/render/material.h"

#include "platform/reflection/reflect.h"

namespace fennec {

void Material::SetColor(std::string_view property, const Color& value) {
  if (property == "_Color")
    color = value;
  else if (property == "_EmissionColor")
    emissionColor = value;
}

Color Material::GetColor(std::string_view property) const {
  if (property == "_Color") return color;
  if (property == "_EmissionColor") return emissionColor;
  return Color::Black();
}

void Material::SetFloat(std::string_view property, float value) {
  // A linear search that overwrites the first match, so repeated sets of one name never add a
  // second entry.
  for (MaterialFloat& f : floats) {
    if (f.name == property) {
      f.value = value;
      return;
    }
  }
  // The name is copied into an owned string, because the view may not outlive the call.
  floats.push_back({std::string(property), value});
}

float Material::GetFloat(std::string_view property) const {
  for (const MaterialFloat& f : floats) {
    if (f.name == property) return f.value;
  }
  return 0;
}

namespace {

const bool kFloatRegistered = RegisterRecord<MaterialFloat>("MaterialFloat", [](auto& t) {
  t.Field("name", &MaterialFloat::name);
  t.Field("value", &MaterialFloat::value);
});

const bool kRegistered = RegisterRecord<Material>("Material", [](auto& t) {
  t.Field("color", &Material::color);
  t.Field("emissionColor", &Material::emissionColor);
  t.Field("mainTexture", &Material::mainTexture);
  t.Field("floats", &Material::floats);
});

}  // namespace
}  // namespace fennec
