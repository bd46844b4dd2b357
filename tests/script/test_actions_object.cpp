// Object actions in small scripts: creation from pools and templates with its placement and
// registrations, copies at chosen and random points, returning and destroying registered objects,
// resources cloned by path, timed returns, showing and hiding, and re-parenting.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Transform.h"
#include "script/QVTrgAction_Object.h"
#include "script/QVTrgGameObj_SelSys.h"
#include "toolkit/QVGoPoolObj.h"
#include "toolkit/QV_ResPoolSys.h"
#include "toolkit/QV_ReturnDestroy.h"
#include "toolkit/QV_Widget_Small.h"
#include "trg_builder.h"

using namespace trg_test;

namespace {

// A quarter second is exact in binary, so timers meet whole frames without rounding: 0.5 s is two
// steps after the frame that started it.
constexpr double kFrame = 0.25;

void ExpectNear(QV_Vec3 a, QV_Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Pools as the scene-object registry offers them: a copy handed out is named "pooled"; a copy
// taken back is hidden and noted, and `on_return` hears it.
class FakePool : public QV_PoolLink {
 public:
  // Templates known to have a pool. Tests may insert one by hand; FindMng answers from this set
  // alone.
  std::set<const QV_GameObject*> pools;
  // Handles rather than raw pointers, so an entry whose object has been destroyed reads as null
  // instead of dangling.
  std::vector<QV_Handle<QV_GameObject>> made, returned;
  std::function<void(QV_GameObject*)> on_return;

  void Init_PoolObj(QV_GameObject* t) override { pools.insert(t); }
  // Makes a fresh clone on each call and never reuses a returned one, so `made` holds one entry
  // for each copy handed out. The template counts as pooled from its first copy on.
  QV_GameObject* GetNewInst(QV_GameObject* t) override {
    pools.insert(t);
    QV_GameObject* c = t->GetScene()->Instantiate(t);
    c->name = "pooled";
    made.emplace_back(c);
    return c;
  }
  // Only objects listed in `made` are accepted. An entry is not removed on return, so handing the
  // same copy back twice would be noted twice.
  bool ReturnInst(QV_GameObject* o) override {
    for (const auto& h : made)
      if (h.Get() == o) {
        o->SetActive(false);
        returned.emplace_back(o);
        // The callback may call GetNewInst, which grows `made` while this loop walks it. That is
        // harmless only because the function returns straight after and touches neither the loop
        // variable nor the iterator again.
        if (on_return) on_return(o);
        return true;
      }
    return false;
  }
  // True means the object went back to the pool; false means it was not one of the pool's copies
  // and has been given to the scene to destroy.
  bool ReturnInst_Or_Destroy(QV_GameObject* o) override {
    if (ReturnInst(o)) return true;
    o->GetScene()->Destroy(o);
    return false;
  }
  void ReturnInst_All(QV_GameObject*) override {}
  QV_GameObject* TemplateOf(const QVGoPoolObj&) override { return nullptr; }
  bool FindMng(const QV_GameObject* t) override { return pools.contains(t); }
};

// Counts "OnCreateByRes" by name.
class CreateRecv : public QV_Component {
 public:
  // Besides counting, the component marks copies of the template: the fixture puts it on the
  // template, and Made() recognises copies by it.
  int heard = 0;
  QV_CLONE(CreateRecv)
  QV_CALL_TABLE()
  void OnCreateByRes() { ++heard; }
};

const QV_CallTable& CreateRecv::CallTable() {
  // Built once, on the first call, and chained to the base component's table so that names known
  // there are still found.
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("OnCreateByRes", &CreateRecv::OnCreateByRes);
  return t;
}

// Chooses its own point.
class NewInstAt : public QVTrgAction_NewInstObj_Mono {
 public:
  QV_Vec3 at;
  QV_CLONE(NewInstAt)
  bool OnGetPos(QV_Vec3& r_pos) override {
    // The true result goes with a filled r_pos; the test that uses this class sets no other
    // position source and expects the copy at `at`.
    r_pos = at;
    return true;
  }
};

// Shared world for the tests: one trigger player, a fake pool, a template and a live selection
// registry. Members are initialised in the order they are declared, so the loop must stay ahead of
// the builder, which takes its scene, and the builder ahead of the player. A test adds its
// actions, fills in their fields and then calls Run.
class ObjectActions : public ::testing::Test {
 protected:
  QV_MainLoop loop;
  TrgBuilder b{loop.Scene()};
  RecPlayer<>* p = b.ActPlayer("P");
  FakePool pool;
  // Read while the fixture is being constructed, before SetUp installs the fake, so it holds the
  // link that was there before this test.
  QV_PoolLink* prev_link = QV_PoolLink::Get();
  QV_GameObject* tmpl = loop.Scene().CreateTemplate("Prf/Box");
  QV_GameObject* sel_obj = loop.Scene().CreateObject("SelSys");
  QVTrgGameObj_SelSys* sel = sel_obj->AddComponent<QVTrgGameObj_SelSys>();

  void SetUp() override {
    QV_PoolLink::Install(&pool);
    tmpl->AddComponent<CreateRecv>();
  }
  // The installed link points at a member of this fixture, so it has to be replaced before the
  // fixture is destroyed.
  void TearDown() override { QV_PoolLink::Install(prev_link); }

  template <class A>
  A* Add(const std::string& name, bool no_sync = false) {
    A* a = b.Act<A>(p, name);
    // With noSync the player does not wait for the action to end, so a row of such actions runs
    // one per frame.
    a->noSync = no_sync;
    return a;
  }
  // Set-up, start, and the frame on which the first action runs.
  void Run() {
    // Finish must come before the start: it does the set-up, including the renaming of action
    // objects that some tests check. Those tests write these three steps out themselves to look in
    // between.
    b.Finish();
    p->Start_Action();
    loop.Step(kFrame);
  }
  // Under a temporary id of the trigger player, as an earlier action would have registered it.
  void Reg(QV_GameObject* go, const std::string& id) { b.player->qvDicStr_RegObj.Add(id, go); }
  // Copies of the template at the top of the scene, in the order they were made.
  std::vector<QV_GameObject*> Made() {
    std::vector<QV_GameObject*> out;
    // Only top-level objects are looked at, so a copy placed under a parent is not counted. The
    // template is not among the roots either: one copy gives a size of 1.
    for (QV_GameObject* r : loop.Scene().Roots())
      if (r->GetComponent<CreateRecv>()) out.push_back(r);
    return out;
  }
  QV_GameObject* Obj(const std::string& name, QV_Vec3 pos = {}, QV_GameObject* parent = nullptr) {
    // The position is local, so with a parent it is an offset from that parent.
    QV_GameObject* o = loop.Scene().CreateObject(name, parent);
    o->GetTransform()->SetLocalPosition(pos);
    return o;
  }
};

// ---- The selection registry

// Answers one name of its own.
class OwnNames : public QVTrgGameObj_SelSys {
 public:
  QV_Handle<QV_GameObject> special;
  QV_CLONE(OwnNames)
  QV_GameObject* OnFindObj(const std::string& str) override { return str == "special" ? special.Get() : nullptr; }
};

// Follows the registry through its whole life: before it exists, while it answers, and after it is
// destroyed.
TEST(SelectionRegistry, AnswersNamesWhileItLivesWithItsOwnNamesFirst) {
  QV_MainLoop loop;
  QV_GameObject* one = loop.Scene().CreateObject("One");
  QV_GameObject* two = loop.Scene().CreateObject("Two");
  QVTrgGameObj_SelSys::SetObj("a", one);  // no registry yet: nothing is kept
  QV_GameObject* reg_obj = loop.Scene().CreateObject("SelSys");
  auto* reg = reg_obj->AddComponent<OwnNames>();
  EXPECT_EQ(QVTrgGameObj_SelSys::FindObj("a"), nullptr);

  // "special" is later registered as `one`, but the override answers `two`, which shows that it is
  // asked before the stored names. For "a", the second SetObj replaces the first.
  reg->special = two;
  QVTrgGameObj_SelSys::SetObj("a", one);
  QVTrgGameObj_SelSys::SetObj("a", two);
  QVTrgGameObj_SelSys::SetObj("special", one);
  EXPECT_EQ(QVTrgGameObj_SelSys::FindObj("a"), two);
  EXPECT_EQ(QVTrgGameObj_SelSys::FindObj("special"), two);
  // The direct object is left empty, so Get has to go through the registry by name.
  _QV_SelObjName by_name{"a", {}};
  EXPECT_EQ(by_name.Get(), two);

  // The name is still registered, but its object is gone, so the lookup must give null and not a
  // stale pointer.
  loop.Scene().DestroyImmediate(two);
  EXPECT_EQ(QVTrgGameObj_SelSys::FindObj("a"), nullptr);
  // `one` stays alive to the end, so the null found for "b" can only come from the registry being
  // gone.
  QVTrgGameObj_SelSys::SetObj("b", one);
  loop.Scene().DestroyImmediate(reg_obj);
  EXPECT_EQ(QVTrgGameObj_SelSys::FindObj("b"), nullptr);
  EXPECT_EQ(QVTrgGameObj_SelSys::g_sel.Get(), nullptr);
}

// ---- QVTrgAction_CreateByRes

struct CreateCase {
  const char* name;
  bool pool_inst;
  // Tells which route made the object: the fake pool renames its copies to "pooled", while a plain
  // clone keeps the template's name with "(Clone)" added.
  const char* expected_name;
};

class CreateByRes : public ObjectActions, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreateByRes, PlacesRegistersAndTellsTheNewObject) {
  const CreateCase& c = GetParam();
  QV_GameObject* par = Obj("Par", {5, 0, 0});
  // Parent and template get scales and positions other than the defaults, so the checks for local
  // zero and local one below would fail if the template's own (1, 2, 3) or scale 3 were carried
  // over.
  par->GetTransform()->SetLocalScale({2, 2, 2});
  tmpl->GetTransform()->SetLocalPosition({1, 2, 3});
  tmpl->GetTransform()->SetLocalScale({3, 3, 3});
  tmpl->AddComponent<QV_Widget_WorldObjPos>();
  QV_GameObject* followed = Obj("Followed");
  auto* a = Add<QVTrgAction_CreateByRes>("Create");
  a->_inf.pool_inst = c.pool_inst;
  a->_inf.prf_Res = tmpl;
  a->_inf.Reg_QV_TEMP_ID = "box";
  a->_inf.Name_SelSys = "Box";
  a->_inf.tr_Parent = par->GetTransform();
  a->_inf.add_SelfPlayer_ReturnObj = true;
  a->_inf.widget_worldobjpos = true;
  a->_inf.tr_widget_worldobjpos = followed->GetTransform();
  Run();

