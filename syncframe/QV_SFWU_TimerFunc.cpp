#include "syncframe/QV_SFWU_TimerFunc.h"

#include "syncframe/QV_SFW_Global.h"

// ---- _QV_SFWU_TimerFunc_Inf

void _QV_SFWU_TimerFunc_Inf::Set(QV_Callable* obj, const std::string& _func, int32_t ms, bool _repeat,
                                 QV_CallArg arg) {
  func.Set(obj, _func, std::move(arg));
  auto* b = dynamic_cast<QV_SC_BaseObj*>(obj);
  pooled_ = b && b->pool_mng ? b : nullptr;
  time_set.Set_Milliseconds(ms);
  time_cur.SetSrcVal(0);
  repeat = _repeat;
}

bool _QV_SFWU_TimerFunc_Inf::Update(int32_t ms) {
  time_cur.Add_Milliseconds(ms);
  if (time_cur < time_set) return false;
  func.Call();
  time_cur.Sub(time_set);
  return !repeat;
}

void _QV_SFWU_TimerFunc_Inf::Copy_Snap(const _QV_SFWU_TimerFunc_Inf& s) {
  if (&s == this) return;
  func.Copy(s.func);
  pooled_ = s.pooled_;
  repeat = s.repeat;
  time_set = s.time_set;
  time_cur = s.time_cur;
}

void _QV_SFWU_TimerFunc_Inf::Save_Snap() {
  if (!snap) snap = std::make_unique<_QV_SFWU_TimerFunc_Inf>();
  snap->Copy_Snap(*this);
}

void _QV_SFWU_TimerFunc_Inf::RollBack_Snap() {
  if (!snap) {
    QV_SFW_Global::LogMsg(true, "_QV_SFWU_TimerFunc_Inf.RollBack_Snap : no snapshot " + func.func);
    return;
  }
  Copy_Snap(*snap);
}

// ---- _QV_SFWU_TimerFunc_InfPtr

_QV_SFWU_TimerFunc_InfPtr::_QV_SFWU_TimerFunc_InfPtr(const _QV_SFWU_TimerFunc_InfPtr& o) {
  if (o.p_) {
    p_ = std::make_unique<_QV_SFWU_TimerFunc_Inf>();
    p_->Copy_Snap(*o.p_);
  }
}

_QV_SFWU_TimerFunc_InfPtr& _QV_SFWU_TimerFunc_InfPtr::operator=(const _QV_SFWU_TimerFunc_InfPtr& o) {
  if (this == &o) return *this;
  if (!o.p_) {
    p_.reset();
  } else {
    if (!p_) p_ = std::make_unique<_QV_SFWU_TimerFunc_Inf>();
    p_->Copy_Snap(*o.p_);
  }
  return *this;
}

// ---- QV_SFWU_TimerFunc

QV_SFWU_TimerFunc::~QV_SFWU_TimerFunc() = default;

void QV_SFWU_TimerFunc::Add(QV_Callable* obj, const std::string& func, int32_t ms, bool repeat, bool start,
                            QV_CallArg arg) {
  if (!dic_TimerFunc_Inf.ContainsKey(func)) {
    auto t = std::make_unique<_QV_SFWU_TimerFunc_Inf>();
    t->Set(obj, func, ms, repeat, std::move(arg));
    dic_TimerFunc_Inf.TryAdd(func, _QV_SFWU_TimerFunc_InfPtr(std::move(t)));
  }
  if (start) play = true;
}

void QV_SFWU_TimerFunc::Update(int32_t ms) {
  if (!play) return;
  std::vector<Pass> nested;
  std::vector<Pass>& pass = update_depth == 0 ? pass_buf : nested;
  // The entries of earlier passes are written over, so their names keep their storage.
  size_t n = 0;
  for (auto& e : dic_TimerFunc_Inf) {
    const QV_SC_BaseObj* o = e.second->Pooled();
    if (n == pass.size()) pass.emplace_back();
    Pass& p = pass[n++];
    p.name = e.first;
    p.timer = e.second.get();
    p.done = false;
    p.local_id = o && o->activeInst ? o->localID : -1;
  }
  const size_t count = n;

  ++update_depth;
  for (size_t i = 0; i < count; ++i) {
    Pass& p = pass[i];
    // A pooled callee that left play, before the pass or during it, or that is in a new life
    // since the pass began, has no work left here.
    const QV_SC_BaseObj* o = p.timer->Pooled();
    if (o && (!o->activeInst || o->localID != p.local_id)) continue;
    p.done = p.timer->Update(ms);
  }
  --update_depth;

  // By name, after the pass: a timer that a one-shot's callback re-added under its own name
  // was refused (the old one was still there), so the name goes.
  for (size_t i = 0; i < count; ++i) {
    if (pass[i].done) dic_TimerFunc_Inf.Remove(pass[i].name);
  }
  if (update_depth == 0) retired.clear();
}

void QV_SFWU_TimerFunc::Retire() {
  if (update_depth == 0 || dic_TimerFunc_Inf.Empty()) return;
  retired.push_back(std::move(dic_TimerFunc_Inf));
  dic_TimerFunc_Inf.Clear();
}

void QV_SFWU_TimerFunc::Clear() {
  Retire();
  dic_TimerFunc_Inf.Clear();
}

_QV_SFWU_TimerFunc_Inf* QV_SFWU_TimerFunc::Find(const std::string& name) {
  auto* p = dic_TimerFunc_Inf.Find(name);
  return p ? p->get() : nullptr;
}

void QV_SFWU_TimerFunc::Save_Snap() {
  if (!snap) snap = std::make_unique<QV_SFWU_TimerFunc>();
  snap->Copy_Snap(*this);
}

void QV_SFWU_TimerFunc::RollBack_Snap() {
  if (!snap) {
    QV_SFW_Global::LogMsg(true, "QV_SFWU_TimerFunc.RollBack_Snap : no snapshot");
    return;
  }
  Copy_Snap(*snap);
}

void QV_SFWU_TimerFunc::Copy_Snap(const QV_SFWU_TimerFunc& s) {
  if (&s == this) return;
  play = s.play;
  Retire();
  // Copies places, free places and (deeply) the timers.
  dic_TimerFunc_Inf = s.dic_TimerFunc_Inf;
}

// ---- QV_SFWU_QueueFunc

void QV_SFWU_QueueFunc::Add(QV_Callable* obj, const std::string& func, QV_CallArg arg) {
  std::lock_guard<std::mutex> lock(lock_obj);
  lt_QueueFunc.push_back(_QueueFunc{QV_SDF_CallFuncStr(obj, func, std::move(arg))});
}

void QV_SFWU_QueueFunc::Update() {
  QV_SDF_CallFuncStr call;
  {
    std::lock_guard<std::mutex> lock(lock_obj);
    if (q_cur || lt_QueueFunc.empty()) return;
    q_cur = &lt_QueueFunc.front();
    call.Copy(q_cur->func);
  }
  // A copy: the callee may complete (and so remove) its own entry while it runs.
  call.Call();
}

void QV_SFWU_QueueFunc::Complete_Next() {
  std::lock_guard<std::mutex> lock(lock_obj);
  // Without a running entry the head has not run yet; dropping it would lose a call.
  if (!q_cur) return;
  q_cur = nullptr;
  if (!lt_QueueFunc.empty()) lt_QueueFunc.pop_front();
}

void QV_SFWU_QueueFunc::Clear() {
  std::lock_guard<std::mutex> lock(lock_obj);
  lt_QueueFunc.clear();
  q_cur = nullptr;
}
