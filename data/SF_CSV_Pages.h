#pragma once
// The six table pages of the tick world and their rows: configuration, orb kinds, dragon emblems,
// value ranges by grade, enemy kinds and per-element effect resources. Every number the battle
// computes with is fixed point, so all participants read identical values.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/QV_CSV_BasePage.h"
#include "data/SF_CSV_Enums.h"
#include "syncframe/QV_SFWU_FloatBase.h"

class SF_CSV_OBJ_RANDOM_VALUE;
class SF_CSV_OBJ_RANDOM_VALUE_PAGE;

// The configuration page: 14 records in a fixed order, the value in cell 1 (cells 1 and 2 in
// the last three). The key is the record's position; cell 0 is a label that is not read.
class SF_CSV_CONFIG_PAGE : public QV_CSV_BasePage {
 public:
  int32_t VERSION = 0;
  QV_SFWU_Float_ByInt PER_BEADS_FUSION_OTHER;
  QV_SFWU_Float_ByInt BossEnterTime;  // seconds of spawning per wave
  QV_SFWU_Float_ByInt HPAdd_RoundEnd;
  QV_SFWU_Float_ByInt BeadsLevelUp_ATK_Per;
  int32_t BeadsAdd_Cost = 0;
  int32_t Start_Have_Cost = 0;
  QV_SFWU_Float_ByInt orb_Prop_Eq_Add_DmgPer;  // a fraction: the cell is a percent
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
};

class SF_CSV_BEADS_OBJ : public QV_CSV_BaseObj {
 public:
  std::string Name;
  std::string Template;
  std::string spr_name;
  std::string spr_skill_img;
  int32_t cost = 0;
  int32_t ATK = 0;
  QV_SFWU_Float_ByInt ATK_Speed;
  QV_SFWU_Float_ByInt Critical_Per;
  QV_SFWU_Float_ByInt Critical_Damage;
  _SF_CSV_GUARD_TARGET_TYPE_1 target_1 = _SF_CSV_GUARD_TARGET_TYPE_1::None;
  _SF_CSV_GUARD_TARGET_TYPE_2 target_2 = _SF_CSV_GUARD_TARGET_TYPE_2::None;
  _SF_BEADS_PROP_TYPE Beads_Type = _SF_BEADS_PROP_TYPE::None;
  std::string skill_Desc_1;
  std::string skill_Desc_2;
  std::string skill_ID_1, skill_ID_2, skill_ID_3, skill_ID_4;
  std::string Name_kr;
  std::string Name_en;
  _SF_ORB_PROP_TYPE orb_prop_type = _SF_ORB_PROP_TYPE::None;
  std::string img_skill;
  int32_t grade = 0;
  int32_t MultiFire = 0;
  QV_SFWU_Float_ByInt Critical_Damage_Per;
  std::string skill_Desc_1_kr, skill_Desc_1_en;
  std::string skill_Desc_2_kr, skill_Desc_2_en;
  std::string skill_Desc_3_kr, skill_Desc_3_en;
  std::string Desc_kr;
  std::string Desc_en;
  int32_t cur_obj_val = 0;
  SF_CSV_OBJ_RANDOM_VALUE* ref_obj_random_val = nullptr;
  int32_t cur_ATK = 0;
  QV_SFWU_Float_ByInt cur_ATK_Speed;

  void OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) override;

  // English when QV_Language::select_Lang is 0, else Korean.
  const std::string& Get_Name() const;
  const std::string& Get_Skill_Desc_1() const;
  const std::string& Get_Skill_Desc_2() const;
  const std::string& Get_Skill_Desc_3() const;
  const std::string& Get_Desc() const;

  // Every field of s, the key included.
  void Copy(const SF_CSV_BEADS_OBJ& s) { *this = s; }
  void Update_ObjVal(int32_t obj_val);
  // Links the value range row of this orb's grade once; an error line when there is none.
  void Find_Obj_Val_CSV();
  int32_t Get_ObjVal_Int(int32_t val) const { return val; }
  QV_SFWU_Float_ByInt Get_ObjVal_Float(const QV_SFWU_FloatBase& val) const {
    QV_SFWU_Float_ByInt v;
    v.SetVal_ByOther(val);
    return v;
  }
  QV_SFWU_Float_ByInt Calc_ATK_Speed(const QV_SFWU_FloatBase& fix) const {
    (void)fix;
    return ATK_Speed;
  }
};

// The emblem row's fields, reading and copy, shared by the tick-world and the older emblem pages.
class QV_CSV_EMBLEM_ROW : public QV_CSV_BaseObj {
 public:
  std::string prf_Name;
  std::string img_Name;
  std::string Name_kr;
  std::string Name_en;
  std::string Desc_kr;
  std::string Desc_en;
  int32_t Grade = 0;
  int32_t Grow_Level = 0;
  std::string GroupName;
  int32_t Group_ID = 0;  // GroupName as an integer, 0 when it is none
  std::string skill_ID_1, skill_ID_2, skill_ID_3, skill_ID_4, skill_ID_5;
  _ORB_PROP_TYPE orb_prop_type = _ORB_PROP_TYPE::RANDOM;

