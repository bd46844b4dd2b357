/*
 * Takes battle objects from the instance's pool; without an instance, or when the pool gives none,
 * the caller gets nullptr. Orbs and enemies come back set up from their data, while a bullet comes
 * back bare and still needs its Init. Table loading and the damage sum also live here.
 */
#include "battle/SF_Global_MD.h"

#include "battle/QV_SFW_Global_Marbix.h"
#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/SF_BulletObj.h"
#include "battle/SF_MD_InGameStage.h"
#include "battle/SF_Marbix_Ids.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_Unit_Enemy.h"
#include "battle/SF_Unit_Guard.h"
#include "data/MD_CSV_SFBase.h"

void SF_Global_MD::CSV_Load() {
  setting.enemy_Level_arg.SetSrcVal(0);
  if (QV_SFW_Global_Marbix::md_CSV_SFBase) {
    setting.enemy_Level_arg.SetVal_ByOther(QV_SFW_Global_Marbix::md_CSV_SFBase->SF_CSV_CONFIG_PAGE.BeadsLevelUp_ATK_Per);
    // Turns percent into a fraction: a table value of 25 becomes 0.25. Without tables the setting
    // stays 0.
    setting.enemy_Level_arg.Div(100);
  }
  if (logic) logic->md_InGameStage->CSV_Load();
}

SF_Unit_Guard* SF_Global_MD::Inst_Unit_Guard(const Item_have_orb_tbl& have) {
  if (!inst_Marbix) return nullptr;
  auto* g = inst_Marbix->qV_SC_Pool_Inst->GetInst_As<SF_Unit_Guard>(QV_SC_CLASSID_Marbix::SF_Unit_Guard);
  if (g) g->CSV_Load_NewTemplate(have);
  return g;
}

SF_Unit_Enemy* SF_Global_MD::Regen_enemy(const SF_CSV_ENEMY_OBJ* _csv, SF_Area_StageGround* st) {
  if (!inst_Marbix || !_csv) return nullptr;
  auto* e = inst_Marbix->qV_SC_Pool_Inst->GetInst_As<SF_Unit_Enemy>(QV_SC_CLASSID_Marbix::SF_Unit_Enemy);
  if (!e) return nullptr;
  e->Init(_csv, st, 0, false);
  e->Add_HP_Per();
  e->Update_Inf();
  return e;
}

SF_BulletObj* SF_Global_MD::Inst_BulletObj_Guard() {
  if (!inst_Marbix) return nullptr;
  return inst_Marbix->qV_SC_Pool_Inst->GetInst_As<SF_BulletObj>(QV_SC_CLASSID_Marbix::SF_BulletObj);
}

int32_t SF_Global_MD::Calc_Damage(int32_t atk, int32_t hp, int32_t def) {
  // Worked in 64 bits so that a negative def cannot overflow: atk 50 against def 20 takes 100 hp
  // to 70, and 20 hp to 0.
  const int64_t d = static_cast<int64_t>(atk) - def;
  if (d <= 0) return hp;
  const int64_t r = static_cast<int64_t>(hp) - d;
  return r < 0 ? 0 : static_cast<int32_t>(r);
}
