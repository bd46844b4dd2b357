#pragma once
// The single-play battle: the older battle scene "InGame" that runs on frame time (stage
// manager, field manager, player stages, slot boards with their drag, stage grounds, enemies,
// the barricade, waves, boss introductions, the battle panels, the scene builder and the
// automatic player of the own ground), and the older relay client wrapper (Relay_Client:
// connect, pump, status and event callbacks by name, custom operations, and the network-mode
// switch other screens read).
#include "singleplay/Ani_BossIntro.h"
#include "singleplay/Area_SlotSet.h"
#include "singleplay/Area_StageGround.h"
#include "singleplay/BulletObj.h"
#include "singleplay/EffMark_View.h"
#include "singleplay/EffSkill_Objs.h"
#include "singleplay/Global_MD.h"
#include "singleplay/InGame_AutoPlay.h"
#include "singleplay/InGame_Dress.h"
#include "singleplay/InGame_DressEffects.h"
#include "singleplay/MD_InGameStage.h"
#include "singleplay/Panel_InGame.h"
#include "singleplay/PlayerStage.h"
#include "singleplay/Relay_Client.h"
#include "singleplay/SkillBase.h"
#include "singleplay/SkillEvents.h"
#include "singleplay/Unit_Barricade.h"
#include "singleplay/Unit_Enemy.h"
#include "singleplay/Unit_Guard.h"
#include "singleplay/WaveInfo.h"
