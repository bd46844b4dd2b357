#include "battle/SF_Unit_Guard.h"

#include "battle/Marbix_TriggerMng.h"
#include "battle/QV_SFW_Global_Marbix.h"
#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/QV_TagTrigger_Act_Marbix.h"
#include "battle/QV_TagTrigger_Owner_Marbix.h"
#include "battle/SF_Area_SlotSet.h"
#include "battle/SF_Area_StageGround.h"
#include "battle/SF_BattleDigest.h"
#include "battle/SF_BulletObj.h"
#include "battle/SF_Global_MD.h"
#include "battle/SF_MD_InGameStage.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_Marbix_Records.h"
#include "battle/SF_PlayerStage.h"
#include "battle/SF_Unit_Enemy.h"
#include "battle/SF_UserInput.h"
#include "data/CSV_Kestrow.h"
#include "syncframe/QV_SFW_Global.h"

using Ops = QV_SFWU_IntOps;
using T = MARBIX_TRIGGER_REG;
using E = MARBIX_EVENT_ARG;

SF_Unit_Guard::SF_Unit_Guard()
    : drag_GuardSlot(std::make_unique<SF_Drag_GuardSlot>()),
      trigger_owner_orb(std::make_unique<QV_TagTrigger_Owner_Marbix_Orb>()) {
  drag_GuardSlot->self = this;
  trigger_owner = trigger_owner_orb.get();
  trigger_owner_orb->par_sf_orb = this;
  trigger_owner_orb->func_Update_Act = [this](MARBIX_TRIGGER_REG trg) { TagTrigger_Update_Value(trg); };
}

SF_Unit_Guard::~SF_Unit_Guard() = default;

int32_t SF_Unit_Guard::OnClassID() { return 101; }

void SF_Unit_Guard::OnStart() {
  SF_UnitBase::OnStart();
  fire_repeat_time_cur = 0;
  fire_enable = false;
  // A new life starts clean: a rollback may have freed this object without ending it.
  trigger_owner_orb->Clear_NewLife();
  hs_target_unit.Clear();
  coord2D.Set(0, 0);
  stageGround = nullptr;
  drag_Able = false;
  slotSet = nullptr;
  cur_target_enemy = nullptr;
  player = nullptr;
  fire_repeat_time = 0;
  drag_GuardSlot_slot_idx = 0;
  InGameFusionLevel = 0;
  fb_Dragon_prop.SetSrcVal(0);
  target_type_use_HP_MAX = false;
  have_Orb = Item_have_orb_tbl();
  orb_parent = nullptr;
  temp_seat_move_idx = 0;
  drag_GuardSlot->logic = nullptr;
  Clear_Json();
}

void SF_Unit_Guard::OnEnd() {
  SF_UnitBase::OnEnd();
  trigger_owner_orb->Remove_All();
}

void SF_Unit_Guard::OnStopPlay() {
  fire_enable = false;
  drag_GuardSlot->StopDragging();
}

void SF_Unit_Guard::CSV_Load_NewTemplate(const Item_have_orb_tbl& _have) {
  SelfDestroy();
  have_Orb.Copy(_have);
  InGameFusionLevel = 0;
}

void SF_Unit_Guard::Init(SF_Area_StageGround* _stageGround, int32_t idx, SF_Area_SlotSet* _slotSet,
                         SF_PlayerStage* _player) {
  trigger_owner_orb->Remove_All();
  target_type_use_HP_MAX = false;
  slotSet = _slotSet;
  stageGround = _stageGround;
  player = _player;
  orb_parent = player ? player->Find_EqOrb(have_Orb.id) : nullptr;
  trigger_owner_orb->player = player;
  trigger_owner_orb->logic = logic;

  fb_Dragon_prop.SetSrcVal(0);
  if (player && player->marbix_User_Game_Inf && player->marbix_User_Game_Inf->Item_have_dragon_tbl) {
    const Item_have_dragon_tbl& dragon = *player->marbix_User_Game_Inf->Item_have_dragon_tbl;
    fb_Dragon_prop = CSV_Kestrow::Get_ElementAdvantage_Orb_Dragon_Calc(have_Orb.element, dragon.element, dragon.rarity);
  }
  Init_Field();

  drag_Able = true;
  drag_GuardSlot_slot_idx = idx;
  drag_GuardSlot->logic = logic;
  Set_Coord2D_By_Idx(idx);

  Add_Skill_Obj();
  Calc_Game_ATK();
  OnDragAble(true);
  if (QV_SFW_Global::DEBUG_LOG)
    QV_SFW_Global::LogMsg(false, "오브 초기화정보 " + std::to_string(have_Orb.game_atk) + " : " +
                                     std::to_string(static_cast<int32_t>(have_Orb.element)) + " : " +
                                     fb_Dragon_prop.ToString());
}

