// The older battle scene headless on a simulated frame clock (fixed frame times, a fixed seed):
// both grounds regenerate, the automatic player summons and merges on the second ground, and a
// seeded run repeats itself; summons into free slots, the drag and merge rules, the target
// queries, and the scenes that lack maps, templates or regeneration times.
#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/MD_CSV.h"
#include "data/client/Account_MD.h"
#include "data/client/MD_TemplateInit.h"
#include "engine/QV_Clock.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Random.h"
#include "engine/QV_Resources.h"
#include "singleplay/singleplay.h"
#include "ui/QV_UI_Small.h"
#include "view/QVPool.h"

namespace {

constexpr double FRAME = 0.02;

// A skill that answers the merge question with fixed values.
class FusionAnswer : public QV_TagBaseObj {
 public:
  int fail = 0, able = 0;
  // Subscribes to the merge question by its event tag, so an orb whose tag manager holds this
  // object has it asked when a merge is tried.
  FusionAnswer(int f, int a) : fail(f), able(a) { AddTag(QV_EvtNum(_BEADS_EVENT::BEADS_FUSION_TRY)); }
  std::string GetName() override { return "FusionAnswer"; }
  // The answers travel back through the arguments; the return value stays empty. A zero field
  // writes nothing, so 0, 0 leaves the decision to the base rule, and both answers may be given at
  // once.
  QV_TagArgVal OnFunc(int32_t, const std::string&, QV_TagArgs* args) override {
    if (fail) SetArg(args, "BEADS_FUSION_TRY_FAIL", int32_t{1});
    if (able) SetArg(args, "BEADS_FUSION_TRY_ABLE", int32_t{1});
    return {};
  }
};

// Owned orbs 1.. of the given table rows in the selected deck's slots.
void FillDeck(_PLAYER_INF& inf, const std::vector<int>& rows) {
  // The fresh record drops an earlier deck, so a test may call this again in the middle, as the
  // test with the deck of one orb kind does. Orb i gets instance id i + 1: the first row is looked
  // up as id 1.
  inf = _PLAYER_INF();
  for (size_t i = 0; i < rows.size(); ++i) {
    _BEADS_HAVE_INF h;
    h.InstID = static_cast<int32_t>(i + 1);
    h.CSV_BEAD_ID = rows[i];
    inf.Add_BEADS_HAVE_INF(h);
    inf.Eq_BeadsDeck(0, h.InstID, static_cast<int32_t>(i), false);
  }
}

// Runs one battle at a time. Load builds it; Ground, Player and Board walk from the stage to a
// side's ground, then its player, then its slots; Place puts chosen orbs on the local board.
// stage_ and the pointers taken from it belong to the loaded scene and end with the next Load.
class InGameScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // The account holder copies error lines into a file of the data folder: a scratch one.
    data_dir_ = (std::filesystem::temp_directory_path() / ("qv_ingame_" + std::to_string(::getpid()))).string();
    QV_DataFolder::SetPath(data_dir_);
    QV_Clock::Set(&clock_);
    MD_CSV::Clear();
    MD_CSV::HttpGet = [](const std::string& url) { return QV_Resources::LoadText(url); };
    MD_TemplateInit init;
    Fill_TableLoader(init, "GameTables/");
    ASSERT_TRUE(init.Load_CSV());
  }
  void TearDown() override {
    // The order matters: the scene first, then the answers its tag managers point at, then the
    // shared records and tables. The clock pointer is cleared because clock_ dies with the
    // fixture.
    loop_.reset();
    answers_.clear();  // the tag managers only point at them
    Account_MD::Player_inf = _PLAYER_INF();
    Account_MD::Player_inf_other = _PLAYER_INF();
    MD_CSV::Clear();
    MD_CSV::HttpGet = nullptr;
    QV_Clock::Set(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(data_dir_, ec);
  }

  // Loads "InGame" in `mode` with the two decks; the battle starts on the first frame.
  void Load(_GAME_MODE mode, const std::vector<int>& deck_player, const std::vector<int>& deck_other) {
    loop_.reset();
    loop_ = std::make_unique<QV_MainLoop>();
    QV_Scene& s = loop_->Scene();
    QV_GameObject* acc = s.CreateObject("Account_MD");
    acc->AddComponent<Account_MD>()->sel_game_mode = mode;
    s.DontDestroyOnLoad(acc);
    FillDeck(Account_MD::Player_inf, deck_player);
    FillDeck(Account_MD::Player_inf_other, deck_other);
    s.RegisterScene(INGAME_SCENE_NAME, [](QV_Scene& sc) { Build_InGameScene(sc); });
    s.LoadScene(INGAME_SCENE_NAME);
    loop_->Step(FRAME);
    loop_->Step(FRAME);
    stage_ = MD_InGameStage::g;
    ASSERT_NE(stage_, nullptr);
    ASSERT_TRUE(MD_InGameStage::IsPlay());
  }
  void Run(double seconds) { loop_->StepFrames(static_cast<int>(seconds / FRAME + 0.5), FRAME); }

  Area_StageGround* Ground(bool other) const {
    return other ? stage_->stageGround_Other.Get() : stage_->stageGround_Player.Get();
  }
  PlayerStage* Player(bool other) const { return Ground(other)->player.Get(); }
  Area_SlotSet* Board(bool other) const { return Player(other)->slotSet.Get(); }

  // An orb of table row `row` placed in slot idx of the Player board.
  Unit_Guard* Place(int idx, int row, _ORB_PROP_TYPE elem, int level) {
    // Builds an orb straight on the local board, past Click_Add_Guard and its price. Element and
    // level are overwritten after Add_Guard, so a test can pair values freely, whatever the table
    // row holds. Null comes back when no orb could be added to the slot.
    _BEADS_HAVE_INF h;
    h.CSV_BEAD_ID = row;
    h.Inst_CSV_BEADS_OBJ(nullptr, 50);
    Unit_Guard* g = Board(false)->Add_Guard(Ground(false), idx, nullptr, Player(false), h);
    if (!g) return nullptr;
    g->have_inf.csv_inst->orb_prop_type = elem;
    g->have_inf.InGameFusionLevel = level;
    return g;
  }

  // One line per board: the table id and level of each slot, "." for an empty slot.
  std::string Fingerprint(bool other) const {
    // A level 2 orb of row 10 followed by an empty slot reads "10:2 . ", and the enemy count
    // closes the line. Equal strings mean the same orbs in the same slots and as many enemies;
    // where the enemies stand is not part of it.
    std::string out;
    for (const auto& slot : Board(other)->lt_SLOT) {
      const Unit_Guard* g = slot.guard_cur.Get();
      out += g ? std::to_string(g->TableId()) + ":" + std::to_string(g->Level()) + " " : ". ";
    }
    return out + "| enemies " + std::to_string(Ground(other)->GetInstEnemyCount());
  }

  std::string data_dir_;
  QV_FakeClock clock_;
  std::unique_ptr<QV_MainLoop> loop_;
  // Owns the answers for the whole test. They are held by pointer so their addresses stay put when
  // the vector grows, since the tag managers keep the raw pointers that Answer returns.
  std::vector<std::unique_ptr<FusionAnswer>> answers_;
  FusionAnswer* Answer(int fail, int able) {
    return answers_.emplace_back(std::make_unique<FusionAnswer>(fail, able)).get();
  }
  MD_InGameStage* stage_ = nullptr;
};

