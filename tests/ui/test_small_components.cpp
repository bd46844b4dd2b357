// The card depths, the one-shot sprite animation with its return, the detached layer object, the
// linked collider and the frame-time overlay, on headless frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/QV_Camera.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Widgets.h"
#include "toolkit/QVGoPoolObj.h"
#include "ui/QV_BattleWidgets.h"
#include "ui/QV_UI_Small.h"
#include "ui/QV_Widget_Depth.h"

namespace {

QV_Widget_Sprite* WidgetAt(QV_Scene& scene, QV_GameObject* parent, const char* name, int depth) {
  auto* w = scene.CreateObject(name, parent)->AddComponent<QV_Widget_Sprite>();
  w->depth = depth;
  return w;
}

std::vector<int> Depths(const std::vector<QV_Widget_Sprite*>& ws) {
  std::vector<int> d;
  for (auto* w : ws) d.push_back(w->depth);
  return d;
}

}  // namespace

TEST(WidgetDepth, RaisesOnceOverTheRecordedDepthsAndPutsThemBack) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  QV_GameObject* card = scene.CreateObject("card");
  auto* depth = card->AddComponent<QV_Widget_Depth>();
  std::vector<QV_Widget_Sprite*> ws = {WidgetAt(scene, card, "a", 1), WidgetAt(scene, card, "b", 5)};
  QV_GameObject* hidden = scene.CreateObject("hidden", card);
  ws.push_back(WidgetAt(scene, hidden, "c", 9));
  hidden->SetActive(false);  // a hidden part is raised with the rest

  depth->Init();
  depth->Depth_Add();
  depth->Depth_Add();  // the same depths, not 80 above
  EXPECT_EQ(Depths(ws), (std::vector<int>{41, 45, 49}));

  // Recorded once: the raised depths are not the new base, and a later widget is not taken in.
  QV_Widget_Sprite* later = WidgetAt(scene, card, "later", 3);
  depth->Init();
  depth->Depth_Start();
  EXPECT_EQ(Depths(ws), (std::vector<int>{1, 5, 9}));
  EXPECT_EQ(later->depth, 3);

  // A recorded widget destroyed since is passed over.
  scene.DestroyImmediate(ws[1]->GetGameObject());
  depth->add_default = 10;
  depth->Depth_Add();
  EXPECT_EQ(ws[0]->depth, 11);
  EXPECT_EQ(ws[2]->depth, 19);
}

namespace {

// Records what the effect handed back, in place of the view's pools.
class RecordingPoolLink : public QV_PoolLink {
 public:
  void Init_PoolObj(QV_GameObject*) override {}
  QV_GameObject* GetNewInst(QV_GameObject*) override { return nullptr; }
  bool ReturnInst(QV_GameObject*) override { return false; }
  bool ReturnInst_Or_Destroy(QV_GameObject* obj) override {
    returned.push_back(obj);
    return true;
  }
  void ReturnInst_All(QV_GameObject*) override {}
  QV_GameObject* TemplateOf(const QVGoPoolObj&) override { return nullptr; }
  std::vector<QV_GameObject*> returned;
};

class SprAni : public ::testing::Test {
 protected:
  void SetUp() override {
    QV_GameObject* eff = loop.Scene().CreateObject("hit");
    spr = eff->AddComponent<QV_Widget_Sprite>();
    spr->atlasSprites = {"hit_2", "hit_0", "hit_1", "other"};
    ani = eff->AddComponent<QV_Widget_SpriteAnimation>();
    ani->namePrefix = "hit_";
    ani->framesPerSecond = 10;
    ani->loop = false;
    sa = eff->AddComponent<QV_UISprAni>();
    sa->spr = spr;
    sa->spr_ani = ani;
    sa->return_go = eff;
    before = QV_PoolLink::Get();
  }
  void TearDown() override { QV_PoolLink::Install(before); }

  // The sprite and the play flag after each 0.1 s frame until `frames` were stepped.
  std::vector<std::string> Play(int frames) {
    std::vector<std::string> seen;
    const QV_Handle<QV_UISprAni> alive(sa);  // the end may destroy the object
    for (int i = 0; i < frames; ++i) {
      loop.Step(0.1);
      if (!alive.Get()) {
        seen.push_back("destroyed");
        continue;
      }
      seen.push_back(spr->spriteName + (sa->play ? "" : " end"));
    }
    return seen;
  }

  QV_MainLoop loop;
  QV_Widget_Sprite* spr = nullptr;
  QV_Widget_SpriteAnimation* ani = nullptr;
  QV_UISprAni* sa = nullptr;
  QV_PoolLink* before = nullptr;
};

}  // namespace

TEST_F(SprAni, PlaysFrameByFrameAndHandsItsObjectBackOnceAtTheEnd) {
  RecordingPoolLink pools;
  QV_PoolLink::Install(&pools);
  loop.Step(0.1);  // a first play already over: Start_Ani must begin again from the first frame
  loop.StepFrames(3, 0.1);
  ASSERT_FALSE(ani->IsPlaying());

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    pools.returned.clear();
    sa->Start_Ani();
    EXPECT_TRUE(sa->play);
    EXPECT_EQ(spr->spriteName, "hit_0");
    EXPECT_EQ(Play(4), (std::vector<std::string>{"hit_1", "hit_2", "hit_2 end", "hit_2 end"}));
    EXPECT_EQ(pools.returned, (std::vector<QV_GameObject*>{sa->GetGameObject()}));
  }
}

