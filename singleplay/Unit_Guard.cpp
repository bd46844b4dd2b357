/*
 * Places an orb on a board slot, derives its attack and fire interval, and shoots at enemies on
 * its ground. CSV_Load_NewPrefab has to fill have_inf before Init, because skills, element and
 * values are read from that copy. While the stage plays, Update runs a timer that calls
 * Repeat_Fire, which drops lost targets, takes at most one new one and sends a bullet to each. A
 * move between slots spans MoveSlot_Start and MoveSlot_End, with fire_enable off and the target
 * slot reserved in between.
 */
#include "singleplay/Unit_Guard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "data/MD_CSV.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "singleplay/Area_SlotSet.h"
#include "singleplay/Area_StageGround.h"
#include "singleplay/BulletObj.h"
#include "singleplay/Global_MD.h"
#include "singleplay/MD_InGameStage.h"
#include "singleplay/PlayerStage.h"
#include "singleplay/Unit_Enemy.h"
#include "toolkit/QV_Engine.h"
#include "toolkit/QV_ResPoolSys.h"
#include "toolkit/QV_TransUpdate.h"
#include "toolkit/QV_Widget.h"
#include "ui/QV_BattleWidgets.h"
#include "view/QVPool.h"

namespace {

// A float truncated toward zero into the int range (NaN reads 0).
int64_t TruncToInt64(float v) {
  if (std::isnan(v)) return 0;
  return static_cast<int64_t>(std::clamp(static_cast<double>(v), -9.0e18, 9.0e18));
}

int ClampInt(int64_t v) {
  // The sum is built in 64 bits and limited here, since a value above 2147483647 would not survive
  // the narrowing.
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void SetDepth(QV_Widget_Sprite* spr, int d) {
  if (spr) spr->depth = d;
}

}  // namespace

// These names are looked up as text: MoveSlot_Start passes "MoveSlot_End" to the mover, so
// renaming one side alone would leave the orb unseated after its flight.
const QV_CallTable& Unit_Guard::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("MoveSlot_End", &Unit_Guard::MoveSlot_End)
                                    .Method("Repeat_Fire", &Unit_Guard::Repeat_Fire);
  return t;
}

// ---- creation

void Unit_Guard::CSV_Load_NewPrefab(const _BEADS_HAVE_INF& have) {
  SelfDestory();
  have_inf.Copy(have);
  // Set after the copy, which would otherwise overwrite it.
  have_inf.InGameFusionLevel = 1;
  if (SpriteOrb_Widget* w = spriteOrb_Widget.Get()) w->SetDepth(spr_depth_UI + 1);
  SetDepth(spr_shadow.Get(), spr_depth_UI);

  // Cleared first, so that an element without a row or effect name does not keep the hit effect of
  // the orb's earlier element.
  prf_eff_Bullet_hit = nullptr;
  const auto& names = SF_EnumNames<_ORB_PROP_TYPE>::names;
  // The element serves as an index into the enum names. A value outside them, including a negative
  // one that wraps to a huge size_t, finds no row and so no hit effect.
  const auto elem = static_cast<size_t>(Get_ORB_PROP_TYPE());
  const auto* res = elem < names.size()
                        ? MD_CSV::CSV_RES_PROPTYPE_PAGE.Find_Str_As<CSV_RES_PROPTYPE_OBJ>(std::string(names[elem]), true)
                        : nullptr;
  if (res && !res->HitEffName.empty())
    prf_eff_Bullet_hit = QV_ResPoolSys::GetResObj_PathName("HitEff/" + res->HitEffName, false).GetGameObject();

  QV_GameObject* o = GetGameObject();
  o->SetActive(false);
  o->SetActive(true);
}

void Unit_Guard::Init(Area_StageGround* ground, int idx, Area_SlotSet* board, PlayerStage* p) {
  if (playerTag) playerTag->SetGoSelf(GetGameObject());
  Clear_Json();
  slotSet = board;
  stageGround = ground;
  if (QV_GameObject* cmd = go_img_Cmd.Get()) cmd->SetActive(false);
  const bool local = ground && ground->Check_LocalSelf();
  if (Drag_GuardSlot* d = drag_GuardSlot.Get()) {
    d->SetEnabled(local);
    d->slot_idx = idx;
  }
  if (QV_Collider* c = coll_drag.Get()) c->SetEnabled(local);
  inst = true;
  if (QV_Widget_Label* lb = lb_level.Get()) lb->GetGameObject()->SetActive(true);
  // Ground, board and player are all stored before Init_Field adds the skills, so that whatever a
  // skill does on being added can find them.
  player = p;
  if (QV_Transform* t = trans_spriteOrb_Widget.Get()) t->SetLocalScale(QV_Vec3(inst_player_scale, inst_player_scale, 1));
  Init_Field();
}

