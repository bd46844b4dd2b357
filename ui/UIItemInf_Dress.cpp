/*
 * Builds the item views and their popups as object trees and stores each new part in the field
 * that will use it. Small builders nest: the orb view contains an orb picture, and the popup
 * builder places whole views inside popups and then adds their buttons. Labels that receive a
 * translation term are built localised, the others plain, which has to agree with what the views
 * write. The error popup must already lie under the popup system when the popups are built, or it
 * gets no title.
 */
#include "ui/UIItemInf_Dress.h"

#include "engine/QV_Localization.h"
#include "engine/QV_Render.h"
#include "engine/QV_Widgets.h"
#include "ui/QV_UI_Dress.h"

namespace {

// The effect object under the popup, drawing with a material of its own.
QV_Material* Effect(QV_Scene& scene, QV_GameObject* parent) {
  // The shared material serves only as a template: material() gives the renderer its own instance,
  // and the template can be destroyed once that exists. Each call makes a new one, so changing the
  // effect of one popup leaves the other's alone.
  auto* r = Dress_Widget<QV_MeshRenderer>(scene, "Effect", parent);
  QV_Material* shared = QV_Material::Create("mat_eff");
  r->SetSharedMaterial(shared);
  QV_Material* own = r->material();
  QV_Material::Destroy(shared);
  return own;
}

// The skill box reuses the error popup with a title and without its second close button;
// the error popup gets both when it has none.
void Dress_ErrorTitle(QV_Scene& scene, QV_PopupSys* sys) {
  // Without an error popup there is nothing to extend and the call ends quietly. The two parts are
  // checked separately, so one that is already there is kept and only the absent one is made.
  QV_Transform* t = sys->GetTransform()->Find("PanelPopup_Error");
  if (!t) return;
  QV_GameObject* error = t->GetGameObject();
  if (!t->Find("Label_Title")) Dress_Widget<QV_Widget_Label>(scene, "Label_Title", error);
  // The button's target is the error popup's own QV_PopupObj, so a click closes that popup and not
  // the one that opened the skill box.
  if (!t->Find("closeBT (2)")) Dress_Button(scene, "closeBT (2)", error, error->GetComponent<QV_PopupObj>(), "Close_Self");
}

}  // namespace

SpriteOrb_Widget* Dress_SpriteOrb(QV_Scene& scene, QV_GameObject* parent, const std::string& name) {
  QV_GameObject* o = scene.CreateObject(name, parent);
  auto* w = o->AddComponent<SpriteOrb_Widget>();
  w->spr_Grade = Dress_Widget<QV_Widget_Sprite>(scene, "spr_Grade", o);
  w->spr_Overlay = Dress_Widget<QV_Widget_Sprite>(scene, "spr_Overlay", o);
  w->spr_BorderEff = Dress_Widget<QV_Widget_Sprite>(scene, "spr_BorderEff", o);
  w->spr_LastEff = Dress_Widget<QV_Widget_Sprite>(scene, "spr_LastEff", o);
  w->spr_SkillImg = Dress_Widget<QV_Widget_Sprite>(scene, "spr_SkillImg", o);
  return w;
}

UIOrbInf* Dress_UIOrbInf(QV_Scene& scene, QV_GameObject* parent, const std::string& name) {
  QV_GameObject* o = scene.CreateObject(name, parent);
  auto* v = o->AddComponent<UIOrbInf>();
  v->lb_OrbName = Dress_Widget<QV_Widget_Label>(scene, "lb_OrbName", o);
  v->orb_spr = Dress_SpriteOrb(scene, o, "orb_spr");
  // Localised because UIOrbInf::Update_OrbHave sets a term on it; lb_OrbName above gets the same
  // element name as plain text and needs no localiser.
  v->lb_1 = Dress_LocalizedLabel(scene, "lb_1", o);
  v->lb_2 = Dress_Widget<QV_Widget_Label>(scene, "lb_2", o);
  v->lb_3 = Dress_Widget<QV_Widget_Label>(scene, "lb_3", o);
  v->lb_4 = Dress_Widget<QV_Widget_Label>(scene, "lb_4", o);
  v->lb_5 = Dress_Widget<QV_Widget_Label>(scene, "lb_5", o);
  v->lb_6 = Dress_Widget<QV_Widget_Label>(scene, "lb_6", o);
  v->lb_nft_id = Dress_Widget<QV_Widget_Label>(scene, "lb_nft_id", o);
  v->lb_potential = Dress_Widget<QV_Widget_Label>(scene, "lb_potential", o);
  v->lb_skill = Dress_LocalizedLabel(scene, "lb_skill", o);
  v->lb_skill_description = Dress_LocalizedLabel(scene, "lb_skill_description", o);
  v->lb_title_skill = Dress_LocalizedLabel(scene, "lb_title_skill", o);
  v->orbIcon = Dress_Widget<QV_Widget_Sprite>(scene, "orbIcon", o);
  return v;
}

