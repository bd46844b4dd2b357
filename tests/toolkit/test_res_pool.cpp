// One-per-app components and the resource pool: the first instance stays across scenes and a
// later copy removes itself; resources are loaded once by path, kept or dropped per scene, and
// copied only when they are engine objects.
#include <gtest/gtest.h>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "toolkit/QV_ResPoolSys.h"

namespace {

class Marker : public QV_Component {
 public:
  QV_CLONE(Marker)
  int value = 0;
};

class ResPool : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = &loop_.Scene();
    QV_GameObject* o = scene_->CreateObject("_QV_ResPoolSys");
    sys_ = o->AddComponent<QV_ResPoolSys>();
    hit_ = scene_->CreateTemplate("HitEff/eff_hit_fire");
    hit_->AddComponent<Marker>()->value = 7;
  }
  QV_MainLoop loop_;
  QV_Scene* scene_ = nullptr;
  QV_ResPoolSys* sys_ = nullptr;
  QV_GameObject* hit_ = nullptr;
};

TEST_F(ResPool, FirstInstanceStaysAndLaterCopiesRemoveThemselves) {
  ASSERT_EQ(QV_ResPoolSys::g.Get(), sys_);
  ASSERT_NE(QV_ResPoolSys::GetResObj_PathName("HitEff/eff_hit_fire", false).GetGameObject(), nullptr);

  scene_->RegisterScene("Lobby", [](QV_Scene& s) { s.CreateObject("_QV_ResPoolSys")->AddComponent<QV_ResPoolSys>(); });
  scene_->LoadScene("Lobby");
  EXPECT_EQ(QV_ResPoolSys::g.Get(), sys_);
  EXPECT_TRUE(sys_->IsAlive());
  EXPECT_EQ(scene_->Roots().size(), 1u);  // the copy is gone, the first kept
  EXPECT_EQ(sys_->dic_ResObj.size(), 1u);
}

TEST_F(ResPool, LoadsOnceKeepsTheFirstFlagAndDropsPerScene) {
  QV_ResObj a = QV_ResPoolSys::GetResObj_PathName("HitEff/eff_hit_fire", false);
  EXPECT_EQ(a.GetGameObject(), hit_);
  // A later caller asking to keep it does not change the entry.
  EXPECT_EQ(QV_ResPoolSys::GetResObj_PathName("HitEff/eff_hit_fire", true).GetGameObject(), hit_);
  EXPECT_FALSE(sys_->dic_ResObj.at("HitEff/eff_hit_fire").dont_Destroy);

  // Another kind of resource: a file of the package, fetched but not an engine object.
  QV_ResObj cfg = QV_ResPoolSys::GetResObj_PathName("-SyncFrameFile/client_config", true);
  EXPECT_TRUE(cfg.IsSet());
  EXPECT_EQ(cfg.GetGameObject(), nullptr);
  EXPECT_EQ(QV_ResPoolSys::Inst_Obj("-SyncFrameFile/client_config", true), nullptr);

  QV_ResPoolSys::Init_Scene();
  EXPECT_FALSE(sys_->dic_ResObj.contains("HitEff/eff_hit_fire"));
  EXPECT_TRUE(sys_->dic_ResObj.contains("-SyncFrameFile/client_config"));
}

TEST_F(ResPool, MissingResourcesAreLoggedAndGiveNone) {
  QV_LogCapture log;
  EXPECT_FALSE(QV_ResPoolSys::GetResObj_PathName("HitEff/none", false).IsSet());
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Error!!! GetResObj_Prc : HitEff/none"));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Error!!! QV_ResPoolSys.GetResObj_PathName : HitEff/none"));
  EXPECT_EQ(QV_ResPoolSys::Inst_Obj("Dragon/dragon_Fire_1", false), nullptr);
  EXPECT_FALSE(QV_ResPoolSys::GetResObj_PathName("", false).IsSet());
  EXPECT_TRUE(sys_->dic_ResObj.empty());

  // Without an instance nothing is loaded either.
  scene_->DestroyImmediate(sys_->GetGameObject());
  log.Clear();
  EXPECT_FALSE(QV_ResPoolSys::GetResObj_PathName("HitEff/eff_hit_fire", false).IsSet());
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Error!!! QV_ResPoolSys.GetResObj_PathName : HitEff/eff_hit_fire"));
}

TEST_F(ResPool, UnloadKeepsTheEntryAndClearAllDropsKeptOnesToo) {
  EXPECT_EQ(QV_ResPoolSys::GetDic(), &sys_->dic_ResObj);
  QV_ResPoolSys::GetResObj_PathName("HitEff/eff_hit_fire", true);
  QV_ResPoolSys::GetResObj_PathName("-SyncFrameFile/client_config", false);

  QV_LogCapture log;
  QV_ResPoolSys::Unload("HitEff/eff_hit_fire");
  QV_ResPoolSys::Unload("-SyncFrameFile/client_config");
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);
  EXPECT_EQ(QV_ResPoolSys::GetResObj_PathName("HitEff/eff_hit_fire", true).GetGameObject(), hit_);
  EXPECT_TRUE(QV_ResPoolSys::GetResObj_PathName("-SyncFrameFile/client_config", false).IsSet());
  QV_ResPoolSys::Unload("HitEff/never_loaded");
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "HitEff/never_loaded"));

  sys_->Clear_All();
  EXPECT_TRUE(sys_->dic_ResObj.empty());

  scene_->DestroyImmediate(sys_->GetGameObject());
  EXPECT_EQ(QV_ResPoolSys::GetDic(), nullptr);
}

TEST_F(ResPool, CopiesBearTheResourceName) {
  QV_GameObject* c = QV_ResPoolSys::Inst_Obj("HitEff/eff_hit_fire", false);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name, "eff_hit_fire");
  EXPECT_FALSE(c->IsTemplate());
  EXPECT_EQ(c->GetComponent<Marker>()->value, 7);
  EXPECT_NE(QV_ResPoolSys::Inst_Obj("HitEff/eff_hit_fire", false), c);

  // A cached template destroyed since is looked up again.
  scene_->DestroyImmediate(hit_);
  QV_GameObject* again = scene_->CreateTemplate("HitEff/eff_hit_fire");
  EXPECT_EQ(QV_ResPoolSys::GetResObj_PathName("HitEff/eff_hit_fire", false).GetGameObject(), again);
}

}  // namespace
