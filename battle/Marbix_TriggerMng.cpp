/*
 * Passes typed values through the event-argument dictionary, works out which owners a script row
 * applies to, takes effect acts from the pool and sends trigger notices to a delegate. Dictionary
 * reads treat a null dictionary, an absent key and a value of another type alike, giving null or
 * zero. Target lists hold raw pointers to trigger owners that the orbs and enemies keep, so they
 * are good only while those units last. The simple notice calls build a local notice and end in
 * Call_Notice_Normal.
 */
#include "battle/Marbix_TriggerMng.h"

#include "battle/Marbix_SkillData.h"
#include "battle/QV_SFW_Global_Marbix.h"
#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/QV_TagTrigger_Act_Marbix.h"
#include "battle/QV_TagTrigger_Owner_Marbix.h"
#include "battle/SF_Area_SlotSet.h"
#include "battle/SF_Area_StageGround.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_Marbix_Ids.h"
#include "battle/SF_PlayerStage.h"
#include "battle/SF_Unit_Enemy.h"
#include "battle/SF_Unit_Guard.h"
#include "syncframe/QV_SC_Pool_Inst.h"
#include "syncframe/QV_SFW_Global.h"

void _MARBIX_TRIGGER_NOTICE::Add_Inst(QV_TagTrigger_Owner* owner, MARBIX_TRIGGER_REG trg, int32_t val_i,
                                      std::optional<QV_SFWU_Float_ByInt> val_fb) {
  // The list is made with the first entry, so a notice without entries has a null list and readers
  // must check for that.
  if (!lt_MARBIX_TRIGGER_NOTICE_Inst) lt_MARBIX_TRIGGER_NOTICE_Inst = std::make_unique<std::vector<_MARBIX_TRIGGER_NOTICE_Inst>>();
  lt_MARBIX_TRIGGER_NOTICE_Inst->push_back(_MARBIX_TRIGGER_NOTICE_Inst{owner, trg, val_i, std::move(val_fb)});
}

Marbix_DicArg& Marbix_TriggerMng::Exec_Arg_SetObj(MARBIX_EVENT_ARG evt, QV_Object* obj, Marbix_DicArg& dic) {
  // Stored as a plain QV_Object pointer without ownership: the object must outlive the
  // dictionary's use, and a reader casts it back to its real type, as Get_Targets does for the hit
  // enemy.
  dic.dic[static_cast<int32_t>(evt)] = obj;
  return dic;
}

QV_Object* Marbix_TriggerMng::Exec_Arg_GetObj(MARBIX_EVENT_ARG evt, const Marbix_DicArg* dic) {
  if (!dic) return nullptr;
  auto it = dic->dic.find(static_cast<int32_t>(evt));
  if (it == dic->dic.end()) return nullptr;
  QV_Object* const* p = std::get_if<QV_Object*>(&it->second);
  return p ? *p : nullptr;
}

int32_t Marbix_TriggerMng::Exec_Arg_GetObj_Int(MARBIX_EVENT_ARG evt, const Marbix_DicArg* dic) {
  if (!dic) return 0;
  auto it = dic->dic.find(static_cast<int32_t>(evt));
  if (it == dic->dic.end()) return 0;
  const int32_t* p = std::get_if<int32_t>(&it->second);
  return p ? *p : 0;
}

QV_SFWU_Float_ByInt Marbix_TriggerMng::Exec_Arg_GetObj_Float(MARBIX_EVENT_ARG evt, const Marbix_DicArg* dic) {
  if (!dic) return {};
  auto it = dic->dic.find(static_cast<int32_t>(evt));
  if (it == dic->dic.end()) return {};
  const QV_SFWU_Float_ByInt* p = std::get_if<QV_SFWU_Float_ByInt>(&it->second);
  return p ? *p : QV_SFWU_Float_ByInt();
}

void Marbix_TriggerMng::Exec_Arg_SetInt(MARBIX_EVENT_ARG evt, int32_t val, Marbix_DicArg& dic) {
  dic.dic[static_cast<int32_t>(evt)] = val;
}

void Marbix_TriggerMng::Exec_Arg_AddInt(MARBIX_EVENT_ARG evt, int32_t val, Marbix_DicArg& dic) {
  const int32_t cur = Exec_Arg_GetObj_Int(evt, &dic);
  const bool present = dic.dic.count(static_cast<int32_t>(evt)) != 0;
  // Adding 5 to an entry of 3 stores 8. An absent key, or one holding another type, ends up as the
  // integer 5.
  dic.dic[static_cast<int32_t>(evt)] = present ? QV_SFWU_IntOps::Add32(cur, val) : val;
}

