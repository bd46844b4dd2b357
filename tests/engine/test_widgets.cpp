// UI widgets, tweens and the recording media stand-ins, driven frame by frame.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/scene.h"

namespace {

using Trace = std::vector<std::string>;

// Serves as the named call target in these tests. The trace pointer starts null and the click and
// finish handlers use it unchecked, so a test must set it before any of those can run; Counter
// writes to its own list and needs no trace.
class Receiver : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(Receiver)
  Trace* trace = nullptr;
  std::vector<int64_t> values;
  void OnClick() { trace->push_back("OnClick"); }
  void OnClick_TrySummon() { trace->push_back("TrySummon"); }
  // The frame number goes into the entry, so a test can pin the exact frame on which a tween ended
  // as well as the fact that it did.
  void Finished() { trace->push_back("Finished@" + std::to_string(QV_Time::FrameCount())); }
  void Counter(const QV_CallArgs& a) { values.push_back(QV_ArgInt(a, 0, -1)); }
};

// The table is built once, on the first call, on top of the base component's table. The strings
// are what QV_CallTarget::Of and onUpdate refer to, so renaming a method here means changing those
// strings in the tests too.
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
  // The base runs first here, so "start" is written after the base has done its own part of the
  // start.
  void OnDragDropStart() override {
    QV_Widget_DragDropItem::OnDragDropStart();
    trace->push_back("start");
  }
  // Written before the base runs, so "release" stays ahead of anything the base sets off in turn.
  // A null surface is a valid drop on nothing and is recorded as "none".
  void OnDragDropRelease(QV_GameObject* surface) override {
    trace->push_back(std::string("release:") + (surface ? surface->name : "none"));
    QV_Widget_DragDropItem::OnDragDropRelease(surface);
  }
  void OnDragDropEnd() override { trace->push_back("end"); }
};

}  // namespace

// Covers who hears a click and in what order: first the onClick list, then OnClick on the button's
// own object. The stage's receiver also has an OnClick, but the trace holds just one, so the click
// does not climb to the parent.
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

  // Each of the three reasons to refuse a click is undone before the next is tried, so every
  // refusal has a single cause: touch area off, parent inactive, button disabled. One shared check
  // at the end shows that none of them let a callback through.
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
  // The copies write to a trace of their own. If the copied button still pointed at the first
  // stage's receiver, "TrySummon" would land in t, which must stay empty.
  Trace t2;
  v2->trace = &t2;
  b2->GetComponent<Receiver>()->trace = &t2;
  EXPECT_TRUE(b2->Click());
  EXPECT_EQ(t2, (Trace{"TrySummon", "OnClick"}));
  EXPECT_TRUE(t.empty());
}

