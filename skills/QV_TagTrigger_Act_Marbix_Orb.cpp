/*
 * Carries out the skills of an orb: merging, changing kind, mana, hits, area damage and buffs.
 * Functions are bound by name in the call table and get the event's arguments. Helpers such as
 * Orb, Player and Hit_Enemy fetch what a skill needs, log what is missing and return null, on
 * which the skill stops. Results leave by direct changes to units and mana, by values written back
 * into the event's arguments, or by state values set on the act and followed by Update_StateValue
 * on the owner. Notices for presentation go out only where MAIN_HOST is false.
 */
#include "skills/QV_TagTrigger_Act_Marbix_Orb.h"

#include "battle/Marbix_TriggerMng.h"
#include "battle/QV_TagTrigger_Owner_Marbix.h"
#include "battle/SF_Area_SlotSet.h"
#include "battle/SF_Area_StageGround.h"
#include "battle/SF_Global_MD.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_Marbix_Records.h"
#include "battle/SF_PlayerStage.h"
#include "battle/SF_Unit_Enemy.h"
#include "battle/SF_Unit_Guard.h"
#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SFW_Inst.h"
#include "syncframe/QV_SFWU_RandomBase.h"

namespace {
using T = MARBIX_TRIGGER_REG;
using E = MARBIX_EVENT_ARG;
using Mng = Marbix_TriggerMng;
using Ops = QV_SFWU_IntOps;

// The module named in the error lines of functions that do not log their failure's message.
constexpr const char* kSource = "qv_skills";

// Presentation notices are built on clients only.
struct Notice {
  // Entry and Send do nothing on the main host, so a skill can fill and send a Notice the same way
  // in both roles without testing for the role itself.
  _MARBIX_TRIGGER_NOTICE n;
  explicit Notice(QV_TagTrigger_Act_Marbix* act) { n.act = act; }
  void Entry(QV_TagTrigger_Owner* o, T trg, int32_t i, std::optional<QV_SFWU_Float_ByInt> f) {
    if (!QV_SFW_Global::MAIN_HOST) n.Add_Inst(o, trg, i, std::move(f));
  }
  void Send() {
    if (!QV_SFW_Global::MAIN_HOST) Mng::Call_Notice_Normal(&n);
  }
};

void Notify(QV_TagTrigger_Act_Marbix* act) { Notice(act).Send(); }

void Notify_Add_Cost(QV_TagTrigger_Act_Marbix* act, int32_t n) {
  // Leaves before the Notice is built, because the dictionary entry below is written straight into
  // n and would bypass the role test made in Entry.
  if (QV_SFW_Global::MAIN_HOST) return;
  Notice nt(act);
  nt.n.dic["Add_Cost"] = n;
  nt.Send();
}

int32_t Level(const SF_Unit_Guard* g) { return g->InGameFusionLevel; }
}  // namespace

const QV_CallTable& QV_TagTrigger_Act_Marbix_Orb::CallTable() {
  using A = QV_TagTrigger_Act_Marbix_Orb;
  // Built once, on the first call, and shared by all acts of this class; it starts from the base
  // act's table. The strings are the names the functions are called by, so they must keep matching
  // the names used elsewhere, such as the one func_change_area_slot gives its timer.
  static const QV_CallTable t = [] {
    QV_CallTable c(&QV_TagTrigger_Act_Marbix::CallTable());
    c.Method<A>("func_merge_eq_level_orb", &A::func_merge_eq_level_orb)
        .Method<A>("func_joker", &A::func_joker)
        .Method<A>("func_sacrifice", &A::func_sacrifice)
        .Method<A>("func_change_area_slot", &A::func_change_area_slot)
        .Method<A>("timer_end_func_change_area_slot", &A::timer_end_func_change_area_slot)
        .Method<A>("func_mask", &A::func_mask)
        .Method<A>("func_question", &A::func_question)
        .Method<A>("func_orb_change_grwoth", &A::func_orb_change_grwoth)
        .Method<A>("func_orb_copy", &A::func_orb_copy)
        .Method<A>("func_summon", &A::func_summon)
        .Method<A>("func_assassin_coper", &A::func_assassin_coper)
        .Method<A>("func_assassin_vs", &A::func_assassin_vs)
        .Method<A>("func_target_type", &A::func_target_type)
        .Method<A>("func_mining", &A::func_mining)
        .Method<A>("func_vampire_mana", &A::func_vampire_mana)
        .Method<A>("func_vampire_fire", &A::func_vampire_fire)
        .Method<A>("func_gamble", &A::func_gamble)
        .Method<A>("func_axe", &A::func_axe)
        .Method<A>("func_hammer", &A::func_hammer)
        .Method<A>("func_add_damage_by_mana", &A::func_add_damage_by_mana)
        .Method<A>("func_portal", &A::func_portal)
        .Method<A>("func_teleport_vs", &A::func_teleport_vs)
        .Method<A>("func_teleport_coper", &A::func_teleport_coper)
        .Method<A>("func_damage_radius", &A::func_damage_radius)
        .Method<A>("func_meteor", &A::func_meteor)
        .Method<A>("func_escalatation", &A::func_escalatation)
        .Method<A>("func_gangster", &A::func_gangster)
        .Method<A>("func_link", &A::func_link)
        .Method<A>("func_hurricane", &A::func_hurricane)
        .Method<A>("timer_hurricane_remove", &A::timer_hurricane_remove)
        .Method<A>("func_hypnosis", &A::func_hypnosis);
    return c;
  }();
  return t;
}

