#pragma once
// Step objects that move a character along a cubic spline while their mode plays: one wanders to
// random points inside a box or sphere, the other hops through a list of landing points with a
// raised arc between each pair. Both sit on an object with a spline mover, below a character
// mover; each frame of the mode the character mover is given the move that brings the character
// onto the spline's current point.
#include <vector>

#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "script/QV_StepMode_Mono.h"

class QV_BoxCollider;
class QV_ChrControl_Move;
class QV_CubicSpline_Mono;
class QV_SphereCollider;

struct _RANDOM_POS {
  bool use = true;
  QV_Handle<QV_BoxCollider> col_box;
  QV_Handle<QV_SphereCollider> col_sph;

  // A random world point in the box, else in the sphere, else zero with a debug line.
  QV_Vec3 GetPos() const;
};

// What both step objects share: finding their mover and spline, and feeding the mover.
class QV_CubicStepObj_Base : public QV_StepMode_Obj {
 public:
  QV_Handle<QV_CubicSpline_Mono> cubicSpline;
  QV_Handle<QV_ChrControl_Move> scc;

  // The base's, then the spline mover on this object and the character mover among the parents.
  void OnEditor_Init() override;
  void OnUpdate_Mode() override;

 protected:
  // Both parts set; an error line otherwise.
  bool HasParts(const char* who) const;
};

class JumpCublic_StepObj : public QV_CubicStepObj_Base {
 public:
  float height = 0;
  std::vector<QV_Vec3> lt_JumpList;
  QV_Vec3 vStart;
  QV_Vec3 vRecentTar;
  int cur_idx = 0;
  QV_CLONE(JumpCublic_StepObj)

  void OnStart_Mode() override;
  // The raised middle point and the next landing point; false past the last one.
  bool AddJump();
  // At the spline's last point: the next hop, or the next mode after the last one.
  void OnEndCubic();
};

class MoveCubic_StepObj : public QV_CubicStepObj_Base {
 public:
  _RANDOM_POS random_pos;
  QV_CLONE(MoveCubic_StepObj)

  void OnStart_Mode() override;
  // At the spline's last point: a new target while wandering, else the next mode.
  void OnEndCubic();
};