// No main loop is needed: each drag call takes effect at once, so the results can be read without
// stepping a frame.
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
  // A second start during a drag is refused and does not reach OnDragDropStart; the final trace
  // has one "start" for each drag that was accepted.
  EXPECT_FALSE(drag->DragStart());
  EXPECT_TRUE(drag->IsDragging());
  // Moves are offsets that add up, not positions: from 0,0 the orb goes to 10,-5 and then to
  // 12,-4.
  drag->DragMove({10, -5});
  drag->DragMove({2, 1});
  EXPECT_EQ(orb->GetTransform()->LocalPosition(), (QV_Vec3{12, -4, 0}));
  EXPECT_TRUE(drag->Drop(other));
  EXPECT_FALSE(drag->IsDragging());
  // A second drag on the same item shows that a drop leaves it ready to start again, and that a
  // drop on nothing still runs both release and end.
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
  // With n steps the stops lie 1/(n-1) apart, so 6 steps give 0, 0.2 and so on up to 1. A set
  // value of 5/6 is 4.17 intervals and reads 0.8; 0.5 is 2.5 intervals and goes up to 0.6. With 0
  // or 1 steps there is no interval and the value is kept as set, within the 0 to 1 range, so 1.5
  // reads 1.
  const Case cases[] = {{0, 0.37f, 0.37f}, {6, 5.0f / 6, 0.8f}, {6, 0.5f, 0.6f}, {6, 0, 0},
                        {2, 0.49f, 0},      {2, 0.51f, 1},      {1, 0.3f, 0.3f},  {0, 1.5f, 1}};
  for (const Case& c : cases) {
    s->numberOfSteps = c.steps;
    s->SetValue(c.set);
    // Compared with a tolerance because stops such as 0.8 have no exact float value.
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
  // Switched off before the first step, or that step would already move the scale. This step is
  // also frame 1, which matters for the frame numbers in the trace.
  tw->SetEnabled(false);
  tw->SetOnFinished(QV_CallTarget::Of(r, "Finished"));
  loop.Step(0.1);
  EXPECT_EQ(o->GetTransform()->LocalScale(), QV_Vec3::One());  // a disabled tween does nothing

  tw->ResetToBeginning();
  tw->PlayForward();
  // The start value is applied by the calls themselves, before any frame runs, so the object never
  // shows a frame at its old scale.
  EXPECT_EQ(o->GetTransform()->LocalScale(), QV_Vec3::Zero());
  // Each 0.1 s step is a fifth of the 0.5 s duration, so two of them bring the factor to 0.4.
  loop.StepFrames(2, 0.1);
  EXPECT_NEAR(o->GetTransform()->LocalScale().x, 0.4f, 1e-5f);
  EXPECT_TRUE(tw->IsPlaying());
  // More steps than are needed. Play began after frame 1, so the fifth step of play is frame 6,
  // where the tween ends; frames 7 and 8 must not report the end again.
  loop.StepFrames(5, 0.1);
  EXPECT_FLOAT_EQ(tw->Factor(), 1);
  EXPECT_EQ(o->GetTransform()->LocalScale(), QV_Vec3::One());
  EXPECT_FALSE(tw->IsPlaying());
  EXPECT_EQ(t, (Trace{"Finished@6"}));

  // Backward from its end; on unscaled time by default, so a stopped clock does not stop it.
  t.clear();
  loop.SetTimeScale(0);
  // The factor is put at the end explicitly, then each 0.25 s step takes off half. Frames 9 and 10
  // bring it to 0, hence "Finished@10", and frame 11 adds nothing.
  tw->SetFactor(1);
  tw->PlayReverse();
  loop.StepFrames(3, 0.25);
  EXPECT_FLOAT_EQ(tw->Factor(), 0);
  EXPECT_EQ(t, (Trace{"Finished@10"}));
  // Now the tween follows the scaled clock, which stands at 0, so the same three steps leave the
  // factor where it was.
  tw->ignoreTimeScale = false;
  tw->PlayForward();
  loop.StepFrames(3, 0.25);
  EXPECT_FLOAT_EQ(tw->Factor(), 0);
  // The list holds the calls made on the tween over the whole test, in order; steps of the loop
  // and SetOnFinished leave no entry.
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
  // A method name rather than a call target: it is found on the receiver that shares the object
  // with the tween.
  count->onUpdate = "Counter";
  count->SetEnabled(false);
  count->PlayForward();
  // Two steps of 0.25 s use up the 0.5 s delay exactly, and no value is reported for them, not
  // even the start value.
  loop.StepFrames(2, 0.25);
  EXPECT_TRUE(r->values.empty());  // still in its delay
  loop.StepFrames(4, 0.25);
  // After the delay each step is a quarter of the duration and adds 500 / 4 = 125. The last report
  // is the end value itself.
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
  // A full second passes here, twice the fade's duration, so the fade would be over if inactive
  // time counted.
  loop.StepFrames(4, 0.25);
  lbl->SetActive(true);
  // A quarter of the 0.5 s duration: alpha goes on from 0.5 down to 0.25.
  loop.Step(0.125);
  EXPECT_FLOAT_EQ(label->Alpha(), 0.25f);
}

