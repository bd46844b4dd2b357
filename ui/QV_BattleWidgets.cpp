/*
 * Fills small screen widgets from records: a profile panel, orb pictures and a sprite effect that
 * gives its object back. Parts that are not set are skipped, so one widget class serves scenes
 * with different layouts. Orb widgets are reused, so each draw resets what the previous orb may
 * have left on. The effect runs from Start_Ani to OnEnd_SprAni, which the animation reaches by
 * name through the call table.
 */
#include "ui/QV_BattleWidgets.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "data/SF_CSV_Enums.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Scene.h"
#include "toolkit/QVGoPoolObj.h"
#include "ui/UIItemInf.h"

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values other than EOF, so bytes above 0x7F go through
  // unsigned char first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// At least two digits, a minus sign before them: 7 gives 07, -7 gives -07.
std::string TwoDigits(int v) {
  char b[16];
  // Negated in 64 bits because the lowest int has no positive counterpart in 32 bits.
  if (v < 0)
    std::snprintf(b, sizeof b, "-%02lld", -static_cast<long long>(v));
  else
    std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

void Show(QV_Widget_Sprite* s, bool b) {
  if (s) s->GetGameObject()->SetActive(b);
}

void Text(const QV_Handle<QV_Widget_Label>& lb, const std::string& s) {
  if (QV_Widget_Label* l = lb.Get()) l->text = s;
}

}  // namespace

void UIUserProfileInf::Update_UserProfile() {
  // Calling an empty std::function would throw, so a missing reader is logged instead.
  if (!UIUserProfile_Link::user) {
    QV_Log::Error("UIUserProfileInf.Update_UserProfile : no account reader installed");
    return;
  }
  Update_UserProfile(UIUserProfile_Link::user());
}

void UIUserProfileInf::Update_UserProfile(const UIUserProfile_User& u) {
  // The dragon pointer is null when no deck is selected, and is handed on as it is.
  if (UIEmblemInf* e = uiEmblemInf.Get()) e->Update_DragonHave(u.dragon.get());
  Text(lb_userID, u.email);
  Text(lb_userWinNum, std::to_string(u.win));
  Text(lb_userLoseNum, std::to_string(u.lose));
  Text(lb_userWinRate, WinRate_Text(u.win, u.lose));
  Text(lb_userMMR, std::to_string(u.mmr));
  Text(lb_userWallet, u.wallet);
  Text(lb_userTqp, Currency_Text(u.tqp));
  Text(lb_userQelt, Currency_Text(u.qelt));
}

void UIUserProfileInf::Set_UserID(const std::string& id) { Text(lb_userID, id); }

std::string UIUserProfileInf::WinRate_Text(int32_t win, int32_t lose) {
  // In whole numbers: a float quotient times 100 can land just under the true percent
  // (29 of 100 would read 28).
  const int64_t games = static_cast<int64_t>(win) + lose;
  // Multiplying first keeps the percent: 2 wins and 1 loss give 200 / 3 = 66. The 64-bit product
  // cannot overflow, and zero games never reach the division.
  const int64_t rate = games == 0 ? 0 : static_cast<int64_t>(win) * 100 / games;
  return std::to_string(rate) + "%";
}

// Counts UTF-8 start bytes, so a cut never splits a character. For "12345678" the eighth start
// byte is at index 7, giving "1234567..."; a text of exactly seven characters finds no cut and
// comes back unchanged.
std::string UIUserProfileInf::Currency_Text(const std::string& s) {
  constexpr int kShown = 7;
  int chars = 0;
  size_t cut = s.size();
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;  // inside a character
    if (chars == kShown) {
      cut = i;
      break;
    }
    ++chars;
  }
  return cut == s.size() ? s : s.substr(0, cut) + "...";
}

