// Activation and timing components on their frames: blinking and its final switch-off, the
// countdown, the first GUI pass per enable, one queued call per play, part switches, the
// delayed re-parent and hide, frame-limited showing, particles and animation states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "toolkit/QV_Activation.h"

namespace {

// Stands in for the receivers of the components under test: it notes the calls that reach it by
// name and counts how often it is switched on and off.
class Probe : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(Probe)
  std::vector<std::string> heard;
  std::vector<float> times;
  int enables = 0, disables = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  // The fallback of -1 marks a missing argument, which cannot be confused with the 0 passed when
  // the countdown ends.
  void OnTime(const QV_CallArgs& a) { times.push_back(QV_ArgFloat::Of(a, 0, -1)); }
  void A() { heard.push_back("A"); }
  void B() { heard.push_back("B"); }
  void C() { heard.push_back("C"); }
  void OnEnd(const QV_CallArgs& a) {
    auto* o = QV_ArgObj<QV_GameObject>(a, 0);
    // A missing or null object is noted as "?" rather than followed.
    heard.push_back("end:" + (o ? o->name : std::string("?")));
  }
};

const QV_CallTable& Probe::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnTime", &Probe::OnTime)
                                    .Method("A", &Probe::A)
                                    .Method("B", &Probe::B)
                                    .Method("C", &Probe::C)
                                    .Method("OnEnd", &Probe::OnEnd);
  return t;
}

class Activation : public ::testing::Test {
 protected:
  QV_GameObject* Obj(const char* name, QV_GameObject* parent = nullptr) {
    return loop_.Scene().CreateObject(name, parent);
  }
  QV_MainLoop loop_;
};

// The frame step equals timeTerm, so each frame makes one flip. The component must still be
// enabled before the twelfth step and disabled after it.
TEST_F(Activation, BlinkFlipsTwelveTimesForTenThenSwitchesAllOff) {
  QV_GameObject* target = Obj("target");
  auto* probe = target->AddComponent<Probe>();
  auto* rd = Obj("rd")->AddComponent<QV_MeshRenderer>();
  auto* rep = Obj("blink")->AddComponent<QV_RepeatActive>();
  rep->timeTerm = 0.25f;
  rep->go_list = {target};
  rep->renderers = {rd};
  rep->Start_Repeat();
  for (int frame = 1; frame <= 12; ++frame) {
    EXPECT_TRUE(rep->IsEnabled()) << frame;
    loop_.Step(0.25);
  }
  EXPECT_FALSE(rep->IsEnabled());
  // Twelve flips from on (six off, six on), then the final switch-off.
  EXPECT_EQ(probe->disables, 7);
  // One enable is taken off because adding the component to an active object already counted as
  // the first.
  EXPECT_EQ(probe->enables - 1, 6);
  EXPECT_FALSE(target->IsActiveSelf());
  EXPECT_FALSE(rd->IsEnabled());
  // Four more frames confirm that nothing flips once the component has switched itself off.
  loop_.StepFrames(4, 0.25);
  EXPECT_EQ(probe->disables, 7);
}

TEST_F(Activation, CountdownCallsWithTheTimeLeftThenZeroAndStops) {
  auto* probe = Obj("recv")->AddComponent<Probe>();
  auto* t = Obj("timer")->AddComponent<QV_TimerFunc>();
  EXPECT_FALSE(t->IsEnabled());
  t->sfunc.Set(probe->GetGameObject(), "OnTime");
  t->Time_Start(1.0f);
  // A 1 second countdown in steps of 0.25 calls with 0.75, 0.5, 0.25 and 0; the last two of the
  // six frames bring no call. These values are exact in binary, so the floats can be compared
  // directly.
  loop_.StepFrames(6, 0.25);
  EXPECT_EQ(probe->times, (std::vector<float>{0.75f, 0.5f, 0.25f, 0}));
  EXPECT_FALSE(t->IsEnabled());
}

