#include "ui/QV_BattleWidgets.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "data/SF_CSV_Enums.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// At least two digits, a minus sign before them: 7 gives 07, -7 gives -07.
std::string TwoDigits(int v) {
  char b[16];
  if (v < 0)
    std::snprintf(b, sizeof b, "-%02lld", -static_cast<long long>(v));
  else
    std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

void Show(QV_Widget_Sprite* s, bool b) {
  if (s) s->GetGameObject()->SetActive(b);
}

}  // namespace

void SpriteOrb_Widget::Update_CSV(const Item_have_orb_tbl& o) {
  csv_inst = o;
  GetGameObject()->SetActive(true);
  // Elements without a kind have no skill picture.
  const bool kind = o.element != _SF_ORB_PROP_TYPE::None && o.element != _SF_ORB_PROP_TYPE::MAX;
  if (QV_Widget_Sprite* s = spr_SkillImg.Get()) {
    s->spriteName = kind ? TwoDigits(o.skill) : "70";
    Show(s, kind);
  }
  const std::string element = std::string(SF_EnumName(o.element));
  if (QV_Widget_Sprite* s = spr_Grade.Get()) s->spriteName = Lower("bead0" + GradeTo_ImgName() + "_" + element);
  if (QV_Widget_Sprite* s = spr_BorderEff.Get()) s->SetEnabled(false);
  QV_Widget_Sprite* last = spr_LastEff.Get();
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
  return std::to_string(std::min<int64_t>(static_cast<int64_t>(csv_inst->grade) + 1, 5));
}

void SpriteOrb_Widget::SetDepth(int d) {
  if (QV_Widget_Sprite* s = spr_Grade.Get()) s->depth = d;
  if (QV_Widget_Sprite* s = spr_BorderEff.Get()) s->depth = d + 1;
  if (QV_Widget_Sprite* s = spr_LastEff.Get()) s->depth = d + 2;
}

void SpriteOrb_Widget::SetChild_SprOrbList(QV_GameObject* parent, const std::vector<user_deck_tbl::Orb>& list) {
  if (!parent) return;
  const std::vector<SpriteOrb_Widget*> widgets = parent->GetComponentsInChildren<SpriteOrb_Widget>(true);
  for (size_t i = 0; i < widgets.size(); ++i) {
    if (i < list.size() && list[i]) {
      widgets[i]->Update_CSV(*list[i]);
      continue;
    }
    if (i < list.size()) QV_Log::Error("SpriteOrb_Widget.SetChild_SprOrbList : empty record " + std::to_string(i));
    widgets[i]->GetGameObject()->SetActive(false);
  }
}

void QV_UISprAni::Start_Ani() {
  ++start_count;
  QV_GameObject* o = GetGameObject();
  if (!o) return;
  o->SetActive(false);
  o->SetActive(true);
}