void SF_Unit_Guard::Change_HaveInf(const Item_have_orb_tbl& _have) {
  have_Orb.Copy(_have);
  Init_Field();
  Add_Skill_Obj();
  orb_parent = player ? player->Find_EqOrb(have_Orb.id) : nullptr;
  Calc_Game_ATK();
  OnChange_HaveInf();
}

void SF_Unit_Guard::Init_Field() {
  fire_repeat_time_cur = 0;
  Update_State();
  Update_Level();
  Ani_Create();
  fire_enable = true;
  StartAnimation();
}

void SF_Unit_Guard::Add_Skill_Obj() {
  trigger_owner_orb->Remove_All();
  trigger_owner_orb->arg_level_idx = have_Orb.level;
  // An orb removed earlier in the same chain of skills takes no new acts.
  if (!activeInst || !have_Orb.skill_define || !Marbix_SkillDefine_Link::Get_Unit_Acts || !inst_Marbix) return;
  const int32_t mode = inst_Marbix->instInit_Marbix ? static_cast<int32_t>(inst_Marbix->instInit_Marbix->game_MODE) : 0;
  for (const QV_TagTrigger_Act_Marbix* tpl : Marbix_SkillDefine_Link::Get_Unit_Acts(have_Orb.skill_define)) {
    if (!tpl) continue;
    if (mode == 0 && !tpl->Check_GameMode(mode)) continue;
    auto* act = inst_Marbix->qV_SC_Pool_Inst->GetInst_As<QV_TagTrigger_Act_Marbix>(
        QV_SC_CLASSID_Marbix::QV_TagTrigger_Act_Marbix_Orb);
    if (!act) continue;
    act->logic = logic;
    act->Copy(*tpl);
    trigger_owner_orb->Reg_Act(act, false, 0);
  }
}

int32_t SF_Unit_Guard::Calc_Game_ATK() {
  int32_t mult = 1;
  if (orb_parent) mult = Ops::Add32(Ops::Div32(Ops::Sub32(orb_parent->have_Orb.game_upgrade, 1), 4), 1);
  have_Orb.game_atk = Ops::Mul32(Ops::Mul32(mult, have_Orb.damage), Ops::Add32(have_Orb.mergeLevel, 1));
  if (QV_SFW_Global::DEBUG_LOG) {
    QV_SFW_Global::LogMsg(false, "Calc_Game_ATK---->>>");
    QV_SFW_Global::LogMsg(false, std::to_string(mult) + " : " + std::to_string(have_Orb.damage) + " : " +
                                     std::to_string(have_Orb.mergeLevel) + " : " + std::to_string(have_Orb.game_atk));
    QV_SFW_Global::LogMsg(false, "Calc_Game_ATK<<<----");
  }
  return have_Orb.game_atk;
}

void SF_Unit_Guard::Update_State() {
  const int32_t v = CSV_Kestrow::Calc_Merge_Orb_Damage(have_Orb.damage, InGameFusionLevel);
  if (v >= 0) have_Orb.game_atk = v;
  Update_State_fire_repeat_time();
}

void SF_Unit_Guard::Update_State_fire_repeat_time() {
  QV_SFWU_Float_ByInt divisor(1);
  divisor.Add(trigger_owner_orb->buff_value->Get_State_Value_Float(T::state_atk_speed));
  if (divisor.GetSrcVal() == 0) {
    fire_repeat_time = have_Orb.atk_speed;
  } else {
    QV_SFWU_Float_ByInt t(have_Orb.atk_speed);
    t.Div(divisor);
    fire_repeat_time = t.GetVal_Int();
  }
  if (fire_repeat_time < QV_SFW_Global::ONE_TICK_MS) fire_repeat_time = QV_SFW_Global::ONE_TICK_MS;
}

