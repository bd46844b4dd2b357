/*
 * Records actions per fixed-step tick, replays them, and converts the record to and from bytes; it
 * also runs function timers on the same step. Add_ActionObj files an action under the current
 * tick, and FixedUpdate_Late plays that tick and then advances the counter, so recording and
 * replay share one path. The static methods work on the shared record g and do nothing useful
 * until it exists. Loading goes through the record's _OnAlloc_Obj, so the concrete record must be
 * in g before Deserialize is called.
 */
#include "toolkit/QV_FixedTimeLine.h"

#include <string>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"

std::unique_ptr<QV_FixedTimeLineRecord> QV_FixedTimeLineRecord::g;

// ---- tick entry

void QV_FixedTimeLineRecord_Tick::Add_ActionObj(std::unique_ptr<QV_FixedTimeLineRecord_Obj> obj) {
  if (obj) lt_QV_FixedTimeLineRecord_Obj.push_back(std::move(obj));
}

void QV_FixedTimeLineRecord_Tick::ActionPlay() {
  // Indexing with a fresh size each time matters: an action may add another to the tick being
  // played, which can reallocate the vector, and the added one then plays in this same pass.
  for (size_t i = 0; i < lt_QV_FixedTimeLineRecord_Obj.size(); ++i) lt_QV_FixedTimeLineRecord_Obj[i]->OnActionPlay();
}

namespace {
void WriteObj(QV_BinWriter& bw, const QV_FixedTimeLineRecord_Obj* o) {
  // Type -1 marks an absent object and has no payload after it.
  bw.WriteInt32(o ? o->ClassType() : -1);
  if (o) o->OnSerialize(bw);
}

// An object of the class type read just before, made by the record; none for -1. False when the
// type is unknown to the record or its bytes run short.
bool ReadObj(QV_BinReader& br, QV_FixedTimeLineRecord& rec, int32_t type,
             std::unique_ptr<QV_FixedTimeLineRecord_Obj>& out) {
  out.reset();
  if (type < 0) return type == -1;
  out = rec._OnAlloc_Obj(type);
  if (!out) {
    QV_Log::Error("Error! : QV_FixedTimeLineRecord : unknown class type : " + std::to_string(type));
    return false;
  }
  out->OnDeserialize(br);
  return !br.Failed();
}
}  // namespace

void QV_FixedTimeLineRecord_Tick::OnSerialize(QV_BinWriter& bw) const {
  bw.WriteInt32(cur_tick_frame);
  bw.WriteSingle(cur_TotalDeltaTime);
  bw.WriteInt32(static_cast<int32_t>(lt_QV_FixedTimeLineRecord_Obj.size()));
  for (const auto& o : lt_QV_FixedTimeLineRecord_Obj) WriteObj(bw, o.get());
}

bool QV_FixedTimeLineRecord_Tick::OnDeserialize(QV_BinReader& br, QV_FixedTimeLineRecord& rec) {
  lt_QV_FixedTimeLineRecord_Obj.clear();
  cur_tick_frame = br.ReadInt32();
  cur_TotalDeltaTime = br.ReadSingle();
  // The count is bounded by the bytes left before looping: 3 objects need at least 12 bytes, so
  // with 10 left the tick is refused.
  const int32_t m = br.ReadInt32();
  // Each object takes at least its 4-byte class type.
  if (br.Failed() || m < 0 || m > QV_FixedTimeLineRecord::kMaxObjsPerTick ||
      static_cast<size_t>(m) * 4 > br.Remaining())
    return false;
  for (int32_t i = 0; i < m; ++i) {
    const int32_t type = br.ReadInt32();
    std::unique_ptr<QV_FixedTimeLineRecord_Obj> o;
    // An absent object is refused here, though it is allowed for obj_start and obj_end, because
    // ActionPlay and OnWriteText dereference each entry without a null test.
    if (br.Failed() || type < 0 || !ReadObj(br, rec, type, o)) return false;
    lt_QV_FixedTimeLineRecord_Obj.push_back(std::move(o));
  }
  return true;
}

void QV_FixedTimeLineRecord_Tick::OnWriteText(std::ostream& tw) const {
  for (const auto& o : lt_QV_FixedTimeLineRecord_Obj) o->OnWriteText(tw);
}

// ---- record

void QV_FixedTimeLineRecord::Alloc_Default() {
  if (!g) g = std::make_unique<QV_FixedTimeLineRecord>();
}

