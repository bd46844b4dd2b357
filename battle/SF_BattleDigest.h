#pragma once
// Small helpers that battle classes use to add their snapshot state to a state digest: fixed-point
// values by their source, points, references to pooled objects by class and local id, timer lists.
#include <cstdint>

#include "syncframe/QV_Digest.h"
#include "syncframe/QV_SC_BaseObj.h"
#include "syncframe/QV_SFWU_Coord2D.h"
#include "syncframe/QV_SFWU_FloatBase.h"
#include "syncframe/QV_SFWU_TimerFunc.h"

namespace SF_BattleDigest {

inline void Float(QV_Digest& d, const QV_SFWU_FloatBase& f) { d.I64(f.GetSrcVal()); }

inline void Coord(QV_Digest& d, const QV_SFWU_Coord2D& c) {
  Float(d, c.x);
  Float(d, c.y);
}

// A pooled object by its identity within the instance; -1 for none.
inline void Ref(QV_Digest& d, QV_SC_BaseObj* o) {
  if (!o) {
    d.I32(-1);
    return;
  }
  d.I32(o->OnClassID());
  d.I32(o->localID);
}

inline void Timer(QV_Digest& d, const QV_SFWU_TimerFunc& t) {
  d.Bool(t.play);
  d.U64(t.dic_TimerFunc_Inf.Count());
  for (const auto& [name, p] : t.dic_TimerFunc_Inf) {
    d.Str(name);
    if (!p.get()) continue;
    d.Bool(p->repeat);
    Float(d, p->time_set);
    Float(d, p->time_cur);
  }
}

}  // namespace SF_BattleDigest