void Marbix_TriggerMng::Exec_Arg_SetFloat(MARBIX_EVENT_ARG evt, const QV_SFWU_FloatBase& val, Marbix_DicArg& dic) {
  QV_SFWU_Float_ByInt v;
  v.SetVal_ByOther(val);
  dic.dic[static_cast<int32_t>(evt)] = v;
}

void Marbix_TriggerMng::Exec_Arg_AddFloat(MARBIX_EVENT_ARG evt, const QV_SFWU_FloatBase& val, Marbix_DicArg& dic) {
  auto it = dic.dic.find(static_cast<int32_t>(evt));
  if (it == dic.dic.end()) {
    // The first value is converted through SetFloat, so the entry is stored as
    // QV_SFWU_Float_ByInt, the type the float getter looks for.
    Exec_Arg_SetFloat(evt, val, dic);
    return;
  }
  QV_SFWU_Float_ByInt cur = Exec_Arg_GetObj_Float(evt, &dic);
  it->second = cur + val;
}

// f_per is a share of the map width, and the result is squared to be compared with squared
// distances. With a width of 1000 and a share of 0.5, r is 500 and the result 250000. The square
// fits 32 bits only while r is at most 46340.
int32_t Marbix_TriggerMng::Get_RadiusSq(const QV_SFWU_FloatBase& f_per) {
  const int32_t r = QV_SFW_Global_Marbix::width_Map * f_per;
  return QV_SFWU_IntOps::Mul32(r, r);
}

namespace {
// Null entries and orbs without a trigger owner are skipped, so the output can be shorter than the
// input; the order is kept.
void AddOrbs(std::vector<QV_TagTrigger_Owner*>& out, const std::vector<SF_Unit_Guard*>& orbs) {
  for (SF_Unit_Guard* g : orbs)
    if (g && g->trigger_owner_orb) out.push_back(g->trigger_owner_orb.get());
}
void AddEnemies(std::vector<QV_TagTrigger_Owner*>& out, const std::vector<SF_Unit_Enemy*>& enemies) {
  for (SF_Unit_Enemy* e : enemies)
    if (e && e->trigger_owner_enemy) out.push_back(e->trigger_owner_enemy.get());
}
}  // namespace

// Enemies are filtered by the stage ground, orbs by the loop below. A class id other than these
// two gives an empty list, as does a null player.
std::vector<QV_TagTrigger_Owner*> Marbix_TriggerMng::Get_Target_ByRadius(SF_PlayerStage* player,
                                                                         const QV_SFWU_Coord2D& coord_base,
                                                                         int32_t radius_sq, int32_t class_id) {
  std::vector<QV_TagTrigger_Owner*> out;
  if (!player) return out;
  if (class_id == QV_SC_CLASSID_Marbix::SF_Unit_Enemy) {
    if (player->stageGround) AddEnemies(out, player->stageGround->GetEnemyLiveAll_LengthSq(coord_base, radius_sq));
  } else if (class_id == QV_SC_CLASSID_Marbix::SF_Unit_Guard && player->slotSet) {
    // The limit is inclusive: an orb offset by 3 and 4 has a squared distance of 25 and is taken
    // when radius_sq is 25.
    for (SF_Unit_Guard* g : player->slotSet->Get_AllOrb(-1))
      if (g && g->coord2D.LengthSQ(coord_base) <= radius_sq && g->trigger_owner_orb) out.push_back(g->trigger_owner_orb.get());
  }
  return out;
}

