/*
 * Keeps the acts registered on one owner and indexes them by registration name and by trigger
 * point, so that raising a point reaches the acts filed there. An act can also be placed on
 * another owner: the giver notes the target, the target notes the giver, and the act joins the
 * target's trigger index. Both sides have to be undone together, which is why removal runs through
 * the take-back methods before the act itself is told it is removed. End timers, advanced by
 * Update_Time, can end a single filing early. Snapshots and digests cover the same containers.
 */
#include "battle/QV_TagTrigger_Owner.h"

#include <exception>
#include <set>

#include "battle/QV_TagTrigger_Owner_Marbix.h"
#include "syncframe/QV_Digest.h"
#include "syncframe/QV_SFW_Global.h"

namespace {
const char* kEndTimer = "endTimer_regTrigger_Act_Trg";
}

const QV_CallTable& QV_TagTrigger_Owner::CallTable() {
  static const QV_CallTable t = [] {
    QV_CallTable c(&QV_SC_BaseObj::CallTable());
    c.Method<QV_TagTrigger_Owner>(kEndTimer, &QV_TagTrigger_Owner::endTimer_regTrigger_Act_Trg);
    return c;
  }();
  return t;
}

// Copies the event and its timer state into a new object, so a snapshot's timer does not advance
// with the live one. The act pointer is copied as it is.
QV_TagTrigger_Owner::_TIMER_TRG_EVT_Ref::_TIMER_TRG_EVT_Ref(const _TIMER_TRG_EVT_Ref& o) {
  if (!o.p) return;
  p = std::make_shared<_TIMER_TRG_EVT>();
  p->trg = o.p->trg;
  p->act = o.p->act;
  p->timer->Copy_Snap(*o.p->timer);
}

QV_TagTrigger_Owner::_TIMER_TRG_EVT_Ref& QV_TagTrigger_Owner::_TIMER_TRG_EVT_Ref::operator=(
    const _TIMER_TRG_EVT_Ref& o) {
  if (this != &o) *this = _TIMER_TRG_EVT_Ref(o);
  return *this;
}

// ---- registration

void QV_TagTrigger_Owner::Reg_Act(Act* act, bool other, int32_t other_trigger) {
  if (!act) return;
  if (!OnReg_Able()) {
    // Nothing would ever tick, empty or take back an act on a unit that left play: it goes back.
    act->EndReturn();
    return;
  }
  // The act is filed by name and given its owner before OnReg runs. Its trigger points are read
  // only afterwards, so points that OnReg adds to hs_Trigger are filed too.
  ActSet& hs = dic_type_act[act->reg_name];
  act->owner = this;
  hs.Add(act);
  act->OnReg(this, other);
  regTrigger_Act(act, other_trigger);
  OnReg_Act(act, other);
}

void QV_TagTrigger_Owner::regTrigger_Act(Act* act, int32_t other_trigger) {
  // A positive other_trigger replaces the act's own points: with 12, the act is filed at 12 alone,
  // whatever hs_Trigger holds.
  if (other_trigger > 0) {
    regTrigger_Act_Trg(act, other_trigger, 0);
    return;
  }
  for (int32_t trg : act->hs_Trigger.ToList()) regTrigger_Act_Trg(act, trg, 0);
}

void QV_TagTrigger_Owner::regTrigger_Act_Trg(Act* act, int32_t trg, int32_t end_timer) {
  dic_intTrg_act[trg].Add(act);
  // An act has at most one end timer per owner. If it is filed at point 7 with 5000 and then at 9
  // with 3000, it joins both points, but the entry keeps 7 and 5000.
  if (end_timer >= 1 && !dic_actTrg_timer.ContainsKey(act)) {
    auto ev = std::make_shared<_TIMER_TRG_EVT>();
    ev->act = act;
    ev->trg = trg;
    ev->timer->Clear();
    ev->timer->Add(this, kEndTimer, end_timer, false, true, QV_CallArg(static_cast<QV_Object*>(act)));
    dic_actTrg_timer.TryAdd(act, _TIMER_TRG_EVT_Ref(std::move(ev)));
  }
}

void QV_TagTrigger_Owner::endTimer_regTrigger_Act_Trg(const QV_CallArgs& args) {
  Act* act = QV_ArgObj<Act>(args, 0);
  _TIMER_TRG_EVT_Ref* ref = act ? dic_actTrg_timer.Find(act) : nullptr;
  if (!ref || !ref->p) return;
  // Read before the removals, because ref points into the dictionary entry that is about to go.
  const int32_t trg = ref->p->trg;
  removeTrigger_Act_Trg(act, trg);
  dic_actTrg_timer.Remove(act);
  // The placed share must leave the target's buff state now, not at some later recompute.
  On_removeTrigger_Act(trg);
}

