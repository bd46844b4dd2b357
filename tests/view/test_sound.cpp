// Sound through pooled players: effects once and back to the pool, music looped under a name,
// the two switches.
#include <gtest/gtest.h>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Random.h"
#include "engine/QV_Tween.h"
#include "toolkit/QVSound.h"
#include "view/QVPool.h"

namespace {

// gtest builds a new fixture for each test, so each one gets its own main loop, scene, pool and
// manager. The statics of QVSound and QVPool outlive a test, which is why SetUp points them at the
// new objects.
class Sound : public ::testing::Test {
 protected:
  // Order matters: the pool and manager components must be in the scene before InitMng and Init
  // run, because Init looks the manager up by its object name. Clearing the media log comes last,
  // so counts in a test start from zero.
  void SetUp() override {
    scene_ = &loop_.Scene();
    scene_->CreateObject("_QVPoolGlobal")->AddComponent<QVGoPoolName>();
    mng_ = scene_->CreateObject("_QVSoundMng")->AddComponent<QVSoundMng>();
    QVPool::InitMng();
    QVSound::Init();
    QV_MediaLog::Clear();
  }
  static QV_AudioSource* Src(QVSoundObj* s) { return s->audio_src.Get(); }
  // Counts the players now handed out, by asking the pool for the instances in use of the
  // manager's template. It therefore works only after Init has built that template.
  size_t InUse() const {
    std::vector<QV_GameObject*> list;
    QVPool::GetInstAll_Use(mng_->prf_snd_obj.Get(), list);
    return list.size();
  }

  QV_MainLoop loop_;
  QV_Scene* scene_ = nullptr;
  QVSoundMng* mng_ = nullptr;
  // The second value is the length in seconds, and the frame steps below depend on it: 0.01 ends
  // within one 0.02 step, while 0.05 lasts through two steps and ends in the third.
  const QV_AudioClip hit_{"snd_hit", 0.01f};
  const QV_AudioClip click_{"snd_click", 0.05f};
  const QV_AudioClip lobby_{"bgm_lobby", 30};
  const QV_AudioClip battle_{"bgm_battle", 40};
};

TEST_F(Sound, InitBuildsThePlayersTemplateAndItsPool) {
  ASSERT_EQ(QVSound::g_Mng.Get(), mng_);
  EXPECT_EQ(QVSoundMng::g.Get(), mng_);
  QV_GameObject* t = mng_->prf_snd_obj.Get();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->name, "QVSoundObj");
  EXPECT_FALSE(t->IsActiveSelf());
  EXPECT_FALSE(t->GetComponent<QV_AudioSource>()->playOnAwake);
  auto* tw = t->GetComponent<QV_TweenVolume>();
  ASSERT_NE(tw, nullptr);
  EXPECT_FLOAT_EQ(tw->from, 0.01f);
  EXPECT_FLOAT_EQ(tw->to, 0.45f);
  EXPECT_FLOAT_EQ(tw->duration, 0.2f);
  EXPECT_FALSE(tw->IsEnabled());
  QVGoPoolMng* pool = QVPool::g_pool_global->Find_Mng_Obj("QVSoundObj");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->m_ltAllocObj.size(), 30u);
  // Once per manager.
  mng_->InitSoundPool();
  // The same pointer means the second call kept the existing template instead of building another
  // one beside the pool.
  EXPECT_EQ(mng_->prf_snd_obj.Get(), t);

  // A scene without the manager object has no sound.
  QV_LogCapture log;
  // Renaming is enough to make the lookup in Init fail, though the object and its component still
  // exist. PlaySound then returns null, so the manager found earlier is no longer used.
  mng_->GetGameObject()->name = "other";
  QVSound::Init();
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "QVSound Not Find _QVSoundMng obj"));
  EXPECT_EQ(QVSound::PlaySound(hit_), nullptr);
}

