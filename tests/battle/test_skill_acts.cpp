// Skill tables and the game act built from them: grouping of argument rows into template acts,
// level-selected arguments, registration timers, state shares and name-only function calls.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "battle_test_support.h"
#include "engine/QV_Log.h"

namespace {

using T = MARBIX_TRIGGER_REG;
using json = nlohmann::json;

// A game act with one extra table function that counts its runs.
class CountAct : public QV_TagTrigger_Act_Marbix {
 public:
  int32_t runs = 0;
  std::vector<int32_t> run_at;
  // Borrowed from the test that sets it. While it is null, runs are counted but their times are
  // not recorded.
  int32_t* clock = nullptr;
  QV_CALL_TABLE()
  void count_func(const QV_CallArgs&) {
    ++runs;
    if (clock) run_at.push_back(*clock);
  }
};

// The table is built once and chained to the base act's table, so a func row can name count_func
// as well as the functions the game act registers. A member that no table in the chain lists can't
// be reached by name.
const QV_CallTable& CountAct::CallTable() {
  static const QV_CallTable t = [] {
    QV_CallTable c(&QV_TagTrigger_Act_Marbix::CallTable());
    c.Method<CountAct>("count_func", &CountAct::count_func);
    return c;
  }();
  return t;
}

json Arg(const std::string& part, const std::string& name, const std::string& mode, const std::string& arg_name,
         std::vector<std::string> args) {
  json j = {{"part", part}, {"name", name}, {"game_mode", mode}, {"arg_name", arg_name}};
  // Argument columns count from 1, so args[0] goes to "arg_1".
  for (size_t i = 0; i < args.size(); ++i) j["arg_" + std::to_string(i + 1)] = args[i];
  return j;
}

json Def(int32_t id, const std::string& part, const std::string& name) {
  return {{"id", id}, {"part", part}, {"name", name}, {"description", "d"}};
}

std::vector<std::string> Keys(const csv_skill_define* d) {
  return d ? d->dic_skill_unit_act.Keys() : std::vector<std::string>{"<none>"};
}

struct SkillTest : ::testing::Test {
  void SetUp() override { Marbix_Setup::LocalTest(); }
  // One definition (id) whose rows are given; the template act of key.
  static const QV_TagTrigger_Act_Marbix* Template(int32_t id, const std::string& name, const std::vector<json>& rows,
                                                  const std::string& mode = "0") {
    json doc = {{"csv_skill_define", json::array({Def(id, "Orb", name)})}, {"csv_skill_arg", json::array()}};
    for (const json& r : rows) {
      // The rows come from R with part, name and mode blank. They are filled in on a copy so that
      // every row falls under the one definition and the one act key.
      json row = r;
      row["part"] = "Orb";
      row["name"] = name;
      row["game_mode"] = mode;
      doc["csv_skill_arg"].push_back(row);
    }
    Marbix_SkillData::Load(doc);
    const csv_skill_define* d = Marbix_SkillData::Find_Skill_Define(id);
    if (!d) return nullptr;
    // The act key is part, name and mode joined by underscores, such as "Orb_Lv_0". Find gives the
    // address of the stored pointer, or null if no row made that act. The act belongs to the
    // loaded tables, and the tests here finish with it before they call Template again.
    auto* const* a = d->dic_skill_unit_act.Find("Orb_" + name + "_" + mode);
    return a ? *a : nullptr;
  }
  static json R(const std::string& arg_name, std::vector<std::string> args) { return Arg("", "", "", arg_name, args); }
};

TEST_F(SkillTest, ArgumentRowsGroupIntoTemplateActsByActKey) {
  // A row finds its definition by its name cut at an underscore, but keeps the full name in its
  // act key. "SkA_2" is cut to "SkA" and so adds the act Orb_SkA_2_0 to definition 9001. "A_B" is
  // cut to "A", which no definition here has, so its row is lost. The leading underscore of "_C"
  // does not cut, or nothing would be left of the name. "Nope" has no definition either.
  json doc = {{"csv_skill_define", json::array({Def(9001, "Orb", "SkA"), Def(9002, "Orb", "A_B"), Def(9003, "Orb", "_C"),
                                                Def(9004, "Marbix", "SkD"), Def(9005, "Orb", "X"), Def(9005, "Orb", "Y")})},
              {"csv_skill_arg", json::array({Arg("Orb", "SkA", "0", "trigger", {"init"}),
                                             Arg("Orb", "SkA_2", "0", "func", {"state_value"}),
                                             Arg("Orb", "SkA", "1", "trigger", {"hit_enemy"}),
                                             Arg("Orb", "A_B", "0", "trigger", {"init"}),
                                             Arg("Orb", "_C", "0", "trigger", {"init"}),
                                             Arg("Orb", "Nope", "0", "trigger", {"init"}),
                                             Arg("Marbix", "SkD", "2", "trigger", {"timer", "2"})})}};
  Marbix_SkillData::Load(doc);
  EXPECT_EQ(Keys(Marbix_SkillData::Find_Skill_Define(9001)),
            (std::vector<std::string>{"Orb_SkA_0", "Orb_SkA_2_0", "Orb_SkA_1"}));
  EXPECT_TRUE(Keys(Marbix_SkillData::Find_Skill_Define(9002)).empty());  // its rows cut to Orb_A
  EXPECT_EQ(Keys(Marbix_SkillData::Find_Skill_Define(9003)), (std::vector<std::string>{"Orb__C_0"}));
  EXPECT_EQ(Keys(Marbix_SkillData::Find_Skill_Define(9004)), (std::vector<std::string>{"Marbix_SkD_2"}));
  // The later of two equal ids is found by id; both stay findable by definition key.
  ASSERT_NE(Marbix_SkillData::Find_Skill_Define(9005), nullptr);
  EXPECT_EQ(Marbix_SkillData::Find_Skill_Define(9005)->name, "Y");
  EXPECT_TRUE(Marbix_SkillData::dic_skill_define_part_name.ContainsKey("Orb_X"));
  EXPECT_EQ(Marbix_SkillData::Find_Skill_Define(123456), nullptr);

  const QV_TagTrigger_Act_Marbix* a = *Marbix_SkillData::Find_Skill_Define(9001)->dic_skill_unit_act.Find("Orb_SkA_1");
  EXPECT_EQ(a->reg_name, "Orb_SkA_1");
  // The mode at the end of the act key is the one the act accepts: Orb_SkA_1 runs in mode 1 and
  // not in mode 0.
  EXPECT_TRUE(a->Check_GameMode(1));
  EXPECT_FALSE(a->Check_GameMode(0));
  EXPECT_TRUE(a->Find_Trigger(ToInt(T::hit_enemy)));

  // Row fields, the key cut and the argument list.
  csv_skill_arg r;
  // With no game_mode the act key keeps its last underscore with nothing after it. The numeric
  // arg_3 is accepted on reading, but the list ends at the empty arg_2, so only "1" is returned.
  r.ReadJson(json{{"part", "Orb"}, {"name", "N_hit"}, {"arg_1", "1"}, {"arg_2", ""}, {"arg_3", 3}});
  EXPECT_EQ(r.GetKey_Define(), "Orb_N");
  EXPECT_EQ(r.GetKey_Act(), "Orb_N_hit_");
  EXPECT_EQ(r.GetArg(), (std::vector<std::string>{"1"}));
}

TEST_F(SkillTest, EffectClassNamesAndUnknownNames) {
  EXPECT_EQ(Marbix_SkillData::Get_hash_skill_class_id("eff_obj_state"), 211);
  EXPECT_EQ(Marbix_SkillData::Get_hash_skill_class_id("eff_obj_skill_acid"), 224);
  QV_LogCapture cap;
  // An unknown name gives 0 and leaves its text in the log, so a caller has to treat 0 as "no
  // class".
  EXPECT_EQ(Marbix_SkillData::Get_hash_skill_class_id("eff_obj_nope"), 0);
  EXPECT_TRUE(cap.Contains("Get_hash_skill_class_id : eff_obj_nope"));
}

TEST_F(SkillTest, ArgumentsAreReadAtTheOwnersLevelIndex) {
  const auto* tpl = Template(9101, "Lv", {R("trigger", {"hit_enemy"}), R("func", {"count_func"}),
                                          R("arg_num", {"10", "20", "30"}), R("arg_num_one", {"7"}),
                                          R("arg_per", {"15", "25", "35"})});
  ASSERT_NE(tpl, nullptr);
  QV_TagTrigger_Owner_Marbix o;
  CountAct act;
  act.Copy(*tpl);
  // The owner is set by hand instead of through Reg_Act, because only the level lookup is under
  // test and nothing has to be registered or raised.
  act.owner_Marbix = &o;
  struct Case {
    int32_t level;
    int32_t num;
    int32_t one;
    int64_t per;
  };
  // Level 2 picks the third argument, 30 and 35 (source value 350). Levels 5 and -1 lie outside
  // the three arguments and fall back to the first, as level 0 does. A row with a single argument
  // gives 7 at every level tried.
  for (const Case& c : {Case{2, 30, 7, 350}, Case{0, 10, 7, 150}, Case{5, 10, 7, 150}, Case{-1, 10, 7, 150}}) {
    o.arg_level_idx = c.level;
    EXPECT_EQ(act.Get_ArgInt("arg_num", 0, false), c.num) << c.level;
    EXPECT_EQ(act.Get_ArgInt("arg_num_one", 0, false), c.one) << c.level;
    EXPECT_EQ(act.Get_ArgFloat("arg_per", 0, false).GetSrcVal(), c.per) << c.level;
  }
  EXPECT_EQ(act.Get_ArgInt("arg_num", 1, true), 20);  // an explicit index ignores the level
  EXPECT_EQ(act.Get_ArgInt("missing", 0, false), 0);
  QV_LogCapture cap;
  EXPECT_EQ(act.Get_ArgInt("arg_per", 0, false), 0);  // a fraction row has no integers
  EXPECT_TRUE(cap.Contains("No Args : arg_per"));
  EXPECT_EQ(QV_TagTrigger_Act_Marbix::Parse_MARBIX_TRIGGER_REG("state_move_stop"), T::state_move_stop);
  // A trigger may be written as its name or as its number in text; both forms give the same value.
  EXPECT_EQ(QV_TagTrigger_Act_Marbix::Parse_MARBIX_TRIGGER_REG("19"), T::state_move_stop);
  EXPECT_EQ(QV_TagTrigger_Act_Marbix::Parse_MARBIX_TRIGGER_REG("nope"), T::None);
  EXPECT_EQ(QV_TagTrigger_Act_Marbix::Parse_MARBIX_TRIGGER_REG(""), T::None);
}

TEST_F(SkillTest, RegistrationTimersFireAtTheirPeriods) {
  struct Case {
    const char* name;
    std::vector<json> rows;
    std::vector<int32_t> runs_at;
  };
  // The period is the trigger's second argument in seconds, or arg_time where that is absent. With
  // neither, the act never fires and an error is logged. An init entry in arg_state_name_trg adds
  // a run at registration, time 0. In "Life" the act lasts 2 s with a period of 1 s, and the run
  // due at 2000, the moment it ends, still happens.
  const std::vector<Case> cases = {
      {"Rep", {R("trigger", {"timer", "2"}), R("func", {"count_func"})}, {2000, 4000, 6000}},
      {"Once", {R("trigger", {"timer_once", "2"}), R("func", {"count_func"})}, {2000}},
      {"ArgTime", {R("trigger", {"timer"}), R("func", {"count_func"}), R("arg_time", {"3"})}, {3000, 6000}},
      {"InitToo", {R("trigger", {"timer", "3"}), R("func", {"count_func"}), R("arg_state_name_trg", {"init"})}, {0, 3000, 6000}},
      {"NoPeriod", {R("trigger", {"timer"}), R("func", {"count_func"})}, {}},
      {"Life", {R("trigger", {"timer", "1"}), R("func", {"count_func"}), R("arg_duration", {"2"})}, {1000, 2000}},
  };
  int32_t id = 9200;
  for (const Case& c : cases) {
    const auto* tpl = Template(id++, c.name, c.rows);
    ASSERT_NE(tpl, nullptr) << c.name;
    QV_LogCapture cap;
    CountAct act;
    QV_TagTrigger_Owner_Marbix o;
    int32_t clock = 0;
    // Set before Reg_Act, because the "InitToo" act already runs during registration and has to
    // record time 0.
    act.clock = &clock;
    act.Copy(*tpl);
    o.Reg_Act(&act, false, 0);
    // The clock is moved on before each Update, so a run sees the time at the end of its step: the
    // twentieth step of 100 ms records 2000.
    for (clock = 100; clock <= 6000; clock += 100) o.Update(100);
    EXPECT_EQ(act.run_at, c.runs_at) << c.name;
    if (c.runs_at.empty()) {
      EXPECT_TRUE(cap.Contains("error 타이머 인자 없음")) << c.name;
    }
    if (std::string(c.name) == "Life") {
      EXPECT_EQ(o.Count_Act_Type(act.reg_name), 0);
    }
    // The act is a local that the owner still refers to, so it is withdrawn before either goes out
    // of scope.
    o.Remove_All();
  }
}

TEST_F(SkillTest, AStateShareIsWithdrawnAfterItsTimerWhileTheActStays) {
  const auto* tpl = Template(9301, "Share", {R("trigger", {"init"}), R("func", {"state_timer"}),
                                              R("arg_state", {"state_multi_shot"}), R("arg_num", {"1"}),
                                              R("arg_duration_state_timer", {"5"})});
  ASSERT_NE(tpl, nullptr);
  QV_TagTrigger_Act_Marbix a, b;
  QV_TagTrigger_Owner_Marbix o;
  a.Copy(*tpl);
  o.Reg_Act(&a, false, 0);
  EXPECT_EQ(o.buff_value->Get_State_Value_Int(T::state_multi_shot), 1);
  o.Update(2000);
  b.Copy(*tpl);
  o.Reg_Act(&b, false, 0);  // a second equal share adds up
  EXPECT_EQ(o.buff_value->Get_State_Value_Int(T::state_multi_shot), 2);
  o.Update(3000);  // a's 5000 ms are over
  EXPECT_EQ(o.buff_value->Get_State_Value_Int(T::state_multi_shot), 1);
  // b was registered 2000 ms after a, so its own 5000 ms end here, at 7000 ms in all.
  o.Update(2000);
  EXPECT_EQ(o.buff_value->Get_State_Value_Int(T::state_multi_shot), 0);
  // arg_duration_state_timer limits the share only. Both acts stay registered, unlike an act with
  // arg_duration, which is removed when its time is up.
  EXPECT_EQ(o.Count_Act_Type(a.reg_name), 2);
  o.Remove_All();
}

TEST_F(SkillTest, TableFunctionNamesReachOnlyRegisteredFunctions) {
  // "Init" and "OnStart" are members of the act but not table functions.
  for (const char* fn : {"Init", "OnStart", "NoSuchFunc"}) {
    // Adding the first letter's code keeps the ids apart: 'I' gives 9473, 'O' 9479 and 'N' 9478.
    const auto* tpl = Template(9400 + fn[0], std::string("Fn") + fn, {R("trigger", {"init"}), R("func", {fn})});
    ASSERT_NE(tpl, nullptr);
    QV_LogCapture cap;
    CountAct act;
    QV_TagTrigger_Owner_Marbix o;
    act.Copy(*tpl);
    // This value is the evidence for the last check: it is placed before registration raises init,
    // so a call that reached Init would show as its loss.
    act.Set_Self_Temp_Arg("kept", 5);
    o.Reg_Act(&act, false, 0);
    EXPECT_TRUE(cap.Contains(std::string("Not Found CallFuncStr : ") + fn)) << fn;
    EXPECT_EQ(act.Get_Self_Temp_ArgInt("kept"), 5) << fn;  // Init did not run
    o.Remove_All();
  }
}

// A raised point runs the calling act's function on every act of its owner at that point; a
// placed act raised where it was placed finds none at home and runs nothing.
TEST_F(SkillTest, ARaisedFunctionRunsOnEveryActOfTheOwnerAtThePoint) {
  const auto* tpl = Template(9501, "Each", {R("trigger", {"hit_enemy"}), R("func", {"count_func"})});
  ASSERT_NE(tpl, nullptr);
  CountAct a, b;
  QV_TagTrigger_Owner_Marbix home, other;
  a.Copy(*tpl);
  b.Copy(*tpl);
  b.Set_RegName("Each_b");
  home.Reg_Act(&a, false, 0);
  home.Reg_Act(&b, false, 0);
  // Both acts react to the point, and each reaction runs count_func on both of them: two callers
  // times two acts makes four runs, two on each.
  home.Call_Trigger(T::hit_enemy);
  EXPECT_EQ(a.runs, 2);  // once as the caller, once for b
  EXPECT_EQ(b.runs, 2);

  // The point for the placed act is set before Reg_Act_Other puts it on the other owner. When
  // orb_shot is raised there, a looks for acts at that point on its home owner, where both wait
  // for hit_enemy only. The sum therefore stays at 4.
  a.other_trigger = ToInt(T::orb_shot);
  home.Reg_Act_Other(&a, &other, 0);
  QV_LogCapture cap;
  // Notices are captured only while this flag is on. It is switched off straight after the call so
  // that later tests keep their usual logging.
  SF_LocalTest_Global::log_info = true;  // the warning is a notice
  other.Call_Trigger(T::orb_shot);
  SF_LocalTest_Global::log_info = false;
  EXPECT_EQ(a.runs + b.runs, 4);
  EXPECT_TRUE(cap.Contains("Warning : OnTrigger : no act at orb_shot : count_func"));
  home.Remove_All();
}

}  // namespace