void QV_TagTrigger_Act_Marbix_Orb::OnStart() {
  QV_TagTrigger_Act_Marbix::OnStart();
  // Drops the orb of an earlier use, so the act has none until OnReg gives it one.
  owner_Marbix_Orb = nullptr;
}

void QV_TagTrigger_Act_Marbix_Orb::Copy_Snap(QV_SC_BaseObj* t) {
  QV_TagTrigger_Act_Marbix::Copy_Snap(t);
  // Only the pointer is copied: both acts then refer to the same orb owner. t must be an orb act,
  // as the cast is unchecked.
  owner_Marbix_Orb = static_cast<QV_TagTrigger_Act_Marbix_Orb*>(t)->owner_Marbix_Orb;
}

// Placements on other owners do not come through here, so the act keeps its own orb; on an owner
// that is not an orb's the act has no orb.
void QV_TagTrigger_Act_Marbix_Orb::OnReg(QV_TagTrigger_Owner* _owner, bool other) {
  // Set before the base OnReg, so anything run from there can already reach the orb.
  owner_Marbix_Orb = dynamic_cast<QV_TagTrigger_Owner_Marbix_Orb*>(_owner);
  QV_TagTrigger_Act_Marbix::OnReg(_owner, other);
}

// ---- pieces

std::nullptr_t QV_TagTrigger_Act_Marbix_Orb::Fail::operator()(const char* message) {
  // Only the first failure of a call is logged; later ones on the same Fail just return null. With
  // with_message false the line ends in kSource instead of the message, so func_mask without an
  // orb logs "error--->>> func_mask : qv_skills".
  if (!failed)
    QV_SFW_Global::LogMsg(true, std::string("error--->>> ") + func + " : " + (with_message ? message : kSource));
  failed = true;
  return nullptr;
}

SF_Unit_Guard* QV_TagTrigger_Act_Marbix_Orb::Orb(Fail& f) const {
  SF_Unit_Guard* g = owner_Marbix_Orb ? owner_Marbix_Orb->par_sf_orb : nullptr;
  // Fail returns nullptr_t, which converts to any pointer type, so each helper can log and return
  // null in one expression.
  return g ? g : f("no orb");
}

SF_PlayerStage* QV_TagTrigger_Act_Marbix_Orb::Player(Fail& f) const {
  SF_PlayerStage* p = owner_Marbix ? owner_Marbix->player : nullptr;
  return p ? p : f("no player");
}

QV_SFWU_RandomBase* QV_TagTrigger_Act_Marbix_Orb::Random(Fail& f) const {
  // The source belongs to the instance, not to this act, so the number and order of draws made
  // here affect what later draws from it return.
  QV_SFWU_RandomBase* r = logic && logic->par_inst ? logic->par_inst->qv_SFWU_RandomBase.get() : nullptr;
  return r ? r : f("no random source");
}

Marbix_DicArg* QV_TagTrigger_Act_Marbix_Orb::Dic(const QV_CallArgs& args, Fail& f) {
  Marbix_DicArg* d = QV_TagTrigger_Owner_Marbix::Get_FuncArg_dic_arg(args);
  return d ? d : f("no event arguments");
}

SF_Unit_Guard* QV_TagTrigger_Act_Marbix_Orb::Other_Orb(const QV_CallArgs& args, Fail& f) {
  Marbix_DicArg* d = Dic(args, f);
  if (!d) return nullptr;
  // An object of another type fails the cast and is reported just like a missing one.
  auto* g = dynamic_cast<SF_Unit_Guard*>(Mng::Exec_Arg_GetObj(E::OTHER_ORB, d));
  return g ? g : f("no OTHER_ORB");
}

SF_Unit_Enemy* QV_TagTrigger_Act_Marbix_Orb::Hit_Enemy(const QV_CallArgs& args, Fail& f) {
  Marbix_DicArg* d = Dic(args, f);
  if (!d) return nullptr;
  auto* e = dynamic_cast<SF_Unit_Enemy*>(Mng::Exec_Arg_GetObj(E::HIT_ENEMY, d));
  return e ? e : f("no HIT_ENEMY");
}

