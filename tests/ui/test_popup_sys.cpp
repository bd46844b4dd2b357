// The popup system: requests by name queued and run one per frame while nothing animates,
// render queues stacked per open popup, the back plane under the top one, closing one or all;
// the close rules of a duplicated login and an outdated client; the message box.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/QV_Application.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "ui/QV_UI_Dress.h"

namespace {

// Writes each hook it receives into a shared trace as "<name>:<hook>".
class TracedPopup : public QV_PopupObj {
 public:
  QV_CLONE(TracedPopup)
  std::vector<std::string>* trace = nullptr;
  std::string message;  // filled by the opener

  void OnOpen_Start() override { Note("OnOpen_Start"); }
  void OnClose_End() override { Note("OnClose_End"); }
  void OnEnd_Tween_Open_User() override { Note("Open_User"); }
  void OnEnd_Tween_Close_User() override { Note("Close_User"); }

 private:
  void Note(const char* h) {
    if (trace) trace->push_back(GetGameObject()->name + ":" + h);
  }
};

class Popups : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = &loop_.Scene();
    QV_GameObject* root = scene_->CreateObject("PopupSys");
    sys_ = root->AddComponent<QV_PopupSys>();
    QV_GameObject* black = scene_->CreateObject("black", root);
    sys_->panel_Black = black->AddComponent<QV_Widget_Panel>();
    black->SetActive(false);
    error_ = Add(root, "PanelPopup_Error", 0.1f);
    config_ = Add(root, "PanelPopup_Config", 0.1f);
    page_ = Add(root, "Panel_Page_Battle", -1);
    scene_->CreateObject("NotAPopup", root)->SetActive(false);
  }

  // An inactive popup child with its own panel and, when `tween` >= 0, an open tween that long.
  TracedPopup* Add(QV_GameObject* root, const std::string& name, float tween) {
    QV_GameObject* o = scene_->CreateObject(name, root);
    o->AddComponent<QV_Widget_Panel>();
    auto* p = o->AddComponent<TracedPopup>();
    p->trace = &trace_;
    if (tween >= 0) {
      auto* tw = o->AddComponent<QV_TweenScale>();
      tw->from = {0.5f, 0.5f, 0.5f};
      tw->duration = tween;
      tw->SetEnabled(false);
      p->tweener = tw;
    }
    o->SetActive(false);
    return p;
  }
  static QV_Widget_Panel* Panel(QV_Component* c) { return c->GetComponent<QV_Widget_Panel>(); }
  QV_Widget_Panel* Black() const { return sys_->panel_Black.Get(); }

  QV_MainLoop loop_;
  QV_Scene* scene_ = nullptr;
  QV_PopupSys* sys_ = nullptr;
  TracedPopup* error_ = nullptr;
  TracedPopup* config_ = nullptr;
  TracedPopup* page_ = nullptr;
  std::vector<std::string> trace_;
};

