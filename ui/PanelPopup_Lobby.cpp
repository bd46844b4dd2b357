/*
 * Keeps the lobby popups up to date, partly through timed calls made by method name. The ticket
 * popup and the shop share one helper that restarts their one-second repeat, and the shop uses it
 * to rewrite its countdown label. The names passed to the helper match entries in each class's
 * CallTable, so the two must be changed together.
 */
#include "ui/PanelPopup_Lobby.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/QV_Log.h"
#include "ui/QV_Widget_LoadScene.h"

namespace {

// Cancels the component's timed calls, then calls `method` by name now and every second.
void Repeat_Every_Second(QV_Component* c, const char* method) {
  // Cancelling first keeps a second opening from stacking another timer. It clears the component's
  // other timed calls too, so those have to be started after this. The repeat waits one second
  // because the first call is made directly.
  c->CancelInvoke();
  c->InvokeByName(method, {});
  c->InvokeRepeating(method, 1, 1);
}

}  // namespace

const QV_CallTable& PanelPopup_UserProfileInf::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_PopupObj::CallTable())
                                    .Method("Update_UserProfile", &PanelPopup_UserProfileInf::Update_UserProfile);
  return t;
}

void PanelPopup_UserProfileInf::Update_UserProfile() {
  if (UIUserProfileInf* v = uIUserProfileInf.Get()) v->Update_UserProfile();
}

const QV_CallTable& PanelPopup_UserTicketInf::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_PopupObj::CallTable())
                                    .Method("Repeat", &PanelPopup_UserTicketInf::Repeat)
                                    .Method("Update_UserTicket", &PanelPopup_UserTicketInf::Update_UserTicket);
  return t;
}

void PanelPopup_UserTicketInf::OnOpen_Start() { Repeat_Every_Second(this, "Repeat"); }

void PanelPopup_UserTicketInf::OnClose_End() { CancelInvoke(); }

void PanelPopup_JoinMember::Awake() {
  if (QV_Widget_Label* l = lb_error_msg.Get()) l->text = "";
}

const QV_CallTable& Panel_Shop::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_PopupObj::CallTable()).Method("Repeat_Time", &Panel_Shop::Repeat_Time);
  return t;
}

void Panel_Shop::OnEnd_Tween_Open_User() {
  QV_Log::Info("Panel_Shop OnEnd_Tween_Open_User");
  Repeat_Every_Second(this, "Repeat_Time");
}

void Panel_Shop::Repeat_Time() {
  if (QV_Widget_Label* l = label_timer.Get()) l->text = Time_ToMidnight(QV_Clock::Get().LocalNow());
}

std::string Panel_Shop::Time_ToMidnight(const QV_DateTime& now) {
  constexpr int64_t kDayMs = 24LL * 3600 * 1000;
  // Milliseconds since local midnight, in 64 bits. At 23:59:58.500 this is 86398500, which leaves
  // 1500 ms; the division cuts that to 1 s and the text reads 00:00:01.
  const int64_t of_day = ((now.Hour * 60LL + now.Minute) * 60 + now.Second) * 1000 + now.Millisecond;
  // Whole days are not shown: at midnight itself a full day is left and reads 00:00:00.
  const int64_t left_s = std::max<int64_t>(kDayMs - of_day, 0) / 1000;
  char b[40];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d", static_cast<int>(left_s / 3600 % 24), static_cast<int>(left_s / 60 % 60),
                static_cast<int>(left_s % 60));
  return b;
}
