#pragma once
// Small components of screens and battle views: an object taken out of its parent onto a named
// layer and put back, a collider kept on another object's world position, and the frame-time
// overlay that stays across scenes.
#include <string>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "toolkit/QV_Diagnostics.h"

class QV_SphereCollider;
class QV_Transform;

class QV_NoLinkLayerName : public QV_Component {
 public:
  QV_Handle<QV_Transform> tr_par;  // the parent before detaching
  std::string layer_name;
  QV_CLONE(QV_NoLinkLayerName)

  // Remembers the parent, moves the object to the top of the scene (where it is in the world
  // stays) on the layer `layer_name`, and shows it. An unknown layer name keeps the layer.
  void Start_NoLinkPar();
  // Back under the remembered parent (the top of the scene when it is gone), hidden.
  void End_NoLinkPar();
};

class QV_LinkWorld_Coll : public QV_Component {
 public:
  QV_Handle<QV_Transform> tr_link;  // followed
  QV_Handle<QV_SphereCollider> sph;
  QV_CLONE(QV_LinkWorld_Coll)

  // Follows tr; with sph_ref, sph takes its radius.
  void LinkStart(QV_Transform* tr, QV_SphereCollider* sph_ref);
  // The object's world position becomes the followed one's; nothing before a link.
  void Update() override;
};

// The frame-time overlay of the developer builds: the smoothed unscaled frame time as
// "ms (fps)", white, centred at the top of the screen. Its object survives scene loads.
class FPSChecker : public QV_Component {
 public:
  int fFont_Size = 0;  // 0 becomes 50 when the component first runs
  float Red = 0, Green = 0, Blue = 0;  // not consulted
  QV_CLONE(FPSChecker)

  void Start() override;
  void Update() override;
  // The GUI pass: what it draws (also kept in `drawn`).
  const QV_GUILabel& OnGUI();
  QV_GUILabel drawn;

 private:
  float time = 0;  // smoothed frame time in seconds
};
