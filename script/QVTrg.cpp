/*
 * Runs the trigger model synchronously on the caller's stack. An event looks up a mode's units by
 * tag, highest Priority first; a unit whose conditions hold starts its action list, which advances
 * until an action is waited for or the list is done. A waited action hands control back through
 * its EndAction, which re-enters the same advance loop. Units joining or leaving a mode pass the
 * event on to their actions, and that is where value actions apply and undo their shifts on a
 * player.
 */
#include "script/QVTrg.h"

#include "engine/QV_Log.h"
#include "toolkit/QV_Engine.h"

// ---- QVTrg

QVTrg* QVTrg::g = nullptr;

QVTrgPlayer* QVTrg::GetPlayer(int32_t tag) { return g ? g->OnGetPlayer(tag) : nullptr; }
QVTrgPlayer* QVTrg::GetPlayer(const std::string& tag) { return g ? g->OnGetPlayer(tag) : nullptr; }

// ---- players and layers by name

namespace {
// `list` holds plain pointers and `made` owns only the objects created here, so caller-supplied
// entries are never freed by it. A non-empty name creates nothing, and among duplicates the
// earliest entry wins.
template <class T>
T* FindByName(std::vector<T*>& list, std::vector<std::unique_ptr<T>>& made, const std::string& name) {
  if (name.empty()) {
    if (list.empty()) {
      made.push_back(std::make_unique<T>());
      list.push_back(made.back().get());
    }
    return list.front();
  }
  for (T* t : list)
    if (t && t->Name == name) return t;
  return nullptr;
}
}  // namespace

QVTrgLayer* QVTrgPlayer::Find_TrgLayer(const std::string& name) { return FindByName(lt_QVTrgLayer, made_, name); }

void QVTrgPlayer::AddLayer(QVTrgLayer* layer) {
  if (!layer || Find_TrgLayer(layer->Name)) return;
  lt_QVTrgLayer.push_back(layer);
  layer->par_player = this;
}

QVTrgMode* QVTrgLayer::Find_TrgMode(const std::string& name) { return FindByName(lt_QVTrgMode, made_, name); }

void QVTrgLayer::Start_Mode(QVTrgMode* mode) {
  if (!mode) return;
  // The old mode's end list runs while mode_cur still names it; the new mode is set before its
  // start list runs, so a switch made from that list ends the right mode. Restarting the current
  // mode runs both lists.
  if (mode_cur) mode_cur->EndAction();
  mode_cur = mode;
  mode->StartAction();
}

void QVTrgLayer::OnEndActionPlayer(QVTrgMode* mode, QVTrgActionPlayer_Mono* act_player) {
  if (par_player) par_player->OnEndActionPlayer(this, mode, act_player);
  if (!endAction_ModeSelect) return;
  std::vector<QVTrgMode*> cands;
  std::vector<int> weights;
  // cands and weights grow in step, so the index drawn from weights also picks the mode. With
  // AI_Select_Per 10, 0 and 30, noSel_BeforeMode on and the first mode ending, only the third is
  // left.
  for (QVTrgMode* m : lt_QVTrgMode) {
    if (!m || (noSel_BeforeMode && m == mode) || m->AI_Select_Per <= 0) continue;
    cands.push_back(m);
    weights.push_back(m->AI_Select_Per);
  }
  // With no candidate the current mode simply stays, and the draw never sees an empty list.
  if (cands.empty()) return;
  Start_Mode(cands[static_cast<size_t>(QV_Engine::Random_RangeStepList(weights))]);
}

// ---- QVTrgMode

void QVTrgMode::StartAction() {
  if (start_Action) start_Action->Start_Action();
}

void QVTrgMode::EndAction() {
  if (end_Action) end_Action->Start_Action();
}

void QVTrgMode::ArrangeUnit() {
  // Emptying the maps calls no OnRemove; the units hear only the OnAdd that follows.
  Clear_AllTagObj();
  const std::vector<QVTrgUnit*> units = lt_Unit;  // a unit's hooks may change the list
  for (QVTrgUnit* u : units) AddUnit(u);
}

void QVTrgMode::AddUnit(QVTrgUnit* unit) {
  if (!unit) return;
  // Filing comes first, so the unit can already be found by tag while its actions' OnAdd run. Its
  // tags must be complete by now, and lt_Unit is not touched.
  Insert_Obj(unit);
  unit->OnAdd();
}

