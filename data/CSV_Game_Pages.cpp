#include "data/CSV_Game_Pages.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/MD_CSV.h"
#include "data/QV_CSV_Read.h"
#include "data/QV_Language.h"
#include "engine/QV_Log.h"
#include "engine/QV_Random.h"

namespace {

const std::string& Lang(const std::string& en, const std::string& kr) {
  return QV_Language::select_Lang == 0 ? en : kr;
}

// A float truncated toward zero into the int range; NaN gives 0.
int32_t TruncToInt(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// Reads a configuration page's records in order. A short file or record reads as "" with an
// error line, so a malformed download gives zeros rather than stale or undefined values.
class ConfigRecords {
 public:
  explicit ConfigRecords(QV_CSV_BasePage& page) : page_(page) {}
  void Next() {
    ++record_no_;
    page_.sheet_cur_line = record_no_ - 1;
    rec_ = page_.ReadLine();
  }
  std::string Cell(size_t c) const {
    if (c < rec_.size()) return rec_[c];
    QV_Log::Error(page_.sheet_name + " : record " + std::to_string(record_no_) +
                  (rec_.empty() ? " is missing" : " has no cell " + std::to_string(c)));
    return {};
  }
  int32_t Int(size_t c) const { return QV_CSV_Common::TryParseInt(Cell(c)); }
  float Float(size_t c) const { return QV_CSV_Common::TryParseFloat(Cell(c)); }

 private:
  QV_CSV_BasePage& page_;
  std::vector<std::string> rec_;
  int32_t record_no_ = 0;
};

}  // namespace

void CSV_CONFIG_PAGE::Read() {
  ConfigRecords r(*this);
  r.Next();
  VERSION = r.Int(1);
  r.Next();
  PER_BEADS_FUSION_OTHER = r.Float(1);
  r.Next();
  BossEnterTime = r.Float(1);
  r.Next();
  HPAdd_RoundEnd = r.Float(1);
  r.Next();
  BeadsLevelUp_ATK_Per = r.Float(1);
  r.Next();
  BeadsAdd_Cost = r.Int(1);
  r.Next();
  Start_Have_Cost = r.Int(1);
  r.Next();
  orb_Prop_Eq_Add_DmgPer = r.Float(1) * 0.01f;
  r.Next();
  costHave_Wave = r.Int(1);
  r.Next();
  costHave_MAX = r.Int(1);
  r.Next();
  MAX_Fusion_Level = r.Int(1);
  r.Next();
  RewardCost_InGame_VS_Win = r.Int(1);
  RewardCost_InGame_VS_Lose = r.Int(2);
  r.Next();
  RewardArg_InGame_Single_A = r.Int(1);
  RewardArg_InGame_Single_B = r.Int(2);
  r.Next();
  MMR_Result_Win = r.Int(1);
  MMR_Result_Lose = r.Int(2);
  QV_CSV_Read::CloseCSV();
}

void CSV_CONFIG_PAGE::Clear() {
  QV_CSV_BasePage::Clear();
  VERSION = 0;
  PER_BEADS_FUSION_OTHER = 0;
  BossEnterTime = 0;
  HPAdd_RoundEnd = 0;
  BeadsLevelUp_ATK_Per = 0;
  BeadsAdd_Cost = 0;
  Start_Have_Cost = 0;
  orb_Prop_Eq_Add_DmgPer = 0;
  costHave_Wave = 0;
  costHave_MAX = 0;
  MAX_Fusion_Level = 0;
  RewardCost_InGame_VS_Win = 0;
  RewardCost_InGame_VS_Lose = 0;
  RewardArg_InGame_Single_A = 0;
  RewardArg_InGame_Single_B = 0;
  MMR_Result_Win = 0;
  MMR_Result_Lose = 0;
}

std::array<int32_t*, CSV_TICKET_CONFIG_PAGE::RECORD_COUNT> CSV_TICKET_CONFIG_PAGE::Fields() {
  return {&DefaultTicket_Single, &DefaultTicket_VS, &DefaultTicket_Coper,
          &ChargeTime_Single, &ChargeTime_VS, &ChargeTime_Coper,
          &IncMaxTicket_BeadsCount_Single, &IncMaxTicket_BeadsCount_VS, &IncMaxTicket_BeadsCount_Coper,
          &IncMaxTicket_AddTicket_Single, &IncMaxTicket_AddTicket_VS, &IncMaxTicket_AddTicket_Coper,
          &DecChargeTime_EmblemCount_Single, &DecChargeTime_EmblemCount_VS, &DecChargeTime_EmblemCount_Coper,
          &DecChargeTime_DecTime_Single, &DecChargeTime_DecTime_VS, &DecChargeTime_DecTime_Coper};
}

void CSV_TICKET_CONFIG_PAGE::Read() {
  ConfigRecords r(*this);
  for (int32_t* f : Fields()) {
    r.Next();
    *f = r.Int(1);
  }
  QV_CSV_Read::CloseCSV();
}

void CSV_TICKET_CONFIG_PAGE::Clear() {
  QV_CSV_BasePage::Clear();
  for (int32_t* f : Fields()) *f = 0;
}

void CSV_BEADS_OBJ::OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) {
  QV_CSV_BaseObj::OnRead(_par, _strs);
  Name_kr = Next();
  Name_en = Next();
  orb_prop_type = SF_ParseEnum<_ORB_PROP_TYPE>(Next());
  img_skill = Next();
  grade = Next_Int();
  ATK = Next_Int();
  ATK_Speed = Next_Float();
  MultiFire = Next_Int();
  Critical_Per = Next_Float();
  Critical_Damage_Per = Next_Float();
  target_1 = SF_ParseEnum<_CSV_GUARD_TARGET_TYPE_1>(Next());
  target_2 = SF_ParseEnum<_CSV_GUARD_TARGET_TYPE_2>(Next());
  skill_ID_1 = Next();
  skill_Desc_1_kr = Next();
  skill_Desc_1_en = Next();
  skill_ID_2 = Next();
  skill_Desc_2_kr = Next();
  skill_Desc_2_en = Next();
  skill_ID_3 = Next();
  skill_Desc_3_kr = Next();
  skill_Desc_3_en = Next();
  Desc_kr = Next();
  Desc_en = Next();
}

