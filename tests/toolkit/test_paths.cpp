// Authored routes on the main loop's frames: travel along marker children by distance, chains
// (also ones that loop back), the greedy waypoint walk, rail events that switch on once, the
// pooled block chain and the multi-marker mover with its one end call.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "toolkit/QVGoPoolObj.h"
#include "toolkit/QV_LoopBlock.h"
#include "toolkit/QV_Path.h"

namespace {

void ExpectVec(QV_Vec3 a, QV_Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class Paths : public ::testing::Test {
 protected:
  // A path whose marker children stand at these z values (lengths along z), and one child
  // that is no marker.
  QV_TransObj_Path* MakePath(const std::vector<float>& zs) {
    QV_GameObject* o = loop_.Scene().CreateObject("path");
    auto* p = o->AddComponent<QV_TransObj_Path>();
    for (size_t i = 0; i < zs.size(); ++i) {
      QV_GameObject* m = loop_.Scene().CreateObject("TR_Path_Obj_" + std::to_string(i), o);
      m->GetTransform()->SetLocalPosition({0, 0, zs[i]});
      loop_.Scene().CreateObject("mark", m);
      if (i == 0) loop_.Scene().CreateObject("Deco", o);
    }
    p->Calc_Length();
    return p;
  }
  QV_MainLoop loop_;
};

TEST_F(Paths, TravelsByDistanceAndEndsOnTheLastPoint) {
  QV_TransObj_Path* p = MakePath({0, 2, 5});  // segments of 2 and 3
  EXPECT_EQ(p->list_TR_OBJ.size(), 3u);
  EXPECT_FLOAT_EQ(p->total_length, 5);
  p->list_TR_OBJ[2].tr->SetRotation(QV_Quat::Euler(0, 90, 0));
  QV_Transform* tr = loop_.Scene().CreateObject("walker")->GetTransform();
  bool done = false;
  for (int i = 0; i < 7; ++i) loop_.Step(0.5), done = p->Move_DeltaTime(tr, 1);
  EXPECT_FALSE(done);
  ExpectVec(tr->Position(), {0, 0, 3.5f});  // half-way along the second segment
  EXPECT_NEAR(QV_Quat::Angle(tr->Rotation(), QV_Quat::Euler(0, 45, 0)), 0, 0.05);
  for (int i = 0; i < 3; ++i) loop_.Step(0.5), done = p->Move_DeltaTime(tr, 1);
  EXPECT_TRUE(done);
  ExpectVec(tr->Position(), {0, 0, 5});
  EXPECT_NEAR(QV_Quat::Angle(tr->Rotation(), QV_Quat::Euler(0, 90, 0)), 0, 0.05);
}

TEST_F(Paths, MeasuringFewerThanTwoPointsKeepsTheLengthAndMarksShowAndHide) {
  QV_TransObj_Path* p = MakePath({0, 4});
  p->ShowMark(false);
  for (const auto& pt : p->list_TR_OBJ) EXPECT_FALSE(pt.tr->GetChild(0)->GetGameObject()->IsActiveSelf());
  p->Name_TR_Obj = "TR_Path_Obj_1";
  p->Calc_Length();
  EXPECT_EQ(p->list_TR_OBJ.size(), 1u);
  EXPECT_FLOAT_EQ(p->total_length, 4);
  QV_Transform* tr = loop_.Scene().CreateObject("walker")->GetTransform();
  loop_.Step(0.5);
  EXPECT_TRUE(p->Move_DeltaTime(tr, 1));  // a single point is its own end
  ExpectVec(tr->Position(), {0, 0, 4});
}

TEST_F(Paths, ASegmentOfNoLengthGivesNoNotANumber) {
  QV_TransObj_Path* p = MakePath({1, 1, 3});  // the first two points coincide
  QV_Transform* tr = loop_.Scene().CreateObject("walker")->GetTransform();
  loop_.Step(0.5);
  EXPECT_FALSE(p->Move_DeltaTime(tr, -1));  // behind the start: inside the empty segment
  ExpectVec(tr->Position(), {0, 0, 1});
}

TEST_F(Paths, ChainsHandTheTravelOnAndALoopedChainStops) {
  QV_TransObj_Path* a = MakePath({0, 1});
  QV_TransObj_Path* b = MakePath({1, 3});
  a->next_path = b;
  QV_Transform* tr = loop_.Scene().CreateObject("walker")->GetTransform();
  loop_.Step(1);
  EXPECT_TRUE(a->Move_DeltaTime(tr, 1));  // a finished; b starts with its own travel
  EXPECT_FLOAT_EQ(b->cur_moved, 1);
  ExpectVec(tr->Position(), {0, 0, 2});
  loop_.Step(1);
  EXPECT_TRUE(a->Move_DeltaTime(tr, 1));
  ExpectVec(tr->Position(), {0, 0, 3});
  b->next_path = a;  // a loop: both are finished, nothing hands on forever
  loop_.Step(1);
  EXPECT_TRUE(a->Move_DeltaTime(tr, 1));
  ExpectVec(tr->Position(), {0, 0, 3});
}

TEST_F(Paths, GreedyWaypointWalk) {
  std::vector<QV_FindPathSimple_Mono*> w;
  for (float x : {0.0f, 1.0f, 2.0f, 3.0f, 9.0f}) {
    QV_GameObject* o = loop_.Scene().CreateObject("wp");
    o->GetTransform()->SetPosition({x, 0, 0});
    w.push_back(o->AddComponent<QV_FindPathSimple_Mono>());
  }
  // 0 - 1 - 2 - 3 in a line, 1 also linked back to 0; 4 stands apart.
  w[0]->lt_Neighb = {w[1]};
  w[1]->lt_Neighb = {w[0], w[2]};
  w[2]->lt_Neighb = {w[1], w[3]};
  QV_LogCapture log;
  EXPECT_EQ(w[0]->FindPath(w[3], 10), (std::vector<QV_FindPathSimple_Mono*>{w[0], w[1], w[2], w[3]}));
  EXPECT_EQ(w[0]->FindPath(w[2], 2), (std::vector<QV_FindPathSimple_Mono*>{w[0], w[1]}));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Error !!!! QV_FindPathSimple_Mono MaxDepth!!!!!"));
  log.Clear();
  // Toward the far one the walk ends where no neighbour is left: waypoint 3.
  EXPECT_EQ(w[0]->FindPath(w[4], 10).back(), w[3]);
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);
  // A loop between two waypoints ends at the depth limit.
  w[3]->lt_Neighb = {w[2]};
  w[2]->lt_Neighb = {w[3]};
  EXPECT_EQ(w[2]->FindPath(w[4], 6).size(), 6u);
  EXPECT_TRUE(log.Contains("MaxDepth"));
}

class CountingRail : public QV_RailEventObj {
 public:
  QV_CLONE(CountingRail)
  int starts = 0, readies = 0, ends = 0;

