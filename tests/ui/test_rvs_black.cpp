// The reverse black cover: the window fitted to the target's widgets (largest width and height
// of the target and its active descendants) or to a given size, the fade read into the cover
// material's "_Value" frame by frame, and the cover hidden at once.
#include <gtest/gtest.h>

#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Widgets.h"
#include "ui/QV_UI_RvsBlack.h"

namespace {

class RvsBlack : public ::testing::Test {
 protected:
  void SetUp() override {
    QV_Scene& s = loop_.Scene();
    QV_GameObject* o = s.CreateObject("RvsBlack");
    cover_ = o->AddComponent<QV_UI_RvsBlack>();
    QV_GameObject* mesh = s.CreateObject("go_rvsBlack", o);
    cover_->go_rvsBlack = mesh;
    auto* rd = mesh->AddComponent<QV_MeshRenderer>();
    shared_ = QV_Material::Create("RvsBlack", "QV/RvsBlack");
    rd->SetSharedMaterial(shared_);
    cover_->mesh_mat = rd;
    auto* cv = o->AddComponent<QV_Curve_Mono>();
    cv->qv_curve.Curve = QV_AnimationCurve::Linear(0, 0, 1, 1);
    cv->qv_curve.time = 1;
    cover_->qv_curve = cv;
    o->SetActive(false);

    target_ = s.CreateObject("Target");
    target_->GetTransform()->SetPosition({120, -40, 0});
    Widget(target_, 200, 50);
    QV_GameObject* icon = s.CreateObject("icon", target_);
    Widget(icon, 120, 80);
    QV_GameObject* hidden = s.CreateObject("hidden", target_);
    Widget(hidden, 500, 500);
    hidden->SetActive(false);  // not counted
  }
  void TearDown() override { QV_Material::Destroy(shared_); }
  static void Widget(QV_GameObject* o, int w, int h) {
    auto* b = o->AddComponent<QV_Widget_Sprite>();
    b->width = w;
    b->height = h;
  }
  float Fade() { return cover_->mesh_mat->material()->GetFloat("_Value"); }
  QV_Transform* Mesh() { return cover_->go_rvsBlack->GetTransform(); }

  QV_MainLoop loop_;
  QV_UI_RvsBlack* cover_ = nullptr;
  QV_GameObject* target_ = nullptr;
  QV_Material* shared_ = nullptr;
};

TEST_F(RvsBlack, TheWindowFitsTheTargetOrTheGivenSize) {
  struct Case {
    int w, h;
    QV_Vec3 scale;
  };
  const std::vector<Case> cases = {
      {0, 0, {2.3f, 1.1f, 1}},       // 200 x 80 from the widgets
      {-5, 30, {2.3f, 1.1f, 1}},     // one side unset is enough
      {100, 100, {1.3f, 1.3f, 1}},   // given
      {250, 40, {2.8f, 0.7f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    QV_LogCapture log;
    cover_->Start_RvsBlack(target_, c.w, c.h);
    EXPECT_TRUE(cover_->GetGameObject()->IsActiveSelf());
    const QV_Vec3 s = Mesh()->LocalScale();
    EXPECT_NEAR(s.x, c.scale.x, 1e-5);
    EXPECT_NEAR(s.y, c.scale.y, 1e-5);
    EXPECT_EQ(s.z, 1);
    const bool given = c.w > 0 && c.h > 0;
    EXPECT_EQ(log.Contains(QV_LogLevel::Info, "go_tar : Target"), given);
    // On the target itself, or where the UI camera sees it (none here: the origin).
    EXPECT_EQ(Mesh()->Position(), given ? QV_Vec3::Zero() : (QV_Vec3{120, -40, 0}));
  }
}

TEST_F(RvsBlack, FadesInFrameByFrameAndHidesAtOnce) {
  cover_->Start_RvsBlack(target_, 0, 0);
  const std::vector<float> fade = {0.25f, 0.5f, 0.75f, 1, 1};
  for (size_t f = 0; f < fade.size(); ++f) {
    loop_.Step(0.25);
    EXPECT_NEAR(Fade(), fade[f], 1e-5) << "frame " << f + 1;
  }
  // The shared material is left alone: the cover draws with its own copy.
  EXPECT_FALSE(shared_->HasFloat("_Value"));

  cover_->Start_RvsBlack(target_, 0, 0);  // starts the fade over
  loop_.Step(0.25);
  EXPECT_NEAR(Fade(), 0.25f, 1e-5);
  cover_->End_RvsBlack();
  EXPECT_FALSE(cover_->GetGameObject()->IsActiveSelf());
}

}  // namespace