const std::string& CSV_BEADS_OBJ::Get_Name() const { return Lang(Name_en, Name_kr); }
const std::string& CSV_BEADS_OBJ::Get_Skill_Desc_1() const { return Lang(skill_Desc_1_en, skill_Desc_1_kr); }
const std::string& CSV_BEADS_OBJ::Get_Skill_Desc_2() const { return Lang(skill_Desc_2_en, skill_Desc_2_kr); }
const std::string& CSV_BEADS_OBJ::Get_Skill_Desc_3() const { return Lang(skill_Desc_3_en, skill_Desc_3_kr); }
const std::string& CSV_BEADS_OBJ::Get_Desc() const { return Lang(Desc_en, Desc_kr); }

void CSV_BEADS_OBJ::Find_Obj_Val_CSV() {
  if (!ref_obj_random_val)
    ref_obj_random_val = MD_CSV::CSV_OBJ_RANDOM_VALUE_PAGE.Find_Int_As<CSV_OBJ_RANDOM_VALUE>(grade);
  if (!ref_obj_random_val) QV_Log::Error("Can't find!!! Find_Obj_Val_CSV : " + std::to_string(grade));
}

int32_t CSV_BEADS_OBJ::Get_ObjVal_Int(int32_t val) {
  Find_Obj_Val_CSV();
  return ref_obj_random_val ? ref_obj_random_val->Get_ObjVal_Int(cur_obj_val, val) : 0;
}

float CSV_BEADS_OBJ::Get_ObjVal_Float(float val) {
  Find_Obj_Val_CSV();
  return ref_obj_random_val ? ref_obj_random_val->Get_ObjVal_Float(cur_obj_val, val) : 0.0f;
}

float CSV_BEADS_OBJ::Calc_ATK_Speed(float add) {
  Find_Obj_Val_CSV();
  cur_ATK_Speed = ref_obj_random_val
                      ? MD_CSV::Calc_OnePerRatio(ATK_Speed, ref_obj_random_val->Get_ServerValue(cur_obj_val) + add)
                      : 0.0f;
  return cur_ATK_Speed;
}

void CSV_BEADS_OBJ::Update_ObjVal(int32_t obj_val) {
  if (obj_val < 0) obj_val = QV_Random::Range(0, 101);
  cur_obj_val = obj_val;
  cur_ATK = Get_ObjVal_Int(ATK);
  Calc_ATK_Speed(0);
}

void CSV_BEADS_SKILL::OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) {
  QV_CSV_BaseObj::OnRead(_par, _strs);
  Name = Next();
  Desc = Next();
  Template = Next();
  apply_obj_val = Next_Int();
  Next();
  spr_name = Next();
  lt_args.clear();
  while (Check_Next()) lt_args.push_back(Next());
}

std::string CSV_BEADS_SKILL::GetSkillArg(int32_t idx) const {
  if (idx < 0 || static_cast<size_t>(idx) >= lt_args.size()) {
    QV_Log::Error("CSV_BEADS_SKILL : ID : " + std::to_string(ID_int) + " :  idx : " + std::to_string(idx));
    return {};
  }
  return lt_args[static_cast<size_t>(idx)];
}

float CSV_BEADS_SKILL::GetSkillArgFloat(int32_t idx) const {
  const float v = QV_CSV_Common::TryParseFloat(GetSkillArg(idx));
  if (apply_obj_val == 1 && beads) return beads->Get_ObjVal_Float(v);
  return v;
}

int32_t CSV_BEADS_SKILL::GetSkillArgInt(int32_t idx) const {
  const int32_t v = QV_CSV_Common::TryParseInt(GetSkillArg(idx));
  if (apply_obj_val == 1 && beads) return beads->Get_ObjVal_Int(v);
  return v;
}

void CSV_BEADS_SKILL::Copy(CSV_BEADS_SKILL& s) const {
  s.Name = Name;
  s.Template = Template;
  s.apply_obj_val = apply_obj_val;
  s.lt_args = lt_args;
}

