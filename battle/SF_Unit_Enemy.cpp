/*
 * Runs one pooled enemy from spawn to removal: it walks a path by tick time, takes hits and pays a
 * reward when destroyed. OnStart wipes the object and Init makes it live; from then on
 * OnFrameMoveTick drives the walk, while OnDamage and Damage_Enemy work out hits. Reaching the
 * goal and running out of HP both end in DestroyEnemy. Trigger acts raised along the way may
 * destroy the enemy in the middle of a method, hence the repeated checks of live. Chances are
 * drawn from the battle instance's random source, so the number and order of draws must match on
 * every participant.
 */
#include "battle/SF_Unit_Enemy.h"

#include "battle/Marbix_TriggerMng.h"
#include "battle/QV_SFW_Global_Marbix.h"
#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/QV_TagTrigger_Owner_Marbix.h"
#include "battle/SF_Area_StageGround.h"
#include "battle/SF_BattleDigest.h"
#include "battle/SF_BulletObj.h"
#include "battle/SF_Global_MD.h"
#include "battle/SF_MD_InGameStage.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_PlayerStage.h"
#include "battle/SF_Unit_Guard.h"
#include "battle/SF_WaveInfo.h"
#include "data/CSV_Kestrow.h"
#include "data/MD_CSV_SFBase.h"
#include "syncframe/QV_SFW_Global.h"

using Ops = QV_SFWU_IntOps;
using T = MARBIX_TRIGGER_REG;
using E = MARBIX_EVENT_ARG;

SF_Unit_Enemy::SF_Unit_Enemy() : trigger_owner_enemy(std::make_unique<QV_TagTrigger_Owner_Marbix_Enemy>()) {
  // The base class sees the same object through this raw pointer, which stays valid because the
  // unique_ptr member owns it for the enemy's whole lifetime. The callback below captures this and
  // lives no longer than the enemy either.
  trigger_owner = trigger_owner_enemy.get();
  trigger_owner_enemy->enemy = this;
  trigger_owner_enemy->func_Update_Act = [this](MARBIX_TRIGGER_REG trg) { TagTrigger_Update_Value(trg); };
}

SF_Unit_Enemy::~SF_Unit_Enemy() = default;

int32_t SF_Unit_Enemy::OnClassID() { return 102; }

void SF_Unit_Enemy::OnStart() {
  SF_UnitBase::OnStart();
  // A new life starts clean: a rollback may have freed this object without ending it.
  trigger_owner_enemy->Clear_NewLife();
  hs_target_unit.Clear();
  coord2D.Set(0, 0);
  csv = nullptr;
  csv_inst = SF_CSV_ENEMY_OBJ();
  stageGround = nullptr;
  view_order = 0;
  pathUnit = nullptr;
  time_Start = time_Cur = 0;
  // Between OnStart and Init the enemy is in play but not live, so ticks and hits pass it by.
  live = false;
  move_cur.SetSrcVal(0);
  play = false;
  cli_move_cur_ratio = cli_move_next_ratio = 0;
  Clear_Json();
}

void SF_Unit_Enemy::OnEnd() {
  SF_UnitBase::OnEnd();
  // However it leaves play (destroyed, or returned at a game's start or end), it is no longer
  // live and its acts go back to their pool: none stays in the live set on an empty unit.
  live = false;
  trigger_owner_enemy->Remove_All();
}

int32_t SF_Unit_Enemy::Now_MS() const {
  // The instance's tick time: the same on every participant and after a rollback.
  return inst_Marbix ? inst_Marbix->elapseTimeMS_total : 0;
}

void SF_Unit_Enemy::Record_Add(SF_UnitBase* owner, const char* name, int32_t val) {
  // Only a guard with a player can be credited. A null owner also fails the cast and is ignored.
  auto* g = dynamic_cast<SF_Unit_Guard*>(owner);
  if (!g || !g->player || !inst_Marbix) return;
  inst_Marbix->RecordLog_Add(g->player->GetHostNum(), name, val);
}

