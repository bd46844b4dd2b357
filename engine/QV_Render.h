#pragma once
// What renderers draw with: textures (app-package files held by name), materials (a shader name,
// a render queue and named shader values) and property blocks (values laid over a renderer's
// materials without changing them), and the renderers themselves as components.
//
// Materials are engine objects referred to by checked handles. A material is shared by every
// renderer that holds it: changing it changes what all of them draw. Reading a renderer's
// material() gives that renderer its own copy of the slot's material once (as engines do), which
// the renderer owns; later reads return the same copy. Materials made with QV_Material::Create
// are kept until QV_Material::Destroy. Nothing is drawn.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"

// A texture resource by name; the file it came from, when it is one of the app package.
struct QV_Texture {
  std::string name;  // empty: no texture
  std::string file;
  bool IsSet() const { return !name.empty(); }
  bool operator==(const QV_Texture&) const = default;
};

// Named shader values of four kinds. A name of one kind is independent of the same name of
// another kind; a value never set reads as zero (colours as (0,0,0,0), textures as none).
class QV_ShaderValues {
 public:
  bool HasProperty(std::string_view name) const;  // of any kind
  bool HasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }
  bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
  bool HasVector(std::string_view name) const { return vectors_.find(name) != vectors_.end(); }
  bool HasTexture(std::string_view name) const { return textures_.find(name) != textures_.end(); }

  void SetColor(std::string_view name, QV_Color c) { Put(colors_, name, c); }
  void SetFloat(std::string_view name, float v) { Put(floats_, name, v); }
  void SetVector(std::string_view name, QV_Vec4 v) { Put(vectors_, name, v); }
  void SetTexture(std::string_view name, const QV_Texture& t) { Put(textures_, name, t); }

  QV_Color GetColor(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  QV_Vec4 GetVector(std::string_view name) const;
  QV_Texture GetTexture(std::string_view name) const;

  bool isEmpty() const { return colors_.empty() && floats_.empty() && vectors_.empty() && textures_.empty(); }
  void Clear();

 private:
  template <class T>
  static void Put(std::map<std::string, T, std::less<>>& m, std::string_view name, const T& v) {
    auto it = m.find(name);
    if (it == m.end())
      m.emplace(std::string(name), v);
    else
      it->second = v;
  }

  std::map<std::string, QV_Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, QV_Vec4, std::less<>> vectors_;
  std::map<std::string, QV_Texture, std::less<>> textures_;
};

class QV_Material final : public QV_EngineObject, public QV_ShaderValues {
 public:
  std::string name;
  std::string shader;       // the shader's name
  int renderQueue = 2000;   // drawing order among materials (2000: opaque geometry)

  QV_Material() = default;
  explicit QV_Material(std::string n, std::string shader_name = {})
      : name(std::move(n)), shader(std::move(shader_name)) {}
  // A copy has the same values and an id of its own.
  QV_Material(const QV_Material&) = default;
  QV_Material& operator=(const QV_Material&) = default;

  // The offset of a texture property's coordinates (zero when never set).
  void SetTextureOffset(std::string_view name, QV_Vec2 offset);
  QV_Vec2 GetTextureOffset(std::string_view name) const;

  // A material kept by the engine until Destroy: a new one, or a copy of `src`.
  static QV_Material* Create(std::string name, std::string shader_name = {});
  static QV_Material* Create(const QV_Material& src);
  // Frees a material made by Create (handles to it then read nullptr); others are left alone.
  static void Destroy(QV_Material* m);

 private:
  std::map<std::string, QV_Vec2, std::less<>> offsets_;
};

// Values drawn in place of the materials' own, set on one renderer.
class QV_MaterialPropertyBlock : public QV_ShaderValues {};

// The base of every renderer: enabled (the component's flag), the material of each slot, and a
// property block. Concrete renderers below.
class QV_Renderer : public QV_Component {
 public:
  QV_Renderer() = default;
  // The copy shares the shared materials; each material this renderer owns is copied for it, and
  // handles elsewhere in a cloned tree that named the original's copy name the new one.
  QV_Renderer(const QV_Renderer& o);
  ~QV_Renderer() override;

  // The material of slot 0, or nullptr (none, or gone).
  QV_Material* sharedMaterial() const;
  // Slot 0 (made when there is none).
  void SetSharedMaterial(QV_Material* m);
  std::vector<QV_Material*> sharedMaterials() const;
  void SetSharedMaterials(const std::vector<QV_Material*>& mats);
  size_t MaterialCount() const { return slots_.size(); }

  // The renderer's own material of slot 0: the slot's material is copied (named "name
  // (Instance)") the first time, and the copy replaces it in the slot. nullptr for an empty slot.
  QV_Material* material();
  std::vector<QV_Material*> materials();
  // True when slot `i` holds a copy this renderer owns.
  bool HasOwnMaterial(size_t i = 0) const;

  void SetPropertyBlock(const QV_MaterialPropertyBlock& block) { block_ = block; }
  void GetPropertyBlock(QV_MaterialPropertyBlock& out) const { out = block_; }
  bool HasPropertyBlock() const { return !block_.isEmpty(); }

 private:
  QV_Material* OwnAt(size_t i);
  std::vector<QV_Handle<QV_Material>> slots_;
  std::vector<std::unique_ptr<QV_Material>> own_;
  QV_MaterialPropertyBlock block_;
};

class QV_MeshRenderer : public QV_Renderer {
 public:
  QV_CLONE(QV_MeshRenderer)
};

class QV_SkinnedMeshRenderer : public QV_Renderer {
 public:
  QV_CLONE(QV_SkinnedMeshRenderer)
};

// A 2D sprite: the sprite's name and the colour it is tinted with.
class QV_SpriteRenderer : public QV_Renderer {
 public:
  std::string sprite;
  QV_Color color;
  QV_CLONE(QV_SpriteRenderer)
};
