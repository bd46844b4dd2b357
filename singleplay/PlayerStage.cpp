/*
 * Keeps one side's summon cost, lives and merges. Start_Play refills cost and lives from costStart
 * and Life and starts the automatic timers, so costStart must be filled before it, as CSV_Load
 * does. The button and the summon timer both end in Click_Add_Guard, which makes its checks before
 * it places an orb and pays. The price label depends on the number of summons and the other label
 * on cost_cur, so a change to either is followed by Update_Cost.
 */
#include "singleplay/PlayerStage.h"

#include <string>

#include "data/MD_CSV.h"
#include "data/client/Account_MD.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Random.h"
#include "singleplay/Area_SlotSet.h"
#include "singleplay/Area_StageGround.h"
#include "singleplay/MD_InGameStage.h"
#include "singleplay/SkillEvents.h"
#include "singleplay/Unit_Guard.h"
#include "toolkit/QV_Engine.h"
#include "ui/QV_BattleWidgets.h"

const QV_CallTable& PlayerStage::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("Repeat_CmdGuard", &PlayerStage::Repeat_CmdGuard)
                                    .Method("Repeat_LevelFusion", &PlayerStage::Repeat_LevelFusion)
                                    .Method("Click_Add_Random_Guard_UI", &PlayerStage::Click_Add_Random_Guard_UI);
  return t;
}

void PlayerStage::CSV_Load() { costStart = MD_CSV::CSV_CONFIG_PAGE.Start_Have_Cost; }

void PlayerStage::Start_Play() {
  Clear_Json();
  CancelInvoke();
  // The total starts level with the purse, but only Add_Cost raises it later and payments do not
  // lower it.
  cur_TotalHave_Cost = cost_cur = costStart;
  life_cur = Life;
  cur_sommon_beads_count = 0;
  if (Area_SlotSet* b = slotSet.Get()) b->Start_Play();
  Update_Cost();
  Update_Life();
  Start_Dummy();
}

void PlayerStage::Start_Dummy() {
  if (!dummy_play.play) return;
  // A timer of no length would repeat without end in one frame: such a timer stays off.
  if (dummy_play.Click_Cmd_Timer > 0)
    InvokeRepeating("Repeat_CmdGuard", dummy_play.Click_Cmd_Timer, dummy_play.Click_Cmd_Timer);
  if (dummy_play.LevelFusion_Timer > 0)
    InvokeRepeating("Repeat_LevelFusion", dummy_play.LevelFusion_Timer, dummy_play.LevelFusion_Timer);
}

void PlayerStage::Stop_Play() {
  CancelInvoke();
  if (Area_SlotSet* b = slotSet.Get()) b->Stop_Play();
}

// Start_Dummy adds timers without cancelling old ones, so this relies on Stop_Play having cleared
// them.
void PlayerStage::Resume_Play() {
  Start_Dummy();
  if (Area_SlotSet* b = slotSet.Get()) b->Resume_Play();
}

// The price rises by one step per summon: with BeadsAdd_Cost 10 the first costs 10, the second 20,
// the third 30. Merging orbs does not bring it down; Start_Play does.
int PlayerStage::Cur_NeedCost() const { return MD_CSV::CSV_CONFIG_PAGE.BeadsAdd_Cost * (cur_sommon_beads_count + 1); }

// Cost and count change only after Add_Guard has returned an orb, so every false return leaves
// both untouched.
bool PlayerStage::Click_Add_Guard(Unit_Guard* tmpl, const _BEADS_HAVE_INF* have) {
  (void)tmpl;
  // No orb record, no orb: the summon is skipped and nothing is paid.
  if (!have) return false;
  // Taken before the count goes up, so the summon is charged the price the label was showing.
  const int price = Cur_NeedCost();
  // The test deck skips only the check against cost_cur; the price is still subtracted, so the
  // cost can go below 0.
  const bool test_deck = Account_MD::g && Account_MD::g->use_TEST_deck;
  if (!test_deck && cost_cur < price) return false;
  Area_SlotSet* b = slotSet.Get();
  if (!b) return false;
  const int slot = b->Check_EmptySlot();
  if (slot < 0) return false;
  Unit_Guard* g = b->Add_Guard(stageGround.Get(), slot, nullptr, this, *have);
  if (!g) return false;
  g->SkillEvent(QV_EvtNum(_BEADS_EVENT::BEADS_CREATE));
  cost_cur -= price;
  ++cur_sommon_beads_count;
  Update_Cost();
  return true;
}

// Returns null without an inventory. Ordinary draws pass -1; a merge passes the table id of the
// orb it wants to avoid.
_BEADS_HAVE_INF* PlayerStage::DeckRandom(int32_t except_csv_id) {
  return playerInf ? playerInf->GetCSVBeadsRandom(except_csv_id) : nullptr;
}

