// The battle scene through its bridge: a local-test battle played frame by frame, the views that
// follow their logic objects, and the views after forced rollbacks (no view left for an object a
// rollback removed, every board seat showing its guard's view, replays equal to first plays).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "battle/SF_Area_SlotSet.h"
#include "battle/SF_AutoPlayer.h"
#include "battle/SF_Marbix_Records.h"
#include "battle/SF_Marbix_RelayClient.h"
#include "battle/SF_UserInput.h"
#include "data/Web_Inventory.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "net/RequestMatch_SF.h"
#include "syncframe/QV_SC_Pool.h"
#include "syncframe/QV_SC_Pool_Inst.h"
#include "syncframe/QV_SF_TickMng.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "view/QVPool.h"
#include "view/SF_BattleScene.h"
#include "view/SF_EngineLogic.h"
#include "view_test_support.h"
#include "proc.h"
#include "sample_versus_roster.h"

namespace {

using G = QV_SFW_Global;

using vt::InUse;
using vt::LiveViews;

// Each test builds its own loop and scene, while the battle instance is reached through a static
// pointer that stays null until some frames have run. The digest map lives in the fixture, outside
// the instance, so a rollback cannot take back what earlier ticks recorded.
class BattleBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    log_ = std::make_unique<QV_LogCapture>();
    // The fixed delta equals the time Frame() passes to Step, which makes one call of Frame()
    // exactly one fixed step.
    loop_.SetFixedDeltaTime(0.1);
    bridge_ = Build_BattleScene(loop_.Scene());
    bridge_->record_file_name = "no_such_play_record.txt";
    // The hook is static and captures this fixture, so TearDown has to clear it; otherwise a tick
    // played by a later test would call into a destroyed object.
    SF_MarbixLogicFrame_Net::dlg_OnTickEnd = [this](QV_SFW_Inst* in, int32_t tick) {
      const uint64_t d = in->Digest();
      auto [it, fresh] = digests_.emplace(tick, d);
      // emplace keeps the digest of the first play, so a tick played again is compared with it. If
      // tick 40 first gave A and its replay gives B, mismatch_ becomes 40; later differences leave
      // it alone, so it names the first one seen.
      if (!fresh && it->second != d && mismatch_ < 0) mismatch_ = tick;
    };
  }
  void TearDown() override { SF_MarbixLogicFrame_Net::dlg_OnTickEnd = nullptr; }

  QV_SFW_Inst_Marbix* Inst() const { return QV_SFW_Global_Marbix::inst_Marbix; }
  SF_MarbixLogicFrame* Logic() const { return Inst() ? Inst()->logic : nullptr; }
  // One fixed step and one rendered frame.
  void Frame() { loop_.Step(0.1); }
  // Frames until the instance has played `tick` (bounded).
  void PlayTo(int32_t tick) {
    // The bound leaves spare frames for start-up and for ticks replayed after a rollback: for tick
    // 60 it is 290 frames. When it runs out the loop ends silently, so a caller that depends on
    // the tick has to check it. The instance is looked up again on every pass because it may not
    // exist yet.
    for (int i = 0; i < 4 * tick + 50 && (!Inst() || Inst()->Tick < tick); ++i) Frame();
  }
  // Inst() is dereferenced unchecked, so a battle must already be running. Callers play further
  // ticks before they look for the orb.
  void Summon() { Inst()->qv_SF_UserIO->Send_InputData(std::make_unique<SF_UserInput_SummonOrb>()); }

  // The pools hold in use exactly the views of the live objects (in play, also the views of
  // bullets that ended less than a tick ago), and every seat of both boards holds its guard's
  // view and nothing else.
  void ExpectViewsMatchLogic(const std::string& when, bool lingering_allowed) {
    QV_SFW_Inst* inst = Inst();
    // Guards and enemies must match as whole sets of object ids, so a leaked view and a missing
    // view both fail. 101 is the class number from which the class factory makes an
    // SF_Unit_Guard_Engine, as the last test shows.
    EXPECT_EQ(InUse("SF_Unit_Guard_EngineView"), LiveViews<SF_Unit_Guard_Engine>(inst, 101)) << when;
    EXPECT_EQ(InUse("SF_Unit_Enemy_EngineView"), LiveViews<SF_Unit_Enemy_Engine>(inst, 102)) << when;
    const QVPool_KeepSet bullets = LiveViews<SF_BulletObj_Engine>(inst, 103);
    // Bullet views cannot be compared as equal sets, because a view may outlive its bullet for a
    // moment. Two one-way checks replace that: here every view in use needs a bullet or must be
    // lingering, and below every live bullet needs a view in use.
    for (const QV_ObjectId& id : InUse("SF_BulletObj_EngineView")) {
      if (bullets.count(id)) continue;
      auto* v = static_cast<QV_GameObject*>(QV_EngineObject::Resolve(id))->GetComponent<SF_BulletObj_EngineView>();
      // Right after a rollback the callers pass false, and then a view without a bullet fails even
      // if its last_tick is set.
      EXPECT_TRUE(lingering_allowed && v->last_tick) << when << ": a bullet view without a bullet";
    }
    for (const QV_ObjectId& id : bullets) {
      EXPECT_EQ(InUse("SF_BulletObj_EngineView").count(id), 1u) << when;
      // A live bullet's view is in play, never lingering towards its own return.
      auto* v = static_cast<QV_GameObject*>(QV_EngineObject::Resolve(id))->GetComponent<SF_BulletObj_EngineView>();
      EXPECT_FALSE(v->last_tick) << when << ": a live bullet's view lingers";
    }
    for (int side = 0; side < 2; ++side) {
      SF_Area_SlotSet_EngineView* board = bridge_->lt_PLAYER_VIEW_GROUP[static_cast<size_t>(side)].view_slotSet.Get();
      SF_Area_SlotSet* logic = board->par;
      // A failing ASSERT leaves only this helper, not the test that called it. The long loops
      // therefore look at HasFailure() themselves.
      ASSERT_NE(logic, nullptr) << when;
      for (size_t i = 0; i < board->lt_SLOT.size(); ++i) {
        QV_Transform* seat = board->lt_SLOT[i].go_chr_img->GetTransform();
        auto* g = dynamic_cast<SF_Unit_Guard_Engine*>(logic->Get_Guard(static_cast<int32_t>(i)));
        // This runs before the empty-seat branch on purpose: for an empty seat both sides must be
        // null, which catches a board that still remembers a removed guard.
        EXPECT_EQ(board->lt_SLOT[i].guard_cur, logic->Get_Guard(static_cast<int32_t>(i))) << when << " seat " << i;
        if (!g) {
          EXPECT_EQ(seat->ChildCount(), 0u) << when << " seat " << i;
          continue;
        }
        // The count has to be asserted before GetChild(0) is used. A count of two would mean that
        // an old view was left on the seat beside the new one.
        ASSERT_EQ(seat->ChildCount(), 1u) << when << " seat " << i;
        EXPECT_EQ(seat->GetChild(0)->GetGameObject(), g->view->GetGameObject()) << when << " seat " << i;
        // The link is checked in both directions: the seat holds the guard's view, and that view
        // points back to the same guard.
        EXPECT_EQ(g->view->par, g) << when << " seat " << i;
      }
    }
  }

  std::unique_ptr<QV_LogCapture> log_;
  QV_MainLoop loop_;
  Marbix_Link_SFObj_Mono* bridge_ = nullptr;
  std::map<int32_t, uint64_t> digests_;
  // -1 means that no replayed tick has differed so far.
  int32_t mismatch_ = -1;
};

