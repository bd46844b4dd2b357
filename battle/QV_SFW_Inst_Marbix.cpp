/*
 * Binds one tick-world battle to the game. The allocation hooks supply the game's logic, pool and
 * record classes, and OnAlloc then caches typed pointers to the objects the base class holds.
 * Result values go into JSON in the result record, either in a player's object chosen by host
 * number or in a named section at the root. Writes made without a result record are dropped
 * silently.
 */
#include "battle/QV_SFW_Inst_Marbix.h"

#include "battle/SF_BaseMarbix.h"
#include "battle/SF_MD_InGameStage.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_Marbix_Records.h"
#include "battle/SF_PlayerStage.h"
#include "syncframe/QV_SFW_Global.h"

using json = nlohmann::json;

void QV_SFW_Inst_Marbix::OnAlloc() {
  QV_SFW_Inst::OnAlloc();
  // Taken after the base call, since the base holds these objects. The typed pointers own nothing
  // and are null when the object is of another class.
  logic = dynamic_cast<SF_MarbixLogicFrame*>(qv_SF_LogicBase.get());
  if (qv_SF_LogicBase) qv_SF_LogicBase->par_inst = this;
  instResult_Marbix = dynamic_cast<QV_SN_Data_InstResult_Marbix*>(qv_SN_Data_InstResult.get());
}

void QV_SFW_Inst_Marbix::OnStart() {
  QV_SFW_Inst::OnStart();
  game_inst_id = "";
}

std::unique_ptr<QV_SC_Pool_Inst> QV_SFW_Inst_Marbix::OnAlloc_QV_SC_Pool_Inst() {
  return std::make_unique<QV_SC_Pool_Inst_Marbix>();
}
std::unique_ptr<QV_SF_LogicBase> QV_SFW_Inst_Marbix::OnAlloc_QV_SF_LogicBase() {
  return std::make_unique<SF_MarbixLogicFrame>();
}
std::unique_ptr<QV_SN_Data_InstInit> QV_SFW_Inst_Marbix::OnAlloc_QV_SN_Data_InstInit() {
  return std::make_unique<QV_SN_Data_InstInit_Marbix>();
}
std::unique_ptr<QV_SN_Data_InstResult> QV_SFW_Inst_Marbix::OnAlloc_QV_SN_Data_InstResult() {
  return std::make_unique<QV_SN_Data_InstResult_Marbix>();
}

void QV_SFW_Inst_Marbix::OnRecv_QV_SN_Data_InstInit() {
  // Known before the binding and the load run, which read the game mode.
  instInit_Marbix = dynamic_cast<QV_SN_Data_InstInit_Marbix*>(qv_SN_Data_InstInit.get());
  QV_SFW_Inst::OnRecv_QV_SN_Data_InstInit();
  // Read again after the base step, so the typed pointer matches the record held now.
  instInit_Marbix = dynamic_cast<QV_SN_Data_InstInit_Marbix*>(qv_SN_Data_InstInit.get());
}

void QV_SFW_Inst_Marbix::OnEndTickPlay() {
  QV_SFW_Inst::OnEndTickPlay();
  // Runs after the base has closed the tick play, and is skipped when the result is not the game's
  // own class.
  if (instResult_Marbix) instResult_Marbix->Result_Align(this);
}

void QV_SFW_Inst_Marbix::OnStalled() {
  // The game's own ending needs both the logic and its stage manager; lacking either, the base
  // handles the stall.
  if (logic && logic->md_InGameStage) logic->md_InGameStage->End_Stalled();
  else QV_SFW_Inst::OnStalled();
}

void QV_SFW_Inst_Marbix::OnEndTickPlay_RecvResult() {
  QV_SFW_Inst::OnEndTickPlay_RecvResult();
  QV_SFW_Global::LogMsg(false, "=====>>>>>>>OnEndTickPlay_RecvResult");
  // Only the host marks the instance for return here; on a client this method leaves the flag as
  // it was.
  if (QV_SFW_Global::MAIN_HOST) endInstReturn = true;
}

void QV_SFW_Inst_Marbix::OnClient_Start_LocalTest() {
  QV_SFW_Inst::OnClient_Start_LocalTest();
  // In a local test, the host player found under number 0 takes the first stage.
  if (logic) logic->playerStage_1->hostPlayer = qv_SN_HostPlayerMng->FindPlayer(0);
}

