/*
 * Turns class ids and protocol ids into the game's objects, and loads the data that battles share
 * through static members. Both factory allocators return the same class, so it can serve pooled
 * objects and network records alike. OnLoad fills the base tables first, then reads the path
 * document through the engine's file reader, then loads the element advantages. A path document
 * that cannot be read does not stop the load.
 */
#include "battle/QV_SFW_Global_Marbix.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/QV_TagTrigger_Act_Marbix.h"
#include "battle/SF_BulletObj.h"
#include "battle/SF_Marbix_Ids.h"
#include "battle/SF_Marbix_Records.h"
#include "battle/SF_Unit_Enemy.h"
#include "battle/SF_Unit_Guard.h"
#include "battle/SF_UserInput.h"
#include "battle/SF_WaveInfo.h"
#include "data/MD_CSV_SFBase.h"
#include "data/Orb_ElementAdvantage.h"
#include "data/QV_CSV_Read.h"
#include "syncframe/QV_SDF_Stream.h"
#include "syncframe/QV_SF_TickData.h"

using CID = QV_SC_CLASSID_Marbix;
using PID = QV_SC_PROTOCOL_ID_Marbix;

// OnLoad replaces these three objects and so destroys the earlier ones; a raw pointer taken from
// them must not be kept across a load.
std::unique_ptr<MD_CSV_SFBase> QV_SFW_Global_Marbix::md_CSV_SFBase;
std::unique_ptr<SF_QV_PathUnit> QV_SFW_Global_Marbix::path_enemy_1;
std::unique_ptr<SF_QV_PathUnit> QV_SFW_Global_Marbix::path_enemy_2;

// ---- factory

std::unique_ptr<QV_SC_BaseObj> QV_SC_ClassFactory_Marbix::OnNewInst(int32_t class_id) {
  switch (class_id) {
    case CID::QV_SFW_Inst: return std::make_unique<QV_SFW_Inst_Marbix>();
    case CID::SF_WaveInfo_Unit: return std::make_unique<SF_WaveInfo_Unit>();
    case CID::SF_Unit_Guard: return std::make_unique<SF_Unit_Guard>();
    case CID::SF_Unit_Enemy: return std::make_unique<SF_Unit_Enemy>();
    case CID::SF_BulletObj: return std::make_unique<SF_BulletObj>();
    case CID::QV_TagTrigger_Act_Marbix: return std::make_unique<QV_TagTrigger_Act_Marbix>();
    default: break;
  }
  // Two closed id ranges and two single ids go to the skill delegate, so a new id inside a range
  // needs no change here. The plain act was already answered by the switch.
  const bool skill = (class_id >= CID::QV_TagTrigger_Act_Marbix_Orb && class_id <= CID::QV_TagTrigger_Act_Marbix_Enemy) ||
                     (class_id >= CID::eff_obj_state && class_id <= CID::eff_obj_skill_acid) ||
                     class_id == CID::bullet_laser || class_id == CID::game_obj_meteor;
  // Without the delegate the answer is null; the base factory is not asked for these ids.
  if (skill) return dlg_NewInst_Skill ? dlg_NewInst_Skill(class_id) : nullptr;
  return QV_SC_ClassFactory::OnNewInst(class_id);
}

// Sub ids are read only within their main id. An unknown pair yields a bare QV_SN_BaseData, so the
// caller gets an object in every case, unlike OnNewInst.
std::unique_ptr<QV_SN_BaseData> QV_SC_ClassFactory_Marbix::OnNewInst_Net(int32_t main, int32_t sub) {
  if (main == PID::QV_SN_Data_Tick) {
    switch (sub) {
      case PID::QV_SN_Data_Tick_SC_TickData: return std::make_unique<QV_SF_TickData>();
      case PID::Tick_Sub_SummonOrb: return std::make_unique<SF_UserInput_SummonOrb>();
      case PID::Tick_Sub_OrbDragStart: return std::make_unique<SF_UserInput_OrbDragStart>();
      case PID::Tick_Sub_OrbDragEnd: return std::make_unique<SF_UserInput_OrbDragEnd>();
      case PID::Tick_Sub_GiveUp: return std::make_unique<SF_UserInput_GiveUp>();
      case PID::Tick_Sub_EqSlotUpgrade: return std::make_unique<SF_UserInput_EqSlotUpgrade>();
      default: break;
    }
  } else if (main == PID::QV_SN_Data_Inst) {
    switch (sub) {
      case PID::QV_SN_Data_CS_LoginUser: return std::make_unique<QV_SN_Data_Login_Marbix>();
      case PID::QV_SN_Data_SC_Inst_Start: return std::make_unique<QV_SN_Data_InstInit_Marbix>();
      case PID::QV_SN_Data_SC_Inst_Tick_LastFrame: return std::make_unique<QV_SN_Data_Inst_Tick_LastFrame>();
      case PID::QV_SN_Data_SC_Inst_Tick_End: return std::make_unique<QV_SN_Data_Inst_Tick_End>();
      default: break;
    }
  }
  return std::make_unique<QV_SN_BaseData>();
}

