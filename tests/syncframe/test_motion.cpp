// Paths placed by fraction and distance, the tick mover the views interpolate with, and the
// timed coordinate mover.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/QV_Log.h"
#include "syncframe/SF_CoordMove.h"
#include "test_support.h"

namespace {

using Num = QV_SFWU_Float_ByInt;

// Takes the raw count of thousandths, so Src(250) is 0.25. The integer constructor of
// QV_SFWU_Coord2D takes whole units instead: a coordinate of 4 reads back as raw 4000.
Num Src(int64_t v) {
  Num n;
  n.SetSrcVal(v);
  return n;
}

std::pair<int64_t, int64_t> Xy(const QV_SFWU_Coord2D& c) { return {c.x.GetSrcVal(), c.y.GetSrcVal()}; }

// Init comes after the last point, because the leg lengths and running totals that the tests read
// depend on the complete list.
SF_QV_PathUnit MakePath(const std::vector<std::pair<int32_t, int32_t>>& pts) {
  SF_QV_PathUnit p;
  for (auto [x, y] : pts) p.AddPoint(x, y);
  p.Init();
  return p;
}

// The L-shaped path: one straight leg of 300 and one of 400.
SF_QV_PathUnit LPath() { return MakePath({{0, 0}, {300, 0}, {300, 400}}); }

// Receives the mover's end call. Start_Func is given a method name as text, so a handler can be
// reached only if CallTable lists it under that same name.
class Owner : public QV_Callable {
 public:
  QV_CALL_TABLE()
  std::vector<std::string> calls;
  // Optional hook that runs inside the end call, which lets a test act on the mover while its
  // Update is still in progress.
  std::function<void()> on_arrive;
  void OnArrive() {
    calls.push_back("OnArrive");
    if (on_arrive) on_arrive();
  }
  void OnArrive2() { calls.push_back("OnArrive2"); }
};

// Built once, on first use, and chained to the base class's table so that inherited entries stay
// reachable.
const QV_CallTable& Owner::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Callable::CallTable())
                                    .Method<Owner>("OnArrive", &Owner::OnArrive)
                                    .Method<Owner>("OnArrive2", &Owner::OnArrive2);
  return t;
}

}  // namespace

// Lengths come from a root with a fixed number of steps, so the expected values are its
// approximations: the leg of 300 measures 300.651 and the leg of 400 measures 404.809. Placement
// divides by these same figures, so a more exact root would shift positions as well as totals.
TEST(MotionPath, SegmentLengthsAndTotalsByTheTenStepRoot) {
  const SF_QV_PathUnit p = LPath();
  ASSERT_EQ(p.lt_POINT.size(), 3u);
  // Each point stores the length of the leg that starts at it, hence 0 for the last one, and the
  // distance covered before it. The last running total is therefore the whole path: 300651 +
  // 404809 = 705460.
  const int64_t self[] = {300651, 404809, 0};
  const int64_t pre[] = {0, 300651, 705460};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(p.lt_POINT[i].calc_self_dist.GetSrcVal(), self[i]) << i;
    EXPECT_EQ(p.lt_POINT[i].calc_pre_total_dist.GetSrcVal(), pre[i]) << i;
  }

  struct Case {
    std::vector<std::pair<int32_t, int32_t>> pts;
    int64_t total;
  } cases[] = {
      {{{0, 0}, {300, 0}, {300, 400}}, 705460},
      {{{0, 0}, {3, 4}}, 5000},
      {{{0, 0}, {10, 10}}, 14142},
      {{{0, 0}, {1000, 0}}, 1296191},  // long legs: the root has not converged
      {{{0, 0}, {0, 0}, {3, 4}}, 5000},  // a repeated point adds nothing
      {{{7, 7}}, 0},
      {{}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MakePath(c.pts).Total_Dist().GetSrcVal(), c.total) << c.pts.size();
}

TEST(MotionPath, PlaceByFractionOfTheLength) {
  const SF_QV_PathUnit p = LPath();
  struct Case {
    int64_t per;
    int64_t x, y;
    int32_t result;
  } cases[] = {
      {0, 0, 0, 0},
      {-500, 0, 0, 0},
      {1, 600, 0, 0},
      {250, 175800, 0, 0},      // 176.365 / 300.651 -> 0.586 of the first leg
      {500, 300000, 51200, 0},  // 52.079 into the second leg -> 0.128 of it
      {750, 300000, 225600, 0},
      {999, 300000, 399200, 0},
      {1000, 300000, 400000, 0},  // exactly the total: interpolated onto the last point
      {1001, 300000, 400000, 1},
      {2000, 300000, 400000, 1},
  };
  for (const Case& c : cases) {
    // Starts off the path, so a call that reported success without writing the point would fail
    // the comparison.
    QV_SFWU_Coord2D pos(-9, -9);
    EXPECT_EQ(p.TransMove_Percent(pos, Src(c.per)), c.result) << c.per;
    EXPECT_EQ(Xy(pos), std::make_pair(c.x, c.y)) << c.per;
  }
}

