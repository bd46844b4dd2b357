/*
 * Holds the state that trigger acts share, and turns script rows into typed arguments. An act
 * keeps a set of trigger ids and named target lists; OnStart empties them for a new life, and the
 * digest hashes them. A row takes its texts from its record in Align_Arg and then builds at most
 * one typed list, chosen by the row's name, which the indexed getters read. Target lookups prefer
 * the lists held by the act and fall back to the trigger manager.
 */
#include "battle/QV_TagTrigger_ActBase.h"

#include "battle/Marbix_SkillData.h"
#include "battle/Marbix_TriggerMng.h"
#include "battle/QV_TagTrigger_Act_Marbix.h"
#include "battle/QV_TagTrigger_Owner.h"
#include "syncframe/QV_Digest.h"
#include "syncframe/QV_SFW_Global.h"

// ---- QV_TagTrigger_ActBase

void QV_TagTrigger_ActBase::OnStart() {
  owner = nullptr;
  reg_name.clear();
  other_trigger = 0;
  dic_target_cur.clear();
  hs_Trigger.Clear();
}

void QV_TagTrigger_ActBase::Copy_Snap(QV_SC_BaseObj* t) {
  QV_SC_BaseObj::Copy_Snap(t);
  auto* o = static_cast<QV_TagTrigger_ActBase*>(t);
  // hs_Trigger and other_trigger are not copied here; QV_TagTrigger_Act_Marbix copies both in its
  // own Copy_Snap. The target lists are copied as pointers, not as owners.
  owner = o->owner;
  reg_name = o->reg_name;
  dic_target_cur = o->dic_target_cur;
}

void QV_TagTrigger_ActBase::OnDigest(QV_Digest& d) {
  QV_SC_BaseObj::OnDigest(d);
  d.Bool(owner != nullptr);
  if (owner) owner->OnDigest_Ref(d);
  d.Str(reg_name);
  d.I32(other_trigger);
  // Each count is hashed before its items, so {1},{2,3} and {1,2},{3} give different streams. A
  // change in the order of these calls changes the digest.
  d.U64(hs_Trigger.Count());
  for (int32_t t : hs_Trigger) d.I32(t);
  d.U64(dic_target_cur.size());
  for (const auto& [name, lt] : dic_target_cur) {
    d.Str(name);
    d.U64(lt.size());
    for (QV_TagTrigger_Owner* o : lt) {
      // A null owner leaves a mark, so the list keeps its length and positions in the digest.
      if (o) o->OnDigest_Ref(d);
      else d.I32(-1);
    }
  }
}

bool QV_TagTrigger_ActBase::Get_Trigger_One(int32_t& trg) const {
  // On an empty set trg is left as the caller had it; otherwise it gets the first id in the set's
  // order.
  if (hs_Trigger.Empty()) return false;
  trg = *hs_Trigger.begin();
  return true;
}

const std::vector<QV_TagTrigger_Owner*>* QV_TagTrigger_ActBase::Find_Target(const std::string& str) const {
  auto it = dic_target_cur.find(str);
  // Points into the map: adding other names leaves it valid, but Clear_Target, OnStart or a
  // snapshot copy ends it.
  return it == dic_target_cur.end() ? nullptr : &it->second;
}

// ---- script rows

std::string QV_TagTrigger_Util_ScriptRow::Get_Arg(int32_t idx) const {
  // A column the row does not have reads as empty text, so callers need not check the length.
  if (idx < 0 || static_cast<size_t>(idx) >= lt_arg.size()) return {};
  return lt_arg[static_cast<size_t>(idx)];
}

bool QV_TagTrigger_Util_ScriptRow_Marbix::TryParseInt32(const std::string& s, int32_t& out) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  if (b == e) return false;
  bool neg = false;
  if (s[b] == '+' || s[b] == '-') {
    neg = s[b] == '-';
    ++b;
  }
  if (b == e) return false;
  int64_t v = 0;
  for (size_t i = b; i < e; ++i) {
    // One foreign character rejects the whole text, and out keeps its old value.
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    // Checked after each digit, so the 64-bit value cannot overflow on long input. The bound lets
    // 2147483648 through because "-2147483648" needs it; without the minus sign the range test
    // below rejects it.
    if (v > static_cast<int64_t>(INT32_MAX) + 1) return false;
  }
  if (neg) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

std::string QV_TagTrigger_Util_ScriptRow_Marbix::Arg_Name() const {
  return csv_Skill_Arg ? csv_Skill_Arg->arg_name : std::string();
}

