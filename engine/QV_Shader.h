#pragma once
// Shaders by name: the ones the app package ships and any a scene registers. Materials hold a
// shader's name (QV_Material::shader); a lookup tells whether such a shader exists.
#include <string>
#include <string_view>

class QV_Shader {
 public:
  // The shader of that name, or "" when there is none.
  static std::string Find(std::string_view name);
  static void Register(std::string name);
};
