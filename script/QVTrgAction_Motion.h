#pragma once
// Trigger actions that place and move transforms: at once (QVTrgAction_Transform), over a fixed
// time (QVTrgAction_MovePos), along a curve timer toward a possibly moving object
// (QVTrgAction_LerpTransform), at a steady speed (QVTrgAction_TransCood), and turning toward a
// target (QVTrgAction_LookAt). Movement runs in OnUpdate on the scaled frame step while the
// action is its player's current one.
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "engine/QV_Media.h"
#include "script/QVTrgAction_Mono.h"
#include "toolkit/QV_CurveTime.h"

class QV_LookAt;
class QV_Transform;

// Sets position and rotation of the executeObj_Name object (no fallback to the player). Instant.
class QVTrgAction_Transform : public QVTrgAction_Mono {
 public:
  bool world = false;
  QV_Vec3 pos;
  QV_Vec3 rot;  // degrees, Euler angles
  // Kept for scripts that fill it; a run leaves the scale alone, since scripts that never set it
  // hold zero there.
  QV_Vec3 scl;
  QV_CLONE(QVTrgAction_Transform)

  void OnAction() override;
};

// Moves tr_Obj from where it is to where tr_tar was at the run, in `time` seconds, then ends
// whatever the player's mode.
class QVTrgAction_MovePos : public QVTrgAction_Mono {
 public:
  float time = 1;
  QV_Handle<QV_Transform> tr_Obj;
  bool local = true;
  QV_Handle<QV_Transform> tr_tar;
  QV_AnimationClip ani_clip;  // on the trigger player during the move
  bool end_ani_clip_stop = false;
  float time_cur = 0;
  QV_Vec3 start_pos, end_pos;
  QV_CLONE(QVTrgAction_MovePos)

  void OnAction() override;
  void OnUpdate() override;

 private:
  bool moving_ = false;  // this run found both transforms
};

// Moves and turns the execute object from its start toward the end object, read every frame,
// by the curve timer's value; ends when the timer ends, in a waiting player without noSync.
class QVTrgAction_LerpTransform : public QVTrgAction_Default_Mono {
 public:
  _QV_CurveTime qvcv;
  _QV_SelObjName obj_End;
  QV_Handle<QV_GameObject> go_play;
  QV_Handle<QV_Transform> tr_target;
  QV_Vec3 pos_Start;
  QV_Quat rot_Start;
  QV_CLONE(QVTrgAction_LerpTransform)

  void OnAction() override;
  void OnUpdate() override;
};

// Moves the trigger player steadily toward GetTargetPos(), or along its facing with lookAt.
// Ends after wait_EndAction seconds whatever the player's mode; never when it is negative.
class QVTrgAction_TransCood : public QVTrgAction_Mono {
 public:
  float speed = 1;  // units per second
  bool lookAt = false;
  bool localCood = false;
  bool prcUpdate_Dir = false;
  float wait_EndAction = -1;
  QV_Vec3 dir;  // unit direction, or zero
  QV_CLONE(QVTrgAction_TransCood)

  void OnAction() override;
  void OnUpdate() override;
  void CalTarDir();
  // The point moved toward; the world origin here.
  virtual QV_Vec3 GetTargetPos() { return {}; }
};

// Turns the trigger player toward tr_Tar: at once (time below 0.0001, never ending itself) or
// over `time` through the player's QV_LookAt, ending after `time` unless noSync.
class QVTrgAction_LookAt : public QVTrgAction_Default_Mono {
 public:
  QV_Handle<QV_Transform> tr_Tar;
  float time = -1;
  QV_Handle<QV_LookAt> qv_LookAt;
  QV_CLONE(QVTrgAction_LookAt)

  std::string OnChange_Name() override { return "LookAt"; }
  void OnAction() override;
};
