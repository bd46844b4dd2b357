#pragma once
// The field manager of the older battle scene: it loads the tables, starts the scene, knows the
// scene's templates and parents, takes every unit, effect and damage number from the pools,
// looks unit and skill templates up, and holds the damage, direction and sprite-name rules.
#include <string>
#include <vector>

#include "data/Local_Inventory_Items.h"
#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Physics.h"
#include "toolkit/QV_Containers.h"

class MD_InGameStage;
class MD_TemplateInit;
class Area_StageGround;
class Unit_Enemy;
class Unit_Guard;

enum class _CHR_DIR : int32_t { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };

class Global_MD : public QV_Component {
 public:
  struct _SETTING {
    float enemy_Level_arg = 0;  // attack gain per merge level
    float guard_scl = 0.75f;
  };
  static inline Global_MD* g = nullptr;
  _SETTING setting;
  QV_Handle<QV_GameObject> prf_BulletObj_Enemy;
  QV_Handle<QV_GameObject> prf_BulletObj_Guard;
  QV_Handle<QV_GameObject> prf_DamageObj;
  QV_Handle<QV_GameObject> prf_Add_Marble;
  QV_Handle<QV_GameObject> prf_noLink_Enemy;
  QV_Handle<QV_GameObject> prf_noLink_effobj;
  QV_Handle<QV_GameObject> prf_EffSkillBase;
  std::vector<QV_Handle<Unit_Guard>> lt_prf_Guard;
  std::vector<QV_Handle<Unit_Enemy>> lt_prf_Unit_Enemy;
  std::vector<QV_Handle<QV_Component>> lt_prf_skillbeads;  // skill templates, by object name
  QV_Handle<Unit_Guard> prf_Unit_Guard;
  QV_Handle<QV_GameObject> go_Par_DamageObj;
  QV_Handle<MD_InGameStage> inGameStage;
  QV_Handle<MD_TemplateInit> tableLoader;
  QV_Handle<QV_Transform> tr_Inst_Common_Par;
  bool test_NoUse_CSV = false;
  QV_Handle<QV_Transform> tr_Par_Enemy;
  QV_Handle<QV_Transform> tr_Par_EffObj;
  QV_ListDic<std::string> ltdic_img_orb_grade;
  QV_ListDic<std::string> ltdic_img_orb_prop;
  QV_CLONE(Global_MD)

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static bool Check_NoUse_CSV() { return g && g->test_NoUse_CSV; }
  void CSV_Load();

  // ---- lookups
  static Unit_Guard* Find_PrefabBeads(int ID);
  static Unit_Enemy* Find_PrefabEnemy(const std::string& name);
  static QV_Component* Find_PrefabSkillBeads(const std::string& name);
  static QV_Component* Find_PrefabSkillBeads(int id);
  static QV_Transform* Get_ParEnemy();
  static QV_Transform* Get_ParEffObj();
  static std::string ImgName_OrbGrade(const std::string& key);
  static std::string ImgName_OrbProp(const std::string& key);
  static std::string ImgName_Emblem_ImgMark(int type, int level);
  static std::string ImgName_OrbProp_STR(int type);
  static std::string ImgName_Emblem_LEVEL_STR(int level);

  // ---- instancing (every clone comes from the pools)
  static Unit_Guard* Inst_Unit_Guard(_BEADS_HAVE_INF& have);
  static Unit_Enemy* Regen_enemy(Unit_Enemy* tmpl, Area_StageGround* ground);
  static QV_GameObject* Inst_Unit_Enemy(Unit_Enemy* tmpl);
  static void Return_Enemy(Unit_Enemy* e);
  static void Return_BulletObj(QV_GameObject* bullet);
  static QV_GameObject* Inst_BulletObj_Guard();
  static QV_GameObject* Inst_BulletObj_Enemy();
  static QV_GameObject* Inst_Add_Marble();
  static QV_GameObject* Inst_Regen_Enemy();
  static QV_GameObject* Inst_Prf_EffSkillBase();
  static QV_GameObject* Inst_Eff(QV_GameObject* tmpl, QV_Transform* tr);
  static void SetParTrans_EffPanel(QV_GameObject* o);
  static QV_GameObject* Inst_World(QV_GameObject* tmpl, float x, float y, float z);
  static void Inst_DamageObj(int damage, QV_Transform* tr, Unit_Enemy* enemy);
  static QV_GameObject* Inst_QV_Link_Enemy(Unit_Enemy* enemy);
  static QV_GameObject* Inst_QV_Link_EffObj(float x, float y, float z, QV_Component* receiver, QV_GameObject* go,
                                            QV_SphereCollider* sph);

  // ---- rules
  // hp less the part of atk that def does not stop; never below 0.
  static int Calc_Damage(int atk, int hp, int def);
  static float FloatValuePer(float val, float per) { return val * per + val; }
  static _CHR_DIR GetDir_ByMoved(float x, float y, float z);

 private:
  static QV_GameObject* Clone(QV_GameObject* tmpl);
};
