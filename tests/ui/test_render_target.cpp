// The render target view: its texture of the UI's design size drawn by its own camera and shown
// by its widget, objects lent to that camera for one clip and handed back to the main UI camera
// afterwards (those added mid-play too), a second play ignored, and a clip index out of range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "toolkit/QV_Widget.h"
#include "ui/QV_Widget_RenderTarget.h"

namespace {

// Notes the messages sent to it by name.
class Recv : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(Recv)
  std::vector<std::string> got;
};

// The table is built on the first call and then shared by all receivers. It chains to the base
// class table, and each entry casts to Recv, so it must only be used with Recv objects.
const QV_CallTable& Recv::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable())
          .Add("OnShown", [](QV_Callable& o, const QV_CallArgs&) { static_cast<Recv&>(o).got.push_back("OnShown"); })
          .Add("OnOther", [](QV_Callable& o, const QV_CallArgs&) { static_cast<Recv&>(o).got.push_back("OnOther"); });
  return t;
}

class RenderTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    QV_Scene& s = loop_.Scene();
    QV_GameObject* ui = s.CreateObject("UI Root");
    auto* root = ui->AddComponent<QV_UIRoot>();
    root->manualWidth = 1600;
    root->manualHeight = 900;
    // A static that outlives the fixture. It is set before Init, which is expected to size the
    // texture from this root's 1600 x 900.
    QV_Widget::uiRoot = root;
    main_ = UICam("cam_Main", ui);
    self_ = UICam("cam_Self", ui);
    QV_GameObject* o = s.CreateObject("RenderTarget", ui);
    rt_ = o->AddComponent<QV_Widget_RenderTarget>();
    rt_->cam_Main = main_;
    rt_->cam_Self = self_;
    rt_->tex_View = s.CreateObject("tex_View", ui)->AddComponent<QV_Widget_Texture>();
    QV_GameObject* mesh = s.CreateObject("mesh", self_->GetGameObject());
    ani_ = mesh->AddComponent<QV_Animation>();
    // Nothing may run until Play picks a clip, or the current clip and its end time would not be
    // the ones under test.
    ani_->playAutomatically = false;
    // With steps of 0.25 s, "Win" ends on the sixth step and "Lose" on the second. These values
    // are exact in binary, so the sums carry no rounding error.
    ani_->states = {QV_AnimState("Win", 1.5f), QV_AnimState("Lose", 0.5f)};
    rt_->go_Mesh = mesh;
    rt_->size_Mesh = 100;
    // Play's index refers to this list: 0 is "Win", 1 is "Lose", anything else is out of range.
    rt_->aniMesh_list = {ani_->states[0].clip, ani_->states[1].clip};
    for (const char* n : {"orb_1", "orb_2", "late"}) lent_.push_back(s.CreateObject(n, main_->GetGameObject()));
    recv_ = s.CreateObject("recv")->AddComponent<Recv>();
    // Comes last, once the cameras, view widget, mesh and root that it works on are linked.
    rt_->Init();
  }
  // The root belongs to loop_, which is destroyed after TearDown; the static would otherwise keep
  // pointing to a dead object in the next test.
  void TearDown() override { QV_Widget::uiRoot = nullptr; }

  QV_UICamera* UICam(const std::string& name, QV_GameObject* parent) {
    QV_GameObject* o = loop_.Scene().CreateObject(name, parent);
    // The plain camera goes on before the QV_UICamera, whose Camera() the tests use to read the
    // target texture.
    o->AddComponent<QV_Camera>();
    return o->AddComponent<QV_UICamera>();
  }
  QV_Transform* ParentOf(int i) const { return lent_[static_cast<size_t>(i)]->GetTransform()->Parent(); }
  // Needs both the camera and the view widget to be active; one of them off already makes it
  // false.
  bool Shown() const {
    return self_->GetGameObject()->IsActiveSelf() && rt_->tex_View->GetGameObject()->IsActiveSelf();
  }

  QV_MainLoop loop_;
  QV_Widget_RenderTarget* rt_ = nullptr;
  QV_UICamera* main_ = nullptr;
  QV_UICamera* self_ = nullptr;
  QV_Animation* ani_ = nullptr;
  std::vector<QV_GameObject*> lent_;
  Recv* recv_ = nullptr;
};

