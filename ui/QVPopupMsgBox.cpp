/*
 * Fills a message box and answers its buttons. A Set_Msg_BT call stores the receiver, the message
 * and the texts and method names, then shows that many buttons. A click arrives by name through
 * the call table, and SendMsg forwards the stored method name to the shared receiver and asks the
 * window system to close the box.
 */
#include "ui/QVPopupMsgBox.h"

#include "engine/QV_Log.h"
#include "toolkit/QV_Engine.h"

const QV_CallTable& QVPopupMsgBox::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_WindowObj::CallTable())
                                    .Method("OnClick_BT_1", &QVPopupMsgBox::OnClick_BT_1)
                                    .Method("OnClick_BT_2", &QVPopupMsgBox::OnClick_BT_2)
                                    .Method("OnClick_BT_3", &QVPopupMsgBox::OnClick_BT_3);
  return t;
}

// The index counts from 0 while the log counts from 1, so a missing entry 2 is reported as button
// 3. Without a label the method name is still stored.
void QVPopupMsgBox::Set_BT(size_t i, const std::string& text, const std::string& func) {
  if (i >= list_BT_INF.size()) {
    QV_Log::Error("QVPopupMsgBox : no button " + std::to_string(i + 1));
    return;
  }
  _BT_INF& bt = list_BT_INF[i];
  if (QV_Widget_Label* lb = bt.label.Get()) lb->text = text;
  bt.func = func;
}

void QVPopupMsgBox::Set_Msg_BT_1(QV_GameObject* recv, const std::string& msg, const std::string& bt_1,
                                 const std::string& func_1) {
  go_recv = recv;
  if (QV_Widget_Label* lb = label_Msg.Get()) lb->text = msg;
  Set_BT(0, bt_1, func_1);
  Active_BT(1);
}

void QVPopupMsgBox::Set_Msg_BT_2(QV_GameObject* recv, const std::string& msg, const std::string& bt_1,
                                 const std::string& func_1, const std::string& bt_2, const std::string& func_2) {
  go_recv = recv;
  if (QV_Widget_Label* lb = label_Msg.Get()) lb->text = msg;
  Set_BT(0, bt_1, func_1);
  Set_BT(1, bt_2, func_2);
  Active_BT(2);
}

// Entries past the count in the shorter variants are hidden but keep their earlier text and
// method.
void QVPopupMsgBox::Set_Msg_BT_3(QV_GameObject* recv, const std::string& msg, const std::string& bt_1,
                                 const std::string& func_1, const std::string& bt_2, const std::string& func_2,
                                 const std::string& bt_3, const std::string& func_3) {
  go_recv = recv;
  if (QV_Widget_Label* lb = label_Msg.Get()) lb->text = msg;
  Set_BT(0, bt_1, func_1);
  Set_BT(1, bt_2, func_2);
  Set_BT(2, bt_3, func_3);
  Active_BT(3);
}

void QVPopupMsgBox::Active_BT(int count) {
  // With three entries and count 2, entries 0 and 1 are shown and 2 is hidden. The grid is laid
  // out afterwards, so it works on the final set.
  for (size_t i = 0; i < list_BT_INF.size(); ++i)
    if (QV_GameObject* o = list_BT_INF[i].go.Get()) o->SetActive(static_cast<int>(i) < count);
  if (QV_Widget_Grid* gr = grid.Get()) gr->Reposition();
}

void QVPopupMsgBox::SendMsg(int i) {
  if (i < 0 || i >= static_cast<int>(list_BT_INF.size())) {
    QV_Log::Error("QVPopupMsgBox : SendMsg : no button " + std::to_string(i));
    return;
  }
  // The method goes out before the close request; a bad index has already returned, leaving the
  // box open.
  QV_Engine::SendMsg(go_recv.Get(), list_BT_INF[static_cast<size_t>(i)].func);
  QV_WindowSys::ClosePopup(this);
}
