/*
 * Start_RvsBlack activates the object, works out the target's size and position, fits the cover
 * mesh to them and starts the curve timer. Update then feeds the curve's value to the cover's
 * material until End_RvsBlack deactivates the object. A missing cover or curve handle skips just
 * its own step.
 */
#include "ui/QV_UI_RvsBlack.h"

#include <algorithm>

#include "engine/QV_Log.h"
#include "engine/QV_Widgets.h"
#include "toolkit/QV_Widget.h"

const QV_CallTable& QV_UI_RvsBlack::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("End_RvsBlack", &QV_UI_RvsBlack::End_RvsBlack);
  return t;
}

void QV_UI_RvsBlack::Start_RvsBlack(QV_GameObject* go_tar, int _w, int _h) {
  GetGameObject()->SetActive(true);
  if (!go_tar) {
    QV_Log::Error("QV_UI_RvsBlack : Start_RvsBlack : go_tar == null");
    return;
  }
  int w = 0, h = 0;
  QV_Vec3 pos;
  // One side at 0 or less discards both given sizes: with _w = 0 and _h = 50 the 50 is not used.
  if (_w <= 0 || _h <= 0) {
    for (const QV_Widget_Base* wd : go_tar->GetComponentsInChildren<QV_Widget_Base>()) {
      w = std::max(w, wd->width);
      h = std::max(h, wd->height);
    }
    pos = go_tar->GetTransform()->Position();
  } else {
    QV_Log::Info("go_tar : " + go_tar->name);
    w = _w;
    h = _h;
    pos = QV_Widget::WorldToUICood_ViewPort(go_tar->GetTransform()->Position());
  }
  if (QV_GameObject* cover = go_rvsBlack.Get()) {
    QV_Transform* t = cover->GetTransform();
    t->SetPosition(pos);
    if (default_size > 0) {
      const float d = static_cast<float>(default_size);
      // With default_size 100 and offset_scale 0.3, a 200 x 50 target gives a scale of 2.3 x 0.8.
      // The float casts keep the fraction that integer division would drop.
      t->SetLocalScale({offset_scale + static_cast<float>(w) / d, offset_scale + static_cast<float>(h) / d, 1});
    } else {
      QV_Log::Error("QV_UI_RvsBlack : default_size <= 0");
    }
  } else {
    QV_Log::Error("QV_UI_RvsBlack : go_rvsBlack == null");
  }
  if (QV_Curve_Mono* c = qv_curve.Get()) c->StartTime();
}

void QV_UI_RvsBlack::End_RvsBlack() { GetGameObject()->SetActive(false); }

void QV_UI_RvsBlack::Update() {
  QV_Curve_Mono* c = qv_curve.Get();
  if (!c) return;
  const float v = c->UpdateCurve();
  if (QV_Renderer* r = mesh_mat.Get())
    if (QV_Material* m = r->material()) m->SetFloat("_Value", v);
}
