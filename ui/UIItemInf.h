#pragma once
// The views that write one orb's or one dragon's values into labels and sprites, in list and
// deck slots, the profile and the information popups. Every part is optional: a view writes
// only what its scene gave it.
#include <optional>
#include <string>

#include "data/Web_Inventory.h"
#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Widgets.h"
#include "ui/QV_BattleWidgets.h"

class UIOrbInf : public QV_Component {
 public:
  QV_Handle<QV_Widget_Label> lb_OrbName;
  QV_Handle<SpriteOrb_Widget> orb_spr;
  // Element (localised), grade letter, potential, level, damage, token id.
  QV_Handle<QV_Widget_Label> lb_1, lb_2, lb_3, lb_4, lb_5, lb_6;
  QV_Handle<QV_Widget_Label> lb_nft_id;
  std::optional<Item_have_orb_tbl> orb_inf;  // the orb shown
  QV_Handle<QV_Widget_Label> lb_potential;
  QV_Handle<QV_Widget_Label> lb_skill;
  QV_Handle<QV_Widget_Label> lb_skill_description;
  QV_Handle<QV_Widget_Label> lb_title_skill;
  QV_Handle<QV_Widget_Sprite> orbIcon;  // the element icon
  QV_CLONE(UIOrbInf)

  // Shows `o`; an absent orb writes nothing (logged).
  void Update_OrbHave(const Item_have_orb_tbl* o);
  // The shown orb's grade letter: D, C, B, A, S for 0 to 4, "" for any other grade or no orb.
  std::string SetGrade() const;
  // Elements 1 to 13 name their icon "<number>_<name in lower case>"; others leave it.
  void SetElementIcon();
  // With potential, skill and icon all present, they are shown exactly when `o` has an id.
  void SetObjActive(const Item_have_orb_tbl& o);
};

class UIEmblemInf : public QV_Component {
 public:
  QV_Handle<QV_Widget_Sprite> spr_ImgMark;  // the dragon's picture
  QV_Handle<QV_Widget_Label> lb_Name;       // element (localised)
  // Rarity, token id, luck, growth, level, breeding, potential, dexterity, intelligence,
  // strength, land id.
  QV_Handle<QV_Widget_Label> lb_1, lb_2, lb_3, lb_4, lb_5, lb_6, lb_7, lb_8, lb_9, lb_10, lb_11;
  QV_Handle<QV_Widget_Label> lb_nft_id;
  std::optional<Item_have_dragon_tbl> dragon_inf;  // the dragon shown
  QV_CLONE(UIEmblemInf)

  // Shows `d`, or the values of an empty dragon record when it is absent.
  void Update_DragonHave(const Item_have_dragon_tbl* d);
  // The picture's sprite name: "inv_ebl_" + element name + "_" + (rarity + 1) in two digits.
  static std::string Find_DragonImg(const Item_have_dragon_tbl& d);
};