  QV_GameObject* go = a->new_Inst.Get();
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name, c.expected_name);
  EXPECT_EQ(pool.made.size(), c.pool_inst ? 1u : 0u);
  EXPECT_EQ(go->GetTransform()->Parent(), par->GetTransform());
  ExpectNear(go->GetTransform()->LocalPosition(), QV_Vec3::Zero());
  ExpectNear(go->GetTransform()->LocalScale(), QV_Vec3::One());
  EXPECT_EQ(a->GetTempObjID("box"), go);
  EXPECT_EQ(QVTrgGameObj_SelSys::FindObj("Box"), go);
  ASSERT_EQ(b.player->list_ReturnObj.size(), 1u);
  EXPECT_EQ(b.player->list_ReturnObj[0].Get(), go);
  // Exactly one call: the new object is told once, whichever route made it.
  EXPECT_EQ(go->GetComponent<CreateRecv>()->heard, 1);
  EXPECT_EQ(go->GetComponent<QV_Widget_WorldObjPos>()->tr_worldObj.Get(), followed->GetTransform());
}

INSTANTIATE_TEST_SUITE_P(ObjectActions, CreateByRes,
                         ::testing::Values(CreateCase{"from_pool", true, "pooled"},
                                           CreateCase{"plain_clone", false, "Box(Clone)"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Calls NewInst directly after the first run, so the same action makes three objects without the
// player having to come round again.
TEST_F(ObjectActions, CreateByResFindsItsParentEachRunAndTheLastObjectKeepsTheName) {
  QV_GameObject* first_par = Obj("Holder");
  auto* a = Add<QVTrgAction_CreateByRes>("Create");
  a->_inf.prf_Res = tmpl;
  a->_inf.Name_SelSys = "Box";
  a->_inf.find_Parent = "Holder";
  a->_inf.Reg_QV_TEMP_ID = "box";
  Run();
  QV_GameObject* one = a->new_Inst.Get();
  EXPECT_EQ(one->GetTransform()->Parent(), first_par->GetTransform());

  // The first holder is gone from the active scene; the next run finds the new one.
  first_par->SetActive(false);
  QV_GameObject* second_par = Obj("Holder");
  // The parent is looked up by name on each call. The lookup skips the hidden first holder,
  // although it has the same name and still exists.
  QV_GameObject* two = a->NewInst();
  EXPECT_EQ(two->GetTransform()->Parent(), second_par->GetTransform());
  EXPECT_EQ(QVTrgGameObj_SelSys::FindObj("Box"), two);
  // Unlike the selection name, which only the newest object keeps, the temporary id collects its
  // objects in order: index 0 is still the first.
  const auto* ids = a->GetTempObjIDs("box");
  ASSERT_NE(ids, nullptr);
  ASSERT_EQ(ids->size(), 2u);
  EXPECT_EQ((*ids)[0].Get(), one);

  // No holder at all: the object is made without a parent instead of failing.
  second_par->SetActive(false);
  QV_GameObject* three = a->NewInst();
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->GetTransform()->Parent(), nullptr);
}

// Two separate failures: no template gives nothing and logs no check here, while a template with
// no pool link gives nothing and an error.
TEST_F(ObjectActions, CreateByResWithoutTemplateOrPoolRegistryMakesNothing) {
  auto* a = Add<QVTrgAction_CreateByRes>("Create");
  a->_inf.Reg_QV_TEMP_ID = "box";
  Run();
  EXPECT_EQ(a->new_Inst.Get(), nullptr);
  // Null rather than an empty list: nothing was ever added under this id.
  EXPECT_EQ(a->GetTempObjIDs("box"), nullptr);

  QV_PoolLink::Install(nullptr);
  QV_LogCapture log;
  // pool_inst is left at its default, which takes the pool route, so the missing link matters
  // here.
  a->_inf.prf_Res = tmpl;
  EXPECT_EQ(a->NewInst(), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "QVPool Not Find QVPoolGlobal obj"));
}

// A timed return hands this run's object back after the time; with nextAct it also ends the
// action, so a waiting player goes on.
TEST_F(ObjectActions, CreateByResTimedReturnHandsTheObjectBackAndEndsTheAction) {
  auto* a = Add<QVTrgAction_CreateByRes>("Create");
  a->_inf.prf_Res = tmpl;
  // The object is made on frame 1, so 0.5 s is up on frame 3. The action ends then, and the next
  // one runs on frame 4.
  a->_inf.time_ReturnObj = 0.5f;
  a->_inf.nextAct_time_ReturnObj = true;
  b.Act(p, "Next");
  Run();
  QV_GameObject* go = a->new_Inst.Get();
  ASSERT_NE(go, nullptr);
  loop.Step(kFrame);
  EXPECT_TRUE(pool.returned.empty());
  EXPECT_TRUE(b.rec.empty());
  loop.StepFrames(2, kFrame);
  ASSERT_EQ(pool.returned.size(), 1u);
  EXPECT_EQ(pool.returned[0].Get(), go);
  EXPECT_EQ(b.rec, (Record{"Next f4", "done P f4"}));
}

// nextAct_time_ReturnObj has no effect without a return time: 20 frames are 5 seconds, and neither
// the object nor the action has ended.
TEST_F(ObjectActions, CreateByResWithTheDefaultReturnTimeReturnsNothing) {
  auto* a = Add<QVTrgAction_CreateByRes>("Create");
  a->_inf.prf_Res = tmpl;
  a->_inf.nextAct_time_ReturnObj = true;
  Run();
  loop.StepFrames(20, kFrame);
  EXPECT_TRUE(pool.returned.empty());
  EXPECT_TRUE(a->GetGameObject()->IsActiveSelf());  // instant: still the player's current action
}

// ---- QVTrgAction_NewInstObj_Mono

TEST_F(ObjectActions, NewInstTakesTheFirstPositionSourceThatIsSet) {
  QV_GameObject* at = Obj("At", {1, 2, 3});
  QV_GameObject* box_o = Obj("BoxArea", {100, 0, 0});
  auto* box = box_o->AddComponent<QV_BoxCollider>();
  box->size = {2, 2, 2};
  // Each source lies at a clearly different place, so the result shows which one was used: (1, 2,
  // 3), about x 100, x 7 or the origin.
  b.root->GetTransform()->SetLocalPosition({7, 0, 0});
  auto* a = Add<QVTrgAction_NewInstObj_Mono>("New");
  a->go_Prf = tmpl;
  a->tr_pos = at->GetTransform();
  a->pos_Random_Box = box;
  a->pos_selfPlayer = true;
  Run();
  ASSERT_EQ(Made().size(), 1u);

  // Each call makes one more copy, so the number of copies has to be checked before the first use.
  auto place = [&] { return a->NewInst()->GetTransform()->Position(); };
  ExpectNear(place(), {1, 2, 3});
  a->tr_pos = nullptr;  // the box: around its world position
  const QV_Vec3 in_box = place();
  // The box is 2 wide around x 100, so a point lies between 99 and 101, at most 1 from the centre.
  EXPECT_NEAR(in_box.x, 100, 1.0001f);
  EXPECT_LE(std::abs(in_box.y), 1.0001f);
  a->pos_Random_Box = nullptr;  // the player
  ExpectNear(place(), {7, 0, 0});
  a->pos_selfPlayer = false;  // nothing set
  ExpectNear(place(), QV_Vec3::Zero());
}

// The sphere's object stands at (50, 50, 50), yet its points are expected within the radius of 2
// around the world origin: its position plays no part.
TEST_F(ObjectActions, NewInstSphereIsAroundTheWorldOriginAndCountsGiveIndependentPoints) {
  QV_GameObject* sph_o = Obj("Sphere", {50, 50, 50});
  auto* sph = sph_o->AddComponent<QV_SphereCollider>();
  sph->radius = 2;
  auto* a = Add<QVTrgAction_NewInstObj_Mono>("New");
  a->go_Prf = tmpl;
  a->pos_Random_Sphere = sph;
  a->instCount = 3;
  QV_GameObject* box_o = Obj("BoxArea");
  auto* box = box_o->AddComponent<QV_BoxCollider>();
  box->size = {10, 10, 10};
  auto* boxed = Add<QVTrgAction_NewInstObj_Mono>("NewBoxed");
  boxed->go_Prf = tmpl;
  boxed->pos_Random_Box = box;
  boxed->instCount = 3;
  Run();
  std::vector<QV_GameObject*> made = Made();
  // Three, not six: only the first action has run on this frame. The boxed one is called by hand
  // below.
  ASSERT_EQ(made.size(), 3u);
  for (QV_GameObject* r : made) EXPECT_LE(r->GetTransform()->Position().Magnitude(), 2.0001f);

  boxed->OnAction();
  made = Made();
  ASSERT_EQ(made.size(), 6u);
  std::set<std::vector<float>> points;
  // Made() lists copies in creation order, so indexes 3 to 5 are the ones from the box.
  for (size_t i = 3; i < 6; ++i) {
    const QV_Vec3 v = made[i]->GetTransform()->Position();
    EXPECT_LE(std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}), 5.0001f);
    points.insert({v.x, v.y, v.z});
  }
  // A set drops equal points, so a single point shared by the three copies would leave a size of
  // 1.
  EXPECT_EQ(points.size(), 3u);
}