// The row's first argument picks the kind of target, the second orbs or enemies, and the third an
// orb count. An unknown word, or a missing stage, slot set or act that the kind needs, gives an
// empty list rather than an error. Only "hit_enemy" reads dic_arg.
std::vector<QV_TagTrigger_Owner*> Marbix_TriggerMng::Get_Targets(QV_TagTrigger_Act_Marbix* act,
                                                                 const QV_TagTrigger_Util_ScriptRow_Marbix* sr,
                                                                 const Marbix_DicArg* dic_arg) {
  std::vector<QV_TagTrigger_Owner*> out;
  if (!sr) return out;
  const std::string kind = sr->Get_Arg(0);
  const std::string what = sr->Get_Arg(1);
  SF_PlayerStage* player = act && act->owner_Marbix ? act->owner_Marbix->player : nullptr;
  if (kind == "hit_enemy") {
    // An enemy that left play during the raise takes no placement: it would outlive its life.
    if (auto* e = dynamic_cast<SF_Unit_Enemy*>(Exec_Arg_GetObj(MARBIX_EVENT_ARG::HIT_ENEMY, dic_arg)))
      if (e->live && e->trigger_owner_enemy) out.push_back(e->trigger_owner_enemy.get());
    return out;
  }
  if (kind == "self" || kind == "other") {
    SF_PlayerStage* p = player;
    if (kind == "other") p = player && player->logic ? player->logic->Get_PlayerStage_Other(player) : nullptr;
    if (!p) return out;
    if (what == "orb") {
      int32_t count = 0;
      // Text that is not a number counts as 0, and any negative number becomes -1, the value
      // Get_Target_ByRadius also passes: "3" gives 3, "-5" gives -1, "x" gives 0.
      if (!QV_TagTrigger_Util_ScriptRow_Marbix::TryParseInt32(sr->Get_Arg(2), count)) count = 0;
      if (p->slotSet) AddOrbs(out, p->slotSet->Get_AllOrb(count < 0 ? -1 : count));
    } else if (what == "enemy") {
      if (p->stageGround) AddEnemies(out, p->stageGround->GetEnemyLiveAll());
    }
    return out;
  }
  if (kind == "orb_Neighb" || kind == "orb_Neighb_self") {
    // The orb is found through the act's orb owner, so any act on an orb can use these kinds.
    auto* orb_owner = act ? dynamic_cast<QV_TagTrigger_Owner_Marbix_Orb*>(act->owner) : nullptr;
    // The neighbours come from the slot set of the orb's own player, not from the player looked up
    // above.
    SF_Unit_Guard* g = orb_owner ? orb_owner->par_sf_orb : nullptr;
    if (!g || !g->player || !g->player->slotSet) return out;
    AddOrbs(out, g->player->slotSet->GetNeighb_4Side(g));
    // The act's own owner comes after its neighbours, and is added even when there are none.
    // Reaching this line means act is not null, since orb_owner was found through it.
    if (kind == "orb_Neighb_self") out.push_back(act->owner);
  }
  return out;
}

QV_TagTrigger_Act_Marbix* Marbix_TriggerMng::inst_eff_obj(const std::string& str) {
  // An empty name asks for the plain act class, with no table lookup. An unknown name comes back
  // as 0 and is logged twice, by the lookup and below.
  const int32_t id = str.empty() ? QV_SC_CLASSID_Marbix::QV_TagTrigger_Act_Marbix : Marbix_SkillData::Get_hash_skill_class_id(str);
  if (id == 0) {
    QV_SFW_Global::LogMsg(true, "not found inst_eff_obj: " + str);
    return nullptr;
  }
  if (!logic || !logic->inst_Marbix || !logic->inst_Marbix->qV_SC_Pool_Inst) return nullptr;
  auto* act = logic->inst_Marbix->qV_SC_Pool_Inst->GetInst_As<QV_TagTrigger_Act_Marbix>(id);
  // The act gets its battle logic before it is handed out, so the caller does not have to set it.
  // A null result is possible and must be checked.
  if (act) act->logic = logic;
  return act;
}

void Marbix_TriggerMng::Call_Notice_Normal(_MARBIX_TRIGGER_NOTICE* notice) {
  // With no delegate installed the notice is dropped. There is no MAIN_HOST test here, so a direct
  // call also goes out on the main host, unlike the simple forms.
  if (!notice || !dlg_Notice_Trigger_Normal) return;
  dlg_Notice_Trigger_Normal(*notice);
}

void Marbix_TriggerMng::Call_Notice_Normal_Simple(QV_TagTrigger_Act_Marbix* act) {
  if (QV_SFW_Global::MAIN_HOST) return;
  _MARBIX_TRIGGER_NOTICE n;
  // The notice lives only for this call, so a receiver must take what it needs before returning.
  n.act = act;
  Call_Notice_Normal(&n);
}

void Marbix_TriggerMng::Call_Notice_Normal_Simple(QV_TagTrigger_Act_Marbix* act,
                                                  const std::map<std::string, Marbix_ArgVal>& dic_arg) {
  // Tested before the notice is built, so the main host does not pay for copying the arguments.
  if (QV_SFW_Global::MAIN_HOST) return;
  _MARBIX_TRIGGER_NOTICE n;
  n.act = act;
  n.dic = dic_arg;
  Call_Notice_Normal(&n);
}

void Marbix_TriggerMng::Call_Notice_Normal_Simple(QV_TagTrigger_Act_Marbix* act, QV_TagTrigger_Owner* owner,
                                                  MARBIX_TRIGGER_REG trg, int32_t val_i,
                                                  std::optional<QV_SFWU_Float_ByInt> val_fb) {
  if (QV_SFW_Global::MAIN_HOST) return;
  _MARBIX_TRIGGER_NOTICE n;
  n.act = act;
  // Wraps a single state change as a notice with one entry, where the other two forms leave the
  // entry list null.
  n.Add_Inst(owner, trg, val_i, std::move(val_fb));
  Call_Notice_Normal(&n);
}