TEST_F(Sound, EffectsPlayOnceAndGoBackOnTheSecondSilentFrame) {
  // An empty name makes this an effect rather than music. The third argument arrives as bOrder and
  // the fourth as the source's volume.
  QVSoundObj* s = QVSound::PlaySound(hit_, "", true, 0.8f);
  ASSERT_NE(s, nullptr);
  QV_AudioSource* src = Src(s);
  EXPECT_EQ(src->clip, hit_);
  EXPECT_FLOAT_EQ(src->volume, 0.8f);
  EXPECT_FALSE(src->loop);
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_TRUE(s->bOrder);
  EXPECT_EQ(s->sndMng.Get(), mng_);
  EXPECT_TRUE(s->m_bUse);
  EXPECT_FALSE(s->bBGM);

  loop_.Step(0.02);  // shorter than one frame: silent, first time seen
  EXPECT_TRUE(s->m_bUse);
  EXPECT_FALSE(s->bStartFrame);
  // The first silent frame only cleared bStartFrame; this second one gives the player back to the
  // pool and deactivates its object.
  loop_.Step(0.02);
  EXPECT_FALSE(s->m_bUse);
  EXPECT_FALSE(s->GetGameObject()->IsActiveSelf());

  // A longer one stays out while it plays.
  QVSoundObj* c = QVSound::PlaySound(click_);
  // Two steps reach 0.04 s of 0.05 s, so the clip still plays. The third step, at 0.06 s, is the
  // first silent frame and the fourth returns the player.
  loop_.StepFrames(2, 0.02);
  EXPECT_TRUE(c->m_bUse);
  loop_.StepFrames(2, 0.02);  // ended after 0.05 s: seen once, then back
  EXPECT_FALSE(c->m_bUse);

  // Effects off: no effect, but music still starts.
  QVSound::ToggleSoundEff(false, false);
  EXPECT_EQ(QVSound::PlaySound(hit_), nullptr);
  EXPECT_NE(QVSound::PlaySound(lobby_, "MAIN"), nullptr);
  // With true as first argument the switch is inverted and the second argument is ignored: it was
  // off, and becomes on despite the false. With false first, the second argument is the new value.
  QVSound::ToggleSoundEff(true, false);  // inverted
  EXPECT_TRUE(mng_->playEff);
  EXPECT_EQ(QVSound::PlaySound(QV_AudioClip{}), nullptr);
}

TEST_F(Sound, MusicUnderOneNameIsReplacedNotRestarted) {
  QVSoundObj* a = QVSound::PlaySound(lobby_, "MAIN", false, 0.5f);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(Src(a)->loop);
  EXPECT_TRUE(a->bBGM);
  // Null here means that nothing new was started, not that the music is missing. A caller that
  // needs the running player has to look it up by name.
  EXPECT_EQ(QVSound::PlaySound(lobby_, "MAIN"), nullptr);  // the same music: nothing changes
  EXPECT_EQ(Src(a)->PlayCount(), 1);
  EXPECT_EQ(QV_MediaLog::Count("sound", "Play", "bgm_lobby"), 1u);
  loop_.StepFrames(5, 0.5);  // music is never ended by silence checks
  EXPECT_TRUE(a->m_bUse);

  QVSoundObj* b = QVSound::PlaySound(battle_, "MAIN");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(Src(b)->IsPlaying());
  EXPECT_FALSE(a->m_bUse);
  EXPECT_FALSE(Src(a)->IsPlaying());
  EXPECT_EQ(mng_->dic_PlayBGM.size(), 1u);
  // The name now leads to the new player; the old one was stopped and returned, so the map keeps a
  // single entry for MAIN.
  EXPECT_EQ(mng_->dic_PlayBGM.at("MAIN").Get(), b);

  // Stopping a music with a follow-up plays the follow-up.
  b->clip_next = lobby_;
  b->bgmName_next = "GAME";
  // The follow-up starts under its own name, so the registration moves from MAIN to GAME rather
  // than staying under the stopped name.
  mng_->StopBGM("MAIN");
  EXPECT_FALSE(b->m_bUse);
  ASSERT_TRUE(mng_->dic_PlayBGM.contains("GAME"));
  EXPECT_EQ(Src(mng_->dic_PlayBGM.at("GAME").Get())->clip, lobby_);
  EXPECT_FALSE(mng_->dic_PlayBGM.contains("MAIN"));
}