void QV_TagTrigger_Owner::Remove_EndTimer_Act(Act* act) { dic_actTrg_timer.Remove(act); }

// True means the point has a set here, not that the act was in it.
bool QV_TagTrigger_Owner::removeTrigger_Act_Trg(Act* act, int32_t trg) {
  ActSet* hs = dic_intTrg_act.Find(trg);
  if (!hs) return false;
  hs->Remove(act);
  return true;
}

bool QV_TagTrigger_Owner::removeTrigger_Act(Act* act) {
  for (int32_t trg : act->hs_Trigger.ToList()) {
    removeTrigger_Act_Trg(act, trg);
    On_removeTrigger_Act(trg);
  }
  // The act leaves every point here, also one it no longer names: an entry left behind would
  // point at the pooled act after it went back to its pool.
  for (int32_t trg : dic_intTrg_act.Keys()) {
    // Looked up afresh for each key, since On_removeTrigger_Act may change the dictionary between
    // rounds.
    ActSet* hs = dic_intTrg_act.Find(trg);
    if (!hs || !hs->Contains(act)) continue;
    hs->Remove(act);
    On_removeTrigger_Act(trg);
  }
  return true;
}

// Writes three records that must stay in step: the target's trigger point, this owner's list of
// targets, and the target's note of who placed the act.
void QV_TagTrigger_Owner::Reg_Act_Other(Act* act, QV_TagTrigger_Owner* tar, int32_t end_timer) {
  if (!act || !tar) return;
  tar->regTrigger_Act_Trg(act, act->other_trigger, end_timer);
  dic_act_OtherObj[act].Add(tar);
  tar->dic_Recv_act_owner.Set(act, this);
}

void QV_TagTrigger_Owner::Remove_Act_Other(Act* act, bool on_remove) {
  QV_OrderedSet<QV_TagTrigger_Owner*>* targets = dic_act_OtherObj.Find(act);
  if (!targets) return;
  for (QV_TagTrigger_Owner* tar : targets->ToList()) {
    tar->removeTrigger_Act_Trg(act, act->other_trigger);
    // The note goes only if it still names this owner; a later placement of the same act by
    // another owner keeps its own.
    if (QV_TagTrigger_Owner** by = tar->dic_Recv_act_owner.Find(act); by && *by == this) tar->dic_Recv_act_owner.Remove(act);
    if (auto* m = dynamic_cast<QV_TagTrigger_Owner_Marbix*>(tar))
      m->Update_StateValue(static_cast<MARBIX_TRIGGER_REG>(act->other_trigger));
  }
  // Searched again because the calls in the loop may have changed the dictionary, which would
  // leave the earlier pointer stale.
  if ((targets = dic_act_OtherObj.Find(act))) targets->Clear();
  dic_act_OtherObj.Remove(act);
  if (on_remove) OnRemove_Act(act);
}

void QV_TagTrigger_Owner::TakeBack_Placements(Act* act, bool on_remove) {
  // A timer left running on a target would later cut short a new placement of the same pooled act.
  if (QV_OrderedSet<QV_TagTrigger_Owner*>* targets = dic_act_OtherObj.Find(act))
    for (QV_TagTrigger_Owner* tar : targets->ToList()) tar->Remove_EndTimer_Act(act);
  // Comes after the timers, because this call drops the target list that the loop above walks.
  Remove_Act_Other(act, on_remove);
}

bool QV_TagTrigger_Owner::Remove_Act(Act* act) {
  try {
    if (!act) return false;
    ActSet* hs = dic_type_act.Find(act->reg_name);
    if (!hs) return false;
    // Found through reg_name, so the name must be the one the act was registered under; if no set
    // exists for it, nothing is removed and the result is false.
    hs->Remove(act);
    // All of the act goes: its placements on others, and any end timer it has here.
    TakeBack_Placements(act, false);
    Remove_EndTimer_Act(act);
    removeTrigger_Act(act);
    act->OnRemove_ActBase();
    OnRemove_Act(act);
    return true;
  } catch (const std::exception& e) {
    QV_SFW_Global::LogMsg(true, e.what());
    return false;
  }
}

