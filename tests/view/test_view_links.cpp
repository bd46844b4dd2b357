// What the battle views keep across frames: references to pooled orbs that read as none once the
// orb has left play (even when its pooled object is handed out again as another orb), and the
// game, which each view asks of the bridge that linked it, so that a battle scene loaded again
// sees only its own game.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/SF_UserInput.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Scene.h"
#include "syncframe/QV_SC_Pool_Inst.h"
#include "syncframe/QV_SF_TickMng.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "view/Marbix_Skill_Recv.h"
#include "view/QVPool.h"
#include "view/SF_BattleScene.h"
#include "view/SF_EngineLogic.h"
#include "view_test_support.h"

namespace {

// A pooled orb's life as the live set sees it: in play, gone, or handed out again as a new orb.
enum class Life { InPlay, Gone, HandedOutAgain };

void Live(SF_Unit_Guard_Engine& g, Life life, _SF_ORB_PROP_TYPE element_again = _SF_ORB_PROP_TYPE::Water) {
  switch (life) {
    case Life::InPlay: break;
    case Life::Gone: g.activeInst = false; break;
    case Life::HandedOutAgain:
      g.activeInst = true;
      g.localID += 100;
      g.have_Orb.element = element_again;
      break;
  }
}

// A bullet view fired by an orb; the hit shows its orb's element effect under the global view.
struct HitScene {
  HitScene() : saved(Marbix_Link_SFObj_Mono::dic_ORB_PROP_RES_INF) {
    QV_Scene& s = loop.Scene();
    QV_GameObject* global = s.CreateObject("Global_MD");
    fx_par = s.CreateObject("Par_EffObj", global)->GetTransform();
    global->AddComponent<SF_Global_MD_EngineView>()->tr_Par_EffObj = fx_par;
    for (auto e : {_SF_ORB_PROP_TYPE::Fire, _SF_ORB_PROP_TYPE::Water})
      Marbix_Link_SFObj_Mono::Find_ORB_PROP_RES_INF(e, true)->prf_hit_eff =
          s.CreateTemplate(std::string("HitEff/Test_") + std::string(SF_EnumName(e)));
    bullet = s.CreateObject("Bullet")->AddComponent<SF_BulletObj_EngineView>();
    guard.activeInst = true;
    guard.localID = 7;
    guard.have_Orb.element = _SF_ORB_PROP_TYPE::Fire;
  }
  ~HitScene() { Marbix_Link_SFObj_Mono::dic_ORB_PROP_RES_INF = saved; }
  // The names of the effects shown so far.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < fx_par->ChildCount(); ++i) out.push_back(fx_par->GetChild(i)->GetGameObject()->name);
    return out;
  }

  std::map<_SF_ORB_PROP_TYPE, _ORB_PROP_RES_INF> saved;
  QV_MainLoop loop;
  QV_Transform* fx_par = nullptr;
  SF_BulletObj_EngineView* bullet = nullptr;
  SF_Unit_Guard_Engine guard;
};

TEST(BulletHit, ShowsOnlyTheElementOfTheOrbThatFiredWhileThatOrbIsInPlay) {
  const struct {
    Life life;
    std::vector<std::string> shown;
  } cases[] = {
      {Life::InPlay, {"Test_Fire(Clone)"}},
      {Life::Gone, {}},
      // The old fault: the pooled object's new orb (Water) lent the hit its element.
      {Life::HandedOutAgain, {}},
  };
  for (const auto& c : cases) {
    HitScene h;
    h.bullet->Init(&h.guard, nullptr, 1, false);
    Live(h.guard, c.life);
    h.bullet->OnEnd_Hit();
    EXPECT_EQ(h.Shown(), c.shown) << static_cast<int>(c.life);
  }
}

TEST(BulletSnap, ARestoredBulletViewHasTheOrbItWasFiredBy) {
  QV_MainLoop loop;
  auto* v = loop.Scene().CreateObject("Bullet")->AddComponent<SF_BulletObj_EngineView>();
  v->activeInst = true;
  SF_Unit_Guard_Engine first, second;
  first.activeInst = second.activeInst = true;
  first.localID = 1;
  second.localID = 2;
  v->Init(&first, nullptr, 1, false);
  v->Save_Snap();
  // The pool hands the view to another bullet, of another orb; the rollback takes it back.
  v->Init(&second, nullptr, 1, false);
  ASSERT_TRUE(v->RollBack_Snap());
  EXPECT_EQ(v->unit_Guard.Get(), &first);
}

