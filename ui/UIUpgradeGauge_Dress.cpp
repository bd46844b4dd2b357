/*
 * Builds the two gauge panels out of scene objects and stores each new widget in the panel field
 * that drives it. The orb panel becomes a child of the given parent, while the dragon popup hangs
 * under the popup system and takes its scene from there. Buttons are tied to methods by name text.
 */
#include "ui/UIUpgradeGauge_Dress.h"

#include "engine/QV_Widgets.h"
#include "ui/QV_UI_Dress.h"
#include "ui/UIItemInf_Dress.h"

UIOrbUpgradeLevel* Dress_UIOrbUpgradeLevel(QV_Scene& scene, QV_GameObject* parent, const std::string& name) {
  QV_GameObject* o = scene.CreateObject(name, parent);
  auto* p = o->AddComponent<UIOrbUpgradeLevel>();
  p->gage_exp = Dress_Widget<QV_Widget_Slider>(scene, "gage_exp", o);
  p->lb_gage_exp = Dress_Widget<QV_Widget_Label>(scene, "lb_gage_exp", o);
  p->lb_add_level = Dress_Widget<QV_Widget_Label>(scene, "lb_add_level", o);
  p->uiOrbInf = Dress_UIOrbInf(scene, o, "uiOrbInf");
  // One word makes both names: "RESET" gives the object BT_RESET and the call OnClick_RESET, so a
  // renamed handler needs its word changed here too.
  for (const char* m : {"RESET", "CANCEL", "ENHANCE", "InfDetail"})
    Dress_Button(scene, std::string("BT_") + m, o, p, std::string("OnClick_") + m);
  return p;
}

PanelPopup_Upgrade_Emblem* Dress_PanelPopup_Upgrade_Emblem(QV_PopupSys* sys) {
  QV_Scene& scene = *sys->GetScene();
  auto* p = Dress_Popup<PanelPopup_Upgrade_Emblem>(sys, "PanelPopup_Upgrade_Emblem");
  QV_GameObject* o = p->GetGameObject();
  p->uiGageBar = Dress_Widget<QV_Widget_Slider>(scene, "uiGageBar", o);
  p->lb_uiGageBar = Dress_Widget<QV_Widget_Label>(scene, "lb_uiGageBar", o);
  p->uIEmblemInf_1 = Dress_UIEmblemInf(scene, o, "uIEmblemInf_1");
  p->uIEmblemInf_2 = Dress_UIEmblemInf(scene, o, "uIEmblemInf_2");
  for (const char* m : {"InitExp", "Complete", "PreView_1", "PreView_2"})
    Dress_Button(scene, std::string("BT_") + m, o, p, std::string("OnClick_") + m);
  Dress_Button(scene, "closeBT", o, p, "Close_Self");
  return p;
}
