/*
 * Checks a store of named integers and fixed-point numbers whose entries come into being on first
 * access, together with the conversions between seconds and milliseconds. Fixed-point values are
 * set and compared as raw thousandths, so 1500 stands for 1.5 and the comparisons stay exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "syncframe/QV_SFWU_JData.h"

namespace {

using Num = QV_SFWU_Float_ByInt;

TEST(JData, UnknownNamesReadZeroAndAreCreated) {
  QV_SFWU_JData d;
  EXPECT_EQ(d.ValueInt_Get("HP"), 0);
  EXPECT_EQ(d.dic_data.count("HP"), 1u);
  EXPECT_TRUE(d.ValueFloat_Get("SPEED").IsZero());
  EXPECT_EQ(&d.GetData("HP"), &d.GetData("HP"));
}

TEST(JData, IntegersSetAddAndWrap) {
  QV_SFWU_JData d;
  d.ValueInt_Set("KILL", 5);
  d.ValueInt_Add("KILL", 3);
  EXPECT_EQ(d.ValueInt_Get("KILL"), 8);
  d.ValueInt_Set("KILL", std::numeric_limits<int32_t>::max());
  d.ValueInt_Add("KILL", 1);
  EXPECT_EQ(d.ValueInt_Get("KILL"), std::numeric_limits<int32_t>::min());
  d.Clear();
  EXPECT_EQ(d.ValueInt_Get("KILL"), 0);
}

TEST(JData, FloatSetKeepsTheObjectAddReplacesIt) {
  QV_SFWU_JData d;
  // The address tells an in-place write from a replacement: Set puts 1500 into this same object,
  // whereas Add stores 1500 - 200 = 1300 in a new one, so a pointer taken before an Add no longer
  // leads to the current value.
  QV_SFWU_FloatBase* first = &d.ValueFloat_Get("MOVE_SPEED_FIX");
  Num v;
  v.SetSrcVal(1500);
  d.ValueFloat_Set("MOVE_SPEED_FIX", v);
  d.ValueFloat_Set("MOVE_SPEED_FIX", nullptr);  // missing: unchanged
  EXPECT_EQ(&d.ValueFloat_Get("MOVE_SPEED_FIX"), first);
  EXPECT_EQ(first->GetSrcVal(), 1500);

  v.SetSrcVal(-200);
  d.ValueFloat_Add("MOVE_SPEED_FIX", v);
  QV_SFWU_FloatBase* second = &d.ValueFloat_Get("MOVE_SPEED_FIX");
  EXPECT_NE(second, first);
  EXPECT_EQ(second->GetSrcVal(), 1300);

  d.ValueFloat_Add("MOVE_SPEED_FIX", nullptr);  // missing counts as zero, still a new object
  EXPECT_NE(&d.ValueFloat_Get("MOVE_SPEED_FIX"), second);
  EXPECT_EQ(d.ValueFloat_Get("MOVE_SPEED_FIX").GetSrcVal(), 1300);

  d.ValueFloat_Add("FRESH", v);
  EXPECT_EQ(d.ValueFloat_Get("FRESH").GetSrcVal(), -200);
}

TEST(Misc, SecondsAndMilliseconds) {
  EXPECT_EQ(QV_SFWU_Misc::TimeFloat_ToMS(1.5f), 1500);
  // -1.9 ms is cut toward zero, not rounded to -2.
  EXPECT_EQ(QV_SFWU_Misc::TimeFloat_ToMS(-0.0019f), -1);
  EXPECT_EQ(QV_SFWU_Misc::TimeFloat_ToMS(std::nanf("")), 0);
  EXPECT_EQ(QV_SFWU_Misc::TimeFloat_ToMS(1e10f), std::numeric_limits<int32_t>::max());
  EXPECT_FLOAT_EQ(QV_SFWU_Misc::TimeMS_ToFloat(250), 0.25f);
}

}  // namespace