// A board of one seat and an orb with a view of its own.
class SeatRef : public ::testing::Test {
 protected:
  void SetUp() override {
    QV_Scene& s = loop_.Scene();
    board_ = s.CreateObject("SlotSet")->AddComponent<SF_Area_SlotSet_EngineView>();
    board_->lt_SLOT.resize(1);
    board_->lt_SLOT[0].go_chr_img = s.CreateObject("Slot_0", board_->GetGameObject());
    elsewhere_ = s.CreateObject("Elsewhere")->GetTransform();
    auto* gv = s.CreateObject("Guard", elsewhere_->GetGameObject())->AddComponent<SF_Unit_Guard_EngineView>();
    guard_.view = gv;
    guard_.activeInst = true;
    guard_.localID = 3;
  }
  QV_Transform* Seat() const { return board_->lt_SLOT[0].go_chr_img->GetTransform(); }

  QV_MainLoop loop_;
  SF_Area_SlotSet_EngineView* board_ = nullptr;
  QV_Transform* elsewhere_ = nullptr;
  SF_Unit_Guard_Engine guard_;
};

TEST_F(SeatRef, ASeatWhoseOrbLeftReadsNoneAndARollbackSeatsOnlyThatOrbsOwnLife) {
  const struct {
    Life life;
    bool seated;
  } cases[] = {{Life::InPlay, true}, {Life::Gone, false}, {Life::HandedOutAgain, false}};
  for (const auto& c : cases) {
    SetUp();
    board_->Set_Seat(0, &guard_);
    ASSERT_EQ(board_->lt_SLOT[0].guard_cur.Get(), &guard_);
    board_->Save_Snap();
    board_->Remove_Guard(0);
    guard_.view->GetTransform()->SetParent(elsewhere_, false);
    Live(guard_, c.life);
    // The old fault: the saved seat pulled the new orb's view onto itself.
    board_->RollBack_Snap();
    const int life = static_cast<int>(c.life);
    EXPECT_EQ(board_->lt_SLOT[0].guard_cur.Get(), c.seated ? &guard_ : nullptr) << life;
    EXPECT_EQ(guard_.view->GetTransform()->Parent(), c.seated ? Seat() : elsewhere_) << life;
    // Reading the seat later says the same, whatever the pooled object does meanwhile.
    Live(guard_, Life::HandedOutAgain);
    EXPECT_FALSE(board_->lt_SLOT[0].guard_cur) << life;
  }
}

// The battle scene registered by name and loaded twice on one main loop, as the client app does.
class SceneAgain : public ::testing::Test {
 protected:
  void SetUp() override {
    loop_.SetFixedDeltaTime(0.1);
    loop_.Scene().RegisterScene(BATTLE_SCENE_NAME, [this](QV_Scene& s) {
      bridge_ = Build_BattleScene(s);
      bridge_->record_file_name = "no_such_play_record.txt";
      ++builds_;
    });
  }
  void Frame() { loop_.Step(0.1); }
  // Loads the scene and plays its game until it has orbs, enemies and a tick past `ticks`.
  QV_SFW_Inst_Marbix* LoadAndPlay(int ticks) {
    const int before = builds_;
    loop_.Scene().LoadScene(BATTLE_SCENE_NAME);
    for (int i = 0; i < 3 && builds_ == before; ++i) Frame();
    QV_SFW_Inst_Marbix* inst = nullptr;
    for (int i = 0; i < 20 * ticks + 50; ++i) {
      inst = bridge_->Inst_Marbix();
      if (inst && inst->Tick >= ticks) break;
      if (inst && inst->Tick > 0 && i % 3 == 0) inst->qv_SF_UserIO->Send_InputData(std::make_unique<SF_UserInput_SummonOrb>());
      Frame();
    }
    return inst;
  }
  // Every view the bridge linked, and every pooled view in use.
  std::vector<QV_SF_BaseEngineView*> Views() const {
    std::vector<QV_SF_BaseEngineView*> out = {bridge_->view_logicFrame_Engine.Get(), bridge_->view_Global_MD.Get(),
                                              bridge_->view_MD_InGameStage.Get(), bridge_->view_waveInfo.Get()};
    for (const _PLAYER_VIEW_GROUP& g : bridge_->lt_PLAYER_VIEW_GROUP)
      out.insert(out.end(), {g.view_stageGround.Get(), g.view_playerStage.Get(), g.view_slotSet.Get(),
                             g.view_ani_bossIntro.Get(), g.view_path.Get()});
    for (const char* pool : {"SF_Unit_Guard_EngineView", "SF_Unit_Enemy_EngineView", "SF_BulletObj_EngineView"})
      for (const QV_ObjectId& id : vt::InUse(pool))
        out.push_back(static_cast<QV_GameObject*>(QV_EngineObject::Resolve(id))->GetComponent<QV_SF_BaseEngineView>());
    return out;
  }

