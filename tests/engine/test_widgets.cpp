// UI widgets, tweens and the recording media stand-ins, driven frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/scene.h"

namespace {

using Trace = std::vector<std::string>;

class Receiver : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(Receiver)
  Trace* trace = nullptr;
  std::vector<int64_t> values;
  void OnClick() { trace->push_back("OnClick"); }
  void OnClick_TrySummon() { trace->push_back("TrySummon"); }
  void Finished() { trace->push_back("Finished@" + std::to_string(QV_Time::FrameCount())); }
  void Counter(const QV_CallArgs& a) { values.push_back(QV_ArgInt(a, 0, -1)); }
};

const QV_CallTable& Receiver::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnClick", &Receiver::OnClick)
                                    .Method("OnClick_TrySummon", &Receiver::OnClick_TrySummon)
                                    .Method("Finished", &Receiver::Finished)
                                    .Method("Counter", &Receiver::Counter);
  return t;
}

// An orb-like item that reports what the base hands it.
class GuardDrag : public QV_Widget_DragDropItem {
 public:
  QV_CLONE(GuardDrag)
  Trace* trace = nullptr;

 protected:
  void OnDragDropStart() override {
    QV_Widget_DragDropItem::OnDragDropStart();
    trace->push_back("start");
  }
  void OnDragDropRelease(QV_GameObject* surface) override {
    trace->push_back(std::string("release:") + (surface ? surface->name : "none"));
    QV_Widget_DragDropItem::OnDragDropRelease(surface);
  }
  void OnDragDropEnd() override { trace->push_back("end"); }
};

}  // namespace

TEST(Widgets, AClickRunsCallbacksAndReachesTheObjectsOtherComponents) {
  Trace t;
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  QV_GameObject* stage = scene.CreateObject("stage");
  auto* view = stage->AddComponent<Receiver>();
  view->trace = &t;
  QV_GameObject* btn_obj = scene.CreateObject("bt_summon", stage);
  auto* button = btn_obj->AddComponent<QV_Widget_Button>();
  auto* coll = btn_obj->AddComponent<QV_Collider>();
  btn_obj->AddComponent<Receiver>()->trace = &t;  // listens to the click itself
  button->onClick.push_back(QV_CallTarget::Of(view, "OnClick_TrySummon"));

  EXPECT_TRUE(button->Click());
  EXPECT_EQ(t, (Trace{"TrySummon", "OnClick"}));
  EXPECT_EQ(button->ClickCount(), 1);

  t.clear();
  coll->SetEnabled(false);  // no touch area: no click
  EXPECT_FALSE(button->Click());
  coll->SetEnabled(true);
  stage->SetActive(false);
  EXPECT_FALSE(button->Click());
  stage->SetActive(true);
  button->SetEnabled(false);
  EXPECT_FALSE(button->Click());
  EXPECT_TRUE(t.empty());

  // A copied button calls the copy of its receiver.
  button->SetEnabled(true);
  QV_GameObject* stage2 = scene.Instantiate(stage);
  auto* b2 = stage2->GetComponentInChildren<QV_Widget_Button>();
  auto* v2 = stage2->GetComponent<Receiver>();
  Trace t2;
  v2->trace = &t2;
  b2->GetComponent<Receiver>()->trace = &t2;
  EXPECT_TRUE(b2->Click());
  EXPECT_EQ(t2, (Trace{"TrySummon", "OnClick"}));
  EXPECT_TRUE(t.empty());
}

TEST(Widgets, DragAndDropFollowsTheInjectedGesture) {
  Trace t;
  QV_Scene scene;
  QV_GameObject* slot = scene.CreateObject("slot");
  QV_GameObject* orb = scene.CreateObject("orb", slot);
  QV_GameObject* other = scene.CreateObject("other_orb");
  auto* drag = orb->AddComponent<GuardDrag>();
  drag->trace = &t;
  auto* coll = orb->AddComponent<QV_Collider>();

  EXPECT_FALSE(drag->DragMove({1, 1}));  // no drag in progress
  EXPECT_FALSE(drag->Drop(other));
  coll->SetEnabled(false);  // not the local player's orb
  EXPECT_FALSE(drag->DragStart());
  coll->SetEnabled(true);

  ASSERT_TRUE(drag->DragStart());
  EXPECT_FALSE(drag->DragStart());
  EXPECT_TRUE(drag->IsDragging());
  drag->DragMove({10, -5});
  drag->DragMove({2, 1});
  EXPECT_EQ(orb->GetTransform()->LocalPosition(), (QV_Vec3{12, -4, 0}));
  EXPECT_TRUE(drag->Drop(other));
  EXPECT_FALSE(drag->IsDragging());
  drag->DragStart();
  drag->Drop(nullptr);
  EXPECT_EQ(t, (Trace{"start", "release:other_orb", "end", "start", "release:none", "end"}));
  EXPECT_EQ(orb->GetTransform()->Parent(), slot->GetTransform());  // the item stays where it was put
}

