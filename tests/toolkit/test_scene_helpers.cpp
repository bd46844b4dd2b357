// Engine helpers over the scene (placement, children, particles, messages), tween helpers, the
// signed angle, and callbacks held as data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Media.h"
#include "engine/QV_Tween.h"
#include "engine/QV_Widgets.h"
#include "toolkit/QV_Cood.h"
#include "toolkit/QV_Engine.h"
#include "toolkit/QV_GO_FUNC.h"
#include "toolkit/QV_Widget.h"

namespace {

void ExpectNear(QV_Vec3 a, QV_Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Receives "Ping" and keeps what it was given.
class Receiver : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(Receiver)
  std::vector<QV_CallArgs> calls;
  void Ping(const QV_CallArgs& a) { calls.push_back(a); }
};

const QV_CallTable& Receiver::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable()).Method("Ping", &Receiver::Ping);
  return t;
}

// Something to pass as an argument.
class Token : public QV_Component {
 public:
  QV_CLONE(Token)
};

TEST(SetEqTrans, TakesTheModelOrResetsTheLocalPlacement) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  QV_GameObject* slot = scene.CreateObject("slot");
  slot->GetTransform()->SetLocalPosition({10, 20, 0});
  slot->GetTransform()->SetLocalScale({2, 2, 2});
  QV_GameObject* model = scene.CreateObject("model");
  model->GetTransform()->SetPosition({3, 4, 5});
  model->GetTransform()->SetEulerAngles({0, 0, 90});
  model->GetTransform()->SetLocalScale({0.5f, 0.5f, 0.5f});

  // A new parent and no model: the local placement is reset even so.
  QV_GameObject* v = scene.CreateObject("view");
  v->GetTransform()->SetPosition({7, 7, 7});
  v->GetTransform()->SetLocalScale({3, 3, 3});
  QV_Engine::SetEqTrans(v->GetTransform(), nullptr, slot->GetTransform());
  EXPECT_EQ(v->GetTransform()->Parent(), slot->GetTransform());
  EXPECT_EQ(v->GetTransform()->LocalPosition(), QV_Vec3::Zero());
  EXPECT_EQ(v->GetTransform()->LocalRotation(), QV_Quat::Identity());
  EXPECT_EQ(v->GetTransform()->LocalScale(), QV_Vec3::One());
  ExpectNear(v->GetTransform()->Position(), {10, 20, 0});

  // A model: its world position and rotation and its local scale, under the new parent.
  QV_GameObject* b = scene.CreateObject("bullet");
  QV_Engine::SetEqTrans(b->GetTransform(), model->GetTransform(), slot->GetTransform());
  EXPECT_EQ(b->GetTransform()->Parent(), slot->GetTransform());
  ExpectNear(b->GetTransform()->Position(), {3, 4, 5});
  ExpectNear(b->GetTransform()->EulerAngles(), {0, 0, 90});
  EXPECT_EQ(b->GetTransform()->LocalScale(), (QV_Vec3{0.5f, 0.5f, 0.5f}));

  QV_Engine::SetEqTrans(nullptr, model->GetTransform(), slot->GetTransform());  // nothing
}

