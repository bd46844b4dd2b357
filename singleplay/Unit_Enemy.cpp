/*
 * Walks an enemy along its path by elapsed time, works out the damage it takes and sees it off the
 * ground. Init clears what a pooled enemy carried over before joining the new ground, and Update
 * then advances move_cur until OnGoal. OnDamage lets the attacker's skills kill at once before
 * Damage_Enemy computes an amount. Kills and arrivals both end in DestroyEnemy, where the live
 * flag lets the leaving happen once per life. csv keeps the table values, while csv_inst holds the
 * ones that change in play.
 */
#include "singleplay/Unit_Enemy.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "data/MD_CSV.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Random.h"
#include "engine/QV_Scene.h"
#include "singleplay/Area_StageGround.h"
#include "singleplay/BulletObj.h"
#include "singleplay/EffMark_View.h"
#include "singleplay/MD_InGameStage.h"
#include "singleplay/PlayerStage.h"
#include "singleplay/SkillEvents.h"
#include "singleplay/Unit_Guard.h"
#include "singleplay/WaveInfo.h"
#include "toolkit/QV_Engine.h"
#include "toolkit/QV_Widget.h"
#include "view/QVPool.h"

namespace {

int ClampInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A float truncated toward zero into the int range (NaN reads 0).
int64_t TruncF(double v) {
  if (!(v == v)) return 0;
  // The bounds lie just inside the 64-bit range, because casting a double beyond it is undefined.
  // Narrowing to int is left to ClampInt.
  return static_cast<int64_t>(std::clamp(v, -9.0e18, 9.0e18));
}

}  // namespace

// Built once, on the first call, on top of the base component's table. "OnRoundEnd" has to match
// the text WaveInfo::Start_Play broadcasts, or enemies of the last round would not hear it.
const QV_CallTable& Unit_Enemy::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnRoundEnd", &Unit_Enemy::OnRoundEnd)
                                    .Method("Return_Enemy", &Unit_Enemy::Return_Enemy);
  return t;
}

void Unit_Enemy::CSV_Load() {
  const CSV_ENEMY_OBJ* row = MD_CSV::Find_CSV_ENEMY_OBJ_Prefab(GetGameObject()->name);
  // Without a row for this object name, both value sets stay as they were.
  if (!row) return;
  csv = *row;
  csv_inst = csv;
}

// ---- creation

void Unit_Enemy::Init(Area_StageGround* ground, float x, float y, float z, int order, bool no_eff) {
  (void)x, (void)y, (void)z, (void)no_eff;
  if (playerTag) playerTag->SetGoSelf(GetGameObject());
  propReg.Clear();
  Clear_Json();
  move_cur = 0;
  time_Cur = 0;
  live = true;
  prced_dir = false;
  // A vanish still waiting from the last life would otherwise hand the reused enemy back to the
  // pool in the middle of its new walk.
  StopAllRoutines();
  CancelInvoke();
  view_order = order;
  stageGround = ground;
  QV_Engine::SetEqTrans(GetTransform(), nullptr, Global_MD::Get_ParEnemy());
  pathUnit = ground ? ground->pathUnit.Get() : nullptr;
  ReStart();
  if (QV_PathUnit* p = pathUnit.Get()) GetTransform()->SetPosition(p->FirstPos());
  // A pooled enemy keeps the walking time of its last life (a slow or haste it had then);
  // its values were just cleared, so it walks at its table speed under its new ground's fix.
  Update_State();
  Update_Inf();
  if (ground) ground->AddInstEnemy(this);
  for (QV_Widget_Base* w : {static_cast<QV_Widget_Base*>(lb_state.Get()), static_cast<QV_Widget_Base*>(uiSprite.Get())})
    if (w) {
      w->SetEnabled(false);
      w->SetEnabled(true);
    }
  QV_Widget::Play_Tween(tw_create.Get(), true, true);
  inst_noLinkColl = Global_MD::Inst_QV_Link_Enemy(this);
  Init_EffMark();
}

void Unit_Enemy::Add_HP_Per() {
  // Divided by 100 last, so whole percents of whole health truncate to the exact value.
  const double add = static_cast<double>(MD_CSV::CSV_CONFIG_PAGE.HPAdd_RoundEnd) * WaveInfo::GetCurWaveNum() *
                     static_cast<double>(csv.HP) / 100.0;
  // Counts from the table health, not the current one, so a second call at the same wave does not
  // stack, and lost health is restored. With 10 percent, wave number 3 and 200 health, add is 10 *
  // 3 * 200 / 100 = 60, giving 260.
  csv_inst.HP = ClampInt(static_cast<int64_t>(csv.HP) + TruncF(add));
}

void Unit_Enemy::Update_Inf() {
  if (QV_Widget_Label* lb = lb_state.Get()) lb->text = std::to_string(csv_inst.HP);
}

void Unit_Enemy::ReStart() { time_Start = static_cast<float>(QV_Time::Time()); }

