// The older battle's orbs, bullets and enemy marks headless on a fixed frame clock: an orb picks
// its target by its table row's two target types and fires at its table rate, a bullet flies to
// where its target is and deals the orb's attack with a damage number and a hit effect, merge
// levels and skills' named values change the orb's attack, rate and target count, a swap seats
// orbs in their new slots, and the mark view shows and hides marks as their counts cross zero.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/MD_CSV.h"
#include "data/client/Account_MD.h"
#include "data/client/MD_TemplateInit.h"
#include "engine/QV_Clock.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Resources.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Tween.h"
#include "singleplay/BulletObj.h"
#include "singleplay/EffMark_View.h"
#include "singleplay/singleplay.h"
#include "view/QVPool.h"

namespace {

constexpr double FRAME = 0.02;
using T1 = _CSV_GUARD_TARGET_TYPE_1;
using T2 = _CSV_GUARD_TARGET_TYPE_2;

// A skill that notes every bullet hit its orb is told of (event 308).
class HitRecorder : public QV_TagBaseObj {
 public:
  struct Hit {
    QV_Object* enemy;
    QV_Object* bullet;
    int dealt;
    double time;
    QV_Vec3 bullet_pos, enemy_pos;
    std::vector<std::string> hit_effects;  // names of the effects under the effect parent then
  };
  std::vector<Hit> hits;
  HitRecorder() { AddTag(QV_EvtNum(_BEADS_EVENT::BEADS_BULLET_GOAL_ENEMY)); }
  std::string GetName() override { return "HitRecorder"; }
  QV_TagArgVal OnFunc(int32_t, const std::string&, QV_TagArgs* args) override {
    Hit h{nullptr, nullptr, GetArgInt(args, "ATK_TOTAL"), QV_Time::Time(), {}, {}, {}};
    if (const QV_TagArgVal* v = GetArg(args, "ENEMY_SELF_OBJ")) h.enemy = std::get<QV_Object*>(*v);
    if (const QV_TagArgVal* v = GetArg(args, "BULLET_SELF")) h.bullet = std::get<QV_Object*>(*v);
    if (auto* b = dynamic_cast<BulletObj*>(h.bullet)) h.bullet_pos = b->GetTransform()->Position();
    if (auto* e = dynamic_cast<UnitBase*>(h.enemy)) h.enemy_pos = e->GetTransform()->Position();
    if (QV_Transform* par = Global_MD::Get_ParEffObj())
      for (size_t i = 0; i < par->ChildCount(); ++i)
        if (par->GetChild(i)->GetGameObject()->IsActiveSelf()) h.hit_effects.push_back(par->GetChild(i)->GetGameObject()->name);
    hits.push_back(h);
    return {};
  }
};

// A bare unit to aim at: alive until told otherwise; it takes what it is dealt.
class Dummy : public UnitBase {
 public:
  bool live = true;
  int damaged = 0;
  QV_CLONE(Dummy)
  bool IsLive() override { return live; }
  int OnDamage(int atk, BulletObj* bullet) override {
    (void)bullet;
    ++damaged;
    return atk;
  }
};

class OrbGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    data_dir_ = (std::filesystem::temp_directory_path() / ("qv_orbguard_" + std::to_string(::getpid()))).string();
    QV_DataFolder::SetPath(data_dir_);
    QV_Clock::Set(&clock_);
    MD_CSV::Clear();
    MD_CSV::HttpGet = [](const std::string& url) { return QV_Resources::LoadText(url); };
    MD_TemplateInit init;
    Fill_TableLoader(init, "GameTables/");
    ASSERT_TRUE(init.Load_CSV());

