/*
 * Gives battle objects and tag acts their links before use; OnInit must run first, with the
 * instance's logic already made, or the logic link stays null. Objects of other kinds are left
 * alone.
 */
#include "battle/SF_BaseMarbix.h"

#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/QV_TagTrigger_Act_Marbix.h"
#include "battle/SF_MarbixLogicFrame.h"

void QV_SC_Pool_Inst_Marbix::OnInit(QV_SFW_Inst* inst) {
  inst_Marbix = dynamic_cast<QV_SFW_Inst_Marbix*>(inst);
  logic = inst ? dynamic_cast<SF_MarbixLogicFrame*>(inst->qv_SF_LogicBase.get()) : nullptr;
}

void QV_SC_Pool_Inst_Marbix::OnPreInst(QV_SC_BaseObj* obj) {
  if (auto* b = dynamic_cast<SF_BaseMarbix*>(obj)) {
    b->inst_Marbix = inst_Marbix;
    b->logic = logic;
  } else if (auto* a = dynamic_cast<QV_TagTrigger_Act_Marbix*>(obj)) {
    a->logic = logic;
  }
}
