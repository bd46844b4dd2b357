#pragma once
// Turning toward things: QV_LookAt turns its object toward a point or a transform over a
// curve-timed duration, keeps turning toward a moving target, or turns toward its own direction
// of travel; QV_IKLoockPos fades an animated character's head look toward an object that enters
// its trigger volume.
#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "toolkit/QV_CurveTime.h"

class QV_Animator;

class QV_LookAt : public QV_Component {
 public:
  bool play = false;
  QV_Handle<QV_Transform> tr_tar;  // followed in follow mode
  QV_Vec3 pos_Tar;                 // the last target point, in own local space
  _QV_CurveTime qvcv;              // timing of a timed turn
  bool play_Once = false;
  bool byMoving = false;
  float byMoving_Timing = 0.1f;
  float byMoving_Timing_cur = 0;
  bool Y_Zero = false;
  bool followMode = false;
  bool noUpdate = false;
  bool updated = false;
  QV_Vec3 pos_Before;
  QV_Quat rot_cur, rot_next;
  float followMode_slerp = 5;
  QV_Handle<QV_Transform> tr_Roll;
  float roll_Angle = 0;
  bool order_One = false;
  QV_CLONE(QV_LookAt)

  void Start_Common(float arg_time);
  void Set_Target(QV_Transform* tr) { tr_tar = tr; }
  void Set_RollAngle(float ang) { roll_Angle = ang; }
  // rot_cur = the own world rotation; rot_next turns the world forward onto the target.
  void TargetLookAt(QV_Vec3 tar_w);
  void LookAt_OneOrder(float arg_time, QV_Vec3 tar_w);
  void Start_LookAt(float arg_time, QV_Vec3 tar_w, bool _followMode, bool noTargetNull);
  void Start_LookAt(float arg_time, QV_Transform* _tr_tar, bool _followMode);
  void Update_LookAt();
  // One step of the timed turn; true once, on the frame the curve timer ended.
  bool LookAt_Default();
  void UpdateMovingLookAt();

  void Update() override;
};

class QV_IKLoockPos : public QV_Component {
 public:
  QV_Handle<QV_Animator> anit;
  QV_Handle<QV_Transform> tr_Target;
  QV_Curve qv_curve;                     // look weight 0..1 over time
  QV_Handle<QV_GameObject> go_Coll_Event;  // whose contact starts and ends the look
  QV_CLONE(QV_IKLoockPos)

  // The weight fades in (b) or out from where it is.
  void Start_LookAtPos(bool b) { qv_curve.StarTimetCurve_Cur(b); }
  // The animator's inverse-kinematics pass; the headless animator has none of its own, so it
  // runs after the weight advanced each frame.
  void OnAnimatorIK(int layerIndex);

  void Update() override;
  void OnTriggerEnter(QV_Collider* other) override;
  void OnTriggerExit(QV_Collider* other) override;
};