void QV_SFW_Inst_Marbix::Clear_All() {
  // The logic belongs to the base, so it is cleared before the base clears its own state.
  if (logic) logic->Clear_All();
  QV_SFW_Inst::Clear_All();
}

void QV_SFW_Inst_Marbix::Ready_RollBack_Snap() {
  if (logic) logic->md_InGameStage->Ready_RollBack_Snap();
}

void QV_SFW_Inst_Marbix::Disconnect_Client() {
  if (QV_SFW_Global::LOCAL_TEST) return;
  if (qv_SN_HostPlayer && qv_SN_HostPlayer->connect) qv_SN_HostPlayer->connect->TryDisconnect();
}

// ---- result log

json* QV_SFW_Inst_Marbix::PlayerLog(int32_t host_num) {
  if (!instResult_Marbix) return nullptr;
  // Points into the result record, so callers use it at once and do not keep it.
  return &instResult_Marbix->Get_PlayerJson(host_num, "");
}

namespace {
// Text, fractions and null count as 0, so adding 5 to an entry that holds text replaces it with 5.
int32_t IntOf(const json& v) { return v.is_number_integer() ? v.get<int32_t>() : 0; }
}  // namespace

void QV_SFW_Inst_Marbix::RecordLog_Add(int32_t host_num, const std::string& name, int32_t val) {
  json* p = PlayerLog(host_num);
  if (!p) return;
  // A missing entry starts at 0: a first add of 5 stores 5, the next add of 3 stores 8. The sum
  // goes through the 32-bit helper.
  const int32_t cur = p->contains(name) ? IntOf((*p)[name]) : 0;
  (*p)[name] = QV_SFWU_IntOps::Add32(cur, val);
}

void QV_SFW_Inst_Marbix::RecordLog_Set(int32_t host_num, const std::string& name, int32_t val) {
  if (json* p = PlayerLog(host_num)) (*p)[name] = val;
}

void QV_SFW_Inst_Marbix::RecordLog_Set(int32_t host_num, const std::string& name, const std::string& val) {
  if (json* p = PlayerLog(host_num)) (*p)[name] = val;
}

void QV_SFW_Inst_Marbix::RecordLog_Set_Max(int32_t host_num, const std::string& name, int32_t val) {
  json* p = PlayerLog(host_num);
  if (!p) return;
  // A missing entry is written whatever the value, so a first value of -3 is kept instead of
  // losing against 0. An entry that is not an integer compares as 0.
  if (!p->contains(name) || IntOf((*p)[name]) < val) (*p)[name] = val;
}

json* QV_SFW_Inst_Marbix::Get_PartNode(const std::string& main_part_name, const std::string& name) {
  (void)name;
  // Without a result record there is nowhere to write: the write is skipped.
  if (!qv_SN_Data_InstResult) return nullptr;
  json& root = qv_SN_Data_InstResult->json;
  // Indexing a JSON array, number or text by name throws, so a root or section of another type is
  // replaced by an empty object and its content is lost.
  if (!root.is_object()) root = json::object();
  if (!root.contains(main_part_name) || !root[main_part_name].is_object()) root[main_part_name] = json::object();
  return &root[main_part_name];
}

void QV_SFW_Inst_Marbix::RecordLog_Set(const std::string& main_part_name, const std::string& name,
                                       const std::string& val) {
  if (json* n = Get_PartNode(main_part_name, name)) (*n)[name] = val;
}

void QV_SFW_Inst_Marbix::RecordLog_Set(const std::string& main_part_name, const std::string& name, int32_t val) {
  if (json* n = Get_PartNode(main_part_name, name)) (*n)[name] = val;
}

void QV_SFW_Inst_Marbix::RecordLog_Set_Max(const std::string& main_part_name, const std::string& name, int32_t val) {
  json* n = Get_PartNode(main_part_name, name);
  // Same rule as for the players: the first value is stored even when negative, later ones only
  // when larger.
  if (n && (!n->contains(name) || IntOf((*n)[name]) < val)) (*n)[name] = val;
}

void QV_SFW_Inst_Marbix::RecordLog_Add(const std::string& main_part_name, const std::string& name, int32_t val) {
  json* n = Get_PartNode(main_part_name, name);
  if (!n) return;
  // Read before the write below, which creates the entry when it is missing.
  const int32_t cur = n->contains(name) ? IntOf((*n)[name]) : 0;
  (*n)[name] = QV_SFWU_IntOps::Add32(cur, val);
}
