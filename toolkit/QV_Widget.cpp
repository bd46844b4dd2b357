/*
 * Stateless helpers over tweens, panels, widgets, colliders and labels. The list and child
 * versions of tween playing end in the single-tween Play_Tween, while Tween_Start restarts a tween
 * by itself. Button_Enable colours through Widget_Color, and the label versions for objects and
 * whole numbers pass on to the one that takes text. Null arguments are skipped without a log line.
 */
#include "toolkit/QV_Widget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Tween.h"
#include "engine/QV_WidgetLists.h"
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
  // Activated before the search, which covers active descendants, and also for a backward run,
  // where Play_Tween itself activates nothing.
  obj->SetActive(true);
  std::vector<QV_Handle<QV_Tween>> tweens;
  for (QV_Tween* tw : obj->GetComponentsInChildren<QV_Tween>()) tweens.emplace_back(tw);
  // A tween destroyed by an earlier one's activation comes back null from its handle, and
  // Play_Tween skips it.
  for (const auto& h : tweens) Play_Tween(h.Get(), fwd, true);
}

void QV_Widget::Panel_SetRenderQ_Depth(QV_Widget_Panel* panel, int rq, int dp) {
  (void)dp;
  if (!panel) return;
  panel->renderQueue = QV_Widget_Panel::RenderQueue::StartAt;
  panel->startingRenderQueue = rq;
  panel->depth = rq;
}

QV_Tween* QV_Widget::GetLastEnd_Tween(const std::vector<QV_Tween*>& twlist) {
  QV_Tween* last = nullptr;
  // Delay 0.5 with duration 1 ends at 1.5 and beats delay 0 with duration 1.2. The strict
  // comparison keeps the first of equal ones.
  for (QV_Tween* tw : twlist)
    if (tw && (!last || tw->delay + tw->duration > last->delay + last->duration)) last = tw;
  return last;
}

void QV_Widget::Play_Tween(const std::vector<QV_Tween*>& twlist, bool fwd, bool reset) {
  // Handles: activating an object runs hooks that may destroy a later tween.
  std::vector<QV_Handle<QV_Tween>> tweens(twlist.begin(), twlist.end());
  for (const auto& h : tweens) Play_Tween(h.Get(), fwd, reset);
}

void QV_Widget::Tween_Start(QV_Tween* tw) {
  if (!tw) return;
  // Only the tween component is enabled; unlike a forward Play_Tween, its object is not activated.
  tw->SetEnabled(true);
  tw->ResetToBeginning();
  // The beginning of a forward run, even after a backward one.
  tw->SetFactor(0);
  tw->PlayForward();
}

void QV_Widget::FitIn_SclaeSize_Widget(QV_Widget_Base* fit, QV_Widget_Base* target, int user_x, int user_y) {
  if (!fit || !target) return;
  if (fit->width <= 0 || fit->height <= 0 || target->width <= 0 || target->height <= 0) return;
  const double ux = user_x < 0 ? target->width : user_x;
  const double uy = user_y < 0 ? target->height : user_y;
  if (ux == 0 || uy == 0) return;  // no aspect to scale by
  // The tighter side decides: fit 200 x 100 with aspect 3 : 2 gives k = min(66.7, 50) = 50 and a
  // target of 150 x 100. A very flat aspect can truncate to 0: 1000 : 1 in 100 x 100 gives 100 x
  // 0.
  const double k = std::min(fit->width / ux, fit->height / uy);
  // Within the fit's size, so the truncated values fit an int.
  target->width = static_cast<int>(std::trunc(k * ux));
  target->height = static_cast<int>(std::trunc(k * uy));
}

void QV_Widget::Button_Enable(QV_GameObject* go_widget, bool enable, bool child, bool change_color) {
  if (!go_widget) return;
  // The own collider even on an inactive object; the descendants' only where active.
  if (QV_Collider* c = go_widget->GetComponent<QV_Collider>()) c->SetEnabled(enable);
  if (child)
    for (QV_Collider* c : go_widget->GetComponentsInChildren<QV_Collider>()) c->SetEnabled(enable);
  // Descendant widgets are coloured even when child is false. Earlier colours are not remembered,
  // so enabling again gives plain white.
  if (change_color) Widget_Color(go_widget, enable ? QV_Color(1, 1, 1, 1) : QV_Color(0.5f, 0.5f, 0.5f, 1), true);
}

void QV_Widget::Widget_Color(QV_GameObject* go, QV_Color col, bool child) {
  if (!go) return;
  if (!child) {
    // Replaces the whole colour, alpha included.
    if (QV_Widget_Base* w = go->GetComponent<QV_Widget_Base>()) w->color = col;
    return;
  }
  for (QV_Widget_Base* w : go->GetComponentsInChildren<QV_Widget_Base>()) w->color = col;
}

QV_Vec4 QV_Widget::GetDimensionsAll(QV_GameObject* go) {
  // Starts inverted so that the first rectangle replaces every side: (0, 0, 50, 20) and (-10, 5,
  // 30, 40) give (-10, 0, 50, 40). A left side greater than the right one marks an empty result.
  QV_Vec4 r{10000, 10000, -10000, -10000};
  if (!go) return r;
  for (QV_Widget_Base* w : go->GetComponentsInChildren<QV_Widget_Base>()) {
    const QV_Vec4 d = w->drawingDimensions();
    r = {std::min(r.x, d.x), std::min(r.y, d.y), std::max(r.z, d.z), std::max(r.w, d.w)};
  }
  return r;
}

void QV_Widget::AddComp_DragScrollView(QV_GameObject* go, QV_Widget_ScrollView* scr_v) {
  if (!go || !scr_v) return;
  // An existing component is reused, so a repeated call rebinds it to the new view instead of
  // adding a second.
  auto* drag = go->GetComponent<QV_Widget_DragScrollView>();
  if (!drag) drag = go->AddComponent<QV_Widget_DragScrollView>();
  drag->scrollView = scr_v;
}

void QV_Widget::UILabel_Text(QV_GameObject* go, const std::string& str) {
  if (!go) return;
  UILabel_Text(go->GetComponentInChildren<QV_Widget_Label>(), str);
}

void QV_Widget::UILabel_Text(QV_Widget_Label* lb, const std::string& str) {
  if (lb) lb->text = str;
}

void QV_Widget::UILabel_Text(QV_Widget_Label* lb, int val) { UILabel_Text(lb, std::to_string(val)); }

void QV_Widget::UILabel_Text(QV_Widget_Label* lb, float val) {
  if (!lb) return;
  // Room enough for the largest float, which takes 39 digits before the point.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(val));
  lb->text = buf;
}