float Unit_Enemy::GetHP_Per() const {
  if (csv.HP == 0) return 0;
  return static_cast<float>(csv_inst.HP) / static_cast<float>(csv.HP) * 100.f;
}

QV_TagArgs Unit_Enemy::GetTagArg_Enemy() {
  return QV_TagBaseMng::MakeArg({{"ENEMY_SELF_OBJ", static_cast<QV_Object*>(this)},
                                 {"ENEMY_POS", static_cast<QV_Object*>(GetTransform())}});
}

// ---- walking

void Unit_Enemy::Update() {
  if (!live || !MD_InGameStage::IsPlay()) return;
  if (ValueInt_Get("MOVE_STOP") > 0) return;
  time_Cur = static_cast<float>(QV_Time::Time()) - time_Start;
  // MOVE_SPEED is a duration, so larger is slower: at 20 seconds, a frame of 0.02 seconds adds
  // 0.001 of the path. If it is 0, the step is infinite once time passes; the cap then hands the
  // path 2.0, and the goal test passes in the same frame.
  move_cur += QV_Time::DeltaTime() / static_cast<double>(csv_inst.MOVE_SPEED);
  if (QV_PathUnit* p = pathUnit.Get()) p->TransMove_Percent(GetTransform(), static_cast<float>(std::min(move_cur, 2.0)));
  if (move_cur >= 1) OnGoal();
}

void Unit_Enemy::OnGoal() {
  SelfDestory();
  Area_StageGround* ground = stageGround.Get();
  // Once the lives are gone the battle is over: a later arrival takes nothing below zero.
  const PlayerStage* p = ground ? ground->player.Get() : nullptr;
  if (ground && p && p->life_cur > 0) ground->Goal_Enemy(this);
  // Leaving the ground (and its event to the orbs) happens once, in DestroyEnemy.
  DestroyEnemy(false);
}

// Only the duration changes, and move_cur stays a fraction, so a new speed takes effect from the
// current spot without a jump.
void Unit_Enemy::Update_State() {
  const Area_StageGround* ground = stageGround.Get();
  const float f = ValueFloat_Get("MOVE_SPEED_FIX") + (ground ? ground->ValueFloat_Get("MOVE_SPEED_FIX") : 0.f);
  // With a table time of 10 seconds, a summed fix of 0.25 gives 10 / 1.25 = 8 and a fix of -0.5
  // gives 20. At -1 or below the division would hit zero or turn negative, so the largest float is
  // used and the enemy practically stands still.
  if (1 + f <= 0) {
    csv_inst.MOVE_SPEED = std::numeric_limits<float>::max();
  } else {
    csv_inst.MOVE_SPEED = std::max(0.f, csv.MOVE_SPEED / (1 + f));
  }
  Update_EffMark();
}

void Unit_Enemy::SetDir(_CHR_DIR dir) {
  if (prced_dir && cur_CHR_DIR == dir) return;
  prced_dir = true;
  cur_CHR_DIR = dir;
}

// ---- damage

int Unit_Enemy::OnDamage(int atk, BulletObj* bullet) {
  if (!live) return 0;
  if (UnitBase* owner = BulletOwner(bullet)) {
    QV_TagArgs args = GetTagArg_Enemy();
    owner->SkillEvent(QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE), &args);
    // The instant kill skips Damage_Enemy: health is not reduced, no damage number appears, and
    // the bullet's plain attack is reported as dealt.
    if (QV_TagArgOps::GetInt(&args, "ONE_KILL") == 1) {
      DestroyEnemy(false);
      return atk;
    }
  }
  return Damage_Enemy(atk, bullet);
}

int Unit_Enemy::Damage_Enemy(int atk, BulletObj* bullet) {
  // Checked again because a skill run by the event in OnDamage may already have destroyed this
  // enemy, and because this method can be called directly.
  if (!live) return 0;
  float f1 = 0;
  int64_t a1 = 0;
  UnitBase* owner = BulletOwner(bullet);
  if (owner) {
    QV_TagArgs args = GetTagArg_Enemy();
    owner->SkillEvent(QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE_FIX), &args);
    f1 = QV_TagArgOps::GetFloat(&args, "DAMAGE_FIX_PER");
    a1 = QV_TagArgOps::GetInt(&args, "DAMAGE_ADD");
  }
  // The enemy's own skills answer into separate arguments, so their values add to the attacker's
  // instead of overwriting them.
  QV_TagArgs own = GetTagArg_Enemy();
  SkillEvent(QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE_FIX), &own);
  const float f2 = QV_TagArgOps::GetFloat(&own, "DAMAGE_FIX_PER");
  const int64_t a2 = QV_TagArgOps::GetInt(&own, "DAMAGE_ADD");

  int64_t hit = atk;
  float crit_per = 0, crit_dmg = 0;
  const bool orb = OrbAttack(owner, f1 + f2, hit, crit_per, crit_dmg);
  // The flat additions join after the fractions, so only a critical scales them: a hit of 100 plus
  // 20 with critical damage 50 gives 120 + 60 = 180. The fractions f1 and f2 count for orbs alone,
  // since OrbAttack ignores them for other attackers.
  int64_t total = a1 + a2 + hit;
  // A roll of exactly 0 is no hit for a chance of 0; a chance of 100 or more always hits.
  if (orb && QV_Random::Range(0.f, 99.9999f) < crit_per)
    total += TruncF(static_cast<double>(crit_dmg) * 0.01 * static_cast<double>(total));
  const int dealt = ClampInt(total);
  csv_inst.HP = Global_MD::Calc_Damage(dealt, csv_inst.HP, 0);
  Global_MD::Inst_DamageObj(dealt, GetTransform(), this);
  if (csv_inst.HP == 0) DestroyEnemy(false);
  Update_Inf();
  return dealt;
}

