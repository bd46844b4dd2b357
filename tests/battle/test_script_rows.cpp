// The row language of skill acts: which rows are triggers, targets and functions, and how the
// other rows' arguments convert by the row's name.
#include <gtest/gtest.h>

#include "battle_test_support.h"

namespace {

// Rows are built from a name and a list of text arguments, and the tests read back what the row
// made of them. Row fills a raw record, hands it to the script row and then calls Align_Arg, so
// each check sees the converted lists and the row's kind. Ints and Fracs flatten those lists for
// comparison. The last test covers the trigger and target collections of the act base.
struct Row {
  csv_skill_arg rec;
  QV_TagTrigger_Util_ScriptRow_Marbix row;
  Row(const std::string& name, std::initializer_list<std::string> args) {
    rec.arg_name = name;
    size_t i = 0;
    for (const std::string& a : args) rec.arg[i++] = a;
    row.Set_csv_skill_arg(&rec);
    row.Align_Arg();
  }
};

// -999 stands for "no list at all", which keeps a text row apart from a number row whose list is
// empty.
std::vector<int32_t> Ints(const Row& r) { return r.row.lt_arg_int ? *r.row.lt_arg_int : std::vector<int32_t>{-999}; }
std::vector<int64_t> Fracs(const Row& r) {
  std::vector<int64_t> out;
  if (!r.row.lt_arg_float) return {-999};
  for (const auto& f : *r.row.lt_arg_float) out.push_back(f.GetSrcVal());
  return out;
}

TEST(ScriptRows, ArgumentsConvertByTheRowsName) {
  Marbix_Setup::LocalTest();
  // Text that is no number is dropped, not stored as 0, so -3 moves up from the third place to the
  // second.
  EXPECT_EQ(Ints(Row("arg_num_dupl", {" 2", "x", "-3"})), (std::vector<int32_t>{2, -3}));
  EXPECT_EQ(Ints(Row("arg_count", {"7"})), (std::vector<int32_t>{7}));
  // Time rows are whole seconds stored in milliseconds: "3" becomes 3000 and "0.5" adds no entry.
  EXPECT_EQ(Ints(Row("arg_duration_state_timer", {"3", "0.5"})), (std::vector<int32_t>{3000}));
  EXPECT_EQ(Ints(Row("arg_time", {"2"})), (std::vector<int32_t>{2000}));
  // Fractions are compared by source value, ten per unit: 15 gives 150.
  EXPECT_EQ(Fracs(Row("arg_per_func", {"15", "100", "-20"})), (std::vector<int64_t>{150, 1000, -200}));
  EXPECT_EQ(Fracs(Row("arg_per_radius", {"bad"})), (std::vector<int64_t>{}));
  for (const char* texts : {"arg_state", "arg_target", "arg_eff_obj"}) {
    Row r(texts, {"state_move_stop"});
    EXPECT_FALSE(r.row.lt_arg_int) << texts;
    EXPECT_FALSE(r.row.lt_arg_float) << texts;
    EXPECT_EQ(r.row.Get_Arg(0), "state_move_stop");
  }
}

TEST(ScriptRows, ArgumentListsStopAtTheFirstEmptyArgument) {
  Row gap("arg_num", {"1", "", "3"});
  EXPECT_EQ(gap.row.lt_arg.size(), 1u);
  Row empty("arg_num", {""});
  // A lone empty argument still counts as one entry, yet it converts to nothing, so reading index
  // 0 falls back to 0.
  EXPECT_EQ(empty.row.lt_arg.size(), 1u);
  EXPECT_TRUE(empty.row.lt_arg_int->empty());
  EXPECT_EQ(empty.row.Get_ArgInt(0), 0);
  EXPECT_EQ(empty.row.Get_Arg(5), "");
}

TEST(ScriptRows, TriggerTargetAndFunctionRowsAreRecognised) {
  Row trg("trigger", {"hit_enemy", "2"});
  EXPECT_TRUE(trg.row.IsTrigger());
  EXPECT_EQ(trg.row.event_trigger, MARBIX_TRIGGER_REG::hit_enemy);
  Row bad("trigger", {"no_such_point"});
  EXPECT_TRUE(bad.row.IsTrigger());
  EXPECT_EQ(bad.row.event_trigger, MARBIX_TRIGGER_REG::None);
  Row tgt("target", {"self", "orb"});
  EXPECT_FALSE(tgt.row.IsTrigger());
  EXPECT_TRUE(tgt.row.IsTarget());
  EXPECT_EQ(tgt.row.target, "self");
  Row fn("func", {"state_value"});
  EXPECT_TRUE(fn.row.IsFunc());
  EXPECT_EQ(fn.row.func_name, "state_value");
}

TEST(ActBase, TriggerSetAndTargets) {
  QV_TagTrigger_ActBase a;
  int32_t t = -1;
  EXPECT_FALSE(a.Get_Trigger_One(t));
  a.Add_Trigger(5);
  a.Add_Trigger(3);
  a.Add_Trigger(5);
  // The trigger added first is returned, 5, not the smallest.
  EXPECT_TRUE(a.Get_Trigger_One(t));
  EXPECT_EQ(t, 5);
  QV_TagTrigger_Owner o;
  a.Add_Target("hit", &o);
  a.Add_Target("hit", &o);
  ASSERT_NE(a.Find_Target("hit"), nullptr);
  EXPECT_EQ(a.Find_Target("hit")->size(), 2u);
  EXPECT_EQ(a.Find_Target("none"), nullptr);
}

}  // namespace