void Unit_Guard::Init_Field() {
  if (have_inf.csv_inst) {
    // Copied first: a skill may turn this orb into another and reload its row.
    const CSV_BEADS_OBJ row = *have_inf.csv_inst;
    for (const std::string* id : {&row.skill_ID_1, &row.skill_ID_2, &row.skill_ID_3, &row.skill_ID_4})
      AddInst_TagSkill(*id);
  }
  SetDepth(spr_shadow.Get(), spr_depth_field);
  if (SpriteOrb_Widget* w = spriteOrb_Widget.Get()) w->SetDepth(spr_depth_field + 1);
  // Starting from 0, the first shot comes a full interval after placement.
  fire_repeat_time_cur = 0;
  // Runs after the skills are added, so that named values they set already count in the attack and
  // the interval.
  Update_State();
  Update_Level();
  Ani_Create();
  CancelInvoke();
  fire_enable = true;
}

// ---- values

int Unit_Guard::OnGet_TargetCountAble_Default() { return have_inf.csv_inst ? have_inf.csv_inst->MultiFire : 0; }

_ORB_PROP_TYPE Unit_Guard::Get_ORB_PROP_TYPE() {
  return have_inf.csv_inst ? have_inf.csv_inst->orb_prop_type : _ORB_PROP_TYPE::RANDOM;
}

int Unit_Guard::Update_State_ATK(float per) {
  if (!have_inf.csv_inst) return 0;
  CSV_BEADS_OBJ& row = *have_inf.csv_inst;
  const int v = row.Get_ObjVal_Int(row.ATK);
  const float level_arg = Global_MD::g ? Global_MD::g->setting.enemy_Level_arg : 0.f;
  // Merge level 1 adds nothing, since the level counts from 0 here. With ATK_FIX 0.5, a level
  // argument of 0.25, level 3 and per 0.5, p is 0.5 + 0.25 * 2 + 0.5 = 1.5.
  const float p = ValueFloat_Get("ATK_FIX") + level_arg * static_cast<float>(Level() - 1) + per;
  const float fv = static_cast<float>(v);
  // For v = 100 and p = 1.5 this gives 100 + trunc(150 + 100) = 350; with p = 0 it gives 200. The
  // result stays in the row for GET_VALUE_ATK until the next call, whatever `per` that call
  // brings.
  row.cur_ATK = ClampInt(static_cast<int64_t>(v) + TruncToInt64(fv * p + fv));
  return row.cur_ATK;
}

void Unit_Guard::Update_State() {
  // A `per` of 0 leaves out the bonuses that depend on the enemy; Unit_Enemy::OrbAttack works the
  // attack out again with them when a bullet hits.
  Update_State_ATK(0);
  fire_repeat_time = have_inf.csv_inst ? have_inf.csv_inst->Calc_ATK_Speed(ValueFloat_Get("ATK_SPEED_FIX")) : 0.f;
}

int Unit_Guard::GET_VALUE_ATK() const { return have_inf.csv_inst ? have_inf.csv_inst->cur_ATK : 0; }

float Unit_Guard::GET_VALUE_ATK_CRITICAL_PER() const {
  return (have_inf.csv_inst ? have_inf.csv_inst->Critical_Per : 0.f) + ValueFloat_Get("ATK_CRITICAL_PER_ADD");
}

float Unit_Guard::GET_VALUE_ATK_CRITICAL_DAMAGE() const {
  return (have_inf.csv_inst ? have_inf.csv_inst->Critical_Damage_Per : 0.f) + ValueFloat_Get("ATK_CRITICAL_DAMAGE_ADD");
}

void Unit_Guard::LevelUp() {
  // Raised first, because the label and the attack below both read the level.
  ++have_inf.InGameFusionLevel;
  Update_Level();
  Update_State();
  Ani_Create();
}

void Unit_Guard::Update_Level() {
  if (QV_Widget_Label* lb = lb_level.Get()) lb->text = std::to_string(have_inf.InGameFusionLevel);
}

void Unit_Guard::Ani_Create() { QV_Widget::Play_Tween(tw_Create.Get(), true, true); }

// ---- firing