// ---- the whole battle on frames

TEST_F(InGameScene, BothGroundsRegenerateAndTheAutomaticPlayerSummonsAndMerges) {
  // Five orbs of one table row: every second summon can merge.
  Load(_GAME_MODE::VS, {10, 11, 12, 14, 10}, {10, 10, 10, 10, 10});
  // The orbs hold their fire (no bullet template): kills would pay rewards and thin the counts.
  Global_MD::g->prf_BulletObj_Guard = nullptr;
  const int start_cost = MD_CSV::CSV_CONFIG_PAGE.Start_Have_Cost;
  EXPECT_EQ(Player(true)->cost_cur, start_cost);
  // Leaves 12.2 s of regeneration after the 2 s banner: 6 slimes (12.2 / 2), 2 bats (12.2 / 5) and
  // 1 ogre (12.2 / 10), 9 in all. The extra 0.2 s keeps the check clear of the 12 s mark, where a
  // slime is due.
  Run(14.2);

  // After the 2 s start banner: slimes every 2 s, bats every 5 s, ogres every 10 s on each
  // ground; the boss row has none.
  EXPECT_EQ(Ground(false)->GetInstEnemyCount(), 6 + 2 + 1);
  EXPECT_EQ(Ground(true)->GetInstEnemyCount(), 6 + 2 + 1);
  EXPECT_EQ(Ground(false)->lb_EnemyRemainCount->text, "X 9");

  PlayerStage* other = Player(true);
  // 10 + 20 + 30 + 40 of a start cost of 100: four summons, then the price is out of reach.
  EXPECT_EQ(other->cur_sommon_beads_count, 4);
  EXPECT_EQ(other->cost_cur, start_cost - 100);
  // An orb of level L stands for 2^(L-1) summoned orbs: merges neither lose nor make orbs.
  int orbs = 0, summoned = 0, top = 0;
  for (Unit_Guard* g : Board(true)->GuardAll()) {
    ++orbs;
    // Level 1 counts 1, level 2 counts 2, level 3 counts 4. Four summons may end as one level 3
    // orb, as two of level 2, or as one of level 2 and two of level 1; the sum is 4 each time.
    summoned += 1 << (g->Level() - 1);
    top = std::max(top, g->Level());
    EXPECT_FALSE(g->drag_GuardSlot->IsEnabled()) << "orbs of the automatic player cannot be dragged";
  }
  EXPECT_LT(orbs, 4) << "merges consumed orbs";
  EXPECT_GE(top, 2);
  EXPECT_EQ(summoned, 4) << Fingerprint(true);
  // The local player plays by hand only.
  EXPECT_EQ(Player(false)->cur_sommon_beads_count, 0);
}

