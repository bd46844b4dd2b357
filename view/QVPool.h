#pragma once
// The static facade over the global pool registry (the QVGoPoolName of the scene object
// "_QVPoolGlobal"). Every operation gives its neutral result while no registry is set.
#include <string_view>
#include <vector>

#include "engine/QV_CallByName.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "view/QVGoPoolName.h"

class QVPool {
 public:
  static QV_Handle<QVGoPoolName> g_pool_global;

  // While no live registry is set: takes the one of "_QVPoolGlobal" and fills its listed pools;
  // logs "QVPool Not Find QVPoolGlobal obj" when there is none (a later call tries again).
  static void InitMng();

  // A copy from the pool of that name, start hooks sent; nullptr when there is no such pool.
  static QV_GameObject* GetNewInst(std::string_view name);
  // A copy of the template, its pool made on demand, start hooks sent.
  static QV_GameObject* GetNewInst(QV_GameObject* tmpl);
  static QV_GameObject* GetNewInst_InitMng(QV_GameObject* tmpl);
  // A pooled copy when the template has a pool, else a plain new copy; nullptr for no template.
  static QV_GameObject* GetNewInst_Or_Create(QV_GameObject* tmpl);
  // Makes the pool of that template (of `o`'s object) unless one of its name exists.
  static void Init_PoolObj(QVGoPoolObj* o);
  static void Init_PoolObj(QV_GameObject* tmpl);

  static bool ReturnInst(QV_GameObject* obj);
  // True when a pool took it back. Otherwise false, and the object is destroyed (at the end of
  // the frame) unless it is a free copy of a live pool, which stays in its pool.
  static bool ReturnInst_Or_Destroy(QV_GameObject* obj);
  static void ReturnInst_All(const QV_GameObject* tmpl);
  static void ReturnInst_All();
  static void GetInstAll_Use(const QV_GameObject* tmpl, std::vector<QV_GameObject*>& list);
  static void GetInstAll_Use(std::vector<QV_GameObject*>& list);
  static QV_GameObject* FindInst_ID(const QV_GameObject* tmpl, int id);
  static bool FindMng(const QV_GameObject* tmpl);
  static void Destroy_Mng(const QV_GameObject* tmpl);
  static void SendMsgAll(std::string_view func, const QV_CallArg& args, bool all);

  // Lets the toolkit reach these operations (QV_PoolLink); the registry calls it when it wakes.
  static void InstallLink();
};
