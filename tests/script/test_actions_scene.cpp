// Scene actions: the global time scale, a scene loaded by name at once or after a delay, a static
// method called by class and method name, and a message box asked of a scene object.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "script/QVTrgAction_Scene.h"
#include "toolkit/QV_GlobalCall.h"
#include "trg_builder.h"

using namespace trg_test;

namespace {

constexpr double kFrame = 0.125;

// A player "P" that does not wait, holding one action of kind A; it runs on f1.
template <class A>
struct OneAction {
  QV_MainLoop loop;
  TrgBuilder b{loop.Scene()};
  RecPlayer<>* p = b.ActPlayer("P");
  A* act = b.Act<A>(p, "X");

  explicit OneAction(bool sync = false) { p->syncAction = sync; }
  void Start() {
    b.Finish();
    p->Start_Action();
  }
};

TEST(EngineTime, SetsTheGlobalScaleWithinItsRange) {
  struct Case {
    float scale;
    double expected;
    bool error;
  };
  const std::vector<Case> cases = {
      {2, 2, false},
      {0.5f, 0.5, false},
      {-1, 0, false},  // the loop counts a negative scale as 0
      {std::numeric_limits<float>::quiet_NaN(), 1, true},
      {1e9f, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    OneAction<QVTrgAction_EngineTime> s;
    s.act->time_Scale = c.scale;
    s.Start();
    QV_LogCapture log;
    s.loop.Step(kFrame);
    EXPECT_DOUBLE_EQ(s.loop.TimeScale(), c.expected);
    EXPECT_EQ(log.Count(QV_LogLevel::Error) > 0, c.error);
    // A held scale still lets frames run: the next one takes its few fixed steps.
    s.loop.Step(kFrame);
  }
}

TEST(LoadScene, LoadsAtOnceOrAfterTheDelayUnlessThePlayerEndsFirst) {
  struct Case {
    const char* name;
    float delay;
    bool end_player_on_f2;
    int loaded_after;  // frame after which the scene is "Next"; -1 never within 6
  };
  const std::vector<Case> cases = {
      {"at_once", 0, false, 1},
      // 0.2 s from f1 (0.125 s): due at 0.325 s, on f3.
      {"default_delay", 0.2f, false, 3},
      {"player_ended", 0.2f, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OneAction<QVTrgAction_LoadScene> s(true);
    s.loop.Scene().RegisterScene("Next", [](QV_Scene& sc) { sc.CreateObject("NextRoot"); });
    s.act->sceneName = "Next";
    EXPECT_FLOAT_EQ(s.act->delay, 0.2f);
    s.act->delay = c.delay;
    s.Start();
    QV_Handle<QVTrgActionPlayer_Mono> p = s.p;
    int loaded = -1;
    for (int f = 1; f <= 6 && loaded < 0; ++f) {
      if (f == 2 && c.end_player_on_f2 && p) p->End_AllAction(true);
      s.loop.Step(kFrame);
      if (s.loop.Scene().ActiveSceneName() == "Next") loaded = f;
    }
    EXPECT_EQ(loaded, c.loaded_after);
    if (loaded > 0) {
      EXPECT_NE(s.loop.Scene().Find("NextRoot"), nullptr);
      EXPECT_FALSE(p);  // the script went with the old scene
    }
  }
}

std::vector<std::string> g_calls;

void RecordArgs(const std::vector<std::string>& args) {
  std::string all;
  for (const std::string& a : args) all += a + ";";
  g_calls.push_back(all);
}

class FxSys : public QV_Component, public QV_StaticCallable {
 public:
  QV_CLONE(FxSys)
  const QV_StaticCallTable& GetStaticCallTable() const override {
    static const QV_StaticCallTable t = QV_StaticCallTable("FxSys").Add("Flash", &RecordArgs);
    return t;
  }
};

TEST(GlobalCall, CallsTheStaticByClassAndMethodName) {
  g_calls.clear();
  QV_MainLoop loop;
  QV_GameObject* sys = loop.Scene().CreateObject("sys");
  auto* fx = sys->AddComponent<FxSys>();
  QV_GameObject* gc_obj = loop.Scene().CreateObject("_GlobalCall");
  gc_obj->SetActive(false);  // listed before it wakes
  gc_obj->AddComponent<QV_GlobalCall>()->lt_Mono.emplace_back(fx);
  gc_obj->SetActive(true);

  TrgBuilder b(loop.Scene());
  auto* p = b.ActPlayer("P");
  p->syncAction = false;
  auto* call = b.Act<QVTrgAction_GlobalCall>(p, "Call");
  call->name_Class = "FxSys";
  call->name_Func = "Flash";
  call->args = {"red", "2"};
  auto* missing = b.Act<QVTrgAction_GlobalCall>(p, "Missing");
  missing->name_Class = "FxSys";
  missing->name_Func = "Nope";
  b.Finish();
  QV_LogCapture log;
  p->Start_Action();
  loop.StepFrames(3, kFrame);
  EXPECT_EQ(g_calls, std::vector<std::string>{"red;2;"});
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Error!!! QV_GlobalCall : Call_Func : FxSys"));
  EXPECT_FALSE(p->play);
}

// Shows nothing: keeps what it was asked to show.
class BoxRecv : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(BoxRecv)
  std::vector<_MsgBox_Inf> shown;
  void ShowBox(const QV_CallArgs& a) {
    if (auto* inf = QV_ArgObj<_MsgBox_Inf>(a, 0)) shown.push_back(*inf);
  }
};

const QV_CallTable& BoxRecv::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable()).Method("ShowBox", &BoxRecv::ShowBox);
  return t;
}

TEST(UIBaseMsgBox, HandsTheRecordToTheReceiverByName) {
  struct Case {
    const char* name;
    bool recv;
    const char* func;
    size_t shown;
  };
  const std::vector<Case> cases = {
      {"sent", true, "ShowBox", 1},
      {"no_receiver", false, "ShowBox", 0},
      {"no_method_name", true, "", 0},
      {"unknown_method", true, "Other", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OneAction<QVTrgAction_UIBase_MsgBox> s;
    QV_GameObject* ui = s.loop.Scene().CreateObject("UI");
    auto* box = ui->AddComponent<BoxRecv>();
    QV_GameObject* ok_recv = s.loop.Scene().CreateObject("OkRecv");
    _MsgBox_Inf& inf = s.act->_msgbox_inf;
    EXPECT_EQ(inf.type, _MSG_BOX_BT_TYPE::OK);
    inf.show = true;
    inf.Title = "Quit";
    inf.Msg = "Leave the battle?";
    inf.type = _MSG_BOX_BT_TYPE::CUSTOM;
    inf._bt_infs = {{"Yes", ok_recv, "OnYes"}, {"No", nullptr, ""}};
    if (c.recv) s.act->recv = ui;
    s.act->func = c.func;
    s.Start();
    s.loop.StepFrames(2, kFrame);
    ASSERT_EQ(box->shown.size(), c.shown);
    if (c.shown) {
      const _MsgBox_Inf& got = box->shown[0];
      EXPECT_TRUE(got.show);
      EXPECT_EQ(got.Title, "Quit");
      EXPECT_EQ(got.Msg, "Leave the battle?");
      EXPECT_EQ(got.type, _MSG_BOX_BT_TYPE::CUSTOM);
      ASSERT_EQ(got._bt_infs.size(), 2u);
      EXPECT_EQ(got._bt_infs[0].recv.Get(), ok_recv);
      EXPECT_EQ(got._bt_infs[0].func, "OnYes");
    }
    EXPECT_FALSE(s.p->play);
  }
}

}  // namespace
