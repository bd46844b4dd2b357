/*
 * Keeps the object trees of a scene, runs the life cycle hooks of their components and switches
 * between scenes built by code. store_ owns the objects, while the root lists and the transforms'
 * child lists hold plain pointers that give the hierarchy. NewObject makes an object and Link
 * places it; cloning fills in a whole tree first, and RefreshTree then runs the hooks. Destroyed
 * objects move from store_ to graveyard_, where their memory lasts until EndFrame. Hooks can call
 * back into the scene, so loops that run them work on copies, handles or indexes.
 */
#include "engine/QV_Scene.h"

#include <algorithm>
#include <typeinfo>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"

namespace {

QV_Scene* g_current = nullptr;

// Frame times are summed in floating point, so a destroy due at 1.0 still happens when the clock
// reads 0.9999999999.
constexpr double kTimeEps = 1e-9;

// The object and its descendants, parents first; subtrees already being destroyed are left out.
void CollectTree(QV_GameObject* o, std::vector<QV_GameObject*>& out) {
  // The starting object goes in unchecked; just its descendants are tested for being destroyed.
  out.push_back(o);
  QV_Transform* t = o->GetTransform();
  for (size_t i = 0; i < t->ChildCount(); ++i) {
    QV_GameObject* c = t->GetChild(i)->GetGameObject();
    if (!c->IsDestroyed()) CollectTree(c, out);
  }
}

// "a/b" gives {a, b}, and a trailing slash adds no part. The views point into the caller's text,
// which must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    size_t slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// The active object below `o` (o itself at depth 0) reached by parts[i..].
QV_GameObject* MatchPath(QV_GameObject* o, const std::vector<std::string_view>& parts, size_t i) {
  if (!o->IsActiveInHierarchy() || o->name != parts[i]) return nullptr;
  if (i + 1 == parts.size()) return o;
  QV_Transform* t = o->GetTransform();
  // When several children share a name, each is tried in order, so a first "a" without a "b" does
  // not hide a later "a" that has one.
  for (size_t k = 0; k < t->ChildCount(); ++k)
    if (QV_GameObject* f = MatchPath(t->GetChild(k)->GetGameObject(), parts, i + 1)) return f;
  return nullptr;
}

// Depth first over the active objects; `fn` returns true to stop.
template <class Fn>
bool VisitActive(QV_GameObject* o, Fn&& fn) {
  // An inactive object cuts off its whole subtree. Walks start at top objects, so the object's own
  // flag is enough: its ancestors have passed already.
  if (!o->IsActiveSelf() || o->IsDestroyed()) return false;
  if (fn(o)) return true;
  QV_Transform* t = o->GetTransform();
  for (size_t k = 0; k < t->ChildCount(); ++k)
    if (VisitActive(t->GetChild(k)->GetGameObject(), fn)) return true;
  return false;
}

}  // namespace

// Scenes form a stack through previous_; the destructor of the current one puts the scene before
// it back.
QV_Scene::QV_Scene() : previous_(g_current) { g_current = this; }

QV_Scene::~QV_Scene() {
  in_frame_ = false;
  // Teardown hooks may make objects; a few rounds settle that.
  for (int round = 0; round < 8 && (!roots_.empty() || !template_roots_.empty()); ++round) {
    // Loops over a copy, as DestroyImmediate removes entries from the list. A root that a hook has
    // already destroyed is still in graveyard_, so its pointer can be read.
    for (QV_GameObject* r : std::vector<QV_GameObject*>(roots_)) DestroyImmediate(r);
    for (QV_GameObject* r : std::vector<QV_GameObject*>(template_roots_)) DestroyImmediate(r);
  }
  graveyard_.clear();
  store_.clear();
  if (g_current == this) g_current = previous_;
}

QV_Scene* QV_Scene::Current() { return g_current; }

// The transform goes in as component 0, and the component loops that start at 1 rely on that. The
// object is owned at once but is in no hierarchy list until Link.
QV_GameObject* QV_Scene::NewObject(std::string name, bool is_template) {
  std::unique_ptr<QV_GameObject> o(new QV_GameObject(this, std::move(name), is_template));
  auto tr = std::make_unique<QV_Transform>();
  tr->owner_ = o.get();
  o->components_.push_back(std::move(tr));
  o->store_index_ = store_.size();
  store_.push_back(std::move(o));
  return store_.back().get();
}

