#pragma once
// The small screen widgets the battle views use: the user profile panel, the orb picture and a
// sprite animation that can hand its object back when it ends.
#include <string>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Widgets.h"

class Item_have_orb_tbl;

class UIUserProfileInf : public QV_Component {
 public:
  QV_Handle<QV_Widget_Label> lb_UserID;
  QV_CLONE(UIUserProfileInf)
  void Set_UserID(const std::string& id) {
    if (QV_Widget_Label* l = lb_UserID.Get()) l->text = id;
  }
  void Hide() {}
};

// The orb picture: which orb it shows and at what depth its parts draw.
class SpriteOrb_Widget : public QV_Component {
 public:
  QV_Handle<QV_Widget_Sprite> spr_grade;  // the grade sprite; the border effects draw above it
  std::string orb_id;                     // the owned orb shown
  int depth = 0;
  QV_CLONE(SpriteOrb_Widget)
  void Update_CSV(const Item_have_orb_tbl& have);
  void SetDepth(int d) {
    depth = d;
    if (QV_Widget_Sprite* s = spr_grade.Get()) s->depth = d;
  }
};

class QV_UISprAni : public QV_Component {
 public:
  QV_Handle<QV_GameObject> return_go;
  int start_count = 0;
  QV_CLONE(QV_UISprAni)
  // From the first frame again: the object is switched off and on.
  void Start_Ani();
};
