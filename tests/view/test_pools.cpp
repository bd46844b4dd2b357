// Engine-object pools: filling from the registry's list, hand-out with the start hooks, growth,
// return, re-alignment to an exact in-use set, and the facade's neutral answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "toolkit/QV_Engine.h"
#include "view/QVPool.h"

namespace {

// A pooled view that counts its pool hooks and the messages it receives.
class CountingView : public QVGoPoolObj {
 public:
  // Declares CallTable, which is defined below the class and lists the methods that can be called
  // by name.
  QV_CALL_TABLE()
  QV_CLONE(CountingView)
  int alloc = 0, start = 0, end = 0, msg_start = 0, msg_end = 0, pings = 0;
  QV_GameObject* alloc_from = nullptr;

  // Keeps the object passed to the hook, so that a test can check that a copy is told which
  // template it came from. The count shows that the hook ran once for each copy.
  void AllocInstQV(QV_GameObject* t) override {
    ++alloc;
    alloc_from = t;
  }
  // The virtual hooks and the named messages have separate counters because the pool reaches a
  // copy by both routes, and a return runs one of them more often than the other.
  void StartInstQV() override { ++start; }
  void EndInstQV() override { ++end; }
  void OnStartInstQV() { ++msg_start; }
  void OnEndInstQV() { ++msg_end; }
  void Ping() { ++pings; }
};

// Starts from the base class's table, so the messages of QVGoPoolObj stay reachable, and adds the
// three counters. The table is a function-local static, built on the first call. The strings are
// what a sender must spell exactly, as SendMsgAll("Ping") does further down.
const QV_CallTable& CountingView::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QVGoPoolObj::CallTable())
                                    .Method("OnStartInstQV", &CountingView::OnStartInstQV)
                                    .Method("OnEndInstQV", &CountingView::OnEndInstQV)
                                    .Method("Ping", &CountingView::Ping);
  return t;
}

// Passes null on instead of dereferencing it. Most callers use the result directly, so they must
// hold a live copy that has the component.
CountingView* View(QV_GameObject* o) { return o ? o->GetComponent<CountingView>() : nullptr; }

class Pools : public ::testing::Test {
 protected:
  // The registry object's name matters: InitMng finds the registry by it, as the test that renames
  // the object shows. Nothing is filled here, so each test can set its templates first and then
  // call InitMng or step the loop.
  void SetUp() override {
    scene_ = &loop_.Scene();
    global_ = scene_->CreateObject("_QVPoolGlobal");
    reg_ = global_->AddComponent<QVGoPoolName>();
  }

  // Count and ratio are written on the template's own component before a pool exists, since the
  // pool takes its first size and its growth from there. The default ratio of 0.3 matters only to
  // tests that empty a pool.
  QV_GameObject* Template(const std::string& name, int count, float ratio = 0.3f) {
    QV_GameObject* t = scene_->CreateTemplate(name);
    auto* v = t->AddComponent<CountingView>();
    v->m_InstCount = count;
    v->addInst_Ratio = ratio;
    return t;
  }
  QVGoPoolMng* Mng(const std::string& name) const { return reg_->Find_Mng_Obj(name); }
  // UIDs of the free queue, front first.
  std::vector<int> FreeUIDs(const std::string& name) const {
    // Each queued handle is dereferenced, so the queue must hold live copies only. The test that
    // destroys copies re-aligns the pool before it calls this.
    std::vector<int> out;
    for (const auto& h : Mng(name)->q_UseAbleObj) out.push_back(View(h.Get())->UID);
    return out;
  }

  // The loop owns the scene, and the three pointers below only borrow from it. GoogleTest builds a
  // new fixture for each test, but QVPool::g_pool_global is static, so a test has to point it at
  // its own registry first.
  QV_MainLoop loop_;
  QV_Scene* scene_ = nullptr;
  QV_GameObject* global_ = nullptr;
  QVGoPoolName* reg_ = nullptr;
};

