#pragma once
// Components that move one transform in a particular way: a shake of a local position, rotation
// or scale along pre-built random keys, a turn about z while the pointer drags across a collider,
// and a character mover that applies accumulated displacements and gravity to a character
// controller.
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"

class QV_CharacterController;
class QV_Collider;

enum class TRANS_TYPE { POS = 0, ROT = 1, SCL = 2 };
enum class QVSHAKING_TYPE { FIXED = 0, RANDOM_FREE = 1, RANDOM_BALANCE = 2 };

class QVShakeLocalTrans : public QV_Component {
 public:
  static QV_Handle<QVShakeLocalTrans> g;  // the shaker made or rested last

  float m_TotalTime = 1;
  float m_TermTime = 0.05f;
  QV_Vec3 m_RangePos = QV_Vec3::One();
  TRANS_TYPE m_TransType = TRANS_TYPE::POS;
  QVSHAKING_TYPE m_shaking_type = QVSHAKING_TYPE::RANDOM_BALANCE;
  bool m_RelativeCam = true;  // stored only
  bool startFunc = false;
  bool m_AutoRestart = false;
  std::vector<QV_Vec3> m_ltKeyValue;
  bool m_IsPlay = false;
  float m_CurTotalElapse = 0;
  QV_Vec3 m_FirstPos;
  QV_Quat m_FirstRot;
  QV_Vec3 m_FirstScl = QV_Vec3::One();
  float m_delay = 0;
  QV_Handle<QV_GameObject> recv_obj;  // told `func` at the end (no receiver required)
  std::string func;
  QV_CLONE(QVShakeLocalTrans)

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Becomes g; unless playing, the current local placement is the resting one.
  void SetFirstTrans();
  // Keys: a zero key, one key per term while below the total time, a closing zero key. Balanced
  // keys swing across zero: after a negative key the next lies in [0, R], otherwise in [-R, 0].
  void MakeStart();
  void StartPlay();
  void SetDelay(float f) { m_delay = f; }
  void Shaking_Start(float total_time, float term_time, QV_Vec3 range, bool start_play, QVSHAKING_TYPE shaking_type,
                     bool relativeCam, TRANS_TYPE trans_type);
  // Shaking_Start on g; nothing without one.
  static void Shaking(float total_time, float term_time, QV_Vec3 range, bool start_play, QVSHAKING_TYPE shaking_type,
                      bool relativeCam, TRANS_TYPE trans_type);
  // One step on the frame time step (after every frame while playing).
  void UpdateShaking();
};

class QV_DragRotation_Mono : public QV_Component {
 public:
  QV_Handle<QV_Collider> coll;     // hit by the pointer
  QV_Handle<QV_Transform> tr_Rot;  // turns
  bool push = false;
  QV_Vec3 dir_start;
  bool Mode_RollBack = false;
  int Limit_Angle = 30;  // degrees; 0 or less: no limit
  QV_Vec3 pos_first_Push;
  QV_Vec3 pos_dir_by_FirstPos;
  float ang_Recent = 0;
  QV_CLONE(QV_DragRotation_Mono)

  void Init();
  // Polled by the owner once a frame: true while a drag over the collider goes on.
  bool Update_Drag();
};

class QV_ChrControl_Move : public QV_Component {
 public:
  static float gravity;

  QV_Handle<QV_CharacterController> cc;
  bool setting_gravity = true;
  bool cur_gravity = true;
  bool noColl_Mode = false;
  bool want_pos = false;
  QV_Vec3 posNext_Want;
  QV_Vec3 add_Pos;
  QV_Vec3 recent_Mov;
  QV_CALL_TABLE()
  QV_CLONE(QV_ChrControl_Move)

  void AddPos(QV_Vec3 v) { add_Pos += v; }
  void Clear_AddPos() { add_Pos = QV_Vec3::Zero(); }
  void WantMoveDelta(QV_Vec3 p) {
    posNext_Want = p;
    want_pos = true;
  }
  // The wanted and accumulated displacement plus gravity's pull for this frame. Both are used up
  // by the move: a displacement added once moves the character once.
  void Move();
  // recent_Mov per second of this frame's step (zero for a step of 0).
  QV_Vec3 GetSpeed_RecentMove() const;
  void Active_CCM(bool b);
  void Collider_Mode(bool b);
  void Set_Gravity(bool b) { cur_gravity = b; }
};