void SF_Unit_Enemy::Init(const SF_CSV_ENEMY_OBJ* _csv, SF_Area_StageGround* _stageGround, int32_t _view_order,
                         bool no_eff) {
  (void)no_eff;
  // The trigger owner gets its logic and player before anything below can raise an act or read a
  // buff.
  trigger_owner_enemy->logic = logic;
  trigger_owner_enemy->player = _stageGround ? _stageGround->player : nullptr;
  trigger_owner_enemy->buff_value->Clear();

  csv = _csv;
  cli_move_cur_ratio = cli_move_next_ratio = 0;
  // A private copy of the table row: HP and element change per enemy in csv_inst, while csv keeps
  // pointing at the unchanged base values that the HP methods calculate from.
  if (_csv) csv_inst = *_csv;
  Clear_Json();

  move_cur.SetSrcVal(0);
  time_Cur = 0;
  view_order = _view_order;
  live = true;
  stageGround = _stageGround;
  pathUnit = _stageGround ? _stageGround->pathUnit : nullptr;
  time_Start = Now_MS();

  Update_Inf();
  if (stageGround) stageGround->AddInstEnemy(this);

  if (pathUnit) pathUnit->FirstPos(coord2D);
  // The start is seeded from the path's first position before the first Next_Pos below, so the
  // tick movement does not begin at the place where this pooled object was last used.
  tickMove2D.Set_Start(coord2D);
  play = true;

  // The element is drawn anew and replaces the one copied from the row. It takes one draw per
  // spawn, so enemies must be created in the same order on every participant.
  if (inst_Marbix) csv_inst.orb_prop_type = static_cast<_SF_ORB_PROP_TYPE>(inst_Marbix->qv_SFWU_RandomBase->Range(1, 13));
  if (QV_SFW_Global::DEBUG_LOG)
    QV_SFW_Global::LogMsg(false, std::to_string(inst_Marbix ? inst_Marbix->Tick : 0) + " : 적군 생성~~~~>>>> :  : " +
                                     std::to_string(localID));

  if (pathUnit) pathUnit->TransMove_Percent(coord2D, move_cur);
  tickMove2D.Next_Pos(coord2D);
}

void SF_Unit_Enemy::ReStart() {
  // Only the start time is renewed; move_cur and time_Cur are kept, so the enemy walks on from
  // where it stood.
  time_Start = Now_MS();
  play = true;
}

void SF_Unit_Enemy::OnFrameMoveTick(int32_t tick, int32_t ms) {
  // While any of these gates is closed the whole update is skipped, so buffs and damage over time
  // stand still together with the walk.
  if (live && play && logic && logic->md_InGameStage->play) Update_Logic(tick, ms);
}

void SF_Unit_Enemy::Update_Logic(int32_t tick, int32_t ms) {
  (void)tick;
  trigger_owner_enemy->Update(ms);
  // A damage-over-time of this update may have destroyed the enemy: it walks no further.
  if (!live) return;
  // A stopped enemy has already had its trigger update for this tick; only the walk and its clock
  // are held back.
  if (trigger_owner_enemy->buff_value->Get_State_Value_Int(T::state_move_stop) > 0) return;
  // The speed state is a signed share of the tick: with ms 50, a state of 0.5 gives bonus 25 and
  // step 75, while -1.5 gives -75 and a step of -25, which is raised to 0 so that no enemy walks
  // backwards.
  const int32_t bonus = ms * trigger_owner_enemy->buff_value->Get_State_Value_Float(T::state_move_speed);
  int32_t step = Ops::Add32(ms, bonus);
  if (step < 0) step = 0;
  time_Cur = Ops::Add32(time_Cur, step);
  cli_move_cur_ratio = move_cur.GetVal_ByFloat();
  move_cur.CalcDiv_Add(step, csv_inst.MOVE_SPEED.Get_Milliseconds());
  cli_move_next_ratio = move_cur.GetVal_ByFloat();
  if (pathUnit) pathUnit->TransMove_Percent(coord2D, move_cur);
  tickMove2D.Next_Pos(coord2D);
  // move_cur is the share of the path covered, from 0 up to One(). The ground is told of the goal
  // before DestroyEnemy, while the enemy still holds its data and has not been returned.
  if (move_cur >= QV_SFWU_FloatBase::One()) {
    SelfDestroy();
    if (stageGround) {
      stageGround->Goal_Enemy(this);
      stageGround->OnDestroy_Enemy(this);
    }
    DestroyEnemy(false);
  }
}

