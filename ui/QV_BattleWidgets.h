#pragma once
// The small screen widgets the battle views use: the user profile panel, the orb picture and a
// sprite animation that can hand its object back when it ends.
#include <optional>
#include <string>
#include <vector>

#include "data/Web_Inventory.h"
#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Widgets.h"

class UIUserProfileInf : public QV_Component {
 public:
  QV_Handle<QV_Widget_Label> lb_UserID;
  QV_CLONE(UIUserProfileInf)
  void Set_UserID(const std::string& id) {
    if (QV_Widget_Label* l = lb_UserID.Get()) l->text = id;
  }
  void Hide() {}
};

// One orb drawn from its record: a body sprite by grade and element, the skill picture, and an
// outline for the top grade. The sprite names are those of the UI atlas.
class SpriteOrb_Widget : public QV_Component {
 public:
  QV_Handle<QV_Widget_Sprite> spr_Grade;      // the body
  QV_Handle<QV_Widget_Sprite> spr_Overlay;    // drawn over the body as the scene sets it
  QV_Handle<QV_Widget_Sprite> spr_BorderEff;  // off whenever an orb is drawn
  QV_Handle<QV_Widget_Sprite> spr_LastEff;    // the outline of grade S
  QV_Handle<QV_Widget_Sprite> spr_SkillImg;   // optional
  std::optional<Item_have_orb_tbl> csv_inst;  // the orb shown
  QV_CLONE(SpriteOrb_Widget)

  // Shows the widget drawing `o`.
  void Update_CSV(const Item_have_orb_tbl& o);
  // The body's grade number: grade + 1, at most 5; "" (logged) before an orb was drawn.
  std::string GradeTo_ImgName() const;
  // Body at d, border effect at d + 1, outline at d + 2.
  void SetDepth(int d);
  // Every orb widget under parent (inactive ones too, in hierarchy order): widget i draws
  // record i while there are records; the others are hidden. An empty record hides its widget
  // (logged).
  static void SetChild_SprOrbList(QV_GameObject* parent, const std::vector<user_deck_tbl::Orb>& list);
};

class QV_UISprAni : public QV_Component {
 public:
  QV_Handle<QV_GameObject> return_go;
  int start_count = 0;
  QV_CLONE(QV_UISprAni)
  // From the first frame again: the object is switched off and on.
  void Start_Ani();
};
