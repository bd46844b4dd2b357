#pragma once
// The networked game's instance: the game instance whose logic frame reports the end of every
// tick it steps (played or replayed), so that the host and the clients can keep per-tick state
// digests (QV_SFW_Inst::Digest in its Shared scope, the form participants compare), and whose end
// on the host reaches the host's login with the tick-end record; and the class factory that makes
// it in place of the plain instance.
#include <cstdint>
#include <functional>
#include <memory>

#include "battle/QV_SFW_Global_Marbix.h"
#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/SF_MarbixLogicFrame.h"

class SF_MarbixLogicFrame_Net : public SF_MarbixLogicFrame {
 public:
  // Called at the end of each stepped tick, on the thread that steps it.
  static inline std::function<void(QV_SFW_Inst* inst, int32_t tick)> dlg_OnTickEnd;

  void OnFrameMoveTick_After(int32_t tick, int32_t ms) override;
};

class QV_SFW_Inst_Marbix_Net : public QV_SFW_Inst_Marbix {
 public:
  std::unique_ptr<QV_SF_LogicBase> OnAlloc_QV_SF_LogicBase() override;
  // On the host, once the tick-end record went out, the host's login learns the game's end.
  void OnEndTickPlay_RecvResult() override;
};

class QV_SC_ClassFactory_Marbix_Net : public QV_SC_ClassFactory_Marbix {
 public:
  std::unique_ptr<QV_SC_BaseObj> OnNewInst(int32_t class_id) override;
};