TEST_F(Pools, RegistryFillsItsListedPoolsOnce) {
  QV_GameObject* guard = Template("SF_Unit_Guard_EngineView", 3);
  QV_GameObject* enemy = Template("SF_Unit_Enemy_EngineView", 2);
  // The null in the middle checks that an unset entry is skipped without ending the fill: the
  // enemy pool behind it must still be made.
  reg_->m_ltGoTemplate = {guard, nullptr, enemy};
  QVPool::InitMng();
  ASSERT_EQ(QVPool::g_pool_global.Get(), reg_);

  QVGoPoolMng* mng = Mng("SF_Unit_Guard_EngineView");
  ASSERT_NE(mng, nullptr);
  QV_GameObject* mo = mng->GetGameObject();
  EXPECT_EQ(mo->name, "SF_Unit_Guard_EngineView_POOLMNG");
  EXPECT_EQ(mo->GetTransform()->Parent(), global_->GetTransform());
  EXPECT_EQ(mng->m_nAllocCount, 3);
  ASSERT_EQ(mng->m_ltAllocObj.size(), 3u);
  // Copies are numbered in creation order, so index, UID and Find_ID must agree: entry 2 has UID
  // 2, and Find_ID(2) gives the same object back.
  for (int i = 0; i < 3; ++i) {
    QV_GameObject* c = mng->m_ltAllocObj[static_cast<size_t>(i)].Get();
    CountingView* v = View(c);
    EXPECT_EQ(c->name, "SF_Unit_Guard_EngineView");  // the name names the pool
    EXPECT_FALSE(c->IsActiveSelf());
    EXPECT_EQ(c->GetTransform()->Parent(), mo->GetTransform());
    EXPECT_EQ(v->UID, i);
    EXPECT_FALSE(v->m_bUse);
    EXPECT_EQ(v->alloc, 1);
    EXPECT_EQ(v->alloc_from, guard);
    EXPECT_EQ(v->m_cPoolMsg.Get(), mng);
    EXPECT_EQ(v->GetTemplateObj(), guard);
    EXPECT_EQ(mng->Find_ID(i), c);
  }
  // The first hand-out takes the front of this queue, so a new pool gives out UID 0 first.
  EXPECT_EQ(FreeUIDs("SF_Unit_Guard_EngineView"), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Mng("SF_Unit_Enemy_EngineView")->m_ltAllocObj.size(), 2u);

  // A second set-up neither refills nor adds.
  reg_->InitMngObj();
  QVPool::InitMng();
  QVPool::Init_PoolObj(guard);
  EXPECT_EQ(mng->m_ltAllocObj.size(), 3u);
  // Two pools for three list entries: the null one left no empty record behind.
  EXPECT_EQ(reg_->GetPoolDic().size(), 2u);
}

TEST_F(Pools, MissingRegistryIsLoggedAndFoundLater) {
  // Renaming the object is enough to make the lookup by name fail, although the component is still
  // in the scene.
  global_->name = "elsewhere";
  QV_LogCapture log;
  QVPool::InitMng();
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "QVPool Not Find QVPoolGlobal obj"));
  EXPECT_FALSE(QVPool::g_pool_global);
  // Every operation stays neutral meanwhile.
  QV_GameObject* t = Template("T", 2);
  EXPECT_EQ(QVPool::GetNewInst("T"), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "GetNewInst  error No Find : T"));
  EXPECT_EQ(QVPool::GetNewInst(t), nullptr);
  EXPECT_FALSE(QVPool::FindMng(t));
  // With no registry this call falls back to an ordinary clone. The name tells the two apart: a
  // clone is called "T(Clone)", while a pooled copy bears the bare pool name.
  QV_GameObject* plain = QVPool::GetNewInst_Or_Create(t);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->name, "T(Clone)");

  global_->name = "_QVPoolGlobal";
  // A failed set-up is not final: calling InitMng again once the object can be found installs the
  // registry.
  QVPool::InitMng();
  EXPECT_EQ(QVPool::g_pool_global.Get(), reg_);
}