// Makes each giver forget this owner as a target, so that none of them later walks to it. Its own
// trigger index is left to the caller.
void QV_TagTrigger_Owner::Release_Recv_Placements() {
  for (const auto& [act, by] : dic_Recv_act_owner) {
    QV_OrderedSet<QV_TagTrigger_Owner*>* targets = by ? by->dic_act_OtherObj.Find(act) : nullptr;
    if (!targets) continue;
    targets->Remove(this);
    if (targets->Count() == 0) by->dic_act_OtherObj.Remove(act);
  }
  dic_Recv_act_owner.Clear();
}

void QV_TagTrigger_Owner::Remove_All() {
  Release_Recv_Placements();
  // Passing true also gives OnRemove_Act to acts held only as placements, which the pass by name
  // below would not reach.
  for (Act* act : dic_act_OtherObj.Keys()) TakeBack_Placements(act, true);
  // Gathered first, since Remove_Act changes the sets being walked.
  std::vector<Act*> lt;
  for (const auto& [name, hs] : dic_type_act)
    for (Act* a : hs) lt.push_back(a);
  for (Act* a : lt) Remove_Act(a);
  dic_intTrg_act.Clear();
  hs_OtherObj_Recv_obj.Clear();
  dic_actTrg_timer.Clear();
  OnRemove_All();
}

// Empties this owner's containers without calling any act or owner hook; records held by other
// owners are not touched.
void QV_TagTrigger_Owner::Clear_NewLife() {
  dic_type_act.Clear();
  dic_intTrg_act.Clear();
  dic_actTrg_timer.Clear();
  dic_act_OtherObj.Clear();
  hs_OtherObj_Recv_obj.Clear();
  dic_Recv_act_owner.Clear();
}

void QV_TagTrigger_Owner::Update_Time(int32_t ms) {
  // Shared holds: an end timer's call removes its own entry while the timer runs.
  if (dic_actTrg_timer.Empty()) return;
  // Borrows the member buffer to reuse its storage; a nested call would find it empty and fill its
  // own list.
  std::vector<std::shared_ptr<_TIMER_TRG_EVT>> lt;
  lt.swap(time_buf_);
  lt.clear();
  for (const auto& [act, ref] : dic_actTrg_timer)
    if (ref.p) lt.push_back(ref.p);
  // An event whose entry was removed earlier in this pass still ticks, but its callback finds no
  // entry and returns.
  for (const auto& ev : lt) ev->timer->Update(ms);
  lt.clear();  // lets go of the events now, as the pass's own list did
  time_buf_.swap(lt);
}

// ---- raising

void QV_TagTrigger_Owner::Call_Trigger(int32_t trigger, const std::string& target_name, QV_TagTrigger_Owner* target,
                                       Marbix_DicArg* dic_arg) {
  ActSet* hs = dic_intTrg_act.Find(trigger);
  if (!hs) return;
  // The acts present at the start are visited, less those an earlier act removed meanwhile.
  if (hs->Empty()) return;
  std::vector<std::pair<Act*, int32_t>> lt;
  lt.swap(call_buf_);
  lt.clear();
  // The localID is kept with the pointer because a pooled act may be reissued during the loop:
  // noted as 41 and now 57, it is skipped.
  for (Act* act : *hs) lt.emplace_back(act, act->localID);
  for (const auto& [act, id] : lt) {
    if (!Holds_Act(act, id, trigger)) continue;
    // Added before OnTrigger so that the act can already find the target by name.
    if (target && !target_name.empty()) act->Add_Target(target_name, target);
    act->OnTrigger(trigger, dic_arg);
  }
  call_buf_.swap(lt);
}

Marbix_DicArg QV_TagTrigger_Owner::Call_Trigger_Arg(int32_t trigger, const std::string& target_name,
                                                    QV_TagTrigger_Owner* target, Marbix_DicArg dic_arg) {
  Call_Trigger(trigger, target_name, target, &dic_arg);
  return dic_arg;
}

// ---- queries

std::vector<QV_TagTrigger_Owner::Act*> QV_TagTrigger_Owner::Find_Trigger(int32_t trigger) const {
  std::vector<Act*> out;
  // Point 0 asks for all filed acts, each listed once: first those at trigger points, then those
  // found only by name.
  if (trigger != 0) {
    if (const ActSet* hs = dic_intTrg_act.Find(trigger)) out = hs->ToList();
    return out;
  }
  std::set<Act*> seen;  // membership only; the order is the list's
  for (const auto& [trg, hs] : dic_intTrg_act)
    for (Act* a : hs)
      if (seen.insert(a).second) out.push_back(a);
  for (const auto& [name, hs] : dic_type_act)
    for (Act* a : hs)
      if (seen.insert(a).second) out.push_back(a);
  return out;
}

