#include "battle/Marbix_TriggerMng.h"

#include "battle/QV_SFW_Global_Marbix.h"
#include "syncframe/QV_SFW_Global.h"

void _MARBIX_TRIGGER_NOTICE::Add_Inst(QV_TagTrigger_Owner* owner, MARBIX_TRIGGER_REG trg, int32_t val_i,
                                      std::optional<QV_SFWU_Float_ByInt> val_fb) {
  if (!lt_MARBIX_TRIGGER_NOTICE_Inst) lt_MARBIX_TRIGGER_NOTICE_Inst = std::make_unique<std::vector<_MARBIX_TRIGGER_NOTICE_Inst>>();
  lt_MARBIX_TRIGGER_NOTICE_Inst->push_back(_MARBIX_TRIGGER_NOTICE_Inst{owner, trg, val_i, std::move(val_fb)});
}

Marbix_DicArg& Marbix_TriggerMng::Exec_Arg_SetObj(MARBIX_EVENT_ARG evt, QV_Object* obj, Marbix_DicArg& dic) {
  dic.dic[static_cast<int32_t>(evt)] = obj;
  return dic;
}

QV_Object* Marbix_TriggerMng::Exec_Arg_GetObj(MARBIX_EVENT_ARG evt, const Marbix_DicArg* dic) {
  if (!dic) return nullptr;
  auto it = dic->dic.find(static_cast<int32_t>(evt));
  if (it == dic->dic.end()) return nullptr;
  QV_Object* const* p = std::get_if<QV_Object*>(&it->second);
  return p ? *p : nullptr;
}

int32_t Marbix_TriggerMng::Exec_Arg_GetObj_Int(MARBIX_EVENT_ARG evt, const Marbix_DicArg* dic) {
  if (!dic) return 0;
  auto it = dic->dic.find(static_cast<int32_t>(evt));
  if (it == dic->dic.end()) return 0;
  const int32_t* p = std::get_if<int32_t>(&it->second);
  return p ? *p : 0;
}

QV_SFWU_Float_ByInt Marbix_TriggerMng::Exec_Arg_GetObj_Float(MARBIX_EVENT_ARG evt, const Marbix_DicArg* dic) {
  if (!dic) return {};
  auto it = dic->dic.find(static_cast<int32_t>(evt));
  if (it == dic->dic.end()) return {};
  const QV_SFWU_Float_ByInt* p = std::get_if<QV_SFWU_Float_ByInt>(&it->second);
  return p ? *p : QV_SFWU_Float_ByInt();
}

void Marbix_TriggerMng::Exec_Arg_SetInt(MARBIX_EVENT_ARG evt, int32_t val, Marbix_DicArg& dic) {
  dic.dic[static_cast<int32_t>(evt)] = val;
}

void Marbix_TriggerMng::Exec_Arg_AddInt(MARBIX_EVENT_ARG evt, int32_t val, Marbix_DicArg& dic) {
  const int32_t cur = Exec_Arg_GetObj_Int(evt, &dic);
  const bool present = dic.dic.count(static_cast<int32_t>(evt)) != 0;
  dic.dic[static_cast<int32_t>(evt)] = present ? QV_SFWU_IntOps::Add32(cur, val) : val;
}

void Marbix_TriggerMng::Exec_Arg_SetFloat(MARBIX_EVENT_ARG evt, const QV_SFWU_FloatBase& val, Marbix_DicArg& dic) {
  QV_SFWU_Float_ByInt v;
  v.SetVal_ByOther(val);
  dic.dic[static_cast<int32_t>(evt)] = v;
}

void Marbix_TriggerMng::Exec_Arg_AddFloat(MARBIX_EVENT_ARG evt, const QV_SFWU_FloatBase& val, Marbix_DicArg& dic) {
  auto it = dic.dic.find(static_cast<int32_t>(evt));
  if (it == dic.dic.end()) {
    Exec_Arg_SetFloat(evt, val, dic);
    return;
  }
  QV_SFWU_Float_ByInt cur = Exec_Arg_GetObj_Float(evt, &dic);
  it->second = cur + val;
}

int32_t Marbix_TriggerMng::Get_RadiusSq(const QV_SFWU_FloatBase& f_per) {
  const int32_t r = QV_SFW_Global_Marbix::width_Map * f_per;
  return QV_SFWU_IntOps::Mul32(r, r);
}

std::vector<QV_TagTrigger_Owner*> Marbix_TriggerMng::Get_Targets(QV_TagTrigger_Act_Marbix* act,
                                                                 const QV_TagTrigger_Util_ScriptRow_Marbix* sr,
                                                                 const Marbix_DicArg* dic_arg) {
  (void)act, (void)sr, (void)dic_arg;
  return {};
}

void Marbix_TriggerMng::Call_Notice_Normal(_MARBIX_TRIGGER_NOTICE* notice) {
  if (!notice || !dlg_Notice_Trigger_Normal) return;
  dlg_Notice_Trigger_Normal(*notice);
}

void Marbix_TriggerMng::Call_Notice_Normal_Simple(QV_TagTrigger_Act_Marbix* act, QV_TagTrigger_Owner* owner,
                                                  MARBIX_TRIGGER_REG trg, int32_t val_i,
                                                  std::optional<QV_SFWU_Float_ByInt> val_fb) {
  if (QV_SFW_Global::MAIN_HOST) return;
  _MARBIX_TRIGGER_NOTICE n;
  n.act = act;
  n.Add_Inst(owner, trg, val_i, std::move(val_fb));
  Call_Notice_Normal(&n);
}
