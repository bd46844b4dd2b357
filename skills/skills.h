#pragma once
// What the skill library offers: the skill acts and effect objects, and Marbix_Setup, which sets a
// role up for battles with them.
#include "skills/Marbix_EffObj.h"
#include "skills/Marbix_Setup.h"
#include "skills/Marbix_Skills.h"
#include "skills/QV_TagTrigger_Act_Marbix_Enemy.h"
#include "skills/QV_TagTrigger_Act_Marbix_Orb.h"
