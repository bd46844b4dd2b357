#pragma once
// The game's binding to the tick engine: its class factory (simulation objects by class id,
// records by protocol ids), and its engine global, which at load reads the tick-world tables,
// the two enemy paths, the map width and the seat coordinates of the board.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "syncframe/QV_SC_Pool.h"
#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SN_Connect.h"
#include "syncframe/QV_SFWU_Coord2D.h"
#include "syncframe/SF_CoordMove.h"

class MD_CSV_SFBase;
class QV_SFW_Inst_Marbix;

class QV_SC_ClassFactory_Marbix : public QV_SC_ClassFactory {
 public:
  // Builds the skill acts and effect objects (201-204, 211-224, 301, 302), which live above the
  // battle; installed by the skills. Without it those ids build nothing.
  static inline std::function<std::unique_ptr<QV_SC_BaseObj>(int32_t class_id)> dlg_NewInst_Skill;

  std::unique_ptr<QV_SC_BaseObj> OnNewInst(int32_t class_id) override;
  std::unique_ptr<QV_SN_BaseData> OnNewInst_Net(int32_t main, int32_t sub) override;
};

class QV_SFW_Global_Marbix : public QV_SFW_Global {
 public:
  static inline QV_SFW_Inst_Marbix* inst_Marbix = nullptr;
  static std::unique_ptr<MD_CSV_SFBase> md_CSV_SFBase;
  static std::unique_ptr<SF_QV_PathUnit> path_enemy_1;
  static std::unique_ptr<SF_QV_PathUnit> path_enemy_2;
  static inline int32_t width_Map = 0;
  static inline std::vector<QV_SFWU_Coord2D> lt_coord_slot_orb;

  std::unique_ptr<QV_SC_ClassFactory> OnAlloc_ClassFactory_Base() override;
  std::unique_ptr<QV_SC_ClassFactory> OnAlloc_ClassFactory_Network() override;
  void OnLoad() override;
  void OnClient_Inst_LocalTest() override;
  virtual std::unique_ptr<SF_QV_PathUnit> OnAlloc_SF_QV_PathUnit();

  // Reads the "path_enemy" document: paths, map width, seat coordinates. False (logged, nothing
  // changed) when it is not readable JSON.
  static bool Load_PathEnemy(const std::string& text);
};

// The game's connection class; the relay connection is used instead, so nothing builds one.
class QV_SN_Connect_Marbix : public QV_SN_ConnectBase {
 public:
  class QV_SN_Data_UserLogin* userLogin = nullptr;
};