  void OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) override;
  const std::string& Get_Name() const;
  const std::string& Get_Desc() const;

 protected:
  // Copies this row's fields, not its key, into s.
  void Copy_EmblemFields(QV_CSV_EMBLEM_ROW& s) const;
};

class SF_CSV_EMBLEM_OBJ : public QV_CSV_EMBLEM_ROW {
 public:
  // Copies this row's fields, not its key, into s (the opposite direction of the orb row's).
  void Copy(SF_CSV_EMBLEM_OBJ& s) const { Copy_EmblemFields(s); }
  void Get_Emblem_SkillProp(std::vector<int32_t>& lt_type, std::vector<int32_t>& lt_val) const {
    (void)lt_type;
    (void)lt_val;
  }
};

class SF_CSV_OBJ_RANDOM_VALUE : public QV_CSV_BaseObj {
 public:
  std::string desc;
  int32_t obj_val_min = 0;
  int32_t obj_val_max = 0;
  QV_SFWU_Float_ByInt obj_val_server_min;
  QV_SFWU_Float_ByInt obj_val_server_max;

  void OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) override;
  // The blend from the server minimum to the maximum at obj_val / 100.
  QV_SFWU_Float_ByInt Get_ServerValue(int32_t obj_val) const;
  int32_t Get_ObjVal_Int(int32_t obj_val, int32_t tar_val) const;
  QV_SFWU_Float_ByInt Get_ObjVal_Float(int32_t obj_val, const QV_SFWU_FloatBase& tar_val) const;
};

class SF_CSV_ENEMY_OBJ : public QV_CSV_BaseObj {
 public:
  std::string Name;
  std::string Template;  // "Unit_Enemy_Boss" marks the boss
  int32_t HP = 0;
  _SF_ENEMY_UNIT_TYPE type = _SF_ENEMY_UNIT_TYPE::None;
  QV_SFWU_Float_ByInt MOVE_SPEED;  // seconds for the whole path
  int32_t Reward_Cost = 0;
  QV_SFWU_Float_ByInt REGEN_TIME;  // seconds between two spawns
  int32_t REGEN_SPC_COUNT = 0;     // spawns per wave, 0 = no limit
  int32_t SKILL_ID_1 = 0;
  _SF_ORB_PROP_TYPE orb_prop_type = _SF_ORB_PROP_TYPE::None;

  static constexpr const char* BOSS_TEMPLATE = "Unit_Enemy_Boss";

  void OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) override;
  // Copies this row into s without the key.
  void Copy(SF_CSV_ENEMY_OBJ& s) const;
};

class SF_CSV_RES_PROPTYPE_OBJ : public QV_CSV_BaseObj {
 public:
  std::string HitEffName;
  std::string BorderEffName;
  std::string LastEffName;
  std::string OverlayName;
  int32_t OverLay_R = 0;
  int32_t OverLay_G = 0;
  int32_t OverLay_B = 0;

  void OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) override;
};

class SF_CSV_OBJ_RANDOM_VALUE_PAGE : public QV_CSV_BasePage {
 public:
  std::unique_ptr<QV_CSV_BaseObj> OnAlloc_Obj() override { return std::make_unique<SF_CSV_OBJ_RANDOM_VALUE>(); }
};

class SF_CSV_BEADS_OBJ_PAGE : public QV_CSV_BasePage {
 public:
  // The value ranges that orb rows link to by grade (set by the table holder).
  SF_CSV_OBJ_RANDOM_VALUE_PAGE* page_random_value = nullptr;
  std::unique_ptr<QV_CSV_BaseObj> OnAlloc_Obj() override { return std::make_unique<SF_CSV_BEADS_OBJ>(); }
};

class SF_CSV_EMBLEM_PAGE : public QV_CSV_BasePage {
 public:
  std::unique_ptr<QV_CSV_BaseObj> OnAlloc_Obj() override { return std::make_unique<SF_CSV_EMBLEM_OBJ>(); }
};

class SF_CSV_ENEMY_OBJ_PAGE : public QV_CSV_BasePage {
 public:
  std::unique_ptr<QV_CSV_BaseObj> OnAlloc_Obj() override { return std::make_unique<SF_CSV_ENEMY_OBJ>(); }
};

class SF_CSV_RES_PROPTYPE_PAGE : public QV_CSV_BasePage {
 public:
  std::unique_ptr<QV_CSV_BaseObj> OnAlloc_Obj() override { return std::make_unique<SF_CSV_RES_PROPTYPE_OBJ>(); }
};
