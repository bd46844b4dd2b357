// The window system: orders run one a frame and wait for the windows' tweens, the stack of open
// windows as a table of open / close / close-all scripts (render queues, depth, back plane),
// clones per opening and their reuse, windows with nothing to wait for, unknown names, and the
// message box's buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/QV_Camera.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "toolkit/QV_Widget.h"
#include "ui/QVPopupMsgBox.h"
#include "ui/QV_WindowSys.h"

namespace {

// Writes each hook it gets into a shared trace as "<frame>:<name>:<hook>[:<text arg>]".
class TracedWindow : public QV_WindowObj {
 public:
  QV_CLONE(TracedWindow)
  std::vector<std::string>* trace = nullptr;

  // The open hooks pass on the argument given to OpenPopup, so a trace shows that it reaches both
  // the load and the open step; the other hooks bring none.
  void OnLoad(const QV_CallArg& arg) override { Note("Load", &arg); }
  void OnOpen_Start(const QV_CallArg& arg) override { Note("Open_Start", &arg); }
  void OnOpen_End() override { Note("Open_End"); }
  void OnClose_Start() override { Note("Close_Start"); }
  void OnClose_End_After() override { Note("Close_End_After"); }

 private:
  // Prefixes the frame count, so a trace checks timing as well as order. Only a string argument is
  // appended: opening A with "first" gives "1:A:Load:first", while opening without one gives
  // "1:NoAni:Load". A window with no trace set writes nothing.
  void Note(const char* hook, const QV_CallArg* arg = nullptr) {
    if (!trace) return;
    std::string s = std::to_string(QV_Time::FrameCount()) + ":" + GetGameObject()->name + ":" + hook;
    if (arg)
      if (const auto* str = std::get_if<std::string>(arg)) s += ":" + *str;
    trace->push_back(s);
  }
};

// Each test works on a small scene: a UI root, the window system with its back plane, and windows
// that differ in tween and flags. Orders only advance when loop_ is stepped, so a test decides
// exactly how many frames pass between a call and a check.
class Windows : public ::testing::Test {
 protected:
  // Also called by hand from the stack test. It points scene_ and sys_ at newly made objects but
  // does not empty trace_ or restart the frame count.
  void SetUp() override {
    scene_ = &loop_.Scene();
    QV_GameObject* ui = scene_->CreateObject("UI Root");
    // A static shared by all windows; clones made per opening are expected to be parented under
    // it.
    QV_Widget::uiRoot = ui->AddComponent<QV_UIRoot>();
    QV_GameObject* root = scene_->CreateObject("WindowSys", ui);
    sys_ = root->AddComponent<QV_WindowSys>();
    QV_GameObject* plane = scene_->CreateObject("back_plane", root);
    sys_->back_plane = plane->AddComponent<QV_Widget_Panel>();
    // Starts hidden, as no window is open yet.
    plane->SetActive(false);
    Add(root, "A", 0.15f);
    Add(root, "B", 0.15f);
    Add(root, "C", -1);  // no tween
    Add(root, "Inst", 0.15f)->newInstAble = true;
    // Has a tween like A and B on purpose, so that ending at once comes from the flag and not from
    // an empty tween list.
    Add(root, "NoAni", 0.15f)->noAnimation = true;
    // An object that can be found by name but carries no QV_WindowObj, for the second error of the
    // unknown-names test.
    scene_->CreateObject("NotAWindow", root)->SetActive(false);
  }
  // The static pointer would otherwise outlive the scene that this fixture's loop owns.
  void TearDown() override { QV_Widget::uiRoot = nullptr; }

  // An inactive window with its own panel and a child panel, and, when tween >= 0, an open tween
  // that long.
  TracedWindow* Add(QV_GameObject* root, const std::string& name, float tween) {
    // Find in Win looks for the window by this name below the system's object, so names must be
    // unique there.
    QV_GameObject* o = scene_->CreateObject(name, root);
    o->AddComponent<QV_Widget_Panel>();
    scene_->CreateObject("inner", o)->AddComponent<QV_Widget_Panel>();
    auto* w = o->AddComponent<TracedWindow>();
    w->trace = &trace_;
    if (tween >= 0) {
      auto* tw = o->AddComponent<QV_TweenScale>();
      tw->from = {0.5f, 0.5f, 0.5f};
      tw->duration = tween;
      // Kept disabled so that the tween does not run before the window is opened.
      tw->SetEnabled(false);
      w->uTweener.emplace_back(tw);
    }
    o->SetActive(false);
    return w;
  }
  // Gives the original under the system, not a clone, since clones hang under the UI root. The
  // name must exist, as the result of Find is used unchecked.
  QV_WindowObj* Win(const std::string& name) {
    return sys_->GetTransform()->Find(name)->GetGameObject()->GetComponent<QV_WindowObj>();
  }
  // Frames until no order runs or waits.
  void Settle() {
    // Both conditions are needed: between two orders nothing is playing while the queue still
    // holds the next one. The limit of 200 frames, 10 s of engine time, turns an order that never
    // ends into a failed assertion instead of a hang.
    for (int i = 0; i < 200 && (sys_->Playing() || sys_->PendingOrders() > 0); ++i) loop_.Step(0.05);
    ASSERT_EQ(sys_->Playing(), nullptr);
    ASSERT_EQ(sys_->PendingOrders(), 0u);
  }
  QV_Widget_Panel* Plane() const { return sys_->back_plane.Get(); }