TEST_F(Activation, FirstGuiPassFiresOncePerEnable) {
  QV_GameObject* o = Obj("o");
  auto* probe = o->AddComponent<Probe>();
  auto* fu = o->AddComponent<QV_FirstUpdate>();
  fu->go_func.Set(o, "A");
  fu->OnGUI();
  // The second pass in the same enabled period makes no call. Switching the object off clears the
  // updated flag, which lets the first pass after the next enable call again.
  fu->OnGUI();
  EXPECT_EQ(probe->heard.size(), 1u);
  EXPECT_TRUE(fu->Get_Updated());
  o->SetActive(false);
  EXPECT_FALSE(fu->Get_Updated());
  o->SetActive(true);
  fu->OnGUI();
  EXPECT_EQ(probe->heard.size(), 2u);
}

TEST_F(Activation, QueueRunsOneCallPerPlayInOrder) {
  QV_GameObject* recv = Obj("recv");
  auto* probe = recv->AddComponent<Probe>();
  QV_GameObject* self = Obj("q");
  auto* own = self->AddComponent<Probe>();
  auto* q = self->AddComponent<QV_UpdateQueueAct_Mono>();
  q->AddQueue("A", recv);
  q->AddQueue("B", nullptr);  // no object: this component's own
  q->AddQueue("C", recv);
  q->PlayQ();
  // One play allows one call, however many frames follow, so B and C wait for plays of their own.
  loop_.StepFrames(3, 0.1);
  EXPECT_EQ(probe->heard, (std::vector<std::string>{"A"}));
  q->PlayQ();
  loop_.Step(0.1);
  q->PlayQ();
  loop_.Step(0.1);
  EXPECT_EQ(own->heard, (std::vector<std::string>{"B"}));
  EXPECT_EQ(probe->heard, (std::vector<std::string>{"A", "C"}));
  // No call is left for this fourth play; the list is checked for being empty after it.
  q->PlayQ();
  loop_.Step(0.1);
  EXPECT_TRUE(q->list_q.empty());
}

TEST_F(Activation, PartSwitchByNameTakesTheFirstMatchOnly) {
  QV_GameObject* a = Obj("a");
  QV_GameObject* b1 = Obj("b1");
  QV_GameObject* b2 = Obj("b2");
  auto* mono = Obj("m")->AddComponent<Probe>();
  auto* oa = Obj("parts")->AddComponent<QV_ObjActive>();
  oa->list_OBJ_PART = {{"A", {a}, {}}, {"B", {b1}, {mono}}, {"B", {b2}, {}}};
  const struct {
    bool b;
    const char* name;
    bool a, b1, b2, mono;
  } steps[] = {
      {false, "B", true, false, true, false},
      {false, "", false, false, false, false},
      {true, "A", true, false, false, false},
      {true, "", true, true, true, true},
  };
  // The steps build on each other. The first "B" is switched off while the second stays on, until
  // the empty name, which stands for all parts, switches everything off. Naming "A" then brings
  // back that part alone.
  for (const auto& s : steps) {
    oa->SetActive_Part(s.b, s.name);
    EXPECT_EQ(a->IsActiveSelf(), s.a) << s.name;
    EXPECT_EQ(b1->IsActiveSelf(), s.b1) << s.name;
    EXPECT_EQ(b2->IsActiveSelf(), s.b2) << s.name;
    EXPECT_EQ(mono->IsEnabled(), s.mono) << s.name;
  }
}