// Appends as the last sibling without looking for an earlier link, so an object that is already
// placed must go through Unlink first.
void QV_Scene::Link(QV_GameObject* obj, QV_Transform* parent) {
  QV_Transform* t = obj->GetTransform();
  t->parent_ = parent;
  if (parent)
    parent->children_.push_back(t);
  else
    (obj->template_ ? template_roots_ : roots_).push_back(obj);
}

// parent_ decides which list holds the object, so this must run before the parent changes.
// Erasing, rather than swapping with the last, keeps the sibling order that searches follow.
void QV_Scene::Unlink(QV_GameObject* obj) {
  QV_Transform* t = obj->GetTransform();
  auto drop = [](auto& list, auto* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
  };
  if (t->parent_)
    drop(t->parent_->children_, t);
  else
    drop(obj->template_ ? template_roots_ : roots_, obj);
  t->parent_ = nullptr;
}

QV_GameObject* QV_Scene::CreateObject(std::string name, QV_GameObject* parent) {
  if (parent && parent->destroying_) {
    QV_Log::Error("CreateObject : the parent is destroyed : " + name);
    return nullptr;
  }
  QV_GameObject* o = NewObject(std::move(name), parent && parent->template_);
  Link(o, parent ? parent->GetTransform() : nullptr);
  return o;
}

QV_GameObject* QV_Scene::CreateTemplate(std::string_view path) {
  if (QV_GameObject* existing = FindTemplate(path)) {
    QV_Log::Warning("CreateTemplate : already registered : " + std::string(path));
    return existing;
  }
  size_t slash = path.rfind('/');
  // "Effect/Fire" names the object "Fire", while the whole path stays the key.
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  QV_GameObject* o = NewObject(std::move(name), true);
  Link(o, nullptr);
  templates_.emplace(std::string(path), o);
  return o;
}

QV_GameObject* QV_Scene::FindTemplate(std::string_view path) const {
  auto it = templates_.find(path);
  return it == templates_.end() ? nullptr : it->second;
}

// Returns whether the object now has that parent. The checks come before the first change, so a
// refused move leaves the tree as it was; they stop cycles and moves between a template and the
// scene.
bool QV_Scene::SetParent(QV_Transform* t, QV_Transform* parent, bool world_stays) {
  QV_GameObject* o = t->GetGameObject();
  if (o->destroying_) return false;
  if (parent == t->parent_) return true;
  if (parent) {
    QV_GameObject* p = parent->GetGameObject();
    if (p->destroying_ || parent->IsChildOf(t) || p->template_ != o->template_) {
      QV_Log::Error("SetParent : refused : " + o->name + " under " + p->name);
      return false;
    }
  } else if (o->template_) {
    QV_Log::Error("SetParent : a template part stays in its template : " + o->name);
    return false;
  }
  // World placement depends on the parent chain, so it is read before the link changes.
  QV_Vec3 pos = t->Position();
  QV_Quat rot = t->Rotation();
  QV_Vec3 scale = t->LossyScale();
  Unlink(o);
  Link(o, parent);
  if (world_stays) {
    t->SetPosition(pos);
    t->SetRotation(rot);
    QV_Vec3 ps = parent ? parent->LossyScale() : QV_Vec3::One();
    // A world scale of 6 under a parent scale of 2 gives a local 3. An axis where the parent is 0
    // cannot be divided and takes the world value.
    t->local_scale_ = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                       ps.z != 0 ? scale.z / ps.z : scale.z};
  }
  // The new parent may be active where the old one was not, or the reverse, so the hooks are
  // brought up to date.
  if (!o->template_) RefreshTree(o);
  return true;
}

// Copies a subtree depth first and records each original with its copy in `map`. The returned top
// is not linked, and no wake or enable hooks run here, as the copy is not complete yet.
QV_GameObject* QV_Scene::CloneTree(const QV_GameObject& src, bool is_template, QV_CloneMap& map) {
  QV_GameObject* o = NewObject(src.name, is_template);
  o->tag = src.tag;
  o->layer = src.layer;
  o->active_ = src.active_;
  QV_Transform* st = src.GetTransform();
  QV_Transform* dt = o->GetTransform();
  dt->local_pos_ = st->local_pos_;
  dt->local_rot_ = st->local_rot_;
  dt->local_scale_ = st->local_scale_;
  map.Add(src, *o);
  map.Add(*st, *dt);
  // Component 0 is the transform, which NewObject made and the lines above filled in.
  for (size_t i = 1; i < src.components_.size(); ++i) {
    const QV_Component& sc = *src.components_[i];
    std::unique_ptr<QV_Component> c = sc.Clone();
    const QV_Component* made = c.get();
    if (!made || typeid(*made) != typeid(sc)) {
      // A class without its own Clone would be copied as its base.
      QV_Log::Error(std::string("Instantiate : component does not copy itself (QV_CLONE) : ") + typeid(sc).name());
      continue;
    }
    c->owner_ = o;
    map.Add(sc, *c);
    o->components_.push_back(std::move(c));
  }
  for (QV_Transform* child : st->children_) {
    if (child->GetGameObject()->destroying_) continue;
    Link(CloneTree(*child->GetGameObject(), is_template, map), dt);
  }
  return o;
}

