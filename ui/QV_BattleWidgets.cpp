#include "ui/QV_BattleWidgets.h"

#include "data/Web_Inventory.h"
#include "engine/QV_GameObject.h"

void SpriteOrb_Widget::Update_CSV(const Item_have_orb_tbl& have) { orb_id = have.id; }

void QV_UISprAni::Start_Ani() {
  ++start_count;
  QV_GameObject* o = GetGameObject();
  if (!o) return;
  o->SetActive(false);
  o->SetActive(true);
}
