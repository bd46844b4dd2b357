// The views' own snapshots (the boss panel, the board seats, the twin reused by every save) and
// the one-tick linger of a pooled bullet view.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "view/QVPool.h"
#include "view/SF_EngineLogic.h"

namespace {

// Shown and hidden states are crossed in four pairs. The two equal pairs matter as well: a
// rollback that merely flipped the panel would pass the mixed pairs and fail these.
TEST(Views, TheBossPanelFollowsTheSnapshot) {
  struct Case {
    bool shown_at_save, shown_at_rollback;
  };
  for (const Case& c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
    QV_MainLoop loop;
    QV_GameObject* o = loop.Scene().CreateObject("BossIntro");
    auto* v = o->AddComponent<SF_Ani_BossIntro_EngineView>();
    v->go_UI = loop.Scene().CreateObject("BossUI", o);
    v->Show_UI(c.shown_at_save);
    v->Save_Snap();
    v->Show_UI(c.shown_at_rollback);
    EXPECT_TRUE(v->RollBack_Snap());
    // The two flags print as digits, so a failure marked 10 means shown at save and hidden at
    // rollback.
    EXPECT_EQ(v->go_UI->IsActiveSelf(), c.shown_at_save) << c.shown_at_save << c.shown_at_rollback;
  }
}

// RollBack_Snap has two separate reasons to refuse, taken in turn. In both, the object must also
// stay under the parent it was created with.
TEST(Views, ARollbackChangesNothingWithoutATwinOrWhenTheTwinWasNotKept) {
  QV_MainLoop loop;
  QV_GameObject* parent = loop.Scene().CreateObject("Parent");
  QV_GameObject* o = loop.Scene().CreateObject("Enemy", parent);
  auto* v = o->AddComponent<SF_Unit_Enemy_EngineView>();
  v->activeInst = true;
  EXPECT_FALSE(v->RollBack_Snap()) << "no twin yet";
  v->activeInst = false;
  v->Save_Snap();
  // A save makes a twin even while activeInst is false, so the refusal below can't be put down to
  // a missing twin.
  ASSERT_NE(v->snap, nullptr);
  EXPECT_FALSE(v->RollBack_Snap()) << "the twin was saved while the view took no part";
  EXPECT_EQ(o->GetTransform()->Parent(), parent->GetTransform());
}

TEST(Views, EverySaveReusesTheTwinAndTheLastSaveIsRestored) {
  QV_MainLoop loop;
  QV_GameObject* a = loop.Scene().CreateObject("A");
  QV_GameObject* b = loop.Scene().CreateObject("B");
  QV_GameObject* o = loop.Scene().CreateObject("Guard", a);
  auto* v = o->AddComponent<SF_Unit_Guard_EngineView>();
  v->activeInst = true;
  v->snap_tr_Parent = a->GetTransform();
  // The marks are engine objects; the list is saved and restored as their handles.
  QV_Handle<QV_GameObject> m1 = loop.Scene().CreateObject("M1"), m2 = loop.Scene().CreateObject("M2"),
                           m7 = loop.Scene().CreateObject("M7");
  v->mergeLevelList = {m1};
  v->Save_Snap();
  // Kept only to compare addresses: the second save must fill this same object, not allocate
  // another.
  QV_SF_BaseEngineView* twin = v->snap.get();
  v->mergeLevelList = {m1, m2};
  v->snap_tr_Parent = b->GetTransform();
  v->Save_Snap();
  EXPECT_EQ(v->snap.get(), twin);
  // The live list is made longer than the saved one, so a restore that appended or overwrote only
  // the first entries would not compare equal.
  v->mergeLevelList = {m7, m7, m7};
  v->snap_tr_Parent = nullptr;
  ASSERT_TRUE(v->RollBack_Snap());
  EXPECT_EQ(v->mergeLevelList, (std::vector<QV_Handle<QV_GameObject>>{m1, m2}));
  // The test never moves the object out of A itself, so finding it under B shows that the rollback
  // did the reparenting, using the second save's parent.
  EXPECT_EQ(o->GetTransform()->Parent(), b->GetTransform()) << "restored under the saved parent";
}

// A bullet view's linger: back in its pool on the first frame at least one tick after its end.
TEST(Views, ALingeringBulletViewReturnsOnTheFirstFrameATickAfterItsEnd) {
  struct Case {
    double frame;
    int frames_to_return;
  };
  // The counts fit a tick of 0.1 s: at 0.03 three frames reach only 0.09, so the fourth returns
  // the view, while 0.15 passes a whole tick in one frame.
  for (const Case& c : {Case{0.03, 4}, Case{0.05, 2}, Case{0.1, 1}, Case{0.15, 1}}) {
    QV_LogCapture log;
    QV_MainLoop loop;
    QV_GameObject* reg_obj = loop.Scene().CreateObject("_QVPoolGlobal");
    auto* reg = reg_obj->AddComponent<QVGoPoolName>();
    QV_GameObject* t = loop.Scene().CreateTemplate("SF_BulletObj_EngineView");
    t->AddComponent<QVGoPoolObj>()->m_InstCount = 2;
    t->AddComponent<SF_BulletObj_EngineView>();
    reg->m_ltGoTemplate = {t};
    // This pointer is static and outlives each case's main loop, so it is cleared before the new
    // registry is set up.
    QVPool::g_pool_global = nullptr;
    QVPool::InitMng();
    loop.Step(0.01);
    QV_GameObject* copy = QVPool::GetNewInst("SF_BulletObj_EngineView");
    ASSERT_NE(copy, nullptr);
    auto* v = copy->GetComponent<SF_BulletObj_EngineView>();
    v->EndReturn_TickObj();
    EXPECT_TRUE(v->last_tick);
    int frames = 0;
    // The cap of 20 turns a view that never returns into a failed count instead of an endless
    // loop.
    while (copy->IsActiveSelf() && frames < 20) {
      loop.Step(c.frame);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames_to_return) << c.frame;
    EXPECT_FALSE(v->last_tick);
    // Handed out again, it is in play.
    v->last_tick = true;
    // The returned copy queues behind the idle one, so with two instances it takes two requests to
    // get it back.
    ASSERT_EQ(QVPool::GetNewInst("SF_BulletObj_EngineView"), reg->Find_Mng_Obj("SF_BulletObj_EngineView")->m_ltAllocObj[1].Get());
    ASSERT_EQ(QVPool::GetNewInst("SF_BulletObj_EngineView"), copy);
    EXPECT_FALSE(v->last_tick);
  }
}

}  // namespace