TEST_F(Sound, MusicSwitchFollowsTheUserAndToggles) {
  QVSound::ToggleBGM(false, false);
  // Unlike an effect, music gets a player and is registered even while its switch is off. That
  // gives the switch something to make audible later.
  QVSoundObj* m = QVSound::PlaySound(lobby_, "MAIN", false, 0.7f);
  QVSoundObj* g = QVSound::PlaySound(battle_, "GAME", false, 0.4f);
  ASSERT_NE(m, nullptr);
  ASSERT_NE(g, nullptr);
  EXPECT_FLOAT_EQ(Src(m)->volume, 0.0f);  // starts silent and loops
  EXPECT_TRUE(Src(m)->loop);
  EXPECT_TRUE(Src(m)->IsPlaying());

  QV_MediaLog::Clear();
  QVSound::ToggleBGM(false, false);  // already off: nothing
  EXPECT_TRUE(QV_MediaLog::Events().empty());
  QVSound::ToggleBGM(false, true);
  EXPECT_TRUE(QVSound::Get_ToggleBGM());
  // This one Play comes from switching on: the Play made when the music started was logged before
  // the Clear above.
  EXPECT_EQ(QV_MediaLog::Count("sound", "Play", "bgm_lobby"), 1u);
  // Music started silent is heard at the volume it asked for once the switch is on.
  EXPECT_FLOAT_EQ(Src(m)->volume, 0.7f);
  EXPECT_FLOAT_EQ(Src(g)->volume, 0.4f);

  // Every registered music stops, then starts again from its beginning.
  QVSound::ToggleBGM(true, false);
  EXPECT_FALSE(mng_->playBGM);
  EXPECT_FALSE(Src(m)->IsPlaying());
  EXPECT_FALSE(Src(g)->IsPlaying());
  QVSound::ToggleBGM(true, false);
  EXPECT_TRUE(mng_->playBGM);
  EXPECT_TRUE(Src(m)->IsPlaying());
  EXPECT_TRUE(Src(g)->IsPlaying());
  // Two since the Clear: one from switching on and one from the restart after the stop. The stop
  // itself left both musics registered, or there would be nothing to restart.
  EXPECT_EQ(QV_MediaLog::Count("sound", "Play", "bgm_lobby"), 2u);
  EXPECT_EQ(QV_MediaLog::Count("sound", "Play", "bgm_battle"), 2u);
  EXPECT_FLOAT_EQ(Src(m)->volume, 0.7f);
}

TEST_F(Sound, WithoutAManagerEveryCallDoesNothing) {
  // Only the static pointer is cleared; the manager stays in the scene with both switches on. The
  // checks on mng_ below can thus show that no call reached it another way.
  QVSound::g_Mng = nullptr;
  EXPECT_EQ(QVSound::PlaySound(lobby_, "MAIN"), nullptr);
  EXPECT_EQ(QVSound::PlaySound(std::vector{hit_, click_}), nullptr);
  EXPECT_EQ(QVSound::PlaySound_OneShot_Random({hit_}), nullptr);
  EXPECT_EQ((_QVSound_Play{{hit_}, 0.5f}.Play()), nullptr);
  EXPECT_FALSE(QVSound::Check_BGM("MAIN"));
  QVSound::StopBGM("MAIN");
  QVSound::StopAll_Init();
  QVSound::ToggleBGM(true, false);
  QVSound::ToggleSoundEff(true, false);
  QVSound::Wait_ToggleBGM(click_);
  // The getters answer false without a manager, even though the manager's own switches are still
  // true.
  EXPECT_FALSE(QVSound::Get_ToggleBGM());
  EXPECT_FALSE(QVSound::Get_ToggleBGMSndEff());
  EXPECT_TRUE(mng_->playBGM);
  EXPECT_TRUE(mng_->playEff);
  // No routine is left behind, so Wait_ToggleBGM did not start a wait that would later touch a
  // missing manager.
  EXPECT_EQ(loop_.RoutineCount(), 0u);
  EXPECT_TRUE(QV_MediaLog::Events().empty());
}

