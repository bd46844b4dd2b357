#pragma once
// The older battle scene "InGame" built by code: the field manager with its table loader, the
// stage manager, the wave machine, the maps with their paths, two grounds with their player
// stages and boards, the orb and enemy templates, and the panels (single-mode banner,
// back-to-lobby confirmation, result). What no table holds (maps, paths, board layout, ground
// settings, the enemy templates' stored values, the panels' timings and number animations)
// comes from the scene resources.
#include <string>

class MD_InGameStage;
class MD_TemplateInit;
class QV_Scene;

inline constexpr const char* INGAME_SCENE_NAME = "InGame";
inline constexpr const char* INGAME_SCENE_RESOURCE = "SinglePlay/scene";
// The panels' settings and the result panel's number animations.
inline constexpr const char* INGAME_PANELS_RESOURCE = "SinglePlay/panels";

// The game table files under `base`, as the scene's table loader fetches them.
void Fill_TableLoader(MD_TemplateInit& loader, const std::string& base);

// Builds the scene from the resource `res`; none, with an error line, when it cannot be read.
MD_InGameStage* Build_InGameScene(QV_Scene& scene, const std::string& res = INGAME_SCENE_RESOURCE);
