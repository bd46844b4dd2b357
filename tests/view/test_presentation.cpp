// What the battle views show and how touches reach the battle: the battle scene built by code is
// played frame by frame through its bridge, touches and keys are injected, and the widgets are
// read. Touches only send input records; the board changes when a tick applies them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/Marbix_TriggerMng.h"
#include "battle/QV_TagTrigger_Owner_Marbix.h"
#include "battle/SF_Area_SlotSet.h"
#include "battle/SF_AutoPlayer.h"
#include "battle/SF_Marbix_Records.h"
#include "data/CSV_Kestrow.h"
#include "data/QV_CSV_Read.h"
#include "engine/QV_Input.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Resources.h"
#include "syncframe/QV_SC_Pool_Inst.h"
#include "syncframe/QV_SF_TickMng.h"
#include "toolkit/QVSound.h"
#include "toolkit/QV_ResPoolSys.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "view/Marbix_Skill_Recv.h"
#include "view/QVPool.h"
#include "view/SF_BattleScene.h"
#include "view/SF_EngineLogic.h"
#include "view_test_support.h"

namespace {

using G = QV_SFW_Global;

// Compares each axis separately, so the tolerance is a limit per axis, not a distance. The text
// names the case in a failure message, as many callers run in loops.
void ExpectNear(QV_Vec3 a, QV_Vec3 b, const std::string& what, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

// --- formats and geometry ---

TEST(PresentationFormats, LimitTimeWaveAndRemainingEnemyTexts) {
  struct Case {
    int ms;
    const char* shown;
  };
  // Milliseconds are cut off, not rounded: 90500 is 90 whole seconds and shows 01:30, and 59999
  // still shows 00:59. Minutes and seconds are both padded to two digits.
  for (const Case& c : {Case{59999, "00:59"}, Case{60000, "01:00"}, Case{125000, "02:05"}, Case{90500, "01:30"},
                        Case{0, "00:00"}, Case{999, "00:00"}, Case{3599999, "59:59"}})
    EXPECT_EQ(SF_WaveInfo_EngineView::Format_LimitTime(c.ms), c.shown) << c.ms;
  // Levels count from zero, the shown waves from one.
  EXPECT_EQ(SF_WaveInfo_EngineView::Format_Wave(0), "WAVE 1");
  EXPECT_EQ(SF_WaveInfo_EngineView::Format_Wave(9), "WAVE 10");
  EXPECT_EQ(SF_Area_StageGround_EngineView::Format_EnemyRemain(0), "X 0");
  EXPECT_EQ(SF_Area_StageGround_EngineView::Format_EnemyRemain(12), "X 12");
}

TEST(PresentationFormats, EnemyPathFractionBetweenTicksNeverPassesTheNextTick) {
  struct Case {
    float lerp, ratio;
  };
  // Halfway from 0.2 to 0.4 is 0.3. A lerp of 1.3 is held at 0.4 and one of -0.5 at 0.2, so a late
  // or early frame cannot push the enemy beyond the two ticks it moves between.
  for (const Case& c : {Case{0, 0.2f}, Case{0.5f, 0.3f}, Case{1, 0.4f}, Case{1.3f, 0.4f}, Case{-0.5f, 0.2f}})
    EXPECT_FLOAT_EQ(SF_Unit_Enemy_EngineView::Path_Ratio(0.2f, 0.4f, c.lerp), c.ratio) << c.lerp;
}

TEST(PresentationFormats, BulletFlightEndsOnItsTarget) {
  const QV_Vec3 s{0, 0, 0}, t{100, -40, 0};
  struct Case {
    int ms;
    QV_Vec3 at;
  };
  // The flight lasts 200 ms: at 50 ms a quarter of the way is done, which gives (25, -10, 0). At
  // 350 ms the bullet rests on the target and does not overshoot.
  for (const Case& c : {Case{0, s}, Case{50, {25, -10, 0}}, Case{100, {50, -20, 0}}, Case{200, t}, Case{350, t}})
    ExpectNear(SF_BulletObj_EngineView::Flight_Pos(s, t, c.ms, 200), c.at, std::to_string(c.ms));
}

TEST(PresentationPath, PositionsAlongThePathByFraction) {
  QV_MainLoop loop;
  QV_GameObject* o = loop.Scene().CreateObject("Path");
  auto* path = o->AddComponent<QV_PathUnit>();
  QV_Vec3 pos;
  // A path without points must answer with zeros and not index into its empty list.
  EXPECT_EQ(path->Total_Dist(), 0.f);
  ExpectNear(path->FirstPos(), QV_Vec3::Zero(), "empty");
  for (QV_Vec3 p : {QV_Vec3{0, 0, 0}, QV_Vec3{10, 0, 0}, QV_Vec3{10, 10, 0}}) {
    QV_GameObject* pt = loop.Scene().CreateObject("P", o);
    pt->GetTransform()->SetPosition(p);
    path->lt_POINT.push_back({pt->GetTransform(), 0, 0});
  }
  // Measures the segments, so it has to come after the points are listed: 10 along x and 10 along
  // y make 20.
  path->Init();
  EXPECT_FLOAT_EQ(path->Total_Dist(), 20.f);
  struct Case {
    float per;
    QV_Vec3 at;
    int answer;
  };
  // 0.75 of 20 is 15: the first segment uses 10, and the remaining 5 lead up the second to (10, 5,
  // 0). The answer is 0 for a position on the path and 1 for a held end. Exactly 1 still counts as
  // on the path, but exactly 0 counts as held at the start.
  for (const Case& c : {Case{0.25f, {5, 0, 0}, 0}, Case{0.75f, {10, 5, 0}, 0}, Case{1, {10, 10, 0}, 0},
                        Case{1.2f, {10, 10, 0}, 1}, Case{0, {0, 0, 0}, 1}, Case{-1, {0, 0, 0}, 1}}) {
    QV_GameObject* walker = loop.Scene().CreateObject("W");
    EXPECT_EQ(path->TransMove_Percent(walker->GetTransform(), c.per), c.answer) << c.per;
    ExpectNear(walker->GetTransform()->Position(), c.at, std::to_string(c.per));
  }
  // A point moved later moves the answers, not the measured lengths.
  path->lt_POINT[2].tr->SetPosition({10, 30, 0});
  EXPECT_FLOAT_EQ(path->Total_Dist(), 20.f);
  // 0.75 is still 15 of the 20 measured, so halfway through the second segment. That segment now
  // runs from y 0 to y 30, and its middle is y 15.
  ASSERT_EQ(path->Point_Percent(0.75f, pos), 0);
  ExpectNear(pos, {10, 15, 0}, "moved point");
}

// The orb view's merge marks, alone: a guard view under a parent far from the origin.
class GuardViewAlone : public ::testing::Test {
 protected:
  // Builds by hand the little that the view needs: the resource pool object, a template for the
  // marks and a parent. The template needs the sprite because the mark's colour is read from it.
  void SetUp() override {
    loop_.Scene().CreateObject("_QV_ResPoolSys")->AddComponent<QV_ResPoolSys>();
    QV_GameObject* mark = loop_.Scene().CreateTemplate("Effect/MergeLevel");
    mark->AddComponent<QV_Widget_Sprite>();
    mark->AddComponent<SF_MergeLevel>();
    QV_GameObject* parent = loop_.Scene().CreateObject("Seat");
    // The offset makes a mistake visible: were the world position added to a mark's local one, the
    // marks would land far from the circle.
    parent->GetTransform()->SetPosition({300, -200, 0});
    view_ = loop_.Scene().CreateObject("Guard", parent)->AddComponent<SF_Unit_Guard_EngineView>();
    guard_.have_Orb.element = _SF_ORB_PROP_TYPE::Water;
    // The view reads its level, element and upgrades from this plain object, so the tests steer it
    // by changing guard_ and calling the view's update.
    view_->par = &guard_;
  }
  QV_MainLoop loop_;
  SF_Unit_Guard_Engine guard_;
  SF_Unit_Guard_EngineView* view_ = nullptr;
};

TEST_F(GuardViewAlone, MergeMarksCircleTheOrbAtEqualAnglesFromStraightAbove) {
  // The levels run on the same view without a reset, so each pass also checks that the earlier
  // marks are replaced and not added to.
  for (int level : {0, 1, 2, 3}) {
    guard_.InGameFusionLevel = level;
    view_->CreateMergeLevel();
    const int n = level + 1;
    ASSERT_EQ(view_->mergeLevelList.size(), static_cast<size_t>(n)) << level;
    for (int i = 0; i < n; ++i) {
      QV_GameObject* m = view_->mergeLevelList[static_cast<size_t>(i)].Get();
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->GetTransform()->Parent(), view_->GetTransform());
      // Sine gives x and cosine gives y, so mark 0 is straight above at (0, 64) and the rest
      // follow clockwise. With four marks, mark 1 is at 90 degrees, which is (64, 0).
      const double th = 2 * std::acos(-1.0) * i / n;
      // Relative to the orb only: its world position is not added again.
      ExpectNear(m->GetTransform()->LocalPosition(),
                 {static_cast<float>(64 * std::sin(th)), static_cast<float>(64 * std::cos(th)), 0},
                 "level " + std::to_string(level) + " mark " + std::to_string(i));
      EXPECT_FLOAT_EQ(m->GetComponent<QV_Widget_Sprite>()->color.b, 1.f) << "water blue";
    }
    loop_.Step(0.02);  // the last marks go at the end of the frame
  }
  // Only the four marks of level 3 remain. Without the clean-up there would be 1 + 2 + 3 + 4 = 10
  // children.
  EXPECT_EQ(loop_.Scene().Find("Seat/Guard")->GetTransform()->ChildCount(), 4u) << "earlier marks destroyed";
}

TEST_F(GuardViewAlone, MarksOrbitUprightAtSixtyDegreesASecond) {
  guard_.InGameFusionLevel = 0;
  view_->CreateMergeLevel();
  // Level 0 gives one mark, which begins straight above the orb, so its angle can be read directly
  // as the distance turned.
  QV_Transform* m = view_->mergeLevelList[0]->GetTransform();
  loop_.Step(0.5);  // starts: no orbit on that frame
  ExpectNear(m->LocalPosition(), {0, 64, 0}, "not yet moving");
  loop_.Step(0.5);  // 30 degrees
  // With x as the first argument, atan2 measures from straight up and counts clockwise as
  // positive. Half a second at 60 degrees a second, counter-clockwise, therefore reads -30.
  EXPECT_NEAR(std::atan2(m->LocalPosition().x, m->LocalPosition().y) * 180 / std::acos(-1.0), -30, 0.1)
      << "about the forward axis, counter-clockwise seen from the front";
  // The turn must keep the distance from the orb, or the circle would shrink or widen with time.
  EXPECT_NEAR(m->LocalPosition().XY().Magnitude(), 64, 1e-3);
  // Only the position goes round. A mark that turned with its orbit would show a rotation of 30
  // degrees here.
  ExpectNear(m->LocalEulerAngles(), QV_Vec3::Zero(), "upright");
}

TEST(PresentationColours, MarkColourByElement) {
  struct Case {
    _SF_ORB_PROP_TYPE e;
    QV_Color c;
  };
  using E = _SF_ORB_PROP_TYPE;
  for (const Case& c : {Case{E::Fire, {1, 0.4f, 0, 1}}, Case{E::Electric, {1, 235.f / 255, 4.f / 255, 1}},
                        Case{E::Ice, {0.8f, 1, 1, 1}}, Case{E::Normal, {0.8f, 0.8f, 0.8f, 1}}}) {
    QV_Color got;
    ASSERT_TRUE(SF_MergeLevel::Color_Of(c.e, got));
    EXPECT_FLOAT_EQ(got.r, c.c.r);
    EXPECT_FLOAT_EQ(got.g, c.c.g);
    EXPECT_FLOAT_EQ(got.b, c.c.b);
  }
  QV_Color keep{0.1f, 0.2f, 0.3f, 1};
  // An element without a colour answers false and leaves the caller's value as it was.
  EXPECT_FALSE(SF_MergeLevel::Color_Of(E::None, keep));
  EXPECT_FLOAT_EQ(keep.r, 0.1f);
}

// The upgrade cost label shows what the next upgrade of that orb charges; the bar shows the
// upgrades left of six.
TEST_F(GuardViewAlone, UpgradeCostIsTheNextRowsCostAndTheBarTheUpgradesLeft) {
  // A missing file becomes an empty text, which is expected to fail the load and stop the test
  // here, before any row is looked up.
  ASSERT_TRUE(CSV_Kestrow::LoadText_CSV_orb_upgrade(QV_Resources::LoadText("-SyncFrameFile/csv_orb_upgrade").value_or("")));
  // No scene builder has run in this fixture, so the label and the bar are attached by hand.
  view_->lb_upgrade_cost = loop_.Scene().CreateObject("Cost", view_->GetGameObject())->AddComponent<QV_Widget_Label>();
  view_->scrollBar_1 = loop_.Scene().CreateObject("Bar", view_->GetGameObject())->AddComponent<QV_Widget_Slider>();
  for (int up : {0, 1, 2, 3, 5, 6}) {
    guard_.have_Orb.game_upgrade = up;
    // Row 1 is passed in every round, yet the label must show row up + 1. The cost comes from the
    // orb's own upgrade count, not from the row given.
    view_->Update_UpgradeLevel(CSV_Kestrow::Find_CSV_orb_upgrade(1));
    const CSV_orb_upgrade* next = CSV_Kestrow::Find_CSV_orb_upgrade(up + 1);
    EXPECT_EQ(view_->lb_upgrade_cost->text, std::to_string(next ? next->cost : 0)) << up;
    // With two upgrades done, four of six are left and the bar stands at 0.667; at six it is
    // empty.
    EXPECT_NEAR(view_->scrollBar_1->Value(), (6 - up) / 6.f, 1e-6) << up;
  }
  ASSERT_NE(CSV_Kestrow::Find_CSV_orb_upgrade(3), nullptr);
  EXPECT_EQ(SF_Unit_Guard_EngineView::SetUpgradeCost(CSV_Kestrow::Find_CSV_orb_upgrade(3)),
            CSV_Kestrow::Find_CSV_orb_upgrade(3)->cost);
  // Null means that there is no next upgrade, which is shown as a cost of 0.
  EXPECT_EQ(SF_Unit_Guard_EngineView::SetUpgradeCost(nullptr), 0);
}

TEST(SkillNoticeLog, HeadTargetsAndFootInOrder) {
  QV_LogCapture log;
  _MARBIX_TRIGGER_NOTICE n;
  // State 0 is written as "disable" and state 1, below, as "active". Names that are not set leave
  // their fields blank but keep the separators.
  n.state = 0;
  Marbix_Skill_Recv::Call_Notice_Normal(&n);
  ASSERT_EQ(log.Lines().size(), 2u) << "no affected objects: head and foot only";
  EXPECT_EQ(log.Lines()[0].text, "----->>>>> { self_owner : :skill disable : :}");
  EXPECT_EQ(log.Lines()[1].text, "-----<<<<< { self_owner : :skill disable : :}");

  QV_LogCapture log2;
  QV_TagTrigger_Owner_Marbix_Dragon dragon;
  QV_TagTrigger_Owner_Marbix_Enemy enemy;
  QV_TagTrigger_Owner_Marbix_Orb orb;
  _MARBIX_TRIGGER_NOTICE m;
  m.state = 1;
  m.Add_Inst(&dragon, MARBIX_TRIGGER_REG::None, 7, std::nullopt);
  QV_SFWU_Float_ByInt half;
  half.Parse("1.5");
  // When the optional number is given it is shown in place of the integer: this line must end with
  // the text of half and not with 3. The other two have none and show 7 and -2.
  m.Add_Inst(&enemy, MARBIX_TRIGGER_REG::None, 3, half);
  m.Add_Inst(&orb, MARBIX_TRIGGER_REG::None, -2, std::nullopt);
  Marbix_Skill_Recv::Call_Notice_Normal(&m);
  std::vector<std::string> lines;
  for (const QV_LogLine& l : log2.Lines()) lines.push_back(l.text);
  const std::string trg(SF_EnumName(MARBIX_TRIGGER_REG::None));
  // Comparing the whole list checks the order and the count as well: targets appear in the order
  // they were added, between one head and one foot.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "----->>>>> { self_owner : :skill active : :}",
                       "        [ target_eff : dragon:skill active :  : " + trg + " : 7]",
                       "        [ target_eff : enemy:skill active :  : " + trg + " : " + half.ToString() + "]",
                       "        [ target_eff : orb:skill active :  : " + trg + " : -2]",
                       "-----<<<<< { self_owner : :skill active : :}",
                   }));
}

