/*
 * These constants number the engine's object classes and its network records. A class id selects
 * what QV_SC_ClassFactory::OnNewInst builds and keys the pool manager that keeps those objects,
 * while a record takes a main id together with a sub id.
 */
#pragma once
// Class ids of the engine's own objects and the protocol ids of its records.
#include <cstdint>

// QV_SFW_Inst shares 0 with the default of QV_SC_BaseObj::OnClassID, so a class that doesn't
// override it reports 0 too.
struct QV_SC_CLASSID {
  static constexpr int32_t QV_SFW_Inst = 0;
  static constexpr int32_t QV_SF_TickMng = 1;
  static constexpr int32_t QV_SF_TickData = 2;
  static constexpr int32_t QV_SF_UserIO = 4;
  static constexpr int32_t QV_SF_UserIOBaseData = 5;
  static constexpr int32_t QV_SN_HostPlayer = 6;
  static constexpr int32_t QV_SN_ConnectBase = 8;
};

// Sub ids restart under each main id: 1 occurs under 10, 20 and 30, so only the pair identifies a
// record.
struct QV_SC_PROTOCOL_ID {
  // main ids
  static constexpr int32_t QV_SN_Data_Inst = 10;
  static constexpr int32_t QV_SN_Data_Tick = 20;
  static constexpr int32_t QV_SN_Data_Misc = 30;
  // under 10
  static constexpr int32_t QV_SN_Data_CS_LoginUser = 1;
  static constexpr int32_t QV_SN_Data_SC_Inst_Start = 2;
  static constexpr int32_t QV_SN_Data_CS_Inst_Load_End = 3;
  static constexpr int32_t QV_SN_Data_SC_Inst_Tick_Start = 4;
  static constexpr int32_t QV_SN_Data_SC_Inst_Tick_Stop = 5;
  static constexpr int32_t QV_SN_Data_SC_Inst_Tick_Resume = 6;
  static constexpr int32_t QV_SN_Data_SC_Inst_Tick_LastFrame = 7;
  static constexpr int32_t QV_SN_Data_SC_Inst_Tick_End = 8;
  // under 20
  static constexpr int32_t QV_SN_Data_Tick_SC_TickData = 1;
  static constexpr int32_t QV_SN_Data_Tick_CS_UserInput = 10;
  // under 30
  static constexpr int32_t QV_SN_Data_Misc_Ping_Test = 1;
};