  QV_MainLoop loop_;
  QV_Scene* scene_ = nullptr;
  QV_WindowSys* sys_ = nullptr;
  std::vector<std::string> trace_;
};

TEST_F(Windows, TwoOpensInOneFrameLoadAndOpenOneAFrameAfterTheFirstsTweens) {
  EXPECT_EQ(QV_WindowSys::OpenPopup("A", true, std::string("first")), Win("A"));
  EXPECT_EQ(QV_WindowSys::OpenPopup("B", true, std::string("second")), Win("B"));
  // Each opening queues two orders, load and open. None has run yet, although the window pointers
  // were already returned.
  EXPECT_EQ(sys_->PendingOrders(), 4u);
  loop_.StepFrames(16, 0.05);
  // The tween of 0.15 s is waited for 0.25 s: open at frame 2, ended at frame 7.
  EXPECT_EQ(trace_, (std::vector<std::string>{"1:A:Load:first", "2:A:Open_Start:first", "7:A:Open_End",
                                              "8:B:Load:second", "9:B:Open_Start:second", "14:B:Open_End"}));
  // The tween is rewound before anything else is asked of it, so a window opened again would start
  // from its first value.
  EXPECT_EQ(Win("A")->GetComponent<QV_TweenScale>()->Asked().front(), "ResetToBeginning");
  EXPECT_EQ(QV_WindowSys::GetOpendCount(), 2);
}

// Stack and rq run in parallel and must have the same length. The queue is 3500 plus 100 for each
// window open at the time of opening, and it stays: B opened over A gets 3600 and keeps it after A
// closes.
struct StackCase {
  const char* name;
  std::vector<std::string> script;  // "open X", "close X", "close" (the top), "closeall"
  std::vector<std::string> stack;   // open windows, bottom first
  std::vector<int> rq;              // their render queues, given by the count open at their opening
};

TEST_F(Windows, StackAfterOpenAndCloseScripts) {
  const std::vector<StackCase> cases = {
      {"two opens stack up", {"open A", "open B"}, {"A", "B"}, {3500, 3600}},
      {"closing the top uncovers the one below", {"open A", "open B", "close"}, {"A"}, {3500}},
      {"closing one below keeps the top where it is", {"open A", "open B", "close A"}, {"B"}, {3600}},
      {"the newest opening comes to the front", {"open A", "open B", "close", "open C"}, {"A", "C"}, {3500, 3600}},
      {"a window without tweens holds nothing up", {"open C", "open A"}, {"C", "A"}, {3500, 3600}},
      {"close-all closes every one", {"open A", "open C", "open B", "closeall"}, {}, {}},
      {"close with nothing open does nothing", {"close"}, {}, {}},
      {"a freed place is taken again", {"open A", "close", "open B"}, {"B"}, {3500}},
      {"close-all then close of the same window", {"open A", "open B", "closeall", "close A"}, {}, {}},
  };
  for (const StackCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each case a new system with nothing open, so one script's windows cannot count in the
    // next.
    TearDown();
    SetUp();
    for (const std::string& step : c.script) {
      // The bare words are compared whole first; after them only "open X" and "close X" remain,
      // whose names start at characters 5 and 6.
      if (step == "close")
        QV_WindowSys::ClosePopup(nullptr);
      else if (step == "closeall")
        QV_WindowSys::ClosePopup_All();
      else if (step.rfind("open ", 0) == 0)
        QV_WindowSys::OpenPopup(step.substr(5), true);
      else
        QV_WindowSys::ClosePopup(Win(step.substr(6)));
      // "close A" right after "closeall" is queued while A is still open.
      if (step != "closeall") Settle();
    }
    // A script ending in "closeall" still has its closing orders queued here.
    Settle();
    // Stops the test before the loop below looks up windows that are not open.
    ASSERT_EQ(QV_WindowSys::GetOpendCount(), static_cast<int>(c.stack.size()));
    for (size_t i = 0; i < c.stack.size(); ++i) {
      QV_WindowObj* w = QV_WindowSys::Get_Opened(c.stack[i]);
      ASSERT_NE(w, nullptr) << c.stack[i];
      const int rq = c.rq[i];
      EXPECT_EQ(w->renderQ, rq) << c.stack[i];
      // Its own panel, then its hierarchy with its own panel first, one apart.
      EXPECT_EQ(w->GetComponent<QV_Widget_Panel>()->startingRenderQueue, rq + 1);
      EXPECT_EQ(w->GetTransform()->Find("inner")->GetGameObject()->GetComponent<QV_Widget_Panel>()->startingRenderQueue,
                rq + 2);
      // Higher queues also lie nearer: 3500 gives z 0 and 3600 gives z -10.
      EXPECT_EQ(w->GetTransform()->LocalPosition().z, -static_cast<float>(rq - 3500) / 10);
      EXPECT_TRUE(w->GetGameObject()->IsActiveSelf());
    }
    // Looks at the closed windows too, so one that left the stack but stayed visible fails.
    for (const char* n : {"A", "B", "C"}) {
      const bool open = std::find(c.stack.begin(), c.stack.end(), n) != c.stack.end();
      EXPECT_EQ(Win(n)->GetGameObject()->IsActiveSelf(), open) << n;
    }
    EXPECT_EQ(Plane()->GetGameObject()->IsActiveSelf(), !c.stack.empty());
    if (!c.stack.empty()) {
      const QV_WindowObj* top = QV_WindowSys::Get_Opened(c.stack.back());
      // The plane sits between the top window and the one below. With A and B open, B's panel has
      // 3601 and the plane 3596, above A's 3501 and 3502; in depth it is at -5, between A at 0 and
      // B at -10.
      EXPECT_EQ(Plane()->startingRenderQueue, top->GetComponent<QV_Widget_Panel>()->startingRenderQueue - 5);
      EXPECT_EQ(Plane()->GetTransform()->LocalPosition().z, top->GetTransform()->LocalPosition().z + 5);
    }
  }
}

TEST_F(Windows, ClonesPerOpeningAreReusedOnceClosed) {
  QV_WindowObj* original = Win("Inst");
  QV_WindowObj* first = QV_WindowSys::OpenPopup("Inst", true);
  // The first clone has not been loaded or shown yet, but it already counts as taken.
  QV_WindowObj* second = QV_WindowSys::OpenPopup("Inst", true);  // same frame: not the first again
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, original);
  EXPECT_NE(second, first);
  EXPECT_EQ(first->GetGameObject()->name, "Inst");
  EXPECT_EQ(first->GetTransform()->Parent(), QV_Widget::uiRoot->GetTransform());
  Settle();
  EXPECT_EQ(QV_WindowSys::GetOpendCount(), 2);
  EXPECT_FALSE(original->GetGameObject()->IsActiveSelf());