  QV_LogCapture log_;
  QV_MainLoop loop_;
  Marbix_Link_SFObj_Mono* bridge_ = nullptr;
  int builds_ = 0;
};

TEST_F(SceneAgain, TheSecondScenesViewsSeeOnlyTheSecondGame) {
  QV_SFW_Inst_Marbix* first = LoadAndPlay(40);
  ASSERT_NE(first, nullptr);
  ASSERT_GE(first->Tick, 40);
  auto* first_lf = dynamic_cast<SF_MarbixLogicFrame_Engine*>(first->logic);
  ASSERT_NE(first_lf, nullptr);
  const size_t first_views = Views().size();
  ASSERT_GT(first_views, 14u) << "pooled views in use too";

  // Between frames the load replaces the scene at once; the new bridge starts on the next frame.
  loop_.Scene().LoadScene(BATTLE_SCENE_NAME);
  ASSERT_EQ(builds_, 2);
  EXPECT_EQ(bridge_->Inst_Marbix(), nullptr);
  EXPECT_EQ(QV_SFW_Global_Marbix::inst_Marbix, nullptr) << "the first bridge took its game's name along";
  for (QV_SF_BaseEngineView* v : Views()) EXPECT_EQ(v->Inst_Marbix(), nullptr) << v->GetGameObject()->name;
  // The first game's objects keep no view of the first scene.
  EXPECT_FALSE(first_lf->view);
  EXPECT_FALSE(dynamic_cast<SF_PlayerStage_Engine*>(first_lf->playerStage_1.get())->view);
  for (const auto& [cid, table] : first->qV_SC_Pool_Inst->dic_classid_objList)
    for (const auto& [id, o] : table) {
      if (auto* g = dynamic_cast<SF_Unit_Guard_Engine*>(o)) {
        EXPECT_FALSE(g->view) << "orb " << id;
      }
    }

  QV_SFW_Inst_Marbix* second = LoadAndPlay(40);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  const std::vector<QV_SF_BaseEngineView*> views = Views();
  EXPECT_GT(views.size(), 14u);
  for (QV_SF_BaseEngineView* v : views) {
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Link_SFObj_Mono(), bridge_) << v->GetGameObject()->name;
    EXPECT_EQ(v->Inst_Marbix(), second) << v->GetGameObject()->name;
  }
  QV_GameObject* dev = bridge_->GetTransform()->Find("_Marbix_Dev")->GetGameObject();
  EXPECT_EQ(Marbix_Link_SFObj_Mono::Owner_Of(dev->GetComponent<Marbix_Skill_Recv>()), bridge_);
  // The second scene's views drive the second game only: the summon button queues its record
  // there.
  const int32_t first_tick = first->Tick;
  SF_PlayerStage_EngineView* ps = bridge_->lt_PLAYER_VIEW_GROUP[0].view_playerStage.Get();
  const size_t queued = second->qv_SF_TickSyncMng->QueuedCount(0) + second->qv_SF_TickSyncMng->QueuedCount(1);
  ps->OnClick_TrySummon();
  EXPECT_GT(second->qv_SF_TickSyncMng->QueuedCount(0) + second->qv_SF_TickSyncMng->QueuedCount(1), queued);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(first->Tick, first_tick) << "nothing ticks the first game any more";
}

}  // namespace