TEST_F(ObjectActions, NewInstUnderAParentIsLocalAndAPooledTemplateComesFromItsPool) {
  QV_GameObject* par = Obj("Par", {10, 0, 0});
  // Marks the template as pooled before any copy is made, so FindMng answers true for it; this
  // action is given no pool setting of its own.
  pool.pools.insert(tmpl);
  auto* a = Add<NewInstAt>("New");
  a->go_Prf = tmpl;
  a->at = {0, 1, 0};
  a->par_obj = par->GetTransform();
  Run();
  ASSERT_EQ(pool.made.size(), 1u);
  QV_Transform* t = pool.made[0]->GetTransform();
  EXPECT_EQ(t->Parent(), par->GetTransform());
  ExpectNear(t->LocalPosition(), {0, 1, 0});
  // The chosen point (0, 1, 0) is taken as local to the parent at x 10, which puts the copy at
  // world (10, 1, 0).
  ExpectNear(t->Position(), {10, 1, 0});
}

// ---- QVTrgAction_RemoveInstObj_Mono and QVTrgAction_DestroyGameObj

TEST_F(ObjectActions, RemoveInstWithoutIdHandsBackOrDestroysThePlayerItself) {
  for (bool use_pool : {true, false}) {
    SCOPED_TRACE(use_pool);
    // Each round needs its own world, because the action hides or destroys the very object that
    // holds the player.
    QV_MainLoop l2;
    TrgBuilder b2(l2.Scene());
    auto* p2 = b2.ActPlayer("P");
    b2.Act<QVTrgAction_RemoveInstObj_Mono>(p2, "Remove")->use_QVObjPool = use_pool;
    FakePool own;
    QV_PoolLink::Install(&own);
    // The player's object is a pooled copy, as scripts handed out by the pool are.
    own.made.emplace_back(b2.root);
    QV_Handle<QV_GameObject> root = b2.root;
    b2.Finish();
    p2->Start_Action();
    l2.Step(kFrame);
    EXPECT_EQ(own.returned.size(), use_pool ? 1u : 0u);
    // Handed back, the object is only hidden and its handle still reads; destroyed, the handle
    // reads null.
    EXPECT_EQ(root.Get() == nullptr, !use_pool);
    // `own` dies at the end of this round, so the link must be moved off it first. The checks
    // above do not leave the loop on failure, so this line is still reached.
    QV_PoolLink::Install(&pool);
  }
}

