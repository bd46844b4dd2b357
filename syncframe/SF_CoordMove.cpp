/*
 * Moves points in fixed-point arithmetic along a path, between two ticks, or over a set time. A
 * path is filled by Read or AddPoint, then Init stores the running distances that every later
 * placement searches. The tick mover shifts its target into its source at each new position and
 * interpolates by frame time, while the timed mover advances a fraction, lets its subclass apply
 * it and finishes with a call by name.
 */
#include "syncframe/SF_CoordMove.h"

#include <charconv>
#include <string_view>

#include "syncframe/QV_SFW_Global.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Decimal integer with optional sign and surrounding white space; 0 when empty, bad or beyond
// 32 bits (the table readers' rule).
int32_t TryParseInt(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  // from_chars takes a minus but no plus, so the plus is removed by hand. The second check keeps
  // +-5 from then reading as -5.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return 0;
  }
  if (s.empty()) return 0;
  int32_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number must use up the whole text: 12a reads as 0, not 12.
  if (ec != std::errc() || end != s.data() + s.size()) return 0;
  return v;
}

}  // namespace

// ---- SF_QV_PathUnit

void SF_QV_PathUnit::Read(const std::vector<std::string>& j) {
  lt_POINT.clear();
  for (const std::string& text : j) {
    const std::string_view t(text);
    const size_t comma = t.find(',');
    if (comma == std::string_view::npos) {
      // Such a file never loaded before; read the missing part as 0 rather than fail the load.
      QV_SFW_Global::LogMsg(true, "SF_QV_PathUnit.Read : no comma in [" + text + "]");
      AddPoint(TryParseInt(t), 0);
      continue;
    }
    std::string_view rest = t.substr(comma + 1);
    rest = rest.substr(0, rest.find(','));  // later parts are ignored
    AddPoint(TryParseInt(t.substr(0, comma)), TryParseInt(rest));
  }
}

void SF_QV_PathUnit::AddPoint(int32_t x, int32_t y) {
  _POINT p;
  p.coord2D.Set(x, y);
  lt_POINT.push_back(p);
}

void SF_QV_PathUnit::Init() {
  QV_SFWU_Float_ByInt total;
  for (size_t i = 0; i < lt_POINT.size(); ++i) {
    _POINT& p = lt_POINT[i];
    // Stored before this point's own segment is added. Segments of length 3 and 4 give the three
    // points 0, 3 and 7, so the last point holds the path length that Total_Dist returns.
    p.calc_pre_total_dist = total;
    if (i + 1 < lt_POINT.size()) {
      p.calc_self_dist = p.coord2D.Length_FB(lt_POINT[i + 1].coord2D);
      total.Add(p.calc_self_dist);
    } else {
      p.calc_self_dist.SetSrcVal(0);
    }
  }
}

QV_SFWU_Float_ByInt SF_QV_PathUnit::Total_Dist() const {
  if (lt_POINT.empty()) return QV_SFWU_Float_ByInt();
  return lt_POINT.back().calc_pre_total_dist;
}

void SF_QV_PathUnit::FirstPos(QV_SFWU_Coord2D& coord2D) const {
  if (!lt_POINT.empty()) coord2D.Set(lt_POINT.front().coord2D);
}

int32_t SF_QV_PathUnit::TransMove_Percent(QV_SFWU_Coord2D& coord2D, const QV_SFWU_FloatBase& per) const {
  return Point_Percent(per, coord2D);
}

int32_t SF_QV_PathUnit::Point_Percent(const QV_SFWU_FloatBase& per, QV_SFWU_Coord2D& coord2D) const {
  // A fraction of exactly 1 still returns 0, at the last point; it takes more than 1 to get the 1
  // that reports the end.
  return Point_Dist(Total_Dist() * per, coord2D);
}