bool QV_TagTrigger_Owner::Holds_Act(const Act* act, int32_t local_id, int32_t trigger) const {
  if (!act || act->localID != local_id) return false;
  Act* key = const_cast<Act*>(act);
  // Point 0 accepts the act in any role: registered by name, placed on others, or filed at some
  // point.
  if (trigger != 0) {
    const ActSet* hs = dic_intTrg_act.Find(trigger);
    return hs && hs->Contains(key);
  }
  if (const ActSet* hs = dic_type_act.Find(act->reg_name); hs && hs->Contains(key)) return true;
  if (dic_act_OtherObj.ContainsKey(key)) return true;
  for (const auto& [trg, hs] : dic_intTrg_act)
    if (hs.Contains(key)) return true;
  return false;
}

int32_t QV_TagTrigger_Owner::Count_Act_Type(const std::string& name) const {
  const ActSet* hs = dic_type_act.Find(name);
  return hs ? static_cast<int32_t>(hs->Count()) : 0;
}

void QV_TagTrigger_Owner::GetAct_type_act(std::vector<Act*>& lt) const {
  for (const auto& [name, hs] : dic_type_act)
    for (Act* a : hs) lt.push_back(a);
}

void QV_TagTrigger_Owner::GetAct_OtherObj(std::vector<Act*>& lt) const {
  for (const auto& [act, targets] : dic_act_OtherObj) lt.push_back(act);
}

// ---- snapshot

void QV_TagTrigger_Owner::Copy_Snap(QV_SC_BaseObj* t) {
  QV_SC_BaseObj::Copy_Snap(t);
  auto* o = static_cast<QV_TagTrigger_Owner*>(t);
  // Layout-exact copies: later registrations land in the same places as on a participant that
  // did not roll back.
  dic_type_act = o->dic_type_act;
  dic_intTrg_act = o->dic_intTrg_act;
  // Copies through _TIMER_TRG_EVT_Ref, so timers are duplicated while the acts and owners in the
  // other containers stay shared pointers.
  dic_actTrg_timer = o->dic_actTrg_timer;
  dic_act_OtherObj = o->dic_act_OtherObj;
  hs_OtherObj_Recv_obj = o->hs_OtherObj_Recv_obj;
  dic_Recv_act_owner = o->dic_Recv_act_owner;
}

void QV_TagTrigger_Owner::OnDigest_Ref(QV_Digest& d) const { d.I32(-2); }

void QV_TagTrigger_Owner::OnDigest(QV_Digest& d) {
  using SF = QV_SC_BaseObj;
  // Acts enter the digest by class and localID, since their addresses differ between participants;
  // -1 stands for null.
  auto act_ref = [&d](Act* a) {
    if (!a) {
      d.I32(-1);
      return;
    }
    d.I32(static_cast<SF*>(a)->OnClassID());
    d.I32(a->localID);
  };
  // Each count precedes its entries, so that the same values split differently between sets give a
  // different digest. Entries go in container order, so order counts too.
  d.U64(dic_type_act.Count());
  for (const auto& [name, hs] : dic_type_act) {
    d.Str(name);
    d.U64(hs.Count());
    for (Act* a : hs) act_ref(a);
  }
  d.U64(dic_intTrg_act.Count());
  for (const auto& [trg, hs] : dic_intTrg_act) {
    d.I32(trg);
    d.U64(hs.Count());
    for (Act* a : hs) act_ref(a);
  }
  d.U64(dic_actTrg_timer.Count());
  for (const auto& [a, ref] : dic_actTrg_timer) {
    act_ref(a);
    if (!ref.p) continue;
    d.I32(ref.p->trg);
    d.Bool(ref.p->timer->play);
    for (const auto& [name, inf] : ref.p->timer->dic_TimerFunc_Inf)
      if (inf.get()) d.I64(inf->time_cur.GetSrcVal());
  }
  d.U64(dic_act_OtherObj.Count());
  for (const auto& [a, targets] : dic_act_OtherObj) {
    act_ref(a);
    d.U64(targets.Count());
    for (QV_TagTrigger_Owner* o : targets) o->OnDigest_Ref(d);
  }
  d.U64(hs_OtherObj_Recv_obj.Count());
  d.U64(dic_Recv_act_owner.Count());
  for (const auto& [a, by] : dic_Recv_act_owner) {
    act_ref(a);
    if (by) by->OnDigest_Ref(d);
  }
}