// --- the battle scene ---

using vt::InUse;
using vt::LiveViews;

// Drives the whole battle from outside: a test clicks widgets, steps frames until ticks have
// passed, then compares the views with the logic objects. Reset makes everything anew, and Start
// must follow before the stage helpers can be used.
class BattleScreen : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  // A new scene on a new main loop.
  void Reset() {
    // The bridge lives in the old loop's scene, so its pointer is dropped before the loop. The
    // loop and the log are cleared before new ones are made, because make_unique alone would build
    // the new object while the old one still lived.
    bridge_ = nullptr;
    loop_.reset();
    log_.reset();
    log_ = std::make_unique<QV_LogCapture>();
    loop_ = std::make_unique<QV_MainLoop>();
    // Equal to the step in Frame, so a frame advances the time by one fixed step.
    loop_->SetFixedDeltaTime(0.1);
    bridge_ = Build_BattleScene(loop_->Scene());
    bridge_->record_file_name = "no_such_play_record.txt";
  }
  // The snapshot count is a static that one test changes, so it is put back for the tests that
  // follow.
  void TearDown() override { G::SAVE_SNAP_COUNT = saved_snap_; }

  // Frames up to the fixed step on which the local test starts, in the given mode.
  void Start(_SF_GAME_MODE mode) {
    // The instance is made during the first frame, so it cannot be configured earlier.
    Frame();
    ASSERT_NE(Inst(), nullptr);
    auto* init = dynamic_cast<QV_SN_Data_InstInit_Marbix*>(Inst()->qv_SN_Data_InstInit.get());
    ASSERT_NE(init, nullptr);
    // Has to be set in the gap between the instance's creation and the fixed step that starts the
    // local test.
    init->local_test_mode = mode;
    // The local test starts on the sixth fixed step; the instance may be a former test's.
    for (int i = 0; i < 10 && bridge_->update_c < 7; ++i) Frame();
    // Tick 0 proves that a new battle has begun and that the instance is not one left further
    // along.
    ASSERT_EQ(Inst()->Tick, 0);
    PlayTo(1);
  }
  QV_SFW_Inst_Marbix* Inst() const { return QV_SFW_Global_Marbix::inst_Marbix; }
  SF_MarbixLogicFrame* Logic() const { return Inst()->logic; }
  // Side 0 is the local player. In single play the second stage can be null, so callers check it
  // before use.
  SF_PlayerStage* Stage(int side) const {
    return side == 0 ? Logic()->playerStage_1.get() : Logic()->playerStage_2.get();
  }
  void Frame() { loop_->Step(0.1); }
  // The frame limit keeps a stalled battle from hanging the test: PlayTo(30) gives up after 170
  // frames. It gives no sign of this, so the caller's own checks have to notice.
  void PlayTo(int32_t tick) {
    for (int i = 0; i < 4 * tick + 50 && Inst()->Tick < tick; ++i) Frame();
  }
  // A tick applies the records queued before it.
  void NextTicks(int n = 2) { PlayTo(Inst()->Tick + n); }
  // The path is relative to the component's own object. A missing child gives null, not a failure.
  QV_GameObject* Under(QV_Component* c, const char* path) {
    QV_Transform* t = c->GetTransform()->Find(path);
    return t ? t->GetGameObject() : nullptr;
  }
  // False can mean no such child, no button on it, or a button that refused the click. Tests of
  // one touch assert the result, while loops that summon repeatedly ignore it.
  bool Click(QV_Component* c, const char* path) {
    QV_GameObject* o = Under(c, path);
    auto* b = o ? o->GetComponent<QV_Widget_Button>() : nullptr;
    return b && b->Click();
  }
  SF_PlayerStage_EngineView* StageView(int side) {
    return bridge_->lt_PLAYER_VIEW_GROUP[static_cast<size_t>(side)].view_playerStage.Get();
  }
  size_t OrbsOn(int side) const { return Stage(side)->slotSet->Get_AllOrb(16).size(); }
  // Adds up both players' waiting records, since a versus touch queues one for each.
  size_t Queued() const {
    return Inst()->qv_SF_TickSyncMng->QueuedCount(0) + Inst()->qv_SF_TickSyncMng->QueuedCount(1);
  }
  // Summons on the local side until two equal orbs stand on its board: (the one to drag, its target).
  std::pair<SF_Unit_Guard_Engine*, SF_Unit_Guard_Engine*> TwoEqualOrbs() {
    // Which orb a summon gives is not controlled here, so it repeats until a pair turns up. One
    // tick passes between tries so that the touch is applied. After 300 tries it returns nulls,
    // which the caller must check.
    for (int t = 0; t < 300; ++t) {
      if (const auto [from, to] = SF_AutoPlayer::Find_MergePair(*Stage(0)); from)
        return {dynamic_cast<SF_Unit_Guard_Engine*>(from), dynamic_cast<SF_Unit_Guard_Engine*>(to)};
      Click(StageView(0), "Btn_Summon");
      NextTicks(1);
    }
    return {nullptr, nullptr};
  }
  // Compares the two sides in both directions for orbs and enemies: no live object without its
  // view, and no view in use without its object.
  void ExpectPoolsMatchLogic(const std::string& when) {
    EXPECT_EQ(InUse("SF_Unit_Guard_EngineView"), LiveViews<SF_Unit_Guard_Engine>(Inst(), 101)) << when;
    EXPECT_EQ(InUse("SF_Unit_Enemy_EngineView"), LiveViews<SF_Unit_Enemy_Engine>(Inst(), 102)) << when;
    // Checked in one direction only: each live bullet must have its view, but the pool may have
    // further views in use.
    for (const QV_ObjectId& id : LiveViews<SF_BulletObj_Engine>(Inst(), 103))
      EXPECT_EQ(InUse("SF_BulletObj_EngineView").count(id), 1u) << when;
    for (int side = 0; side < 2; ++side) {
      SF_Area_SlotSet_EngineView* board = bridge_->lt_PLAYER_VIEW_GROUP[static_cast<size_t>(side)].view_slotSet.Get();
      for (size_t i = 0; i < board->lt_SLOT.size(); ++i) {
        auto* g = dynamic_cast<SF_Unit_Guard_Engine*>(board->par->Get_Guard(static_cast<int32_t>(i)));
        // A seat holds the orb's view as its one child, and an empty seat has none. The count is
        // asserted first because GetChild(0) depends on it.
        QV_Transform* seat = board->lt_SLOT[i].go_chr_img->GetTransform();
        ASSERT_EQ(seat->ChildCount(), g ? 1u : 0u) << when << " seat " << i;
        if (g) {
          EXPECT_EQ(seat->GetChild(0)->GetGameObject(), g->view->GetGameObject()) << when;
        }
      }
    }
  }

  // Read when the fixture is constructed, before a test body can change it.
  int saved_snap_ = G::SAVE_SNAP_COUNT;
  // Members are destroyed in reverse order, so the loop goes while the log still captures, the
  // same order as in Reset.
  std::unique_ptr<QV_LogCapture> log_;
  std::unique_ptr<QV_MainLoop> loop_;
  Marbix_Link_SFObj_Mono* bridge_ = nullptr;
};

