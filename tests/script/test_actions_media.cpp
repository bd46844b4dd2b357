// Media actions in small waiting scripts: when each one ends (the frame the action after it runs),
// and what it asked of the animation, camera, fade tween, timeline, sound or material.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/QV_Camera.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Media.h"
#include "engine/QV_Transform.h"
#include "engine/QV_Tween.h"
#include "script/QVTrgAction_Media.h"
#include "toolkit/QVGoPoolObj.h"
#include "toolkit/QVSound.h"
#include "toolkit/QV_Path.h"
#include "toolkit/QV_Shake.h"
#include "toolkit/QV_TimeMaterial.h"
#include "toolkit/QV_Widget.h"
#include "trg_builder.h"

using namespace trg_test;

namespace {

// A step and waits that binary fractions hold exactly, so no frame turns on a rounding.
constexpr double kFrame = 0.125;

// A waiting player "P" whose first action is of kind A, followed by "Next" (ends as it runs).
// Started before the first frame, so the action runs on f1.
template <class A>
struct Script {
  QV_MainLoop loop;
  TrgBuilder b{loop.Scene()};
  RecPlayer<>* p = b.ActPlayer("P");
  A* act = b.Act<A>(p, "X");

  void Start(bool with_next = true) {
    if (with_next) b.Act(p, "Next");
    b.Finish();
    p->Start_Action();
  }
  // Steps until "Next" runs: its frame, or -1 within `frames`.
  int NextFrame(int frames = 60) {
    for (int i = 0; i < frames; ++i) {
      loop.Step(kFrame);
      for (const std::string& r : b.rec)
        if (r.rfind("Next f", 0) == 0) return std::stoi(r.substr(6));
    }
    return -1;
  }
};

TEST(AniMono, ClipModePlaysInTheEndTimeOrCrossFadesAtItsSpeed) {
  struct Case {
    const char* name;
    float endTime;
    bool use_clip;
    float state_speed;
    bool has_animation;
    std::string asked;
    float speed_after;
    int next_frame;
  };
  const std::vector<Case> cases = {
      // Length 2 played in 0.5 s: speed 4, no cross-fade, the end-wait 0.5 s.
      {"timed", 0.5f, false, 1, true, "Play atk", 4, 6},
      // No end time: cross-fade at the state's speed, the wait 1.5 x 2 = 3 s.
      {"cross", 0, false, 1.5f, true, "CrossFade atk", 1.5f, 26},
      // The clip's length (2) as the end time.
      {"clip_time", 9, true, 1, true, "Play atk", 1, 18},
      // Without an animation the cross-fade gives -1: no end-wait.
      {"no_animation", 0, false, 1, false, "", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script<QVTrgAction_Ani_Mono> s;
    QV_GameObject* target = s.b.Obj("Target");
    QV_Animation* ani = nullptr;
    if (c.has_animation) {
      ani = target->AddComponent<QV_Animation>();
      ani->playAutomatically = false;
      ani->states.emplace_back("atk", 2, c.state_speed);
    }
    s.act->executeObj_Name.go_Sel = target;
    s.act->ani_clip = {"atk", 2};
    s.act->anit_ani_endTime = c.endTime;
    s.act->use_clipTime_EndTime = c.use_clip;
    s.Start();
    EXPECT_EQ(s.NextFrame(), c.next_frame);
    if (ani) {
      EXPECT_EQ(ani->Asked(), std::vector<std::string>{c.asked});
      EXPECT_FLOAT_EQ(ani->FindState("atk")->speed, c.speed_after);
    }
  }
}

TEST(AniMono, AnimatorModeOnTheTriggerPlayersObject) {
  struct Case {
    const char* name;
    const char* para;
    float endTime;
    int next_frame;
  };
  const std::vector<Case> cases = {
      {"state_only", "", 0.375f, 5},
      // The float is clip length / play time; an end time of 0 never ends a waiting player.
      {"with_speed", "spd", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script<QVTrgAction_Ani_Mono> s;
    auto* anit = s.b.root->AddComponent<QV_Animator>();
    s.act->anit_name = "Run";
    s.act->anit_name_Value = c.para;
    s.act->ani_clip = {"run", 2};
    s.act->anit_PlayTime = 4;
    s.act->anit_ani_endTime = c.endTime;
    s.Start();
    QV_LogCapture log;
    EXPECT_EQ(s.NextFrame(), c.next_frame);
    EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "Ani_Mono : anit_name : Run"));
    EXPECT_EQ(anit->CurrentState(), "Run");
    EXPECT_FLOAT_EQ(anit->GetFloat("spd"), *c.para ? 0.5f : 0.0f);
  }
}

// The mover and the material end the action by name when they finish. A second finish, after
// the action ended but stayed visible, must not move the player past the action that came next.
TEST(EndCallbacks, MoverAndMaterialEndTheActionOnce) {
  struct Case {
    const char* name;
    // Sets the action up on a component of its own making; returns a restart of that component.
    std::function<std::function<void()>(QV_GameObject* host, QVTrgAction_Mono*& act, TrgBuilder& b,
                                        QVTrgActionPlayer_Mono* p)>
        make;
  };
  const std::vector<Case> cases = {
      {"mover",
       [](QV_GameObject* host, QVTrgAction_Mono*& act, TrgBuilder& b, QVTrgActionPlayer_Mono* p) {
         auto* m = host->AddComponent<QV_AniMove_MultyObj>();
         QV_GameObject* start = b.Obj("Start");
         QV_GameObject* end = b.Obj("End");
         end->GetTransform()->SetLocalPosition({1, 0, 0});
         m->tr_Player = b.Obj("Moved")->GetTransform();
         m->list_TransTime = {{start->GetTransform(), 0}, {end->GetTransform(), 0.2f}};
         auto* a = b.Act<QVTrgAction_AniMove_MultyObj>(p, "X");
         a->qv_amm = m;
         act = a;
         return std::function<void()>([m] { m->StartTrans(); });
       }},
      {"material",
       [](QV_GameObject* host, QVTrgAction_Mono*& act, TrgBuilder& b, QVTrgActionPlayer_Mono* p) {
         auto* tm = host->AddComponent<QV_TimeMaterial>();
         tm->qv_cvtime.time = 0.2f;
         auto* a = b.Act<QVTrgAction_TimeMaterial>(p, "X");
         a->qv_tm = tm;
         act = a;
         return std::function<void()>([tm] { tm->Start_Mat(); });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QV_MainLoop loop;
    TrgBuilder b(loop.Scene());
    auto* p = b.ActPlayer("P");
    QV_GameObject* host = loop.Scene().CreateObject("Host");
    QVTrgAction_Mono* act = nullptr;
    std::function<void()> restart = c.make(host, act, b, p);
    act->noEnd_Hide_GameObj = true;
    b.Act(p, "Wait", -1);
    b.Act(p, "After");
    b.Finish();
    p->Start_Action();
    loop.Step(kFrame);  // f1: the action runs
    const bool is_mover = std::string(c.name) == "mover";
    if (is_mover) restart();  // the mover runs on its own; the material is started by the action
    loop.StepFrames(5, kFrame);
    ASSERT_EQ(b.rec.size(), 1u);
    EXPECT_EQ(b.rec[0].rfind("Wait f", 0), 0u);
    EXPECT_TRUE(act->IsPlayed_end());
    EXPECT_TRUE(act->GetGameObject()->IsActiveSelf());

    restart();
    loop.StepFrames(5, kFrame);
    EXPECT_EQ(b.rec.size(), 1u) << b.rec.back();
    ASSERT_NE(p->GetCurAction(), nullptr);
    EXPECT_EQ(p->GetCurAction()->GetGameObject()->name, "Wait");
  }
}

TEST(CamShake, ShakesAroundTheRestPoseForItsTimeThenRests) {
  Script<QVTrgAction_CamShake> s;
  QV_GameObject* cam_obj = s.b.scene.CreateObject("Cam");
  cam_obj->GetTransform()->SetLocalPosition({1, 2, 3});
  s.act->cam = cam_obj->AddComponent<QV_Camera>();
  s.act->noise = 0.5f;
  s.act->time = 0.375f;
  s.Start();
  const QV_Vec3 rest{1, 2, 3};
  bool moved = false;
  int next = -1;
  for (int f = 1; f <= 8 && next < 0; ++f) {
    s.loop.Step(kFrame);
    const QV_Vec3 pos = cam_obj->GetTransform()->LocalPosition();
    EXPECT_LE(std::fabs(pos.x - rest.x), 0.5f + 1e-5f) << "f" << f;
    EXPECT_LE(std::fabs(pos.y - rest.y), 0.5f + 1e-5f) << "f" << f;
    EXPECT_LE(std::fabs(pos.z - rest.z), 0.5f + 1e-5f) << "f" << f;
    moved = moved || pos.x != rest.x || pos.y != rest.y || pos.z != rest.z;
    if (!s.b.rec.empty()) next = f;
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(next, 5);  // ran on f1, the end-wait of three frames ends on f4
  const QV_Vec3 end = cam_obj->GetTransform()->LocalPosition();
  EXPECT_FLOAT_EQ(end.x, 1);
  EXPECT_FLOAT_EQ(end.y, 2);
  EXPECT_FLOAT_EQ(end.z, 3);
  auto shakers = cam_obj->GetComponents<QVShakeLocalTrans>();
  ASSERT_EQ(shakers.size(), 1u);
  const QVShakeLocalTrans* sh = shakers[0];
  EXPECT_FLOAT_EQ(sh->m_TermTime, 0.03f);
  EXPECT_FLOAT_EQ(sh->m_TotalTime, 0.375f);
  EXPECT_FLOAT_EQ(sh->m_RangePos.y, 0.5f);
  EXPECT_EQ(sh->m_shaking_type, QVSHAKING_TYPE::RANDOM_BALANCE);
  EXPECT_EQ(sh->m_TransType, TRANS_TYPE::POS);
  EXPECT_FALSE(sh->m_RelativeCam);
}

TEST(InstantMedia, ClearFlagsAndUiCameraInput) {
  QV_MainLoop loop;
  TrgBuilder b(loop.Scene());
  auto* p = b.ActPlayer("P");
  p->syncAction = false;
  QV_GameObject* cam_obj = loop.Scene().CreateObject("UICam");
  auto* cam = cam_obj->AddComponent<QV_Camera>();
  auto* ui = cam_obj->AddComponent<QV_UICamera>();
  auto* prop = b.Act<QVTrgAction_CamProp>(p, "Prop");
  prop->cam = cam;
  prop->cameraClearFlags = QV_CameraClearFlags::Depth;
  b.Act<QVTrgAction_Widget_Cam>(p, "Input")->cam_Input_Enable = false;
  b.Act<QVTrgAction_CamProp>(p, "NoCam");  // logs and goes on
  b.Finish();
  QV_LogCapture log;
  p->Start_Action();
  loop.StepFrames(4, kFrame);
  EXPECT_EQ(cam->clearFlags, QV_CameraClearFlags::Depth);
  EXPECT_FALSE(QV_Widget::isInput);
  EXPECT_FALSE(ui->useMouse || ui->useTouch || ui->useKeyboard || ui->useController);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "QVTrgAction_CamProp : no camera"));
  EXPECT_FALSE(p->play);
  QV_Widget::Cam_EventSrc(true);
}

TEST(FadeInOut, PlaysTheSharedTweenAndWaitsForIt) {
  struct Case {
    float in, out;
    float duration;  // the tween's afterwards
    int direction;
    int next_frame;
  };
  const std::vector<Case> cases = {
      {0.375f, 0, 0.375f, 1, 5},
      {0, 0.5f, 0.5f, -1, 6},
      // Both: the fade-out wins, its time is the wait.
      {0.375f, 0.5f, 0.5f, -1, 6},
      // Neither: the tween is left alone and a waiting player stays.
      {0, 0, 1, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.in) + "/" + std::to_string(c.out));
    Script<QVTrgAction_Widget_FadeInOut> s;
    auto* tw = s.b.scene.CreateObject("Fade")->AddComponent<QV_TweenAlpha>();
    tw->SetEnabled(false);
    QV_Widget::tw_FadeIn = tw;
    s.act->simple_In = c.in;
    s.act->simple_Out = c.out;
    s.Start();
    s.loop.Step(kFrame);
    EXPECT_FLOAT_EQ(tw->duration, c.duration);
    EXPECT_EQ(tw->Direction(), c.direction);
    EXPECT_EQ(tw->IsPlaying(), c.in > 0 || c.out > 0);
    EXPECT_EQ(tw->Asked().empty(), c.in == 0 && c.out == 0);
    const int n = s.NextFrame();
    EXPECT_EQ(n, c.next_frame < 0 ? -1 : c.next_frame);
    QV_Widget::tw_FadeIn = nullptr;
  }
}

TEST(PlayableDirector, EndsWhenTheTimelineNoLongerPlays) {
  struct Case {
    const char* name;
    bool stop;
    float timer_end;
    bool hide;
    bool has_timeline;
    int next_frame;
    bool tl_active_at_end;
  };
  const std::vector<Case> cases = {
      // Played on f1 for three frames: not playing on f4.
      {"play", false, -1, false, true, 5, true},
      {"play_hide", false, -1, true, true, 5, false},
      // Stopped: ends at its first frame update.
      {"stop", true, -1, false, true, 3, false},
      // The timed stop after one frame cuts a long timeline short.
      {"timed_stop", false, 0.125f, false, true, 4, true},
      // No timeline counts as one that does not play.
      {"none", false, -1, false, false, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script<QVTrgAction_PlayableDirector> s;
    QV_GameObject* tl_obj = s.b.scene.CreateObject("TL");
    tl_obj->SetActive(false);
    auto* tl = tl_obj->AddComponent<QV_Timeline>();
    tl->duration = c.timer_end > 0 ? 5 : 0.375f;
    if (c.has_timeline) s.act->playableDirector = tl;
    s.act->stop = c.stop;
    s.act->timer_end = c.timer_end;
    s.act->End_Hide_playableDirector = c.hide;
    s.Start();
    QV_LogCapture log;
    s.loop.Step(kFrame);
    if (c.has_timeline) {
      EXPECT_EQ(tl->IsPlaying(), !c.stop);
    }
    EXPECT_EQ(s.NextFrame(), c.next_frame);
    EXPECT_FALSE(tl->IsPlaying());
    EXPECT_EQ(tl_obj->IsActiveSelf(), c.tl_active_at_end);
    EXPECT_EQ(log.Contains(QV_LogLevel::Info, "PlayableDirector : End_Hide_playableDirector"), c.hide);
    std::vector<std::string> asked;
    if (c.has_timeline) asked.push_back(c.stop ? "Stop" : "Play");
    if (c.timer_end > 0) asked.push_back("Stop");
    EXPECT_EQ(tl->Asked(), asked);
  }
}

// Kept visible after its end, it is updated again; it ends once and hides the timeline each frame.
TEST(PlayableDirector, KeptVisibleItEndsOnce) {
  Script<QVTrgAction_PlayableDirector> s;
  QV_GameObject* tl_obj = s.b.scene.CreateObject("TL");
  auto* tl = tl_obj->AddComponent<QV_Timeline>();
  tl->duration = 0.15f;
  s.act->playableDirector = tl;
  s.act->End_Hide_playableDirector = true;
  s.act->noEnd_Hide_GameObj = true;
  s.b.Act(s.p, "Wait", -1);
  s.b.Act(s.p, "After");
  s.Start(false);
  s.loop.StepFrames(4, kFrame);
  ASSERT_EQ(s.b.rec.size(), 1u);
  EXPECT_EQ(s.b.rec[0], "Wait f4");
  tl_obj->SetActive(true);
  s.loop.StepFrames(3, kFrame);
  EXPECT_FALSE(tl_obj->IsActiveSelf());
  EXPECT_EQ(s.b.rec.size(), 1u);
}

// Pooled sound players made by cloning the template.
class ClonePool : public QV_PoolLink {
 public:
  void Init_PoolObj(QV_GameObject*) override {}
  QV_GameObject* GetNewInst(QV_GameObject* tmpl) override {
    QV_GameObject* c = tmpl->GetScene()->Instantiate(tmpl);
    for (QVGoPoolObj* o : c->GetComponents<QVGoPoolObj>()) o->AllocInstQV(tmpl);
    c->SetActive(true);
    for (QVGoPoolObj* o : c->GetComponents<QVGoPoolObj>()) o->StartInstQV();
    return c;
  }
  bool ReturnInst(QV_GameObject* o) override {
    o->SetActive(false);
    return true;
  }
  bool ReturnInst_Or_Destroy(QV_GameObject* o) override { return ReturnInst(o); }
  void ReturnInst_All(QV_GameObject*) override {}
  QV_GameObject* TemplateOf(const QVGoPoolObj&) override { return nullptr; }
};

TEST(SoundPlay, EffectOrMainBackgroundMusic) {
  ClonePool pool;
  QV_PoolLink* prev = QV_PoolLink::Get();
  QV_PoolLink::Install(&pool);
  QV_MainLoop loop;
  auto* mng = loop.Scene().CreateObject("_QVSoundMng")->AddComponent<QVSoundMng>();
  QVSound::Init();
  TrgBuilder b(loop.Scene());
  auto* p = b.ActPlayer("P");
  p->syncAction = false;
  auto* eff = b.Act<QVTrgAction_SoundPlay>(p, "Eff");
  eff->clip = {"snd_hit", 1};
  eff->vol = 0.7f;
  auto* music = b.Act<QVTrgAction_SoundPlay>(p, "Music");
  music->clip = {"bgm_main", 30};
  music->bgm = true;
  b.Finish();
  QV_MediaLog::Clear();
  p->Start_Action();
  loop.StepFrames(3, kFrame);
  EXPECT_EQ(QV_MediaLog::Count("sound", "Play", "snd_hit"), 1u);
  EXPECT_EQ(QV_MediaLog::Count("sound", "Play", "bgm_main"), 1u);
  ASSERT_TRUE(mng->Check_BGM("MAIN_BGM"));
  QV_AudioSource* src = mng->dic_PlayBGM.at("MAIN_BGM")->audio_src.Get();
  EXPECT_EQ(src->clip.name, "bgm_main");
  EXPECT_TRUE(src->loop);
  EXPECT_EQ(mng->dic_PlayBGM.size(), 1u);  // the effect is no music
  // Editor names of the media kinds.
  EXPECT_EQ(eff->GetGameObject()->name, "Sound_Play");
  EXPECT_EQ(QVTrgAction_Ani_Mono().OnChange_Name(), "AniClip_State");
  EXPECT_EQ(QVTrgAction_PlayableDirector().OnChange_Name(), "PlayableDirector");
  QV_PoolLink::Install(prev);
}

}  // namespace