// ---- global

std::unique_ptr<QV_SC_ClassFactory> QV_SFW_Global_Marbix::OnAlloc_ClassFactory_Base() {
  return std::make_unique<QV_SC_ClassFactory_Marbix>();
}

std::unique_ptr<QV_SC_ClassFactory> QV_SFW_Global_Marbix::OnAlloc_ClassFactory_Network() {
  return std::make_unique<QV_SC_ClassFactory_Marbix>();
}

std::unique_ptr<SF_QV_PathUnit> QV_SFW_Global_Marbix::OnAlloc_SF_QV_PathUnit() {
  return std::make_unique<SF_QV_PathUnit>();
}

void QV_SFW_Global_Marbix::OnClient_Inst_LocalTest() { inst_Marbix = dynamic_cast<QV_SFW_Inst_Marbix*>(inst_Client); }

void QV_SFW_Global_Marbix::OnLoad() {
  md_CSV_SFBase = std::make_unique<MD_CSV_SFBase>();
  md_CSV_SFBase->OnLoad();
  // Made through the virtual hook before the document is read, because Load_PathEnemy is static
  // and would build the plain class itself for an empty pointer.
  path_enemy_1 = OnAlloc_SF_QV_PathUnit();
  path_enemy_2 = OnAlloc_SF_QV_PathUnit();
  // Without a file reader the text is empty, which is not JSON: the load logs it and the new paths
  // stay unread.
  const std::string text = qv_SDF_File ? qv_SDF_File->LoadTextFile("path_enemy", nullptr) : std::string();
  Load_PathEnemy(text);
  Orb_ElementAdvantage::Load();
}

bool QV_SFW_Global_Marbix::Load_PathEnemy(const std::string& text) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    LogMsg(true, std::string("path_enemy : not JSON : ") + e.what());
    return false;
  }
  if (!j.is_object()) {
    LogMsg(true, "path_enemy : not an object");
    return false;
  }
  // A missing key or a non-array gives an empty list. An element that is not text becomes an empty
  // string instead of being dropped, so later elements keep their index.
  auto texts = [&](const char* key) {
    std::vector<std::string> out;
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return out;
    for (const auto& v : *it) out.push_back(v.is_string() ? v.get<std::string>() : std::string());
    return out;
  };
  // Needed when this runs without OnLoad. Existing path objects are refilled in place, so pointers
  // to them stay good.
  if (!path_enemy_1) path_enemy_1 = std::make_unique<SF_QV_PathUnit>();
  if (!path_enemy_2) path_enemy_2 = std::make_unique<SF_QV_PathUnit>();
  path_enemy_1->Read(texts("path_enemy_1"));
  path_enemy_2->Read(texts("path_enemy_2"));
  auto w = j.find("width_Map");
  // A width written as 720.0 is not an integer to the JSON library and gives 0, just like a
  // missing one; radii taken as a fraction of the width then shrink to 0.
  width_Map = w != j.end() && w->is_number_integer() ? w->get<int32_t>() : 0;
  // Seats are appended below, so without this a second load would leave the old ones in front.
  lt_coord_slot_orb.clear();
  for (const std::string& s : texts("pos_orb_slot")) {
    const size_t comma = s.find(',');
    // An entry without a comma is logged and stands at y 0, so later seats keep their index.
    if (comma == std::string::npos) LogMsg(true, "path_enemy : pos_orb_slot entry without a comma : " + s);
    // "120,-40" splits into "120" and "-40"; without a comma, substr up to npos takes the whole
    // entry as x.
    const std::string xs = s.substr(0, comma);
    const std::string ys = comma == std::string::npos ? std::string() : s.substr(comma + 1);
    lt_coord_slot_orb.emplace_back(QV_CSV_Common::TryParseInt(xs), QV_CSV_Common::TryParseInt(ys));
  }
  path_enemy_1->Init();
  path_enemy_2->Init();
  return true;
}
