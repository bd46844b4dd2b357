// Engine helpers over renderers, materials, animations and animators.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Media.h"
#include "engine/QV_Render.h"
#include "toolkit/QV_Engine.h"

namespace {

// Checks the QV_Engine helpers that change renderers, materials, animations and animators. The
// render tests work on one small unit whose parts share a material, so a helper that writes to the
// shared material, or reaches a part it should skip, is noticed. The animation tests read the
// state speeds and the list of asked plays, and the animator test reads parameters and the current
// state. The media log is static and is cleared before each test, so that its counts start from
// zero.
void ExpectColor(QV_Color a, QV_Color b, const std::string& what = {}) {
  EXPECT_NEAR(a.r, b.r, 1e-5f) << what;
  EXPECT_NEAR(a.g, b.g, 1e-5f) << what;
  EXPECT_NEAR(a.b, b.b, 1e-5f) << what;
  EXPECT_NEAR(a.a, b.a, 1e-5f) << what;
}

// A unit: a skinned body and a mesh weapon (both active), a mesh on an inactive child, and a
// sprite shadow, all on one shared material.
class RenderHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    QV_MediaLog::Clear();
    QV_Scene& scene = loop.Scene();
    root = scene.CreateObject("unit");
    body = scene.CreateObject("body", root)->AddComponent<QV_SkinnedMeshRenderer>();
    weapon = scene.CreateObject("weapon", root)->AddComponent<QV_MeshRenderer>();
    QV_GameObject* hidden_obj = scene.CreateObject("hidden", root);
    hidden = hidden_obj->AddComponent<QV_MeshRenderer>();
    hidden_obj->SetActive(false);
    shadow = scene.CreateObject("shadow", root)->AddComponent<QV_SpriteRenderer>();
    shared.SetColor("_Color", {0.2f, 0.2f, 0.2f, 1});
    // One material for all four: a change to one part must go to that part's own copy, or the
    // others and the shared checks would show it.
    for (QV_Renderer* r : std::vector<QV_Renderer*>{body, weapon, hidden, shadow}) r->SetSharedMaterial(&shared);
  }

  QV_MainLoop loop;
  QV_Material shared{"UnitMat"};
  QV_GameObject* root = nullptr;
  QV_SkinnedMeshRenderer* body = nullptr;
  QV_MeshRenderer* weapon = nullptr;
  QV_MeshRenderer* hidden = nullptr;
  QV_SpriteRenderer* shadow = nullptr;
};

TEST_F(RenderHelpers, ShowHideTouchesOnlyActiveMeshRenderers) {
  // Two parts stay enabled for different reasons: hidden because its object is inactive, shadow
  // because it is a sprite renderer.
  QV_Engine::ObjRenderShowHide(root, false);
  EXPECT_FALSE(body->IsEnabled());
  EXPECT_FALSE(weapon->IsEnabled());
  EXPECT_TRUE(hidden->IsEnabled());
  EXPECT_TRUE(shadow->IsEnabled());
  QV_Engine::ObjRenderShowHide(root, true);
  EXPECT_TRUE(body->IsEnabled() && weapon->IsEnabled());
  QV_Engine::ObjRenderShowHide(nullptr, false);  // nothing
}

TEST_F(RenderHelpers, TexturesAndRenderQueuesGoToEachRenderersOwnMaterial) {
  const QV_Texture skin{"skin_red", "Tex/skin_red.png"};
  // The third argument limits the change to the object of that name, so the body does not even get
  // a material of its own.
  QV_Engine::ObjTextureChange(root, skin, "weapon");
  EXPECT_EQ(weapon->material()->GetTexture("_MainTex"), skin);
  EXPECT_FALSE(body->HasOwnMaterial());
  EXPECT_FALSE(shared.HasTexture("_MainTex"));

  QV_Engine::ObjTextureChange(root, skin);
  EXPECT_EQ(body->material()->GetTexture("_MainTex"), skin);
  EXPECT_FALSE(hidden->HasOwnMaterial());
  EXPECT_FALSE(shadow->HasOwnMaterial());

  const QV_Texture blue{"skin_blue", ""};
  // Given a list, the helper takes the renderers as they come: the inactive one is changed too,
  // and the null entry is skipped.
  QV_Engine::ObjTextureChange(std::vector<QV_Renderer*>{hidden, nullptr}, blue);
  EXPECT_EQ(hidden->material()->GetTexture("_MainTex"), blue);

  // Render queues reach renderers of any kind, active ones only.
  QV_Engine::SetRender_RenderQ(root, 3001);
  EXPECT_EQ(shadow->material()->renderQueue, 3001);
  EXPECT_EQ(body->material()->renderQueue, 3001);
  EXPECT_NE(hidden->material()->renderQueue, 3001);
  // The queue was set on the renderers' own copies, so the shared material still has the 2000 it
  // started with.
  EXPECT_EQ(shared.renderQueue, 2000);

  // Unlike the renderer helpers above, this one writes straight into the material it is given,
  // here the shared one.
  QV_Engine::SetColor_Shader(&shared, {1, 0, 0, 1}, "");
  QV_Engine::SetColor_Shader(&shared, {0, 1, 0, 1}, "_RimColor");
  QV_Engine::SetColor_Shader(nullptr, {0, 1, 0, 1}, "_RimColor");  // nothing
  EXPECT_EQ(shared.GetColor("_MainColor"), QV_Color(1, 0, 0, 1));
  EXPECT_EQ(shared.GetColor("_RimColor"), QV_Color(0, 1, 0, 1));
}

