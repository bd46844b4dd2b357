#pragma once
// A fixed design coordinate space mapped onto an orthographic camera: QV_2DRoot sits on the
// camera's object and converts between local positions and design coordinates; QV_2DCoodObj
// keeps an object's design coordinates and applies new ones once a frame.
#include "engine/QV_Camera.h"
#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"

class QV_Transform;

class QV_2DRoot : public QV_Component {
 public:
  static QV_Handle<QV_2DRoot> g;  // the root that woke last
  QV_Handle<QV_Camera> cam;       // the camera on the same object
  float Half_CoodY = 360;         // half height of the design space (set by the scene)
  float Half_CoodX_Calc = 0;      // Half_CoodY x the camera's aspect
  QV_CLONE(QV_2DRoot)

  // g = this, cam = its camera, Calc_Screen().
  void Awake() override;
  void Calc_Screen();

  // Design coordinates of `tr`'s local position: (Half_CoodX_Calc x, Half_CoodY y) / the
  // orthographic size of g's camera. Zero without a root, camera or transform, or for a zero size.
  static QV_Vec2 TransToCood(const QV_Transform* tr);
  // The local position of design coordinates: (size x cx / Half_CoodX_Calc, size x cy /
  // Half_CoodY, 0); an axis of zero half size gives 0.
  static QV_Vec3 CoodToTrans(float cx, float cy);
};

class QV_2DCoodObj : public QV_Component {
 public:
  QV_Vec2 Cood2D;        // the object's design coordinates
  bool setcood = false;  // a new coordinate waits to be applied
  QV_CLONE(QV_2DCoodObj)

  // Cood2D from its own transform.
  void Start() override { UpdateFromTrans(); }
  // When setcood: local position = CoodToTrans(Cood2D), setcood = false.
  void Update() override;

  void UpdateFromTrans();
  void SetCood2D(float x, float y);
  void AddCood2D(float x, float y);
};
