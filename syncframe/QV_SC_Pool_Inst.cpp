#include "syncframe/QV_SC_Pool_Inst.h"

#include <set>
#include <string>

#include "syncframe/QV_SC_Pool.h"
#include "syncframe/QV_SFW_Global.h"

namespace {
// In play for this live set: handed out and not ended since (an end lets go of the live set).
bool Held(const QV_SC_Pool_Inst* live, const QV_SC_BaseObj* o) { return o->activeInst && o->pool_inst == live; }
}  // namespace

QV_SC_Pool_Inst::QV_SC_Pool_Inst() { activeInst = true; }
QV_SC_Pool_Inst::~QV_SC_Pool_Inst() = default;

QV_SC_Pool* QV_SC_Pool_Inst::Pool() {
  if (!pool_game_) {
    QV_SC_Pool* base = QV_SFW_Global::GetPool_Base();
    if (!base) return nullptr;
    pool_game_ = std::make_unique<QV_SC_Pool>(base->classFactory(), true);
  }
  return pool_game_.get();
}

void QV_SC_Pool_Inst::OnStart() {
  inc_id = 0;
  ReAlign_Pool();
}

void QV_SC_Pool_Inst::Flush_Returns() {
  if (pool_game_) pool_game_->Flush_Returns();
}

uint32_t QV_SC_Pool_Inst::Next_PassNo() {
  if (++pass_no_ == 0) {
    if (pool_game_) pool_game_->Clear_Stamps();
    for (const auto& [cid, t] : dic_classid_objList)
      for (const auto& [id, o] : t) o->pass_stamp = 0;
    pass_no_ = 1;
  }
  return pass_no_;
}

void QV_SC_Pool_Inst::ReAlign_Pool() {
  if (!pool_game_) return;
  // The objects of the tables carry this number, every other object of the pool an older one.
  const uint32_t stamp = Next_PassNo();
  for (const auto& [cid, t] : dic_classid_objList)
    for (const auto& [id, o] : t) o->pass_stamp = stamp;
  pool_game_->ReAlign_All(stamp);
}

QV_SC_BaseObj* QV_SC_Pool_Inst::GetInst(int32_t class_id) {
  QV_SC_Pool* pool = Pool();
  if (!pool) {
    QV_SFW_Global::LogMsg(true, "QV_SC_Pool_Inst : GetInst : no base pool : " + std::to_string(class_id));
    return nullptr;
  }
  QV_SC_BaseObj* obj = pool->GetInst(class_id);
  if (!obj) return nullptr;
  obj->localID = inc_id;
  dic_classid_objList[class_id][inc_id] = obj;
  ++inc_id;
  obj->pool_inst = this;
  OnPreInst(obj);
  return obj;
}

QV_SC_BaseObj* QV_SC_Pool_Inst::Find_ByInstID(int32_t class_id, int32_t local_id) const {
  const ClassTable* t = dic_classid_objList.Find(class_id);
  if (!t) return nullptr;
  auto it = t->find(local_id);
  return it == t->end() ? nullptr : it->second;
}

std::vector<QV_SC_BaseObj*> QV_SC_Pool_Inst::GetInstActive_All_CurPoll(int32_t class_id) const {
  std::vector<QV_SC_BaseObj*> out;
  if (const ClassTable* t = dic_classid_objList.Find(class_id)) {
    out.reserve(t->size());
    for (const auto& [id, o] : *t) out.push_back(o);
  }
  return out;
}

void QV_SC_Pool_Inst::GetInstActive_All_CurPoll(int32_t class_id, std::vector<QV_SC_BaseObj*>& out) const {
  out.clear();
  if (const ClassTable* t = dic_classid_objList.Find(class_id))
    for (const auto& [id, o] : *t) out.push_back(o);
}

void QV_SC_Pool_Inst::EndReturn_Inst(QV_SC_BaseObj* obj) {
  ClassTable* t = dic_classid_objList.Find(obj->OnClassID());
  if (!t) {
    QV_SFW_Global::LogMsg(true, "error EndReturn_Inst : " + obj->ToString());
    return;
  }
  t->erase(obj->localID);
}