void QV_TagTrigger_Act_Marbix_Orb::Add_Mana(Fail& f, int32_t n) {
  SF_PlayerStage* p = Player(f);
  if (!p) return;
  // n is applied as given, with no range check here; the notice carries the same number, so it
  // must not be altered between the two calls.
  p->Add_Cost(n);
  Notify_Add_Cost(this, n);
}

// The orb takes a random other kind of the deck (and optionally rises a level). Changing kind
// registers the orb's skills anew and so removes this act: nothing of it is used afterwards.
void QV_TagTrigger_Act_Marbix_Orb::Change_Random_Kind(Fail& f, bool grow) {
  SF_Unit_Guard* g = Orb(f);
  SF_PlayerStage* p = g ? Player(f) : nullptr;
  if (!p) return;
  std::vector<const Item_have_orb_tbl*> other;
  // Null records and those with the orb's own id are left out. With a deck of five different ids
  // that includes the orb's, four remain and the draw is Range(0, 4). The list is checked for
  // being empty before a random number is drawn, so that failure uses up no draw.
  if (p->marbix_User_Game_Inf)
    for (const Item_have_orb_tbl* rec : p->marbix_User_Game_Inf->inst_eq_have_orb)
      if (rec && rec->id != g->have_Orb.id) other.push_back(rec);
  if (other.empty()) {
    f("no other kind in the deck");
    return;
  }
  QV_SFWU_RandomBase* r = Random(f);
  if (!r) return;
  const int32_t i = r->Range(0, static_cast<int32_t>(other.size()));
  if (i < 0 || static_cast<size_t>(i) >= other.size()) {
    f("draw out of range");
    return;
  }
  // Copied by value, so the record stays unchanged whatever Change_HaveInf does to the orb or the
  // deck.
  const Item_have_orb_tbl rec = *other[static_cast<size_t>(i)];
  g->Change_HaveInf(rec);
  if (grow) g->Add_Fusion_Level(1);
  Notify(this);
}

void QV_TagTrigger_Act_Marbix_Orb::Place_Orb_NoCost(Fail& f, const Item_have_orb_tbl* have, int32_t level) {
  SF_PlayerStage* p = Player(f);
  if (!p) return;
  // The callers pass the address of a local copy, so have is valid only until this call returns
  // and must not be kept.
  p->Click_Add_Guard(have, level, true);
  Notify(this);
}

// ---- merging and changing orbs

void QV_TagTrigger_Act_Marbix_Orb::func_merge_eq_level_orb(const QV_CallArgs& args) {
  Fail f{"func_merge_eq_level_orb", false};
  SF_Unit_Guard* other = Other_Orb(args, f);
  SF_Unit_Guard* g = other ? Orb(f) : nullptr;
  // Orbs of different levels leave the event untouched and log nothing: 3 and 3 go on, 3 and 2
  // stop here.
  if (!g || Level(g) != Level(other)) return;
  // Other_Orb has already found an orb through the same arguments, so Dic cannot return null here.
  Mng::Exec_Arg_SetInt(E::MERGE_SUCC, 1, *Dic(args, f));
  Notify(this);
}

void QV_TagTrigger_Act_Marbix_Orb::func_joker(const QV_CallArgs& args) {
  Fail f{"func_joker", false};
  SF_Unit_Guard* other = Other_Orb(args, f);
  SF_Unit_Guard* g = other ? Orb(f) : nullptr;
  if (!g) return;
  // The event is marked before the change of kind, because that change removes this act. For the
  // same reason nothing follows Change_HaveInf.
  Mng::Exec_Arg_SetInt(E::MERGE_FAIL, 1, *Dic(args, f));
  const Item_have_orb_tbl rec = other->have_Orb;
  g->Change_HaveInf(rec);
}

void QV_TagTrigger_Act_Marbix_Orb::func_sacrifice(const QV_CallArgs& args) {
  Fail f{"func_sacrifice", false};
  SF_Unit_Guard* other = Other_Orb(args, f);
  SF_Unit_Guard* g = other ? Orb(f) : nullptr;
  if (!g) return;
  Mng::Exec_Arg_SetInt(E::MERGE_FAIL, 1, *Dic(args, f));
  // The level goes to the other orb first; the act's own orb is removed last, so no step has to
  // run after its carrier is gone.
  other->Add_Fusion_Level(1);
  g->RemoveGuard();
}

