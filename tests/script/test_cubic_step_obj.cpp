// The cubic move and jump step objects on a character: the hops pass through each raised middle
// point and land on each target before the mode list moves on, an empty list only logs, and the
// wanderer reaches random points of its box (or the origin, with a debug line, without a shape).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Random.h"
#include "script/QV_CubicStepObj.h"
#include "toolkit/QV_Move.h"
#include "toolkit/QV_Shake.h"

namespace {

bool Near(QV_Vec3 a, QV_Vec3 b, float tol = 1e-3f) { return QV_Vec3::Distance(a, b) < tol; }

// A character with its mover and mode list; below it the step object with its spline, bound to
// the first mode; a second, empty mode follows.
class CubicSteps : public ::testing::Test {
 protected:
  template <class T>
  T* Build(QV_Vec3 start) {
    QV_GameObject* chr = loop.Scene().CreateObject("chr");
    chr->GetTransform()->SetPosition(start);
    mover = chr->AddComponent<QV_ChrControl_Move>();
    mover->noColl_Mode = true;
    mover->setting_gravity = false;
    mover->cur_gravity = false;
    modes = chr->AddComponent<QV_StepMode_Mono>();
    modes->noUpdate_prc = false;
    QV_GameObject* part = loop.Scene().CreateObject("path", chr);
    auto* sp = part->AddComponent<QV_CubicSpline_Mono>();
    sp->noUpdate_Pos = true;
    sp->lookAt = false;
    sp->qV_CurveTime.cv = QV_AnimationCurve::Linear(0, 0, 1, 1);
    sp->qV_CurveTime.time = 0.5f;
    T* step = part->AddComponent<T>();
    step->OnEditor_Init();
    modes->lt_MODE.emplace_back().stepMode_Obj = step;
    modes->lt_MODE.emplace_back();
    return step;
  }
  // Frames of 0.1 s, the mover applying its move after each; the character's positions.
  std::vector<QV_Vec3> Run(int frames) {
    std::vector<QV_Vec3> out;
    for (int f = 0; f < frames; ++f) {
      loop.Step(0.1);
      mover->Move();
      out.push_back(mover->GetTransform()->Position());
    }
    return out;
  }
  // Whether the points are passed in this order.
  static bool PassesInOrder(const std::vector<QV_Vec3>& path, const std::vector<QV_Vec3>& points) {
    size_t i = 0;
    for (const QV_Vec3& p : path)
      if (i < points.size() && Near(p, points[i])) ++i;
    return i == points.size();
  }
  QV_MainLoop loop;
  QV_ChrControl_Move* mover = nullptr;
  QV_StepMode_Mono* modes = nullptr;
};

TEST_F(CubicSteps, JumpsThroughRaisedMiddlesAndLandsOnEachPoint) {
  auto* jump = Build<JumpCublic_StepObj>({0, 0, 0});
  EXPECT_EQ(jump->scc.Get(), mover);
  EXPECT_NE(jump->cubicSpline.Get(), nullptr);
  jump->height = 3;
  jump->lt_JumpList = {{2, 0, 0}, {4, 0, 0}, {6, 0, 2}};
  mover->cur_gravity = true;
  modes->Start_ListMode();
  EXPECT_FALSE(mover->cur_gravity);  // switched off for the jumps
  const std::vector<QV_Vec3> path = Run(29);
  EXPECT_EQ(modes->mode_cur, &modes->lt_MODE[0]);  // the third arc has not ended yet
  EXPECT_TRUE(PassesInOrder(path, {{1, 3, 0}, {2, 0, 0}, {3, 3, 0}, {4, 0, 0}, {5, 3, 1}}));
  // Arcs rise above their straight line.
  float top = 0;
  for (const QV_Vec3& p : path) top = std::max(top, p.y);
  EXPECT_GE(top, 3 - 1e-3f);
  const std::vector<QV_Vec3> rest = Run(5);
  EXPECT_TRUE(Near(mover->GetTransform()->Position(), {6, 0, 2}));
  EXPECT_EQ(modes->mode_cur, &modes->lt_MODE[1]);
  EXPECT_EQ(jump->cur_idx, 3);
  EXPECT_TRUE(Near(rest.back(), {6, 0, 2}));
}

TEST_F(CubicSteps, AnEmptyJumpListOnlyLogs) {
  QV_LogCapture log;
  auto* jump = Build<JumpCublic_StepObj>({1, 2, 3});
  modes->Start_ListMode();
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "lt_JumpList.Count < 1"));
  Run(10);
  EXPECT_EQ(mover->GetTransform()->Position(), QV_Vec3(1, 2, 3));
  EXPECT_EQ(modes->mode_cur, &modes->lt_MODE[0]);
  EXPECT_EQ(jump->cur_idx, 0);
}

TEST_F(CubicSteps, WandersToRandomPointsOfItsBoxAndKeepsItsMode) {
  QV_Random::InitState(99);
  QV_GameObject* area = loop.Scene().CreateObject("area");
  area->GetTransform()->SetPosition({10, 0, 0});
  auto* box = area->AddComponent<QV_BoxCollider>();
  box->size = {4, 2, 6};
  box->isTrigger = true;
  auto* wander = Build<MoveCubic_StepObj>({0, 0, 0});
  wander->random_pos.col_box = box;
  modes->Start_ListMode();
  std::vector<QV_Vec3> targets;
  std::vector<QV_Vec3> path;
  for (int f = 0; f < 26; ++f) {
    const QV_Vec3 t = wander->cubicSpline.Get()->cubicSp.GetLastPos();
    if (targets.empty() || !Near(targets.back(), t)) targets.push_back(t);
    const std::vector<QV_Vec3> p = Run(1);
    path.push_back(p[0]);
  }
  ASSERT_GE(targets.size(), 5u);
  for (const QV_Vec3& t : targets) {
    EXPECT_LE(std::abs(t.x - 10), 2 + 1e-3f);
    EXPECT_LE(std::abs(t.y), 1 + 1e-3f);
    EXPECT_LE(std::abs(t.z), 3 + 1e-3f);
  }
  // Every target but the current one was reached.
  EXPECT_TRUE(PassesInOrder(path, std::vector<QV_Vec3>(targets.begin(), targets.end() - 1)));
  EXPECT_EQ(modes->mode_cur, &modes->lt_MODE[0]);
}

TEST_F(CubicSteps, WithoutAShapeTheWandererGoesToTheOriginAndSaysSo) {
  QV_LogCapture log;
  Build<MoveCubic_StepObj>({3, 0, 0});
  modes->Start_ListMode();
  const std::vector<QV_Vec3> path = Run(6);
  EXPECT_TRUE(Near(path[4], QV_Vec3::Zero()));
  size_t lines = 0;
  for (const QV_LogLine& l : log.Lines())
    if (l.text.find("GetPos : 세팅 없음!!!") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 2u);  // the first target and the next one at the end of the first move
}

TEST_F(CubicSteps, WithoutRandomTargetsTheCharacterStays) {
  auto* wander = Build<MoveCubic_StepObj>({3, 0, 0});
  wander->random_pos.use = false;
  modes->Start_ListMode();
  Run(10);
  EXPECT_EQ(mover->GetTransform()->Position(), QV_Vec3(3, 0, 0));
  EXPECT_EQ(modes->mode_cur, &modes->lt_MODE[0]);
}

}  // namespace
