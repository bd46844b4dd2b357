/*
 * Holds an object's components and active flag and passes messages to the components. Activity is
 * worked out on demand by walking up the parents; changes on non-template objects are handed to
 * the scene to refresh.
 */
#include "engine/QV_GameObject.h"

#include "engine/QV_Log.h"
#include "engine/QV_Scene.h"

QV_GameObject::QV_GameObject(QV_Scene* scene, std::string n, bool is_template)
    : name(std::move(n)), scene_(scene), template_(is_template) {}

QV_GameObject::~QV_GameObject() = default;

// The cast relies on the transform being in slot 0.
QV_Transform* QV_GameObject::GetTransform() const { return static_cast<QV_Transform*>(components_[0].get()); }

bool QV_GameObject::IsActiveInHierarchy() const {
  if (destroying_) return false;
  for (const QV_Transform* t = GetTransform(); t; t = t->Parent())
    if (!t->GetGameObject()->active_) return false;
  return true;
}

void QV_GameObject::SetActive(bool active) {
  if (destroying_ || active_ == active) return;
  active_ = active;
  if (!template_) scene_->RefreshTree(this);
}

QV_Component* QV_GameObject::AddComponent(std::unique_ptr<QV_Component> c) {
  if (!c) return nullptr;
  if (dynamic_cast<QV_Transform*>(c.get())) {
    QV_Log::Error("AddComponent : an object has one transform : " + name);
    // The transform passed in is destroyed on return; the caller gets the existing one.
    return GetTransform();
  }
  c->owner_ = this;
  QV_Component* raw = c.get();
  components_.push_back(std::move(c));
  // Comes after the owner is set and the component stored, since hooks that run at once may use
  // both.
  if (!template_) scene_->Refresh(raw);
  return raw;
}

bool QV_GameObject::SendMessage(std::string_view method, const QV_CallArgs& args) {
  // Activity is checked only once: a receiver that deactivates the object does not stop the loop,
  // but destroying it does.
  if (!IsActiveInHierarchy()) return false;
  bool received = false;
  // By index: a receiver may add components.
  for (size_t i = 0; i < components_.size() && !destroying_; ++i) {
    QV_Component* c = components_[i].get();
    if (const QV_CallFn* fn = c->GetCallTable().Find(method)) {
      (*fn)(*c, args);
      received = true;
    }
  }
  return received;
}