// Rewinds the counters and forgets registered objects but keeps the recorded ticks, so they play
// again from tick 0.
void QV_FixedTimeLineRecord::Start() {
  if (!g) return;
  g->cur_InstID = 0;
  g->dic_InstID_Obj.clear();
  g->cur_tick_frame = 0;
  g->cur_tick_time = 0;
}

int QV_FixedTimeLineRecord::RegInstObj(QV_Object* obj) {
  if (!g) return -1;
  // Ids count up from 0 after each Start, so an id stored in an action finds its counterpart in a
  // replay only if objects register in the same order. The -1 returned without a record never
  // matches an entry.
  const int id = g->cur_InstID++;
  g->dic_InstID_Obj[id] = QV_KeptArg(obj);
  return id;
}

QV_Object* QV_FixedTimeLineRecord::GetInstObj(int id) {
  if (!g) return nullptr;
  auto it = g->dic_InstID_Obj.find(id);
  if (it == g->dic_InstID_Obj.end()) return nullptr;
  const QV_CallArg a = it->second.Get();
  auto* p = std::get_if<QV_Object*>(&a);
  return p ? *p : nullptr;
}

QV_FixedTimeLineRecord_Tick* QV_FixedTimeLineRecord::FindNew_FrameTick(int tick, bool newInst) {
  auto it = slt_frame_tick.find(tick);
  if (it != slt_frame_tick.end()) return &it->second;
  if (!newInst) return nullptr;
  // Map entries do not move when others are inserted, so the returned pointer stays valid until
  // the entry is erased or the map is replaced.
  QV_FixedTimeLineRecord_Tick& t = slt_frame_tick[tick];
  t.cur_tick_frame = tick;
  t.cur_TotalDeltaTime = cur_tick_time;
  return &t;
}

void QV_FixedTimeLineRecord::Add_ActionObj(std::unique_ptr<QV_FixedTimeLineRecord_Obj> s) {
  if (!g || !s) return;
  g->FindNew_FrameTick(g->cur_tick_frame, true)->Add_ActionObj(std::move(s));
}

void QV_FixedTimeLineRecord::FixedUpdate_Late() {
  if (!g) return;
  // Plays before the counter moves, so actions play in the tick they were added in. Passing false
  // keeps idle ticks from creating empty entries.
  if (QV_FixedTimeLineRecord_Tick* t = g->FindNew_FrameTick(g->cur_tick_frame, false)) t->ActionPlay();
  g->cur_tick_frame += 1;
  // Computed from the tick number rather than summed, so rounding errors do not build up over a
  // long recording.
  g->cur_tick_time = static_cast<float>(QV_Time::FixedDeltaTime()) * static_cast<float>(g->cur_tick_frame);
}

std::unique_ptr<QV_FixedTimeLineRecord_Obj> QV_FixedTimeLineRecord::OnAlloc_Obj(int class_type) {
  return g ? g->_OnAlloc_Obj(class_type) : nullptr;
}

std::vector<uint8_t> QV_FixedTimeLineRecord::Serialize(const QV_FixedTimeLineRecord& x) {
  QV_BinWriter bw;
  x.OnSerialize(bw);
  return bw.Take();
}

QV_FixedTimeLineRecord* QV_FixedTimeLineRecord::Deserialize(const std::vector<uint8_t>& data) {
  // A plain record made here cannot make any action object, so it can load only data that contains
  // none. The returned pointer is still owned by g.
  Alloc_Default();
  QV_BinReader br(data);
  if (!g->OnDeserialize(br)) {
    QV_Log::Error("Error! : QV_FixedTimeLineRecord : Deserialize : malformed record");
    return nullptr;
  }
  return g.get();
}

// Layout: start object, end object, tick count, then key and tick for each entry in ascending key
// order. OnDeserialize must read in the same order.
void QV_FixedTimeLineRecord::OnSerialize(QV_BinWriter& bw) const {
  WriteObj(bw, obj_start.get());
  WriteObj(bw, obj_end.get());
  bw.WriteInt32(static_cast<int32_t>(slt_frame_tick.size()));
  for (const auto& [key, t] : slt_frame_tick) {
    bw.WriteInt32(key);
    t.OnSerialize(bw);
  }
}

