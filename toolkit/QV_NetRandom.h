#pragma once
// Reproducible random numbers shared by numbered groups: after SetSeed each group draws its own
// block from the one seeded generator and hands the numbers out in order, so two peers that seed
// alike and fill their groups in the same order see the same numbers per group.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>

#include "engine/QV_Component.h"

class QV_NetRandom : public QV_Component {
 public:
  class _RAMDOM_GROUP {
   public:
    QV_NetRandom* par = nullptr;
    int id = 0;
    std::deque<int32_t> q_random;
    int id_cur = 0;

    void InitAdd_Random();
    void Add_Random();
    // The oldest drawn number (a block is drawn first when none is left); 0 with an error line
    // while the source has no seed.
    int32_t Next_Random();
    int Next_ID() { return id_cur++; }

   private:
    void Draw(int count);
  };

  int first_Count = 20000;
  int add_Count = 1000;
  // Non-negative 32-bit numbers; none until SetSeed.
  std::shared_ptr<std::mt19937> random;
  std::map<int, _RAMDOM_GROUP> dic_RAMDOM_GROUP;

  QV_NetRandom() = default;
  // A copy gets its own groups bound to itself (no generator is shared between copies).
  QV_NetRandom(const QV_NetRandom& o);
  QV_CLONE(QV_NetRandom)

  void SetSeed(int seed);
  // An id of 0 or less becomes the number of groups, or the next id above it that no group
  // holds yet; a group under a given id is made anew. Returns the id.
  int SetGroup(int _id);
  _RAMDOM_GROUP* GetGroup(int id);
};

// Kept beside the random source; it has no behaviour.
class QV_NetP2PSys : public QV_Component {
 public:
  QV_CLONE(QV_NetP2PSys)
};