 protected:
  void OnReady() override { ++readies; }
  void OnPlay_Start() override { ++starts; }
  void OnEnd() override { ++ends; }
};

TEST_F(Paths, RailEventSwitchesOnOnceUntilCleared) {
  auto* r = loop_.Scene().CreateObject("rail")->AddComponent<CountingRail>();
  r->active_progress = 0.5f;
  r->Ready();
  EXPECT_FALSE(r->GetGameObject()->IsActiveSelf());
  EXPECT_FALSE(r->Check_Active(0.4f));
  EXPECT_TRUE(r->Check_Active(0.6f));
  EXPECT_TRUE(r->GetGameObject()->IsActiveSelf());
  EXPECT_FALSE(r->Check_Active(0.9f));
  r->End();
  EXPECT_FALSE(r->GetGameObject()->IsActiveSelf());
  EXPECT_TRUE(r->Check_Active(0.9f));
  EXPECT_EQ(r->starts, 2);
  EXPECT_EQ(r->readies, 1);
  EXPECT_EQ(r->ends, 1);
}

// Copies of a template come from here; returns are recorded.
class BlockPools : public QV_PoolLink {
 public:
  std::vector<QV_GameObject*> returned;
  void Init_PoolObj(QV_GameObject*) override {}
  QV_GameObject* GetNewInst(QV_GameObject* tmpl) override { return tmpl->GetScene()->Instantiate(tmpl); }
  bool ReturnInst(QV_GameObject* obj) override {
    returned.push_back(obj);
    obj->SetActive(false);
    return true;
  }
  bool ReturnInst_Or_Destroy(QV_GameObject* obj) override { return ReturnInst(obj); }
  void ReturnInst_All(QV_GameObject*) override {}
  QV_GameObject* TemplateOf(const QVGoPoolObj&) override { return nullptr; }
};

class LoopBlocks : public Paths {
 protected:
  void SetUp() override { QV_PoolLink::Install(&pools_); }
  void TearDown() override { QV_PoolLink::Install(previous_); }
  // A block with its link point 10 units ahead of it.
  static QV_LoopBlockObj* Block(QV_GameObject* o) {
    auto* b = o->AddComponent<QV_LoopBlockObj>();
    QV_GameObject* link = o->GetScene()->CreateObject("link", o);
    link->GetTransform()->SetLocalPosition({0, 0, 10});
    b->tr_nextLink = link->GetTransform();
    b->enter_Collider_Default = true;
    return b;
  }
  QV_PoolLink* previous_ = QV_PoolLink::Get();
  BlockPools pools_;
};

TEST_F(LoopBlocks, EnteringMovesTheChainOnceAndRecyclesTheBlockBehind) {
  QV_LoopBlockSys* sys = loop_.Scene().CreateObject("sys")->AddComponent<QV_LoopBlockSys>();
  QV_GameObject* tmpl = loop_.Scene().CreateTemplate("Block");
  sys->prf_block_Next = Block(tmpl);
  QV_LoopBlockObj* b0 = Block(loop_.Scene().CreateObject("b0"));
  QV_LoopBlockObj* b1 = Block(loop_.Scene().CreateObject("b1"));
  b1->GetTransform()->SetPosition({0, 0, 10});
  QV_LoopBlockSys::SetFirst(b0, b1);

  b1->OnTriggerEnter(nullptr);
  b1->OnTriggerEnter(nullptr);  // the same block again: nothing more
  EXPECT_EQ(sys->block_back.Get(), b0);
  EXPECT_EQ(sys->block_cur.Get(), b1);
  QV_LoopBlockObj* n1 = sys->block_next.Get();
  ASSERT_NE(n1, nullptr);
  ExpectVec(n1->GetTransform()->Position(), {0, 0, 20});
  EXPECT_TRUE(pools_.returned.empty());

  n1->TryEnterBlock();
  EXPECT_EQ(pools_.returned, std::vector<QV_GameObject*>{b0->GetGameObject()});
  EXPECT_EQ(sys->block_cur.Get(), n1);
  ExpectVec(sys->block_next->GetTransform()->Position(), {0, 0, 30});
  EXPECT_FALSE(sys->block_next->entered);

  sys->noEnter = true;
  sys->block_next->TryEnterBlock();
  EXPECT_EQ(sys->block_cur.Get(), n1);

  QV_LogCapture log;
  b0->TEST_Link_Next();
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Error!!! : TEST_linkBlock == null "));
}

// Counts "OnEnd_QV"; restarts its mover from the callback once when asked.
class MoveEnd : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(MoveEnd)
  int ends = 0;
  bool restart = false;
  QV_AniMove_MultyObj* mover = nullptr;
  void OnEnd_QV() {
    ++ends;
    if (restart) restart = false, mover->StartTrans();
  }
};

