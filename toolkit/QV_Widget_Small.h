#pragma once
// Small components around the UI widgets: the base of value tweens driven through three hooks
// (a float and a four-component tween on it), a toggle that flips a tween and turns an arrow, a
// widget that follows a world object on screen, an on-screen stick, a multi-vertex sprite type
// and the editor-side default button colour.
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "engine/QV_Tween.h"
#include "engine/QV_Widgets.h"

class QV_Collider;

// A tween whose subclasses fill in the per-step update (the factor and whether this step ends
// the play) and the two "current value" hooks.
class QV_Widget_Tweener : public QV_Tween {
 public:
  virtual void OnUpdate(float factor, bool isFinished) = 0;
  virtual void SetStartToCurrentValue() = 0;
  virtual void SetEndToCurrentValue() = 0;

  // The tween of type T on `go` (added when missing) with its duration, ready to play from its
  // start; the caller sets its values, then Play_Begin runs it.
  template <class T>
  static T* Begin(QV_GameObject* go, float duration) {
    if (!go) return nullptr;
    T* tw = go->GetComponent<T>();
    if (!tw) tw = go->AddComponent<T>();
    tw->duration = duration;
    return tw;
  }
  // Plays from the start, or with a duration of 0 or less samples the end at once and disables.
  void Play_Begin();

 protected:
  void OnApply(float f) override { OnUpdate(f, Direction() > 0 ? f >= 1 : f <= 0); }
};

class QV_Widget_TweenFloat : public QV_Widget_Tweener {
 public:
  float from = 0, to = 1, value = 0;
  QV_Widget_TweenFloat();
  QV_CLONE(QV_Widget_TweenFloat)

  void OnUpdate(float factor, bool isFinished) override;
  void SetStartToCurrentValue() override { from = value; }
  void SetEndToCurrentValue() override { to = value; }
  // From the current value to `_val` over `duration`; nullptr for no object.
  static QV_Widget_TweenFloat* Begin(QV_GameObject* go, float duration, float _val);
};

class QV_Widget_TweenVec4 : public QV_Widget_Tweener {
 public:
  QV_Vec4 from, to, value;
  QV_Widget_TweenVec4();
  QV_CLONE(QV_Widget_TweenVec4)

  void OnUpdate(float factor, bool isFinished) override;
  void SetStartToCurrentValue() override { from = value; }
  void SetEndToCurrentValue() override { to = value; }
  static QV_Widget_TweenVec4* Begin(QV_GameObject* go, float duration, QV_Vec4 _val);
};

class QV_Widget_ToggleDirection : public QV_Component {
 public:
  QV_Handle<QV_Tween> tw_pos;
  QV_Handle<QV_GameObject> go_ang;
  float ang_fwd = 0, ang_rev = 0;
  QV_CALL_TABLE()
  QV_CLONE(QV_Widget_ToggleDirection)

  void OnToggle();
};

class QV_Widget_WorldObjPos : public QV_Component {
 public:
  QV_Handle<QV_Transform> tr_worldObj;
  QV_Vec3 offsetWorld;
  QV_CLONE(QV_Widget_WorldObjPos)

  void Set_Trans(QV_Transform* tr);
  // Placed on the UI at the followed object's screen point; nothing while none is set.
  void UpdatePos();
  void OnEnable() override;
  void OnDisable() override;
};

class QV_Widget_Joystick_Mono : public QV_Component {
 public:
  QV_Handle<QV_Collider> Coll_Touch;
  int Range = 100;
  QV_Handle<QV_Transform> tr_Stick;
  bool init = false;
  QV_Vec3 pos_Stick_Local;  // rest
  QV_CLONE(QV_Widget_Joystick_Mono)

  // Polled by the owner: true while the pointer holds the stick, with the direction in x-z.
  bool Update_Prc(QV_Vec3& dir_XZ);
};

class QV_Widget_Sprite_MutiVertex : public QV_Widget_Sprite {
 public:
  QV_CLONE(QV_Widget_Sprite_MutiVertex)
};

class Editor_QV_Widget_Ref : public QV_Component {
 public:
  QV_Color col_ButtonDefault = QV_Color::White();
  QV_CLONE(Editor_QV_Widget_Ref)
};