    loop_ = std::make_unique<QV_MainLoop>();
    QV_Scene& s = loop_->Scene();
    QV_GameObject* acc = s.CreateObject("Account_MD");
    acc->AddComponent<Account_MD>()->sel_game_mode = _GAME_MODE::Single;
    s.DontDestroyOnLoad(acc);
    s.RegisterScene(INGAME_SCENE_NAME, [](QV_Scene& sc) { Build_InGameScene(sc); });
    s.LoadScene(INGAME_SCENE_NAME);
    loop_->Step(FRAME);
    loop_->Step(FRAME);
    stage_ = MD_InGameStage::g;
    ASSERT_NE(stage_, nullptr);
    // No waves: the tests bring their own enemies onto a playing stage.
    stage_->Stop_Play();
    stage_->play = true;
    Ground()->InitReady();
  }
  void TearDown() override {
    loop_.reset();
    recorders_.clear();
    MD_CSV::Clear();
    MD_CSV::HttpGet = nullptr;
    QV_Clock::Set(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(data_dir_, ec);
  }

  void Run(double seconds) { loop_->StepFrames(static_cast<int>(seconds / FRAME + 0.5), FRAME); }
  Area_StageGround* Ground() const { return stage_->stageGround_Player.Get(); }
  Area_SlotSet* Board() const { return Ground()->player->slotSet.Get(); }

  // An orb of table row `row` with value roll `roll` in slot idx, its critical hits switched off.
  Unit_Guard* Place(int idx, int row = 10, int roll = 50) {
    _BEADS_HAVE_INF h;
    h.CSV_BEAD_ID = row;
    h.Inst_CSV_BEADS_OBJ(nullptr, roll);
    Unit_Guard* g = Board()->Add_Guard(Ground(), idx, nullptr, Ground()->player.Get(), h);
    if (!g) return nullptr;
    g->have_inf.csv_inst->Update_ObjVal(roll);
    g->ValueFloat_Set("ATK_CRITICAL_PER_ADD", -1000);
    g->Update_State();
    return g;
  }
  HitRecorder* Record(Unit_Guard* g) {
    HitRecorder* r = recorders_.emplace_back(std::make_unique<HitRecorder>()).get();
    g->playerTag->Add(r, nullptr);
    return r;
  }
  Unit_Enemy* Spawn(int hp, float walk = 20, _ENEMY_UNIT_TYPE type = _ENEMY_UNIT_TYPE::Normal) {
    Unit_Enemy* e = Global_MD::Regen_enemy(Global_MD::Find_PrefabEnemy("Unit_Enemy_Normal"), Ground());
    if (!e) return nullptr;
    e->csv_inst.HP = hp;
    e->csv_inst.MOVE_SPEED = walk;
    e->csv_inst.type = type;
    return e;
  }
  static int InUse(const QV_GameObject* tmpl) {
    std::vector<QV_GameObject*> used;
    QVPool::GetInstAll_Use(tmpl, used);
    return static_cast<int>(used.size());
  }
  const QV_GameObject* BulletTemplate() const { return Global_MD::g->prf_BulletObj_Guard.Get(); }

  std::string data_dir_;
  QV_FakeClock clock_;
  std::unique_ptr<QV_MainLoop> loop_;
  std::vector<std::unique_ptr<HitRecorder>> recorders_;
  MD_InGameStage* stage_ = nullptr;
};

// ---- choosing targets and firing

