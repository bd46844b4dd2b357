#pragma once
// Screens and popups: the popup system (open and close by name, one queued request per frame),
// the message box, the window system with its message box window, the gauge bars, the counting
// and typing labels, the render target view, the dark cover with a window on a target, the
// loading panel that changes scenes, the orb picture, the orb and dragon
// information views and popups, the event trigger, the list slots' base with their sort orders
// and list fill, the raised and restored depths of a card's widgets,
// the gauge level calculator and the upgrade gauge panels, the profile view with the lobby's
// profile, ticket, shop and sign-up popups, the language-table word label, the detached layer
// object, the linked world collider and the frame-time overlay, and the shared widgets built by
// code.
#include "ui/PanelPopup_ItemInf.h"
#include "ui/PanelPopup_Lobby.h"
#include "ui/PanelPopup_Lobby_Dress.h"
#include "ui/QVDefaultMsgBox.h"
#include "ui/QVPopupMsgBox.h"
#include "ui/QV_GageLevelCalc.h"
#include "ui/QV_BattleWidgets.h"
#include "ui/QV_PopupSys.h"
#include "ui/QV_QueueFunc.h"
#include "ui/QV_UI_Dress.h"
#include "ui/QV_UI_RvsBlack.h"
#include "ui/QV_UI_Small.h"
#include "ui/QV_Widget_BaseUISlot.h"
#include "ui/QV_Widget_Depth.h"
#include "ui/QV_Widget_EventTrigger.h"
#include "ui/QV_Widget_GageBar.h"
#include "ui/QV_Widget_Label_Ani.h"
#include "ui/QV_Widget_LoadScene.h"
#include "ui/QV_Widget_Label_Word.h"
#include "ui/QV_Widget_RenderTarget.h"
#include "ui/QV_WindowSys.h"
#include "ui/UIItemInf.h"
#include "ui/UIItemInf_Dress.h"
#include "ui/UIUpgradeGauge.h"
#include "ui/UIUpgradeGauge_Dress.h"