  QV_WindowSys::ClosePopup(first);
  Settle();
  EXPECT_FALSE(first->GetGameObject()->IsActiveSelf());
  // The closed clone is kept for its original, and the next opening takes it instead of making a
  // third.
  EXPECT_EQ(QV_WindowSys::Get_NewInst_Cache(original), first);
  EXPECT_EQ(QV_WindowSys::OpenPopup("Inst", true), first);
  Settle();
  // The second clone, open all along, and the reused first.
  EXPECT_EQ(QV_WindowSys::GetOpendCount(), 2);
}

TEST_F(Windows, NoAnimationEndsOpenAndCloseOnceAtOnce) {
  QV_WindowSys::OpenPopup("NoAni", true);
  loop_.StepFrames(2, 0.05);
  EXPECT_EQ(sys_->Playing(), nullptr);
  loop_.StepFrames(20, 0.05);  // well past its tween's time
  // Null closes the top window. 22 frames have been stepped by now, so the close starts in frame
  // 23 and its last hook follows in frame 24.
  QV_WindowSys::ClosePopup(nullptr);
  loop_.StepFrames(20, 0.05);
  // Comparing the whole trace also shows that the skipped tween, long over by then, brought no
  // second Open_End.
  EXPECT_EQ(trace_, (std::vector<std::string>{"1:NoAni:Load", "2:NoAni:Open_Start", "2:NoAni:Open_End",
                                              "23:NoAni:Close_Start", "24:NoAni:Close_End_After"}));
  EXPECT_FALSE(Win("NoAni")->GetGameObject()->IsActiveSelf());
}