TEST_F(BattleBridge, ALocalTestWithoutAPlayRecordPlaysOnAndSaysSoOnce) {
  // Six fixed steps are enough to create the instance but not to play a tick, so the start state
  // can be read before the battle moves.
  for (int i = 0; i < 6; ++i) Frame();
  ASSERT_NE(Inst(), nullptr);
  EXPECT_TRUE(G::LOCAL_TEST);
  EXPECT_EQ(Inst()->Tick, 0) << "time is fed from the seventh fixed step";
  EXPECT_EQ(G::PLAY_RECORD_MODE, 0);
  // The local player plays the test account's current deck.
  auto* init = static_cast<QV_SN_Data_InstInit_Marbix*>(Inst()->qv_SN_Data_InstInit.get());
  const user_deck_tbl* deck = MarbixSF_Account::user_inf_login.Find_Deck_Cur();
  ASSERT_NE(deck, nullptr);
  auto inf = init->Get_Game_Inf(0);
  ASSERT_NE(inf, nullptr);
  // The size is asserted because the loop below indexes five entries.
  ASSERT_EQ(inf->have_orb.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(inf->have_orb[i]->id, deck->beadsHaveID_arr[i]->id);
  EXPECT_EQ(inf->Item_have_dragon_tbl->id, deck->dragon_slot->id);
  PlayTo(60);
  // PlayTo may stop at its frame bound, so the tick reached is checked here.
  EXPECT_GE(Inst()->Tick, 60);
  EXPECT_TRUE(bridge_->Record_Missing());
  size_t reports = 0;
  // The lines are counted instead of searched for one match, since a message repeated on every
  // frame would pass a plain search.
  for (const QV_LogLine& l : log_->Lines())
    if (l.text.find("no play record") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1u);
  // Both sides' stages are linked to their view groups.
  for (int side = 0; side < 2; ++side) {
    const _PLAYER_VIEW_GROUP& grp = bridge_->lt_PLAYER_VIEW_GROUP[static_cast<size_t>(side)];
    SF_PlayerStage* p = side == 0 ? Logic()->playerStage_1.get() : Logic()->playerStage_2.get();
    EXPECT_EQ(grp.view_playerStage->par, p);
    EXPECT_EQ(grp.view_slotSet->par, p->slotSet);
    EXPECT_EQ(grp.view_stageGround->par, p->stageGround);
    EXPECT_EQ(grp.view_ani_bossIntro->par, p->stageGround->ani_BossIntro);
  }
  // The life marks show the lives left.
  const auto& ps = bridge_->lt_PLAYER_VIEW_GROUP[0].view_playerStage;
  // Each active mark adds one, so hidden children of the life group do not count.
  size_t shown = 0;
  for (size_t i = 0; i < ps->tr_LifeGroup->ChildCount(); ++i) shown += ps->tr_LifeGroup->GetChild(i)->GetGameObject()->IsActiveSelf();
  EXPECT_EQ(static_cast<int>(shown), Logic()->playerStage_1->life_cur);
}

TEST_F(BattleBridge, ViewsFollowTheirObjectsThroughForcedRollbacks) {
  PlayTo(1);
  ASSERT_NE(Inst(), nullptr);
  int rollbacks = 0, bullets_hidden = 0;
  // Rollbacks are forced at multiples of 27 and where t % 20 is 0 or 1, once a snapshot exists. So
  // t = 20, 21, 27, 40, 41 and 54 roll back, while 28 does not. The multiples of 27 fall at
  // shifting distances from the snapshot: 27 % 20 is 7, 54 % 20 is 14.
  for (int32_t t = 1; t < 400 && Inst()->tickPlay; ++t) {
    if (t % 3 == 0) Summon();
    PlayTo(t + 1);
    ExpectViewsMatchLogic("tick " + std::to_string(t), true);
    // Also just after the bullets of a snapshot ended, while their views linger.
    if ((t % 27 != 0 && t % 20 > 1) || Inst()->TICK_SAVE_SNAP < 0) continue;
    const QVPool_KeepSet before = InUse("SF_BulletObj_EngineView");
    ASSERT_TRUE(Inst()->RollBack_Snap());
    ++rollbacks;
    ExpectViewsMatchLogic("after the rollback at tick " + std::to_string(t), false);
    const QVPool_KeepSet after = InUse("SF_BulletObj_EngineView");
    // Counts views that were in use before the rollback and are not afterwards. The total must end
    // above zero, or the test would never have seen a bullet view being taken away.
    for (const QV_ObjectId& id : before) bullets_hidden += after.count(id) == 0;
    // One ordinary frame follows, because views could be right just after the rollback and go
    // wrong when normal play updates them again.
    Frame();
    ExpectViewsMatchLogic("the frame after the rollback at tick " + std::to_string(t), true);
    // Stops at the first broken tick, so that one fault does not repeat its messages for hundreds
    // of ticks.
    if (HasFailure()) return;
  }
  EXPECT_GE(rollbacks, 10);
  // Replays add no keys to the map, so its size counts distinct ticks. This and the rollback count
  // fail if the battle ended too early to prove much.
  EXPECT_GT(digests_.size(), 300u);
  EXPECT_GT(bullets_hidden, 0) << "bullets made after a snapshot were flying at some rollback";
  EXPECT_EQ(mismatch_, -1) << "a replayed tick differs from its first play";
}

TEST_F(BattleBridge, AMergeUndoneByARollbackSeatsTheDraggedOrbsViewAgain) {
  PlayTo(1);
  SF_PlayerStage* p = Logic()->playerStage_1.get();
  SF_Area_SlotSet* board = p->slotSet;
  SF_Unit_Guard* a = nullptr;
  SF_Unit_Guard* b = nullptr;
  for (int32_t t = 1; t < 300 && !a; ++t) {
    Summon();
    PlayTo(t + 1);
    // The search waits for the tick after a snapshot so that the whole merge fits before the next
    // one. At Tick 41 the drag start plays to 42 and the drop to 44, well short of 60. With a
    // snapshot taken after the merge, the rollback would not undo it.
    if (Inst()->Tick % 20 != 1) continue;  // just after a snapshot
    std::tie(a, b) = SF_AutoPlayer::Find_MergePair(*p);
  }
  ASSERT_NE(a, nullptr) << "no two equal orbs";
  // Snapshot tick, seat and view are noted before the merge, because afterwards the board no
  // longer leads from the seat to this guard.
  const int32_t snap = Inst()->TICK_SAVE_SNAP;
  const int32_t seat = board->Find_Idx(a);
  auto* ae = dynamic_cast<SF_Unit_Guard_Engine*>(a);
  QV_GameObject* a_view = ae->view->GetGameObject();
  QV_Transform* seat_tr = bridge_->lt_PLAYER_VIEW_GROUP[0].view_slotSet->lt_SLOT[static_cast<size_t>(seat)].go_chr_img->GetTransform();
  ASSERT_EQ(seat_tr->GetChild(0)->GetGameObject(), a_view);

  Inst()->qv_SF_UserIO->Send_InputData(std::make_unique<SF_UserInput_OrbDragStart>(a->localID));
  PlayTo(Inst()->Tick + 1);
  Inst()->qv_SF_UserIO->Send_InputData(std::make_unique<SF_UserInput_OrbDragEnd>(a->localID, b->localID));
  PlayTo(Inst()->Tick + 2);
  // An unchanged snapshot tick proves that the rollback below goes back to before the merge.
  ASSERT_EQ(Inst()->TICK_SAVE_SNAP, snap);
  ASSERT_EQ(board->Get_Guard(seat), nullptr) << "the drop merged";
  EXPECT_EQ(seat_tr->ChildCount(), 0u);
  EXPECT_FALSE(a_view->IsActiveSelf());

  ASSERT_TRUE(Inst()->RollBack_Snap());
  // Pointer equality is meant: the rollback has to put the same logic object back on its seat, not
  // an equal new one.
  EXPECT_EQ(board->Get_Guard(seat), a);
  ASSERT_EQ(seat_tr->ChildCount(), 1u);
  // The view is read from the guard again instead of using a_view, so the check also holds if the
  // guard comes back with a different view object.
  EXPECT_EQ(seat_tr->GetChild(0)->GetGameObject(), ae->view->GetGameObject());
  EXPECT_TRUE(ae->view->GetGameObject()->IsActiveSelf());
  ExpectViewsMatchLogic("after the rollback", false);
}

// The rollback goes to the only snapshot, made before any orb stood on the board: no bullet was
// saved, so the rollback registers no bullet view, and still none may stay.
TEST_F(BattleBridge, ARollbackToASnapshotWithoutBulletsHidesEveryBulletView) {
  const int32_t saved = G::SAVE_SNAP_COUNT;
  // Set before the first tick is played. The interval is far longer than the 200 ticks of the
  // loop, so the snapshot of tick 0 stays the only one, as the assertion on TICK_SAVE_SNAP
  // confirms.
  G::SAVE_SNAP_COUNT = 100000;
  PlayTo(1);
  // Stops as soon as one bullet view is in use, which is the state the rollback has to clear.
  for (int32_t t = 1; t < 200 && InUse("SF_BulletObj_EngineView").empty(); ++t) {
    Summon();
    PlayTo(t + 1);
  }
  ASSERT_FALSE(InUse("SF_BulletObj_EngineView").empty());
  ASSERT_EQ(Inst()->TICK_SAVE_SNAP, 0);
  ASSERT_TRUE(Inst()->RollBack_Snap());
  G::SAVE_SNAP_COUNT = saved;
  EXPECT_TRUE(InUse("SF_BulletObj_EngineView").empty());
  // An empty in-use set describes only the pool's bookkeeping, so every object in the pool's
  // allocation list must be switched off as well.
  for (const auto& c : QVPool::g_pool_global->Find_Mng_Obj("SF_BulletObj_EngineView")->m_ltAllocObj)
    EXPECT_FALSE(c->IsActiveSelf());
  ExpectViewsMatchLogic("after the rollback", false);
}

}  // namespace

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ui/QV_PopupSys.h"

