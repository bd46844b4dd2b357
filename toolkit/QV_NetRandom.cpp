/*
 * Keeps one queue of numbers per group, all filled from a single seeded generator reached through
 * the group's pointer to its owner. SetSeed has to come before the first draw, and the order in
 * which groups draw their blocks decides which numbers each one receives. A block is drawn on
 * request or when Next_Random finds its queue empty.
 */
#include "toolkit/QV_NetRandom.h"

#include "engine/QV_Log.h"

QV_NetRandom::QV_NetRandom(const QV_NetRandom& o)
    : QV_Component(o), first_Count(o.first_Count), add_Count(o.add_Count) {
  // Copies the generator's state, so both objects continue with the same sequence but advance
  // independently.
  if (o.random) random = std::make_shared<std::mt19937>(*o.random);
  for (const auto& [k, g] : o.dic_RAMDOM_GROUP) {
    _RAMDOM_GROUP c = g;
    // Without this the copied group would go on drawing from the source object's generator.
    c.par = this;
    dic_RAMDOM_GROUP.emplace(k, std::move(c));
  }
}

void QV_NetRandom::SetSeed(int seed) { random = std::make_shared<std::mt19937>(static_cast<uint32_t>(seed)); }

int QV_NetRandom::SetGroup(int _id) {
  // With groups 1 and 2 present the size is 2, which is taken, so the new group becomes 3.
  if (_id <= 0) {
    // An automatic number never replaces a group a caller numbered.
    _id = static_cast<int>(dic_RAMDOM_GROUP.size());
    while (dic_RAMDOM_GROUP.count(_id)) ++_id;
  }
  _RAMDOM_GROUP g;
  g.par = this;
  g.id = _id;
  dic_RAMDOM_GROUP[_id] = std::move(g);
  return _id;
}

QV_NetRandom::_RAMDOM_GROUP* QV_NetRandom::GetGroup(int id) {
  auto it = dic_RAMDOM_GROUP.find(id);
  return it == dic_RAMDOM_GROUP.end() ? nullptr : &it->second;
}

void QV_NetRandom::_RAMDOM_GROUP::Draw(int count) {
  if (!par || !par->random) {
    QV_Log::Error("Error! : QV_NetRandom : no seed before drawing : group " + std::to_string(id));
    return;
  }
  // 31 bits: the non-negative range of a signed 32-bit number.
  for (int i = 0; i < count; ++i) q_random.push_back(static_cast<int32_t>((*par->random)() >> 1));
}

void QV_NetRandom::_RAMDOM_GROUP::InitAdd_Random() { Draw(par ? par->first_Count : 0); }
void QV_NetRandom::_RAMDOM_GROUP::Add_Random() { Draw(par ? par->add_Count : 0); }

int32_t QV_NetRandom::_RAMDOM_GROUP::Next_Random() {
  if (q_random.empty()) Add_Random();
  if (q_random.empty()) return 0;
  const int32_t v = q_random.front();
  q_random.pop_front();
  return v;
}
