// The scene: hierarchy and searches, component hooks, destruction with checked handles, cloning
// of templates, messages by name, named scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"

namespace {

using Trace = std::vector<std::string>;

// Writes each hook it receives as "<tag>:<hook>".
class Recorder : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(Recorder)
  Trace* trace = nullptr;
  std::string tag;
  std::string last_arg;

  Recorder() = default;
  Recorder(Trace* t, std::string g) : trace(t), tag(std::move(g)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Ping(const QV_CallArgs& a) {
    last_arg = QV_ArgStr(a, 0, "-");
    Note("Ping");
  }

 private:
  void Note(const char* hook) {
    if (trace) trace->push_back(tag + ":" + hook);
  }
};

const QV_CallTable& Recorder::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable()).Method("Ping", &Recorder::Ping);
  return t;
}

class Part : public QV_Component {
 public:
  QV_CLONE(Part)
  std::string text;
};

// A view-like component that refers to parts of its own tree and to an outside object.
class Holder : public QV_Component {
 public:
  QV_CLONE(Holder)
  QV_Handle<Part> label;  // on a child
  QV_Handle<QV_GameObject> self;
  QV_Handle<QV_Transform> outside;
  std::vector<QV_Handle<QV_GameObject>> parts;
};

// Forgets to copy itself as its own class.
class ForgetsClone : public Holder {};

}  // namespace

TEST(Scene, ChildrenKeepOrderAndSearchesFollowTheHierarchy) {
  QV_Scene scene;
  QV_GameObject* root = scene.CreateObject("root");
  QV_GameObject* a = scene.CreateObject("a", root);
  QV_GameObject* b = scene.CreateObject("b", root);
  QV_GameObject* deep = scene.CreateObject("x", b);
  QV_GameObject* other = scene.CreateObject("x");
  deep->tag = "Enemy";

  ASSERT_EQ(root->GetTransform()->ChildCount(), 2u);
  EXPECT_EQ(root->GetTransform()->GetChild(1)->GetGameObject(), b);
  EXPECT_EQ(b->GetTransform()->GetSiblingIndex(), 1);
  EXPECT_EQ(scene.Find("x"), deep);  // depth first in order: root's subtree comes first
  EXPECT_EQ(scene.Find("b/x"), deep);
  EXPECT_EQ(scene.Find("/x"), other);  // a top object
  EXPECT_EQ(scene.Find("a/x"), nullptr);
  EXPECT_EQ(scene.FindWithTag("Enemy"), deep);

  b->SetActive(false);
  EXPECT_FALSE(deep->IsActiveInHierarchy());
  EXPECT_TRUE(deep->IsActiveSelf());
  EXPECT_EQ(scene.Find("x"), other);  // the scene search skips inactive objects
  EXPECT_EQ(scene.FindWithTag("Enemy"), nullptr);
  EXPECT_EQ(root->GetTransform()->Find("b/x"), deep->GetTransform());  // a child search does not
  EXPECT_EQ(a->GetTransform()->Find("x"), nullptr);
}

TEST(Scene, HooksFollowActiveAndEnabledState) {
  Trace t;
  QV_Scene scene;
  QV_GameObject* parent = scene.CreateObject("p");
  QV_GameObject* child = scene.CreateObject("c", parent);

  child->AddComponent<Recorder>(&t, "c");
  EXPECT_EQ(t, (Trace{"c:Awake", "c:OnEnable"}));

  t.clear();
  parent->SetActive(false);  // the child leaves the active hierarchy
  EXPECT_EQ(t, (Trace{"c:OnDisable"}));

  t.clear();
  auto* late = child->AddComponent<Recorder>(&t, "late");  // on an inactive object: asleep
  late->SetEnabled(false);
  EXPECT_TRUE(t.empty());
  parent->SetActive(true);
  EXPECT_EQ(t, (Trace{"c:OnEnable", "late:Awake"}));  // a disabled component wakes but is not enabled

  t.clear();
  late->SetEnabled(true);
  QV_GameObject* off = scene.CreateObject("off");
  off->SetActive(false);
  child->GetTransform()->SetParent(off->GetTransform());  // moving under an inactive parent
  EXPECT_EQ(t, (Trace{"late:OnEnable", "c:OnDisable", "late:OnDisable"}));

  t.clear();
  scene.DestroyImmediate(off);
  EXPECT_EQ(t, (Trace{"c:OnDestroy", "late:OnDestroy"}));

  t.clear();
  QV_GameObject* never = scene.CreateObject("never");
  never->SetActive(false);
  never->AddComponent<Recorder>(&t, "n");
  scene.DestroyImmediate(never);
  EXPECT_TRUE(t.empty());  // never woke, so no OnDestroy either
}

