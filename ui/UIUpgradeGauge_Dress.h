#pragma once
// The upgrade gauge panels built by code, so tests and the orb and dragon pages make them one
// way. Parts are named after the fields they fill; buttons after the method they call.
#include <string>

#include "engine/QV_GameObject.h"
#include "engine/QV_Scene.h"
#include "ui/QV_PopupSys.h"
#include "ui/UIUpgradeGauge.h"

// `name` under parent with its gauge "gage_exp", labels "lb_gage_exp" and "lb_add_level", the
// orb view "uiOrbInf" and the buttons "BT_RESET", "BT_CANCEL", "BT_ENHANCE", "BT_InfDetail".
UIOrbUpgradeLevel* Dress_UIOrbUpgradeLevel(QV_Scene& scene, QV_GameObject* parent,
                                           const std::string& name = "UIOrbUpgradeLevel");

// The hidden popup "PanelPopup_Upgrade_Emblem" under the system: gauge "uiGageBar", label
// "lb_uiGageBar", the dragon views "uIEmblemInf_1" and "uIEmblemInf_2", the buttons
// "BT_InitExp", "BT_Complete", "BT_PreView_1", "BT_PreView_2" and the close button "closeBT".
// The held plus and minus buttons reach it by name (OnPress_ExpUP_One and the others).
PanelPopup_Upgrade_Emblem* Dress_PanelPopup_Upgrade_Emblem(QV_PopupSys* sys);