TEST_F(Pools, HandOutByNameDetachesShowsAndSendsTheStartHooks) {
  QV_GameObject* t = Template("SF_BulletObj_EngineView", 2);
  reg_->m_ltGoTemplate = {t};
  QVPool::InitMng();

  QV_GameObject* a = QVPool::GetNewInst("SF_BulletObj_EngineView");
  ASSERT_NE(a, nullptr);
  CountingView* v = View(a);
  EXPECT_EQ(a->GetTransform()->Parent(), nullptr);  // at the top until its user re-parents it
  EXPECT_TRUE(a->IsActiveInHierarchy());
  EXPECT_TRUE(v->m_bUse);
  EXPECT_EQ(v->start, 1);
  EXPECT_EQ(v->msg_start, 1);
  // UID 0 was at the front of the free queue.
  EXPECT_EQ(v->UID, 0);

  QV_LogCapture log;
  EXPECT_EQ(reg_->GetNewInst("SF_Nothing", true), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "GetNewInst  error No Find : SF_Nothing"));

  // Without the start flag the hooks are not sent.
  QV_GameObject* b = reg_->GetNewInst("SF_BulletObj_EngineView", false);
  // b is the second of two copies, so it comes from the first fill and its counters have not been
  // touched by an earlier hand-out.
  EXPECT_EQ(View(b)->start, 0);
  EXPECT_EQ(View(b)->msg_start, 0);
}

TEST_F(Pools, EmptyPoolGrowsByRatioTimesCountOrFive) {
  struct Case {
    int count;
    float ratio;
    size_t growth;
  };
  // Growth is count times ratio when that gives at least one copy, otherwise five. 30 x 0.3 gives
  // 9 and 4 x 0.5 gives 2, while 4 x 0.1 is only 0.4 and so gives 5, as do a zero and a negative
  // ratio.
  const Case cases[] = {{30, 0.3f, 9}, {30, 0.0f, 5}, {4, 0.5f, 2}, {4, 0.1f, 5}, {2, -1.0f, 5}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " x " << c.ratio);
    // The cases share one scene and registry, and pools are keyed by name, so each case needs a
    // name of its own to get a new pool.
    const std::string name = "grow" + std::to_string(n++);
    QV_GameObject* t = Template(name, c.count, c.ratio);
    QVPool::InitMng();
    QVPool::Init_PoolObj(t);
    // Takes exactly the first fill. The size check after it shows that handing out the last free
    // copy does not yet grow the pool; the next request does.
    for (int i = 0; i < c.count; ++i) ASSERT_NE(QVPool::GetNewInst(name), nullptr);
    EXPECT_EQ(Mng(name)->m_ltAllocObj.size(), static_cast<size_t>(c.count));
    QV_GameObject* extra = QVPool::GetNewInst(name);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(Mng(name)->m_ltAllocObj.size(), static_cast<size_t>(c.count) + c.growth);
    EXPECT_EQ(View(extra)->UID, c.count);  // the oldest of the new batch
    // One of the new batch has already gone to the caller: of 9 added, 8 stay free.
    EXPECT_EQ(Mng(name)->q_UseAbleObj.size(), c.growth - 1);
  }
}

TEST_F(Pools, ReturnedCopiesAreHandedOutOldestReturnedFirst) {
  QV_GameObject* t = Template("fx", 3);
  QVPool::InitMng();
  QVPool::Init_PoolObj(t);
  QV_GameObject* a = QVPool::GetNewInst("fx");
  QV_GameObject* b = QVPool::GetNewInst("fx");
  QV_GameObject* c = QVPool::GetNewInst("fx");
  QV_GameObject* holder = scene_->CreateObject("board");
  // Moves b away from the top level, so that the later parent check proves the return put it back
  // under its manager.
  b->GetTransform()->SetParent(holder->GetTransform());

  EXPECT_TRUE(QVPool::ReturnInst(b));
  EXPECT_TRUE(QVPool::ReturnInst(a));
  CountingView* vb = View(b);
  EXPECT_FALSE(b->IsActiveSelf());
  EXPECT_FALSE(vb->m_bUse);
  EXPECT_EQ(b->GetTransform()->Parent(), Mng("fx")->GetTransform());
  // The registry's own message reaches the copy while it is still shown; the manager's comes
  // after it is hidden. EndInstQV runs from both.
  EXPECT_EQ(vb->msg_end, 1);
  EXPECT_EQ(vb->end, 2);

  // All three copies were out, so the queue holds just b and then a, in the order of their return.
  // Ordering by UID would have given a first.
  EXPECT_EQ(QVPool::GetNewInst("fx"), b);
  EXPECT_EQ(QVPool::GetNewInst("fx"), a);
  // Still three: both requests were met from returned copies, without growth.
  EXPECT_EQ(Mng("fx")->m_ltAllocObj.size(), 3u);
  (void)c;
}