void SF_Unit_Guard::Update_Logic(int32_t ms) {
  if (!activeInst || !logic || !logic->md_InGameStage->play) return;
  trigger_owner_orb->Update(ms);
  // An act's timer of this update may have removed the orb: a removed orb fires nothing.
  if (!activeInst) return;
  Fire_Update(ms);
}

void SF_Unit_Guard::Fire_Update(int32_t ms) {
  if (!fire_enable) return;
  fire_repeat_time_cur = Ops::Add32(fire_repeat_time_cur, ms);
  if (fire_repeat_time_cur < fire_repeat_time) return;
  fire_repeat_time_cur = Ops::Sub32(fire_repeat_time_cur, fire_repeat_time);
  Repeat_Fire();
}

void SF_Unit_Guard::Repeat_Fire() {
  const Marbix_GameBuffValue& buff = *trigger_owner_orb->buff_value;
  if (buff.Get_State_Value_Int(T::state_fire_stop) > 0 || buff.Get_State_Value_Int(T::state_orb_all_stop) > 0) return;
  Update_Target_Multi();
  // Without an act at the shot point nothing can answer the stop argument.
  if (trigger_owner_orb->Has_Acts_At(ToInt(T::orb_shot))) {
    Marbix_DicArg arg;
    Marbix_TriggerMng::Exec_Arg_SetInt(E::one_shot_stop, 0, arg);
    trigger_owner_orb->Call_Trigger(ToInt(T::orb_shot), std::string(), nullptr, &arg);
    if (Marbix_TriggerMng::Exec_Arg_GetObj_Int(E::one_shot_stop, &arg) == 1) return;
  }
  int32_t made = 0;
  std::vector<SF_UnitBase*> lt;
  lt.swap(target_buf_);
  hs_target_unit.ToList(lt);
  for (SF_UnitBase* target : lt) {
    SF_BulletObj* b = logic ? logic->global_MD->Inst_BulletObj_Guard() : nullptr;
    if (!b) continue;
    b->Init(this, target, have_Orb.game_atk, false);
    ++made;
  }
  target_buf_.swap(lt);
  if (made > 0) {
    if (logic) logic->md_InGameStage->Sound_Orb_Attack();
    SetTween();
  }
}

void SF_Unit_Guard::Update_Target_Multi() {
  const int32_t multi_num = Get_TargetCountAble();
  std::vector<SF_UnitBase*> lt;
  lt.swap(target_buf_);
  hs_target_unit.ToList(lt);
  for (SF_UnitBase* u : lt) {
    auto* e = dynamic_cast<SF_Unit_Enemy*>(u);
    if (e && e->stageGround != stageGround) hs_target_unit.Remove(u);
  }
  target_buf_.swap(lt);
  if (trigger_owner_orb->buff_value->Get_State_Value_Int(T::state_all_random_target) != 0) {
    hs_target_unit.Clear();
  } else if (static_cast<int64_t>(hs_target_unit.Count()) >= multi_num) {
    return;
  }
  if (!stageGround) return;
  const int64_t c = stageGround->GetEnemyLiveAll_Count();
  const int64_t n = static_cast<int64_t>(hs_target_unit.Count());
  if (n >= c || n >= multi_num) return;
  do {
    SF_Unit_Enemy* cand = target_type_use_HP_MAX ? stageGround->FindEnemy_HP(true, &hs_target_unit)
                                                 : stageGround->Find_Random(&hs_target_unit);
    if (!cand || !SetAdd_Target(cand, multi_num)) break;
    cur_target_enemy = cand;
  } while (static_cast<int64_t>(hs_target_unit.Count()) < multi_num);
}

void SF_Unit_Guard::Check_EnemyKO_TargetRemove() {
  // Runs before the tick's returns are handed out again: a target that left play by any way is
  // still out of play here, so no pointer kept past the tick can reach its object's next life.
  std::vector<SF_UnitBase*> lt;
  lt.swap(target_buf_);
  hs_target_unit.ToList(lt);
  for (SF_UnitBase* u : lt)
    if (!u->activeInst || !u->IsLive()) hs_target_unit.Remove(u);
  target_buf_.swap(lt);
}

int32_t SF_Unit_Guard::Total_ATK(const QV_SFWU_FloatBase* add_per) {
  QV_SFWU_Float_ByInt f = trigger_owner_orb->buff_value->Get_State_Value_Float(T::state_atk);
  f.Add(add_per);
  return Ops::Add32(have_Orb.game_atk, have_Orb.game_atk * f);
}