TEST_F(Activation, DelayedReparentUsesTheDefaultWaitAndRestoresTheParent) {
  QV_GameObject* par = Obj("par");
  QV_GameObject* o = Obj("o", par);
  auto* ps = Obj("ps", o)->AddComponent<QV_ParticleSystem>();
  ps->Play();
  auto* ws = o->AddComponent<QV_WaitSetParent>();
  ws->particle_systems = {ps};
  // A negative time selects the component's default wait. The object loses its parent and its
  // particles stop at once.
  ws->SetWaitParent(-1);
  EXPECT_EQ(o->GetTransform()->Parent(), nullptr);
  EXPECT_FALSE(ps->IsPlaying());
  // The checks after 19 and 21 frames of 0.1 put the default wait between 1.9 and 2.1 seconds, and
  // avoid testing on the exact frame, where rounding could decide the result.
  loop_.StepFrames(19, 0.1);
  EXPECT_EQ(o->GetTransform()->Parent(), nullptr);
  loop_.StepFrames(2, 0.1);
  EXPECT_EQ(o->GetTransform()->Parent(), par->GetTransform());
  ws->Start_Particle();
  EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(Activation, TimedHidesFallOnTheirFrames) {
  // Shown for two frames, hidden in the third.
  QV_GameObject* f = Obj("frames");
  f->AddComponent<QV_FrameActive>();
  // Hidden after half a second, with the end call naming it.
  auto* probe = Obj("recv")->AddComponent<Probe>();
  QV_GameObject* w = Obj("wait");
  w->SetActive(false);  // configured before it is enabled, as a scene sets it up
  auto* wa = w->AddComponent<QV_WaitActive>();
  wa->wait_time = 0.5f;
  wa->end_func.SetMono(probe, "OnEnd");
  w->SetActive(true);
  const bool frames_on[] = {true, true, false, false, false, false};
  const bool wait_on[] = {true, true, true, false, false, false};
  // Entry i is the state after step i + 1. Half a second is four steps of 0.125, so the waiting
  // object is first seen hidden at i = 3.
  for (size_t i = 0; i < 6; ++i) {
    loop_.Step(0.125);
    EXPECT_EQ(f->IsActiveSelf(), frames_on[i]) << i;
    EXPECT_EQ(w->IsActiveSelf(), wait_on[i]) << i;
  }
  EXPECT_EQ(probe->heard, (std::vector<std::string>{"end:wait"}));
  // Enabled again: a new wait.
  w->SetActive(true);
  // Four steps make up the full half second again, so the wait restarts from zero on enabling, and
  // the end call comes a second time.
  loop_.StepFrames(4, 0.125);
  EXPECT_FALSE(w->IsActiveSelf());
  EXPECT_EQ(probe->heard.size(), 2u);
}

TEST_F(Activation, ParticlesPlayOnEnableAndAnimationStatesTakeTheirSettings) {
  QV_GameObject* o = Obj("fx");
  // Kept inactive during setup so that enabling finds the settings in place. With playOnAwake off
  // on both systems, their playing comes from QV_ParticleActive and not from the systems
  // themselves.
  o->SetActive(false);
  auto* ps = o->AddComponent<QV_ParticleSystem>();
  ps->playOnAwake = false;
  auto* child = Obj("child", o)->AddComponent<QV_ParticleSystem>();
  child->playOnAwake = false;
  o->AddComponent<QV_ParticleActive>();
  auto* ani = o->AddComponent<QV_Animation>();
  ani->states = {QV_AnimState("walk", 1)};
  auto* as = o->AddComponent<QV_AniState>();
  as->ani = ani;
  as->use_Enable = true;
  // The animation has no state named "fly", so that setting is only logged, while the one for
  // "walk" still takes effect with layer 2 and speed 0.5.
  as->list_QV_ANI_SETTING = {{{"walk", 1}, 2, 0.5f}, {{"fly", 1}, 1, 3}};
  QV_LogCapture log;
  o->SetActive(true);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_TRUE(child->IsPlaying());
  EXPECT_EQ(ani->FindState("walk")->layer, 2);
  EXPECT_FLOAT_EQ(ani->FindState("walk")->speed, 0.5f);
  EXPECT_TRUE(log.Contains("fly"));
  EXPECT_TRUE(log.Contains("legacy"));
}

}  // namespace