TEST(Scene, HandlesResolveToNothingOnceDestroyed) {
  QV_Scene scene;
  QV_GameObject* parent = scene.CreateObject("p");
  QV_GameObject* child = scene.CreateObject("c", parent);
  QV_Handle<QV_GameObject> hp = parent, hc = child;
  QV_Handle<QV_Transform> ht = child->GetTransform();
  size_t count = scene.ObjectCount();

  scene.Destroy(parent);  // at the end of the frame
  EXPECT_EQ(hp.Get(), parent);
  EXPECT_EQ(scene.Find("c"), child);
  scene.EndFrame();
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);  // children go with their parent
  EXPECT_FALSE(ht);  // and so do their components
  EXPECT_EQ(scene.ObjectCount(), count - 2);
  EXPECT_TRUE(scene.Roots().empty());

  // A slot reused by a new object does not revive an old handle.
  QV_GameObject* fresh = scene.CreateObject("fresh");
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  EXPECT_EQ(QV_Handle<QV_GameObject>(fresh).Get(), fresh);

  QV_GameObject* now = scene.CreateObject("now", fresh);
  QV_Handle<QV_GameObject> hn = now;
  scene.DestroyImmediate(now);
  EXPECT_FALSE(hn);  // at once
  EXPECT_EQ(fresh->GetTransform()->ChildCount(), 0u);
  EXPECT_EQ(scene.Find("now"), nullptr);
}

TEST(Scene, InstantiatedTemplateRefersToItsOwnParts) {
  Trace t;
  QV_Scene scene;
  QV_GameObject* outside = scene.CreateObject("outside");
  QV_GameObject* tpl = scene.CreateTemplate("Effect/View");
  EXPECT_EQ(tpl->name, "View");
  QV_GameObject* part = scene.CreateObject("part", tpl);
  EXPECT_TRUE(part->IsTemplate());
  auto* label = part->AddComponent<Part>();
  label->text = "hp";
  auto* h = tpl->AddComponent<Holder>();
  h->label = label;
  h->self = tpl;
  h->outside = outside->GetTransform();
  h->parts = {tpl, part, outside};
  tpl->AddComponent<Recorder>(&t, "tpl");
  tpl->GetTransform()->SetLocalScale({2, 2, 2});
  EXPECT_TRUE(t.empty());  // templates never wake
  EXPECT_EQ(scene.Find("View"), nullptr);

  QV_GameObject* copy = scene.Instantiate("Effect/View", outside->GetTransform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "View(Clone)");
  EXPECT_EQ(copy->GetTransform()->Parent(), outside->GetTransform());
  EXPECT_EQ(copy->GetTransform()->LocalScale(), (QV_Vec3{2, 2, 2}));
  EXPECT_EQ(t, (Trace{"tpl:Awake", "tpl:OnEnable"}));

  auto* hc = copy->GetComponent<Holder>();
  QV_GameObject* part_copy = copy->GetTransform()->Find("part")->GetGameObject();
  EXPECT_EQ(hc->label.Get(), part_copy->GetComponent<Part>());
  EXPECT_EQ(hc->label->text, "hp");
  EXPECT_EQ(hc->self.Get(), copy);
  EXPECT_EQ(hc->outside.Get(), outside->GetTransform());  // outside the tree: unchanged
  EXPECT_EQ(hc->parts[0].Get(), copy);
  EXPECT_EQ(hc->parts[1].Get(), part_copy);
  EXPECT_EQ(hc->parts[2].Get(), outside);
  EXPECT_EQ(h->label.Get(), label);  // the template keeps its own

  // Copying a scene object with no parent puts the copy at the top at the same world place.
  outside->GetTransform()->SetLocalPosition({5, 0, 0});
  QV_GameObject* again = scene.Instantiate(part_copy);
  EXPECT_EQ(again->GetTransform()->Parent(), nullptr);
  EXPECT_FLOAT_EQ(again->GetTransform()->Position().x, part_copy->GetTransform()->Position().x);
}

TEST(Scene, AComponentWithoutItsOwnCloneIsLeftOutWithAnError) {
  QV_Scene scene;
  QV_GameObject* src = scene.CreateObject("src");
  src->AddComponent<ForgetsClone>();
  src->AddComponent<Part>();
  QV_LogCapture cap;
  QV_GameObject* copy = scene.Instantiate(src);
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "QV_CLONE"));
  EXPECT_EQ(copy->GetComponent<Holder>(), nullptr);
  EXPECT_NE(copy->GetComponent<Part>(), nullptr);
}