TEST_F(BattleScreen, ASummonTouchIsARecordTheBoardShowsOnlyAfterItsTick) {
  Start(_SF_GAME_MODE::Single);
  const size_t before = OrbsOn(0);
  const int32_t cost = Stage(0)->cost_cur;
  ASSERT_TRUE(Click(StageView(0), "Btn_Summon"));
  EXPECT_TRUE(log_->Contains("OnClick_TrySummon"));
  // The touch has produced a record and nothing else. Applying it in the view as well would summon
  // twice, or let the view differ from the battle.
  EXPECT_EQ(Queued(), 1u) << "one record, waiting for its tick";
  EXPECT_EQ(OrbsOn(0), before) << "nothing applied by the view";
  EXPECT_EQ(Stage(0)->cost_cur, cost);
  // Two ticks leave room for a tick that was already under way when the touch came.
  NextTicks();
  EXPECT_EQ(OrbsOn(0), before + 1);
  EXPECT_EQ(Queued(), 0u);
  EXPECT_EQ(StageView(0)->lb_TotalHave_Cost->text, std::to_string(Stage(0)->cost_cur));
  EXPECT_EQ(StageView(0)->lb_PlayerCost->text, std::to_string(Stage(0)->Cur_NeedCost()));
  EXPECT_NE(Stage(0)->cost_cur, cost);
}