void SpriteOrb_Widget::Update_CSV(const Item_have_orb_tbl& o) {
  // Stored first because GradeTo_ImgName below reads the grade from csv_inst.
  csv_inst = o;
  GetGameObject()->SetActive(true);
  // Elements without a kind have no skill picture.
  const bool kind = o.element != _SF_ORB_PROP_TYPE::None && o.element != _SF_ORB_PROP_TYPE::MAX;
  if (QV_Widget_Sprite* s = spr_SkillImg.Get()) {
    s->spriteName = kind ? TwoDigits(o.skill) : "70";
    Show(s, kind);
  }
  const std::string element = std::string(SF_EnumName(o.element));
  // The whole name is lowered here, while the outline's name further down lowers just the element
  // and keeps the capital in its suffix. A record of grade 2 gives a name starting with "bead03_".
  if (QV_Widget_Sprite* s = spr_Grade.Get()) s->spriteName = Lower("bead0" + GradeTo_ImgName() + "_" + element);
  if (QV_Widget_Sprite* s = spr_BorderEff.Get()) s->SetEnabled(false);
  QV_Widget_Sprite* last = spr_LastEff.Get();
  // Switched off before the grade test, so an orb below grade 4 does not keep the outline of the
  // one drawn before it.
  if (last) last->SetEnabled(false);
  if (last && o.grade >= 4) {
    last->spriteName = Lower(element) + "_01_5classLine";
    last->SetEnabled(true);
  }
}

std::string SpriteOrb_Widget::GradeTo_ImgName() const {
  if (!csv_inst) {
    QV_Log::Error("SpriteOrb_Widget.GradeTo_ImgName : no orb drawn");
    return "";
  }
  // Grade 3 gives "4"; grades 4 and above all give "5", the same threshold at which the outline
  // appears.
  return std::to_string(std::min<int64_t>(static_cast<int64_t>(csv_inst->grade) + 1, 5));
}

void SpriteOrb_Widget::SetDepth(int d) {
  if (QV_Widget_Sprite* s = spr_Grade.Get()) s->depth = d;
  if (QV_Widget_Sprite* s = spr_BorderEff.Get()) s->depth = d + 1;
  if (QV_Widget_Sprite* s = spr_LastEff.Get()) s->depth = d + 2;
}

void SpriteOrb_Widget::SetChild_SprOrbList(QV_GameObject* parent, const std::vector<user_deck_tbl::Orb>& list) {
  if (!parent) return;
  // Inactive widgets must be included: one hidden by an earlier, shorter list would otherwise not
  // be found again, and the widgets after it would take the wrong records.
  const std::vector<SpriteOrb_Widget*> widgets = parent->GetComponentsInChildren<SpriteOrb_Widget>(true);
  for (size_t i = 0; i < widgets.size(); ++i) {
    if (i < list.size() && list[i]) {
      widgets[i]->Update_CSV(*list[i]);
      continue;
    }
    // An empty record inside the list is logged; a widget past the end of the list is hidden
    // silently. Records beyond the last widget are not drawn.
    if (i < list.size()) QV_Log::Error("SpriteOrb_Widget.SetChild_SprOrbList : empty record " + std::to_string(i));
    widgets[i]->GetGameObject()->SetActive(false);
  }
}

const QV_CallTable& QV_UISprAni::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnEnd_SprAni", &QV_UISprAni::OnEnd_SprAni)
                                    .Method("OnStartInstQV", &QV_UISprAni::OnStartInstQV);
  return t;
}

void QV_UISprAni::Start_Ani() {
  if (QV_Widget_SpriteAnimation* a = spr_ani.Get()) {
    // The target is found by its name in the call table, so the string and the table entry must
    // change together.
    a->onFinished = QV_CallTarget::Of(this, "OnEnd_SprAni");
    a->ResetToBeginning();
  }
  play = true;
  QV_GameObject* o = GetGameObject();
  if (!o) return;
  o->SetActive(false);
  o->SetActive(true);
}

void QV_UISprAni::OnEnd_SprAni() {
  play = false;
  QV_GameObject* o = return_go.Get();
  // The effect may have no object to return, or one already destroyed; the play still counts as
  // over.
  if (!o || o->IsDestroyed()) return;
  if (QV_PoolLink* link = QV_PoolLink::Get())
    link->ReturnInst_Or_Destroy(o);
  else
    o->GetScene()->Destroy(o);  // no pools in this process: it came from none
}