TEST(Scene, MessagesReachOnlyRegisteredMethodsOfActiveObjects) {
  Trace t;
  QV_Scene scene;
  QV_GameObject* o = scene.CreateObject("o");
  auto* r1 = o->AddComponent<Recorder>(&t, "r1");
  auto* r2 = o->AddComponent<Recorder>(&t, "r2");
  o->AddComponent<Part>();
  r2->SetEnabled(false);
  t.clear();

  QV_LogCapture cap;
  EXPECT_TRUE(o->SendMessage("Ping", std::string("arg")));
  EXPECT_EQ(t, (Trace{"r1:Ping", "r2:Ping"}));  // disabled components receive messages too
  EXPECT_EQ(r1->last_arg, "arg");
  EXPECT_FALSE(o->SendMessage("Awake"));  // hooks are not registered names
  EXPECT_FALSE(o->SendMessage("NoSuchMethod"));
  EXPECT_EQ(cap.Lines().size(), 0u);  // no receiver required, nothing logged

  o->SetActive(false);
  t.clear();
  EXPECT_FALSE(o->SendMessage("Ping"));
  EXPECT_TRUE(t.empty());
}

TEST(Scene, CallTargetsCheckTheirReceiver) {
  Trace t;
  QV_Scene scene;
  QV_GameObject* o = scene.CreateObject("o");
  auto* r = o->AddComponent<Recorder>(&t, "r");
  t.clear();

  QV_CallTarget::Of(r, "Ping").Call({std::string("x")});
  QV_CallTarget::Of(o, "Ping").Call();
  EXPECT_EQ(t, (Trace{"r:Ping", "r:Ping"}));

  QV_LogCapture cap;
  QV_CallTarget::Of(r, "Missing").Call();
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "Missing"));
  QV_CallTarget::Of(o, "Missing").Call();  // a message needs no receiver
  EXPECT_EQ(cap.Count(QV_LogLevel::Error), 1u);

  QV_CallTarget gone = QV_CallTarget::Of(r, "Ping");
  scene.DestroyImmediate(o);
  t.clear();
  gone.Call();
  EXPECT_EQ(t, (Trace{}));
}

TEST(Scene, LoadSceneKeepsWhatWasMarkedAndTheTemplates) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  scene.RegisterScene("Lobby", [](QV_Scene& s) { s.CreateObject("lobby_root"); });
  QV_GameObject* keep = scene.CreateObject("keep");
  QV_GameObject* kept_child = scene.CreateObject("kept_child", keep);
  scene.DontDestroyOnLoad(kept_child);  // marks its top object
  QV_Handle<QV_GameObject> battle = scene.CreateObject("battle");
  scene.CreateTemplate("T");

  QV_LogCapture cap;
  scene.LoadScene("Nowhere");
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "Nowhere"));

  // Asked for during a frame, the load happens at the end of that frame.
  class Loader : public QV_Component {
   public:
    QV_CLONE(Loader)
    bool asked = false;
    void Update() override {
      if (!asked) GetScene()->LoadScene("Lobby");
      asked = true;
      EXPECT_NE(GetScene()->Find("battle"), nullptr);
    }
  };
  battle->AddComponent<Loader>();
  loop.Step(0.02);
  EXPECT_FALSE(battle);
  EXPECT_NE(scene.Find("keep"), nullptr);
  EXPECT_NE(scene.Find("lobby_root"), nullptr);
  EXPECT_NE(scene.FindTemplate("T"), nullptr);
  EXPECT_EQ(scene.ActiveSceneName(), "Lobby");
}

TEST(Scene, DestroyingFromHooksIsSafe) {
  // Under the sanitizers this shows no use of freed memory.
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  class SelfDestroy : public QV_Component {
   public:
    QV_CLONE(SelfDestroy)
    QV_Handle<QV_GameObject> also;
    void Update() override {
      GetScene()->DestroyImmediate(GetGameObject());
      GetScene()->DestroyImmediate(also.Get());
    }
    void OnDestroy() override { GetScene()->DestroyImmediate(GetGameObject()); }
  };
  class Counter : public QV_Component {
   public:
    QV_CLONE(Counter)
    int* updates = nullptr;
    void Update() override { ++*updates; }
  };
  int updates = 0;
  QV_GameObject* a = scene.CreateObject("a");
  QV_GameObject* b = scene.CreateObject("b");
  a->AddComponent<SelfDestroy>()->also = b;
  b->AddComponent<Counter>()->updates = &updates;
  loop.Step(0.02);
  EXPECT_EQ(updates, 0);  // b was destroyed before its turn
  EXPECT_TRUE(scene.Roots().empty());
  loop.Step(0.02);
}