TEST_F(Popups, TwoOpensInOneFrameRunOneAfterTheOthersTween) {
  int hooks = 0;
  sys_->func_popupOpen = [&] { ++hooks; };
  QV_PopupObj* first = QV_PopupSys::OpenPopup("PanelPopup_Error");
  ASSERT_EQ(first, error_);
  error_->message = "lost connection";  // filled before it opens
  EXPECT_EQ(QV_PopupSys::OpenPopup("PanelPopup_Config"), config_);
  EXPECT_EQ(hooks, 2);
  EXPECT_FALSE(error_->GetGameObject()->IsActiveSelf());  // nothing runs before the next frame
  EXPECT_EQ(QV_PopupSys::GetOpenedCount(), 0);

  loop_.Step(0.05);
  EXPECT_TRUE(error_->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(error_->message, "lost connection");
  EXPECT_EQ(sys_->Playing(), error_);
  EXPECT_EQ(Panel(error_)->startingRenderQueue, 3505);  // 3500, then the hierarchy pass
  EXPECT_EQ(error_->GetTransform()->LocalPosition(), QV_Vec3::Zero());
  EXPECT_TRUE(Black()->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(Black()->startingRenderQueue, 3500);

  // While the open tween runs, the second request waits.
  while (sys_->Playing()) {
    EXPECT_FALSE(config_->GetGameObject()->IsActiveSelf());
    loop_.Step(0.05);
  }
  EXPECT_EQ(trace_, (std::vector<std::string>{"PanelPopup_Error:OnOpen_Start", "PanelPopup_Error:Open_User"}));
  EXPECT_FALSE(config_->GetGameObject()->IsActiveSelf());
  loop_.Step(0.05);
  EXPECT_TRUE(config_->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(Panel(config_)->startingRenderQueue, 3605);
  EXPECT_EQ(config_->GetTransform()->LocalPosition(), (QV_Vec3{0, 0, -10}));
  EXPECT_EQ(Black()->startingRenderQueue, 3600);
  EXPECT_EQ(Black()->GetTransform()->LocalPosition(), (QV_Vec3{0, 0, -5}));
  EXPECT_EQ(QV_PopupSys::GetOpenedCount(), 2);
}

TEST_F(Popups, WithoutTweenItOpensAtOnceAndTheNextWaitsAFrame) {
  QV_PopupSys::OpenPopup("Panel_Page_Battle");
  QV_PopupSys::OpenPopup("PanelPopup_Error");
  loop_.Step(0.05);
  EXPECT_EQ(trace_, (std::vector<std::string>{"Panel_Page_Battle:OnOpen_Start", "Panel_Page_Battle:Open_User"}));
  EXPECT_EQ(sys_->Playing(), nullptr);
  EXPECT_FALSE(error_->GetGameObject()->IsActiveSelf());
  loop_.Step(0.05);
  EXPECT_TRUE(error_->GetGameObject()->IsActiveSelf());
}

TEST_F(Popups, UnknownNamesAreLoggedAndQueueNothing) {
  QV_LogCapture log;
  EXPECT_EQ(QV_PopupSys::OpenPopup("PanelPopup_Nope"), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "window open error!!! :PanelPopup_Nope"));
  EXPECT_EQ(QV_PopupSys::OpenPopup("NotAPopup"), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "window open error!!! :QV_PopupObj = null : NotAPopup"));
  EXPECT_TRUE(sys_->queueFunc.lt_QV_QUEUE_FUNC_UNIT.empty());
  EXPECT_EQ(QV_PopupSys::Get_Find("Panel_Page_Battle"), page_->GetGameObject());  // found while inactive
}

TEST_F(Popups, ClosingTakesTheTopAndMovesTheBackPlaneDown) {
  QV_PopupSys::OpenPopup("Panel_Page_Battle");
  QV_PopupSys::OpenPopup("PanelPopup_Error");
  loop_.StepFrames(6, 0.05);
  ASSERT_EQ(QV_PopupSys::GetOpenedCount(), 2);
  trace_.clear();

  QV_PopupSys::ClosePopup();
  loop_.Step(0.05);
  EXPECT_EQ(sys_->Playing(), error_);  // its close tween runs
  EXPECT_TRUE(error_->GetGameObject()->IsActiveSelf());
  loop_.StepFrames(4, 0.05);
  EXPECT_EQ(trace_, (std::vector<std::string>{"PanelPopup_Error:Close_User", "PanelPopup_Error:OnClose_End"}));
  EXPECT_FALSE(error_->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(QV_PopupSys::GetOpenedCount(), 1);
  EXPECT_EQ(Black()->startingRenderQueue, 3500);
  EXPECT_EQ(Black()->GetTransform()->LocalPosition(), (QV_Vec3{0, 0, 5}));

  // Without a tween the close ends at once, without the user's close hook; the plane goes.
  trace_.clear();
  QV_PopupSys::ClosePopup();
  loop_.Step(0.05);
  EXPECT_EQ(trace_, (std::vector<std::string>{"Panel_Page_Battle:OnClose_End"}));
  EXPECT_EQ(QV_PopupSys::GetOpenedCount(), 0);
  EXPECT_FALSE(Black()->GetGameObject()->IsActiveSelf());
  QV_PopupSys::ClosePopup();  // an empty stack: nothing
  loop_.Step(0.05);
  EXPECT_EQ(sys_->Playing(), nullptr);
}

TEST_F(Popups, CloseAllHidesEverythingWithoutTweens) {
  for (const char* n : {"Panel_Page_Battle", "PanelPopup_Config", "PanelPopup_Error"}) QV_PopupSys::OpenPopup(n);
  loop_.StepFrames(12, 0.05);
  ASSERT_EQ(QV_PopupSys::GetOpenedCount(), 3);
  trace_.clear();
  QV_PopupSys::ClosePopup_All();
  QV_PopupSys::ClosePopup();
  loop_.Step(0.05);
  EXPECT_EQ(trace_, (std::vector<std::string>{"Panel_Page_Battle:OnClose_End", "PanelPopup_Config:OnClose_End",
                                              "PanelPopup_Error:OnClose_End"}));
  for (TracedPopup* p : {page_, config_, error_}) EXPECT_FALSE(p->GetGameObject()->IsActiveSelf());
  EXPECT_FALSE(Black()->GetGameObject()->IsActiveSelf());
  loop_.Step(0.05);  // the later close finds nothing to close
  EXPECT_EQ(QV_PopupSys::GetOpenedCount(), 0);
  EXPECT_EQ(sys_->Playing(), nullptr);
}

TEST_F(Popups, RenderQueuesCoverNestedPanelsInactiveOnesToo) {
  QV_GameObject* body = scene_->CreateObject("body", page_->GetGameObject());
  auto* p1 = body->AddComponent<QV_Widget_Panel>();
  QV_GameObject* list = scene_->CreateObject("list", body);
  list->SetActive(false);
  auto* p2 = list->AddComponent<QV_Widget_Panel>();
  EXPECT_EQ(page_->OnSet_RenderQ(3700), 3715);
  EXPECT_EQ(Panel(page_)->startingRenderQueue, 3705);
  EXPECT_EQ(Panel(page_)->depth, 3705);
  EXPECT_EQ(p1->startingRenderQueue, 3710);
  EXPECT_EQ(p2->startingRenderQueue, 3715);
  EXPECT_EQ(p2->renderQueue, QV_Widget_Panel::RenderQueue::StartAt);
}

TEST_F(Popups, APopupDestroyedWhileQueuedIsNotOpened) {
  QV_PopupSys::OpenPopup("PanelPopup_Error");
  QV_PopupSys::OpenPopup("Panel_Page_Battle");
  scene_->DestroyImmediate(error_->GetGameObject());
  loop_.Step(0.05);  // the dead request is used up and opens nothing
  EXPECT_EQ(QV_PopupSys::GetOpenedCount(), 0);
  EXPECT_EQ(sys_->Playing(), nullptr);
  loop_.Step(0.05);
  EXPECT_EQ(QV_PopupSys::GetOpenedCount(), 1);
  EXPECT_TRUE(page_->GetGameObject()->IsActiveSelf());
}

// The shared popups as every screen builds them, with the close rules' links reset.
class DressedPopups : public ::testing::Test {
 protected:
  void SetUp() override {
    QV_Application::ClearRecord();
    loop_ = std::make_unique<QV_MainLoop>();
    sys_ = Dress_PopupSys(loop_->Scene());
  }
  void TearDown() override {
    QV_PopupClose_Link::isDuplicated = nullptr;
    QV_PopupClose_Link::isDifferentVersion = nullptr;
    QV_PopupClose_Link::closeMatchSocket = nullptr;
    QV_PopupClose_Link::web_site_addr.clear();
    QV_Application::ClearRecord();
  }

  QV_GameObject* Obj(const std::string& path) const { return QV_PopupSys::Get_Find(path); }
  bool Shown(const std::string& path) const { return Obj(path)->IsActiveSelf(); }
  bool Click(const std::string& path) const { return Obj(path)->GetComponent<QV_Widget_Button>()->Click(); }
  std::string Text(const std::string& path) const { return Obj(path)->GetComponent<QV_Widget_Label>()->text; }
  std::vector<std::string> Queued() const {
    std::vector<std::string> out;
    for (const auto& u : sys_->queueFunc.lt_QV_QUEUE_FUNC_UNIT) out.push_back(u.go_func.func);
    return out;
  }
  void Open(const std::string& name) {
    QV_PopupSys::OpenPopup(name);
    loop_->Step(0.05);
  }

  std::unique_ptr<QV_MainLoop> loop_;
  QV_PopupSys* sys_ = nullptr;
};

// Receives the message box's buttons by name.
class Answers : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(Answers)
  int yes = 0, no = 0;
  void OnYes() { ++yes; }
  void OnNo() { ++no; }
};

const QV_CallTable& Answers::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("OnYes", &Answers::OnYes).Method("OnNo", &Answers::OnNo);
  return t;
}

