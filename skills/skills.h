#pragma once
// What the skill library offers: call Marbix_Skills::Install() before battles and skill tables.
#include "skills/Marbix_EffObj.h"
#include "skills/Marbix_Skills.h"
#include "skills/QV_TagTrigger_Act_Marbix_Enemy.h"
#include "skills/QV_TagTrigger_Act_Marbix_Orb.h"