TEST_F(Sound, ClipListsPlayOneClipChosenUniformly) {
  EXPECT_EQ(QVSound::PlaySound(std::vector<QV_AudioClip>{}, "MAIN"), nullptr);
  EXPECT_EQ(QVSound::PlaySound_OneShot_Random({}), nullptr);

  // A fixed seed makes the 300 draws the same on each run, so the count check below cannot fail by
  // chance from one run to the next.
  QV_Random::InitState(7);
  const std::vector<QV_AudioClip> list{hit_, click_, {"snd_boom", 0.3f}};
  std::map<std::string, int> seen;
  for (int i = 0; i < 300; ++i) {
    QVSoundObj* s = QVSound::PlaySound_OneShot_Random(list);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->bBGM);
    EXPECT_FLOAT_EQ(Src(s)->volume, 1.0f);
    ++seen[Src(s)->clip.name];
    // No frame runs in this loop, so silence cannot return the players. Handing each back by hand
    // keeps 300 draws from holding 300 players, and keeps the InUse count at the end of the test
    // right.
    mng_->OnEnd_SoundObj(s);
  }
  ASSERT_EQ(seen.size(), 3u);
  // A uniform choice among three clips gives about 100 each in 300 draws, with a standard
  // deviation near 8, so 70 leaves a wide margin yet still catches a clearly skewed choice.
  for (const auto& [name, n] : seen) EXPECT_GT(n, 70) << name;

  QVSoundObj* m = QVSound::PlaySound(std::vector{lobby_}, "MAIN", true, 0.6f);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(QVSound::Check_BGM("MAIN"));
  EXPECT_TRUE(m->bOrder);
  EXPECT_FLOAT_EQ(Src(m)->volume, 0.6f);
  QVSoundObj* e = _QVSound_Play{{hit_}, 0.3f}.Play();
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->bBGM);
  EXPECT_FLOAT_EQ(Src(e)->volume, 0.3f);

  // Sounds named by file are never played.
  QV_MediaLog::Clear();
  EXPECT_EQ(QVSound::PlaySound("snd_hit", "Sound/", "MAIN"), nullptr);
  EXPECT_EQ(QVSound::PlaySound(std::vector<std::string>{"snd_hit"}, "Sound/"), nullptr);
  EXPECT_EQ(QVSound::PlaySound_OneShot_Random(std::vector<std::string>{"snd_hit"}, "Sound/"), nullptr);
  EXPECT_TRUE(QV_MediaLog::Events().empty());
  // The two are the music m and the effect e from above. No frame has run since, so even the 0.01
  // s effect is still out, and the calls by file name took no player.
  EXPECT_EQ(InUse(), 2u);
  EXPECT_TRUE(mng_->usedSoundFile.empty());
}