TEST_F(Pools, ReturnsThatArePlainlyWrongAreRefused) {
  QV_GameObject* t = Template("fx", 2);
  QVPool::InitMng();
  QVPool::Init_PoolObj(t);
  QV_GameObject* a = QVPool::GetNewInst("fx");

  // Twice: the second finds it free, says so and is not queued again.
  EXPECT_TRUE(QVPool::ReturnInst(a));
  {
    QV_LogCapture twice;
    EXPECT_FALSE(QVPool::ReturnInst(a));
    EXPECT_TRUE(twice.Contains(QV_LogLevel::Error, "ReturnInst error : not in use : " + a->name));
  }
  // UID 1 never left, and UID 0 was queued behind it once. A second entry for UID 0 would let two
  // users be given the same object.
  EXPECT_EQ(FreeUIDs("fx"), (std::vector<int>{1, 0}));

  // An object without the pool component is left alone.
  QV_GameObject* bare = scene_->CreateObject("fx");
  // The name matches a real pool, so it is the missing component that decides here.
  EXPECT_FALSE(QVPool::ReturnInst(bare));
  EXPECT_TRUE(bare->IsActiveSelf());

  // One that no pool made answers false and stays hidden, out of the queue.
  QV_GameObject* stranger = scene_->CreateObject("fx");
  // Unlike the bare object, this one has the pool component as well as the pool's name, yet it is
  // not among the copies the pool made.
  stranger->AddComponent<CountingView>();
  EXPECT_FALSE(QVPool::ReturnInst(stranger));
  EXPECT_FALSE(stranger->IsActiveSelf());
  EXPECT_EQ(FreeUIDs("fx"), (std::vector<int>{1, 0}));

  // A name without a pool is warned about.
  QV_LogCapture log;
  QV_GameObject* orphan = scene_->CreateObject("nopool");
  orphan->AddComponent<CountingView>();
  EXPECT_FALSE(QVPool::ReturnInst(orphan));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Warning,
                           "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                           "-- m_dStrPoolMng.TryGetValue( obj.name , out mng ) : nopool"));
  // Null gets the same neutral answer as an unknown object.
  EXPECT_FALSE(QVPool::ReturnInst(nullptr));
}

TEST_F(Pools, ReturnOrDestroyNeverDestroysAFreeCopy) {
  QV_GameObject* t = Template("fx", 2);
  QVPool::InitMng();
  QVPool::Init_PoolObj(t);
  QV_GameObject* a = QVPool::GetNewInst("fx");
  // A handle turns false once its object is destroyed, so it can be tested afterwards, where a raw
  // pointer could not.
  QV_Handle<QV_GameObject> ha = a;

  EXPECT_TRUE(QVPool::ReturnInst_Or_Destroy(a));
  EXPECT_FALSE(QVPool::ReturnInst_Or_Destroy(a));  // already free: it stays in its pool
  QV_GameObject* loose = scene_->CreateObject("loose");
  QV_Handle<QV_GameObject> hl = loose;
  // The answer is false here as it was for the free copy, but the outcome differs: this object
  // belongs to no pool and is destroyed. False therefore means "not returned", not "destroyed".
  EXPECT_FALSE(QVPool::ReturnInst_Or_Destroy(loose));
  EXPECT_FALSE(QVPool::ReturnInst_Or_Destroy(nullptr));
  // The destruction is only checked after a frame has run.
  loop_.Step(0.02);
  EXPECT_TRUE(ha);
  EXPECT_FALSE(hl);
  // Both copies still come out.
  EXPECT_NE(QVPool::GetNewInst("fx"), nullptr);
  EXPECT_NE(QVPool::GetNewInst("fx"), nullptr);
  // No growth was needed for two requests, so the copy returned twice was neither lost nor
  // destroyed.
  EXPECT_EQ(Mng("fx")->m_ltAllocObj.size(), 2u);
}