TEST(Widgets, SliderSnapsToItsSteps) {
  QV_Scene scene;
  auto* s = scene.CreateObject("bar")->AddComponent<QV_Widget_Slider>();
  EXPECT_FLOAT_EQ(s->Value(), 1);
  struct Case {
    int steps;
    float set, read;
  };
  const Case cases[] = {{0, 0.37f, 0.37f}, {6, 5.0f / 6, 0.8f}, {6, 0.5f, 0.6f}, {6, 0, 0},
                        {2, 0.49f, 0},      {2, 0.51f, 1},      {1, 0.3f, 0.3f},  {0, 1.5f, 1}};
  for (const Case& c : cases) {
    s->numberOfSteps = c.steps;
    s->SetValue(c.set);
    EXPECT_NEAR(s->Value(), c.read, 1e-6f) << c.steps << " steps, set " << c.set;
  }
}

TEST(Tweens, RunOverTheirDurationAndReportTheEndOnce) {
  Trace t;
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  QV_GameObject* o = scene.CreateObject("view");
  auto* r = o->AddComponent<Receiver>();
  r->trace = &t;
  auto* tw = o->AddComponent<QV_TweenScale>();
  tw->from = {0, 0, 0};
  tw->to = {1, 1, 1};
  tw->duration = 0.5f;
  tw->SetEnabled(false);
  tw->SetOnFinished(QV_CallTarget::Of(r, "Finished"));
  loop.Step(0.1);
  EXPECT_EQ(o->GetTransform()->LocalScale(), QV_Vec3::One());  // a disabled tween does nothing

  tw->ResetToBeginning();
  tw->PlayForward();
  EXPECT_EQ(o->GetTransform()->LocalScale(), QV_Vec3::Zero());
  loop.StepFrames(2, 0.1);
  EXPECT_NEAR(o->GetTransform()->LocalScale().x, 0.4f, 1e-5f);
  EXPECT_TRUE(tw->IsPlaying());
  loop.StepFrames(5, 0.1);
  EXPECT_FLOAT_EQ(tw->Factor(), 1);
  EXPECT_EQ(o->GetTransform()->LocalScale(), QV_Vec3::One());
  EXPECT_FALSE(tw->IsPlaying());
  EXPECT_EQ(t, (Trace{"Finished@6"}));

  // Backward from its end; on unscaled time by default, so a stopped clock does not stop it.
  t.clear();
  loop.SetTimeScale(0);
  tw->SetFactor(1);
  tw->PlayReverse();
  loop.StepFrames(3, 0.25);
  EXPECT_FLOAT_EQ(tw->Factor(), 0);
  EXPECT_EQ(t, (Trace{"Finished@10"}));
  tw->ignoreTimeScale = false;
  tw->PlayForward();
  loop.StepFrames(3, 0.25);
  EXPECT_FLOAT_EQ(tw->Factor(), 0);
  EXPECT_EQ(tw->Asked(), (Trace{"ResetToBeginning", "PlayForward", "SetFactor", "PlayReverse", "PlayForward"}));
}

