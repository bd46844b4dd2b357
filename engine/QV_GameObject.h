#pragma once
// A scene object: name, tag, active flag, a transform (always its first component), further
// components in the order they were added, and ordered children (through its transform).
// Objects are made, cloned and destroyed by their scene (QV_Scene), which owns them.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Transform.h"

class QV_GameObject final : public QV_EngineObject {
 public:
  std::string name;
  std::string tag = "Untagged";
  // 0..31 (QV_Layers in QV_Physics.h); an object on another value is in no layer mask.
  int layer = 0;

  QV_GameObject(const QV_GameObject&) = delete;
  QV_GameObject& operator=(const QV_GameObject&) = delete;
  ~QV_GameObject() override;

  QV_Scene* GetScene() const { return scene_; }
  QV_Transform* GetTransform() const;
  // Part of a template: never awake, never updated, not found by scene searches.
  bool IsTemplate() const { return template_; }
  // Destroyed, or being destroyed right now.
  bool IsDestroyed() const { return destroying_; }

  bool IsActiveSelf() const { return active_; }
  // Active itself and every parent up to the top.
  bool IsActiveInHierarchy() const;
  // Runs the wake, enable and disable hooks of the objects whose hierarchy state changed.
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  // Adds a component; on an active scene object it wakes (and is enabled) at once.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  QV_Component* AddComponent(std::unique_ptr<QV_Component> c);

  // The first component that is a T, or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its children depth first in order. Without `include_inactive` only
  // objects active in the hierarchy are searched (templates: active along the template's own tree).
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    T* found = nullptr;
    if (!include_inactive && !IsActiveInHierarchy()) return nullptr;
    VisitTree(include_inactive, [&](const QV_GameObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> out;
    if (!include_inactive && !IsActiveInHierarchy()) return out;
    VisitTree(include_inactive, [&](const QV_GameObject& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  const std::vector<std::unique_ptr<QV_Component>>& Components() const { return components_; }

  // Calls the registered method `method` on every component that has it, in order; no receiver
  // is required. An object that is not active in the hierarchy receives nothing. True when some
  // component received it.
  bool SendMessage(std::string_view method, const QV_CallArgs& args = {});
  bool SendMessage(std::string_view method, QV_CallArg arg) { return SendMessage(method, QV_CallArgs{std::move(arg)}); }

 private:
  friend class QV_Scene;
  friend class QV_Transform;
  QV_GameObject(QV_Scene* scene, std::string n, bool is_template);

  // Visits this object and its descendants depth first; `fn` returns false to stop.
  template <class Fn>
  bool VisitTree(bool include_inactive, Fn&& fn) const;

  QV_Scene* scene_;
  bool template_;
  bool active_ = true;
  bool destroying_ = false;
  bool keep_on_load_ = false;
  size_t store_index_ = 0;
  std::vector<std::unique_ptr<QV_Component>> components_;
};

template <class Fn>
bool QV_GameObject::VisitTree(bool include_inactive, Fn&& fn) const {
  if (!include_inactive && !active_) return true;
  if (!fn(*this)) return false;
  QV_Transform* tr = GetTransform();
  for (size_t i = 0; i < tr->ChildCount(); ++i)
    if (!tr->GetChild(i)->GetGameObject()->VisitTree(include_inactive, fn)) return false;
  return true;
}

template <class T>
T* QV_Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}