TEST_F(RenderTarget, InitMakesTheTextureItsCameraDrawsAndItsWidgetShows) {
  EXPECT_EQ(QV_Widget_RenderTarget::g.Get(), rt_);
  QV_RenderTexture* tex = rt_->tex_RT.Get();
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width, 1600);
  EXPECT_EQ(tex->height, 900);
  EXPECT_EQ(tex->depth, 16);
  EXPECT_EQ(tex->format, QV_RenderTextureFormat::ARGB32);
  EXPECT_EQ(self_->Camera()->targetTexture.Get(), tex);
  // The main camera must keep no target texture, or the normal UI would be drawn into the view as
  // well.
  EXPECT_EQ(main_->Camera()->targetTexture.Get(), nullptr);
  EXPECT_EQ(rt_->tex_View->mainTexture.Get(), tex);
  // The scale is the design size divided by size_Mesh: 1600 / 100 = 16 and 900 / 100 = 9.
  EXPECT_EQ(rt_->go_Mesh->GetTransform()->LocalScale(), (QV_Vec3{16, 9, 1}));
  EXPECT_FALSE(Shown());

  // A handle rather than the raw pointer, since it turns false once the texture is freed and can
  // be tested safely after the second Init.
  const QV_Handle<QV_RenderTexture> old = tex;
  rt_->Init();  // again: a new texture, the old one freed
  EXPECT_FALSE(old);
  ASSERT_TRUE(rt_->tex_RT);
  EXPECT_EQ(rt_->tex_View->mainTexture.Get(), rt_->tex_RT.Get());
  EXPECT_EQ(self_->Camera()->targetTexture.Get(), rt_->tex_RT.Get());
}

TEST_F(RenderTarget, LentObjectsPlayUnderItsCameraForOneClip) {
  QV_Widget_RenderTarget::Add_RenderObj(lent_[0]);
  QV_Widget_RenderTarget::Add_RenderObj(lent_[1]);
  QV_Widget_RenderTarget::Play(0, recv_->GetGameObject(), "OnShown");
  EXPECT_TRUE(rt_->play);
  EXPECT_EQ(ani_->Current(), "Win");
  EXPECT_TRUE(Shown());
  EXPECT_EQ(ParentOf(0), self_->GetTransform());
  EXPECT_EQ(ParentOf(1), self_->GetTransform());

  // Mid-play: a second play is ignored, a late object stays where it is until the end.
  QV_Widget_RenderTarget::Add_RenderObj(lent_[2]);
  // Under the root it has neither camera as parent, so both staying put during the play and moving
  // to the main camera at the end can be seen.
  lent_[2]->GetTransform()->SetParent(QV_Widget::uiRoot->GetTransform());
  // Index 1 is valid, so only the running play can be the reason to ignore it; "OnOther" must not
  // turn up when "Win" ends.
  QV_Widget_RenderTarget::Play(1, recv_->GetGameObject(), "OnOther");
  EXPECT_EQ(ani_->Current(), "Win");
  EXPECT_EQ(ParentOf(2), QV_Widget::uiRoot->GetTransform());

  loop_.StepFrames(5, 0.25);  // 1.25 s of the 1.5 s clip
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(recv_->got.empty());
  // The sixth step reaches 1.5 s: the view hides, the objects go back and the receiver gets its
  // message.
  loop_.Step(0.25);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(rt_->play);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ParentOf(i), main_->GetTransform()) << i;
  // The list must be emptied, or the next play would take these objects again.
  EXPECT_TRUE(rt_->list_renderObj.empty());
  EXPECT_EQ(recv_->got, (std::vector<std::string>{"OnShown"}));

  QV_Widget_RenderTarget::Play(1, recv_->GetGameObject(), "OnOther");  // a new play after the end
  EXPECT_EQ(ani_->Current(), "Lose");
  // Two steps cover the 0.5 s of "Lose".
  loop_.StepFrames(2, 0.25);
  EXPECT_EQ(recv_->got, (std::vector<std::string>{"OnShown", "OnOther"}));
}

TEST_F(RenderTarget, AClipIndexOutsideTheListIsLoggedAndPlaysNothing) {
  QV_LogCapture log;
  // The nearest indices outside a list of two: one below the first and one past the last.
  for (int idx : {-1, 2}) {
    QV_Widget_RenderTarget::Play(idx, recv_->GetGameObject(), "OnShown");
    EXPECT_FALSE(rt_->play) << idx;
    EXPECT_FALSE(Shown()) << idx;
  }
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 2u);
  // Lets frames pass, because a message from a refused play might only arrive later.
  loop_.StepFrames(4, 0.25);
  EXPECT_TRUE(recv_->got.empty());
}

}  // namespace