TEST_F(SprAni, RestartMidwayBeginsAgainAndEndsOnce) {
  RecordingPoolLink pools;
  QV_PoolLink::Install(&pools);
  sa->Start_Ani();
  Play(1);
  sa->Start_Ani();
  EXPECT_EQ(spr->spriteName, "hit_0");
  EXPECT_EQ(Play(3), (std::vector<std::string>{"hit_1", "hit_2", "hit_2 end"}));
  EXPECT_EQ(pools.returned.size(), 1u);
}

TEST_F(SprAni, WithoutPoolsTheObjectIsDestroyedAndWithoutAReturnObjectItStays) {
  QV_PoolLink::Install(nullptr);
  QV_Handle<QV_GameObject> eff(sa->GetGameObject());
  sa->return_go = QV_Handle<QV_GameObject>();
  sa->Start_Ani();
  Play(3);
  EXPECT_FALSE(sa->play);
  EXPECT_NE(eff.Get(), nullptr);

  sa->return_go = eff.Get();
  sa->Start_Ani();
  Play(3);
  EXPECT_EQ(eff.Get(), nullptr);
}

TEST(NoLinkLayerName, DetachesOntoTheLayerAndReturnsUnderTheParent) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  QV_GameObject* par = scene.CreateObject("par");
  par->GetTransform()->SetPosition({10, 0, 0});
  QV_GameObject* o = scene.CreateObject("fx", par);
  o->GetTransform()->SetLocalPosition({1, 2, 0});
  o->SetActive(false);
  auto* n = o->AddComponent<QV_NoLinkLayerName>();
  n->layer_name = "UI";

  n->Start_NoLinkPar();
  EXPECT_EQ(o->GetTransform()->Parent(), nullptr);
  EXPECT_EQ(o->GetTransform()->Position(), QV_Vec3(11, 2, 0));  // in the world where it was
  EXPECT_EQ(o->layer, QV_Layers::NameToLayer("UI"));
  EXPECT_TRUE(o->IsActiveInHierarchy());

  n->End_NoLinkPar();
  EXPECT_EQ(o->GetTransform()->Parent(), par->GetTransform());
  EXPECT_EQ(o->GetTransform()->Position(), QV_Vec3(11, 2, 0));
  EXPECT_FALSE(o->IsActiveInHierarchy());

  // An unknown layer keeps the one it had (logged); a parent gone meanwhile leaves it on top.
  QV_LogCapture log;
  n->layer_name = "NoSuchLayer";
  n->Start_NoLinkPar();
  EXPECT_EQ(o->layer, QV_Layers::NameToLayer("UI"));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "NoSuchLayer"));
  scene.DestroyImmediate(par);
  n->End_NoLinkPar();
  EXPECT_EQ(o->GetTransform()->Parent(), nullptr);
  EXPECT_FALSE(o->IsActiveSelf());
}

TEST(LinkWorldColl, FollowsTheLinkedWorldPositionEveryFrameAndTakesTheRadius) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  QV_GameObject* unit = scene.CreateObject("unit", scene.CreateObject("ground"));
  unit->GetTransform()->Parent()->SetPosition({100, 0, 0});
  auto* ref = unit->AddComponent<QV_SphereCollider>();
  ref->radius = 7;
  QV_GameObject* coll = scene.CreateObject("coll", scene.CreateObject("other"));
  coll->GetTransform()->Parent()->SetPosition({-5, 5, 0});
  auto* sph = coll->AddComponent<QV_SphereCollider>();
  auto* link = coll->AddComponent<QV_LinkWorld_Coll>();
  link->sph = sph;

  loop.Step(0.1);  // not linked yet: stays
  EXPECT_EQ(coll->GetTransform()->Position(), QV_Vec3(-5, 5, 0));

  link->LinkStart(unit->GetTransform(), nullptr);
  EXPECT_EQ(sph->radius, 0.5f);
  link->LinkStart(unit->GetTransform(), ref);
  EXPECT_EQ(sph->radius, 7);
  for (float x : {1.f, 2.f, 3.f}) {
    unit->GetTransform()->SetLocalPosition({x, x, 0});
    loop.Step(0.1);
    EXPECT_EQ(coll->GetTransform()->Position(), QV_Vec3(100 + x, x, 0));
  }
}

TEST(FPSChecker, SmoothedFigureOnASimulatedClockCentredInWhiteAndKeptAcrossScenes) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  scene.RegisterScene("Next", [](QV_Scene&) {});
  QV_Screen::SetResolution(1600, 1000);
  QV_Handle<FPSChecker> fps(scene.CreateObject("fps")->AddComponent<FPSChecker>());
  EXPECT_EQ(fps->OnGUI().text, "0.0ms (0fps)");  // nothing measured: no infinite rate

  // The figure moves a tenth of the way to each frame's time: 20 ms frames after 25 ms ones.
  loop.StepFrames(300, 0.025);
  EXPECT_EQ(fps->OnGUI().text, "25.0ms (40fps)");
  loop.Step(0.02);
  EXPECT_EQ(fps->OnGUI().text, "24.5ms (41fps)");
  scene.LoadScene("Next");
  loop.StepFrames(300, 0.02);
  ASSERT_NE(fps.Get(), nullptr);
  const QV_GUILabel& g = fps->OnGUI();
  EXPECT_EQ(g.text, "20.0ms (50fps)");
  EXPECT_EQ(fps->fFont_Size, 50);
  EXPECT_EQ(g.fontSize, 40);
  EXPECT_EQ((std::vector<int>{g.x, g.y, g.w, g.h}), (std::vector<int>{0, 0, 1600, 20}));
  EXPECT_EQ(g.color, QV_Color(1, 1, 1, 1));
  EXPECT_EQ(g.alignment, QV_GUILabel::Anchor::UpperCenter);
  QV_Screen::SetResolution(1280, 720);
}
