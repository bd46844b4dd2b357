/*
 * Looks up named shader values, keeps created materials in one process-wide list, and gives
 * renderers private copies of materials on demand. A renderer's slots hold only handles; the
 * materials they name may be owned by that list or by the renderer's own_. Reading through
 * sharedMaterial() leaves a slot as it is, while material() and materials() go through OwnAt,
 * which may replace the slot's handle. Nothing here takes a lock.
 */
#include "engine/QV_Render.h"

#include <algorithm>

namespace {

// Materials made by QV_Material::Create. Never destroyed: engine objects in statics may outlive
// any ordinary static.
std::vector<std::unique_ptr<QV_Material>>& store() {
  static auto* s = new std::vector<std::unique_ptr<QV_Material>>;
  return *s;
}

template <class M>
auto Find(const M& m, std::string_view name, typename M::mapped_type none) {
  // The maps compare with std::less<>, so a string_view is looked up without building a
  // std::string. The result is a copy, not a reference into the map.
  auto it = m.find(name);
  return it == m.end() ? none : it->second;
}

}  // namespace

bool QV_ShaderValues::HasProperty(std::string_view name) const {
  return HasColor(name) || HasFloat(name) || HasVector(name) || HasTexture(name);
}

QV_Color QV_ShaderValues::GetColor(std::string_view name) const { return Find(colors_, name, QV_Color(0, 0, 0, 0)); }
float QV_ShaderValues::GetFloat(std::string_view name) const { return Find(floats_, name, 0.0f); }
QV_Vec4 QV_ShaderValues::GetVector(std::string_view name) const { return Find(vectors_, name, QV_Vec4()); }
QV_Texture QV_ShaderValues::GetTexture(std::string_view name) const { return Find(textures_, name, QV_Texture()); }

void QV_ShaderValues::Clear() {
  colors_.clear();
  floats_.clear();
  vectors_.clear();
  textures_.clear();
}

void QV_Material::SetTextureOffset(std::string_view n, QV_Vec2 offset) {
  auto it = offsets_.find(n);
  if (it == offsets_.end())
    offsets_.emplace(std::string(n), offset);
  else
    it->second = offset;
}

QV_Vec2 QV_Material::GetTextureOffset(std::string_view n) const { return Find(offsets_, n, QV_Vec2()); }

QV_Material* QV_Material::Create(std::string n, std::string shader_name) {
  store().push_back(std::make_unique<QV_Material>(std::move(n), std::move(shader_name)));
  return store().back().get();
}

// The list holds pointers, so its growth moves no material: src may itself be in the list.
QV_Material* QV_Material::Create(const QV_Material& src) {
  store().push_back(std::make_unique<QV_Material>(src));
  return store().back().get();
}

void QV_Material::Destroy(QV_Material* m) {
  std::erase_if(store(), [m](const std::unique_ptr<QV_Material>& p) { return p.get() == m; });
}

// The copied slots at first name the original's materials. Each owned one is then duplicated and
// the slots with its id are redirected: slots {A, B}, with only B owned, become {A, copy of B}.
QV_Renderer::QV_Renderer(const QV_Renderer& o) : QV_Component(o), slots_(o.slots_), block_(o.block_) {
  own_.reserve(o.own_.size());
  for (const auto& mine : o.own_) {
    own_.push_back(std::make_unique<QV_Material>(*mine));
    const QV_Material& copy = *own_.back();
    for (auto& s : slots_)
      if (s.Id() == mine->Id()) s = QV_Handle<QV_Material>(own_.back().get());
    // Other parts of a cloned tree that held the original's copy follow to this one.
    if (QV_CloneMap* map = QV_CloneMap::Active()) map->Add(*mine, copy);
  }
}

QV_Renderer::~QV_Renderer() = default;

QV_Material* QV_Renderer::sharedMaterial() const { return slots_.empty() ? nullptr : slots_[0].Get(); }

void QV_Renderer::SetSharedMaterial(QV_Material* m) {
  if (slots_.empty())
    slots_.emplace_back(m);
  else
    slots_[0] = m;
}

std::vector<QV_Material*> QV_Renderer::sharedMaterials() const {
  std::vector<QV_Material*> out;
  out.reserve(slots_.size());
  for (const auto& s : slots_) out.push_back(s.Get());
  return out;
}

void QV_Renderer::SetSharedMaterials(const std::vector<QV_Material*>& mats) {
  // own_ is not touched, so copies that drop out of the slots stay alive until the renderer goes.
  slots_.assign(mats.begin(), mats.end());
}

bool QV_Renderer::HasOwnMaterial(size_t i) const {
  if (i >= slots_.size()) return false;
  const QV_ObjectId id = slots_[i].Id();
  return id.gen != 0 && std::any_of(own_.begin(), own_.end(), [&](const auto& m) { return m->Id() == id; });
}

// Callers must pass i below slots_.size(), as the slot is read unchecked.
QV_Material* QV_Renderer::OwnAt(size_t i) {
  QV_Material* m = slots_[i].Get();
  if (!m || HasOwnMaterial(i)) return m;
  // Copies made earlier stay while the renderer lives: others may hold them.
  own_.push_back(std::make_unique<QV_Material>(*m));
  QV_Material* copy = own_.back().get();
  copy->name = m->name + " (Instance)";
  slots_[i] = copy;
  return copy;
}

QV_Material* QV_Renderer::material() { return slots_.empty() ? nullptr : OwnAt(0); }

std::vector<QV_Material*> QV_Renderer::materials() {
  std::vector<QV_Material*> out;
  out.reserve(slots_.size());
  // Slots are handled one by one, so two slots sharing an unowned material A end up with two
  // separate copies.
  for (size_t i = 0; i < slots_.size(); ++i) out.push_back(OwnAt(i));
  return out;
}
