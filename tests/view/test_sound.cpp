// Sound through pooled players: effects once and back to the pool, music looped under a name,
// the two switches.
#include <gtest/gtest.h>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Tween.h"
#include "toolkit/QVSound.h"
#include "view/QVPool.h"

namespace {

class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = &loop_.Scene();
    scene_->CreateObject("_QVPoolGlobal")->AddComponent<QVGoPoolName>();
    mng_ = scene_->CreateObject("_QVSoundMng")->AddComponent<QVSoundMng>();
    QVPool::InitMng();
    QVSound::Init();
    QV_MediaLog::Clear();
  }
  static QV_AudioSource* Src(QVSoundObj* s) { return s->audio_src.Get(); }

  QV_MainLoop loop_;
  QV_Scene* scene_ = nullptr;
  QVSoundMng* mng_ = nullptr;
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
  EXPECT_EQ(mng_->prf_snd_obj.Get(), t);

  // A scene without the manager object has no sound.
  QV_LogCapture log;
  mng_->GetGameObject()->name = "other";
  QVSound::Init();
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "QVSound Not Find _QVSoundMng obj"));
  EXPECT_EQ(QVSound::PlaySound(hit_), nullptr);
}

TEST_F(Sound, EffectsPlayOnceAndGoBackOnTheSecondSilentFrame) {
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
  loop_.Step(0.02);
  EXPECT_FALSE(s->m_bUse);
  EXPECT_FALSE(s->GetGameObject()->IsActiveSelf());

  // A longer one stays out while it plays.
  QVSoundObj* c = QVSound::PlaySound(click_);
  loop_.StepFrames(2, 0.02);
  EXPECT_TRUE(c->m_bUse);
  loop_.StepFrames(2, 0.02);  // ended after 0.05 s: seen once, then back
  EXPECT_FALSE(c->m_bUse);

  // Effects off: no effect, but music still starts.
  QVSound::ToggleSoundEff(false, false);
  EXPECT_EQ(QVSound::PlaySound(hit_), nullptr);
  EXPECT_NE(QVSound::PlaySound(lobby_, "MAIN"), nullptr);
  QVSound::ToggleSoundEff(true, false);  // inverted
  EXPECT_TRUE(mng_->playEff);
  EXPECT_EQ(QVSound::PlaySound(QV_AudioClip{}), nullptr);
}

TEST_F(Sound, MusicUnderOneNameIsReplacedNotRestarted) {
  QVSoundObj* a = QVSound::PlaySound(lobby_, "MAIN", false, 0.5f);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(Src(a)->loop);
  EXPECT_TRUE(a->bBGM);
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
  EXPECT_EQ(mng_->dic_PlayBGM.at("MAIN").Get(), b);

  // Stopping a music with a follow-up plays the follow-up.
  b->clip_next = lobby_;
  b->bgmName_next = "GAME";
  mng_->StopBGM("MAIN");
  EXPECT_FALSE(b->m_bUse);
  ASSERT_TRUE(mng_->dic_PlayBGM.contains("GAME"));
  EXPECT_EQ(Src(mng_->dic_PlayBGM.at("GAME").Get())->clip, lobby_);
  EXPECT_FALSE(mng_->dic_PlayBGM.contains("MAIN"));
}

TEST_F(Sound, MusicSwitchFollowsTheUserAndToggles) {
  QVSound::ToggleBGM(false, false);
  QVSoundObj* m = QVSound::PlaySound(lobby_, "MAIN", false, 0.7f);
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(Src(m)->volume, 0.0f);  // starts silent and loops
  EXPECT_TRUE(Src(m)->loop);
  EXPECT_TRUE(Src(m)->IsPlaying());

  QV_MediaLog::Clear();
  QVSound::ToggleBGM(false, false);  // already off: nothing
  EXPECT_TRUE(QV_MediaLog::Events().empty());
  QVSound::ToggleBGM(false, true);
  EXPECT_TRUE(mng_->playBGM);
  EXPECT_EQ(QV_MediaLog::Count("sound", "Play", "bgm_lobby"), 1u);
  EXPECT_FLOAT_EQ(Src(m)->volume, 0.0f);  // volumes are not touched

  QVSound::ToggleBGM(true, false);
  EXPECT_FALSE(mng_->playBGM);
  EXPECT_FALSE(Src(m)->IsPlaying());
  QVSound::ToggleBGM(true, false);
  EXPECT_TRUE(mng_->playBGM);
  EXPECT_TRUE(Src(m)->IsPlaying());
  EXPECT_EQ(QV_MediaLog::Count("sound", "Play", "bgm_lobby"), 2u);
}

}  // namespace