// Every return adds a new object under the id being walked. A walk over the live list would go on
// to the fresh copies, each bringing another; a fixed copy stops after the two that were there at
// the start.
TEST_F(ObjectActions, RemoveInstWalksAFixedCopyOfTheList) {
  QV_GameObject* a1 = pool.GetNewInst(tmpl);
  QV_GameObject* a2 = pool.GetNewInst(tmpl);
  auto* r = Add<QVTrgAction_RemoveInstObj_Mono>("Remove");
  r->Reg_QV_TEMP_ID = "shots";
  Reg(a1, "shots");
  Reg(a2, "shots");
  // Each returned copy registers a fresh one under the same id, as a spawner might.
  pool.on_return = [&](QV_GameObject*) { Reg(pool.GetNewInst(tmpl), "shots"); };
  Run();
  ASSERT_EQ(pool.returned.size(), 2u);
  EXPECT_EQ(pool.returned[0].Get(), a1);
  EXPECT_EQ(pool.returned[1].Get(), a2);
  // Two original entries plus one fresh entry for each of the two returns.
  EXPECT_EQ(r->GetTempObjIDs("shots")->size(), 4u);  // not cleared
}

// `loose` was never handed out by the pool, so ReturnInst refuses it, and the action must not fall
// back to destroying it.
TEST_F(ObjectActions, RemoveInstWithAnUnknownIdOrAnUnpooledObjectLeavesThingsAlone) {
  QV_GameObject* loose = Obj("Loose");
  auto* r = Add<QVTrgAction_RemoveInstObj_Mono>("Remove");
  r->Reg_QV_TEMP_ID = "none";
  auto* r2 = Add<QVTrgAction_RemoveInstObj_Mono>("Remove2", true);
  r2->Reg_QV_TEMP_ID = "loose";
  Reg(loose, "loose");
  // Without this the player would wait at the first action, and the second would not run on the
  // step after Run.
  r->noSync = true;
  Run();
  loop.Step(kFrame);
  EXPECT_TRUE(pool.returned.empty());
  EXPECT_FALSE(loose->IsDestroyed());
  EXPECT_TRUE(loose->IsActiveSelf());
}

