#include "toolkit/QV_Widget.h"

#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Tween.h"
#include "engine/QV_Widgets.h"

void QV_Widget::Play_Tween(QV_Tween* tw, bool fwd, bool reset) {
  if (!tw) return;
  if (reset) {
    // Restarts the delay too; the factor then is the start of the direction asked for, not of
    // the direction the tween last ran in.
    tw->ResetToBeginning();
    tw->SetFactor(fwd ? 0.0f : 1.0f);
  }
  if (fwd) {
    if (QV_GameObject* o = tw->GetGameObject()) o->SetActive(true);
    tw->PlayForward();
  } else {
    tw->PlayReverse();
  }
}

void QV_Widget::Play_Tween_Child(QV_GameObject* obj, bool fwd, bool reset) {
  (void)reset;
  if (!obj) return;
  obj->SetActive(true);
  std::vector<QV_Handle<QV_Tween>> tweens;
  for (QV_Tween* tw : obj->GetComponentsInChildren<QV_Tween>()) tweens.emplace_back(tw);
  for (const auto& h : tweens) Play_Tween(h.Get(), fwd, true);
}

void QV_Widget::Panel_SetRenderQ_Depth(QV_Widget_Panel* panel, int rq, int dp) {
  (void)dp;
  if (!panel) return;
  panel->renderQueue = QV_Widget_Panel::RenderQueue::StartAt;
  panel->startingRenderQueue = rq;
  panel->depth = rq;
}
