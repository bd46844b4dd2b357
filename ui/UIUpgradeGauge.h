#pragma once
// The two panels that animate an experience gauge while an item gains levels: the orb upgrade
// panel of the orb page's upgrade mode, which plays the calculator's steps one fill at a time
// through a three-step step mode on frame time, and the dragon upgrade popup on the older local
// dragon records, which takes one step a frame. Requirements come from the older experience
// tables. Neither confirms anything: no request is sent from here.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>

#include "data/Local_Inventory_Items.h"
#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Widgets.h"
#include "script/QV_StepMode.h"
#include "ui/QV_GageLevelCalc.h"
#include "ui/QV_PopupSys.h"
#include "ui/UIItemInf.h"

class UIOrbUpgradeLevel : public QV_Component {
 public:
  // What the panel asks of the orb page, installed by the page when it takes the panel in (the
  // page's own methods of these names; capture a handle, not the page itself). An unset one
  // logs an error line and the button does nothing.
  struct Page_Link {
    std::function<bool()> Check_PlayAni_slotTop;
    std::function<void(bool upgrade_self_ext)> HideBeadsLargePlane;
    std::function<bool()> Ani_SlotTop_TO_NORMAL;
  };

  QV_CALL_TABLE()
  static QV_Handle<UIOrbUpgradeLevel> g;  // the instance, set when created
  Page_Link panel_Page_Bead;
  QV_GageLevelCalc gageCalc;
  float time_oneGageUp = 0.5f;  // seconds of one gauge fill
  QV_StepMode stepMode;
  std::optional<_BEADS_HAVE_INF> have_inf_self;  // the orb being upgraded
  _QV_GageLevelCalc_ANI_STACK qv_gage_ani;      // the step being played
  QV_Handle<UIOrbInf> uiOrbInf;                 // set in the scene, not written here
  QV_Handle<QV_Widget_Slider> gage_exp;
  QV_Handle<QV_Widget_Label> lb_gage_exp;
  QV_Handle<QV_Widget_Label> lb_add_level;  // "+N" levels
  int32_t cur_max_level_exp = 0;            // full value of the gauge being played
  _BEADS_HAVE_INF have_inf_selected_inst;   // not read

  UIOrbUpgradeLevel() = default;
  // A copy starts with no steps (its Start registers its own) and no page link.
  UIOrbUpgradeLevel(const UIOrbUpgradeLevel& o);
  QV_CLONE(UIOrbUpgradeLevel)

  void Awake() override;
  void Start() override;
  void Update() override;

  // Registers the three steps (only when there are none yet) and the requirement callback.
  void Set_stepMode_gageCalc();
  // Adds (or removes) the material's experience and starts the animation unless it plays.
  void Select_MaterialBeads(const _BEADS_HAVE_INF& material, bool add);
  void Update_Gage(int32_t exp);
  void UpdateLabel_AddLevel();
  void STEP_ENTER_StartAni();
  void STEP_UPDATE_GageUp_Ani();
  void STEP_ENTER_EndAni();
  void STEP_ALL_END();
  // The orb table's requirement at level for the orb in args (a const _BEADS_HAVE_INF*).
  static int32_t Func_NextLevel(int32_t level, const std::any& args);
  void OnClick_RESET();
  void OnClick_CANCEL();
  void Select_SelfLevel_Beads() {}
  void OnClick_ENHANCE() {}
  void Complete_Upgrade() {}
  void OnClick_InfDetail() {}

  // The orb page marks an orb that has no level left to gain.
  void SetAlreadyMaxLevel(bool b) { already_max_level = b; }
  bool AlreadyMaxLevel() const { return already_max_level; }

 private:
  std::any SelfArgs() const;
  bool already_max_level = false;  // material selection is ignored while set
};

class PanelPopup_Upgrade_Emblem : public QV_PopupObj {
 public:
  QV_CALL_TABLE()
  QV_Handle<QV_PopupObj> panel_Page_Emblem;  // set in the scene, not read
  std::optional<_EMBLEM_HAVE_INF> have_inf;  // the dragon being upgraded
  std::optional<CSV_EMBLEM_OBJ> inf_start;    // its row at the start
  std::optional<CSV_EMBLEM_OBJ> inf_complete;  // the row reached
  QV_Handle<UIEmblemInf> uIEmblemInf_1, uIEmblemInf_2;  // set in the scene, not written here
  QV_GageLevelCalc gageCalc;
  QV_Handle<QV_Widget_Slider> uiGageBar;
  QV_Handle<QV_Widget_Label> lb_uiGageBar;
  bool pushed_ExpUp_One = false, pushed_ExpDown_One = false;  // a plus or minus button is held
  QV_CLONE(PanelPopup_Upgrade_Emblem)

  // A given record replaces the one held; none restarts from the held one. A record without
  // its row copy logs an error line and leaves the gauge as it was.
  void SetInf(const _EMBLEM_HAVE_INF* d);
  void Update_GageBar();
  void Update() override;
  // The dragon table's requirement at level for the dragon in args (a const _EMBLEM_HAVE_INF*).
  static int32_t Func_NextLevel(int32_t level, const std::any& args);
  // Feeds n experience (negative removes) into the gauge; always true.
  bool TryExpAdd(int32_t n);
  void OnClick_InitExp();
  void OnPress_ExpUP_One() { pushed_ExpUp_One = true; }
  void OnRelease_ExpUP_One() { pushed_ExpUp_One = false; }
  void OnPress_ExpDown_One() { pushed_ExpDown_One = true; }
  void OnRelease_ExpDown_One() { pushed_ExpDown_One = false; }
  void Update_Emblem_Slot() {}
  void OnClick_Complete() {}
  void Complete_Upgrade() {}
  void OnClick_PreView_1() {}
  void OnClick_PreView_2() {}
  void Open_PreView() {}
};