void QVTrgMode::RemoveUnit(QVTrgUnit* unit) {
  if (!unit) return;
  Remove_Obj(unit);
  unit->OnRemove();
}

std::vector<QVTrgUnit*> QVTrgMode::Units(const std::vector<QVTagObj*>& found) {
  std::vector<QVTrgUnit*> out;
  // The registry can hold any QVTagObj; those that are not units drop out and the order is kept.
  for (QVTagObj* t : found)
    if (auto* u = dynamic_cast<QVTrgUnit*>(t)) out.push_back(u);
  return out;
}

bool QVTrgMode::EventPlay(const std::vector<int32_t>& tags) {
  bool any = false;
  // The sorted list is a copy, so a played unit may change the registry meanwhile. A refusing unit
  // does not stop the later ones.
  for (QVTrgUnit* u : Units(Find_TagInt_Sort(tags)))
    if (u->Play()) any = true;
  return any;
}

bool QVTrgMode::EventPlay(const std::vector<std::string>& tags) {
  bool any = false;
  for (QVTrgUnit* u : Units(Find_TagStr_Sort(tags)))
    if (u->Play()) any = true;
  return any;
}

bool QVTrgMode::GetUnit(std::vector<QVTrgUnit*>& list, const std::vector<int32_t>& tags) {
  const std::vector<QVTagObj*> found = Find_TagInt_Sort(tags);
  if (found.empty()) return false;
  // Appends to whatever the caller's list already holds.
  for (QVTrgUnit* u : Units(found)) list.push_back(u);
  return true;
}

bool QVTrgMode::GetUnit(std::vector<QVTrgUnit*>& list, const std::vector<std::string>& tags) {
  const std::vector<QVTagObj*> found = Find_TagStr_Sort(tags);
  if (found.empty()) return false;
  for (QVTrgUnit* u : Units(found)) list.push_back(u);
  return true;
}

// ---- QVTrgActionPlayer

void QVTrgActionPlayer::Start_Action() {
  idx_cur_action = 0;
  action_cur = nullptr;
  // The count is taken afresh at each start. With loop on and loop_count 3 it falls to 2, 1, 0 and
  // the list ends after the third pass; 0 and 1 both give a single pass.
  loop_count_remain = loop_count;
  Next_Action();
}

bool QVTrgActionPlayer::Next_Action() {
  // An action that calls EndAction inside its own OnAction re-enters here. The nested call shares
  // the pass counter and only the outermost one resets it, so such loops hit the limit too.
  const bool outer = passes_in_call_ == 0;
  if (outer) passes_in_call_ = 1;
  struct Reset {
    QVTrgActionPlayer* p;
    bool outer;
    ~Reset() {
      if (outer) p->passes_in_call_ = 0;
    }
  } reset{this, outer};

  for (;;) {
    if (idx_cur_action < 0) idx_cur_action = 0;
    while (static_cast<size_t>(idx_cur_action) < lt_action.size()) {
      QVTrgAction* act = lt_action[static_cast<size_t>(idx_cur_action)];
      // Advanced before OnAction, so a nested advance goes on with the next action instead of
      // running this one again.
      ++idx_cur_action;
      if (!act) continue;
      act->OnAction();
      action_cur = act;
      if (syncAction && !act->noSync) return true;
    }
    if (action_cur) action_cur->OnEnd();
    // A counted loop ends after its last pass as an unlooped list does, so its end is heard.
    if (!loop || (loop_count != -1 && --loop_count_remain < 1)) {
      OnEnd_AllAction_1(this);
      OnEnd_AllAction(this);
      return false;
    }
    // The counter starts at 1, so the error comes once pass 101 has finished; the end hooks are
    // not called on this path.
    if (++passes_in_call_ > kMaxPasses) {
      QV_Log::Error("QVTrgActionPlayer : a looping list that never waits, stopped after " +
                    std::to_string(kMaxPasses) + " passes");
      return false;
    }
    idx_cur_action = 0;
    // Keeps a following pass that runs no action from ending the previous pass's action again.
    action_cur = nullptr;
  }
}

void QVTrgActionPlayer::End_AllAction() {
  // Only the hooks are called; the index and the current action stay as they are.
  OnEnd_AllAction_1(this);
  OnEnd_AllAction(this);
}

void QVTrgActionPlayer::Update() {
  if (action_cur) action_cur->OnUpdate();
}

void QVTrgActionPlayer::FixUpdate() {
  if (action_cur) action_cur->OnFixUpdate();
}

// ---- QVTrgUnit

