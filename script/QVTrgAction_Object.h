#pragma once
// Trigger actions that make, register, show, hide, hand back and destroy scene objects, and put
// one transform under another. All are instant: they work when they run and never end
// themselves (a waiting player needs noSync on them), except that a creation with a timed return
// may end the action when the return comes. A template or transform a run needs that is none
// makes the run do nothing; only the two named look-ups below log.
//
// Pools are reached through the toolkit's pool link (QV_PoolLink); a pool operation while no
// pool registry has woken finds no pool.
#include <string>
#include <vector>

#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "engine/QV_Routine.h"
#include "script/QVTrgAction_Mono.h"

class QV_BoxCollider;
class QV_ReturnDestroy;
class QV_SphereCollider;
class QV_Transform;

struct _QV_CreateByRes_INF {
  bool pool_inst = true;             // from the template's pool instead of a plain clone
  QV_Handle<QV_GameObject> prf_Res;  // template
  std::string Reg_QV_TEMP_ID;        // temporary id in the trigger player
  std::string Name_SelSys;           // selection registry name; empty: not registered
  QV_Handle<QV_Transform> tr_Parent;
  std::string find_Parent;           // active object whose transform becomes tr_Parent each run
  bool add_SelfPlayer_ReturnObj = false;
  float time_ReturnObj = -1;         // seconds until the new object goes back to its pool; < 0 never
  bool nextAct_time_ReturnObj = false;  // that return ends the action
  bool widget_worldobjpos = false;
  QV_Handle<QV_Transform> tr_widget_worldobjpos;
};

// Takes an object from a pool or clones a template, places it under tr_Parent with a reset local
// placement, registers it, and tells it "OnCreateByRes" by name.
class QVTrgAction_CreateByRes : public QVTrgAction_Default_Mono {
 public:
  _QV_CreateByRes_INF _inf;
  QV_Handle<QV_GameObject> new_Inst;  // created last
  QV_CLONE(QVTrgAction_CreateByRes)

  void OnAction() override;
  // The new object, or none without a template (or without a pool to take it from).
  QV_GameObject* NewInst();

 private:
  QV_Routine CO_ReturnObj(QV_Handle<QV_GameObject> go, float wait);
};

// instCount copies of a template, placed at one position per copy.
class QVTrgAction_NewInstObj_Mono : public QVTrgAction_Default_Mono {
 public:
  int32_t instCount = 1;
  QV_Handle<QV_GameObject> go_Prf;
  QV_Handle<QV_Transform> par_obj;  // parent; the position is then local to it
  bool pos_selfPlayer = false;
  QV_Handle<QV_Transform> tr_pos;
  QV_Handle<QV_BoxCollider> pos_Random_Box;
  QV_Handle<QV_SphereCollider> pos_Random_Sphere;  // radius only: around the world origin
  QV_CLONE(QVTrgAction_NewInstObj_Mono)

  void OnAction() override;
  // One copy at the chosen position; none without a template.
  QV_GameObject* NewInst();
  // May change the chosen position; the answer is not used.
  virtual bool OnGetPos(QV_Vec3& r_pos) {
    (void)r_pos;
    return false;
  }
};

// Returns the objects registered under Reg_QV_TEMP_ID (or the trigger player's own object) to
// their pool, or destroys them.
class QVTrgAction_RemoveInstObj_Mono : public QVTrgAction_Default_Mono {
 public:
  bool use_QVObjPool = true;
  std::string Reg_QV_TEMP_ID;  // empty: the trigger player's own object
  QV_CLONE(QVTrgAction_RemoveInstObj_Mono)

  void OnAction() override;
  // Back to its pool with use_QVObjPool (an object of no pool stays), else destroyed.
  void Return_Destroy(QV_GameObject* go);
};

class QVTrgAction_DestroyGameObj : public QVTrgAction_Default_Mono {
 public:
  std::string QV_TEMP_ID;
  QV_Handle<QV_GameObject> go_Inst;  // wins over the id
  QV_CLONE(QVTrgAction_DestroyGameObj)

  void OnAction() override;
};

// Clones the resource at path_file (loaded once and kept) and registers the clone for selection
// under that path.
class QVTrgAction_ResLoadInst : public QVTrgAction_Default_Mono {
 public:
  std::string path_file;
  std::string objName_par;  // active object the clone goes under; empty: no parent
  QV_CLONE(QVTrgAction_ResLoadInst)

  std::string OnChange_Name() override { return "ResLoadInst"; }
  void OnAction() override;
};

// Hands the trigger player's own object to a timed return component.
class QVTrgAction_ReturnDestory : public QVTrgAction_Default_Mono {
 public:
  QV_Handle<QV_ReturnDestroy> qv_rd;
  QV_CLONE(QVTrgAction_ReturnDestory)

  void OnAction() override;
};

class QVTrgAction_SetActive : public QVTrgAction_Mono {
 public:
  std::vector<QV_Handle<QV_GameObject>> go_active;
  std::vector<QV_Handle<QV_GameObject>> go_hide;
  std::string find_name;  // an active object set to `active`
  bool active = false;    // for the executeObj_Name object and the found one
  QV_CLONE(QVTrgAction_SetActive)

  std::string OnChange_Name() override { return "SetActive"; }
  void OnAction() override;
};

class QVTrgAction_ParentLink : public QVTrgAction_Default_Mono {
 public:
  QV_Handle<QV_Transform> tr_Parent;
  QV_Handle<QV_Transform> tr_Self;
  bool zeroCood = false;  // reset the local placement under the new parent
  QV_CLONE(QVTrgAction_ParentLink)

  std::string OnChange_Name() override { return "ParentLink"; }
  void OnAction() override;
};