TEST_F(OrbGuard, ChoosesItsTargetByTheTableRowAndFiresAtTheTableRate) {
  struct Case {
    const char* what;
    T1 t1;
    T2 t2;
    int want;  // index of the enemy hit; -1: it never fires
  };
  const Case cases[] = {
      {"type 1 none falls through to first", T1::None, T2::FIRST, 0},
      {"type 1 none falls through to last", T1::None, T2::LAST, 3},
      {"highest health before first", T1::HP_HIGH, T2::FIRST, 1},
      {"lowest health", T1::HP_LOW, T2::LAST, 3},
      {"the boss is the elite", T1::BOSS, T2::FIRST, 2},
      {"slowest walk", T1::SPEED_SLOW, T2::FIRST, 2},
      {"type 2 none never fires, whatever type 1 finds", T1::HP_HIGH, T2::None, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board()->Start_Play();
    Ground()->InitReady();
    const int hp[] = {5000, 9000, 8000, 2000};
    std::vector<Unit_Enemy*> e;
    for (int i = 0; i < 4; ++i)
      e.push_back(Spawn(hp[i], i == 2 ? 30.f : 12.f, i == 2 ? _ENEMY_UNIT_TYPE::Elite : _ENEMY_UNIT_TYPE::Normal));
    Unit_Guard* g = Place(0);
    ASSERT_NE(g, nullptr);
    g->have_inf.csv_inst->target_1 = c.t1;
    g->have_inf.csv_inst->target_2 = c.t2;
    // Grade 1 at roll 50: the table values themselves (attack 100, one shot a second).
    EXPECT_FLOAT_EQ(g->fire_repeat_time, 1.0f);
    EXPECT_EQ(g->GET_VALUE_ATK(), 200) << "the base counts twice";
    HitRecorder* r = Record(g);
    const double t0 = QV_Time::Time();
    Run(3.5);
    if (c.want < 0) {
      EXPECT_TRUE(r->hits.empty());
      EXPECT_EQ(g->recent_bullet.Get(), nullptr);
      continue;
    }
    ASSERT_EQ(r->hits.size(), 3u) << "a shot a second, each landing within the run";
    Unit_Enemy* want = e[static_cast<size_t>(c.want)];
    for (size_t i = 0; i < r->hits.size(); ++i) {
      EXPECT_EQ(r->hits[i].enemy, static_cast<QV_Object*>(want)) << "hit " << i;
      EXPECT_EQ(r->hits[i].dealt, 200);
      if (i > 0) {
        EXPECT_NEAR(r->hits[i].time - r->hits[i - 1].time, 1.0, FRAME + 1e-9);
      }
    }
    const float flight = BulletTemplate()->GetComponent<BulletObj>()->time_speed;
    EXPECT_NEAR(r->hits[0].time - t0, 1.0 + flight, 2 * FRAME + 1e-9) << "the first shot a second in";
    EXPECT_EQ(want->csv_inst.HP, hp[c.want] - 600);
    EXPECT_EQ(g->cur_target_enemy.Get(), want);
  }
}

TEST_F(OrbGuard, MoreTargetsComeOneAShotUpToTheCountAndNeverMoreThanTheEnemies) {
  Unit_Guard* g = Place(0);
  ASSERT_NE(g, nullptr);
  g->have_inf.csv_inst->MultiFire = 2;
  g->ValueInt_Set("TARGET_COUNT_ADD", 1);
  EXPECT_EQ(g->Get_TargetCountAble(), 3);
  g->Stop_Fire();  // shots by hand only
  for (int i = 0; i < 4; ++i) Spawn(9000);
  const int want_targets[] = {1, 2, 3, 3};
  int bullets = 0;
  for (int shot = 0; shot < 4; ++shot) {
    g->Repeat_Fire();
    bullets += g->hs_target_unit.Count();
    EXPECT_EQ(g->hs_target_unit.Count(), want_targets[shot]) << "shot " << shot;
    EXPECT_EQ(InUse(BulletTemplate()), bullets) << "one bullet per target per shot";
  }

  // Two enemies left, two held: none is sought, and a dead target is dropped at the next shot.
  Board()->Start_Play();
  Ground()->InitReady();
  Run(0.1);
  g = Place(1);
  g->have_inf.csv_inst->MultiFire = 3;
  g->Stop_Fire();
  Unit_Enemy* a = Spawn(9000);
  Unit_Enemy* b = Spawn(9000);
  for (int shot = 0; shot < 3; ++shot) g->Repeat_Fire();
  EXPECT_EQ(g->hs_target_unit.Count(), 2);
  b->DestroyEnemy(false);
  g->Repeat_Fire();
  EXPECT_EQ(g->hs_target_unit.ToList(), (std::vector<UnitBase*>{a}));
}

// ---- the bullet

TEST_F(OrbGuard, AHitShowsItsDamageNumberAndHitEffectAndEverythingGoesBackToItsPool) {
  Unit_Enemy* e = Spawn(9000);
  Unit_Guard* g = Place(5);
  ASSERT_TRUE(e && g);
  HitRecorder* r = Record(g);
  while (!g->recent_bullet.Get()) Run(FRAME);
  BulletObj* b = g->recent_bullet.Get();
  EXPECT_EQ(b->GetTransform()->Parent(), Ground()->GetTransform()) << "bullets fly under their ground";
  EXPECT_EQ(b->owner.Get(), g);
  EXPECT_EQ(b->target.Get(), e);
  EXPECT_EQ(b->ATK, 200);
  EXPECT_EQ(b->uITexture->texture, g->tex_bullet);
  while (r->hits.empty()) Run(FRAME);

  g->Stop_Fire();  // one shot is enough
  const HitRecorder::Hit& hit = r->hits[0];
  EXPECT_EQ(hit.bullet, static_cast<QV_Object*>(b));
  EXPECT_LT(QV_Vec3::Distance(hit.bullet_pos, hit.enemy_pos), 1e-3f) << "it lands where the enemy is";
  EXPECT_EQ(hit.hit_effects, (std::vector<std::string>{"HitEff_Fire"})) << "the fire orb's hit effect";
  EXPECT_EQ(e->csv_inst.HP, 9000 - 200);
  EXPECT_FALSE(b->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(InUse(BulletTemplate()), 0);

  std::vector<QV_GameObject*> numbers;
  QVPool::GetInstAll_Use(Global_MD::g->prf_DamageObj.Get(), numbers);
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers[0]->GetComponentInChildren<QV_Widget_Label>()->text, "200");
  const QV_GameObject* fire = loop_->Scene().FindTemplate("HitEff/HitEff_Fire");
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(InUse(fire), 1);

  // The number keeps its place over the walking enemy (a frame behind at most: the enemy walks
  // under 1 unit a frame, over 10 in the time run).
  const QV_Vec3 gap = numbers[0]->GetTransform()->Position() - e->GetTransform()->Position();
  const QV_Vec3 was = e->GetTransform()->Position();
  Run(0.3);
  ASSERT_GT(QV_Vec3::Distance(was, e->GetTransform()->Position()), 10.f);
  EXPECT_LT(QV_Vec3::Distance(numbers[0]->GetTransform()->Position() - e->GetTransform()->Position(), gap), 1.5f);

  // The hit effect played its frames once and went back to its pool; the number follows when its
  // fade ends.
  EXPECT_EQ(InUse(fire), 0);
  Run(1);
  EXPECT_EQ(InUse(Global_MD::g->prf_DamageObj.Get()), 0);
}

TEST_F(OrbGuard, ABulletTurnsOnceFliesItsTimeAndLandsOnTheTargetAsItIsThen) {
  QV_Scene& s = loop_->Scene();
  auto* owner = s.CreateObject("owner")->AddComponent<Dummy>();
  owner->GetTransform()->SetPosition(QV_Vec3(0, 0, 0));
  HitRecorder* r = recorders_.emplace_back(std::make_unique<HitRecorder>()).get();
  owner->playerTag->Add(r, nullptr);
  auto* target = s.CreateObject("target")->AddComponent<Dummy>();
  auto fire = [&](QV_Vec3 at, float time_speed, bool hori) {
    target->GetTransform()->SetPosition(at);
    BulletObj* b = Global_MD::Inst_BulletObj_Guard()->GetComponent<BulletObj>();
    b->time_speed = time_speed;
    b->Init(Ground()->GetTransform(), owner, target, 77, hori, nullptr, QV_Texture{"bullet", ""});
    return b;
  };

  struct Turn { QV_Vec3 at; float z; };
  for (const Turn& t : {Turn{{0, 50, 0}, 0}, Turn{{50, 0, 0}, -90}, Turn{{-50, 0, 0}, 90}, Turn{{0, 0, 0}, 0}}) {
    BulletObj* b = fire(t.at, 1, false);
    float z = b->GetTransform()->EulerAngles().z;
    if (z > 180) z -= 360;
    EXPECT_NEAR(z, t.z, 1e-3f) << t.at.x << "," << t.at.y;
    b->OnStopPlay();
  }

  // 0.5 s of flight: it lands on the first frame whose time reaches it, on the target's place of
  // that frame however the target moved; flying level keeps the start's height.
  for (bool hori : {false, true}) {
    SCOPED_TRACE(hori);
    r->hits.clear();
    target->damaged = 0;
    BulletObj* b = fire({0, 100, 0}, 0.5f, hori);
    int frames = 0;
    while (r->hits.empty() && frames < 100) {
      target->GetTransform()->SetPosition(QV_Vec3(3.f * static_cast<float>(frames), 100, 0));
      Run(FRAME);
      ++frames;
    }
    EXPECT_EQ(frames, 25);
    ASSERT_EQ(r->hits.size(), 1u);
    EXPECT_EQ(r->hits[0].dealt, 77);
    EXPECT_EQ(target->damaged, 1);
    const QV_Vec3 want(3.f * 24, hori ? 0.f : 100.f, 0);
    EXPECT_LT(QV_Vec3::Distance(r->hits[0].bullet_pos, want), 1e-3f);
    EXPECT_FALSE(b->GetGameObject()->IsActiveSelf());
  }

  // A flight time of 0 lands on the first frame, not at a position divided by zero.
  r->hits.clear();
  BulletObj* instant = fire({10, 20, 0}, 0, false);
  Run(FRAME);
  ASSERT_EQ(r->hits.size(), 1u);
  EXPECT_LT(QV_Vec3::Distance(r->hits[0].bullet_pos, QV_Vec3(10, 20, 0)), 1e-3f);
  EXPECT_FALSE(instant->GetGameObject()->IsActiveSelf());

  // A target that dies in flight gets nothing: no damage, no event; the bullet goes back.
  r->hits.clear();
  target->damaged = 0;
  BulletObj* late = fire({0, 100, 0}, 0.5f, false);
  Run(0.2);
  target->live = false;
  Run(FRAME);
  EXPECT_FALSE(late->GetGameObject()->IsActiveSelf());
  Run(0.5);
  EXPECT_TRUE(r->hits.empty());
  EXPECT_EQ(target->damaged, 0);

  // Stopping the ground returns every bullet flying under it at once.
  target->live = true;
  for (int i = 0; i < 3; ++i) fire({0, 100, 0}, 5, false);
  EXPECT_EQ(InUse(BulletTemplate()), 3);
  Ground()->Stop_Play();
  EXPECT_EQ(InUse(BulletTemplate()), 0);
  EXPECT_TRUE(r->hits.empty());

  // A new round returns the bullets in flight; those resting in the pool are left as they are.
  std::vector<std::string> errors;
  const int id = QV_Log::AddListener([&](QV_LogLevel level, const std::string& text) {
    if (level == QV_LogLevel::Error) errors.push_back(text);
  });
  for (int i = 0; i < 2; ++i) fire({0, 100, 0}, 5, false);
  stage_->Start_Play();
  QV_Log::RemoveListener(id);
  EXPECT_EQ(InUse(BulletTemplate()), 0);
  EXPECT_EQ(errors, std::vector<std::string>{});
}

// ---- values

TEST_F(OrbGuard, MergeLevelsAndNamedValuesChangeAttackRateAndCriticalValues) {
  // Grade 1 at roll 50: table attack 100; each merge level adds BeadsLevelUp_ATK_Per (10 %).
  ASSERT_FLOAT_EQ(Global_MD::g->setting.enemy_Level_arg, 0.1f);
  struct Case { int level; float atk_fix, per; int atk; };
  const Case cases[] = {
      {1, 0, 0, 200}, {1, 0.5f, 0, 250}, {3, 0, 0, 220}, {2, -0.25f, 0, 185}, {1, 0, 0.3f, 230}, {4, 0.1f, 0.2f, 260},
  };
  for (const Case& c : cases) {
    Board()->Start_Play();
    Unit_Guard* g = Place(0);
    ASSERT_NE(g, nullptr);
    for (int l = 1; l < c.level; ++l) g->LevelUp();
    EXPECT_EQ(g->lb_level->text, std::to_string(c.level));
    g->ValueFloat_Set("ATK_FIX", c.atk_fix);
    EXPECT_EQ(g->Update_State_ATK(c.per), c.atk) << c.level << " " << c.atk_fix << " " << c.per;
    EXPECT_EQ(g->GET_VALUE_ATK(), c.atk) << "kept as the orb's attack";
  }

  Board()->Start_Play();
  Unit_Guard* g = Place(0);
  g->ValueFloat_Set("ATK_CRITICAL_PER_ADD", 5);
  g->ValueFloat_Set("ATK_CRITICAL_DAMAGE_ADD", 20);
  EXPECT_FLOAT_EQ(g->GET_VALUE_ATK_CRITICAL_PER(), 10 + 5);
  EXPECT_FLOAT_EQ(g->GET_VALUE_ATK_CRITICAL_DAMAGE(), 50 + 20);

  // The attack speed fix is added to the rate's divisor; a divisor of 0 never fires.
  g->ValueFloat_Set("ATK_CRITICAL_PER_ADD", -1000);
  g->ValueFloat_Set("ATK_SPEED_FIX", 1);
  g->OnUpdate_PropValue();
  EXPECT_FLOAT_EQ(g->fire_repeat_time, 0.5f);
  Spawn(9000);
  HitRecorder* r = Record(g);
  Run(2.2);
  EXPECT_GE(r->hits.size(), 3u);
  g->ValueFloat_Set("ATK_SPEED_FIX", -1);
  g->OnUpdate_PropValue();
  EXPECT_EQ(g->fire_repeat_time, std::numeric_limits<float>::max());
  Run(1);
  const size_t before = r->hits.size();
  Run(3);
  EXPECT_EQ(r->hits.size(), before);

  // A value row missing (a grade the range table lacks) gives no interval: the orb stays still
  // rather than firing every frame.
  Board()->Start_Play();
  g = Place(2);
  g->have_inf.csv_inst->grade = 99;
  g->have_inf.csv_inst->ref_obj_random_val = nullptr;
  g->Update_State();
  EXPECT_EQ(g->fire_repeat_time, 0.f);
  r = Record(g);
  Run(1);
  EXPECT_TRUE(r->hits.empty());
  EXPECT_EQ(InUse(BulletTemplate()), 0);
}

// ---- the board

TEST_F(OrbGuard, ASwapSeatsBothOrbsInTheirNewSlots) {
  Unit_Guard* a = Place(0);
  Unit_Guard* b = Place(5);
  ASSERT_TRUE(a && b);
  a->MoveSlot_Start(5, 0.3f);
  b->MoveSlot_Start(0, 0.3f);
  EXPECT_FALSE(a->fire_enable);
  EXPECT_FALSE(a->drag_GuardSlot->IsEnabled());
  EXPECT_TRUE(Board()->lt_SLOT[5].res_seat);
  for (int i = 0; i < 30; ++i) {
    const int free_slot = Board()->Check_EmptySlot();
    EXPECT_TRUE(free_slot != 0 && free_slot != 5) << "reserved slots are not free";
  }
  Run(0.4);
  EXPECT_EQ(Board()->lt_SLOT[5].guard_cur.Get(), a);
  EXPECT_EQ(Board()->lt_SLOT[0].guard_cur.Get(), b);
  EXPECT_FALSE(Board()->lt_SLOT[5].res_seat);
  EXPECT_EQ(a->drag_GuardSlot->slot_idx, 5);
  EXPECT_TRUE(a->fire_enable);
  EXPECT_TRUE(a->drag_GuardSlot->IsEnabled());
  EXPECT_EQ(a->GetSlotIdx(), 5);

  // A stop snaps each orb into its new slot's picture.
  Ground()->Stop_Play();
  EXPECT_LT(QV_Vec3::Distance(a->GetTransform()->Position(), Board()->GetPosSlotIdx(5)), 1e-3f);
  EXPECT_LT(QV_Vec3::Distance(b->GetTransform()->Position(), Board()->GetPosSlotIdx(0)), 1e-3f);
  // Removing one empties its new slot, not its old one.
  a->RemoveGuard();
  EXPECT_EQ(Board()->lt_SLOT[5].guard_cur.Get(), nullptr);
  EXPECT_EQ(Board()->lt_SLOT[0].guard_cur.Get(), b);

  // A move to a slot the board does not have leaves the orb where it is.
  for (int bad : {-1, 16}) {
    b->MoveSlot_Start(bad, 0.1f);
    EXPECT_EQ(Board()->lt_SLOT[0].guard_cur.Get(), b) << bad;
    EXPECT_EQ(b->GetSlotIdx(), 0);
  }
}

TEST_F(OrbGuard, EqualOrbsAndNeighboursOfTheSameElement) {
  Unit_Guard* mid = Place(5, 10);   // fire
  Unit_Guard* left = Place(4, 13);  // another table orb, fire element set below
  Unit_Guard* right = Place(6, 11);  // water
  Unit_Guard* up = Place(1, 10);
  ASSERT_TRUE(mid && left && right && up);
  left->have_inf.csv_inst->orb_prop_type = _ORB_PROP_TYPE::FIRE;
  EXPECT_TRUE(mid->Check_EqOrb(left, false));
  EXPECT_TRUE(mid->Check_EqOrb(left, true));
  EXPECT_FALSE(mid->Check_FusionLevelUp(left)) << "another table orb";
  EXPECT_TRUE(mid->Check_FusionLevelUp(up));
  EXPECT_FALSE(mid->Check_FusionLevelUp(mid));
  EXPECT_FALSE(mid->Check_EqOrb(right, false));
  up->LevelUp();
  EXPECT_FALSE(mid->Check_EqOrb(up, true));
  EXPECT_FALSE(mid->Check_FusionLevelUp(up));
  EXPECT_EQ(mid->GetNeighb_4Side(), (std::vector<Unit_Guard*>{left, right, up}));
  EXPECT_EQ(mid->GetNeighb_4Side_EqOrb(), (std::vector<Unit_Guard*>{left, up}));
}

// ---- marks over an enemy

class MarkView : public OrbGuard {
 protected:
  void SetUp() override {
    OrbGuard::SetUp();
    tmpl_ = loop_->Scene().FindTemplate("SinglePlay/EffMark_View");
    ASSERT_NE(tmpl_, nullptr);
    QV_GameObject* o = QVPool::GetNewInst(tmpl_);
    ASSERT_NE(o, nullptr);
    view_ = o->GetComponent<EffMark_View>();
    view_->Init();
  }
  EffMark_View_Obj* Mark(const std::string& name) { return view_->dic_mark_name_obj.Find(name)->Get(); }
  bool Shown(const std::string& name) { return Mark(name)->GetGameObject()->IsActiveSelf(); }
  void Refresh(const std::vector<std::string>& names) {
    view_->UpdateNext_Ready();
    for (const std::string& n : names) view_->UpdateNext_Add(n);
    view_->UpdateNext_End();
  }
  float X(const std::string& name) { return Mark(name)->GetTransform()->LocalPosition().x; }

  QV_GameObject* tmpl_ = nullptr;
  EffMark_View* view_ = nullptr;
};

TEST_F(MarkView, MarksShowAndHideAsTheirCountsCrossZeroAndTheRowClosesUp) {
  for (const auto& [name, h] : view_->dic_mark_name_obj) EXPECT_FALSE(h->GetGameObject()->IsActiveSelf()) << name;

  Refresh({"Ice", "Ice", "Poison"});
  EXPECT_TRUE(Shown("Ice"));
  EXPECT_TRUE(Shown("Poison"));
  EXPECT_EQ(Mark("Ice")->cur_count, 2);
  EXPECT_FLOAT_EQ(X("Ice"), 0);
  EXPECT_FLOAT_EQ(X("Poison"), 24) << "the grid places the shown marks side by side";
  Run(0.3);

  // 2 -> 1 plays nothing.
  QV_Tween* ice_tw = Mark("Ice")->tw.Get();
  ice_tw->ClearAsked();
  Refresh({"Ice", "Poison"});
  EXPECT_EQ(Mark("Ice")->cur_count, 1);
  EXPECT_FALSE(ice_tw->IsPlaying());
  EXPECT_FLOAT_EQ(ice_tw->Factor(), 1);

  // 1 -> 0: the tween plays backward, and at its end the place closes.
  Refresh({"Poison"});
  EXPECT_EQ(Mark("Ice")->cur_count, 0);
  EXPECT_TRUE(ice_tw->IsPlaying());
  EXPECT_EQ(ice_tw->Direction(), -1);
  Run(0.3);
  EXPECT_FALSE(Shown("Ice"));
  EXPECT_FLOAT_EQ(X("Poison"), 0);

  // A name without a mark logs its line and changes nothing.
  std::vector<std::string> errors;
  const int id = QV_Log::AddListener([&](QV_LogLevel level, const std::string& text) {
    if (level == QV_LogLevel::Error) errors.push_back(text);
  });
  Refresh({"Poison", "Nowhere"});
  QV_Log::RemoveListener(id);
  EXPECT_EQ(errors, (std::vector<std::string>{"Can't find!!! OnChange_TagObj : Nowhere"}));
  EXPECT_EQ(Mark("Poison")->cur_count, 1);
  EXPECT_TRUE(Shown("Poison"));
}

TEST_F(MarkView, InitAgainKeepsItsMarksHidesThemAndThePooledViewComesBackTheSame) {
  const size_t marks = view_->dic_mark_name_obj.Count();
  ASSERT_GT(marks, 1u);
  EffMark_View_Obj* ice = Mark("Ice");
  Refresh({"Ice", "Stun"});
  view_->Init();
  EXPECT_EQ(view_->dic_mark_name_obj.Count(), marks);
  EXPECT_EQ(Mark("Ice"), ice);
  EXPECT_FALSE(Shown("Ice"));
  EXPECT_FALSE(Shown("Stun"));
  EXPECT_EQ(ice->cur_count, 0);
  EXPECT_EQ(ice->par.Get(), view_);

  // Back to its pool with a mark shown; every copy handed out again starts with all hidden.
  Refresh({"Burn"});
  ASSERT_TRUE(QVPool::ReturnInst(view_->GetGameObject()));
  EXPECT_EQ(InUse(tmpl_), 0);
  for (int i = 0; i < 12; ++i) {
    QV_GameObject* o = QVPool::GetNewInst(tmpl_);
    ASSERT_NE(o, nullptr);
    view_ = o->GetComponent<EffMark_View>();
    view_->Init();
    EXPECT_EQ(view_->dic_mark_name_obj.Count(), marks);
    for (const auto& [name, h] : view_->dic_mark_name_obj) {
      EXPECT_FALSE(h->GetGameObject()->IsActiveSelf()) << name;
      EXPECT_EQ(h->cur_count, 0);
      EXPECT_EQ(h->GetTransform()->Parent(), o->GetTransform()) << "its own marks, not the template's";
    }
  }
}

}  // namespace
