#pragma once
// Numbers keyed by buff-state key: an act's own shares, or an owner's resulting buff states
// (the plain sum of the shares of the acts indexed at each key on it).
#include <cstdint>
#include <memory>

#include "battle/MARBIX_Trigger_Enums.h"
#include "syncframe/QV_Digest.h"
#include "syncframe/QV_OrderedMap.h"
#include "syncframe/QV_SFWU_FloatBase.h"

class Marbix_GameBuffValue {
 public:
  QV_OrderedMap<MARBIX_TRIGGER_REG, QV_SFWU_Float_ByInt> dic_state_fb;
  QV_OrderedMap<MARBIX_TRIGGER_REG, int32_t> dic_state_int;

  Marbix_GameBuffValue() = default;
  Marbix_GameBuffValue(const Marbix_GameBuffValue&) = delete;
  Marbix_GameBuffValue& operator=(const Marbix_GameBuffValue&) = delete;

  int32_t Get_State_Value_Int(MARBIX_TRIGGER_REG trg_find) const;
  // 0 when the key has no number.
  QV_SFWU_Float_ByInt Get_State_Value_Float(MARBIX_TRIGGER_REG trg_find) const;
  void Set_State_Value_Int(MARBIX_TRIGGER_REG trg_find, int32_t val);
  void Set_State_Value_Float(MARBIX_TRIGGER_REG trg_find, const QV_SFWU_FloatBase& val);
  void Add_State_Value_Int(MARBIX_TRIGGER_REG trg_find, int32_t val);
  void Add_State_Value_Float(MARBIX_TRIGGER_REG trg_find, const QV_SFWU_FloatBase& val);
  void Remove_Arg(MARBIX_TRIGGER_REG trg);
  void Clear();
  void Log() const;

  // The snapshot keeps both dictionaries (layout included), so a rollback restores the states.
  void Save_Snap();
  void RollBack_Snap();
  void Copy_Snap(const Marbix_GameBuffValue& s);
  void OnDigest(QV_Digest& d) const;

 private:
  std::unique_ptr<Marbix_GameBuffValue> snap;
};
