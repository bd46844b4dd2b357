#pragma once
// Authored routes: a path of marker children that a transform travels at a speed (paths chain),
// a greedy walk through linked waypoints, rail events that switch on at a progress value, and a
// mover that takes one transform through a list of marker transforms along a curve.
//
// This path is not the battle presentation's QV_PathUnit (view/): that one answers positions by
// distance over points measured once in world space; this one is measured over its children's
// local positions, advances by its own travelled distance each call, turns the traveller too
// and hands on to the next path.
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Curve.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "toolkit/QV_GO_FUNC.h"

class QV_Transform;

class QV_TransObj_Path : public QV_Component {
 public:
  struct _TR_OBJ {
    QV_Handle<QV_Transform> tr;  // the point
    float len = 0;               // to the next point (0 for the last)
  };
  std::string Name_TR_Obj = "TR_Path_Obj";  // marks path points among the children
  std::vector<_TR_OBJ> list_TR_OBJ;
  float total_length = 0;
  QV_Handle<QV_TransObj_Path> next_path;  // continues this one
  float cur_moved = 0;                    // distance travelled on this path
  QV_CLONE(QV_TransObj_Path)

  // The points again from the direct children whose name contains Name_TR_Obj, in child order;
  // with two or more, the lengths between their local positions and their sum.
  void Calc_Length();
  // Activates or hides every child of every point.
  void ShowMark(bool b);
  // Travels the frame step x speed (scaled) further and places `tr` there (spherical blends of
  // the segment's world positions and rotations). True once this path is finished for this
  // call: past its end the travel goes on along next_path (a chain that comes back to a path
  // already handing on stops there), or `tr` stays on the last point.
  bool Move_DeltaTime(QV_Transform* tr, float speed);

 private:
  void PlaceOnLast(QV_Transform* tr) const;
  bool handing_on_ = false;
};

class QV_FindPathSimple_Mono : public QV_Component {
 public:
  std::vector<QV_Handle<QV_FindPathSimple_Mono>> lt_Neighb;  // the linked waypoints
  QV_CLONE(QV_FindPathSimple_Mono)

  // From this waypoint, each step to the neighbour nearest to `end` (the first of equals),
  // until `end` (last in the list). Reaching max_depth logs
  // "Error !!!! QV_FindPathSimple_Mono MaxDepth!!!!!" and answers the waypoints so far; a
  // waypoint without neighbours ends the walk there. Empty without `end`.
  std::vector<QV_FindPathSimple_Mono*> FindPath(QV_FindPathSimple_Mono* end, int max_depth);
};

class QV_RailEventObj : public QV_Component {
 public:
  float active_progress = 0;  // the progress at which it switches on
  bool play = false;
  QV_CLONE(QV_RailEventObj)

  // Hidden and off.
  void Ready();
  // Switches on (shown, OnPlay_Start) the first time cur_prog reaches active_progress; true then.
  bool Check_Active(float cur_prog);
  // Hidden and off.
  void End();

 protected:
  virtual void OnReady() {}
  virtual void OnPlay_Start() {}
  virtual void OnEnd() {}
};

// Mark the rail set-up of a scene.
class QV_RailSys : public QV_Component {
 public:
  QV_CLONE(QV_RailSys)
};
class QV_RailObj : public QV_Component {
 public:
  QV_CLONE(QV_RailObj)
};

class QV_AniMove_MultyObj : public QV_Component {
 public:
  struct _TransTime {
    QV_Handle<QV_Transform> tr;  // marker
    float time = 0;              // seconds of the leg
  };
  QV_AnimationCurve curve;  // of each leg
  QV_Handle<QV_Transform> tr_Player;
  std::vector<_TransTime> list_TransTime;
  _QV_GO_FUNC endFunc;
  std::vector<_TransTime> list_TransTime_play;  // the legs still to run
  QV_Vec3 pos_before;                           // local start of the current leg
  _TransTime cur_TransTime;
  float time_cur = 0;
  bool play = false;
  QV_CLONE(QV_AniMove_MultyObj)

  // Places tr_Player on `tr` (or on the first leg's marker, taken out) and runs the legs. With
  // no leg to run the end comes on the next frame.
  void StartTrans(QV_Transform* tr = nullptr);
  // Each leg blends the local position toward its marker's by the curve over its time (0 or less:
  // at once); after the last, endFunc once.
  void Update() override;

 private:
  // Takes the next leg out as the current one; false when none is left.
  bool NextLeg();
  bool has_leg_ = false;
};
