/*
 * Fills the typed table rows and the configuration page from CSV cells, purely by position. A
 * row's OnRead lets the base store the cells and take the key, then assigns one field per Next
 * call, so the order of the statements is the column order of the table. Display getters choose
 * between the English and Korean fields at the time of the call, so a language change needs no
 * reload. Bead rows additionally look up a value range by grade, which scales numbers between two
 * bounds.
 */
#include "data/SF_CSV_Pages.h"

#include "data/QV_CSV_Read.h"
#include "data/QV_Language.h"
#include "engine/QV_Log.h"

namespace {

// Returns a reference to one of its arguments, so callers must pass lasting strings such as row
// members, not temporaries.
const std::string& Lang(const std::string& en, const std::string& kr) {
  return QV_Language::select_Lang == 0 ? en : kr;
}

}  // namespace

// Reads fourteen records in a fixed order, with the values in cell 1 and, for pairs, cell 2. Cell
// 0 is never looked at, so a record added or removed in the middle of the table shifts all values
// after it. A missing record or cell is logged and its value becomes 0.
void SF_CSV_CONFIG_PAGE::Read() {
  std::vector<std::string> rec;
  int32_t record_no = 0;
  // Cell c of the current record; a short file or row reads as "" with an error line.
  auto cell = [&](size_t c) -> std::string {
    if (c < rec.size()) return rec[c];
    QV_Log::Error("SF_CSV_CONFIG_PAGE : " + sheet_name + " : record " + std::to_string(record_no) +
                  (rec.empty() ? " is missing" : " has no cell " + std::to_string(c)));
    return {};
  };
  auto next = [&]() {
    ++record_no;
    // Records are numbered from 1 in error lines, but sheet_cur_line counts from 0.
    sheet_cur_line = record_no - 1;
    rec = ReadLine();
  };
  auto Int = [&](size_t c) { return QV_CSV_Common::TryParseInt(cell(c)); };
  auto Num = [&](size_t c) { return QV_CSV_Common::TryParseFloat_SF(cell(c)); };

  next();
  VERSION = Int(1);
  next();
  PER_BEADS_FUSION_OTHER = Num(1);
  next();
  BossEnterTime = Num(1);
  next();
  HPAdd_RoundEnd = Num(1);
  next();
  BeadsLevelUp_ATK_Per = Num(1);
  next();
  BeadsAdd_Cost = Int(1);
  next();
  Start_Have_Cost = Int(1);
  next();
  orb_Prop_Eq_Add_DmgPer = Num(1);
  // The only value changed after reading: 25 in the table is kept as 0.25.
  orb_Prop_Eq_Add_DmgPer.Div(100);
  next();
  costHave_Wave = Int(1);
  next();
  costHave_MAX = Int(1);
  next();
  MAX_Fusion_Level = Int(1);
  next();
  RewardCost_InGame_VS_Win = Int(1);
  RewardCost_InGame_VS_Lose = Int(2);
  next();
  RewardArg_InGame_Single_A = Int(1);
  RewardArg_InGame_Single_B = Int(2);
  next();
  MMR_Result_Win = Int(1);
  MMR_Result_Lose = Int(2);
  // This override reads the source itself, so it also has to close it.
  QV_CSV_Read::CloseCSV();
}

void SF_CSV_BEADS_OBJ::OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) {
  QV_CSV_BaseObj::OnRead(_par, _strs);
  Name_kr = Next();
  Name_en = Next();
  // Names must match in exact case. An unknown name such as "fire" quietly becomes None, and the
  // same holds for the two target cells below.
  orb_prop_type = SF_ParseEnum<_SF_ORB_PROP_TYPE>(Next());
  img_skill = Next();
  grade = Next_Int();
  ATK = Next_Int();
  ATK_Speed = Next_Float_SF();
  MultiFire = Next_Int();
  Critical_Per = Next_Float_SF();
  Critical_Damage_Per = Next_Float_SF();
  target_1 = SF_ParseEnum<_SF_CSV_GUARD_TARGET_TYPE_1>(Next());
  target_2 = SF_ParseEnum<_SF_CSV_GUARD_TARGET_TYPE_2>(Next());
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

const std::string& SF_CSV_BEADS_OBJ::Get_Name() const { return Lang(Name_en, Name_kr); }
const std::string& SF_CSV_BEADS_OBJ::Get_Skill_Desc_1() const { return Lang(skill_Desc_1_en, skill_Desc_1_kr); }
const std::string& SF_CSV_BEADS_OBJ::Get_Skill_Desc_2() const { return Lang(skill_Desc_2_en, skill_Desc_2_kr); }
const std::string& SF_CSV_BEADS_OBJ::Get_Skill_Desc_3() const { return Lang(skill_Desc_3_en, skill_Desc_3_kr); }
const std::string& SF_CSV_BEADS_OBJ::Get_Desc() const { return Lang(Desc_en, Desc_kr); }

// A negative value stands for 100, while 0 is kept as 0. The result is written into the row
// itself, so all holders of this row see it.
void SF_CSV_BEADS_OBJ::Update_ObjVal(int32_t obj_val) {
  cur_obj_val = obj_val < 0 ? 100 : obj_val;
  cur_ATK = ATK;
}

// The range row is looked up by grade on first use and then remembered. A failed lookup is not
// remembered, so the next call tries again and logs again. The pointer refers to a row owned by
// the other page and is valid only while that page keeps its rows.
void SF_CSV_BEADS_OBJ::Find_Obj_Val_CSV() {
  if (ref_obj_random_val) return;
  auto* page = dynamic_cast<SF_CSV_BEADS_OBJ_PAGE*>(par);
  // The lookup's own message is switched off, as the error below names both the grade and the bead
  // row.
  if (page && page->page_random_value)
    ref_obj_random_val = page->page_random_value->Find_Int_As<SF_CSV_OBJ_RANDOM_VALUE>(grade, true);
  if (!ref_obj_random_val)
    QV_Log::Error("Find_Obj_Val_CSV : " + std::to_string(grade) + " : " + std::to_string(ID_int));
}

void QV_CSV_EMBLEM_ROW::OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) {
  QV_CSV_BaseObj::OnRead(_par, _strs);
  prf_Name = Next();
  img_Name = Next();
  Name_kr = Next();
  Name_en = Next();
  Desc_kr = Next();
  Desc_en = Next();
  Grade = Next_Int();
  Grow_Level = Next_Int();
  GroupName = Next();
  // Number and text come from the same cell. A second Next here would take the following column
  // and shift the rest of the row.
  Group_ID = QV_CSV_Common::TryParseInt(GroupName);
  // This enumeration numbers the elements differently from the one used by beads and enemies: FIRE
  // is 13 here, Fire is 1 there. Values must not be cast from one to the other. An unknown name
  // gives RANDOM.
  orb_prop_type = SF_ParseEnum<_ORB_PROP_TYPE>(Next());
  skill_ID_1 = Next();
  skill_ID_2 = Next();
  skill_ID_3 = Next();
  skill_ID_4 = Next();
  skill_ID_5 = Next();
}

