// Random instancing on a seeded engine source, with a pool that records what it hands out: the
// timed burst (count, places, end call), the endless spawner (interval, children of the spawner,
// stop on deactivation, restart on enable, return of all copies) and the batch placer.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/QV_MainLoop.h"
#include "engine/QV_Random.h"
#include "toolkit/QVGoPoolObj.h"
#include "toolkit/QV_RandomInst.h"

namespace {

class FakePool : public QV_PoolLink {
 public:
  // Handles instead of pointers: a copy destroyed in the meantime tests false and is skipped by
  // ReturnInst_All.
  std::map<QV_GameObject*, std::vector<QV_Handle<QV_GameObject>>> made;
  int returned = 0;
  void Init_PoolObj(QV_GameObject*) override {}
  QV_GameObject* GetNewInst(QV_GameObject* tmpl) override {
    QV_GameObject* c = tmpl->GetScene()->Instantiate(tmpl);
    // The fixture's templates are inactive, so the copy is switched on here whatever state it was
    // cloned with.
    c->SetActive(true);
    made[tmpl].push_back(c);
    return c;
  }
  bool ReturnInst(QV_GameObject* o) override {
    o->SetActive(false);
    ++returned;
    return true;
  }
  bool ReturnInst_Or_Destroy(QV_GameObject* o) override { return ReturnInst(o); }
  // The lists are not emptied here, so a second call would count the same living copies again.
  void ReturnInst_All(QV_GameObject* tmpl) override {
    for (auto& h : made[tmpl])
      if (h) ReturnInst(h.Get());
  }
  QV_GameObject* TemplateOf(const QVGoPoolObj&) override { return nullptr; }
};

class Ends : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(Ends)
  int ends = 0;
  std::vector<QV_GameObject*> started;
  void OnEnd() { ++ends; }
  void OnStart(const QV_CallArgs& a) { started.push_back(QV_ArgObj<QV_GameObject>(a, 0)); }
};

// Builds on the base class's table and adds the two names the tests pass to SetMono; a name absent
// here could not be found by its string.
const QV_CallTable& Ends::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("OnEnd", &Ends::OnEnd).Method("OnStart", &Ends::OnStart);
  return t;
}

class RandomInst : public ::testing::Test {
 protected:
  // The old link is saved before the new one goes in, and TearDown puts it back while pool_ still
  // exists, so the global link does not outlive the pool it points to.
  void SetUp() override {
    prev_ = QV_PoolLink::Get();
    QV_PoolLink::Install(&pool_);
    QV_Random::InitState(7);
    ends_ = loop_.Scene().CreateObject("ends")->AddComponent<Ends>();
  }
  void TearDown() override { QV_PoolLink::Install(prev_); }
  QV_GameObject* Tmpl(const char* name) {
    QV_GameObject* t = loop_.Scene().CreateObject(name);
    t->SetActive(false);
    return t;
  }
  QV_MainLoop loop_;
  FakePool pool_;
  QV_PoolLink* prev_ = nullptr;
  Ends* ends_ = nullptr;
};

TEST_F(RandomInst, BurstSpawnsInItsSphereForItsTimeThenHidesOnce) {
  QV_GameObject* tmpl = Tmpl("spark");
  QV_GameObject* o = loop_.Scene().CreateObject("burst");
  o->GetTransform()->SetPosition({10, 0, 0});
  auto* b = o->AddComponent<QV_InstRandom>();
  b->go_PoolObj = tmpl;
  b->qvFunc.SetMono(ends_, "OnEnd");
  b->Start_Random();
  EXPECT_EQ(pool_.made[tmpl].size(), 1u);  // the first at once
  // 28 frames of 0.25 s make 7 s, long enough for the burst to run out, so the checks below see
  // its final state.
  loop_.StepFrames(28, 0.25);
  const size_t n = pool_.made[tmpl].size();
  EXPECT_TRUE(n == 5 || n == 6) << n;
  for (const auto& c : pool_.made[tmpl])
    EXPECT_LE(QV_Vec3::Distance(c->GetTransform()->Position(), {10, 0, 0}), 1.0001f);
  EXPECT_FALSE(o->IsActiveSelf());
  EXPECT_EQ(ends_->ends, 1);
}