void QVTrgUnit::InitEventTag() {
  AddTag(lt_EventInt);
  AddTag(lt_EventStr);
}

void QVTrgUnit::OnAdd() {
  // Iterates over a copy, since an action's hook may change the list.
  const std::vector<QVTrgAction*> acts = lt_action;
  for (QVTrgAction* a : acts)
    if (a) a->OnAdd();
}

void QVTrgUnit::OnRemove() {
  const std::vector<QVTrgAction*> acts = lt_action;
  for (QVTrgAction* a : acts)
    if (a) a->OnRemove();
}

bool QVTrgUnit::Play() {
  // Null entries are skipped, so a unit without conditions plays.
  for (QVTrgCondition* c : lt_condition)
    if (c && !c->OnCheck()) return false;
  Start_Action();
  return true;
}

// ---- QVTrgAction

void QVTrgAction::EndAction() {
  // OnEnd must precede the advance, which may run the following actions before it returns.
  OnEnd();
  if (par_trgUnit) par_trgUnit->Next_Action();
}

// The same test by which Next_Action decides to wait.
bool QVTrgAction::IsSyncMode() const { return par_trgUnit && par_trgUnit->syncAction && !noSync; }

QVTrgPlayer* QVTrgAction::GetPlayerSelf() const {
  if (!par_trgUnit || !par_trgUnit->par_trgMode || !par_trgUnit->par_trgMode->par_layer) return nullptr;
  return par_trgUnit->par_trgMode->par_layer->par_player;
}

// ---- QVTrgAction_Base

void QVTrgAction_Base::OnAction() {
  // Only PropValue_Set acts when the list runs; adding and subtracting belong to OnAdd and
  // OnRemove.
  if (func != QV_TRG_Action_Base::PropValue_Set) return;
  QVTrgPlayer* p = playerTag.OnGetPlayer(this);
  if (!p) return;
  using Op = QVTrgJVal::Op;
  if (value_Type == kTypeString) QVTrgJVal::Apply(p->json, Op::Set, value_Name, value_String);
  else if (value_Type == kTypeFloat) QVTrgJVal::Apply(p->json, Op::Set, value_Name, value_Float);
  else if (value_Type == kTypeInt) QVTrgJVal::Apply(p->json, Op::Set, value_Name, value_Int);
  p->OnValueChaged(value_Name);
}

void QVTrgAction_Base::Shift(QVTrgPlayer* p, int sign) {
  using Op = QVTrgJVal::Op;
  // Text has no shift, so any type but int and float leaves the value alone.
  const Op op = sign > 0 ? Op::Add : Op::Sub;
  if (value_Type == kTypeFloat) QVTrgJVal::Apply(p->json, op, value_Name, value_Float);
  else if (value_Type == kTypeInt) QVTrgJVal::Apply(p->json, op, value_Name, value_Int);
}

void QVTrgAction_Base::OnAdd() {
  if (func == QV_TRG_Action_Base::TrgMode_Change) return;
  QVTrgPlayer* p = playerTag.OnGetPlayer(this);
  if (!p) return;
  if (func == QV_TRG_Action_Base::PropValue_Add) Shift(p, 1);
  else if (func == QV_TRG_Action_Base::PropValue_Sub) Shift(p, -1);
  p->OnValueChaged(value_Name);
}

void QVTrgAction_Base::OnRemove() {
  if (func == QV_TRG_Action_Base::TrgMode_Change) return;
  QVTrgPlayer* p = playerTag.OnGetPlayer(this);
  if (!p) return;
  // Mirrors OnAdd: PropValue_Sub with value_Int 3 takes 10 to 7 on joining and back to 10 on
  // leaving. This holds only if func, operand, value name and player tag stay unchanged in
  // between.
  if (func == QV_TRG_Action_Base::PropValue_Add) Shift(p, -1);
  else if (func == QV_TRG_Action_Base::PropValue_Sub) Shift(p, 1);
  p->OnValueChaged(value_Name);
}

// ---- QVTrgCondition

bool QVTrgCondition::Check() {
  if (lt_condition.empty()) return OnCheck();
  if (Child_OR_True) {
    for (QVTrgCondition* c : lt_condition)
      if (c && c->OnCheck()) return true;
    return false;
  }
  // A null child fails the "every child" form, while the "some child" form above passes over it.
  for (QVTrgCondition* c : lt_condition)
    if (!c || !c->OnCheck()) return false;
  return true;
}