void QV_TagTrigger_Act_Marbix_Orb::func_change_area_slot(const QV_CallArgs& args) {
  Fail f{"func_change_area_slot", false};
  Marbix_DicArg* dic = QV_TagTrigger_Owner_Marbix::Get_FuncArg_dic_arg(args);
  auto* other = dynamic_cast<SF_Unit_Guard*>(Mng::Exec_Arg_GetObj(E::OTHER_ORB, dic));
  if (!other || !dic) return;
  SF_Unit_Guard* g = Orb(f);
  if (!g) return;
  // Only orbs of equal level swap places. For unequal ones the whole block is skipped and just the
  // notice is sent.
  if (Level(g) == Level(other)) {
    // An orb still stopped by an earlier swap does not swap again; this return also skips the
    // notice.
    if (Get_State_Value_Int(T::state_orb_all_stop) == 1) return;
    // The act is registered for the stop state before the value is set below, so that
    // Update_StateValue runs with the registration in place.
    Add_Trigger(ToInt(T::state_orb_all_stop));
    if (owner_Marbix) owner_Marbix->regTrigger_Act_Trg(this, ToInt(T::state_orb_all_stop), 0);
    Mng::Exec_Arg_SetInt(E::MERGE_FAIL, 1, *dic);
    g->Change_Slot_By_Other(other);
    Set_State_Value_Int(T::state_orb_all_stop, 1);
    if (owner_Marbix) owner_Marbix->Update_StateValue(T::state_orb_all_stop);
    // Always set, even for a stop of no length: the orb must fire again.
    timer_active->Clear();
    // The callback is given by its call-table name and sets the stop state back to 0. Clearing
    // first leaves this act with a single pending timer, so an older one cannot end the new stop
    // early.
    timer_active->Add(this, "timer_end_func_change_area_slot", Get_ArgInt("arg_time_stop", 0, false), false, true);
    if (g->slotSet) g->slotSet->TrgEventAll(T::update_area_orb);
  }
  Notify(this);
}

void QV_TagTrigger_Act_Marbix_Orb::timer_end_func_change_area_slot(const QV_CallArgs& args) {
  (void)args;
  // Ends the stop begun by func_change_area_slot, after which a new swap can pass its test for 1.
  // The owner has to be updated after the value changes, or it would go on with the old one.
  Set_State_Value_Int(T::state_orb_all_stop, 0);
  if (owner_Marbix) owner_Marbix->Update_StateValue(T::state_orb_all_stop);
}

// ---- changing kind, adding orbs

void QV_TagTrigger_Act_Marbix_Orb::func_mask(const QV_CallArgs& args) {
  (void)args;
  Fail f{"func_mask", false};
  Change_Random_Kind(f, false);
}

void QV_TagTrigger_Act_Marbix_Orb::func_question(const QV_CallArgs& args) {
  (void)args;
  Fail f{"func_question", false};
  Change_Random_Kind(f, false);
}

void QV_TagTrigger_Act_Marbix_Orb::func_orb_change_grwoth(const QV_CallArgs& args) {
  (void)args;
  Fail f{"func_orb_change_grwoth", false};
  Change_Random_Kind(f, true);
}

void QV_TagTrigger_Act_Marbix_Orb::func_orb_copy(const QV_CallArgs& args) {
  (void)args;
  Fail f{"func_orb_copy", true};
  SF_Unit_Guard* g = Orb(f);
  if (!g) return;
  // The new orb takes this orb's record and current level, both read before the board changes; the
  // original stays where it is.
  const Item_have_orb_tbl rec = g->have_Orb;
  Place_Orb_NoCost(f, &rec, Level(g));
}

void QV_TagTrigger_Act_Marbix_Orb::func_summon(const QV_CallArgs& args) {
  (void)args;
  Fail f{"func_summon", false};
  SF_PlayerStage* p = Player(f);
  if (!p) return;
  // Highest level on the player's own board; it stays 0 when there are no slots or no orbs.
  int32_t m = 0;
  if (p->slotSet)
    for (SF_Unit_Guard* g : p->slotSet->Get_AllOrb(-1))
      if (Level(g) > m) m = Level(g);
  QV_SFWU_RandomBase* r = Random(f);
  if (!r) return;
  // The level is drawn before the kind, and at m = 0 it is not drawn at all. Swapping the two
  // draws would give other results from the same random sequence. With a highest level of 3 the
  // call is Range(0, 3).
  const int32_t level = m > 0 ? r->Range(0, m) : 0;
  const std::vector<Item_have_orb_tbl*> empty;
  const std::vector<Item_have_orb_tbl*>& deck = p->marbix_User_Game_Inf ? p->marbix_User_Game_Inf->inst_eq_have_orb : empty;
  if (deck.empty()) {
    f("empty deck");
    return;
  }
  const int32_t i = r->Range(0, static_cast<int32_t>(deck.size()));
  if (i < 0 || static_cast<size_t>(i) >= deck.size() || !deck[static_cast<size_t>(i)]) {
    f("no deck record");
    return;
  }
  const Item_have_orb_tbl rec = *deck[static_cast<size_t>(i)];
  Place_Orb_NoCost(f, &rec, level);
}

