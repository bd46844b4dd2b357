#pragma once
// The lobby's orb page: every owned orb in a scrolling grid, filtered and ordered by four
// drop-down lists (grade, element, level, potential), above the deck strip. Touching an orb opens
// its large card; its "use" button lifts the orb so that it can be dragged onto a deck slot,
// unless the deck already holds it or an orb of its skill. The top area switches between the
// normal and the upgrade mode with the orb upgrade panel.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/QV_Handle.h"
#include "engine/QV_Media.h"
#include "engine/QV_Routine.h"
#include "engine/QV_WidgetLists.h"
#include "engine/QV_Widgets.h"
#include "net/QV_Http.h"
#include "ui/QV_PopupSys.h"
#include "ui/UIUpgradeGauge.h"
#include "view/UIDeck_Beads.h"
#include "view/UISlot_BeadsItem.h"

class Panel_Page_Bead : public QV_PopupObj {
 public:
  QV_CALL_TABLE()
  static QV_Handle<Panel_Page_Bead> g;

  QV_Handle<QV_Widget_ScrollView> scrv_ItemList;
  QV_Handle<QV_Widget_Grid> grid_ItemList;
  QV_Handle<QV_Widget_Panel> panel_drag;  // shown while an orb is dragged
  QV_Handle<UIDeck_Beads> deckSlot;
  QV_Handle<QV_Transform> tr_DragStartPos;     // where a lifted orb is placed
  QV_Handle<QV_Transform> tr_select_BeadsItem;  // the lifted orb's slot
  QV_Handle<QV_Animator> anit_slotTop;
  float aniTime_slotTop = 1;  // seconds of a top-area transition
  QV_AnimationClip ani_slotTop_TO_Upgrade, ani_slotTop_TO_Normal;
  bool is_playAni_slotTop = false;
  bool mode_Upgrade = false;
  QV_Handle<UIOrbUpgradeLevel> uiOrbUpgradeLevel;
  QV_Handle<QV_Widget_Label> dragGuide;  // set in the scene, not written
  QV_Handle<QV_Widget_PopupList> gradeList, elementList, levelList, potentialList;
  QV_CLONE(Panel_Page_Bead)

  // Element filter value of "all".
  static constexpr int32_t ELEMENT_ALL = 14;
  // Grade filter value of "all".
  static constexpr int32_t GRADE_ALL = 7;

  void Awake() override;

  // Filters back to each list's first entry, the list filled, the deck strip on the selected
  // deck (selected on the service), cards closed, normal mode.
  void OnOpen_Start() override;
  // The first entry 14 (all), entry i (i >= 1) element i; 14 for a text not in the list.
  int32_t SetElementToEnum(const std::string& s) const;
  // The first entry 7 (all), entries 1..5 grades 4..0; 7 for anything else.
  int32_t SetGradeToInt(const std::string& s) const;
  // The entry's index; 0 for a text not in the list.
  static int32_t SetLevelOrPotential(const std::string& s, const QV_Widget_PopupList* list);
  void Update_ListItem();
  // Drop-down handlers, with the drop-down's label object.
  void SetSortingGrade(QV_GameObject* label);
  void SetSortingLevel(QV_GameObject* label);
  void SetSortingPotential(QV_GameObject* label);
  void SetElement(QV_GameObject* label);
  // Every active list slot's large card closes (with ext, except the upgrade's own orb).
  void HideBeadsLargePlane(bool upgrade_self_ext);
  void Drag_Start_Beads(QV_GameObject* item);
  void Drag_Stop_Beads();
  void OnClick_CancelDrag();
  void OnSetDeck(QV_HttpRequest* request, QV_HttpResponse* response);
  void Ani_SlotTop_Idle();
  bool Ani_SlotTop_TO_UPGRADE();
  bool Ani_SlotTop_TO_NORMAL();
  bool Check_PlayAni_slotTop() const { return is_playAni_slotTop; }
  void Select_Click_Large(int32_t idx) { (void)idx; }
  // The upgrade's material list: none is kept.
  std::vector<_BEADS_HAVE_INF*> GetUpgrade_MatterList() const { return {}; }

  // Whether an orb is lifted (between Drag_Start_Beads and Drag_Stop_Beads).
  bool IsDragging() const { return dragging; }

 private:
  void Sorting(OrbSortType type, int32_t* filter, int32_t value);
  QV_Routine CO_SlotTopTimer();
  std::vector<QV_Handle<QV_Widget_PopupList>> popupLists;
  bool dragging = false;
};

// The page "Panel_Page_Bead" under the popup system: the scroll view "ScrollView" (clipping
// panel) with the grid "Grid" holding one list slot "Slot" (more are cloned from it), the four
// drop-downs "gradeList", "elementList", "levelList", "potentialList" (their label "Label"), the
// deck strip "UIDeck_Beads", the hidden drag layer "Panel_Drag" with the lift point
// "DragStartPos" and the cancel button "BT_CancelDrag", the top area "SlotTop" (animator) and
// the orb upgrade panel "UIOrbUpgradeLevel".
Panel_Page_Bead* Dress_Panel_Page_Bead(QV_PopupSys* sys);
