#pragma once
// Populating an area with pooled copies of templates at random places and times: a burst inside
// a sphere for a fixed time, an endless spawner with random intervals inside a box, and a batch
// placer. Copies come from and go back to the scene-object pool (QV_PoolLink).
#include <map>
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "engine/QV_Routine.h"
#include "toolkit/QV_GO_FUNC.h"

class QV_InstRandom : public QV_Component {
 public:
  float radius = 1;
  float time_total = 5;
  float time_term = 1;
  QV_Handle<QV_GameObject> go_PoolObj;
  _QV_GO_FUNC qvFunc;  // called at the end
  QV_CALL_TABLE()
  QV_CLONE(QV_InstRandom)

  void Start_Random();
  // One copy at a random point of the sphere around the own position.
  void Repeat_Inst();

 private:
  QV_Routine CO_Total();
};

class QV_RandomObjInst : public QV_Component {
 public:
  std::vector<QV_Handle<QV_GameObject>> lt_prfObj;
  QV_Handle<QV_Transform> tr_BoxRandom;  // its scaled unit box is the spawn area
  bool playAnit = false;
  std::string playAnit_Name;
  float randomTime_min = 0, randomTime_max = 0;
  bool play_awake = false;
  _QV_GO_FUNC func_start;  // called with each new copy
  QV_CLONE(QV_RandomObjInst)

  void OnEnable() override;
  void Play_RandomTimeCreate() { RandomTineCo(); }
  // Waits a random time, makes a copy, and again, until the object is deactivated.
  void RandomTineCo();
  QV_GameObject* Create_Inst();
  void ReturnAll();

 private:
  QV_Routine CO_RandomTime();
};

class QV_RandomObjBatch : public QV_Component {
 public:
  QV_Handle<QV_Transform> tr_par;
  std::vector<QV_Handle<QV_GameObject>> list_obj;
  QV_Vec3 pos_bb;
  int count = 0;
  QV_CLONE(QV_RandomObjBatch)

  void Random_CreateBatch();
};

// A map from template object to its copy; no behaviour of its own.
class QV_PrefabInst_Mono : public QV_Component {
 public:
  std::map<QV_ObjectId, QV_Handle<QV_GameObject>> dic_go;
  QV_CLONE(QV_PrefabInst_Mono)
};
