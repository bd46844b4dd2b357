/*
 * Turns the state of a stage into input records without changing the stage. Answer picks at most
 * one move per call and remembers when it moved, whether that was a merge, which pairs were tried
 * and where the upgrade search goes on; Play passes the result to a sink. The static checks keep
 * no state, so they can be asked on their own.
 */
#include "battle/SF_AutoPlayer.h"

#include "battle/SF_Area_SlotSet.h"
#include "battle/SF_Marbix_Records.h"
#include "battle/SF_PlayerStage.h"
#include "battle/SF_Unit_Guard.h"
#include "battle/SF_UserInput.h"
#include "data/CSV_Kestrow.h"

SF_AutoPlayer::Inputs SF_AutoPlayer::Answer(const SF_PlayerStage* self, int32_t tick) {
  Inputs out;
  // A move at tick 48 also shuts out tick 50, so the next chance for an upgrade is tick 100.
  if (!self || tick - last_move_tick_ < MOVE_GAP_TICKS) return out;
  const bool can_summon = Check_SummonAble(*self, max_orbs);
  // After a merge with a summon open, Try_Merge is not even called, so no pair is marked as tried.
  if (!(last_was_merge_ && can_summon) && Try_Merge(*self, tick, out)) {
    last_was_merge_ = true;
  } else if (can_summon) {
    out.push_back(std::make_unique<SF_UserInput_SummonOrb>());
    last_was_merge_ = false;
  } else if (const int32_t slot = tick % UPGRADE_EVERY_TICKS == 0 ? Find_UpgradeSlot(*self, upgrade_slot_) : -1;
             slot >= 0) {
    // At most one upgrade in five seconds: the cost in hand goes mostly to the board.
    out.push_back(std::make_unique<SF_UserInput_EqSlotUpgrade>(slot));
    upgrade_slot_ = (slot + 1) % 5;
    last_was_merge_ = false;
  }
  if (!out.empty()) last_move_tick_ = tick;
  return out;
}

bool SF_AutoPlayer::Play(const SF_PlayerStage* self, int32_t tick, const Sink& sink) {
  Inputs in = Answer(self, tick);
  for (auto& rec : in) sink(std::move(rec));
  return !in.empty();
}

bool SF_AutoPlayer::Try_Merge(const SF_PlayerStage& self, int32_t tick, Inputs& out) {
  const auto [dragged, target] = Find_MergePair(self, [&](int32_t d, int32_t t) {
    auto it = tried_.find({d, t});
    return it != tried_.end() && tick - it->second < MERGE_RETRY_TICKS;
  });
  if (!dragged) return false;
  // Marked when the records are made, not when the merge succeeds: a drop at tick 200 bars this
  // pair up to 299 and frees it at 300.
  tried_[{dragged->localID, target->localID}] = tick;
  out.push_back(std::make_unique<SF_UserInput_OrbDragStart>(dragged->localID));
  out.push_back(std::make_unique<SF_UserInput_OrbDragEnd>(dragged->localID, target->localID));
  return true;
}

std::pair<SF_Unit_Guard*, SF_Unit_Guard*> SF_AutoPlayer::Find_MergePair(
    const SF_PlayerStage& self, const std::function<bool(int32_t dragged, int32_t target)>& skip) {
  if (!self.slotSet) return {nullptr, nullptr};
  const std::vector<SF_Unit_Guard*> orbs = self.slotSet->Get_AllOrb(-1);
  for (size_t i = 0; i < orbs.size(); ++i)
    for (size_t j = i + 1; j < orbs.size(); ++j) {
      if (!orbs[i] || !orbs[j] || !orbs[i]->Check_EqOrb(orbs[j], true)) continue;
      if (skip && skip(orbs[j]->localID, orbs[i]->localID)) continue;
      return {orbs[j], orbs[i]};
    }
  return {nullptr, nullptr};
}

int32_t SF_AutoPlayer::Find_UpgradeSlot(const SF_PlayerStage& self, int32_t from) {
  if (!self.marbix_User_Game_Inf) return -1;
  const std::vector<Item_have_orb_tbl*>& deck = self.marbix_User_Game_Inf->inst_eq_have_orb;
  const int32_t n = static_cast<int32_t>(deck.size());
  for (int32_t k = 0; k < n; ++k) {
    // With from = 3 and five slots the order is 3, 4, 0, 1, 2, so upgrades go round the deck.
    const int32_t idx = (from + k) % n;
    const Item_have_orb_tbl* rec = deck[static_cast<size_t>(idx)];
    if (!rec) continue;
    // A slot without a table row for its next level is passed over.
    const CSV_orb_upgrade* row = CSV_Kestrow::Find_CSV_orb_upgrade(rec->game_upgrade + 1);
    if (row && self.Get_Cost() >= row->cost) return idx;
  }
  return -1;
}

bool SF_AutoPlayer::Check_SummonAble(const SF_PlayerStage& self, int32_t max_orbs) {
  if (!self.slotSet || self.Get_Cost() < self.Cur_NeedCost()) return false;
  const size_t orbs = self.slotSet->Get_AllOrb(-1).size();
  // A negative max_orbs counts as 0; cast straight to size_t it would become a huge limit.
  return orbs < static_cast<size_t>(max_orbs < 0 ? 0 : max_orbs) && orbs < self.slotSet->lt_SLOT.size();
}
