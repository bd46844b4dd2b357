/*
 * Copies one orb or dragon record into its view and writes it to whichever labels and sprites the
 * scene supplied. The record is stored first, because the orb's grade and icon helpers read the
 * stored copy and not the argument. Localised labels get a term along with their text, so a
 * relocalisation shows the same item again. The views differ on a missing record: the orb view
 * keeps what it shows, while the dragon view shows an empty record.
 */
#include "ui/UIItemInf.h"

#include <cctype>
#include <cstdio>

#include "battle/Marbix_SkillData.h"
#include "data/SF_CSV_Enums.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Localization.h"
#include "engine/QV_Log.h"
#include "toolkit/QV_Widget.h"

namespace {

std::string ElementName(_SF_ORB_PROP_TYPE e) { return std::string(SF_EnumName(e)); }

void Text(const QV_Handle<QV_Widget_Label>& lb, const std::string& s) { QV_Widget::UILabel_Text(lb.Get(), s); }
void Text(const QV_Handle<QV_Widget_Label>& lb, int v) { QV_Widget::UILabel_Text(lb.Get(), v); }

// The text, and the term its localised label shows from now on (when it has one).
void Term(const QV_Handle<QV_Widget_Label>& lb, const std::string& text, const std::string& term) {
  QV_Widget_Label* l = lb.Get();
  if (!l) return;
  l->text = text;
  if (auto* loc = l->GetComponent<QV_Widget_Localize>()) loc->SetKey(term);
}

}  // namespace

void UIOrbInf::Update_OrbHave(const Item_have_orb_tbl* o) {
  if (!o) {
    QV_Log::Error("UIOrbInf.Update_OrbHave : no orb");
    return;
  }
  // Must come before SetElementIcon and SetGrade, which read orb_inf: with the old value still in
  // place they would give the previous orb's icon and grade.
  orb_inf = *o;
  SetObjActive(*o);
  if (SpriteOrb_Widget* s = orb_spr.Get()) s->Update_CSV(*o);
  SetElementIcon();
  const std::string element = ElementName(o->element);
  const std::string grade = SetGrade();
  Text(lb_OrbName, element);
  Term(lb_1, element, element);
  Text(lb_2, grade);
  Text(lb_3, o->potential);
  Text(lb_4, o->level);
  Text(lb_5, o->damage);
  Text(lb_6, o->tokenId);
  Text(lb_nft_id, "NFTID: " + o->id);
  // Grade 3 with potential 12 reads "A 12"; a grade outside 0 to 4 has no letter, so the text
  // begins with the space.
  Text(lb_potential, grade + " " + std::to_string(o->potential));
  // Without a definition the terms go too, so a later relocalisation cannot bring back the
  // previous orb's skill.
  const csv_skill_define* def = o->skill_define;
  const std::string name = def ? def->name : "";
  Term(lb_skill, name, name);
  Term(lb_title_skill, name, name);
  Term(lb_skill_description, def ? def->description : "", def ? name + " desciption" : "");
}

std::string UIOrbInf::SetGrade() const {
  static const char* const letters[] = {"D", "C", "B", "A", "S"};
  if (!orb_inf || orb_inf->grade < 0 || orb_inf->grade > 4) return "";
  return letters[orb_inf->grade];
}

void UIOrbInf::SetElementIcon() {
  QV_Widget_Sprite* icon = orbIcon.Get();
  if (!icon || !orb_inf) return;
  const auto e = static_cast<int>(orb_inf->element);
  if (e < 1 || e > 13) return;
  std::string name = ElementName(orb_inf->element);
  // The cast to unsigned char is needed because tolower is undefined for negative char values
  // other than EOF.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  icon->spriteName = std::to_string(e) + "_" + name;
}

void UIOrbInf::SetObjActive(const Item_have_orb_tbl& o) {
  QV_Widget_Label* potential = lb_potential.Get();
  QV_Widget_Label* skill = lb_skill.Get();
  QV_Widget_Sprite* icon = orbIcon.Get();
  // One missing part leaves the other two as they are, so visibility changes for all three
  // together or not at all.
  if (!potential || !skill || !icon) return;
  const bool owned = !o.id.empty();
  potential->GetGameObject()->SetActive(owned);
  skill->GetGameObject()->SetActive(owned);
  icon->GetGameObject()->SetActive(owned);
}

void UIEmblemInf::Update_DragonHave(const Item_have_dragon_tbl* d) {
  // dragon_inf holds a value from here on even for a null d, so the dereference below is valid,
  // and r refers to the view's own copy rather than the caller's record.
  dragon_inf = d ? *d : Item_have_dragon_tbl();
  const Item_have_dragon_tbl& r = *dragon_inf;
  if (QV_Widget_Sprite* s = spr_ImgMark.Get()) {
    s->spriteName = Find_DragonImg(r);
    s->GetGameObject()->SetActive(true);
  }
  const std::string element = ElementName(r.element);
  Term(lb_Name, element, element);
  Text(lb_1, r.rarity);
  Text(lb_2, r.tokenId);
  Text(lb_3, r.luck);
  Text(lb_4, r.growth);
  Text(lb_5, r.level);
  Text(lb_6, r.breeding);
  Text(lb_7, r.potential);
  Text(lb_8, r.dexterity);
  Text(lb_9, r.intelligence);
  Text(lb_10, r.strength);
  Text(lb_11, r.landId);
  Text(lb_nft_id, "NFTID:" + r.id);
}

// The battle link names dragon pictures by the same rule; it sits above this folder.
std::string UIEmblemInf::Find_DragonImg(const Item_have_dragon_tbl& d) {
  char num[16];
  // Rarity counts from 0 and the pictures from 1: rarity 0 gives "01", rarity 9 gives "10".
  std::snprintf(num, sizeof num, "%02lld", static_cast<long long>(d.rarity) + 1);
  return "inv_ebl_" + ElementName(d.element) + "_" + num;
}
