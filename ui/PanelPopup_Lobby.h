#pragma once
// The lobby's small popups that need nothing of the account state: the user profile, the ticket
// popup, the shop page with its countdown to local midnight, the sign-up form and the low-ticket
// notice. (The config popup signs out through the account state and lives with it.)
#include <string>

#include "engine/QV_Clock.h"
#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Widgets.h"
#include "ui/QV_BattleWidgets.h"
#include "ui/QV_PopupSys.h"

class QV_Widget_LoadScene;

class PanelPopup_UserProfileInf : public QV_PopupObj {
 public:
  QV_CALL_TABLE()
  QV_Handle<UIUserProfileInf> uIUserProfileInf;
  QV_CLONE(PanelPopup_UserProfileInf)

  void OnOpen_Start() override { Update_UserProfile(); }
  void Update_UserProfile();
};

// Its labels show what the scene put in them; while it is open "Repeat" runs every second.
class PanelPopup_UserTicketInf : public QV_PopupObj {
 public:
  QV_CALL_TABLE()
  QV_Handle<QV_Widget_Label> lb_userID;
  QV_Handle<QV_Widget_Label> lb_coin;
  QV_Handle<QV_Widget_Label> lb_ticketNum_VS;
  QV_Handle<QV_Widget_Label> lb_ticketTime_VS;
  QV_Handle<QV_Widget_Label> lb_ticketNum_Coper;
  QV_Handle<QV_Widget_Label> lb_ticketTime_Coper;
  QV_Handle<QV_Widget_Label> lb_ticketNum_Single;
  QV_Handle<QV_Widget_Label> lb_ticketTime_Single;
  QV_CLONE(PanelPopup_UserTicketInf)

  // Timed calls start over: "Repeat" now and every second.
  void OnOpen_Start() override;
  // Ends the timed calls.
  void OnClose_End() override;
  void Repeat() {}
  void Update_UserTicket() {}
  void Update_ModeTicket(int mode, QV_Widget_Label* lb_num, QV_Widget_Label* lb_time) {
    (void)mode, (void)lb_num, (void)lb_time;
  }
};

class PanelPopup_Notice_LessTicket : public QV_Component {
 public:
  QV_CLONE(PanelPopup_Notice_LessTicket)
};

class PanelPopup_JoinMember : public QV_PopupObj {
 public:
  QV_Handle<QV_Widget_Input> lb_userID;
  QV_Handle<QV_Widget_Input> lb_pass;
  QV_Handle<QV_Widget_Label> lb_error_msg;
  QV_Handle<QV_Widget_LoadScene> loadScene;
  QV_CLONE(PanelPopup_JoinMember)

  // The error line starts empty.
  void Awake() override;
};

class Panel_Shop : public QV_PopupObj {
 public:
  QV_CALL_TABLE()
  QV_Handle<QV_Widget_Label> label_timer;
  QV_CLONE(Panel_Shop)

  // Timed calls start over: "Repeat_Time" now and every second.
  void OnEnd_Tween_Open_User() override;
  // label_timer := the time left until local midnight (QV_Clock).
  void Repeat_Time();
  // "hh:mm:ss" left from `now` (local) to the next midnight, seconds cut; 00:00:00 at midnight.
  static std::string Time_ToMidnight(const QV_DateTime& now);
};