SF_Unit_Guard* QV_TagTrigger_Act_Marbix_Orb::Draw_Own_Orb(Fail& f) {
  SF_PlayerStage* p = Player(f);
  if (!p) return nullptr;
  const std::vector<SF_Unit_Guard*> all = p->slotSet ? p->slotSet->Get_AllOrb(-1) : std::vector<SF_Unit_Guard*>{};
  // An empty board is a normal case and returns null without logging, unlike a missing player or
  // random source. The act's own orb is not left out of the draw.
  if (all.empty()) return nullptr;
  QV_SFWU_RandomBase* r = Random(f);
  if (!r) return nullptr;
  const int32_t i = r->Range(0, static_cast<int32_t>(all.size()));
  if (i < 0 || static_cast<size_t>(i) >= all.size()) return nullptr;
  return all[static_cast<size_t>(i)];
}

void QV_TagTrigger_Act_Marbix_Orb::func_assassin_coper(const QV_CallArgs& args) {
  (void)args;
  Fail f{"func_assassin_coper", false};
  if (SF_Unit_Guard* g = Draw_Own_Orb(f)) g->Add_Fusion_Level(1);
}

// The drawn orb loses a level and leaves the board for good: an orb that kept running on no
// seat could neither be reached by the board's searches nor merged, dragged or removed.
void QV_TagTrigger_Act_Marbix_Orb::func_assassin_vs(const QV_CallArgs& args) {
  (void)args;
  Fail f{"func_assassin_vs", false};
  SF_Unit_Guard* g = Draw_Own_Orb(f);
  // An orb at level 0 has no level to lose, so it stays on the board and the skill has no effect;
  // no second orb is drawn in its place.
  if (!g || Level(g) <= 0) return;
  g->Add_Fusion_Level(-1);
  g->RemoveGuard();
}

void QV_TagTrigger_Act_Marbix_Orb::func_target_type(const QV_CallArgs& args) {
  (void)args;
  Fail f{"func_target_type", false};
  SF_Unit_Guard* g = Orb(f);
  if (!g) return;
  // The current target is dropped so that the next one is chosen under the new rule. Nothing in
  // this function sets the flag back.
  g->Clear_Target();
  g->target_type_use_HP_MAX = true;
}

// ---- mana

void QV_TagTrigger_Act_Marbix_Orb::func_mining(const QV_CallArgs& args) {
  (void)args;
  Fail f{"func_mining", false};
  Add_Mana(f, Get_ArgInt("arg_num_mana", 0, false));
}

void QV_TagTrigger_Act_Marbix_Orb::func_vampire_mana(const QV_CallArgs& args) {
  (void)args;
  Fail f{"func_vampire_mana", false};
  Add_Mana(f, Get_ArgInt("arg_num_mana", 0, false));
}

void QV_TagTrigger_Act_Marbix_Orb::func_vampire_fire(const QV_CallArgs& args) {
  (void)args;
  Fail f{"func_vampire_fire", false};
  SF_Unit_Guard* g = Orb(f);
  if (!g) return;
  // Without an orb there is neither a shot nor mana. Without a player the shot has already been
  // made when Add_Mana logs the failure.
  g->Repeat_Fire();
  Add_Mana(f, Get_ArgInt("arg_num_mana", 0, false));
}

void QV_TagTrigger_Act_Marbix_Orb::func_gamble(const QV_CallArgs& args) {
  (void)args;
  Fail f{"func_gamble", true};
  SF_Unit_Guard* g = Orb(f);
  SF_PlayerStage* p = g ? Player(f) : nullptr;
  // The chance is tried only when both orb and player exist.
  if (!p || !Percent_Succ_Arg("arg_per")) return;
  // The win is the current cost times level plus one: a cost of 40 at level 2 pays 120. The added
  // one makes a level 0 orb pay the plain cost instead of nothing.
  Add_Mana(f, Ops::Mul32(p->Cur_NeedCost(), Ops::Add32(Level(g), 1)));
}

// ---- hits