namespace {

// A loopback port nobody listens on.
int ClosedPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  // The port in the address is still zero, so bind lets the system choose a free one and
  // getsockname reads back which it was.
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  // listen was never called and the socket is closed here, so a connection to this port finds no
  // listener.
  close(s);
  return ntohs(a.sin_port);
}

TEST(BattleBridgeNet, TheRelayConnectsOnTheSixthFixedStepAndGivesUpWithTheErrorPopupAfterFourRetries) {
  QV_LogCapture log;
  QV_MainLoop loop;
  loop.SetFixedDeltaTime(0.1);
  SF_BattleScene_Options opt;
  opt.server_connect = true;
  Marbix_Link_SFObj_Mono* bridge = Build_BattleScene(loop.Scene(), opt);
  // The address is set before the first step, because the relay client takes it over only on the
  // sixth.
  MarbixSF_Account::relay_server_addr = "127.0.0.1:" + std::to_string(ClosedPort());
  for (int step = 1; step <= 6; ++step) {
    loop.Step(0.1);
    QV_SN_Connect_Relay_Client* conn = SF_Marbix_RelayClient::connect_Relay_Client;
    ASSERT_NE(conn, nullptr);
    // The connection object exists from the first step, but its address is empty in steps 1 to 5
    // and filled in step 6.
    EXPECT_EQ(conn->ip_port_str.empty(), step < 6) << "fixed step " << step;
  }
  EXPECT_FALSE(G::LOCAL_TEST);
  ASSERT_NE(QV_SFW_Global_Marbix::inst_Marbix, nullptr);
  EXPECT_EQ(bridge->logicFrame_Engine, QV_SFW_Global_Marbix::inst_Marbix->logic);

  QV_GameObject* err = loop.Scene().Find("_QV_PopupSys")->GetTransform()->GetChild(0)->GetGameObject();
  // The popup is fetched by child position, so its name is asserted to notice a changed order of
  // the panels.
  ASSERT_EQ(err->name, "PanelPopup_Error");
  ASSERT_FALSE(err->IsActiveSelf());
  QV_GameObject* waiting = bridge->view_MD_InGameStage->go_waiting.Get();
  for (int i = 0; i < 400 && !err->IsActiveSelf(); ++i) {
    loop.Step(0.1);
    // Step advances only the loop's time, while the connection attempts need real time; without
    // the short sleep the 400 steps could be over before the retries are.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(err->IsActiveSelf()) << "the error popup opened";
  EXPECT_FALSE(waiting->IsActiveSelf());
  EXPECT_EQ(SF_Marbix_RelayClient::connect_Relay_Client->Get_TryReConnect(), 4);
  EXPECT_TRUE(log.Contains("ReConnect Server.... 4"));
}

TEST(BattleBridgeStatics, TheMatchReplyIsCheckedBeforeItsEmailsAreSorted) {
  MarbixSF_Account::user_inf_login.email = "me@example.com";
  struct Case {
    const char* what;
    const char* reply;
    bool ok;
    const char* self;
    const char* other;
  };
  // An expected "old-self" or "old-other" means that the reply left that field untouched. In the
  // third case the own address is missing, so self keeps its old value, "a@x" is stored first, 7
  // is skipped and "b@x" replaces it.
  const Case cases[] = {
      {"both players", R"({"GamePlayGuid":"g","enter_user_email_list":["me@example.com","you@example.com"]})", true,
       "me@example.com", "you@example.com"},
      {"only the own e-mail leaves the other", R"({"GamePlayGuid":"g","enter_user_email_list":["me@example.com"]})", true,
       "me@example.com", "old-other"},
      {"the last other wins, non-texts skipped", R"({"GamePlayGuid":"g","enter_user_email_list":["a@x",7,"b@x"]})", true,
       "old-self", "b@x"},
      {"a list that is no array", R"({"GamePlayGuid":"g","enter_user_email_list":"me@example.com"})", false, "old-self",
       "old-other"},
      {"no game id", R"({"enter_user_email_list":["me@example.com","you@example.com"]})", false, "old-self", "old-other"},
      {"a game id that is no text", R"({"GamePlayGuid":5,"enter_user_email_list":[]})", false, "old-self", "old-other"},
      {"no object", R"(["me@example.com"])", false, "old-self", "old-other"},
  };
  for (const Case& c : cases) {
    QV_LogCapture log;
    // Both fields are static and keep what the previous case wrote, so they are reset for each
    // case.
    Marbix_Link_SFObj_Mono::gameRoom_email_self = "old-self";
    Marbix_Link_SFObj_Mono::gameRoom_email_other = "old-other";
    EXPECT_EQ(Marbix_Link_SFObj_Mono::Set_EmailByGameRoom(nlohmann::json::parse(c.reply)), c.ok) << c.what;
    EXPECT_EQ(Marbix_Link_SFObj_Mono::gameRoom_email_self, c.self) << c.what;
    EXPECT_EQ(Marbix_Link_SFObj_Mono::gameRoom_email_other, c.other) << c.what;
    // The log capture is new for each case, so a refused reply must log exactly one error and an
    // accepted one none.
    EXPECT_EQ(log.Count(QV_LogLevel::Error), c.ok ? 0u : 1u) << c.what;
  }
}

TEST(BattleBridgeStatics, DragonPictureNamesAndHitEffectsByElement) {
  struct Case {
    _SF_ORB_PROP_TYPE e;
    int rarity;
    const char* img;
  };
  // The number in the name is the rarity plus one, padded to two digits: 0 gives 01, 2 gives 03,
  // and 9 gives 10, which shows that the padding stops at two digits.
  for (const Case& c : {Case{_SF_ORB_PROP_TYPE::Fire, 0, "inv_ebl_Fire_01"}, Case{_SF_ORB_PROP_TYPE::Water, 9, "inv_ebl_Water_10"},
                        Case{_SF_ORB_PROP_TYPE::Ice, 2, "inv_ebl_Ice_03"}}) {
    Item_have_dragon_tbl d;
    d.element = c.e;
    d.rarity = c.rarity;
    EXPECT_EQ(Marbix_Link_SFObj_Mono::Find_DragonImg(d), c.img);
  }
  QV_LogCapture log;
  Item_have_dragon_tbl d;
  d.element = _SF_ORB_PROP_TYPE::Fire;
  EXPECT_EQ(Marbix_Link_SFObj_Mono::Find_DragonSpine_Inst(d), nullptr);
  EXPECT_TRUE(log.Contains("Find_DragonSpine_Inst : dragon_Fire_1"));

  // Element names ignore letter case; a name that is no element gives no entry.
  _ORB_PROP_RES_INF* fire = Marbix_Link_SFObj_Mono::Find_ORB_PROP_RES_INF("fIRE");
  ASSERT_NE(fire, nullptr);
  // The same pointer is expected, so the lookup by name and the lookup by type have to reach one
  // shared entry.
  EXPECT_EQ(Marbix_Link_SFObj_Mono::Find_ORB_PROP_RES_INF(_SF_ORB_PROP_TYPE::Fire, false), fire);
  EXPECT_EQ(Marbix_Link_SFObj_Mono::Find_ORB_PROP_RES_INF(_SF_ORB_PROP_TYPE::Metal, false), nullptr);
  EXPECT_EQ(Marbix_Link_SFObj_Mono::Find_ORB_PROP_RES_INF("Plasma"), nullptr);
}

TEST(BattleBridgeStatics, TheConfigurationIsReadOncePerProcess) {
  QV_LogCapture log;
  Marbix_Link_SFObj_Mono::Load_Config_Json();
  EXPECT_EQ(_Config_Json_File::http_addr_front, "http://127.0.0.1:8080/");
  EXPECT_EQ(_Config_Json_File::socket_addr, "http://127.0.0.1:8081/");
  EXPECT_EQ(RequestMatch_SF_SockIO::http_addr_match, "http://127.0.0.1:8081/");
  EXPECT_EQ(Marbix_Link_SFObj_Mono::j_dragon_res_spine_default, "dragon_Fire_1");
  // Every element is listed; the hit effect resources are not in the package.
  EXPECT_NE(Marbix_Link_SFObj_Mono::Find_ORB_PROP_RES_INF(_SF_ORB_PROP_TYPE::Normal, false), nullptr);
  // Used as a marker: a second read of the file would write the address back over it. The
  // unchanged line count shows that the second call also logs nothing.
  _Config_Json_File::http_addr_front = "changed";
  const size_t lines = log.Lines().size();
  Marbix_Link_SFObj_Mono::Load_Config_Json();
  EXPECT_EQ(_Config_Json_File::http_addr_front, "changed");
  EXPECT_EQ(log.Lines().size(), lines);
}

}  // namespace