void PlayerStage::Click_Add_Random_Guard_UI() {
  _BEADS_HAVE_INF* have = DeckRandom(-1);
  _BEADS_HAVE_INF test;
  // With a positive TEST_csv_Beads_ID this local record replaces the deck draw. If its table
  // object cannot be made, the pointer becomes null and Click_Add_Guard skips the summon.
  if (TEST_csv_Beads_ID > 0) {
    test.CSV_BEAD_ID = TEST_csv_Beads_ID;
    test.obj_random_val = TEST_obj_random;
    have = test.Inst_CSV_BEADS_OBJ(nullptr, TEST_obj_random) ? &test : nullptr;
  }
  if (Click_Add_Guard(nullptr, have))
    if (QV_Tween* tw = tw_Sommon.Get()) {
      tw->ResetToBeginning();
      tw->PlayForward();
    }
}

// The same rule as in Repeat_LevelFusion, where the comparison is turned round. A roll equal to
// the chance counts as a change: with 30, a roll of 30 changes the orb and 31 does not.
bool PlayerStage::Fusion_Per_Other() { return fusion_Per_OtherChange >= QV_Random::Range(0, 100); }

void PlayerStage::FusionGuard_Normal(Unit_Guard* src, Unit_Guard* tar) {
  if (src) {
    src->LevelUp();
    src->SetSeat_Cur();
  }
  if (tar) tar->RemoveGuard();
}

void PlayerStage::FusionGuard_Other(Unit_Guard* src, Unit_Guard* tar) {
  if (!src || !tar) return;
  // Looked up before anything is removed: without another orb the merge stays a normal one.
  _BEADS_HAVE_INF* have = DeckRandom(src->TableId());
  Area_SlotSet* b = src->slotSet.Get();
  if (!have || !b) {
    FusionGuard_Normal(src, tar);
    return;
  }
  // The record is copied, and slot, level and ground are read, before RemoveGuard; src is not used
  // after that.
  const _BEADS_HAVE_INF record = *have;
  const int slot = src->drag_GuardSlot ? src->drag_GuardSlot->slot_idx : src->GetSlotIdx();
  const int level = src->Level();
  Area_StageGround* ground = src->stageGround.Get();
  // Removed before Add_Guard because the new orb goes into the same slot.
  src->RemoveGuard();
  if (Unit_Guard* g = b->Add_Guard(ground, slot, nullptr, this, record)) {
    // The new orb first takes src's level and then rises by the usual step, so a merge at level 3
    // gives level 4.
    g->have_inf.InGameFusionLevel = level;
    g->LevelUp();
    g->SetSeat_Cur();
  }
  tar->RemoveGuard();
}

// A cost exactly equal to cost_Fusion is enough, and a refusal takes nothing. The automatic merges
// do not go through here and so are not charged.
bool PlayerStage::TryCostPay_Fusion() {
  if (cost_cur < cost_Fusion) return false;
  cost_cur -= cost_Fusion;
  Update_Cost();
  return true;
}

void PlayerStage::Add_Cost(int cost) {
  cost_cur += cost;
  cur_TotalHave_Cost += cost;
  Update_Cost();
}

void PlayerStage::Update_Cost() {
  if (QV_Widget_Label* lb = lb_PlayerCost.Get()) lb->text = std::to_string(Cur_NeedCost());
  if (QV_Widget_Label* lb = lb_TotalHave_Cost.Get()) lb->text = std::to_string(cost_cur);
}

void PlayerStage::Update_Life() {
  if (QV_Transform* t = tr_LifeGroup.Get()) QV_Engine::Active_Child(t, life_cur);
}

void PlayerStage::OnDamage(Unit_Enemy* enemy) {
  (void)enemy;
  if (life_cur > 0) --life_cur;  // a late arrival after the last life takes nothing
  Update_Life();
  MD_InGameStage::Sound_Damage_Player();
}

void PlayerStage::DragAble_Guard(bool b) {
  for (Drag_GuardSlot* d : GetGameObject()->GetComponentsInChildren<Drag_GuardSlot>(true)) d->SetEnabled(b);
}

void PlayerStage::Hide_UserInf() {
  if (UIUserProfileInf* p = uIUserProfileInf.Get()) p->Hide();
}

void PlayerStage::Repeat_CmdGuard() { Click_Add_Guard(nullptr, DeckRandom(-1)); }

// Picks an orb, then a partner it can merge with. If either is lacking, this tick does nothing and
// the timer tries again later.
void PlayerStage::Repeat_LevelFusion() {
  Area_SlotSet* b = slotSet.Get();
  Unit_Guard* able = b ? b->Find_Random() : nullptr;
  if (!able) return;
  Unit_Guard* tar = b->Find_LevelUpAble(able);
  if (!tar) return;
  const int r = QV_Random::Range(0, 100);
  if (fusion_Per_OtherChange < r)
    FusionGuard_Normal(able, tar);
  else
    FusionGuard_Other(able, tar);
}
