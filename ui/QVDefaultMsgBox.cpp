/*
 * Shows a message with one or two buttons and sends each click to a receiver and function chosen
 * by the caller. The static setters open the box, switch on the matching button group, write the
 * texts and store the targets; the click handlers later run the stored target. Group 0 holds the
 * single button and group 1 the pair.
 */
#include "ui/QVDefaultMsgBox.h"

#include "engine/QV_Log.h"

namespace {

// Null both when the popup cannot be opened and when the object opened under this name has another
// type; the setters then do nothing.
QVDefaultMsgBox* OpenBox() { return dynamic_cast<QVDefaultMsgBox*>(QV_PopupSys::OpenPopup("QVDefaultMsgBox")); }

void Label(const QV_Handle<QV_Widget_Label>& lb, const std::string& text) {
  if (QV_Widget_Label* l = lb.Get()) l->text = text;
}

}  // namespace

const QV_CallTable& QVDefaultMsgBox::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_PopupObj::CallTable())
                                    .Method("OnClick_Group_0_BT_0", &QVDefaultMsgBox::OnClick_Group_0_BT_0)
                                    .Method("OnClick_Group_1_BT_0", &QVDefaultMsgBox::OnClick_Group_1_BT_0)
                                    .Method("OnClick_Group_1_BT_1", &QVDefaultMsgBox::OnClick_Group_1_BT_1)
                                    .Method("Close_Self_Box", &QVDefaultMsgBox::Close_Self_Box);
  return t;
}

void QVDefaultMsgBox::Set_BT_1(const std::string& msg, const std::string& bt_msg, QV_GameObject* go_recv_1,
                                           const std::string& func_1) {
  QVDefaultMsgBox* box = OpenBox();
  if (!box) return;
  box->Active_Group(0);
  Label(box->lb_Msg, msg);
  box->Set_Button(box->Button(0, 0), bt_msg, go_recv_1, func_1);
}

void QVDefaultMsgBox::Set_BT_2(const std::string& msg, const std::string& bt_msg_1,
                                           QV_GameObject* go_recv_1, const std::string& func_1,
                                           const std::string& bt_msg_2, QV_GameObject* go_recv_2,
                                           const std::string& func_2) {
  QVDefaultMsgBox* box = OpenBox();
  if (!box) return;
  box->Active_Group(1);
  Label(box->lb_Msg, msg);
  // The first button keeps its receiver even when it is null: only the second one closes.
  if (_BT_SET* b0 = box->Button(1, 0)) {
    Label(b0->lb, bt_msg_1);
    b0->func.Set(go_recv_1, func_1);
  }
  box->Set_Button(box->Button(1, 1), bt_msg_2, go_recv_2, func_2);
}

_BT_SET_GROUP* QVDefaultMsgBox::Active_Group(int idx) {
  // Visibility is set before the range check, so an index outside the list hides all the groups,
  // then logs an error and returns null.
  for (size_t i = 0; i < lt_BT_SET_GROUP.size(); ++i)
    if (QV_GameObject* o = lt_BT_SET_GROUP[i].go_group.Get()) o->SetActive(static_cast<int>(i) == idx);
  if (idx < 0 || static_cast<size_t>(idx) >= lt_BT_SET_GROUP.size()) {
    QV_Log::Error("QVDefaultMsgBox : Active_Group : no group " + std::to_string(idx));
    return nullptr;
  }
  return &lt_BT_SET_GROUP[static_cast<size_t>(idx)];
}

void QVDefaultMsgBox::OnClick_Group_BT(int gp_idx, int bt_idx) {
  // Button has already logged a missing entry, so such a click does nothing more.
  if (_BT_SET* bt = Button(gp_idx, bt_idx)) bt->func.Func();
}

_BT_SET* QVDefaultMsgBox::Button(int g, int b) {
  if (g >= 0 && static_cast<size_t>(g) < lt_BT_SET_GROUP.size()) {
    std::vector<_BT_SET>& bts = lt_BT_SET_GROUP[static_cast<size_t>(g)].lt_bt;
    // The pointer reaches into the vector and holds only until that vector is resized, so it
    // should be used at once and not kept.
    if (b >= 0 && static_cast<size_t>(b) < bts.size()) return &bts[static_cast<size_t>(b)];
  }
  QV_Log::Error("QVDefaultMsgBox : no button " + std::to_string(b) + " in group " + std::to_string(g));
  return nullptr;
}

void QVDefaultMsgBox::Set_Button(_BT_SET* bt, const std::string& text, QV_GameObject* recv, const std::string& func) {
  if (!bt) return;
  Label(bt->lb, text);
  // Without a receiver the target becomes the box's own object with Close_Self, and func is
  // ignored.
  if (recv)
    bt->func.Set(recv, func);
  else
    bt->func.Set(GetGameObject(), "Close_Self");
}

void PanelPopup_NoticeMsg::Popup_Msg_1(const std::string& title, const std::string& msg) {
  (void)title;
  // The null receiver turns OK into a plain close button, so the function name passed here is not
  // used. The message appears in the popup opened as QVDefaultMsgBox, not in the object this is
  // called on.
  Set_BT_1(msg, "OK", nullptr, "");
}