TEST_F(Windows, AWindowShownByTheSceneOpensItselfOnce) {
  QV_WindowObj* c = Win("C");
  c->test_StartOpen = true;
  c->GetGameObject()->SetActive(true);
  // Load and open take two frames; the other four would show a repeated opening.
  loop_.StepFrames(6, 0.05);
  EXPECT_EQ(QV_WindowSys::GetOpendCount(), 1);
  EXPECT_EQ(QV_WindowSys::Get_Opened("C"), c);
  EXPECT_EQ(trace_, (std::vector<std::string>{"1:C:Load", "2:C:Open_Start", "2:C:Open_End"}));
}

TEST_F(Windows, UnknownNamesAreLoggedAndQueueNothing) {
  QV_LogCapture log;
  EXPECT_EQ(QV_WindowSys::OpenPopup("Nope", true), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "window open Error!!! :Nope"));
  EXPECT_EQ(QV_WindowSys::OpenPopup("NotAWindow", true), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "window open Error!!! :QV_WindowObj = null : NotAWindow"));
  EXPECT_EQ(sys_->PendingOrders(), 0u);
}

// Counts the messages the box sends.
class Receiver : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(Receiver)
  std::vector<std::string> got;
};

// Built once on first use, starting from the base component's table so that inherited names stay
// callable. The casts hold because this table is only handed out for a Receiver.
const QV_CallTable& Receiver::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable())
          .Add("OnYes", [](QV_Callable& o, const QV_CallArgs&) { static_cast<Receiver&>(o).got.push_back("OnYes"); })
          .Add("OnNo", [](QV_Callable& o, const QV_CallArgs&) { static_cast<Receiver&>(o).got.push_back("OnNo"); });
  return t;
}

TEST_F(Windows, MessageBoxShowsItsButtonsAndSendsTheClickedOnesMethod) {
  QV_GameObject* o = scene_->CreateObject("MsgBox", sys_->GetGameObject());
  auto* box = o->AddComponent<QVPopupMsgBox>();
  box->label_Msg = scene_->CreateObject("msg", o)->AddComponent<QV_Widget_Label>();
  QV_GameObject* grid = scene_->CreateObject("grid", o);
  box->grid = grid->AddComponent<QV_Widget_Grid>();
  for (int i = 1; i <= 3; ++i) {
    QV_GameObject* b = scene_->CreateObject("bt_" + std::to_string(i), grid);
    // The box's handlers are bound by name and count from 1, while list_BT_INF counts from 0: bt_2
    // calls OnClick_BT_2 and is entry 1.
    b->AddComponent<QV_Widget_Button>()->onClick.push_back(QV_CallTarget::Of(box, "OnClick_BT_" + std::to_string(i)));
    box->list_BT_INF.push_back({b, scene_->CreateObject("lb", b)->AddComponent<QV_Widget_Label>(), ""});
  }
  o->SetActive(false);
  auto* recv = scene_->CreateObject("recv")->AddComponent<Receiver>();

  auto* opened = static_cast<QVPopupMsgBox*>(QV_WindowSys::OpenPopup("MsgBox", true));
  ASSERT_EQ(opened, box);
  // Called after OpenPopup but before any frame is stepped, so the texts must survive the load and
  // open that Settle then runs.
  box->Set_Msg_BT_2(recv->GetGameObject(), "Leave the room?", "Yes", "OnYes", "No", "OnNo");
  Settle();
  EXPECT_EQ(box->label_Msg->text, "Leave the room?");
  EXPECT_EQ(box->list_BT_INF[1].label->text, "No");
  EXPECT_TRUE(box->list_BT_INF[1].go->IsActiveSelf());
  // Only two buttons were asked for, so the third is hidden.
  EXPECT_FALSE(box->list_BT_INF[2].go->IsActiveSelf());
  EXPECT_EQ(box->list_BT_INF[1].go->GetTransform()->LocalPosition().x, 200);  // laid out again

  EXPECT_TRUE(box->list_BT_INF[1].go->GetComponent<QV_Widget_Button>()->Click());
  // Exactly one message, from the second button's method, and nothing from the first.
  EXPECT_EQ(recv->got, (std::vector<std::string>{"OnNo"}));
  // The click also orders the box closed, which goes through the queue like any other close and
  // needs frames to finish.
  Settle();
  EXPECT_FALSE(o->IsActiveSelf());
  EXPECT_EQ(QV_WindowSys::GetOpendCount(), 0);
}

}  // namespace
