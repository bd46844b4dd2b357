#include "ui/QV_UI_Dress.h"

namespace {

template <class W>
W* Widget(QV_Scene& scene, const std::string& name, QV_GameObject* parent) {
  return scene.CreateObject(name, parent)->AddComponent<W>();
}

QV_Widget_Button* Button(QV_Scene& scene, const std::string& name, QV_GameObject* parent, QV_Component* target,
                         const std::string& method) {
  auto* b = Widget<QV_Widget_Button>(scene, name, parent);
  b->onClick.push_back(QV_CallTarget::Of(target, method));
  return b;
}

_BT_SET_GROUP Group(QV_Scene& scene, QVDefaultMsgBox* box, int g, int buttons) {
  _BT_SET_GROUP group;
  QV_GameObject* o = scene.CreateObject("Group_" + std::to_string(g), box->GetGameObject());
  group.go_group = o;
  for (int b = 0; b < buttons; ++b) {
    const std::string handler = "OnClick_Group_" + std::to_string(g) + "_BT_" + std::to_string(b);
    QV_Widget_Button* bt = Button(scene, "BT_" + std::to_string(b), o, box, handler);
    group.lt_bt.push_back({Widget<QV_Widget_Label>(scene, "Label", bt->GetGameObject()), {}});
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
  box->lb_Msg = Widget<QV_Widget_Label>(scene, "Label_Msg", box->GetGameObject());
  box->lt_BT_SET_GROUP = {Group(scene, box, 0, 1), Group(scene, box, 1, 2)};

  auto* error = Dress_Popup<QV_PopupObj>(sys, "PanelPopup_Error");
  Widget<QV_Widget_Label>(scene, "Label", error->GetGameObject());
  Button(scene, "closeBT", error->GetGameObject(), error, "Close_Self");
  return sys;
}

QV_Widget_LoadScene* Dress_LoadScene(QV_Scene& scene, QV_GameObject* parent) {
  QV_GameObject* o = scene.CreateObject("Panel_LoadScene", parent);
  auto* ls = o->AddComponent<QV_Widget_LoadScene>();
  ls->uIProgress = Widget<QV_Widget_Slider>(scene, "ProgressBar", o);
  ls->label_per = Widget<QV_Widget_Label>(scene, "Label_Per", o);
  o->SetActive(false);
  return ls;
}

QV_GameObject* Dress_Panel_Waiting(QV_Scene& scene, QV_GameObject* parent) {
  QV_GameObject* o = scene.CreateObject("Panel_Waiting", parent);
  o->AddComponent<QV_Widget_Panel>();
  Widget<QV_Widget_Sprite>(scene, "Sprite_Waiting", o);
  o->SetActive(false);
  return o;
}
