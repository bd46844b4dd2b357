/*
 * Hands orb and dragon rows to the item views of their popups, opens a box that repeats the skill
 * text, and places the upgrade effects in the render queue. A missing view only skips the display,
 * while a missing child, panel or effect material is logged as an error.
 */
#include "ui/PanelPopup_ItemInf.h"

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Transform.h"
#include "toolkit/QV_Widget.h"

namespace {

// The child at `path` under the popup, or nullptr with an error line.
QV_GameObject* Child(QV_PopupObj* popup, const std::string& path) {
  QV_Transform* t = popup->GetTransform()->Find(path);
  if (!t) QV_Log::Error(popup->GetGameObject()->name + " : no child " + path);
  return t ? t->GetGameObject() : nullptr;
}

// The effect `offset` queues from the panel's starting queue; both are the scene's.
void Effect_RenderQ(const char* who, QV_Widget_Panel* panel, QV_Material* mat, int offset) {
  if (!panel || !mat) {
    QV_Log::Error(std::string(who) + ".OnSet_RenderQ : no panel or effect material");
    return;
  }
  mat->renderQueue = panel->startingRenderQueue + offset;
}

}  // namespace

const QV_CallTable& PanelPopup_OrbInf::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_PopupObj::CallTable()).Method("OnClickSkillDesc", &PanelPopup_OrbInf::OnClickSkillDesc);
  return t;
}

void PanelPopup_OrbInf::Update_OrbHave(const Item_have_orb_tbl* o) {
  // The row is copied, so it need not outlive this call. A null keeps the earlier copy but is
  // still passed to the view.
  if (o) orb_inf = *o;
  if (UIOrbInf* v = uiOrbInf.Get()) v->Update_OrbHave(o);
}

std::string PanelPopup_OrbInf::Desc_GetSkillDesc(const std::string& s) { return s.empty() ? "-" : s; }

void PanelPopup_OrbInf::OnClickSkillDesc() {
  QV_PopupObj* box = QV_PopupSys::OpenPopup("PanelPopup_Error");
  if (!box) return;
  // The text comes from the label on display rather than from orb_inf, so the box repeats what the
  // user sees; without a view or label it is empty.
  const UIOrbInf* v = uiOrbInf.Get();
  const QV_Widget_Label* shown = v ? v->lb_5.Get() : nullptr;
  // The box is still hidden here: its labels are taken off the named children themselves.
  if (QV_GameObject* o = Child(box, "Label")) QV_Widget::UILabel_Text(o->GetComponent<QV_Widget_Label>(), shown ? shown->text : "");
  if (QV_GameObject* o = Child(box, "Label_Title"))
    QV_Widget::UILabel_Text(o->GetComponent<QV_Widget_Label>(), "Description");
  if (QV_GameObject* o = Child(box, "closeBT (2)")) o->SetActive(false);
}

void PanelPopup_EmblemInf::Update_DragonHave(const Item_have_dragon_tbl* d) {
  if (UIEmblemInf* v = uIEmblemInf.Get()) v->Update_DragonHave(d);
}

int PanelPopup_Upgrade_OK_Orb::OnSet_RenderQ(int rq) {
  // The base call goes first so that the panel's starting queue is read after the distribution: a
  // start of 3000 puts the effect at 3001. The base result is returned as it is, without counting
  // the effect.
  const int last = QV_PopupObj::OnSet_RenderQ(rq);
  Effect_RenderQ("PanelPopup_Upgrade_OK_Orb", panel.Get(), mat_eff.Get(), 1);
  return last;
}

int PanelPopup_Upgrade_OK_Emblem::OnSet_RenderQ(int rq) {
  const int last = QV_PopupObj::OnSet_RenderQ(rq);
  // With -1, a panel starting at 3000 gets its effect at 2999.
  Effect_RenderQ("PanelPopup_Upgrade_OK_Emblem", panel.Get(), mat_eff.Get(), -1);
  return last;
}