TEST_F(DressedPopups, ALowerPopupsCloseButtonClosesTheTopOne) {
  Open("PanelPopup_Error");
  PanelPopup_NoticeMsg::Popup_Msg_1("Notice", "Saved.");
  loop_->Step(0.05);
  ASSERT_EQ(QV_PopupSys::GetOpenedCount(), 2);
  EXPECT_EQ(sys_->panel_Black->startingRenderQueue, 3600);

  Obj("PanelPopup_Error")->GetComponent<QV_PopupObj>()->Close_Self();
  loop_->Step(0.05);
  EXPECT_FALSE(Shown("QVDefaultMsgBox"));
  EXPECT_TRUE(Shown("PanelPopup_Error"));
  EXPECT_EQ(sys_->panel_Black->startingRenderQueue, 3500);
}

TEST_F(DressedPopups, MessageBoxWithOneButton) {
  // The notice: its only button says OK and closes the box; the title is shown nowhere.
  PanelPopup_NoticeMsg::Popup_Msg_1("Title", "Saved.");
  EXPECT_EQ(Text("QVDefaultMsgBox/Label_Msg"), "Saved.");  // filled before it opens
  loop_->Step(0.05);
  EXPECT_TRUE(Shown("QVDefaultMsgBox/Group_0"));
  EXPECT_FALSE(Shown("QVDefaultMsgBox/Group_1"));
  EXPECT_EQ(Text("QVDefaultMsgBox/Group_0/BT_0/Label"), "OK");
  ASSERT_TRUE(Click("QVDefaultMsgBox/Group_0/BT_0"));
  loop_->Step(0.05);
  EXPECT_FALSE(Shown("QVDefaultMsgBox"));
  EXPECT_EQ(QV_PopupSys::GetOpenedCount(), 0);

  // With a receiver the button calls it and leaves the box open.
  auto* answers = loop_->Scene().CreateObject("Answers")->AddComponent<Answers>();
  QVDefaultMsgBox::Set_BT_1("Retry?", "Again", answers->GetGameObject(), "OnYes");
  loop_->Step(0.05);
  ASSERT_TRUE(Click("QVDefaultMsgBox/Group_0/BT_0"));
  loop_->Step(0.05);
  EXPECT_EQ(answers->yes, 1);
  EXPECT_TRUE(Shown("QVDefaultMsgBox"));
}