namespace {

// The simple notice forms reach the installed hook on a client only, and without a hook they are
// dropped.
TEST(SkillNotice, SimpleFormsReachTheHookOnClientsOnly) {
  Marbix_Setup::LocalTest();
  QV_TagTrigger_Act_Marbix act;
  QV_TagTrigger_Owner owner;
  std::vector<_MARBIX_TRIGGER_NOTICE> got;
  struct Form {
    const char* what;
    std::function<void()> send;
    size_t entries;
    size_t values;
  };
  const std::map<std::string, Marbix_ArgVal> mana = {{"Add_Cost", int32_t{3}}};
  const Form forms[] = {
      {"act", [&] { Marbix_TriggerMng::Call_Notice_Normal_Simple(&act); }, 0, 0},
      {"act and values", [&] { Marbix_TriggerMng::Call_Notice_Normal_Simple(&act, mana); }, 0, 1},
      {"act and entry",
       [&] { Marbix_TriggerMng::Call_Notice_Normal_Simple(&act, &owner, T::state_atk, 0, QV_SFWU_Float_ByInt(2)); }, 1, 0}};
  const bool host = QV_SFW_Global::MAIN_HOST;
  for (const Form& f : forms) {
    // The previous pass left its hook installed, so it is taken out again to test the case without
    // one.
    Marbix_TriggerMng::dlg_Notice_Trigger_Normal = nullptr;
    QV_SFW_Global::MAIN_HOST = false;
    f.send();  // no hook: dropped
    // The hook is given a reference to the sender's notice. The fields are copied and the entry
    // list is cloned where there is one, so the checks can read them after the send has returned.
    Marbix_TriggerMng::dlg_Notice_Trigger_Normal = [&](_MARBIX_TRIGGER_NOTICE& n) {
      _MARBIX_TRIGGER_NOTICE c;
      c.state = n.state;
      c.act = n.act;
      c.dic = n.dic;
      if (n.lt_MARBIX_TRIGGER_NOTICE_Inst) c.lt_MARBIX_TRIGGER_NOTICE_Inst = std::make_unique<std::vector<_MARBIX_TRIGGER_NOTICE_Inst>>(*n.lt_MARBIX_TRIGGER_NOTICE_Inst);
      got.push_back(std::move(c));
    };
    QV_SFW_Global::MAIN_HOST = true;
    f.send();
    EXPECT_TRUE(got.empty()) << f.what;
    QV_SFW_Global::MAIN_HOST = false;
    f.send();
    ASSERT_EQ(got.size(), 1u) << f.what;
    EXPECT_EQ(got[0].state, 1) << f.what;
    EXPECT_EQ(got[0].act, &act) << f.what;
    // A form without entries may leave the list null, which counts as 0 here.
    EXPECT_EQ(got[0].lt_MARBIX_TRIGGER_NOTICE_Inst ? got[0].lt_MARBIX_TRIGGER_NOTICE_Inst->size() : 0u, f.entries) << f.what;
    EXPECT_EQ(got[0].dic.size(), f.values) << f.what;
    if (f.entries) {
      const _MARBIX_TRIGGER_NOTICE_Inst& e = got[0].lt_MARBIX_TRIGGER_NOTICE_Inst->front();
      EXPECT_EQ(e.owner, &owner);
      EXPECT_EQ(e.trg, T::state_atk);
      ASSERT_TRUE(e.val_fb.has_value());
      EXPECT_EQ(e.val_fb->GetSrcVal(), QV_SFWU_Float_ByInt(2).GetSrcVal());
    }
    got.clear();
  }
  // The hook captures the local list by reference, so it must be gone before the test ends; a
  // later notice would otherwise write into a destroyed vector. The host flag is global too and
  // gets back the value it had before the loop.
  Marbix_TriggerMng::dlg_Notice_Trigger_Normal = nullptr;
  QV_SFW_Global::MAIN_HOST = host;
}

}  // namespace