TEST_F(RenderHelpers, ColourFlashFadesToWhiteThenAnswersMinusOne) {
  const QV_Color red(1, 0, 0, 0.5f);
  // The loop is not stepped again, so each flash call below takes off the same 0.1 s.
  loop.Step(0.1);  // the frame's time step the flash reads
  struct Frame {
    float expected_cur;
    float k;
  };
  // cur 0.25 over a total of 0.5, 0.1 s a frame.
  const std::vector<Frame> frames = {{0.15f, 0.7f}, {0.05f, 0.9f}, {-0.05f, 1}};
  float cur = 0.25f;
  // The helper keeps no time itself: the caller feeds each result back in. First call: 0.25 - 0.1
  // leaves 0.15, and 1 - 0.15 / 0.5 gives k = 0.7. The third leaves -0.05, which would give 1.1
  // and is held at 1.
  for (const Frame& f : frames) {
    cur = QV_Engine::ObjColorLerpTime(root, cur, 0.5f, red);
    EXPECT_NEAR(cur, f.expected_cur, 1e-5f);
    // A blend from red to white by k: red is 1 at both ends, green and blue equal k, and alpha
    // runs from 0.5 to 1, so k = 0.7 gives 0.85.
    const QV_Color want(1, f.k, f.k, 0.5f + 0.5f * f.k);
    ExpectColor(body->material()->GetColor("_Color"), want, "body");
    ExpectColor(weapon->material()->GetColor("_Color"), want, "weapon");
  }
  // Gone negative on the last call: -1 at once, and white stays.
  body->material()->SetColor("_Color", {0, 0, 0, 0});
  // The body was just painted with zeros, so this call would give itself away if it still wrote a
  // colour.
  EXPECT_EQ(QV_Engine::ObjColorLerpTime(root, cur, 0.5f, red), -1);
  EXPECT_EQ(body->material()->GetColor("_Color"), QV_Color(0, 0, 0, 0));
  ExpectColor(weapon->material()->GetColor("_Color"), QV_Color::White());
  // Inactive and sprite renderers and the shared material are untouched.
  EXPECT_FALSE(hidden->HasOwnMaterial());
  EXPECT_FALSE(shadow->HasOwnMaterial());
  EXPECT_EQ(shared.GetColor("_Color"), QV_Color(0.2f, 0.2f, 0.2f, 1));
}

TEST_F(RenderHelpers, ColourFlashWithNoLengthEndsWhite) {
  loop.Step(0.1);
  // A total of 0 (or less) would divide by it: the flash counts as finished.
  const float curs[] = {0.1f, 0.5f};
  const float totals[] = {0, -1};
  for (float cur : curs)
    for (float total : totals) {
      // Zeros again before each case, so the white found below must come from this very call.
      body->material()->SetColor("_Color", {0, 0, 0, 0});
      // The time still runs down as usual: 0.5 leaves 0.4, yet the colour is already white.
      const float left = QV_Engine::ObjColorLerpTime(root, cur, total, {1, 0, 0, 1});
      EXPECT_NEAR(left, cur - 0.1f, 1e-5f);
      EXPECT_EQ(body->material()->GetColor("_Color"), QV_Color::White()) << cur << " / " << total;
    }
  // NaN compares false with everything, so a plain test for below zero would let it through; it
  // must count as finished.
  EXPECT_EQ(QV_Engine::ObjColorLerpTime(root, std::nanf(""), 1, {1, 0, 0, 1}), -1);
}

class AnimHelpers : public ::testing::Test {
 protected:
  // The attack state starts at speed 2, so a kept speed can be told from a default of 1. Automatic
  // play is off, which leaves only the helpers' own requests in the asked list.
  void SetUp() override {
    QV_MediaLog::Clear();
    ani = loop.Scene().CreateObject("dragon")->AddComponent<QV_Animation>();
    ani->playAutomatically = false;
    ani->states = {QV_AnimState(attack, 2), QV_AnimState(idle)};
  }
  std::string LastAsked() const { return ani->Asked().empty() ? "" : ani->Asked().back(); }