TEST_F(Pools, CopiesDestroyedElsewhereAreNotHandedOutAgain) {
  // 2 x 0.5 makes the pool grow by exactly one copy, which keeps the UIDs below predictable.
  QV_GameObject* t = Template("fx", 2, 0.5f);
  QVPool::InitMng();
  QVPool::Init_PoolObj(t);
  QV_GameObject* a = QVPool::GetNewInst("fx");
  scene_->DestroyImmediate(a);                               // in use, at the top of the scene
  scene_->DestroyImmediate(Mng("fx")->Find_ID(1));          // free, under its manager
  std::vector<QV_GameObject*> used;
  QVPool::GetInstAll_Use(t, used);
  EXPECT_TRUE(used.empty());
  QV_GameObject* b = QVPool::GetNewInst("fx");  // the queue held only a dead copy: the pool grows
  ASSERT_NE(b, nullptr);
  // New copies continue the numbering: UIDs 0 and 1 belonged to the destroyed copies and are not
  // given out again.
  EXPECT_EQ(View(b)->UID, 2);
  EXPECT_TRUE(b->IsActiveInHierarchy());
  // Keeping nothing takes b back. The rebuilt queue holds the one live copy and no entries for the
  // dead ones.
  Mng("fx")->ReAlign_Obj({});
  EXPECT_EQ(FreeUIDs("fx"), (std::vector<int>{2}));
}

