/*
 * Keeps one instance of a component registered; registration comes before OnCreate, so set-up code
 * can already reach the instance.
 */
#include "toolkit/QV_Singleton_Mono.h"

#include "engine/QV_GameObject.h"
#include "engine/QV_Scene.h"

void QV_Singleton_Mono::Singleton() {
  QV_GameObject* o = GetGameObject();
  if (!o) return;
  if (QV_Singleton_Mono* inst = OnGetStatic(); inst && inst != this) {
    o->GetScene()->DestroyImmediate(o);
    return;
  }
  OnSetStatic(this);
  if (dontDestroy) o->GetScene()->DontDestroyOnLoad(o);
  OnCreate();
}
