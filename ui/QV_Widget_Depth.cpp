/*
 * Init records widget depths, and the other two methods write depths computed from that record, so
 * before Init they change nothing.
 */
#include "ui/QV_Widget_Depth.h"

#include "engine/QV_GameObject.h"

void QV_Widget_Depth::Init() {
  if (!dic_WIDGET_DEPTH.empty()) return;
  for (QV_Widget_Base* w : GetGameObject()->GetComponentsInChildren<QV_Widget_Base>(true))
    dic_WIDGET_DEPTH.emplace_back(w, _WIDGET_DEPTH{w->depth, 0});
}

void QV_Widget_Depth::Depth_Start() {
  for (auto& [w, d] : dic_WIDGET_DEPTH)
    if (QV_Widget_Base* p = w.Get()) p->depth = d.depth_start;
}

// A recorded 5 becomes 45 with add_default 40.
void QV_Widget_Depth::Depth_Add() {
  for (auto& [w, d] : dic_WIDGET_DEPTH)
    if (QV_Widget_Base* p = w.Get()) p->depth = d.depth_start + add_default;
}
