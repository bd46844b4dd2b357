// Shader values and colour effects on their frames: the hit-flash sequence (colours or shader
// swap), the per-frame colour list, shader and material swaps with their errors, the shader
// colour tween stopping on its first entry's time, value pushes, and the flip-book.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Shader.h"
#include "toolkit/Animation_seq.h"
#include "toolkit/QV_ShaderValue.h"
#include "toolkit/QV_Widget_Small.h"

namespace {

// The fixture owns the materials. Tests take them as raw pointers from Mat(), and TearDown() runs
// before loop_ is destroyed, so they are freed while the scene's renderers still exist. Nothing
// may step the loop after that point.
class ShaderFx : public ::testing::Test {
 protected:
  void TearDown() override {
    for (QV_Material* m : made_) QV_Material::Destroy(m);
  }
  // Records each material in made_ so that a test can drop the pointer. The default shader,
  // "Standard", is also the name the swap tests expect to find after a refused or finished swap.
  QV_Material* Mat(const std::string& name, const std::string& shader = "Standard") {
    made_.push_back(QV_Material::Create(name, shader));
    return made_.back();
  }
  QV_MeshRenderer* Rd(const char* name, QV_Material* m) {
    auto* rd = loop_.Scene().CreateObject(name)->AddComponent<QV_MeshRenderer>();
    rd->SetSharedMaterial(m);
    return rd;
  }
  QV_MainLoop loop_;
  std::vector<QV_Material*> made_;
};

// Both modes run the same three steps: white, black, then the restore. They differ in what is put
// back: the shader when it was swapped, otherwise the two initial colours.
TEST_F(ShaderFx, HitFlashShowsWhiteThenBlackThenGoesBack) {
  const QV_Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "shader swap" : "colours");
    QV_MeshRenderer* rd = Rd("rd", Mat("m", "Standard"));
    auto* tc = loop_.Scene().CreateObject("fx")->AddComponent<QVTexColor>();
    tc->changeShader = swap;
    tc->rds = {rd};
    // Fills the colour sequence and must come before Start_Color(). The next test leaves this call
    // out and expects no colour to be written at all.
    tc->Favorites_ColorAni();
    tc->Start_Color();
    // Taken once, after the start, and kept for every later check. The effect therefore has to
    // change this material in place; putting another one on the renderer would leave these checks
    // reading a stale object.
    QV_Material* own = rd->material();
    // Checked before any step: the shader changes inside Start_Color() itself, while the colours
    // arrive only with the frames.
    EXPECT_EQ(own->shader, swap ? "Custom/QVColAddmul_MoDf" : "Standard");
    const struct {
      QV_Color add, mul;
    } frames[] = {{white, white}, {black, black}};
    for (const auto& f : frames) {
      loop_.Step(0.02);
      EXPECT_EQ(own->GetColor("_AColor"), f.add);
      EXPECT_EQ(own->GetColor("_MColor"), f.mul);
    }
    loop_.Step(0.02);
    if (swap) {
      EXPECT_EQ(own->shader, "Standard");
    } else {
      EXPECT_EQ(own->GetColor("_AColor"), tc->init_Color_Add);
      EXPECT_EQ(own->GetColor("_MColor"), tc->init_Color_Mul);
    }
  }
}

TEST_F(ShaderFx, EmptyFlashSequenceNeverWritesColours) {
  QV_MeshRenderer* rd = Rd("rd", Mat("m"));
  auto* tc = loop_.Scene().CreateObject("fx")->AddComponent<QVTexColor>();
  tc->rds = {rd};
  tc->Start_Color();
  // Three steps cover the two colours and the restore of the filled sequence, so a stray write of
  // the initial colours at the end would be caught too.
  loop_.StepFrames(3, 0.02);
  EXPECT_FALSE(rd->sharedMaterial()->HasColor("_AColor"));
  EXPECT_FALSE(rd->sharedMaterial()->HasColor("_MColor"));
}

