#pragma once
// Keeping one transform near another: a damped approach to a point that ends with a snap,
// damped copying of a target's position and rotation, a trail of recent positions, a follower
// whose speed adapts to its target's, and a world-position link with axis selection.
#include <optional>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "toolkit/QV_GO_FUNC.h"
#include "toolkit/QV_Move.h"

class QV_DampingFixed : public QVBase_Move {
 public:
  float Lerp = 0.1f;               // share of the remaining distance kept each frame
  float Last_Lerp_Time = 0.5f;     // seconds of the closing phase
  float last_Lerp_Time_cur = -1;   // closing time left; -1: no closing phase
  bool TransUpdate = false;
  bool end_disable = false;
  QV_Vec3 tar_pos, cur_pos;
  _QV_GO_FUNC qv_func;             // when the closing phase ends
  QV_CLONE(QV_DampingFixed)

  void StartDamping(QV_Vec3 start_pos, const _QV_GO_FUNC* go_func = nullptr, float lerp = -1, float last_time = -1);
  void SetTargetPos(QV_Vec3 v, bool start_lerpTime);
  void Start_LerpTime() { last_Lerp_Time_cur = Last_Lerp_Time; }
  bool IsMoving() const { return last_Lerp_Time_cur > 0; }
  std::optional<QV_Vec3> Update_BasePos() override;
  void Update() override;
};

class QV_DampingTrans : public QV_Component {
 public:
  QV_Handle<QV_Transform> tr_target;
  float damping_lerp = 0.5f;
  QV_Vec3 offset;
  bool UpdatePrc = false;  // run every frame
  QV_CLONE(QV_DampingTrans)

  void SetTrans_Active(QV_Transform* tr);
  void Update_Pos();
  void Update() override;
};

// Drives a QV_DampingTrans after every frame.
class QV_DampingTrans_Call_Update : public QV_Component {
 public:
  QV_Handle<QV_DampingTrans> qV_DampingTrans;
  QV_CLONE(QV_DampingTrans_Call_Update)
  void OnEnable() override;
  void OnDisable() override;
};

class QV_Follow_Mono : public QV_Component {
 public:
  float saveTerm = 0.1f;
  int maxSave = 300;
  int ref_c = 0;
  std::vector<QV_Vec3> lt_pos;  // newest first
  QV_CALL_TABLE()
  QV_CLONE(QV_Follow_Mono)

  void Start_Follow();
  void Stop_Follow() { CancelInvoke(); }
  void AddCurPos();
  // Sample idx, the oldest beyond the list; zero without samples.
  QV_Vec3 GetPos(int idx) const;
};

class QV_LerpFollowSpeed : public QV_Component {
 public:
  QV_Handle<QV_Transform> tr_Target;
  float LerpTime_Pos = 0.1f;
  float LerpTime_Ang = 0.1f;
  float Speed_Min = 1;
  float max_PosDist = 5;
  QV_Vec3 offset;
  bool play = false;
  QV_Vec3 pos_tar_recent;
  float speed_target = 0;
  float speed_cur = 0;
  QV_CLONE(QV_LerpFollowSpeed)

  void SetPos_Active(QV_Transform* tr);
  void Update_LerpSpeed();
  void OnEnable() override;
  void OnDisable() override;
};

class QV_Link_World_Pos : public QV_Component {
 public:
  bool use_x = true, use_y = true, use_z = true;
  QV_Vec3 offset_pos;
  QV_Handle<QV_Transform> tr_world_pos;
  QV_Handle<QV_GameObject> recv_Update_After;
  bool noLateUpdate = false;
  bool copyTransVal = false;
  QV_Vec3 pos_world;
  QV_CLONE(QV_Link_World_Pos)

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Set_Pos_Obj(QV_Transform* tr);
  void Update_Pos();
};