TEST_F(DressedPopups, MessageBoxWithTwoButtons) {
  auto* answers = loop_->Scene().CreateObject("Answers")->AddComponent<Answers>();
  QVDefaultMsgBox::Set_BT_2("Leave the match?", "Yes", answers->GetGameObject(), "OnYes", "No", nullptr, "OnNo");
  loop_->Step(0.05);
  EXPECT_EQ(Text("QVDefaultMsgBox/Label_Msg"), "Leave the match?");
  EXPECT_FALSE(Shown("QVDefaultMsgBox/Group_0"));
  EXPECT_TRUE(Shown("QVDefaultMsgBox/Group_1"));
  EXPECT_EQ(Text("QVDefaultMsgBox/Group_1/BT_0/Label"), "Yes");
  EXPECT_EQ(Text("QVDefaultMsgBox/Group_1/BT_1/Label"), "No");
  ASSERT_TRUE(Click("QVDefaultMsgBox/Group_1/BT_0"));
  loop_->Step(0.05);
  EXPECT_EQ(answers->yes, 1);
  EXPECT_TRUE(Shown("QVDefaultMsgBox"));
  // The second button has no receiver: it closes the box instead of calling OnNo.
  ASSERT_TRUE(Click("QVDefaultMsgBox/Group_1/BT_1"));
  loop_->Step(0.05);
  EXPECT_EQ(answers->no, 0);
  EXPECT_FALSE(Shown("QVDefaultMsgBox"));
}

// Closing the error popup: a duplicated login closes the matchmaking socket and quits; an
// outdated client opens the download guide, closes everything and quits; else the top closes.
TEST_F(DressedPopups, CloseSelfRules) {
  struct Case {
    bool duplicated, outdated;
    int socket_closes, quits;
    std::vector<std::string> urls, queued;
    int open_after;  // once the queue has run
  };
  const Case cases[] = {
      {false, false, 0, 0, {}, {"Q_ClosePopup"}, 0},
      {true, false, 1, 1, {}, {}, 1},
      {true, true, 1, 1, {}, {}, 1},  // the duplicated login is checked first
      {false, true, 0, 1, {"http://127.0.0.1:8080/auth/register/download_guide_step"}, {"Q_ClosePopup_All"}, 0},
  };
  QV_PopupClose_Link::web_site_addr = "http://127.0.0.1:8080/";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "duplicated " << c.duplicated << " outdated " << c.outdated);
    QV_Application::ClearRecord();
    loop_.reset();  // a quit ends its loop: each case gets a new one
    loop_ = std::make_unique<QV_MainLoop>();
    sys_ = Dress_PopupSys(loop_->Scene());
    int socket_closes = 0;
    QV_PopupClose_Link::isDuplicated = [&] { return c.duplicated; };
    QV_PopupClose_Link::isDifferentVersion = [&] { return c.outdated; };
    QV_PopupClose_Link::closeMatchSocket = [&] { ++socket_closes; };
    Open("PanelPopup_Error");
    ASSERT_TRUE(Click("PanelPopup_Error/closeBT"));
    EXPECT_EQ(Queued(), c.queued);
    EXPECT_EQ(socket_closes, c.socket_closes);
    EXPECT_EQ(QV_Application::QuitCount(), c.quits);
    EXPECT_EQ(loop_->IsQuitting(), c.quits > 0);
    EXPECT_EQ(QV_Application::OpenedURLs(), c.urls);
    while (!sys_->queueFunc.lt_QV_QUEUE_FUNC_UNIT.empty()) sys_->queueFunc.Call_Next();
    EXPECT_EQ(QV_PopupSys::GetOpenedCount(), c.open_after);
  }
}

}  // namespace