  QV_MainLoop loop;
  QV_AnimationClip attack{"attack", 1.5f};
  QV_AnimationClip idle{"idle", 1, QV_WrapMode::Loop};
  QV_Animation* ani = nullptr;
};

// The cross and queue flags pick one of four plays, and no_play suppresses the play but not the
// speed: the last case still writes 3.
TEST_F(AnimHelpers, CrossPlayByNameWritesSpeedAndChoosesThePlay) {
  struct Case {
    float speed;
    bool no_play, cross, queue;
    float state_speed;  // after the call
    const char* asked;  // "" for none
  };
  // Both -999 and -1000 leave the state at 2, while -1 is an ordinary value and is written as it
  // is.
  const std::vector<Case> cases = {
      {-999, false, true, true, 2, "CrossFadeQueued attack"},  // -999 keeps the state's speed
      {-1000, false, false, true, 2, "PlayQueued attack"},
      {0.5f, false, true, false, 0.5f, "CrossFade attack"},
      {-1, false, false, false, -1, "Play attack"},
      {3, true, true, false, 3, ""},
  };
  for (const Case& c : cases) {
    // Earlier cases change the speed, so it goes back to 2 each time; otherwise a kept speed would
    // depend on the order of the cases.
    ani->FindState("attack")->speed = 2;
    ani->ClearAsked();
    const float t = QV_Engine::AnimationClip_CrossPlay(ani, "attack", c.speed, 0.5f, c.no_play, c.cross, c.queue);
    EXPECT_FLOAT_EQ(ani->FindState("attack")->speed, c.state_speed) << c.asked;
    // Length times speed times the factor passed in: 1.5 x 2 x 0.5 = 1.5 for the first case. The
    // sign survives here, so speed -1 answers -0.75.
    EXPECT_FLOAT_EQ(t, 1.5f * c.state_speed * 0.5f) << c.asked;
    EXPECT_EQ(LastAsked(), c.asked);
  }
  EXPECT_EQ(QV_MediaLog::Count("animation", "CrossFadeQueued", "attack"), 1u);

  EXPECT_EQ(QV_Engine::AnimationClip_CrossPlay(nullptr, "attack", 1, 1, false, false, false), -1);
  EXPECT_EQ(QV_Engine::AnimationClip_CrossPlay(ani, "", 1, 1, false, false, false), -1);
  ani->ClearAsked();
  // A name without a state answers -1 and asks for no play, unlike the overload that takes a clip.
  EXPECT_EQ(QV_Engine::AnimationClip_CrossPlay(ani, "walk", 1, 1, false, false, false), -1);
  EXPECT_TRUE(ani->Asked().empty());
}

TEST_F(AnimHelpers, CrossPlayByClipKeepsTheStateSpeedUnlessAboveZero) {
  // Here -1 is not written: the state keeps its 2, and the answer is made from that.
  EXPECT_FLOAT_EQ(QV_Engine::AnimationClip_CrossPlay(ani, attack, -1, 1, false, true, false), 3);  // |2 x 1.5|
  EXPECT_FLOAT_EQ(ani->FindState("attack")->speed, 2);
  EXPECT_EQ(LastAsked(), "CrossFade attack");
  // 4 is above zero and replaces the speed even though nothing is played: 1.5 x 4 x 0.5 = 3.
  EXPECT_FLOAT_EQ(QV_Engine::AnimationClip_CrossPlay(ani, attack, 4, 0.5f, true, true, false), 3);
  EXPECT_FLOAT_EQ(ani->FindState("attack")->speed, 4);
  ani->FindState("attack")->speed = -2;
  // Speed 0 leaves the -2 in place; the answer drops the sign, where the overload by name keeps
  // it.
  EXPECT_FLOAT_EQ(QV_Engine::AnimationClip_CrossPlay(ani, attack, 0, 1, true, false, false), 3);  // absolute
  // A clip the animation has no state for: the given speed, and the play is still asked.
  const QV_AnimationClip roar{"roar", 2};
  // With no state to read, even a negative speed counts: 2 x 1.5 = 3 once the sign is dropped.
  EXPECT_FLOAT_EQ(QV_Engine::AnimationClip_CrossPlay(ani, roar, -1.5f, 1, false, false, true), 3);
  EXPECT_EQ(LastAsked(), "PlayQueued roar");
  EXPECT_EQ(QV_Engine::AnimationClip_CrossPlay(ani, QV_AnimationClip{}, 1, 1, false, false, false), -1);
  EXPECT_EQ(QV_Engine::AnimationClip_CrossPlay(nullptr, attack, 1, 1, false, false, false), -1);
}

