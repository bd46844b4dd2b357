#pragma once
// Actions that play media: animation clips and animator states, a multi-object curve mover,
// camera shakes and clear flags, the UI fade and UI camera input, timelines, sounds and timed
// materials.
//
// Timed ones end after their play time through the end-wait only when their player waits for
// them (and noSync is clear); the mover and the material end the action when they call back by
// name, whatever the player's mode. A call-back that arrives when the action is not running (it
// ended already, or its player ended it) changes nothing, so a late end never moves a player on.
#include <string>

#include "engine/QV_Camera.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Media.h"
#include "script/QVTrgAction_Mono.h"
#include "script/QVTrgPlayer_Mono.h"  // completes the base's inline player accessors

class QV_AniMove_MultyObj;
class QV_TimeMaterial;

// Plays a clip on the execute object's legacy animation or a state on its animator.
class QVTrgAction_Ani_Mono : public QVTrgAction_Default_Mono {
 public:
  QV_AnimationClip ani_clip;
  std::string anit_name;        // empty: ani_clip on the legacy animation
  std::string anit_name_Value;  // animator float set to the speed; empty: none
  float anit_PlayTime = 0;      // seconds the animator state should take
  bool use_clipTime_EndTime = false;
  float anit_ani_endTime = 0;   // play time and end-wait
  QV_CLONE(QVTrgAction_Ani_Mono)

  std::string OnChange_Name() override { return "AniClip_State"; }
  void OnAction() override;
};

// Makes a multi-object mover end this action when it finishes; the mover runs on its own.
class QVTrgAction_AniMove_MultyObj : public QVTrgAction_Default_Mono {
 public:
  QV_Handle<QV_AniMove_MultyObj> qv_amm;
  QV_CLONE(QVTrgAction_AniMove_MultyObj)
  QV_CALL_TABLE()

  void OnAction() override;
  // Called by name by the mover.
  void OnEnd_QV();
};

class QVTrgAction_CamProp : public QVTrgAction_Mono {
 public:
  QV_Handle<QV_Camera> cam;
  QV_CameraClearFlags cameraClearFlags = QV_CameraClearFlags::Skybox;
  QV_CLONE(QVTrgAction_CamProp)

  void OnAction() override;
};

// Shakes the camera's local position with its shake component (added when missing).
class QVTrgAction_CamShake : public QVTrgAction_Mono {
 public:
  static constexpr float kTerm = 0.03f;  // seconds between offsets
  QV_Handle<QV_Camera> cam;
  float noise = 10;  // range on each axis
  float time = 1;    // seconds
  QV_CLONE(QVTrgAction_CamShake)

  void OnAction() override;
};

class QVTrgAction_Widget_Cam : public QVTrgAction_Mono {
 public:
  bool cam_Input_Enable = false;
  QV_CLONE(QVTrgAction_Widget_Cam)

  void OnAction() override;
};

// The UI library's shared fade tween, forward for simple_In, reverse for simple_Out.
class QVTrgAction_Widget_FadeInOut : public QVTrgAction_Mono {
 public:
  float simple_In = 0;   // seconds; 0.01 or less: none
  float simple_Out = 0;  // seconds; 0.01 or less: none
  QV_CLONE(QVTrgAction_Widget_FadeInOut)

  void OnAction() override;
};

// Plays or stops a timeline; while current it ends (in a waiting player) once the timeline no
// longer plays. A missing timeline counts as one that does not play.
class QVTrgAction_PlayableDirector : public QVTrgAction_Mono {
 public:
  QV_Handle<QV_Timeline> playableDirector;
  float timer_end = -1;  // seconds; 0.001 or less: no timed stop
  bool stop = false;
  bool End_Hide_playableDirector = false;
  QV_CLONE(QVTrgAction_PlayableDirector)

  std::string OnChange_Name() override { return "PlayableDirector"; }
  void OnAction() override;
  void OnUpdate() override;

 private:
  QV_Routine CO_StopTimer(float wait);
};

class QVTrgAction_SoundPlay : public QVTrgAction_Mono {
 public:
  QV_AudioClip clip;
  float vol = 1;
  bool bgm = false;  // as the main background music ("MAIN_BGM")
  QV_CLONE(QVTrgAction_SoundPlay)

  std::string OnChange_Name() override { return "Sound_Play"; }
  void OnAction() override;
};

// Starts a timed material; its end call-back ends the action.
class QVTrgAction_TimeMaterial : public QVTrgAction_Default_Mono {
 public:
  QV_Handle<QV_TimeMaterial> qv_tm;
  QV_CLONE(QVTrgAction_TimeMaterial)
  QV_CALL_TABLE()

  void OnAction() override;
  // Called by name by the material component.
  void OnEnd_TimeMat();
};
