/*
 * Carries a shot from firing to impact by counting time, not by moving a position. Init sets the
 * two ends and the damage; each tick either returns the bullet to the pool, waits, or runs splash,
 * hit and trigger in that order and then returns it. owner and target are looked up again before
 * the hit and before the trigger, since they can leave play meanwhile.
 */
#include "battle/SF_BulletObj.h"

#include "battle/Marbix_TriggerMng.h"
#include "battle/QV_TagTrigger_Owner_Marbix.h"
#include "battle/SF_Area_StageGround.h"
#include "battle/SF_BattleDigest.h"
#include "battle/SF_MD_InGameStage.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_Unit_Enemy.h"
#include "battle/SF_Unit_Guard.h"

using T = MARBIX_TRIGGER_REG;

int32_t SF_BulletObj::OnClassID() { return 103; }

void SF_BulletObj::OnStart() {
  SF_BaseMarbix::OnStart();
  // Bullets are reused from the pool, so the last shot's links and time must go.
  owner = target = nullptr;
  ATK = 0;
  time_cur = 0;
}

void SF_BulletObj::Init(SF_UnitBase* _owner, SF_UnitBase* _target, int32_t _atk, bool _dir_hori) {
  (void)_dir_hori;
  owner = _owner;
  target = _target;
  ATK = _atk;
  time_cur = 0;
}

void SF_BulletObj::OnFrameMoveTick(int32_t tick, int32_t ms) {
  (void)tick;
  // A bullet whose target died on the way, or whose orb left the board, vanishes without effect.
  SF_UnitBase* tgt = target.Get();
  SF_UnitBase* own = owner.Get();
  if (!logic || !logic->md_InGameStage->play || !tgt || !tgt->IsLive() || !own) {
    EndReturn();
    return;
  }
  time_cur = QV_SFWU_IntOps::Add32(time_cur, ms);
  // With 100 ms ticks the first leaves 100 and waits, the second reaches 200 and hits.
  if (time_cur < time_speed) return;
  time_cur = time_speed;

  auto* guard = dynamic_cast<SF_Unit_Guard*>(own);
  auto* enemy = dynamic_cast<SF_Unit_Enemy*>(tgt);
  if (guard && own->trigger_owner) {
    const Marbix_GameBuffValue& buff = *own->trigger_owner->buff_value;
    if (buff.Get_State_Value_Int(T::state_fire_splash_use) > 0 && guard->stageGround) {
      const int32_t r_sq = Marbix_TriggerMng::Get_RadiusSq(buff.Get_State_Value_Float(T::state_fire_splash_range));
      // Runs before the hit and leaves out the target. Its damage is the orb's game_atk, not this
      // bullet's ATK.
      guard->stageGround->Damage_Range(enemy, tgt->coord2D, r_sq, guard->have_Orb.game_atk, nullptr);
    }
  }
  // The splash and the hit itself run skills that can end the target or the orb: what has left
  // play is neither hit nor named to the orb's acts.
  auto in_play = [this, &tgt, &own] {
    tgt = target.Get();
    own = owner.Get();
    return tgt && tgt->IsLive() && own;
  };
  if (in_play()) tgt->OnDamage(ATK, this);
  // Asking for acts first spares building the argument when nobody listens.
  if (in_play() && own->trigger_owner && own->trigger_owner->Has_Acts_At(ToInt(T::bullet_hit_enemy))) {
    Marbix_DicArg arg;
    Marbix_TriggerMng::Exec_Arg_SetObj(MARBIX_EVENT_ARG::HIT_ENEMY, tgt, arg);
    own->trigger_owner->Call_Trigger(ToInt(T::bullet_hit_enemy), "", nullptr, &arg);
  }
  OnUpdate_EndPos();
  OnEnd_Hit();
  EndReturn();
}

void SF_BulletObj::Copy_Snap(QV_SC_BaseObj* t) {
  SF_BaseMarbix::Copy_Snap(t);
  auto* o = static_cast<SF_BulletObj*>(t);
  owner = o->owner;
  target = o->target;
  ATK = o->ATK;
  time_cur = o->time_cur;
}

void SF_BulletObj::OnDigest(QV_Digest& d) {
  SF_BaseMarbix::OnDigest(d);
  SF_BattleDigest::Ref(d, owner.Get());
  SF_BattleDigest::Ref(d, target.Get());
  d.I32(ATK);
  d.I32(time_cur);
}
