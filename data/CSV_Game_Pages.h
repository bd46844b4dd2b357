#pragma once
// The fifteen game table pages of the older screens and the single-play battle, fetched at
// start-up and held by MD_CSV. Outside the tick world, so their numbers are plain floats; cells
// map to fields by position as everywhere, the first cell being the key.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/QV_CSV_BasePage.h"
#include "data/SF_CSV_Enums.h"
#include "data/SF_CSV_Pages.h"
#include "engine/QV_Math.h"

// Whom an orb prefers, and which of them.
enum class _CSV_GUARD_TARGET_TYPE_1 : int32_t { None = 0, BOSS, HP_HIGH, HP_LOW, SPEED_FAST, SPEED_SLOW };
enum class _CSV_GUARD_TARGET_TYPE_2 : int32_t { None = 0, FIRST, LAST, RANDOM };
enum class _ENEMY_UNIT_TYPE : int32_t { None = 0, Normal, Elite };
enum class _BEADS_PROP_TYPE : int32_t { None = 0 };

template <>
struct SF_EnumNames<_CSV_GUARD_TARGET_TYPE_1> {
  static constexpr std::array<std::string_view, 6> names = {"None", "BOSS", "HP_HIGH", "HP_LOW", "SPEED_FAST", "SPEED_SLOW"};
};
template <>
struct SF_EnumNames<_CSV_GUARD_TARGET_TYPE_2> {
  static constexpr std::array<std::string_view, 4> names = {"None", "FIRST", "LAST", "RANDOM"};
};
template <>
struct SF_EnumNames<_ENEMY_UNIT_TYPE> {
  static constexpr std::array<std::string_view, 3> names = {"None", "Normal", "Elite"};
};
template <>
struct SF_EnumNames<_BEADS_PROP_TYPE> {
  static constexpr std::array<std::string_view, 1> names = {"None"};
};

class CSV_OBJ_RANDOM_VALUE;

// The game configuration: 14 records by position, the value in cell 1 (cells 1 and 2 in the
// last three); cell 0 is a label that is not read.
class CSV_CONFIG_PAGE : public QV_CSV_BasePage {
 public:
  int32_t VERSION = 0;
  float PER_BEADS_FUSION_OTHER = 0;
  float BossEnterTime = 0;
  float HPAdd_RoundEnd = 0;
  float BeadsLevelUp_ATK_Per = 0;
  int32_t BeadsAdd_Cost = 0;
  int32_t Start_Have_Cost = 0;
  float orb_Prop_Eq_Add_DmgPer = 0;  // a fraction: the cell is a percent
  int32_t costHave_Wave = 0;
  int32_t costHave_MAX = 0;
  int32_t MAX_Fusion_Level = 0;
  int32_t RewardCost_InGame_VS_Win = 0;
  int32_t RewardCost_InGame_VS_Lose = 0;
  int32_t RewardArg_InGame_Single_A = 0;
  int32_t RewardArg_InGame_Single_B = 0;
  int32_t MMR_Result_Win = 0;
  int32_t MMR_Result_Lose = 0;

  static constexpr int32_t RECORD_COUNT = 14;

  // A missing record or cell reads as 0 with an error line; the source is closed at the end.
  void Read() override;
  void Clear() override;
};

// Ticket maxima and charge times by game mode: 18 records by position, the value in cell 1.
class CSV_TICKET_CONFIG_PAGE : public QV_CSV_BasePage {
 public:
  int32_t DefaultTicket_Single = 0;
  int32_t DefaultTicket_VS = 0;
  int32_t DefaultTicket_Coper = 0;
  int32_t ChargeTime_Single = 0;  // seconds one ticket takes to recharge
  int32_t ChargeTime_VS = 0;
  int32_t ChargeTime_Coper = 0;
  int32_t IncMaxTicket_BeadsCount_Single = 0;
  int32_t IncMaxTicket_BeadsCount_VS = 0;
  int32_t IncMaxTicket_BeadsCount_Coper = 0;
  int32_t IncMaxTicket_AddTicket_Single = 0;
  int32_t IncMaxTicket_AddTicket_VS = 0;
  int32_t IncMaxTicket_AddTicket_Coper = 0;
  int32_t DecChargeTime_EmblemCount_Single = 0;
  int32_t DecChargeTime_EmblemCount_VS = 0;
  int32_t DecChargeTime_EmblemCount_Coper = 0;
  int32_t DecChargeTime_DecTime_Single = 0;
  int32_t DecChargeTime_DecTime_VS = 0;
  int32_t DecChargeTime_DecTime_Coper = 0;

  static constexpr int32_t RECORD_COUNT = 18;

  void Read() override;
  void Clear() override;

 private:
  std::array<int32_t*, RECORD_COUNT> Fields();
};

