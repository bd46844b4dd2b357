#pragma once
// QV_TransUpdate moves, turns and scales a transform each frame: at a constant velocity, or
// toward a target point or transform, in a given time (optionally shaped by a curve) or at a
// given speed, with one callback on arrival. QV_Trans_Freeze pins parts of a transform every
// frame, after the frame's updates and every fixed step.
#include <optional>
#include <string>

#include "engine/QV_Component.h"
#include "engine/QV_Curve.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "engine/QV_Routine.h"
#include "toolkit/QV_GO_FUNC.h"
#include "toolkit/QV_Move.h"

class QV_GameObject;
class QV_Transform;

class QV_TransUpdate : public QVBase_Move {
 public:
  bool update_Prc = false;  // run the step every frame
  bool use_pos = true;
  QV_Vec3 vec_pos;  // velocity direction, or velocity in units per second
  QV_Vec3 vec_RecentMove_before, vec_RecentMove_cur;  // position at the last fixed step, displacement over it
  bool use_rot = false;
  bool local_rot = false;  // turn about the own axes
  QV_Vec3 vec_rot;         // degrees per second
  bool use_scl = false;
  QV_Vec3 vec_scl;  // scale change per second
  bool pos_targetMode = false;
  QV_Vec3 pos_Target;
  // Below 0: the target move is time-based; above 0: units per second (in velocity mode it
  // scales vec_pos).
  float velocity_Target = -1;
  QV_Handle<QV_Transform> tr_Target;  // overrides pos_Target
  QV_Vec3 offset_Target;
  float targetTime = 0;
  float targetMode_Time_ratio_cur = 0;  // after the curve, unclamped
  bool use_curve_targetMode = false;
  QV_AnimationCurve curve_targetMode;
  QV_Vec3 pos_Start;
  float targetTime_cur = 0;
  _QV_GO_FUNC func_targetMode;  // on arrival, once per target move
  bool useHoming = false;       // stored only
  bool stop = false;            // freezes the component
  QV_CLONE(QV_TransUpdate)

  // tr_self defaults to the own transform (every operation does this first).
  void Check_Self();
  // Velocity mode toward targetPos (the direction from the world position; zero when closer
  // than 1e-5) at `speed`.
  void SetVelocityMode(QV_Vec3 targetPos, float speed);
  // Target mode (_modeTarget): from the current position (or _pvCustom) to _tr_tar / _pos_tar in
  // _time_tar seconds or at velocity_Target; with recv, "func" is called on it on arrival.
  // Otherwise velocity mode toward _tr_tar's world position (or _pos_tar).
  void SetTargetMode(bool _modeTarget, QV_Transform* _tr_tar, float _time_tar, QV_Vec3 _pos_tar,
                     QV_GameObject* recv = nullptr, std::string func = {},
                     std::optional<QV_Vec3> _pvCustom = std::nullopt);
  // Velocity mode at the velocity of the last fixed step.
  void RecnetTarget_ToMoveMode();
  // One step on the scaled frame step: a target move returns its position on time-based frames
  // and when it arrives; otherwise none. A target time of 0 or less arrives at once.
  std::optional<QV_Vec3> Update_BasePos() override;

  void Update() override;
  void FixedUpdate() override;

 private:
  QV_Vec3 CurPos() const;
  void SetPos(QV_Vec3 p) const;
  void Arrive();
  bool arrived_ = false;  // the arrival callback ran for this target move
};

class QV_Trans_Freeze : public QV_Component {
 public:
  bool pos_x = false, pos_y = false, pos_z = false;  // world axes pinned at 0
  bool rot = false;                                  // local rotation pinned at identity
  bool use_SetVal = false;                           // pin the local placement below instead
  QV_Vec3 set_LocalPos;
  QV_Vec3 set_LocalRot;  // Euler degrees
  float set_lerp = 5;    // stored only
  QV_CLONE(QV_Trans_Freeze)

  void Set();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override { Set(); }
  void FixedUpdate() override { Set(); }

 private:
  // The pass after every frame's updates.
  QV_Routine CO_AfterFrame();
  QV_RoutineId after_ = 0;
};