void QV_TagTrigger_Act_Marbix_Orb::func_axe(const QV_CallArgs& args) {
  Fail f{"func_axe", true};
  SF_Unit_Enemy* e = Hit_Enemy(args, f);
  if (!e) return;
  QV_SFWU_Float_ByInt ratio;
  ratio.SetVal_DivVal(e->csv_inst.HP, e->csv ? e->csv->HP : 0);
  // Compares the share of hit points left with the limit, which itself still counts. An enemy at
  // 30 of 200 has 0.15 and passes a limit of 0.2; at 50 it has 0.25 and the function ends without
  // a notice.
  if (!(ratio <= Get_ArgFloat("arg_per_hp", 0, false))) return;
  // The bonus goes into the event's arguments rather than onto the enemy, so whoever raised the
  // event has to read damage_fix after this call.
  Mng::Exec_Arg_AddFloat(E::damage_fix, Get_ArgFloat("arg_per_atk", 0, false), *Dic(args, f));
  Notice n(this);
  n.Entry(owner, T::damage_fix, 0, ratio);
  n.Send();
}

void QV_TagTrigger_Act_Marbix_Orb::func_hammer(const QV_CallArgs& args) {
  Fail f{"func_hammer", false};
  SF_Unit_Enemy* e = Hit_Enemy(args, f);
  if (!e) return;
  // Uses the running hit points, not the table's, so the bonus shrinks as the enemy weakens: with
  // arg_per 0.1 it is 50 at 500 hit points and 10 at 100.
  const int32_t v = e->csv_inst.HP * Get_ArgFloat("arg_per", 0, false);
  Mng::Exec_Arg_AddInt(E::damage_add, v, *Dic(args, f));
  Notice n(this);
  n.Entry(owner, T::damage_add, v, std::nullopt);
  n.Send();
}

void QV_TagTrigger_Act_Marbix_Orb::func_add_damage_by_mana(const QV_CallArgs& args) {
  Fail f{"func_add_damage_by_mana", false};
  Marbix_DicArg* dic = Dic(args, f);
  SF_PlayerStage* p = dic ? Player(f) : nullptr;
  if (!p) return;
  // Reads the player's mana without spending it: 500 mana and an arg_per of 0.1 give 50. The value
  // goes in through Exec_Arg_SetInt, where func_hammer uses Exec_Arg_AddInt.
  Mng::Exec_Arg_SetInt(E::damage_add, p->cost_cur * Get_ArgFloat("arg_per", 0, false), *dic);
  Notify(this);
}

namespace {
bool Elite(const SF_Unit_Enemy* e) {
  // The table's type is preferred; the running copy's is used only when the enemy has no table
  // record.
  return (e->csv ? e->csv->type : e->csv_inst.type) == _SF_ENEMY_UNIT_TYPE::Elite;
}
}  // namespace

void QV_TagTrigger_Act_Marbix_Orb::func_portal(const QV_CallArgs& args) {
  Fail f{"func_portal", false};
  SF_Unit_Enemy* e = Hit_Enemy(args, f);
  // Elite enemies are ruled out before the chance is tried, so a hit on one never reaches
  // Percent_Succ_Arg. The two teleport functions below keep the same order.
  if (!e || Elite(e) || !Percent_Succ_Arg("arg_per")) return;
  e->Set_MovePos();
  Notify(this);
}

void QV_TagTrigger_Act_Marbix_Orb::func_teleport_vs(const QV_CallArgs& args) {
  Fail f{"func_teleport_vs", false};
  SF_Unit_Enemy* e = Hit_Enemy(args, f);
  if (!e || Elite(e) || !Percent_Succ_Arg("arg_per")) return;
  SF_PlayerStage* p = Player(f);
  if (!p) return;
  // The target is the stage that the battle logic names as the other one to the act's own player.
  e->Set_Change_Area(p->logic ? p->logic->Get_PlayerStage_Other(p) : nullptr);
  Notify(this);
}

void QV_TagTrigger_Act_Marbix_Orb::func_teleport_coper(const QV_CallArgs& args) {
  Fail f{"func_teleport_coper", false};
  SF_Unit_Enemy* e = Hit_Enemy(args, f);
  if (!e || Elite(e) || !Percent_Succ_Arg("arg_per")) return;
  e->DestroyEnemy(false);
}

void QV_TagTrigger_Act_Marbix_Orb::func_damage_radius(const QV_CallArgs& args) {
  Fail f{"func_damage_radius", false};
  SF_Unit_Enemy* e = Hit_Enemy(args, f);
  SF_Unit_Guard* g = e ? Orb(f) : nullptr;
  if (!g) return;
  if (!g->stageGround) {
    f("no ground");
    return;
  }
  // The range is passed on as a squared radius, so r2 must not be used as a plain distance.
  const int32_t r2 = Mng::Get_RadiusSq(Get_ArgFloat("arg_per_radius", 0, false));
  const int32_t atk = g->have_Orb.game_atk;
  Notice n(this);
  for (SF_Unit_Enemy* d : g->stageGround->Damage_Range(e, e->coord2D, r2, atk, this))
    n.Entry(d->trigger_owner_enemy.get(), T::damage_add, atk, std::nullopt);
  n.Send();
}