TEST_F(BattleScreen, InLocalVersusOneSummonTouchSummonsForBothPlayers) {
  struct Case {
    _SF_GAME_MODE mode;
    size_t records;
    size_t other_gain;
  };
  // In versus one touch queues two records and each board gains an orb. Single play queues one,
  // and there is no second board to check.
  for (const Case& c : {Case{_SF_GAME_MODE::VS, 2, 1}, Case{_SF_GAME_MODE::Single, 1, 0}}) {
    Reset();
    Start(c.mode);
    // The conditional avoids reading the second stage in single play, where it may not exist.
    const size_t own = OrbsOn(0), other = Stage(1) ? OrbsOn(1) : 0;
    ASSERT_TRUE(Click(StageView(0), "Btn_Summon"));
    EXPECT_EQ(Queued(), c.records) << static_cast<int>(c.mode);
    NextTicks();
    EXPECT_EQ(OrbsOn(0), own + 1) << static_cast<int>(c.mode);
    if (c.other_gain) {
      EXPECT_EQ(OrbsOn(1), other + c.other_gain);
    }
  }
}

TEST_F(BattleScreen, ModeNoticeMusicWaitingMarkAndLabels) {
  // Fetched before Start, since the mark is only visible while the battle has not begun.
  QV_GameObject* waiting = bridge_->view_MD_InGameStage->go_waiting.Get();
  EXPECT_TRUE(waiting->IsActiveSelf()) << "until play starts";
  Start(_SF_GAME_MODE::Single);
  PlayTo(30);
  SF_MD_InGameStage_EngineView* st = bridge_->view_MD_InGameStage.Get();
  EXPECT_FALSE(waiting->IsActiveSelf());
  EXPECT_TRUE(st->panel_InGameSinglePlay->IsActiveSelf());
  EXPECT_EQ(st->lb_InGameSinglePlay->text, "SinglePlay...");
  EXPECT_TRUE(QVSound::g_Mng->dic_PlayBGM.count("GAME"));
  EXPECT_TRUE(st->IsInvoking("Invoke_SendPing"));
  // Only the first line of the label is compared. Should there be no line break, find returns npos
  // and substr takes the whole text.
  EXPECT_EQ(st->ui_tick_state->text.substr(0, st->ui_tick_state->text.find('\n')), std::to_string(Inst()->Tick));
  SF_WaveInfo_EngineView* w = bridge_->view_waveInfo.Get();
  // The expected texts come from the logic's present values through the same formatters tested
  // above, so this checks that the labels are refreshed, not how they look.
  EXPECT_EQ(w->label_WaveMum->text, SF_WaveInfo_EngineView::Format_Wave(Logic()->waveInfo->cur_Level));
  EXPECT_EQ(w->lb_LimitTime->text, SF_WaveInfo_EngineView::Format_LimitTime(Logic()->waveInfo->time_Limit_cur));
  SF_Area_StageGround_EngineView* gv = bridge_->lt_PLAYER_VIEW_GROUP[0].view_stageGround.Get();
  EXPECT_EQ(gv->lb_EnemyRemainCount->text,
            SF_Area_StageGround_EngineView::Format_EnemyRemain(static_cast<int>(Stage(0)->stageGround->lt_Unit_Enemy.size())));

  // The mode is fixed at the start of a battle, so versus needs a new scene.
  Reset();
  Start(_SF_GAME_MODE::VS);
  PlayTo(5);
  EXPECT_FALSE(bridge_->view_MD_InGameStage->panel_InGameSinglePlay->IsActiveSelf()) << "hidden in versus";
}