void SF_Unit_Enemy::DestroyEnemy(bool no_Eff) {
  (void)no_Eff;
  // Destroyed once: a second call (a list taken earlier, a skill) pays and raises nothing again.
  if (!live) return;
  // Cleared before the trigger is raised, so an act that hits or destroys this enemy again returns
  // at once instead of recursing. EndReturn comes after the ground, the player and the acts have
  // been dealt with, because it gives the object up.
  live = false;
  trigger_owner_enemy->Call_Trigger(T::destroy_enemy);
  SelfDestroy();
  if (stageGround) {
    stageGround->OnDestroy_Enemy(this);
    if (stageGround->player) stageGround->player->Add_Cost(csv_inst.Reward_Cost);
  }
  trigger_owner_enemy->Remove_All();
  EndReturn();
  if (QV_SFW_Global::DEBUG_LOG)
    QV_SFW_Global::LogMsg(false, std::to_string(inst_Marbix ? inst_Marbix->Tick : 0) + " : 적군 파괴 ------->>>> :  : " +
                                     std::to_string(localID));
}

int32_t SF_Unit_Enemy::OnDamage(int32_t atk, SF_BulletObj* bullet) {
  if (!live) return 0;
  // The owner is a checked reference: if the guard left play while its bullet was flying, this is
  // null and the hit goes on without guard triggers, one-kill chance or critical.
  auto* owner = bullet ? dynamic_cast<SF_Unit_Guard*>(bullet->owner.Get()) : nullptr;
  if (owner) {
    // With no act at either point both raises are no-ops and the answer holds no one-kill share:
    // the dictionary stays unmade.
    Marbix_DicArg ans;
    if (owner->trigger_owner->Has_Acts_At(ToInt(T::state_one_kill)) ||
        owner->trigger_owner->Has_Acts_At(ToInt(T::hit_enemy))) {
      Marbix_TriggerMng::Exec_Arg_SetObj(E::HIT_ENEMY, this, ans);
      owner->trigger_owner->Call_Trigger(ToInt(T::state_one_kill), "", nullptr, &ans);
    }
    if (!live) return 0;  // a skill at that point destroyed it: the hit has nothing left to do
    QV_SFWU_Float_ByInt chance = owner->trigger_owner->buff_value->Get_State_Value_Float(T::state_one_kill);
    chance = chance + Marbix_TriggerMng::Exec_Arg_GetObj_Float(E::one_kill, &ans);
    // A draw is used up only when there is a chance at all. Moving it out of this condition would
    // shift every later random result of the battle.
    if (chance.GetSrcVal() > 0 && inst_Marbix) {
      const QV_SFWU_Float_ByInt draw = inst_Marbix->qv_SFWU_RandomBase->Range_Percent();
      if (chance >= draw) {
        Record_Add(owner, "KILL_ENEMY_COUNT", 1);  // recorded while the enemy is still in play
        DestroyEnemy(false);
        // A one-kill reports the incoming atk as its damage, as no real damage was worked out;
        // DAMAGE is not recorded for it.
        return atk;
      }
    }
    owner->trigger_owner->Call_Trigger(ToInt(T::hit_enemy), "", nullptr, &ans);
  }
  return Damage_Enemy(atk, bullet);
}