QV_SFWU_Float_ByInt SF_Unit_Guard::GET_VALUE_ATK_CRITICAL_PER() {
  return have_Orb.cri_per + trigger_owner_orb->buff_value->Get_State_Value_Float(T::state_cri_per);
}

QV_SFWU_Float_ByInt SF_Unit_Guard::GET_VALUE_ATK_CRITICAL_DAMAGE() {
  return have_Orb.cri_atk_add_fix + trigger_owner_orb->buff_value->Get_State_Value_Float(T::state_cri_fix);
}

void SF_Unit_Guard::Line_Attack(QV_TagTrigger_Act_Marbix* act_orb) {
  SF_Unit_Enemy* target = cur_target_enemy.Get();
  if (!target || !target->live || !stageGround) return;
  const std::vector<SF_Unit_Enemy*> hit = stageGround->GetEnemyLiveAll_Line(coord2D, target->coord2D, 22500, target);
  for (SF_Unit_Enemy* e : hit) e->OnDamage(have_Orb.game_atk, nullptr);
  if (!QV_SFW_Global::MAIN_HOST) {
    _MARBIX_TRIGGER_NOTICE n;
    n.act = act_orb;
    for (SF_Unit_Enemy* e : hit) n.Add_Inst(e->trigger_owner, T::damage_add, have_Orb.game_atk, std::nullopt);
    Marbix_TriggerMng::Call_Notice_Normal(&n);
  }
}

bool SF_Unit_Guard::Check_EqOrb(const SF_Unit_Guard* other, bool check_level_eq) const {
  if (!other || other->have_Orb.element != have_Orb.element) return false;
  return !check_level_eq || other->InGameFusionLevel == InGameFusionLevel;
}

bool SF_Unit_Guard::Check_FusionLevelUp(const SF_Unit_Guard* other_guard) const {
  return other_guard && other_guard != this && other_guard->InGameFusionLevel == InGameFusionLevel;
}

bool SF_Unit_Guard::Add_Fusion_Level(int32_t add) {
  if (add > 0) {
    InGameFusionLevel = Ops::Add32(InGameFusionLevel, add);
    return true;
  }
  if (add < 0) {
    if (InGameFusionLevel <= 0) return false;
    InGameFusionLevel = Ops::Add32(InGameFusionLevel, add);
    return true;
  }
  trigger_owner_orb->Call_Trigger(T::update_orb_level);
  return true;
}

void SF_Unit_Guard::LevelUp() {
  InGameFusionLevel = Ops::Add32(InGameFusionLevel, 1);
  Update_Level();
  Update_State();
  Ani_Create();
}

void SF_Unit_Guard::SetSeat_Cur() {
  if (slotSet) slotSet->Set_Guard(drag_GuardSlot_slot_idx, this);
}

void SF_Unit_Guard::Set_Coord2D_By_Idx(int32_t idx) {
  const auto& lt = QV_SFW_Global_Marbix::lt_coord_slot_orb;
  if (idx < 0 || static_cast<size_t>(idx) >= lt.size()) return;
  coord2D.Set(lt[static_cast<size_t>(idx)]);
}

void SF_Unit_Guard::Change_Slot_By_Other(SF_Unit_Guard* orb) {
  if (slotSet) slotSet->Swap_Seat(this, orb);
}

void SF_Unit_Guard::MoveSlot_Start(int32_t target_idx, int32_t time_ms) {
  (void)time_ms;
  temp_seat_move_idx = target_idx;
  OnDragAble(false);
  drag_Able = false;
  if (slotSet) {
    slotSet->SetResSeat(temp_seat_move_idx, true);
    slotSet->Remove_Guard(this);
  }
  fire_enable = false;
}

void SF_Unit_Guard::MoveSlot_End() {
  OnDragAble(true);
  drag_Able = true;
  if (slotSet) {
    slotSet->SetResSeat(temp_seat_move_idx, false);
    slotSet->Set_Guard(temp_seat_move_idx, this);
  }
  // The seat the orb stands on now is the one it leaves from when removed.
  drag_GuardSlot_slot_idx = temp_seat_move_idx;
  fire_enable = true;
  StartAnimation();
}

void SF_Unit_Guard::Start_Fire() {
  fire_enable = true;
  StartAnimation();
}