// An orb kind: the 24 cells of the tick world's orb row, with floats and the older enumerations.
class CSV_BEADS_OBJ : public QV_CSV_BaseObj {
 public:
  std::string Name;
  std::string Template;  // no cell fills it
  std::string spr_name;
  std::string spr_skill_img;
  int32_t cost = 0;
  int32_t ATK = 0;
  float ATK_Speed = 0;
  float Critical_Per = 0;
  float Critical_Damage = 0;
  _CSV_GUARD_TARGET_TYPE_1 target_1 = _CSV_GUARD_TARGET_TYPE_1::None;
  _CSV_GUARD_TARGET_TYPE_2 target_2 = _CSV_GUARD_TARGET_TYPE_2::None;
  _BEADS_PROP_TYPE Beads_Type = _BEADS_PROP_TYPE::None;
  std::string skill_Desc_1;
  std::string skill_Desc_2;
  std::string skill_ID_1, skill_ID_2, skill_ID_3, skill_ID_4;
  std::string Name_kr;
  std::string Name_en;
  _ORB_PROP_TYPE orb_prop_type = _ORB_PROP_TYPE::RANDOM;
  std::string img_skill;
  int32_t grade = 0;
  int32_t MultiFire = 0;
  float Critical_Damage_Per = 0;
  std::string skill_Desc_1_kr, skill_Desc_1_en;
  std::string skill_Desc_2_kr, skill_Desc_2_en;
  std::string skill_Desc_3_kr, skill_Desc_3_en;
  std::string Desc_kr;
  std::string Desc_en;
  int32_t cur_obj_val = 0;
  // The value range row of this orb's grade in MD_CSV's page, which lives for the process.
  const CSV_OBJ_RANDOM_VALUE* ref_obj_random_val = nullptr;
  int32_t cur_ATK = 0;
  float cur_ATK_Speed = 0;

  void OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) override;

  // English when QV_Language::select_Lang is 0, else Korean.
  const std::string& Get_Name() const;
  const std::string& Get_Skill_Desc_1() const;
  const std::string& Get_Skill_Desc_2() const;
  const std::string& Get_Skill_Desc_3() const;
  const std::string& Get_Desc() const;

  // Every field of s, the key included.
  void Copy(const CSV_BEADS_OBJ& s) { *this = s; }
  // Links the value range row of this orb's grade once; error lines when there is none.
  void Find_Obj_Val_CSV();
  // val scaled by this orb's value roll; 0 (after the lookup's error lines) without a range row.
  int32_t Get_ObjVal_Int(int32_t val);
  float Get_ObjVal_Float(float val);
  // cur_ATK_Speed = ATK_Speed / (the roll's server value + add), also returned; 0 without a
  // range row.
  float Calc_ATK_Speed(float add);
  // A negative obj_val draws a roll from 0 to 100 (the engine's unseeded random).
  void Update_ObjVal(int32_t obj_val);
};

// A skill of an orb or an emblem: cells 0 key, 1 Name, 2 Desc, 3 Template, 4 apply_obj_val,
// 5 not read, 6 spr_name, 7 onwards the arguments.
class CSV_BEADS_SKILL : public QV_CSV_BaseObj {
 public:
  std::string Name;
  std::string Desc;
  std::string Template;
  int32_t apply_obj_val = 0;  // 1: the arguments scale with the linked orb's value roll
  std::string spr_name;
  std::vector<std::string> lt_args;
  CSV_BEADS_OBJ* beads = nullptr;

  void OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) override;
  // Argument idx from 0; "" with an error line outside the list.
  std::string GetSkillArg(int32_t idx) const;
  float GetSkillArgFloat(int32_t idx) const;
  int32_t GetSkillArgInt(int32_t idx) const;
  void Reg_ObjVal(CSV_BEADS_OBJ* csv_bead) { beads = csv_bead; }
  // s takes this row's Name, Template, apply_obj_val and arguments.
  void Copy(CSV_BEADS_SKILL& s) const;
};

// A dragon emblem: the 16 cells of the tick world's emblem row.
class CSV_EMBLEM_OBJ : public QV_CSV_EMBLEM_ROW {
 public:
  // Copies this row's fields, not its key, into s.
  void Copy(CSV_EMBLEM_OBJ& s) const { Copy_EmblemFields(s); }
  // The element buffs of skills 1 to 4: each found skill whose element is not NORMAL adds its
  // element and value.
  void Get_Emblem_SkillProp(std::vector<_ORB_PROP_TYPE>& lt_type, std::vector<float>& lt_val) const;
};

// Experience by level, one value per grade (grade 1 first).
class CSV_EXP_OBJ_Base : public QV_CSV_BaseObj {
 public:
  std::vector<int32_t> lt_grade_exp;

  void OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) override;
  // Entry grade from 0 (callers pass grade - 1); 0 with an error line outside the list.
  int32_t GradeVal(int32_t grade) const;
};
class CSV_BEADS_MATTER_EXP_OBJ : public CSV_EXP_OBJ_Base {};
class CSV_BEADS_REQ_EXP_OBJ : public CSV_EXP_OBJ_Base {};
class CSV_EMBLEM_REQ_EXP_OBJ : public CSV_EXP_OBJ_Base {};

// The value range of a grade.
class CSV_OBJ_RANDOM_VALUE : public QV_CSV_BaseObj {
 public:
  std::string desc;
  int32_t obj_val_min = 0;
  int32_t obj_val_max = 0;
  float obj_val_server_min = 0;
  float obj_val_server_max = 0;