TEST_F(Pools, PoolsAreMadeOnDemandByTemplate) {
  QVPool::InitMng();
  // The template's name has a folder part. The pool and its copies go by the last part alone,
  // "HitFire".
  QV_GameObject* t = Template("Effect/HitFire", 2);
  QV_GameObject* shown = scene_->CreateObject("stage");
  // Gives this pool's manager a parent of its own, instead of the registry object used in the
  // first test.
  t->GetComponent<CountingView>()->user_mng_Trans = shown->GetTransform();

  EXPECT_FALSE(QVPool::FindMng(t));
  // The first request by template makes the pool and then hands out from it. A request by name
  // cannot do this, as it has no template to copy.
  QV_GameObject* c = QVPool::GetNewInst(t);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(QVPool::FindMng(t));
  EXPECT_EQ(c->name, "HitFire");
  EXPECT_EQ(View(c)->msg_start, 1);
  EXPECT_EQ(Mng("HitFire")->GetTransform()->Parent(), shown->GetTransform());  // the template's own parent
  EXPECT_EQ(QVPool::GetNewInst_Or_Create(t)->name, "HitFire");  // pooled, once a pool exists
  // The third request to a pool of two, so it also grows: 2 x 0.3 is below one, which adds five.
  EXPECT_EQ(QVPool::GetNewInst_InitMng(t)->name, "HitFire");
  EXPECT_EQ(QVPool::FindInst_ID(t, 0), c);
  EXPECT_EQ(QVPool::FindInst_ID(t, 99), nullptr);
  EXPECT_EQ(QVPool::GetNewInst_Or_Create(nullptr), nullptr);

  // A template without the pool component gets no pool at all.
  QV_LogCapture log;
  QV_GameObject* bare = scene_->CreateTemplate("bare");
  EXPECT_EQ(QVPool::GetNewInst(bare), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Error!!! QVGoPoolMng : QVGoPoolObj == null! : bare"));
  EXPECT_FALSE(QVPool::FindMng(bare));
  // The refusal must not leave a half-made manager object in the scene.
  EXPECT_EQ(scene_->Find("bare_POOLMNG"), nullptr);
}

TEST_F(Pools, ReAlignKeepsExactlyTheGivenSet) {
  QV_GameObject* t = Template("SF_Unit_Enemy_EngineView", 5);
  QVPool::InitMng();
  QVPool::Init_PoolObj(t);
  QVGoPoolMng* mng = Mng("SF_Unit_Enemy_EngineView");
  std::vector<QV_GameObject*> c;
  // These are UIDs 0, 1 and 2, which leaves 3 and 4 free.
  for (int i = 0; i < 3; ++i) c.push_back(QVPool::GetNewInst("SF_Unit_Enemy_EngineView"));
  QV_GameObject* path = scene_->CreateObject("path");
  // A user has placed this copy elsewhere. Re-aligning must not undo that for a copy it keeps.
  c[1]->GetTransform()->SetParent(path->GetTransform());
  QV_GameObject* free4 = mng->Find_ID(4);

  // Keep an in-use copy and a free one; the others in use go back.
  mng->ReAlign_Obj({c[1]->Id(), free4->Id()});
  EXPECT_EQ(FreeUIDs("SF_Unit_Enemy_EngineView"), (std::vector<int>{0, 2, 3}));
  EXPECT_TRUE(View(c[1])->m_bUse);
  EXPECT_TRUE(c[1]->IsActiveSelf());
  EXPECT_EQ(c[1]->GetTransform()->Parent(), path->GetTransform());  // stays where it is
  EXPECT_TRUE(View(free4)->m_bUse);
  EXPECT_TRUE(free4->IsActiveSelf());
  // A free copy that is kept is marked in use and shown, but it is not moved. Placing it is left
  // to whoever wanted it kept.
  EXPECT_EQ(free4->GetTransform()->Parent(), mng->GetTransform());
  for (QV_GameObject* o : {c[0], c[2]}) {
    EXPECT_FALSE(View(o)->m_bUse);
    EXPECT_FALSE(o->IsActiveSelf());
    EXPECT_EQ(o->GetTransform()->Parent(), mng->GetTransform());
  }
  std::vector<QV_GameObject*> used;
  QVPool::GetInstAll_Use(used);
  // Listed in creation order, UID 1 before UID 4.
  EXPECT_EQ(used, (std::vector<QV_GameObject*>{c[1], free4}));

  // All copies: nothing is free, so the next request grows the pool.
  QVPool_KeepSet all;
  // The set holds object ids, not UIDs.
  for (const auto& h : mng->m_ltAllocObj) all.insert(h.Id());
  mng->ReAlign_Obj(all);
  EXPECT_TRUE(mng->q_UseAbleObj.empty());
  // Nothing: every copy is back, in creation order.
  mng->ReAlign_Obj({});
  // Re-aligning rebuilds the queue in creation order, so the result does not depend on the order
  // in which copies were handed out or returned before.
  EXPECT_EQ(FreeUIDs("SF_Unit_Enemy_EngineView"), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(c[1]->GetTransform()->Parent(), mng->GetTransform());
}

TEST_F(Pools, ReAlignPoolsTakesBackThePoolsNoSnapshotNamed) {
  QV_GameObject* guard = Template("SF_Unit_Guard_EngineView", 3);
  QV_GameObject* bullet = Template("SF_BulletObj_EngineView", 3);
  QV_GameObject* snd = Template("QVSoundObj", 2);
  reg_->m_ltGoTemplate = {guard, bullet, snd};
  QVPool::InitMng();
  QV_GameObject* g0 = QVPool::GetNewInst("SF_Unit_Guard_EngineView");
  QV_GameObject* g1 = QVPool::GetNewInst("SF_Unit_Guard_EngineView");
  QV_GameObject* ghost = QVPool::GetNewInst("SF_BulletObj_EngineView");  // made after the snapshot
  QV_GameObject* music = QVPool::GetNewInst("QVSoundObj");

  // The rollback registered only a guard view; the bullet pool still goes back to empty.
  QV_LogCapture log;
  // The first argument names the pools to re-align, the second gives the copies to keep in each. A
  // pool named only in the first keeps nothing, which is how the bullet pool is emptied.
  // QVSoundObj is in neither, so its copy plays on.
  reg_->ReAlign_Pools({"SF_Unit_Guard_EngineView", "SF_BulletObj_EngineView", "SF_Unit_Enemy_EngineView"},
                      {{"SF_Unit_Guard_EngineView", {g1->Id()}}});
  EXPECT_FALSE(View(g0)->m_bUse);
  EXPECT_TRUE(View(g1)->m_bUse);
  EXPECT_FALSE(View(ghost)->m_bUse);
  EXPECT_FALSE(ghost->IsActiveSelf());
  // An ordinary return would have put UID 0 last, giving 1, 2, 0. Re-aligning gives creation
  // order.
  EXPECT_EQ(FreeUIDs("SF_BulletObj_EngineView"), (std::vector<int>{0, 1, 2}));
  // Pools outside the battle's views are not touched; a name without a pool is reported.
  EXPECT_TRUE(View(music)->m_bUse);
  EXPECT_TRUE(music->IsActiveSelf());
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "ReAlign_Pools  error No Find : SF_Unit_Enemy_EngineView"));
}

