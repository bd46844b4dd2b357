#pragma once
// The wave machine of the older battle, as far as the stage manager drives it: it starts and
// stops the grounds and their enemy regenerators; and the regenerator of one enemy kind on one
// ground, which brings a new enemy every few seconds while a wave runs.
#include <vector>

#include "data/CSV_Game_Pages.h"
#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"

class Area_StageGround;
class MD_InGameStage;

class WaveInfo : public QV_Component {
 public:
  static inline WaveInfo* g = nullptr;
  std::vector<QV_Handle<Area_StageGround>> lt_Area_StageGround;
  int cur_Level = 0;
  bool play = false;
  QV_Handle<MD_InGameStage> md_InGameStage;
  QV_CLONE(WaveInfo)

  void Awake() override { g = this; }
  void OnDestroy() override {
    if (g == this) g = nullptr;
  }
  void CSV_Load() {}
  // Every pooled object ends its round, level 0, the grounds start and regenerate.
  void Start_Play();
  void Stop_Wave();
  void Resume();
  static int GetCurWaveNum() { return g ? g->cur_Level : 0; }
};

class WaveInfo_Unit : public QV_Component {
 public:
  QV_Handle<Area_StageGround> stageGround;
  CSV_ENEMY_OBJ csv;
  QV_Handle<QV_GameObject> prf_Enemy;
  int cur_count = 0;
  QV_CALL_TABLE()
  QV_CLONE(WaveInfo_Unit)

  // The row and its enemy template, looked up by the row's template name.
  void CSV_Load(const CSV_ENEMY_OBJ& row);
  // A repeat time of 0 or less, or a missing template, brings no enemy (logged once here).
  void Start_Regen();
  void Stop_Regen() { CancelInvoke(); }
  void Regen_Enemy();
};