// D1 has both a direct object and an id whose list is filled, so `first` outliving it proves the
// direct object wins. D2 then removes only the first entry of the list, and D3 finds nothing but
// still lets the script finish.
TEST_F(ObjectActions, DestroyTakesTheDirectObjectFirstThenTheFirstRegistered) {
  QV_Handle<QV_GameObject> direct = Obj("Direct");
  QV_Handle<QV_GameObject> first = Obj("First");
  QV_Handle<QV_GameObject> second = Obj("Second");
  auto* d1 = Add<QVTrgAction_DestroyGameObj>("D1", true);
  d1->go_Inst = direct.Get();
  d1->QV_TEMP_ID = "ids";
  auto* d2 = Add<QVTrgAction_DestroyGameObj>("D2", true);
  d2->QV_TEMP_ID = "ids";
  auto* d3 = Add<QVTrgAction_DestroyGameObj>("D3", true);  // nothing to destroy
  d3->QV_TEMP_ID = "other";
  Reg(first.Get(), "ids");
  Reg(second.Get(), "ids");
  Run();  // D1 on this frame, then one action a frame
  EXPECT_FALSE(direct);
  EXPECT_TRUE(first);
  loop.Step(kFrame);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  loop.StepFrames(2, kFrame);
  EXPECT_TRUE(second);
  EXPECT_FALSE(p->play);
}