const QV_CallTable& MoveEnd::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable()).Method("OnEnd_QV", &MoveEnd::OnEnd_QV);
  return t;
}

TEST_F(Paths, MultiMarkerMoverRunsEachLegAlongItsCurveThenEndsOnce) {
  QV_GameObject* o = loop_.Scene().CreateObject("mover");
  auto* mv = o->AddComponent<QV_AniMove_MultyObj>();
  auto* end = o->AddComponent<MoveEnd>();
  end->mover = mv;
  mv->endFunc.Set(o, "OnEnd_QV");
  mv->curve = QV_AnimationCurve::Linear(0, 0, 1, 1);
  mv->tr_Player = loop_.Scene().CreateObject("player")->GetTransform();
  const QV_Vec3 at[] = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
  const float times[] = {0, 1, 0.5f, 0};  // the last leg takes no time
  for (int i = 0; i < 4; ++i) {
    QV_Transform* m = loop_.Scene().CreateObject("m")->GetTransform();
    m->SetPosition(at[i]);
    mv->list_TransTime.push_back({m, times[i]});
  }
  mv->StartTrans();
  loop_.StepFrames(2, 0.25);
  ExpectVec(mv->tr_Player->LocalPosition(), {1, 0, 0});
  loop_.StepFrames(2, 0.25);
  ExpectVec(mv->tr_Player->LocalPosition(), {2, 0, 0});
  loop_.StepFrames(2, 0.25);
  ExpectVec(mv->tr_Player->LocalPosition(), {2, 0, 2});
  EXPECT_EQ(end->ends, 0);
  loop_.Step(0.25);
  ExpectVec(mv->tr_Player->LocalPosition(), {0, 0, 2});
  EXPECT_EQ(end->ends, 1);
  EXPECT_FALSE(mv->play);
  loop_.StepFrames(4, 0.25);
  EXPECT_EQ(end->ends, 1);

  // A callback may start the mover again: it starts over from the first marker.
  end->restart = true;
  mv->StartTrans();
  loop_.StepFrames(7, 0.25);
  EXPECT_EQ(end->ends, 2);
  EXPECT_TRUE(mv->play);
  ExpectVec(mv->tr_Player->LocalPosition(), {0, 0, 0});
}

}  // namespace
