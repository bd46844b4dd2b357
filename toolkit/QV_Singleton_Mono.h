#pragma once
// Base of the one-per-app components. When its object wakes, the first instance registers
// itself (OnSetStatic), is kept across scene loads (dontDestroy) and sets itself up (OnCreate);
// a later copy, finding an instance registered (OnGetStatic), destroys its own object at once.
// A subclass keeps its instance in a static checked handle, so a destroyed instance is no
// longer registered.
#include "engine/QV_Component.h"

class QV_Singleton_Mono : public QV_Component {
 public:
  bool dontDestroy = true;

  void Awake() override { Singleton(); }
  void Singleton();

 protected:
  virtual QV_Singleton_Mono* OnGetStatic() { return nullptr; }
  virtual void OnSetStatic(QV_Singleton_Mono* inst) { (void)inst; }
  virtual void OnCreate() {}
};
