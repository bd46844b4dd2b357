// Materials shared and owned by renderers, property blocks, keyframed curves, the colour tween,
// clips on animation states, and the app's recorded platform requests.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

// Holds a material of another component of its tree.
class MatRef : public QV_Component {
 public:
  // Instantiate leaves a component without its own QV_CLONE out of the copy, and the lookup of
  // MatRef under the copy would then find null.
  QV_CLONE(MatRef)
  QV_Handle<QV_Material> mat;
};

class Quitter : public QV_Component {
 public:
  QV_CLONE(Quitter)
  int* quits = nullptr;
  // The pointer is followed unchecked, so quits must be set before the application quits.
  void OnApplicationQuit() override { ++*quits; }
};

TEST(Materials, OwnCopyOnFirstReadSharedOtherwise) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  QV_Material* body = QV_Material::Create("Body", "Custom/Unit");
  body->SetColor("_Color", {1, 0, 0, 1});
  auto* a = scene.CreateObject("a")->AddComponent<QV_MeshRenderer>();
  auto* b = scene.CreateObject("b")->AddComponent<QV_SkinnedMeshRenderer>();
  a->SetSharedMaterial(body);
  b->SetSharedMaterial(body);

  // The shared material is one for both.
  a->sharedMaterial()->SetFloat("_Cut", 0.5f);
  EXPECT_FLOAT_EQ(b->sharedMaterial()->GetFloat("_Cut"), 0.5f);
  EXPECT_FALSE(a->HasOwnMaterial());

  // This call makes the copy; the sharedMaterial() reads above did not, so the check that a has no
  // material of its own must stay before it.
  QV_Material* own = a->material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, body);
  EXPECT_EQ(own->name, "Body (Instance)");
  EXPECT_EQ(own->shader, "Custom/Unit");
  EXPECT_EQ(own->GetColor("_Color"), QV_Color(1, 0, 0, 1));  // the values came along
  EXPECT_EQ(a->material(), own);                              // copied once
  EXPECT_EQ(a->sharedMaterial(), own);                        // and drawn in its slot
  EXPECT_TRUE(a->HasOwnMaterial());
  own->SetColor("_Color", {0, 1, 0, 1});
  // Nothing sets the queue of body, so the 2000 read below is its starting value, untouched by
  // this write to the copy.
  own->renderQueue = 3100;
  EXPECT_EQ(body->GetColor("_Color"), QV_Color(1, 0, 0, 1));
  EXPECT_EQ(b->sharedMaterial(), body);
  EXPECT_EQ(body->renderQueue, 2000);

  // A slot without a material has no copy to give.
  auto* empty = scene.CreateObject("c")->AddComponent<QV_MeshRenderer>();
  EXPECT_EQ(empty->material(), nullptr);
  EXPECT_TRUE(empty->materials().empty());

  // A destroyed material leaves empty slots, not dangling ones.
  QV_Material::Destroy(body);
  EXPECT_EQ(b->sharedMaterial(), nullptr);
  // b never took a copy while body lived, and material() cannot make one from an empty slot.
  EXPECT_EQ(b->material(), nullptr);
  EXPECT_EQ(a->material(), own);  // the copy is the renderer's own
}