TEST_F(InGameScene, SingleModeLeavesTheOtherGroundStill) {
  Load(_GAME_MODE::Single, {10, 11, 12, 14, 10}, {10, 10, 10, 10, 10});
  Run(6);
  EXPECT_TRUE(Ground(true)->test_noPlay);
  EXPECT_EQ(Ground(true)->GetInstEnemyCount(), 0);
  EXPECT_EQ(Player(true)->cur_sommon_beads_count, 0);
  EXPECT_GT(Ground(false)->GetInstEnemyCount(), 0);
  EXPECT_TRUE(stage_->panel_InGameSinglePlay->IsActiveSelf());
}

TEST_F(InGameScene, ASeededRunRepeatsItself) {
  std::vector<std::string> runs;
  for (int i = 0; i < 2; ++i) {
    clock_.Set_Ticks(QV_Clock::UNIX_EPOCH_TICKS + 1'767'225'600LL * QV_Clock::TICKS_PER_SEC);
    Load(_GAME_MODE::Coper, {10, 11, 12, 14, 10}, {10, 11, 10, 11, 12});
    Run(10);
    // The map name joins the fingerprint so that the choice of map is compared too, along with the
    // second ground, where the automatic player works.
    runs.push_back(MD_InGameStage::Get_MapName_Cur() + " " + Fingerprint(true));
  }
  EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(InGameScene, RetryReturnsEveryEnemyAndRestartsTheStages) {
  Load(_GAME_MODE::VS, {10, 11, 12, 14, 10}, {10, 10, 10, 10, 10});
  Global_MD::g->prf_BulletObj_Guard = nullptr;  // the automatic player's orbs would clear the ground
  Run(5);
  ASSERT_GT(Ground(true)->GetInstEnemyCount(), 0);
  stage_->OnClick_Lose();
  EXPECT_FALSE(MD_InGameStage::IsPlay());
  const int frozen = Ground(false)->GetInstEnemyCount();
  Run(4);
  EXPECT_EQ(Ground(false)->GetInstEnemyCount(), frozen) << "no regeneration while stopped";
  stage_->OnClick_Retry();
  EXPECT_TRUE(MD_InGameStage::IsPlay());
  // No frame is stepped after the retry: the grounds, label, summon count and board are already
  // reset when the click returns.
  EXPECT_EQ(Ground(false)->GetInstEnemyCount(), 0);
  EXPECT_EQ(Ground(true)->GetInstEnemyCount(), 0);
  EXPECT_EQ(Ground(true)->lb_EnemyRemainCount->text, "X 0");
  EXPECT_EQ(Player(true)->cur_sommon_beads_count, 0);
  EXPECT_TRUE(Board(true)->GuardAll().empty());
  std::vector<QV_GameObject*> used;
  // Looks at the pool itself: an enemy dropped from its ground's list but still marked as in use
  // would pass the counts above and be found here.
  QVPool::GetInstAll_Use(used);
  for (QV_GameObject* o : used) EXPECT_EQ(o->GetComponent<Unit_Enemy>(), nullptr) << o->name;
}

// ---- results and rules

TEST_F(InGameScene, ResultFollowsTheLivesUnlessTheUserGaveUp) {
  Load(_GAME_MODE::VS, {10}, {10});
  struct Case { int mine, theirs; bool gave_up; int result; };
  // A result of 1 is a win, -1 a loss and 0 a draw. The last row repeats the winning 3 to 1 with
  // give_up_user set, and the flag outweighs the lives.
  const Case cases[] = {{3, 1, false, 1}, {1, 3, false, -1}, {2, 2, false, 0}, {3, 1, true, -1}};
  for (const Case& c : cases) {
    Player(false)->life_cur = c.mine;
    Player(true)->life_cur = c.theirs;
    stage_->give_up_user = c.gave_up;
    EXPECT_EQ(stage_->PlayResult_Self_Win(), c.result) << c.mine << " " << c.theirs << " " << c.gave_up;
  }
  EXPECT_EQ(stage_->GetPlayer_ByIdx(0), Player(false));
  EXPECT_EQ(stage_->GetPlayer_ByIdx(7), Player(true));
  EXPECT_EQ(MD_InGameStage::Get_VSTarget(Ground(false)), Ground(true));
  EXPECT_EQ(MD_InGameStage::Get_VSTarget(Ground(true)), Ground(false));
}

TEST_F(InGameScene, TheLastLifeEndsTheBattleInThatFrame) {
  Load(_GAME_MODE::VS, {10}, {10});
  PlayerStage* p = Player(false);
  p->life_cur = 1;
  // Goal_Enemy is called without an enemy. The life is lost and the battle ended inside this call,
  // as no frame is stepped before the checks.
  Ground(false)->Goal_Enemy(nullptr);
  EXPECT_EQ(p->life_cur, 0);
  EXPECT_FALSE(MD_InGameStage::IsPlay());
  for (size_t i = 0; i < p->tr_LifeGroup->ChildCount(); ++i)
    EXPECT_FALSE(p->tr_LifeGroup->GetChild(i)->GetGameObject()->IsActiveSelf());
}

TEST(InGameRules, DamageDirectionAndSpriteNames) {
  // The three results fit 100 - max(0, 5 - 10) = 100, 100 - 150 held at 0, and 100 - 30 = 70. A
  // large third argument does not raise the damage above the second one, and a large first
  // argument does not push it below zero.
  EXPECT_EQ(Global_MD::Calc_Damage(5, 100, 10), 100);
  EXPECT_EQ(Global_MD::Calc_Damage(150, 100, 0), 0);
  EXPECT_EQ(Global_MD::Calc_Damage(30, 100, 0), 70);
  EXPECT_FLOAT_EQ(Global_MD::FloatValuePer(200, 0.25f), 250);
  struct Dir { float x, y; _CHR_DIR d; };
  // The longer axis decides: (-4, 3) is LEFT and (2, 1) is RIGHT. At equal lengths the vertical
  // one wins, so (-3, 3) is UP, and no movement at all gives UP as well.
  for (const Dir& c : {Dir{-3, 3, _CHR_DIR::UP}, Dir{-4, 3, _CHR_DIR::LEFT}, Dir{0, -1, _CHR_DIR::DOWN},
                       Dir{2, 1, _CHR_DIR::RIGHT}, Dir{0, 0, _CHR_DIR::UP}})
    EXPECT_EQ(Global_MD::GetDir_ByMoved(c.x, c.y, 9), c.d) << c.x << "," << c.y;
  EXPECT_EQ(Global_MD::ImgName_Emblem_ImgMark(13, 2), "inv_ebl_fire_02");
  EXPECT_EQ(Global_MD::ImgName_OrbProp_STR(11), "inv_ebl_elmt_iron");
  EXPECT_EQ(Global_MD::ImgName_Emblem_LEVEL_STR(3), "inv_font_growth_03");
  EXPECT_EQ(Global_MD::Find_PrefabSkillBeads(0), nullptr);
  EXPECT_EQ(Global_MD::Find_PrefabSkillBeads(-3), nullptr);
}

// ---- summons

TEST_F(InGameScene, SummonsPayARisingPriceIntoFreeSlotsOnly) {
  Load(_GAME_MODE::Single, {10, 11, 12, 14, 10}, {10});
  PlayerStage* p = Player(false);
  Area_SlotSet* b = Board(false);
  _BEADS_HAVE_INF* have = Account_MD::Player_inf.Get_BEADS_HAVE_INF(1);
  // Just enough for the first two prices, 10 + 20. The third summon would cost 30, and its refusal
  // leaves cost, count and label as they were.
  p->cost_cur = 30;
  EXPECT_TRUE(p->Click_Add_Guard(nullptr, have));
  EXPECT_TRUE(p->Click_Add_Guard(nullptr, have));
  EXPECT_FALSE(p->Click_Add_Guard(nullptr, have)) << "price 30 with 0 left";
  EXPECT_EQ(p->cost_cur, 0);
  EXPECT_EQ(p->cur_sommon_beads_count, 2);
  EXPECT_EQ(p->lb_PlayerCost->text, "30") << "the label shows the next price";

  // Every slot but one is reserved or taken: the summon lands in the one left, then the full
  // board refuses even with cost to spare.
  for (int i = 0; i < 16; ++i)
    if (i != 11 && !b->lt_SLOT[static_cast<size_t>(i)].guard_cur.Get()) b->SetResSeat(i, true);
  const int taken = static_cast<int>(b->GuardAll().size());
  p->cost_cur = 1000;
  EXPECT_TRUE(p->Click_Add_Guard(nullptr, have));
  EXPECT_NE(b->lt_SLOT[11].guard_cur.Get(), nullptr);
  EXPECT_EQ(static_cast<int>(b->GuardAll().size()), taken + 1);
  EXPECT_EQ(b->Check_EmptySlot(), -1);
  // 970 is left against a price of 40, so the refusal comes from the full board. The count of 3
  // below shows that refused summons are not counted.
  EXPECT_FALSE(p->Click_Add_Guard(nullptr, have));
  EXPECT_EQ(p->cur_sommon_beads_count, 3);
  EXPECT_FALSE(p->Click_Add_Guard(nullptr, nullptr)) << "no orb record, no summon";
}

TEST_F(InGameScene, TheTestDeckSwitchLetsAShortStageSummonIntoDebt) {
  Load(_GAME_MODE::Single, {10}, {10});
  Account_MD::g->use_TEST_deck = true;
  PlayerStage* p = Player(false);
  p->cost_cur = 0;
  EXPECT_TRUE(p->Click_Add_Guard(nullptr, Account_MD::Player_inf.Get_BEADS_HAVE_INF(1)));
  // With the switch on, the first price is taken from 0 and the cost goes negative. With it off, a
  // summon that costs more than is left is refused, as in the test above.
  EXPECT_EQ(p->cost_cur, -MD_CSV::CSV_CONFIG_PAGE.BeadsAdd_Cost);
}

TEST_F(InGameScene, TheInventoryMakesItsOrbsThroughTheFieldManager) {
  Load(_GAME_MODE::Single, {12, 14}, {10});
  Unit_Guard* g = Account_MD::Player_inf.Inst_BeadsCurDeck(1);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->TableId(), 14);
  EXPECT_EQ(g->Level(), 1);
  EXPECT_EQ(Account_MD::Player_inf.Inst_BeadsCurDeck(3), nullptr) << "an empty deck slot";
}

// ---- the drag and the merge rules

TEST_F(InGameScene, DragMergeRules) {
  Load(_GAME_MODE::Single, {10, 11}, {10});
  struct Case {
    const char* what;
    _ORB_PROP_TYPE drag_elem;
    int drag_row, drag_level;
    _ORB_PROP_TYPE onto_elem;
    int onto_row, onto_level;
    int fail_on_drag, able_on_onto;  // skill answers
    bool playing;
    bool merge;
  };
  using E = _ORB_PROP_TYPE;
  // A refusal ends the matter; failing that, an allowance lets different elements merge; failing
  // that, element and level must be equal. The table row does not count here: rows 10 and 13, both
  // FIRE at level 2, merge to level 3.
  const Case cases[] = {
      {"same element and level, other table orb", E::FIRE, 10, 2, E::FIRE, 13, 2, 0, 0, true, true},
      {"same element, other level", E::FIRE, 10, 2, E::FIRE, 10, 3, 0, 0, true, false},
      {"other element, same level", E::WATER, 11, 1, E::FIRE, 10, 1, 0, 0, true, false},
      {"a skill allows other elements", E::WATER, 11, 1, E::FIRE, 10, 1, 0, 1, true, true},
      {"a refusal beats an allowance", E::FIRE, 10, 1, E::FIRE, 10, 1, 1, 1, true, false},
      {"a refusal blocks the base rule", E::FIRE, 10, 1, E::FIRE, 10, 1, 1, 0, true, false},
      {"a drop while paused", E::FIRE, 10, 1, E::FIRE, 10, 1, 0, 0, false, false},
  };
  Player(false)->fusion_Per_OtherChange = -1;  // always the normal outcome
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board(false)->Start_Play();
    stage_->play = c.playing;
    Unit_Guard* drag = Place(0, c.drag_row, c.drag_elem, c.drag_level);
    Unit_Guard* onto = Place(5, c.onto_row, c.onto_elem, c.onto_level);
    ASSERT_TRUE(drag && onto);
    // The refusal sits on the dragged orb and the allowance on the target, so the skills of both
    // orbs have to be asked.
    if (c.fail_on_drag) drag->playerTag->Add(Answer(1, 0), nullptr);
    if (c.able_on_onto) onto->playerTag->Add(Answer(0, 1), nullptr);
    Drag_GuardSlot* d = drag->drag_GuardSlot.Get();
    ASSERT_TRUE(d->DragStart());
    EXPECT_FALSE(drag->fire_enable) << "a dragged orb holds its fire";
    d->DragMove(QV_Vec2(40, 70));
    ASSERT_TRUE(d->Drop(onto->GetGameObject()));
    Area_SlotSet* b = Board(false);
    if (c.merge) {
      EXPECT_EQ(b->lt_SLOT[0].guard_cur.Get(), nullptr);
      // In a drag merge the orb that was dropped onto stays and gains a level; the dragged one is
      // used up.
      EXPECT_EQ(b->lt_SLOT[5].guard_cur.Get(), onto);
      EXPECT_EQ(onto->Level(), c.onto_level + 1);
    } else {
      EXPECT_EQ(b->lt_SLOT[0].guard_cur.Get(), drag);
      EXPECT_EQ(onto->Level(), c.onto_level);
      EXPECT_EQ(drag->GetTransform()->LocalPosition(), QV_Vec3::Zero()) << "snapped back";
      EXPECT_EQ(drag->fire_enable, c.playing) << "fires again only while the stage plays";
    }
  }
  stage_->play = true;
}