TEST(Media, StandInsRecordWhatTheyWereAsked) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  // The log is shared by the whole program, so it is emptied first; the counts and the first event
  // checked below would otherwise include what earlier tests recorded.
  QV_MediaLog::Clear();
  QV_GameObject* player = scene.CreateObject("QVSoundObj");
  auto* src = player->AddComponent<QV_AudioSource>();
  // The clip lasts 0.05 s. After one 0.02 s frame it still plays; two more make 0.06 s and end it,
  // although the time scale is 0 by then.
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
  // This is 0.2 s, four times the clip's length, so only looping can keep it playing.
  loop.StepFrames(10, 0.02);
  EXPECT_TRUE(src->IsPlaying());
  player->SetActive(false);  // an inactive source falls silent
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_EQ(src->PlayCount(), 2);
  EXPECT_EQ(QV_MediaLog::Count("sound", "Play", "snd_hit"), 2u);
  EXPECT_EQ(QV_MediaLog::Events().front().object, "QVSoundObj");
  // Animations run on scaled time, so the clock must run again before the next part or no clip
  // would advance.
  loop.SetTimeScale(1);

  // Animation: a queued clip follows the one playing, in scaled time.
  QV_GameObject* dragon = scene.CreateObject("dragon");
  // Inactive while its states are filled in, because the first state is picked at the moment of
  // enabling.
  dragon->SetActive(false);
  auto* ani = dragon->AddComponent<QV_Animation>();
  // Name, length in seconds and speed. The attack takes 0.5 / 2 = 0.25 s, so it is still on after
  // 0.2 s and has given way to the queued idle after 0.3 s.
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
  // One more second covers the whole idle clip. Nothing is queued behind it, so the animation
  // stops.
  loop.StepFrames(5, 0.2);
  EXPECT_FALSE(ani->IsPlaying());
  // A refused request is recorded as well, while the state that started by itself on enable is
  // not.
  EXPECT_EQ(ani->Asked(), (Trace{"Play missing", "Play attack", "PlayQueued idle"}));

  // Particles and timelines.
  QV_GameObject* eff = scene.CreateObject("eff");
  auto* ps = eff->AddComponent<QV_ParticleSystem>();
  EXPECT_TRUE(ps->IsPlaying());
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  auto* tl = eff->AddComponent<QV_Timeline>();
  // Steps of 0.2 s fall on either side of the 0.3 s end: playing at 0.2, over at 0.4.
  tl->duration = 0.3f;
  tl->Play();
  loop.Step(0.2);
  EXPECT_TRUE(tl->IsPlaying());
  loop.Step(0.2);
  EXPECT_FALSE(tl->IsPlaying());
  EXPECT_EQ(QV_MediaLog::Count("particles", "Stop"), 1u);
  EXPECT_EQ(QV_MediaLog::Count("timeline", "Play"), 1u);

  auto* anim = eff->AddComponent<QV_Animator>();
  // Indices follow this order, so "Hit" is 1 and index 5 is out of range. The first layer has
  // weight 1 without being set.
  anim->layers = {"Base", "Hit"};
  anim->SetLayerWeight(anim->GetLayerIndex("Hit"), 0.7f);
  anim->SetLayerWeight(5, 1);  // no such layer: ignored
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(0), 1);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0.7f);
  anim->Play("Run");
  EXPECT_EQ(anim->CurrentState(), "Run");
}

namespace {

// Keeps the name of the object each call was given, as "method:object".
class Listener : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(Listener)
  Trace calls;
  // Shared by the three handlers below. When argument 0 is not an object the entry ends in "-",
  // which lets a test tell a call without an object from one that names its sender.
  void Note(const char* m, const QV_CallArgs& a) {
    auto* o = QV_ArgObj<QV_GameObject>(a, 0);
    calls.push_back(std::string(m) + ":" + (o ? o->name : "-"));
  }
  void OnChange(const QV_CallArgs& a) { Note("change", a); }
  void OnSubmit(const QV_CallArgs& a) { Note("submit", a); }
  void OnEnd(const QV_CallArgs& a) { Note("end", a); }
};