#include <filesystem>
#include <fstream>

#include "battle/SF_Marbix_NetInst.h"
#include "engine/QV_ScaledClock.h"

namespace fs = std::filesystem;

// The scene as entered after a match: a host from the netplay tools, this scene as one player and
// the headless client as the other, over loopback TCP, every message delivered 50-150 ms late so
// that the scene rolls back. Every tick the host played is the same here, the views match the
// logic all along, and both players see the same result.
TEST_F(BattleBridge, AVersusBattleAgainstAHeadlessClientOnAHostMatchesTheHost) {
  // The process id keeps test runs on the same machine out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("marbix_view_vs_" + std::to_string(getpid()));
  fs::create_directories(dir / "digests");
  // The stream is a temporary, closed at the end of the statement, so the roster is complete on
  // disk before the host starts. The script gets the same effect from its own block.
  std::ofstream(dir / "roster.json") << nt::SampleVersusRoster("vs-v");
  {
    std::ofstream p2(dir / "p2.script");
    for (int t = 6; t < 140; t += 4) p2 << t << (t % 8 ? " summon\n" : " upgrade 1\n");
    // Player p2 gives up at tick 140, which ends the battle and decides the winner checked further
    // down.
    p2 << "140 giveup\n";
  }
  nt::Proc host({MARBIX_HOST, "--roster", (dir / "roster.json").string(), "--time-scale", "5", "--digest-dir",
                 (dir / "digests").string()},
                dir / "host.out");
  // The host prints this line with its port, so waiting for it gives both the address and the
  // proof that clients can connect.
  const std::string port = host.WaitFor("listening 127.0.0.1:", std::chrono::seconds(10));
  ASSERT_FALSE(port.empty()) << host.Err();
  nt::Proc other({MARBIX_CLIENT, "--connect", "127.0.0.1:" + port, "--game", "vs-v", "--user", "p2", "--time-scale",
                  "5", "--script", (dir / "p2.script").string(), "--max-seconds", "600", "--quiet", "--verbose"},
                 dir / "p2.out", {"MARBIX_TICKET=ticket-p2-secret"});

  // What the login and the lobby leave behind before the battle scene loads; the scene's set-up
  // installs the skills as the host's and the other client's do.
  QV_SFW_Global_Marbix_Engine::Init_SF_Relay();
  // These statics must be in place before the first frame, since the scene connects to the relay
  // within its first few fixed steps.
  MarbixSF_Account::user_inf_login.id = "p1";
  MarbixSF_Account::user_inf_login.email = "p1@example.com";
  MarbixSF_Account::accessToken = "ticket-p1-secret";
  MarbixSF_Account::GamePlayGUID = "vs-v";
  MarbixSF_Account::relay_server_addr = "127.0.0.1:" + port;
  QV_RelayPeer::SetDelay(QV_RelayDelay{50, 150});
  std::map<int32_t, uint64_t> mine;
  // Replaces the hook from SetUp. Assignment overwrites, so a tick replayed after a rollback
  // leaves its last value; that is the one to compare with the host, as the first play may have
  // lacked late input.
  SF_MarbixLogicFrame_Net::dlg_OnTickEnd = [&](QV_SFW_Inst* in, int32_t tick) {
    mine[tick] = in->Digest(QV_Digest::Scope::Shared);
  };

  QV_ScaledClock clock(5000);
  QV_ScopedClock scoped(clock);
  int64_t last = clock.Ticks();
  int32_t sent_at = -1;
  bool ended = false;
  // The deadline uses real time, so a stalled battle ends the loop whatever the scaled clock does.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const int64_t now = clock.Ticks();
    double s = static_cast<double>(now - last) / QV_Clock::TICKS_PER_SEC;
    // Shorter spans are skipped without moving last, so they add up until a frame is due.
    if (s < 0.02) continue;
    if (s > 0.1) s = 0.1;
    // last moves only by the part used, so a long pause is worked off over several frames. After
    // 0.25 s it moves by 0.1, by 0.1 again and then by 0.05.
    last += static_cast<int64_t>(s * QV_Clock::TICKS_PER_SEC);
    Frame();
    QV_SFW_Inst_Marbix* inst = Inst();
    ASSERT_NE(inst, nullptr);
    // Losing the connection is acceptable only once the end tick has arrived; before that the
    // battle could not finish.
    ASSERT_FALSE(SF_Marbix_RelayClient::connect_Relay_Client->Lost() && !inst->qv_SF_TickBuffering->recv_endTick);
    if (inst->tickPlay && inst->Tick > 0) {
      ExpectViewsMatchLogic("tick " + std::to_string(inst->Tick), true);
      if (HasFailure()) break;
      // Several frames can show the same tick, and sent_at keeps them from each sending another
      // summon.
      if (inst->Tick % 5 == 0 && inst->Tick != sent_at) {
        sent_at = inst->Tick;
        inst->qv_SF_UserIO->Send_InputData(std::make_unique<SF_UserInput_SummonOrb>());
      }
    }
    // Receiving the end tick is not enough: the remaining ticks must also be played, or the last
    // digests would be missing from the comparison.
    ended = inst->qv_SF_TickBuffering->recv_endTick && inst->Check_AllTickPlayEnd();
  }
  // The delay is set on the class, not on one connection, so it is cleared here to keep it from
  // later tests.
  QV_RelayPeer::SetDelay(QV_RelayDelay{});
  ASSERT_TRUE(ended) << host.Err() << other.Err();
  // Frames go on while the two processes shut down, for about ten seconds of sleep at most. The
  // waits below can then use a zero timeout.
  for (int i = 0; i < 1000 && (host.Running() || other.Running()); ++i) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(other.Wait(std::chrono::milliseconds(0)), 0) << other.Err();
  EXPECT_EQ(host.Wait(std::chrono::milliseconds(0)), 0) << host.Err();

  const auto h = nt::ReadDigests(dir / "digests" / "vs-v.digest");
  ASSERT_GT(h.size(), 140u);
  size_t common = 0;
  for (const auto& [tick, d] : h) {
    auto it = mine.find(tick);
    if (it == mine.end()) continue;
    ++common;
    std::ostringstream hex;
    // The host's digests are read as text, so the own number is written as hexadecimal without
    // leading zeros: 255 becomes "ff".
    hex << std::hex << it->second;
    EXPECT_EQ(hex.str(), d) << "tick " << tick;
  }
  // The loop skips ticks this side never recorded; equal counts make sure that none was skipped.
  EXPECT_EQ(common, h.size());
  // Without at least one rollback, equal digests would say nothing about replays under delay.
  EXPECT_GT(Inst()->RollBackCount(), 0);
  const std::string result = Inst()->qv_SN_Data_Inst_Tick_End->json_text;
  EXPECT_EQ(nt::Proc::After(other.Out(), "] result "), result);
  EXPECT_NE(result.find("\"win_user_id\":\"p1\""), std::string::npos) << result;
  EXPECT_EQ(bridge_->view_MD_InGameStage->count_RecvResult, 1);
  EXPECT_GE(bridge_->view_MD_InGameStage->count_PreOpen, 1);
  EXPECT_FALSE(bridge_->view_MD_InGameStage->go_waiting->IsActiveSelf()) << "the battle started";
  // Group 0 shows this player's side.
  EXPECT_EQ(bridge_->lt_PLAYER_VIEW_GROUP[0].view_playerStage->par, Logic()->Find_Player_Self(true));
  // After a failure the directory is kept, so the script, outputs and digests can be examined.
  if (!HasFailure()) fs::remove_all(dir);
}

