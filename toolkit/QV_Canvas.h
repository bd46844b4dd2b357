#pragma once
// Helpers over the engine's built-in UI (QV_UI.h): the text of an object and a list of buttons
// cloned from one template child.
#include <functional>
#include <string>

class QV_GameObject;
class QV_Transform;
class QV_UIButton;

class QV_Canvas {
 public:
  // Called for each child of a list with its built-in button (nullptr when it has none) and its
  // index.
  using OnUpdate_Obj = std::function<void(QV_UIButton* bt_obj, int idx)>;

  // The text of the first built-in text of the object or its active descendants, when there is
  // one.
  static void Text_SetStr(QV_GameObject* go, const std::string& str);

  // Child 0 of `tr_grid` is the template: every other child is destroyed at once, then count - 1
  // copies of the template are put under `tr_grid` (none for a count of 1 or less). Then
  // `upate_func`, when given, is called for every child in order. Nothing for no transform or no
  // child.
  static void Init_ScrView_OneObj(QV_Transform* tr_grid, int count, const OnUpdate_Obj& upate_func);
};