// ---- leaving

void Unit_Enemy::DestroyEnemy(bool no_Eff) {
  (void)no_Eff;
  if (!live) return;
  if (QV_GameObject* c = inst_noLinkColl.Get()) QVPool::ReturnInst(c);
  inst_noLinkColl = nullptr;
  // Cleared before the ground and the player are told, so a hit arriving from those calls returns
  // at once and the reward is not paid twice.
  live = false;
  SelfDestory();
  Area_StageGround* ground = stageGround.Get();
  if (ground) ground->OnDestroy_Enemy(this);
  if (PlayerStage* p = ground ? ground->player.Get() : nullptr) p->Add_Cost(csv_inst.Reward_Cost);
  SelfDestory();
  propReg.Clear();
  QV_Tween* tw = tw_create.Get();
  QV_Widget::Play_Tween(tw, false, true);
  const double wait = tw ? static_cast<double>(tw->duration) : 0.0;
  // A routine needs an active object, and a start that yields 0 would never finish the return, so
  // in both cases the enemy goes back without waiting for the tween.
  if (!GetGameObject()->IsActiveInHierarchy() || StartRoutine(CO_Vanish(wait), "Vanish") == 0) Return_Enemy();
}

QV_Routine Unit_Enemy::CO_Vanish(double wait) {
  co_await QV_Wait::Seconds(wait);
  CancelInvoke();
  Global_MD::Return_Enemy(this);
}

// Ends a life without telling the ground or paying a reward, unlike DestroyEnemy. Stopping the
// routines also cancels a pending vanish, which would return the enemy a second time.
void Unit_Enemy::Return_Enemy() {
  CancelInvoke();
  StopAllRoutines();
  live = false;
  Global_MD::Return_Enemy(this);
}

// ---- the orb and the mark view

UnitBase* Unit_Enemy::BulletOwner(BulletObj* bullet) { return bullet ? bullet->owner.Get() : nullptr; }

// For a null owner or one that is not an orb, the cast gives null and the outputs keep the
// caller's values.
bool Unit_Enemy::OrbAttack(UnitBase* owner, float per, int64_t& hit, float& crit_per, float& crit_dmg) {
  auto* orb = dynamic_cast<Unit_Guard*>(owner);
  if (!orb) return false;
  const _ORB_PROP_TYPE elem = orb->Get_ORB_PROP_TYPE();
  per += UnitBase::PropDamagePer(elem, Get_ORB_PROP_TYPE(), MD_CSV::CSV_CONFIG_PAGE.orb_Prop_Eq_Add_DmgPer);
  per += UnitBase::Get_PropOrbVal(orb->player.Get(), elem);
  hit = orb->Update_State_ATK(per);
  QV_TagArgs args;
  orb->SkillEvent(QV_EvtNum(_BEADS_EVENT::BEADS_ATK_DAMAGE), &args);
  // The answer replaces the whole raised attack, fractions included, while the critical values
  // still come from the orb.
  if (QV_TagArgOps::Get(&args, "ATK_NEW_VALUE")) hit = QV_TagArgOps::GetInt(&args, "ATK_NEW_VALUE");
  crit_per = orb->GET_VALUE_ATK_CRITICAL_PER();
  crit_dmg = orb->GET_VALUE_ATK_CRITICAL_DAMAGE();
  return true;
}

void Unit_Enemy::Init_EffMark() {
  if (!inst_effMark_View.Get())
    if (EffMark_View* prf = prf_effMark_View.Get(); prf && GetScene()) {
      QV_GameObject* o = GetScene()->Instantiate(prf->GetGameObject(), GetTransform());
      if (o) {
        QV_Engine::SetEqTrans(o->GetTransform(), nullptr, GetTransform());
        inst_effMark_View = o->GetComponent<EffMark_View>();
      }
    }
  if (EffMark_View* v = inst_effMark_View.Get()) v->Init();
}

// The pass over the tag objects adds no mark: the marks stay hidden.
void Unit_Enemy::Update_EffMark() {
  EffMark_View* v = inst_effMark_View.Get();
  if (!v) return;
  v->UpdateNext_Ready();
  v->UpdateNext_End();
}
