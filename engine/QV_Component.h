#pragma once
// Base of every component of a scene object, and the named callback that components hand to
// each other (a receiver and a method name called by name).
//
// Hooks, in the order the engine calls them:
//   Awake       once, when its object is first active in the scene (also while disabled)
//   OnEnable    each time it becomes enabled on an object active in the hierarchy
//   Start       once, before its first fixed step or frame update
//   FixedUpdate each fixed step;  Update  each rendered frame (both only while enabled)
//   OnDisable   each time it stops being enabled and active
//   OnApplicationQuit  when the main loop quits;  OnDestroy  when it is destroyed (if it woke)
// A component class registers its callable methods in its call table (QV_CALL_TABLE) and copies
// itself for cloning (QV_CLONE). References to other engine objects are QV_Handle fields: a
// clone's handles to parts of the cloned tree are re-pointed at the copies.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/QV_CallByName.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Routine.h"

class QV_Collider;
class QV_GameObject;
class QV_Transform;
class QV_Scene;

class QV_Component : public QV_EngineObject {
 public:
  QV_Component() = default;
  // Copies the enabled flag; the copy belongs to no object until it is added to one.
  QV_Component(const QV_Component& o) : QV_EngineObject(o), enabled_(o.enabled_) {}
  QV_Component& operator=(const QV_Component&) = delete;

  // A copy of this component with its own fields (QV_CLONE in every concrete class).
  virtual std::unique_ptr<QV_Component> Clone() const = 0;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnApplicationQuit() {}
  virtual void OnDestroy() {}
  // Contacts of trigger colliders (QV_Physics.h), 3D and 2D, to every component of both objects.
  virtual void OnTriggerEnter(QV_Collider* other) { (void)other; }
  virtual void OnTriggerExit(QV_Collider* other) { (void)other; }
  virtual void OnTriggerEnter2D(QV_Collider* other) { (void)other; }
  virtual void OnTriggerExit2D(QV_Collider* other) { (void)other; }

  QV_GameObject* GetGameObject() const { return owner_; }
  QV_Transform* GetTransform() const;
  QV_Scene* GetScene() const;

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool b);
  // Enabled, on an object active in the hierarchy, and awake.
  bool IsActiveAndEnabled() const { return live_; }

  template <class T>
  T* GetComponent() const;
  // The message to every component of its object (see QV_GameObject::SendMessage).
  bool SendMessage(std::string_view method, const QV_CallArgs& args = {}) const;

  // Timed routines owned by this component (QV_Routine.h). Starting one on an inactive object
  // logs an error and starts nothing (0).
  QV_RoutineId StartRoutine(QV_Routine routine, std::string name = {});
  void StopRoutine(QV_RoutineId id);
  // Stops every routine of this component started under that name.
  void StopRoutine(std::string_view name);
  void StopAllRoutines();

  // Calls the registered method `method` after `delay` seconds (scaled time), then every `period`
  // seconds when repeating. Invokes run while the component is disabled or its object inactive;
  // they end with the component.
  void Invoke(std::string method, double delay);
  void InvokeRepeating(std::string method, double delay, double period);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking(std::string_view method) const;

 private:
  friend class QV_Scene;
  friend class QV_GameObject;
  QV_GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awake_ = false;        // Awake ran
  bool live_ = false;         // OnEnable ran and OnDisable has not since
  bool started_ = false;      // Start ran
  bool start_queued_ = false;
};

#define QV_CLONE(Class) \
  std::unique_ptr<QV_Component> Clone() const override { return std::make_unique<Class>(*this); }

// A method named on a receiver: a component (one of its registered methods) or a scene object
// (a message to its components, no receiver required).
struct QV_CallTarget {
  QV_Handle<QV_Component> comp;
  QV_Handle<QV_GameObject> obj;
  std::string method;

  static QV_CallTarget Of(QV_Component* c, std::string method);
  static QV_CallTarget Of(QV_GameObject* o, std::string method);

  bool IsSet() const { return !method.empty() && (comp.Id().gen != 0 || obj.Id().gen != 0); }
  // Nothing for a gone receiver or an empty name; a component without that method logs an error.
  void Call(const QV_CallArgs& args = {}) const;
};