TEST(Children, ActivateDeleteAndParticles) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  QV_GameObject* marks = scene.CreateObject("marks");
  std::vector<QV_GameObject*> kids;
  for (int i = 0; i < 3; ++i) kids.push_back(scene.CreateObject("m" + std::to_string(i), marks));
  struct Case {
    int c;
    std::vector<bool> active;
  };
  for (const Case& k : {Case{2, {true, true, false}}, Case{0, {false, false, false}}, Case{5, {true, true, true}},
                        Case{-1, {false, false, false}}}) {
    QV_Engine::Active_Child(marks->GetTransform(), k.c);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(kids[i]->IsActiveSelf(), k.active[i]) << k.c << " " << i;
  }
  QV_Engine::Active_Child(nullptr, 1);

  // At once without pools; without any pool in the process a pool return destroys them too.
  std::vector<QV_Handle<QV_GameObject>> h(kids.begin(), kids.end());
  QV_Engine::Delete_Child(marks->GetTransform(), false);
  for (const auto& k : h) EXPECT_FALSE(k);
  QV_Handle<QV_GameObject> late = scene.CreateObject("late", marks);
  QV_Engine::Delete_Child(marks->GetTransform(), true);
  loop.Step(0.02);
  EXPECT_FALSE(late);
  QV_Engine::Delete_Child(nullptr, true);

  // Particles: the object is activated first; systems under inactive children are left out.
  QV_GameObject* eff = scene.CreateObject("eff");
  eff->SetActive(false);
  auto* p0 = eff->AddComponent<QV_ParticleSystem>();
  auto* p1 = scene.CreateObject("spark", eff)->AddComponent<QV_ParticleSystem>();
  QV_GameObject* off = scene.CreateObject("off", eff);
  off->SetActive(false);
  auto* p2 = off->AddComponent<QV_ParticleSystem>();
  for (auto* p : {p0, p1, p2}) p->playOnAwake = false;
  QV_Engine::Particle_Active(eff, true);
  EXPECT_TRUE(eff->IsActiveSelf());
  EXPECT_TRUE(p0->IsPlaying());
  EXPECT_TRUE(p1->IsPlaying());
  EXPECT_TRUE(p2->Asked().empty());
  QV_Engine::Particle_Active(eff, false);
  EXPECT_TRUE(eff->IsActiveSelf());  // stopping does not hide
  EXPECT_FALSE(p0->IsPlaying());
  EXPECT_FALSE(p1->IsPlaying());
  QV_Engine::Particle_Active(nullptr, true);
}

TEST(SendMsg, ReachesEveryComponentWithOrWithoutArgument) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  QV_GameObject* o = scene.CreateObject("unit");
  auto* r1 = o->AddComponent<Receiver>();
  auto* r2 = o->AddComponent<Receiver>();
  QV_LogCapture log;

  EXPECT_FALSE(QV_Engine::SendMsg(static_cast<QV_GameObject*>(nullptr), "Ping"));
  EXPECT_FALSE(QV_Engine::SendMsg(o, ""));
  EXPECT_TRUE(QV_Engine::SendMsg(o, "Nobody"));  // no receiver required
  EXPECT_TRUE(QV_Engine::SendMsg(o, "Ping", std::string("hi"), true));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "SendMsg : unit : Ping"));
  EXPECT_TRUE(QV_Engine::SendMsg(r1, "Ping", static_cast<QV_Object*>(nullptr)));  // through a component
  ASSERT_EQ(r2->calls.size(), 2u);
  EXPECT_EQ(QV_ArgStr(r2->calls[0], 0), "hi");
  EXPECT_TRUE(r2->calls[1].empty());  // a null object is no argument
  EXPECT_EQ(r1->calls.size(), 2u);
}

TEST(GoFunc, FixedArgumentReceiverSwitchAndGoneObjects) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  QV_GameObject* a = scene.CreateObject("a");
  auto* ra = a->AddComponent<Receiver>();
  QV_GameObject* b = scene.CreateObject("b");
  auto* rb = b->AddComponent<Receiver>();
  auto* token = scene.CreateObject("token")->AddComponent<Token>();

  _QV_GO_FUNC f;
  f.SetMono(rb, "Ping", static_cast<QV_Object*>(token));
  f.Func(std::string("caller"));
  ASSERT_EQ(rb->calls.size(), 1u);
  EXPECT_EQ(QV_ArgObj<Token>(rb->calls[0], 0), token);  // the fixed argument wins

  f.Set(a, "Ping");  // clears the component receiver
  EXPECT_FALSE(f.mono.Id().gen != 0);
  f.Func(std::string("caller"));
  ASSERT_EQ(ra->calls.size(), 1u);
  EXPECT_EQ(QV_ArgStr(ra->calls[0], 0), "caller");

  // A fixed argument destroyed since is not passed on.
  f.Set(a, "Ping", static_cast<QV_Object*>(token));
  scene.DestroyImmediate(token->GetGameObject());
  f.Func();
  ASSERT_EQ(ra->calls.size(), 2u);
  EXPECT_TRUE(ra->calls[1].empty());

  scene.DestroyImmediate(a);
  f.Func(std::string("x"));  // receiver gone: nothing
  f.Init();
  EXPECT_TRUE(f.func.empty());
  f.Func();
  EXPECT_EQ(rb->calls.size(), 1u);
}