void SF_Unit_Guard::Drag_RollBack() {
  fire_enable = true;
  StartAnimation();
}

void SF_Unit_Guard::Recv_SF_UserInput_OrbDragEnd(SF_UserInput_OrbDragEnd& data_OrbDragEnd) {
  drag_GuardSlot->Recv_SF_UserInput_OrbDragEnd_OnDragDropRelease(data_OrbDragEnd);
}

void SF_Unit_Guard::RemoveGuard() {
  // Removed once: the seat it stood on may hold another orb by now.
  if (!activeInst) return;
  trigger_owner_orb->Remove_All();
  if (slotSet) slotSet->Remove_Guard(drag_GuardSlot_slot_idx);
  SelfDestroy();
  EndReturn();
}

void SF_Unit_Guard::Destroy_Guard() {
  SelfDestroy();
  EndReturn();
}

void SF_Unit_Guard::TagTrigger_Update_Value(MARBIX_TRIGGER_REG trg) {
  if (trg == T::state_orb_all_stop)
    OnDragAble(trigger_owner_orb->buff_value->Get_State_Value_Int(T::state_orb_all_stop) != 1);
  else if (trg == T::state_atk_speed)
    Update_State_fire_repeat_time();
}

bool SF_Unit_Guard::Save_Snap() {
  QV_SC_BaseObj::Save_Snap();
  trigger_owner_orb->Save_Snap();
  return true;
}

bool SF_Unit_Guard::RollBack_Snap() {
  QV_SC_BaseObj::RollBack_Snap();
  trigger_owner_orb->RollBack_Snap();
  return true;
}

void SF_Unit_Guard::Copy_Snap(QV_SC_BaseObj* t) {
  SF_UnitBase::Copy_Snap(t);
  auto* o = static_cast<SF_Unit_Guard*>(t);
  trigger_owner_orb->player = o->trigger_owner_orb->player;
  trigger_owner_orb->logic = o->trigger_owner_orb->logic;
  stageGround = o->stageGround;
  drag_Able = o->drag_Able;
  slotSet = o->slotSet;
  cur_target_enemy = o->cur_target_enemy;
  player = o->player;
  fire_enable = o->fire_enable;
  fire_repeat_time = o->fire_repeat_time;
  fire_repeat_time_cur = o->fire_repeat_time_cur;
  drag_GuardSlot_slot_idx = o->drag_GuardSlot_slot_idx;
  InGameFusionLevel = o->InGameFusionLevel;
  fb_Dragon_prop = o->fb_Dragon_prop;
  target_type_use_HP_MAX = o->target_type_use_HP_MAX;
  have_Orb.Copy(o->have_Orb);
  // Set when placed: a guard reused after the snapshot would otherwise keep its new life's values.
  orb_parent = o->orb_parent;
  temp_seat_move_idx = o->temp_seat_move_idx;
  drag_GuardSlot->logic = o->drag_GuardSlot->logic;
}

void SF_Unit_Guard::OnDigest(QV_Digest& d) {
  SF_UnitBase::OnDigest(d);
  d.I32(logic ? logic->DigestTag(stageGround) : -1);
  d.Bool(drag_Able);
  d.I32(logic ? logic->DigestTag(slotSet) : -1);
  SF_BattleDigest::Ref(d, cur_target_enemy.Get());
  d.I32(logic ? logic->DigestTag(player) : -1);
  d.Bool(fire_enable);
  d.I32(fire_repeat_time);
  d.I32(fire_repeat_time_cur);
  d.I32(drag_GuardSlot_slot_idx);
  d.I32(InGameFusionLevel);
  SF_BattleDigest::Float(d, fb_Dragon_prop);
  d.Bool(target_type_use_HP_MAX);
  d.Str(have_Orb.id);
  d.I32(static_cast<int32_t>(have_Orb.element));
  d.I32(have_Orb.damage);
  d.I32(have_Orb.atk_speed);
  SF_BattleDigest::Float(d, have_Orb.cri_per);
  SF_BattleDigest::Float(d, have_Orb.cri_atk_add_fix);
  d.I32(have_Orb.multi_shot);
  d.I32(have_Orb.game_atk);
  d.I32(have_Orb.game_upgrade);
  d.I32(have_Orb.mergeLevel);
  d.I32(have_Orb.level);
  SF_BattleDigest::Ref(d, orb_parent);
  d.I32(temp_seat_move_idx);
}
