#pragma once
// The battle scene built by code: the global view pool with the templates of the pooled views,
// the sound manager, the popup system with the error popup (its message in "Label"), and the
// bridge with every scene view: the logic frame's, the global object's, the stage master's (with
// its waiting mark and the hidden result panel "Panel_PlayResult_SF"), the wave machine's, the
// field "Panel_Field_SF" with its four maps, and for each of the two player sides the stage
// ground, the player panel (five deck slots, one mark per life, the cost), the 16-seat board, the
// boss intro (with its panel) and the path.
#include <string>

class Marbix_Link_SFObj_Mono;
class QVGoPoolName;
class QV_Scene;

struct SF_BattleScene_Options {
  bool server_connect = false;  // opened directly: network play with the test account
  int pool_count = 30;          // first copies of each pooled view
  int life_marks = 3;
};

// Builds the scene's objects; the bridge starts with the scene's next frame.
// Called by Build_BattleScene. Before the bridge wakes (it fills the pools): the resource system,
// the effect templates, the damage-number pool and the widgets of the pooled views' templates.
// After: the widgets the scene views show and touch (labels, buttons, banners, popups), the
// skill notice receiver and the test hooks.
void Dress_BattleTemplates(QV_Scene& scene, QVGoPoolName& reg);
void Dress_BattleScene(QV_Scene& scene, Marbix_Link_SFObj_Mono& bridge);
Marbix_Link_SFObj_Mono* Build_BattleScene(QV_Scene& scene, const SF_BattleScene_Options& opt = {});

// The scene's name when registered with QV_Scene::RegisterScene.
inline const char* const BATTLE_SCENE_NAME = "InGame_SF";