// ---- damage to all enemies

void QV_TagTrigger_Act_Marbix_Orb::func_meteor(const QV_CallArgs& args) {
  (void)args;
  Fail f{"func_meteor", false};
  SF_Unit_Guard* g = Orb(f);
  SF_PlayerStage* p = g ? Player(f) : nullptr;
  if (!p) return;
  if (!p->stageGround) {
    f("no ground");
    return;
  }
  // The attack is scaled once, before the loop, so each Normal enemy is dealt the same figure: 200
  // attack at 1.5 gives 300.
  const int32_t d = g->have_Orb.game_atk * Get_ArgFloat("arg_per_damage_normal", 0, false);
  const QV_SFWU_Float_ByInt boss = Get_ArgFloat("arg_per_damage_boss", 0, false);
  Notice n(this);
  for (SF_Unit_Enemy* e : p->stageGround->GetEnemyLiveAll()) {
    // Tested again for each enemy, as damage dealt earlier in the loop may have changed who is
    // still live.
    if (!e || !e->live) continue;
    // Taken before the damage, since the enemy may leave play on it and the notice entry still
    // needs its owner.
    QV_TagTrigger_Owner* eo = e->trigger_owner_enemy.get();
    const _SF_ENEMY_UNIT_TYPE type = e->csv ? e->csv->type : e->csv_inst.type;
    int32_t dealt = 0;
    // Normal enemies take the fixed figure, Elite ones lose a share of their current hit points,
    // and other types are skipped with no notice entry.
    if (type == _SF_ENEMY_UNIT_TYPE::Normal) dealt = e->OnDamage(d, nullptr);
    else if (type == _SF_ENEMY_UNIT_TYPE::Elite) dealt = e->Damage_CurHP_Per(boss);
    else continue;
    n.Entry(eo, T::damage_add, dealt, std::nullopt);
  }
  n.Send();
}

// ---- buff states

void QV_TagTrigger_Act_Marbix_Orb::func_escalatation(const QV_CallArgs& args) {
  (void)args;
  Fail f{"func_escalatation", true};
  SF_PlayerStage* p = Player(f);
  if (!p) return;
  // Without a ground the count is 0, so the bonus becomes zero instead of keeping its last value.
  const int32_t count = p->stageGround ? p->stageGround->GetEnemyLiveAll_Count() : 0;
  QV_SFWU_Float_ByInt v = Get_ArgFloat("arg_per", 0, false);
  v.Multi(static_cast<int64_t>(count));
  // The bonus is worked out anew on each call and replaces the old one. Seven live enemies at an
  // arg_per of 0.05 give 0.35, and it falls again as enemies leave.
  Set_State_Value_Float(T::state_atk, v);
  if (owner_Marbix) owner_Marbix->Update_StateValue(T::state_atk);
  Notice n(this);
  n.Entry(owner, T::state_atk, 0, v);
  n.Send();
}

void QV_TagTrigger_Act_Marbix_Orb::func_gangster(const QV_CallArgs& args) {
  (void)args;
  Fail f{"func_gangster", false};
  SF_PlayerStage* p = Player(f);
  if (!p) return;
  // Counts the orbs on the player's board that carry an act with this act's reg_name, its own orb
  // included when it is among them. Both bonuses are multiplied by the count: three such orbs at
  // 0.1 give 0.3.
  int32_t count = 0;
  if (p->slotSet)
    for (SF_Unit_Guard* g : p->slotSet->Get_AllOrb(-1))
      if (g->trigger_owner_orb && g->trigger_owner_orb->Count_Act_Type(reg_name) > 0) ++count;
  const QV_SFWU_Float_ByInt spd_arg = Get_ArgFloat("arg_per_atk_speed", 0, false);
  QV_SFWU_Float_ByInt spd = spd_arg;
  spd.Multi(static_cast<int64_t>(count));
  QV_SFWU_Float_ByInt atk = Get_ArgFloat("arg_per_atk", 0, false);
  atk.Multi(static_cast<int64_t>(count));
  Set_State_Value_Float(T::state_atk_speed, spd);
  Set_State_Value_Float(T::state_atk, atk);
  // Both values are set before either update, so neither update runs while one of them is still
  // old.
  if (owner_Marbix) {
    owner_Marbix->Update_StateValue(T::state_atk_speed);
    owner_Marbix->Update_StateValue(T::state_atk);
  }
  Notice n(this);
  n.Entry(owner, T::state_atk_speed, 0, spd_arg);
  n.Entry(owner, T::state_atk, 0, atk);
  n.Send();
}

