/*
 * Runs one node of a tree: starting files its events and then its mode list, and stopping clears
 * them and may make the parent pick another child. Broadcasts and frame updates travel from a node
 * down through its children. Loops over children or events walk a copy of the handle list, because
 * the calls they make may change the original.
 */
#include "script/QV_AINode.h"

#include <algorithm>
#include <set>

#include "engine/QV_Log.h"
#include "toolkit/QV_Engine.h"

QV_AINode::QV_AINode() : eventTag(std::make_unique<QV_TagBaseMng>()) {}

// picking_ and pick_again_ are left out on purpose of the copied members: they describe a pick
// running on the source, and the copy begins with none.
QV_AINode::QV_AINode(const QV_AINode& o)
    : QV_StepMode_Mono(o),
      player(o.player),
      par_ai(o.par_ai),
      chiles_ai(o.chiles_ai),
      AI_Name(o.AI_Name),
      AI_Percent(o.AI_Percent),
      useChildPercent(o.useChildPercent),
      eventTag(std::make_unique<QV_TagBaseMng>()),
      lt_event(o.lt_event) {}

void QV_AINode::Start_AI() {
  // Clearing first keeps a restart from filing the same events twice.
  eventTag->ClearAll();
  eventTag->SetGoSelf(this);
  for (const auto& h : std::vector<QV_Handle<QV_TagBaseObj_Mono>>(lt_event))
    if (QV_TagBaseObj_Mono* e = h.Get()) e->Add(eventTag.get(), nullptr);
  Start_ListMode();
}

void QV_AINode::Stop_AI(bool child) {
  (void)child;
  eventTag->ClearAll();
  SetEnabled(false);
  play = false;
  // Must follow play = false: the parent may pick this very node again in here, and clearing play
  // afterwards would undo that start.
  OnStop();
  for (const auto& h : std::vector<QV_Handle<QV_AINode>>(chiles_ai))
    if (QV_AINode* c = h.Get()) c->Start_AI();
}

bool QV_AINode::Play_Name(const std::string& name, bool child) {
  if (AI_Name == name) {
    Start_AI();
    return true;
  }
  if (!child) return false;
  for (const auto& h : std::vector<QV_Handle<QV_AINode>>(chiles_ai))
    if (QV_AINode* c = h.Get(); c && c->Play_Name(name, true)) return true;
  return false;
}

void QV_AINode::PlayChild_Percent() {
  // A child that stops while being started asks for a pick from inside this one: it is made here
  // after the start returns, and when every child that can be picked has stopped at once the
  // picking ends, instead of recursing without end.
  if (picking_ > 0) {
    pick_again_ = true;
    return;
  }
  struct Depth {
    int& d;
    explicit Depth(int& v) : d(v) { ++d; }
    ~Depth() { --d; }
  } depth(picking_);

  const std::vector<QV_Handle<QV_AINode>> kids = chiles_ai;
  std::vector<int> w;
  std::set<size_t> can_pick;
  for (size_t i = 0; i < kids.size(); ++i) {
    w.push_back(kids[i] ? std::max(0, kids[i]->AI_Percent) : 0);
    if (w.back() > 0) can_pick.insert(i);
  }
  // With no weight above 0 the first child is the one expected from the draw, so it alone has to
  // stop to end the loop. An empty set would count as covered after any draw.
  if (can_pick.empty() && !kids.empty()) can_pick.insert(0);
  std::set<size_t> ended_at_once;
  for (;;) {
    // The draw does not leave out children that already stopped, so an index can repeat. A
    // negative result becomes a huge size_t and fails the bound check.
    const size_t idx = static_cast<size_t>(QV_Engine::Random_RangeStepList(w));
    QV_AINode* c = idx < kids.size() ? kids[idx].Get() : nullptr;
    if (!c) return;
    pick_again_ = false;
    c->Start_AI();
    if (!pick_again_) return;
    if (!c->play) ended_at_once.insert(idx);
    // Both sets are sorted, as std::includes requires. Weights 0, 30, 10 give can_pick {1, 2}:
    // after child 1 stops the loop goes on, and it ends once 2 has stopped as well.
    if (std::includes(ended_at_once.begin(), ended_at_once.end(), can_pick.begin(), can_pick.end())) {
      QV_Log::Error("QV_AINode.PlayChild_Percent : every child stopped at once : " + AI_Name);
      return;
    }
  }
}

void QV_AINode::Notice_ChildEnd(QV_AINode* node) {
  (void)node;
  if (useChildPercent) PlayChild_Percent();
}

// play gates only this node's own events; the children get the call even when this node is
// stopped.
void QV_AINode::FuncCall(int tag, int evt_int, const std::string& evt_str, QV_TagArgs* args) {
  if (play) eventTag->FuncCall(tag, evt_int, evt_str, args);
  for (const auto& h : std::vector<QV_Handle<QV_AINode>>(chiles_ai))
    if (QV_AINode* c = h.Get()) c->FuncCall(tag, evt_int, evt_str, args);
}

void QV_AINode::OnStop() {
  eventTag->ClearAll();
  if (QV_AINode* p = par_ai.Get(); p && p->useChildPercent) p->PlayChild_Percent();
}

void QV_AINode::Update_Func() {
  if (!play) return;
  if (mode_cur) {
    mode_cur->Update();
    // The mode may stop this node during its own update, so play is read again before going down.
    if (!play) return;
  }
  for (const auto& h : std::vector<QV_Handle<QV_AINode>>(chiles_ai))
    if (QV_AINode* c = h.Get()) c->Update_Func();
}