namespace {

TEST(BattleBridgeStatics, TheClientGlobalIsBuiltOnceAndLogsTheRecordFileName) {
  QV_LogCapture log;
  QV_SFW_Global_Marbix_Engine::Init_SF_Relay();
  QV_SN_Connect_Relay_Client* conn = SF_Marbix_RelayClient::connect_Relay_Client;
  QV_SFW_Global* g = QV_SFW_Global::g;
  ASSERT_NE(conn, nullptr);
  EXPECT_EQ(g, QV_SFW_Global_Marbix_Engine::g_QV_SFW_Global_Marbix_Engine);
  QV_SFW_Global_Marbix_Engine::Init_SF_Relay();
  // The pointers are compared across the second call, so the test holds even if an earlier test in
  // the process has already built the global.
  EXPECT_EQ(SF_Marbix_RelayClient::connect_Relay_Client, conn);
  EXPECT_EQ(QV_SFW_Global::g, g);
  // The engine builds the engine-side objects.
  auto obj = QV_SFW_Global::GetPool_Base()->classFactory()->OnNewInst(101);
  EXPECT_NE(dynamic_cast<SF_Unit_Guard_Engine*>(obj.get()), nullptr);
  // Drops the lines logged during set-up, so the count below covers only the call that follows.
  log.Clear();
  QV_SFW_Global::OnRecordMode_SetFileName("rec.txt");
  size_t n = 0;
  for (const QV_LogLine& l : log.Lines()) n += l.text == "RECORD_FILE_PATH:rec.txt";
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(QV_SFW_Global::str_RECORD_MODE_FILE_NAME, "rec.txt");
}

}  // namespace