void QV_TagTrigger_Act_Marbix_Orb::func_link(const QV_CallArgs& args) {
  int32_t count = 0;
  for (QV_TagTrigger_Owner* o : Get_Targets(QV_TagTrigger_Owner_Marbix::Get_FuncArg_dic_arg(args), "arg_target"))
    if (o && o->Count_Act_Type(reg_name) > 0) ++count;
  // By position in the row, not by level.
  const QV_SFWU_Float_ByInt v = count > 0 ? Get_ArgFloat("arg_per", count - 1, true) : QV_SFWU_Float_ByInt();
  Set_State_Value_Float(T::state_atk_speed, v);
  if (owner_Marbix) owner_Marbix->Update_StateValue(T::state_atk_speed);
  Notice n(this);
  n.Entry(owner, T::state_atk_speed, 0, v);
  n.Send();
}

void QV_TagTrigger_Act_Marbix_Orb::func_hurricane(const QV_CallArgs& args) {
  (void)args;
  Fail f{"func_hurricane", false};
  if (!owner_Marbix) {
    f("no owner");
    return;
  }
  // Registered on every call, because timer_hurricane_remove takes both registrations away again.
  owner_Marbix->regTrigger_Act_Trg(this, ToInt(T::state_atk_speed), 0);
  owner_Marbix->regTrigger_Act_Trg(this, ToInt(T::state_cri_per), 0);
  const int32_t s = Get_Self_Temp_ArgInt("step");
  const QV_SFWU_Float_ByInt spd = Get_ArgFloat("arg_per_atk_speed", 0, false);
  // Critical chance is given only at step 1; at the other steps it is overwritten with a default
  // value, so it does not carry over from the call before.
  const QV_SFWU_Float_ByInt cri = s == 1 ? Get_ArgFloat("arg_per_cri_per", 0, false) : QV_SFWU_Float_ByInt();
  Set_State_Value_Float(T::state_atk_speed, spd);
  Set_State_Value_Float(T::state_cri_per, cri);
  owner_Marbix->Update_StateValue(T::state_atk_speed);
  owner_Marbix->Update_StateValue(T::state_cri_per);
  SetTimer_Remove_Arg_State_Trg(Get_ArgInt("arg_duration_trg", 0, false));
  Notice n(this);
  n.Entry(owner, T::state_atk_speed, 0, spd);
  n.Entry(owner, T::state_cri_per, 0, cri);
  n.Send();
  // From 0 the step runs 0, 1, 2, 1, 2 and so on, so the second, fourth and every later even call
  // gives the critical bonus. It is stored last, as s above must be the step before the advance.
  Set_Self_Temp_Arg("step", Ops::Add32(s < 2 ? s : 0, 1));
}

void QV_TagTrigger_Act_Marbix_Orb::timer_hurricane_remove(const QV_CallArgs& args) {
  (void)args;
  if (!owner_Marbix) return;
  // Takes back only the registrations; the values stay on the act until func_hurricane sets them
  // again. The updates must follow the removals, or the owner would be refreshed with the act
  // still registered.
  owner_Marbix->removeTrigger_Act_Trg(this, ToInt(T::state_atk_speed));
  owner_Marbix->removeTrigger_Act_Trg(this, ToInt(T::state_cri_per));
  owner_Marbix->Update_StateValue(T::state_atk_speed);
  owner_Marbix->Update_StateValue(T::state_cri_per);
}

void QV_TagTrigger_Act_Marbix_Orb::func_hypnosis(const QV_CallArgs& args) {
  (void)args;
  Fail f{"func_hypnosis", false};
  SF_Unit_Guard* g = Orb(f);
  if (!g) return;
  if (!owner_Marbix) {
    f("no owner");
    return;
  }
  const QV_SFWU_Float_ByInt per = Get_ArgFloat("arg_per", 0, false);
  Notice n(this);
  for (QV_TagTrigger_Owner* o : Get_Targets(nullptr, "")) {
    auto* tar = dynamic_cast<QV_TagTrigger_Owner_Marbix_Orb*>(o);
    if (!tar || !tar->par_sf_orb) {
      f("target is not an orb");
      return;
    }
    // The act is already registered on its own orb's owner, so that one is passed over.
    if (tar == owner_Marbix_Orb) continue;
    // Levels are compared at each call, so an orb that has since risen or dropped is judged by its
    // present level.
    if (Level(tar->par_sf_orb) == Level(g)) owner_Marbix->Reg_Act_Other(this, tar, 0);
    else owner_Marbix->Remove_Act_Other(this, false);
    // Comes after the registration change, so that the target's attack speed is worked out from
    // its new set of acts.
    tar->Update_StateValue(T::state_atk_speed);
    n.Entry(owner, T::state_atk_speed, 0, per);
  }
  n.Send();
}