TEST_F(InGameScene, DropsOnNothingOrOnItsOwnSlotSnapBack) {
  Load(_GAME_MODE::Single, {10}, {10});
  Unit_Guard* a = Place(3, 10, _ORB_PROP_TYPE::FIRE, 1);
  Drag_GuardSlot* d = a->drag_GuardSlot.Get();
  // The cast gives both list entries one type; with a bare nullptr the loop's list could not be
  // deduced. Null is a drop outside everything, the second entry a drop on the orb itself.
  for (QV_GameObject* surface : {static_cast<QV_GameObject*>(nullptr), a->GetGameObject()}) {
    ASSERT_TRUE(d->DragStart());
    d->DragMove(QV_Vec2(10, 10));
    d->Drop(surface);
    EXPECT_EQ(Board(false)->lt_SLOT[3].guard_cur.Get(), a);
    EXPECT_EQ(a->GetTransform()->LocalPosition(), QV_Vec3::Zero());
    EXPECT_TRUE(a->fire_enable);
    EXPECT_EQ(a->Level(), 1);
  }
}

TEST_F(InGameScene, OtherOrbOutcomeKeepsTheSlotAndLosesNothingWithoutAReplacement) {
  // Deck: orbs of rows 10 and 11; the other outcome of a row-10 merge draws the row-11 orb.
  Load(_GAME_MODE::Single, {10, 11}, {10});
  PlayerStage* p = Player(false);
  Area_SlotSet* b = Board(false);
  Unit_Guard* src = Place(6, 10, _ORB_PROP_TYPE::FIRE, 2);
  Unit_Guard* tar = Place(9, 10, _ORB_PROP_TYPE::FIRE, 2);
  // Called directly, so the chance that picks this outcome plays no part. The new orb takes the
  // first argument's slot at level 2 + 1 = 3, and the second argument's slot is emptied.
  p->FusionGuard_Other(src, tar);
  Unit_Guard* made = b->lt_SLOT[6].guard_cur.Get();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->TableId(), 11);
  EXPECT_EQ(made->Level(), 3);
  EXPECT_EQ(b->lt_SLOT[9].guard_cur.Get(), nullptr);

  // A deck of one orb kind has nothing else to turn into: a normal merge instead.
  FillDeck(Account_MD::Player_inf, {10});
  b->Start_Play();
  src = Place(6, 10, _ORB_PROP_TYPE::FIRE, 2);
  tar = Place(9, 10, _ORB_PROP_TYPE::FIRE, 2);
  p->FusionGuard_Other(src, tar);
  // With no replacement to draw, the source orb itself stays in slot 6 and rises from 2 to 3,
  // while the target is used up as in a normal merge.
  EXPECT_EQ(b->lt_SLOT[6].guard_cur.Get(), src);
  EXPECT_EQ(src->Level(), 3);
  EXPECT_EQ(static_cast<int>(b->GuardAll().size()), 1);
}

