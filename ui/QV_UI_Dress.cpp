/*
 * Creates scene objects in code, adds their components and wires fields and click targets. The
 * small helpers return the new component, and the panel builders combine them into whole trees.
 * Clicks are bound by method name, so the strings here must match the names the target component
 * answers to. The message box, error popup, loading panel and waiting overlay end up inactive,
 * while the popup system's own object is left as created.
 */
#include "ui/QV_UI_Dress.h"

QV_Widget_Button* Dress_Button(QV_Scene& scene, const std::string& name, QV_GameObject* parent, QV_Component* target,
                               const std::string& method) {
  auto* b = Dress_Widget<QV_Widget_Button>(scene, name, parent);
  b->onClick.push_back(QV_CallTarget::Of(target, method));
  return b;
}

QV_Widget_Label* Dress_LocalizedLabel(QV_Scene& scene, const std::string& name, QV_GameObject* parent) {
  auto* lb = Dress_Widget<QV_Widget_Label>(scene, name, parent);
  lb->GetGameObject()->AddComponent<QV_Widget_Localize>();
  return lb;
}

QV_Widget_Input* Dress_Input(QV_Scene& scene, const std::string& name, QV_GameObject* parent) {
  auto* in = Dress_Widget<QV_Widget_Input>(scene, name, parent);
  in->label = Dress_Widget<QV_Widget_Label>(scene, "Label", in->GetGameObject());
  return in;
}

namespace {

// Builds one button row of the message box and hides it, so a row has to be activated before its
// buttons show.
_BT_SET_GROUP Group(QV_Scene& scene, QVDefaultMsgBox* box, int g, int buttons) {
  _BT_SET_GROUP group;
  QV_GameObject* o = scene.CreateObject("Group_" + std::to_string(g), box->GetGameObject());
  group.go_group = o;
  for (int b = 0; b < buttons; ++b) {
    // The handler name is composed from both indexes: g = 1 with two buttons binds
    // OnClick_Group_1_BT_0 and OnClick_Group_1_BT_1. Changing this pattern means changing the
    // box's handler names too.
    const std::string handler = "OnClick_Group_" + std::to_string(g) + "_BT_" + std::to_string(b);
    QV_Widget_Button* bt = Dress_Button(scene, "BT_" + std::to_string(b), o, box, handler);
    group.lt_bt.push_back({Dress_Widget<QV_Widget_Label>(scene, "Label", bt->GetGameObject()), {}});
  }
  o->SetActive(false);
  return group;
}

}  // namespace

QV_PopupSys* Dress_PopupSys(QV_Scene& scene, QV_GameObject* parent) {
  QV_GameObject* root = scene.CreateObject("_QV_PopupSys", parent);
  auto* sys = root->AddComponent<QV_PopupSys>();
  QV_GameObject* black = scene.CreateObject("Panel_Black", root);
  sys->panel_Black = black->AddComponent<QV_Widget_Panel>();
  black->SetActive(false);

  auto* box = Dress_Popup<QVDefaultMsgBox>(sys, "QVDefaultMsgBox");
  box->lb_Msg = Dress_Widget<QV_Widget_Label>(scene, "Label_Msg", box->GetGameObject());
  // The position in the list equals the number in the group's name: entry 0 has one button, entry
  // 1 has two. Braced lists evaluate left to right, so Group_0 is also created first.
  box->lt_BT_SET_GROUP = {Group(scene, box, 0, 1), Group(scene, box, 1, 2)};

  auto* error = Dress_Popup<QV_PopupObj>(sys, "PanelPopup_Error");
  // No field keeps this label, so other code has to find it through the object tree.
  Dress_Widget<QV_Widget_Label>(scene, "Label", error->GetGameObject());
  Dress_Button(scene, "closeBT", error->GetGameObject(), error, "Close_Self");
  return sys;
}

QV_Widget_LoadScene* Dress_LoadScene(QV_Scene& scene, QV_GameObject* parent) {
  QV_GameObject* o = scene.CreateObject("Panel_LoadScene", parent);
  auto* ls = o->AddComponent<QV_Widget_LoadScene>();
  ls->uIProgress = Dress_Widget<QV_Widget_Slider>(scene, "ProgressBar", o);
  ls->label_per = Dress_Widget<QV_Widget_Label>(scene, "Label_Per", o);
  o->SetActive(false);
  return ls;
}

QV_GameObject* Dress_Panel_Waiting(QV_Scene& scene, QV_GameObject* parent) {
  QV_GameObject* o = scene.CreateObject("Panel_Waiting", parent);
  o->AddComponent<QV_Widget_Panel>();
  Dress_Widget<QV_Widget_Sprite>(scene, "Sprite_Waiting", o);
  o->SetActive(false);
  return o;
}