TEST(Materials, CloneCopiesOwnMaterialsAndSharesTheRest) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  QV_Material* skin = QV_Material::Create("Skin");
  QV_Material* eyes = QV_Material::Create("Eyes");
  QV_GameObject* unit = scene.CreateObject("unit");
  auto* rd = unit->AddComponent<QV_SkinnedMeshRenderer>();
  rd->SetSharedMaterials({skin, eyes});
  // Reading material() splits off slot 0 and leaves slot 1 on the shared eyes, so the clone below
  // is tested with one slot of each sort.
  QV_Material* own = rd->material();  // slot 0 only
  own->SetFloat("_Hit", 1);
  auto* ref = scene.CreateObject("fx", unit)->AddComponent<MatRef>();
  // The reference crosses from a child to a material owned by the renderer on its parent, so
  // cloning has to redirect it as it does references to objects in the tree.
  ref->mat = own;
  QV_MaterialPropertyBlock block;
  block.SetColor("_Tint", {0, 0, 1, 1});
  rd->SetPropertyBlock(block);

  QV_GameObject* copy = scene.Instantiate(unit);
  auto* crd = copy->GetComponent<QV_SkinnedMeshRenderer>();
  std::vector<QV_Material*> mats = crd->sharedMaterials();
  ASSERT_EQ(mats.size(), 2u);
  EXPECT_NE(mats[0], own);
  EXPECT_TRUE(crd->HasOwnMaterial(0));
  EXPECT_FLOAT_EQ(mats[0]->GetFloat("_Hit"), 1);
  EXPECT_EQ(mats[1], eyes);
  EXPECT_FALSE(crd->HasOwnMaterial(1));
  // The copy's own parts refer to the copy's material.
  EXPECT_EQ(copy->GetComponentInChildren<MatRef>()->mat.Get(), mats[0]);
  EXPECT_EQ(ref->mat.Get(), own);
  QV_MaterialPropertyBlock got;
  crd->GetPropertyBlock(got);
  EXPECT_EQ(got.GetColor("_Tint"), QV_Color(0, 0, 1, 1));

  // Each renderer's copy goes with it (its memory at the end of the frame).
  QV_Handle<QV_Material> copy_mat = mats[0];
  // Only the handle may be asked about the material after the step; the raw pointers in mats do
  // not notice that it is gone.
  scene.DestroyImmediate(copy);
  loop.Step(0.01);
  EXPECT_EQ(copy_mat.Get(), nullptr);
  EXPECT_EQ(rd->material(), own);
  QV_Material::Destroy(skin);
  QV_Material::Destroy(eyes);
}

TEST(Materials, PropertyBlockLeavesTheMaterialAlone) {
  QV_MainLoop loop;
  // A local declared after the loop is destroyed before it, so the material goes while the
  // renderer still has it in its slot.
  QV_Material mat("Plain");
  mat.SetColor("_Color", {1, 1, 1, 1});
  auto* rd = loop.Scene().CreateObject("r")->AddComponent<QV_MeshRenderer>();
  rd->SetSharedMaterial(&mat);
  EXPECT_FALSE(rd->HasPropertyBlock());

  QV_MaterialPropertyBlock block;
  block.SetColor("_Color", {0.5f, 0, 0, 1});
  block.SetFloat("_Glow", 2);
  block.SetTexture("_MainTex", {"hit_tex", ""});
  rd->SetPropertyBlock(block);
  EXPECT_TRUE(rd->HasPropertyBlock());
  EXPECT_EQ(mat.GetColor("_Color"), QV_Color(1, 1, 1, 1));
  EXPECT_FALSE(mat.HasProperty("_Glow"));
  EXPECT_FALSE(rd->HasOwnMaterial());

  QV_MaterialPropertyBlock got;
  rd->GetPropertyBlock(got);
  EXPECT_EQ(got.GetColor("_Color"), QV_Color(0.5f, 0, 0, 1));
  EXPECT_FLOAT_EQ(got.GetFloat("_Glow"), 2);
  EXPECT_EQ(got.GetTexture("_MainTex").name, "hit_tex");
  // Kinds are separate; a value never set reads as zero.
  EXPECT_FALSE(got.HasFloat("_Color"));
  EXPECT_EQ(got.GetVector("_Glow"), QV_Vec4());
  EXPECT_EQ(got.GetColor("_None"), QV_Color(0, 0, 0, 0));
  EXPECT_FALSE(got.GetTexture("_None").IsSet());

  // An empty block takes the overrides off again, rather than counting as a block with no values.
  rd->SetPropertyBlock({});
  EXPECT_FALSE(rd->HasPropertyBlock());
}

// One row of the table: what names the row in a failure message, and the curve is held by value,
// so a row depends on no other object.
struct CurveCase {
  const char* what;
  QV_AnimationCurve curve;
  float t;
  float expected;
};