// Each test binds to these names through QV_CallTarget::Of, so they must match the strings used
// there.
const QV_CallTable& Listener::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnChange", &Listener::OnChange)
                                    .Method("OnSubmit", &Listener::OnSubmit)
                                    .Method("OnEnd", &Listener::OnEnd);
  return t;
}

// A failure prints the four numbers that were got and does not stop the test, so the rest of a
// table of cases still runs.
void ExpectVec4(QV_Vec4 got, QV_Vec4 want) {
  EXPECT_EQ(got, want) << got.x << " " << got.y << " " << got.z << " " << got.w;
}

}  // namespace

TEST(WidgetRects, PivotPaddingAndPlacement) {
  QV_Scene scene;
  QV_GameObject* o = scene.CreateObject("w");
  auto* w = o->AddComponent<QV_Widget_Sprite>();
  w->width = 40;
  w->height = 60;
  using P = QV_Widget_Base::Pivot;
  // The values are left, bottom, right and top, measured from the pivot. For a 40 x 60 widget with
  // its pivot at the top left, x runs 0 to 40 and y runs -60 to 0.
  struct Case {
    P pivot;
    QV_Vec4 dims;
  } cases[] = {
      {P::Center, {-20, -30, 20, 30}},   {P::TopLeft, {0, -60, 40, 0}},  {P::Top, {-20, -60, 20, 0}},
      {P::TopRight, {-40, -60, 0, 0}},   {P::Left, {0, -30, 40, 30}},    {P::Right, {-40, -30, 0, 30}},
      {P::BottomLeft, {0, 0, 40, 60}},   {P::Bottom, {-20, 0, 20, 60}}, {P::BottomRight, {-40, 0, 0, 60}},
  };
  for (const Case& c : cases) {
    w->pivot = c.pivot;
    SCOPED_TRACE(static_cast<int>(c.pivot));
    ExpectVec4(w->drawingDimensions(), c.dims);
    // Without padding the corners match the drawn rectangle. They go clockwise from the bottom
    // left, and the indices used below depend on that order.
    auto lc = w->localCorners();
    EXPECT_EQ(lc[0], (QV_Vec3{c.dims.x, c.dims.y, 0}));  // bottom left
    EXPECT_EQ(lc[1], (QV_Vec3{c.dims.x, c.dims.w, 0}));  // top left
    EXPECT_EQ(lc[2], (QV_Vec3{c.dims.z, c.dims.w, 0}));  // top right
    EXPECT_EQ(lc[3], (QV_Vec3{c.dims.z, c.dims.y, 0}));  // bottom right
  }
  // A trimmed sprite: the drawn part lies inside its rectangle, here off centre.
  w->pivot = P::Center;
  w->width = 60;
  w->height = 80;
  // Padding is in the same order: left, bottom, right, top. The full rectangle is -30..30 by
  // -40..40; taking 20 off the left and the bottom leaves -10, -20, 30, 40.
  w->padding = {20, 20, 0, 0};
  ExpectVec4(w->drawingDimensions(), {-10, -20, 30, 40});

  // World corners follow the object and its parents (padding does not count).
  QV_GameObject* root = scene.CreateObject("root");
  root->GetTransform()->SetLocalScale({2, 2, 1});
  o->GetTransform()->SetParent(root->GetTransform(), false);
  o->GetTransform()->SetLocalPosition({5, 0, 0});
  auto wc = w->worldCorners();
  // The left edge is (5 - 30) * 2 = -50 and the right edge (5 + 30) * 2 = 70. With the padding
  // counted, the left edge would be at -10 instead.
  EXPECT_EQ(wc[0], (QV_Vec3{-50, -80, 0}));
  EXPECT_EQ(wc[2], (QV_Vec3{70, 80, 0}));
}