TEST_F(AnimHelpers, ClipTimeOfAMissingStateIsZeroWithTheErrorLine) {
  QV_LogCapture log;
  EXPECT_FLOAT_EQ(QV_Engine::GetTime_AniClip(ani, attack), 3);
  EXPECT_EQ(QV_Engine::GetTime_AniClip(nullptr, attack), -1);
  EXPECT_EQ(QV_Engine::GetTime_AniClip(ani, QV_AnimationClip{}), -1);
  // A null animation or an unset clip answers -1 silently; only a missing state, below, answers 0
  // and logs an error.
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);
  EXPECT_EQ(QV_Engine::GetTime_AniClip(ani, QV_AnimationClip{"roar", 2}), 0);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Error!! : GetTime_AniClip : st == null : clip.name : roar"));
}

TEST_F(AnimHelpers, PlayTimeRatioFitsTheClipIntoTheTimeAndNeverDividesByZero) {
  QV_Engine::AnimationClip_Play_Time_Ratio(ani, attack, 3, 1, false);
  EXPECT_FLOAT_EQ(ani->FindState("attack")->speed, 0.5f);  // 1.5 s of clip in 3 s
  EXPECT_EQ(LastAsked(), "Play attack");
  // The factor scales the clip's length before the division: 1.5 x 0.5 / 0.75 = 1. The last
  // argument chooses the cross-fade.
  QV_Engine::AnimationClip_Play_Time_Ratio(ani, attack, 0.75f, 0.5f, true);
  EXPECT_FLOAT_EQ(ani->FindState("attack")->speed, 1);
  EXPECT_EQ(LastAsked(), "CrossFade attack");
  // No time: the speed stays as it was, and the clip still plays.
  QV_Engine::AnimationClip_Play_Time_Ratio(ani, attack, 0, 1, false);
  EXPECT_FLOAT_EQ(ani->FindState("attack")->speed, 1);
  EXPECT_TRUE(ani->IsPlaying("attack"));
  // A clip of no length at no time: 0 / 0 reaches no speed either.
  ani->states.push_back(QV_AnimState(QV_AnimationClip{"blink", 0}));
  // The state was pushed with speed 1; a NaN from 0 / 0 would fail the comparison below, since NaN
  // equals nothing.
  QV_Engine::AnimationClip_Play_Time_Ratio(ani, QV_AnimationClip{"blink", 0}, 0, 1, false);
  EXPECT_FLOAT_EQ(ani->FindState("blink")->speed, 1);
  ani->ClearAsked();
  QV_Engine::AnimationClip_Play_Time_Ratio(ani, QV_AnimationClip{"roar", 2}, 1, 1, false);  // no state: nothing
  EXPECT_TRUE(ani->Asked().empty());
}

TEST(AnimatorHelpers, LayerWeightAndPlayTimeAsASpeedParameter) {
  QV_MainLoop loop;
  QV_MediaLog::Clear();
  auto* anit = loop.Scene().CreateObject("knight")->AddComponent<QV_Animator>();
  anit->layers = {"Base", "Upper"};
  EXPECT_FALSE(QV_Engine::SetAnit_LayerName(nullptr, "Upper", 1));
  // An unknown layer name answers false like a null animator, so a caller can tell that no weight
  // was set.
  EXPECT_FALSE(QV_Engine::SetAnit_LayerName(anit, "Legs", 1));
  EXPECT_TRUE(QV_Engine::SetAnit_LayerName(anit, "Upper", 0.25f));
  EXPECT_FLOAT_EQ(anit->GetLayerWeight(1), 0.25f);

  const QV_AnimationClip swing{"swing", 2};
  // The speed goes into the named parameter, not into a state: a 2 s clip stretched over 4 s gives
  // 0.5.
  QV_Engine::AnimatorPlay_TotalTimeSpeed(anit, swing, "Attack", "AtkSpeed", 4);
  EXPECT_FLOAT_EQ(anit->GetFloat("AtkSpeed"), 0.5f);
  EXPECT_EQ(anit->CurrentState(), "Attack");
  // No play time: the parameter keeps its value (no infinite speed), the state still plays.
  QV_Engine::AnimatorPlay_TotalTimeSpeed(anit, swing, "Attack2", "AtkSpeed", 0);
  EXPECT_FLOAT_EQ(anit->GetFloat("AtkSpeed"), 0.5f);
  EXPECT_EQ(anit->CurrentState(), "Attack2");
  // One write after two calls: the second left the parameter alone instead of writing the same 0.5
  // again.
  EXPECT_EQ(QV_MediaLog::Count("animator", "SetFloat", "AtkSpeed"), 1u);
  // Without a clip even the state change is dropped, whereas a play time of 0 skipped only the
  // parameter.
  QV_Engine::AnimatorPlay_TotalTimeSpeed(anit, QV_AnimationClip{}, "Idle", "AtkSpeed", 1);  // nothing
  EXPECT_EQ(anit->CurrentState(), "Attack2");
}

}  // namespace
