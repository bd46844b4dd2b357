#include "battle/SF_Marbix_NetInst.h"

#include "battle/SF_Ani_BossIntro.h"
#include "battle/SF_Area_SlotSet.h"
#include "battle/SF_Area_StageGround.h"
#include "battle/SF_MD_InGameStage.h"
#include "battle/SF_Marbix_Records.h"
#include "battle/SF_PlayerStage.h"
#include "battle/SF_WaveInfo.h"
#include "syncframe/QV_Digest.h"
#include "syncframe/QV_SC_Ids.h"
#include "syncframe/QV_SC_Pool_Inst.h"
#include "syncframe/QV_SFWU_RandomBase.h"

void SF_MarbixLogicFrame_Net::OnFrameMoveTick_After(int32_t tick, int32_t ms) {
  SF_MarbixLogicFrame::OnFrameMoveTick_After(tick, ms);
  if (dlg_OnTickEnd) dlg_OnTickEnd(par_inst, tick);
}

std::unique_ptr<QV_SF_LogicBase> QV_SFW_Inst_Marbix_Net::OnAlloc_QV_SF_LogicBase() {
  return std::make_unique<SF_MarbixLogicFrame_Net>();
}

std::unique_ptr<QV_SC_BaseObj> QV_SC_ClassFactory_Marbix_Net::OnNewInst(int32_t class_id) {
  if (class_id == QV_SC_CLASSID::QV_SFW_Inst) return std::make_unique<QV_SFW_Inst_Marbix_Net>();
  return QV_SC_ClassFactory_Marbix::OnNewInst(class_id);
}

uint64_t SF_Marbix_NetDigest(QV_SFW_Inst* inst) {
  if (!inst) return 0;
  auto* logic = dynamic_cast<SF_MarbixLogicFrame*>(inst->qv_SF_LogicBase.get());
  if (!logic) return inst->Digest();
  QV_Digest d;
  d.I32(inst->Tick);
  const QV_SFWU_RandomBase& r = *inst->qv_SFWU_RandomBase;
  d.I32(r.cur_idx);
  d.I32(r.lt_val.empty() ? 0 : r.lt_val[static_cast<size_t>(r.cur_idx) % r.lt_val.size()]);
  d.I32(inst->qV_SC_Pool_Inst->inc_id);
  for (const auto& [cid, table] : inst->qV_SC_Pool_Inst->dic_classid_objList) {
    d.I32(cid);
    d.U64(table.size());
    for (const auto& [id, o] : table) o->OnDigest(d);
  }
  logic->QV_SF_LogicBase::OnDigest(d);
  SF_BaseMarbix* order[] = {logic->waveInfo.get(),       logic->area_StageGround_1.get(), logic->area_StageGround_2.get(),
                            logic->area_SlotSet_1.get(), logic->area_SlotSet_2.get(),     logic->playerStage_1.get(),
                            logic->playerStage_2.get(),  logic->ani_BossIntro_1.get(),    logic->ani_BossIntro_2.get(),
                            logic->md_InGameStage.get()};
  for (SF_BaseMarbix* o : order)
    if (o) o->OnDigest(d);
  d.Bool(logic->Clear_Pending());
  d.I32(inst->elapseTimeMS_total);
  return d.Value();
}