// Distances are measured on the approximated lengths, not the true ones: the first corner lies at
// 300.651, and 341.132 is 40.481 past it, a tenth of 404.809, which gives y = 40.
TEST(MotionPath, PlaceByDistance) {
  const SF_QV_PathUnit p = LPath();
  struct Case {
    int64_t d;
    int64_t x, y;
    int32_t result;
  } cases[] = {
      {1, 0, 0, 0},
      {300651, 300000, 0, 0},      // end of the first leg
      {300652, 300000, 0, 0},      // just past it: start of the second leg
      {341132, 300000, 40000, 0},  // a tenth into the second leg
      {705460, 300000, 400000, 0},
      {705461, 300000, 400000, 1},
  };
  for (const Case& c : cases) {
    QV_SFWU_Coord2D pos(-9, -9);
    EXPECT_EQ(p.Point_Dist(Src(c.d), pos), c.result) << c.d;
    EXPECT_EQ(Xy(pos), std::make_pair(c.x, c.y)) << c.d;
  }

  // A single point is both ends: any positive distance lies beyond it.
  const SF_QV_PathUnit one = MakePath({{5, 6}});
  QV_SFWU_Coord2D pos(0, 0);
  EXPECT_EQ(one.Point_Dist(Src(1), pos), 1);
  EXPECT_EQ(Xy(pos), std::make_pair(int64_t{5000}, int64_t{6000}));
}

// With no points both placements return 0, the same result as a normal placement, so a caller
// cannot recognise an empty path by the result; the untouched point is the only sign.
TEST(MotionPath, EmptyPathLeavesThePointAlone) {
  const SF_QV_PathUnit p;
  QV_SFWU_Coord2D pos(4, 5);
  EXPECT_EQ(p.TransMove_Percent(pos, Src(500)), 0);
  EXPECT_EQ(p.Point_Dist(Src(5000), pos), 0);
  p.FirstPos(pos);
  EXPECT_EQ(Xy(pos), std::make_pair(int64_t{4000}, int64_t{5000}));
  EXPECT_TRUE(p.Total_Dist().IsZero());
}

TEST(MotionPath, TotalIsACopyThatCannotAlterThePath) {
  const SF_QV_PathUnit p = LPath();
  Num t = p.Total_Dist();
  t.SetSrcVal(1);
  EXPECT_EQ(p.Total_Dist().GetSrcVal(), 705460);
}

// A bad entry still yields a point, which keeps the list's length and indexes in step with the
// input. Any coordinate that is not a whole number in range becomes 0 while its partner is kept, a
// missing second one is 0, and a third is ignored.
TEST(MotionPath, ReadParsesPointTexts) {
  qv_test::EnsureGlobal();
  QV_LogCapture cap;
  SF_QV_PathUnit p;
  p.AddPoint(1, 1);  // replaced by Read
  p.Read({"0,0", " 300 , 400 ", "-5,+7", "abc,5", "1.5,2", "99999999999,1", "8,9,10", ",", "7"});
  const std::vector<std::pair<int64_t, int64_t>> want = {
      {0, 0}, {300000, 400000}, {-5000, 7000}, {0, 5000}, {0, 2000}, {0, 1000}, {8000, 9000}, {0, 0}, {7000, 0},
  };
  ASSERT_EQ(p.lt_POINT.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(Xy(p.lt_POINT[i].coord2D), want[i]) << i;
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "[7]"));

  // A second Read must drop the nine points of the first; if it appended, the total would not
  // match the L-shaped path.
  p.Read({"0,0", "300,0", "300,400"});
  p.Init();
  EXPECT_EQ(p.Total_Dist().GetSrcVal(), 705460);
}