// ---- QVTrgAction_ResLoadInst

TEST_F(ObjectActions, ResLoadInstClonesTheResourceUnderItsParentAndRegistersThePath) {
  loop.Scene().CreateObject("_QV_ResPoolSys")->AddComponent<QV_ResPoolSys>();
  QV_GameObject* res = loop.Scene().CreateTemplate("Eff/Spark");
  // The resource's own offset must not survive: under the holder at x 1 the clone is expected at
  // (1, 0, 0), not at (5, 4, 4).
  res->GetTransform()->SetLocalPosition({4, 4, 4});
  QV_GameObject* par = Obj("Holder", {1, 0, 0});
  auto* a = Add<QVTrgAction_ResLoadInst>("Load", true);
  a->path_file = "Eff/Spark";
  a->objName_par = "Holder";
  auto* lost = Add<QVTrgAction_ResLoadInst>("Lost", true);
  lost->path_file = "Eff/Spark";
  lost->objName_par = "Nowhere";
  b.Finish();
  EXPECT_EQ(a->GetGameObject()->name, "ResLoadInst");
  // Capturing starts before the player does, so the error from the second action is caught.
  QV_LogCapture log;
  p->Start_Action();
  loop.Step(kFrame);

  // The registered name is the full path, while the object itself is named after its last part,
  // "Spark".
  QV_GameObject* go = QVTrgGameObj_SelSys::FindObj("Eff/Spark");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name, "Spark");
  EXPECT_EQ(go->GetTransform()->Parent(), par->GetTransform());
  ExpectNear(go->GetTransform()->Position(), {1, 0, 0});

  // Runs the second action, whose parent name matches no object.
  loop.Step(kFrame);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "error!! : QVTrgAction_ResLoadInst : Nowhere"));
  EXPECT_EQ(QVTrgGameObj_SelSys::FindObj("Eff/Spark"), go);  // the stray clone is not registered
  // Still one child, so the stray clone did not end up under the first action's holder either.
  EXPECT_EQ(par->GetTransform()->ChildCount(), 1u);
}

