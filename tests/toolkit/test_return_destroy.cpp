// Timed return and return on contact: the object goes back to its pool, or is destroyed when it
// belongs to none, at once, after its timer on the main loop's clock, or on a trigger contact.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/QV_MainLoop.h"
#include "engine/QV_Physics.h"
#include "toolkit/QVGoPoolObj.h"
#include "toolkit/QV_ReturnDestroy.h"

namespace {

// A pool of the objects marked pooled: returning one deactivates it; others are not taken.
class FakePools : public QV_PoolLink {
 public:
  std::set<QV_GameObject*> pooled;
  std::vector<QV_GameObject*> returned;

  void Init_PoolObj(QV_GameObject*) override {}
  QV_GameObject* GetNewInst(QV_GameObject*) override { return nullptr; }
  bool ReturnInst(QV_GameObject* obj) override {
    if (!pooled.contains(obj)) return false;
    returned.push_back(obj);
    obj->SetActive(false);
    return true;
  }
  bool ReturnInst_Or_Destroy(QV_GameObject* obj) override {
    if (ReturnInst(obj)) return true;
    obj->GetScene()->Destroy(obj);
    return false;
  }
  void ReturnInst_All(QV_GameObject*) override {}
  QV_GameObject* TemplateOf(const QVGoPoolObj&) override { return nullptr; }
};

class ReturnDestroy : public ::testing::Test {
 protected:
  void TearDown() override { QV_PoolLink::Install(previous_); }
  void UsePools() { QV_PoolLink::Install(&pools_); }
  // An object with a timed return; `enabled` false leaves the component disabled as it wakes.
  QV_ReturnDestroy* Make(const char* name, bool enabled = true) {
    QV_GameObject* o = loop_.Scene().CreateObject(name);
    o->SetActive(false);
    auto* rd = o->AddComponent<QV_ReturnDestroy>();
    rd->SetEnabled(enabled);
    o->SetActive(true);
    return rd;
  }
  QV_PoolLink* previous_ = QV_PoolLink::Get();
  QV_MainLoop loop_;
  FakePools pools_;
};

TEST_F(ReturnDestroy, DefaultTimerReturnsAfterOneSecondAndRestartsWhenHandedOutAgain) {
  UsePools();
  QV_ReturnDestroy* rd = Make("eff");
  QV_GameObject* o = rd->GetGameObject();
  pools_.pooled.insert(o);
  EXPECT_EQ(rd->debug_state, 2);  // enabled and waiting

  loop_.StepFrames(9, 0.1);
  EXPECT_TRUE(pools_.returned.empty());
  loop_.Step(0.1);
  ASSERT_EQ(pools_.returned.size(), 1u);
  EXPECT_FALSE(o->IsActiveSelf());
  EXPECT_EQ(rd->debug_state, 3);

  o->SetActive(true);  // handed out again
  EXPECT_EQ(rd->debug_state, 2);
  loop_.Step(1.0);
  EXPECT_EQ(pools_.returned.size(), 2u);
  loop_.Step(5.0);  // the routine ended with the return
  EXPECT_EQ(pools_.returned.size(), 2u);
}

TEST_F(ReturnDestroy, ZeroTimerReturnsAtOnceAndNonPooledObjectsAreDestroyed) {
  // No pools in the process, pools without this object, and its pool.
  for (int pools : {0, 1, 2}) {
    if (pools > 0) UsePools();
    QV_ReturnDestroy* rd = Make("eff", false);  // disabled: Return_Start enables it
    rd->timer = 0;
    QV_Handle<QV_GameObject> o = rd->GetGameObject();
    if (pools == 2) pools_.pooled.insert(o.Get());
    rd->Return_Start(0);
    EXPECT_TRUE(rd->IsEnabled());
    EXPECT_EQ(rd->debug_state, 4);
    EXPECT_EQ(pools_.returned.size(), pools == 2 ? 1u : 0u);
    loop_.Step(0.1);
    EXPECT_EQ(o.Get() == nullptr, pools < 2) << "case " << pools;
  }
  EXPECT_EQ(pools_.returned.size(), 1u);  // the timer started on enable did not return it again
}

TEST_F(ReturnDestroy, ReturnStartReplacesTheTimerAndReturnsTheNamedObject) {
  UsePools();
  QV_ReturnDestroy* rd = Make("trigger");
  QV_GameObject* eff = loop_.Scene().CreateObject("eff");
  rd->go_return = eff;
  pools_.pooled.insert(eff);

  loop_.Step(0.5);
  rd->Return_Start(2);  // the timer started on enable gives way
  loop_.Step(1.0);
  EXPECT_TRUE(pools_.returned.empty());
  loop_.Step(1.0);
  ASSERT_EQ(pools_.returned.size(), 1u);
  EXPECT_EQ(pools_.returned[0], eff);
  EXPECT_TRUE(rd->GetGameObject()->IsActiveSelf());

  // A disabled component started by Return_Start runs one timer, not one per start.
  pools_.returned.clear();
  eff->SetActive(true);
  rd->SetEnabled(false);
  rd->Return_Start(1);
  loop_.Step(1.0);
  EXPECT_EQ(pools_.returned.size(), 1u);
  EXPECT_EQ(rd->debug_state, 3);
}

TEST_F(ReturnDestroy, ContactReturnsItsOwnObjectToThePool) {
  QV_GameObject* bullet = loop_.Scene().CreateObject("bullet");
  auto* rc = bullet->AddComponent<QV_ReturnDestroy_Coll>();
  rc->OnTriggerEnter(nullptr);  // no pools in this process: it stays
  EXPECT_TRUE(bullet->IsActiveSelf());

  UsePools();
  pools_.pooled.insert(bullet);
  rc->OnTriggerEnter2D(nullptr);
  ASSERT_EQ(pools_.returned.size(), 1u);
  bullet->SetActive(true);
  rc->OnTriggerEnter(nullptr);
  EXPECT_EQ(pools_.returned.size(), 2u);

  // Not pooled: ReturnInst refuses it and it stays.
  QV_GameObject* other = loop_.Scene().CreateObject("other");
  other->AddComponent<QV_ReturnDestroy_Coll>()->OnTriggerEnter(nullptr);
  EXPECT_TRUE(other->IsActiveSelf());
  EXPECT_FALSE(other->IsDestroyed());
}

TEST_F(ReturnDestroy, RealTriggerContactsReturnTheObject) {
  UsePools();
  QV_Scene& scene = loop_.Scene();
  QV_GameObject* wall = scene.CreateObject("wall");
  wall->AddComponent<QV_BoxCollider>()->isTrigger = true;
  QV_GameObject* wall2d = scene.CreateObject("wall2d");
  wall2d->AddComponent<QV_BoxCollider2D>()->isTrigger = true;

  QV_GameObject* bullet = scene.CreateObject("bullet");
  bullet->GetTransform()->SetPosition({5, 0, 0});
  bullet->AddComponent<QV_SphereCollider>();
  bullet->AddComponent<QV_ReturnDestroy_Coll>();
  QV_GameObject* bullet2d = scene.CreateObject("bullet2d");
  bullet2d->GetTransform()->SetPosition({0, 5, 0});
  bullet2d->AddComponent<QV_CircleCollider2D>();
  bullet2d->AddComponent<QV_ReturnDestroy_Coll>();
  pools_.pooled = {bullet, bullet2d};

  loop_.Step(0.02);
  EXPECT_TRUE(pools_.returned.empty());
  bullet->GetTransform()->SetPosition({0, 0, 0});
  bullet2d->GetTransform()->SetPosition({0, 0, 0});
  loop_.Step(0.02);
  ASSERT_EQ(pools_.returned.size(), 2u);
  EXPECT_EQ(std::set<QV_GameObject*>(pools_.returned.begin(), pools_.returned.end()),
            (std::set<QV_GameObject*>{bullet, bullet2d}));
}

}  // namespace
