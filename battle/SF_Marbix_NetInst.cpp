/*
 * Hooks the networked game into the plain one: the factory makes the networked instance, which
 * allocates the logic frame that reports its ticks. Each override adds to its base version.
 */
#include "battle/SF_Marbix_NetInst.h"

#include "battle/SF_Marbix_HostLogin.h"
#include "syncframe/QV_SC_Ids.h"

void SF_MarbixLogicFrame_Net::OnFrameMoveTick_After(int32_t tick, int32_t ms) {
  // The base goes first, so the callback sees the tick with its closing work done.
  SF_MarbixLogicFrame::OnFrameMoveTick_After(tick, ms);
  if (dlg_OnTickEnd) dlg_OnTickEnd(par_inst, tick);
}

std::unique_ptr<QV_SF_LogicBase> QV_SFW_Inst_Marbix_Net::OnAlloc_QV_SF_LogicBase() {
  return std::make_unique<SF_MarbixLogicFrame_Net>();
}

void QV_SFW_Inst_Marbix_Net::OnEndTickPlay_RecvResult() {
  QV_SFW_Inst_Marbix::OnEndTickPlay_RecvResult();
  SF_Marbix_HostLogin* login = SF_Marbix_Host_Global::hostLogin;
  // A client runs this class too and stops here.
  if (!QV_SFW_Global::MAIN_HOST || !login || !qv_SN_Data_InstInit || !qv_SN_Data_Inst_Tick_End) return;
  login->Game_End(qv_SN_Data_InstInit->GamePlayGUID, qv_SN_Data_Inst_Tick_End->json_text);
}

std::unique_ptr<QV_SC_BaseObj> QV_SC_ClassFactory_Marbix_Net::OnNewInst(int32_t class_id) {
  if (class_id == QV_SC_CLASSID::QV_SFW_Inst) return std::make_unique<QV_SFW_Inst_Marbix_Net>();
  return QV_SC_ClassFactory_Marbix::OnNewInst(class_id);
}