TEST_F(InGameScene, TheAutomaticMergeNeedsTheSameTableOrbAndLevel) {
  Load(_GAME_MODE::Single, {10}, {10});
  Area_SlotSet* b = Board(false);
  struct Case { int row_a, level_a, row_b, level_b; bool merges; };
  // Stricter than the drag: each orb here is FIRE, and a drag merges FIRE orbs of equal level from
  // different rows, but the automatic merge keeps rows 10 and 11 apart.
  const Case cases[] = {{10, 1, 10, 1, true}, {10, 1, 11, 1, false}, {10, 1, 10, 2, false}};
  Player(false)->fusion_Per_OtherChange = -1;
  for (const Case& c : cases) {
    b->Start_Play();
    Place(0, c.row_a, _ORB_PROP_TYPE::FIRE, c.level_a);
    Place(1, c.row_b, _ORB_PROP_TYPE::FIRE, c.level_b);
    Player(false)->Repeat_LevelFusion();
    EXPECT_EQ(b->GuardAll().size(), c.merges ? 1u : 2u) << c.row_a << " " << c.row_b << " " << c.level_b;
  }
}

// ---- board geometry

TEST_F(InGameScene, SlotIndicesAndNeighbours) {
  Load(_GAME_MODE::Single, {10}, {10});
  Area_SlotSet* b = Board(false);
  std::vector<Unit_Guard*> at(16);
  for (int i = 0; i < 16; ++i) at[static_cast<size_t>(i)] = Place(i, 10, _ORB_PROP_TYPE::FIRE, 1);
  int x = -1, y = -1;
  // Sixteen slots in rows of four, with index = y * 4 + x: slot 5 gives x 1 and y 1.
  EXPECT_EQ(b->Find_Idx(at[5], x, y), 5);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  // The order is left, right, the row before, the row after: 4, 6, 1, 9. At a corner the sides off
  // the board are left out rather than wrapped, so slot 0 gives 1 and 4.
  EXPECT_EQ(b->GetNeighb_4Side(at[5]), (std::vector<Unit_Guard*>{at[4], at[6], at[1], at[9]}));
  EXPECT_EQ(b->GetNeighb_4Side(at[0]), (std::vector<Unit_Guard*>{at[1], at[4]}));
  EXPECT_EQ(b->GetNeighb_4Side(at[15]), (std::vector<Unit_Guard*>{at[14], at[11]}));
  b->Remove_Guard(6);
  EXPECT_EQ(b->GetNeighb_4Side(at[5]), (std::vector<Unit_Guard*>{at[4], at[1], at[9]}));
  // Each coordinate has to be checked by itself. As plain indices (4, 0) would be 4 and (-1, 2)
  // would be 7, and both of those slots hold orbs.
  EXPECT_EQ(b->Find_Guard(4, 0), nullptr);
  EXPECT_EQ(b->Find_Guard(-1, 2), nullptr);
  x = y = 7;
  // An orb that is no longer on the board gives -1 and leaves x and y as they were, here 7.
  EXPECT_EQ(b->Find_Idx(at[6], x, y), -1);
  EXPECT_EQ(x, 7);
  EXPECT_TRUE(b->GetNeighb_4Side(at[6]).empty());
}