void QV_SC_Pool_Inst::EndReturn_Inst_All() {
  std::vector<QV_SC_BaseObj*> all = GetAll();
  // The OnEnd of one object can end others of the list: what this live set no longer holds is
  // left alone.
  for (QV_SC_BaseObj* o : all)
    if (Held(this, o)) o->EndReturn();
  dic_classid_objList.Clear();
}

std::vector<QV_SC_BaseObj*> QV_SC_Pool_Inst::GetAll() const {
  std::vector<QV_SC_BaseObj*> out;
  out.reserve(Count());
  for (const auto& [cid, t] : dic_classid_objList)
    for (const auto& [id, o] : t) out.push_back(o);
  return out;
}

size_t QV_SC_Pool_Inst::Count() const {
  size_t n = 0;
  for (const auto& [cid, t] : dic_classid_objList) n += t.size();
  return n;
}

void QV_SC_Pool_Inst::OnFrameMoveTick(int32_t tick, int32_t ms) {
  // Objects taken or ended during the pass do not change who is called in it.
  std::vector<QV_SC_BaseObj*> pass;
  pass.swap(pass_);
  pass.clear();
  // An object already stamped with this pass's number is in the tables twice.
  const uint32_t stamp = Next_PassNo();
  for (const auto& [cid, t] : dic_classid_objList) {
    for (const auto& [id, o] : t) {
      if (o->pass_stamp == stamp) {
        QV_SFW_Global::LogMsg(true, "중복!!!! OnFrameMoveTick !!!!!! " + o->ToString());
        continue;
      }
      o->pass_stamp = stamp;
      pass.push_back(o);
    }
  }
  // An object that an earlier one ended in this pass is out of play: it is not ticked.
  for (QV_SC_BaseObj* o : pass)
    if (Held(this, o)) o->OnFrameMoveTick(tick, ms);
  pass_.swap(pass);
}

void QV_SC_Pool_Inst::OnFrameMoveRender(int32_t ms) {
  std::vector<QV_SC_BaseObj*> pass;
  pass.swap(pass_render_);
  pass.clear();
  for (const auto& [cid, t] : dic_classid_objList)
    for (const auto& [id, o] : t) pass.push_back(o);
  for (QV_SC_BaseObj* o : pass) o->OnFrameMoveRender(ms);
  pass_render_.swap(pass);
}

bool QV_SC_Pool_Inst::Save_Snap() {
  QV_SC_BaseObj::Save_Snap();
  int32_t count = 0;
  for (const auto& [cid, t] : dic_classid_objList) {
    for (const auto& [id, o] : t) {
      o->Save_Snap();
      ++count;
    }
  }
  if (QV_SFW_Global::LogInfo())
    QV_SFW_Global::LogMsg(false, "Save_Snap QV_SC_Pool_Inst : count : " + std::to_string(count));
  return true;
}

void QV_SC_Pool_Inst::Copy_Snap(QV_SC_BaseObj* t) {
  QV_SC_BaseObj::Copy_Snap(t);
  auto* o = static_cast<QV_SC_Pool_Inst*>(t);
  inc_id = o->inc_id;
  dic_classid_objList = o->dic_classid_objList;  // same objects, same layout
}

bool QV_SC_Pool_Inst::RollBack_Snap() {
  if (!snap) return false;
  auto* s = static_cast<QV_SC_Pool_Inst*>(snap.get());
  // The snapshot's tables are keyed by the local ids its objects restore: a copy onto the live
  // tables reuses their storage. Were one key to differ, the tables are built from the restored ids.
  dic_classid_objList = s->dic_classid_objList;
  bool keys_match = true;
  for (const auto& [cid, st] : s->dic_classid_objList) {
    for (const auto& [id, o] : st) {
      o->RollBack_Snap();
      keys_match = keys_match && o->localID == id;
    }
  }
  if (!keys_match) {
    dic_classid_objList.Clear();
    for (const auto& [cid, st] : s->dic_classid_objList) {
      ClassTable& table = dic_classid_objList[cid];
      for (const auto& [id, o] : st) table[o->localID] = o;
    }
  }
  inc_id = s->inc_id;
  // The own pool holds only this game's objects: every class, also those first taken after the
  // snapshot, is re-aligned with the restored live set.
  ReAlign_Pool();
  return true;
}