// The common path of the Instantiate overloads; a null position or rotation leaves that part as
// the copy has it.
QV_GameObject* QV_Scene::InstantiateAt(const QV_GameObject* original, QV_Transform* parent, bool world_stays,
                                       const QV_Vec3* position, const QV_Quat* rotation) {
  if (!original || original->destroying_) {
    QV_Log::Error("Instantiate : no original");
    return nullptr;
  }
  if (parent && parent->GetGameObject()->destroying_) {
    QV_Log::Error("Instantiate : the parent is destroyed : " + original->name);
    return nullptr;
  }
  bool is_template = parent && parent->GetGameObject()->template_;
  QV_GameObject* copy;
  {
    QV_CloneMap map;
    copy = CloneTree(*original, is_template, map);
    // Runs once the whole tree is copied, so each pair is known. The map is gone before the first
    // hook of the copy runs.
    map.Apply();
  }
  copy->name = original->name + "(Clone)";
  QV_Transform* src = original->GetTransform();
  QV_Transform* dst = copy->GetTransform();
  // Linked after cloning, so a copy placed under its own original is not picked up and cloned
  // again.
  Link(copy, parent);
  // Position and rotation are taken over in world terms; the scale stays the original's local one.
  if (!parent || world_stays) {
    dst->SetPosition(src->Position());
    dst->SetRotation(src->Rotation());
  }
  // Placed before its hooks see it.
  if (position) dst->SetPosition(*position);
  if (rotation) dst->SetRotation(*rotation);
  if (!is_template) RefreshTree(copy);
  return copy;
}

QV_GameObject* QV_Scene::Instantiate(const QV_GameObject* original, QV_Transform* parent, bool world_stays) {
  return InstantiateAt(original, parent, world_stays, nullptr, nullptr);
}

QV_GameObject* QV_Scene::Instantiate(const QV_GameObject* original, QV_Vec3 position, const QV_Quat& rotation,
                                     QV_Transform* parent) {
  return InstantiateAt(original, parent, false, &position, &rotation);
}

QV_GameObject* QV_Scene::Instantiate(std::string_view path, QV_Transform* parent) {
  QV_GameObject* t = FindTemplate(path);
  if (!t) {
    QV_Log::Error("Instantiate : no template : " + std::string(path));
    return nullptr;
  }
  return Instantiate(t, parent);
}

void QV_Scene::Destroy(QV_GameObject* obj, double delay) {
  if (!obj || obj->destroying_) return;
  // The due time is absolute: a delay of 2 at time 10 is due at 12. Repeated calls add more
  // entries, and those left over do nothing once the object is gone.
  pending_destroy_.push_back({obj, now_ + (delay > 0 ? delay : 0)});
}

void QV_Scene::DestroyImmediate(QV_GameObject* obj) {
  if (!obj || obj->destroying_) return;
  std::vector<QV_GameObject*> tree;
  CollectTree(obj, tree);
  // The whole subtree is marked before the first hook. A nested destroy of a part then returns at
  // once, and objects can be neither created in it nor moved in or out, so `tree` stays complete.
  for (QV_GameObject* o : tree) o->destroying_ = true;
  // Hooks first, while every object is still in place; by index, as hooks may add components.
  for (QV_GameObject* o : tree)
    for (size_t i = 1; i < o->components_.size(); ++i) {
      QV_Component* c = o->components_[i].get();
      if (c->live_) {
        // Cleared before the call, so a hook that comes back here cannot run OnDisable twice.
        c->live_ = false;
        c->OnDisable();
      }
    }
  for (QV_GameObject* o : tree)
    for (size_t i = 1; i < o->components_.size(); ++i) {
      QV_Component* c = o->components_[i].get();
      // A component that never woke gets no OnDestroy.
      if (c->awake_) c->OnDestroy();
    }
  // Only the top is cut off; links inside the subtree remain until its memory is freed.
  Unlink(obj);
  if (obj->template_)
    for (auto it = templates_.begin(); it != templates_.end(); ++it)
      if (it->second == obj) {
        templates_.erase(it);
        break;
      }
  for (QV_GameObject* o : tree) {
    for (auto& c : o->components_) c->Unregister();
    o->Unregister();
    size_t i = o->store_index_;
    std::unique_ptr<QV_GameObject> owned = std::move(store_[i]);
    // Removes in constant time by moving the last object into the gap: with 5 objects and i = 1,
    // the one at 4 moves to 1 and its index is updated. The last object itself needs no move.
    if (i + 1 != store_.size()) {
      store_[i] = std::move(store_.back());
      store_[i]->store_index_ = i;
    }
    store_.pop_back();
    graveyard_.push_back(std::move(owned));
  }
}