// ---- target queries

TEST_F(InGameScene, TargetQueries) {
  Load(_GAME_MODE::Single, {10}, {10});
  Area_StageGround* gr = Ground(false);
  // Stopped so that regeneration adds no enemies, then emptied: the ground holds just the four
  // made below, joined in the order of e.
  stage_->Stop_Play();
  gr->InitReady();
  Unit_Enemy* tmpl = Global_MD::Find_PrefabEnemy("Unit_Enemy_Normal");
  ASSERT_NE(tmpl, nullptr);
  struct Stats { int hp; float speed; _ENEMY_UNIT_TYPE type; };
  // Ties are built in: e[1] and e[2] share the highest health, e[1] and e[3] the lowest
  // MOVE_SPEED. A lower value counts as a faster walk, so SPEED_FAST finds a 12 and SPEED_SLOW the
  // 30.
  const Stats stats[] = {{50, 20, _ENEMY_UNIT_TYPE::Normal},
                         {90, 12, _ENEMY_UNIT_TYPE::Normal},
                         {90, 30, _ENEMY_UNIT_TYPE::Elite},
                         {20, 12, _ENEMY_UNIT_TYPE::Normal}};
  std::vector<Unit_Enemy*> e;
  for (const Stats& s : stats) {
    Unit_Enemy* u = Global_MD::Regen_enemy(tmpl, gr);
    ASSERT_NE(u, nullptr);
    u->csv_inst.HP = s.hp;
    u->csv_inst.MOVE_SPEED = s.speed;
    u->csv_inst.type = s.type;
    e.push_back(u);
  }
  using T1 = _CSV_GUARD_TARGET_TYPE_1;
  using T2 = _CSV_GUARD_TARGET_TYPE_2;
  const Area_StageGround::Except none, first{e[0]}, elite{e[2]};
  struct Case { const char* what; Unit_Enemy* got; Unit_Enemy* want; };
  const Case cases[] = {
      {"first", gr->FindEnemy_Type2(static_cast<int>(T2::FIRST), nullptr), e[0]},
      {"first but one", gr->FindEnemy_Type2(static_cast<int>(T2::FIRST), &first), e[1]},
      {"last", gr->FindEnemy_Type2(static_cast<int>(T2::LAST), nullptr), e[3]},
      {"type 2 none", gr->FindEnemy_Type2(static_cast<int>(T2::None), nullptr), nullptr},
      {"type 2 out of range", gr->FindEnemy_Type2(9, nullptr), nullptr},
      {"highest health, first of a tie", gr->FindEnemy_Type1(static_cast<int>(T1::HP_HIGH), nullptr), e[1]},
      {"lowest health", gr->FindEnemy_Type1(static_cast<int>(T1::HP_LOW), nullptr), e[3]},
      {"fastest walk, first of a tie", gr->FindEnemy_Type1(static_cast<int>(T1::SPEED_FAST), nullptr), e[1]},
      {"slowest walk", gr->FindEnemy_Type1(static_cast<int>(T1::SPEED_SLOW), nullptr), e[2]},
      {"boss is the elite", gr->FindEnemy_Type1(static_cast<int>(T1::BOSS), nullptr), e[2]},
      {"type 1 none", gr->FindEnemy_Type1(static_cast<int>(T1::None), nullptr), nullptr},
      {"type 1 out of range", gr->FindEnemy_Type1(-2, nullptr), nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

  // Random picks never answer an excluded enemy; with all excluded there is none. A type search
  // that finds no candidate picks among all enemies, the excluded too.
  const Area_StageGround::Except all_but_3{e[0], e[1], e[2]}, all{e[0], e[1], e[2], e[3]};
  std::set<Unit_Enemy*> from_type;
  // If the four enemies are picked evenly, the chance that one of them never appears in sixty
  // draws is about 1 in 8 million.
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(gr->Find_Random(&all_but_3), e[3]);
    from_type.insert(gr->Find_Type(static_cast<int>(_ENEMY_UNIT_TYPE::Elite), &elite));
  }
  EXPECT_EQ(gr->Find_Random(&all), nullptr);
  EXPECT_EQ(from_type.size(), 4u);

  // Nearest first; equal distances keep the order the enemies joined in.
  const float xs[] = {30, -10, 10, 5};
  // Measured from the origin the distances are 30, 10, 10 and 5, so e[3] leads, e[1] and e[2] tie
  // and keep their order, and e[0] comes last.
  for (size_t i = 0; i < e.size(); ++i) e[i]->GetTransform()->SetPosition(QV_Vec3(xs[i], 0, 0));
  EXPECT_EQ(gr->Get_Enemy_DistSort(Global_MD::Get_ParEnemy()->Root()),
            (std::vector<Unit_Enemy*>{e[3], e[1], e[2], e[0]}));

  // Each enemy's world collider follows it, sized by its contact sphere.
  QV_GameObject* link = e[0]->inst_noLinkColl.Get();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->GetComponent<QV_LinkWorld_Coll>()->tr_link.Get(), e[0]->GetTransform());
  EXPECT_FLOAT_EQ(link->GetComponent<QV_SphereCollider>()->radius, tmpl->sph_coll->radius);

  e[1]->DestroyEnemy(false);
  EXPECT_EQ(e[1]->inst_noLinkColl.Get(), nullptr);
  EXPECT_EQ(gr->GetEnemyLiveAll(), (std::vector<Unit_Enemy*>{e[0], e[2], e[3]}));
  EXPECT_EQ(gr->lb_EnemyRemainCount->text, "X 3");
  gr->InitReady();
  EXPECT_EQ(gr->Find_FirstView(nullptr), nullptr);
  EXPECT_EQ(gr->FindEnemy_HP(true, nullptr), nullptr);
}