TEST_F(RandomInst, SpawnerMakesChildrenOnItsIntervalUntilDeactivated) {
  QV_GameObject* tmpl = Tmpl("rock");
  QV_GameObject* box = loop_.Scene().CreateObject("box");
  // The box spans its scale around its centre: 4 by 2 gives at most 2 either way in x and 1 in y,
  // the limits checked below.
  box->GetTransform()->SetLocalScale({4, 2, 4});
  QV_GameObject* o = loop_.Scene().CreateObject("spawner");
  // The object stays off until the fields are filled; with play_awake set, switching it on starts
  // the spawner.
  o->SetActive(false);
  auto* s = o->AddComponent<QV_RandomObjInst>();
  s->lt_prfObj = {tmpl};
  s->tr_BoxRandom = box->GetTransform();
  // Equal bounds take the chance out of the interval: a copy is due every 2 s, after frames 4 and
  // 8 of 0.5 s.
  s->randomTime_min = s->randomTime_max = 2;
  s->play_awake = true;
  s->func_start.SetMono(ends_, "OnStart");
  o->SetActive(true);
  // (frames of 0.5 s, copies expected after each)
  const size_t want[] = {0, 0, 0, 1, 1, 1, 1, 2};
  for (size_t i = 0; i < 8; ++i) {
    loop_.Step(0.5);
    EXPECT_EQ(pool_.made[tmpl].size(), want[i]) << i;
  }
  ASSERT_EQ(ends_->started.size(), 2u);
  for (const auto& c : pool_.made[tmpl]) {
    EXPECT_EQ(c->GetTransform()->Parent(), o->GetTransform());
    const QV_Vec3 p = c->GetTransform()->Position();
    EXPECT_LE(std::abs(p.x), 2.0001f);
    EXPECT_LE(std::abs(p.y), 1.0001f);
  }
  // Children move with the spawner.
  QV_GameObject* first = pool_.made[tmpl][0].Get();
  const QV_Vec3 before = first->GetTransform()->Position();
  o->GetTransform()->SetPosition({0, 5, 0});
  EXPECT_NEAR(first->GetTransform()->Position().y, before.y + 5, 1e-4f);

  // The 4 s spent switched off would have been time for two more copies; once back on, 2 s bring
  // exactly one.
  o->SetActive(false);
  loop_.StepFrames(8, 0.5);
  EXPECT_EQ(pool_.made[tmpl].size(), 2u);
  o->SetActive(true);
  loop_.StepFrames(4, 0.5);
  EXPECT_EQ(pool_.made[tmpl].size(), 3u);
  // Three returns: the two copies from before the pause and the one after it.
  s->ReturnAll();
  EXPECT_EQ(pool_.returned, 3);
}

TEST_F(RandomInst, SameSeedSamePlacesAndBatchReplacesChildren) {
  QV_GameObject* tmpl = Tmpl("tree");
  QV_GameObject* box = loop_.Scene().CreateObject("box");
  box->GetTransform()->SetLocalScale({10, 10, 10});
  auto* s = loop_.Scene().CreateObject("spawner")->AddComponent<QV_RandomObjInst>();
  s->lt_prfObj = {tmpl};
  s->tr_BoxRandom = box->GetTransform();
  // Reseeding inside the lambda makes both runs draw the same numbers, so the positions can be
  // compared exactly.
  auto places = [&] {
    QV_Random::InitState(99);
    std::vector<QV_Vec3> out;
    for (int i = 0; i < 3; ++i) out.push_back(s->Create_Inst()->GetTransform()->Position());
    return out;
  };
  const auto a = places();
  EXPECT_EQ(places(), a);
  // Guards against a spawner that puts everything on one spot, which would pass the comparison
  // above too.
  EXPECT_NE(a[0], a[1]);

  QV_GameObject* par = loop_.Scene().CreateObject("par");
  loop_.Scene().CreateObject("old", par);
  auto* batch = par->AddComponent<QV_RandomObjBatch>();
  batch->tr_par = par->GetTransform();
  batch->list_obj = {tmpl};
  // Each axis reaches this far either way, so the 0 holds y at exactly 0.
  batch->pos_bb = {1, 0, 1};
  batch->count = 4;
  batch->Random_CreateBatch();
  // One frame passes before the count, so that a removal of the old child put off to the frame's
  // end is done by then.
  loop_.Step(0.02);
  ASSERT_EQ(par->GetTransform()->ChildCount(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const QV_Vec3 p = par->GetTransform()->GetChild(i)->LocalPosition();
    EXPECT_NE(par->GetTransform()->GetChild(i)->GetGameObject()->name, "old");
    EXPECT_LE(std::abs(p.x), 1.0001f);
    EXPECT_EQ(p.y, 0);
  }
}

}  // namespace