void Unit_Guard::Update() {
  if (!inst || !MD_InGameStage::IsPlay() || !have_inf.csv_inst) return;
  // A second target type of None keeps the orb from firing at all, even if the first type is set.
  if (have_inf.csv_inst->target_2 == _CSV_GUARD_TARGET_TYPE_2::None || !fire_enable) return;
  // An interval of 0 (a grade without a value range) would fire every frame: it never fires,
  // as an interval too long to reach does.
  if (!(fire_repeat_time > 0)) return;
  fire_repeat_time_cur += static_cast<float>(QV_Time::DeltaTime());
  if (fire_repeat_time_cur >= fire_repeat_time) {
    // Reset to 0 rather than reduced by the interval, so the overshoot is lost: with an interval
    // of 0.5, reaching 0.52 drops 0.02. A long frame therefore gives one volley, not several.
    fire_repeat_time_cur = 0;
    Repeat_Fire();
  }
}

void Unit_Guard::Repeat_Fire() {
  // A target gone from this orb's ground (dead, or back from its pool in a new life elsewhere)
  // is dropped.
  Area_StageGround* ground = stageGround.Get();
  // Without a ground this list is empty, so the loop below drops every held target.
  const std::vector<Unit_Enemy*> on_ground = ground ? ground->GetEnemyLiveAll() : std::vector<Unit_Enemy*>{};
  for (UnitBase* u : hs_target_unit.ToList()) {
    const bool here = std::find(on_ground.begin(), on_ground.end(), u) != on_ground.end();
    if (!u->IsLive() || !here) hs_target_unit.Remove(u);
  }
  Update_Target_Multi();

  bool fired = false;
  for (UnitBase* u : hs_target_unit.ToList()) {
    QV_GameObject* o = Global_MD::Inst_BulletObj_Guard();
    BulletObj* b = o ? o->GetComponent<BulletObj>() : nullptr;
    // A target whose bullet could not be made is skipped for this volley but stays held for the
    // next one.
    if (!b) continue;
    recent_bullet = b;
    b->Init(ground ? ground->GetTransform() : nullptr, this, u, GET_VALUE_ATK(), false, nullptr, tex_bullet);
    fired = true;
  }
  // One sound per volley, however many bullets left.
  if (fired) MD_InGameStage::Sound_Orb_Attack();
}

void Unit_Guard::Update_Target_Multi() {
  Area_StageGround* ground = stageGround.Get();
  if (!ground || !have_inf.csv_inst) return;
  const int held = hs_target_unit.Count();
  // One target is added per call, so an orb allowed 3 targets fires 1, 2 and then 3 bullets over
  // its first volleys when enough enemies stand there. The second test spares a search that could
  // find no further enemy.
  if (held >= Get_TargetCountAble() || held >= ground->GetInstEnemyCount()) return;
  Area_StageGround::Except except;
  // Held targets are excluded, so the search must give a different enemy and two bullets of a
  // volley do not share one target.
  for (UnitBase* u : hs_target_unit.ToList()) except.insert(u);
  Unit_Enemy* e = ground->FindEnemy_Type1(static_cast<int>(have_inf.csv_inst->target_1), &except);
  // The second target type is a fallback, tried only when the first finds nobody.
  if (!e) e = ground->FindEnemy_Type2(static_cast<int>(have_inf.csv_inst->target_2), &except);
  if (!e) return;
  SetAdd_Target(e);
  cur_target_enemy = e;
}

// The timer keeps its value, so after Start_Fire the orb continues the interval it was in.
void Unit_Guard::Stop_Fire() {
  CancelInvoke();
  fire_enable = false;
}

void Unit_Guard::OnStopPlay() {
  CancelInvoke();
  fire_enable = false;
  // Local zero is the middle of the slot picture the orb is seated under, so this undoes any
  // offset from a drag.
  GetTransform()->SetLocalPosition(QV_Vec3::Zero());
  if (Drag_GuardSlot* d = drag_GuardSlot.Get(); d && d->IsDragging()) d->Drop(nullptr);
}

// ---- merging and the board

bool Unit_Guard::Check_FusionLevelUp(const Unit_Guard* other_guard) const {
  // An orb matches itself in id and level, so without this test it could be merged with itself.
  if (!other_guard || other_guard == this) return false;
  if (other_guard->TableId() != TableId()) return false;
  return other_guard->Level() == Level();
}