TEST(WidgetRects, AnchorsFollowTheirTargets) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  QV_GameObject* frame_obj = scene.CreateObject("frame");
  auto* frame = frame_obj->AddComponent<QV_Widget_Sprite>();
  frame->width = 200;
  frame->height = 100;
  frame_obj->GetTransform()->SetLocalPosition({50, 0, 0});  // spans x -50..150, y -50..50
  QV_GameObject* root = scene.CreateObject("root");
  // An offset parent, so that a mix-up of world and local positions shows as a difference of 10 in
  // x.
  root->GetTransform()->SetLocalPosition({10, 0, 0});
  QV_GameObject* bar_obj = scene.CreateObject("bar", root);
  // Kept inactive until the anchors are set, since enabling is what applies them first.
  bar_obj->SetActive(false);
  auto* bar = bar_obj->AddComponent<QV_Widget_Label>();
  bar->pivot = QV_Widget_Base::Pivot::Left;
  bar->height = 20;
  // Both sides 10 units inside the frame; the top on the frame's top, the bottom left alone.
  bar->leftAnchor = {frame_obj->GetTransform(), 0, 10};
  // An anchor is a target, a fraction of its size and an offset. The left side is -50 + 10 = -40
  // and the right side 150 - 10 = 140, so the width is 180.
  bar->rightAnchor = {frame_obj->GetTransform(), 1, -10};
  bar->topAnchor = {frame_obj->GetTransform(), 1, 0};

  bar_obj->SetActive(true);  // on enable
  EXPECT_EQ(bar->width, 180);
  EXPECT_EQ(bar->height, 60);  // from its old bottom (-10) to the frame's top
  // The pivot is the middle of the left edge. World x -40 less the parent's 10 gives -50, and y
  // lies halfway between -10 and 50, at 20.
  EXPECT_EQ(bar_obj->GetTransform()->LocalPosition(), (QV_Vec3{-50, 20, 0}));

  frame_obj->GetTransform()->SetLocalPosition({150, 0, 0});
  loop.Step(0.02);  // each frame
  EXPECT_EQ(bar_obj->GetTransform()->LocalPosition(), (QV_Vec3{50, 20, 0}));

  bar->updateAnchors = QV_Widget_Base::AnchorUpdate::OnEnable;
  // The frame stays centred on 150, so halving its width moves both of its sides. The step leaves
  // the bar alone in OnEnable mode; the explicit call then gives 110..190, which is 80 wide and at
  // local x 100.
  frame->width = 100;  // now spans 100..200
  loop.Step(0.02);
  EXPECT_EQ(bar->width, 180);
  bar->UpdateAnchors();  // when asked
  EXPECT_EQ(bar->width, 80);
  EXPECT_EQ(bar_obj->GetTransform()->LocalPosition(), (QV_Vec3{100, 20, 0}));

  // A target that is gone, or a child of the widget, moves nothing.
  QV_GameObject* inner = scene.CreateObject("inner", bar_obj);
  bar->leftAnchor = {inner->GetTransform(), 0, 0};
  // Now the right and top anchors name a destroyed object and the left one the widget's own child,
  // which would move along with the widget it places. The bar keeps its last size and position.
  scene.DestroyImmediate(frame_obj);
  bar->UpdateAnchors();
  EXPECT_EQ(bar->width, 80);
  EXPECT_EQ(bar_obj->GetTransform()->LocalPosition(), (QV_Vec3{100, 20, 0}));
}