TEST_F(BattleScreen, DragsBecomeStartAndEndRecordsAndOnlyTheTickMergesOrSnapsBack) {
  Start(_SF_GAME_MODE::Single);
  auto [a, b] = TwoEqualOrbs();
  ASSERT_NE(a, nullptr) << "no two equal orbs";
  SF_Unit_Guard_EngineView* av = a->view.Get();
  auto* drag = av->drag_GuardSlot.Get();
  ASSERT_TRUE(drag && av->coll_drag->IsEnabled()) << "the local player's orb can be dragged";
  SF_Area_SlotSet* board = Stage(0)->slotSet;
  const int32_t seat_a = board->Find_Idx(a);
  QV_Widget_Panel* panel = drag->uIPanel.Get();
  // Read before the first drag, as the value the panel must return to after each drop.
  const int depth = panel->depth;

  struct Drop {
    const char* what;
    // A function instead of a pointer, so that the surface is looked up at the moment of the drop,
    // after the drag has started.
    std::function<QV_GameObject*()> surface;
  };
  QV_GameObject* empty_seat = nullptr;
  for (const auto& s : bridge_->lt_PLAYER_VIEW_GROUP[0].view_slotSet->lt_SLOT)
    if (!s.guard_cur) empty_seat = s.go_chr_img.Get();
  ASSERT_NE(empty_seat, nullptr);
  // None of these three can merge, so each must send -1 as its target and bring the orb home. They
  // run on the same orb, which also shows that a failed drop leaves it ready for the next drag.
  for (const Drop& d : {Drop{"off the board", [] { return static_cast<QV_GameObject*>(nullptr); }},
                        Drop{"an empty seat", [&] { return empty_seat; }},
                        Drop{"itself", [&] { return av->GetGameObject(); }}}) {
    ASSERT_TRUE(drag->DragStart()) << d.what;
    // The dragged orb is raised by 10 to draw above the others. Without the reset at the drop,
    // each drag would lift it further.
    EXPECT_EQ(panel->depth, depth + 10) << d.what;
    EXPECT_TRUE(log_->Contains("Send_SF_UserInput_OrbDragStart : " + std::to_string(a->localID)));
    // Moves the view off its seat. Without this the later check for position zero would pass even
    // if nothing snapped back.
    drag->DragMove({40, -25});
    ASSERT_TRUE(drag->Drop(d.surface())) << d.what;
    EXPECT_TRUE(log_->Contains("Send_SF_UserInput_OrbDragEnd : -1")) << d.what;
    EXPECT_EQ(panel->depth, depth) << d.what;
    // One record for the start and one for the end.
    EXPECT_EQ(Queued(), 2u) << d.what;
    NextTicks();
    EXPECT_EQ(board->Find_Idx(a), seat_a) << d.what;
    ExpectNear(av->GetTransform()->LocalPosition(), QV_Vec3::Zero(), std::string("snapped back: ") + d.what);
  }

  // Remembered before the drop, because the merge raises the level of the target and removes the
  // dragged orb.
  const int32_t fusion = b->InGameFusionLevel;
  ASSERT_TRUE(drag->DragStart());
  ASSERT_TRUE(drag->Drop(b->view->GetGameObject()));
  EXPECT_TRUE(log_->Contains("Send_SF_UserInput_OrbDragEnd : " + std::to_string(b->localID)));
  EXPECT_EQ(board->Get_Guard(seat_a), a) << "not merged before the tick";
  NextTicks();
  EXPECT_EQ(board->Get_Guard(seat_a), nullptr) << "merged at the tick";
  EXPECT_EQ(b->InGameFusionLevel, fusion + 1);
  // The target goes from level f to f + 1 and shows one mark more than its level: from 0 to 1
  // means two marks.
  EXPECT_EQ(b->view->mergeLevelList.size(), static_cast<size_t>(fusion + 2)) << "one mark per level, and one";
  ExpectPoolsMatchLogic("after the merge");
}

