#pragma once
// The automatic player of one participant: looks at its own player stage once a tick and answers
// the input records a player would send. Every five ticks at most it makes one move, in this
// order: a merge of two equal orbs (never twice in a row while a summon is possible: a skill may
// refuse a merge, and the board must still grow), a summon while a seat is free and fewer than
// max_orbs orbs stand on the board, or, every fifth second, the upgrade of a deck slot the cost
// in hand pays. It reads the board and the tables only, never the battle's random source, so
// watching the battle changes nothing in it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "syncframe/QV_SF_TickData.h"

class SF_PlayerStage;
class SF_Unit_Guard;

class SF_AutoPlayer {
 public:
  using Inputs = std::vector<std::unique_ptr<QV_SF_UserIOBaseData>>;
  using Sink = std::function<void(std::unique_ptr<QV_SF_UserIOBaseData>)>;

  static constexpr int32_t SEAT_COUNT = 16;          // the 4 x 4 board
  static constexpr int32_t MOVE_GAP_TICKS = 5;       // ticks between two moves at least
  static constexpr int32_t MERGE_RETRY_TICKS = 100;  // a dropped pair is tried again after 10 s
  static constexpr int32_t UPGRADE_EVERY_TICKS = 50;

  int32_t max_orbs = SEAT_COUNT;  // summons while fewer orbs stand on the board

  SF_AutoPlayer() = default;
  explicit SF_AutoPlayer(int32_t max_orbs_) : max_orbs(max_orbs_) {}

  // The records to send at tick `tick` for the stage `self` (none when self is null): nothing,
  // a summon, an upgrade, or a merge as a touch makes it, drag start then the drop on the target.
  Inputs Answer(const SF_PlayerStage* self, int32_t tick);
  // The same records handed to `sink` in order; true when a move was made.
  bool Play(const SF_PlayerStage* self, int32_t tick, const Sink& sink);

  // The first two orbs of the board in seat order with one element and fusion level, as
  // (dragged, target): the orb on the later seat goes onto the earlier one. `skip` leaves out
  // pairs by their local ids. Nulls when there is none.
  static std::pair<SF_Unit_Guard*, SF_Unit_Guard*> Find_MergePair(
      const SF_PlayerStage& self, const std::function<bool(int32_t dragged, int32_t target)>& skip = nullptr);
  // The first deck position from `from` on, cycling, whose next upgrade the cost in hand pays;
  // -1 when none.
  static int32_t Find_UpgradeSlot(const SF_PlayerStage& self, int32_t from);
  // The cost in hand pays the next summon, and fewer than max_orbs orbs stand on the board.
  static bool Check_SummonAble(const SF_PlayerStage& self, int32_t max_orbs);

 private:
  bool Try_Merge(const SF_PlayerStage& self, int32_t tick, Inputs& out);

  std::map<std::pair<int32_t, int32_t>, int32_t> tried_;  // (dragged, target) local ids -> tick of the drop
  bool last_was_merge_ = false;
  int32_t last_move_tick_ = -1000;
  int32_t upgrade_slot_ = 0;
};
