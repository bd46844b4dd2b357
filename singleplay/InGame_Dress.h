#pragma once
// The older battle scene "InGame" built by code: the field manager with its table loader, the
// stage manager, the wave machine, the maps with their paths, two grounds with their player
// stages and boards, and the orb and enemy templates. What no table holds (maps, paths, board
// layout, ground settings, the enemy templates' stored values) comes from the scene resource.
#include <string>

class MD_InGameStage;
class MD_TemplateInit;
class QV_Scene;

inline constexpr const char* INGAME_SCENE_NAME = "InGame";
inline constexpr const char* INGAME_SCENE_RESOURCE = "SinglePlay/scene";

// The game table files under `base`, as the scene's table loader fetches them.
void Fill_TableLoader(MD_TemplateInit& loader, const std::string& base);

// Builds the scene from the resource `res`; none, with an error line, when it cannot be read.
MD_InGameStage* Build_InGameScene(QV_Scene& scene, const std::string& res = INGAME_SCENE_RESOURCE);