// Wait_ToggleBGM over whole seconds of the main loop's clock, with a music playing at 0.6.
TEST_F(Sound, WaitToggleBGMRestoresTheSwitchItFound) {
  struct Act {
    int at;
    char what;  // 'W' wait for a clip of `arg` seconds, 'U' the user sets the switch to `arg`
    float arg;
  };
  // Position t in the expected string is the switch after second t: "0001111" is off at 0, 1 and 2
  // and on from 3.
  struct Case {
    const char* name;
    bool start;
    std::vector<Act> acts;
    const char* expect;  // the switch at seconds 0..6
  };
  // A wait inverts the switch at once and lasts the clip's length plus one second: length 2 at
  // second 0 restores at 3, length 0 at second 3 restores at 4. With overlapping waits only the
  // last end restores, so the clip of length 0 at second 1 changes nothing at 2 while the longer
  // one runs until 4. A choice made by the user in between stands, and the end of the wait does
  // not undo it.
  const Case cases[] = {
      {"a 2 s jingle: now and after 3 s", true, {{0, 'W', 2}}, "0001111"},
      {"music off: started for the jingle", false, {{0, 'W', 2}}, "1110000"},
      {"overlapping: the last to end restores", true, {{0, 'W', 2}, {2, 'W', 2}}, "0000011"},
      {"a shorter one inside a longer one", true, {{0, 'W', 3}, {1, 'W', 0}}, "0000111"},
      {"the user switches on meanwhile", true, {{0, 'W', 2}, {1, 'U', 1}}, "0111111"},
      {"the user switches off meanwhile", true, {{0, 'W', 2}, {1, 'U', 0}}, "0000000"},
      {"one after another toggles each time", true, {{0, 'W', 0}, {3, 'W', 0}}, "0110111"},
  };
  // One music serves all the cases. They stay independent because each sets the switch first and
  // ends with no routine running; the latest wait ends at second 5, inside the 0 to 6 loop.
  QVSoundObj* m = QVSound::PlaySound(lobby_, "MAIN", false, 0.6f);
  ASSERT_NE(m, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVSound::ToggleBGM(false, c.start);
    std::string got;
    for (int t = 0; t <= 6; ++t) {
      // The clock moves before the acts of that second, so a wait ending at t is settled before a
      // new act at t, and the recorded digit shows the state after both.
      if (t > 0) loop_.Step(1);
      for (const Act& a : c.acts) {
        if (a.at != t) continue;
        if (a.what == 'W')
          QVSound::Wait_ToggleBGM(QV_AudioClip{"jingle", a.arg});
        else
          QVSound::ToggleBGM(false, a.arg != 0);
      }
      got += QVSound::Get_ToggleBGM() ? '1' : '0';
      EXPECT_EQ(Src(m)->IsPlaying(), QVSound::Get_ToggleBGM()) << "at " << t;
      if (QVSound::Get_ToggleBGM()) {
        EXPECT_FLOAT_EQ(Src(m)->volume, 0.6f) << "at " << t;
      }
    }
    EXPECT_EQ(got, c.expect);
    EXPECT_EQ(loop_.RoutineCount(), 0u);
  }

  // A wait cut short with the manager's object still restores; one cut by its destruction
  // leaves nothing behind.
  QVSound::ToggleBGM(false, true);
  // The clip is 30 s long, so the single one-second step below cannot end this wait. The switch
  // coming back on is therefore due to the deactivation.
  QVSound::Wait_ToggleBGM(lobby_);
  EXPECT_FALSE(mng_->playBGM);
  mng_->GetGameObject()->SetActive(false);
  loop_.Step(1);
  EXPECT_TRUE(mng_->playBGM);
  mng_->GetGameObject()->SetActive(true);
  QVSound::Wait_ToggleBGM(lobby_);
  EXPECT_FALSE(mng_->playBGM);
  scene_->DestroyImmediate(mng_->GetGameObject());
  loop_.Step(1);
  EXPECT_EQ(loop_.RoutineCount(), 0u);
  // Here g_Mng was not set to null by hand; destroying the manager's object is enough for the
  // calls to behave as if there were no manager.
  EXPECT_FALSE(QVSound::Get_ToggleBGM());
  EXPECT_EQ(QVSound::PlaySound(battle_, "GAME"), nullptr);
}