// ---- QVTrgAction_ReturnDestory

TEST_F(ObjectActions, ReturnDestoryHandsThePlayerToTheTimedReturn) {
  QV_GameObject* rd_o = Obj("Returner");
  auto* rd = rd_o->AddComponent<QV_ReturnDestroy>();
  rd->start_Enable = false;
  rd->timer = 0.5f;
  Add<QVTrgAction_ReturnDestory>("Ret")->qv_rd = rd;
  QV_Handle<QV_GameObject> root = b.root;
  Run();
  EXPECT_EQ(rd->go_return.Get(), b.root);
  loop.Step(kFrame);
  EXPECT_TRUE(root);
  loop.StepFrames(2, kFrame);
  EXPECT_FALSE(root);  // not pooled: destroyed
}

// ---- QVTrgAction_SetActive

TEST_F(ObjectActions, SetActiveHidesThenShowsAndSetsTheNamedObjects) {
  QV_GameObject* exec = Obj("Exec");
  QV_GameObject* both = Obj("Both");
  QV_GameObject* hide = Obj("Hide");
  QV_GameObject* show = Obj("Show");
  show->SetActive(false);
  QV_GameObject* named = Obj("Named");
  const QV_Handle<QV_GameObject> gone(Obj("Gone"));  // a handle, so it can be read once the object is gone
  loop.Scene().Destroy(gone.Get());
  // Destroy takes effect during a step, so without this one the handle could still give a live
  // object.
  loop.Step(kFrame);
  auto* a = Add<QVTrgAction_SetActive>("Set", true);
  a->executeObj_Name.go_Sel = exec;
  // `both` is in the two lists and must end up shown, which holds only if hiding is done before
  // showing. The null and destroyed entries must be passed over.
  a->go_hide = {both, hide, nullptr, gone};
  a->go_active = {both, show, nullptr};
  a->find_name = "Named";
  // Applies to the execute object and to the object found by name; the two lists do not depend on
  // it.
  a->active = false;
  b.Finish();
  EXPECT_EQ(a->GetGameObject()->name, "SetActive");
  p->Start_Action();
  loop.Step(kFrame);
  EXPECT_FALSE(exec->IsActiveSelf());
  EXPECT_TRUE(both->IsActiveSelf());
  EXPECT_FALSE(hide->IsActiveSelf());
  EXPECT_TRUE(show->IsActiveSelf());
  EXPECT_FALSE(named->IsActiveSelf());
}

