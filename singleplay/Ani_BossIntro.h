#pragma once
// The boss introduction of one ground, at the end of a wave's timed part: the enemies left are
// removed and their health goes to a boss, shown with a counter that runs up to its new health,
// and then the boss starts walking. Five timed steps on a step mode.
#include <memory>
#include <string>

#include "engine/QV_CallByName.h"
#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Widgets.h"
#include "script/QV_StepMode.h"

class Area_StageGround;
class MD_InGameStage;
class QV_Scene;
class Unit_Enemy;
class WaveInfo;

class Ani_BossIntro : public QV_Component {
 public:
  QV_Handle<MD_InGameStage> md_InGameStage;
  QV_Handle<WaveInfo> waveInfo;
  QV_Handle<Area_StageGround> stageGround;
  QV_Handle<QV_GameObject> go_UI;  // the banner with the health counter
  QV_Handle<QV_Widget_Label> lb_boss_Last;
  std::unique_ptr<QV_StepMode> stepMode = std::make_unique<QV_StepMode>();
  int total_add_hp = 0;
  QV_Handle<QV_GameObject> prf_Boss;
  QV_Handle<Unit_Enemy> cur_boss_inst;
  QV_CALL_TABLE()

  Ani_BossIntro() = default;
  // A copy has the same settings and registers its own steps when it wakes.
  Ani_BossIntro(const Ani_BossIntro& o);
  QV_CLONE(Ani_BossIntro)

  // The steps are registered and the introduction's object goes inactive.
  void Awake() override;
  void Update() override { stepMode->Update(); }

  // Unless the ground does not play: the object wakes and the steps start from the first.
  void Start_Play();
  // The battle ended or starts anew: the steps stop where they are, the counter stops and the
  // introduction's object goes inactive, so no boss is started and no stage resumed.
  void Stop_Play();
  void Update_HPCounter(int val);
  bool IsRunning() const { return stepMode->Check_Play(); }

 private:
  void Update_HPCounter_Arg(const QV_CallArgs& args);
  void Step_1_HideEnemy();
  void Step_2_ShowBoss_Init();
  void Step_3_ShowBoss_HP_Ani_Start();
  void Step_5_BossStart();
};

// The scene's wave banners and time label, each ground's boss introduction and barricade, and
// the enemy templates' appear tween and picture, from the "waves", "boss" and "barricade"
// settings of the scene resource `res`. Built under `root`, before it wakes.
void Dress_WavesAndBoss(QV_Scene& scene, QV_GameObject* root, const std::string& res);
