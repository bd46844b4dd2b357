#pragma once
// The profile view and the lobby's small popups built by code, so the lobby, the result screen
// and tests make them one way. Parts are named after the fields they fill.
#include <string>

#include "engine/QV_GameObject.h"
#include "engine/QV_Scene.h"
#include "ui/PanelPopup_Lobby.h"
#include "ui/QV_PopupSys.h"
#include "ui/QV_Widget_LoadScene.h"

// `name` under parent with its dragon view "UIEmblemInf" and the labels "lb_userID",
// "lb_userWinNum", "lb_userLoseNum", "lb_userWinRate", "lb_userMMR", "lb_userWallet",
// "lb_userTqp" and "lb_userQelt".
UIUserProfileInf* Dress_UIUserProfileInf(QV_Scene& scene, QV_GameObject* parent,
                                         const std::string& name = "UIUserProfileInf");

// The hidden popups under the system, each with its close button "closeBT":
// "PanelPopup_UserProfileInf" (view "UIUserProfileInf"), "PanelPopup_UserTicketInf" (labels
// "lb_userID", "lb_coin", "lb_ticketNum_VS", "lb_ticketTime_VS", "lb_ticketNum_Coper",
// "lb_ticketTime_Coper", "lb_ticketNum_Single", "lb_ticketTime_Single"), "Panel_Shop" (label
// "label_timer") and "PanelPopup_JoinMember" (inputs "lb_userID" and "lb_pass", each showing
// itself in its label "Label", the label "lb_error_msg", and `loadScene` when given); and the
// hidden notice "PanelPopup_Notice_LessTicket".
void Dress_UserPopups(QV_PopupSys* sys, QV_Widget_LoadScene* loadScene = nullptr);