void QV_Scene::DontDestroyOnLoad(QV_GameObject* obj) {
  if (!obj || obj->template_) return;
  // The flag goes on the top object because DoLoadScene looks at nothing below it. A child later
  // moved elsewhere does not take it along.
  obj->GetTransform()->Root()->GetGameObject()->keep_on_load_ = true;
}

QV_GameObject* QV_Scene::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  bool from_top = path.front() == '/';
  if (from_top) path.remove_prefix(1);
  std::vector<std::string_view> parts = SplitPath(path);
  if (parts.empty()) return nullptr;
  QV_GameObject* found = nullptr;
  for (QV_GameObject* r : roots_) {
    if (from_top) {
      if ((found = MatchPath(r, parts, 0))) return found;
      continue;
    }
    // Without a leading slash, each active object is tried as the start of the path.
    if (VisitActive(r, [&](QV_GameObject* o) { return (found = MatchPath(o, parts, 0)) != nullptr; })) return found;
  }
  return nullptr;
}

QV_GameObject* QV_Scene::FindWithTag(std::string_view tag) const {
  QV_GameObject* found = nullptr;
  for (QV_GameObject* r : roots_)
    if (VisitActive(r, [&](QV_GameObject* o) { return o->tag == tag ? (found = o, true) : false; })) return found;
  return nullptr;
}

std::vector<QV_GameObject*> QV_Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<QV_GameObject*> out;
  for (QV_GameObject* r : roots_)
    VisitActive(r, [&](QV_GameObject* o) {
      if (o->tag == tag) out.push_back(o);
      return false;
    });
  return out;
}

// Compares what the component should be with what it is and runs just the hooks for the
// difference, so repeated calls are harmless. Components of templates are left asleep.
void QV_Scene::Refresh(QV_Component* c) {
  QV_GameObject* o = c->owner_;
  if (!o || o->template_ || o->destroying_ || !c->IsAlive()) return;
  bool active = o->IsActiveInHierarchy();
  if (active && !c->awake_) {
    // Set before the call, so Awake runs once even if it leads back here. It needs an active
    // object but not an enabled component.
    c->awake_ = true;
    c->Awake();
    // Awake may have destroyed or deactivated its own object, so both are read again.
    if (o->destroying_) return;
    active = o->IsActiveInHierarchy();
  }
  bool want = active && c->enabled_ && c->awake_;
  if (want != c->live_) {
    c->live_ = want;
    if (want) {
      if (!c->started_ && !c->start_queued_) {
        // Keeps a component that is switched off and on again before its Start from being queued
        // twice.
        c->start_queued_ = true;
        start_queue_.push_back(c);
      }
      c->OnEnable();
    } else {
      c->OnDisable();
    }
  }
  // Routines end when their object leaves the active hierarchy (not when only disabled).
  if (!o->IsActiveInHierarchy() && loop_) loop_->StopRoutinesOf(c);
}

void QV_Scene::RefreshTree(QV_GameObject* obj) {
  std::vector<QV_GameObject*> tree;
  CollectTree(obj, tree);
  // A hook may destroy objects later in the list; their handles then read nullptr and they are
  // skipped. The component count is read anew on each step, as hooks may add some.
  std::vector<QV_Handle<QV_GameObject>> handles(tree.begin(), tree.end());
  for (auto& h : handles) {
    QV_GameObject* o = h.Get();
    if (!o || o->destroying_) continue;
    for (size_t i = 1; i < o->components_.size() && !o->destroying_; ++i) Refresh(o->components_[i].get());
  }
}