void CSV_EMBLEM_OBJ::Get_Emblem_SkillProp(std::vector<_ORB_PROP_TYPE>& lt_type, std::vector<float>& lt_val) const {
  for (int32_t i = 0; i < 4; ++i) {
    _ORB_PROP_TYPE t = _ORB_PROP_TYPE::NORMAL;
    float v = 0;
    MD_CSV::Emblem_SkillProp_Find(this, i, t, v);
    if (t != _ORB_PROP_TYPE::NORMAL) {
      lt_type.push_back(t);
      lt_val.push_back(v);
    }
  }
}

void CSV_EXP_OBJ_Base::OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) {
  QV_CSV_BaseObj::OnRead(_par, _strs);
  lt_grade_exp.clear();
  while (Check_Next()) lt_grade_exp.push_back(Next_Int());
}

int32_t CSV_EXP_OBJ_Base::GradeVal(int32_t grade) const {
  if (grade < 0 || static_cast<size_t>(grade) >= lt_grade_exp.size()) {
    QV_Log::Error("GradeVal : no grade " + std::to_string(grade) + " : " + (par ? par->sheet_name : std::string()) +
                  " : " + std::to_string(ID_int));
    return 0;
  }
  return lt_grade_exp[static_cast<size_t>(grade)];
}

void CSV_OBJ_RANDOM_VALUE::OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) {
  QV_CSV_BaseObj::OnRead(_par, _strs);
  desc = Next();
  obj_val_min = Next_Int();
  obj_val_max = Next_Int();
  obj_val_server_min = Next_Float();
  obj_val_server_max = Next_Float();
}

float CSV_OBJ_RANDOM_VALUE::Get_ServerValue(int32_t obj_val) const {
  const float c = std::clamp(static_cast<float>(obj_val) / 100.0f, 0.0f, 1.0f);
  return obj_val_server_min + c * (obj_val_server_max - obj_val_server_min);
}

int32_t CSV_OBJ_RANDOM_VALUE::Get_ObjVal_Int(int32_t obj_val, int32_t tar_val) const {
  return TruncToInt(Get_ServerValue(obj_val) * static_cast<float>(tar_val));
}

float CSV_OBJ_RANDOM_VALUE::Get_ObjVal_Float(int32_t obj_val, float tar_val) const {
  return Get_ServerValue(obj_val) * tar_val;
}

void CSV_RES_MAP_INF_OBJ::OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) {
  QV_CSV_BaseObj::OnRead(_par, _strs);
  Desc = Next();
  PrfName = Next();
}

void CSV_RES_GRADE_OBJ::OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) {
  QV_CSV_BaseObj::OnRead(_par, _strs);
  SprName = Next();
}

void CSV_RES_EFFSKILLIMG_OBJ::OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) {
  QV_CSV_BaseObj::OnRead(_par, _strs);
  Desc = Next();
  Target = Next();
  Arg_Name = Next();
  Img_Name = Next();
}

void CSV_RES_PROPTYPE_OBJ::OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) {
  QV_CSV_BaseObj::OnRead(_par, _strs);
  HitEffName = Next();
  BorderEffName = Next();
  LastEffName = Next();
  OverlayName = Next();
  OverLay_R = Next_Int();
  OverLay_G = Next_Int();
  OverLay_B = Next_Int();
}

QV_Color CSV_RES_PROPTYPE_OBJ::GetColor() const {
  return {static_cast<float>(OverLay_R) / 255.0f, static_cast<float>(OverLay_G) / 255.0f,
          static_cast<float>(OverLay_B) / 255.0f, 1.0f};
}

void CSV_ENEMY_OBJ::OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) {
  QV_CSV_BaseObj::OnRead(_par, _strs);
  Name = Next();
  Template = Next();
  HP = Next_Int();
  const std::string type_cell = Next();
  type = _ENEMY_UNIT_TYPE::None;
  if (!SF_TryParseEnum(type_cell, type))
    QV_Log::Error("CSV_ENEMY_OBJ : type : " + type_cell + " : " + std::to_string(ID_int));
  MOVE_SPEED = Next_Float();
  Reward_Cost = Next_Int();
  REGEN_TIME = Next_Float();
  REGEN_SPC_COUNT = Next_Int();
  SKILL_ID_1 = Next_Int();
  orb_prop_type = SF_ParseEnum<_ORB_PROP_TYPE>(Next());
}

void CSV_ENEMY_OBJ::Copy(CSV_ENEMY_OBJ& s) const {
  s.Name = Name;
  s.Template = Template;
  s.HP = HP;
  s.type = type;
  s.MOVE_SPEED = MOVE_SPEED;
  s.Reward_Cost = Reward_Cost;
  s.REGEN_TIME = REGEN_TIME;
  s.REGEN_SPC_COUNT = REGEN_SPC_COUNT;
  s.SKILL_ID_1 = SKILL_ID_1;
  s.orb_prop_type = orb_prop_type;
}

void CSV_GAME_REWARD_OBJ::OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) {
  QV_CSV_BaseObj::OnRead(_par, _strs);
  win_cost = Next_Int();
  lose_cost = Next_Int();
}