int32_t SF_QV_PathUnit::Point_Dist(const QV_SFWU_FloatBase& d, QV_SFWU_Coord2D& coord2D) const {
  if (d.GetSrcVal() <= 0) {
    FirstPos(coord2D);
    return 0;
  }
  // Searches back for the last point that lies strictly before d. With running distances 0, 3 and
  // 7, d = 5 stops at the second point with f = (5 - 3) / 4, halfway along its segment; d = 7
  // stops there too with f = 1, and d = 8 reaches the last point and returns 1. Where neighbouring
  // points coincide, the later one is found first.
  for (size_t i = lt_POINT.size(); i-- > 0;) {
    const _POINT& p = lt_POINT[i];
    if (!(p.calc_pre_total_dist < d)) continue;
    if (i + 1 == lt_POINT.size()) {
      coord2D.Set(p.coord2D);
      return 1;
    }
    QV_SFWU_Float_ByInt f = d - p.calc_pre_total_dist;
    f.Div(p.calc_self_dist);  // a zero length leaves the difference undivided
    coord2D.Lerp(p.coord2D, lt_POINT[i + 1].coord2D, f);
    return 0;
  }
  return 0;  // empty path
}

// ---- SF_TickMove2D

void SF_TickMove2D::Set_Start(const QV_SFWU_Coord2D& start) {
  src.Set(start);
  tar.Set(start);
  cur_time = 0;
  lerp_time = QV_SFWU_Float_ByInt();
}

void SF_TickMove2D::Next_Pos(const QV_SFWU_Coord2D& next) {
  // Must come before tar is overwritten, or both ends would be the new position and the view would
  // not move between them.
  src.Set(tar);
  tar.Set(next);
  cur_time = 0;
}

void SF_TickMove2D::FrameMovePos(QV_SFWU_Coord2D* cur, int32_t ms) {
  cur_time = QV_SFWU_IntOps::Add32(cur_time, ms);
  lerp_time.CalcDiv(cur_time, QV_SFW_Global::ONE_TICK_MS);
  if (cur) cur->Lerp(src, tar, lerp_time);
}

void SF_TickMove2D::Save_Snap() {
  if (!snap) snap = std::make_unique<SF_TickMove2D>();
  snap->Copy_Snap(*this);
}

void SF_TickMove2D::RollBack_Snap() {
  if (!snap) {
    QV_SFW_Global::LogMsg(true, "SF_TickMove2D.RollBack_Snap : no snapshot");
    return;
  }
  Copy_Snap(*snap);
}

// Leaves snap itself out, so snapshots do not nest and a rollback keeps its snapshot for another
// rollback.
void SF_TickMove2D::Copy_Snap(const SF_TickMove2D& o) {
  src.Set(o.src);
  tar.Set(o.tar);
  lerp_time = o.lerp_time;
  cur_time = o.cur_time;
}

// ---- SF_CoordMoveBase, SF_CoordMove2D

void SF_CoordMoveBase::Start_Func(QV_Callable* obj, const std::string& func, int32_t time_after) {
  call_func.Set(obj, func);
  timer = time_after;
  time_cur = 0;
  play = true;
  time_per_cur.SetSrcVal(0);
}

void SF_CoordMoveBase::Update(int32_t ms) {
  if (!play) return;
  time_cur = QV_SFWU_IntOps::Add32(time_cur, ms);
  time_per_cur.CalcDiv(time_cur, timer);
  if (time_cur < timer) {
    OnUpdate();
    return;
  }
  time_per_cur.SetVal(1);
  // Cleared before the end call, because a Start_Func made from that call sets it again. Time past
  // the end is dropped: with a timer of 100, an update of 30 at 90 ends at 100, not 120.
  play = false;
  time_cur = timer;
  OnUpdate();
  // Last, on a copy: the end call may start the next move, which must not be cut short here.
  QV_SDF_CallFuncStr end;
  end.Copy(call_func);
  end.Call();
}

void SF_CoordMove2D::Set_Coord(const QV_SFWU_Coord2D& start, const QV_SFWU_Coord2D& target, QV_SFWU_Coord2D* _cur) {
  src.Set(start);
  tar.Set(target);
  // Only the pointer is kept, so the caller's point must outlive the move.
  cur = _cur;
}

void SF_CoordMove2D::OnUpdate() {
  if (cur) cur->Lerp(src, tar, time_per_cur);
}
