#pragma once
// The orb picture, the orb and dragon views and their popups built by code, so tests and every
// screen (lobby, pages, slots) make them one way. Parts are named after the fields they fill.
#include <string>

#include "engine/QV_GameObject.h"
#include "engine/QV_Scene.h"
#include "ui/PanelPopup_ItemInf.h"
#include "ui/QV_BattleWidgets.h"
#include "ui/QV_PopupSys.h"
#include "ui/UIItemInf.h"

// `name` under parent with its sprites "spr_Grade", "spr_Overlay", "spr_BorderEff",
// "spr_LastEff" and "spr_SkillImg".
SpriteOrb_Widget* Dress_SpriteOrb(QV_Scene& scene, QV_GameObject* parent, const std::string& name = "SpriteOrb");

// `name` under parent with its labels "lb_OrbName", "lb_1" to "lb_6", "lb_nft_id",
// "lb_potential", "lb_skill", "lb_skill_description", "lb_title_skill" (lb_1 and the three skill
// labels localised), the orb picture "orb_spr" and the element icon "orbIcon".
UIOrbInf* Dress_UIOrbInf(QV_Scene& scene, QV_GameObject* parent, const std::string& name = "UIOrbInf");

// `name` under parent with its picture "spr_ImgMark", labels "lb_Name" (localised), "lb_1" to
// "lb_11" and "lb_nft_id".
UIEmblemInf* Dress_UIEmblemInf(QV_Scene& scene, QV_GameObject* parent, const std::string& name = "UIEmblemInf");

// The hidden popups under the system, each with its close button "closeBT":
// "PanelPopup_OrbInf" (view "UIOrbInf", skill button "BT_SkillDesc"), "PanelPopup_EmblemInf"
// (view "UIEmblemInf"), and the upgrade results "PanelPopup_Upgrade_OK_Orb" and
// "PanelPopup_Upgrade_OK_Emblem" (their view under the panel "panel", the effect "Effect"
// drawing with the popup's effect material). The system's "PanelPopup_Error", which the orb
// popup's skill box reuses, gets the title "Label_Title" and a second close button
// "closeBT (2)" when it has none.
void Dress_ItemInfPopups(QV_PopupSys* sys);