UIEmblemInf* Dress_UIEmblemInf(QV_Scene& scene, QV_GameObject* parent, const std::string& name) {
  QV_GameObject* o = scene.CreateObject(name, parent);
  auto* v = o->AddComponent<UIEmblemInf>();
  v->spr_ImgMark = Dress_Widget<QV_Widget_Sprite>(scene, "spr_ImgMark", o);
  v->lb_Name = Dress_LocalizedLabel(scene, "lb_Name", o);
  // The array order ties each field to its object name: index 0 is lb_1 and becomes "lb_1", index
  // 10 is lb_11 and becomes "lb_11". A new numbered label must be added at its matching position.
  QV_Handle<QV_Widget_Label>* values[] = {&v->lb_1, &v->lb_2, &v->lb_3, &v->lb_4, &v->lb_5, &v->lb_6,
                                          &v->lb_7, &v->lb_8, &v->lb_9, &v->lb_10, &v->lb_11};
  for (size_t i = 0; i < std::size(values); ++i)
    *values[i] = Dress_Widget<QV_Widget_Label>(scene, "lb_" + std::to_string(i + 1), o);
  v->lb_nft_id = Dress_Widget<QV_Widget_Label>(scene, "lb_nft_id", o);
  return v;
}

void Dress_ItemInfPopups(QV_PopupSys* sys) {
  QV_Scene& scene = *sys->GetScene();
  // Works on a popup that exists already, unlike the four below, which are made here.
  Dress_ErrorTitle(scene, sys);

  auto* orb = Dress_Popup<PanelPopup_OrbInf>(sys, "PanelPopup_OrbInf");
  orb->uiOrbInf = Dress_UIOrbInf(scene, orb->GetGameObject());
  // The method is given by name, so renaming OnClickSkillDesc in the popup means changing this
  // string too; the compiler does not connect them.
  Dress_Button(scene, "BT_SkillDesc", orb->GetGameObject(), orb, "OnClickSkillDesc");
  Dress_Button(scene, "closeBT", orb->GetGameObject(), orb, "Close_Self");

  auto* dragon = Dress_Popup<PanelPopup_EmblemInf>(sys, "PanelPopup_EmblemInf");
  dragon->uIEmblemInf = Dress_UIEmblemInf(scene, dragon->GetGameObject());
  Dress_Button(scene, "closeBT", dragon->GetGameObject(), dragon, "Close_Self");

  auto* orb_ok = Dress_Popup<PanelPopup_Upgrade_OK_Orb>(sys, "PanelPopup_Upgrade_OK_Orb");
  auto* orb_panel = Dress_Widget<QV_Widget_Panel>(scene, "panel", orb_ok->GetGameObject());
  orb_ok->panel = orb_panel;
  // The view goes under the panel, while the effect and the close button hang from the popup
  // itself, beside the panel. Changes made to the panel object alone therefore do not reach them.
  orb_ok->uiorbinf = Dress_UIOrbInf(scene, orb_panel->GetGameObject());
  orb_ok->mat_eff = Effect(scene, orb_ok->GetGameObject());
  Dress_Button(scene, "closeBT", orb_ok->GetGameObject(), orb_ok, "Close_Self");

  auto* dragon_ok = Dress_Popup<PanelPopup_Upgrade_OK_Emblem>(sys, "PanelPopup_Upgrade_OK_Emblem");
  auto* dragon_panel = Dress_Widget<QV_Widget_Panel>(scene, "panel", dragon_ok->GetGameObject());
  dragon_ok->panel = dragon_panel;
  dragon_ok->uIEmblemInf = Dress_UIEmblemInf(scene, dragon_panel->GetGameObject());
  dragon_ok->mat_eff = Effect(scene, dragon_ok->GetGameObject());
  Dress_Button(scene, "closeBT", dragon_ok->GetGameObject(), dragon_ok, "Close_Self");
}