TEST_F(BattleScreen, TheOtherSidesOrbsCannotBeDraggedAndADropOutsidePlaySnapsBack) {
  Start(_SF_GAME_MODE::VS);
  SF_Unit_Guard_Engine* mine = nullptr;
  SF_Unit_Guard_Engine* theirs = nullptr;
  // In versus a touch summons for both sides, so clicking on the local side also fills the other
  // board. The loop ends once each side has an orb.
  for (int t = 0; t < 100 && (!mine || !theirs); ++t) {
    Click(StageView(0), "Btn_Summon");
    NextTicks(1);
    if (OrbsOn(0)) mine = dynamic_cast<SF_Unit_Guard_Engine*>(Stage(0)->slotSet->Get_AllOrb(16)[0]);
    if (OrbsOn(1)) theirs = dynamic_cast<SF_Unit_Guard_Engine*>(Stage(1)->slotSet->Get_AllOrb(16)[0]);
  }
  ASSERT_TRUE(mine && theirs);
  EXPECT_FALSE(theirs->view->coll_drag->IsEnabled());
  // The other side's orb refuses the drag itself, besides having its collider disabled.
  EXPECT_FALSE(theirs->view->drag_GuardSlot->DragStart());
  EXPECT_TRUE(mine->view->coll_drag->IsEnabled());

  // The stage stops playing (set here on the local battle only, for the view's check).
  auto* drag = mine->view->drag_GuardSlot.Get();
  ASSERT_TRUE(drag->DragStart());
  drag->DragMove({30, 30});
  // Stopped between the start and the drop of a drag, to reach the case where the battle ends
  // while the player still holds an orb.
  Logic()->md_InGameStage->play = false;
  ASSERT_TRUE(drag->Drop(theirs->view->GetGameObject()));
  // Play is restored before the checks, so that they run on a battle in its usual state.
  Logic()->md_InGameStage->play = true;
  EXPECT_TRUE(log_->Contains("Send_SF_UserInput_OrbDragEnd : -1"));
  // No tick has run since the drop. Outside play the view cannot wait for a tick to bring the orb
  // back, so it does so itself.
  ExpectNear(mine->view->GetTransform()->LocalPosition(), QV_Vec3::Zero(), "snapped back at once");
}