// ---- scenes that lack pieces

TEST_F(InGameScene, NoMapsNoTemplateAndNoRegenerationTimeNeitherCrashNorHang) {
  Load(_GAME_MODE::VS, {10}, {10});
  Area_StageGround* gr = Ground(false);
  // A row whose template the scene lacks, and a limited row with no regeneration time.
  CSV_ENEMY_OBJ missing;
  missing.Template = "Unit_Enemy_Nowhere";
  missing.REGEN_TIME = 1;
  CSV_ENEMY_OBJ instant;
  instant.Template = "Unit_Enemy_Normal";
  // A period of 0 would never move time forward in a loop that adds it up. The limit of 3 tells
  // the outcomes apart: the row is passed over, not run until its limit.
  instant.REGEN_TIME = 0;
  instant.REGEN_SPC_COUNT = 3;
  for (const CSV_ENEMY_OBJ* row : {&missing, &instant}) {
    auto* w = loop_->Scene().CreateObject("WaveInfo_Unit", gr->GetGameObject())->AddComponent<WaveInfo_Unit>();
    w->stageGround = gr;
    w->CSV_Load(*row);
    gr->lt_WaveInfo_Unit.emplace_back(w);
  }
  EXPECT_EQ(gr->lt_WaveInfo_Unit[gr->lt_WaveInfo_Unit.size() - 2]->prf_Enemy.Get(), nullptr);
  stage_->lt_StageBG_Inf.clear();
  stage_->InitLoad();
  stage_->Start_Play();
  EXPECT_EQ(MD_InGameStage::Get_MapName_Cur(), "");
  EXPECT_EQ(gr->pathUnit.Get(), nullptr);
  // Leaves 4.2 s after the banner: slimes come at 2 and 4 s of it, and the first bat at 5 s is not
  // due yet.
  Run(6.2);
  // After the 2 s start banner only the table's slimes (2 s) came; the two extra rows brought
  // nothing.
  EXPECT_EQ(gr->GetInstEnemyCount(), 2);
  EXPECT_EQ(gr->GetPathPos(0.5f), QV_Vec3::Zero());
}

}  // namespace
