#pragma once
// Raises the drawing depths of every widget under its object by one amount and puts them back,
// so a card opened over its neighbours draws above them and closes to where it was.
#include <utility>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Widgets.h"

// One recorded widget.
class _WIDGET_DEPTH {
 public:
  int depth_start = 0;  // the recorded depth
  int add_state = 0;    // not consulted
};

class QV_Widget_Depth : public QV_Component {
 public:
  int add_default = 40;
  // Each widget with its recorded depth, in the order found. Handles, so a cloned slot's
  // record refers to its own widgets.
  std::vector<std::pair<QV_Handle<QV_Widget_Base>, _WIDGET_DEPTH>> dic_WIDGET_DEPTH;
  QV_CLONE(QV_Widget_Depth)

  // Records every widget under the object (inactive ones too) with its depth, only while
  // nothing is recorded: depths raised since are never taken as the base.
  void Init();
  // Every recorded widget gets its recorded depth back.
  void Depth_Start();
  // Every recorded widget draws at its recorded depth + add_default; not cumulative.
  void Depth_Add();
};