TEST_F(ShaderFx, ColourListShowsOneColourPerFrameThenPutsTheMaterialBack) {
  QV_Material* src = Mat("src");
  QV_GameObject* o = loop_.Scene().CreateObject("o");
  auto* rd = o->AddComponent<QV_MeshRenderer>();
  rd->SetSharedMaterial(src);
  auto* cm = o->AddComponent<QV2XColorMulty>();
  // The component is disabled as soon as it is added, and it must be disabled again once the list
  // has run out.
  EXPECT_FALSE(cm->IsEnabled());
  cm->list_color_q = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  cm->Start_ColorQ();
  // The effect works on a material other than src, which is why the end can be checked by pointer.
  // An assertion, since otherwise the loop below would be reading src.
  ASSERT_NE(rd->sharedMaterial(), src);
  EXPECT_EQ(rd->sharedMaterial()->shader, "Custom/QV2XColorMulty");
  for (const QV_Color& c : cm->list_color_q) {
    loop_.Step(0.02);
    EXPECT_EQ(rd->sharedMaterial()->GetColor("_Color"), c);
  }
  // With three colours, steps one to three show red, green and blue; the fourth puts src back.
  loop_.Step(0.02);
  EXPECT_EQ(rd->sharedMaterial(), src);
  EXPECT_FALSE(cm->IsEnabled());
}

TEST_F(ShaderFx, ShaderAndMaterialSwaps) {
  QV_MeshRenderer* rd = Rd("rd", Mat("m"));
  QV_Material* other = Mat("other");
  QV_GameObject* go = rd->GetGameObject();
  QV_Shader::Register("Custom/Test_Glow");
  const struct {
    const char* what;
    QV_GameObject* go;
    const char* shader;
    const char* line;  // nullptr: no error
    // Shader expected on the one renderer that the cases share. Their order matters: both refused
    // swaps come first and must leave "Standard", because the accepted one changes it for good.
    const char* after;
  } cases[] = {
      {"no object", nullptr, "Custom/Test_Glow", "ChangeShader : go == null", "Standard"},
      {"unknown shader", go, "Custom/Nope", "ChangeShader : shd == null : Custom/Nope", "Standard"},
      {"registered shader", go, "Custom/Test_Glow", nullptr, "Custom/Test_Glow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case, so the count of 0 or 1 covers that case alone.
    QV_LogCapture log;
    QV_ShaderChange::ChangeShader(c.go, c.shader);
    EXPECT_EQ(log.Count(QV_LogLevel::Error), c.line ? 1u : 0u);
    if (c.line) {
      EXPECT_TRUE(log.Contains(QV_LogLevel::Error, c.line));
    }
    EXPECT_EQ(rd->sharedMaterial()->shader, c.after);
  }
  QV_LogCapture log;
  QV_ShaderChange::ChangeMaterial(go, nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "go == tar_mat"));
  auto* sc = go->AddComponent<QV_ShaderChange>();
  sc->go = go;
  sc->mat = other;
  sc->_ChangeMaterial();
  // Compares the whole list, so the swap must leave exactly one material and not append to the old
  // one.
  EXPECT_EQ(rd->sharedMaterials(), std::vector<QV_Material*>{other});
}

