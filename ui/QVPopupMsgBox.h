#pragma once
// A window of the window system with a message and up to three buttons; each button sends its
// method name to the receiver object, then the box closes.
#include <string>
#include <vector>

#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_WidgetLists.h"
#include "engine/QV_Widgets.h"
#include "ui/QV_WindowSys.h"

struct _BT_INF {
  QV_Handle<QV_GameObject> go;  // the button object
  QV_Handle<QV_Widget_Label> label;
  std::string func;  // sent to go_recv on a click
};

class QVPopupMsgBox : public QV_WindowObj {
 public:
  QV_CALL_TABLE()
  QV_Handle<QV_Widget_Label> label_Msg;
  QV_Handle<QV_Widget_Grid> grid;  // optional
  std::vector<_BT_INF> list_BT_INF;
  QV_Handle<QV_GameObject> go_recv;
  QV_CLONE(QVPopupMsgBox)

  // The receiver, the message and the first one, two or three buttons' texts and methods; those
  // buttons shown, the others hidden.
  void Set_Msg_BT_1(QV_GameObject* recv, const std::string& msg, const std::string& bt_1, const std::string& func_1);
  void Set_Msg_BT_2(QV_GameObject* recv, const std::string& msg, const std::string& bt_1, const std::string& func_1,
                    const std::string& bt_2, const std::string& func_2);
  void Set_Msg_BT_3(QV_GameObject* recv, const std::string& msg, const std::string& bt_1, const std::string& func_1,
                    const std::string& bt_2, const std::string& func_2, const std::string& bt_3,
                    const std::string& func_3);
  // Buttons below count shown, the rest hidden; the grid lays them out again.
  void Active_BT(int count);
  // Button i's method to go_recv, then the box closes. An index with no button is logged.
  void SendMsg(int i);
  void OnClick_BT_1() { SendMsg(0); }
  void OnClick_BT_2() { SendMsg(1); }
  void OnClick_BT_3() { SendMsg(2); }

 private:
  void Set_BT(size_t i, const std::string& text, const std::string& func);
};