// Frame times add up, and the fraction is their sum over a 100 ms tick: 30 + 20 gives 0.5, so x =
// 10 * 0.5 = 5. It is not capped at 1, so 150 ms gives 1.5 and x = 15.
TEST(MotionTickMove, InterpolatesAndExtrapolatesWithinATick) {
  struct Case {
    std::vector<int32_t> frames;
    int64_t lerp;
    int64_t x, y;
  } cases[] = {
      {{0}, 0, 0, 0},
      {{50}, 500, 5000, 10000},
      {{30, 20}, 500, 5000, 10000},
      {{100}, 1000, 10000, 20000},
      {{150}, 1500, 15000, 30000},  // a late frame runs past the tick position
      {{33}, 330, 3300, 6600},
  };
  for (const Case& c : cases) {
    SF_TickMove2D m;
    m.Set_Start(QV_SFWU_Coord2D(0, 0));
    m.Next_Pos(QV_SFWU_Coord2D(10, 20));
    QV_SFWU_Coord2D cur(-1, -1);
    for (int32_t ms : c.frames) m.FrameMovePos(&cur, ms);
    EXPECT_EQ(m.lerp_time.GetSrcVal(), c.lerp) << c.lerp;
    EXPECT_EQ(Xy(cur), std::make_pair(c.x, c.y)) << c.lerp;
  }
}

TEST(MotionTickMove, StartAndNextPosition) {
  SF_TickMove2D m;
  m.Set_Start(QV_SFWU_Coord2D(2, 3));
  EXPECT_EQ(Xy(m.src), Xy(m.tar));
  // Without an output point the time and the fraction still advance.
  m.FrameMovePos(nullptr, 70);
  EXPECT_EQ(m.cur_time, 70);
  // The old target becomes the new source, so motion continues from where the last tick was
  // heading.
  m.Next_Pos(QV_SFWU_Coord2D(4, 3));
  EXPECT_EQ(Xy(m.src), std::make_pair(int64_t{2000}, int64_t{3000}));
  EXPECT_EQ(Xy(m.tar), std::make_pair(int64_t{4000}, int64_t{3000}));
  EXPECT_EQ(m.cur_time, 0);
  EXPECT_EQ(m.lerp_time.GetSrcVal(), 700);  // only the next frame recomputes it
  m.Set_Start(QV_SFWU_Coord2D(0, 0));
  EXPECT_EQ(m.cur_time, 0);
  EXPECT_TRUE(m.lerp_time.IsZero());
}

// Rolling back twice from one save shows that the snapshot survives use: if the restore shared its
// coordinates with the mover, the changes of the first round would spoil the second.
TEST(MotionTickMove, SnapshotRestoresAndSharesNothing) {
  qv_test::EnsureGlobal();
  SF_TickMove2D m;
  m.Set_Start(QV_SFWU_Coord2D(0, 0));
  m.Next_Pos(QV_SFWU_Coord2D(10, 0));
  m.FrameMovePos(nullptr, 40);
  m.Save_Snap();
  for (int round = 0; round < 2; ++round) {
    m.Next_Pos(QV_SFWU_Coord2D(20, 5));
    m.FrameMovePos(nullptr, 90);
    m.RollBack_Snap();
    EXPECT_EQ(Xy(m.src), std::make_pair(int64_t{0}, int64_t{0})) << round;
    EXPECT_EQ(Xy(m.tar), std::make_pair(int64_t{10000}, int64_t{0})) << round;
    EXPECT_EQ(m.cur_time, 40) << round;
    EXPECT_EQ(m.lerp_time.GetSrcVal(), 400) << round;
  }

  QV_LogCapture cap;
  // With nothing saved, a rollback keeps the current state and logs an error.
  SF_TickMove2D fresh;
  fresh.Set_Start(QV_SFWU_Coord2D(1, 1));
  fresh.RollBack_Snap();
  EXPECT_EQ(Xy(fresh.tar), std::make_pair(int64_t{1000}, int64_t{1000}));
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "RollBack_Snap"));
}