TEST_F(ShaderFx, ColourTweenCopiesWhilePlayingAndStopsOnTheFirstEntrysTime) {
  QV_Material* m = Mat("m");
  QV_Material* m2 = Mat("m2");
  // The tweens update before the copy in each frame.
  std::vector<QV_TweenColor*> tws;
  for (float dur : {0.2f, 1.0f}) {
    auto* tw = loop_.Scene().CreateObject("tw")->AddComponent<QV_TweenColor>();
    tw->from = {0, 0, 0, 1};
    tw->to = {1, 1, 1, 1};
    tw->duration = dur;
    tws.push_back(tw);
  }
  auto* ct = loop_.Scene().CreateObject("ct")->AddComponent<QV_Shader_Color_Tween>();
  ct->_rd_tweens.push_back({"_TintColor", {0.5f, 0.5f, 0.5f, 1}, tws[0], nullptr, nullptr, m});
  ct->_rd_tweens.push_back({"_TintColor", {0.5f, 0.5f, 0.5f, 1}, tws[1], nullptr, nullptr, m2});
  ct->first_tween_end_stop = true;
  ct->Init();
  // Init() writes the entry's own grey, not the tween's black starting value, and leaves the
  // tweens disabled until Start_Tween().
  EXPECT_EQ(m->GetColor("_TintColor"), QV_Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_FALSE(ct->_rd_tweens[1].tw_color->IsEnabled());
  ct->Start_Tween();
  loop_.Step(0.1);
  EXPECT_TRUE(ct->play);
  EXPECT_EQ(m->GetColor("_TintColor"), tws[0]->Value());
  EXPECT_EQ(m2->GetColor("_TintColor"), tws[1]->Value());
  // After 0.1 s the first tween has used half of its 0.2 s and the second a tenth of its 1 s, so
  // equal colours would mean that one tween feeds both materials.
  EXPECT_NE(m->GetColor("_TintColor"), m2->GetColor("_TintColor"));
  // Brings the total to 0.3 s, past the first entry's 0.2 s. The second tween still has 0.7 s to
  // go, yet it must be stopped as well.
  loop_.StepFrames(2, 0.1);
  EXPECT_FALSE(ct->play);
  for (const auto& e : ct->_rd_tweens) EXPECT_FALSE(e.tw_color->IsEnabled());
}

TEST_F(ShaderFx, ShaderValuesArePushedFromTheirTweens) {
  QV_Material* a = Mat("a");
  QV_Material* b = Mat("b");
  QV_GameObject* o = loop_.Scene().CreateObject("sv");
  // Held still: the values are set by hand.
  auto* tw = o->AddComponent<QV_Widget_TweenFloat>();
  tw->SetEnabled(false);
  tw->value = 2;
  auto* sv = o->AddComponent<QV_ShaderValue>();
  sv->widget_Tweener_float = tw;
  sv->sVals.push_back({{a, b}, "_Cut", true, 0, true, {}});
  // No vector tween is set yet, so the first push writes this entry's own 1, 2, 3, 4. Once
  // widget_Tweener_vec4 is set, the tween's 5, 6, 7, 8 takes its place.
  sv->sVals.push_back({{a}, "_Wave", false, 0, true, {1, 2, 3, 4}});
  sv->UpdateShaderVal();
  EXPECT_FLOAT_EQ(a->GetFloat("_Cut"), 2);
  EXPECT_FLOAT_EQ(b->GetFloat("_Cut"), 2);
  EXPECT_FALSE(a->HasVector("_Cut"));  // a float entry writes no vector
  EXPECT_EQ(a->GetVector("_Wave"), QV_Vec4(1, 2, 3, 4));
  // Pushed every frame from the vector tween too.
  auto* tv = o->AddComponent<QV_Widget_TweenVec4>();
  tv->SetEnabled(false);
  tv->value = {5, 6, 7, 8};
  sv->widget_Tweener_vec4 = tv;
  // From here the frame step does the pushing; UpdateShaderVal() is not called by hand again.
  sv->use_Update = true;
  tw->value = 3;
  loop_.Step(0.02);
  EXPECT_FLOAT_EQ(b->GetFloat("_Cut"), 3);
  EXPECT_EQ(a->GetVector("_Wave"), QV_Vec4(5, 6, 7, 8));
}

}  // namespace

namespace {

TEST(FlipBook, FramesLoopAtTheirRateOnTheSharedMaterial) {
  QV_MainLoop loop;
  QV_Material* m = QV_Material::Create("fb");
  QV_GameObject* o = loop.Scene().CreateObject("fb");
  o->AddComponent<QV_MeshRenderer>()->SetSharedMaterial(m);
  auto* other = loop.Scene().CreateObject("other")->AddComponent<QV_MeshRenderer>();
  other->SetSharedMaterial(m);
  auto* seq = o->AddComponent<Animation_seq>();
  // At 16 frames a second each picture lasts 1/16 s, which is two steps of 1/32 s. Both are exact
  // in binary, so the changes fall on steps 3, 5 and 7 without rounding drift, and step 7 wraps
  // from f2 to f0.
  seq->fps = 16;
  seq->frames = {{"f0", ""}, {"f1", ""}, {"f2", ""}};
  // Steps of half a frame: shown at the first step, then every 1 / fps.
  const char* want[] = {"f0", "f0", "f1", "f1", "f2", "f2", "f0", "f0"};
  for (const char* w : want) {
    loop.Step(1.0 / 32);
    EXPECT_EQ(m->GetTexture("_MainTex").name, w);
  }
  // The second renderer has no flip-book of its own; it shows the picture because the texture is
  // written to the material they share.
  EXPECT_EQ(other->sharedMaterial()->GetTexture("_MainTex").name, "f0");

  QV_LogCapture log;
  // A rate of 0 gives no finite frame time, and this component has no frames either; the step must
  // report an error.
  o->AddComponent<Animation_seq>()->fps = 0;
  loop.Step(1.0 / 32);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Animation_seq"));
  // This test does not use the fixture, so it destroys its material itself, after the last step
  // that could draw on it.
  QV_Material::Destroy(m);
}

}  // namespace
