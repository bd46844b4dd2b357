/*
 * Three independent components that share no state. The first pairs Start_NoLinkPar with
 * End_NoLinkPar around a remembered parent, the second copies a linked transform's position on
 * each Update, and the third smooths the frame time in Update and formats it in OnGUI.
 */
#include "ui/QV_UI_Small.h"

#include <cstdio>

#include "engine/QV_Camera.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Transform.h"

void QV_NoLinkLayerName::Start_NoLinkPar() {
  QV_Transform* t = GetTransform();
  // The parent has to be read before detaching, since SetParent(nullptr) would leave nothing to
  // remember.
  tr_par = t->Parent();
  t->SetParent(nullptr);
  const int layer = QV_Layers::NameToLayer(layer_name);
  if (layer < 0)
    QV_Log::Error("QV_NoLinkLayerName.Start_NoLinkPar : no layer named " + layer_name);
  else
    GetGameObject()->layer = layer;
  GetGameObject()->SetActive(true);
}

void QV_NoLinkLayerName::End_NoLinkPar() {
  // A parent destroyed meanwhile reads as none: the object stays at the top of the scene.
  GetTransform()->SetParent(tr_par.Get());
  GetGameObject()->SetActive(false);
}

void QV_LinkWorld_Coll::LinkStart(QV_Transform* tr, QV_SphereCollider* sph_ref) {
  tr_link = tr;
  // The link is already set here, so a call without a reference collider still follows tr and
  // keeps the present radius.
  if (!sph_ref) return;
  if (QV_SphereCollider* s = sph.Get())
    s->radius = sph_ref->radius;
  else
    QV_Log::Error("QV_LinkWorld_Coll.LinkStart : no sphere collider to take the radius");
}

void QV_LinkWorld_Coll::Update() {
  if (QV_Transform* t = tr_link.Get()) GetTransform()->SetPosition(t->Position());
}

void FPSChecker::Start() {
  GetScene()->DontDestroyOnLoad(GetGameObject());
  // The value divides twice the screen height, so a larger number gives smaller text: at a height
  // of 1080, 50 gives 2160 / 50 = 43.
  if (fFont_Size == 0) fFont_Size = 50;
}

void FPSChecker::Update() { time = QV_FrameTime::Smooth(time); }

const QV_GUILabel& FPSChecker::OnGUI() {
  const int w = QV_Screen::width(), h = QV_Screen::height();
  drawn.x = 0;
  drawn.y = 0;
  drawn.w = w;
  drawn.h = h * 2 / 100;  // 2 % of the height in whole pixels
  // A size of 0 (drawn before the first frame) would divide by zero.
  drawn.fontSize = fFont_Size != 0 ? h * 2 / fFont_Size : 0;
  drawn.color = QV_Color(1, 1, 1, 1);
  drawn.alignment = QV_GUILabel::Anchor::UpperCenter;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1fms (%.0ffps)", static_cast<double>(time) * 1000.0, QV_FrameTime::Fps(time));
  drawn.text = buf;
  return drawn;
}
