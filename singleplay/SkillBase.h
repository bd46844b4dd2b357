#pragma once
// The skill machinery of the older battle: an orb's skills and the effects they leave on units
// are tag components cloned from templates and attached to a unit's tag manager, where they
// answer the battle's numbered events (SkillEvents.h) through the argument dictionary, change
// the unit's named values, or attach effect objects to other units.
//
//   SkillBase             settings (_SKILL_BASE_INF), the effects it handed out, its maker
//   SkillBeadsBase        an orb skill, made from its skill table row
//   SkillBeads_TimerBase  an orb skill that hands out timed property effects
//   SkillEnemyBase        a skill of an enemy
//   EffSkillBase          an effect object (attached, or free-standing with a contact proxy)
//
// A named value added by an effect is taken back exactly as it was added, from the unit it was
// added to, however the effect leaves (its time, its maker, its unit, a merge); an effect that
// leaves also leaves its maker's set, so a pooled copy in use elsewhere is never removed twice.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "battle/SF_UnitBase.h"  // _GUARD_PROP_NAME, _ENEMY_PROP_NAME: the key texts both battles use
#include "data/CSV_Game_Pages.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Physics.h"
#include "script/QV_TagBaseObj_Mono.h"
#include "singleplay/SkillEvents.h"
#include "syncframe/QV_OrderedMap.h"

class EffSkillBase;
class QV_GameObject;
class QV_Scene;
class UnitBase;
class Unit_Enemy;
class Unit_Guard;

// The settings of a skill's property effect, set on the template (orb skills overwrite parts of
// it when created and from their table arguments).
struct _SKILL_BASE_INF {
  std::string dupl_tag_Name;                     // name the handed-out effect is filed and counted under
  std::string prf_class_Name = "EffSkill_PropVal";  // pool template of the handed-out effect
  std::string mark_view_Img;
  std::string prop_value_name;  // the named value changed; empty: none
  float prop_value = 0;         // added while the effect is attached
  bool prop_value_type = false;  // true: a whole number (the amount truncated)
  int dupl_count = 1;            // at most this many of that name on one unit; 0 or less: no limit
  float remove_Time = 0;         // above 0.01: the effect removes itself after this time

  bool Check_Name() const { return !dupl_tag_Name.empty() && !prf_class_Name.empty(); }
};

class SkillBase : public QV_TagBaseObj_Mono {
 public:
  // The effects this skill handed out, by checked handles in the places of a set.
  class _EFF_SET {
   public:
    void Add(SkillBase* s);
    void Remove(const SkillBase* s);
    bool Contains(const SkillBase* s) const;
    int Count() const { return static_cast<int>(set_.Count()); }
    void Clear() { set_.Clear(); }
    std::vector<SkillBase*> ToList() const;

   private:
    QV_OrderedMap<QV_ObjectId, QV_Handle<SkillBase>> set_;
  };

  _SKILL_BASE_INF inf;
  _EFF_SET lt_effinst;
  QV_Handle<SkillBase> skill_base;  // of an effect: the skill that made it
  std::string tagObjName;           // the name it is filed under; empty: its class name
  bool return_Round_End = false;    // back to the pool when a round starts
  QV_CALL_TABLE()
  QV_CLONE(SkillBase)

  // ---- tag hooks
  void OnPreAdd(QV_Object* arg) override;
  void OnAdd() override;
  // Undoes its named value, stops its calls and routines, removes its effects, leaves its
  // maker's set and returns to its pool; nothing for a skill not attached.
  void OnRemove() override;
  std::string GetName() override;
  virtual void OnSetCSV(const CSV_BEADS_SKILL* row) { (void)row; }

  // ---- templates
  // The orb skill of a skill table row, cloned from its pool; none for an unknown id or
  // template.
  static QV_GameObject* Inst_SkillBeads(const std::string& skill_id);
  // The template at "Skill/" + name, or none.
  static QV_GameObject* RegPoolSkillRes(const std::string& name);
  // A copy of the pool of that name; without such a pool, of the template "Skill/" + name.
  static QV_GameObject* Inst_PoolSkill(const std::string& name);
  // A template field the scene description sets by name; false for a name it does not know.
  virtual bool SetTemplateField(const std::string& name, const std::string& value);

  // Skill classes by name, for the templates of the scene description.
  using SkillMaker = SkillBase* (*)(QV_GameObject* go);
  static void Reg_SkillClass(const std::string& name, SkillMaker maker);
  // The registered class added to `go`; none (logged) for an unknown name.
  static SkillBase* Add_SkillClass(QV_GameObject* go, const std::string& name);
  template <class T>
  static SkillBase* Make(QV_GameObject* go);

  // ---- the property effect
  // Fix_PropValue(+1), then the timed removal when inf.remove_Time is above 0.01.
  void ApplySkillValue();
  // +1 adds inf.prop_value to the unit's named value, -1 takes back what +1 added; each only
  // once in turn.
  void Fix_PropValue(int sign);
  bool IsPropApplied() const { return applied_.on; }
  // A property effect of `inf` filed on `unit`; none when inf names no effect or the unit
  // holds inf.dupl_count of that name already.
  QV_GameObject* Add_TagObj_Count(UnitBase* unit, const _SKILL_BASE_INF& inf);
  void OnRoundEnd();
  // The unit among its parents, else the owner of the manager it was added to.
  UnitBase* GetUnit_Par() const;
  bool IsAdded() const { return added_; }