TEST_F(BattleScreen, ASlotUpgradeTouchUpgradesAtItsTickAndTheSlotShowsTheNextCost) {
  Start(_SF_GAME_MODE::Single);
  SF_PlayerStage_EngineView* ps = StageView(0);
  SF_Unit_Guard_Engine* slot = ps->lt_SF_COMMAND_GUARD_SLOT[0].sf_guard.Get();
  ASSERT_NE(slot, nullptr) << "the deck's orbs are in their slots";
  ASSERT_EQ(slot->view->GetTransform()->Parent(), ps->lt_SF_COMMAND_GUARD_SLOT[0].tr_Pos.Get());
  ASSERT_NE(slot->view->scrollBar_1.Get(), nullptr) << "the upgrade bar";
  const int up = slot->have_Orb.game_upgrade;
  // An upgrade from level up is charged by row up + 1: the first upgrade, from 0, uses row 1.
  const CSV_orb_upgrade* row = CSV_Kestrow::Find_CSV_orb_upgrade(up + 1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(slot->view->lb_upgrade_cost->text, std::to_string(row->cost));
  PlayTo(Inst()->Tick + 1);
  // Waits until the player can pay, since an unaffordable upgrade would not show what is tested
  // here. Cost rises by itself as frames pass, and 200 frames is the limit.
  for (int i = 0; i < 200 && Stage(0)->cost_cur < row->cost; ++i) Frame();
  ASSERT_GE(Stage(0)->cost_cur, row->cost);
  // Read directly before the touch, so that little is earned between this value and the comparison
  // below.
  const int32_t cost = Stage(0)->cost_cur;
  ASSERT_TRUE(Click(ps, "Btn_EqOrb_0"));
  EXPECT_EQ(slot->have_Orb.game_upgrade, up) << "not before its tick";
  NextTicks(1);
  EXPECT_EQ(slot->have_Orb.game_upgrade, up + 1);
  EXPECT_TRUE(log_->Contains("effect")) << "the level-up flash";
  const CSV_orb_upgrade* next = CSV_Kestrow::Find_CSV_orb_upgrade(up + 2);
  EXPECT_EQ(slot->view->lb_upgrade_cost->text, std::to_string(next ? next->cost : 0));
  QV_Widget_Slider six;  // the bar's six steps
  six.numberOfSteps = 6;
  // The bar rounds to its steps, so the expected value goes through a slider with the same
  // setting. From no upgrades, one touch leaves 5 of 6.
  six.SetValue((6 - up - 1) / 6.f);
  EXPECT_FLOAT_EQ(slot->view->scrollBar_1->Value(), six.Value());
  // An upper bound and not an equality, because the player may earn some cost while the tick runs.
  EXPECT_LE(Stage(0)->cost_cur, cost - row->cost + 50) << "charged the row's cost";
  EXPECT_EQ(ps->lb_TotalHave_Cost->text, std::to_string(Stage(0)->cost_cur));
}

TEST_F(BattleScreen, GiveUpGoesThroughThePopupAndEndsTheBattleAtItsTick) {
  Start(_SF_GAME_MODE::Single);
  PlayTo(10);
  SF_MD_InGameStage_EngineView* st = bridge_->view_MD_InGameStage.Get();
  ASSERT_TRUE(Click(st, "Btn_GiveUp"));
  EXPECT_TRUE(st->go_Popup_GiveUp->IsActiveSelf());
  ASSERT_TRUE(Click(st, "Popup_GiveUp/Btn_Cancel"));
  EXPECT_FALSE(st->go_Popup_GiveUp->IsActiveSelf());
  // Opening and cancelling the popup sends nothing; only the confirmation is a player input.
  EXPECT_EQ(Queued(), 0u);
  ASSERT_TRUE(Click(st, "Btn_GiveUp"));
  ASSERT_TRUE(Click(st, "Popup_GiveUp/Btn_OK"));
  EXPECT_FALSE(st->go_Popup_GiveUp->IsActiveSelf());
  EXPECT_EQ(Queued(), 1u);
  // The popup closes at once, but the life is still there: losing the battle is decided by the
  // tick, as with the other inputs.
  EXPECT_GT(Stage(0)->life_cur, 0) << "not before its tick";
  NextTicks();
  EXPECT_EQ(Stage(0)->life_cur, 0);
  EXPECT_FALSE(Logic()->md_InGameStage->play) << "the battle ended";
}

// Enemies walk their path between ticks; bullets fly to their enemy's view.
TEST_F(BattleScreen, EnemyViewsFollowThePathFractionAndBulletsEndOnTheirTarget) {
  Start(_SF_GAME_MODE::Single);
  int enemies_seen = 0, bullets_arrived = 0;
  // Runs until enough of both kinds have been seen, or for 600 frames, about 20 seconds of play.
  for (int f = 0; f < 600 && (enemies_seen < 20 || bullets_arrived < 5); ++f) {
    if (f % 3 == 0) Click(StageView(0), "Btn_Summon");
    // A third of the fixed step, so that most frames fall between ticks, where the views have to
    // interpolate.
    loop_->Step(0.033);
    for (SF_Unit_Enemy* e : Stage(0)->stageGround->lt_Unit_Enemy) {
      auto* ee = dynamic_cast<SF_Unit_Enemy_Engine*>(e);
      SF_Unit_Enemy_EngineView* v = ee->view.Get();
      // Skips enemies that have no view or path yet and those that are dead or not moving, since
      // their position need not follow the path.
      if (!v || !ee->live || !ee->play || !v->qv_path) continue;
      QV_Vec3 want;
      // Works out the expected place from the logic's present and next fractions and the progress
      // between the ticks, independently of where the view has put itself.
      v->qv_path->Point_Percent(SF_Unit_Enemy_EngineView::Path_Ratio(
                                    ee->cli_move_cur_ratio, ee->cli_move_next_ratio, ee->tickMove2D.lerp_time.GetVal_ByFloat()),
                                want);
      ExpectNear(v->GetTransform()->Position(), want, "enemy on its path", 1e-2f);
      EXPECT_EQ(v->GetTransform()->Parent(), bridge_->view_Global_MD->tr_Par_Enemy.Get());
      ++enemies_seen;
    }
    std::vector<QV_GameObject*> use;
    QVPool::g_pool_global->Find_Mng_Obj("SF_BulletObj_EngineView")->GetInstAll_Use(use);
    for (QV_GameObject* o : use) {
      auto* b = o->GetComponent<SF_BulletObj_EngineView>();
      // Bullets that have not used up their flight time are passed over, as are those without an
      // owner or a target. Only arrivals can be compared with the target's position.
      if (!b->par || !b->target_view || b->move_ms < b->par->time_speed) continue;
      ExpectNear(o->GetTransform()->Position(), b->target_view->GetTransform()->Position(), "bullet on its target");
      ++bullets_arrived;
    }
  }
  // Without these minimums the test would pass even if the filters above had skipped everything.
  EXPECT_GE(enemies_seen, 20);
  EXPECT_GE(bullets_arrived, 5);
}

TEST_F(BattleScreen, F8ReleasedRollsBackOnceAndTheViewsStayWithTheirObjects) {
  // Set before Start, so that it holds from the beginning of the battle. TearDown restores it.
  G::SAVE_SNAP_COUNT = 20;
  Start(_SF_GAME_MODE::VS);
  // Builds up orbs and history on both sides, so that going back removes some objects that already
  // have views.
  for (int t = 0; t < 45; ++t) {
    Click(StageView(0), "Btn_Summon");
    NextTicks(1);
  }
  int rollbacks = 0;
  int32_t last = Inst()->Tick;
  // A rollback shows as a tick count lower than after the frame before. The count has to be
  // compared after every frame, so the later frames all go through this function.
  auto count = [&] {
    Frame();
    if (Inst()->Tick < last) ++rollbacks;
    last = Inst()->Tick;
  };
  QV_Input::Get().KeyDown("F8");
  // Five frames with the key held must not trigger it, since the release is the signal.
  for (int i = 0; i < 5; ++i) count();
  EXPECT_EQ(rollbacks, 0) << "held, not released";
  QV_Input::Get().KeyUp("F8");
  count();
  EXPECT_EQ(rollbacks, 1);
  // Checked before the replay goes on, when views could still belong to objects that the rollback
  // removed.
  ExpectPoolsMatchLogic("right after the rollback");
  // Long enough to show that the release is used up and does not trigger again on later frames.
  for (int i = 0; i < 30; ++i) count();
  EXPECT_EQ(rollbacks, 1) << "one release, one rollback";
  ExpectPoolsMatchLogic("after the replay");
}

}  // namespace