TEST_F(ObjectActions, SetActiveCannotReachAnInactiveObjectByNameAndHasNoPlayerFallback) {
  QV_GameObject* named = Obj("Named");
  named->SetActive(false);
  auto* a = Add<QVTrgAction_SetActive>("Set", true);
  a->executeObj_Name.Name = "NotRegistered";
  a->find_name = "Named";
  a->active = true;
  // Must exist before Run, because the failed lookup is logged on the first frame.
  QV_LogCapture log;
  Run();
  EXPECT_FALSE(named->IsActiveSelf());
  EXPECT_TRUE(b.root->IsActiveSelf());  // the player's object is not the fallback
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "error!!! QVTrgAction_SetActive can't find : Named"));
}

// ---- QVTrgAction_ParentLink

TEST_F(ObjectActions, ParentLinkResetsOrKeepsTheWorldPlacement) {
  for (bool zero : {true, false}) {
    SCOPED_TRACE(zero);
    QV_GameObject* par = Obj("Par", {10, 0, 0});
    // The turned parent makes keeping the world placement more than a subtraction: world (1, 2, 3)
    // is (-9, 2, 3) from the parent, which in its turned axes is local (-3, 2, -9).
    par->GetTransform()->SetLocalEulerAngles({0, 90, 0});
    QV_GameObject* self = Obj("Self", {1, 2, 3});
    self->GetTransform()->SetLocalScale({2, 2, 2});
    auto* link = Obj("Link")->AddComponent<QVTrgAction_ParentLink>();
    link->tr_Parent = par->GetTransform();
    link->tr_Self = self->GetTransform();
    link->zeroCood = zero;
    // Called directly, since both transforms are given and no player is needed.
    link->OnAction();
    QV_Transform* t = self->GetTransform();
    EXPECT_EQ(t->Parent(), par->GetTransform());
    if (zero) {
      ExpectNear(t->Position(), {10, 0, 0});
      ExpectNear(t->LocalScale(), QV_Vec3::One());
    } else {
      ExpectNear(t->Position(), {1, 2, 3});
      ExpectNear(t->LossyScale(), {2, 2, 2});
    }
  }
}

// A missing parent does not mean detaching: the object stays under its holder, and zeroCood does
// not reset its local position either.
TEST_F(ObjectActions, ParentLinkWithoutAParentLeavesTheTransformWhereItIs) {
  QV_GameObject* holder = Obj("Holder");
  QV_GameObject* self = Obj("Self", {1, 2, 3}, holder);
  auto* link = Add<QVTrgAction_ParentLink>("Link");
  link->tr_Self = self->GetTransform();
  link->zeroCood = true;
  b.Finish();
  EXPECT_EQ(link->GetGameObject()->name, "ParentLink");
  p->Start_Action();
  loop.Step(kFrame);
  EXPECT_EQ(self->GetTransform()->Parent(), holder->GetTransform());
  ExpectNear(self->GetTransform()->LocalPosition(), {1, 2, 3});
}

}  // namespace