TEST_F(Pools, WholePoolOperations) {
  QV_GameObject* a = Template("A", 2);
  QV_GameObject* b = Template("B", 2);
  reg_->m_ltGoTemplate = {a, b};
  QVPool::InitMng();
  QV_GameObject* a0 = QVPool::GetNewInst("A");
  QV_GameObject* a1 = QVPool::GetNewInst("A");
  QV_GameObject* b0 = QVPool::GetNewInst("B");

  // The false limits the message to copies in use: both of A and the first of B count one ping,
  // while B's free copy counts none.
  QVPool::SendMsgAll("Ping", {}, false);
  EXPECT_EQ(View(a0)->pings, 1);
  EXPECT_EQ(View(b0)->pings, 1);
  EXPECT_EQ(View(Mng("B")->Find_ID(1))->pings, 0);
  QVPool::ReturnInst(a1);
  std::vector<QV_GameObject*> used;
  QVPool::GetInstAll_Use(a, used);
  EXPECT_EQ(used, std::vector<QV_GameObject*>{a0});

  QV_LogCapture log;
  QV_GameObject* none = scene_->CreateTemplate("none");
  none->AddComponent<CountingView>();
  // This template has the component but no pool was ever made for it, so the call logs an error
  // instead of creating one.
  QVPool::GetInstAll_Use(none, used);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error,
                           "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!!! : ReturnInst_All mng == null "));

  QVPool::ReturnInst_All(a);
  EXPECT_FALSE(View(a0)->m_bUse);
  EXPECT_TRUE(View(b0)->m_bUse);
  QVPool::ReturnInst_All();
  EXPECT_FALSE(View(b0)->m_bUse);
  // UID 1 was still free and UID 0 is queued behind it. Unlike a re-align, returning a whole pool
  // adds to the queue and does not sort it.
  EXPECT_EQ(FreeUIDs("B"), (std::vector<int>{1, 0}));

  // Both handles are taken while their objects live, to show that the manager and its copies go
  // together.
  QV_Handle<QV_GameObject> hb0 = b0;
  QV_Handle<QVGoPoolMng> mb = Mng("B");
  QVPool::Destroy_Mng(b);
  // No frame has run since the call, so the destruction is immediate.
  EXPECT_FALSE(hb0);
  EXPECT_FALSE(mb);
  EXPECT_FALSE(QVPool::FindMng(b));
  EXPECT_TRUE(QVPool::FindMng(a));
}

TEST_F(Pools, RegistryStartsItselfAndRunsTheQuitHook) {
  QV_GameObject* t = Template("fx", 1);
  reg_->m_ltGoTemplate = {t};
  // With this flag set, the first frame does what other tests get by calling InitMng, and it also
  // shows the object named below.
  reg_->startFunc = true;
  QV_GameObject* waiting = scene_->CreateObject("menu");
  waiting->SetActive(false);
  reg_->startFunc_activeObj = waiting;
  int quits = 0;
  // The callback is static and captures a local by reference, so it must be cleared before this
  // test returns. A later quit would otherwise write to a dead variable.
  QVGoPoolName::func_appQuit = [&] { ++quits; };

  loop_.Step(0.02);
  EXPECT_EQ(QVPool::g_pool_global.Get(), reg_);
  EXPECT_NE(Mng("fx"), nullptr);
  EXPECT_TRUE(waiting->IsActiveSelf());
  loop_.Quit();
  EXPECT_EQ(quits, 1);
  QVGoPoolName::func_appQuit = nullptr;
}

// The toolkit reaches the pools through the link the registry installs.
TEST_F(Pools, DeleteChildReturnsPooledChildrenAndDestroysTheRest) {
  QV_GameObject* t = Template("mark", 2);
  // InitMng is needed here for more than the fill, since the toolkit call below relies on the
  // installed registry.
  QVPool::InitMng();
  QVPool::Init_PoolObj(t);
  QV_GameObject* list = scene_->CreateObject("list");
  QV_GameObject* pooled = QVPool::GetNewInst("mark");
  pooled->GetTransform()->SetParent(list->GetTransform());
  // Held by handle because this child is expected to be destroyed.
  QV_Handle<QV_GameObject> plain = scene_->CreateObject("plain", list);

  QV_Engine::Delete_Child(list->GetTransform(), true);
  // The pooled child has already left the list and is free before the next frame. The plain one is
  // only checked after a step.
  EXPECT_FALSE(View(pooled)->m_bUse);
  EXPECT_EQ(pooled->GetTransform()->Parent(), Mng("mark")->GetTransform());
  loop_.Step(0.02);
  EXPECT_FALSE(plain);
  EXPECT_EQ(list->GetTransform()->ChildCount(), 0u);
}

}  // namespace