  void OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) override;
  // min + c (max - min), c = obj_val / 100 clamped to 0 ... 1.
  float Get_ServerValue(int32_t obj_val) const;
  // tar_val times the server value, truncated toward zero (clamped to the int range).
  int32_t Get_ObjVal_Int(int32_t obj_val, int32_t tar_val) const;
  float Get_ObjVal_Float(int32_t obj_val, float tar_val) const;
};

class CSV_RES_MAP_INF_OBJ : public QV_CSV_BaseObj {
 public:
  std::string Desc;
  std::string PrfName;
  void OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) override;
};

class CSV_RES_GRADE_OBJ : public QV_CSV_BaseObj {
 public:
  std::string SprName;
  void OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) override;
};

class CSV_RES_EFFSKILLIMG_OBJ : public QV_CSV_BaseObj {
 public:
  std::string Desc;
  std::string Target;
  std::string Arg_Name;
  std::string Img_Name;
  void OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) override;
};

// Effect resources of an element; the key is an _ORB_PROP_TYPE member name.
class CSV_RES_PROPTYPE_OBJ : public QV_CSV_BaseObj {
 public:
  std::string HitEffName;
  std::string BorderEffName;
  std::string LastEffName;
  std::string OverlayName;
  int32_t OverLay_R = 0;
  int32_t OverLay_G = 0;
  int32_t OverLay_B = 0;

  void OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) override;
  // (R / 255, G / 255, B / 255, 1).
  QV_Color GetColor() const;
};

// An enemy kind: the cells of the tick world's enemy row (11 used of 12).
class CSV_ENEMY_OBJ : public QV_CSV_BaseObj {
 public:
  std::string Name;
  std::string Template;
  int32_t HP = 0;
  _ENEMY_UNIT_TYPE type = _ENEMY_UNIT_TYPE::None;
  float MOVE_SPEED = 0;  // seconds for the whole path
  int32_t Reward_Cost = 0;
  float REGEN_TIME = 0;  // seconds between two spawns
  int32_t REGEN_SPC_COUNT = 0;
  int32_t SKILL_ID_1 = 0;
  _ORB_PROP_TYPE orb_prop_type = _ORB_PROP_TYPE::RANDOM;

  // A type cell that names no member reads as None with an error line naming the row.
  void OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) override;
  // s takes every field of this row except the key.
  void Copy(CSV_ENEMY_OBJ& s) const;
};

// Declares a name and a template, but only the key is read.
class CSV_ENEMY_SKILL : public QV_CSV_BaseObj {
 public:
  std::string Name;
  std::string Template;
};

// Coins of a battle won or lost. No table manager page holds these rows.
class CSV_GAME_REWARD_OBJ : public QV_CSV_BaseObj {
 public:
  int32_t win_cost = 0;
  int32_t lose_cost = 0;
  void OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) override;
};

template <class Row>
class CSV_Game_Page : public QV_CSV_BasePage {
 public:
  std::unique_ptr<QV_CSV_BaseObj> OnAlloc_Obj() override { return std::make_unique<Row>(); }
};

class CSV_BEADS_OBJ_PAGE : public CSV_Game_Page<CSV_BEADS_OBJ> {};
class CSV_BEADS_SKILL_PAGE : public CSV_Game_Page<CSV_BEADS_SKILL> {};
class CSV_EMBLEM_PAGE : public CSV_Game_Page<CSV_EMBLEM_OBJ> {};
class CSV_BEADS_MATTER_EXP_PAGE : public CSV_Game_Page<CSV_BEADS_MATTER_EXP_OBJ> {};
class CSV_BEADS_REQ_EXP_PAGE : public CSV_Game_Page<CSV_BEADS_REQ_EXP_OBJ> {};
class CSV_EMBLEM_REQ_EXP_PAGE : public CSV_Game_Page<CSV_EMBLEM_REQ_EXP_OBJ> {};
class CSV_OBJ_RANDOM_VALUE_PAGE : public CSV_Game_Page<CSV_OBJ_RANDOM_VALUE> {};
class CSV_RES_MAP_INF_PAGE : public CSV_Game_Page<CSV_RES_MAP_INF_OBJ> {};
class CSV_RES_PROPTYPE_PAGE : public CSV_Game_Page<CSV_RES_PROPTYPE_OBJ> {};
class CSV_RES_GRADE_PAGE : public CSV_Game_Page<CSV_RES_GRADE_OBJ> {};
class CSV_RES_EFFSKILLIMG_PAGE : public CSV_Game_Page<CSV_RES_EFFSKILLIMG_OBJ> {};
class CSV_ENEMY_OBJ_PAGE : public CSV_Game_Page<CSV_ENEMY_OBJ> {};
class CSV_ENEMY_SKILL_PAGE : public CSV_Game_Page<CSV_ENEMY_SKILL> {};
class CSV_GAME_REWARD_PAGE : public CSV_Game_Page<CSV_GAME_REWARD_OBJ> {};