// Position is start plus the covered share of the way: 100 of 400 ms is 0.25, giving x = 25 and y
// = -12.5. Once the duration is reached play goes false, and further updates neither move the
// point nor repeat the end call.
TEST(MotionCoordMove, MovesOverItsDurationAndEndsOnce) {
  qv_test::EnsureGlobal();
  struct Case {
    std::vector<int32_t> updates;
    int64_t x, y;
    bool play;
    int32_t time_cur;
    size_t calls;
  } cases[] = {
      {{100}, 25000, -12500, true, 100, 0},
      {{100, 300}, 100000, -50000, false, 400, 1},
      {{500}, 100000, -50000, false, 400, 1},  // overshoot is cut to the duration
      {{100, 300, 100, 100}, 100000, -50000, false, 400, 1},
  };
  for (const Case& c : cases) {
    Owner o;
    SF_CoordMove2D mv;
    QV_SFWU_Coord2D cur(0, 0);
    mv.Set_Coord(QV_SFWU_Coord2D(0, 0), QV_SFWU_Coord2D(100, -50), &cur);
    mv.Start_Func(&o, "OnArrive", 400);
    for (int32_t ms : c.updates) mv.Update(ms);
    EXPECT_EQ(Xy(cur), std::make_pair(c.x, c.y)) << c.updates.size();
    EXPECT_EQ(mv.play, c.play) << c.updates.size();
    EXPECT_EQ(mv.time_cur, c.time_cur) << c.updates.size();
    EXPECT_EQ(o.calls.size(), c.calls) << c.updates.size();
  }
}

TEST(MotionCoordMove, ZeroDurationStopAndNotStarted) {
  qv_test::EnsureGlobal();
  Owner o;
  QV_SFWU_Coord2D cur(0, 0);
  SF_CoordMove2D idle;
  idle.Set_Coord(QV_SFWU_Coord2D(0, 0), QV_SFWU_Coord2D(10, 10), &cur);
  idle.Update(1000);
  EXPECT_EQ(Xy(cur), std::make_pair(int64_t{0}, int64_t{0}));

  // A duration of zero must finish on the first Update, even one of 0 ms, with the point on the
  // target and one end call.
  SF_CoordMove2D now;
  now.Set_Coord(QV_SFWU_Coord2D(0, 0), QV_SFWU_Coord2D(10, 10), &cur);
  now.Start_Func(&o, "OnArrive", 0);
  now.Update(0);
  EXPECT_EQ(Xy(cur), std::make_pair(int64_t{10000}, int64_t{10000}));
  EXPECT_EQ(o.calls.size(), 1u);

  SF_CoordMove2D stopped;
  QV_SFWU_Coord2D cur2(0, 0);
  stopped.Set_Coord(QV_SFWU_Coord2D(0, 0), QV_SFWU_Coord2D(10, 0), &cur2);
  stopped.Start_Func(&o, "OnArrive", 100);
  stopped.Update(50);
  stopped.Stop();
  stopped.Update(100);
  EXPECT_EQ(Xy(cur2), std::make_pair(int64_t{5000}, int64_t{0}));
  // Still the single call from the zero-duration move: Stop leaves the point halfway and
  // suppresses the end call.
  EXPECT_EQ(o.calls.size(), 1u);

  SF_CoordMove2D unseen;  // no caller point: only the fraction moves
  unseen.Start_Func(&o, "OnArrive2", 200);
  unseen.Update(50);
  EXPECT_EQ(unseen.time_per_cur.GetSrcVal(), 250);
}

// The point has to be written before the end call, and the mover must already be finished by then,
// or clearing its state afterwards would cancel the move started inside the handler. The 50 ms by
// which Update(250) overshoots the 200 ms is dropped, so the second move begins at time 0.
TEST(MotionCoordMove, EndCallSeesTheTargetAndMayStartTheNextMove) {
  qv_test::EnsureGlobal();
  Owner o;
  QV_SFWU_Coord2D cur(0, 0);
  SF_CoordMove2D mv;
  std::pair<int64_t, int64_t> seen;
  o.on_arrive = [&] {
    seen = Xy(cur);
    // The same point serves as start and output, so the mover needs its own copy of the start:
    // halfway is 100 + 100 * 0.5 = 150, and the end is exactly 200.
    mv.Set_Coord(cur, QV_SFWU_Coord2D(200, 0), &cur);
    mv.Start_Func(&o, "OnArrive2", 100);
  };
  mv.Set_Coord(QV_SFWU_Coord2D(0, 0), QV_SFWU_Coord2D(100, 0), &cur);
  mv.Start_Func(&o, "OnArrive", 200);
  mv.Update(250);
  EXPECT_EQ(seen, std::make_pair(int64_t{100000}, int64_t{0}));
  EXPECT_TRUE(mv.play);
  EXPECT_EQ(mv.time_cur, 0);
  mv.Update(50);
  EXPECT_EQ(Xy(cur), std::make_pair(int64_t{150000}, int64_t{0}));
  mv.Update(50);
  EXPECT_EQ(Xy(cur), std::make_pair(int64_t{200000}, int64_t{0}));
  EXPECT_EQ(o.calls, (std::vector<std::string>{"OnArrive", "OnArrive2"}));
}