void QV_TagTrigger_Util_ScriptRow_Marbix::Align_Arg() {
  // A row without a record keeps the lt_arg it has, and that is converted.
  if (csv_Skill_Arg) lt_arg = csv_Skill_Arg->GetArg();
  Convert_Arg();
}

void QV_TagTrigger_Util_ScriptRow_Marbix::Convert_Arg() {
  lt_arg_int.reset();
  lt_arg_float.reset();
  const std::string name = Arg_Name();
  // Names are matched by substring and the first matching branch wins, so "arg_duration_other" is
  // a time and "arg_per_scale_hp" a fraction. A name that fits no branch gets no typed list.
  auto has = [&](const char* w) { return name.find(w) != std::string::npos; };
  if (has("arg_num") || has("arg_count")) {
    lt_arg_int = std::make_unique<std::vector<int32_t>>();
    for (const std::string& a : lt_arg) {
      int32_t v;
      // Unreadable texts are skipped, so later values move up: "5", "x", "7" gives 5 and 7.
      if (TryParseInt32(a, v)) lt_arg_int->push_back(v);
    }
  } else if (has("arg_time") || has("arg_duration")) {
    lt_arg_int = std::make_unique<std::vector<int32_t>>();
    for (const std::string& a : lt_arg) {
      int32_t v;
      // Whole seconds to milliseconds, in 32 bits.
      if (TryParseInt32(a, v)) lt_arg_int->push_back(QV_SFWU_IntOps::Mul32(v, 1000));
    }
  } else if (has("arg_per")) {
    lt_arg_float = std::make_unique<std::vector<QV_SFWU_Float_ByInt>>();
    for (const std::string& a : lt_arg) {
      QV_SFWU_Float_ByInt f;
      if (!f.Parse(a)) continue;
      // Tables hold percent: "25" becomes 0.25.
      f.Div(100);
      lt_arg_float->push_back(f);
    }
  }
}

bool QV_TagTrigger_Util_ScriptRow_Marbix::IsTrigger() {
  if (Arg_Name() != "trigger") return false;
  MARBIX_TRIGGER_REG t;
  // The row counts as a trigger row even when the name is unknown; event_trigger then keeps its
  // value, None on a new row.
  if (SF_TryParseEnum(Get_Arg(0), t)) event_trigger = t;
  return true;
}

bool QV_TagTrigger_Util_ScriptRow_Marbix::IsTarget() {
  if (Arg_Name() != "target") return false;
  target = Get_Arg(0);
  return true;
}

bool QV_TagTrigger_Util_ScriptRow_Marbix::IsFunc() {
  if (Arg_Name() != "func") return false;
  func_name = Get_Arg(0);
  return true;
}

int32_t QV_TagTrigger_Util_ScriptRow_Marbix::Get_ArgInt(int32_t idx) const {
  if (!lt_arg_int || idx < 0 || static_cast<size_t>(idx) >= lt_arg_int->size()) {
    QV_SFW_Global::LogMsg(false, "warning Get_ArgInt " + Arg_Name() + " : " + std::to_string(idx));
    return 0;
  }
  return (*lt_arg_int)[static_cast<size_t>(idx)];
}

QV_SFWU_Float_ByInt QV_TagTrigger_Util_ScriptRow_Marbix::Get_ArgFloat(int32_t idx) const {
  if (!lt_arg_float || idx < 0 || static_cast<size_t>(idx) >= lt_arg_float->size()) {
    QV_SFW_Global::LogMsg(false, "warning Get_ArgFloat " + Arg_Name() + " : " + std::to_string(idx));
    return QV_SFWU_Float_ByInt();
  }
  return (*lt_arg_float)[static_cast<size_t>(idx)];
}

std::vector<QV_TagTrigger_Owner*> QV_TagTrigger_Util_ScriptRow_Marbix::Get_Targets(QV_TagTrigger_Act_Marbix* act) const {
  if (act) {
    // A list that is present but empty is also an answer, and the manager is not asked.
    if (const auto* lt = static_cast<QV_TagTrigger_ActBase*>(act)->Find_Target(target)) return *lt;
  }
  return Marbix_TriggerMng::Get_Targets(act, this, nullptr);
}

std::vector<QV_TagTrigger_Owner*> QV_TagTrigger_Util_ScriptRow_Marbix::Get_Targets_Arg(
    QV_TagTrigger_Act_Marbix* act) const {
  // Skips the lists held by the act, so the row itself is resolved each time.
  return Marbix_TriggerMng::Get_Targets(act, this, nullptr);
}
