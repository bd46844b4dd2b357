#pragma once
// The message box: a popup with a message and one of its button groups shown (group 0 one
// button, group 1 two), each button calling its named callback. An unset receiver closes the box.
#include <string>
#include <vector>

#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Widgets.h"
#include "toolkit/QV_GO_FUNC.h"
#include "ui/QV_PopupSys.h"

struct _BT_SET {
  QV_Handle<QV_Widget_Label> lb;
  _QV_GO_FUNC func;
};

struct _BT_SET_GROUP {
  QV_Handle<QV_GameObject> go_group;
  std::vector<_BT_SET> lt_bt;
};

class QVDefaultMsgBox : public QV_PopupObj {
 public:
  QV_CALL_TABLE()
  QV_Handle<QV_Widget_Label> lb_Msg;
  std::vector<_BT_SET_GROUP> lt_BT_SET_GROUP;
  QV_CLONE(QVDefaultMsgBox)

  // Opens "QVDefaultMsgBox" with group 0: one button labelled bt_msg calling (go_recv_1,
  // func_1), or Close_Self of the box when go_recv_1 is null.
  static void Set_BT_1(const std::string& msg, const std::string& bt_msg, QV_GameObject* go_recv_1,
                                   const std::string& func_1);
  // The same with group 1: two buttons; only the second falls back to Close_Self.
  static void Set_BT_2(const std::string& msg, const std::string& bt_msg_1, QV_GameObject* go_recv_1,
                                   const std::string& func_1, const std::string& bt_msg_2, QV_GameObject* go_recv_2,
                                   const std::string& func_2);

  // Group idx shown, every other group hidden; that group, or nullptr (logged) when there is none.
  _BT_SET_GROUP* Active_Group(int idx);
  // Calls the callback of button bt_idx of group gp_idx.
  void OnClick_Group_BT(int gp_idx, int bt_idx);
  void OnClick_Group_0_BT_0() { OnClick_Group_BT(0, 0); }
  void OnClick_Group_1_BT_0() { OnClick_Group_BT(1, 0); }
  void OnClick_Group_1_BT_1() { OnClick_Group_BT(1, 1); }
  void Close_Self_Box() { Close_Self(); }

 private:
  // Button b of group g, or nullptr (logged).
  _BT_SET* Button(int g, int b);
  // Its label shows text; its callback is (recv, func), or Close_Self of the box without recv.
  void Set_Button(_BT_SET* bt, const std::string& text, QV_GameObject* recv, const std::string& func);
};

class PanelPopup_NoticeMsg : public QVDefaultMsgBox {
 public:
  QV_CLONE(PanelPopup_NoticeMsg)
  // A box with msg and one "OK" button that closes it; the title is not shown.
  static void Popup_Msg_1(const std::string& title, const std::string& msg);
};