int32_t SF_Unit_Enemy::Damage_Enemy(int32_t atk, SF_BulletObj* bullet) {
  // Also reached after a skill of this hit destroyed the enemy: no raise, draw or record then.
  if (!live) return 0;
  auto* owner = bullet ? dynamic_cast<SF_Unit_Guard*>(bullet->owner.Get()) : nullptr;
  QV_SFWU_Float_ByInt add_per;
  int32_t a = 0, b = 0;
  if (owner) {
    // Separate argument maps for the two points keep the answers of damage_fix acts apart from
    // those of damage_add acts.
    Marbix_DicArg m1, m2;
    // Unmade where no act waits at either point: the raises are no-ops and the answers empty.
    if (owner->trigger_owner->Has_Acts_At(ToInt(T::damage_fix)) ||
        owner->trigger_owner->Has_Acts_At(ToInt(T::damage_add))) {
      Marbix_TriggerMng::Exec_Arg_SetObj(E::HIT_ENEMY, this, m1);
      Marbix_TriggerMng::Exec_Arg_SetObj(E::HIT_ENEMY, this, m2);
    }
    owner->trigger_owner->Call_Trigger(ToInt(T::damage_fix), "", nullptr, &m1);
    if (live) owner->trigger_owner->Call_Trigger(ToInt(T::damage_add), "", nullptr, &m2);
    add_per = Marbix_TriggerMng::Exec_Arg_GetObj_Float(E::damage_fix, &m1);
    a = Marbix_TriggerMng::Exec_Arg_GetObj_Int(E::damage_add, &m2);
  }
  {
    Marbix_DicArg m3, m4;
    // The enemy's own acts are asked even for a hit without an owner. Their flat part b then still
    // counts, but their percentage does not, because add_per enters the damage only through the
    // owner's Total_ATK.
    trigger_owner_enemy->Call_Trigger(ToInt(T::damage_fix), "", nullptr, &m3);
    trigger_owner_enemy->Call_Trigger(ToInt(T::damage_add), "", nullptr, &m4);
    add_per = add_per + Marbix_TriggerMng::Exec_Arg_GetObj_Float(E::damage_fix, &m3);
    b = Marbix_TriggerMng::Exec_Arg_GetObj_Int(E::damage_add, &m4);
  }
  if (!live) return 0;  // destroyed by a skill at one of these points
  if (owner) {
    const _SF_ORB_PROP_TYPE oe = owner->Get_ORB_PROP_TYPE();
    const _SF_ORB_PROP_TYPE ee = Get_ORB_PROP_TYPE();
    const QV_SFWU_Float_ByInt t1 = owner->trigger_owner->buff_value->Get_State_Value_Float(T::damage_fix);
    QV_SFWU_Float_ByInt t2;
    // The configured bonus applies only when guard and enemy share an element; otherwise t2 stays
    // zero.
    if (oe == ee && QV_SFW_Global_Marbix::md_CSV_SFBase)
      t2 = QV_SFW_Global_Marbix::md_CSV_SFBase->SF_CSV_CONFIG_PAGE.orb_Prop_Eq_Add_DmgPer;
    const QV_SFWU_Float_ByInt t3 = SF_UnitBase::Get_PropOrbVal(owner->player, oe);
    const QV_SFWU_Float_ByInt t4 = CSV_Kestrow::Get_ElementAdvantage_Orb_Enemy_Calc(oe, ee);
    const QV_SFWU_Float_ByInt& t5 = owner->fb_Dragon_prop;
    add_per = add_per + t1 + t2 + t3 + t4 + t5;
    if (QV_SFW_Global::DEBUG_LOG)
      QV_SFW_Global::LogMsg(false, "damage terms : " + t1.ToString() + " : " + t2.ToString() + " : " + t3.ToString() +
                                       " : " + t4.ToString() + " : " + t5.ToString());
    // With an owner the incoming atk is replaced, not added to: the attack is worked out afresh
    // from the guard and the summed percentage.
    atk = owner->Total_ATK(&add_per);
  }
  // Flat amounts come after the percentage and are not scaled by it, but a critical does scale
  // them: a 5, b 3 and atk 92 make 100 before the critical.
  int32_t damage = Ops::Add32(Ops::Add32(a, b), atk);
  if (owner && inst_Marbix) {
    // Unlike the one-kill draw, this one is taken for every owned hit, even at zero chance.
    // Lowering it by one raw unit lets a chance just under the draw succeed: a raw draw of 5000 is
    // met by 4999.
    QV_SFWU_Float_ByInt draw = inst_Marbix->qv_SFWU_RandomBase->Range_Percent();
    QV_SFWU_Float_ByInt milli;
    milli.SetSrcVal(1);
    draw.Sub(milli);
    if (owner->GET_VALUE_ATK_CRITICAL_PER() >= draw) {
      QV_SFWU_Float_ByInt factor = owner->GET_VALUE_ATK_CRITICAL_DAMAGE();
      // The critical value is a percentage added on top of the hit: 150 becomes 1.5, so a damage
      // of 100 grows by 150 to 250.
      factor.Div(100);
      damage = Ops::Add32(damage, damage * factor);
    }
    Record_Add(owner, "DAMAGE", damage);
  }
  csv_inst.HP = SF_Global_MD::Calc_Damage(damage, csv_inst.HP, 0);
  if (logic) logic->global_MD->Inst_DamageObj(damage, this);
  if (QV_SFW_Global::DEBUG_LOG)
    QV_SFW_Global::LogMsg(false, std::to_string(inst_Marbix ? inst_Marbix->Tick : 0) + " : 데미지 : " +
                                     std::to_string(damage) + " : " + add_per.ToString());
  // Death is tested as exactly 0, so Calc_Damage must not return a value below it.
  if (csv_inst.HP == 0 && live) {
    if (owner) Record_Add(owner, "KILL_ENEMY_COUNT", 1);  // recorded while the enemy is still in play
    DestroyEnemy(false);
    return damage;  // the enemy has left play: nothing of it is updated any more
  }
  Update_Inf();
  return damage;
}