  // Random draws with a guarded span: an empty or reversed span answers `min`.
  static int32_t Random_Int(int32_t min, int32_t max);  // [min, max)
  static float Random_Float(float min, float max);      // [min, max]

 protected:
  void Return_Pool();
  void Mark_Added() { added_ = true; }

 private:
  struct _APPLIED {
    bool on = false;
    std::string name;
    bool whole = false;
    int ivalue = 0;
    float fvalue = 0;
    QV_Handle<UnitBase> unit;
  };
  static std::map<std::string, SkillMaker>& Makers();
  bool added_ = false;
  _APPLIED applied_;
};

template <class T>
SkillBase* SkillBase::Make(QV_GameObject* go) {
  return go->AddComponent<T>();
}

class SkillBeadsBase : public SkillBase {
 public:
  std::optional<CSV_BEADS_SKILL> csv;  // the skill's table row
  QV_Handle<Unit_Guard> beads;         // the orb that owns it
  QV_CLONE(SkillBeadsBase)

  // Keeps the row; in the newer table layout (where no loader runs CSV_Load) it also reads its
  // arguments from it at once.
  void OnSetCSV(const CSV_BEADS_SKILL* row) override;
  virtual void OnCSV_Load() {}
  // Takes the orb that owns the manager as `beads`; the effects set is not touched.
  void OnPreAdd(QV_Object* arg) override;
  // Starts the sprite animation among its children.
  void OnAddSceneObj() override;

  // OnCSV_Load, only with the tables in the older layout.
  void CSV_Load();
  void OnRegFirstMng() { CSV_Load(); }
  // Its own object becomes a pool template.
  void InitPool();

  static Unit_Enemy* GetArg_Enemy(const QV_TagArgs* args);
  static Unit_Guard* GetArg_OtherGuard(const QV_TagArgs* args);
  static int Count_EnemyTag(const QV_TagArgs* args, const std::string& name);
  static QV_TagSet* Find_EnemyTag(const QV_TagArgs* args, const std::string& name);
  // An effect "Skill/" + name on the argument's enemy, made by `skill`, unless that enemy holds
  // `max` of that name already.
  QV_GameObject* Add_EnemyTagObj_Count(const QV_TagArgs* args, const std::string& name, int max, SkillBeadsBase* skill);
  QV_GameObject* Add_BeadsTagObj_Count(Unit_Guard* orb, const std::string& name, int max, SkillBeadsBase* skill);
  // A copy of the template at the argument's enemy, under the effect parent, made by this skill.
  EffSkillBase* Inst_EffSkill_Enemy(const QV_TagArgs* args, EffSkillBase* tmpl);
  // The one-kill roll: false for an elite enemy; otherwise ONE_KILL = 1 when `percent` beats a
  // draw in (0, 100), and true.
  bool Check_OneKill(QV_TagArgs* args, float percent);
};

class SkillBeads_TimerBase : public SkillBeadsBase {
 public:
  float time_repeat = 0;  // seconds
  int target = 0;         // 1: the four neighbours; 0: the own orb
  QV_CALL_TABLE()
  QV_CLONE(SkillBeads_TimerBase)

  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
  void OnAdd() override;
  bool SetTemplateField(const std::string& name, const std::string& value) override;
  void RepeatFunc();
};

class SkillEnemyBase : public QV_TagBaseObj_Mono {
 public:
  QV_Handle<Unit_Enemy> enemy;
  QV_CLONE(SkillEnemyBase)

  void OnPreAdd(QV_Object* arg) override;
};

class EffSkillBase : public SkillBase {
 public:
  QV_Handle<QV_SphereCollider> sph_CheckColl;  // the contact area
  bool use_link_CollCheck = false;
  QV_Handle<QV_GameObject> inst_link_CollCheck;  // the contact proxy while active
  QV_CALL_TABLE()
  QV_CLONE(EffSkillBase)

  void OnAddSceneObj() override {}
  virtual void OnCSV_Load() {}
  // Starts the sprite animation among its children and, with use_link_CollCheck, its contact
  // proxy.
  virtual void OnStart_EffSkill();
  // Back in the pool: the proxy goes back too.
  virtual void OnEndInstQV();
  virtual void Recv_OnTriggerEnter(QV_Collider* c) { (void)c; }
  virtual void Recv_OnTriggerExit(QV_Collider* c) { (void)c; }
  bool SetTemplateField(const std::string& name, const std::string& value) override;

  void SetInf_CollObj(float radius);
  // The enemy a touched proxy collider stands for, or none.
  static Unit_Enemy* GetEnemy_CollByLink(QV_Collider* c);

 private:
  void Call_Recv_OnTriggerEnter(const QV_CallArgs& args) { Recv_OnTriggerEnter(QV_ArgObj<QV_Collider>(args, 0)); }
  void Call_Recv_OnTriggerExit(const QV_CallArgs& args) { Recv_OnTriggerExit(QV_ArgObj<QV_Collider>(args, 0)); }
};

// On an effect's contact proxy: hands the proxy's contacts to the effect by name.
class EffSkill_LinkRelay : public QV_Component {
 public:
  QV_Handle<QV_Component> receiver;
  QV_CLONE(EffSkill_LinkRelay)

  void OnTriggerEnter(QV_Collider* other) override;
  void OnTriggerExit(QV_Collider* other) override;
};