TEST(Toggles, OneOnPerGroupAndTheirCallbacks) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  auto* page = scene.CreateObject("page")->AddComponent<Listener>();
  std::vector<QV_Widget_Toggle*> deck;
  for (int i = 0; i < 3; ++i) {
    // The objects are named by their index, which is what shows up in entries such as "change:1".
    QV_GameObject* o = scene.CreateObject(std::to_string(i), page->GetGameObject());
    auto* t = o->AddComponent<QV_Widget_Toggle>();
    t->group = 1;
    t->onChange.push_back(QV_CallTarget::Of(page, "OnChange"));
    deck.push_back(t);
  }
  deck[0]->startsActive = true;
  auto* mark = scene.CreateObject("check", deck[1]->GetGameObject())->AddComponent<QV_Widget_Sprite>();
  deck[1]->activeSprite = mark;
  auto* other = scene.CreateObject("music")->AddComponent<QV_Widget_Toggle>();
  other->group = 2;
  // It also starts on, but has no callback, so it adds nothing to the calls. Its separate group
  // makes it the control for the checks on group 1.
  other->startsActive = true;
  loop.Step(0.02);  // Start: the ones that start on report it
  EXPECT_EQ(page->calls, (Trace{"change:0"}));
  EXPECT_TRUE(deck[0]->Value());
  EXPECT_TRUE(other->Value());

  page->calls.clear();
  EXPECT_TRUE(deck[1]->Click());
  EXPECT_EQ(page->calls, (Trace{"change:0", "change:1"}));  // the old one goes off first
  EXPECT_FLOAT_EQ(mark->Alpha(), 1);
  EXPECT_TRUE(other->Value());  // another group

  // The one that is on stays on when clicked or set off.
  page->calls.clear();
  // Click returns true even though nothing changes, while Set(false) returns false; neither runs a
  // callback.
  EXPECT_TRUE(deck[1]->Click());
  EXPECT_FALSE(deck[1]->Set(false));
  EXPECT_TRUE(deck[1]->Value());
  EXPECT_TRUE(page->calls.empty());

  // Without notice: no callbacks at all, and a hidden toggle of the group goes off too.
  deck[2]->GetGameObject()->SetActive(false);
  // Set while inactive and shown again before deck[0] takes over, so both other toggles must be
  // off at the end. The mark of deck[1] still follows its value, although no callback runs.
  deck[2]->Set(true, false);
  deck[2]->GetGameObject()->SetActive(true);
  deck[0]->Set(true, false);
  EXPECT_FALSE(deck[2]->Value());
  EXPECT_FALSE(deck[1]->Value());
  EXPECT_FLOAT_EQ(mark->Alpha(), 0);
  EXPECT_TRUE(page->calls.empty());

  // Ungrouped, or allowed to be none: a click switches it off.
  deck[0]->optionCanBeNone = true;
  EXPECT_TRUE(deck[0]->Click());
  EXPECT_FALSE(deck[0]->Value());
  // Clicked twice: if a click could switch this one off, the second would turn it on again, so
  // only the state after both clicks is checked here.
  EXPECT_TRUE(other->Click());
  EXPECT_TRUE(other->Click());
  EXPECT_TRUE(other->Value());  // group 2 cannot be none
  other->group = 0;
  EXPECT_TRUE(other->Click());
  EXPECT_FALSE(other->Value());
  other->GetGameObject()->AddComponent<QV_Collider>()->SetEnabled(false);
  EXPECT_FALSE(other->Click());
  // The one entry comes from deck[0] switching itself off. The clicks on the other toggle leave
  // none, as it has no callback.
  EXPECT_EQ(page->calls, (Trace{"change:0"}));

  // A toggle set before it starts keeps that value.
  QV_GameObject* late = scene.CreateObject("late", page->GetGameObject());
  // Inactive, so that Start cannot run before Set does. Start then comes with the step below,
  // where startsActive would otherwise switch the toggle on.
  late->SetActive(false);
  auto* lt = late->AddComponent<QV_Widget_Toggle>();
  lt->startsActive = true;
  lt->Set(false);
  late->SetActive(true);
  loop.Step(0.02);
  EXPECT_FALSE(lt->Value());
}

