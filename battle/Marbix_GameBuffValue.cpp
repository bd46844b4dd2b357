/*
 * Keeps integers and fixed-point numbers in two separate ordered dictionaries under the same kind
 * of key, so one key can hold a number in both. Reads give zero for an absent key without creating
 * it, and an add to an absent key starts it at the added value. A snapshot is a second object
 * holding copies of both dictionaries, which a rollback copies back.
 */
#include "battle/Marbix_GameBuffValue.h"

#include <string>

#include "syncframe/QV_SFW_Global.h"

int32_t Marbix_GameBuffValue::Get_State_Value_Int(MARBIX_TRIGGER_REG trg_find) const {
  const int32_t* v = dic_state_int.Find(trg_find);
  return v ? *v : 0;
}

QV_SFWU_Float_ByInt Marbix_GameBuffValue::Get_State_Value_Float(MARBIX_TRIGGER_REG trg_find) const {
  const QV_SFWU_Float_ByInt* v = dic_state_fb.Find(trg_find);
  return v ? *v : QV_SFWU_Float_ByInt();
}

void Marbix_GameBuffValue::Set_State_Value_Int(MARBIX_TRIGGER_REG trg_find, int32_t val) {
  dic_state_int.Set(trg_find, val);
}

void Marbix_GameBuffValue::Set_State_Value_Float(MARBIX_TRIGGER_REG trg_find, const QV_SFWU_FloatBase& val) {
  QV_SFWU_Float_ByInt v;
  v.SetVal_ByOther(val);
  dic_state_fb.Set(trg_find, v);
}

void Marbix_GameBuffValue::Add_State_Value_Int(MARBIX_TRIGGER_REG trg_find, int32_t val) {
  if (int32_t* v = dic_state_int.Find(trg_find)) *v = QV_SFWU_IntOps::Add32(*v, val);
  else dic_state_int.Set(trg_find, val);
}

void Marbix_GameBuffValue::Add_State_Value_Float(MARBIX_TRIGGER_REG trg_find, const QV_SFWU_FloatBase& val) {
  if (QV_SFWU_Float_ByInt* v = dic_state_fb.Find(trg_find)) *v = *v + val;
  else Set_State_Value_Float(trg_find, val);
}

// The entry is taken out rather than set to 0: getters return 0 either way, but OnDigest counts
// entries, so the two states digest differently.
void Marbix_GameBuffValue::Remove_Arg(MARBIX_TRIGGER_REG trg) {
  dic_state_fb.Remove(trg);
  dic_state_int.Remove(trg);
}

void Marbix_GameBuffValue::Clear() {
  dic_state_fb.Clear();
  dic_state_int.Clear();
}

void Marbix_GameBuffValue::Log() const {
  if (!QV_SFW_Global::LogInfo()) return;
  QV_SFW_Global::LogMsg(false, "buff ============>>>>>>");
  for (const auto& [k, v] : dic_state_fb) {
    const std::string val = v.ToString();
    QV_SFW_Global::LogMsg(false, "[" + std::string(SF_EnumName(k)) + ", " + val + "]:" + val);
  }
  for (const auto& [k, v] : dic_state_int) {
    const std::string val = std::to_string(v);
    QV_SFW_Global::LogMsg(false, "[" + std::string(SF_EnumName(k)) + ", " + val + "]:" + val);
  }
  QV_SFW_Global::LogMsg(false, "buff <<<<<<<<============");
}

// The snapshot object is made once and overwritten by later saves, so only the latest saved state
// can come back. It survives a rollback, which can thus be repeated.
void Marbix_GameBuffValue::Save_Snap() {
  if (!snap) snap = std::make_unique<Marbix_GameBuffValue>();
  snap->Copy_Snap(*this);
}

void Marbix_GameBuffValue::RollBack_Snap() {
  if (snap) Copy_Snap(*snap);
}

void Marbix_GameBuffValue::Copy_Snap(const Marbix_GameBuffValue& s) {
  if (&s == this) return;
  dic_state_fb = s.dic_state_fb;
  dic_state_int = s.dic_state_int;
}

void Marbix_GameBuffValue::OnDigest(QV_Digest& d) const {
  // Each count goes ahead of its entries, so the digest input shows where one dictionary ends and
  // the next begins.
  d.U64(dic_state_fb.Count());
  for (const auto& [k, v] : dic_state_fb) {
    d.I32(static_cast<int32_t>(k));
    d.I64(v.GetSrcVal());
  }
  d.U64(dic_state_int.Count());
  for (const auto& [k, v] : dic_state_int) {
    d.I32(static_cast<int32_t>(k));
    d.I32(v);
  }
}
