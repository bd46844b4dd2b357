#pragma once
// The pieces of the older battle scene that orbs and enemies show in flight and on hit, built by
// code from the resource "SinglePlay/effects": the orb bullet, the hit effects by element
// ("HitEff/" + name), and the mark view each enemy carries.
#include <string>

class QV_GameObject;
class QV_Scene;

inline constexpr const char* INGAME_EFFECTS_RESOURCE = "SinglePlay/effects";

// Under `root` (the scene's field manager is found there). Templates already made by an
// earlier load are taken as they are. An unreadable resource logs an error and builds nothing.
void Dress_Bullets(QV_Scene& scene, QV_GameObject* root, const std::string& res = INGAME_EFFECTS_RESOURCE);
