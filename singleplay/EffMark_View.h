#pragma once
// The row of mark icons over an enemy: one possible mark per named effect, laid out by a grid.
// A refresh gathers, by name, how many objects of each effect the enemy holds; a mark whose
// count rises from 0 shows with its tween, one whose count falls to 0 leaves with the tween
// played backward, and the grid closes the gap.
#include <string>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_WidgetLists.h"
#include "engine/QV_Widgets.h"
#include "syncframe/QV_OrderedMap.h"

class EffMark_View;
class QV_Tween;

class EffMark_View_Obj : public QV_Component {
 public:
  QV_Handle<QV_Widget_Label> lb_count;
  QV_Handle<QV_Tween> tw;  // forward shows, backward hides
  QV_Handle<EffMark_View> par;
  int cur_count = 0;   // shown
  int next_count = 0;  // being gathered
  QV_CALL_TABLE()
  QV_CLONE(EffMark_View_Obj)

  // Hidden, both counts 0, its tween stopped; its tween's end reports here.
  void Init(EffMark_View* view);
  void UpdateNext_Ready() { next_count = 0; }
  void UpdateNext_Add() { ++next_count; }
  // Shows or hides the mark when its count crosses 0.
  void UpdateNext_End();
  // The end of its tween: a hidden mark leaves its place, and the grid closes up.
  void OnEnd_Tween();
};

class EffMark_View : public QV_Component {
 public:
  QV_Handle<QV_Widget_Grid> grid;
  // The marks by their object's name (the effect's name).
  QV_OrderedMap<std::string, QV_Handle<EffMark_View_Obj>> dic_mark_name_obj;
  QV_CLONE(EffMark_View)

  // Files the marks under the view once (inactive ones too; a later name replaces an earlier),
  // then hides them all.
  void Init();
  void UpdateNext_Ready();
  // An error line when no mark has that name.
  void UpdateNext_Add(const std::string& name);
  void UpdateNext_End();
  void Update_EffMark();
};