TEST(TextInput, LimitTypingAndSubmit) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  auto* popup = scene.CreateObject("popup")->AddComponent<Listener>();
  QV_GameObject* field = scene.CreateObject("lb_userID", popup->GetGameObject());
  auto* shown = scene.CreateObject("text", field)->AddComponent<QV_Widget_Label>();
  // Inactive during the setup, so the field already has its label and default text when it is
  // enabled and can show them at once.
  field->SetActive(false);
  auto* in = field->AddComponent<QV_Widget_Input>();
  in->label = shown;
  in->defaultText = "E-mail";
  in->characterLimit = 5;
  in->onChange.push_back(QV_CallTarget::Of(popup, "OnChange"));
  in->onSubmit.push_back(QV_CallTarget::Of(popup, "OnSubmit"));
  field->SetActive(true);
  EXPECT_EQ(shown->text, "E-mail");

  // The cases build on each other: each one types onto the value the last one left. With "ab" in
  // place and a limit of 5 there is room for three characters, so "한글xyz" loses its y and z.
  struct Case {
    std::string typed, value;
    bool changed, submitted;
  } cases[] = {
      {"ab", "ab", true, false},
      {"\x01\x7f\xff", "ab", false, false},  // control characters and a stray byte
      {"한글xyz", "ab한글x", true, false},    // characters, not bytes, count
      {"q", "ab한글x", false, false},         // full
      {"q\nz", "ab한글x", false, true},       // a line break submits even so
  };
  for (const Case& c : cases) {
    popup->calls.clear();
    // Type returns true even when no character is taken; it says that the field accepted the
    // input, not that the value changed.
    EXPECT_TRUE(in->Type(c.typed));
    EXPECT_EQ(in->Value(), c.value) << c.typed;
    Trace want;
    if (c.changed) want.push_back("change:lb_userID");
    if (c.submitted) want.push_back("submit:lb_userID");
    EXPECT_EQ(popup->calls, want) << c.typed;
  }
  EXPECT_EQ(shown->text, "ab한글x");

  popup->calls.clear();
  in->Set("0123456789", false);  // cut to the limit, quietly
  EXPECT_EQ(in->Value(), "01234");
  // An empty value brings the default text back to the label, while Value() itself stays empty.
  // This call notifies and the quiet one before it does not, hence the single entry below.
  in->Set("");
  EXPECT_EQ(shown->text, "E-mail");
  EXPECT_EQ(popup->calls, (Trace{"change:lb_userID"}));

  field->AddComponent<QV_Collider>()->SetEnabled(false);
  EXPECT_FALSE(in->Type("a"));
  EXPECT_FALSE(in->Submit());
  EXPECT_EQ(in->Value(), "");
}