void QV_Scene::RunPendingStarts() {
  while (!start_queue_.empty()) {
    std::vector<QV_Handle<QV_Component>> batch;
    // Start may enable further components. They land in the emptied queue, and the outer loop
    // starts them in this same call.
    batch.swap(start_queue_);
    for (auto& h : batch) {
      QV_Component* c = h.Get();
      if (!c) continue;
      c->start_queued_ = false;
      // A component disabled before its turn is dropped here; with start_queued_ cleared, the next
      // enable queues it again.
      if (c->started_ || !c->live_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

// Gives plain pointers, so a caller that runs hooks while going through them must keep the
// objects' memory until it is done.
void QV_Scene::CollectLive(std::vector<QV_Component*>& out) const {
  out.clear();
  for (QV_GameObject* r : roots_)
    VisitActive(r, [&](QV_GameObject* o) {
      for (size_t i = 1; i < o->components_.size(); ++i) {
        QV_Component* c = o->components_[i].get();
        if (c->live_ && c->started_) out.push_back(c);
      }
      return false;
    });
}

// Adds to `out` without clearing it, unlike CollectLive, and includes disabled components that
// have woken.
void QV_Scene::CollectAwake(std::vector<QV_Handle<QV_Component>>& out) const {
  for (QV_GameObject* r : roots_)
    VisitActive(r, [&](QV_GameObject* o) {
      for (size_t i = 1; i < o->components_.size(); ++i)
        if (o->components_[i]->awake_) out.emplace_back(o->components_[i].get());
      return false;
    });
}

void QV_Scene::RegisterScene(std::string name, std::function<void(QV_Scene&)> build) {
  // Registering a name again replaces its builder.
  builders_[std::move(name)] = std::move(build);
}

void QV_Scene::LoadScene(std::string name) {
  if (!builders_.contains(name)) {
    QV_Log::Error("LoadScene : no scene named " + name);
    return;
  }
  // During a frame the switch waits for EndFrame, and a later request in that frame replaces an
  // earlier one.
  if (in_frame_)
    load_request_ = std::move(name);
  else
    DoLoadScene(name);
}

std::shared_ptr<const QV_AsyncOperation> QV_Scene::LoadSceneAsync(std::string name) {
  if (!builders_.contains(name)) {
    QV_Log::Error("LoadSceneAsync : no scene named " + name);
    return nullptr;
  }
  async_loads_.push_back({std::move(name), 0, std::make_shared<QV_AsyncOperation>()});
  return async_loads_.back().op;
}

// With kAsyncLoadFrames at 3, the progress reads 0.3, 0.6 and 0.9 after three calls, and the
// fourth asks for the switch. If several loads finish in one call, the last one sets the request.
void QV_Scene::StepAsyncLoads() {
  for (size_t i = 0; i < async_loads_.size();) {
    AsyncLoad& a = async_loads_[i];
    if (a.frames < kAsyncLoadFrames) {
      ++a.frames;
      // The share first, so the last loading frame reports exactly 0.9.
      a.op->progress = 0.9f * (static_cast<float>(a.frames) / static_cast<float>(kAsyncLoadFrames));
      ++i;
      continue;
    }
    // Loaded: the switch below, as for LoadScene.
    load_request_ = a.name;
    a.op->progress = 1;
    a.op->isDone = true;
    // `a` is invalid after this, and i stays put because the next entry has moved into its place.
    // The caller's share keeps the operation alive.
    async_loads_.erase(async_loads_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void QV_Scene::DoLoadScene(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) return;
  for (QV_GameObject* r : std::vector<QV_GameObject*>(roots_))
    if (!r->keep_on_load_) DestroyImmediate(r);
  // Set before the builder runs, so the builder already sees the new name.
  active_scene_ = name;
  auto build = it->second;  // the builder may register scenes
  build(*this);
}

// The order matters: StepAsyncLoads may set the request that is served right after it, and memory
// is freed last because the earlier steps can still destroy objects.
void QV_Scene::EndFrame() {
  for (size_t i = 0; i < pending_destroy_.size();) {
    if (pending_destroy_[i].due <= now_ + kTimeEps) {
      // Copied and erased first, as hooks may call Destroy and grow the list. An undelayed Destroy
      // made by a hook is handled by this same loop.
      QV_Handle<QV_GameObject> h = pending_destroy_[i].obj;
      pending_destroy_.erase(pending_destroy_.begin() + static_cast<std::ptrdiff_t>(i));
      DestroyImmediate(h.Get());
    } else {
      ++i;
    }
  }
  StepAsyncLoads();
  if (!load_request_.empty()) {
    std::string name = std::move(load_request_);
    // Emptied before loading, so a request stored while the scene is being built is kept for the
    // next EndFrame.
    load_request_.clear();
    DoLoadScene(name);
  }
  if (loop_) loop_->SweepRoutines();
  graveyard_.clear();
}