bool Unit_Guard::Check_EqOrb(const Unit_Guard* other, bool check_level_eq) const {
  if (!other) return false;
  // Get_ORB_PROP_TYPE is not const in the base class, though here it only reads the row; neither
  // orb is changed.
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

// The slot is emptied before the orb goes to its pool, or the board would go on pointing at a
// returned object. Destroy_Guard alone leaves the board untouched, so its caller has to see to the
// slot.
void Unit_Guard::RemoveGuard() {
  if (Area_SlotSet* b = slotSet.Get())
    if (Drag_GuardSlot* d = drag_GuardSlot.Get()) b->Remove_Guard(d->slot_idx);
  Destroy_Guard();
}

void Unit_Guard::Destroy_Guard() {
  SelfDestory();
  // Stops Update from firing until Init places the orb again.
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
  // Uses the board of the ground's player, not the orb's own slotSet, and the x and y from the
  // search are discarded.
  Area_SlotSet* b = g->player ? g->player->slotSet.Get() : nullptr;
  if (!b) return -1;
  int x = 0, y = 0;
  return b->Find_Idx(this, x, y);
}

std::vector<Unit_Guard*> Unit_Guard::GetNeighb_4Side() const {
  const Area_SlotSet* b = slotSet.Get();
  return b ? b->GetNeighb_4Side(this) : std::vector<Unit_Guard*>{};
}

std::vector<Unit_Guard*> Unit_Guard::GetNeighb_4Side_EqOrb() const {
  std::vector<Unit_Guard*> out;
  for (Unit_Guard* n : GetNeighb_4Side())
    if (Check_EqOrb(n, false)) out.push_back(n);
  return out;
}

void Unit_Guard::MoveSlot_Start(int target_idx, float time) {
  Area_SlotSet* b = slotSet.Get();
  if (!b) return;
  // Taken out of its slot toward no slot, the orb would be on the board nowhere.
  if (target_idx < 0 || target_idx >= static_cast<int>(b->lt_SLOT.size())) {
    QV_Log::Error("MoveSlot_Start : no slot " + std::to_string(target_idx));
    return;
  }
  if (Drag_GuardSlot* d = drag_GuardSlot.Get()) d->SetEnabled(false);
  temp_seat_move_idx = target_idx;
  // The target is reserved before the orb leaves its old slot, because during the flight it
  // occupies neither; MoveSlot_End lifts the reservation.
  b->SetResSeat(target_idx, true);
  b->Remove_Guard(this);
  CancelInvoke();
  fire_enable = false;
  QV_TransUpdate* mover = qv_TransUpdate.Get();
  if (!mover) {
    // Nothing to fly with: it arrives at once.
    GetTransform()->SetPosition(b->GetPosSlotIdx(target_idx));
    MoveSlot_End();
    return;
  }
  // The mover calls MoveSlot_End by name on arrival. Until then the orb holds its fire and cannot
  // be dragged.
  mover->SetTargetMode(true, nullptr, time, b->GetPosSlotIdx(target_idx), GetGameObject(), "MoveSlot_End");
}

void Unit_Guard::MoveSlot_End() {
  Area_SlotSet* b = slotSet.Get();
  if (!b) return;
  if (Drag_GuardSlot* d = drag_GuardSlot.Get()) {
    d->SetEnabled(true);
    d->slot_idx = temp_seat_move_idx;
  }
  b->SetResSeat(temp_seat_move_idx, false);
  // Reads the index MoveSlot_Start stored, so this method must not run without a move begun before
  // it.
  b->Set_Guard(temp_seat_move_idx, this);
  // Seated under the new slot's picture, so that a snap back to local zero lands in it.
  if (temp_seat_move_idx >= 0 && temp_seat_move_idx < static_cast<int>(b->lt_SLOT.size()))
    if (QV_GameObject* img = b->lt_SLOT[static_cast<size_t>(temp_seat_move_idx)].go_chr_img.Get()) {
      GetTransform()->SetParent(img->GetTransform(), true);
      GetTransform()->SetLocalPosition(QV_Vec3::Zero());
    }
  fire_enable = true;
}

void Unit_Guard::ShowShadow(bool b) {
  if (QV_Widget_Sprite* s = spr_shadow.Get()) s->GetGameObject()->SetActive(b);
}

void Unit_Guard::Add_SkillPrefab(const std::string& name) {
  // A name without a template adds nothing.
  if (QV_Component* t = Global_MD::Find_PrefabSkillBeads(name)) lt_prf_skill.emplace_back(t);
}