TEST(SpriteAnimation, FramesLoopEndAndZeroRate) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  QV_GameObject* eff = scene.CreateObject("eff_hit");
  auto* r = eff->AddComponent<Listener>();
  auto* spr = eff->AddComponent<QV_Widget_Sprite>();
  // Out of order and with one name that lacks the prefix, so the animation has to both filter and
  // sort: hit_0, hit_1, hit_2.
  spr->atlasSprites = {"hit_2", "bead_1", "hit_0", "hit_1"};
  eff->SetActive(false);
  auto* ani = eff->AddComponent<QV_Widget_SpriteAnimation>();
  ani->namePrefix = "hit_";
  ani->framesPerSecond = 10;
  ani->loop = false;
  ani->onFinished = QV_CallTarget::Of(r, "OnEnd");
  eff->SetActive(true);
  EXPECT_EQ(ani->FrameCount(), 3);
  EXPECT_EQ(spr->spriteName, "hit_0");

  // Non-looping: each frame for 0.1 s, then the end once, on the last frame.
  Trace shown;
  // Half a frame per step. The picture changes at 0.1 and 0.2 s, and the third frame gets its full
  // 0.1 s before the end comes at 0.3 s, on the sixth step.
  for (int i = 0; i < 6; ++i) {
    loop.Step(0.05);
    shown.push_back(spr->spriteName);
  }
  EXPECT_EQ(shown, (Trace{"hit_0", "hit_1", "hit_1", "hit_2", "hit_2", "hit_2"}));
  EXPECT_FALSE(ani->IsPlaying());
  EXPECT_EQ(r->calls, (Trace{"end:-"}));
  loop.StepFrames(5, 0.1);
  EXPECT_EQ(r->calls.size(), 1u);

  // Looping: one long frame wraps around.
  ani->loop = true;
  ani->ResetToBeginning();
  // At 10 frames a second this is four advances in one step: 0, 1, 2, 0, 1, which ends on hit_1.
  loop.Step(0.4);
  EXPECT_EQ(spr->spriteName, "hit_1");
  ani->Pause();
  // Enough time for one advance, so hit_2 would show here if the pause had not held.
  loop.Step(0.1);
  EXPECT_EQ(spr->spriteName, "hit_1");

  // No rate to divide by: the first frame stays and nothing ends.
  for (int fps : {0, -5}) {
    ani->framesPerSecond = fps;
    // Not looping, so a wrongly reached end would show, both in IsPlaying and as a second entry in
    // the calls.
    ani->loop = false;
    ani->ResetToBeginning();
    loop.StepFrames(3, 1.0);
    EXPECT_EQ(spr->spriteName, "hit_0") << fps;
    EXPECT_TRUE(ani->IsPlaying()) << fps;
  }
  EXPECT_EQ(r->calls.size(), 1u);
}

TEST(Localization, LabelsFollowTheLanguage) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  // The first language listed becomes the current one. The function returns an empty optional for
  // a term it does not know, which is how a label learns to keep its text.
  QV_Localization::SetSource({"English", "Korean"}, [](std::string_view term, std::string_view lang) {
    std::optional<std::string> t;
    if (term == "ok") t = lang == "English" ? "OK" : "확인";
    return t;
  });
  EXPECT_EQ(QV_Localization::CurrentLanguage(), "English");
  // The label is added before the component that translates it. SetKey works at once: the texts
  // are checked without a single step of the loop.
  auto make = [&](const char* name, std::string key) {
    QV_GameObject* o = scene.CreateObject(name);
    o->AddComponent<QV_Widget_Label>()->text = "as set";
    o->AddComponent<QV_Widget_Localize>()->SetKey(std::move(key));
    return o->GetComponent<QV_Widget_Label>();
  };
  QV_Widget_Label* ok = make("bt_ok", "ok");
  QV_Widget_Label* hidden = make("bt_hidden", "ok");
  QV_Widget_Label* plain = make("lb_state", "no such term");
  EXPECT_EQ(ok->text, "OK");
  EXPECT_EQ(plain->text, "as set");  // no translation: the text stays

  hidden->GetGameObject()->SetActive(false);
  // A language the source does not list is refused, and the labels are not touched.
  EXPECT_FALSE(QV_Localization::SetCurrentLanguage("French"));
  EXPECT_TRUE(QV_Localization::SetCurrentLanguage("Korean"));
  EXPECT_EQ(ok->text, "확인");
  EXPECT_EQ(hidden->text, "OK");  // not live: it catches up when enabled
  hidden->GetGameObject()->SetActive(true);
  EXPECT_EQ(hidden->text, "확인");

  plain->GetComponent<QV_Widget_Localize>()->SetKey("ok");
  EXPECT_EQ(plain->text, "확인");
  // From here on ok points to a destroyed component and must not be read, so the change of
  // language is checked on plain alone.
  scene.DestroyImmediate(ok->GetGameObject());
  EXPECT_TRUE(QV_Localization::SetCurrentLanguage("English"));  // a destroyed label is skipped
  EXPECT_EQ(plain->text, "OK");
  // The source is shared by the whole program, so it is removed at the end and does not reach
  // later tests. Without one, a known term gives no translation either.
  QV_Localization::ClearSource();
  EXPECT_EQ(QV_Localization::Translate("ok"), std::nullopt);
}
