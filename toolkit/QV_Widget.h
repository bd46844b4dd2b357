#pragma once
// Static helpers over the UI widgets: playing tweens and setting panel render queues.
class QV_GameObject;
class QV_Tween;
class QV_Widget_Panel;

class QV_Widget {
 public:
  // With `reset` the tween first goes back to its start (factor 0 forward, 1 backward). Forward
  // activates the tween's object and plays forward; backward plays in reverse and leaves the
  // object as it is. Nothing for no tween.
  static void Play_Tween(QV_Tween* tw, bool fwd, bool reset);

  // Activates `obj`, then plays every tween of it and its active descendants in direction `fwd`,
  // always from their start (`reset` has no effect).
  static void Play_Tween_Child(QV_GameObject* obj, bool fwd, bool reset);

  // The panel starts at render queue `rq` and draws at depth `rq` (every caller passes `dp`
  // equal to `rq`). Nothing for no panel.
  static void Panel_SetRenderQ_Depth(QV_Widget_Panel* panel, int rq, int dp);

  // ---- Tweens, widgets, colours, sizes and labels (QV_Widget.cpp)

  // ---- UI root, UI camera, input switch and coordinate conversions (QV_Widget_Space.cpp)
};
