#pragma once
// The game's trigger owners: the generic owner plus the battle object's logic frame and player,
// the buff-state store recomputed from the acts indexed at each key, the level index of level-
// dependent arguments, the per-tick advance of the acts' timers, and the running of a named skill
// function. The orb and enemy owners point back to their unit.
//
// Only what the battle rules need is here yet; running skill functions and effect objects come
// with the skill acts.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/Marbix_GameBuffValue.h"
#include "battle/QV_TagTrigger_Owner.h"

class SF_MarbixLogicFrame;
class SF_PlayerStage;
class SF_Unit_Enemy;
class SF_Unit_Guard;
class QV_TagTrigger_Act_Marbix;
class QV_TagTrigger_Util_ScriptRow_Marbix;

class QV_TagTrigger_Owner_Marbix : public QV_TagTrigger_Owner {
 public:
  using DlgFunc_Update_Act_Marbix = std::function<void(MARBIX_TRIGGER_REG trg)>;

  SF_MarbixLogicFrame* logic = nullptr;
  SF_PlayerStage* player = nullptr;
  std::unique_ptr<Marbix_GameBuffValue> buff_value = std::make_unique<Marbix_GameBuffValue>();
  DlgFunc_Update_Act_Marbix func_Update_Act;
  int32_t arg_level_idx = -1;
  int32_t loop_add_eff_obj = 0;

  QV_TagTrigger_Owner_Marbix() { activeInst = true; }

  QV_SNAP_CLASS(QV_TagTrigger_Owner_Marbix)
  bool Save_Snap() override;
  bool RollBack_Snap() override;
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnRemove_All() override;
  void OnReg_Act(Act* act, bool other) override;
  void OnRemove_Act(Act* act) override;
  void On_removeTrigger_Act(int32_t trg) override;
  virtual void Update_StateValue(MARBIX_TRIGGER_REG trg);
  void Clear_NewLife() override;

  void OnDigest(QV_Digest& d) override;
  void OnDigest_Ref(QV_Digest& d) const override;

  // The acts' timers, then the end timers of placements here.
  void Update(int32_t ms);
  void ExecFunc(const QV_TagTrigger_Util_ScriptRow_Marbix* row_func, const QV_CallArgs& params_arg,
                MARBIX_TRIGGER_REG trg);
  static std::vector<QV_TagTrigger_Owner*> Reg_Act_Other_List(MARBIX_TRIGGER_REG trg_other,
                                                              QV_TagTrigger_Owner_Marbix* owner_Marbix,
                                                              const std::vector<QV_TagTrigger_Owner*>& lt,
                                                              QV_TagTrigger_Act_Marbix* act, int32_t end_timer,
                                                              const QV_SFWU_FloatBase* arg_per_func);
  static QV_TagTrigger_Act_Marbix* Get_FuncArg(const QV_CallArgs& param_arg);
  static Marbix_DicArg* Get_FuncArg_dic_arg(const QV_CallArgs& param_arg);

 private:
  std::vector<std::pair<Act*, int32_t>> update_buf_;  // reused by Update (a nested one takes a fresh one)
};

class QV_TagTrigger_Owner_Marbix_Orb : public QV_TagTrigger_Owner_Marbix {
 public:
  SF_Unit_Guard* par_sf_orb = nullptr;
  QV_SNAP_CLASS(QV_TagTrigger_Owner_Marbix_Orb)
  bool OnReg_Able() const override;
  void OnDigest_Ref(QV_Digest& d) const override;
};

class QV_TagTrigger_Owner_Marbix_Enemy : public QV_TagTrigger_Owner_Marbix {
 public:
  SF_Unit_Enemy* enemy = nullptr;
  QV_SNAP_CLASS(QV_TagTrigger_Owner_Marbix_Enemy)
  bool OnReg_Able() const override;
  void OnDigest_Ref(QV_Digest& d) const override;
};

class QV_TagTrigger_Owner_Marbix_Area : public QV_TagTrigger_Owner_Marbix {
 public:
  QV_SNAP_CLASS(QV_TagTrigger_Owner_Marbix_Area)
};

class QV_TagTrigger_Owner_Marbix_Dragon : public QV_TagTrigger_Owner_Marbix {
 public:
  QV_SNAP_CLASS(QV_TagTrigger_Owner_Marbix_Dragon)
};