int32_t SF_Unit_Enemy::Damage_CurHP_Per(const QV_SFWU_FloatBase& fb) {
  // The share is taken from the HP left, not from the base: 200 left at 0.25 loses 50, and the
  // next such hit takes 37.5 before conversion to an integer. No trigger, critical or random draw
  // is involved.
  const int32_t damage = csv_inst.HP * fb;
  csv_inst.HP = SF_Global_MD::Calc_Damage(damage, csv_inst.HP, 0);
  if (logic) logic->global_MD->Inst_DamageObj(damage, this);
  if (csv_inst.HP == 0 && live) DestroyEnemy(false);
  Update_Inf();
  return damage;
}

void SF_Unit_Enemy::Add_HP_Per() {
  if (!csv) return;
  const int32_t level = logic ? logic->waveInfo->cur_Level : 0;
  QV_SFWU_Float_ByInt h;
  if (QV_SFW_Global_Marbix::md_CSV_SFBase) h = QV_SFW_Global_Marbix::md_CSV_SFBase->SF_CSV_CONFIG_PAGE.HPAdd_RoundEnd;
  const int32_t p = level * h;
  const int32_t k = Ops::Div32(p, 100);
  // Calculated from the row's HP, so repeated calls do not build on each other, and damage taken
  // so far is overwritten. With level 4 and h 50, p is 200, k is 2 and HP becomes three times the
  // base.
  csv_inst.HP = Ops::Mul32(csv->HP, Ops::Add32(1, k));
}

void SF_Unit_Enemy::Add_HP_Per_User(const QV_SFWU_FloatBase& fb) {
  if (!csv) return;
  // Also starts from the row's HP, so it replaces the result of Add_HP_Per instead of adding to
  // it.
  csv_inst.HP = Ops::Add32(csv->HP, csv->HP * fb);
}

float SF_Unit_Enemy::GetHP_Per() const {
  if (!csv || csv->HP == 0) return 0;
  // Measured against the row's HP, so a raised enemy can exceed 100: 150 HP on a base of 100 gives
  // 150.
  return static_cast<float>(csv_inst.HP) / static_cast<float>(csv->HP) * 100.0f;
}