const std::string& QV_CSV_EMBLEM_ROW::Get_Name() const { return Lang(Name_en, Name_kr); }
const std::string& QV_CSV_EMBLEM_ROW::Get_Desc() const { return Lang(Desc_en, Desc_kr); }

// Copies from this row into s. The key, page and raw cells of s stay as they are, and a column
// added to OnRead has to be added here too.
void QV_CSV_EMBLEM_ROW::Copy_EmblemFields(QV_CSV_EMBLEM_ROW& s) const {
  s.prf_Name = prf_Name;
  s.img_Name = img_Name;
  s.Name_kr = Name_kr;
  s.Name_en = Name_en;
  s.Desc_kr = Desc_kr;
  s.Desc_en = Desc_en;
  s.Grade = Grade;
  s.Grow_Level = Grow_Level;
  s.GroupName = GroupName;
  s.Group_ID = Group_ID;
  s.skill_ID_1 = skill_ID_1;
  s.skill_ID_2 = skill_ID_2;
  s.skill_ID_3 = skill_ID_3;
  s.skill_ID_4 = skill_ID_4;
  s.skill_ID_5 = skill_ID_5;
  s.orb_prop_type = orb_prop_type;
}

void SF_CSV_OBJ_RANDOM_VALUE::OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) {
  QV_CSV_BaseObj::OnRead(_par, _strs);
  desc = Next();
  obj_val_min = Next_Int();
  obj_val_max = Next_Int();
  obj_val_server_min = Next_Float_SF();
  obj_val_server_max = Next_Float_SF();
}

// obj_val is a position from 0 to 100 between the two bounds. With bounds 1 and 2, 0 gives 1, 50
// gives 1.5 and 100 gives 2.
QV_SFWU_Float_ByInt SF_CSV_OBJ_RANDOM_VALUE::Get_ServerValue(int32_t obj_val) const {
  QV_SFWU_Float_ByInt p;
  p.CalcDiv(obj_val, 100);
  return obj_val_server_min.Lerp(obj_val_server_max, p);
}

// Uses the interpolated value as a factor: at a factor of 1.5, a tar_val of 200 gives 300.
int32_t SF_CSV_OBJ_RANDOM_VALUE::Get_ObjVal_Int(int32_t obj_val, int32_t tar_val) const {
  return tar_val * Get_ServerValue(obj_val);
}

QV_SFWU_Float_ByInt SF_CSV_OBJ_RANDOM_VALUE::Get_ObjVal_Float(int32_t obj_val, const QV_SFWU_FloatBase& tar_val) const {
  return tar_val * Get_ServerValue(obj_val);
}

void SF_CSV_ENEMY_OBJ::OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) {
  QV_CSV_BaseObj::OnRead(_par, _strs);
  Name = Next();
  Template = Next();
  HP = Next_Int();
  type = SF_ParseEnum<_SF_ENEMY_UNIT_TYPE>(Next());
  MOVE_SPEED = Next_Float_SF();
  Reward_Cost = Next_Int();
  REGEN_TIME = Next_Float_SF();
  REGEN_SPC_COUNT = Next_Int();
  // Read as a number here, unlike the skill ids of beads and emblems, which are kept as text.
  SKILL_ID_1 = Next_Int();
  orb_prop_type = SF_ParseEnum<_SF_ORB_PROP_TYPE>(Next());
}

// The direction is from this row into s, which keeps its own key, page and cells.
void SF_CSV_ENEMY_OBJ::Copy(SF_CSV_ENEMY_OBJ& s) const {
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

void SF_CSV_RES_PROPTYPE_OBJ::OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) {
  QV_CSV_BaseObj::OnRead(_par, _strs);
  HitEffName = Next();
  BorderEffName = Next();
  LastEffName = Next();
  OverlayName = Next();
  // The three colour cells are stored as read, with no limit applied to their range; an empty one
  // becomes 0.
  OverLay_R = Next_Int();
  OverLay_G = Next_Int();
  OverLay_B = Next_Int();
}