TEST(AnimationCurve, EvaluatesKeysBetweenKeysAndOutside) {
  // A key is time, value, tangent in, tangent out. Halfway along a cubic Hermite segment of length
  // 1 the tangents weigh 1/8 and -1/8, so 2/8 + 2/8 gives 0.5 although both keys are 0.
  const QV_AnimationCurve bump({{0, 0, 0, 2}, {1, 0, -2, 0}});
  // In time order the values are 0, 1, 4 with flat tangents, so 1.5 lies midway between 1 and 4
  // and gives 2.5.
  const QV_AnimationCurve unsorted({{2, 4}, {0, 0}, {1, 1}});
  // An infinite tangent holds the left value up to the next key: 0.99 still gives 1, not 3. Put
  // into the cubic formula it would give infinity or NaN, which the isfinite check would catch.
  const QV_AnimationCurve step({{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 3}});
  // Ease with flat ends follows 3x² - 2x³, so a quarter of the way gives 0.1875 - 0.03125 =
  // 0.15625. Outside the keys the nearest end value holds, and of two keys at the same time the
  // first counts at that time, the last after it.
  const std::vector<CurveCase> cases = {
      {"linear at a key", QV_AnimationCurve::Linear(0, 0, 2, 4), 2, 4},
      {"linear between", QV_AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1},
      {"linear before", QV_AnimationCurve::Linear(0, 0, 2, 4), -1, 0},
      {"linear after", QV_AnimationCurve::Linear(0, 0, 2, 4), 9, 4},
      {"ease midpoint", QV_AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"ease quarter", QV_AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {"ease shifted", QV_AnimationCurve::EaseInOut(1, 10, 3, 20), 2, 15},
      {"tangents raise the middle", bump, 0.5f, 0.5f},
      {"tangents at a key", bump, 1, 0},
      {"keys sorted by time", unsorted, 1.5f, 2.5f},
      {"constant", QV_AnimationCurve::Constant(0, 1, 7), 0.3f, 7},
      {"one key before", QV_AnimationCurve({{0.5f, 3}}), 0, 3},
      {"one key after", QV_AnimationCurve({{0.5f, 3}}), 2, 3},
      {"zero length at its time", QV_AnimationCurve({{1, 2}, {1, 5}}), 1, 2},
      {"zero length after", QV_AnimationCurve({{1, 2}, {1, 5}}), 3, 5},
      {"no keys", QV_AnimationCurve(), 0.5f, 0},
      {"infinite tangent steps", step, 0.99f, 1},
  };
  for (const CurveCase& c : cases) {
    const float v = c.curve.Evaluate(c.t);
    EXPECT_TRUE(std::isfinite(v)) << c.what;
    EXPECT_NEAR(v, c.expected, 1e-5f) << c.what;
  }
  EXPECT_FLOAT_EQ(unsorted.Length(), 2);
  EXPECT_FLOAT_EQ(QV_AnimationCurve().Length(), 0);

  QV_AnimationCurve grown = QV_AnimationCurve::Linear(0, 0, 1, 1);
  // AddKey returns the index the key takes in time order: 0.5 falls between the keys at 0 and 1,
  // so it is 1.
  EXPECT_EQ(grown.AddKey(0.5f, 5), 1u);
  EXPECT_FLOAT_EQ(grown.Evaluate(0.5f), 5);
}

TEST(Tweens, ColourEndsOnItsTargetOnTheWidgetOrTheRenderersOwnMaterial) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  const QV_Color red(1, 0, 0, 1), clear_blue(0, 0, 1, 0);

  QV_GameObject* label = scene.CreateObject("label");
  auto* w = label->AddComponent<QV_Widget_Label>();
  auto* tw = label->AddComponent<QV_TweenColor>();
  tw->from = red;
  tw->to = clear_blue;
  tw->duration = 1;
  // Puts the starting colour on the widget at once, with no frame run in between.
  tw->ResetToBeginning();
  EXPECT_EQ(w->color, red);
  loop.Step(0.5);
  EXPECT_NEAR(w->color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(w->color.a, 0.5f, 1e-5f);
  // The total is 1.1 s for a tween of 1 s. The overshoot must be cut off at the target, hence the
  // exact comparison here and the tolerance at the halfway point.
  loop.Step(0.6);
  EXPECT_EQ(w->color, clear_blue);
  EXPECT_FALSE(tw->IsPlaying());

  QV_Material shared("Shared");
  shared.SetColor("_Color", red);
  QV_GameObject* mesh = scene.CreateObject("mesh");
  auto* rd = mesh->AddComponent<QV_MeshRenderer>();
  rd->SetSharedMaterial(&shared);
  auto* tm = mesh->AddComponent<QV_TweenColor>();
  tm->from = red;
  tm->to = clear_blue;
  tm->duration = 0.2f;
  // Runs 0.3 s, past the duration of 0.2 s, so the tween has ended.
  loop.StepFrames(3, 0.1);
  // Must come before the material() call below, which would itself make a copy and hide a tween
  // that had made none.
  ASSERT_TRUE(rd->HasOwnMaterial());
  EXPECT_EQ(rd->material()->GetColor("_Color"), clear_blue);
  EXPECT_EQ(tm->Value(), clear_blue);
  EXPECT_EQ(shared.GetColor("_Color"), red);
}

TEST(AnimationClips, StatesCarryTheirClipAndRepeatingClipsDoNotEnd) {
  QV_MainLoop loop;
  QV_GameObject* o = loop.Scene().CreateObject("hero");
  auto* ani = o->AddComponent<QV_Animation>();
  ani->playAutomatically = false;
  // The number after a clip is the speed of the state, but after a bare name it is the length,
  // from which the state builds a clip of that name.
  ani->states = {QV_AnimState(QV_AnimationClip{"run", 0.5f, QV_WrapMode::Loop}),
                 QV_AnimState(QV_AnimationClip{"hit", 0.4f, QV_WrapMode::Once}, 2), QV_AnimState("idle", 1)};
  ASSERT_NE(ani->FindState("hit"), nullptr);
  EXPECT_EQ(ani->FindState("hit")->clip.name, "hit");
  EXPECT_FLOAT_EQ(ani->FindState("hit")->length(), 0.4f);
  EXPECT_EQ(ani->FindState("idle")->clip, (QV_AnimationClip{"idle", 1}));

  ani->Play("run");
  EXPECT_TRUE(ani->PlayQueued("idle"));
  // Two seconds are four rounds of the 0.5 s clip, time enough for the queued state to start if a
  // round counted as an end.
  loop.StepFrames(10, 0.2);
  EXPECT_TRUE(ani->IsPlaying("run"));  // a looping clip keeps the queue waiting
  ani->Play("hit");
  loop.Step(0.1);
  EXPECT_TRUE(ani->IsPlaying("hit"));
  // With the step before, 0.25 s at speed 2 plays 0.5 s of a 0.4 s clip. No state at all is
  // playing afterwards, not even the idle queued earlier.
  loop.Step(0.15);  // 0.4 s at speed 2
  EXPECT_FALSE(ani->IsPlaying());
}

TEST(Application, QuitAndOpenURLAreRecorded) {
  // The record is static and outlives a test, so it is cleared first for the exact counts below
  // and again at the end for later tests.
  QV_Application::ClearRecord();
  QV_MainLoop loop;
  int quits = 0;
  loop.Scene().CreateObject("app")->AddComponent<Quitter>()->quits = &quits;
  loop.Step(0.1);
  QV_Application::OpenURL("https://example.invalid/terms");
  EXPECT_EQ(QV_Application::OpenedURLs(), (std::vector<std::string>{"https://example.invalid/terms"}));
  EXPECT_FALSE(loop.IsQuitting());
  // No step follows before the checks, so the hook has to run within this call.
  QV_Application::Quit();
  EXPECT_EQ(QV_Application::QuitCount(), 1);
  EXPECT_TRUE(loop.IsQuitting());
  EXPECT_EQ(quits, 1);
  QV_Application::ClearRecord();
  EXPECT_TRUE(QV_Application::OpenedURLs().empty());
}

}  // namespace
