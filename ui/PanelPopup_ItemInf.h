#pragma once
// The information popups of one orb or dragon, opened from a slot's information button, and the
// two upgrade result popups, whose effect draws just above (orb) or below (dragon) their panel.
#include <optional>
#include <string>

#include "data/Web_Inventory.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Render.h"
#include "engine/QV_Widgets.h"
#include "ui/QV_PopupSys.h"
#include "ui/UIItemInf.h"

class PanelPopup_OrbInf : public QV_PopupObj {
 public:
  QV_CALL_TABLE()
  QV_Handle<UIOrbInf> uiOrbInf;
  QV_CLONE(PanelPopup_OrbInf)

  void Update_OrbHave(const Item_have_orb_tbl* o);
  // "-" for an empty text.
  static std::string Desc_GetSkillDesc(const std::string& s);
  // Opens "PanelPopup_Error" with the text the view's fifth label shows, titled "Description",
  // without its second close button.
  void OnClickSkillDesc();

 private:
  std::optional<Item_have_orb_tbl> orb_inf;
};

class PanelPopup_EmblemInf : public QV_PopupObj {
 public:
  QV_Handle<UIEmblemInf> uIEmblemInf;
  QV_CLONE(PanelPopup_EmblemInf)

  void Update_DragonHave(const Item_have_dragon_tbl* d);
};

class PanelPopup_Upgrade_OK_Orb : public QV_PopupObj {
 public:
  QV_Handle<QV_Widget_Panel> panel;
  QV_Handle<UIOrbInf> uiorbinf;
  QV_Handle<QV_Material> mat_eff;
  QV_CLONE(PanelPopup_Upgrade_OK_Orb)

  // The base distribution, then the effect one queue above `panel`.
  int OnSet_RenderQ(int rq) override;
};

class PanelPopup_Upgrade_OK_Emblem : public QV_PopupObj {
 public:
  QV_Handle<QV_Widget_Panel> panel;
  QV_Handle<QV_Material> mat_eff;
  QV_Handle<UIEmblemInf> uIEmblemInf;
  QV_CLONE(PanelPopup_Upgrade_OK_Emblem)

  // The base distribution, then the effect one queue below `panel`.
  int OnSet_RenderQ(int rq) override;
};
