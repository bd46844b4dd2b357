#include "singleplay/Unit_Guard.h"

#include <string>

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "singleplay/Area_SlotSet.h"
#include "singleplay/Area_StageGround.h"
#include "singleplay/PlayerStage.h"
#include "view/QVPool.h"

void Unit_Guard::CSV_Load_NewPrefab(const _BEADS_HAVE_INF& have) {
  SelfDestory();
  have_inf.Copy(have);
  have_inf.InGameFusionLevel = 1;
  QV_GameObject* o = GetGameObject();
  o->SetActive(false);
  o->SetActive(true);
}

void Unit_Guard::Init(Area_StageGround* ground, int idx, Area_SlotSet* board, PlayerStage* p) {
  if (playerTag) playerTag->SetGoSelf(GetGameObject());
  Clear_Json();
  slotSet = board;
  stageGround = ground;
  const bool local = ground && ground->Check_LocalSelf();
  if (Drag_GuardSlot* d = drag_GuardSlot.Get()) {
    d->SetEnabled(local);
    d->slot_idx = idx;
  }
  if (QV_Collider* c = coll_drag.Get()) c->SetEnabled(local);
  inst = true;
  player = p;
  Update_Level();
  if (QV_Tween* tw = tw_Create.Get()) {
    tw->ResetToBeginning();
    tw->PlayForward();
  }
  CancelInvoke();
  fire_enable = true;
}

_ORB_PROP_TYPE Unit_Guard::Get_ORB_PROP_TYPE() {
  return have_inf.csv_inst ? have_inf.csv_inst->orb_prop_type : _ORB_PROP_TYPE::RANDOM;
}

void Unit_Guard::LevelUp() {
  ++have_inf.InGameFusionLevel;
  Update_Level();
  if (QV_Tween* tw = tw_Create.Get()) {
    tw->ResetToBeginning();
    tw->PlayForward();
  }
}

void Unit_Guard::Update_Level() {
  if (QV_Widget_Label* lb = lb_level.Get()) lb->text = std::to_string(have_inf.InGameFusionLevel);
}

void Unit_Guard::Stop_Fire() {
  CancelInvoke();
  fire_enable = false;
}

void Unit_Guard::OnStopPlay() {
  CancelInvoke();
  fire_enable = false;
  GetTransform()->SetLocalPosition(QV_Vec3::Zero());
  if (Drag_GuardSlot* d = drag_GuardSlot.Get(); d && d->IsDragging()) d->Drop(nullptr);
}

bool Unit_Guard::Check_FusionLevelUp(const Unit_Guard* other_guard) const {
  if (!other_guard || other_guard == this) return false;
  if (other_guard->TableId() != TableId()) return false;
  return other_guard->Level() == Level();
}

bool Unit_Guard::Check_EqOrb(const Unit_Guard* other, bool check_level_eq) const {
  if (!other) return false;
  auto* self = const_cast<Unit_Guard*>(this);
  auto* o = const_cast<Unit_Guard*>(other);
  if (self->Get_ORB_PROP_TYPE() != o->Get_ORB_PROP_TYPE()) {
    QV_Log::Info("Check_EqOrb : other element");
    return false;
  }
  if (!check_level_eq) {
    QV_Log::Info("Check_EqOrb : same element");
    return true;
  }
  const bool eq = other->Level() == Level();
  QV_Log::Info(eq ? "Check_EqOrb : same element and level" : "Check_EqOrb : other level");
  return eq;
}

void Unit_Guard::RemoveGuard() {
  if (Area_SlotSet* b = slotSet.Get())
    if (Drag_GuardSlot* d = drag_GuardSlot.Get()) b->Remove_Guard(d->slot_idx);
  Destroy_Guard();
}

void Unit_Guard::Destroy_Guard() {
  SelfDestory();
  inst = false;
  QVPool::ReturnInst_Or_Destroy(GetGameObject());
}

void Unit_Guard::SetSeat_Cur() {
  if (Area_SlotSet* b = slotSet.Get())
    if (Drag_GuardSlot* d = drag_GuardSlot.Get()) b->Set_Guard(d->slot_idx, this);
}

int Unit_Guard::GetSlotIdx() const {
  Area_StageGround* g = stageGround.Get();
  if (!g) return -1;
  Area_SlotSet* b = g->player ? g->player->slotSet.Get() : nullptr;
  if (!b) return -1;
  int x = 0, y = 0;
  return b->Find_Idx(this, x, y);
}