bool QV_FixedTimeLineRecord::OnDeserialize(QV_BinReader& br) {
  // Read everything aside first: a malformed record changes nothing.
  std::unique_ptr<QV_FixedTimeLineRecord_Obj> s, e;
  const int32_t ts = br.ReadInt32();
  if (br.Failed() || !ReadObj(br, *this, ts, s)) return false;
  const int32_t te = br.ReadInt32();
  if (br.Failed() || !ReadObj(br, *this, te, e)) return false;
  const int32_t n = br.ReadInt32();
  // Each entry takes at least 16 bytes (key, tick, time, count).
  if (br.Failed() || n < 0 || n > kMaxTicks || static_cast<size_t>(n) * 16 > br.Remaining()) return false;
  std::map<int, QV_FixedTimeLineRecord_Tick> ticks;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t key = br.ReadInt32();
    QV_FixedTimeLineRecord_Tick t;
    // A repeated key refuses the whole record.
    if (br.Failed() || !t.OnDeserialize(br, *this) || ticks.count(key)) return false;
    ticks.emplace(key, std::move(t));
  }
  // Leftover bytes also count as malformed, so the data must hold exactly one record.
  if (br.Remaining() != 0) return false;
  // An absent start or end object in the data leaves the one already held in place.
  if (s) obj_start = std::move(s);
  if (e) obj_end = std::move(e);
  slt_frame_tick = std::move(ticks);
  // A loaded record is replayed from its start.
  cur_tick_frame = 0;
  cur_tick_time = 0;
  cur_InstID = 0;
  dic_InstID_Obj.clear();
  return true;
}

void QV_FixedTimeLineRecord::OnWriteText(std::ostream& tw) const {
  for (const auto& [key, t] : slt_frame_tick) {
    (void)key;
    t.OnWriteText(tw);
  }
}

// ---- fixed-step timers

bool QV_FixedUpdate_Timer::_Func_Timer::Start() {
  cur_wait_first = 0;
  cur_repeat_time = 0;
  // Without an initial wait the function runs inside Add_Func_Timer itself, and a timer that
  // doesn't loop is then finished without ever being listed.
  if (wait_first <= 0) return Call();
  return true;
}

// Calls at most once per step. With dt 0.25, wait_first 0.5 and repeat_time 1, calls come on steps
// 2, 6, 10 and so on. Time beyond the repeat limit is dropped, so repeat_time 0.3 at that dt means
// every second step.
bool QV_FixedUpdate_Timer::_Func_Timer::Step(float dt) {
  if (wait_first > cur_wait_first) {
    cur_wait_first += dt;
    if (cur_wait_first >= wait_first) return Call();
    return true;
  }
  cur_repeat_time += dt;
  if (cur_repeat_time >= repeat_time) {
    cur_repeat_time = 0;
    return Call();
  }
  return true;
}

std::shared_ptr<QV_FixedUpdate_Timer::_Func_Timer> QV_FixedUpdate_Timer::Add_Func_Timer(
    Func func, bool loop, float wait_first, float repeat_time, QV_CallArg arg) {
  auto t = std::make_shared<_Func_Timer>();
  t->func = std::move(func);
  t->loop = loop;
  t->wait_first = wait_first;
  t->repeat_time = repeat_time;
  t->arg = std::move(arg);
  if (t->Start()) hs_Func_Timer.push_back(t);
  return t;
}

void QV_FixedUpdate_Timer::Reg_TimeLineObj() { timeLine_InstID = QV_FixedTimeLineRecord::RegInstObj(this); }

QV_FixedUpdate_Timer* QV_FixedUpdate_Timer::GetObj_ByInstID(int id) {
  // Null when the id is unknown, the object is gone, or it is of another type.
  return dynamic_cast<QV_FixedUpdate_Timer*>(QV_FixedTimeLineRecord::GetInstObj(id));
}

void QV_FixedUpdate_Timer::FixedUpdate() {
  const float dt = static_cast<float>(QV_Time::FixedDeltaTime());
  // A timer's function may add or clear timers: the pass runs over the timers it began with.
  const auto pass = hs_Func_Timer;
  std::vector<std::shared_ptr<_Func_Timer>> done;
  for (const auto& t : pass)
    if (!t->Step(dt)) done.push_back(t);
  // Removes from the live list instead of writing the pass back, so timers added by a callback
  // survive and those cleared by one stay cleared.
  for (const auto& t : done) std::erase(hs_Func_Timer, t);
}