void SF_Unit_Enemy::Set_Change_Area(SF_PlayerStage* player_other) {
  // An enemy that left play stays out of every ground's list.
  if (!live || !player_other || !player_other->stageGround) return;
  // Taken off the old ground's list before it joins the new one, so that it is not listed on both.
  // The walk restarts at the new path's beginning, while HP, element and buffs are kept.
  if (stageGround) stageGround->Only_Remove_Enemy(this);
  stageGround = player_other->stageGround;
  trigger_owner_enemy->player = stageGround->player;
  stageGround->AddInstEnemy(this);
  cli_move_cur_ratio = cli_move_next_ratio = 0;
  move_cur.SetSrcVal(0);
  time_Cur = 0;
  pathUnit = stageGround->pathUnit;
  time_Start = Now_MS();
  if (pathUnit) pathUnit->FirstPos(coord2D);
  tickMove2D.Set_Start(coord2D);
  if (pathUnit) pathUnit->TransMove_Percent(coord2D, move_cur);
  tickMove2D.Next_Pos(coord2D);
  Update_Inf();
  OnStageGround_Update();
}

SF_QV_TagArgs SF_Unit_Enemy::GetTagArg_Enemy() {
  return SF_QV_TagBaseMng::MakeArg({{_ENEMY_PROP_NAME::ENEMY_SELF_OBJ, static_cast<QV_Object*>(this)}});
}

bool SF_Unit_Enemy::Save_Snap() {
  QV_SC_BaseObj::Save_Snap();
  // The trigger owner and tickMove2D hold snapshots of their own, so they must be saved and rolled
  // back together with the enemy's fields or the three would come from different ticks.
  trigger_owner_enemy->Save_Snap();
  tickMove2D.Save_Snap();
  return true;
}

bool SF_Unit_Enemy::RollBack_Snap() {
  QV_SC_BaseObj::RollBack_Snap();
  trigger_owner_enemy->RollBack_Snap();
  tickMove2D.RollBack_Snap();
  return true;
}

void SF_Unit_Enemy::Copy_Snap(QV_SC_BaseObj* t) {
  SF_UnitBase::Copy_Snap(t);
  auto* o = static_cast<SF_Unit_Enemy*>(t);
  // A new field that affects the simulation must be added here, or a rollback would leave its
  // later value standing. Pointers are copied as they are; only csv_inst is copied by value.
  csv = o->csv;
  csv_inst = o->csv_inst;
  trigger_owner_enemy->player = o->trigger_owner_enemy->player;
  trigger_owner_enemy->logic = o->trigger_owner_enemy->logic;
  stageGround = o->stageGround;
  view_order = o->view_order;
  pathUnit = o->pathUnit;
  time_Start = o->time_Start;
  time_Cur = o->time_Cur;
  live = o->live;
  move_cur = o->move_cur;
  play = o->play;
  cli_move_cur_ratio = o->cli_move_cur_ratio;
  cli_move_next_ratio = o->cli_move_next_ratio;
}

void SF_Unit_Enemy::OnDigest(QV_Digest& d) {
  SF_UnitBase::OnDigest(d);
  d.I32(csv ? csv->ID_int : -1);
  d.I32(csv_inst.HP);
  d.I32(static_cast<int32_t>(csv_inst.orb_prop_type));
  SF_BattleDigest::Float(d, csv_inst.MOVE_SPEED);
  d.I32(csv_inst.Reward_Cost);
  // The ground goes in as a tag, since addresses differ between participants. The two cli_move
  // ratios are left out of the digest although the snapshot carries them.
  d.I32(logic ? logic->DigestTag(stageGround) : -1);
  d.I32(view_order);
  d.I32(time_Start);
  d.I32(time_Cur);
  d.Bool(live);
  SF_BattleDigest::Float(d, move_cur);
  d.Bool(play);
  SF_BattleDigest::Coord(d, tickMove2D.src);
  SF_BattleDigest::Coord(d, tickMove2D.tar);
}