TEST(PlayTween, ResetStartsFromTheEndOfTheDirectionAsked) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  QV_GameObject* pop = scene.CreateObject("popup");
  auto* tw = pop->AddComponent<QV_TweenScale>();
  tw->from = {0, 0, 0};
  tw->to = {1, 1, 1};
  tw->duration = 0.5f;
  tw->SetEnabled(false);
  pop->SetActive(false);

  // Backward with reset: from factor 1, and an inactive object stays inactive.
  QV_Widget::Play_Tween(tw, false, true);
  EXPECT_FLOAT_EQ(tw->Factor(), 1.0f);
  EXPECT_EQ(tw->Direction(), -1);
  EXPECT_FALSE(pop->IsActiveSelf());

  // Forward with reset: from 0 although it last ran backward, and the object is shown.
  QV_Widget::Play_Tween(tw, true, true);
  EXPECT_FLOAT_EQ(tw->Factor(), 0.0f);
  EXPECT_TRUE(pop->IsActiveSelf());
  loop.Step(0.25);
  EXPECT_NEAR(tw->Factor(), 0.5f, 1e-4f);
  // Without reset it goes on from where it is.
  QV_Widget::Play_Tween(tw, false, false);
  loop.Step(0.125);
  EXPECT_NEAR(tw->Factor(), 0.25f, 1e-4f);
  QV_Widget::Play_Tween(nullptr, true, true);

  // The children form: every tween under the object, active ones only, always from the start.
  QV_GameObject* panel = scene.CreateObject("panel");
  panel->SetActive(false);
  auto* t1 = panel->AddComponent<QV_TweenAlpha>();
  auto* t2 = scene.CreateObject("icon", panel)->AddComponent<QV_TweenScale>();
  QV_GameObject* hidden = scene.CreateObject("hidden", panel);
  hidden->SetActive(false);
  auto* t3 = hidden->AddComponent<QV_TweenScale>();
  for (QV_Tween* t : {static_cast<QV_Tween*>(t1), static_cast<QV_Tween*>(t2), static_cast<QV_Tween*>(t3)})
    t->SetFactor(0.7f);
  QV_Widget::Play_Tween_Child(panel, false, false);
  EXPECT_TRUE(panel->IsActiveSelf());
  EXPECT_FLOAT_EQ(t1->Factor(), 1.0f);
  EXPECT_FLOAT_EQ(t2->Factor(), 1.0f);
  EXPECT_EQ(t2->Direction(), -1);
  EXPECT_FLOAT_EQ(t3->Factor(), 0.7f);
}

TEST(GetAngle, SignedAboutZAndYOnly) {
  struct Case {
    QV_Vec3 src, tar;
    _XYZ axis;
    float deg;
  };
  const Case cases[] = {
      {{0, 1, 0}, {1, 0, 0}, _XYZ::Z, -90},  {{0, 1, 0}, {-1, 0, 0}, _XYZ::Z, 90},
      {{0, 1, 0}, {1, 0, 0}, _XYZ::X, 90},   {{0, 1, 0}, {-1, 0, 0}, _XYZ::X, 90},
      {{0, 1, 0}, {1, 1, 0}, _XYZ::Z, -45},  {{0, 1, 0}, {0, -3, 0}, _XYZ::Z, 180},
      {{0, 0, 1}, {1, 0, 0}, _XYZ::Y, 90},   {{0, 0, 1}, {-1, 0, 0}, _XYZ::Y, -90},
      {{0, 0, 1}, {-1, 0, 0}, _XYZ::NONE, 90}, {{0, 0, 0}, {1, 0, 0}, _XYZ::Z, 0},
      {{0, 1, 0}, {0, 2, 0}, _XYZ::Z, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(QV_Cood::GetAngle(c.src, c.tar, c.axis), c.deg, 1e-3f)
        << c.tar.x << "," << c.tar.y << "," << c.tar.z << " axis " << static_cast<int>(c.axis);
}

}  // namespace