TEST(Tweens, DelayValueAndAlpha) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  QV_GameObject* boss = scene.CreateObject("boss");
  auto* r = boss->AddComponent<Receiver>();
  auto* count = boss->AddComponent<QV_TweenValue>();
  count->from = 1000;
  count->to = 1500;
  count->duration = 1;
  count->delay = 0.5f;
  count->onUpdate = "Counter";
  count->SetEnabled(false);
  count->PlayForward();
  loop.StepFrames(2, 0.25);
  EXPECT_TRUE(r->values.empty());  // still in its delay
  loop.StepFrames(4, 0.25);
  EXPECT_EQ(r->values, (std::vector<int64_t>{1125, 1250, 1375, 1500}));

  QV_GameObject* lbl = scene.CreateObject("label");
  auto* label = lbl->AddComponent<QV_Widget_Label>();
  auto* fade = lbl->AddComponent<QV_TweenAlpha>();
  fade->from = 1;
  fade->to = 0;
  fade->duration = 0.5f;
  fade->ResetToBeginning();
  fade->PlayForward();
  loop.Step(0.25);
  EXPECT_FLOAT_EQ(label->Alpha(), 0.5f);
  // Time spent inactive does not count.
  lbl->SetActive(false);
  loop.StepFrames(4, 0.25);
  lbl->SetActive(true);
  loop.Step(0.125);
  EXPECT_FLOAT_EQ(label->Alpha(), 0.25f);
}

TEST(Media, StandInsRecordWhatTheyWereAsked) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  QV_MediaLog::Clear();
  QV_GameObject* player = scene.CreateObject("QVSoundObj");
  auto* src = player->AddComponent<QV_AudioSource>();
  src->clip = {"snd_hit", 0.05f};
  src->volume = 0.5f;
  src->Play();
  EXPECT_TRUE(src->IsPlaying());
  loop.Step(0.02);
  EXPECT_TRUE(src->IsPlaying());
  loop.SetTimeScale(0);  // sound keeps real pace
  loop.StepFrames(2, 0.02);
  EXPECT_FALSE(src->IsPlaying());
  src->loop = true;
  src->Play();
  loop.StepFrames(10, 0.02);
  EXPECT_TRUE(src->IsPlaying());
  player->SetActive(false);  // an inactive source falls silent
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_EQ(src->PlayCount(), 2);
  EXPECT_EQ(QV_MediaLog::Count("sound", "Play", "snd_hit"), 2u);
  EXPECT_EQ(QV_MediaLog::Events().front().object, "QVSoundObj");
  loop.SetTimeScale(1);

  // Animation: a queued clip follows the one playing, in scaled time.
  QV_GameObject* dragon = scene.CreateObject("dragon");
  dragon->SetActive(false);
  auto* ani = dragon->AddComponent<QV_Animation>();
  ani->states = {{"idle", 1, 1}, {"attack", 0.5f, 2}};
  dragon->SetActive(true);
  EXPECT_EQ(ani->Current(), "idle");  // plays its first state when enabled
  EXPECT_FALSE(ani->Play("missing"));
  EXPECT_TRUE(ani->Play("attack"));
  EXPECT_TRUE(ani->PlayQueued("idle"));
  loop.Step(0.2);
  EXPECT_TRUE(ani->IsPlaying("attack"));
  loop.Step(0.1);  // attack lasts 0.5 / 2 s
  EXPECT_TRUE(ani->IsPlaying("idle"));
  loop.StepFrames(5, 0.2);
  EXPECT_FALSE(ani->IsPlaying());
  EXPECT_EQ(ani->Asked(), (Trace{"Play missing", "Play attack", "PlayQueued idle"}));

  // Particles and timelines.
  QV_GameObject* eff = scene.CreateObject("eff");
  auto* ps = eff->AddComponent<QV_ParticleSystem>();
  EXPECT_TRUE(ps->IsPlaying());
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  auto* tl = eff->AddComponent<QV_Timeline>();
  tl->duration = 0.3f;
  tl->Play();
  loop.Step(0.2);
  EXPECT_TRUE(tl->IsPlaying());
  loop.Step(0.2);
  EXPECT_FALSE(tl->IsPlaying());
  EXPECT_EQ(QV_MediaLog::Count("particles", "Stop"), 1u);
  EXPECT_EQ(QV_MediaLog::Count("timeline", "Play"), 1u);

  auto* anim = eff->AddComponent<QV_Animator>();
  anim->layers = {"Base", "Hit"};
  anim->SetLayerWeight(anim->GetLayerIndex("Hit"), 0.7f);
  anim->SetLayerWeight(5, 1);  // no such layer: ignored
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(0), 1);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0.7f);
  anim->Play("Run");
  EXPECT_EQ(anim->CurrentState(), "Run");
}