TEST_F(Sound, AnEndedEffectStartsItsFollowUp) {
  QVSoundObj* e = QVSound::PlaySound(hit_);
  ASSERT_NE(e, nullptr);
  // The name decides what the follow-up becomes: MAIN makes it looping, registered music, while
  // the empty name given to f below makes it a one-time effect.
  e->NextInput_Sound(lobby_, "MAIN");
  QVSoundObj* f = QVSound::PlaySound(hit_);
  f->NextInput_Sound(click_, "");
  // Both clips of 0.01 s are silent on the first frame and end on the second, and the follow-ups
  // start in that same frame. The 0.05 s click is thus still out when InUse is checked.
  loop_.StepFrames(2, 0.02);
  EXPECT_FALSE(e->m_bUse);
  EXPECT_FALSE(f->m_bUse);
  ASSERT_TRUE(QVSound::Check_BGM("MAIN"));
  QVSoundObj* m = mng_->dic_PlayBGM.at("MAIN").Get();
  EXPECT_EQ(Src(m)->clip, lobby_);
  EXPECT_TRUE(Src(m)->loop);
  EXPECT_FLOAT_EQ(Src(m)->volume, 1.0f);
  EXPECT_EQ(QV_MediaLog::Count("sound", "Play", "snd_click"), 1u);
  EXPECT_EQ(InUse(), 2u);  // the music and the follow-up effect
}

TEST_F(Sound, MusicBackInThePoolIsNeitherRegisteredNorLeftLooping) {
  // Handed back past the manager: no longer music, so the same clip starts again.
  QVSoundObj* a = QVSound::PlaySound(lobby_, "MAIN");
  ASSERT_TRUE(QVPool::ReturnInst(a->GetGameObject()));
  EXPECT_FALSE(QVSound::Check_BGM("MAIN"));
  EXPECT_TRUE(mng_->dic_PlayBGM.empty());
  // A stale entry for MAIN would make this call return null, as it does for music that is already
  // running.
  QVSoundObj* b = QVSound::PlaySound(lobby_, "MAIN");
  ASSERT_NE(b, nullptr);

  // Ended directly with a follow-up under its own name: the follow-up plays once, alone.
  b->NextInput_Sound(battle_, "MAIN");
  mng_->OnEnd_SoundObj(b);
  EXPECT_EQ(InUse(), 1u);
  EXPECT_EQ(Src(mng_->dic_PlayBGM.at("MAIN").Get())->clip, battle_);
  // Ending b both frees the name and starts the follow-up under it; a count of one shows that the
  // two steps do not start battle_ twice.
  EXPECT_EQ(QV_MediaLog::Count("sound", "Play", "bgm_battle"), 1u);

  // Replaced while its follow-up would take the same name: only the new music is left.
  mng_->dic_PlayBGM.at("MAIN")->NextInput_Sound(lobby_, "MAIN");
  QVSoundObj* boss = QVSound::PlaySound(QV_AudioClip{"bgm_boss", 50}, "MAIN");
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(InUse(), 1u);
  EXPECT_EQ(mng_->dic_PlayBGM.at("MAIN").Get(), boss);
  EXPECT_EQ(mng_->dic_PlayBGM.size(), 1u);
}

TEST_F(Sound, StopAllInitForgetsTheMusicAndTakesEveryPlayerBack) {
  QVSoundObj* m = QVSound::PlaySound(lobby_, "MAIN", false, 0.5f);
  QVSound::PlaySound(battle_, "GAME");
  QVSound::PlaySound(click_);
  mng_->SoundPool_All_Volume(0.1f);  // does nothing
  EXPECT_FLOAT_EQ(Src(m)->volume, 0.5f);
  // Two musics and one effect; no frame has run, so the effect has not ended by itself and
  // StopAll_Init has to take it back too.
  EXPECT_EQ(InUse(), 3u);
  QVSound::StopAll_Init();
  EXPECT_EQ(InUse(), 0u);
  EXPECT_TRUE(mng_->dic_PlayBGM.empty());
  EXPECT_FALSE(QVSound::Check_BGM("GAME"));
  EXPECT_FALSE(Src(m)->IsPlaying());
  // The same clip under the same name was playing before, so a player instead of null shows the
  // name was forgotten and the pool can still be used.
  EXPECT_NE(QVSound::PlaySound(lobby_, "MAIN"), nullptr);  // starts afresh
}

}  // namespace
