#pragma once
// One battle of the game: the tick-world instance with the game's logic frame, live set and
// records, and the battle's result log (a JSON object per player and the "GAME" section).
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "syncframe/QV_SFW_Inst.h"

class QV_SN_Data_InstInit_Marbix;
class QV_SN_Data_InstResult_Marbix;
class SF_MarbixLogicFrame;

class QV_SFW_Inst_Marbix : public QV_SFW_Inst {
 public:
  std::string game_inst_id;
  SF_MarbixLogicFrame* logic = nullptr;
  QV_SN_Data_InstInit_Marbix* instInit_Marbix = nullptr;
  QV_SN_Data_InstResult_Marbix* instResult_Marbix = nullptr;

  void OnAlloc() override;
  void OnStart() override;
  std::unique_ptr<QV_SC_Pool_Inst> OnAlloc_QV_SC_Pool_Inst() override;
  std::unique_ptr<QV_SF_LogicBase> OnAlloc_QV_SF_LogicBase() override;
  std::unique_ptr<QV_SN_Data_InstInit> OnAlloc_QV_SN_Data_InstInit() override;
  std::unique_ptr<QV_SN_Data_InstResult> OnAlloc_QV_SN_Data_InstResult() override;
  void OnRecv_QV_SN_Data_InstInit() override;
  void OnEndTickPlay() override;
  void OnEndTickPlay_RecvResult() override;
  // The stuck game ends as a KO would: the result by the lives left.
  void OnStalled() override;
  void OnClient_Start_LocalTest() override;
  void Clear_All() override;
  void Ready_RollBack_Snap() override;

  // Host number 1 writes player 2's object, any other host number player 1's.
  void RecordLog_Add(int32_t host_num, const std::string& name, int32_t val);
  void RecordLog_Set(int32_t host_num, const std::string& name, int32_t val);
  void RecordLog_Set(int32_t host_num, const std::string& name, const std::string& val);
  void RecordLog_Set_Max(int32_t host_num, const std::string& name, int32_t val);
  // A section of the result JSON, made empty when missing; nothing without a result record.
  nlohmann::json* Get_PartNode(const std::string& main_part_name, const std::string& name);
  void RecordLog_Set(const std::string& main_part_name, const std::string& name, const std::string& val);
  void RecordLog_Set(const std::string& main_part_name, const std::string& name, int32_t val);
  void RecordLog_Set_Max(const std::string& main_part_name, const std::string& name, int32_t val);
  void RecordLog_Add(const std::string& main_part_name, const std::string& name, int32_t val);
  void Disconnect_Client();

 private:
  nlohmann::json* PlayerLog(int32_t host_num);
};
